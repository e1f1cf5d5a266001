#include "output/print_system.h"

// Without CUPS, the print engine's own state is all there is to go by.
QString RefusedJobReason(const QPrinter &) { return QString(); }
