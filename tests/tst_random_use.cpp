#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include "random_use/driver.h"
#include "testkit.h"

// A seeded random user: from a fresh wizard, thousands of actions, each one a user could take at
// that moment on the visible windows, with every modal dialog answered at random; after each
// action the invariants of the whole program are checked; now and then the design is saved and
// reopened in a fresh program, which must show the same lists, boxes, results and buttons and
// save the same file again. A failure names its seed and action, so it can be replayed with
// VBELT_SEEDS=<seed>.
//
//   VBELT_SEEDS=3 or 1-50   the seeds to run (default 1-5)
//   VBELT_ACTIONS=N         actions per seed (default 2000; 1000 in the sanitizer build)
//   VBELT_SOAK_SECONDS=S    run consecutive seeds, from the first of VBELT_SEEDS, for S seconds
//   VBELT_TRACE=1           print every action
//
// Its parts, in random_use/: driver (the user's actions), answerer (the dice and the answers to
// the dialogs), model (the state tables the windows are held to) and invariants (what holds
// after every action, whatever the tables say).

namespace {

using random_use::RandomUser;
using random_use::Stats;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultActions = 1000;  // the instrumented build runs several times slower
#else
constexpr int kDefaultActions = 2000;
#endif

QList<quint32> SeedsFromEnvironment(quint32 first, quint32 last)
{
    const QString given = qEnvironmentVariable("VBELT_SEEDS");
    if (!given.isEmpty()) {
        const QStringList range = given.split(u'-');
        first = range.first().toUInt();
        last = range.size() > 1 ? range.at(1).toUInt() : first;
    }
    QList<quint32> seeds;
    for (quint32 s = first; s <= last; ++s)
        seeds << s;
    return seeds;
}

int ActionsFromEnvironment()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VBELT_ACTIONS", &ok);
    return ok && n > 0 ? n : kDefaultActions;
}

QString Summary(const Stats &s)
{
    return QStringLiteral(
               "%1 actions, %2 Ends, %10 dead ends, %3 dialog answers, deepest step %4, "
               "completed steps 1-5: %5 %6 %7 %8 %9, %11 reports opened, %12 exported, %13 designs saved and "
               "reopened (%14 showing the same lists and results, %15 stopped at a refused value)")
        .arg(s.actions)
        .arg(s.runs)
        .arg(s.dialogs)
        .arg(s.deepest)
        .arg(s.completed[1])
        .arg(s.completed[2])
        .arg(s.completed[3])
        .arg(s.completed[4])
        .arg(s.completed[5])
        .arg(s.deadEnds)
        .arg(s.reportsRead)
        .arg(s.reportExports)
        .arg(s.reopened)
        .arg(s.reopenedSame)
        .arg(s.reopenStopped);
}

}  // namespace

// The offscreen platform notes every raise and keyboard grab it cannot do; thousands of actions
// would bury the test's own output under them.
QtMessageHandler g_previousHandler = nullptr;
void DropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_previousHandler(type, context, message);
}

class TestRandomUse : public WindowTest
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // The user types into the report's title block too, which is remembered in the settings (on
        // Unix in the run's own folder, where test mode would put them into the user's home).
#ifndef Q_OS_UNIX
        QStandardPaths::setTestModeEnabled(true);
#endif
        g_previousHandler = qInstallMessageHandler(DropPlatformNotes);
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previousHandler); }

    void randomUse_data()
    {
        QTest::addColumn<quint32>("seed");
        if (qEnvironmentVariableIsSet("VBELT_SOAK_SECONDS"))
            return;
        for (quint32 seed : SeedsFromEnvironment(1, 5))
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void randomUse()
    {
        if (qEnvironmentVariableIsSet("VBELT_SOAK_SECONDS"))
            QSKIP("soak run");
        QFETCH(quint32, seed);
        RandomUser user(seed, ActionsFromEnvironment());
        const QString failure = user.run();
        qInfo("seed %u: %s", seed, qPrintable(Summary(user.stats())));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Consecutive seeds for as long as VBELT_SOAK_SECONDS says; stops at the first failure.
    void soak()
    {
        bool ok = false;
        const int seconds = qEnvironmentVariableIntValue("VBELT_SOAK_SECONDS", &ok);
        if (!ok || seconds <= 0)
            QSKIP("set VBELT_SOAK_SECONDS for a long run");
        quint32 seed = SeedsFromEnvironment(1000, 1000).first();
        QElapsedTimer clock;
        clock.start();
        Stats total;
        int seeds = 0;
        while (clock.elapsed() < qint64(seconds) * 1000) {
            RandomUser user(seed, ActionsFromEnvironment());
            const QString failure = user.run();
            const Stats &s = user.stats();
            total.actions += s.actions;
            total.runs += s.runs;
            total.deadEnds += s.deadEnds;
            total.dialogs += s.dialogs;
            total.reopened += s.reopened;
            total.reopenedSame += s.reopenedSame;
            total.reopenStopped += s.reopenStopped;
            total.deepest = qMax(total.deepest, s.deepest);
            for (int k = 1; k <= 5; ++k)
                total.completed[k] += s.completed[k];
            total.reportsRead += s.reportsRead;
            total.reportExports += s.reportExports;
            ++seeds;
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            ++seed;
        }
        qInfo("soak: %d seeds x %d actions in %lld s: %s", seeds, ActionsFromEnvironment(), clock.elapsed() / 1000,
              qPrintable(Summary(total)));
    }
};

int main(int argc, char *argv[])
{
    // The save dialog keeps its last folder and history in the user's settings; settings of the
    // run's own make a seed's replay take the same course as its first run.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    // The soak is one test function that runs for as long as it is told.
    if (const int soak = qEnvironmentVariableIntValue("VBELT_SOAK_SECONDS"); soak > 0)
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((qint64(soak) + 600) * 1000));
    QApplication app(argc, argv);
    TestRandomUse test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_random_use.moc"
