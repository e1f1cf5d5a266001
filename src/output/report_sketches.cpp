#include "output/report_sketches.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "reference/draw_kit.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

QImage Canvas(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// An arrowhead at `tip`, pointing along `direction`.
void Arrowhead(QPainter &p, QPointF tip, QPointF direction, double length)
{
    const double norm = std::hypot(direction.x(), direction.y());
    if (norm == 0)
        return;
    const QPointF d = direction / norm, n(-d.y(), d.x());
    QPolygonF head{tip, tip - d * length + n * length * 0.3, tip - d * length - n * length * 0.3};
    p.save();
    p.setBrush(p.pen().color());
    p.drawPolygon(head);
    p.restore();
}

// A dimension line between two points with arrows at both ends and its text beside its middle.
void Dimension(QPainter &p, QPointF from, QPointF to, const QString &label, QPointF textOffset, double arrow)
{
    p.drawLine(from, to);
    Arrowhead(p, to, to - from, arrow);
    Arrowhead(p, from, from - to, arrow);
    const QPointF mid = (from + to) / 2 + textOffset;
    const double width = refdraw::TextWidth(p.font(), label) + 8;
    const double height = QFontMetricsF(p.font()).height();
    refdraw::Text(p, QRectF(mid.x() - width / 2, mid.y() - height / 2, width, height), Qt::AlignHCenter, label);
}

}  // namespace

QImage DrawDrive(const DriveSketch &s, QSize size)
{
    const double r1 = s.dd1 / 2.0, r2 = s.dd2 / 2.0, a = s.a;
    if (!(r1 > 0 && r2 > 0 && a > std::fabs(r2 - r1)) || !std::isfinite(a))
        return {};
    QImage image = Canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double margin = size.height() * 0.16;
    // One scale for both directions: the drawing is to scale.
    const double scale = std::min((size.width() - 2 * margin) / (a + r1 + r2),
                                  (size.height() - 2 * margin) / (2 * std::max(r1, r2)));
    const double cy = size.height() / 2.0;
    const double left = (size.width() - (a + r1 + r2) * scale) / 2;
    const QPointF c1(left + r1 * scale, cy), c2(left + (r1 + a) * scale, cy);
    const double R1 = r1 * scale, R2 = r2 * scale;
    const double line = std::max(1.5, size.height() / 300.0);
    const int textPx = std::max(12, size.height() / 18);
    p.setFont(refdraw::PixelFont(textPx));

    // The centre line and the pulleys.
    QPen thin(Qt::black, line * 0.6, Qt::DashDotLine);
    p.setPen(thin);
    p.drawLine(QPointF(c1.x() - R1 - margin * 0.3, cy), QPointF(c2.x() + R2 + margin * 0.3, cy));
    for (const auto &[c, R] : {std::pair{c1, R1}, std::pair{c2, R2}}) {
        p.drawLine(QPointF(c.x(), c.y() - R - margin * 0.2), QPointF(c.x(), c.y() + R + margin * 0.2));
    }
    p.setPen(QPen(Qt::black, line * 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c1, R1, R1);
    p.drawEllipse(c2, R2, R2);

    // The belt on the outer tangents: sin β = (r2 − r1)/a, the tangents' normals tilted by β.
    const double beta = std::asin((r2 - r1) / a);
    const QPointF up(-std::sin(beta), -std::cos(beta)), down(-std::sin(beta), std::cos(beta));
    QPen belt(QColor(0, 70, 160), line * 2.2);
    p.setPen(belt);
    p.drawLine(c1 + up * R1, c2 + up * R2);
    p.drawLine(c1 + down * R1, c2 + down * R2);
    // The arcs the belt wraps: on pulley 1 away from pulley 2, on pulley 2 away from pulley 1.
    const double wrap1 = 180 - 2 * beta / kDegree, wrap2 = 180 + 2 * beta / kDegree;
    p.drawArc(QRectF(c1.x() - R1, c1.y() - R1, 2 * R1, 2 * R1), int((180 - wrap1 / 2) * 16), int(wrap1 * 16));
    p.drawArc(QRectF(c2.x() - R2, c2.y() - R2, 2 * R2, 2 * R2), int(-wrap2 / 2 * 16), int(wrap2 * 16));

    // The wrap angle of the small pulley, between its two tangent points.
    const bool firstSmall = r1 <= r2;
    const QPointF cs = firstSmall ? c1 : c2;
    const double Rs = firstSmall ? R1 : R2;
    const double wrap = firstSmall ? wrap1 : wrap2;
    const double mid = firstSmall ? 180 : 0;  // the arc's middle, away from the other pulley
    p.setPen(QPen(QColor(170, 0, 0), line));
    const double Ra = Rs * 0.55;
    p.drawArc(QRectF(cs.x() - Ra, cs.y() - Ra, 2 * Ra, 2 * Ra), int((mid - wrap / 2) * 16), int(wrap * 16));
    for (const double side : {-1.0, 1.0}) {
        const double angle = (mid + side * wrap / 2) * kDegree;
        p.drawLine(cs, cs + QPointF(std::cos(angle), -std::sin(angle)) * Rs);
    }
    // Below the small pulley, beside the extension line of the centre distance, within the picture.
    const double labelWidth = refdraw::TextWidth(p.font(), s.wrapLabel) + 8;
    const double labelX = std::clamp(firstSmall ? cs.x() - 6 - labelWidth : cs.x() + 6, 0.0, size.width() - labelWidth);
    refdraw::Text(p, QRectF(labelX, cy + Rs + textPx * 0.2, labelWidth, textPx * 1.3),
                  firstSmall ? Qt::AlignRight : Qt::AlignLeft, s.wrapLabel);

    // The centre distance below the pulleys, and the diameters on the pulleys' axes.
    p.setPen(QPen(Qt::black, line * 0.8));
    const double below = cy + std::max(R1, R2) + margin * 0.45;
    p.drawLine(QPointF(c1.x(), cy + R1 + 4), QPointF(c1.x(), below + 4));
    p.drawLine(QPointF(c2.x(), cy + R2 + 4), QPointF(c2.x(), below + 4));
    Dimension(p, QPointF(c1.x(), below), QPointF(c2.x(), below),
              QStringLiteral("a = ") + QString::number(a) + QStringLiteral(" mm"), QPointF(0, textPx * 0.75), textPx * 0.6);
    const auto diameter = [&](QPointF c, double R, const QString &label) {
        const double angle = 60 * kDegree;
        const QPointF d(std::cos(angle), -std::sin(angle));
        Dimension(p, c - d * R, c + d * R, QString(), {}, textPx * 0.5);
        const double width = refdraw::TextWidth(p.font(), label) + 8;
        refdraw::Text(
            p, QRectF(std::min(c.x() + R * 0.55, size.width() - width), c.y() - R - textPx * 1.4, width, textPx * 1.3),
            Qt::AlignLeft, label);
    };
    diameter(c1, R1, QStringLiteral("d_{d1} = ") + QString::number(s.dd1) + QStringLiteral(" mm"));
    diameter(c2, R2, QStringLiteral("d_{d2} = ") + QString::number(s.dd2) + QStringLiteral(" mm"));
    p.end();
    return image;
}

QImage DrawGroove(const GrooveSketch &s, QSize size)
{
    if (!(s.z >= 1 && s.e > 0 && s.bd > 0 && s.ha > 0 && s.hf > 0) || s.z > 200)
        return {};
    const double width = (s.z - 1) * s.e + 2 * s.f;
    const double depth = s.ha + s.hf + s.delta;
    QImage image = Canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int textPx = std::max(12, size.height() / 16);
    p.setFont(refdraw::PixelFont(textPx));
    const double marginX = textPx * 5, top = textPx * 4, bottomRoom = textPx * 3;
    const double scale = std::min((size.width() - 2 * marginX) / width, (size.height() - top - bottomRoom) / (depth * 1.35));
    const double x0 = (size.width() - width * scale) / 2, y0 = top;  // the rim's outer edge, left face
    const auto at = [&](double x, double y) { return QPointF(x0 + x * scale, y0 + y * scale); };
    const double line = std::max(1.5, size.height() / 300.0);
    const double t = std::tan(s.phi / 2 * kDegree);

    // The rim's section: the outer edge between the grooves, the grooves, the faces and the rim's
    // inner edge below the grooves by δmin, hatched as a cut.
    QPainterPath rim;
    rim.moveTo(at(0, 0));
    for (int i = 0; i < s.z; ++i) {
        const double c = s.f + i * s.e;
        rim.lineTo(at(c - s.bd / 2 - s.ha * t, 0));
        rim.lineTo(at(c - s.bd / 2 + s.hf * t, s.ha + s.hf));
        rim.lineTo(at(c + s.bd / 2 - s.hf * t, s.ha + s.hf));
        rim.lineTo(at(c + s.bd / 2 + s.ha * t, 0));
    }
    rim.lineTo(at(width, 0));
    rim.lineTo(at(width, depth));
    rim.lineTo(at(0, depth));
    rim.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(QColor(120, 120, 120), Qt::BDiagPattern));
    p.drawPath(rim);
    p.setPen(QPen(Qt::black, line * 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rim);

    // The datum line through the grooves and each groove's centre line.
    p.setPen(QPen(Qt::black, line * 0.6, Qt::DashDotLine));
    p.drawLine(at(-s.f * 0.4, s.ha), at(width + s.f * 0.4, s.ha));
    for (int i = 0; i < s.z; ++i) {
        const double c = s.f + i * s.e;
        p.drawLine(at(c, -s.ha * 1.2), at(c, depth + s.ha * 0.5));
    }

    // The dimensions of the first groove (bd on the datum line, ha and hf at its side, φ between
    // its flanks), e between the first two grooves, f from the face, and B over the whole rim.
    p.setPen(QPen(Qt::black, line * 0.8));
    const double arrow = textPx * 0.5;
    const double c0 = s.f;
    const auto num = [](double v) { return QString::number(v); };
    Dimension(p, at(c0 - s.bd / 2, s.ha), at(c0 + s.bd / 2, s.ha), QStringLiteral("b_{d}"), QPointF(0, textPx * 0.8), arrow);
    const double side = -s.f * 0.55;
    p.drawLine(at(side - s.f * 0.1, 0), at(c0 - s.bd / 2 - s.ha * t, 0));
    p.drawLine(at(side - s.f * 0.1, s.ha + s.hf), at(c0 - s.bd / 2 + s.hf * t, s.ha + s.hf));
    Dimension(p, at(side, 0), at(side, s.ha), QString(), {}, arrow * 0.7);
    Dimension(p, at(side, s.ha), at(side, s.ha + s.hf), QString(), {}, arrow);
    refdraw::Text(p, QRectF(at(side, 0).x() - textPx * 4.5, at(0, s.ha / 2).y() - textPx * 0.7, textPx * 4.2, textPx * 1.4),
                  Qt::AlignRight, QStringLiteral("h_{a}"));
    refdraw::Text(
        p, QRectF(at(side, 0).x() - textPx * 4.5, at(0, s.ha + s.hf / 2).y() - textPx * 0.7, textPx * 4.2, textPx * 1.4),
        Qt::AlignRight, QStringLiteral("h_{f}"));
    // φ: the flanks drawn on above the rim until they meet.
    const QPointF apex = at(c0, s.ha + s.hf + (s.bd / 2 - s.hf * t) / t);
    p.setPen(QPen(QColor(170, 0, 0), line * 0.7, Qt::DotLine));
    p.drawLine(at(c0 - s.bd / 2 + s.hf * t, s.ha + s.hf), apex);
    p.drawLine(at(c0 + s.bd / 2 - s.hf * t, s.ha + s.hf), apex);
    p.setPen(QPen(QColor(170, 0, 0), line * 0.8));
    refdraw::Text(p, QRectF(apex.x() - textPx * 2, apex.y() + textPx * 0.2, textPx * 4, textPx * 1.3), Qt::AlignHCenter,
                  QStringLiteral("φ = ") + num(s.phi) + QStringLiteral("°"));
    p.setPen(QPen(Qt::black, line * 0.8));
    const double over = -s.ha * 1.2 - textPx * 0.9 / scale;
    if (s.z >= 2)
        Dimension(p, at(c0, over), at(c0 + s.e, over), QStringLiteral("e = ") + num(s.e), QPointF(0, -textPx * 0.75), arrow);
    Dimension(p, at(0, over), at(c0, over), QStringLiteral("f"), QPointF(0, -textPx * 0.75), arrow);
    p.drawLine(at(0, 0), at(0, over - textPx * 0.3 / scale));
    const double under = depth + textPx * 1.2 / scale;
    p.drawLine(at(0, depth), at(0, under + textPx * 0.3 / scale));
    p.drawLine(at(width, depth), at(width, under + textPx * 0.3 / scale));
    Dimension(p, at(0, under), at(width, under), s.bLabel, QPointF(0, textPx * 0.8), arrow);
    // The outer and the datum diameter, named at their lines: the outer one above, the datum one below.
    p.drawLine(at(width, 0), at(width + s.f * 0.6, 0));
    refdraw::Text(p,
                  QRectF(at(width, 0).x() + textPx * 0.3, at(0, 0).y() - textPx * 1.5, marginX - textPx * 0.3, textPx * 1.4),
                  Qt::AlignLeft, QStringLiteral("d_{a}"));
    refdraw::Text(
        p, QRectF(at(width, 0).x() + textPx * 0.3, at(0, s.ha).y() + textPx * 0.1, marginX - textPx * 0.3, textPx * 1.4),
        Qt::AlignLeft, QStringLiteral("d_{d}"));
    refdraw::Text(p, QRectF(0, size.height() - textPx * 1.5, size.width(), textPx * 1.4), Qt::AlignHCenter, s.daLabel);
    p.end();
    return image;
}
