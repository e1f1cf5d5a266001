#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

struct DesignRecord;
class QTextDocument;

// The design calculation report of one finished design: a view of the design record and of the
// finished parameter list. Its numbers are written by the same functions as the list's, so each
// equals the list's to the last digit. Texts use a small markup for the formulas: _{…} is a
// subscript, ^{…} a superscript.
struct ReportLine
{
    enum class Kind { Text, Formula, Check, Table, Notice, Result };  // a Result is "name：value", a row of the results table
    Kind kind = Kind::Text;
    QString text;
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
    QList<ReportSection> sections;
    QString appendixHeading;
    QString list;  // as the list box shows it, lines ending in CR LF
};

QString ReportTitle();  // "普通V带传动设计计算说明书"

// What the designer adds in the report window: the shaft diameters that turn the hub
// proportions into numbers.
struct ReportInputs
{
    std::optional<float> ds1;
    std::optional<float> ds2;
};

DesignReport ComposeReport(const DesignRecord &r, const QString &list, const QDate &date, const ReportInputs &inputs = {});

// The report as plain text: one line per line of the report, ending in LF, the formulas with
// subscripts written on the line and the square as "²".
QString ReportPlainText(const DesignReport &report);
// One line's markup as the plain text writes it.
QString PlainLine(const QString &markup);
// The report as HTML in the Song face, with sub- and superscripts.
QString ReportHtml(const DesignReport &report);
// A document of ReportHtml, in the Song face, for the window, the exports and printing.
std::unique_ptr<QTextDocument> ReportDocument(const DesignReport &report);
