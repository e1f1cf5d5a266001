#include "output/print_system.h"

#include <QPrinter>
#include <cups/cups.h>

// Qt's own dialog, which has its PDF file entry.
bool PrintDialogOffersFile() { return true; }

// Qt's CUPS engine submits the job with cupsPrintFile while the painter ends and drops its
// result; libcups keeps the status of that last request for the thread.
QString RefusedJobReason(const QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return QString();
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return QString();
    const char *message = cupsLastErrorString();
    return message && *message ? QString::fromUtf8(message) : QString::fromUtf8(ippErrorString(cupsLastError()));
}
