#pragma once
#include <QString>
#include <QStringList>

struct DesignReport;

// Reads the report's lines as a reader checking them by hand would, with none of the program's
// formulas: each clause (between "：", "，" and "；") is a chain of sides joined by =, ≈, ≤, ≥, <
// and >; a side made of numbers alone (with + − × /, brackets, ^{2} or ², π, ° and %, sin of degrees, a power ^(1/3) of a
// positive base, and a unit at its end) is evaluated, a side with a symbol takes the value it is said to equal. Every
// written number stands for the values it may have been rounded from (a single-precision real; seven significant digits),
// carried through the arithmetic as a range. Every relation between two valued sides must hold for some values of those
// ranges: = within the rounding of a result to two decimals, ≈ as the whole number nearest to the value (of either sign).

// The relations of one line that do not hold, each written as "left rel right (values)".
QStringList FalseRelations(const QString &line);

// Every false relation of the report, each with its section heading and line.
QStringList FalseRelations(const DesignReport &report);

// How many relations between two valued sides the report states (so a test sees they were read).
int CheckedRelations(const DesignReport &report);
