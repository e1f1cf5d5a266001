#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

#include "testkit_formula.h"
#include "testkit_report.h"

// The working conditions typed in the report window, 原动机类型 and 每天工作小时: the task at the
// top shows them, KA is reasoned from the load factor's table by them, and they are remembered
// like the title block for the next design's report.
class TestReportConditions : public ReportTest
{
    Q_OBJECT
private slots:
    void conditionsReasonTheLoadFactor_data()
    {
        QTest::addColumn<QString>("primeMover");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("reasoning");  // as the window shows it

        // The guide's example: 载荷平稳, KA = 1.1; the row reads 1, 1.1, 1.2 and 1.1, 1.2, 1.3.
        QTest::newRow("soft start, 12 h") << "电动机（软起动）"
                                          << "12"
                                          << "按工况系数表（载荷平稳，每天工作10～16小时，软起动）KA为1.1，取 KA = 1.1";
        QTest::newRow("loaded start, 20 h")
            << "负载起动"
            << "20"
            << "按工况系数表（载荷平稳，每天工作多于16小时，负载起动）KA为1.3，设计者取 KA = 1.1";
    }
    void conditionsReasonTheLoadFactor()
    {
        QFETCH(QString, primeMover);
        QFETCH(QString, hours);
        QFETCH(QString, reasoning);

        ReportWindow *report = openReport(typeDesign(NamedDesign(QStringLiteral("guide_example"))));
        QVERIFY(report);
        QVERIFY(report->txtPrimeMover->text().isEmpty());
        QVERIFY(report->Text->toPlainText().contains(QStringLiteral("原动机类型和每天工作小时未给出")));
        TypeText(report->txtPrimeMover, primeMover);
        TypeText(report->txtHours, hours);
        QString shown = report->Text->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("原动机类型：") + primeMover), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("每天工作小时：") + hours));
        QVERIFY2(shown.contains(reasoning), qPrintable(shown));
        QVERIFY(!shown.contains(QStringLiteral("原动机类型和每天工作小时未给出")));
        // A KA other than the cell's is flagged.
        QCOMPARE(shown.contains(QStringLiteral("按所给工作条件查表值为1.3，请核对所取数值")),
                 reasoning.contains(QStringLiteral("设计者取")));
        QCOMPARE(report->titleBlock().primeMover, primeMover);
        QCOMPARE(report->titleBlock().hoursPerDay, hours);
        const QStringList broken = FalseRelations(report->report());
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
        report->close();
        wizard.reset();

        // The next design's report starts with them, as with the title block.
        report = openReport(typeDesign(NamedDesign(QStringLiteral("web_pulley"))));
        QVERIFY(report);
        QCOMPARE(report->txtPrimeMover->text(), primeMover);
        QCOMPARE(report->txtHours->text(), hours);
        shown = report->Text->toPlainText();
        QVERIFY2(shown.contains(reasoning), qPrintable(shown));
        // Emptied, the report says KA was the designer's choice in the row.
        EnterText(report->txtPrimeMover, QString());
        EnterText(report->txtHours, QString());
        shown = report->Text->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral(
                     "未给出原动机类型和每天工作小时，KA = 1.1由设计者在工况系数表“载荷平稳”一行的取值范围中选取")),
                 qPrintable(shown));
    }
};

QTEST_MAIN(TestReportConditions)
#include "tst_report_conditions.moc"
