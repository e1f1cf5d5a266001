#pragma once
#include <QList>
#include <QTextFormat>

class QPainter;
class QTextDocument;

// The report's pages cut by the program rather than by Qt's own pagination, which splits a table
// row across two pages, leaves a framed blank where a picture moved on and draws the row it split
// on both pages. Here a page ends only between paragraphs and between table rows, a row that
// does not fit moves whole to the next page under its table's head row, and a heading stays with
// what follows it. Only a row or a paragraph taller than a page is cut between its lines.

// One band of the document, in its coordinates: the part shown and the part of it whose text is
// drawn (within `top` to `bottom` only the borders of the rows drawn show outside it).
struct ReportBand
{
    double top = 0;
    double bottom = 0;
    double drawnTop = 0;
    double drawnBottom = 0;
    double height() const { return bottom - top; }
};

struct ReportPage
{
    bool repeatsHead = false;  // the table's head row, shown above `body`
    ReportBand head;
    ReportBand body;
};

// `document`, the copy made for the pages, is laid out unpaginated (a text width, no page height)
// for the device it is painted on. The bands of each page, none taller than `pageHeight`; a page
// after the first opens `lead` below its top. A paragraph that a page opens inside is parted
// there into two.
QList<ReportPage> CutReportPages(QTextDocument &document, double pageHeight, double lead = 0);

// Paints one page's bands at the painter's origin, `width` wide.
void PaintReportPage(QPainter &painter, const QTextDocument &document, const ReportPage &page, double width);

// A block property: the block is a row of fields parted by runs of spaces ("设计者：张三    班级：…"),
// each field a label with its value that a line break never parts.
constexpr int kKeptFieldsProperty = QTextFormat::UserProperty + 0x7b0;

// Readies a copy of the document made for the pages. Each line ended by a line break becomes a
// paragraph, so a page may end after it; and where Qt's own line breaking would part them, word
// joiners, which have no width and no text, join the digits and points of each number (Qt 6.4
// breaks "8.56) + 1" after "8."), everything within round and square brackets, and each field of
// a block marked with kKeptFieldsProperty, whose runs of spaces become breakable.
void PrepareForPages(QTextDocument &document);
