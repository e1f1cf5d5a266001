// Random use of the design model without windows: a long run of typed texts, choices and
// button presses, each followed by the checks a designer could make. The expectations are this
// test's own (its own limits and bookkeeping); it shares with the program only the reading of a
// number text. VBELT_CORE_RANDOM_ACTIONS sets the run's length (tools/core_random_soak.sh runs
// a million), VBELT_CORE_RANDOM_SEED its seed; a failure names both and the last actions.
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <iterator>
#include <memory>

#include "core/design_model.h"
#include "core/design_session.h"
#include "core/number_text.h"

namespace {

using Input = DesignModel::Step1Input;

const Input kInputs[] = {Input::P, Input::n1, Input::epsilon, Input::n2, Input::KA};
const char *const kInputNames[] = {"P", "n1", "ε", "n2", "KA"};
const char *const kLoads[] = {"载荷平稳", "载荷变化较小", "载荷变化较大", "载荷变化很大"};

// Texts a box takes (digits and one point, at most eight characters), the telling ones more often.
QString RandomText(QRandomGenerator &random)
{
    static const char *const telling[] = {"",    "0",    "0.",   ".",    "00",   "1",     "1.8",  "1.81",     "0.99",
                                          "1.2", "0.02", ".021", ".01",  "7.5",  "1450",  "500",  "99999999", "1.",
                                          ".5",  "2",    "0.0",  "1.80", "1.79", "0.019", "3.14", "960"};
    if (random.bounded(3) != 0)
        return QString::fromLatin1(telling[random.bounded(int(std::size(telling)))]);
    QString text;
    const int length = random.bounded(1, 9);
    const int point = random.bounded(length + 2);
    for (int i = 0; i < length; ++i)
        text += i == point ? QLatin1Char('.') : QChar(u'0' + random.bounded(10));
    return text;
}

float Read(const QString &text) { return static_cast<float>(LeadingValue(text)); }

// What the design must hold, kept by this test from the actions alone.
struct Expected
{
    QString texts[5];
    float P = 0, n1 = 0, n2 = 0, epsilon = 0, KA = 0;
    QString load;
    bool complete = false;

    bool kaValid() const
    {
        const QString &ka = texts[int(Input::KA)];
        return !ka.isEmpty() && Read(ka) >= 1.0f && Read(ka) <= 1.8f;
    }
    bool epsilonHolds() const { return epsilon > 0.02f; }
    bool pcComputable() const
    {
        for (Input i : {Input::P, Input::n1, Input::n2})
            if (texts[int(i)] == QLatin1String("0"))
                return false;
        return kaValid();
    }
};

}  // namespace

class TestCoreRandomUse : public QObject
{
    Q_OBJECT
private slots:
    void randomUseKeepsTheRules();
    void step2RandomUseKeepsTheRules();
};

void TestCoreRandomUse::randomUseKeepsTheRules()
{
    bool ok = false;
    qint64 actions = qEnvironmentVariableIntValue("VBELT_CORE_RANDOM_ACTIONS", &ok);
    if (!ok || actions <= 0)
        actions = 200000;
    quint32 seed = quint32(qEnvironmentVariable("VBELT_CORE_RANDOM_SEED").toULong(&ok));
    if (!ok)
        seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);

    DesignSession session;
    Expected e;
    QStringList recent;
    auto fail = [&](const QString &why) {
        QFAIL(qPrintable(
            QStringLiteral("%1\nseed %2, after these actions:\n%3").arg(why).arg(seed).arg(recent.join(QLatin1Char('\n')))));
    };
    for (qint64 n = 0; n < actions; ++n) {
        DesignModel &m = session.model();
        QString action;
        const int kind = random.bounded(10);
        if (kind < 6) {
            const int i = random.bounded(5);
            const QString text = RandomText(random);
            action = QStringLiteral("%1 = \"%2\"").arg(QString::fromUtf8(kInputNames[i]), text);
            const bool taken = m.type(kInputs[i], text);
            e.texts[i] = text;
            e.complete = false;
            bool expectTaken = true;
            if (kInputs[i] == Input::KA) {
                expectTaken = text.isEmpty() || e.kaValid();
                if (expectTaken)
                    e.KA = Read(text);
            } else if (kInputs[i] == Input::epsilon) {
                e.epsilon = Read(text);
            } else {
                expectTaken = text != QLatin1String("0");
                if (expectTaken)
                    (kInputs[i] == Input::P ? e.P : kInputs[i] == Input::n1 ? e.n1 : e.n2) = Read(text);
            }
            if (taken != expectTaken)
                return fail(action + (taken ? QStringLiteral(" was taken") : QStringLiteral(" was refused")));
        } else if (kind < 8) {
            const QString load = QString::fromUtf8(kLoads[random.bounded(4)]);
            action = QStringLiteral("focus on ") + load;
            if (m.chooseLoad(load) == e.epsilonHolds())
                return fail(action + QStringLiteral(": ε ") + QString::number(e.epsilon));
            if (!e.epsilonHolds()) {
                e.load = load;
                e.complete = false;
            }
        } else if (kind < 9) {
            action = QStringLiteral("计算功率Pc");
            if (m.pcComputable() != e.pcComputable())
                return fail(action + QStringLiteral(": the button's state"));
            if (e.pcComputable()) {
                if (m.computePc() == e.epsilonHolds())
                    return fail(action + QStringLiteral(" with ε ") + QString::number(e.epsilon));
                e.complete = e.complete || !e.epsilonHolds();
            }
        } else {
            action = QStringLiteral("下一步");
            if (m.step1Complete() != e.complete)
                return fail(action + QStringLiteral(": whether it leads on"));
            if (e.complete) {
                if (!m.next())
                    return fail(action + QStringLiteral(" refused"));
                e.n1 = Read(e.texts[int(Input::n1)]);
                e.n2 = Read(e.texts[int(Input::n2)]);
            }
        }
        recent.append(action);
        if (recent.size() > 12)
            recent.removeFirst();

        const DesignRecord &r = session.record();
        if (r.P != e.P || r.n1 != e.n1 || r.n2 != e.n2 || r.KA != e.KA || r.loadType != e.load)
            return fail(QStringLiteral("the record holds P %1, n1 %2, n2 %3, KA %4, load %5")
                            .arg(r.P)
                            .arg(r.n1)
                            .arg(r.n2)
                            .arg(r.KA)
                            .arg(r.loadType));
        // A refused factor never reaches the design.
        if (r.KA != 0 && !(r.KA >= 1.0f && r.KA <= 1.8f))
            return fail(QStringLiteral("KA %1 reached the record").arg(r.KA));
        if (m.step1Complete() != e.complete)
            return fail(QStringLiteral("下一步 leads on: %1").arg(m.step1Complete()));
        if (m.pcComputable() != e.pcComputable())
            return fail(QStringLiteral("计算功率Pc usable: %1").arg(m.pcComputable()));
        if (e.complete) {
            if (!std::isfinite(r.Pc))
                return fail(QStringLiteral("Pc is not finite"));
            const QString list = session.listThrough(1);
            if (list.contains(QLatin1String("inf")) || list.contains(QLatin1String("nan")))
                return fail(QStringLiteral("the list shows ") + list);
        }
    }
}

// Step 2 on designs whose step 1 is complete: belt types, dd1 texts, 大轮直径 with answers of its
// entry dialog, 带速V with answers to the speed question, in random order.
void TestCoreRandomUse::step2RandomUseKeepsTheRules()
{
    bool ok = false;
    qint64 actions = qEnvironmentVariableIntValue("VBELT_CORE_RANDOM_ACTIONS", &ok);
    if (!ok || actions <= 0)
        actions = 200000;
    quint32 seed = quint32(qEnvironmentVariable("VBELT_CORE_RANDOM_SEED").toULong(&ok));
    if (!ok)
        seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    // The smallest dd1 of Y, Z, A, B, C, D, E.
    const float minima[] = {20, 50, 75, 125, 200, 355, 500};
    const char *const answers[] = {"0", "", "-5", "280", "2.8e2", " 315 ", "abc", "1e40", "0.5", "1400", "90"};

    std::unique_ptr<DesignSession> session;
    int type = 0;
    float n1 = 0, n2 = 0, epsilon = 0, dd1 = 0;
    bool dd2Usable = false, vUsable = false, complete = false;
    QStringList recent;
    auto fail = [&](const QString &why) {
        QFAIL(qPrintable(
            QStringLiteral("%1\nseed %2, after these actions:\n%3").arg(why).arg(seed).arg(recent.join(QLatin1Char('\n')))));
    };
    for (qint64 n = 0; n < actions; ++n) {
        if (!session || random.bounded(200) == 0) {
            session = std::make_unique<DesignSession>();
            n1 = float(random.bounded(100, 3000));
            n2 = float(random.bounded(50, 3000));
            epsilon = float(random.bounded(3)) / 100;
            DesignModel &m = session->model();
            m.type(Input::P, QStringLiteral("7.5"));
            m.type(Input::n1, QString::number(n1));
            m.type(Input::epsilon, QString::number(epsilon));
            m.type(Input::n2, QString::number(n2));
            m.chooseLoad(QString::fromUtf8(kLoads[0]));
            m.type(Input::KA, QStringLiteral("1.2"));
            if (!m.computePc() || !m.next())
                return fail(QStringLiteral("step 1 did not complete"));
            m.chooseBeltType(0);
            type = 0;
            dd1 = 0;
            dd2Usable = vUsable = complete = false;
            recent = {QStringLiteral("new design: n1 %1, n2 %2, ε %3").arg(n1).arg(n2).arg(epsilon)};
        }
        DesignModel &m = session->model();
        const DesignRecord &r = session->record();
        QString action;
        const int kind = random.bounded(6);
        if (kind == 0) {
            type = random.bounded(8);
            action = QStringLiteral("type entry %1").arg(type);
            m.chooseBeltType(type);
            dd2Usable = vUsable = complete = false;
        } else if (kind == 1) {
            // The dd1 box shows only once a type is chosen.
            if (type == 0)
                continue;
            const QString text = random.bounded(4) == 0 ? QStringLiteral("0") : QString::number(random.bounded(10, 1200));
            action = QStringLiteral("dd1 = \"%1\"").arg(text);
            const bool taken = m.typeDd1(text);
            if (taken == (text == QLatin1String("0")))
                return fail(action + QStringLiteral(": taken %1").arg(taken));
            if (taken)
                dd1 = Read(text);
            dd2Usable = taken;
            vUsable = complete = false;
        } else if (kind == 2) {
            action = QStringLiteral("大轮直径");
            if (m.dd2Computable() != dd2Usable)
                return fail(action + QStringLiteral(": usable %1").arg(m.dd2Computable()));
            if (!dd2Usable)
                continue;
            const DesignModel::Dd2Proposal p = m.proposeDd2();
            const bool below = type > 0 && dd1 < minima[type - 1];
            if ((p == DesignModel::Dd2Proposal::BelowMinimum) != below)
                return fail(action + QStringLiteral(": below the minimum of entry %1 or not").arg(type));
            if (below) {
                dd2Usable = vUsable = complete = false;
            } else if (p == DesignModel::Dd2Proposal::Proposed) {
                const double proposed = (1.0 - epsilon) * dd1 * n1 / n2;
                // Rounded to two decimals and stored as a real.
                if (std::abs(m.dd2Computed() - proposed) > 0.0051 + std::abs(proposed) * 1e-6)
                    return fail(action + QStringLiteral(": proposed %1, not %2").arg(m.dd2Computed()).arg(proposed));
                const QString answer = QString::fromLatin1(answers[random.bounded(int(std::size(answers)))]);
                action += QStringLiteral(", answered \"%1\"").arg(answer);
                const DesignModel::Dd2Answer a = m.enterDd2(answer);
                if (a == DesignModel::Dd2Answer::Taken) {
                    if (!(r.dd2 > 0) || !std::isfinite(r.dd2))
                        return fail(action + QStringLiteral(": dd2 %1 taken").arg(r.dd2));
                    vUsable = true;
                    complete = false;
                } else if (a == DesignModel::Dd2Answer::NotPositive && r.dd2 > 0 && m.dd2Entered() == answer) {
                    return fail(action + QStringLiteral(": a refused answer was kept"));
                }
            }
        } else if (kind == 3) {
            action = QStringLiteral("带速V");
            if (m.speedComputable() != vUsable)
                return fail(action + QStringLiteral(": usable %1").arg(m.speedComputable()));
            if (!vUsable)
                continue;
            const double v = double(dd1) * 3.1415926 * n1 / 60000;
            const DesignModel::SpeedCheck c = m.computeSpeed();
            const bool nearEdge = std::abs(v - 5) < 0.01 || std::abs(v - 25) < 0.01;
            if (!nearEdge && c != DesignModel::SpeedCheck::Invalid
                && (c == DesignModel::SpeedCheck::Within) != (v >= 5 && v <= 25))
                return fail(action + QStringLiteral(": %1 m/s").arg(v));
            if (c == DesignModel::SpeedCheck::Within) {
                complete = true;
                if (r.speedAcceptedOutsideRange)
                    return fail(action + QStringLiteral(": within, yet kept as accepted outside"));
            } else if (c == DesignModel::SpeedCheck::Ask) {
                const bool yes = random.bounded(2) == 0;
                action += yes ? QStringLiteral(", 是") : QStringLiteral(", 否");
                m.answerSpeed(yes);
                if (yes) {
                    complete = true;
                    if (!r.speedAcceptedOutsideRange)
                        return fail(action + QStringLiteral(": accepted, yet not kept so"));
                } else {
                    dd2Usable = vUsable = complete = false;
                }
            }
        } else if (kind == 4) {
            action = QStringLiteral("back from a later step to dd1");
            m.redoSmallPulley();
            dd2Usable = vUsable = complete = false;
        } else {
            action = QStringLiteral("step 1 changed and carried on");
            m.step2EarlierStepChanged();
            vUsable = complete = false;
        }
        recent.append(action);
        if (recent.size() > 12)
            recent.removeFirst();
        if (m.dd2Computable() != dd2Usable || m.speedComputable() != vUsable || m.step2Complete() != complete)
            return fail(QStringLiteral("leads on: 大轮直径 %1, 带速V %2, 下一步 %3")
                            .arg(m.dd2Computable())
                            .arg(m.speedComputable())
                            .arg(m.step2Complete()));
        if (r.dd1 != dd1)
            return fail(QStringLiteral("dd1 %1 in the record, typed %2").arg(r.dd1).arg(dd1));
        if (complete) {
            const QString segment = session->segment(2);
            if (segment.contains(QLatin1String("inf")) || segment.contains(QLatin1String("nan")))
                return fail(QStringLiteral("the list shows ") + segment);
        }
    }
}

QTEST_GUILESS_MAIN(TestCoreRandomUse)
#include "tst_core_random_use.moc"
