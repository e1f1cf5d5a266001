#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QXmlStreamReader>
#include <QtEndian>
#include <memory>
#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

#include "app/wizard.h"
#include "core/design_session.h"
#include "core/number_text.h"
#include "core/report_tables.h"
#include "output/odt_package.h"
#include "output/report_document.h"
#include "output/report_output.h"
#include "output/report_sketches.h"
#include "output/report_window.h"
#include "shell/fonts.h"
#include "shell/list_box.h"
#include "steps/form_a.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "testkit_drive.h"
#include "testkit_formula.h"
#include "testkit_output.h"
#include "testkit_record.h"

// The design calculation report of designs typed into the real windows: the records behind the
// golden reports, its numbers against the parameter list, the report window, its exports (read
// back with pdftotext and a ZIP reader) and the enabling of its button. The report composed from
// a record, and its golden files, are tst_report_compose's.
//
// After a deliberate change of the report or of the designs, rewrite the fixtures and then the
// golden files with
//   VBELT_UPDATE_GOLDEN=1 ctest --test-dir build -R tst_report
// (tst_report runs first) and review the diff of tests/data/reports before committing it.
namespace {

const QDate kDate(2026, 3, 9);

bool WaitDone(const ModalAnswerer &answers)
{
    return QTest::qWaitFor([&] { return answers.done() && !QApplication::activeModalWidget(); }, 10000);
}

// The report's text without the spaces and line ends that a PDF's text extraction moves.
QString Squeezed(QString text)
{
    static const QRegularExpression space(QStringLiteral("[\\s\\x{00A0}]+"));
    return text.remove(space);
}

// Whether the squeezed text of a PDF holds a squeezed line whole or parted once by a page break, as
// a table cell that runs onto the next page is: the rest of its row and the page's number and
// header stand between the two parts.
bool HoldsLine(const QString &text, const QString &line)
{
    if (text.contains(line))
        return true;
    for (qsizetype k = 1; k < line.size(); ++k)
        for (qsizetype p = text.indexOf(line.left(k)); p >= 0; p = text.indexOf(line.left(k), p + 1)) {
            const QString between = text.mid(p + k, 300);
            const qsizetype q = between.indexOf(line.mid(k));
            if (q >= 0 && between.left(q).contains(QStringLiteral("页，共")))
                return true;
        }
    return false;
}

// The texts a document of the report holds: every line of its plain text, a row of the results
// table as its two cells.
QStringList DocumentTexts(const DesignReport &report)
{
    QStringList results;
    for (const ReportSection &section : report.sections)
        for (const ReportLine &line : section.lines)
            if (line.kind == ReportLine::Kind::Result)
                results << PlainLine(line.text);
    QStringList texts;
    for (const QString &line : ReportPlainText(report).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (results.contains(line.trimmed()))
            texts << line.section(QStringLiteral("："), 0, 0) << line.section(QStringLiteral("："), 1);
        else
            texts << line;
    }
    return texts;
}

// One entry of a ZIP file as unzip reads it; `ok` false when unzip failed.
QByteArray Unzipped(const QString &zip, const QString &entry, bool *ok)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    *ok = unzip.waitForFinished(30000) && unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0;
    return unzip.readAllStandardOutput();
}

// The message of the first XML error, empty when the text is well formed.
QString XmlError(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

}  // namespace

class TestReport : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_settings;
    std::unique_ptr<Wizard> wizard;

    // Types the design through the five windows and presses the structure button.
    FormF0 *typeDesign(const DesignData &d)
    {
        typeThroughStep3(d);
        return finishFromStep3(d);
    }

    // A fresh design typed up to the wrap angle of step 3; its Next not pressed yet.
    void typeThroughStep3(const DesignData &d)
    {
        wizard = std::make_unique<Wizard>();
        wizard->start();
        ShowAndActivate(wizard->step1());
        FillStep1(*wizard, d.s1);
        Click(wizard->step1()->cmdNext);
        ShowAndActivate(wizard->step2());
        FillStep2(*wizard, d.s2);
        Click(wizard->step2()->cmdNext);
        ShowAndActivate(wizard->step3());
        FillStep3(*wizard, d.s3);
    }

    FormF0 *finishFromStep3(const DesignData &d)
    {
        Click(wizard->step3()->cmdNext);
        ShowAndActivate(wizard->step4());
        FillStep4(*wizard, d.s4);
        Click(wizard->step4()->cmdNext);
        FormF0 *five = wizard->step5();
        ShowAndActivate(five);
        FillStep5(*wizard);
        return five;
    }

    ReportWindow *openReport(FormF0 *five)
    {
        Click(five->cmdReport);
        ReportWindow *report = wizard->openReport();
        if (report && !QTest::qWaitForWindowExposed(report))
            qWarning("the report window was not shown");
        return report;
    }

    QString reportText() const
    {
        return ReportPlainText(ComposeReport(wizard->session().record(), wizard->session().listThrough(5), kDate));
    }

private slots:
    // The title block is remembered in settings of this run's own, never in the designer's nor in
    // those of another run of this test (the test mode's folder is shared by every run of a user).
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
#ifdef Q_OS_UNIX
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settings.path()));
#else
        QStandardPaths::setTestModeEnabled(true);
#endif
    }
    void init()
    {
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/report.ini"));
    }
    void cleanup() { wizard.reset(); }

    // The designs typed into the windows give the records of the report's fixtures, from which
    // tst_report_compose composes the golden reports; the window shows the report of the design.
    void golden_data()
    {
        QTest::addColumn<QString>("design");
        for (const char *name : {"step_defaults", "web_pulley", "spoked_pulley", "guide_example", "slow_belt_accepted"})
            QTest::newRow(name) << name;
    }
    void golden()
    {
        QFETCH(QString, design);

        FormF0 *five = typeDesign(NamedDesign(design));
        QVERIFY(five->cmdReport->isEnabled());
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        QCOMPARE(report->windowTitle(), QStringLiteral("普通V带传动设计计算说明书"));
        // The window shows today's report of the same design.
        const QString today = ReportPlainText(report->report());
        const QString text = reportText();
        QCOMPARE(today.section(QLatin1Char('\n'), 2), text.section(QLatin1Char('\n'), 2));
        // The two-column form: its head, then the sections.
        QCOMPARE(report->Text->toPlainText().section(QLatin1Char('\n'), 2, 4),
                 QStringLiteral("设计计算及说明\n结果\n一、设计条件"));

        const QByteArray fixture = RecordFixtureBytes(wizard->session().record(), wizard->session().listThrough(5));
        const QString path = RecordFixturePath(design);
        if (qEnvironmentVariableIntValue("VBELT_UPDATE_GOLDEN")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fixture);
        }
        QCOMPARE(fixture, ReadBytes(path));
    }

    // Ld' and a follow only a new Ld: after a0 or the diameters are changed later, the report
    // writes them with the a0 and diameters they came from, says so, and every relation holds.
    void lengthChainLeftBehind_data()
    {
        QTest::addColumn<bool>("newA0");      // a0 changed after Ld, the angle taken again
        QTest::addColumn<QString>("newDd2");  // step 2 done again with this dd2, the angle taken again
        QTest::addColumn<QString>("notice");
        QTest::newRow("a0 changed after Ld")
            << true << QString() << "L_{d}'和a是按a_{0} = 600 mm计算的；第3步中的a_{0}此后改为900 mm";
        QTest::newRow("dd2 changed after step 3") << false << "315"
                                                  << "L_{d}'和a是按带轮基准直径d_{d1} = 100 mm、d_{d2} = 355 mm计算的";
    }
    void lengthChainLeftBehind()
    {
        QFETCH(bool, newA0);
        QFETCH(QString, newDd2);
        QFETCH(QString, notice);

        DesignData d = NamedDesign(QStringLiteral("step_defaults"));
        d.s2 = TypeA(QStringLiteral("355"));
        d.s3 = {"600", "2000", true};
        typeThroughStep3(d);
        Forma *three = wizard->step3();
        QCOMPARE(three->TextLd1->text(), QStringLiteral("1941.81"));
        QCOMPARE(three->Texta->text(), QStringLiteral("629"));
        if (newA0) {
            EnterText(three->Texta0, QStringLiteral("900"));
            QCOMPARE(three->Texta->text(), QStringLiteral("629"));
        }
        if (!newDd2.isEmpty()) {
            Click(three->cmdBack);
            ShowAndActivate(wizard->step2());
            FillStep2(*wizard, TypeA(newDd2));
            Click(wizard->step2()->cmdNext);
            ShowAndActivate(three);
        }
        ModalAnswerer answer;
        answer.button(QMessageBox::Yes);
        Click(three->cmdα1);
        FormF0 *five = finishFromStep3(d);
        QVERIFY(five->cmdReport->isEnabled());
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        const QStringList broken = FalseRelations(report->report());
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
        const QString text = ReportPlainText(report->report());
        QVERIFY2(text.contains(QStringLiteral("= 2 × 600 + π × (100 + 355)/2 + (355 − 100)²/(4 × 600) = 1941.81 mm")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("= 600 + (2000 − 1941.81)/2 ≈ 629 mm")));
        QVERIFY2(text.contains(QString(notice).remove(QStringLiteral("_{")).remove(QLatin1Char('}'))), qPrintable(text));
        // The list keeps what the step computed.
        QVERIFY(report->report().list.contains(QStringLiteral("·实际中心距a=629mm")));
    }

    // A typed Kα above 2.5 makes F0 and FQ negative: the report says 不合格 with the reason, writes
    // the negative operand in brackets, and every relation still holds.
    void negativeTension()
    {
        DesignData d = NamedDesign(QStringLiteral("guide_example"));
        d.s4.Kalpha = QStringLiteral("4");
        typeDesign(d);
        QCOMPARE(wizard->session().record().F0, -125.19f);
        const DesignReport report = ComposeReport(wizard->session().record(), wizard->session().listThrough(5), kDate);
        const QString text = ReportPlainText(report);
        QVERIFY2(text.contains(QStringLiteral("FQ = 2 z F0 sin(α1/2) = 2 × 1 × (-125.19) × sin(154.38°/2) = -244.15 N")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("校核：F0 = -125.19 N ≤ 0，不合格：Kα = 4 > 2.5")));
        QVERIFY(text.contains(QStringLiteral("张紧力 F0：-125.19 N（不合格）")));
        QVERIFY(!text.contains(QStringLiteral("F0 = -125.19 N > 0")));
        const QStringList broken = FalseRelations(report);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    }

    // In a speed-up drive pulley 2 is the small one: its smallest diameter and its wrap angle are
    // checked, and Kα is looked up at that angle.
    void speedUpDrive()
    {
        DesignData d = NamedDesign(QStringLiteral("guide_example"));
        d.s1.n1 = QStringLiteral("500");
        d.s1.n2 = QStringLiteral("1460");
        d.s2.dd1 = QStringLiteral("315");
        d.s2.dd2 = QStringLiteral("106");
        typeDesign(d);
        const DesignReport report = ComposeReport(wizard->session().record(), wizard->session().listThrough(5), kDate);
        const QString text = ReportPlainText(report);
        QVERIFY2(text.contains(QStringLiteral("取从动轮（小带轮）基准直径 dd2 = 106 mm")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("校核：小带轮 dd2 = 106 mm ≥ ddmin = 75 mm，合格")));
        QVERIFY(!text.contains(QStringLiteral("校核：dd1 = 315 mm ≥ ddmin")));
        QVERIFY(text.contains(
            QStringLiteral("小带轮（从动轮）包角 α2 = 180° − (dd1 − dd2) × 57.3°/a = 180° − (315 − 106) × 57.3°/")));
        QVERIFY(text.contains(QStringLiteral("查包角修正系数Kα表（小带轮包角α2 = ")));
        QVERIFY(
            text.contains(QStringLiteral("查单根普通V带的基本额定功率P1表（A型，小带轮dd2 = 106 mm，n2 = 1460 r/min）")));
        QVERIFY(
            text.contains(QStringLiteral("查单根普通V带额定功率的增量ΔP1表（A型，i = 2.92（“≥2”一行），n2 = 1460 r/min）")));
        QVERIFY(text.contains(QStringLiteral("主动轮（大带轮）基准直径 dd1：315 mm")));
        // The pulley structures and the results table name each pulley as it is in this drive.
        QVERIFY2(text.contains(QStringLiteral("dd1 = 315 mm > 300 mm：主动轮（大带轮）结构推荐使用轮辐式结构，"
                                              "主动轮（大带轮）轮辐的数目Za1=")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("dd2 = 106 mm ≤ 200 mm：从动轮（小带轮）结构推荐使用实心式结构\n")));
        QVERIFY(text.contains(QStringLiteral("主动轮（大带轮）结构：轮辐式结构")));
        QVERIFY(text.contains(QStringLiteral("从动轮（小带轮）外径 da2：")));
        // Only the parameter list, as fixed, calls pulley 1 the small one, and the report says so.
        const QString body = text.section(QStringLiteral("附录  参数列表"), 0, 0);
        for (const QString &wrong :
             {QStringLiteral("小带轮结构"), QStringLiteral("小带轮轮辐"), QStringLiteral("小带轮基准直径 dd1"),
              QStringLiteral("小带轮外径 da1"), QStringLiteral("小带轮包角 α1"), QStringLiteral("  小带轮："),
              QStringLiteral("大带轮基准直径 dd2"), QStringLiteral("：大带轮结构"), QStringLiteral("  大带轮：")})
            QVERIFY2(!body.contains(wrong), qPrintable(wrong));
        QVERIFY(
            text.section(QStringLiteral("附录  参数列表\n"), 1)
                .startsWith(QStringLiteral("参数列表按其固定格式以带轮1为“小带轮”、带轮2为“大带轮”；本设计为增速传动，")));
        QVERIFY(text.contains(QStringLiteral("小带轮结构推荐使用轮辐式结构")));  // the list as it is
        QVERIFY(!text.contains(QStringLiteral("α1 = ") + RealText(wizard->session().record().alpha1)
                               + QStringLiteral("° ≥ 120°")));
        const QStringList broken = FalseRelations(report);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    }

    // Designs of all seven types, not among the suite's named ones, typed through the windows:
    // every relation of their reports holds.
    void everyTypeRecomputes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("entries");  // P, n1, n2, dd1, dd2, a0, Ld
        QTest::newRow("Y") << 1 << QStringList{"1", "2800", "1400", "40", "80", "150", "500"};
        QTest::newRow("Z") << 2 << QStringList{"1.5", "1440", "600", "90", "212", "400", "1250"};
        QTest::newRow("A") << 3 << QStringList{"4", "1440", "720", "125", "250", "450", "1600"};
        QTest::newRow("B") << 4 << QStringList{"10", "970", "400", "180", "450", "800", "2500"};
        QTest::newRow("C") << 5 << QStringList{"30", "970", "350", "250", "710", "1200", "4000"};
        QTest::newRow("D") << 6 << QStringList{"90", "730", "300", "400", "1000", "1800", "5600"};
        QTest::newRow("E") << 7 << QStringList{"150", "590", "290", "560", "1120", "2500", "8000"};
    }
    void everyTypeRecomputes()
    {
        QFETCH(int, type);
        QFETCH(QStringList, entries);
        DesignData d;
        d.s1.P = entries[0];
        d.s1.n1 = entries[1];
        d.s1.n2 = entries[2];
        d.s2.type = type;
        d.s2.dd1 = entries[3];
        d.s2.dd2 = entries[4];
        d.s3 = {entries[5], entries[6], true};
        typeThroughStep3(d);
        // Step 4 takes the program's own table values at the design's point, as a designer reads them.
        const DesignRecord &r = wizard->session().record();
        const auto table = [](const TableLookup &t) { return t.value ? Format3(*t.value) : QStringLiteral("1"); };
        d.s4 = {table(LookUpP1(r)), table(LookUpDeltaP1(r)), table(LookUpKalpha(r)), table(LookUpKL(r)), true};
        FormF0 *five = finishFromStep3(d);
        QVERIFY(five->cmdReport->isEnabled());
        const DesignReport report = ComposeReport(wizard->session().record(), wizard->session().listThrough(5), kDate);
        const QStringList broken = FalseRelations(report);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
        QVERIFY(CheckedRelations(report) >= 40);
        const QString text = ReportPlainText(report);
        QVERIFY(
            text.contains(QStringLiteral("V带：") + TypeLetter(wizard->session().record()) + QLatin1Char('-') + entries[6]));
        QVERIFY(!text.contains(QStringLiteral("表中查不到")));
        QVERIFY(wizard->session().record().z < 8);
    }

    // The title block typed in the window heads the report and is there again in the next run's
    // window; the report of a design typed later shows it too.
    void titleBlockRemembered()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        QVERIFY(report->txtDesigner->text().isEmpty());
        EnterText(report->txtDesigner, QStringLiteral("张三"));
        EnterText(report->txtClass, QStringLiteral("机械1班"));
        EnterText(report->txtDate, QStringLiteral("2026年6月1日"));
        const QString expected = QStringLiteral("设计者：张三    班级：机械1班    日期：2026年6月1日");
        QCOMPARE(ReportPlainText(report->report()).section(QLatin1Char('\n'), 1, 1), expected);
        QCOMPARE(report->Text->toPlainText().section(QLatin1Char('\n'), 1, 1), expected);
        report->close();
        wizard.reset();

        five = typeDesign(NamedDesign(QStringLiteral("web_pulley")));
        report = openReport(five);
        QVERIFY(report);
        QCOMPARE(report->txtDesigner->text(), QStringLiteral("张三"));
        QCOMPARE(report->txtTeacher->text(), QString());
        QCOMPARE(ReportPlainText(report->report()).section(QLatin1Char('\n'), 1, 1), expected);
        QVERIFY(QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                                  + QStringLiteral("/report.ini")));
        for (QLineEdit *box : {report->txtDesigner, report->txtClass, report->txtDate}) {
            EnterText(box, QString());
        }
        QCOMPARE(ReportPlainText(report->report()).section(QLatin1Char('\n'), 1, 1),
                 QStringLiteral("日期：") + report->report().date);
    }

    // A title-block box takes one line of the report: a paste with a tab or a line break is
    // refused whole, as the design file would refuse it; one without is taken.
    void titleBlockPasteOfSeveralLines_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("taken");
        QTest::newRow("line break") << QStringLiteral("张三\r\n机械1班") << false;
        QTest::newRow("tab") << QStringLiteral("张三\t机械1班") << false;
        QTest::newRow("one line") << QStringLiteral("张三 机械1班") << true;
    }

    void titleBlockPasteOfSeveralLines()
    {
        QFETCH(QString, pasted);
        QFETCH(bool, taken);
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        EnterText(report->txtDesigner, QStringLiteral("李"));
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(report->txtDesigner, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(report->txtDesigner->text(), taken ? QStringLiteral("李") + pasted : QStringLiteral("李"));
    }

    // A shaft diameter typed for a pulley turns its hub proportions into numbers; the other
    // pulley keeps the formulas; cleared, the formulas come back. Keys that no diameter has are
    // not taken.
    void shaftDiameters()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        const QString formulas = QStringLiteral("轮毂外径 d1 = (1.8～2)ds，轮毂长度 L = (1.5～2)ds，ds为轴的直径");
        QCOMPARE(ReportPlainText(report->report()).count(formulas), 2);
        EnterText(report->txtDs1, QStringLiteral("28.5x-"));
        QCOMPARE(report->txtDs1->text(), QStringLiteral("28.5"));
        const QString text = ReportPlainText(report->report());
        QVERIFY2(
            text.contains(QStringLiteral(
                "轴的直径 ds = 28.5 mm：轮毂外径 d1 = (1.8～2)ds = 51.3～57 mm，轮毂长度 L = (1.5～2)ds = 42.75～57 mm")),
            qPrintable(text));
        QCOMPARE(text.count(formulas), 1);
        QVERIFY(report->Text->toPlainText().contains(QStringLiteral("51.3～57 mm")));
        const QStringList broken = FalseRelations(report->report());
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
        EnterText(report->txtDs1, QString());
        QCOMPARE(ReportPlainText(report->report()).count(formulas), 2);
    }

    // 打印预览 shows the report's pages in the print preview dialog, which closes again.
    void printPreview()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("spoked_pulley")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        int pages = 0;
        QString title;
        ModalAnswerer answers;
        answers.then([&](QWidget *w) {
            if (auto *preview = w->findChild<QPrintPreviewWidget *>())
                pages = preview->pageCount();
            title = w->windowTitle();
            w->close();
        });
        Click(report->cmdPreview);
        QVERIFY(WaitDone(answers));
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QCOMPARE(title, QStringLiteral("打印预览 - 普通V带传动设计计算说明书"));
    }

    // The sketches are drawn where their geometry exists, and every export carries them: three
    // pictures in the HTML (so in the copied rich text), the PDF and the ODT.
    void sketches()
    {
        QVERIFY(!DrawDrive({112, 315, 454, QStringLiteral("α_{1} = 154.38°")}, QSize(600, 250)).isNull());
        QVERIFY(!DrawDrive({315, 106, 458, QStringLiteral("α_{2} = 153.85°")}, QSize(600, 250)).isNull());
        QVERIFY(DrawDrive({112, 315, 100, QString()}, QSize(600, 250)).isNull());  // a within the radii' difference
        QVERIFY(DrawDrive({112, 315, 0, QString()}, QSize(600, 250)).isNull());
        QVERIFY(DrawGroove({11, 2.75, 8.7, 15, 10, 34, 6, 0, {}, {}}, QSize(600, 200)).isNull());
        QVERIFY(!DrawGroove({11, 2.75, 8.7, 15, 10, 34, 6, 4, {}, {}}, QSize(600, 200)).isNull());

        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("web_pulley")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        QCOMPARE(report->report().sketches.size(), 3);
        QCOMPARE(ReportHtml(report->report()).count(QStringLiteral("<img src=\"data:image/png;base64,")), 3);
        QVERIFY(ReportPlainText(report->report()).contains(QStringLiteral("  图1  传动示意图（按比例绘制）\n")));
        QString error;
        const QByteArray pdf = ReportPdf(report->document(), &error);
        QCOMPARE(pdf.count("/Subtype /Image"), 3);
        QTemporaryDir dir;
        const QString odt = dir.filePath(QStringLiteral("r.odt"));
        QFile file(odt);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ReportOdt(report->document(), &error));
        file.close();
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        QProcess list;
        list.start(QStringLiteral("unzip"), {QStringLiteral("-l"), odt});
        QVERIFY(list.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(list.readAllStandardOutput()).count(QStringLiteral("Pictures/")), 3);
    }

    // A notice shares the cell of the value it is about, so no page parts them; a formula's
    // spaces break only before a new term.
    void rowsKeepTogether()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("step_defaults")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        const QTextDocument &document = report->document();
        const QTextCursor notice = document.find(QStringLiteral("查表值约为1.313"));
        QVERIFY(!notice.isNull());
        QTextTable *form = notice.currentTable();
        QVERIFY(form);
        const QTextTableCell cell = form->cellAt(notice);
        QTextCursor inCell = cell.firstCursorPosition();
        inCell.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        QVERIFY2(inCell.selectedText().startsWith(QStringLiteral("单根V带的基本额定功率")),
                 qPrintable(inCell.selectedText()));
        const QString html = ReportHtml(report->report());
        const QString nb(QChar::Nbsp);
        QVERIFY(html.contains(QStringLiteral("π") + nb + QStringLiteral("×") + nb + QStringLiteral("100") + nb
                              + QStringLiteral("×")));
        QVERIFY(html.contains(QStringLiteral("(100 +") + nb + QStringLiteral("280)")));  // breakable before the term
    }

    // The two-column form: each line's result in the right-hand column, as the textbooks print it;
    // the window's document has the form as a table of two columns.
    void twoColumnForm_data()
    {
        QTest::addColumn<QString>("linePrefix");
        QTest::addColumn<QString>("result");
        // clang-format off
        QTest::newRow("input") << "传递功率 P = " << "P = 5.5 kW";
        QTest::newRow("formula") << "P_{c} = K_{A} P = " << "P_{c} = 6.05 kW";
        QTest::newRow("chosen type") << "根据 P_{c} = " << "A型";
        QTest::newRow("two values in a text") << "A型小带轮的最小基准直径" << "d_{dmin} = 75 mm\nq = 0.1 kg/m";
        QTest::newRow("check") << "校核：d_{d1} = 112 mm ≥" << "合格";
        QTest::newRow("primed symbol") << "d_{d2}' = (1 − ε)" << "d_{d2}' = 323.77 mm";
        QTest::newRow("approximate") << "a ≈ a_{0} + " << "a ≈ 454 mm";
        QTest::newRow("count chosen") << "z ≥ P_{c}" << "z = 4 根";
        QTest::newRow("range rule, no result") << "0.7(d_{d1} + d_{d2})" << "";
        QTest::newRow("structure") << "d_{d2} = 315 mm > 300 mm：" << "轮辐式结构";
        QTest::newRow("groove angle") << "d_{d1} = 112 mm ≤ 118 mm" << "φ_{1} = 34°";
        QTest::newRow("table look-up") << "查包角修正系数" << "";
        // clang-format on
    }
    void twoColumnForm()
    {
        QFETCH(QString, linePrefix);
        QFETCH(QString, result);
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        const ReportLine *found = nullptr;
        for (const ReportSection &section : report->report().sections)
            for (const ReportLine &line : section.lines)
                if (!found && line.text.startsWith(linePrefix))
                    found = &line;
        QVERIFY(found);
        QCOMPARE(found->result, result);
        QTextCursor cursor(const_cast<QTextDocument *>(&report->document()));
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::MoveAnchor, 3);
        QTextTable *form = cursor.currentTable();
        QVERIFY(form);
        QCOMPARE(form->columns(), 2);
        QCOMPARE(form->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("设计计算及说明"));
        QVERIFY(form->rows() > 60);
    }

    // Whatever the record holds, the report never shows a number that is not finite or does not
    // fit a real.
    void extremeRecords_data()
    {
        QTest::addColumn<float>("value");
        QTest::newRow("all zero") << 0.f;
        QTest::newRow("tiny") << 1e-30f;
        QTest::newRow("huge") << 3e38f;
    }
    void extremeRecords()
    {
        QFETCH(float, value);
        DesignRecord r;
        for (float *f : {&r.P,  &r.n1,  &r.n2,     &r.epsilon, &r.KA,      &r.Pc,     &r.dd1, &r.dd2, &r.v, &r.a,  &r.a0,
                         &r.Ld, &r.Ld0, &r.alpha1, &r.P1,      &r.deltaP1, &r.Kalpha, &r.KL,  &r.z,   &r.q, &r.F0, &r.FQ})
            *f = value;
        r.beltTypeName = QStringLiteral("A型");
        r.loadType = QStringLiteral("载荷平稳");
        const QString text = ReportPlainText(ComposeReport(r, QString(), kDate));
        QVERIFY(!text.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
        QVERIFY(!text.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        // The sketches' pictures are embedded as base64, whose letters may spell anything.
        static const QRegularExpression picture(QStringLiteral("data:image/png;base64,[^\"]*"));
        QVERIFY(!ReportHtml(ComposeReport(r, QString(), kDate))
                     .remove(picture)
                     .contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    }

    // Every value of the parameter list appears in the report with the list's own digits, and
    // the list is the report's appendix as the list box shows it.
    void numbersEqualTheList_data()
    {
        QTest::addColumn<QString>("design");
        for (const char *name : {"step_defaults", "web_pulley", "spoked_pulley", "guide_example", "slow_belt_accepted"})
            QTest::newRow(name) << name;
    }
    void numbersEqualTheList()
    {
        QFETCH(QString, design);
        FormF0 *five = typeDesign(NamedDesign(design));
        const QString list = five->Textbiao5->text();
        const QString text = reportText();
        QVERIFY(text.contains(QString(list).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
        const QString body = text.left(text.indexOf(QStringLiteral("附录")));
        static const QRegularExpression value(QStringLiteral("[=＝]([-0-9.E+]+)"));
        int checked = 0;
        for (const QString &line : list.split(QStringLiteral("\r\n"))) {
            const QRegularExpressionMatch m = value.match(line);
            if (!m.hasMatch())
                continue;
            const QRegularExpression inReport(QStringLiteral("(?<![0-9.])") + QRegularExpression::escape(m.captured(1))
                                              + QStringLiteral("(?![0-9])"));
            QVERIFY2(body.contains(inReport), qPrintable(line));
            ++checked;
        }
        QVERIFY(checked >= 18);
    }

    // A speed or wrap angle accepted with "是" outside the advised range is reported as such and
    // never as 合格; within the range again, the mark goes.
    void acceptedOutsideTheRange()
    {
        DesignData d = NamedDesign(QStringLiteral("slow_belt_accepted"));
        typeDesign(d);
        QVERIFY(wizard->session().record().speedAcceptedOutsideRange);
        QVERIFY(!wizard->session().record().angleAcceptedOutsideRange);
        QVERIFY(reportText().contains(
            QStringLiteral("v = 3.8 m/s，不在一般范围5～25 m/s之内，经设计者确认接受（超出推荐范围）")));

        // A small centre distance gives an angle below 120°, accepted with 是.
        DesignData narrow = NamedDesign(QStringLiteral("step_defaults"));
        narrow.s3 = {"200", "900", true};
        typeDesign(narrow);
        QVERIFY(!wizard->session().record().speedAcceptedOutsideRange);
        QVERIFY(wizard->session().record().angleAcceptedOutsideRange);
        QVERIFY2(reportText().contains(QStringLiteral("< 120°，经设计者确认接受（超出推荐范围）")),
                 qPrintable(reportText()));

        // Back in step 3 with a wide centre distance: accepted within the range.
        FormF0 *five = wizard->step5();
        Click(five->cmdBack);
        Click(wizard->step4()->cmdBack);
        Forma *three = wizard->step3();
        ShowAndActivate(three);
        EnterText(three->Texta0, QStringLiteral("500"));
        EnterText(three->TextLd, QStringLiteral("1600"));
        Click(three->cmdα1);
        QVERIFY(!wizard->session().record().angleAcceptedOutsideRange);
    }

    // The button follows 保存参数: off until the structure button, off again when Next of step 4
    // carries a change (which closes an open report), on once the structure button has been
    // pressed again.
    void buttonFollowsSave()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("step_defaults")));
        const auto same = [five] { return five->cmdReport->isEnabled() == five->cmdSave->isEnabled(); };
        QVERIFY(five->cmdReport->isEnabled());
        QCOMPARE(five->cmdReport->font(), five->cmdPrint->font());
        QPointer<ReportWindow> report = openReport(five);
        QVERIFY(report);
        ShowAndActivate(five);
        Click(five->cmdBack);
        // Going back to change the design takes the finished design's report with it.
        QTRY_VERIFY(!report);
        FormZ *four = wizard->step4();
        ShowAndActivate(four);
        EnterText(four->TextKL, QStringLiteral("0.96"));
        ModalAnswerer answer;
        answer.button(QMessageBox::Yes);
        Click(four->cmdZ);
        QVERIFY(WaitDone(answer));
        Click(four->cmdNext);
        ShowAndActivate(five);
        QVERIFY(!five->cmdReport->isEnabled());
        QVERIFY(same());
        Click(five->cmdF0);
        Click(five->cmdFQ);
        QVERIFY(!five->cmdReport->isEnabled());
        Click(five->cmdJG);
        QVERIFY(five->cmdReport->isEnabled());
        QVERIFY(same());
        QVERIFY(openReport(five)->report().list.contains(QStringLiteral("·带长修正系数KL=0.96")));
    }

    // One report window at a time, brought to the front; closed from its title bar or by End.
    void oneWindowClosedByEnd()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        QPointer<ReportWindow> first = openReport(five);
        QVERIFY(first);
        QVERIFY(!first->isModal());
        ShowAndActivate(five);
        QCOMPARE(openReport(five), first.data());
        QVERIFY(QTest::qWaitForWindowActive(first));
        QVERIFY(first->close());
        QTRY_VERIFY(!first);
        QVERIFY(!wizard->openReport());

        QPointer<ReportWindow> second = openReport(five);
        QVERIFY(second);
        ShowAndActivate(five);
        Click(five->cmdEnd);
        QTRY_VERIFY(!second);
    }

    void copy()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        Click(report->cmdCopy);
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        // Every line of the report, its squares "²"; the rows' layout is tst_report_copy's.
        const QString copied = Squeezed(data->text());
        for (const QString &line : DocumentTexts(report->report()))
            QVERIFY2(copied.contains(Squeezed(line)), qPrintable(line));
        QVERIFY(data->hasHtml());
        QVERIFY(data->html().contains(QStringLiteral("P<sub>c</sub>")));
    }

    // The PDF through pdftotext: the Chinese text of every line, the page numbers, A4, the Song face.
    void exportPdf()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("spoked_pulley")));
        ReportWindow *report = openReport(five);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("说明书.pdf"));
        SaveDialogView view;
        ModalAnswerer answers;
        answers.then(AnswerSaveDialog(&view, path));
        Click(report->cmdPdf);
        QVERIFY(WaitDone(answers));
        QCOMPARE(view.typedName, QStringLiteral("普通V带传动设计计算说明书.pdf"));
        QVERIFY(QFileInfo::exists(path));

        QProcess text;
        // In the order the text is drawn, so the lines of a cell that wraps are not read across the row.
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString extracted = Squeezed(QString::fromUtf8(text.readAllStandardOutput()));
        // Every line of the report; the PDF sets the square as a raised 2.
        for (const QString &line : DocumentTexts(report->report()))
            QVERIFY2(HoldsLine(extracted, Squeezed(line).replace(QStringLiteral("²"), QStringLiteral("2"))),
                     qPrintable(line));
        QVERIFY(extracted.contains(QStringLiteral("第1页，共")));

        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {path});
        if (info.waitForFinished(30000) && info.exitCode() == 0)
            QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("(A4)")));
        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), {path});
        if (fonts.waitForFinished(30000) && fonts.exitCode() == 0) {
            const QString table = QString::fromUtf8(fonts.readAllStandardOutput());
            QVERIFY2(table.contains(QStringLiteral("UMing")) || table.contains(QStringLiteral("SimSun")), qPrintable(table));
            for (const QString &row : table.split(QLatin1Char('\n')).mid(2))
                if (!row.trimmed().isEmpty())
                    QVERIFY2(row.contains(QStringLiteral(" yes ")), qPrintable(row));  // embedded
        }

        // The dialog proposes the chosen file again.
        SaveDialogView again;
        answers.then(AnswerSaveDialog(&again, QString(), DialogAnswer::Cancel));
        Click(report->cmdPdf);
        QVERIFY(WaitDone(answers));
        QCOMPARE(again.proposedPath, path);
    }

    // The PDF's fonts, read from its font dictionaries (so also where poppler is not at hand): the
    // Latin text in the face the program carries, regular and bold, the rest in the Song face, and
    // no face that the system's fallback picked.
    void pdfFonts()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("spoked_pulley")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        QString error;
        const QString pdf = QString::fromLatin1(ReportPdf(report->document(), &error));
        QVERIFY2(!pdf.isEmpty(), qPrintable(error));
        static const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/(?:[A-Z]{6}\\+)?([^\\s/\\[<>]+)"));
        QSet<QString> names;
        for (const QRegularExpressionMatch &m : baseFont.globalMatch(pdf))
            names.insert(m.captured(1));
        QVERIFY2(names.contains(QStringLiteral("DejaVuSerif")), qPrintable(names.values().join(u' ')));
        QVERIFY2(names.contains(QStringLiteral("DejaVuSerif-Bold")), qPrintable(names.values().join(u' ')));
        const QString song = QString(SongFamily()).remove(u' ');
        for (const QString &name : names)
            QVERIFY2(name.startsWith(QStringLiteral("DejaVuSerif")) || name.contains(QStringLiteral("UMing"))
                         || name.contains(QStringLiteral("SimSun")) || name == song,
                     qPrintable(name));
    }

    // The ODT opened again with a ZIP reader: its content.xml holds every line of the report.
    void exportOdt()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("说明书.odt"));
        SaveDialogView view;
        ModalAnswerer answers;
        answers.then(AnswerSaveDialog(&view, path));
        Click(report->cmdOdt);
        QVERIFY(WaitDone(answers));
        QCOMPARE(view.typedName, QStringLiteral("普通V带传动设计计算说明书.odt"));

        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("content.xml")});
        QVERIFY(unzip.waitForFinished(30000));
        QCOMPARE(unzip.exitCode(), 0);
        // The text of the paragraphs, without the markup: every line of the report is there.
        QString content = QString::fromUtf8(unzip.readAllStandardOutput());
        // The title's and the headings' sizes are written out, as the PDF sets them.
        QVERIFY(content.contains(QStringLiteral("fo:font-size=\"18pt\"")));
        QVERIFY(content.contains(QStringLiteral("fo:font-size=\"14pt\"")));
        QVERIFY(content.contains(QStringLiteral("fo:font-size=\"10.5pt\"")));
        // Western text in the Latin face the PDF uses; Chinese text takes the Song face of the default style.
        QVERIFY(content.count(QStringLiteral("fo:font-family=\"") + LatinFamily() + QLatin1Char('"')) >= 10);
        content.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        content.replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        content.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        content.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        content = Squeezed(content);
        for (const QString &line : DocumentTexts(report->report()))
            QVERIFY2(content.contains(Squeezed(line).replace(QStringLiteral("²"), QStringLiteral("2"))), qPrintable(line));
        QProcess list;
        list.start(QStringLiteral("unzip"), {QStringLiteral("-l"), path});
        QVERIFY(list.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(list.readAllStandardOutput()).contains(QStringLiteral("mimetype")));
    }

    // The ODT package carries the page style Qt's writer leaves out (the title in the header, the
    // page numbers in the footer) and the title in its meta data; it stays a sound package whose
    // first entry is the mimetype, stored; a package not from the writer is refused, not written.
    void odtPackage()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("web_pulley")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        QString error;
        const QByteArray odt = ReportOdt(report->document(), &error);
        QVERIFY2(!odt.isEmpty(), qPrintable(error));
        // The first local header: "mimetype", method 0 (stored), no extra field, then the type.
        const QByteArray type = "application/vnd.oasis.opendocument.text";
        QVERIFY(odt.startsWith("PK\x03\x04"));
        QCOMPARE(qFromLittleEndian<quint16>(odt.constData() + 8), quint16(0));
        QCOMPARE(qFromLittleEndian<quint16>(odt.constData() + 26), quint16(8));
        QCOMPARE(qFromLittleEndian<quint16>(odt.constData() + 28), quint16(0));
        QCOMPARE(odt.mid(30, 8 + type.size()), "mimetype" + type);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.odt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(odt);
        file.close();
        QProcess test;
        test.start(QStringLiteral("unzip"), {QStringLiteral("-t"), path});
        QVERIFY(test.waitForFinished(30000));
        const QString tested = QString::fromUtf8(test.readAllStandardOutput());
        QVERIFY2(test.exitCode() == 0, qPrintable(tested));
        QCOMPARE(tested.count(QStringLiteral("Pictures/")), 3);

        const QString title = ReportTitle();
        bool ok = false;
        for (const QString &entry : {QStringLiteral("content.xml"), QStringLiteral("styles.xml"), QStringLiteral("meta.xml"),
                                     QStringLiteral("META-INF/manifest.xml")}) {
            const QByteArray xml = Unzipped(path, entry, &ok);
            QVERIFY2(ok, qPrintable(entry));
            QVERIFY2(XmlError(xml).isEmpty(), qPrintable(entry + QLatin1Char(' ') + XmlError(xml)));
        }
        const QString styles = QString::fromUtf8(Unzipped(path, QStringLiteral("styles.xml"), &ok));
        QVERIFY2(
            styles.contains(QRegularExpression(
                QStringLiteral(
                    "<style:master-page style:name=\"Standard\" style:page-layout-name=\"A4\">\\s*<style:header>\\s*"
                    "<text:p text:style-name=\"Header\">")
                + title
                + QStringLiteral(
                    "</text:p>\\s*</style:header>\\s*"
                    "<style:footer>\\s*<text:p text:style-name=\"Footer\">第<text:page-number text:select-page=\"current\">1"
                    "</text:page-number>页，共<text:page-count>1</text:page-count>页</text:p>"))),
            qPrintable(styles));
        QVERIFY(styles.contains(
            QStringLiteral("<style:page-layout-properties fo:page-width=\"210mm\" fo:page-height=\"297mm\"")));
        QVERIFY(styles.contains(QStringLiteral("style:font-family-asian=\"") + SongFamily() + QLatin1Char('"')));
        QVERIFY(styles.contains(QStringLiteral("fo:font-family=\"") + LatinFamily() + QLatin1Char('"')));
        const QString meta = QString::fromUtf8(Unzipped(path, QStringLiteral("meta.xml"), &ok));
        QVERIFY2(meta.contains(QStringLiteral("<dc:title>") + title + QStringLiteral("</dc:title>")), qPrintable(meta));
        const QString manifest = QString::fromUtf8(Unzipped(path, QStringLiteral("META-INF/manifest.xml"), &ok));
        QCOMPARE(manifest.count(QStringLiteral("manifest:full-path=\"styles.xml\"")), 1);
        QCOMPARE(manifest.count(QStringLiteral("manifest:full-path=\"meta.xml\"")), 1);
        QVERIFY(manifest.contains(QStringLiteral("manifest:full-path=\"content.xml\"")));

        // Styled again, the package keeps one styles.xml, one meta.xml and one entry of each.
        const QByteArray twice = StyledOdtPackage(odt, title, LatinFamily(), SongFamily(), &error);
        QVERIFY(!twice.isEmpty());
        QCOMPARE(twice.count("styles.xml"), odt.count("styles.xml"));
        error.clear();
        QVERIFY(
            StyledOdtPackage(QByteArray("PK\x03\x04 not a package"), title, LatinFamily(), SongFamily(), &error).isEmpty());
        QCOMPARE(error, QStringLiteral("ODT文档未能生成"));
        error.clear();
        QVERIFY(StyledOdtPackage(odt.mid(0, odt.size() / 2), title, LatinFamily(), SongFamily(), &error).isEmpty());
        QCOMPARE(error, QStringLiteral("ODT文档未能生成"));
    }

    // A failed export is told with the path and the reason, and leaves the previous file as it was.
    void failedExport()
    {
#ifndef Q_OS_LINUX
        QSKIP("named pipes and immutable files are made here with Linux calls");
#else
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("管道.pdf"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        ModalAnswerer answers;
        answers.then(AnswerSaveDialog(nullptr, pipe)).button(QMessageBox::Yes).button(QMessageBox::Ok);
        Click(report->cmdPdf);
        QVERIFY(WaitDone(answers));
        QCOMPARE(answers.seen().size(), 3);  // the dialog, its question whether to replace, the failure
        QCOMPARE(answers.lastText(), QStringLiteral("说明书未能保存：") + QDir::toNativeSeparators(pipe)
                                         + QStringLiteral("\r\n该路径是命名管道，不是文件"));
        QCOMPARE(answers.seen().last().icon, QMessageBox::Warning);
        QCOMPARE(answers.seen().last().title, QStringLiteral("普通V带传动设计计算"));

        const QString existing = dir.filePath(QStringLiteral("旧.odt"));
        {
            QFile f(existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        if (!SetImmutable(existing, true))
            QSKIP("the file system or the user cannot make a file immutable");
        answers.then(AnswerSaveDialog(nullptr, existing)).button(QMessageBox::Yes).button(QMessageBox::Ok);
        Click(report->cmdOdt);
        const bool done = WaitDone(answers);
        SetImmutable(existing, false);
        QVERIFY(done);
        QVERIFY2(answers.lastText().startsWith(QStringLiteral("说明书未能保存：") + QDir::toNativeSeparators(existing)
                                               + QStringLiteral("\r\n")),
                 qPrintable(answers.lastText()));
        QCOMPARE(ReadBytes(existing), QByteArray("old"));
#endif
    }

    // An export over a read-only file is refused, also to root, and leaves its bytes and mode as
    // they were; a writable file in a folder closed to new files is rewritten where it is.
    void exportOverAnExistingFile_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("readOnlyFile");  // otherwise a writable file in a read-only folder
        QTest::newRow("PDF over a read-only file") << true << true;
        QTest::newRow("ODT over a read-only file") << false << true;
        QTest::newRow("PDF over a writable file in a read-only folder") << true << false;
        QTest::newRow("ODT over a writable file in a read-only folder") << false << false;
    }

    void exportOverAnExistingFile()
    {
        QFETCH(bool, pdf);
        QFETCH(bool, readOnlyFile);
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("说明书")));
        const QString folder = dir.filePath(QStringLiteral("说明书"));
        const QString name = pdf ? QStringLiteral("旧.pdf") : QStringLiteral("旧.odt");
        const QString path = QDir(folder).filePath(name);
        const QByteArray old("old report");
        QVERIFY(WriteBytes(path, old));
        // Modes that Windows' read-only attribute can hold too.
        const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const QFileDevice::Permissions mode = readOnlyFile ? readable
                                                           : readable | QFileDevice::WriteOwner | QFileDevice::WriteGroup
                                                                 | QFileDevice::WriteOther;
        QVERIFY(QFile::setPermissions(path, mode));
        const auto reopen = qScopeGuard([&] {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        if (!readOnlyFile)
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        StrayModalGuard failureMessage;
        ModalAnswerer answers;
        answers.then(AnswerSaveDialog(nullptr, path)).button(QMessageBox::Yes);
        if (readOnlyFile)
            answers.button(QMessageBox::Ok);
        Click(pdf ? report->cmdPdf : report->cmdOdt);
        QVERIFY(WaitDone(answers));
        QVERIFY2(failureMessage.closed().isEmpty(), qPrintable(failureMessage.closed().join(QLatin1Char('\n'))));
        QVERIFY2(answers.seen().at(1).text.contains(name), "the dialog asked to replace the file");

        QCOMPARE(Entries(folder), QStringList{name});
        const QFileDevice::Permissions modeBits(0x7077);
        QCOMPARE(QFile::permissions(path) & modeBits, mode);
        if (readOnlyFile) {
            QCOMPARE(answers.seen().size(), 3);
            QCOMPARE(answers.lastText(), QStringLiteral("说明书未能保存：") + QDir::toNativeSeparators(path)
                                             + QStringLiteral("\r\n该文件是只读文件"));
            QCOMPARE(answers.seen().last().icon, QMessageBox::Warning);
            QCOMPARE(answers.seen().last().title, QStringLiteral("普通V带传动设计计算"));
            QCOMPARE(ReadBytes(path), old);
        } else {
            QCOMPARE(answers.seen().size(), 2);
            QVERIFY(ReadBytes(path).startsWith(pdf ? QByteArray("%PDF-") : QByteArray("PK")));
        }
    }

    // 打印 through the real print dialog, into its PDF file entry: every page, even with a page
    // range typed in the dialog, each with its number, as many times as the copies chosen.
    void print()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("web_pulley")));
        ReportWindow *report = openReport(five);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("printed.pdf"));
        ModalAnswerer answers;
        PrintChoice choice;
        choice.outputFile = file;
        choice.copies = 2;
        choice.fromPage = 2;
        choice.toPage = 2;
        bool seen = false;
        answers.then(AnswerPrintDialog(choice, &seen));
        Click(report->cmdPrint);
        QVERIFY(WaitDone(answers));
        QVERIFY(seen);
        QCOMPARE(answers.seen().size(), 1);  // no failure message
        QVERIFY(QFileInfo::exists(file));

        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString extracted = QString::fromUtf8(text.readAllStandardOutput());
        // Two copies, each of every page.
        const int pages = extracted.count(QLatin1Char('\f')) / 2;
        QVERIFY(pages >= 2);
        QCOMPARE(extracted.count(QLatin1Char('\f')), 2 * pages);
        for (int page = 1; page <= pages; ++page)
            QCOMPARE(extracted.count(QStringLiteral("第%1页，共%2页").arg(page).arg(pages)), 2);
        QCOMPARE(Squeezed(extracted).count(QStringLiteral("一、设计条件")), 2);
        QVERIFY(Squeezed(extracted).contains(QStringLiteral("附录参数列表")));
    }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
