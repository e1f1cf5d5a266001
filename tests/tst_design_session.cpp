#include <QSignalSpy>
#include <QTest>

#include "core/design_limits.h"
#include "core/design_math.h"
#include "core/design_session.h"
#include "core/parameter_list.h"

// The design session without any window: the lists each step shows, the change flags under
// Next and Back, the hints, the limits and the pulley structures.
class TestDesignSession final : public QObject
{
    Q_OBJECT

    // A session whose five steps have each been completed once, with recognisable segments.
    static void CompleteAll(DesignSession &s)
    {
        s.completeStep(1, QStringLiteral("[1]"));
        for (int k = 2; k <= 5; ++k)
            s.completeStep(k, QStringLiteral("[%1]").arg(k));
    }
    static QList<bool> Flags(const DesignSession &s)
    {
        QList<bool> flags;
        for (int k = 1; k <= 5; ++k)
            flags.append(s.isChanged(k));
        return flags;
    }

private slots:
    void completeStepBuildsOnTheShownList()
    {
        DesignSession s;
        QSignalSpy changed(&s, &DesignSession::listChanged);
        s.completeStep(1, QStringLiteral("head\r\n"));
        s.completeStep(2, QStringLiteral("two\r\n"));
        QCOMPARE(s.listThrough(1), QStringLiteral("head\r\n"));
        QCOMPARE(s.listThrough(2), QStringLiteral("head\r\ntwo\r\n"));
        QCOMPARE(s.segment(1), QStringLiteral("head\r\n"));
        QCOMPARE(s.segment(2), QStringLiteral("two\r\n"));
        QCOMPARE(s.record().step2Report, QStringLiteral("two\r\n"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toInt(), 2);

        // A new head in step 1 stays there until a Next carries it: step 2 shows what it was given.
        s.completeStep(1, QStringLiteral("new head\r\n"));
        QCOMPARE(s.listThrough(2), QStringLiteral("head\r\ntwo\r\n"));
        // Completing step 2 again takes the head step 1 shows now.
        s.completeStep(2, QStringLiteral("two'\r\n"));
        QCOMPARE(s.listThrough(2), QStringLiteral("new head\r\ntwo'\r\n"));
    }

    void inheritListTakesThePreviousStepsList()
    {
        DesignSession s;
        s.completeStep(1, QStringLiteral("[1]"));
        s.completeStep(2, QStringLiteral("[2]"));
        QSignalSpy changed(&s, &DesignSession::listChanged);
        s.inheritList(3);
        QCOMPARE(s.listThrough(3), QStringLiteral("[1][2]"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 3);
    }

    // Next of step k with step k changed or not: what step k + 1 shows and which flags are set.
    // Step k has just been completed again ("'"), after every step had been completed once.
    void carry_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("nextList");
        QTest::addColumn<QList<bool>>("flags");
        const bool F = false, T = true;
        QTest::newRow("1 changed") << 1 << T << "[1]'[2]" << QList<bool>{T, T, T, T, F};
        QTest::newRow("2 changed") << 2 << T << "[1][2]'[3]" << QList<bool>{F, T, T, T, T};
        QTest::newRow("3 changed") << 3 << T << "[1][2][3]'[4]" << QList<bool>{F, F, T, T, T};
        QTest::newRow("4 changed") << 4 << T << "[1][2][3][4]'[5]" << QList<bool>{F, F, F, T, T};
        QTest::newRow("1 unchanged") << 1 << F << "[1][2]" << QList<bool>{F, F, F, F, F};
        QTest::newRow("2 unchanged") << 2 << F << "[1][2][3]" << QList<bool>{F, F, F, F, F};
        QTest::newRow("3 unchanged") << 3 << F << "[1][2][3][4]" << QList<bool>{F, F, F, F, F};
        QTest::newRow("4 unchanged") << 4 << F << "[1][2][3][4][5]" << QList<bool>{F, F, F, F, F};
    }
    void carry()
    {
        QFETCH(int, step);
        QFETCH(bool, changed);
        QFETCH(QString, nextList);
        QFETCH(QList<bool>, flags);

        DesignSession s;
        CompleteAll(s);
        s.completeStep(step, QStringLiteral("[%1]'").arg(step));
        DesignRecord r = s.record();
        r.step1Changed = r.step2Changed = r.step3Changed = r.step4Changed = r.step5Changed = false;
        s.setRecord(r);
        if (changed)
            s.markChanged(step);

        QSignalSpy shown(&s, &DesignSession::listChanged);
        QCOMPARE(s.carry(step), changed);
        QCOMPARE(s.listThrough(step + 1), nextList);
        QCOMPARE(Flags(s), flags);
        QCOMPARE(shown.count(), changed ? 1 : 0);
        if (changed)
            QCOMPARE(shown.at(0).at(0).toInt(), step + 1);
        // The carried list is the next step's base when it is completed again.
        s.completeStep(step + 1, QStringLiteral("+"));
        QCOMPARE(s.listThrough(step + 1), s.listThrough(step) + QStringLiteral("+"));
    }

    // Back of step k: step k − 1 counts as unchanged; step 5 only once its list is current.
    void back_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("step5Current");
        QTest::addColumn<QList<bool>>("flags");
        const bool F = false, T = true;
        QTest::newRow("2") << 2 << F << QList<bool>{F, T, T, T, T};
        QTest::newRow("3") << 3 << F << QList<bool>{T, F, T, T, T};
        QTest::newRow("4") << 4 << F << QList<bool>{T, T, F, T, T};
        QTest::newRow("5, list current") << 5 << T << QList<bool>{T, T, T, F, F};
        QTest::newRow("5, list not rebuilt") << 5 << F << QList<bool>{T, T, T, F, T};
    }
    void back()
    {
        QFETCH(int, step);
        QFETCH(bool, step5Current);
        QFETCH(QList<bool>, flags);
        DesignSession s;
        for (int k = 1; k <= 5; ++k)
            s.markChanged(k);
        if (step5Current)
            s.confirmStep5List();
        s.back(step);
        QCOMPARE(Flags(s), flags);
    }

    // Step 5's list is current from the structure button until step 4 carries a change into it.
    void step5ListCurrency()
    {
        DesignSession s;
        QVERIFY(!s.step5ListIsCurrent());
        s.confirmStep5List();
        QVERIFY(s.step5ListIsCurrent());
        QVERIFY(!s.carry(4));  // nothing changed: the list stays current
        QVERIFY(s.step5ListIsCurrent());
        s.markChanged(3);
        QVERIFY(s.carry(3));  // a change that reaches step 4 only
        QVERIFY(s.step5ListIsCurrent());
        QVERIFY(s.carry(4));
        QVERIFY(!s.step5ListIsCurrent());
        // Leaving step 5 now keeps it changed, so its next visit rebuilds the list.
        s.back(5);
        QVERIFY(s.isChanged(5));
    }

    void loadTypeReportsAChange()
    {
        DesignSession s;
        QVERIFY(s.setLoadType(QStringLiteral("载荷平稳")));
        QVERIFY(!s.setLoadType(QStringLiteral("载荷平稳")));
        QVERIFY(s.setLoadType(QStringLiteral("载荷变化很大")));
        QCOMPARE(s.record().loadType, QStringLiteral("载荷变化很大"));
    }

    void limits_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<float>("value");
        QTest::addColumn<bool>("passes");
        QTest::newRow("KA 0.99") << "KA" << 0.99f << false;
        QTest::newRow("KA 1") << "KA" << 1.0f << true;
        QTest::newRow("KA typed 1.8") << "KA" << 1.8f << true;
        QTest::newRow("KA 1.81") << "KA" << 1.81f << false;
        QTest::newRow("ε 0") << "epsilon" << 0.0f << true;
        QTest::newRow("ε typed 0.02") << "epsilon" << 0.02f << true;
        QTest::newRow("ε 0.021") << "epsilon" << 0.021f << false;
        QTest::newRow("v 4.99") << "v" << 4.99f << false;
        QTest::newRow("v 5") << "v" << 5.0f << true;
        QTest::newRow("v 25") << "v" << 25.0f << true;
        QTest::newRow("v 25.01") << "v" << 25.01f << false;
    }
    void limits()
    {
        QFETCH(QString, check);
        QFETCH(float, value);
        QFETCH(bool, passes);
        const bool result = check == QLatin1String("KA")        ? DesignLimits::KaWithinLimits(value)
                            : check == QLatin1String("epsilon") ? DesignLimits::SlipRateWithinLimit(value)
                                                                : DesignLimits::SpeedWithinAdvisedRange(value);
        QCOMPARE(result, passes);
    }

    void wrapAngleVerdict_data()
    {
        QTest::addColumn<float>("alpha1");
        QTest::addColumn<int>("verdict");
        using V = DesignLimits::AngleVerdict;
        QTest::newRow("89.99") << 89.99f << int(V::Refused);
        QTest::newRow("-5") << -5.0f << int(V::Refused);
        QTest::newRow("90") << 90.0f << int(V::Ask);
        QTest::newRow("119.99") << 119.99f << int(V::Ask);
        QTest::newRow("120") << 120.0f << int(V::Accepted);
        QTest::newRow("2726.7") << 2726.7f << int(V::Accepted);
    }
    void wrapAngleVerdict()
    {
        QFETCH(float, alpha1);
        QFETCH(int, verdict);
        QCOMPARE(int(DesignLimits::WrapAngleVerdict(alpha1)), verdict);
    }

    void smallPulleyMinimum()
    {
        DesignSession s;
        s.chooseBeltType(2);  // A
        QCOMPARE(s.record().beltTypeName, QStringLiteral("A型"));
        QCOMPARE(s.record().ddMin, qint16(75));
        QCOMPARE(s.record().q, 0.10f);
        QVERIFY(DesignLimits::SmallPulleyBelowMinimum(74.9f, s.record().ddMin));
        QVERIFY(!DesignLimits::SmallPulleyBelowMinimum(75.0f, s.record().ddMin));
    }

    // Each diameter decides its pulley's structure; a pulley without spokes keeps the last count.
    void diametersDecideTheStructures()
    {
        DesignSession s;
        s.setDd1(450);
        s.setDd2(1800);
        QCOMPARE(s.record().smallPulleyStructure, PulleyStructure::Spoked);
        QCOMPARE(s.record().Za1, qint16(4));
        QCOMPARE(s.record().Za2, qint16(8));
        s.setDd1(250);
        s.setDd2(150);
        QCOMPARE(s.record().smallPulleyStructure, PulleyStructure::Web);
        QCOMPARE(s.record().largePulleyStructure, PulleyStructure::Solid);
        QCOMPARE(s.record().Za1, qint16(4));
        QCOMPARE(s.record().Za2, qint16(8));
        QCOMPARE(SmallSpokeCaption(s.record()), QString());
        QCOMPARE(SmallPulleyCaption(s.record()), QStringLiteral("小带轮结构推荐使用腹板式结构"));
        s.setDd2(600);
        QCOMPARE(LargeSpokeCaption(s.record()), QStringLiteral("大带轮轮辐的数目Za2=6"));
        QCOMPARE(StructureText(PulleyStructure::None), QString());
    }

    void hints_data()
    {
        QTest::addColumn<float>("dd1");
        QTest::addColumn<float>("dd2");
        QTest::addColumn<float>("n1");
        QTest::addColumn<float>("n2");
        QTest::addColumn<QString>("a0Hint");
        QTest::addColumn<QString>("ratioHint");
        QTest::newRow("design") << 100.0f << 280.0f << 1450.0f << 400.0f << "a0应在[266,760]选取(mm)"
                                << "系统提示：传动比i=3.63";
        // A bound or ratio too large for a real is left out.
        QTest::newRow("huge") << 100.0f << 3e38f << 1450.0f << 0.0f << "a0应在[2.10000000384843E+38,]选取(mm)"
                              << "系统提示：传动比i=";
    }
    void hints()
    {
        QFETCH(float, dd1);
        QFETCH(float, dd2);
        QFETCH(float, n1);
        QFETCH(float, n2);
        QFETCH(QString, a0Hint);
        QFETCH(QString, ratioHint);
        DesignSession s;
        s.setDd1(dd1);
        s.setDd2(dd2);
        s.setN1(n1);
        s.setN2(n2);
        QCOMPARE(s.a0Hint(), a0Hint);
        QCOMPARE(s.ratioHint(), ratioHint);
    }
};

QTEST_APPLESS_MAIN(TestDesignSession)
#include "tst_design_session.moc"
