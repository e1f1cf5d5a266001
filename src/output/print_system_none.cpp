#include "output/print_system.h"

bool PrintDialogOffersFile()
{
#ifdef Q_OS_WIN
    // The Windows dialog lists the installed printers only; without one it closes at once, unseen.
    return false;
#else
    return true;
#endif
}

// Without CUPS, the print engine's own state is all there is to go by.
QString RefusedJobReason(const QPrinter &) { return QString(); }
