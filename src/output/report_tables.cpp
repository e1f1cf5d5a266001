/*
 * Looks up in the program's reference tables the values a designer would read there, so that a
 * taken value can be judged against them. Each lookup first fills in the table's title and the
 * point, then reads the printed cells as optional numbers. Most lookups gather such cells as
 * points and interpolate between them, while the load factor gives a range and the belt length the
 * nearest listed one. A missing cell travels through as an empty optional, which the final
 * comparison reports as a difference. Nothing is kept between calls, so the lookups may run in any
 * order.
 */
#include "output/report_tables.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/design_math.h"
#include "core/design_record.h"
#include "core/number_text.h"
#include "reference/reference_data.h"

namespace {

// A cell as printed: a number, "—" (no value in the standard) or empty (not known here).
std::optional<float> CellValue(const QString &cell)
{
    // The parse fails on a dash and on empty text alike, so neither can pass for a zero.
    bool ok = false;
    const float value = cell.toFloat(&ok);
    return ok ? std::optional<float>(value) : std::nullopt;
}

using Points = QList<std::pair<double, std::optional<float>>>;

// The value at x along points in ascending x: the point's own where x is one, otherwise the
// calculators' linear interpolation between the two neighbours; none outside or beside a gap.
std::optional<float> Along(Points points, double x)
{
    // The neighbour test below compares adjacent points only, so it needs them in order; the list
    // is a copy, and the caller's stays as it was.
    std::sort(points.begin(), points.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (qsizetype i = 0; i < points.size(); ++i) {
        // Testing for an exact hit first lets a point beside a gap still give its own value.
        if (points[i].first == x)
            return points[i].second;
        if (i + 1 < points.size() && points[i].first < x && x < points[i + 1].first) {
            const auto &[xl, yl] = points[i];
            const auto &[xu, yu] = points[i + 1];
            if (!yl || !yu)
                return std::nullopt;
            // The upper end goes before the lower one in both pairs: for x = 150 between 100 and
            // 200, the call starts with 200, 100.
            return Interpolate(float(xu), float(xl), *yu, *yl, float(x));
        }
    }
    return std::nullopt;
}

const refdata::SpeedTable &HalfFor(const refdata::SpeedTable (&halves)[2], const QString &type)
{
    return QStringLiteral("YZAB").contains(type) ? halves[0] : halves[1];
}

// Along the speeds of one row of a P1 or ΔP1 table.
std::optional<float> AtSpeed(const refdata::SpeedTable &table, const refdata::SpeedTable::Row &row, float n1)
{
    Points points;
    // A row shorter than the speed list ends early, so speeds beyond its last cell have no value.
    for (qsizetype i = 0; i < table.speeds.size() && i < row.cells.size(); ++i)
        points.append({table.speeds[i].toDouble(), CellValue(row.cells[i])});
    return Along(points, n1);
}

QString Speed(const DesignRecord &r) { return QStringLiteral("n_{1} = ") + RealText(r.n1) + QStringLiteral(" r/min"); }

} // namespace

QString TypeLetter(const DesignRecord &r) { return r.beltTypeName.left(1); }

TableLookup LookUpKa(const DesignRecord &r)
{
    TableLookup t{QStringLiteral("工况系数K_{A}表"), QStringLiteral("“") + r.loadType + QStringLiteral("”一行"), {}, {},
                  QString()};
    for (const refdata::KaTable::Row &row : refdata::Ka().rows) {
        if (row.load != r.loadType)
            continue;
        // The row spans the starts and the hours a day, which the design does not record.
        for (const QString &cell : row.factors) {
            // Unreadable cells are skipped while the range widens: 1.1, 1.0 and 1.3 end as value
            // 1.0 and upper 1.3.
            if (const std::optional<float> v = CellValue(cell)) {
                t.value = t.value ? std::min(*t.value, *v) : *v;
                t.upper = t.upper ? std::max(*t.upper, *v) : *v;
            }
        }
    }
    return t;
}

TableLookup LookUpLd(const DesignRecord &r)
{
    const QString type = TypeLetter(r);
    TableLookup t{QStringLiteral("普通V带基准长度系列"),
                  type + QStringLiteral("型，L_{d}' = ") + RealText(r.Ld0) + QStringLiteral(" mm"), {}, {},
                  QStringLiteral(" mm")};
    const refdata::ReferenceData &data = refdata::Data();
    // A type without a bar leaves both limits at zero, which shuts out every positive length and
    // leaves the value empty.
    double from = 0, to = 0;
    for (const refdata::LengthBar &bar : data.lengthBars)
        if (bar.type == type) {
            from = bar.from.toDouble();
            to = bar.to.toDouble();
        }
    for (const refdata::DatumLength &length : data.datumLengths) {
        const double ld = length.length.toDouble();
        if (ld < from || ld > to)
            continue;
        // The strict comparison keeps the length listed first on a tie: for 1700, with 1600 listed
        // before 1800, the result is 1600.
        if (!t.value || std::fabs(ld - r.Ld0) < std::fabs(*t.value - r.Ld0))
            t.value = float(ld);
    }
    return t;
}

TableLookup LookUpP1(const DesignRecord &r)
{
    const QString type = TypeLetter(r);
    TableLookup t{QStringLiteral("单根普通V带的基本额定功率P_{1}表"),
                  type + QStringLiteral("型，d_{d1} = ") + RealText(r.dd1) + QStringLiteral(" mm，") + Speed(r), {}, {},
                  QStringLiteral(" kW")};
    const refdata::SpeedTable &table = HalfFor(refdata::Data().p1, type);
    // Interpolation runs twice, along the speeds within each row and then across the diameters. A
    // row with no value at this speed stays in as a gap, so nothing is interpolated across it.
    Points points;
    for (const refdata::SpeedTable::Row &row : table.rows)
        if (row.type == type)
            points.append({row.key.toDouble(), AtSpeed(table, row, r.n1)});
    t.value = Along(points, r.dd1);
    return t;
}

TableLookup LookUpDeltaP1(const DesignRecord &r)
{
    const QString type = TypeLetter(r);
    // The ratio as step 4 shows it; a speed-up drive reads the table at the reciprocal ratio.
    const std::optional<float> ratio = TransmissionRatio(r.n1, r.n2);
    float i = ratio ? ReadBack(Format2(*ratio)) : 0;
    // The reciprocal comes from the unrounded ratio: 0.6667 gives 1.50, whereas 1 / 0.67 would
    // give 1.49.
    if (i > 0 && i < 1)
        i = ReadBack(Format2(1.0 / double(*ratio)));
    QString key;
    // The bounds are floats like i, so a ratio shown as 1.51 still falls inside. Ratios that match
    // neither row leave the key empty, and the lookup returns without a value.
    if (i >= 1.35f && i <= 1.51f)
        key = QStringLiteral("1.35～1.51");
    else if (i >= 2)
        key = QStringLiteral("≥2");
    TableLookup t{QStringLiteral("单根普通V带额定功率的增量ΔP_{1}表"),
                  type + QStringLiteral("型，i = ") + RealText(i)
                      + (key.isEmpty() ? QString() : QStringLiteral("（“") + key + QStringLiteral("”一行）"))
                      + QStringLiteral("，") + Speed(r),
                  {}, {}, QStringLiteral(" kW")};
    if (key.isEmpty())
        return t;
    const refdata::SpeedTable &table = HalfFor(refdata::Data().deltaP1, type);
    if (const refdata::SpeedTable::Row *row = refdata::FindRow(table, type, key))
        t.value = AtSpeed(table, *row, r.n1);
    return t;
}

TableLookup LookUpKalpha(const DesignRecord &r)
{
    TableLookup t{QStringLiteral("包角修正系数K_{α}表"), QStringLiteral("α_{1} = ") + RealText(r.alpha1) + QStringLiteral("°"),
                  {}, {}, QString()};
    Points points;
    for (const refdata::KalphaColumn &column : refdata::Data().kalpha)
        points.append({column.angle.toDouble(), CellValue(column.factor)});
    t.value = Along(points, r.alpha1);
    return t;
}

TableLookup LookUpKL(const DesignRecord &r)
{
    const QString type = TypeLetter(r);
    TableLookup t{QStringLiteral("带长修正系数K_{L}表"),
                  type + QStringLiteral("型，L_{d} = ") + RealText(r.Ld) + QStringLiteral(" mm"), {}, {}, QString()};
    Points points;
    for (const refdata::KlBlock &block : refdata::Data().kl) {
        // The type's column is found anew in each block, and the rows of all blocks that list the
        // type are pooled before interpolating.
        const qsizetype column = block.types.indexOf(type);
        if (column < 0)
            continue;
        for (const refdata::KlBlock::Row &row : block.rows)
            points.append({row.length.toDouble(), CellValue(row.cells.value(column))});
    }
    t.value = Along(points, r.Ld);
    return t;
}

bool DiffersFromTable(const TableLookup &lookup, float taken)
{
    if (!lookup.value)
        return true;
    const double low = *lookup.value;
    const double high = lookup.upper ? double(*lookup.upper) : low;
    // The tolerance is taken from the nearer end: for a range of 1.0 to 1.2, 0.94 differs (0.06 >
    // 0.05) but 1.25 does not (0.05 < 0.06).
    if (taken < low)
        return low - taken > 0.05 * std::fabs(low);
    if (taken > high)
        return taken - high > 0.05 * std::fabs(high);
    return false;
}
