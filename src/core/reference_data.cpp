#include "core/reference_data.h"

#include <QFile>
#include <QHash>

// The resource lives in a static library, so it has to be pulled in by name.
static void InitReferenceResources() { Q_INIT_RESOURCE(reference_data); }

namespace refdata {
namespace {

using Records = QList<QStringList>;

// Lines starting with '#' are comments; the first other line is the head when the file has one.
Records ReadCsv(const QString &name, bool hasHead, QStringList *head = nullptr)
{
    QFile file(QStringLiteral(":/reference/data/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("reference data %s missing", qPrintable(name));
    const QString text = QString::fromUtf8(file.readAll());
    Records records;
    bool headSeen = !hasHead;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        if (!headSeen) {
            headSeen = true;
            if (head)
                *head = fields;
            continue;
        }
        records.append(fields);
    }
    return records;
}

// The tables print every value with two decimals, whatever the file's spelling.
QString TwoDecimals(const QString &cell)
{
    bool ok = false;
    const double value = cell.toDouble(&ok);
    return ok ? QString::number(value, 'f', 2) : cell;
}

KaTable ReadKa()
{
    KaTable table;
    for (const QStringList &r : ReadCsv(QStringLiteral("ka.csv"), true))
        table.rows.append({r.value(0), r.mid(1, 6)});
    return table;
}

void ReadAxes(ReferenceData &data)
{
    for (const QStringList &r : ReadCsv(QStringLiteral("chart_axes.csv"), true)) {
        ChartAxis &axis = r.value(0) == QLatin1String("Pc_kW") ? data.powerAxis : data.speedAxis;
        axis.labels.append(r.value(1));
        axis.values.append(r.value(1).toDouble());
    }
}

void ReadChart(ReferenceData &data)
{
    QHash<QString, int> lineIndex;
    for (const QStringList &r : ReadCsv(QStringLiteral("selection_chart_approx.csv"), false)) {
        const QString kind = r.value(0);
        const QPointF at(r.value(2).toDouble(), r.value(3).toDouble());
        if (kind == QLatin1String("line")) {
            auto it = lineIndex.find(r.value(1));
            if (it == lineIndex.end()) {
                it = lineIndex.insert(r.value(1), int(data.boundaries.size()));
                data.boundaries.append({r.value(1), {}});
            }
            data.boundaries[*it].points.append(at);
        } else if (kind == QLatin1String("region")) {
            data.regions.append({r.value(1), at});
        } else if (kind == QLatin1String("dd")) {
            data.diameterLabels.append({r.value(1), at});
        }
    }
}

SpeedTable ReadSpeedTable(const QString &name)
{
    QStringList head;
    SpeedTable table;
    const Records records = ReadCsv(name, true, &head);
    for (const QString &column : head.mid(2))
        table.speeds.append(column.section(QLatin1Char('='), 1));
    for (const QStringList &r : records) {
        SpeedTable::Row row{r.value(0), r.value(1), {}};
        for (int i = 0; i < table.speeds.size(); ++i)
            row.cells.append(TwoDecimals(r.value(2 + i)));
        table.rows.append(row);
    }
    return table;
}

QList<KalphaColumn> ReadKalpha()
{
    QList<KalphaColumn> columns;
    for (const QStringList &r : ReadCsv(QStringLiteral("kalpha.csv"), true)) {
        const int angle = r.value(0).toInt();
        // The printed table has the 10° steps from 180° down to 120° only.
        if (angle >= 120 && angle % 10 == 0)
            columns.append({r.value(0), TwoDecimals(r.value(1))});
    }
    return columns;
}

// A block has a column for each type with at least one cell in it ("—" counts: the length
// exists in the block but not for the type); a blank column belongs to the other block.
void ReadKl(ReferenceData &data)
{
    QStringList head;
    const Records records = ReadCsv(QStringLiteral("kl.csv"), true, &head);
    const QStringList types = head.mid(2);
    const QString blockNames[2] = {QStringLiteral("left"), QStringLiteral("right")};
    for (int b = 0; b < 2; ++b) {
        Records rows;
        for (const QStringList &r : records)
            if (r.value(0) == blockNames[b])
                rows.append(r);
        QList<int> used;
        for (int t = 0; t < types.size(); ++t) {
            for (const QStringList &r : rows) {
                if (!r.value(2 + t).isEmpty()) {
                    used.append(t);
                    break;
                }
            }
        }
        KlBlock &block = data.kl[b];
        for (int t : used)
            block.types.append(types[t]);
        for (const QStringList &r : rows) {
            KlBlock::Row row{r.value(1), {}};
            for (int t : used)
                row.cells.append(TwoDecimals(r.value(2 + t)));
            block.rows.append(row);
        }
    }
}

ReferenceData Load()
{
    InitReferenceResources();
    ReferenceData data;
    data.ka = Ka();
    ReadAxes(data);
    ReadChart(data);
    for (const QStringList &r : ReadCsv(QStringLiteral("dd_series.csv"), true))
        data.diameterSeries.append(r);
    for (const QStringList &r : ReadCsv(QStringLiteral("datum_lengths.csv"), true))
        data.datumLengths.append({r.value(1), r.value(0).toInt()});
    for (const QStringList &r : ReadCsv(QStringLiteral("datum_length_bars.csv"), true))
        data.lengthBars.append({r.value(0), r.value(1), r.value(2)});
    data.p1[0] = ReadSpeedTable(QStringLiteral("p1_wide_YZAB.csv"));
    data.p1[1] = ReadSpeedTable(QStringLiteral("p1_wide_CDE.csv"));
    data.deltaP1[0] = ReadSpeedTable(QStringLiteral("delta_p1_wide_YZAB.csv"));
    data.deltaP1[1] = ReadSpeedTable(QStringLiteral("delta_p1_wide_CDE.csv"));
    data.kalpha = ReadKalpha();
    ReadKl(data);
    // type,bd,ha_min,hf_min,e,e_tol,f_min,f_nominal,f_tol,delta_min,phi_small_deg,dd_max_small,phi_large_deg
    for (const QStringList &r : ReadCsv(QStringLiteral("groove.csv"), false)) {
        const auto at = [&r](int i) { return r.value(i).toDouble(); };
        data.grooves.append(
            {r.value(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), r.value(8), at(9), at(10), at(11), at(12)});
    }
    return data;
}

}  // namespace

const KaTable &Ka()
{
    static const KaTable ka = [] {
        InitReferenceResources();
        return ReadKa();
    }();
    return ka;
}

QStringList LoadCharacters()
{
    QStringList captions;
    for (const KaTable::Row &row : Ka().rows)
        captions << row.load;
    return captions;
}

const QList<BeltType> &BeltTypes()
{
    static const QList<BeltType> types = [] {
        InitReferenceResources();
        QList<BeltType> list;
        for (const QStringList &r : ReadCsv(QStringLiteral("belt_types.csv"), true))
            list.append({r.value(0), qint16(r.value(1).toInt()), r.value(2).toFloat()});
        return list;
    }();
    return types;
}

const ReferenceData &Data()
{
    static const ReferenceData data = Load();
    return data;
}

const SpeedTable::Row *FindRow(const SpeedTable &table, const QString &type, const QString &key)
{
    for (const SpeedTable::Row &row : table.rows)
        if (row.type == type && row.key == key)
            return &row;
    return nullptr;
}

const Groove *FindGroove(const QString &type)
{
    for (const Groove &groove : Data().grooves)
        if (groove.type == type)
            return &groove;
    return nullptr;
}

}  // namespace refdata
