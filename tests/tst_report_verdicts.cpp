#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

#include "testkit_formula.h"
#include "testkit_report.h"

// The verdicts of the report window for designs typed into the real windows: a factor typed
// outside its table flags the belt count computed with it, and a shaft diameter typed in the
// window checks a solid pulley against it.
class TestReportVerdicts : public ReportTest
{
    Q_OBJECT
private slots:
    // Kα read as 4 (no Kα exceeds 1): the count, its check and the conclusions say 不合格.
    void kalphaAboveOne()
    {
        DesignData d = NamedDesign(QStringLiteral("guide_example"));
        d.s4.Kalpha = QStringLiteral("4");
        ReportWindow *report = openReport(typeDesign(d));
        QVERIFY(report);
        const QString shown = report->Text->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("校核：Kα = 4 > 1，不合格：包角修正系数Kα不大于1")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("校核：z = 1 根，由不合格的系数算得，不合格")));
        // The conclusions are a table: each name and value in a cell of its own.
        QVERIFY(shown.contains(QRegularExpression(QStringLiteral("V带\\s+A-1600，1根（不合格）"))));
        QVERIFY(shown.contains(QRegularExpression(QStringLiteral("V带根数 z\\s+1根（不合格）"))));
        QVERIFY(!shown.contains(QStringLiteral("根 < 8 根，合格")));
        const QStringList broken = FalseRelations(report->report());
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    }

    // The small pulley of the worked example (dd1 = 112 mm) is solid: a typed ds decides whether
    // dd1 ≤ (2.5～3)ds holds; the spoked large pulley has no such check.
    void solidPulleyAgainstTypedShaft_data()
    {
        QTest::addColumn<QString>("ds");
        QTest::addColumn<QString>("check");
        QTest::newRow("48: within 2.5 ds") << "48"
                                           << "dd1 = 112 mm ≤ 2.5ds = 120 mm，满足";
        QTest::newRow("40: within 3 ds") << "40"
                                         << "2.5ds = 100 mm < dd1 = 112 mm ≤ 3ds = 120 mm，满足";
        QTest::newRow("35: above 3 ds") << "35"
                                        << "dd1 = 112 mm > 3ds = 105 mm，不满足，宜采用腹板式结构";
    }
    void solidPulleyAgainstTypedShaft()
    {
        QFETCH(QString, ds);
        QFETCH(QString, check);
        ReportWindow *report = openReport(typeDesign(NamedDesign(QStringLiteral("guide_example"))));
        QVERIFY(report);
        QVERIFY(!report->Text->toPlainText().contains(QStringLiteral("(2.5～3)ds")));
        EnterText(report->txtDs1, ds);
        EnterText(report->txtDs2, ds);
        const QString shown = report->Text->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("校核：实心式结构宜 dd1 ≤ (2.5～3)ds：ds = ") + ds + QStringLiteral(" mm，")
                                + check),
                 qPrintable(shown));
        QCOMPARE(shown.count(QStringLiteral("(2.5～3)ds")), 1);
        const QStringList broken = FalseRelations(report->report());
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestReportVerdicts)
#include "tst_report_verdicts.moc"
