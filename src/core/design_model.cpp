#include "core/design_model.h"

#include "core/design_limits.h"
#include "core/design_math.h"
#include "core/design_session.h"
#include "core/number_text.h"
#include "core/parameter_list.h"
#include "core/reference_data.h"

namespace {

float Value(const QString &text) { return static_cast<float>(LeadingValue(text)); }

bool IsRefusedZero(const QString &text) { return text == QLatin1String("0"); }

}  // namespace

void DesignModel::reset()
{
    for (QString &text : m_texts)
        text.clear();
    m_step1Complete = false;
    m_beltTypeEntry = 0;
    m_dd1Text.clear();
    m_dd2Entered.clear();
    m_dd2Computed = 0;
    m_dd2Computable = m_speedComputable = m_step2Complete = false;
    m_a0Text.clear();
    m_LdText.clear();
    m_Ld0Shown.clear();
    m_aShown.clear();
    m_shownBasis = {};
    m_LdOpen = m_angleComputable = m_step3Complete = false;
}

bool DesignModel::type(Step1Input input, const QString &text)
{
    m_texts[int(input)] = text;
    m_session.markChanged(1);
    m_step1Complete = false;
    switch (input) {
    case Step1Input::P:
    case Step1Input::n1:
    case Step1Input::n2: {
        if (IsRefusedZero(text))
            return false;
        const float value = Value(text);
        if (input == Step1Input::P)
            m_session.setP(value);
        else if (input == Step1Input::n1)
            m_session.setN1(value);
        else
            m_session.setN2(value);
        return true;
    }
    case Step1Input::epsilon: m_session.setEpsilon(Value(text)); return true;
    case Step1Input::KA: {
        const float KA = Value(text);
        if (!text.isEmpty() && !DesignLimits::KaWithinLimits(KA))
            return false;
        m_session.setKA(KA);
        return true;
    }
    }
    return true;
}

bool DesignModel::epsilonRefused() const { return !DesignLimits::SlipRateWithinLimit(m_session.record().epsilon); }

bool DesignModel::chooseLoad(const QString &caption)
{
    if (epsilonRefused() || !refdata::LoadCharacters().contains(caption))
        return false;
    if (m_session.setLoadType(caption))
        m_session.markChanged(1);
    m_step1Complete = false;
    return true;
}

bool DesignModel::clickLoad()
{
    if (epsilonRefused())
        return false;
    m_session.markChanged(1);
    return true;
}

bool DesignModel::pcComputable() const
{
    for (Step1Input input : {Step1Input::P, Step1Input::n1, Step1Input::n2})
        if (IsRefusedZero(text(input)))
            return false;
    const QString ka = text(Step1Input::KA);
    return !ka.isEmpty() && DesignLimits::KaWithinLimits(Value(ka));
}

bool DesignModel::computePc()
{
    if (epsilonRefused())
        return false;
    const DesignRecord &r = m_session.record();
    m_session.setPc(CalculatedPower(r.P, r.KA));
    m_session.completeStep(1, Step1List(m_session.record()));
    m_step1Complete = true;
    return true;
}

bool DesignModel::next()
{
    if (epsilonRefused())
        return false;
    m_session.setN1(Value(text(Step1Input::n1)));
    m_session.setN2(Value(text(Step1Input::n2)));
    return true;
}

void DesignModel::chooseBeltType(int entry)
{
    m_beltTypeEntry = entry;
    m_session.markChanged(2);
    if (entry > 0)
        m_session.chooseBeltType(entry - 1);
    m_dd2Computable = m_speedComputable = m_step2Complete = false;
}

bool DesignModel::typeDd1(const QString &text)
{
    m_dd1Text = text;
    const bool taken = !IsRefusedZero(text);
    if (taken)
        m_session.setDd1(Value(text));
    m_session.markChanged(2);
    // A refused "0" leaves dd1 at its older value, which the dd2 button must not take on.
    m_dd2Computable = taken;
    m_speedComputable = m_step2Complete = false;
    return taken;
}

void DesignModel::redoSmallPulley() { m_dd2Computable = m_speedComputable = m_step2Complete = false; }

void DesignModel::step2EarlierStepChanged() { m_speedComputable = m_step2Complete = false; }

DesignModel::Dd2Proposal DesignModel::proposeDd2()
{
    const DesignRecord &r = m_session.record();
    if (DesignLimits::SmallPulleyBelowMinimum(r.dd1, r.ddMin)) {
        redoSmallPulley();
        return Dd2Proposal::BelowMinimum;
    }
    const std::optional<float> proposed = ProposedDd2(r.epsilon, r.dd1, r.n1, r.n2);
    if (!proposed)
        return Dd2Proposal::Invalid;
    m_dd2Computed = *proposed;
    return Dd2Proposal::Proposed;
}

DesignModel::Dd2Answer DesignModel::enterDd2(const QString &text)
{
    float entered = 0;
    if (!ParseEnteredNumber(text, &entered))
        return Dd2Answer::NotANumber;
    // A diameter not above zero is refused as the other zero checks refuse.
    if (!(entered > 0))
        return Dd2Answer::NotPositive;
    m_session.setDd2(entered);
    m_dd2Entered = text;
    m_speedComputable = true;
    // A new dd2 is a change of step 2 like an edit: the list must be rebuilt by the speed button
    // and carried on by Next before a later step can use it.
    m_session.markChanged(2);
    m_step2Complete = false;
    return Dd2Answer::Taken;
}

DesignModel::SpeedCheck DesignModel::computeSpeed()
{
    const DesignRecord &r = m_session.record();
    const std::optional<float> v = BeltSpeed(r.dd1, r.n1);
    if (!v)
        return SpeedCheck::Invalid;
    m_session.setV(*v);
    if (!DesignLimits::SpeedWithinAdvisedRange(m_session.record().v))
        return SpeedCheck::Ask;
    m_session.setSpeedAcceptedOutsideRange(false);
    completeStep2();
    return SpeedCheck::Within;
}

void DesignModel::answerSpeed(bool accepted)
{
    if (!accepted) {
        redoSmallPulley();
        return;
    }
    m_session.setSpeedAcceptedOutsideRange(true);
    completeStep2();
}

void DesignModel::completeStep2()
{
    m_session.completeStep(2, Step2Segment(m_session.record()));
    m_step2Complete = true;
}

void DesignModel::typeA0(const QString &text)
{
    m_a0Text = text;
    m_session.setA0(Value(text));
    const DesignRecord &r = m_session.record();
    if (r.a0 != 0) {
        const std::optional<double> ld = InitialDatumLength(r.dd1, r.dd2, r.a0);
        m_shownBasis = {r.a0, r.dd1, r.dd2};
        m_Ld0Shown = ld ? Format2(*ld) : QString();
        m_LdOpen = true;
        m_step3Complete = false;
        m_session.markChanged(3);
        return;
    }
    // A zero a0 leaves nothing to compute from: Ld' goes, and Ld with it as an edit of its own.
    m_shownBasis = {};
    m_Ld0Shown.clear();
    if (!m_LdText.isEmpty())
        typeLd(QString());
    m_LdOpen = false;
    m_aShown.clear();
    m_angleComputable = false;
}

void DesignModel::typeLd(const QString &text)
{
    m_LdText = text;
    m_session.markChanged(3);
    m_session.setLd(Value(text));
    m_session.setLd0(Value(m_Ld0Shown), m_shownBasis);
    const DesignRecord &r = m_session.record();
    // An emptied or zero Ld is an edit like any other: the list showing the old one cannot lead on.
    m_step3Complete = false;
    if (r.Ld != 0) {
        const std::optional<double> a = CentreDistance(r.Ld, r.Ld0, r.a0);
        m_aShown = a ? DoubleText(*a) : QString();
        m_angleComputable = true;
        return;
    }
    m_aShown.clear();
    m_angleComputable = false;
}

DesignModel::AngleCheck DesignModel::computeAngle()
{
    // The centre distance is not above zero when Ld lies far below Ld'; the belt would not span
    // the pulleys, and the formula's angle (above 180°) would mean nothing.
    const float a = ReadBack(m_aShown);
    if (!DesignLimits::CentreDistancePositive(a))
        return AngleCheck::LengthRefused;
    const DesignRecord &r = m_session.record();
    const std::optional<float> alpha1 = WrapAngle(r.dd1, r.dd2, a);
    if (!alpha1)
        return AngleCheck::Invalid;
    m_session.setA(a);
    m_session.setAlpha1(*alpha1);
    switch (DesignLimits::WrapAngleVerdict(m_session.record().alpha1)) {
    case DesignLimits::AngleVerdict::Refused: return AngleCheck::Refused;
    case DesignLimits::AngleVerdict::Ask: return AngleCheck::Ask;
    case DesignLimits::AngleVerdict::Accepted: break;
    }
    m_session.setAngleAcceptedOutsideRange(false);
    completeStep3();
    return AngleCheck::Accepted;
}

void DesignModel::answerAngle(bool accepted)
{
    if (!accepted)
        return;
    m_session.setAngleAcceptedOutsideRange(true);
    completeStep3();
}

void DesignModel::completeStep3()
{
    m_session.completeStep(3, Step3Segment(m_session.record()));
    m_step3Complete = true;
}
