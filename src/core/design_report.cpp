#include "core/design_report.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/design_limits.h"
#include "core/design_math.h"
#include "core/design_record.h"
#include "core/number_text.h"
#include "core/parameter_list.h"
#include "core/reference_data.h"
#include "core/report_tables.h"

namespace {

using Kind = ReportLine::Kind;

QString R(float value) { return RealText(value); }

// A derived number the list does not hold (a quotient, a ratio): rounded by "0.##" and shown as
// the windows show a rounded result.
QString Rounded(double value) { return FitsReal(value) ? RealText(ReadBack(Format2(value))) : QStringLiteral("—"); }

class Composer
{
public:
    explicit Composer(DesignReport &report) : m_report(report) {}

    void section(const QString &heading) { m_report.sections.append({heading, {}}); }
    void line(Kind kind, const QString &text, const QString &result = {})
    {
        m_report.sections.last().lines.append({kind, text, result, -1});
    }
    void sketch(const QString &caption, const std::variant<DriveSketch, GrooveSketch> &drawing)
    {
        m_report.sections.last().lines.append({Kind::Sketch, caption, QString(), int(m_report.sketches.size())});
        m_report.sketches.append(drawing);
    }
    void text(const QString &t, const QString &result = {}) { line(Kind::Text, t, result); }
    void formula(const QString &t) { line(Kind::Formula, t); }
    void check(const QString &t) { line(Kind::Check, QStringLiteral("校核：") + t); }
    void notice(const QString &t) { line(Kind::Notice, t); }

    // Where a value came from a table: the table and its point, the program's value there, and
    // a notice when the two differ.
    void table(const TableLookup &lookup, float taken)
    {
        QString value;
        if (lookup.value && lookup.upper && *lookup.upper != *lookup.value)
            value = R(*lookup.value) + QStringLiteral("～") + R(*lookup.upper) + lookup.unit;
        else if (lookup.value)
            value = R(*lookup.value) + lookup.unit;
        line(Kind::Table, QStringLiteral("查") + lookup.table + QStringLiteral("（") + lookup.point + QStringLiteral("）：")
                              + (lookup.value ? QStringLiteral("本程序表中数据为") + value
                                 : lookup.missing.isEmpty()
                                     ? QStringLiteral("本程序表中无此处数值，未核对")
                                     : QStringLiteral("本程序表中无此值：") + lookup.missing + QStringLiteral("，未核对")));
        if (!lookup.value || !DiffersFromTable(lookup, taken))
            return;
        if (lookup.value && lookup.upper && *lookup.upper != *lookup.value)
            line(Kind::Notice, QStringLiteral("查表值为") + R(*lookup.value) + QStringLiteral("～") + R(*lookup.upper)
                                   + QStringLiteral("，请核对所取数值"));
        else
            line(Kind::Notice, QStringLiteral("查表值约为") + R(*lookup.value) + QStringLiteral("，请核对所取数值"));
    }

private:
    DesignReport &m_report;
};

QString Verdict(bool ok) { return ok ? QStringLiteral("，合格") : QStringLiteral("，不合格"); }

QString Mm(float value) { return R(value) + QStringLiteral(" mm"); }

QString StructureCondition(const QString &name, float d, PulleyStructure structure)
{
    const QString value = name + QStringLiteral(" = ") + Mm(d);
    switch (structure) {
    case PulleyStructure::Solid: return value + QStringLiteral(" ≤ ") + Mm(kSolidPulleyMax);
    case PulleyStructure::Web:
        return Mm(kSolidPulleyMax) + QStringLiteral(" < ") + value + QStringLiteral(" ≤ ") + Mm(kWebPulleyMax);
    case PulleyStructure::Spoked: return value + QStringLiteral(" > ") + Mm(kWebPulleyMax);
    case PulleyStructure::None: break;
    }
    return value;
}

// An operand inside a formula: a negative one in brackets, so that its sign is not read as a
// subtraction.
QString Op(float value) { return value < 0 ? QStringLiteral("(") + R(value) + QStringLiteral(")") : R(value); }

QString Maybe(const std::optional<float> &value) { return value ? R(*value) : QStringLiteral("—"); }

// Pulley 1 drives; in a speed-up drive it is the large one.
QString PulleyName(const DesignRecord &r, int pulley)
{
    if (IsSpeedUp(r))
        return pulley == 1 ? QStringLiteral("主动轮（大带轮）") : QStringLiteral("从动轮（小带轮）");
    return pulley == 1 ? QStringLiteral("小带轮") : QStringLiteral("大带轮");
}

// A factor outside what its table can hold, as the check that says so; none when it is within.
std::optional<QString> P1Fault(const DesignRecord &r)
{
    if (r.P1 > 0)
        return std::nullopt;
    return QStringLiteral("P_{1} = ") + R(r.P1) + QStringLiteral(" kW ≤ 0，不合格：单根V带的基本额定功率须大于0");
}

std::optional<QString> DeltaP1Fault(const DesignRecord &r)
{
    if (r.deltaP1 >= 0)
        return std::nullopt;
    return QStringLiteral("ΔP_{1} = ") + R(r.deltaP1) + QStringLiteral(" kW < 0，不合格：额定功率的增量不小于0");
}

std::optional<QString> KalphaFault(const DesignRecord &r)
{
    if (r.Kalpha > 0 && r.Kalpha <= DesignLimits::kKalphaMax)
        return std::nullopt;
    if (r.Kalpha > DesignLimits::kKalphaMax)
        return QStringLiteral("K_{α} = ") + R(r.Kalpha) + QStringLiteral(" > ") + R(DesignLimits::kKalphaMax)
               + QStringLiteral("，不合格：包角修正系数K_{α}不大于") + R(DesignLimits::kKalphaMax);
    return QStringLiteral("K_{α} = ") + R(r.Kalpha) + QStringLiteral(" ≤ 0，不合格：包角修正系数K_{α}须大于0");
}

std::optional<QString> KlFault(const DesignRecord &r)
{
    const auto [low, high] = KlTableRange();
    if (r.KL >= low && r.KL <= high)
        return std::nullopt;
    return QStringLiteral("K_{L} = ") + R(r.KL) + QStringLiteral("，不在带长修正系数K_{L}表的取值范围") + R(low)
           + QStringLiteral("～") + R(high) + QStringLiteral("之内，不合格");
}

bool FactorFault(const DesignRecord &r) { return P1Fault(r) || DeltaP1Fault(r) || KalphaFault(r) || KlFault(r); }

// A value derived for the report alone: written with two decimals and read back, so that the
// lines after it compute with the number the reader sees.
std::optional<float> Shown(double value)
{
    return FitsReal(value) ? std::optional<float>(ReadBack(Format2(value))) : std::nullopt;
}

// The free span of the belt, from tangent point to tangent point: t² = a² − ((dd2 − dd1)/2)².
std::optional<float> SpanLength(const DesignRecord &r)
{
    const double difference = double(r.dd2) - double(r.dd1);
    const double square = double(r.a) * double(r.a) - difference * difference / 4;
    if (!(r.a > 0) || !(square > 0))
        return std::nullopt;
    return Shown(std::sqrt(square));
}

// The handbook's installation check: the belt is pressed at mid-span until it deflects 1.6 mm
// for every 100 mm of span.
constexpr double kTestDeflectionPerSpan = 1.6 / 100;

// Cast pulleys are balanced statically above 5 m/s and dynamically above 25 m/s.
constexpr float kStaticBalanceSpeed = 5;
constexpr float kDynamicBalanceSpeed = 25;

// The effective pull Fe = 1000 Pc / v (N) that all belts together carry.
std::optional<float> EffectivePull(const DesignRecord &r)
{
    return r.v > 0 ? Shown(1000.0 * double(r.Pc) / double(r.v)) : std::nullopt;
}

// The shaft torque T = 9550 P / n (N·m), the power through the belt taken as lossless.
std::optional<float> Torque(float P, float n) { return n > 0 ? Shown(9550.0 * double(P) / double(n)) : std::nullopt; }

// The belt's flexes a second over the two pulleys, u = 2v/Ld (Ld in m), and the usual limit.
// The limit is the handbook's as recalled, not confirmed from a published text: a count above it
// is advice, not a fault.
constexpr float kFlexLimit = 40;
const QString kFlexLimitNote = QStringLiteral(" 次/s（普通V带通常的限值，本程序未能从公开资料核对）");
std::optional<float> FlexCount(const DesignRecord &r)
{
    return r.Ld > 0 ? Shown(2.0 * double(r.v) / (double(r.Ld) / 1000)) : std::nullopt;
}

// The capacity margin z(P1 + ΔP1)KαKL/Pc: the power the belts can carry over the design power.
std::optional<float> CapacityMargin(const DesignRecord &r)
{
    if (!(r.Pc > 0))
        return std::nullopt;
    return Shown(double(r.z) * (double(r.P1) + double(r.deltaP1)) * double(r.Kalpha) * double(r.KL) / double(r.Pc));
}

void ComposeConditions(Composer &c, const DesignRecord &r)
{
    c.section(QStringLiteral("一、设计条件"));
    c.text(QStringLiteral("传递功率 P = ") + R(r.P) + QStringLiteral(" kW"));
    c.text(QStringLiteral("原动机转速 n_{1} = ") + R(r.n1) + QStringLiteral(" r/min"));
    c.text(QStringLiteral("从动轮转速 n_{2} = ") + R(r.n2) + QStringLiteral(" r/min"));
    c.text(QStringLiteral("V带传动的滑动率 ε = ") + R(r.epsilon));
    c.text(QStringLiteral("工作机载荷性质：") + r.loadType);
    if (IsSpeedUp(r))
        c.text(QStringLiteral("n_{2} > n_{1}，为增速传动：主动轮（带轮1）为大带轮，从动轮（带轮2）为小带轮"));
}

// The task as set: the original data and the working conditions the load factor is read by.
void ComposeBrief(Composer &c, const DesignRecord &r, const TitleBlock &title)
{
    c.section(QStringLiteral("设计任务书"));
    c.text(QStringLiteral("设计一普通V带传动。原始数据：传递功率 P = ") + R(r.P) + QStringLiteral(" kW，主动轮转速 n_{1} = ")
           + R(r.n1) + QStringLiteral(" r/min，从动轮转速 n_{2} = ") + R(r.n2) + QStringLiteral(" r/min"));
    c.text(QStringLiteral("工作条件：工作机载荷性质为“") + r.loadType + QStringLiteral("”"));
    const QString prime = title.primeMover.trimmed(), hours = title.hoursPerDay.trimmed();
    if (!prime.isEmpty())
        c.text(QStringLiteral("原动机类型：") + prime);
    if (!hours.isEmpty())
        c.text(QStringLiteral("每天工作小时：") + hours);
    if (prime.isEmpty() && hours.isEmpty())
        c.text(QStringLiteral("原动机类型和每天工作小时未给出"));
}

// Which start the typed prime mover names, as the load factor's table heads its groups: 0 soft,
// 1 loaded, none when it does not say.
std::optional<int> StartGroup(const QString &prime)
{
    const QString text = QString(prime).replace(QStringLiteral("启"), QStringLiteral("起"));
    if (text.contains(QStringLiteral("软起动")))
        return 0;
    if (text.contains(QStringLiteral("负载起动")))
        return 1;
    return std::nullopt;
}

// The hours column of the load factor's table: 0 below 10 h a day, 1 from 10 to 16 h, 2 above.
std::optional<int> HoursColumn(const QString &hours)
{
    bool ok = false;
    const double h = QString(hours).remove(QStringLiteral("小时")).remove(QLatin1Char('h')).trimmed().toDouble(&ok);
    if (!ok || h <= 0 || h > 24)
        return std::nullopt;
    return h < 10 ? 0 : h <= 16 ? 1 : 2;
}

// How KA was taken: from the table's cell where the working conditions name one, else in the
// row's range by the designer.
void KaReasoning(Composer &c, const DesignRecord &r, const TitleBlock &title)
{
    const refdata::KaTable::Row *row = nullptr;
    for (const refdata::KaTable::Row &each : refdata::Ka().rows)
        if (each.load == r.loadType)
            row = &each;
    const std::optional<int> start = StartGroup(title.primeMover), column = HoursColumn(title.hoursPerDay);
    static const char16_t *const hourNames[] = {u"每天工作少于10小时", u"每天工作10～16小时", u"每天工作多于16小时"};
    if (row && column) {
        QStringList cells;
        for (int group = 0; group < 2; ++group)
            if (!start || *start == group)
                cells << row->factors.value(group * 3 + *column);
        QString condition = r.loadType + QStringLiteral("，") + QString::fromUtf16(hourNames[*column]);
        if (start)
            condition += *start == 0 ? QStringLiteral("，软起动") : QStringLiteral("，负载起动");
        const QString cell = cells.size() == 1 ? cells.first() : cells.join(QStringLiteral("～"));
        const bool same = cells.contains(RealText(r.KA));
        c.text(QStringLiteral("按工况系数表（") + condition + QStringLiteral("）K_{A}为") + cell
               + (start ? QString() : QStringLiteral("（原动机类型未指明软起动或负载起动）"))
               + (same ? QStringLiteral("，取 K_{A} = ") : QStringLiteral("，设计者取 K_{A} = ")) + R(r.KA));
        if (!same)
            c.notice(QStringLiteral("按所给工作条件查表值为") + cell + QStringLiteral("，请核对所取数值"));
        return;
    }
    const QString hours = title.hoursPerDay.trimmed();
    QString why = QStringLiteral("未给出每天工作小时");
    if (!row)
        why = QStringLiteral("工况系数表中没有“") + r.loadType + QStringLiteral("”一行");
    else if (!hours.isEmpty())
        why = QStringLiteral("每天工作小时“") + hours + QStringLiteral("”不是0～24之间的小时数");
    else if (title.primeMover.trimmed().isEmpty())
        why = QStringLiteral("未给出原动机类型和每天工作小时");
    c.text(why + QStringLiteral("，K_{A} = ") + R(r.KA) + QStringLiteral("由设计者在工况系数表“") + r.loadType
           + QStringLiteral("”一行的取值范围中选取"));
}

void ComposePower(Composer &c, const DesignRecord &r, const TitleBlock &title)
{
    c.section(QStringLiteral("二、计算功率"));
    c.text(QStringLiteral("工况系数 K_{A} = ") + R(r.KA));
    c.table(LookUpKa(r), r.KA);
    KaReasoning(c, r, title);
    c.formula(QStringLiteral("P_{c} = K_{A} P = ") + Op(r.KA) + QStringLiteral(" × ") + Op(r.P) + QStringLiteral(" = ")
              + R(r.Pc) + QStringLiteral(" kW"));
    const QString kaMin = R(DesignLimits::kKaMin), kaMax = R(DesignLimits::kKaMax);
    if (DesignLimits::KaWithinLimits(r.KA))
        c.check(kaMin + QStringLiteral(" ≤ K_{A} = ") + R(r.KA) + QStringLiteral(" ≤ ") + kaMax + QStringLiteral("，合格"));
    else
        c.check(QStringLiteral("K_{A} = ") + R(r.KA) + QStringLiteral("，不在") + kaMin + QStringLiteral("～") + kaMax
                + QStringLiteral("之内，不合格"));
    const QString slipMax = R(DesignLimits::kSlipRateMax);
    if (DesignLimits::SlipRateWithinLimit(r.epsilon))
        c.check(QStringLiteral("ε = ") + R(r.epsilon) + QStringLiteral(" ≤ ") + slipMax + QStringLiteral("，合格"));
    else
        c.check(QStringLiteral("ε = ") + R(r.epsilon) + QStringLiteral(" > ") + slipMax + QStringLiteral("，不合格"));
}

void ComposeType(Composer &c, const DesignRecord &r)
{
    c.section(QStringLiteral("三、V带型号"));
    // The chart is read at the small pulley's speed.
    const bool speedUp = IsSpeedUp(r);
    const float n = SmallPulleySpeed(r);
    const std::optional<QString> region = ChartTypeAt(r.Pc, n);
    bool charted = false;
    for (const refdata::ChartMark &mark : refdata::Data().regions)
        charted = charted || mark.text == TypeLetter(r);
    const bool differs = charted && region && *region + QStringLiteral("型") != r.beltTypeName;
    // A type other than the chart's is the designer's choice, not the chart's.
    if (differs)
        c.text(QStringLiteral("设计者选用") + r.beltTypeName + QStringLiteral("（P_{c} = ") + R(r.Pc)
                   + QStringLiteral(" kW，n_{1} = ") + R(r.n1) + QStringLiteral(" r/min）"),
               r.beltTypeName);
    else
        c.text(QStringLiteral("根据 P_{c} = ") + R(r.Pc) + QStringLiteral(" kW 和 n_{1} = ") + R(r.n1)
                   + QStringLiteral(" r/min，由普通V带选型图选定") + r.beltTypeName,
               r.beltTypeName);
    c.text(r.beltTypeName + QStringLiteral("小带轮的最小基准直径 d_{dmin} = ") + IntegerText(r.ddMin)
           + QStringLiteral(" mm，V带每米长度的质量 q = ") + R(r.q) + QStringLiteral(" kg/m"));
    const QString point = QStringLiteral("按本程序的选型图（近似图），P_{c} = ") + R(r.Pc) + QStringLiteral(" kW、")
                          + (speedUp ? QStringLiteral("小带轮转速n_{2} = ") : QStringLiteral("n_{1} = ")) + R(n)
                          + QStringLiteral(" r/min");
    if (!charted)
        c.check(QStringLiteral("本程序的选型图中没有") + r.beltTypeName + QStringLiteral("区域，未核对"));
    else if (!region)
        c.check(point + QStringLiteral("不在选型图范围之内，未核对"));
    else if (*region + QStringLiteral("型") == r.beltTypeName)
        c.check(point + QStringLiteral("的点位于") + *region + QStringLiteral("型区域，合格"));
    else
        c.notice(point + QStringLiteral("的点位于") + *region + QStringLiteral("型区域，与所选") + r.beltTypeName
                 + QStringLiteral("不同；本程序的选型图是近似图，点靠近分界线时请按标准的选型图核对"));
}

// Whether a diameter is one of the series, with its neighbours when it is not.
void DiameterSeriesCheck(Composer &c, const QString &name, float dd)
{
    const SeriesPlace place = PlaceInDiameterSeries(dd);
    if (place.member) {
        c.check(name + QStringLiteral(" = ") + Mm(dd) + QStringLiteral("，为带轮基准直径系列中的数值，合格"));
        return;
    }
    // The program lists only part of the standard's series, so a value beside it is the
    // designer's to check, not a fault.
    QString neighbours;
    if (place.below && place.above)
        neighbours = QStringLiteral("相邻值为") + Mm(*place.below) + QStringLiteral("和") + Mm(*place.above);
    else if (place.below || place.above)
        neighbours = QStringLiteral("相邻值为") + Mm(place.below ? *place.below : *place.above);
    c.check(name + QStringLiteral(" = ") + Mm(dd) + QStringLiteral("，不在本程序所列的带轮基准直径系列中")
            + (neighbours.isEmpty() ? QString() : QStringLiteral("（") + neighbours + QStringLiteral("）"))
            + QStringLiteral("，请核对所用标准"));
}

void ComposeDiameters(Composer &c, const DesignRecord &r)
{
    c.section(QStringLiteral("四、带轮基准直径与带速"));
    const bool speedUp = IsSpeedUp(r);
    const bool dd1InSeries = PlaceInDiameterSeries(r.dd1).member;
    c.text((dd1InSeries ? QStringLiteral("由带轮基准直径系列选取") : QStringLiteral("取"))
           + (speedUp ? QStringLiteral("主动轮（大带轮）") : QStringLiteral("小带轮")) + QStringLiteral("基准直径 d_{d1} = ")
           + Mm(r.dd1));
    DiameterSeriesCheck(c, QStringLiteral("d_{d1}"), r.dd1);
    // The smallest diameter applies to the small pulley, which is pulley 2 in a speed-up drive.
    const auto minimumCheck = [&](const QString &name, float dd) {
        const bool belowMinimum = DesignLimits::SmallPulleyBelowMinimum(dd, r.ddMin);
        c.check(name + QStringLiteral(" = ") + R(dd)
                + (belowMinimum ? QStringLiteral(" mm < d_{dmin} = ") : QStringLiteral(" mm ≥ d_{dmin} = "))
                + IntegerText(r.ddMin) + QStringLiteral(" mm") + Verdict(!belowMinimum));
    };
    if (!speedUp)
        minimumCheck(QStringLiteral("d_{d1}"), r.dd1);
    if (const std::optional<float> proposed = ProposedDd2(r.epsilon, r.dd1, r.n1, r.n2))
        c.formula(QStringLiteral("d_{d2}' = (1 − ε) d_{d1} n_{1} / n_{2} = (1 − ") + Op(r.epsilon) + QStringLiteral(") × ")
                  + Op(r.dd1) + QStringLiteral(" × ") + Op(r.n1) + QStringLiteral(" / ") + Op(r.n2) + QStringLiteral(" = ")
                  + R(*proposed) + QStringLiteral(" mm"));
    const bool dd2InSeries = PlaceInDiameterSeries(r.dd2).member;
    c.text((dd2InSeries ? QStringLiteral("按带轮基准直径系列圆整，取") : QStringLiteral("取"))
           + (speedUp ? QStringLiteral("从动轮（小带轮）") : QStringLiteral("大带轮")) + QStringLiteral("基准直径 d_{d2} = ")
           + Mm(r.dd2));
    DiameterSeriesCheck(c, QStringLiteral("d_{d2}"), r.dd2);
    if (speedUp)
        minimumCheck(QStringLiteral("小带轮 d_{d2}"), r.dd2);
    const std::optional<float> n2Actual = DrivenSpeed(r.n1, r.dd1, r.epsilon, r.dd2);
    c.formula(QStringLiteral("从动轮实际转速 n_{2}' = n_{1} d_{d1} (1 − ε)/d_{d2} = ") + Op(r.n1) + QStringLiteral(" × ")
              + Op(r.dd1) + QStringLiteral(" × (1 − ") + Op(r.epsilon) + QStringLiteral(")/") + Op(r.dd2)
              + QStringLiteral(" = ") + Maybe(n2Actual) + QStringLiteral(" r/min"));
    if (const std::optional<float> deviation = n2Actual ? SpeedDeviation(*n2Actual, r.n2) : std::nullopt) {
        c.formula(QStringLiteral("转速误差 Δn_{2} = (n_{2}' − n_{2})/n_{2} × 100% = (") + Op(*n2Actual)
                  + QStringLiteral(" − ") + Op(r.n2) + QStringLiteral(")/") + Op(r.n2) + QStringLiteral(" × 100% = ")
                  + R(*deviation) + QStringLiteral("%"));
        const QString limit = RealText(float(kSpeedDeviationLimit));
        if (std::fabs(*deviation) <= kSpeedDeviationLimit)
            c.check(RealText(float(-kSpeedDeviationLimit)) + QStringLiteral("% ≤ Δn_{2} = ") + R(*deviation)
                    + QStringLiteral("% ≤ ") + limit + QStringLiteral("%，合格"));
        else
            c.check(QStringLiteral("Δn_{2} = ") + R(*deviation) + QStringLiteral("%，超出一般允许的±") + limit
                    + QStringLiteral("%，不合格"));
    }
    c.formula(QStringLiteral("主动轴转矩 T_{1} = 9550P/n_{1} = 9550 × ") + Op(r.P) + QStringLiteral("/") + Op(r.n1)
              + QStringLiteral(" = ") + Maybe(Torque(r.P, r.n1)) + QStringLiteral(" N·m"));
    if (n2Actual)
        c.formula(QStringLiteral("从动轴转矩 T_{2} = 9550P/n_{2}' = 9550 × ") + Op(r.P) + QStringLiteral("/") + Op(*n2Actual)
                  + QStringLiteral(" = ") + Maybe(Torque(r.P, *n2Actual)) + QStringLiteral(" N·m，不计带传动的功率损失"));
    c.formula(QStringLiteral("v = π d_{d1} n_{1} / (60 × 1000) = π × ") + Op(r.dd1) + QStringLiteral(" × ") + Op(r.n1)
              + QStringLiteral(" / 60000 = ") + R(r.v) + QStringLiteral(" m/s"));
    const QString v = QStringLiteral("v = ") + R(r.v) + QStringLiteral(" m/s");
    const QString speedMin = R(DesignLimits::kSpeedMin), speedMax = R(DesignLimits::kSpeedMax);
    const QString outside = QStringLiteral("，不在一般范围") + speedMin + QStringLiteral("～") + speedMax
                            + QStringLiteral(" m/s之内，");
    if (DesignLimits::SpeedWithinAdvisedRange(r.v))
        c.check(speedMin + QStringLiteral(" m/s ≤ ") + v + QStringLiteral(" ≤ ") + speedMax + QStringLiteral(" m/s，合格"));
    else if (r.speedAcceptedOutsideRange)
        c.check(v + outside + QStringLiteral("经设计者确认接受（超出推荐范围）"));
    else
        c.check(v + outside + QStringLiteral("不合格"));
}

// The wrap-angle check of the angle that decides it: α1, or the small pulley's α2 of a speed-up drive.
void WrapAngleCheck(Composer &c, const DesignRecord &r, const QString &name, float angle)
{
    const QString alpha = name + QStringLiteral(" = ") + R(angle) + QStringLiteral("°");
    // Over a centre distance not above zero the formula gives no wrap angle at all.
    if (!DesignLimits::CentreDistancePositive(r.a)) {
        c.check(alpha + QStringLiteral("由不大于0的中心距算得，不合格"));
        return;
    }
    const QString advised = R(DesignLimits::kWrapAngleAdvised) + QStringLiteral("°");
    const QString least = R(DesignLimits::kWrapAngleMin) + QStringLiteral("°");
    switch (DesignLimits::WrapAngleVerdict(angle)) {
    case DesignLimits::AngleVerdict::Accepted:
        c.check(alpha + QStringLiteral(" ≥ ") + advised + QStringLiteral("，合格"));
        break;
    case DesignLimits::AngleVerdict::Ask:
        c.check(least + QStringLiteral(" ≤ ") + alpha + QStringLiteral(" < ") + advised
                + (r.angleAcceptedOutsideRange && !IsSpeedUp(r) ? QStringLiteral("，经设计者确认接受（超出推荐范围）")
                                                                : QStringLiteral("，不合格")));
        break;
    case DesignLimits::AngleVerdict::Refused:
        c.check(alpha + QStringLiteral(" < ") + least + QStringLiteral("，不合格"));
        break;
    }
}

void ComposeLength(Composer &c, const DesignRecord &r)
{
    c.section(QStringLiteral("五、中心距、基准长度与包角"));
    // Ld' and a are those of the a0 and diameters they were computed from, which later edits in
    // steps 2 and 3 may have left behind.
    const LengthBasis &b = r.lengthBasis;
    // Step 3 shows no Ld' that does not fit a real, and then takes it as 0.
    const std::optional<double> ldPrime = InitialDatumLength(b.dd1, b.dd2, b.a0);
    const std::optional<float> upper = A0UpperBound(r.dd1, r.dd2);
    const double lower = A0LowerBound(r.dd1, r.dd2);
    const QString upperText = upper ? R(*upper) : QStringLiteral("—");
    c.formula(QStringLiteral("0.7(d_{d1} + d_{d2}) ≤ a_{0} ≤ 2(d_{d1} + d_{d2})：0.7 × (") + Op(r.dd1)
              + QStringLiteral(" + ") + Op(r.dd2) + QStringLiteral(") = ") + DoubleText(lower) + QStringLiteral(" mm，2 × (")
              + Op(r.dd1) + QStringLiteral(" + ") + Op(r.dd2) + QStringLiteral(") = ") + upperText + QStringLiteral(" mm"));
    if (upper && b.a0 >= lower && b.a0 <= *upper)
        c.check(DoubleText(lower) + QStringLiteral(" mm ≤ a_{0} = ") + Mm(b.a0) + QStringLiteral(" ≤ ") + upperText
                + QStringLiteral(" mm，合格"));
    else
        c.check(QStringLiteral("a_{0} = ") + Mm(b.a0) + QStringLiteral("，不在推荐范围") + DoubleText(lower)
                + QStringLiteral("～") + upperText + QStringLiteral(" mm之内，超出推荐范围"));
    c.formula(QStringLiteral("L_{d}' = 2a_{0} + π(d_{d1} + d_{d2})/2 + (d_{d2} − d_{d1})^{2}/(4a_{0}) = 2 × ") + Op(b.a0)
              + QStringLiteral(" + π × (") + Op(b.dd1) + QStringLiteral(" + ") + Op(b.dd2) + QStringLiteral(")/2 + (")
              + Op(b.dd2) + QStringLiteral(" − ") + Op(b.dd1) + QStringLiteral(")^{2}/(4 × ") + Op(b.a0)
              + QStringLiteral(") = ") + (ldPrime ? Mm(r.Ld0) : QStringLiteral("—")));
    if (!ldPrime)
        c.notice(QStringLiteral("L_{d}'超出数值范围，无法计算；实际中心距a按L_{d}' = ") + Mm(r.Ld0)
                 + QStringLiteral("计算"));
    const QString type = TypeLetter(r);
    const SeriesPlace length = PlaceInLengthSeries(r, r.Ld);
    const SeriesPlace around = PlaceInLengthSeries(r, r.Ld0);
    const bool neighbour = length.member && (r.Ld == around.below || r.Ld == around.above);
    c.text((length.member ? QStringLiteral("由基准长度系列选取基准长度 L_{d} = ") : QStringLiteral("取基准长度 L_{d} = "))
           + Mm(r.Ld));
    QString bracket;
    if (around.below && around.above)
        bracket = Mm(*around.below) + QStringLiteral(" ≤ L_{d}' = ") + Mm(r.Ld0) + QStringLiteral(" ≤ ") + Mm(*around.above);
    else if (around.above)
        bracket = QStringLiteral("L_{d}' = ") + Mm(r.Ld0) + QStringLiteral(" < ") + Mm(*around.above)
                  + QStringLiteral("，为系列中最小的");
    else if (around.below)
        bracket = QStringLiteral("L_{d}' = ") + Mm(r.Ld0) + QStringLiteral(" > ") + Mm(*around.below)
                  + QStringLiteral("，为系列中最大的");
    const QString series = type + QStringLiteral("型带的基准长度系列：") + bracket;
    // Other editions of the standard have other lengths (GB/T 11544 has 1430 mm): a length
    // beside the program's series is the designer's to check, not a fault.
    const std::optional<std::pair<float, float>> span = LengthSpan(r);
    if (!length.member)
        c.check(series + QStringLiteral("；L_{d} = ") + Mm(r.Ld) + QStringLiteral("不在本程序的基准长度系列（")
                + LengthSeriesEdition() + QStringLiteral("）中")
                + (InWholeLengthSeries(r.Ld) && span
                       ? QStringLiteral("（该系列中") + type + QStringLiteral("型带的基准长度为") + R(span->first)
                             + QStringLiteral("～") + Mm(span->second) + QStringLiteral("）")
                       : QString())
                + QStringLiteral("，请核对所用标准"));
    else if (neighbour)
        c.check(series + QStringLiteral("；所取L_{d}为与L_{d}'相邻的系列值，合格"));
    else {
        c.check(series + QStringLiteral("；L_{d}为") + type + QStringLiteral("型带的基准长度系列中的数值，合格"));
        c.notice(QStringLiteral("所取L_{d}不是与L_{d}'相邻的系列值，实际中心距a与a_{0}相差较大，请核对所取数值"));
    }
    c.formula(QStringLiteral("a ≈ a_{0} + (L_{d} − L_{d}')/2 = ") + Op(b.a0) + QStringLiteral(" + (") + Op(r.Ld)
              + QStringLiteral(" − ") + Op(r.Ld0) + QStringLiteral(")/2 ≈ ") + Mm(r.a));
    if (!DesignLimits::CentreDistancePositive(r.a))
        c.check(QStringLiteral("a = ") + Mm(r.a) + QStringLiteral(" ≤ 0，不合格：所取L_{d}过小，L_{d}应在L_{d}' = ")
                + Mm(r.Ld0) + QStringLiteral("附近选取"));
    if (b.dd1 != r.dd1 || b.dd2 != r.dd2)
        c.notice(QStringLiteral("L_{d}'和a是按带轮基准直径d_{d1} = ") + Mm(b.dd1) + QStringLiteral("、d_{d2} = ") + Mm(b.dd2)
                 + QStringLiteral("计算的，与本设计的d_{d1} = ") + Mm(r.dd1) + QStringLiteral("、d_{d2} = ") + Mm(r.dd2)
                 + QStringLiteral("不同：修改带轮直径后未重新输入a_{0}和L_{d}，请核对"));
    if (b.a0 != r.a0)
        c.notice(QStringLiteral("L_{d}'和a是按a_{0} = ") + Mm(b.a0) + QStringLiteral("计算的；第3步中的a_{0}此后改为")
                 + Mm(r.a0) + QStringLiteral("，未重新选取L_{d}，未用于计算"));
    // The travel for fitting the belt and for taking up its stretch.
    c.formula(QStringLiteral("a_{min} = a − 0.015L_{d} = ") + Op(r.a) + QStringLiteral(" − 0.015 × ") + Op(r.Ld)
              + QStringLiteral(" = ") + Maybe(CentreDistanceMin(r.a, r.Ld)) + QStringLiteral(" mm"));
    c.formula(QStringLiteral("a_{max} = a + 0.03L_{d} = ") + Op(r.a) + QStringLiteral(" + 0.03 × ") + Op(r.Ld)
              + QStringLiteral(" = ") + Maybe(CentreDistanceMax(r.a, r.Ld)) + QStringLiteral(" mm"));
    c.formula(QStringLiteral("α_{1} = 180° − (d_{d2} − d_{d1}) × 57.3°/a = 180° − (") + Op(r.dd2) + QStringLiteral(" − ")
              + Op(r.dd1) + QStringLiteral(") × 57.3°/") + Op(r.a) + QStringLiteral(" = ") + R(r.alpha1)
              + QStringLiteral("°"));
    const std::optional<float> small = SmallWrapAngle(r);
    const QString wrapName = IsSpeedUp(r) ? QStringLiteral("α_{2}") : QStringLiteral("α_{1}");
    if (!IsSpeedUp(r)) {
        WrapAngleCheck(c, r, wrapName, r.alpha1);
    } else {
        c.formula(QStringLiteral("小带轮（从动轮）包角 α_{2} = 180° − (d_{d1} − d_{d2}) × 57.3°/a = 180° − (") + Op(r.dd1)
                  + QStringLiteral(" − ") + Op(r.dd2) + QStringLiteral(") × 57.3°/") + Op(r.a) + QStringLiteral(" = ")
                  + Maybe(small) + QStringLiteral("°"));
        if (small)
            WrapAngleCheck(c, r, wrapName, *small);
    }
    c.formula(QStringLiteral("带的跨距（两切点间的自由长度） t = (a^{2} − (d_{d2} − d_{d1})^{2}/4)^(1/2) = (") + Op(r.a)
              + QStringLiteral("^{2} − (") + Op(r.dd2) + QStringLiteral(" − ") + Op(r.dd1)
              + QStringLiteral(")^{2}/4)^(1/2) = ") + Maybe(SpanLength(r)) + QStringLiteral(" mm"));
    const std::optional<float> flex = FlexCount(r);
    c.formula(QStringLiteral("带的绕转次数（两个带轮） u = 2v/L_{d} = 2 × ") + Op(r.v) + QStringLiteral("/(") + Op(r.Ld)
              + QStringLiteral("/1000) = ") + Maybe(flex) + QStringLiteral(" 次/s"));
    if (flex) {
        const QString u = QStringLiteral("u = ") + R(*flex) + QStringLiteral(" 次/s");
        if (*flex <= kFlexLimit)
            c.check(u + QStringLiteral(" ≤ ") + R(kFlexLimit) + kFlexLimitNote + QStringLiteral("，合格"));
        else
            c.check(u + QStringLiteral(" > ") + R(kFlexLimit) + kFlexLimitNote
                    + QStringLiteral("，超出推荐范围：带的寿命将缩短，宜加大中心距"));
    }
    c.sketch(QStringLiteral("图1  传动示意图（按比例绘制）"),
             DriveSketch{r.dd1, r.dd2, r.a, wrapName + QStringLiteral(" = ") + Maybe(small) + QStringLiteral("°")});
}

void ComposeCount(Composer &c, const DesignRecord &r)
{
    c.section(QStringLiteral("六、V带根数"));
    const std::optional<float> ratio = TransmissionRatio(r.n1, r.n2);
    c.formula(QStringLiteral("i = n_{1}/n_{2} = ") + Op(r.n1) + QStringLiteral("/") + Op(r.n2) + QStringLiteral(" = ")
              + (ratio ? Rounded(*ratio) : QStringLiteral("—")));
    const auto fault = [&](const std::optional<QString> &reason) {
        if (reason)
            c.check(*reason);
    };
    c.text(QStringLiteral("单根V带的基本额定功率 P_{1} = ") + R(r.P1) + QStringLiteral(" kW"));
    c.table(LookUpP1(r), r.P1);
    fault(P1Fault(r));
    c.text(QStringLiteral("i≠1时额定功率的增量 ΔP_{1} = ") + R(r.deltaP1) + QStringLiteral(" kW"));
    c.table(LookUpDeltaP1(r), r.deltaP1);
    fault(DeltaP1Fault(r));
    c.text(QStringLiteral("包角修正系数 K_{α} = ") + R(r.Kalpha));
    c.table(LookUpKalpha(r), r.Kalpha);
    fault(KalphaFault(r));
    c.text(QStringLiteral("带长修正系数 K_{L} = ") + R(r.KL));
    c.table(LookUpKL(r), r.KL);
    fault(KlFault(r));
    const double sum = double(r.P1) + double(r.deltaP1);
    const bool computable = sum != 0 && r.Kalpha != 0 && r.KL != 0;
    const QString quotient = computable ? Rounded(double(r.Pc) / sum / double(r.Kalpha) / double(r.KL))
                                        : QStringLiteral("—");
    c.formula(QStringLiteral("z ≥ P_{c} / ((P_{1} + ΔP_{1}) K_{α} K_{L}) = ") + Op(r.Pc) + QStringLiteral(" / ((") + Op(r.P1)
              + QStringLiteral(" + ") + Op(r.deltaP1) + QStringLiteral(") × ") + Op(r.Kalpha) + QStringLiteral(" × ")
              + Op(r.KL) + QStringLiteral(") = ") + quotient + QStringLiteral("，取 z = ") + R(r.z) + QStringLiteral(" 根"));
    const QString z = QStringLiteral("z = ") + R(r.z) + QStringLiteral(" 根");
    if (FactorFault(r))
        c.check(z + QStringLiteral("，由不合格的系数算得，不合格"));
    else if (DesignLimits::BeltCountWithinAdvice(r.z))
        c.check(z + QStringLiteral(" < ") + R(DesignLimits::kBeltCountAdvised) + QStringLiteral(" 根，合格"));
    else
        c.check(z + QStringLiteral("，V带根数通常应小于8～10根，经设计者确认接受"));
    c.text(QStringLiteral("选用V带：") + BeltDesignation(r) + QStringLiteral("，共") + R(r.z) + QStringLiteral("根"),
           BeltDesignation(r) + QStringLiteral("，") + R(r.z) + QStringLiteral("根"));
    const std::optional<float> margin = CapacityMargin(r);
    c.line(Kind::Formula,
           QStringLiteral("传动能力裕度 z(P_{1} + ΔP_{1})K_{α}K_{L}/P_{c} = ") + Op(r.z) + QStringLiteral(" × (") + Op(r.P1)
               + QStringLiteral(" + ") + Op(r.deltaP1) + QStringLiteral(") × ") + Op(r.Kalpha) + QStringLiteral(" × ")
               + Op(r.KL) + QStringLiteral("/") + Op(r.Pc) + QStringLiteral(" = ") + Maybe(margin),
           Maybe(margin));
    if (!margin)
        return;
    const QString capacity = QStringLiteral("传动能力裕度 ") + R(*margin);
    if (FactorFault(r))
        c.check(capacity + QStringLiteral("，由不合格的系数算得，不合格"));
    else if (*margin >= 1)
        c.check(capacity + QStringLiteral(" ≥ 1，合格"));
    else
        c.check(capacity + QStringLiteral(" < 1，不合格：V带根数不足以传递计算功率"));
}

void ComposeTension(Composer &c, const DesignRecord &r)
{
    c.section(QStringLiteral("七、张紧力与轴上载荷"));
    c.formula(QStringLiteral("F_{0} = 500 P_{c} (2.5/K_{α} − 1)/(z v) + q v^{2} = 500 × ") + Op(r.Pc)
              + QStringLiteral(" × (2.5/") + Op(r.Kalpha) + QStringLiteral(" − 1)/(") + Op(r.z) + QStringLiteral(" × ")
              + Op(r.v) + QStringLiteral(") + ") + Op(r.q) + QStringLiteral(" × ") + Op(r.v) + QStringLiteral("^{2} = ")
              + R(r.F0) + QStringLiteral(" N"));
    // The load on the shafts follows the small pulley's wrap angle, pulley 2's in a speed-up drive;
    // sin(α/2) is the same for the large pulley's 360° − α.
    const std::optional<float> small = SmallWrapAngle(r);
    const bool second = IsSpeedUp(r) && small;
    const QString angleName = second ? QStringLiteral("α_{2}") : QStringLiteral("α_{1}");
    c.formula(QStringLiteral("F_{Q} = 2 z F_{0} sin(") + angleName + QStringLiteral("/2) = 2 × ") + Op(r.z)
              + QStringLiteral(" × ") + Op(r.F0) + QStringLiteral(" × sin(") + Op(second ? *small : r.alpha1)
              + QStringLiteral("°/2) = ") + R(r.FQ) + QStringLiteral(" N"));
    const std::optional<QString> factor = KalphaFault(r);
    if (r.F0 > 0 && factor) {
        c.check(QStringLiteral("F_{0} = ") + R(r.F0) + QStringLiteral(" N，由不合格的K_{α}算得，不合格"));
        return;
    }
    if (r.F0 > 0) {
        c.check(QStringLiteral("F_{0} = ") + R(r.F0) + QStringLiteral(" N > 0，合格"));
        return;
    }
    // 2.5/Kα − 1 turns negative above Kα = 2.5: the belt would have to push, not pull.
    QString reason = QStringLiteral("张紧力须为正值，V带才能传递载荷");
    if (r.Kalpha > kTensionWrapConstant)
        reason = QStringLiteral("K_{α} = ") + R(r.Kalpha) + QStringLiteral(" > ") + R(kTensionWrapConstant)
                 + QStringLiteral("，使") + R(kTensionWrapConstant)
                 + QStringLiteral("/K_{α} − 1为负；包角修正系数K_{α}不大于1，请核对所取数值");
    c.check(QStringLiteral("F_{0} = ") + R(r.F0) + QStringLiteral(" N ≤ 0，不合格：") + reason);
}

// The forces the belt carries, per belt except the effective pull, and the installation check.
void ComposeBeltForces(Composer &c, const DesignRecord &r)
{
    const std::optional<float> fe = EffectivePull(r);
    c.formula(QStringLiteral("有效拉力 F_{e} = 1000P_{c}/v = 1000 × ") + Op(r.Pc) + QStringLiteral("/") + Op(r.v)
              + QStringLiteral(" = ") + Maybe(fe) + QStringLiteral(" N"));
    if (fe && r.z > 0) {
        const double half = double(*fe) / (2 * double(r.z));
        const std::optional<float> f1 = Shown(double(r.F0) + half), f2 = Shown(double(r.F0) - half);
        c.formula(QStringLiteral("每根V带的紧边拉力 F_{1} = F_{0} + F_{e}/(2z) = ") + Op(r.F0) + QStringLiteral(" + ")
                  + Op(*fe) + QStringLiteral("/(2 × ") + Op(r.z) + QStringLiteral(") = ") + Maybe(f1)
                  + QStringLiteral(" N"));
        c.formula(QStringLiteral("每根V带的松边拉力 F_{2} = F_{0} − F_{e}/(2z) = ") + Op(r.F0) + QStringLiteral(" − ")
                  + Op(*fe) + QStringLiteral("/(2 × ") + Op(r.z) + QStringLiteral(") = ") + Maybe(f2)
                  + QStringLiteral(" N"));
        if (f2 && *f2 > 0)
            c.check(QStringLiteral("F_{2} = ") + R(*f2) + QStringLiteral(" N > 0，合格"));
        else if (f2)
            c.check(QStringLiteral("F_{2} = ") + R(*f2)
                    + QStringLiteral(" N ≤ 0，不合格：松边拉力须为正值，否则V带打滑，应加大张紧力"));
    }
    c.formula(QStringLiteral("离心拉力 F_{c} = q v^{2} = ") + Op(r.q) + QStringLiteral(" × ") + Op(r.v)
              + QStringLiteral("^{2} = ") + Maybe(Shown(double(r.q) * double(r.v) * double(r.v))) + QStringLiteral(" N"));
    const std::optional<float> span = SpanLength(r);
    if (!span || !(r.F0 > 0))
        return;
    c.text(QStringLiteral("安装检验：在跨距中点垂直于带边加检验力G，使带每100 mm跨距产生1.6 mm的挠度"));
    c.formula(QStringLiteral("检验挠度 y = 1.6t/100 = 1.6 × ") + Op(*span) + QStringLiteral("/100 = ")
              + Maybe(Shown(kTestDeflectionPerSpan * double(*span))) + QStringLiteral(" mm"));
    c.formula(QStringLiteral("检验力 G = 4F_{0}y/t = 4 × 1.6/100 × F_{0} = 4 × 1.6/100 × ") + Op(r.F0)
              + QStringLiteral(" = ") + Maybe(Shown(4 * kTestDeflectionPerSpan * double(r.F0))) + QStringLiteral(" N"));
    c.text(
        QStringLiteral("G由跨距中点的力平衡（小挠度）求得，与张紧力F_{0}对应；手册中新带与运转后带的检验力"
                       "另计张紧力的增量，其公式与表值本程序未能从公开资料核对，未列出"));
}

// The textbook's condition of a solid pulley, dd ≤ (2.5～3)ds, once the shaft is known.
void SolidPulleyCheck(Composer &c, const QString &ddName, float dd, float ds)
{
    const QString low = Rounded(2.5 * double(ds)), high = Rounded(3.0 * double(ds));
    const QString head = QStringLiteral("实心式结构宜 ") + ddName + QStringLiteral(" ≤ (2.5～3)d_{s}：d_{s} = ") + Mm(ds)
                         + QStringLiteral("，");
    const QString d = ddName + QStringLiteral(" = ") + Mm(dd);
    if (double(dd) <= 2.5 * double(ds))
        c.check(head + d + QStringLiteral(" ≤ 2.5d_{s} = ") + low + QStringLiteral(" mm，满足"));
    else if (double(dd) <= 3.0 * double(ds))
        c.check(head + QStringLiteral("2.5d_{s} = ") + low + QStringLiteral(" mm < ") + d + QStringLiteral(" ≤ 3d_{s} = ")
                + high + QStringLiteral(" mm，满足"));
    else
        c.check(head + d + QStringLiteral(" > 3d_{s} = ") + high + QStringLiteral(" mm，不满足，宜采用腹板式结构"));
}

void ComposeStructure(Composer &c, const DesignRecord &r, const ReportInputs &inputs)
{
    c.section(QStringLiteral("八、带轮结构"));
    // Worded like the parameter list's captions, but naming each pulley as it is in this drive.
    const auto pulley = [&](int i, float d, PulleyStructure structure, qint16 spokes) {
        const QString n = QString::number(i);
        QString text = StructureCondition(QStringLiteral("d_{d") + n + QStringLiteral("}"), d, structure)
                       + QStringLiteral("：") + PulleyName(r, i) + QStringLiteral("结构推荐使用") + StructureText(structure);
        if (structure == PulleyStructure::Spoked)
            text += QStringLiteral("，") + PulleyName(r, i) + QStringLiteral("轮辐的数目Za") + n + QStringLiteral("=")
                    + IntegerText(spokes);
        c.text(text, StructureText(structure));
        const std::optional<float> &ds = i == 1 ? inputs.ds1 : inputs.ds2;
        if (structure == PulleyStructure::Solid && ds)
            SolidPulleyCheck(c, QStringLiteral("d_{d") + n + QStringLiteral("}"), d, *ds);
    };
    pulley(1, r.dd1, r.smallPulleyStructure, r.Za1);
    pulley(2, r.dd2, r.largePulleyStructure, r.Za2);
}

QString MaterialText(float v)
{
    return DesignLimits::GreyIronSuitable(v) ? QStringLiteral("灰铸铁HT150或HT200") : QStringLiteral("铸钢");
}

QString StructureResult(PulleyStructure structure, qint16 spokes)
{
    QString text = StructureText(structure);
    if (structure == PulleyStructure::Spoked)
        text += QStringLiteral("，轮辐数") + IntegerText(spokes);
    return text;
}

// Beyond the hub: the rim's inner diameter, and the web with its holes or the spokes, by the
// textbook's proportions.
void PulleyBody(Composer &c, const DesignRecord &r, int i, float dd, PulleyStructure structure, qint16 spokes,
                const std::optional<float> &ds, const refdata::Groove &groove, const std::optional<float> &width)
{
    if (structure != PulleyStructure::Web && structure != PulleyStructure::Spoked)
        return;
    const QString n = QString::number(i);
    const float hf = float(groove.hfMin), delta = float(groove.deltaMin);
    const std::optional<float> rim = Shown(double(dd) - 2 * (double(hf) + double(delta)));
    c.formula(QStringLiteral("轮缘内径 d_{r") + n + QStringLiteral("} = d_{d") + n
              + QStringLiteral("} − 2(h_{fmin} + δ_{min}) = ") + Op(dd) + QStringLiteral(" − 2 × (") + Op(hf)
              + QStringLiteral(" + ") + Op(delta) + QStringLiteral(") = ") + Maybe(rim) + QStringLiteral(" mm"));
    if (structure == PulleyStructure::Web) {
        if (width)
            c.text(QStringLiteral("腹板厚度 S = (1/7～1/4)B：B/7 = ") + Op(*width) + QStringLiteral("/7 = ")
                   + Maybe(Shown(double(*width) / 7)) + QStringLiteral(" mm，B/4 = ") + Op(*width) + QStringLiteral("/4 = ")
                   + Maybe(Shown(double(*width) / 4))
                   + QStringLiteral(" mm；腹板厚度和孔的比例为教材的经验值，本程序未能从公开资料核对"));
        const QString holes = QStringLiteral("孔的分布圆直径 D_{0} = (d_{r") + n
                              + QStringLiteral("} + d_{1})/2，孔径 d_{0} = (0.2～0.3)(d_{r") + n
                              + QStringLiteral("} − d_{1})，孔数取4～6个");
        if (!ds || !rim) {
            c.text(QStringLiteral("d_{r") + n + QStringLiteral("} − d_{1} ≥ 100 mm时在腹板上开孔（孔板式）：") + holes);
            return;
        }
        const std::optional<float> hub = Shown(2 * double(*ds));
        const std::optional<float> gap = hub ? Shown(double(*rim) - double(*hub)) : std::nullopt;
        if (!hub || !gap)
            return;
        const QString gapText = QStringLiteral("取轮毂外径 d_{1} = 2d_{s} = 2 × ") + Op(*ds) + QStringLiteral(" = ")
                                + Mm(*hub) + QStringLiteral("，d_{r") + n + QStringLiteral("} − d_{1} = ") + Op(*rim)
                                + QStringLiteral(" − ") + Op(*hub) + QStringLiteral(" = ") + Mm(*gap);
        if (*gap < 100) {
            c.text(gapText + QStringLiteral(" < 100 mm，腹板上不开孔（腹板式）"), QStringLiteral("腹板式"));
            return;
        }
        c.text(gapText + QStringLiteral(" ≥ 100 mm，腹板上开孔（孔板式）"), QStringLiteral("孔板式"));
        c.text(QStringLiteral("孔的分布圆直径 D_{0} = (d_{r") + n + QStringLiteral("} + d_{1})/2 = (") + Op(*rim)
               + QStringLiteral(" + ") + Op(*hub) + QStringLiteral(")/2 = ")
               + Maybe(Shown((double(*rim) + double(*hub)) / 2)) + QStringLiteral(" mm；孔径 d_{0} = (0.2～0.3)(d_{r") + n
               + QStringLiteral("} − d_{1})：0.2 × ") + Op(*gap) + QStringLiteral(" = ") + Maybe(Shown(0.2 * double(*gap)))
               + QStringLiteral(" mm，0.3 × ") + Op(*gap) + QStringLiteral(" = ") + Maybe(Shown(0.3 * double(*gap)))
               + QStringLiteral(" mm；孔数取4～6个"));
        return;
    }
    // The spokes' section at the hub, h1 = 290 (P/(n za))^(1/3) mm, with P in kW and n the pulley's speed.
    const float speed = i == 1 ? r.n1 : r.n2;
    if (spokes <= 0 || !(speed > 0) || !(r.P > 0))
        return;
    const std::optional<float> h1 = Shown(290 * std::cbrt(double(r.P) / (double(speed) * spokes)));
    c.formula(QStringLiteral("轮辐在轮毂处的高度 h_{1} = 290(P/(n_{") + n + QStringLiteral("} z_{a}))^(1/3) = 290 × (")
              + Op(r.P) + QStringLiteral("/(") + Op(speed) + QStringLiteral(" × ") + IntegerText(spokes)
              + QStringLiteral("))^(1/3) = ") + Maybe(h1) + QStringLiteral(" mm"));
    if (!h1)
        return;
    const std::optional<float> h2 = Shown(0.8 * double(*h1)), a1 = Shown(0.4 * double(*h1));
    const std::optional<float> a2 = a1 ? Shown(0.8 * double(*a1)) : std::nullopt;
    const auto part = [](const QString &name, const QString &rule, const QString &factor, const std::optional<float> &of,
                         const std::optional<float> &value) {
        return name + QStringLiteral(" = ") + rule + QStringLiteral(" = ") + factor + QStringLiteral(" × ") + Maybe(of)
               + QStringLiteral(" = ") + Maybe(value) + QStringLiteral(" mm");
    };
    c.text(part(QStringLiteral("h_{2}"), QStringLiteral("0.8h_{1}"), QStringLiteral("0.8"), h1, h2) + QStringLiteral("，")
           + part(QStringLiteral("a_{1}"), QStringLiteral("0.4h_{1}"), QStringLiteral("0.4"), h1, a1) + QStringLiteral("，")
           + part(QStringLiteral("a_{2}"), QStringLiteral("0.8a_{1}"), QStringLiteral("0.8"), a1, a2));
    c.text(part(QStringLiteral("f_{1}"), QStringLiteral("0.2h_{1}"), QStringLiteral("0.2"), h1, Shown(0.2 * double(*h1)))
           + QStringLiteral("，")
           + part(QStringLiteral("f_{2}"), QStringLiteral("0.2h_{2}"), QStringLiteral("0.2"), h2,
                  h2 ? Shown(0.2 * double(*h2)) : std::nullopt));
    c.text(
        QStringLiteral("h_{1}、h_{2}为轮辐截面（椭圆）在轮毂处和轮缘处的长轴，a_{1}、a_{2}为其短轴，f_{1}、f_{2}为圆角半径，"
                       "z_{a}为轮辐数，n_{")
        + n + QStringLiteral("}为该带轮的转速"));
}

void ComposePulleys(Composer &c, const DesignRecord &r, const ReportInputs &inputs)
{
    c.section(QStringLiteral("九、带轮设计"));
    const QString type = TypeLetter(r);
    const refdata::Groove *groove = refdata::FindGroove(type);
    if (!groove) {
        c.line(Kind::Table, QStringLiteral("查V带轮的轮槽尺寸表（") + r.beltTypeName
                                + QStringLiteral("）：本程序表中无此处数值，未核对"));
        return;
    }
    const auto mm = [](double value) { return DoubleText(value) + QStringLiteral(" mm"); };
    c.line(Kind::Table, QStringLiteral("查V带轮的轮槽尺寸表（") + type + QStringLiteral("型）：b_{d} = ") + mm(groove->bd)
                            + QStringLiteral("，h_{amin} = ") + mm(groove->haMin) + QStringLiteral("，h_{fmin} = ")
                            + mm(groove->hfMin) + QStringLiteral("，e = ") + DoubleText(groove->e) + QStringLiteral(" ± ")
                            + mm(groove->eTolerance) + QStringLiteral("，f_{min} = ") + mm(groove->fMin)
                            + QStringLiteral("，f = ") + DoubleText(groove->fNominal) + QStringLiteral("（")
                            + QString(groove->fTolerance).replace(QLatin1Char('-'), QChar(0x2212))
                            + QStringLiteral("）mm，δ_{min} = ") + mm(groove->deltaMin));
    const float ha = float(groove->haMin), e = float(groove->e), f = float(groove->fNominal);
    c.text(QStringLiteral("取 h_{a} = h_{amin} = ") + mm(groove->haMin) + QStringLiteral("；带轮宽度按教材取f的公称值 f = ")
           + mm(groove->fNominal) + QStringLiteral("（GB/T 10412-2002规定f ≥ f_{min}）"));
    const std::optional<float> width = RimWidth(r.z, e, f);
    c.formula(QStringLiteral("B = (z − 1)e + 2f = (") + Op(r.z) + QStringLiteral(" − 1) × ") + Op(e)
              + QStringLiteral(" + 2 × ") + Op(f) + QStringLiteral(" = ") + Maybe(width) + QStringLiteral(" mm"));
    const QString v = QStringLiteral("v = ") + R(r.v) + QStringLiteral(" m/s");
    c.text(QStringLiteral("带轮材料：") + v
               + (DesignLimits::GreyIronSuitable(r.v) ? QStringLiteral(" ≤ ") : QStringLiteral(" > "))
               + R(DesignLimits::kGreyIronSpeedMax) + QStringLiteral(" m/s，选用") + MaterialText(r.v),
           MaterialText(r.v));
    const auto pulley = [&](int i, float dd, PulleyStructure structure, qint16 spokes, const std::optional<float> &ds) {
        const QString n = QString::number(i);
        const QString ddName = QStringLiteral("d_{d") + n + QStringLiteral("}");
        c.text(PulleyName(r, i) + QStringLiteral("：") + StructureResult(structure, spokes), StructureText(structure));
        const bool small = dd <= groove->ddMaxSmall;
        c.formula(ddName + QStringLiteral(" = ") + Mm(dd) + (small ? QStringLiteral(" ≤ ") : QStringLiteral(" > "))
                  + mm(groove->ddMaxSmall) + QStringLiteral("，轮槽角 φ_{") + n + QStringLiteral("} = ")
                  + DoubleText(small ? groove->phiSmall : groove->phiLarge) + QStringLiteral("°"));
        c.formula(QStringLiteral("d_{a") + n + QStringLiteral("} = ") + ddName + QStringLiteral(" + 2h_{a} = ") + Op(dd)
                  + QStringLiteral(" + 2 × ") + Op(ha) + QStringLiteral(" = ") + Maybe(OuterDiameter(dd, ha))
                  + QStringLiteral(" mm"));
        c.sketch(QStringLiteral("图") + QString::number(i + 1) + QStringLiteral("  ") + PulleyName(r, i)
                     + QStringLiteral("轮缘与轮槽示意图（按比例绘制）"),
                 GrooveSketch{groove->bd, groove->haMin, groove->hfMin, groove->e, groove->fNominal,
                              small ? groove->phiSmall : groove->phiLarge, groove->deltaMin, int(std::min(r.z, 1000.f)),
                              QStringLiteral("d_{a") + n + QStringLiteral("} = ") + Maybe(OuterDiameter(dd, ha))
                                  + QStringLiteral(" mm，") + ddName + QStringLiteral(" = ") + Mm(dd),
                              QStringLiteral("B = ") + Maybe(width) + QStringLiteral(" mm")});
        const QString hub = QStringLiteral("轮毂外径 d_{1} = (1.8～2)d_{s}，轮毂长度 L = (1.5～2)d_{s}");
        if (!ds) {
            c.text(hub + QStringLiteral("，d_{s}为轴的直径"));
        } else {
            const auto range = [&](double low, double high) {
                return Rounded(low * double(*ds)) + QStringLiteral("～") + Rounded(high * double(*ds))
                       + QStringLiteral(" mm");
            };
            c.text(QStringLiteral("轴的直径 d_{s} = ") + Mm(*ds) + QStringLiteral("：轮毂外径 d_{1} = (1.8～2)d_{s} = ")
                   + range(1.8, 2) + QStringLiteral("，轮毂长度 L = (1.5～2)d_{s} = ") + range(1.5, 2));
        }
        PulleyBody(c, r, i, dd, structure, spokes, ds, *groove, width);
    };
    pulley(1, r.dd1, r.smallPulleyStructure, r.Za1, inputs.ds1);
    pulley(2, r.dd2, r.largePulleyStructure, r.Za2, inputs.ds2);
    // The usual requirements of a cast pulley.
    c.text(
        QStringLiteral("技术要求：轮槽工作面的表面粗糙度 Ra ≤ 3.2 μm；轮槽对轴孔的径向圆跳动和斜向圆跳动按带轮标准的公差"
                       "（本程序未能核对其表值，未列出）"));
    if (r.v > kDynamicBalanceSpeed)
        c.text(QStringLiteral("平衡：") + v + QStringLiteral(" > ") + R(kDynamicBalanceSpeed)
                   + QStringLiteral(" m/s，带轮应作动平衡"),
               QStringLiteral("动平衡"));
    else if (r.v > kStaticBalanceSpeed)
        c.text(QStringLiteral("平衡：") + R(kStaticBalanceSpeed) + QStringLiteral(" m/s < ") + v + QStringLiteral(" ≤ ")
                   + R(kDynamicBalanceSpeed) + QStringLiteral(" m/s，带轮应作静平衡"),
               QStringLiteral("静平衡"));
    else
        c.text(QStringLiteral("平衡：") + v + QStringLiteral(" ≤ ") + R(kStaticBalanceSpeed)
                   + QStringLiteral(" m/s，带轮可不作平衡"),
               QStringLiteral("不作平衡"));
}

void ComposeResults(Composer &c, const DesignRecord &r)
{
    c.section(QStringLiteral("十、主要设计结论"));
    const auto row = [&](const QString &name, const QString &value) {
        c.line(Kind::Result, name + QStringLiteral("：") + value);
    };
    // A count, a tension and a width computed with a factor the tables cannot hold are no result.
    const QString countFlag = FactorFault(r) ? QStringLiteral("（不合格）") : QString();
    const bool tensionFault = !(r.F0 > 0) || KalphaFault(r);
    row(QStringLiteral("V带"), BeltDesignation(r) + QStringLiteral("，") + R(r.z) + QStringLiteral("根") + countFlag);
    row(PulleyName(r, 1) + QStringLiteral("基准直径 d_{d1}"), Mm(r.dd1));
    row(PulleyName(r, 2) + QStringLiteral("基准直径 d_{d2}"), Mm(r.dd2));
    const refdata::Groove *groove = refdata::FindGroove(TypeLetter(r));
    const float ha = groove ? float(groove->haMin) : 0;
    if (groove) {
        row(PulleyName(r, 1) + QStringLiteral("外径 d_{a1}"), Maybe(OuterDiameter(r.dd1, ha)) + QStringLiteral(" mm"));
        row(PulleyName(r, 2) + QStringLiteral("外径 d_{a2}"), Maybe(OuterDiameter(r.dd2, ha)) + QStringLiteral(" mm"));
    }
    row(QStringLiteral("基准长度 L_{d}"), Mm(r.Ld));
    row(QStringLiteral("中心距 a"), Mm(r.a) + QStringLiteral("（调整范围") + Maybe(CentreDistanceMin(r.a, r.Ld))
                                        + QStringLiteral("～") + Maybe(CentreDistanceMax(r.a, r.Ld))
                                        + QStringLiteral(" mm）"));
    if (IsSpeedUp(r))
        row(QStringLiteral("小带轮包角 α_{2}"), Maybe(SmallWrapAngle(r)) + QStringLiteral("°"));
    else
        row(QStringLiteral("小带轮包角 α_{1}"), R(r.alpha1) + QStringLiteral("°"));
    row(QStringLiteral("V带根数 z"), R(r.z) + QStringLiteral("根") + countFlag);
    row(QStringLiteral("张紧力 F_{0}"),
        R(r.F0) + QStringLiteral(" N") + (tensionFault ? QStringLiteral("（不合格）") : QString()));
    row(QStringLiteral("轴上载荷 F_{Q}"),
        R(r.FQ) + QStringLiteral(" N") + (tensionFault ? QStringLiteral("（不合格）") : QString()));
    if (const std::optional<float> fe = EffectivePull(r); fe && r.z > 0) {
        const double half = double(*fe) / (2 * double(r.z));
        const QString flag = tensionFault ? QStringLiteral("（不合格）") : QString();
        row(QStringLiteral("紧边拉力 F_{1}"), Maybe(Shown(double(r.F0) + half)) + QStringLiteral(" N") + flag);
        row(QStringLiteral("松边拉力 F_{2}"), Maybe(Shown(double(r.F0) - half)) + QStringLiteral(" N") + flag);
    }
    row(QStringLiteral("主动轴转矩 T_{1}"), Maybe(Torque(r.P, r.n1)) + QStringLiteral(" N·m"));
    row(PulleyName(r, 1) + QStringLiteral("结构"), StructureResult(r.smallPulleyStructure, r.Za1));
    row(PulleyName(r, 2) + QStringLiteral("结构"), StructureResult(r.largePulleyStructure, r.Za2));
    if (groove)
        row(QStringLiteral("带轮宽度 B"),
            Maybe(RimWidth(r.z, float(groove->e), float(groove->fNominal))) + QStringLiteral(" mm") + countFlag);
    row(QStringLiteral("带轮材料"), MaterialText(r.v));
}

// The result column of a line that names none: a check's verdict, and for a formula its last
// "symbol = value" (for a text every one), the symbol being the word before the clause's first
// relation and the value what follows its last "=" or "≈" up to a bracket or inequality.
QString CheckVerdict(const QString &check)
{
    if (check.contains(QStringLiteral("不合格")))
        return QStringLiteral("不合格");
    if (check.contains(QStringLiteral("确认接受")))
        return QStringLiteral("经确认接受");
    if (check.contains(QStringLiteral("未核对")))
        return QStringLiteral("未核对");
    if (check.contains(QStringLiteral("请核对所用标准")))
        return QStringLiteral("请核对");
    if (check.contains(QStringLiteral("不满足")))
        return QStringLiteral("不满足");
    if (check.endsWith(QStringLiteral("满足")))
        return QStringLiteral("满足");
    if (check.contains(QStringLiteral("超出推荐范围")))
        return QStringLiteral("超出推荐范围");
    return check.contains(QStringLiteral("合格")) ? QStringLiteral("合格") : QString();
}

QString ClauseResult(const QString &clause)
{
    static const QRegularExpression relation(QStringLiteral("[=≈≤≥<>]"));
    static const QRegularExpression equals(QStringLiteral(" [=≈] "));
    static const QRegularExpression symbol(QStringLiteral("[A-Za-zΔαεφ]"));
    const qsizetype first = clause.indexOf(relation);
    const qsizetype last = clause.lastIndexOf(equals);
    if (first < 0 || last < 0)
        return {};
    const QString name = clause.left(first).trimmed().section(QLatin1Char(' '), -1);
    if (!name.contains(symbol) || name.front().isDigit() || name.front() == QLatin1Char('('))
        return {};
    QString value = clause.mid(last + 3);
    const qsizetype end = value.indexOf(QRegularExpression(QStringLiteral("[（≤≥<>]")));
    if (end >= 0)
        value = value.left(end);
    value = value.trimmed();
    if (value.isEmpty() || value == QStringLiteral("—"))
        return {};
    return name + QLatin1Char(' ') + clause.at(last + 1) + QLatin1Char(' ') + value;
}

QString DerivedResult(const ReportLine &line)
{
    static const QRegularExpression clauses(QStringLiteral("[：，；]"));
    switch (line.kind) {
    case Kind::Check: return CheckVerdict(line.text);
    case Kind::Formula:
    case Kind::Text: {
        QStringList results;
        for (const QString &clause : line.text.split(clauses))
            if (const QString result = ClauseResult(clause); !result.isEmpty())
                results << result;
        if (line.kind == Kind::Formula && results.size() > 1)
            results = results.mid(results.size() - 1);
        return results.join(QLatin1Char('\n'));
    }
    default: return {};
    }
}

// The closing verdict: every check that failed, by its section, or that all passed.
void ComposeConclusion(Composer &c, DesignReport &report)
{
    QStringList failed, advice;
    int notices = 0;
    for (const ReportSection &section : report.sections)
        for (const ReportLine &line : section.lines) {
            notices += line.kind == Kind::Notice;
            const QString verdict = line.kind == Kind::Check ? CheckVerdict(line.text) : QString();
            if (verdict == QStringLiteral("不合格"))
                failed << section.heading.section(QStringLiteral("、"), 1) + QStringLiteral("：")
                              + line.text.mid(QStringLiteral("校核：").size());
            // A recommendation not met (the solid pulley's proportion, the flex count) is the
            // designer's to weigh.
            if ((verdict == QStringLiteral("不满足") || verdict == QStringLiteral("超出推荐范围"))
                && !advice.contains(section.heading))
                advice << section.heading;
        }
    c.section(QStringLiteral("十一、结论"));
    if (failed.isEmpty()) {
        c.text(QStringLiteral("以上各项校核均合格"), QStringLiteral("合格"));
    } else {
        c.text(QStringLiteral("以下") + QString::number(failed.size()) + QStringLiteral("项校核不合格，设计须修改："),
               QStringLiteral("不合格"));
        for (const QString &each : failed)
            c.line(Kind::Text, each, QStringLiteral("不合格"));
    }
    for (const QString &heading : advice)
        c.text(QStringLiteral("另有推荐条件未满足，见“") + heading + QStringLiteral("”"));
    if (notices > 0)
        c.text(QStringLiteral("另有") + QString::number(notices)
               + QStringLiteral("处所取数值与本程序表中数据不同或需核对，见各节标有“！”的行"));
}

// The standards and the books the program's tables and formulas follow.
void ComposeReferences(Composer &c)
{
    c.section(QStringLiteral("参考文献"));
    const char16_t *const references[] = {
        u"[1] GB/T 13575.1-92 普通和窄V带传动 第1部分：基准宽度制（单根V带的基本额定功率P_{1}及其增量ΔP_{1}、包角修正系数K_{α}、带长修正系数K_{L}、基准长度系列）",
        u"[2] GB/T 10412-2002 普通和窄V带轮（基准宽度制）（轮槽尺寸、轮槽角）",
        u"[3] GB/T 11357-2008 带轮的材质、表面粗糙度及平衡",
        u"[4] 机械设计手册（单行本·机械传动）第6版：普通V带传动的设计计算（工况系数K_{A}、普通V带选型图、V带单位长度质量q）",
        u"[5] 机械设计教材：普通V带传动的设计计算（F_{0}、F_{Q}、中心距与包角公式）与V带轮的结构（轮毂、腹板、轮辐的经验公式）",
    };
    for (const char16_t *reference : references)
        c.text(QString::fromUtf16(reference));
}

// The markup of a line as plain text.
QString Plain(const QString &markup)
{
    static const QRegularExpression sub(QStringLiteral("_\\{([^}]*)\\}"));
    QString text = markup;
    text.replace(QStringLiteral("^{2}"), QStringLiteral("²"));
    text.replace(sub, QStringLiteral("\\1"));
    return text;
}

}  // namespace

QString ReportTitle() { return QStringLiteral("普通V带传动设计计算说明书"); }

DesignReport ComposeReport(const DesignRecord &r, const QString &list, const QDate &date, const ReportInputs &inputs)
{
    DesignReport report;
    report.title = ReportTitle();
    report.date = inputs.title.date.trimmed().isEmpty()
                      ? QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day())
                      : inputs.title.date.trimmed();
    QStringList block;
    const std::pair<const char16_t *, QString> fields[] = {{u"设计者", inputs.title.designer},
                                                           {u"班级", inputs.title.className},
                                                           {u"学号", inputs.title.number},
                                                           {u"指导教师", inputs.title.teacher}};
    for (const auto &[name, value] : fields)
        if (!value.trimmed().isEmpty())
            block << QString::fromUtf16(name) + QStringLiteral("：") + value.trimmed();
    report.titleBlock = block.join(QStringLiteral("    "));
    Composer c(report);
    ComposeBrief(c, r, inputs.title);
    ComposeConditions(c, r);
    ComposePower(c, r, inputs.title);
    ComposeType(c, r);
    ComposeDiameters(c, r);
    ComposeLength(c, r);
    ComposeCount(c, r);
    ComposeTension(c, r);
    ComposeBeltForces(c, r);
    ComposeStructure(c, r, inputs);
    ComposePulleys(c, r, inputs);
    ComposeResults(c, r);
    ComposeConclusion(c, report);
    ComposeReferences(c);
    for (ReportSection &section : report.sections)
        for (ReportLine &line : section.lines)
            if (line.result.isEmpty())
                line.result = DerivedResult(line);
    report.appendixHeading = QStringLiteral("附录  参数列表");
    // The list's captions are fixed and call pulley 1 the small one.
    if (IsSpeedUp(r))
        report.appendixNote = QStringLiteral(
            "参数列表按其固定格式以带轮1为“小带轮”、带轮2为“大带轮”；本设计为增速传动，"
            "带轮1（主动轮）为大带轮，带轮2（从动轮）为小带轮");
    report.list = list;
    return report;
}

QString PlainLine(const QString &markup) { return Plain(markup); }

QStringList ReportListLines(const DesignReport &report)
{
    QStringList lines = report.list.split(kCrLf);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The title block and the date on the line under the title.
QString ReportDateLine(const DesignReport &report)
{
    const QString date = QStringLiteral("日期：") + report.date;
    return report.titleBlock.isEmpty() ? date : report.titleBlock + QStringLiteral("    ") + date;
}

QString ReportPlainText(const DesignReport &report)
{
    QString text = report.title + QLatin1Char('\n') + ReportDateLine(report) + QLatin1Char('\n');
    for (const ReportSection &section : report.sections) {
        text += QLatin1Char('\n') + section.heading + QLatin1Char('\n');
        for (const ReportLine &line : section.lines)
            text += (line.kind == Kind::Notice ? QStringLiteral("  ！") : QStringLiteral("  ")) + Plain(line.text)
                    + QLatin1Char('\n');
    }
    text += QLatin1Char('\n') + report.appendixHeading + QLatin1Char('\n');
    if (!report.appendixNote.isEmpty())
        text += report.appendixNote + QLatin1Char('\n');
    for (const QString &line : ReportListLines(report))
        text += line + QLatin1Char('\n');
    return text;
}
