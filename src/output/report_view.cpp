#include "output/report_view.h"

#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>

namespace {

// The frames of a document in the order they nest, each with its number in that order.
void NumberFrames(QTextFrame *frame, QList<QTextFrame *> &order, QHash<const QTextFrame *, int> &numbers)
{
    numbers.insert(frame, int(order.size()));
    order.append(frame);
    for (QTextFrame *child : frame->childFrames())
        NumberFrames(child, order, numbers);
}

// A cell's format, and so the format of the first paragraph in it, names its table by the
// table's number in its own document.
QTextCharFormat Unnumbered(QTextCharFormat format)
{
    format.clearProperty(QTextFormat::ObjectIndex);
    return format;
}

bool SameFrame(const QTextFrame *a, const QTextFrame *b)
{
    if (a->frameFormat() != b->frameFormat() || a->childFrames().size() != b->childFrames().size())
        return false;
    const auto *tableA = qobject_cast<const QTextTable *>(a);
    const auto *tableB = qobject_cast<const QTextTable *>(b);
    if (!tableA || !tableB)
        return !tableA && !tableB;
    if (tableA->rows() != tableB->rows() || tableA->columns() != tableB->columns())
        return false;
    for (int row = 0; row < tableA->rows(); ++row)
        for (int column = 0; column < tableA->columns(); ++column) {
            const QTextTableCell cellA = tableA->cellAt(row, column), cellB = tableB->cellAt(row, column);
            if (cellA.row() != cellB.row() || cellA.column() != cellB.column() || cellA.rowSpan() != cellB.rowSpan()
                || cellA.columnSpan() != cellB.columnSpan() || Unnumbered(cellA.format()) != Unnumbered(cellB.format()))
                return false;
        }
    return true;
}

// A paragraph's place: the number of its frame and, in a table, its cell.
struct Place
{
    int frame, row, column;
    bool operator==(const Place &) const = default;
};

Place PlaceOf(const QTextBlock &block, const QHash<const QTextFrame *, int> &numbers)
{
    QTextFrame *frame = block.document()->frameAt(block.position());
    if (const auto *table = qobject_cast<const QTextTable *>(frame)) {
        const QTextTableCell cell = table->cellAt(block.position());
        return {numbers.value(frame, -1), cell.row(), cell.column()};
    }
    return {numbers.value(frame, -1), -1, -1};
}

// A run of text with one format; an object (a picture) is compared by what it shows.
struct Piece
{
    QString text;
    QTextCharFormat format;
    bool object;
    bool operator==(const Piece &) const = default;
};

QList<Piece> Pieces(const QTextBlock &block)
{
    QList<Piece> pieces;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        const QString text = it.fragment().text();
        pieces.append(
            {text, Unnumbered(format), format.objectIndex() != -1 || text.contains(QChar::ObjectReplacementCharacter)});
    }
    return pieces;
}

bool HasObject(const QList<Piece> &pieces)
{
    return std::any_of(pieces.cbegin(), pieces.cend(), [](const Piece &piece) { return piece.object; });
}

}  // namespace

bool PatchShownDocument(QTextDocument &shown, const QTextDocument &fresh)
{
    if (shown.blockCount() != fresh.blockCount()
        || shown.metaInformation(QTextDocument::DocumentTitle) != fresh.metaInformation(QTextDocument::DocumentTitle)
        || shown.rootFrame()->frameFormat() != fresh.rootFrame()->frameFormat())
        return false;
    QList<QTextFrame *> framesShown, framesFresh;
    QHash<const QTextFrame *, int> numbersShown, numbersFresh;
    NumberFrames(shown.rootFrame(), framesShown, numbersShown);
    NumberFrames(fresh.rootFrame(), framesFresh, numbersFresh);
    if (framesShown.size() != framesFresh.size())
        return false;
    for (qsizetype i = 0; i < framesShown.size(); ++i)
        if (!SameFrame(framesShown[i], framesFresh[i]))
            return false;

    struct Change
    {
        int block;
        QList<Piece> pieces;
    };
    QList<Change> changes;
    for (QTextBlock a = shown.begin(), b = fresh.begin(); a.isValid() && b.isValid(); a = a.next(), b = b.next()) {
        if (a.blockFormat() != b.blockFormat() || Unnumbered(a.charFormat()) != Unnumbered(b.charFormat())
            || !(PlaceOf(a, numbersShown) == PlaceOf(b, numbersFresh)))
            return false;
        QList<Piece> was = Pieces(a), now = Pieces(b);
        if (was == now)
            continue;
        // A picture is a resource of its own document: such a paragraph is never rewritten here.
        if (HasObject(was) || HasObject(now))
            return false;
        changes.append({a.blockNumber(), std::move(now)});
    }

    // From the last paragraph back, so that the places of those before stay where they were;
    // one edit block, so that the layout runs once, over the paragraphs changed.
    QTextCursor cursor(&shown);
    cursor.beginEditBlock();
    for (auto change = changes.crbegin(); change != changes.crend(); ++change) {
        const QTextBlock block = shown.findBlockByNumber(change->block);
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        for (const Piece &piece : change->pieces)
            cursor.insertText(piece.text, piece.format);
    }
    cursor.endEditBlock();
    return true;
}
