#include "core/pulley_geometry.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <cmath>
#include <utility>

#include "core/design_limits.h"
#include "core/design_math.h"
#include "core/number_text.h"
#include "core/reference_data.h"
#include "core/report_tables.h"

namespace {

struct KeywayRow
{
    double over = 0, upto = 0;
    Keyway key;
};

const QList<KeywayRow> &KeywayTable()
{
    static const QList<KeywayRow> rows = [] {
        refdata::Data();  // registers the compiled-in data
        QList<KeywayRow> table;
        QFile file(QStringLiteral(":/reference/data/keyway.csv"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("reference data keyway.csv missing");
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QString text = line.trimmed();
            if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
                continue;
            const QStringList f = text.split(QLatin1Char(','));
            const auto at = [&f](int i) { return f.value(i).toDouble(); };
            table.append({at(0), at(1), {at(2), at(3), at(5), at(6)}});
        }
        return table;
    }();
    return rows;
}

// Whole millimetres, upwards, as a drawing's proportions are taken.
double Up(double value) { return std::ceil(value - 1e-9); }

}  // namespace

double H7Upper(double d)
{
    constexpr std::pair<double, double> kSteps[] = {{3, 0.010},   {6, 0.012},   {10, 0.015},  {18, 0.018},
                                                    {30, 0.021},  {50, 0.025},  {80, 0.030},  {120, 0.035},
                                                    {180, 0.040}, {250, 0.046}, {315, 0.052}, {400, 0.057}};
    for (const auto &[upto, deviation] : kSteps)
        if (d <= upto)
            return deviation;
    return 0.063;
}

std::optional<Keyway> KeywayFor(double ds)
{
    for (const KeywayRow &row : KeywayTable())
        if (ds > row.over && ds <= row.upto)
            return row.key;
    return std::nullopt;
}

std::optional<PulleyGeometry> PulleyGeometryOf(const DesignRecord &r, int pulley, std::optional<float> ds, QString *reason)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    PulleyGeometry g;
    g.pulley = pulley;
    g.type = TypeLetter(r);
    const refdata::Groove *groove = refdata::FindGroove(g.type);
    if (!groove)
        return fail(QStringLiteral("本程序表中无此V带型号的轮槽尺寸"));
    g.structure = pulley == 1 ? r.smallPulleyStructure : r.largePulleyStructure;
    if (g.structure == PulleyStructure::None)
        return fail(QStringLiteral("带轮结构尚未确定"));
    g.dd = pulley == 1 ? r.dd1 : r.dd2;
    g.speed = pulley == 1 ? r.n1 : r.n2;
    g.spokes = g.structure == PulleyStructure::Spoked ? (pulley == 1 ? r.Za1 : r.Za2) : 0;
    g.z = int(r.z);
    const std::optional<float> da = OuterDiameter(g.dd, float(groove->haMin));
    const std::optional<float> width = RimWidth(r.z, float(groove->e), float(groove->fNominal));
    if (!da || !width || g.dd <= 0 || g.z < 1 || g.z != r.z || g.z > 99)
        return fail(QStringLiteral("无效的参数！"));
    g.da = *da;
    g.B = *width;
    g.bd = groove->bd;
    g.ha = groove->haMin;
    g.hf = groove->hfMin;
    g.e = groove->e;
    g.eTol = groove->eTolerance;
    g.f = groove->fNominal;
    g.fTol = groove->fTolerance;
    g.delta = groove->deltaMin;
    g.phi = g.dd <= groove->ddMaxSmall ? groove->phiSmall : groove->phiLarge;
    g.rimInner = g.dd - 2 * (g.hf + g.delta);
    g.material = DesignLimits::GreyIronSuitable(r.v) ? QStringLiteral("HT200") : QStringLiteral("ZG270-500");

    // The hub: d1 = (1.8～2)ds and L = (1.5～2)ds, taken at 2ds and within them as near B as they
    // allow; L = B where B < 1.5ds.
    g.dsGiven = ds.has_value();
    // Without a shaft the hub is only shown, in a proportion that fits under the rim.
    g.ds = ds ? double(*ds) : std::min(Up(std::max(g.dd / 5, 10.0)), std::floor(g.rimInner / 2));
    if (g.ds <= 0)
        return fail(QStringLiteral("无效的参数！"));
    g.d1 = Up(2 * g.ds);
    g.L = g.B < 1.5 * g.ds ? g.B : std::min(g.B, Up(2 * g.ds));
    if (g.dsGiven) {
        g.key = KeywayFor(g.ds);
        if (!g.key)
            return fail(
                QStringLiteral("轴径ds = %1 mm不在本程序的平键键槽表（GB/T 1095-2003，6～230 mm）中").arg(RealText(*ds)));
    }
    const double bore = g.ds + (g.key ? 2 * g.key->t2 : 0);
    if (bore >= g.rimInner)
        return fail(QStringLiteral("轴径ds过大：轴孔与键槽伸入轮缘"));
    // A hub as wide as the rim leaves no room for a web or spokes: the pulley would be a solid one,
    // which is not the structure the design recommends.
    if (g.structure != PulleyStructure::Solid && g.d1 >= g.rimInner)
        return fail(QStringLiteral("轴径ds过大：轮毂外径d1 = 2ds = %1 mm不小于轮缘内径%2 mm")
                        .arg(DoubleText(g.d1), DoubleText(g.rimInner)));
    if (g.structure == PulleyStructure::Solid) {
        g.d1 = g.rimInner;
        g.L = g.B;
    }
    g.web = Up(g.B / 4);
    if (g.structure == PulleyStructure::Spoked) {
        // The spoke's section at the hub: h1 = 290 (P/(n Za))^(1/3) with P in kW and n in r/min.
        if (g.spokes < 1 || r.P <= 0 || g.speed <= 0)
            return fail(QStringLiteral("无效的参数！"));
        g.h1 = Up(290 * std::cbrt(double(r.P) / (g.speed * g.spokes)));
        g.h2 = Up(0.8 * g.h1);
        g.a1 = Up(0.4 * g.h1);
        g.a2 = Up(0.8 * g.a1);
        if (g.h1 >= g.d1 || g.a1 >= g.L)
            return fail(QStringLiteral("轴径ds过小：轮辐的h1 = %1 mm、a1 = %2 mm超出轮毂（d1 = %3 mm，L = %4 mm）")
                            .arg(DoubleText(g.h1), DoubleText(g.a1), DoubleText(g.d1), DoubleText(g.L)));
    }
    return g;
}
