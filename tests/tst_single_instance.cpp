#include <QApplication>
#include <QDir>
#include <QFile>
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
#include "shell/messages.h"
#include "shell/single_instance.h"
#include "testkit.h"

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

} // namespace

// One running copy at a time: the lock, its stale take-over, and the refusal seen from outside
// with real processes.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private:
    static qint64 DeadPid()
    {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});  // ends at once, on any system
        p.waitForFinished();
        return p.processId() ? p.processId() : 999999;
    }

    static QString Tool(const QString &name) { return QStandardPaths::findExecutable(name); }

    static QStringList Entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static QByteArray Run(const QStringList &args)
    {
        QProcess p;
        p.start(Tool(QStringLiteral("xdotool")), args);
        p.waitForFinished(5000);
        return p.readAllStandardOutput().trimmed();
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
        QVERIFY2(text.contains(QStringLiteral("不能创建锁文件") + QDir(runtime.path()).filePath(QStringLiteral("vbelt.lock"))),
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

    void lockLivesInTheRuntimeFolder()
    {
        QVERIFY(SingleInstance::DefaultLockPath().endsWith(QStringLiteral("/vbelt.lock")));
    }

    // Two real copies of the program on a real X display: the second shows its message, ends
    // with status 1 after OK and leaves the first running; after kill -9 of the first the next
    // copy starts normally.
    void secondCopyOfTheProgram()
    {
        const QString xvfb = Tool(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty() || Tool(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs Xvfb and xdotool");
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString display = QStringLiteral(":%1").arg(90 + QCoreApplication::applicationPid() % 100);
        QProcess server;
        server.start(xvfb, {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(server.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("/tmp/.X11-unix/X") + display.mid(1)), 10000);

        qputenv("DISPLAY", display.toLatin1());  // for xdotool
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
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
        const QString pid = QString::number(second.processId());
        QByteArray window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = Run({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                  QStringLiteral("--pid"), pid}))
                                      .isEmpty(),
                                 10000);
        const QString id = QString::fromLatin1(window.split('\n').last());
        QCOMPARE(QString::fromUtf8(Run({QStringLiteral("getwindowname"), id})), QStringLiteral("普通V带传动设计计算"));
        // The box on the screen is the refusal with the error icon, compared with what the program
        // draws for it on the same display; another icon or text would not match.
        QProcess grab;
        QProcessEnvironment grabEnv = env;
        grabEnv.insert(QString::fromLatin1(kGrabChild), id);
        grab.setProcessEnvironment(grabEnv);
        grab.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(grab.waitForFinished(20000));
        const QByteArray parts = grab.readAllStandardOutput();
        QCOMPARE(parts, QByteArray("size same\nerror icon same\nexclamation icon different\ntext same\nother text different\n"));
        QVERIFY(second.state() == QProcess::Running);  // waits for its OK
        Run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
        Run({QStringLiteral("key"), QStringLiteral("--window"), id, QStringLiteral("Return")});
        if (!second.waitForFinished(5000)) {
            Run({QStringLiteral("key"), QStringLiteral("Return")});
            QVERIFY(second.waitForFinished(5000));
        }
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QCOMPARE(first.state(), QProcess::Running);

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
        server.terminate();
        server.waitForFinished();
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
