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
