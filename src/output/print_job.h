#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;
class QWidget;

// Why a print job on `printer` could not start. Qt gives no reason; for a file the file system
// can say why, and without a printer there is nothing to print on.
QString StartFailureReason(const QPrinter &printer);

// The print dialog passes its page list and its odd/even choice to CUPS as job options, which
// would leave pages out; the program prints every page, so both are dropped.
void DropPageSelection(QPrinter &printer);

// Why the print dialog has nothing to offer: a dialog without a file entry on a machine without
// a printer. Empty when it can be shown.
QString NoPrinterReason(bool dialogOffersFile, const QStringList &printers);

// The system print dialog for a document of the given name; a page range typed there stays with
// the program, which prints every page. Returns whether the designer chose to print; when the
// dialog has nothing to offer it is not shown, and `noPrinter` says why.
bool AskPrinter(QWidget *parent, QPrinter &printer, const QString &documentName, QString *noPrinter);

// What went wrong with a job painted to its end: the printer's own error, or the print system's
// refusal, which QPrinter reports as printed. Empty when the job was printed.
QString FinishedJobFailure(const QPrinter &printer);

// The print command of an output: the print dialog for `documentName`, then `print` on the printer
// with the number of copies chosen there. A failure, or nothing to print on, is told as `failure`
// followed by the reason; Cancel stays silent. True when printed.
bool PrintWithDialog(QWidget *parent, const QString &documentName, const QString &failure,
                     const std::function<bool(QPrinter &printer, int copies, QString *error)> &print);
