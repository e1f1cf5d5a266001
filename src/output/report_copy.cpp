#include "output/report_copy.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <climits>

namespace {

// A superscript as a plain text can write it: digits and signs as superscript characters, which
// keep "q v²" a square; anything else as "^" and the text.
QString Superscript(const QString &text)
{
    static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString written;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            written += digits[c.unicode() - '0'];
        else if (c == QLatin1Char('+'))
            written += QChar(0x207A);
        else if (c == QLatin1Char('-') || c == QChar(0x2212))
            written += QChar(0x207B);
        else
            return QStringLiteral("^") + text;
    }
    return written;
}

struct Range
{
    int from, to;
    bool holds(int start, int end) const { return start < to && end > from; }
};

// The part of a block in the range, split at its line breaks, indented as the document indents it.
QStringList BlockLines(const QTextBlock &block, Range range)
{
    QString text;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = std::max(fragment.position(), range.from);
        const int end = std::min(fragment.position() + fragment.length(), range.to);
        if (start >= end || fragment.charFormat().isImageFormat())
            continue;
        QString part = fragment.text().mid(start - fragment.position(), end - start);
        part.remove(QChar::ObjectReplacementCharacter).replace(QChar::Nbsp, QLatin1Char(' '));
        text += fragment.charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript ? Superscript(part) : part;
    }
    QStringList lines = text.split(QChar::LineSeparator);
    if (block.blockFormat().leftMargin() > 0 || block.blockFormat().indent() > 0)
        for (QString &line : lines)
            line.prepend(QStringLiteral("  "));
    return lines;
}

void FrameLines(QTextFrame *frame, Range range, QStringList &lines);

void TableLines(QTextTable *table, Range range, int firstRow, int rows, int firstColumn, int columns, QStringList &lines)
{
    for (int row = firstRow; row < firstRow + rows; ++row) {
        QList<QStringList> cells;
        bool selected = false;
        for (int column = firstColumn; column < firstColumn + columns; ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            QStringList cellLines;
            // A cell spanning this column was written where it starts.
            if (cell.row() == row && cell.column() == column && range.holds(cell.firstPosition(), cell.lastPosition() + 1)) {
                selected = true;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    if (QTextFrame *child = it.currentFrame())
                        FrameLines(child, range, cellLines);
                    else if (const QTextBlock block = it.currentBlock();
                             range.holds(block.position(), block.position() + block.length()))
                        cellLines += BlockLines(block, range);
                }
            }
            cells.append(cellLines);
        }
        if (!selected)
            continue;
        // Line k of the row is line k of each cell, so the result stands beside its description.
        qsizetype height = 0;
        for (const QStringList &cell : cells)
            height = std::max(height, cell.size());
        for (qsizetype k = 0; k < height; ++k) {
            QStringList parts;
            for (const QStringList &cell : cells)
                parts << cell.value(k);
            while (parts.size() > 1 && parts.last().isEmpty())
                parts.removeLast();
            lines << parts.join(QLatin1Char('\t'));
        }
    }
}

void FrameLines(QTextFrame *frame, Range range, QStringList &lines)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (!range.holds(child->firstPosition(), child->lastPosition() + 1))
                continue;
            if (auto *table = qobject_cast<QTextTable *>(child))
                TableLines(table, range, 0, table->rows(), 0, table->columns(), lines);
            else
                FrameLines(child, range, lines);
        } else if (const QTextBlock block = it.currentBlock();
                   range.holds(block.position(), block.position() + block.length())) {
            lines += BlockLines(block, range);
        }
    }
}

}  // namespace

QString SelectionPlainText(const QTextCursor &selection)
{
    if (!selection.hasSelection() || !selection.document())
        return QString();
    QStringList lines;
    if (selection.hasComplexSelection()) {
        // Cells chosen across a table: those cells whole.
        int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
        selection.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
        if (QTextTable *table = selection.currentTable())
            TableLines(table, {0, INT_MAX}, firstRow, rows, firstColumn, columns, lines);
    } else {
        FrameLines(selection.document()->rootFrame(), {selection.selectionStart(), selection.selectionEnd()}, lines);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
