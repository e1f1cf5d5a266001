#pragma once
#include <QString>
#include <QStringList>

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
