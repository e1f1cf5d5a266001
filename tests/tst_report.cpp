#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

#include "core/number_text.h"
#include "core/report_tables.h"
#include "output/report_document.h"
#include "shell/list_box.h"
#include "testkit_formula.h"
#include "testkit_record.h"
#include "testkit_report.h"

// The design calculation report of designs typed into the real windows: the records behind the
// golden reports and the report composed from what the windows computed, its relations and its
// numbers against the parameter list. The report composed from a record, and its golden files, are
// tst_report_compose's; the report window is tst_report_window's, its exports tst_report_export's.
//
// After a deliberate change of the report or of the designs, rewrite the fixtures and then the
// golden files with
//   VBELT_UPDATE_GOLDEN=1 ctest --test-dir build -R tst_report
// (tst_report runs first) and review the diff of tests/data/reports before committing it.

class TestReport : public ReportTest
{
    Q_OBJECT
private slots:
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
        // The two-column form: its head, then the sections, the task first.
        QCOMPARE(report->Text->toPlainText().section(QLatin1Char('\n'), 2, 4),
                 QStringLiteral("设计计算及说明\n结果\n设计任务书"));
        QVERIFY(report->Text->toPlainText().contains(QStringLiteral("\n一、设计条件\n")));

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
        FormF0 *five = typeOfType(type, entries);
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
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
