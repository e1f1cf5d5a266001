// Compiled into every window test (not into the kit's library, whose unused parts the linker
// leaves out), so that it runs before any dialog.
#include <QCoreApplication>

// The tests answer Qt's own file dialogs; on Windows the program would show the system's, which
// no test can type into.
static void UseQtDialogs() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
Q_COREAPP_STARTUP_FUNCTION(UseQtDialogs)
