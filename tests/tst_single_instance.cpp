#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "shell/single_instance.h"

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

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
