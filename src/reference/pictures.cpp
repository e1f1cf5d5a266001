/*
 * Renders the reference pictures into pixmaps, keeps them for reuse and shows them in a framed box
 * with optional tinted cells. A paint asks ReferencePixmap for the picture at the widget's current
 * ratio, and only a cache miss runs RenderPicture. The cache and the render counts are static, so
 * boxes showing the same picture at the same ratio share one rendering.
 */
#include "reference/pictures.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>

#include "reference/draw_kit.h"
#include "reference/renderers.h"
#include "shell/fonts.h"

QSize PictureSize(Picture picture)
{
    switch (picture) {
    case Picture::KaTable: return {400, 210};
    case Picture::BeltTypeChart: return {472, 401};
    case Picture::DatumLength: return {460, 280};
    case Picture::FactorTables: return {530, 1870};
    case Picture::SolidPulley: return {231, 171};
    case Picture::WebPulley: return {440, 171};
    case Picture::SpokedPulley: return {231, 171};
    }
    return {};
}

namespace refdraw {

QPixmap RenderPicture(Picture picture, qreal devicePixelRatio)
{
    const QSize size = PictureSize(picture);
    QPixmap pixmap(QSize(qCeil(size.width() * devicePixelRatio), qCeil(size.height() * devicePixelRatio)));
    // Set before the painter opens, so the draw functions work in logical pixels at any ratio.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // PixelFont reads this global flag, so it must be set before drawing starts and cleared
    // afterwards, or later text elsewhere would inherit it.
    SetBitmapText(devicePixelRatio < 1.5 && SongHasBitmaps());
    switch (picture) {
    case Picture::KaTable: DrawKaTable(painter); break;
    case Picture::BeltTypeChart: DrawBeltTypeChart(painter); break;
    case Picture::DatumLength: DrawDatumLengths(painter); break;
    case Picture::FactorTables: DrawFactorTables(painter); break;
    case Picture::SolidPulley: DrawSolidPulley(painter); break;
    case Picture::WebPulley: DrawWebPulley(painter); break;
    case Picture::SpokedPulley: DrawSpokedPulley(painter); break;
    }
    SetBitmapText(false);
    return pixmap;
}

}  // namespace refdraw

namespace {

QHash<int, int> &Counts()
{
    static QHash<int, int> counts;
    return counts;
}

QHash<QPair<int, qreal>, QPixmap> &Cache()
{
    static QHash<QPair<int, qreal>, QPixmap> cache;
    // Pixmaps are released with the application, not after it.
    static const bool cleared = (qAddPostRoutine([] { Cache().clear(); }), true);
    Q_UNUSED(cleared);
    return cache;
}

}  // namespace

// The reference points into the hash, where a later insertion may move entries; copy the pixmap to
// keep it across calls.
const QPixmap &ReferencePixmap(Picture picture, qreal devicePixelRatio)
{
    QHash<QPair<int, qreal>, QPixmap> &cache = Cache();
    const auto key = qMakePair(static_cast<int>(picture), devicePixelRatio);
    auto it = cache.find(key);
    if (it == cache.end()) {
        it = cache.insert(key, refdraw::RenderPicture(picture, devicePixelRatio));
        ++Counts()[static_cast<int>(picture)];
    }
    return *it;
}

int RenderCount(Picture picture) { return Counts().value(static_cast<int>(picture)); }

PictureBox::PictureBox(Picture picture, QWidget *parent) : QFrame(parent), m_picture(picture)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    // Two border pixels on each side: a 231 × 171 picture gets a 235 × 175 box.
    setFixedSize(PictureSize(picture) + QSize(4, 4));
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(2, 2, ReferencePixmap(m_picture, devicePixelRatioF()));
    if (!m_markedCells)
        return;
    // A light tint behind the cells: darkening keeps every pixel of the drawing that is already
    // darker than the tint, so lines and numbers stay as drawn.
    painter.setCompositionMode(QPainter::CompositionMode_Darken);
    // Cells shift by the same 2 pixels as the picture. Overlapping cells don't deepen the tint,
    // since darkening twice with one colour changes nothing more.
    for (const QRect &cell : m_markedCells())
        painter.fillRect(cell.translated(2, 2), QColor(0xFF, 0xEE, 0xA0));
}

// The function runs during later paints, so whatever it captures must stay valid until it is
// replaced or the box is gone.
void PictureBox::setMarkedCells(std::function<QList<QRect>()> cells)
{
    m_markedCells = std::move(cells);
    update();
}
