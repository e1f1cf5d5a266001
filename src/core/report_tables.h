#pragma once
#include <QString>
#include <optional>
#include <utility>

struct DesignRecord;

// What the program's own table data give for a value the designer read off a table: the table,
// the point looked up, and the value there (interpolated linearly as the calculators do), or
// none where the table has no value at that point.
struct TableLookup
{
    QString table;
    QString point;               // in the report's formula markup
    std::optional<float> value;  // the table's value, or its lower end for a range (KA)
    std::optional<float> upper;  // the upper end where the table gives a range (KA)
    QString unit;                // of the value, with its leading space ("" for a factor)
    QString missing;             // why there is no value, where the table can say more than that
};

TableLookup LookUpKa(const DesignRecord &r);
TableLookup LookUpP1(const DesignRecord &r);
TableLookup LookUpDeltaP1(const DesignRecord &r);
TableLookup LookUpKalpha(const DesignRecord &r);  // at the small pulley's wrap angle
// At the row of the design's Ld only: a length the table has no row for has no value.
TableLookup LookUpKL(const DesignRecord &r);
// The smallest and the largest factor the KL table holds.
std::pair<float, float> KlTableRange();
// The edition of the program's datum lengths and of their KL table.
QString LengthSeriesEdition();

// Whether the designer's value differs from the table's by more than 5 % (or lies more than
// 5 % outside the table's range), or the table has no value at the point.
bool DiffersFromTable(const TableLookup &lookup, float taken);

// Where a value stands in a series: whether it is one of its values, and the series values
// next to it (the value itself on both sides when it is one; none beyond the series' ends).
struct SeriesPlace
{
    bool member = false;
    std::optional<float> below;
    std::optional<float> above;
};
SeriesPlace PlaceInDiameterSeries(float dd);
// In the datum lengths that exist for the record's belt type.
SeriesPlace PlaceInLengthSeries(const DesignRecord &r, float length);
// Whether a length is one of the series of any belt type.
bool InWholeLengthSeries(float length);
// The shortest and the longest datum length of the record's belt type; none for an unknown type.
std::optional<std::pair<float, float>> LengthSpan(const DesignRecord &r);

// The belt as its designation prints it: type and datum length, "A-1600".
QString BeltDesignation(const DesignRecord &r);

// The belt type's letter whose region of the program's (approximate) selection chart holds the
// point (Pc, n); none outside the chart's axes.
std::optional<QString> ChartTypeAt(float Pc, float n);

// A speed-up drive (n2 > n1): pulley 1, the driving one, is the large pulley.
bool IsSpeedUp(const DesignRecord &r);
// The speed of the small pulley: n1, or in a speed-up drive n2.
float SmallPulleySpeed(const DesignRecord &r);
// The wrap angle of the small pulley: α1, or in a speed-up drive that of pulley 2.
std::optional<float> SmallWrapAngle(const DesignRecord &r);

// The belt as its designation prints it: type and datum length, "A-1600".
QString BeltDesignation(const DesignRecord &r);

// The belt type's letter ("A" for "A型"), as the tables name their rows and columns.
QString TypeLetter(const DesignRecord &r);
