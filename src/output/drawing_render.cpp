#include "output/drawing_render.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QtMath>
#include <cmath>

#include "shell/fonts.h"

QString LayerName(DrawLayer layer)
{
    switch (layer) {
    case DrawLayer::Thick: return QStringLiteral("粗实线");
    case DrawLayer::Thin: return QStringLiteral("细实线");
    case DrawLayer::Centre: return QStringLiteral("点画线");
    case DrawLayer::Hatch: return QStringLiteral("剖面线");
    case DrawLayer::Dimension: return QStringLiteral("尺寸");
    case DrawLayer::Text: return QStringLiteral("文字");
    }
    return {};
}

QString PrintedText(const QString &text)
{
    QString printed = text;
    printed.replace(QStringLiteral("%%c"), QStringLiteral("φ"), Qt::CaseInsensitive);
    printed.replace(QStringLiteral("%%d"), QStringLiteral("°"), Qt::CaseInsensitive);
    printed.replace(QStringLiteral("%%p"), QStringLiteral("±"), Qt::CaseInsensitive);
    return printed;
}

namespace {

// Line widths on paper after GB/T 4457.4: thick 0.5 mm, thin 0.25 mm.
double LineWidth(DrawLayer layer) { return layer == DrawLayer::Thick ? 0.5 : 0.25; }

// The centre line's dashes in paper mm: 12 long, 3 gap, 2 short, 3 gap.
constexpr double kCentreDashes[] = {12, 3, 2, 3};

QPointF Paper(const DrawingSheet &sheet, QPointF model) { return (model - sheet.origin) * sheet.scale; }

template <typename F> void ForEachPrimitive(const DrawingSheet &sheet, F &&f)
{
    for (const DrawEntity &entity : sheet.entities) {
        if (const auto *d = std::get_if<DrawDimension>(&entity)) {
            for (const auto &part : d->picture)
                std::visit([&](const auto &p) { f(DrawEntity(p)); }, part);
        } else {
            f(entity);
        }
    }
}

double Sweep(const DrawArc &a)
{
    double sweep = std::fmod(a.end - a.start, 360);
    if (sweep <= 0)
        sweep += 360;
    return sweep;
}

}  // namespace

void PaintDrawing(QPainter &painter, const DrawingSheet &sheet)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const auto pen = [&](DrawLayer layer) {
        QPen p(Qt::black, LineWidth(layer), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (layer == DrawLayer::Centre) {
            QList<qreal> dashes;
            for (const double d : kCentreDashes)
                dashes << d / LineWidth(layer);
            p.setDashPattern(dashes);
        }
        return p;
    };
    QFont font;
    font.setFamilies({SongFamily()});
    font.setHintingPreference(QFont::PreferNoHinting);
    ForEachPrimitive(sheet, [&](const DrawEntity &entity) {
        if (const auto *l = std::get_if<DrawLine>(&entity)) {
            painter.setPen(pen(l->layer));
            painter.drawLine(Paper(sheet, l->a), Paper(sheet, l->b));
        } else if (const auto *c = std::get_if<DrawCircle>(&entity)) {
            painter.setPen(pen(c->layer));
            painter.setBrush(Qt::NoBrush);
            const double r = c->radius * sheet.scale;
            painter.drawEllipse(Paper(sheet, c->centre), r, r);
        } else if (const auto *a = std::get_if<DrawArc>(&entity)) {
            painter.setPen(pen(a->layer));
            const double r = a->radius * sheet.scale;
            const QPointF centre = Paper(sheet, a->centre);
            QPainterPath path;
            // The painter's y runs upwards here, so Qt's counter-clockwise angles run clockwise: negate.
            path.arcMoveTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), -a->start);
            path.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), -a->start, -Sweep(*a));
            painter.drawPath(path);
        } else if (const auto *t = std::get_if<DrawSolid>(&entity)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            const QPointF points[] = {Paper(sheet, t->a), Paper(sheet, t->b), Paper(sheet, t->c)};
            painter.drawPolygon(points, 3);
            painter.setBrush(Qt::NoBrush);
        } else if (const auto *t = std::get_if<DrawText>(&entity)) {
            // Text is set upright: flip y back for it, at a size where the face's em is the height.
            const QString text = PrintedText(t->text);
            painter.save();
            painter.translate(Paper(sheet, t->at));
            painter.rotate(t->angle);
            painter.scale(1, -1);
            QFont f = font;
            f.setPixelSize(100);
            painter.setFont(f);
            const double k = t->height / 100;
            painter.scale(k, k);
            const double width = QFontMetricsF(f).horizontalAdvance(text);
            const double x = t->align == TextAlign::Left ? 0 : t->align == TextAlign::Centre ? -width / 2 : -width;
            painter.setPen(Qt::black);
            painter.drawText(QPointF(x, 0), text);
            painter.restore();
        }
    });
}

QByteArray DrawingPdf(const DrawingSheet &sheet, QString *reason)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(sheet.paperName == QLatin1String("A3") ? QPageSize::A3 : QPageSize::A4),
                                         QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(sheet.title);
        writer.setCreator(QStringLiteral("vbelt"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (reason)
                *reason = QStringLiteral("PDF文件未能生成");
            return {};
        }
        // Paper millimetres, y upwards from the lower left corner.
        const double unit = writer.resolution() / 25.4;
        painter.translate(0, sheet.paperHeight * unit);
        painter.scale(unit, -unit);
        PaintDrawing(painter, sheet);
        painter.end();
    }
    return buffer.data();
}

QByteArray DrawingSvg(const DrawingSheet &sheet)
{
    const auto num = [](double v) {
        QString text = QString::number(std::abs(v) < 1e-9 ? 0.0 : v, 'f', 3);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    };
    const auto escaped = [](const QString &text) { return text.toHtmlEscaped(); };
    // SVG's y runs downwards.
    const auto at = [&](QPointF model) {
        const QPointF p = Paper(sheet, model);
        return QPointF(p.x(), sheet.paperHeight - p.y());
    };
    QString svg;
    svg += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    svg += QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%1mm\" height=\"%2mm\" "
               "viewBox=\"0 0 %1 %2\">\n")
               .arg(num(sheet.paperWidth), num(sheet.paperHeight));
    svg += QStringLiteral("<title>") + escaped(sheet.title) + QStringLiteral("</title>\n");
    svg += QStringLiteral("<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n");
    for (const DrawLayer layer :
         {DrawLayer::Thick, DrawLayer::Thin, DrawLayer::Centre, DrawLayer::Hatch, DrawLayer::Dimension, DrawLayer::Text}) {
        QString dashes;
        if (layer == DrawLayer::Centre)
            dashes = QStringLiteral(" stroke-dasharray=\"12 3 2 3\"");
        svg += QStringLiteral("<g id=\"%1\" fill=\"none\" stroke=\"black\" stroke-width=\"%2\"%3>\n")
                   .arg(LayerName(layer), num(LineWidth(layer)), dashes);
        ForEachPrimitive(sheet, [&](const DrawEntity &entity) {
            std::visit(
                [&](const auto &p) {
                    using T = std::decay_t<decltype(p)>;
                    if constexpr (std::is_same_v<T, DrawDimension>) {
                        return;
                    } else if (p.layer != layer) {
                        return;
                    } else if constexpr (std::is_same_v<T, DrawLine>) {
                        const QPointF a = at(p.a), b = at(p.b);
                        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"/>\n")
                                   .arg(num(a.x()), num(a.y()), num(b.x()), num(b.y()));
                    } else if constexpr (std::is_same_v<T, DrawCircle>) {
                        const QPointF c = at(p.centre);
                        svg += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\"/>\n")
                                   .arg(num(c.x()), num(c.y()), num(p.radius * sheet.scale));
                    } else if constexpr (std::is_same_v<T, DrawArc>) {
                        const double r = p.radius * sheet.scale, sweep = Sweep(p);
                        const auto point = [&](double degrees) {
                            const double a = qDegreesToRadians(degrees);
                            return at(p.centre + QPointF(std::cos(a), std::sin(a)) * p.radius);
                        };
                        const QPointF a = point(p.start), b = point(p.start + sweep);
                        // Counter-clockwise on paper is the negative sweep in SVG's downward y.
                        svg += QStringLiteral("<path d=\"M %1 %2 A %3 %3 0 %4 0 %5 %6\"/>\n")
                                   .arg(num(a.x()), num(a.y()), num(r),
                                        sweep > 180 ? QStringLiteral("1") : QStringLiteral("0"), num(b.x()), num(b.y()));
                    } else if constexpr (std::is_same_v<T, DrawSolid>) {
                        const QPointF a = at(p.a), b = at(p.b), c = at(p.c);
                        svg += QStringLiteral("<polygon points=\"%1,%2 %3,%4 %5,%6\" fill=\"black\" stroke=\"none\"/>\n")
                                   .arg(num(a.x()), num(a.y()), num(b.x()), num(b.y()), num(c.x()), num(c.y()));
                    } else if constexpr (std::is_same_v<T, DrawText>) {
                        const QPointF a = at(p.at);
                        const char *anchor = p.align == TextAlign::Left     ? "start"
                                             : p.align == TextAlign::Centre ? "middle"
                                                                            : "end";
                        svg += QStringLiteral(
                                   "<text x=\"%1\" y=\"%2\" font-size=\"%3\" text-anchor=\"%4\" fill=\"black\" "
                                   "stroke=\"none\" font-family=\"SimSun, NSimSun, 'AR PL UMing CN', serif\"")
                                   .arg(num(a.x()), num(a.y()), num(p.height), QLatin1String(anchor));
                        if (p.angle != 0)
                            svg +=
                                QStringLiteral(" transform=\"rotate(%1 %2 %3)\"").arg(num(-p.angle), num(a.x()), num(a.y()));
                        svg += QLatin1Char('>') + escaped(PrintedText(p.text)) + QStringLiteral("</text>\n");
                    }
                },
                entity);
        });
        svg += QStringLiteral("</g>\n");
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}
