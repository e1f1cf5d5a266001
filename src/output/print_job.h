#pragma once
#include <QString>

class QPrinter;

// Why a print job on `printer` could not start. Qt gives no reason; for a file the file system
// can say why, and without a printer there is nothing to print on.
QString StartFailureReason(const QPrinter &printer);

// The print dialog passes its page list and its odd/even choice to CUPS as job options, which
// would leave pages out; the program prints every page, so both are dropped.
void DropPageSelection(QPrinter &printer);
