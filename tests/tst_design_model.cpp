// The design model's rules without any window: typed texts, choices and buttons as a designer
// gives them, and what the design then holds and what leads on.
#include <QtTest>

#include "core/design_model.h"
#include "core/design_session.h"

namespace {

using Input = DesignModel::Step1Input;

// One designer's action: "P=7.5" types a text (the box's whole text after the key), "load=载荷平稳"
// moves the focus to an option, "click" clicks the option, "Pc" presses 计算功率Pc, "next" 下一步.
struct Action
{
    QString name, text;
};

QList<Action> Parse(const QStringList &script)
{
    QList<Action> actions;
    for (const QString &step : script) {
        const qsizetype eq = step.indexOf(QLatin1Char('='));
        actions.append({eq < 0 ? step : step.left(eq), eq < 0 ? QString() : step.mid(eq + 1)});
    }
    return actions;
}

// Runs the script; returns the actions the model refused, in order ("n1", "Pc", …).
QStringList Run(DesignSession &s, const QStringList &script)
{
    static const QHash<QString, Input> inputs{{QStringLiteral("P"), Input::P},
                                              {QStringLiteral("n1"), Input::n1},
                                              {QStringLiteral("epsilon"), Input::epsilon},
                                              {QStringLiteral("n2"), Input::n2},
                                              {QStringLiteral("KA"), Input::KA}};
    QStringList refused;
    DesignModel &m = s.model();
    for (const Action &a : Parse(script)) {
        bool taken = true;
        if (inputs.contains(a.name))
            taken = m.type(inputs.value(a.name), a.text);
        else if (a.name == QLatin1String("load"))
            taken = m.chooseLoad(a.text);
        else if (a.name == QLatin1String("click"))
            taken = m.clickLoad();
        else if (a.name == QLatin1String("Pc"))
            taken = m.pcComputable() && m.computePc();
        else if (a.name == QLatin1String("next"))
            taken = m.step1Complete() && m.next();
        else
            qFatal("unknown action %s", qPrintable(a.name));
        if (!taken)
            refused << a.name;
    }
    return refused;
}

// Step 2's actions: "type=3" chooses the list's entry, "dd1=100" types, "dd2" presses 大轮直径,
// "enter=280" answers its entry dialog, "v" presses 带速V, "yes"/"no" answers the speed question.
// Returns what each press and answer gave, in order.
QStringList Run2(DesignSession &s, const QStringList &script)
{
    QStringList outcomes;
    DesignModel &m = s.model();
    for (const Action &a : Parse(script)) {
        if (a.name == QLatin1String("type")) {
            m.chooseBeltType(a.text.toInt());
        } else if (a.name == QLatin1String("dd1")) {
            if (!m.typeDd1(a.text))
                outcomes << QStringLiteral("dd1 refused");
        } else if (a.name == QLatin1String("dd2")) {
            if (!m.dd2Computable()) {
                outcomes << QStringLiteral("dd2 waits");
                continue;
            }
            const DesignModel::Dd2Proposal p = m.proposeDd2();
            outcomes << (p == DesignModel::Dd2Proposal::BelowMinimum ? QStringLiteral("below minimum")
                         : p == DesignModel::Dd2Proposal::Invalid    ? QStringLiteral("invalid")
                                                                     : QStringLiteral("proposed %1").arg(m.dd2Computed()));
        } else if (a.name == QLatin1String("enter")) {
            const DesignModel::Dd2Answer e = m.enterDd2(a.text);
            outcomes << (e == DesignModel::Dd2Answer::NotANumber    ? QStringLiteral("not a number")
                         : e == DesignModel::Dd2Answer::NotPositive ? QStringLiteral("asked again")
                                                                    : QStringLiteral("taken"));
        } else if (a.name == QLatin1String("v")) {
            if (!m.speedComputable()) {
                outcomes << QStringLiteral("v waits");
                continue;
            }
            const DesignModel::SpeedCheck c = m.computeSpeed();
            outcomes << (c == DesignModel::SpeedCheck::Invalid  ? QStringLiteral("invalid")
                         : c == DesignModel::SpeedCheck::Within ? QStringLiteral("within")
                                                                : QStringLiteral("ask"));
        } else if (a.name == QLatin1String("yes") || a.name == QLatin1String("no")) {
            m.answerSpeed(a.name == QLatin1String("yes"));
        } else {
            qFatal("unknown action %s", qPrintable(a.name));
        }
    }
    return outcomes;
}

// Step 3's actions: "a0=500", "Ld=1600" type; "α1" presses 包角α1; "yes"/"no" answers the angle question.
QStringList Run3(DesignSession &s, const QStringList &script)
{
    QStringList outcomes;
    DesignModel &m = s.model();
    for (const Action &a : Parse(script)) {
        if (a.name == QLatin1String("a0")) {
            m.typeA0(a.text);
        } else if (a.name == QLatin1String("Ld")) {
            m.typeLd(a.text);
        } else if (a.name == QStringLiteral("α1")) {
            if (!m.angleComputable()) {
                outcomes << QStringLiteral("α1 waits");
                continue;
            }
            switch (m.computeAngle()) {
            case DesignModel::AngleCheck::LengthRefused: outcomes << QStringLiteral("Ld refused"); break;
            case DesignModel::AngleCheck::Invalid: outcomes << QStringLiteral("invalid"); break;
            case DesignModel::AngleCheck::Refused: outcomes << QStringLiteral("back to dd1"); break;
            case DesignModel::AngleCheck::Ask: outcomes << QStringLiteral("ask"); break;
            case DesignModel::AngleCheck::Accepted: outcomes << QStringLiteral("accepted"); break;
            }
        } else if (a.name == QLatin1String("yes") || a.name == QLatin1String("no")) {
            m.answerAngle(a.name == QLatin1String("yes"));
        } else {
            qFatal("unknown action %s", qPrintable(a.name));
        }
    }
    return outcomes;
}

const QStringList kComplete{"P=7.5", "n1=1450", "epsilon=0.01", "n2=500", "load=载荷平稳", "KA=1.2", "Pc"};

}  // namespace

class TestDesignModel : public QObject
{
    Q_OBJECT
private slots:
    void step1Inputs_data();
    void step1Inputs();
    void step1Progress_data();
    void step1Progress();
    void step2Rules_data();
    void step2Rules();
    void step3Rules_data();
    void step3Rules();
    void resetForgetsTheTexts();
};

void TestDesignModel::step1Inputs_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<float>("P");
    QTest::addColumn<float>("n1");
    QTest::addColumn<float>("KA");
    QTest::addColumn<QString>("load");

    QTest::newRow("typed as given") << kComplete << QStringList() << 7.5f << 1450.f << 1.2f << "载荷平稳";
    // A bare "0" is refused and the value before it kept; "0." or "00" is a number like any.
    QTest::newRow("P 0 keeps 7.5") << (kComplete + QStringList{"P=0"}) << QStringList{"P"} << 7.5f << 1450.f << 1.2f
                                   << "载荷平稳";
    QTest::newRow("n1 0 keeps 1450") << (kComplete + QStringList{"n1=0"}) << QStringList{"n1"} << 7.5f << 1450.f << 1.2f
                                     << "载荷平稳";
    QTest::newRow("P 0. is taken") << (kComplete + QStringList{"P=0."}) << QStringList() << 0.f << 1450.f << 1.2f
                                   << "载荷平稳";
    QTest::newRow("P emptied is 0") << (kComplete + QStringList{"P="}) << QStringList() << 0.f << 1450.f << 1.2f
                                    << "载荷平稳";
    // KA from 1 to 1.8 as the stored real; outside it the one before stays.
    QTest::newRow("KA 1.8 taken") << (kComplete + QStringList{"KA=1.8"}) << QStringList() << 7.5f << 1450.f << 1.8f
                                  << "载荷平稳";
    QTest::newRow("KA 1.81 refused") << (kComplete + QStringList{"KA=1.81"}) << QStringList{"KA"} << 7.5f << 1450.f << 1.2f
                                     << "载荷平稳";
    QTest::newRow("KA 0.9 refused") << (kComplete + QStringList{"KA=0.9"}) << QStringList{"KA"} << 7.5f << 1450.f << 1.2f
                                    << "载荷平稳";
    QTest::newRow("KA emptied") << (kComplete + QStringList{"KA="}) << QStringList{} << 7.5f << 1450.f << 0.f << "载荷平稳";
    // With ε above 0.02 no option is recorded and no button does anything.
    QTest::newRow("ε refused holds the load") << QStringList{"P=7.5", "epsilon=0.03", "load=载荷平稳", "click", "KA=1.2"}
                                              << QStringList{"load", "click"} << 7.5f << 0.f << 1.2f << "";
    QTest::newRow("ε refused holds Pc") << QStringList{"P=7.5",  "n1=1450",       "n2=500", "load=载荷平稳",
                                                       "KA=1.2", "epsilon=0.021", "Pc"}
                                        << QStringList{"Pc"} << 7.5f << 1450.f << 1.2f << "载荷平稳";
    QTest::newRow("unknown load refused") << QStringList{"load=载荷平稳", "load=载荷很大"} << QStringList{"load"} << 0.f
                                          << 0.f << 0.f << "载荷平稳";
    QTest::newRow("ε 0.02 passes") << QStringList{"epsilon=0.02", "load=载荷变化较小"} << QStringList() << 0.f << 0.f << 0.f
                                   << "载荷变化较小";
}

void TestDesignModel::step1Inputs()
{
    QFETCH(QStringList, script);
    QFETCH(QStringList, refused);
    DesignSession s;
    QCOMPARE(Run(s, script), refused);
    QTEST(s.record().P, "P");
    QTEST(s.record().n1, "n1");
    QTEST(s.record().KA, "KA");
    QTEST(s.record().loadType, "load");
}

void TestDesignModel::step1Progress_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<bool>("pcComputable");
    QTest::addColumn<bool>("complete");  // 下一步 leads on
    QTest::addColumn<bool>("changed");   // step 1 changed since its list was carried on

    QTest::newRow("nothing typed") << QStringList() << false << false << false;
    QTest::newRow("KA alone") << QStringList{"KA=1.2"} << true << false << true;
    QTest::newRow("completed") << kComplete << true << true << true;
    QTest::newRow("Pc waits for KA") << QStringList{"P=7.5", "n1=1450", "n2=500"} << false << false << true;
    QTest::newRow("Pc waits for a valid KA") << QStringList{"P=7.5", "KA=2"} << false << false << true;
    QTest::newRow("Pc waits while n2 is 0") << QStringList{"n2=0", "KA=1.2"} << false << false << true;
    QTest::newRow("n2 0 corrected") << QStringList{"n2=0", "KA=1.2", "n2=500"} << true << false << true;
    // Any edit after Pc asks for Pc again; so does an option taking the focus.
    for (const char *edit : {"P=7", "n1=960", "epsilon=0.02", "n2=400", "KA=1.3", "load=载荷变化很大"})
        QTest::addRow("%s after Pc", edit) << (kComplete + QStringList{QString::fromUtf8(edit)}) << true << false << true;
    QTest::newRow("Pc again") << (kComplete + QStringList{"KA=1.3", "Pc"}) << true << true << true;
    QTest::newRow("a click keeps Pc") << (kComplete + QStringList{"click"}) << true << true << true;
    QTest::newRow("next takes the speeds") << (kComplete + QStringList{"next"}) << true << true << true;
}

void TestDesignModel::step1Progress()
{
    QFETCH(QStringList, script);
    DesignSession s;
    Run(s, script);
    QTEST(s.model().pcComputable(), "pcComputable");
    QTEST(s.model().step1Complete(), "complete");
    QTEST(s.isChanged(1), "changed");
    if (s.model().step1Complete()) {
        QCOMPARE(s.record().Pc, s.record().P * s.record().KA);
        QVERIFY(s.listThrough(1).contains(QStringLiteral("计算功率Pc=")));
    }
}

void TestDesignModel::step2Rules_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("outcomes");
    QTest::addColumn<int>("leadsOn");  // bits: 1 大轮直径, 2 带速V, 4 下一步
    QTest::addColumn<float>("dd1");
    QTest::addColumn<float>("dd2");

    const QStringList a100{"type=3", "dd1=100"};
    QTest::newRow("no type, no dd1") << QStringList() << QStringList() << 0 << 0.f << 0.f;
    QTest::newRow("dd1 typed") << a100 << QStringList() << 1 << 100.f << 0.f;
    QTest::newRow("dd1 0 holds 大轮直径") << (a100 + QStringList{"dd1=0", "dd2"}) << QStringList{"dd1 refused", "dd2 waits"}
                                          << 0 << 100.f << 0.f;
    QTest::newRow("below the type's minimum")
        << QStringList{"type=3", "dd1=71", "dd2"} << QStringList{"below minimum"} << 0 << 71.f << 0.f;
    QTest::newRow("at the minimum") << QStringList{"type=3", "dd1=75", "dd2"} << QStringList{"proposed 215.32"} << 1 << 75.f
                                    << 0.f;
    QTest::newRow("proposed and taken") << (a100 + QStringList{"dd2", "enter=280"}) << QStringList{"proposed 287.1", "taken"}
                                        << 3 << 100.f << 280.f;
    QTest::newRow("0 asked again") << (a100 + QStringList{"dd2", "enter=0", "v"})
                                   << QStringList{"proposed 287.1", "asked again", "v waits"} << 1 << 100.f << 0.f;
    QTest::newRow("words are no answer") << (a100 + QStringList{"dd2", "enter=two"})
                                         << QStringList{"proposed 287.1", "not a number"} << 1 << 100.f << 0.f;
    QTest::newRow("speed within") << (a100 + QStringList{"dd2", "enter=280", "v"})
                                  << QStringList{"proposed 287.1", "taken", "within"} << 7 << 100.f << 280.f;
    // 500 mm at 1450 r/min runs at 37.96 m/s: the designer decides.
    const QStringList fast{"type=3", "dd1=500", "dd2", "enter=1400", "v"};
    QTest::newRow("speed outside, accepted")
        << (fast + QStringList{"yes"}) << QStringList{"proposed 1435.5", "taken", "ask"} << 7 << 500.f << 1400.f;
    QTest::newRow("speed outside, back to dd1")
        << (fast + QStringList{"no"}) << QStringList{"proposed 1435.5", "taken", "ask"} << 0 << 500.f << 1400.f;
    // Each edit upstream makes what follows it stale.
    QTest::newRow("type changed") << (a100 + QStringList{"dd2", "enter=280", "v", "type=4"})
                                  << QStringList{"proposed 287.1", "taken", "within"} << 0 << 100.f << 280.f;
    QTest::newRow("dd1 changed") << (a100 + QStringList{"dd2", "enter=280", "v", "dd1=112"})
                                 << QStringList{"proposed 287.1", "taken", "within"} << 1 << 112.f << 280.f;
    QTest::newRow("dd2 again") << (a100 + QStringList{"dd2", "enter=280", "v", "dd2", "enter=250"})
                               << QStringList{"proposed 287.1", "taken", "within", "proposed 287.1", "taken"} << 3 << 100.f
                               << 250.f;
}

void TestDesignModel::step2Rules()
{
    QFETCH(QStringList, script);
    DesignSession s;
    Run(s, QStringList{"P=7.5", "n1=1450", "epsilon=0.01", "n2=500", "load=载荷平稳", "KA=1.2", "Pc", "next"});
    QTEST(Run2(s, script), "outcomes");
    const DesignModel &m = s.model();
    QTEST((m.dd2Computable() ? 1 : 0) | (m.speedComputable() ? 2 : 0) | (m.step2Complete() ? 4 : 0), "leadsOn");
    QTEST(s.record().dd1, "dd1");
    QTEST(s.record().dd2, "dd2");
    if (m.step2Complete()) {
        QVERIFY(s.segment(2).contains(QStringLiteral("带速V=")));
        QCOMPARE(s.record().speedAcceptedOutsideRange, s.record().v > 25);
    }
}

void TestDesignModel::step3Rules_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("outcomes");
    QTest::addColumn<QString>("Ld0");  // as shown
    QTest::addColumn<QString>("a");    // as shown
    QTest::addColumn<int>("leadsOn");  // bits: 1 Ld open, 2 包角α1, 4 下一步

    QTest::newRow("nothing typed") << QStringList() << QStringList() << ""
                                   << "" << 0;
    QTest::newRow("a0 gives Ld'") << QStringList{"a0=500"} << QStringList() << "1613.1"
                                  << "" << 1;
    QTest::newRow("Ld gives a") << QStringList{"a0=500", "Ld=1600"} << QStringList() << "1613.1"
                                << "493" << 3;
    QTest::newRow("accepted") << QStringList{"a0=500", "Ld=1600", "α1"} << QStringList{"accepted"} << "1613.1"
                              << "493" << 7;
    // Each result follows its own input only: a later a0 leaves a as it was.
    QTest::newRow("later a0 keeps a") << QStringList{"a0=500", "Ld=1600", "α1", "a0=600"} << QStringList{"accepted"}
                                      << "1810.4"
                                      << "493" << 3;
    QTest::newRow("a0 0 empties all") << QStringList{"a0=500", "Ld=1600", "α1", "a0=0", "α1"}
                                      << QStringList{"accepted", "α1 waits"} << ""
                                      << "" << 0;
    QTest::newRow("Ld emptied") << QStringList{"a0=500", "Ld=1600", "Ld="} << QStringList() << "1613.1"
                                << "" << 1;
    QTest::newRow("Ld far below Ld'") << QStringList{"a0=500", "Ld=100", "α1"} << QStringList{"Ld refused"} << "1613.1"
                                      << "-257" << 3;
    QTest::newRow("below 120° asked, yes") << QStringList{"a0=150", "Ld=900", "α1", "yes"} << QStringList{"ask"} << "950.9"
                                           << "125" << 7;
    QTest::newRow("below 120° asked, no") << QStringList{"a0=150", "Ld=900", "α1", "no"} << QStringList{"ask"} << "950.9"
                                          << "125" << 3;
    QTest::newRow("below 90° back to dd1") << QStringList{"a0=100", "Ld=850", "α1"} << QStringList{"back to dd1"} << "877.9"
                                           << "86" << 3;
}

void TestDesignModel::step3Rules()
{
    QFETCH(QStringList, script);
    DesignSession s;
    Run(s, QStringList{"P=7.5", "n1=1450", "epsilon=0.01", "n2=500", "load=载荷平稳", "KA=1.2", "Pc", "next"});
    Run2(s, QStringList{"type=3", "dd1=100", "dd2", "enter=280", "v"});
    QVERIFY(s.model().step2Complete());
    QTEST(Run3(s, script), "outcomes");
    const DesignModel &m = s.model();
    QTEST(m.Ld0Shown(), "Ld0");
    QTEST(m.aShown(), "a");
    QTEST((m.LdOpen() ? 1 : 0) | (m.angleComputable() ? 2 : 0) | (m.step3Complete() ? 4 : 0), "leadsOn");
    if (m.step3Complete())
        QCOMPARE(s.record().angleAcceptedOutsideRange, s.record().alpha1 < 120);
}

void TestDesignModel::resetForgetsTheTexts()
{
    DesignSession s;
    Run(s, kComplete);
    s.reset();
    for (Input input : {Input::P, Input::n1, Input::epsilon, Input::n2, Input::KA})
        QVERIFY(s.model().text(input).isEmpty());
    QVERIFY(!s.model().step1Complete());
    QVERIFY(!s.model().pcComputable());
}

QTEST_GUILESS_MAIN(TestDesignModel)
#include "tst_design_model.moc"
