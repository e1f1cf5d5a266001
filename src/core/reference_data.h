#pragma once
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

// The table values and chart coordinates behind the reference pictures, read from the CSV
// files compiled into the program. Cell texts are kept as printed: a number with its
// decimals, "—" where the standard has no value, and an empty text where the value is unknown.
namespace refdata {

// One entry of the belt-type list: its name as listed and recorded ("A型"), the smallest datum
// diameter of its small pulley and the belt's mass per metre.
struct BeltType
{
    QString name;
    qint16 ddMin = 0;  // mm
    float q = 0;       // kg/m
};

struct KaTable
{
    struct Row
    {
        QString load;
        QStringList factors;  // soft start <10, 10～16, >16 h, then loaded start
    };
    QList<Row> rows;
};

// One half of the P1 or ΔP1 table: the speeds of its head and one row per type and
// diameter (P1) or type and ratio range (ΔP1).
struct SpeedTable
{
    struct Row
    {
        QString type;
        QString key;
        QStringList cells;  // one per speed
    };
    QStringList speeds;
    QList<Row> rows;
};

struct KalphaColumn
{
    QString angle;
    QString factor;
};

// One block of the KL table: the belt types it has columns for and a row per datum length.
struct KlBlock
{
    struct Row
    {
        QString length;
        QStringList cells;  // one per type
    };
    QStringList types;
    QList<Row> rows;
};

struct DatumLength
{
    QString length;
    int group = 0;
};

struct LengthBar
{
    QString type;
    QString from;
    QString to;
};

struct ChartLine
{
    QString name;
    QList<QPointF> points;  // (Pc in kW, n1 in r/min)
};

struct ChartMark
{
    QString text;
    QPointF at;  // (Pc in kW, n1 in r/min)
};

struct ChartAxis
{
    QStringList labels;
    QList<double> values;
};

// The groove section of one belt type's pulleys, in mm and degrees, as numbers.
struct Groove
{
    QString type;
    double bd = 0, haMin = 0, hfMin = 0, e = 0, eTolerance = 0, fMin = 0, fNominal = 0;
    QString fTolerance;  // "+2/-1"
    double deltaMin = 0;
    double phiSmall = 0;  // for dd up to ddMaxSmall
    double ddMaxSmall = 0;
    double phiLarge = 0;  // above it
};

struct ReferenceData
{
    KaTable ka;
    ChartAxis powerAxis;
    ChartAxis speedAxis;
    QList<ChartLine> boundaries;
    QList<ChartMark> regions;
    QList<ChartMark> diameterLabels;
    QList<QStringList> diameterSeries;  // the printed rows of the dd series
    QList<DatumLength> datumLengths;
    QList<LengthBar> lengthBars;
    SpeedTable p1[2];  // types Y to B, then C to E
    SpeedTable deltaP1[2];
    QList<KalphaColumn> kalpha;
    KlBlock kl[2];          // the short lengths, then the long ones
    QList<Groove> grooves;  // Y to E
};

// Parsed on first use, once per run.
const ReferenceData &Data();

// The KA table alone, the only data the first window needs: parsed on its own so the start does
// not read the tables of the later steps. The same table as Data().ka.
const KaTable &Ka();

// The load characters a design can hold, in the order of step 1's options: the KA table's rows.
QStringList LoadCharacters();

// The belt types Y to E in the list's order, also read on their own: the windows made at the start
// list them.
const QList<BeltType> &BeltTypes();

// The row of a speed table for a type and key, or nullptr.
const SpeedTable::Row *FindRow(const SpeedTable &table, const QString &type, const QString &key);

// The groove section for a type letter ("A"), or nullptr.
const Groove *FindGroove(const QString &type);

}  // namespace refdata
