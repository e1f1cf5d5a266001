// Compiled into every window test (not into the kit's library, whose unused parts the linker
// leaves out), so that it runs before any dialog.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

// The tests answer Qt's own file dialogs; on Windows the program would show the system's, which
// no test can type into.
static void UseQtDialogs() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
Q_COREAPP_STARTUP_FUNCTION(UseQtDialogs)

// A test run by hand, outside ctest, must not write the user's own settings (Qt's file dialog keeps
// its history in QtProject.conf), data, cache, documents or start-up lock: each run gets folders of its own,
// whatever the environment named, removed when it ends. The programs a test starts inherit them.
// They are set before main, as the application object reads the runtime folder while it starts.
// On Windows, whose folders no variable moves, Qt's test mode keeps the test's apart.
namespace {
struct FoldersOfItsOwn
{
    FoldersOfItsOwn()
    {
#ifdef Q_OS_UNIX
        if (!own.isValid())
            qFatal("no folder of the test's own in %s: %s", qPrintable(QDir::tempPath()), qPrintable(own.errorString()));
        for (const char *name :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = own.filePath(QString::fromLatin1(name).toLower());
            if (!QDir().mkpath(folder))
                qFatal("cannot make %s", qPrintable(folder));
            qputenv(name, QFile::encodeName(folder));
        }
        // The save dialogs start in the documents folder: one of the test's own, named as the desktop names it.
        const QString documents = own.filePath(QStringLiteral("documents"));
        QFile dirs(own.filePath(QStringLiteral("xdg_config_home/user-dirs.dirs")));
        if (!QDir().mkpath(documents) || !dirs.open(QIODevice::WriteOnly)
            || dirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(documents) + "\"\n") < 0 || !dirs.flush())
            qFatal("cannot make the documents folder %s", qPrintable(documents));
        // Qt takes a runtime folder only when no one else may enter it.
        const QString runtime = own.filePath(QStringLiteral("xdg_runtime_dir"));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The folder the start-up lock is named to go to, wherever the user's own lock lives.
        qputenv("VBELT_LOCK_DIR", QFile::encodeName(runtime));
#else
        QStandardPaths::setTestModeEnabled(true);
#endif
    }
#ifdef Q_OS_UNIX
    QTemporaryDir own{QDir::tempPath() + QStringLiteral("/vbelt-test-XXXXXX")};
#endif
};
const FoldersOfItsOwn g_folders;
}  // namespace
