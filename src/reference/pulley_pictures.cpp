#include <QPainterPath>
#include <QtMath>

#include "reference/draw_kit.h"
#include "reference/renderers.h"

namespace refdraw {
namespace {

enum class Body { Solid, Web, PiercedWeb, Spoked };

// A pulley in drawing units (pixels): radii from the axis, widths along it. The front view is
// a half section (section above the axis, outside view below); the end view is its right half.
struct Pulley
{
    Body body = Body::Solid;
    qreal xc = 0;      // middle of the front view
    qreal xe = 0;      // centre of the end view
    qreal y0 = 0;      // the axis
    qreal ro = 64;     // outer radius
    qreal rd = 60;     // datum radius
    qreal depth = 13;  // groove depth
    qreal grooveTop = 5.5;
    qreal grooveBottom = 1.8;
    qreal pitch = 13;
    int grooves = 3;
    qreal b = 44;   // rim width
    qreal l = 60;   // hub length
    qreal rk = 30;  // hub radius
    qreal rs = 30;  // inner rim radius
    qreal rBore = 13;
    qreal key = 3;        // keyway depth above the bore
    qreal keyHalf = 4;    // half the keyway width
    qreal web = 12;       // web thickness (plain web), or at the hub (pierced web, spokes)
    qreal webOuter = 12;  // at the rim
    qreal holeR = 0;      // web holes: radius and pitch radius
    qreal holeAt = 0;
    qreal h1 = 16;  // spoke height at the hub and at the rim, in the end view
    qreal h2 = 12;

    QPointF up(qreal u, qreal r) const { return {xc + u, y0 - r}; }
    QPointF down(qreal u, qreal r) const { return {xc + u, y0 + r}; }
    QList<qreal> grooveCentres() const
    {
        QList<qreal> centres;
        for (int i = 0; i < grooves; ++i)
            centres.append((i - (grooves - 1) / 2.0) * pitch);
        return centres;
    }
};

QPen Thick() { return QPen(Qt::black, 1.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin); }
QPen Thin() { return QPen(Qt::black, 0.7); }
QPen Centre()
{
    QPen pen(Qt::black, 0.7);
    pen.setDashPattern({10, 3, 2, 3});
    return pen;
}

// The rim's outline from one face to the other along the grooves, upper (sign -1) or lower (+1).
void AddRimTop(QPainterPath &path, const Pulley &p, int sign)
{
    auto at = [&](qreal u, qreal r) { return QPointF(p.xc + u, p.y0 + sign * r); };
    path.lineTo(at(-p.b / 2, p.ro));
    for (qreal c : p.grooveCentres()) {
        path.lineTo(at(c - p.grooveTop, p.ro));
        path.lineTo(at(c - p.grooveBottom, p.ro - p.depth));
        path.lineTo(at(c + p.grooveBottom, p.ro - p.depth));
        path.lineTo(at(c + p.grooveTop, p.ro));
    }
    path.lineTo(at(p.b / 2, p.ro));
}

QPainterPath Rect(const Pulley &p, qreal u1, qreal u2, qreal r1, qreal r2, int sign)
{
    QPainterPath path;
    path.moveTo(p.xc + u1, p.y0 + sign * r1);
    path.lineTo(p.xc + u2, p.y0 + sign * r1);
    path.lineTo(p.xc + u2, p.y0 + sign * r2);
    path.lineTo(p.xc + u1, p.y0 + sign * r2);
    path.closeSubpath();
    return path;
}

QPainterPath Trapezoid(const Pulley &p, qreal r1, qreal half1, qreal r2, qreal half2)
{
    QPainterPath path;
    path.moveTo(p.up(-half1, r1));
    path.lineTo(p.up(half1, r1));
    path.lineTo(p.up(half2, r2));
    path.lineTo(p.up(-half2, r2));
    path.closeSubpath();
    return path;
}

qreal WebHalfAt(const Pulley &p, qreal r)
{
    const qreal t = (r - p.rk) / (p.rs - p.rk);
    return (p.web + t * (p.webOuter - p.web)) / 2;
}

// The material cut by the section plane above the axis.
QPainterPath SectionMaterial(const Pulley &p)
{
    QPainterPath rim;
    rim.moveTo(p.up(-p.b / 2, p.rs));
    AddRimTop(rim, p, -1);
    rim.lineTo(p.up(p.b / 2, p.rs));
    rim.closeSubpath();
    QPainterPath material = rim.united(Rect(p, -p.l / 2, p.l / 2, p.rBore + p.key, p.rk, -1));
    if (p.body == Body::Web) {
        material = material.united(Rect(p, -p.web / 2, p.web / 2, p.rk - 1, p.rs + 1, -1));
    } else if (p.body == Body::PiercedWeb) {
        const qreal inner = p.holeAt - p.holeR;
        const qreal outer = p.holeAt + p.holeR;
        material = material.united(Trapezoid(p, p.rk - 1, WebHalfAt(p, p.rk), inner, WebHalfAt(p, inner)));
        material = material.united(Trapezoid(p, outer, WebHalfAt(p, outer), p.rs + 1, WebHalfAt(p, p.rs)));
    }
    return material.simplified();
}

void Hatch(QPainter &painter, const QPainterPath &region, qreal spacing = 4)
{
    painter.save();
    painter.setClipPath(region);
    painter.setPen(QPen(Qt::black, 0.6));
    const QRectF box = region.boundingRect();
    for (qreal s = box.left() - box.height(); s < box.right(); s += spacing)
        painter.drawLine(QPointF(s, box.bottom()), QPointF(s + box.height(), box.top()));
    painter.restore();
}

void Arrow(QPainter &painter, QPointF tip, QPointF towards)
{
    const QPointF d = towards - tip;
    const qreal len = std::hypot(d.x(), d.y());
    if (len <= 0)
        return;
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const QPointF base = tip + u * 5;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(base + n * 1.4);
    head.lineTo(base - n * 1.4);
    head.closeSubpath();
    painter.fillPath(head, Qt::black);
}

// A dimension line between a and b with arrows at both ends; with outside arrows the line
// runs on beyond each end and the arrows point inwards, for spans too short to hold them.
void Dimension(QPainter &painter, QPointF a, QPointF b, bool outside = false)
{
    painter.setPen(Thin());
    if (!outside) {
        painter.drawLine(a, b);
        Arrow(painter, a, b);
        Arrow(painter, b, a);
        return;
    }
    const QPointF d = b - a;
    const QPointF u = d / std::hypot(d.x(), d.y());
    painter.drawLine(a - u * 8, b + u * 8);
    Arrow(painter, a, a - u);
    Arrow(painter, b, b + u);
}

void Label(QPainter &painter, QPointF centre, const QString &markup, bool upright = false)
{
    painter.setPen(Qt::black);
    painter.setFont(PixelFont(11));
    if (upright) {
        UprightText(painter, centre, markup);
        return;
    }
    const qreal width = TextWidth(painter.font(), markup) + 2;
    Text(painter, QRectF(centre.x() - width / 2, centre.y() - 6, width, 12), Qt::AlignHCenter, markup);
}

// A diameter dimension standing left of the front view at x, with extension lines from the
// feature at u (the face the radius r is taken on).
void DiameterLeft(QPainter &painter, const Pulley &p, qreal x, qreal u, qreal r, const QString &markup)
{
    painter.setPen(Thin());
    painter.drawLine(QPointF(p.xc + u - 2, p.y0 - r), QPointF(x - 3, p.y0 - r));
    painter.drawLine(QPointF(p.xc + u - 2, p.y0 + r), QPointF(x - 3, p.y0 + r));
    Dimension(painter, QPointF(x, p.y0 - r), QPointF(x, p.y0 + r), 2 * r < 14);
    Label(painter, QPointF(x - 5.5, p.y0 - qMax(r / 2, 7.0)), markup, true);
}

// A width dimension above or below the front view, from faces at u1, u2 reaching radius r.
void WidthDimension(QPainter &painter, const Pulley &p, qreal u1, qreal u2, qreal r, qreal y, const QString &markup,
                    qreal labelY)
{
    painter.setPen(Thin());
    const int sign = y < p.y0 ? -1 : 1;
    painter.drawLine(QPointF(p.xc + u1, p.y0 + sign * (r + 2)), QPointF(p.xc + u1, y + sign * 3));
    painter.drawLine(QPointF(p.xc + u2, p.y0 + sign * (r + 2)), QPointF(p.xc + u2, y + sign * 3));
    Dimension(painter, QPointF(p.xc + u1, y), QPointF(p.xc + u2, y));
    Label(painter, QPointF(p.xc + (u1 + u2) / 2, labelY), markup);
}

// A thickness across the web or spoke at radius r, arrows outside, label right of the view.
void ThicknessDimension(QPainter &painter, const Pulley &p, qreal r, qreal half, const QString &markup, qreal labelU)
{
    const QPointF a = p.up(-half, r);
    const QPointF b = p.up(half, r);
    painter.setPen(Thin());
    painter.drawLine(a - QPointF(7, 0), p.up(labelU - 6, r));
    Arrow(painter, a, a - QPointF(1, 0));
    Arrow(painter, b, b + QPointF(1, 0));
    Label(painter, p.up(labelU, r), markup);
}

void DrawFrontView(QPainter &painter, const Pulley &p)
{
    const QPainterPath material = SectionMaterial(p);
    Hatch(painter, material);
    painter.setPen(Thick());
    painter.drawPath(material);
    // The bore's edge behind the keyway, and the keyway's ends in the hub faces.
    painter.drawLine(p.up(-p.l / 2, p.rBore), p.up(p.l / 2, p.rBore));
    painter.drawLine(p.up(-p.l / 2, p.rBore), p.up(-p.l / 2, p.rBore + p.key));
    painter.drawLine(p.up(p.l / 2, p.rBore), p.up(p.l / 2, p.rBore + p.key));

    if (p.body == Body::Spoked) {
        // A spoke cut along its length is left unhatched, as drawing practice has it.
        const qreal f = 3;
        QPainterPath spoke;
        spoke.moveTo(p.up(-p.web / 2 - f, p.rk));
        spoke.quadTo(p.up(-p.web / 2, p.rk), p.up(-p.web / 2, p.rk + f));
        spoke.lineTo(p.up(-p.webOuter / 2, p.rs - f));
        spoke.quadTo(p.up(-p.webOuter / 2, p.rs), p.up(-p.webOuter / 2 - f, p.rs));
        spoke.moveTo(p.up(p.web / 2 + f, p.rk));
        spoke.quadTo(p.up(p.web / 2, p.rk), p.up(p.web / 2, p.rk + f));
        spoke.lineTo(p.up(p.webOuter / 2, p.rs - f));
        spoke.quadTo(p.up(p.webOuter / 2, p.rs), p.up(p.webOuter / 2 + f, p.rs));
        painter.fillRect(QRectF(p.up(-p.webOuter / 2 - f + 1, p.rs - 0.8), p.up(p.webOuter / 2 + f - 1, p.rs + 0.8)),
                         Qt::white);
        painter.fillRect(QRectF(p.up(-p.web / 2 - f + 1, p.rk + 0.8), p.up(p.web / 2 + f - 1, p.rk - 0.8)), Qt::white);
        painter.drawPath(spoke);
    }
    if (p.body == Body::PiercedWeb) {
        // The cut hole: its far wall and its edges in the two web faces.
        const qreal inner = p.holeAt - p.holeR;
        const qreal outer = p.holeAt + p.holeR;
        painter.setPen(Thick());
        for (qreal r : {inner, outer})
            painter.drawLine(p.up(-WebHalfAt(p, r), r), p.up(WebHalfAt(p, r), r));
        for (int sign : {-1, 1})
            painter.drawLine(p.up(sign * WebHalfAt(p, inner), inner), p.up(sign * WebHalfAt(p, outer), outer));
        painter.setPen(Centre());
        painter.drawLine(p.up(-p.web / 2 - 4, p.holeAt), p.up(p.web / 2 + 4, p.holeAt));
    }

    // Below the axis the outside: the rim hides web or spokes; only the hub stands out of it.
    QPainterPath outside;
    outside.moveTo(p.down(-p.b / 2, 0));
    AddRimTop(outside, p, 1);
    outside.lineTo(p.down(p.b / 2, 0));
    outside.closeSubpath();
    outside = outside.united(Rect(p, -p.l / 2, p.l / 2, 0, p.rk, 1)).simplified();
    painter.setPen(Thick());
    painter.drawPath(outside);
    for (qreal c : p.grooveCentres()) {
        for (qreal u : {c - p.grooveTop, c + p.grooveTop})
            painter.drawLine(p.down(u, 0), p.down(u, p.ro));
        for (qreal u : {c - p.grooveBottom, c + p.grooveBottom})
            painter.drawLine(p.down(u, 0), p.down(u, p.ro - p.depth));
    }
    if (p.l > p.b) {
        painter.drawLine(p.down(-p.b / 2, 0), p.down(-p.b / 2, p.rk));
        painter.drawLine(p.down(p.b / 2, 0), p.down(p.b / 2, p.rk));
    }

    painter.setPen(Centre());
    for (int sign : {-1, 1})
        painter.drawLine(QPointF(p.xc - p.b / 2 - 4, p.y0 + sign * p.rd), QPointF(p.xc + p.b / 2 + 4, p.y0 + sign * p.rd));
}

// The right half of the end view, with its centre lines.
void DrawEndView(QPainter &painter, const Pulley &p)
{
    auto arc = [&](qreal r) { painter.drawArc(QRectF(p.xe - r, p.y0 - r, 2 * r, 2 * r), -90 * 16, 180 * 16); };
    painter.setPen(Thick());
    arc(p.ro);
    if (p.body != Body::Solid)
        arc(p.rs);
    arc(p.rk);
    // The bore, broken by the keyway at the top.
    const qreal keyAngle = qRadiansToDegrees(std::asin(p.keyHalf / p.rBore));
    painter.drawArc(QRectF(p.xe - p.rBore, p.y0 - p.rBore, 2 * p.rBore, 2 * p.rBore), -90 * 16,
                    qRound((180 - keyAngle) * 16));
    const qreal keyFoot = std::sqrt(p.rBore * p.rBore - p.keyHalf * p.keyHalf);
    painter.drawLine(QPointF(p.xe + p.keyHalf, p.y0 - keyFoot), QPointF(p.xe + p.keyHalf, p.y0 - p.rBore - p.key));
    painter.drawLine(QPointF(p.xe + p.keyHalf, p.y0 - p.rBore - p.key), QPointF(p.xe, p.y0 - p.rBore - p.key));

    if (p.body == Body::PiercedWeb) {
        // One hole lies in the section plane; the half view shows the ones on the centre
        // line as half circles.
        for (int angle : {-90, -30, 30, 90}) {
            const qreal a = qDegreesToRadians(qreal(angle));
            const QPointF c(p.xe + p.holeAt * std::cos(a), p.y0 - p.holeAt * std::sin(a));
            const QRectF box(c - QPointF(p.holeR, p.holeR), QSizeF(2 * p.holeR, 2 * p.holeR));
            if (std::abs(angle) == 90)
                painter.drawArc(box, -90 * 16, 180 * 16);
            else
                painter.drawEllipse(box);
        }
    }
    if (p.body == Body::Spoked) {
        const qreal f = 3;
        for (int angle : {-60, 0, 60}) {
            painter.save();
            painter.translate(p.xe, p.y0);
            painter.rotate(-angle);
            QPainterPath spoke;
            const qreal r1 = p.rk - 1.5, r2 = p.rs + 1.5;
            spoke.moveTo(r1, -p.h1 / 2 - f);
            spoke.quadTo(p.rk + 0.5, -p.h1 / 2, p.rk + f, -p.h1 / 2);
            spoke.lineTo(p.rs - f, -p.h2 / 2);
            spoke.quadTo(p.rs - 0.5, -p.h2 / 2, r2, -p.h2 / 2 - f);
            spoke.lineTo(r2, p.h2 / 2 + f);
            spoke.quadTo(p.rs - 0.5, p.h2 / 2, p.rs - f, p.h2 / 2);
            spoke.lineTo(p.rk + f, p.h1 / 2);
            spoke.quadTo(p.rk + 0.5, p.h1 / 2, r1, p.h1 / 2 + f);
            spoke.closeSubpath();
            painter.fillPath(spoke, Qt::white);
            QPainterPath sides;
            sides.moveTo(p.rk - 0.3, -p.h1 / 2 - f);
            sides.quadTo(p.rk + 0.5, -p.h1 / 2, p.rk + f, -p.h1 / 2);
            sides.lineTo(p.rs - f, -p.h2 / 2);
            sides.quadTo(p.rs - 0.5, -p.h2 / 2, p.rs + 0.3, -p.h2 / 2 - f);
            sides.moveTo(p.rk - 0.3, p.h1 / 2 + f);
            sides.quadTo(p.rk + 0.5, p.h1 / 2, p.rk + f, p.h1 / 2);
            sides.lineTo(p.rs - f, p.h2 / 2);
            sides.quadTo(p.rs - 0.5, p.h2 / 2, p.rs + 0.3, p.h2 / 2 + f);
            painter.setPen(Thick());
            painter.drawPath(sides);
            if (angle == 0) {
                // The elliptical cross-section, turned into the plane of the view.
                const qreal mid = (p.rk + p.rs) / 2;
                const qreal h = (p.h1 + p.h2) / 2;
                QPainterPath ellipse;
                ellipse.addEllipse(QPointF(mid, 0), 3, h / 2 - 0.5);
                painter.fillPath(ellipse, Qt::white);
                Hatch(painter, ellipse, 2.5);
                painter.setPen(Thin());
                painter.drawPath(ellipse);
            }
            painter.restore();
        }
    }

    painter.setPen(Centre());
    arc(p.rd);
    if (p.body == Body::PiercedWeb)
        arc(p.holeAt);
    painter.drawLine(QPointF(p.xe, p.y0 - p.ro - 6), QPointF(p.xe, p.y0 + p.ro + 6));
}

void DrawAxis(QPainter &painter, const Pulley &p)
{
    painter.setPen(Centre());
    painter.drawLine(QPointF(p.xc - p.l / 2 - 5, p.y0), QPointF(p.xe + p.ro + 6, p.y0));
}

// Diameters stacked left of the view, nearest the view the smallest.
void DrawDiameters(QPainter &painter, const Pulley &p, const QList<QPair<qreal, QString>> &diameters)
{
    qreal x = p.xc - p.l / 2 - 8;
    for (const auto &[r, markup] : diameters) {
        const qreal u = r > p.rk + 0.5 ? -p.b / 2 : -p.l / 2;
        DiameterLeft(painter, p, x, u, r, markup);
        x -= 11;
    }
}

Pulley SolidGeometry()
{
    Pulley p;
    p.body = Body::Solid;
    p.xc = 94;
    p.xe = 156;
    p.y0 = 86;
    return p;
}

}  // namespace

void DrawSolidPulley(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const Pulley p = SolidGeometry();
    DrawFrontView(painter, p);
    DrawEndView(painter, p);
    DrawAxis(painter, p);
    DrawDiameters(painter, p,
                  {{p.rBore, QStringLiteral("d")}, {p.rk, QStringLiteral("d_{K}")}, {p.rd, QStringLiteral("d_{d}")}});
    WidthDimension(painter, p, -p.b / 2, p.b / 2, p.ro, p.y0 - p.ro - 9, QStringLiteral("B"), p.y0 - p.ro - 15);
    WidthDimension(painter, p, -p.l / 2, p.l / 2, p.rk, p.y0 + p.ro + 9, QStringLiteral("L"), p.y0 + p.ro + 16);
}

void DrawWebPulley(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    for (int side = 0; side < 2; ++side) {
        Pulley p;
        p.body = side == 0 ? Body::Web : Body::PiercedWeb;
        p.xc = 92 + side * 220;
        p.xe = p.xc + 56;
        p.y0 = 76;
        p.ro = 58;
        p.rd = 54;
        p.depth = 12;
        p.grooveTop = 5;
        p.grooveBottom = 1.6;
        p.pitch = 12;
        p.b = 40;
        p.l = 46;
        p.rk = 16;
        p.rs = 40;
        p.rBore = 8;
        p.keyHalf = 2.5;
        if (side == 0) {
            p.web = p.webOuter = 10;
        } else {
            p.web = 14;
            p.webOuter = 8;
            p.holeAt = 28;
            p.holeR = 4;
        }
        DrawFrontView(painter, p);
        DrawEndView(painter, p);
        DrawAxis(painter, p);
        DrawDiameters(painter, p,
                      {{p.rBore, QStringLiteral("d")},
                       {p.rk, QStringLiteral("d_{K}")},
                       {p.rs, QStringLiteral("d_{S}")},
                       {p.rd, QStringLiteral("d_{d}")}});
        WidthDimension(painter, p, -p.b / 2, p.b / 2, p.ro, p.y0 - p.ro - 8, QStringLiteral("B"), p.y0 - p.ro - 14);
        // The caption below leaves little room: the hub length stands close under its line.
        WidthDimension(painter, p, -p.l / 2, p.l / 2, p.rk, p.y0 + p.ro + 6, QStringLiteral("L"), p.y0 + p.ro + 14);
        if (side == 0) {
            ThicknessDimension(painter, p, 26, p.web / 2, QStringLiteral("C"), 28);
            // The taper of the rim's inner surface.
            painter.setPen(Thin());
            const QPointF surface = p.up(14, p.rs);
            painter.drawLine(surface, p.up(24, p.rs + 5));
            Label(painter, p.up(36, p.rs + 5), QStringLiteral("1:25"));
        } else {
            ThicknessDimension(painter, p, p.rk + 3, WebHalfAt(p, p.rk + 3), QStringLiteral("S_{1}"), 28);
            ThicknessDimension(painter, p, p.holeAt + 1.5, WebHalfAt(p, p.holeAt + 1.5), QStringLiteral("S"), 40);
            ThicknessDimension(painter, p, p.rs - 3, WebHalfAt(p, p.rs - 3), QStringLiteral("S_{2}"), 28);
        }
    }
    painter.setFont(PixelFont(12));
    Text(painter, QRectF(0, 155, 440, 15), Qt::AlignHCenter, QStringLiteral("若 d_{S}－d_{K} ≥ 100mm 采用孔板式"));
}

void DrawSpokedPulley(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    Pulley p = SolidGeometry();
    p.body = Body::Spoked;
    p.l = 50;
    p.rk = 18;
    p.rs = 46;
    p.rBore = 9;
    p.keyHalf = 2.5;
    p.web = 7;
    p.webOuter = 5;
    p.h1 = 16;
    p.h2 = 12;
    DrawFrontView(painter, p);
    DrawEndView(painter, p);
    DrawAxis(painter, p);
    DrawDiameters(painter, p,
                  {{p.rBore, QStringLiteral("d")}, {p.rk, QStringLiteral("d_{K}")}, {p.rd, QStringLiteral("d_{d}")}});
    WidthDimension(painter, p, -p.b / 2, p.b / 2, p.ro, p.y0 - p.ro - 9, QStringLiteral("B"), p.y0 - p.ro - 15);
    WidthDimension(painter, p, -p.l / 2, p.l / 2, p.rk, p.y0 + p.ro + 9, QStringLiteral("L"), p.y0 + p.ro + 16);
    ThicknessDimension(painter, p, p.rk + 5, p.web / 2 - 0.2, QStringLiteral("a_{1}"), 32);
    ThicknessDimension(painter, p, p.rs - 5, p.webOuter / 2 + 0.1, QStringLiteral("a_{2}"), 32);

    // Spoke heights below the horizontal spoke of the end view, fillets above it.
    const qreal x1 = p.xe + p.rk + 5;
    const qreal x2 = p.xe + p.rs - 7;
    Dimension(painter, QPointF(x1, p.y0 - p.h1 / 2 + 0.6), QPointF(x1, p.y0 + p.h1 / 2 - 0.6));
    Dimension(painter, QPointF(x2, p.y0 - p.h2 / 2 + 0.6), QPointF(x2, p.y0 + p.h2 / 2 - 0.6));
    Label(painter, QPointF(x1, p.y0 + p.h1 / 2 + 8), QStringLiteral("h_{1}"));
    Label(painter, QPointF(x2, p.y0 + p.h2 / 2 + 8), QStringLiteral("h_{2}"));
    painter.setPen(Thin());
    const QPointF fillet1(p.xe + p.rk + 1.2, p.y0 - p.h1 / 2 - 1.2);
    const QPointF fillet2(p.xe + p.rs - 1.2, p.y0 - p.h2 / 2 - 1.2);
    const QPointF label1(p.xe + 25, p.y0 - 15);
    const QPointF label2(p.xe + 31, p.y0 - 28);
    painter.drawLine(fillet1, label1 + QPointF(-3, 4));
    painter.drawLine(fillet2, label2 + QPointF(3, 5));
    Label(painter, label1, QStringLiteral("f_{1}"));
    Label(painter, label2, QStringLiteral("f_{2}"));
}

}  // namespace refdraw
