#include "core/design_session.h"

#include "core/design_math.h"
#include "core/number_text.h"

DesignSession::DesignSession(QObject *parent) : QObject(parent) {}

void DesignSession::reset()
{
    m_record = DesignRecord();
    m_lists.fill(QString());
    m_step5Current = false;
    m_model.reset();
}

bool DesignSession::setLoadType(const QString &caption)
{
    if (m_record.loadType == caption)
        return false;
    m_record.loadType = caption;
    return true;
}

void DesignSession::chooseBeltType(int index)
{
    const BeltType &type = BeltTypeAt(index);
    m_record.beltTypeName = type.name;
    m_record.ddMin = type.ddMin;
    m_record.q = type.q;
}

namespace {
// A pulley without spokes keeps the count its last spoked diameter gave.
void SetDiameter(float &diameter, PulleyStructure &structure, qint16 &spokes, float value)
{
    diameter = value;
    const PulleyChoice choice = StructureFor(value);
    structure = choice.structure;
    if (choice.spokes)
        spokes = *choice.spokes;
}
}  // namespace

void DesignSession::setDd1(float value) { SetDiameter(m_record.dd1, m_record.smallPulleyStructure, m_record.Za1, value); }
void DesignSession::setDd2(float value) { SetDiameter(m_record.dd2, m_record.largePulleyStructure, m_record.Za2, value); }

bool DesignRecord::*DesignSession::flag(int step) const
{
    static bool DesignRecord::*const flags[kSteps] = {&DesignRecord::step1Changed, &DesignRecord::step2Changed,
                                                      &DesignRecord::step3Changed, &DesignRecord::step4Changed,
                                                      &DesignRecord::step5Changed};
    return flags[step - 1];
}

bool DesignSession::isChanged(int step) const { return m_record.*flag(step); }
void DesignSession::markChanged(int step) { m_record.*flag(step) = true; }

namespace {
QString DesignRecord::*const kSegments[DesignSession::kSteps] = {
    nullptr, &DesignRecord::step2Report, &DesignRecord::step3Report, &DesignRecord::step4Report, &DesignRecord::step5Report};
}  // namespace

QString DesignSession::segment(int step) const { return step == 1 ? m_lists[0] : m_record.*kSegments[step - 1]; }

void DesignSession::completeStep(int step, const QString &segment)
{
    m_lists[step - 1] = step == 1 ? segment : m_lists[step - 2] + segment;
    if (step > 1)
        m_record.*kSegments[step - 1] = segment;
    emit listChanged(step);
}

void DesignSession::inheritList(int step)
{
    m_lists[step - 1] = m_lists[step - 2];
    emit listChanged(step);
}

bool DesignSession::carry(int step)
{
    if (!isChanged(step))
        return false;
    m_lists[step] = m_lists[step - 1] + m_record.*kSegments[step];
    // Step 1 marks steps 2 to 4; step 5 is marked when step 4, completed again, carries on.
    for (int later = step + 1; later <= (step == 1 ? 4 : kSteps); ++later)
        markChanged(later);
    if (step == 4)
        m_step5Current = false;
    emit listChanged(step + 1);
    return true;
}

void DesignSession::back(int step)
{
    m_record.*flag(step - 1) = false;
    // Step 5 counts as unchanged only once its list holds the current design; a Back before the
    // structure button would otherwise keep the old tension lines under a new step 4.
    if (step == 5 && m_step5Current)
        m_record.step5Changed = false;
}

QString DesignSession::a0Hint() const
{
    // A bound too large for a real (a huge dd2 typed in the entry dialog) is left out, as the
    // ratio hint leaves out a ratio it cannot compute.
    const std::optional<float> upper = A0UpperBound(m_record.dd1, m_record.dd2);
    return QStringLiteral("a0应在[") + DoubleText(A0LowerBound(m_record.dd1, m_record.dd2)) + QStringLiteral(",")
           + (upper ? RealText(*upper) : QString()) + QStringLiteral("]选取(mm)");
}

QString DesignSession::ratioHint() const
{
    const std::optional<float> ratio = TransmissionRatio(m_record.n1, m_record.n2);
    return QStringLiteral("系统提示：传动比i=") + (ratio ? Format2(*ratio) : QString());
}
