#include <QTest>
#include <cfloat>

#include "core/design_math.h"
#include "core/number_text.h"

// The formulas of the five steps on their own: rounding, order of evaluation, thresholds and the
// computations that must be refused.
class TestDesignMath : public QObject
{
    Q_OBJECT
private slots:
    void structureRule_data()
    {
        QTest::addColumn<double>("d");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("spokes");  // -1: the count is kept
        QTest::newRow("200 is solid") << 200.0 << "实心式结构" << -1;
        QTest::newRow("just above 200 is a web") << 200.5 << "腹板式结构" << -1;
        QTest::newRow("300 is a web") << 300.0 << "腹板式结构" << -1;
        QTest::newRow("just above 300 is spoked") << 300.5 << "轮辐式结构" << 4;
        QTest::newRow("500 has 4 spokes") << 500.0 << "轮辐式结构" << 4;
        QTest::newRow("just above 500 has 6") << 500.5 << "轮辐式结构" << 6;
        QTest::newRow("1600 has 6 spokes") << 1600.0 << "轮辐式结构" << 6;
        QTest::newRow("1600.5 has 8") << double(1600.5f) << "轮辐式结构" << 8;
        QTest::newRow("small") << 20.0 << "实心式结构" << -1;
    }
    void structureRule()
    {
        QFETCH(double, d);
        QFETCH(QString, text);
        QFETCH(int, spokes);
        const PulleyChoice s = StructureFor(d);
        QCOMPARE(StructureText(s.structure), text);
        QCOMPARE(s.spokes.has_value(), spokes >= 0);
        if (spokes >= 0)
            QCOMPARE(int(*s.spokes), spokes);
    }

    void beltTypes()
    {
        const char *names[] = {"Y型", "Z型", "A型", "B型", "C型", "D型", "E型"};
        const int minima[] = {20, 50, 75, 125, 200, 355, 500};
        const float masses[] = {0.04f, 0.06f, 0.1f, 0.17f, 0.3f, 0.6f, 0.87f};
        QCOMPARE(BeltTypeCount(), 7);
        for (int i = 0; i < BeltTypeCount(); ++i) {
            QCOMPARE(BeltTypeAt(i).name, QString::fromUtf8(names[i]));
            QCOMPARE(int(BeltTypeAt(i).ddMin), minima[i]);
            QCOMPARE(BeltTypeAt(i).q, masses[i]);
        }
    }

    void workedValues()
    {
        QCOMPARE(RealText(CalculatedPower(2.2f, 1.5f)), QStringLiteral("3.3"));
        QCOMPARE(RealText(CalculatedPower(7.5f, 1.2f)), QStringLiteral("9"));
        QCOMPARE(*ProposedDd2(0.02f, 100, 1450, 500), 284.2f);
        QCOMPARE(*ProposedDd2(0.01f, 100, 1440, 500), 285.12f);
        QCOMPARE(*BeltSpeed(100, 1450), 7.59f);
        QCOMPARE(*BeltSpeed(100, 1440), 7.54f);
        QCOMPARE(DoubleText(A0LowerBound(22.4f, 63)), QStringLiteral("59.7799997329712"));
        QCOMPARE(RealText(*A0UpperBound(22.4f, 63)), QStringLiteral("170.8"));
        QCOMPARE(Format2(*InitialDatumLength(100, 280, 500)), QStringLiteral("1613.1"));
        QCOMPARE(*CentreDistance(1600, 1613.1f, 500), 493.0);
        QCOMPARE(*WrapAngle(100, 280, 493), 159.08f);
        QCOMPARE(*WrapAngle(100, 280, 750), 166.25f);
        QCOMPARE(*BeltCount(8.8f, 1.92f, 0.17f, 0.95f, 0.99f), 5.0f);
        QCOMPARE(*InitialTension(0.1f, 7.54f, 0.95f, 8.8f, 5), 196.11f);
        QCOMPARE(*ShaftLoad(5, 196.11f, 166.25f), 1947.0f);
        QCOMPARE(Format2(*TransmissionRatio(1450, 500)), QStringLiteral("2.9"));
    }

    void centreDistanceRounding_data()
    {
        QTest::addColumn<float>("Ld");
        QTest::addColumn<float>("Ld0");
        QTest::addColumn<float>("a0");
        QTest::addColumn<double>("a");
        QTest::newRow("half rounds up") << 1600.0f << 1613.0f << 500.0f << 494.0;  // 493.5
        QTest::newRow("below half") << 1600.0f << 1613.02f << 500.0f << 493.0;     // 493.49
        // A negative distance is rounded to the nearest whole number too, not towards zero.
        QTest::newRow("negative, nearest") << 100.0f << 1613.1f << 500.0f << -257.0;  // -256.55
        QTest::newRow("negative, -270.9") << 200.0f << 1941.81f << 600.0f << -271.0;  // -270.905
        QTest::newRow("zero band") << 8697.0f << 8698.9f << 1.0f << 0.0;
    }
    void centreDistanceRounding()
    {
        QFETCH(float, Ld);
        QFETCH(float, Ld0);
        QFETCH(float, a0);
        QFETCH(double, a);
        QCOMPARE(*CentreDistance(Ld, Ld0, a0), a);
    }

    // A whole quotient still gains one belt; the truncation is towards zero.
    void beltCount_data()
    {
        QTest::addColumn<float>("Pc");
        QTest::addColumn<float>("P1");
        QTest::addColumn<float>("dP1");
        QTest::addColumn<float>("Ka");
        QTest::addColumn<float>("KL");
        QTest::addColumn<float>("z");
        QTest::newRow("exactly 4 gives 5") << 8.0f << 2.0f << 0.0f << 1.0f << 1.0f << 5.0f;
        QTest::newRow("4.48 gives 5") << 8.8f << 1.92f << 0.17f << 0.95f << 0.99f << 5.0f;
        QTest::newRow("below 1 gives 1") << 0.5f << 2.0f << 0.0f << 1.0f << 1.0f << 1.0f;
    }
    void beltCount()
    {
        QFETCH(float, Pc);
        QFETCH(float, P1);
        QFETCH(float, dP1);
        QFETCH(float, Ka);
        QFETCH(float, KL);
        QFETCH(float, z);
        QCOMPARE(*BeltCount(Pc, P1, dP1, Ka, KL), z);
    }

    void refusedComputations()
    {
        QVERIFY(!ProposedDd2(0.01f, 100, 1450, 0));
        QVERIFY(!WrapAngle(100, 280, 0));
        QVERIFY(!BeltCount(8, 0, 0, 1, 1));
        QVERIFY(!BeltCount(8, 2, 0, 0, 1));
        QVERIFY(!BeltCount(8, 2, 0, 1, 0));
        QVERIFY(!BeltCount(FLT_MAX, 1e-3f, 0, 1e-3f, 1e-3f));
        QVERIFY(!InitialTension(0.1f, 0, 0.95f, 8.8f, 5));
        QVERIFY(!InitialTension(0.1f, 7.54f, 0, 8.8f, 5));
        QVERIFY(!InitialTension(0.1f, 7.54f, 0.95f, 8.8f, 0));
        QVERIFY(!ShaftLoad(FLT_MAX, FLT_MAX, 90));
        QVERIFY(!TransmissionRatio(1450, 0));
        QVERIFY(!Interpolate(100, 100, 1, 2, 3));
    }

    void interpolation_data()
    {
        QTest::addColumn<float>("xu");
        QTest::addColumn<float>("xl");
        QTest::addColumn<float>("x");
        QTest::addColumn<QString>("shown");
        QTest::newRow("between") << 100.0f << 90.0f << 95.0f << "1.035";
        QTest::newRow("at the upper point") << 100.0f << 90.0f << 100.0f << "1.14";
        QTest::newRow("extrapolated") << 100.0f << 90.0f << 110.0f << "1.35";
    }
    void interpolation()
    {
        QFETCH(float, xu);
        QFETCH(float, xl);
        QFETCH(float, x);
        QFETCH(QString, shown);
        QCOMPARE(RealText(*Interpolate(xu, xl, 1.14f, 0.93f, x)), shown);
        QCOMPARE(RealText(*Interpolate(xl, xu, 0.93f, 1.14f, x)), shown);  // points swapped
    }
};

QTEST_APPLESS_MAIN(TestDesignMath)
#include "tst_design_math.moc"
