#pragma once
#include <QString>

class QPrinter;

// Whether the system's print dialog offers printing into a file besides the installed printers,
// so that it has something to offer on a machine without a printer.
bool PrintDialogOffersFile();

// Whether the print system took the job that ending the painter on `printer` has just handed to
// it on this thread. Empty when it did, or when the job went elsewhere (a file); otherwise the
// reason the print system gave. A stopped queue holds the job: that is no refusal.
QString RefusedJobReason(const QPrinter &printer);
