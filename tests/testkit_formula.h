#pragma once
#include <QString>
#include <QStringList>
#include <optional>

struct DesignReport;

// Reads the report's lines as a reader checking them by hand would, with none of the program's
// formulas: each clause (between "：", "，" and "；") is a chain of sides joined by =, ≈, ≤, ≥, <
// and >; a side made of numbers alone (with + − × /, brackets, ^{2}, π, ° and %, sin of degrees, and
// a unit at its end) is evaluated, a side with a symbol takes the value it is said to equal. Every
// relation between two valued sides must hold: = within the rounding of the stated result (half a
// unit of "0.##"), ≈ within the centre distance's rounding (less than 1.5), the inequalities exactly.

// The value of a side made of numbers alone; nothing for a side with a symbol or a "—".
std::optional<double> EvaluateNumbers(const QString &side);

// The relations of one line that do not hold, each written as "left rel right (values)".
QStringList FalseRelations(const QString &line);

// Every false relation of the report, each with its section heading and line.
QStringList FalseRelations(const DesignReport &report);

// How many relations between two valued sides the report states (so a test sees they were read).
int CheckedRelations(const DesignReport &report);
