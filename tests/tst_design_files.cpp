// Design files through the real windows: saving with Ctrl+S, Ctrl+Shift+S and 保存设计, opening
// with Ctrl+O and from the command line, the replay and its refusals, broken files.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "app/design_files.h"
#include "app/design_replay.h"
#include "app/wizard.h"
#include "core/design_file_format.h"
#include "core/design_math.h"
#include "output/output_file.h"
#include "output/report_window.h"
#include "shell/list_box.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "steps/forma.h"
#include "testkit.h"
#include "testkit_describe.h"
#include "testkit_design_file.h"
#include "testkit_drive.h"
#include "testkit_output.h"

namespace {

// Everything a designer sees of the step windows up to the one on show (the focus left aside:
// typing leaves it where the designer typed last), and which window is on show.
QString Windows(Wizard &wizard)
{
    QString all = QStringLiteral("on show: %1\n").arg(wizard.currentStep());
    for (int k = 1; k <= wizard.currentStep(); ++k) {
        StepWindow *w = wizard.loadedStep(k);
        if (!w)
            return all + QStringLiteral("step %1 not loaded\n").arg(k);
        QStringList lines = DescribeWindow(w).split(QLatin1Char('\n'));
        lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("focus=")); });
        all += lines.join(QLatin1Char('\n')) + QStringLiteral("list: ") + w->listBox()->text() + QLatin1Char('\n')
               + QStringLiteral("visible: %1\n").arg(w->isVisible());
    }
    return all;
}

// A design of each belt type that gets through to step 5, with the questions a type raises.
DesignData TypeDesign(int type)
{
    struct Row
    {
        const char *dd1, *dd2, *a0, *Ld;
    };
    static const Row rows[7] = {{"63", "180", "300", "1000"},   {"80", "224", "400", "1250"},
                                {"100", "280", "500", "1600"},  {"140", "400", "700", "2240"},
                                {"224", "630", "1000", "3350"}, {"355", "1000", "1500", "5000"},
                                {"500", "1400", "2000", "7100"}};
    const Row &row = rows[type - 1];
    DesignData d;
    d.s1 = Step1Data{QStringLiteral("7.5"), QStringLiteral("1450"), QStringLiteral("500"), QStringLiteral("0.01"), type % 4,
                     QStringLiteral("1.2")};
    d.s2 = Step2Data{type, QString::fromLatin1(row.dd1), QString::fromLatin1(row.dd2), true};
    d.s3 = Step3Data{QString::fromLatin1(row.a0), QString::fromLatin1(row.Ld), true};
    d.s4 = Step4Data{QStringLiteral("1.5"), QStringLiteral("0.17"), QStringLiteral("0.95"), QStringLiteral("0.99"), true};
    return d;
}

}  // namespace

class TestDesignFiles : public WindowTest
{
    Q_OBJECT
    std::unique_ptr<Wizard> wizard;
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }
    // The folder the design dialogs start in: the test's own on Linux, the Wine prefix's Documents
    // on Windows, where it cannot be redirected.
    QString docs(const QString &name = QString()) const
    {
#ifdef Q_OS_UNIX
        const QString folder = path(QStringLiteral("docs"));
#else
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#endif
        return name.isEmpty() ? folder : QDir(folder).filePath(name);
    }
    bool writeFile(const QString &name, const DesignFile &d) const { return WriteDesignTo(path(name), d); }
    static bool WriteDesignTo(const QString &file, const DesignFile &d) { return WriteBytes(file, WriteDesignFile(d)); }

    // Opens the file in a fresh wizard and returns the message the opening showed, if any.
    QString openFresh(Wizard &fresh, const QString &file)
    {
        fresh.start();
        ShowAndActivate(fresh.step1());
        ModalAnswerer answers;
        answers.button(QMessageBox::Ok);
        fresh.designFiles().open(file, fresh.step1());
        return answers.done() ? answers.lastText() : QString();
    }

private slots:
    void initTestCase()
    {
#ifdef Q_OS_UNIX
        // The recovery file and the dialogs' documents folder are private to the test, never the user's.
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("config"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("docs"))));
        QVERIFY(WriteBytes(path(QStringLiteral("config/user-dirs.dirs")),
                           "XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(path(QStringLiteral("docs"))) + "\"\n"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), path(QStringLiteral("docs")));
#else
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(QDir().mkpath(docs()));
#endif
    }
    void init()
    {
        // Files an earlier run left in a shared Documents folder would be put to the replace question.
        for (const char *name : {"first.vbelt", "kept.vbelt", "finished.vbelt", "killed.vbelt", "titled.vbelt",
                                 "plain.vbelt", "普通V带传动设计.vbelt"})
            QFile::remove(docs(QString::fromUtf8(name)));
        // Each case starts as a designer who has used no folder yet.
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                      + QStringLiteral("/design-files.ini"));
        wizard = std::make_unique<Wizard>();
    }
    void cleanup() { wizard.reset(); }

    void reopenedDesignShowsTheSavedWindows_data();
    void reopenedDesignShowsTheSavedWindows();
    void staleLengthResultsReopenAsSaved_data();
    void staleLengthResultsReopenAsSaved();
    void emptiedFactorBoxReopensWithItsButton_data();
    void emptiedFactorBoxReopensWithItsButton();
    void saveShortcutsAndButton();
    void saveFailureKeepsTheOldFile();
    void reportTextsTravelWithTheFile();
    void unreadableFileIsRefused_data();
    void unreadableFileIsRefused();
    void replayStopsAtTheRefusedValue_data();
    void replayStopsAtTheRefusedValue();
    void openShortcutInStep1ReplacesTheDesign();
    void commandLineOpensTheFile();
    void saveDesignButtonSitsInAFreePlace();
    void refusedFactorIsNotSaved();
    void recoveryAfterKill_data();
    void recoveryAfterKill();
    void endRemovesTheRecoveryFile();
};

void TestDesignFiles::reopenedDesignShowsTheSavedWindows_data()
{
    QTest::addColumn<int>("type");
    for (int type = 1; type <= 7; ++type)
        QTest::addRow("%s", qPrintable(BeltTypeAt(type - 1).name)) << type;
}

// At every step reached, on entering it and once it is completed, the design saved and reopened
// in a fresh program shows the same windows: texts, lists, buttons, colours, labels, pictures.
void TestDesignFiles::reopenedDesignShowsTheSavedWindows()
{
    QFETCH(int, type);
    const DesignData data = TypeDesign(type);
    StrayModalGuard guard;
    wizard->start();
    ShowAndActivate(wizard->step1());
    struct Saved
    {
        QString name, windows;
    };
    QList<Saved> saved;
    auto save = [&](const QString &name) {
        QVERIFY(WriteOutputFile(path(name), WriteDesignFile(CaptureDesign(*wizard)), nullptr));
        saved.append({name, Windows(*wizard)});
    };
    save(QStringLiteral("%1-1-entered.vbelt").arg(type));
    FillStep1(*wizard, data.s1);
    save(QStringLiteral("%1-1-done.vbelt").arg(type));
    Click(wizard->step1()->cmdNext);
    save(QStringLiteral("%1-2-entered.vbelt").arg(type));
    FillStep2(*wizard, data.s2);
    save(QStringLiteral("%1-2-done.vbelt").arg(type));
    Click(wizard->step2()->cmdNext);
    save(QStringLiteral("%1-3-entered.vbelt").arg(type));
    FillStep3(*wizard, data.s3);
    save(QStringLiteral("%1-3-done.vbelt").arg(type));
    Click(wizard->step3()->cmdNext);
    save(QStringLiteral("%1-4-entered.vbelt").arg(type));
    FillStep4(*wizard, data.s4);
    save(QStringLiteral("%1-4-done.vbelt").arg(type));
    Click(wizard->step4()->cmdNext);
    save(QStringLiteral("%1-5-entered.vbelt").arg(type));
    for (QPushButton *b : {wizard->step5()->cmdF0, wizard->step5()->cmdFQ, wizard->step5()->cmdJG})
        Click(b);
    QVERIFY(wizard->step5()->cmdSave->isEnabled());
    save(QStringLiteral("%1-5-done.vbelt").arg(type));

    for (const Saved &s : saved) {
        Wizard fresh;
        QCOMPARE(openFresh(fresh, path(s.name)), QString());
        const QString diff = LineDiff(s.windows, Windows(fresh));
        QVERIFY2(diff.isEmpty(), qPrintable(s.name + QLatin1Char('\n') + diff));
    }
    QCOMPARE(saved.size(), 10);
    QVERIFY2(guard.closed().isEmpty(), qPrintable(guard.closed().join(QLatin1Char('\n'))));
}

void TestDesignFiles::staleLengthResultsReopenAsSaved_data()
{
    // What the designer does in step 3 and back in step 2, from step 3 first entered (type A,
    // dd1 100, the proposed dd2); "dd2" takes the answer and the speed, "angle" the wrap angle.
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("a0 changed after Ld") << QStringList{"a0 500", "Ld 1600", "angle", "a0 650", "angle"};
    QTest::newRow("a0 changed after Ld, before the first angle") << QStringList{"a0 500", "Ld 1600", "a0 650", "angle"};
    // Eight nines read as the real 1E+08, whose own digits do not fit the box.
    QTest::newRow("a0 of eight nines changed after Ld") << QStringList{"a0 99999999", "Ld 1600", "a0 650", "angle"};
    QTest::newRow("dd2 changed after step 3")
        << QStringList{"a0 500", "Ld 1600", "angle", "back", "dd2 315", "next", "angle"};
    QTest::newRow("dd2 changed, then a0") << QStringList{"a0 500",  "Ld 1600", "angle",  "back",
                                                         "dd2 315", "next",    "a0 550", "angle"};
    QTest::newRow("dd2 changed, then the same a0 typed again")
        << QStringList{"a0 500", "Ld 1600", "angle", "back", "dd2 315", "next", "a0 500", "angle"};
    QTest::newRow("a0 changed under new diameters, then dd2 again") << QStringList{
        "a0 500", "Ld 1600", "angle", "back", "dd2 315", "next", "a0 600", "angle", "back", "dd2 250", "next", "angle"};
    QTest::newRow("type and dd1 changed, the old dd1 below the new minimum")
        << QStringList{"a0 500", "Ld 1600", "angle", "back", "type 4", "dd1 140", "dd2 400", "next", "angle"};
}

// Ld' follows only a0 and a only Ld: a later a0 or new diameters leave them computed from the
// earlier inputs. The reopened design shows them so, and the report's basis with them.
void TestDesignFiles::staleLengthResultsReopenAsSaved()
{
    QFETCH(QStringList, edits);
    StrayModalGuard guard;
    wizard->start();
    DriveToStep(*wizard, 3);
    Forma *three = wizard->step3();
    FormDaiXing *two = wizard->step2();
    for (const QString &edit : edits) {
        const QString verb = edit.section(QLatin1Char(' '), 0, 0);
        const QString text = edit.section(QLatin1Char(' '), 1);
        ModalAnswerer answers;
        if (verb == QLatin1String("a0")) {
            EnterText(three->Texta0, text);
        } else if (verb == QLatin1String("Ld")) {
            EnterText(three->TextLd, text);
        } else if (verb == QLatin1String("angle")) {
            answers.button(QMessageBox::Yes);
            Click(three->cmdα1);
            QVERIFY2(three->cmdNext->isEnabled(), qPrintable(edit));
        } else if (verb == QLatin1String("back")) {
            Click(three->cmdBack);
            ShowAndActivate(two);
        } else if (verb == QLatin1String("type")) {
            SelectEntry(two->ComboDaiXing, text.toInt());
        } else if (verb == QLatin1String("dd1")) {
            EnterText(two->TextDd1, text);
        } else if (verb == QLatin1String("dd2")) {
            AnswerEntryDialog(answers, text);
            Click(two->cmdDd2);
            answers.button(QMessageBox::Yes);
            Click(two->cmdV);
            QVERIFY2(two->cmdNext->isEnabled(), qPrintable(edit));
        } else if (verb == QLatin1String("next")) {
            Click(two->cmdNext);
            ShowAndActivate(three);
        }
    }
    QCOMPARE(wizard->currentStep(), 3);
    QVERIFY(WriteOutputFile(path(QStringLiteral("stale-3.vbelt")), WriteDesignFile(CaptureDesign(*wizard)), nullptr));
    const QString atThree = Windows(*wizard);
    Click(three->cmdNext);
    ShowAndActivate(wizard->step4());
    FillStep4(*wizard, Step4Data());
    Click(wizard->step4()->cmdNext);
    ShowAndActivate(wizard->step5());
    for (QPushButton *b : {wizard->step5()->cmdF0, wizard->step5()->cmdFQ, wizard->step5()->cmdJG})
        Click(b);
    QVERIFY(WriteOutputFile(path(QStringLiteral("stale-5.vbelt")), WriteDesignFile(CaptureDesign(*wizard)), nullptr));
    const QString atFive = Windows(*wizard);
    const DesignRecord &saved = wizard->session().record();

    for (const auto &[name, windows] :
         {std::pair{QStringLiteral("stale-3.vbelt"), atThree}, {QStringLiteral("stale-5.vbelt"), atFive}}) {
        Wizard fresh;
        QCOMPARE(openFresh(fresh, path(name)), QString());
        const QString diff = LineDiff(windows, Windows(fresh));
        QVERIFY2(diff.isEmpty(), qPrintable(name + QLatin1Char('\n') + diff));
        const DesignRecord &reopened = fresh.session().record();
        QCOMPARE(reopened.Ld0, saved.Ld0);
        QCOMPARE(reopened.lengthBasis.a0, saved.lengthBasis.a0);
        QCOMPARE(reopened.lengthBasis.dd1, saved.lengthBasis.dd1);
        QCOMPARE(reopened.lengthBasis.dd2, saved.lengthBasis.dd2);
        QCOMPARE(fresh.step3()->shownBasis().dd2, three->shownBasis().dd2);
    }
    QVERIFY2(guard.closed().isEmpty(), qPrintable(guard.closed().join(QLatin1Char('\n'))));
}

void TestDesignFiles::emptiedFactorBoxReopensWithItsButton_data()
{
    QTest::addColumn<int>("box");
    QTest::newRow("P1 opens ΔP1's button") << 0;
    QTest::newRow("ΔP1 opens Kα's button") << 1;
}

// Typing into P1 or ΔP1 opens the next interpolation button for good; emptied again, the box
// alone cannot tell, and the reopened step 4, completed so, still shows that button usable.
void TestDesignFiles::emptiedFactorBoxReopensWithItsButton()
{
    QFETCH(int, box);
    StrayModalGuard guard;
    wizard->start();
    FormZ *four = static_cast<FormZ *>(DriveToStep(*wizard, 4));
    Step4Data data;
    (box == 0 ? data.P1 : data.deltaP1) = QStringLiteral("1");
    FillStep4(*wizard, data);
    QLineEdit *emptied = box == 0 ? four->TextP1 : four->TextΔP1;
    EnterText(emptied, QString());
    // KL typed again opens the belt count, which completes the step with the box empty.
    EnterText(four->TextKL, data.KL);
    {
        ModalAnswerer answers;
        answers.button(QMessageBox::Yes);
        Click(four->cmdZ);
    }
    QVERIFY(four->cmdNext->isEnabled());
    QVERIFY((box == 0 ? four->cmdCha2 : four->cmdCha3)->isEnabled());
    QVERIFY(WriteOutputFile(path(QStringLiteral("emptied.vbelt")), WriteDesignFile(CaptureDesign(*wizard)), nullptr));
    Wizard fresh;
    QCOMPARE(openFresh(fresh, path(QStringLiteral("emptied.vbelt"))), QString());
    const QString diff = LineDiff(Windows(*wizard), Windows(fresh));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QVERIFY2(guard.closed().isEmpty(), qPrintable(guard.closed().join(QLatin1Char('\n'))));
}

// Ctrl+S asks for a name the first time, then writes the design's file again; Ctrl+Shift+S asks
// again; 保存设计 saves like Ctrl+S; no title changes.
void TestDesignFiles::saveShortcutsAndButton()
{
    wizard->start();
    FormVdaiMain *one = wizard->step1();
    ShowAndActivate(one);
    FillStep1(*wizard, Step1Data());
    {
        ModalAnswerer answers;
        SaveDialogView view;
        answers.then(AnswerSaveDialog(&view, QStringLiteral("first")));
        QTest::keyClick(one, Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QVERIFY(answers.done());
        QVERIFY(view.seen);
        QCOMPARE(view.typedName, QStringLiteral("普通V带传动设计.vbelt"));
        QCOMPARE(view.acceptMode, QFileDialog::AcceptSave);
        QCOMPARE(view.selectedNameFilter, QStringLiteral("Design Files (*.vbelt)"));
        QCOMPARE(view.defaultSuffix, QStringLiteral("vbelt"));
    }
    const QString first = docs(QStringLiteral("first.vbelt"));
    std::optional<DesignFile> read = ReadDesignFile(ReadBytes(first), nullptr);
    QVERIFY(read);
    QCOMPARE(read->P, QStringLiteral("7.5"));
    QVERIFY(read->complete);

    // Again, after an edit: no dialog, the same file.
    QVERIFY(QTest::qWaitForWindowActive(one));
    EnterText(one->TextP, QStringLiteral("5.5"));
    QTest::keyClick(one, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    read = ReadDesignFile(ReadBytes(first), nullptr);
    QVERIFY(read);
    QCOMPARE(read->P, QStringLiteral("5.5"));
    QVERIFY(!read->complete);

    // Save As proposes the design's file and asks before replacing it.
    {
        QVERIFY(QTest::qWaitForWindowActive(one));
        ModalAnswerer answers;
        SaveDialogView view;
        answers.then(AnswerSaveDialog(&view)).button(QMessageBox::Yes);
        QTest::keyClick(one, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::processEvents();
        QVERIFY(answers.done());
        QCOMPARE(view.proposedPath, first);
        QVERIFY(view.confirmsReplace);
    }
    QFile::remove(first);

    StepWindow *five = DriveToStep(*wizard, 5);
    for (QPushButton *b : {wizard->step5()->cmdF0, wizard->step5()->cmdFQ, wizard->step5()->cmdJG})
        Click(b);
    Click(wizard->step5()->cmdSaveDesign);
    read = ReadDesignFile(ReadBytes(first), nullptr);
    QVERIFY(read);
    QCOMPARE(read->step, 5);
    QVERIFY(read->complete);
    for (int k = 1; k <= 5; ++k)
        QCOMPARE(wizard->step(k)->windowTitle(), QStringLiteral("普通V带传动设计计算"));
    QVERIFY(five->isVisible());
}

// The report window's title block and shaft diameters are saved with the design (Ctrl+S), from
// the report window and, once it is closed, from a step window; the reopened design shows them in its report
// while the remembered title block stays the designer's, and a file without them shows that one.
void TestDesignFiles::reportTextsTravelWithTheFile()
{
    const QString ini = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/report.ini");
    QFile::remove(ini);
    const auto remember = [&](const QString &designer, const QString &teacher) {
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("title/designer"), designer);
        settings.setValue(QStringLiteral("title/number"), QString());
        settings.setValue(QStringLiteral("title/teacher"), teacher);
    };
    const auto remembered = [&](const char *key) {
        return QSettings(ini, QSettings::IniFormat).value(QStringLiteral("title/") + QLatin1String(key)).toString();
    };
    const auto cleanup = qScopeGuard([&] { QFile::remove(ini); });
    remember(QStringLiteral("李四"), QStringLiteral("王老师"));
    const QString plain = docs(QStringLiteral("plain.vbelt"));
    QVERIFY(WriteDesignTo(plain, FinishedDesignFile()));
    const QString titled = docs(QStringLiteral("titled.vbelt"));
    QVERIFY(WriteDesignTo(titled, FinishedDesignFile()));
    const auto showReport = [](Wizard &w) {
        Click(w.step5()->cmdReport);
        ReportWindow *report = w.openReport();
        if (report)
            ShowAndActivate(report);
        return report;
    };

    QCOMPARE(openFresh(*wizard, titled), QString());
    ReportWindow *report = showReport(*wizard);
    QVERIFY(report);
    QCOMPARE(report->txtDesigner->text(), QStringLiteral("李四"));
    EnterText(report->txtDesigner, QStringLiteral("张三"));
    TypeText(report->txtNumber, QStringLiteral("2026001"));
    TypeText(report->txtDs1, QStringLiteral("28.5"));
    TypeText(report->txtDs2, QStringLiteral("40"));
    // Into the design's own file, without a dialog.
    QTest::keyClick(report, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    std::optional<DesignFile> read = ReadDesignFile(ReadBytes(titled), nullptr);
    QVERIFY(read);
    const TitleBlock typed{QStringLiteral("张三"),
                           QString(),
                           QStringLiteral("2026001"),
                           QStringLiteral("王老师"),
                           QString(),
                           QString(),
                           QString()};
    QCOMPARE(read->title, typed);
    QCOMPARE(read->ds1, QStringLiteral("28.5"));
    QCOMPARE(read->ds2, QStringLiteral("40"));
    DesignFile expected = FinishedDesignFile();
    expected.title = typed;
    expected.ds1 = QStringLiteral("28.5");
    expected.ds2 = QStringLiteral("40");
    QCOMPARE(*read, expected);
    // What was typed is remembered, as always.
    QCOMPARE(remembered("designer"), QStringLiteral("张三"));
    QCOMPARE(remembered("number"), QStringLiteral("2026001"));

    // Another designer's remembered title block, as another run left it.
    remember(QStringLiteral("赵六"), QString());
    {
        Wizard fresh;
        QCOMPARE(openFresh(fresh, titled), QString());
        report = showReport(fresh);
        QVERIFY(report);
        QCOMPARE(report->titleBlock(), typed);
        QCOMPARE(report->txtDs1->text(), QStringLiteral("28.5"));
        QCOMPARE(report->txtDs2->text(), QStringLiteral("40"));
        const QString text = ReportPlainText(report->report());
        QCOMPARE(text.section(QLatin1Char('\n'), 1, 1).section(QStringLiteral("    日期："), 0, 0),
                 QStringLiteral("设计者：张三    学号：2026001    指导教师：王老师"));
        QVERIFY2(text.contains(QStringLiteral("轴的直径 ds = 28.5 mm")), qPrintable(text));
        QVERIFY(report->Text->toPlainText().contains(QStringLiteral("设计者：张三")));
        QCOMPARE(remembered("designer"), QStringLiteral("赵六"));
        QCOMPARE(remembered("teacher"), QString());
        // A field typed is remembered alone: the file's others stay the design's.
        TypeText(report->txtDate, QStringLiteral("2026年6月1日"));
        QCOMPARE(remembered("date"), QStringLiteral("2026年6月1日"));
        QCOMPARE(remembered("designer"), QStringLiteral("赵六"));
        QCOMPARE(remembered("teacher"), QString());
        expected.title.date = QStringLiteral("2026年6月1日");

        // Saved from step 5 with the report closed: the design's own texts again.
        report->close();
        QCoreApplication::processEvents();
        QVERIFY(!fresh.openReport());
        QVERIFY(QFile::remove(titled));
        ShowAndActivate(fresh.step5());
        QTest::keyClick(fresh.step5(), Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        read = ReadDesignFile(ReadBytes(titled), nullptr);
        QVERIFY(read);
        QCOMPARE(*read, expected);

        // A file without a title block shows the remembered one.
        QCOMPARE(openFresh(fresh, plain), QString());
        report = showReport(fresh);
        QVERIFY(report);
        QCOMPARE(report->txtDesigner->text(), QStringLiteral("赵六"));
        QCOMPARE(report->txtNumber->text(), QString());
        QCOMPARE(report->txtDs1->text(), QString());
    }
}

// A file that cannot be replaced shows why, with the path and the system's reason, and stays.
void TestDesignFiles::saveFailureKeepsTheOldFile()
{
    const QString target = docs(QStringLiteral("kept.vbelt"));
    QVERIFY(WriteBytes(target, "old"));
    if (!SetImmutable(target, true))
        QSKIP("the file system or the user cannot make a file immutable");
    wizard->start();
    ShowAndActivate(wizard->step1());
    ModalAnswerer answers;
    answers.then(AnswerSaveDialog(nullptr, QStringLiteral("kept.vbelt"))).button(QMessageBox::Yes).button(QMessageBox::Ok);
    QTest::keyClick(wizard->step1(), Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    SetImmutable(target, false);
    QVERIFY(answers.done());
    QCOMPARE(answers.seen().last().icon, QMessageBox::Warning);
    const QString head = QStringLiteral("设计未能保存：") + QDir::toNativeSeparators(target) + QStringLiteral("\r\n");
    QVERIFY2(answers.lastText().startsWith(head) && answers.lastText().size() > head.size(), qPrintable(answers.lastText()));
    QCOMPARE(ReadBytes(target), QByteArray("old"));
}

void TestDesignFiles::unreadableFileIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QStringLiteral("missing.vbelt") << QByteArray() << QStringLiteral("文件不存在。");
    QTest::newRow("not JSON") << QStringLiteral("text.vbelt") << QByteArray("P=7.5")
                              << QStringLiteral("文件不是JSON格式的设计文件。");
    QTest::newRow("newer version") << QStringLiteral("newer.vbelt")
                                   << QByteArray(R"({"format":"vbelt-design","version":3,"step":1,"step1":{}})")
                                   << QStringLiteral(
                                          "文件由较新版本的程序保存（版本3），本程序只能打开版本2及以前的设计文件。");
    // The inputs a stale Ld' and a came from are kept whole or not at all.
    QTest::newRow("length basis without dd2")
        << QStringLiteral("basis.vbelt")
        << QByteArray(R"({"format":"vbelt-design","version":1,"step":3,"step1":{},"step2":{},)"
                      R"("step3":{"a0":"500","Ld":"1600","lengthBasis":{"a0":"400","dd1":"100"}}})")
        << QStringLiteral("文件中的“lengthBasis”不是本程序能读的值。");
    QTest::newRow("shown basis dd1 with a sign")
        << QStringLiteral("shown.vbelt")
        << QByteArray(R"({"format":"vbelt-design","version":1,"step":3,"step1":{},"step2":{},)"
                      R"("step3":{"a0":"500","Ld":"1600","shownLengthBasis":{"dd1":"-100","dd2":"280"}}})")
        << QStringLiteral("文件中的“dd1”不是本程序能读的值。");
    QTest::newRow("title field with a line break")
        << QStringLiteral("title.vbelt")
        << QByteArray(R"({"format":"vbelt-design","version":1,"step":1,"step1":{},)"
                      R"("report":{"designer":"张三\r\n班级：机械1班"}})")
        << QStringLiteral("文件中的“designer”不是本程序能读的值。");
    QTest::newRow("shaft diameter with a sign")
        << QStringLiteral("ds.vbelt")
        << QByteArray(R"({"format":"vbelt-design","version":1,"step":1,"step1":{},"report":{"ds2":"-40"}})")
        << QStringLiteral("文件中的“ds2”不是本程序能读的值。");
    QTest::newRow("huge") << QStringLiteral("huge.vbelt") << QByteArray(200000, ' ')
                          << QStringLiteral("文件太大，不是本程序保存的设计文件。");
}

// The message names the file and the reason; the design on show stays as it was.
void TestDesignFiles::unreadableFileIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    if (!bytes.isEmpty())
        QVERIFY(WriteBytes(path(name), bytes));
    wizard->start();
    FormVdaiMain *one = wizard->step1();
    ShowAndActivate(one);
    EnterText(one->TextP, QStringLiteral("5.5"));
    ModalAnswerer answers;
    answers.button(QMessageBox::Ok);
    QVERIFY(!wizard->designFiles().open(path(name), one));
    QVERIFY(answers.done());
    QCOMPARE(answers.seen().last().icon, QMessageBox::Warning);
    QCOMPARE(answers.lastText(),
             QStringLiteral("设计文件未能打开：") + QDir::toNativeSeparators(path(name)) + QStringLiteral("\r\n") + reason);
    QCOMPARE(wizard->step1(), one);
    QCOMPARE(one->TextP->text(), QStringLiteral("5.5"));
}

void TestDesignFiles::replayStopsAtTheRefusedValue_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("fieldStep");
    QTest::addColumn<int>("shownStep");
    // clang-format off
    QTest::newRow("P zero") << "P" << "0" << "V带传递功率P(kW)" << 1 << 1;
    QTest::newRow("n1 zero") << "n1" << "0" << "原动机转速n1(r/min)" << 1 << 1;
    QTest::newRow("n2 zero") << "n2" << "0" << "从动轮转速n2(r/min)" << 1 << 1;
    QTest::newRow("epsilon above 0.02") << "epsilon" << "0.021" << "滑动率ε(0～0.02)" << 1 << 1;
    QTest::newRow("epsilon too long") << "epsilon" << "0.0100" << "滑动率ε(0～0.02)" << 1 << 1;
    QTest::newRow("KA above 1.8") << "KA" << "1.9" << "请由载荷性质从下表选择工况系数KA=" << 1 << 1;
    QTest::newRow("KA below 1") << "KA" << ".9" << "请由载荷性质从下表选择工况系数KA=" << 1 << 1;
    QTest::newRow("KA without load") << "loadType" << "" << "请由载荷性质从下表选择工况系数KA=" << 1 << 1;
    QTest::newRow("no belt type") << "beltType" << "" << "小带轮基准直径dd1" << 2 << 2;
    QTest::newRow("dd1 zero") << "dd1" << "0" << "小带轮基准直径dd1" << 2 << 2;
    QTest::newRow("dd1 below minimum") << "dd1" << "71" << "小带轮基准直径dd1" << 2 << 2;
    QTest::newRow("dd2 no number") << "dd2" << "e" << "大带轮基准直径dd2" << 2 << 2;
    QTest::newRow("dd2 negative") << "dd2" << "-1" << "大带轮基准直径dd2" << 2 << 2;
    QTest::newRow("dd2 zero") << "dd2" << "0" << "大带轮基准直径dd2" << 2 << 2;
    QTest::newRow("speed without answer") << "dd1" << "355" << "带速V" << 2 << 2;
    QTest::newRow("a0 empty") << "a0" << "" << "初选中心距a0" << 3 << 3;
    QTest::newRow("Ld zero") << "Ld" << "0" << "根据Ld＇和V带型号，从下表选取基准长度Ld(mm)" << 3 << 3;
    QTest::newRow("Ld leaving a below zero") << "Ld" << "100" << "根据Ld＇和V带型号，从下表选取基准长度Ld(mm)" << 3 << 3;
    // A question without its answer is answered 否, which sends the designer back to step 2.
    QTest::newRow("angle below 120 without answer") << "Ld" << "900" << "小带轮包角α1" << 3 << 2;
    QTest::newRow("angle below 90") << "Ld" << "700" << "小带轮包角α1" << 3 << 2;
    QTest::newRow("belt count without answer") << "beltCountAccepted" << "" << "V带的根数Z" << 4 << 2;
    QTest::newRow("KL zero") << "KL" << "0" << "KL" << 4 << 4;
    // clang-format on
}

// A value the checks refuse stops the replay at its step, the steps before it kept, with the
// caption of its field; no message of the check itself appears. A question without its kept
// answer is answered 否 and leads where 否 leads.
void TestDesignFiles::replayStopsAtTheRefusedValue()
{
    QFETCH(QString, member);
    QFETCH(QString, value);
    QFETCH(QString, caption);
    QFETCH(int, fieldStep);
    QFETCH(int, shownStep);
    DesignFile d = FinishedDesignFile();
    const std::map<QString, QString *> texts = {{"P", &d.P},
                                                {"n1", &d.n1},
                                                {"n2", &d.n2},
                                                {"epsilon", &d.epsilon},
                                                {"KA", &d.KA},
                                                {"loadType", &d.loadType},
                                                {"beltType", &d.beltType},
                                                {"dd1", &d.dd1},
                                                {"dd2", &d.dd2},
                                                {"a0", &d.a0},
                                                {"Ld", &d.Ld},
                                                {"KL", &d.KL}};
    if (member == QLatin1String("beltCountAccepted"))
        d.beltCountAccepted = false;
    else
        *texts.at(member) = value;
    QVERIFY(writeFile(QStringLiteral("refused.vbelt"), d));
    wizard->start();
    ShowAndActivate(wizard->step1());
    ModalAnswerer answers;
    answers.button(QMessageBox::Ok);
    QVERIFY(wizard->designFiles().open(path(QStringLiteral("refused.vbelt")), wizard->step1()));
    QVERIFY(answers.done());
    QCOMPARE(answers.seen().size(), 1);
    if (caption == QLatin1String("KL"))
        caption = wizard->step4()->TextKL->accessibleName();
    QCOMPARE(answers.lastText(), QStringLiteral("设计文件中的数值不合理：") + caption);
    QCOMPARE(wizard->currentStep(), shownStep);
    QVERIFY(wizard->step(shownStep)->isVisible());
    for (int k = 1; k < shownStep; ++k)
        QVERIFY2(wizard->step(k)->nextButton()->isEnabled(), qPrintable(QString::number(k)));
    QVERIFY(!wizard->step(fieldStep)->nextButton()->isEnabled());
    for (int k = fieldStep + 1; k <= 5; ++k)
        QVERIFY(!wizard->loadedStep(k));
}

// Ctrl+O in step 1 over a changed design asks first, then the open dialog is answered with a file;
// the design on show is replaced by it.
void TestDesignFiles::openShortcutInStep1ReplacesTheDesign()
{
    QVERIFY(WriteDesignTo(docs(QStringLiteral("finished.vbelt")), FinishedDesignFile()));
    wizard->start();
    FormVdaiMain *one = wizard->step1();
    ShowAndActivate(one);
    EnterText(one->TextP, QStringLiteral("3"));
    ModalAnswerer answers;
    QString folder;
    // The typed P is given up only once the designer says so.
    answers.button(QMessageBox::Yes).then([&folder](QWidget *widget) {
        const SaveDialogParts parts = SaveDialogPartsOf(widget);
        if (!parts)
            return;
        folder = parts.dialog->directory().absolutePath();
        TypeInto(parts.dialog, parts.edit, QStringLiteral("finished.vbelt"));
        PressLater(parts.buttons->button(QDialogButtonBox::Open));
    });
    QTest::keyClick(one, Qt::Key_O, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QVERIFY(answers.done());
    QCOMPARE(answers.seen().first().text, QStringLiteral("当前设计尚未保存，是否放弃？"));
    QCOMPARE(folder, docs());
    QCOMPARE(wizard->currentStep(), 5);
    FormF0 *five = wizard->step5();
    QVERIFY(five->isVisible());
    for (QPushButton *b : {five->cmdSave, five->cmdPrint, five->cmdReport, five->cmdBack, five->cmdEnd})
        QVERIFY2(b->isEnabled(), qPrintable(b->text()));
    QCOMPARE(wizard->step1()->TextP->text(), QStringLiteral("7.5"));
    QVERIFY(five->TextF0->text().endsWith(QLatin1Char('N')));
    QVERIFY(five->Textbiao5->text().endsWith(QStringLiteral("·大带轮结构推荐使用腹板式结构\r\n·\r\n")));
    // The opened file is the design's file: Ctrl+S writes it without asking.
    QFile::remove(docs(QStringLiteral("finished.vbelt")));
    QVERIFY(QTest::qWaitForWindowActive(five));
    QTest::keyClick(five, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(ReadDesignFile(ReadBytes(docs(QStringLiteral("finished.vbelt"))), nullptr), FinishedDesignFile());
}

// The program's start opens the file named after it.
void TestDesignFiles::commandLineOpensTheFile()
{
    QVERIFY(writeFile(QStringLiteral("start.vbelt"), FinishedDesignFile()));
    wizard->start();
    OpenDesignAtStart(*wizard, {QStringLiteral("vbelt"), path(QStringLiteral("start.vbelt"))});
    QCOMPARE(wizard->currentStep(), 5);
    QVERIFY(wizard->step5()->cmdSave->isEnabled());
    QCOMPARE(wizard->designFiles().fileName(), path(QStringLiteral("start.vbelt")));
}

// 保存设计 lies inside the window and covers no other control; the other controls keep
// their places (the window descriptions compare those).
void TestDesignFiles::saveDesignButtonSitsInAFreePlace()
{
    FormF0 *five = wizard->step5();
    const QRect button = five->cmdSaveDesign->geometry();
    QVERIFY(five->rect().contains(button));
    for (QWidget *w : five->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != five->cmdSaveDesign && !w->isHidden() && w->isWidgetType() && !w->objectName().isEmpty())
            QVERIFY2(!w->geometry().intersects(button), qPrintable(w->objectName()));
    QVERIFY(five->cmdSaveDesign->isEnabled());
    QCOMPARE(five->cmdSaveDesign->font().bold(), true);
    QVERIFY(five->cmdSaveDesign->sizeHint().width() <= button.width());
}

// A refused KA stays in its box, with the last valid one behind it: a refused value never
// reaches a saved file, so the file keeps the valid one, and reopens without a refusal.
void TestDesignFiles::refusedFactorIsNotSaved()
{
    wizard->start();
    FormVdaiMain *one = wizard->step1();
    ShowAndActivate(one);
    FillStep1(*wizard, Step1Data());
    {
        ModalAnswerer answers;
        answers.button(QMessageBox::Ok);
        // The first digit is selected and typed over: the one edit gives the refused 2.2.
        ClickWidget(one->TextKA);
        QTest::keyClick(one->TextKA, Qt::Key_Home);
        QTest::keyClick(one->TextKA, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(one->TextKA, Qt::Key_2);
        QVERIFY(answers.done());
        QCOMPARE(one->TextKA->text(), QStringLiteral("2.2"));
    }
    const DesignFile saved = CaptureDesign(*wizard);
    QCOMPARE(saved.KA, QStringLiteral("1.2"));
    QVERIFY(WriteOutputFile(path(QStringLiteral("factor.vbelt")), WriteDesignFile(saved), nullptr));
    Wizard fresh;
    QCOMPARE(openFresh(fresh, path(QStringLiteral("factor.vbelt"))), QString());
    QCOMPARE(fresh.step1()->TextKA->text(), QStringLiteral("1.2"));
    QCOMPARE(fresh.session().record().KA, wizard->session().record().KA);
}

void TestDesignFiles::recoveryAfterKill_data()
{
    QTest::addColumn<bool>("recover");
    QTest::newRow("是 opens it") << true;
    QTest::newRow("否 deletes it") << false;
}

// A real program, started with a finished design and killed (SIGKILL; TerminateProcess on Windows),
// leaves its recovery file; the next start asks, and opens it or deletes it.
void TestDesignFiles::recoveryAfterKill()
{
    QFETCH(bool, recover);
    QTemporaryDir run;
    const QString killed = docs(QStringLiteral("killed.vbelt"));
    QVERIFY(WriteDesignTo(killed, FinishedDesignFile()));
    QCoreApplication::setApplicationName(QStringLiteral("vbelt"));
    const auto name = qScopeGuard([] { QCoreApplication::setApplicationName(QStringLiteral("tst_design_files")); });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
#ifdef Q_OS_UNIX
    const QString data = path(QStringLiteral("data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run.path());
    env.insert(QStringLiteral("VBELT_LOCK_DIR"), run.path());
#else
    // The data folder is the user's roaming AppData, a known folder that no environment variable
    // moves (Wine's neither): the program's own, seen by this test with its test mode off for the
    // while. A recovery file there is a real run's and is left alone. The lock lives in the
    // temporary folder, the run's own.
    QStandardPaths::setTestModeEnabled(false);
    const auto testMode = qScopeGuard([] { QStandardPaths::setTestModeEnabled(true); });
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (QFileInfo::exists(RecoveryFilePath()))
        QSKIP("a recovery file of a real run is there");
    const auto removeRecovery = qScopeGuard([recovery = RecoveryFilePath()] { QFile::remove(recovery); });
    env.insert(QStringLiteral("TMP"), QDir::toNativeSeparators(run.path()));
    env.insert(QStringLiteral("TEMP"), QDir::toNativeSeparators(run.path()));
#endif
    const QString recovery = RecoveryFilePath();
    QVERIFY2(recovery.startsWith(data), qPrintable(recovery));
    QFile::remove(recovery);

    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VBELT_BINARY), {killed});
    QVERIFY(program.waitForStarted());
    QVERIFY2(QTest::qWaitFor([&] { return QFileInfo::exists(recovery) || program.state() == QProcess::NotRunning; }, 60000),
             "the program wrote no recovery file");
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    // With the title block the program's report window remembers, if any.
    DesignFile kept = FinishedDesignFile();
    kept.title = RememberedTitleBlock();
    kept.designFile = killed;
    QCOMPARE(ReadDesignFile(ReadBytes(recovery), nullptr), kept);

    wizard->start();
    ShowAndActivate(wizard->step1());
    ModalAnswerer answers;
    answers.button(recover ? QMessageBox::Yes : QMessageBox::No);
    OpenDesignAtStart(*wizard, {QStringLiteral("vbelt")});
    QVERIFY(answers.done());
    QCOMPARE(answers.lastText(), QStringLiteral("上次的设计没有正常结束，是否恢复？"));
    QCOMPARE(answers.seen().last().icon, QMessageBox::Question);
    if (recover) {
        Wizard direct;
        QCOMPARE(openFresh(direct, killed), QString());
        QCOMPARE(Windows(*wizard), Windows(direct));
        // The recovered design goes on with the file it came from.
        QCOMPARE(wizard->designFiles().fileName(), killed);
    } else {
        QVERIFY(!QFileInfo::exists(recovery));
        QCOMPARE(wizard->currentStep(), 1);
        QVERIFY(wizard->step1()->TextP->text().isEmpty());
    }
}

// Every completed step keeps the design in the recovery file; End removes it.
void TestDesignFiles::endRemovesTheRecoveryFile()
{
    const QString recovery = path(QStringLiteral("data/end/recovery.vbelt"));
    wizard->start();
    ShowAndActivate(wizard->step1());
    wizard->designFiles().keepRecoveryFile(recovery);
    QCoreApplication::processEvents();
    QVERIFY(!QFileInfo::exists(recovery));
    FillStep1(*wizard, Step1Data());
    QCoreApplication::processEvents();
    std::optional<DesignFile> kept = ReadDesignFile(ReadBytes(recovery), nullptr);
    QVERIFY(kept);
    QVERIFY(kept->complete);
    Click(wizard->step1()->cmdNext);
    QCoreApplication::processEvents();
    kept = ReadDesignFile(ReadBytes(recovery), nullptr);
    QVERIFY(kept);
    QCOMPARE(kept->step, 2);
    Click(wizard->step2()->cmdEnd);
    QVERIFY(!QFileInfo::exists(recovery));
}

QTEST_MAIN(TestDesignFiles)
#include "tst_design_files.moc"
