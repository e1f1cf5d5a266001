#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include "core/report_sketch_data.h"
#include "core/title_block.h"

struct DesignRecord;

// The design calculation report of one finished design: a view of the design record and of the
// finished parameter list. Its numbers are written by the same functions as the list's, so each
// equals the list's to the last digit. Texts use a small markup for the formulas: _{…} is a
// subscript, ^{…} a superscript.
struct ReportLine
{
    // A Result is "name：value", a row of the results table; a Sketch is a drawing with its caption.
    enum class Kind { Text, Formula, Check, Table, Notice, Result, Sketch };
    Kind kind = Kind::Text;
    QString text;
    QString result;   // the right-hand column of the two-column form ("P_{c} = 6.05 kW", "合格"), may be empty
    int sketch = -1;  // a Sketch's index in DesignReport::sketches
};

struct ReportSection
{
    QString heading;
    QList<ReportLine> lines;
};

struct DesignReport
{
    QString title;
    QString date;
    QString titleBlock;  // "设计者：…　班级：…" of the fields typed, empty when none
    QList<ReportSection> sections;
    QList<std::variant<DriveSketch, GrooveSketch>> sketches;
    QString appendixHeading;
    QString appendixNote;  // how to read the list's pulley captions, empty when they are right
    QString list;          // as the list box shows it, lines ending in CR LF
};

QString ReportTitle();  // "普通V带传动设计计算说明书"

// What the designer adds in the report window: the title block, and the shaft diameters that
// turn the hub proportions into numbers.
struct ReportInputs
{
    TitleBlock title;
    std::optional<float> ds1;
    std::optional<float> ds2;
};

DesignReport ComposeReport(const DesignRecord &r, const QString &list, const QDate &date, const ReportInputs &inputs = {});

// The report as plain text: one line per line of the report, ending in LF, the formulas with
// subscripts written on the line and the square as "²".
QString ReportPlainText(const DesignReport &report);
// The line under the title: the title block's fields typed and the date.
QString ReportDateLine(const DesignReport &report);
// One line's markup as the plain text writes it.
QString PlainLine(const QString &markup);
// The appendix's lines: the list's lines without their CR LF.
QStringList ReportListLines(const DesignReport &report);
