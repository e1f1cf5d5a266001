#pragma once
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

// Drawing helpers shared by the reference pictures. Texts are written in a small markup:
// "_{…}" sets its contents as a subscript and "^{…}" as a superscript, the way the standard
// prints symbols such as dd1, KA or min⁻¹.
namespace refdraw {

// The Song face at a size in logical pixels, so a picture looks the same at every screen dpi.
QFont PixelFont(int pixelSize, bool bold = false);

// At a device pixel ratio of 1 the Song face's own bitmaps (11 pixels and up) are far
// crisper than smoothed outlines, as on the screens the pictures were first made for;
// from a ratio of about 1.5 the smoothed outlines are better.
void SetBitmapText(bool on);
bool BitmapText();

qreal TextWidth(const QFont &font, const QString &markup);

// Draws the markup with the painter's font and pen, vertically centred in box and placed
// horizontally by the alignment's horizontal part.
void Text(QPainter &painter, const QRectF &box, Qt::Alignment alignment, const QString &markup);

// Centred on a point and turned a quarter counter-clockwise, to read from the right.
void UprightText(QPainter &painter, QPointF centre, const QString &markup);

// Rules of whole logical pixels, filled rather than stroked so they stay sharp at any ratio.
void HRule(QPainter &painter, int x1, int x2, int y, int thickness = 1);
void VRule(QPainter &painter, int x, int y1, int y2, int thickness = 1);

// While set, every text drawn is appended to the list without its markup (for checking that
// the Song face has every character the pictures use).
void SetTextSink(QStringList *sink);

// While it lives, the texts drawn with this painter (untransformed) are gathered and drawn at its
// end in one go per face and colour, for pictures of many cells whose texts overlap nothing
// drawn after them.
class TextBatch
{
public:
    explicit TextBatch(QPainter &painter);
    ~TextBatch();
    TextBatch(const TextBatch &) = delete;
    TextBatch &operator=(const TextBatch &) = delete;

private:
    QPainter &m_painter;
};
QString PlainText(const QString &markup);

}  // namespace refdraw

namespace refdraw {

// The text of a table cell between the rules at x1, x2 and y1, y2, centred; the rules are
// drawn by the table.
void CellText(QPainter &painter, int x1, int y1, int x2, int y2, const QString &markup);

// A table cell between the rules at x1, x2 and y1, y2 (all drawn), with its text.
void Cell(QPainter &painter, int x1, int y1, int x2, int y2, const QString &markup,
          Qt::Alignment alignment = Qt::AlignHCenter);

}  // namespace refdraw
