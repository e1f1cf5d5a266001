// What keeps a designer's files and work safe: a design that did not open whole never overwrites
// its file, the recovery file of a real program killed with SIGKILL goes back to the file it came
// from, waits while a named file opens, belongs to the copy that writes it and is asked about once.
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

#include "app/design_files.h"
#include "app/design_replay.h"
#include "app/wizard.h"
#include "core/design_file_format.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "testkit.h"
#include "testkit_design_file.h"
#include "testkit_drive.h"
#include "testkit_output.h"

namespace {

const QString kRecoveryQuestion = QStringLiteral("上次的设计没有正常结束，是否恢复？");

DesignFile OtherDesign()
{
    DesignFile d = FinishedDesignFile();
    d.step = 1;
    d.complete = true;
    d.P = QStringLiteral("5.5");
    return d;
}

}  // namespace

class TestDesignFilesSafety : public WindowTest
{
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<Wizard> wizard;
    QList<QProcess *> programs;

    QString path(const QString &name) const { return dir.filePath(name); }
    QString data() const { return path(QStringLiteral("data/vbelt")); }

    // The real program, with this test's data and settings folders and a lock folder of its own.
    QProcess *startProgram(const QStringList &arguments)
    {
        auto *program = new QProcess(this);
        programs << program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        const QString lock = path(QStringLiteral("lock-%1").arg(programs.size()));
        QDir().mkpath(lock);
        env.insert(QStringLiteral("VBELT_LOCK_DIR"), lock);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program->setProcessEnvironment(env);
        program->start(QStringLiteral(VBELT_BINARY), arguments);
        return program;
    }
    // Started with a design file, running once its recovery file holds that design.
    QProcess *runningWith(const QString &file)
    {
        QProcess *program = startProgram({file});
        const bool kept = QTest::qWaitFor(
            [&] {
                const std::optional<DesignFile> d = ReadDesignFile(ReadBytes(RecoveryFilePath()), nullptr);
                return (d && d->step == 5 && d->complete) || program->state() == QProcess::NotRunning;
            },
            60000);
        return kept && program->state() == QProcess::Running ? program : nullptr;
    }
    // A real program killed (SIGKILL) while it kept the design of `file`: its recovery file is left.
    bool killedWith(const QString &file)
    {
        QProcess *program = runningWith(file);
        if (!program)
            return false;
        program->kill();
        return program->waitForFinished() && program->exitStatus() == QProcess::CrashExit;
    }
    // The start of a copy: step 1 on show, then what the start adds. The questions it asked are counted.
    int startCopy(Wizard &w, const QStringList &arguments, QMessageBox::StandardButton answer = QMessageBox::No)
    {
        w.start();
        ShowAndActivate(w.step1());
        ModalAnswerer answers;
        answers.button(answer);
        OpenDesignAtStart(w, arguments);
        QCoreApplication::processEvents();
        return answers.done() && answers.lastText() == kRecoveryQuestion ? 1 : answers.done() ? -1 : 0;
    }

private slots:
    void initTestCase()
    {
        // The recovery files, the settings and the documents folder are the test's own.
        QCoreApplication::setApplicationName(QStringLiteral("vbelt"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("config"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("docs"))));
        QVERIFY(WriteBytes(path(QStringLiteral("config/user-dirs.dirs")),
                           "XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(path(QStringLiteral("docs"))) + "\"\n"));
        QCOMPARE(QFileInfo(RecoveryFilePath()).absolutePath(), data());
    }
    void init()
    {
        QDir(path(QStringLiteral("data"))).removeRecursively();
        QFile::remove(path(QStringLiteral("config/vbelt/design-files.ini")));
        QVERIFY(QDir().mkpath(data()));
        wizard = std::make_unique<Wizard>();
    }
    void cleanup()
    {
        wizard.reset();
        for (QProcess *p : programs) {
            p->kill();
            p->waitForFinished();
            delete p;
        }
        programs.clear();
    }

    void refusedOpeningNeverOverwritesTheFile_data();
    void refusedOpeningNeverOverwritesTheFile();
    void recoveredDesignSavesToItsFile_data();
    void recoveredDesignSavesToItsFile();
    void namedFileWinsOverTheRecoveryFile();
    void answeredRecoveryIsNotAskedAgain_data();
    void answeredRecoveryIsNotAskedAgain();
    void liveCopysRecoveryIsNotOffered();
};

void TestDesignFilesSafety::refusedOpeningNeverOverwritesTheFile_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("value");
    QTest::newRow("ε refused in step 1") << "epsilon"
                                         << "0.021";
    QTest::newRow("dd1 refused in step 2") << "dd1"
                                           << "71";
}

// A finished design whose value is refused on opening stops at that step; the shown part is not the
// file's design, so Ctrl+S asks for a name, and the file keeps every byte.
void TestDesignFilesSafety::refusedOpeningNeverOverwritesTheFile()
{
    QFETCH(QString, member);
    QFETCH(QString, value);
    DesignFile d = FinishedDesignFile();
    (member == QLatin1String("epsilon") ? d.epsilon : d.dd1) = value;
    const QString file = path(QStringLiteral("docs/refused.vbelt"));
    const QByteArray bytes = WriteDesignFile(d);
    QVERIFY(WriteBytes(file, bytes));
    wizard->start();
    ShowAndActivate(wizard->step1());
    {
        ModalAnswerer answers;
        answers.button(QMessageBox::Ok);
        QVERIFY(wizard->designFiles().open(file, wizard->step1()));
        QVERIFY(answers.done());
        QVERIFY(answers.lastText().startsWith(QStringLiteral("设计文件中的数值不合理：")));
    }
    QWidget *shown = wizard->step(wizard->currentStep());
    QVERIFY(QTest::qWaitForWindowActive(shown));
    ModalAnswerer answers;
    SaveDialogView view;
    answers.then(AnswerSaveDialog(&view, QString(), DialogAnswer::Cancel));
    QTest::keyClick(shown, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QVERIFY2(answers.done() && view.seen, "Ctrl+S asked for no name");
    QCOMPARE(view.folder, path(QStringLiteral("docs")));
    QCOMPARE(ReadBytes(file), bytes);
}

void TestDesignFilesSafety::recoveredDesignSavesToItsFile_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("opened from a file") << true;
    QTest::newRow("never saved") << false;
}

// The recovery file of a killed program names the design file it came from, and is its owner's
// alone. Recovered, Ctrl+S writes that file again; a design that had none asks, in the folder used
// last, never in the data folder where the recovery file lies.
void TestDesignFilesSafety::recoveredDesignSavesToItsFile()
{
    QFETCH(bool, fromFile);
    QVERIFY(QDir().mkpath(path(QStringLiteral("work"))));
    const QString file = path(QStringLiteral("work/killed.vbelt"));
    QVERIFY(WriteBytes(file, WriteDesignFile(FinishedDesignFile())));
    QVERIFY(killedWith(file));
    std::optional<DesignFile> left = ReadDesignFile(ReadBytes(RecoveryFilePath()), nullptr);
    QVERIFY(left);
    QCOMPARE(left->designFile, file);
    struct stat info;
    QCOMPARE(stat(QFile::encodeName(RecoveryFilePath()).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
    if (!fromFile) {
        // As the program leaves it for a design that was never saved.
        left->designFile.clear();
        QVERIFY(WriteBytes(RecoveryFilePath(), WriteDesignFile(*left)));
    }
    QFile::remove(file);

    QCOMPARE(startCopy(*wizard, {QStringLiteral("vbelt")}, QMessageBox::Yes), 1);
    QCOMPARE(wizard->currentStep(), 5);
    FormF0 *five = wizard->step5();
    QVERIFY(QTest::qWaitForWindowActive(five));
    ModalAnswerer answers;
    SaveDialogView view;
    if (!fromFile)
        answers.then(AnswerSaveDialog(&view, QString(), DialogAnswer::Cancel));
    QTest::keyClick(five, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    if (fromFile) {
        QVERIFY(answers.done());
        QCOMPARE(answers.seen().size(), 0);
        QCOMPARE(ReadDesignFile(ReadBytes(file), nullptr)->P, FinishedDesignFile().P);
    } else {
        QVERIFY(answers.done());
        // The folder the killed copy used last.
        QCOMPARE(view.folder, path(QStringLiteral("work")));
        QVERIFY(!view.proposedPath.startsWith(data()));
    }
    QCOMPARE(QDir(data()).entryList({QStringLiteral("*.vbelt")}, QDir::Files),
             QStringList{QFileInfo(RecoveryFilePath()).fileName()});
}

// `vbelt FILE` with a recovery file waiting opens FILE without a question; the recovery file stays
// as it was and is offered at the next start without a file.
void TestDesignFilesSafety::namedFileWinsOverTheRecoveryFile()
{
    const QString killed = path(QStringLiteral("docs/killed.vbelt"));
    QVERIFY(WriteBytes(killed, WriteDesignFile(FinishedDesignFile())));
    QVERIFY(killedWith(killed));
    const QByteArray left = ReadBytes(RecoveryFilePath());
    const QString named = path(QStringLiteral("docs/named.vbelt"));
    QVERIFY(WriteBytes(named, WriteDesignFile(OtherDesign())));

    QCOMPARE(startCopy(*wizard, {QStringLiteral("vbelt"), named}, QMessageBox::Yes), 0);
    QCOMPARE(wizard->step1()->TextP->text(), QStringLiteral("5.5"));
    QCOMPARE(wizard->designFiles().fileName(), named);
    // This copy keeps its own recovery file; the waiting one is untouched, also by its End.
    EnterText(wizard->step1()->TextP, QStringLiteral("6"));
    QCoreApplication::processEvents();
    QVERIFY(wizard->designFiles().recoveryPath() != RecoveryFilePath());
    QCOMPARE(ReadBytes(RecoveryFilePath()), left);
    Click(wizard->step1()->cmdEnd);
    QCOMPARE(ReadBytes(RecoveryFilePath()), left);

    Wizard next;
    QCOMPARE(startCopy(next, {QStringLiteral("vbelt")}, QMessageBox::Yes), 1);
    QCOMPARE(next.currentStep(), 5);
    QCOMPARE(next.step1()->TextP->text(), FinishedDesignFile().P);
}

void TestDesignFilesSafety::answeredRecoveryIsNotAskedAgain_data()
{
    QTest::addColumn<bool>("recover");
    QTest::newRow("是, then 结束") << true;
    QTest::newRow("否") << false;
}

// In a data folder closed to writing the recovery file cannot be removed; once answered, the next
// starts do not ask about it again.
void TestDesignFilesSafety::answeredRecoveryIsNotAskedAgain()
{
    QFETCH(bool, recover);
    const QString killed = path(QStringLiteral("docs/killed.vbelt"));
    QVERIFY(WriteBytes(killed, WriteDesignFile(FinishedDesignFile())));
    QVERIFY(killedWith(killed));
    const QFileDevice::Permissions open = QFile::permissions(data());
    QVERIFY(QFile::setPermissions(data(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool immutable = SetImmutable(data(), true);
    const auto reopen = qScopeGuard([&] {
        if (immutable)
            SetImmutable(data(), false);
        QFile::setPermissions(data(), open);
    });
    if (QFile probe(data() + QStringLiteral("/probe")); probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QSKIP("the folder cannot be closed to writing here");
    }

    QCOMPARE(startCopy(*wizard, {QStringLiteral("vbelt")}, recover ? QMessageBox::Yes : QMessageBox::No), 1);
    QCOMPARE(wizard->currentStep(), recover ? 5 : 1);
    if (recover)
        Click(wizard->step5()->cmdEnd);
    QVERIFY(QFileInfo::exists(RecoveryFilePath()));
    for (int start = 0; start < 2; ++start) {
        Wizard again;
        QCOMPARE(startCopy(again, {QStringLiteral("vbelt")}, QMessageBox::Yes), 0);
        QCOMPARE(again.currentStep(), 1);
    }
}

// While a real copy runs (here one started beside the guard, as on another session), its
// recovery file is its own: a start neither asks about it nor touches it, and keeps a file of
// its own. Once that copy is killed, the next start asks.
void TestDesignFilesSafety::liveCopysRecoveryIsNotOffered()
{
    const QString file = path(QStringLiteral("docs/live.vbelt"));
    QVERIFY(WriteBytes(file, WriteDesignFile(FinishedDesignFile())));
    QProcess *live = runningWith(file);
    QVERIFY(live);
    const QByteArray kept = ReadBytes(RecoveryFilePath());

    QCOMPARE(startCopy(*wizard, {QStringLiteral("vbelt")}), 0);
    QCOMPARE(ReadBytes(RecoveryFilePath()), kept);
    QVERIFY(wizard->designFiles().recoveryPath() != RecoveryFilePath());
    QCOMPARE(wizard->currentStep(), 1);
    Click(wizard->step1()->cmdEnd);
    QCOMPARE(ReadBytes(RecoveryFilePath()), kept);

    live->kill();
    QVERIFY(live->waitForFinished());
    Wizard next;
    QCOMPARE(startCopy(next, {QStringLiteral("vbelt")}, QMessageBox::Yes), 1);
    QCOMPARE(next.currentStep(), 5);
}

QTEST_MAIN(TestDesignFilesSafety)
#include "tst_design_files_safety.moc"
