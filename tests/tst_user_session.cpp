#include <algorithm>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include "shell/twips.h"
#include "testkit_display.h"

// The real program on a real X display without a window manager, used as a designer uses it:
// clicks at the windows' positions, keys typed, dialogs answered with the keyboard, and the
// saved file compared byte for byte. With VBELT_SESSION_LAUNCHER and VBELT_SESSION_PROGRAM set, the
// program is the Windows one, started through that launcher (Wine), where this machine's files lie
// on drive Z:.
class TestUserSession : public QObject
{
    Q_OBJECT
private:
    PrivateDisplay m_x;
    QProcess m_program;
    QTemporaryDir m_home;
    int m_left = 0, m_top = 0;  // of the step windows' client area on the screen
    const QString m_launcher = qEnvironmentVariable("VBELT_SESSION_LAUNCHER");
    const QString m_windowsProgram = qEnvironmentVariable("VBELT_SESSION_PROGRAM");

    static QString Tool(const QString &name) { return QStandardPaths::findExecutable(name); }

    QByteArray xdotool(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_x.display());
        p.setProcessEnvironment(env);
        p.start(Tool(QStringLiteral("xdotool")), args);
        p.waitForFinished(10000);
        return p.readAllStandardOutput().trimmed();
    }

    // Clicks the middle of a control given in twips (its frame's offset added by the caller).
    void click(int left, int top, int width, int height)
    {
        const int x = m_left + Px(left + width / 2), y = m_top + Px(top + height / 2);
        xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
                 QStringLiteral("1")});
        QTest::qWait(150);
    }
    void type(const QString &text)
    {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
        QTest::qWait(150);
    }
    void key(const QString &name)
    {
        xdotool({QStringLiteral("key"), name});
        QTest::qWait(250);
    }
    // The visible windows of the program, with their geometry.
    struct Window
    {
        QByteArray id;
        int x = 0, y = 0, width = 0, height = 0;
    };
    QList<Window> visibleWindows()
    {
        QList<Window> windows;
        const QByteArray ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                        QString::number(m_program.processId())});
        for (const QByteArray &id : ids.split('\n')) {
            if (id.isEmpty())
                continue;
            const QByteArray g = xdotool(
                {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::fromLatin1(id)});
            QMap<QByteArray, int> v;
            for (const QByteArray &line : g.split('\n'))
                if (const int eq = line.indexOf('='); eq > 0)
                    v[line.left(eq)] = line.mid(eq + 1).toInt();
            windows.append({id, v.value("X"), v.value("Y"), v.value("WIDTH"), v.value("HEIGHT")});
        }
        return windows;
    }
    static bool IsStepWindow(const Window &w) { return w.width == Px(11910) && w.height == Px(8220); }

    // A step window on show other than the one left: its geometry decides where the clicks go.
    // Each step is a window of its own, and under Wine the next one takes a while to be mapped;
    // keys typed before it is would be lost. The designer's first click there comes after a
    // double-click's time (500 ms at most on these desktops): a press sooner is taken for the
    // end of a double-click on the window it replaced, and does nothing.
    QByteArray m_stepWindow;
    Window nextStepWindow()
    {
        for (const Window &w : visibleWindows())
            if (IsStepWindow(w) && w.id != m_stepWindow)
                return w;
        return {};
    }
    bool nextStepShown() { return !nextStepWindow().id.isEmpty(); }
    // Waits, by the clock, for the next step window. A wait in vain says what the display and the
    // program show instead: a question, a message, a window of another size, or a program that ended.
    bool nextStepWithin(int milliseconds, QString *why)
    {
        const QDeadlineTimer deadline(milliseconds);
        while (!nextStepShown()) {
            if (deadline.hasExpired()) {
                *why = QStringLiteral("no step window after %1 s. %2").arg(milliseconds / 1000).arg(sessionState());
                return false;
            }
            QTest::qWait(100);
        }
        return true;
    }
    QString sessionState()
    {
        QString state = m_program.state() == QProcess::NotRunning
                            ? QStringLiteral("The program ended (%1, code %2).")
                                  .arg(m_program.exitStatus() == QProcess::NormalExit ? QStringLiteral("normal exit")
                                                                                      : QStringLiteral("crashed"))
                                  .arg(m_program.exitCode())
                            : QStringLiteral("The program runs.");
        state += QStringLiteral(" Windows on show:");
        const QByteArray ids = xdotool(
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QString()});
        for (const QByteArray &id : ids.split('\n')) {
            if (id.isEmpty())
                continue;
            const QString window = QString::fromLatin1(id);
            state += QStringLiteral(" [%1 \"%2\" pid %3 %4]")
                         .arg(window, QString::fromUtf8(xdotool({QStringLiteral("getwindowname"), window})),
                              QString::fromLatin1(xdotool({QStringLiteral("getwindowpid"), window})),
                              QString::fromLatin1(xdotool({QStringLiteral("getwindowgeometry"), window})).simplified());
        }
        QFile log(m_home.filePath(QStringLiteral("program.log")));
        if (log.open(QIODevice::ReadOnly)) {
            const QByteArray output = log.readAll();
            state += QStringLiteral(" Its output: \"%1\"").arg(QString::fromLocal8Bit(output.right(2000)));
        }
        return state;
    }
    void takeStepWindow()
    {
        const Window w = nextStepWindow();
        m_stepWindow = w.id;
        m_left = w.x;
        m_top = w.y;
        QTest::qWait(700);
    }
    // A dialog on show above the step window (the dd2 entry, the question, the save dialog).
    bool dialogShown()
    {
        const QList<Window> windows = visibleWindows();
        return std::any_of(windows.begin(), windows.end(), [](const Window &w) { return !IsStepWindow(w); });
    }
    // The save dialog is mapped well before it takes the keys (Wine's, the system's, shows black
    // for seconds): keys typed sooner are lost. It is ready once its size holds from one look to
    // the next.
    Window m_dialog;
    bool saveDialogSteady()
    {
        Window seen;
        for (const Window &w : visibleWindows())
            if (!IsStepWindow(w))
                seen = w;
        const bool steady = !seen.id.isEmpty() && seen.id == m_dialog.id && seen.width == m_dialog.width
                            && seen.height == m_dialog.height;
        m_dialog = seen;
        return steady;
    }
    // Without a window manager nothing gives Wine's dialog the input focus, and the keys go to the
    // window under the pointer: a click on its caption, as a designer's, brings them there.
    void focusSaveDialog()
    {
        if (xdotool({QStringLiteral("getwindowfocus")}) == m_dialog.id)
            return;
        xdotool({QStringLiteral("mousemove"), QString::number(m_dialog.x + m_dialog.width / 2),
                 QString::number(m_dialog.y + 8), QStringLiteral("click"), QStringLiteral("1")});
        QTest::qWait(500);
    }

    // 保存参数 of step 5 answered in its dialog with a typed name: the whole name box chosen (End,
    // Shift+Home selects it in either dialog) and typed over, then Return.
    void saveAs(const QString &typed)
    {
        click(8895, 6375, 1000, 350);
        QTRY_VERIFY_WITH_TIMEOUT(saveDialogSteady(), 60000);
        QTest::qWait(1000);  // the save dialog fills its list of the folder first
        focusSaveDialog();
        key(QStringLiteral("End"));
        key(QStringLiteral("shift+Home"));
        type(typed);
        key(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialogShown(), 20000);
        QTest::qWait(300);
    }
    // The program's documents folder: the Wine prefix's own Documents (a folder, not a link to
    // this machine's home), or the session home's Documents on Linux.
    QString documentsFolder() const
    {
        if (m_launcher.isEmpty())
            return m_home.filePath(QStringLiteral("Documents"));
        const QDir users(qEnvironmentVariable("VBELT_WINEPREFIX") + QStringLiteral("/drive_c/users"));
        for (const QString &user : users.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QFileInfo documents(users.filePath(user + QStringLiteral("/Documents")));
            if (user != QLatin1String("Public") && documents.isDir() && !documents.isSymLink())
                return documents.absoluteFilePath();
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        if (Tool(QStringLiteral("Xvfb")).isEmpty() || Tool(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs Xvfb and xdotool");
        QString why;
        QVERIFY2(m_x.start(&why), qPrintable(why));
    }

    // The display is never reset. A server that resets itself as its last client leaves drops a
    // client that connects meanwhile, and the program's first connection then fails now and then.
    // The root window's name, set by one xdotool and read by the next, outlives only a server that
    // keeps its state.
    void displayIsNeverReset()
    {
        const QString root = QString::fromLatin1(xdotool({QStringLiteral("search"), QStringLiteral("--maxdepth"),
                                                          QStringLiteral("0"), QStringLiteral("--name"), QString()})
                                                     .split('\n')
                                                     .value(0));
        QVERIFY(!root.isEmpty());
        xdotool({QStringLiteral("set_window"), QStringLiteral("--name"), QStringLiteral("vbelt-mark"), root});
        QTest::qWait(300);
        QCOMPARE(xdotool({QStringLiteral("getwindowname"), root}), QByteArray("vbelt-mark"));
    }

    void cleanupTestCase()
    {
        m_program.kill();
        m_program.waitForFinished();
        m_x.stop();
    }

    void wholeDesignSaved()
    {
        QDir(m_home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_x.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("VBELT_LOCK_DIR"), m_home.filePath(QStringLiteral("run")));
        env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        QString drive;
        if (m_launcher.isEmpty()) {
            // The user's own folders stay out of it: a recovery file or settings there would change
            // what the program shows first.
            env.insert(QStringLiteral("HOME"), m_home.path());
            env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral(".local/share")));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
            env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral(".cache")));
        } else {
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            drive = QStringLiteral("Z:");
            // A session killed earlier in this build's own Wine prefix leaves its recovery file, and
            // the start would ask about it before step 1.
            const QDir users(qEnvironmentVariable("VBELT_WINEPREFIX") + QStringLiteral("/drive_c/users"));
            for (const QString &user : users.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                QFile::remove(users.filePath(user + QStringLiteral("/AppData/Roaming/vbelt/recovery.vbelt")));
        }
        m_program.setProcessEnvironment(env);
        // Started from a folder of its own, which no save dialog may take for its start.
        QDir(m_home.path()).mkpath(QStringLiteral("work"));
        QDir(m_home.path()).mkpath(QStringLiteral("Documents"));
        m_program.setWorkingDirectory(m_home.filePath(QStringLiteral("work")));
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.setStandardOutputFile(m_home.filePath(QStringLiteral("program.log")));
        if (m_launcher.isEmpty())
            m_program.start(QStringLiteral(VBELT_BINARY), {});
        else
            m_program.start(m_launcher, {m_windowsProgram});
        QVERIFY(m_program.waitForStarted());
        QString why;
        QVERIFY2(nextStepWithin(m_launcher.isEmpty() ? 60000 : 180000, &why), qPrintable(why));
        takeStepWindow();

        // Step 1: the boxes in their group box (465, 300), the options (465, 1950), KA (465, 3000).
        click(465 + 2145, 300 + 315, 1000, 315);
        type(QStringLiteral("8"));
        click(465 + 5550, 300 + 315, 1000, 315);
        type(QStringLiteral("1440"));
        click(465 + 2145, 300 + 840, 1000, 315);
        type(QStringLiteral("0.01"));
        click(465 + 5550, 300 + 840, 1000, 315);
        type(QStringLiteral("500"));
        click(465 + 255, 1950 + 255, 1575, 400);
        click(465 + 4710, 3000 + 330, 1000, 315);
        type(QStringLiteral("1.1"));
        click(465 + 850, 3000 + 4200, 1400, 400);
        click(10200, 7350, 1200, 500);

        // Step 2: type A from the list, dd1, the dd2 dialog answered with 280, the belt speed.
        QVERIFY2(nextStepWithin(30000, &why), qPrintable(why));
        takeStepWindow();
        click(6240, 6525, 1065, 300);
        for (int i = 0; i < 3; ++i)
            key(QStringLiteral("Down"));
        key(QStringLiteral("Return"));
        click(390 + 5835, 6990 + 300, 1065, 315);
        type(QStringLiteral("100"));
        click(7875 + 420, 4530 + 405, 1200, 400);
        QTRY_VERIFY_WITH_TIMEOUT(dialogShown(), 10000);
        QTest::qWait(300);
        key(QStringLiteral("ctrl+a"));
        type(QStringLiteral("280"));
        key(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialogShown(), 10000);
        click(7875 + 420, 5850 + 405, 1200, 400);
        click(10275, 7350, 1200, 500);

        // Step 3: a0, Ld, the wrap angle.
        QVERIFY2(nextStepWithin(30000, &why), qPrintable(why));
        takeStepWindow();
        click(420 + 5460, 195 + 345, 1200, 315);
        type(QStringLiteral("750"));
        click(420 + 5460, 1875 + 360, 1200, 315);
        type(QStringLiteral("2108"));
        click(7845 + 465, 195 + 555, 1000, 400);
        click(10260, 7335, 1215, 495);

        // Step 4: the four factors, the belt number confirmed with Enter (Yes).
        QVERIFY2(nextStepWithin(30000, &why), qPrintable(why));
        takeStepWindow();
        click(330 + 3315, 195 + 285, 1000, 315);
        type(QStringLiteral("1.92"));
        click(330 + 3315, 195 + 735, 1000, 315);
        type(QStringLiteral("0.17"));
        click(330 + 6195, 195 + 285, 1000, 315);
        type(QStringLiteral("0.95"));
        click(330 + 6195, 195 + 735, 1000, 315);
        type(QStringLiteral("0.99"));
        click(8100 + 510, 195 + 660, 1000, 400);
        QTRY_VERIFY_WITH_TIMEOUT(dialogShown(), 10000);
        QTest::qWait(300);
        key(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialogShown(), 10000);
        click(10395, 7350, 1200, 500);

        // Step 5: F0, FQ, the structure, then save under a typed name.
        QVERIFY2(nextStepWithin(30000, &why), qPrintable(why));
        takeStepWindow();
        click(405 + 285, 180 + 300, 1200, 400);
        click(4305 + 300, 180 + 315, 1200, 400);
        click(405 + 285, 1260 + 750, 1200, 400);
        // 保存参数 three times: a bare name first, which lands in the documents folder, never in the
        // folder the program was started from; then a typed folder; then a bare name again, which
        // lands in the folder used last. A bare name gets the suffix as spelled, ".Txt".
        const QString documents = documentsFolder();
        QVERIFY2(!documents.isEmpty(), "no documents folder of the session's own");
        QFile::remove(QDir(documents).filePath(QStringLiteral("first.Txt")));
        saveAs(QStringLiteral("first"));
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(QDir(documents).entryList(QDir::Files).contains(QStringLiteral("first.Txt")), 10000);
        QVERIFY(QDir(m_home.filePath(QStringLiteral("work"))).entryList(QDir::Files).isEmpty());
        QString typed = drive + m_home.filePath(QStringLiteral("design"));
        if (!drive.isEmpty())
            typed.replace(QLatin1Char('/'), QLatin1Char('\\'));
        saveAs(typed);  // the default suffix is added
        if (QTest::currentTestFailed())
            return;
        const auto savedName = [this] {
            const QStringList names = QDir(m_home.path()).entryList(QDir::Files);
            return names.contains(QStringLiteral("design.Txt")) ? QStringLiteral("design.Txt") : QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!savedName().isEmpty(), 10000);
        saveAs(QStringLiteral("again"));
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(QDir(m_home.path()).entryList(QDir::Files).contains(QStringLiteral("again.Txt")), 10000);
        QFile::remove(QDir(documents).filePath(QStringLiteral("first.Txt")));

        QFile saved(m_home.filePath(savedName()));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QFile fixture(QStringLiteral(VBELT_TEST_DATA "/design_web_pulley.txt"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QStringDecoder gbk("GBK");
        const QString text = gbk(bytes);
        QCOMPARE(text, QString::fromUtf8(fixture.readAll()) + QStringLiteral("\r\n"));
        QVERIFY(bytes.startsWith(QByteArray("\xA1\xD4\xA1\xD4\xA1\xD4\xA1\xD4\xA1\xD4")));  // "≡≡≡≡≡" in GBK
        QVERIFY(bytes.endsWith("\r\n\r\n"));
        QCOMPARE(m_program.state(), QProcess::Running);

        // End ("结束" of step 5) ends the program without a question.
        click(10320, 7380, 1200, 500);
        if (m_program.state() != QProcess::NotRunning)
            m_program.waitForFinished(10000);
        QCOMPARE(m_program.state(), QProcess::NotRunning);
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestUserSession)
#include "tst_user_session.moc"
