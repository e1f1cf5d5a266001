#include "output/report_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace {

// What a page may not cut through: a line of text outside the tables, or a table row with the
// lines of all its cells.
struct Piece
{
    double top = 0;
    double bottom = 0;
    const QTextTable *table = nullptr;
    int row = -1;
    bool wholeRow = true;  // false for a part of a row taller than a page
    bool head = false;     // a head row of its table
    bool keepWithNext = false;
};

using Span = std::pair<double, double>;

// The lines of the blocks from `first` to `last`, in the document's coordinates.
QList<Span> Lines(const QTextDocument &document, int first, int last)
{
    QList<Span> lines;
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextBlock block = document.findBlock(first); block.isValid() && block.position() <= last; block = block.next()) {
        const QTextLayout *text = block.layout();
        if (!text || !block.isVisible())
            continue;
        const double origin = layout->blockBoundingRect(block).top() - text->boundingRect().top();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            lines.append({origin + line.y(), origin + line.y() + line.height()});
        }
    }
    return lines;
}

bool HasHeading(const QTextDocument &document, int first, int last)
{
    for (QTextBlock block = document.findBlock(first); block.isValid() && block.position() <= last; block = block.next())
        if (block.blockFormat().headingLevel() > 0)
            return true;
    return false;
}

void CollectTable(const QTextDocument &document, const QTextTable *table, double pageHeight, QList<Piece> &pieces)
{
    const int heads = std::min(table->format().headerRowCount(), table->rows() - 1);
    for (int row = 0; row < table->rows(); ++row) {
        QList<Span> lines;
        bool heading = false;
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue;  // covered by a spanning cell
            lines += Lines(document, cell.firstPosition(), cell.lastPosition());
            heading = heading || HasHeading(document, cell.firstPosition(), cell.lastPosition());
        }
        if (lines.isEmpty())
            continue;
        Piece piece;
        piece.table = table;
        piece.row = row;
        piece.head = row < heads;
        piece.keepWithNext = piece.head || heading;
        piece.top = std::numeric_limits<double>::max();
        piece.bottom = std::numeric_limits<double>::lowest();
        for (const Span &line : lines) {
            piece.top = std::min(piece.top, line.first);
            piece.bottom = std::max(piece.bottom, line.second);
        }
        // A row that no page can hold is cut where no cell has a line.
        if (!piece.head && piece.bottom - piece.top > pageHeight * 3 / 4) {
            std::sort(lines.begin(), lines.end());
            QList<Span> merged;
            for (const Span &line : lines)
                if (!merged.isEmpty() && line.first < merged.last().second)
                    merged.last().second = std::max(merged.last().second, line.second);
                else
                    merged.append(line);
            for (qsizetype k = 0; k < merged.size(); ++k) {
                Piece part = piece;
                part.top = merged[k].first;
                part.bottom = merged[k].second;
                part.wholeRow = k == 0;
                part.keepWithNext = piece.keepWithNext && k + 1 == merged.size();
                pieces.append(part);
            }
            continue;
        }
        pieces.append(piece);
    }
}

void Collect(const QTextDocument &document, QTextFrame *frame, double pageHeight, QList<Piece> &pieces)
{
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                CollectTable(document, table, pageHeight, pieces);
            else
                Collect(document, child, pageHeight, pieces);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (!block.isValid() || block.text().isEmpty())
            continue;  // an empty block is only space
        // A paragraph stays whole; only one that no page can hold is cut between its lines.
        const QList<Span> lines = Lines(document, block.position(), block.position());
        if (lines.isEmpty())
            continue;
        const bool whole = lines.last().second - lines.first().first <= pageHeight * 3 / 4;
        for (const Span &line : whole ? QList<Span>{{lines.first().first, lines.last().second}} : lines) {
            Piece piece;
            piece.top = line.first;
            piece.bottom = line.second;
            piece.keepWithNext = block.blockFormat().headingLevel() > 0;
            pieces.append(piece);
        }
    }
}

// The rows of a table are alike, so the distance from a row's first line up to its border, once
// found, is tried first for the next row and kept where the layout confirms it: two look-ups
// instead of a dozen, each of which walks the document.
using RowRises = QHash<const QTextTable *, double>;

// Where row `row` of the table begins, between the last line of the row above (`above`) and its
// own first line (`below`): the line the two rows' borders share. The layout tells the row of a
// point only, so it is found by halving.
double RowTop(const QTextDocument &document, const QTextTable *table, int row, double above, double below, RowRises &rises)
{
    const QRectF frame = document.documentLayout()->frameBoundingRect(const_cast<QTextTable *>(table));
    const double x = frame.left() + frame.width() / 4;
    const auto rowAt = [&](double y) {
        const int position = document.documentLayout()->hitTest(QPointF(x, y), Qt::FuzzyHit);
        const QTextTableCell cell = position < 0 ? QTextTableCell() : table->cellAt(position);
        return cell.isValid() ? cell.row() : -1;
    };
    constexpr double kTolerance = 0.05;
    if (const auto it = rises.constFind(table); it != rises.cend()) {
        const double guess = below - *it;
        if (guess > above && guess < below && rowAt(guess) < row && rowAt(std::min(guess + kTolerance, below)) == row)
            return guess;
    }
    if (rowAt(above) >= row || rowAt(below) != row)
        return (above + below) / 2;
    double lo = above, hi = below;
    while (hi - lo > kTolerance) {
        const double mid = (lo + hi) / 2;
        (rowAt(mid) < row ? lo : hi) = mid;
    }
    rises.insert(table, below - lo);
    return lo;
}

void PaintBand(QPainter &painter, const QTextDocument &document, const ReportBand &band, double at, double width)
{
    if (band.height() <= 0)
        return;
    // Borders on the table's outer edge reach a little beyond the text width.
    const double side = width / 50;
    painter.save();
    painter.setClipRect(QRectF(-side, at, width + 2 * side, band.height()), Qt::IntersectClip);
    painter.translate(0, at - band.top);
    // Only what lies within the drawn part is drawn at all, so the line of a neighbouring band
    // is never written into this page, not even clipped away.
    QAbstractTextDocumentLayout::PaintContext context;
    const double inset = std::min(0.5, (band.drawnBottom - band.drawnTop) / 4);
    context.clip = QRectF(-side, band.drawnTop + inset, width + 2 * side, band.drawnBottom - band.drawnTop - 2 * inset);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

}  // namespace

namespace {

QList<ReportPage> Cut(const QTextDocument &document, double pageHeight, double lead, RowRises &rises)
{
    const double end = document.documentLayout()->documentSize().height();  // laid out to its end
    QList<Piece> pieces;
    Collect(document, document.rootFrame(), pageHeight, pieces);
    QList<ReportPage> pages;
    const int n = int(pieces.size());
    // The part shown around a piece reaches to its neighbours, so that a row's borders show with it.
    const auto shownTop = [&](int i) {
        if (i == 0)
            return std::min(0.0, pieces[0].top);
        if (pieces[i].table && pieces[i].row == 0 && pieces[i - 1].table != pieces[i].table)
            return std::max(pieces[i - 1].bottom,
                            document.documentLayout()->frameBoundingRect(const_cast<QTextTable *>(pieces[i].table)).top());
        return pieces[i].table ? pieces[i - 1].bottom : pieces[i].top;
    };
    const auto shownBottom = [&](int i) { return i + 1 < n ? pieces[i + 1].top : std::max(end, pieces[i].bottom); };
    int i = 0;
    while (i < n) {
        ReportPage page;
        const Piece &first = pieces[i];
        page.body.top = shownTop(i);
        page.body.drawnTop = first.top;
        // A page that opens inside a table, below its head, shows the head first; the two bands
        // meet on the border line the rows share.
        if (first.table && !first.head) {
            int lastHead = i - 1;
            while (lastHead >= 0 && !(pieces[lastHead].table == first.table && pieces[lastHead].head))
                --lastHead;
            int head = lastHead;
            while (head > 0 && pieces[head - 1].table == first.table && pieces[head - 1].head)
                --head;
            if (lastHead >= 0) {
                const Piece &firstRow = pieces[lastHead + 1];
                page.repeatsHead = true;
                page.head.top = shownTop(head);
                page.head.drawnTop = pieces[head].top;
                page.head.drawnBottom = pieces[lastHead].bottom;
                page.head.bottom = RowTop(document, first.table, firstRow.row, pieces[lastHead].bottom, firstRow.top, rises);
                if (first.wholeRow) {
                    page.body.top = RowTop(document, first.table, first.row, pieces[i - 1].bottom, first.top, rises);
                } else {
                    // A row continued from the page before has no border above it: the head's own
                    // lower border shows whole.
                    page.head.bottom += (page.head.bottom - page.head.drawnBottom) / 2;
                    page.body.top = pieces[i - 1].bottom;
                }
            }
        }
        // Above the first band only space shows, as nothing outside the drawn parts is drawn.
        if (!pages.isEmpty())
            (page.repeatsHead ? page.head : page.body).top -= lead;
        const double room = pageHeight - (page.repeatsHead ? page.head.height() : 0);
        int last = i;
        while (last + 1 < n && shownBottom(last + 1) - page.body.top <= room)
            ++last;
        // A heading, or a table's head row, never ends a page that something follows.
        if (last + 1 < n) {
            int kept = last;
            while (kept >= i && pieces[kept].keepWithNext)
                --kept;
            if (kept >= i)
                last = kept;
        }
        page.body.drawnBottom = pieces[last].bottom;
        page.body.bottom = shownBottom(last);
        pages.append(page);
        i = last + 1;
    }
    if (pages.isEmpty())
        pages.append(ReportPage{});
    return pages;
}

// Qt draws a block from the last line above the part asked for, so a page that opens inside a
// block would write that line into its text once more: each block a page opens inside is parted
// there into two, with no space between them. True when any was.
bool PartAtPageTops(QTextDocument &document, const QList<ReportPage> &pages)
{
    QList<int> starts;
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *text = block.layout();
        if (!text || text->lineCount() < 2)
            continue;
        const double origin = layout->blockBoundingRect(block).top() - text->boundingRect().top();
        for (qsizetype k = 1; k < pages.size(); ++k) {
            const double top = pages[k].body.drawnTop;
            for (int i = 1; i < text->lineCount(); ++i)
                if (origin + text->lineAt(i - 1).y() < top - 0.01 && origin + text->lineAt(i).y() >= top - 0.01) {
                    starts << block.position() + text->lineAt(i).textStart();
                    break;
                }
        }
    }
    std::sort(starts.begin(), starts.end(), std::greater<int>());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    QTextCursor cursor(&document);
    for (const int at : starts) {
        cursor.setPosition(at);
        QTextBlockFormat format = cursor.blockFormat();
        const qreal bottom = format.bottomMargin();
        format.setBottomMargin(0);
        cursor.setBlockFormat(format);
        format.setTopMargin(0);
        format.setBottomMargin(bottom);
        cursor.insertBlock(format, cursor.charFormat());
    }
    return !starts.isEmpty();
}

}  // namespace

QList<ReportPage> CutReportPages(QTextDocument &document, double pageHeight, double lead)
{
    RowRises rises;
    QList<ReportPage> pages = Cut(document, pageHeight, lead, rises);
    for (int pass = 0; pass < 3 && PartAtPageTops(document, pages); ++pass)
        pages = Cut(document, pageHeight, lead, rises);
    return pages;
}

void PaintReportPage(QPainter &painter, const QTextDocument &document, const ReportPage &page, double width)
{
    double at = 0;
    if (page.repeatsHead) {
        PaintBand(painter, document, page.head, at, width);
        at += page.head.height();
    }
    PaintBand(painter, document, page.body, at, width);
}

namespace {

// Each line ended by a line break (U+2028, from <br>) becomes a paragraph of its own, with no
// space between the parts, so that a page may end after any such line at a block's end.
void SplitAtLineBreaks(QTextDocument &document, QTextCursor &cursor)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const qsizetype at = text.indexOf(QChar::LineSeparator);
        if (at < 0)
            continue;
        QTextBlockFormat format = block.blockFormat();
        const qreal bottom = format.bottomMargin();
        format.setBottomMargin(0);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
        cursor.setPosition(block.position() + int(at));
        cursor.setPosition(block.position() + int(at) + 1, QTextCursor::KeepAnchor);
        format.setTopMargin(0);
        format.setBottomMargin(bottom);
        cursor.insertBlock(format, cursor.charFormat());
        // The new block is visited next and split at its own next line break.
    }
}

// Word joiners where Qt would break a line that must not be broken.
void Join(QTextDocument &document, QTextCursor &cursor)
{
    static const QChar joiner(0x2060);  // WORD JOINER: no break on either side, no width, no text
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const qsizetype n = text.size();
        if (n < 2)
            continue;
        const auto isSpace = [&](qsizetype k) { return text[k] == QLatin1Char(' ') || text[k] == QChar::Nbsp; };
        const auto inNumber = [&](qsizetype k) { return text[k].isDigit() || text[k] == QLatin1Char('.'); };
        // join[k]: no break between characters k - 1 and k.
        QList<bool> join(n, false);
        QList<bool> parts(n, false);  // a space of a run parting two fields
        int depth = 0;
        for (qsizetype k = 0; k < n; ++k) {
            if (k > 0)
                join[k] = depth > 0 || (inNumber(k - 1) && inNumber(k) && (text[k - 1].isDigit() || text[k].isDigit()));
            if (text[k] == QLatin1Char('(') || text[k] == QLatin1Char('['))
                ++depth;
            else if ((text[k] == QLatin1Char(')') || text[k] == QLatin1Char(']')) && depth > 0)
                --depth;
        }
        if (block.blockFormat().boolProperty(kKeptFieldsProperty)) {
            for (qsizetype k = 0; k + 1 < n; ++k)
                if (isSpace(k) && isSpace(k + 1))
                    parts[k] = parts[k + 1] = true;
            for (qsizetype k = 1; k < n; ++k)
                join[k] = !parts[k - 1] && !parts[k];
        }
        // From the end, so the positions still to visit stay where they were.
        for (qsizetype k = n - 1; k >= 0; --k) {
            const int at = block.position() + int(k);
            if (parts[k] && text[k] == QChar::Nbsp) {
                cursor.setPosition(at);
                cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
                cursor.insertText(QStringLiteral(" "));
            }
            if (k > 0 && join[k] && !text[k].isLowSurrogate()) {
                cursor.setPosition(at);
                cursor.insertText(QString(joiner));
            }
        }
    }
}

}  // namespace

void PrepareForPages(QTextDocument &document)
{
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    SplitAtLineBreaks(document, cursor);
    Join(document, cursor);
    cursor.endEditBlock();
}
