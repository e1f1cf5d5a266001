// The one-copy lock is the user's on this machine: every start of one user looks for it in the
// same folder, whatever the environment names as the runtime or temporary folder.
#include <QTemporaryDir>
#include <QtTest>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "shell/single_instance.h"

class TestLockFolder : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void sameLockWhateverTheEnvironment_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("folder");
#ifdef Q_OS_WIN
        QTest::newRow("a temporary folder of its own (TEMP)") << "TEMP"
                                                              << "tmp-a";
        QTest::newRow("another temporary folder (TMP)") << "TMP"
                                                        << "tmp-b";
        QTest::newRow("a runtime folder, which Windows does not use") << "XDG_RUNTIME_DIR"
                                                                      << "run-a";
#else
        QTest::newRow("a session's runtime folder") << "XDG_RUNTIME_DIR"
                                                    << "run-a";
        QTest::newRow("another session's runtime folder") << "XDG_RUNTIME_DIR"
                                                          << "run-b";
        QTest::newRow("no runtime folder") << "XDG_RUNTIME_DIR"
                                           << "";
        QTest::newRow("a temporary folder of its own") << "TMPDIR"
                                                       << "tmp-a";
#endif
    }

    void sameLockWhateverTheEnvironment()
    {
        QFETCH(QString, variable);
        QFETCH(QString, folder);
        const QByteArray name = variable.toLatin1();
        const QByteArray lockDir = qgetenv("VBELT_LOCK_DIR");
        const QByteArray before = qgetenv(name.constData());
        const bool wasSet = qEnvironmentVariableIsSet(name.constData());
        const auto restore = qScopeGuard([&] {
            qputenv("VBELT_LOCK_DIR", lockDir);
            if (wasSet)
                qputenv(name.constData(), before);
            else
                qunsetenv(name.constData());
        });
        // The folder the tests name for their copies is left aside: this is the user's own.
        qunsetenv("VBELT_LOCK_DIR");
        const QString usual = SingleInstance::DefaultLockPath();
        const QString named = folder.isEmpty() ? QString() : dir.filePath(folder);
        if (named.isEmpty()) {
            qunsetenv(name.constData());
        } else {
            QVERIFY(QDir().mkpath(named));
            QFile::setPermissions(named, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(name.constData(), QFile::encodeName(QDir::toNativeSeparators(named)));
        }
        const QString lock = SingleInstance::DefaultLockPath();
        QCOMPARE(lock, usual);
        QCOMPARE(QFileInfo(lock).fileName(), QStringLiteral("vbelt.lock"));
        QVERIFY2(named.isEmpty() || !QDir::cleanPath(lock).startsWith(QDir::cleanPath(named)), qPrintable(lock));
        QVERIFY2(QFileInfo(lock).absoluteDir() != QDir::home(), qPrintable(lock));
        QVERIFY2(QFileInfo(lock).absoluteDir().exists(), qPrintable(lock));
#ifdef Q_OS_UNIX
        // The folder is the user's alone.
        struct stat info;
        QCOMPARE(stat(QFile::encodeName(QFileInfo(lock).absolutePath()).constData(), &info), 0);
        QCOMPARE(info.st_uid, geteuid());
#endif
    }
};

QTEST_GUILESS_MAIN(TestLockFolder)
#include "tst_lock_folder.moc"
