// Random use of the design model without windows: a long run of typed texts, load choices and
// button presses, each followed by the checks a designer could make. The expectations are this
// test's own (its own limits and bookkeeping); it shares with the program only the reading of a
// number text. VBELT_CORE_RANDOM_ACTIONS sets the run's length (tools/core_random_soak.sh runs
// a million), VBELT_CORE_RANDOM_SEED its seed; a failure names both and the last actions.
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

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

QTEST_GUILESS_MAIN(TestCoreRandomUse)
#include "tst_core_random_use.moc"
