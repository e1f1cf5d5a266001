#include "core/report_tables.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/design_math.h"
#include "core/design_record.h"
#include "core/number_text.h"
#include "core/reference_data.h"

namespace {

// A cell as printed: a number, "—" (no value in the standard) or empty (not known here).
std::optional<float> CellValue(const QString &cell)
{
    bool ok = false;
    const float value = cell.toFloat(&ok);
    return ok ? std::optional<float>(value) : std::nullopt;
}

using Points = QList<std::pair<double, std::optional<float>>>;

// The value at x along points in ascending x: the point's own where x is one, otherwise the
// calculators' linear interpolation between the two neighbours; none outside or beside a gap.
std::optional<float> Along(Points points, double x)
{
    std::sort(points.begin(), points.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (points[i].first == x)
            return points[i].second;
        if (i + 1 < points.size() && points[i].first < x && x < points[i + 1].first) {
            const auto &[xl, yl] = points[i];
            const auto &[xu, yu] = points[i + 1];
            if (!yl || !yu)
                return std::nullopt;
            return Interpolate(float(xu), float(xl), *yu, *yl, float(x));
        }
    }
    return std::nullopt;
}

// The half of a P1 or ΔP1 table that has rows for the type, as the data files split them.
const refdata::SpeedTable &HalfFor(const refdata::SpeedTable (&halves)[2], const QString &type)
{
    for (const refdata::SpeedTable::Row &row : halves[0].rows)
        if (row.type == type)
            return halves[0];
    return halves[1];
}

// Along the speeds of one row of a P1 or ΔP1 table.
std::optional<float> AtSpeed(const refdata::SpeedTable &table, const refdata::SpeedTable::Row &row, float n1)
{
    Points points;
    for (qsizetype i = 0; i < table.speeds.size() && i < row.cells.size(); ++i)
        points.append({table.speeds[i].toDouble(), CellValue(row.cells[i])});
    return Along(points, n1);
}

QString Speed(const DesignRecord &r)
{
    return (IsSpeedUp(r) ? QStringLiteral("n_{2} = ") : QStringLiteral("n_{1} = ")) + RealText(SmallPulleySpeed(r))
           + QStringLiteral(" r/min");
}

}  // namespace

QString TypeLetter(const DesignRecord &r) { return r.beltTypeName.left(1); }

QString BeltDesignation(const DesignRecord &r) { return TypeLetter(r) + QLatin1Char('-') + RealText(r.Ld); }

TableLookup LookUpKa(const DesignRecord &r)
{
    TableLookup t{QStringLiteral("工况系数K_{A}表"),
                  QStringLiteral("“") + r.loadType + QStringLiteral("”一行"),
                  {},
                  {},
                  QString(),
                  {}};
    for (const refdata::KaTable::Row &row : refdata::Ka().rows) {
        if (row.load != r.loadType)
            continue;
        // The row spans the starts and the hours a day, which the design does not record.
        for (const QString &cell : row.factors) {
            if (const std::optional<float> v = CellValue(cell)) {
                t.value = t.value ? std::min(*t.value, *v) : *v;
                t.upper = t.upper ? std::max(*t.upper, *v) : *v;
            }
        }
    }
    return t;
}

TableLookup LookUpP1(const DesignRecord &r)
{
    const QString type = TypeLetter(r);
    // The table is read at the small pulley's diameter and speed.
    const bool speedUp = IsSpeedUp(r);
    const float dd = speedUp ? r.dd2 : r.dd1;
    TableLookup t{QStringLiteral("单根普通V带的基本额定功率P_{1}表"),
                  type + (speedUp ? QStringLiteral("型，小带轮d_{d2} = ") : QStringLiteral("型，d_{d1} = ")) + RealText(dd)
                      + QStringLiteral(" mm，") + Speed(r),
                  {},
                  {},
                  QStringLiteral(" kW"),
                  {}};
    const refdata::SpeedTable &table = HalfFor(refdata::Data().p1, type);
    Points points;
    for (const refdata::SpeedTable::Row &row : table.rows)
        if (row.type == type)
            points.append({row.key.toDouble(), AtSpeed(table, row, SmallPulleySpeed(r))});
    t.value = Along(points, dd);
    return t;
}

TableLookup LookUpDeltaP1(const DesignRecord &r)
{
    const QString type = TypeLetter(r);
    // The ratio as step 4 shows it; a speed-up drive reads the table at the reciprocal ratio.
    const std::optional<float> ratio = TransmissionRatio(r.n1, r.n2);
    float i = ratio ? ReadBack(Format2(*ratio)) : 0;
    if (i > 0 && i < 1)
        i = ReadBack(Format2(1.0 / double(*ratio)));
    QString key;
    if (i >= 1.35f && i <= 1.51f)
        key = QStringLiteral("1.35～1.51");
    else if (i >= 2)
        key = QStringLiteral("≥2");
    TableLookup t{QStringLiteral("单根普通V带额定功率的增量ΔP_{1}表"),
                  type + QStringLiteral("型，i = ") + RealText(i)
                      + (key.isEmpty() ? QString() : QStringLiteral("（“") + key + QStringLiteral("”一行）"))
                      + QStringLiteral("，") + Speed(r),
                  {},
                  {},
                  QStringLiteral(" kW"),
                  {}};
    if (key.isEmpty())
        return t;
    const refdata::SpeedTable &table = HalfFor(refdata::Data().deltaP1, type);
    if (const refdata::SpeedTable::Row *row = refdata::FindRow(table, type, key))
        t.value = AtSpeed(table, *row, SmallPulleySpeed(r));
    return t;
}

TableLookup LookUpKalpha(const DesignRecord &r)
{
    const bool speedUp = IsSpeedUp(r);
    const float angle = SmallWrapAngle(r).value_or(0);
    TableLookup t{QStringLiteral("包角修正系数K_{α}表"),
                  (speedUp ? QStringLiteral("小带轮包角α_{2} = ") : QStringLiteral("α_{1} = ")) + RealText(angle)
                      + QStringLiteral("°"),
                  {},
                  {},
                  QString(),
                  {}};
    if (!SmallWrapAngle(r))
        return t;
    Points points;
    for (const refdata::KalphaColumn &column : refdata::Data().kalpha)
        points.append({column.angle.toDouble(), CellValue(column.factor)});
    t.value = Along(points, angle);
    return t;
}

TableLookup LookUpKL(const DesignRecord &r)
{
    const QString type = TypeLetter(r);
    TableLookup t{QStringLiteral("带长修正系数K_{L}表"),
                  type + QStringLiteral("型，L_{d} = ") + RealText(r.Ld) + QStringLiteral(" mm"),
                  {},
                  {},
                  QString(),
                  {}};
    // The factor belongs to the lengths of the series; between two of them it is not defined.
    bool row = false;
    for (const refdata::KlBlock &block : refdata::Data().kl) {
        const qsizetype column = block.types.indexOf(type);
        for (const refdata::KlBlock::Row &cells : block.rows) {
            if (cells.length.toDouble() != double(r.Ld))
                continue;
            row = true;
            if (column >= 0)
                t.value = CellValue(cells.cells.value(column));
        }
    }
    if (!row)
        t.missing = QStringLiteral("本程序的带长修正系数表（") + LengthSeriesEdition() + QStringLiteral("）中没有L_{d} = ")
                    + RealText(r.Ld) + QStringLiteral(" mm一行");
    return t;
}

std::pair<float, float> KlTableRange()
{
    std::optional<float> low, high;
    for (const refdata::KlBlock &block : refdata::Data().kl)
        for (const refdata::KlBlock::Row &row : block.rows)
            for (const QString &cell : row.cells)
                if (const std::optional<float> v = CellValue(cell)) {
                    low = low ? std::min(*low, *v) : *v;
                    high = high ? std::max(*high, *v) : *v;
                }
    return {low.value_or(0), high.value_or(0)};
}

QString LengthSeriesEdition() { return QStringLiteral("GB/T 13575.1-92"); }

bool DiffersFromTable(const TableLookup &lookup, float taken)
{
    if (!lookup.value)
        return true;
    const double low = *lookup.value;
    const double high = lookup.upper ? double(*lookup.upper) : low;
    if (taken < low)
        return low - taken > 0.05 * std::fabs(low);
    if (taken > high)
        return taken - high > 0.05 * std::fabs(high);
    return false;
}

namespace {

SeriesPlace PlaceIn(const QList<double> &series, double x)
{
    SeriesPlace place;
    for (const double value : series) {
        if (value == x)
            place.member = true;
        if (value <= x && (!place.below || value > *place.below))
            place.below = float(value);
        if (value >= x && (!place.above || value < *place.above))
            place.above = float(value);
    }
    return place;
}

// The boundary's n along its points in log-log: its course between them, and its end
// segments drawn on beyond them.
double LogBoundaryAt(const QList<QPointF> &points, double logN)
{
    qsizetype i = 1;
    while (i + 1 < points.size() && std::log(points[i].y()) < logN)
        ++i;
    const double x0 = std::log(points[i - 1].x()), y0 = std::log(points[i - 1].y());
    const double x1 = std::log(points[i].x()), y1 = std::log(points[i].y());
    return y1 == y0 ? x0 : x0 + (logN - y0) * (x1 - x0) / (y1 - y0);
}

}  // namespace

SeriesPlace PlaceInDiameterSeries(float dd)
{
    QList<double> series;
    for (const QStringList &row : refdata::Data().diameterSeries)
        for (const QString &cell : row)
            series.append(cell.toDouble());
    return PlaceIn(series, dd);
}

SeriesPlace PlaceInLengthSeries(const DesignRecord &r, float length)
{
    const QString type = TypeLetter(r);
    const refdata::ReferenceData &data = refdata::Data();
    double from = 0, to = 0;
    for (const refdata::LengthBar &bar : data.lengthBars)
        if (bar.type == type) {
            from = bar.from.toDouble();
            to = bar.to.toDouble();
        }
    QList<double> series;
    for (const refdata::DatumLength &datum : data.datumLengths)
        if (const double ld = datum.length.toDouble(); ld >= from && ld <= to)
            series.append(ld);
    return PlaceIn(series, length);
}

bool InWholeLengthSeries(float length)
{
    for (const refdata::DatumLength &datum : refdata::Data().datumLengths)
        if (datum.length.toDouble() == double(length))
            return true;
    return false;
}

std::optional<std::pair<float, float>> LengthSpan(const DesignRecord &r)
{
    for (const refdata::LengthBar &bar : refdata::Data().lengthBars)
        if (bar.type == TypeLetter(r))
            return std::pair<float, float>(bar.from.toFloat(), bar.to.toFloat());
    return std::nullopt;
}

std::optional<QString> ChartTypeAt(float Pc, float n)
{
    const refdata::ReferenceData &data = refdata::Data();
    if (data.powerAxis.values.isEmpty() || data.speedAxis.values.isEmpty() || Pc < data.powerAxis.values.first()
        || Pc > data.powerAxis.values.last() || n < data.speedAxis.values.first() || n > data.speedAxis.values.last())
        return std::nullopt;
    // The regions lie from the small types at low power and high speed to the large ones; each
    // boundary "X|Y" has X on its low-power side.
    for (const refdata::ChartLine &line : data.boundaries) {
        if (line.points.size() < 2)
            continue;
        if (std::log(double(Pc)) < LogBoundaryAt(line.points, std::log(double(n))))
            return line.name.section(QLatin1Char('|'), 0, 0);
    }
    return data.boundaries.isEmpty() ? std::nullopt
                                     : std::optional<QString>(data.boundaries.last().name.section(QLatin1Char('|'), 1));
}

bool IsSpeedUp(const DesignRecord &r) { return r.n2 > r.n1; }

float SmallPulleySpeed(const DesignRecord &r) { return IsSpeedUp(r) ? r.n2 : r.n1; }

std::optional<float> SmallWrapAngle(const DesignRecord &r)
{
    if (!IsSpeedUp(r))
        return r.alpha1;
    return DrivenWrapAngle(r.dd1, r.dd2, r.a);
}
