#include "reference/pictures.h"

#include <QHash>
#include <QPainter>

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

namespace {
QHash<int, int> &Counts()
{
    static QHash<int, int> counts;
    return counts;
}
} // namespace

const QPixmap &ReferencePixmap(Picture picture, qreal devicePixelRatio)
{
    static QHash<QPair<int, qreal>, QPixmap> cache;
    const auto key = qMakePair(static_cast<int>(picture), devicePixelRatio);
    auto it = cache.find(key);
    if (it == cache.end()) {
        const QSize size = PictureSize(picture);
        QPixmap pixmap(size * devicePixelRatio);
        pixmap.setDevicePixelRatio(devicePixelRatio);
        pixmap.fill(Qt::white);
        ++Counts()[static_cast<int>(picture)];
        it = cache.insert(key, pixmap);
    }
    return *it;
}

int RenderCount(Picture picture) { return Counts().value(static_cast<int>(picture)); }

PictureBox::PictureBox(Picture picture, QWidget *parent) : QFrame(parent), m_picture(picture)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFixedSize(PictureSize(picture) + QSize(4, 4));
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(2, 2, ReferencePixmap(m_picture, devicePixelRatioF()));
}
