#pragma once
#include <QString>
#include <optional>

struct DesignRecord;

// What the program's own table data give for a value the designer read off a table: the table,
// the point looked up, and the value there (interpolated linearly as the calculators do), or
// none where the table has no value at that point.
struct TableLookup
{
    QString table;
    QString point;                     // in the report's formula markup
    std::optional<float> value;        // the table's value, or its lower end for a range (KA)
    std::optional<float> upper;        // the upper end where the table gives a range (KA)
    QString unit;                      // of the value, with its leading space ("" for a factor)
};

TableLookup LookUpKa(const DesignRecord &r);
TableLookup LookUpLd(const DesignRecord &r);  // the series length nearest to Ld'
TableLookup LookUpP1(const DesignRecord &r);
TableLookup LookUpDeltaP1(const DesignRecord &r);
TableLookup LookUpKalpha(const DesignRecord &r);
TableLookup LookUpKL(const DesignRecord &r);

// Whether the designer's value differs from the table's by more than 5 % (or lies more than
// 5 % outside the table's range), or the table has no value at the point.
bool DiffersFromTable(const TableLookup &lookup, float taken);

// The belt type's letter ("A" for "A型"), as the tables name their rows and columns.
QString TypeLetter(const DesignRecord &r);
