#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "app/program.h"
#include "app/wizard.h"
#include "core/design_file_format.h"
#include "shell/messages.h"
#include "shell/single_instance.h"
#include "testkit.h"
#include "testkit_design_file.h"
#include "testkit_display.h"

namespace {

const char kGrabChild[] = "VBELT_GRAB_MESSAGE_OF_WINDOW";
const QString kRefusal = QStringLiteral("程序正在运行，不能重复加载！");

// The parts of a message box of the program: its picture and its text, as the screen shows them.
struct BoxParts
{
    QImage whole;
    QRect icon;
    QRect text;
};

BoxParts ExpectedBox(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, AppTitle(), text, QMessageBox::Ok);
    ShapeMessageBox(box);
    box.show();
    if (!QTest::qWaitForWindowExposed(&box))
        return {};
    const auto *iconLabel = box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
    const auto *textLabel = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!iconLabel || !textLabel)
        return {};
    return {box.grab().toImage().convertToFormat(QImage::Format_RGB32), iconLabel->geometry(), textLabel->geometry()};
}

// Run on the display of the program under test: compares a window of another process with the
// message boxes the program would show, part by part, and prints which ones match.
int GrabChild(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PrepareApplication(app);
    const WId window = qEnvironmentVariable(kGrabChild).toULongLong(nullptr, 0);
    const QImage seen = QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(QImage::Format_RGB32);
    const BoxParts error = ExpectedBox(QMessageBox::Critical, kRefusal);
    const BoxParts exclamation = ExpectedBox(QMessageBox::Warning, kRefusal);
    const BoxParts other = ExpectedBox(QMessageBox::Critical, QStringLiteral("程序正在运行，不能重复加载"));
    const auto same = [&](const BoxParts &expected, const QRect &part) {
        return !expected.whole.isNull() && seen.size() == expected.whole.size()
               && seen.copy(part) == expected.whole.copy(part);
    };
    std::printf("size %s\n", seen.size() == error.whole.size() ? "same" : "different");
    std::printf("error icon %s\n", same(error, error.icon) ? "same" : "different");
    std::printf("exclamation icon %s\n", same(exclamation, exclamation.icon) ? "same" : "different");
    std::printf("text %s\n", same(error, error.text) ? "same" : "different");
    std::printf("other text %s\n", same(other, other.text) ? "same" : "different");
    return 0;
}

}  // namespace

// One running copy at a time: the lock, its stale take-over, and the refusal seen from outside
// with real processes.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private:
    static QString Tool(const QString &name) { return QStandardPaths::findExecutable(name); }

    // The unshare options that make a fresh process namespace with its own /proc, the program its
    // first process and killed with unshare; as root directly, otherwise in a user namespace of its
    // own where the system allows one. Empty when neither may be made.
    static QStringList ProcessNamespaceArgs(const QString &unshare)
    {
        const QStringList fresh = {QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--mount-proc"),
                                   QStringLiteral("--kill-child")};
        for (const QStringList &args : {fresh, QStringList{QStringLiteral("--map-root-user")} + fresh}) {
            QProcess probe;
            probe.start(unshare, args + QStringList{QStringLiteral("true")});
            if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return args;
        }
        return {};
    }

    // The one child of a process, read from Linux's /proc.
    static qint64 ChildOf(qint64 pid)
    {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
        return children.open(QIODevice::ReadOnly) ? children.readAll().trimmed().toLongLong() : 0;
    }

    static QByteArray Run(const QStringList &args)
    {
        QProcess p;
        p.start(Tool(QStringLiteral("xdotool")), args);
        p.waitForFinished(5000);
        return p.readAllStandardOutput().trimmed();
    }

    // The refused copy's window on the display is the refusal with the error icon, compared with
    // what the program draws for it on the same display (another icon or text would not match);
    // answered with Return, the copy ends with status 1.
    void refusedAndAnswered(const QProcessEnvironment &env, QProcess &second)
    {
        const QString pid = QString::number(second.processId());
        QByteArray window;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(window = Run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid}))
                 .isEmpty(),
            10000);
        const QString id = QString::fromLatin1(window.split('\n').last());
        QCOMPARE(QString::fromUtf8(Run({QStringLiteral("getwindowname"), id})), QStringLiteral("普通V带传动设计计算"));
        QProcess grab;
        QProcessEnvironment grabEnv = env;
        grabEnv.insert(QString::fromLatin1(kGrabChild), id);
        grab.setProcessEnvironment(grabEnv);
        grab.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(grab.waitForFinished(20000));
        const QByteArray parts = grab.readAllStandardOutput();
        QCOMPARE(parts,
                 QByteArray("size same\nerror icon same\nexclamation icon different\ntext same\nother text different\n"));
        QVERIFY(second.state() == QProcess::Running);  // waits for its OK
        Run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
        Run({QStringLiteral("key"), QStringLiteral("--window"), id, QStringLiteral("Return")});
        if (!second.waitForFinished(5000)) {
            Run({QStringLiteral("key"), QStringLiteral("Return")});
            QVERIFY(second.waitForFinished(5000));
        }
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
    }

private slots:
    void secondHolderIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vbelt.lock"));
        SingleInstance first(path);
        QVERIFY(first.isFirst());
        SingleInstance second(path);
        QVERIFY(!second.isFirst());
        QCOMPARE(second.guardOffReason(), QString());
    }

    // A lock that cannot be made at all is no sign of another copy: the copy runs and says why
    // the guard is off. As root only a folder that is missing, not a folder, or immutable stops
    // the lock.
    void lockThatCannotBeMade_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("immutable");
        QTest::newRow("runtime folder is a regular file") << QStringLiteral("plain") << false;
        QTest::newRow("runtime folder does not exist") << QStringLiteral("absent") << false;
        QTest::newRow("runtime folder is immutable") << QStringLiteral("locked") << true;
    }

    void lockThatCannotBeMade()
    {
        QFETCH(QString, folder);
        QFETCH(bool, immutable);
        QTemporaryDir dir;
        const QString runtime = dir.filePath(folder);
        if (folder == QLatin1String("plain")) {
            QFile file(runtime);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (immutable) {
            QVERIFY(QDir(dir.path()).mkdir(folder));
            if (!SetImmutable(runtime, true))
                QSKIP("the file system or the user cannot make a folder immutable");
        }
        const auto unlock = qScopeGuard([&] {
            if (immutable)
                SetImmutable(runtime, false);
        });
        const QString path = QDir(runtime).filePath(QStringLiteral("vbelt.lock"));
        const SingleInstance first(path);
        QVERIFY(first.isFirst());
        QVERIFY2(first.guardOffReason().contains(QDir::toNativeSeparators(path)), qPrintable(first.guardOffReason()));
        const SingleInstance second(path);
        QVERIFY(second.isFirst());
        QVERIFY(!QFileInfo::exists(path));
        if (immutable)
            QVERIFY(Entries(runtime).isEmpty());
    }

    // The real program with a runtime folder where no lock can be made starts, and tells on
    // standard error why it cannot see another copy.
    void programRunsWithoutALock()
    {
        QTemporaryDir runtime;
        if (!SetImmutable(runtime.path(), true))
            QSKIP("the file system or the user cannot make a folder immutable");
        const auto unlock = qScopeGuard([&] { SetImmutable(runtime.path(), false); });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("VBELT_LOCK_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VBELT_BINARY), {});
        QVERIFY(program.waitForStarted());
        QByteArray said;
        const bool told = QTest::qWaitFor(
            [&] {
                said += program.readAllStandardError();
                return said.contains('\n') && said.contains("vbelt.lock");
            },
            10000);
        QVERIFY2(!program.waitForFinished(1000), "the program runs");
        program.kill();
        program.waitForFinished();
        const QString text = QString::fromLocal8Bit(said);
        QVERIFY2(told, qPrintable(text));
        QVERIFY2(
            text.contains(QStringLiteral("不能创建锁文件") + QDir(runtime.path()).filePath(QStringLiteral("vbelt.lock"))),
            qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("不检查是否已有程序在运行")), qPrintable(text));
    }

    void lockIsReleasedWithTheHolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vbelt.lock"));
        {
            SingleInstance first(path);
            QVERIFY(first.isFirst());
        }
        SingleInstance again(path);
        QVERIFY(again.isFirst());
    }

    void staleLockIsTakenOver()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vbelt.lock"));
        // A lock file as a copy that was killed leaves it: written as QLockFile writes it on this
        // system, naming a process that no longer runs.
        QByteArray written;
        {
            QLockFile lock(path);
            QVERIFY(lock.tryLock(0));
            QFile holder(path);
            QVERIFY(holder.open(QIODevice::ReadOnly));
            written = holder.readAll();
        }
        QVERIFY(written.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(DeadPid()) + written.mid(written.indexOf('\n')));
        file.close();
        SingleInstance next(path);
        QVERIFY(next.isFirst());
    }

    // A copy killed in a container or a Wine session leaves a lock naming the process number the
    // next copy gets, and QLockFile calls that holder alive: a lock naming this very process, on
    // this machine and as this program, is taken; the same number from another machine is not.
    void lockNamingThisProcess_data()
    {
        QTest::addColumn<QByteArray>("host");  // replaces the machine name QLockFile writes; null keeps it
        QTest::addColumn<bool>("taken");
        QTest::newRow("this process, as QLockFile writes it") << QByteArray() << true;
        QTest::newRow("this process number on another machine") << QByteArray("another-machine") << false;
    }

    void lockNamingThisProcess()
    {
        QFETCH(QByteArray, host);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vbelt.lock"));
        QByteArray written;
        {
            QLockFile lock(path);
            QVERIFY(lock.tryLock(0));
            written = ReadBytes(path);
        }
        QList<QByteArray> lines = written.split('\n');
        QVERIFY(lines.size() >= 3);
        QCOMPARE(lines.at(0), QByteArray::number(QCoreApplication::applicationPid()));
        if (!host.isNull())
            lines[2] = host;
        const QByteArray left = lines.join('\n');
        QVERIFY(WriteBytes(path, left));
        {
            const SingleInstance next(path);
            QCOMPARE(next.isFirst(), taken);
            if (!taken)
                QCOMPARE(ReadBytes(path), left);
        }
        QVERIFY(!QFile::exists(path + QStringLiteral(".clear")));
    }

    // The real program as the first process of a fresh process namespace, as in a container: after
    // kill -9 the next copy, again the first process of its own namespace, finds the lock naming its
    // own number and starts.
    void copyKilledInAProcessNamespace()
    {
        const QString unshare = Tool(QStringLiteral("unshare"));
        if (unshare.isEmpty())
            QSKIP("needs unshare (util-linux)");
        const QStringList namespaceArgs = ProcessNamespaceArgs(unshare);
        if (namespaceArgs.isEmpty())
            QSKIP("this user may not make a process namespace: unshare --pid refused");
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("VBELT_LOCK_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString lock = QDir(runtime.path()).filePath(QStringLiteral("vbelt.lock"));
        const auto namedHolder = [&] {
            QFile f(lock);
            return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed() : QByteArray();
        };
        auto start = [&](QProcess &p) {
            p.setProcessEnvironment(env);
            p.start(unshare, namespaceArgs + QStringList{QStringLiteral(VBELT_BINARY)});
            return p.waitForStarted();
        };

        QProcess first;
        QVERIFY(start(first));
        QTRY_COMPARE_WITH_TIMEOUT(namedHolder(), QByteArray("1"), 10000);
        // The program is unshare's one child; killed, it leaves its lock behind and unshare ends.
        const qint64 program = ChildOf(first.processId());
        QVERIFY(program > 0);
        QCOMPARE(QProcess::execute(Tool(QStringLiteral("kill")), {QStringLiteral("-KILL"), QString::number(program)}), 0);
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(QFile::exists(lock));
        // Aged, so the next copy's own lock is told from the one left behind.
        QVERIFY(SetAge(lock, 3600));
        const QDateTime left = QFileInfo(lock).lastModified();

        QProcess second;
        QVERIFY(start(second));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(lock).lastModified() != left && namedHolder() == "1", 10000);
        QCOMPARE(second.state(), QProcess::Running);
        second.kill();  // --kill-child takes the program with it
        second.waitForFinished();
    }

    void lockLivesInTheRuntimeFolder()
    {
        QVERIFY(SingleInstance::DefaultLockPath().endsWith(QStringLiteral("/vbelt.lock")));
    }

    // Two real copies of the program on a real X display: the second shows its message, ends
    // with status 1 after OK and leaves the first running, its window brought to the front; after kill -9 of the first the
    // next copy starts normally.
    void secondCopyOfTheProgram()
    {
        if (Tool(QStringLiteral("Xvfb")).isEmpty() || Tool(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs Xvfb and xdotool");
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        PrivateDisplay x;
        QString why;
        QVERIFY2(x.start(&why), qPrintable(why));
        const QString display = x.display();

        qputenv("DISPLAY", display.toLatin1());  // for xdotool
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("VBELT_LOCK_DIR"), runtime.path());
        env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        const QString lock = QDir(runtime.path()).filePath(QStringLiteral("vbelt.lock"));
        auto start = [&](QProcess &p) {
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(VBELT_BINARY), {});
            return p.waitForStarted();
        };

        QProcess first;
        QVERIFY(start(first));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 10000);

        QProcess second;
        QVERIFY(start(second));
        refusedAndAnswered(env, second);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(first.state(), QProcess::Running);
        // The refused start has brought the running copy's window to the front: it has the focus.
        // Its windows are looked up on every try: on a loaded machine the first copy may map its
        // window only after the lock is taken.
        const auto firstHasFocus = [&] {
            const QByteArray focus = Run({QStringLiteral("getwindowfocus")});
            const QList<QByteArray> firstWindows = Run({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                        QStringLiteral("--pid"), QString::number(first.processId())})
                                                       .split('\n');
            return !focus.isEmpty() && firstWindows.contains(focus);
        };
        QTRY_VERIFY_WITH_TIMEOUT(firstHasFocus(), 20000);

        first.kill();  // SIGKILL: the lock file stays behind
        first.waitForFinished();
        QVERIFY(QFile::exists(lock));
        QProcess third;
        QVERIFY(start(third));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QFile f(lock);
                return f.open(QIODevice::ReadOnly) && f.readLine().trimmed().toLongLong() == third.processId();
            }(),
            10000);
        QVERIFY(!third.waitForFinished(500));
        third.kill();
        third.waitForFinished();
    }
    // A second copy started with a design file is refused before it reads the file: it shows the
    // refusal, ends with status 1, and the running copy keeps its design, the one its recovery
    // file holds, never the second copy's.
    void secondCopyWithAFile()
    {
        if (Tool(QStringLiteral("Xvfb")).isEmpty() || Tool(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs Xvfb and xdotool");
        QTemporaryDir runtime, home;
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        PrivateDisplay x;
        QString why;
        QVERIFY2(x.start(&why), qPrintable(why));
        qputenv("DISPLAY", x.display().toLatin1());  // for xdotool
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("VBELT_LOCK_DIR"), runtime.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        const QString recovery = home.filePath(QStringLiteral("data/vbelt/recovery.vbelt"));
        const DesignFile running = FinishedDesignFile();
        DesignFile other = FinishedDesignFile();
        other.step = 1;
        other.P = QStringLiteral("5.5");
        const QString first = home.filePath(QStringLiteral("first.vbelt"));
        const QString second = home.filePath(QStringLiteral("second.vbelt"));
        QVERIFY(WriteBytes(first, WriteDesignFile(running)));
        QVERIFY(WriteBytes(second, WriteDesignFile(other)));
        auto start = [&](QProcess &p, const QString &file) {
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(VBELT_BINARY), {file});
            return p.waitForStarted();
        };

        QProcess one;
        QVERIFY(start(one, first));
        const auto kept = [&] {
            std::optional<DesignFile> read = ReadDesignFile(ReadBytes(recovery), nullptr);
            // The recovery file names the file the design came from.
            if (read && read->designFile == first)
                read->designFile.clear();
            return read;
        };
        QTRY_VERIFY_WITH_TIMEOUT(kept() == running, 20000);
        const QDateTime written = QFileInfo(recovery).lastModified();

        QProcess two;
        QVERIFY(start(two, second));
        refusedAndAnswered(env, two);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(one.state(), QProcess::Running);
        QCOMPARE(kept(), std::optional<DesignFile>(running));
        QCOMPARE(QFileInfo(recovery).lastModified(), written);
        one.kill();
        one.waitForFinished();
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(kGrabChild))
        return GrabChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_single_instance.moc"
