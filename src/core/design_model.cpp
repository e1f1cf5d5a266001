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
