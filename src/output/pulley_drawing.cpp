#include "output/pulley_drawing.h"

#include <QFileInfo>
#include <QLineF>
#include <algorithm>
#include <cmath>

#include "core/design_limits.h"
#include "core/number_text.h"
#include "core/report_tables.h"
#include "output/drawing_render.h"
#include "output/dxf_writer.h"
#include "output/output_file.h"

// MinGW's GCC 12 takes the members of a variant's inactive alternatives for uninitialised where
// one is moved into the list, a known false positive (GCC bug 80635).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kArrow = 3;      // paper mm
constexpr double kArrowWide = 1;  // paper mm
constexpr double kText = 3.5;     // paper mm
constexpr double kBeyond = 2;     // an extension line's end past the dimension line, paper mm

double Rad(double degrees) { return degrees * kPi / 180; }

// A dimension's number: at most two decimals, trailing zeros dropped.
QString Num(double value)
{
    const double rounded = std::round(value * 100) / 100;
    return DoubleText(rounded == 0 ? 0 : rounded);
}

// The width a text takes on paper: Chinese characters square, the rest about half as wide.
double TextWidth(const QString &text, double height)
{
    QString plain = text;
    plain.replace(QStringLiteral("%%c"), QStringLiteral("c")).replace(QStringLiteral("%%d"), QStringLiteral("d"));
    plain.replace(QStringLiteral("%%p"), QStringLiteral("p"));
    double width = 0;
    for (const QChar c : plain)
        width += c.unicode() >= 0x2E80 ? height : 0.6 * height;
    return width;
}

QPointF Unit(double degrees) { return {std::cos(Rad(degrees)), std::sin(Rad(degrees))}; }
double Dot(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }
double Length(QPointF a) { return std::hypot(a.x(), a.y()); }

using Polygon = QList<QPointF>;

class Builder
{
public:
    explicit Builder(DrawingSheet &sheet) : m_sheet(sheet) {}

    // Paper millimetres in model millimetres. An enlarged view is drawn enlarged in model space,
    // so only its dimensions know the zoom: they show the measurement divided by it.
    double p(double paper) const { return paper / m_sheet.scale; }
    void setZoom(double zoom) { m_zoom = zoom; }

    void add(DrawEntity entity) { m_sheet.entities.append(std::move(entity)); }
    void line(DrawLayer layer, QPointF a, QPointF b) { add(DrawLine{layer, a, b}); }
    void polyline(DrawLayer layer, const Polygon &points, bool closed)
    {
        for (int i = 0; i + 1 < points.size(); ++i)
            line(layer, points[i], points[i + 1]);
        if (closed && points.size() > 2)
            line(layer, points.last(), points.first());
    }
    void circle(DrawLayer layer, QPointF centre, double radius) { add(DrawCircle{layer, centre, radius}); }
    void arc(DrawLayer layer, QPointF centre, double radius, double start, double end)
    {
        add(DrawArc{layer, centre, radius, start, end});
    }
    // `height` in paper mm at the sheet's own scale (an enlarged view's texts are no larger).
    void text(QPointF at, double height, const QString &text, TextAlign align = TextAlign::Left, double angle = 0)
    {
        add(DrawText{DrawLayer::Text, at, height, text, align, angle});
    }
    // A centre line past both ends by 3 mm on paper.
    void centreLine(QPointF a, QPointF b)
    {
        const QPointF u = (b - a) / Length(b - a);
        line(DrawLayer::Centre, a - u * p(3), b + u * p(3));
    }

    // Section lines at 45° every 3 mm on paper, inside the polygons by the even-odd rule.
    void hatch(const QList<Polygon> &polygons, double spacingPaper = 3)
    {
        const double spacing = spacingPaper / m_sheet.scale;
        const QPointF d(std::sqrt(0.5), std::sqrt(0.5));  // along the lines
        const QPointF n(-d.y(), d.x());                   // across them
        double low = 1e300, high = -1e300;
        for (const Polygon &poly : polygons)
            for (const QPointF &pt : poly) {
                low = std::min(low, Dot(pt, n));
                high = std::max(high, Dot(pt, n));
            }
        for (double c = std::ceil(low / spacing) * spacing; c < high; c += spacing) {
            QList<double> hits;
            for (const Polygon &poly : polygons)
                for (int i = 0; i < poly.size(); ++i) {
                    const QPointF a = poly[i], b = poly[(i + 1) % poly.size()];
                    const double da = Dot(a, n) - c, db = Dot(b, n) - c;
                    if ((da < 0) == (db < 0))
                        continue;
                    const QPointF at = a + (b - a) * (da / (da - db));
                    hits.append(Dot(at, d));
                }
            std::sort(hits.begin(), hits.end());
            for (int i = 0; i + 1 < hits.size(); i += 2)
                line(DrawLayer::Hatch, n * c + d * hits[i], n * c + d * hits[i + 1]);
        }
    }

    // A linear dimension of p1 to p2 measured along `angle` (0 or 90), its line through `at`.
    void linear(QPointF p1, QPointF p2, double angle, QPointF at, const QString &text, const QString &name,
                const QString &upper = {}, const QString &lower = {}, const QString &shownOverride = {},
                double textShift = 0)
    {
        DrawDimension dim;
        dim.kind = DrawDimension::Kind::Linear;
        dim.p1 = p1;
        dim.p2 = p2;
        dim.line = at;
        dim.angle = angle;
        dim.text = text;
        dim.upper = upper;
        dim.lower = lower;
        dim.factor = 1 / m_zoom;
        const QPointF u = Unit(angle);
        const QPointF n(-u.y(), u.x());
        const QPointF q1 = p1 + n * Dot(at - p1, n), q2 = p2 + n * Dot(at - p2, n);
        const double measured = std::abs(Dot(p2 - p1, u));
        dim.shown = shownOverride.isEmpty() ? Num(measured * dim.factor) : shownOverride;
        for (const auto &[from, to] : {std::pair{p1, q1}, std::pair{p2, q2}}) {
            const QPointF out = to - from;
            if (Length(out) > 1e-9)
                dim.picture.append(DrawLine{DrawLayer::Dimension, from, to + out / Length(out) * p(kBeyond)});
        }
        const QPointF along = (q2 - q1) / std::max(Length(q2 - q1), 1e-12);
        const bool inside = measured * m_sheet.scale >= 2 * kArrow + 2;
        if (inside) {
            dim.picture.append(DrawLine{DrawLayer::Dimension, q1, q2});
            arrow(dim, q1, -along);
            arrow(dim, q2, along);
        } else {
            dim.picture.append(DrawLine{DrawLayer::Dimension, q1 - along * p(kArrow + 4), q2 + along * p(kArrow + 4)});
            arrow(dim, q1, along);
            arrow(dim, q2, -along);
        }
        // The text above the line (left of a vertical one), reading from below or from the right.
        const QString full = QString(text).replace(QStringLiteral("<>"), dim.shown);
        placeText(dim, (q1 + q2) / 2 + u * textShift + n * p(1), full, angle, u, n);
        add(std::move(dim));
        m_sheet.dimensionsShown << name + QLatin1Char('=') + dim.shown;
    }

    // An angular dimension between the legs vertex→p1 and vertex→p2 (counter-clockwise from p1),
    // its arc through `at`.
    void angular(QPointF vertex, QPointF p1, QPointF p2, double radius, const QString &text, const QString &name,
                 const QString &shown)
    {
        DrawDimension dim;
        dim.kind = DrawDimension::Kind::Angular;
        dim.vertex = vertex;
        dim.p1 = p1;
        dim.p2 = p2;
        dim.text = text;
        dim.shown = shown;
        const double a1 = std::atan2(p1.y() - vertex.y(), p1.x() - vertex.x()) * 180 / kPi;
        const double a2 = std::atan2(p2.y() - vertex.y(), p2.x() - vertex.x()) * 180 / kPi;
        const QPointF e1 = vertex + Unit(a1) * radius, e2 = vertex + Unit(a2) * radius;
        dim.line = vertex + Unit((a1 + a2) / 2) * radius;
        for (const auto &[from, to, a] : {std::tuple{p1, e1, a1}, std::tuple{p2, e2, a2}})
            if (Length(to - vertex) > Length(from - vertex))
                dim.picture.append(DrawLine{DrawLayer::Dimension, from, to + Unit(a) * p(kBeyond)});
        dim.picture.append(DrawArc{DrawLayer::Dimension, vertex, radius, a1, a2});
        arrow(dim, e1, -Unit(a1 + 90));
        arrow(dim, e2, Unit(a2 + 90));
        const double mid = (a1 + a2) / 2;
        const QString full = QString(text).replace(QStringLiteral("<>"), shown);
        const QPointF u = Unit(mid - 90), n = Unit(mid);
        placeText(dim, vertex + n * (radius + p(1)), full, mid - 90, u, n);
        add(std::move(dim));
        m_sheet.dimensionsShown << name + QLatin1Char('=') + shown;
    }

    // The surface-roughness mark standing on a surface at `at`, its up direction `up` degrees.
    void roughness(QPointF at, double up, const QString &value)
    {
        const double h = p(kText * 1.4);
        const QPointF u = Unit(up), r = Unit(up - 90);
        const QPointF left = at + u * h - r * (h / std::sqrt(3.0));
        const QPointF right = at + u * h + r * (h / std::sqrt(3.0));
        const QPointF top = at + u * (2.2 * h) + r * (2.2 * h / std::sqrt(3.0));
        line(DrawLayer::Thin, left, at);
        line(DrawLayer::Thin, at, top);
        line(DrawLayer::Thin, left, right);
        const double width = TextWidth(value, kText * 0.8);
        line(DrawLayer::Thin, top, top + r * p(width + 1.5));
        text(top - u * p(kText * 0.8 + 0.8) + r * p(1.5 + width / 2), kText * 0.8, value, TextAlign::Centre, up - 90);
    }

private:
    void arrow(DrawDimension &dim, QPointF tip, QPointF direction)
    {
        const QPointF d = direction / Length(direction);
        const QPointF n(-d.y(), d.x());
        const QPointF base = tip - d * p(kArrow);
        dim.picture.append(DrawSolid{DrawLayer::Dimension, tip, base + n * p(kArrowWide / 2), base - n * p(kArrowWide / 2)});
    }

    void placeText(DrawDimension &dim, QPointF middle, const QString &full, double angle, QPointF u, QPointF n)
    {
        const double tolerance = dim.upper.isEmpty() && dim.lower.isEmpty()
                                     ? 0
                                     : std::max(TextWidth(dim.upper, kText * 0.7), TextWidth(dim.lower, kText * 0.7)) + 0.5;
        const double main = TextWidth(full, kText);
        const QPointF start = middle - u * p((main + tolerance) / 2);
        dim.textAt = middle + n * p(kText / 2);
        dim.textAngle = angle;
        dim.picture.append(DrawText{DrawLayer::Dimension, start + u * p(main / 2), kText, full, TextAlign::Centre, angle});
        if (tolerance > 0) {
            const QPointF at = start + u * p(main + 0.5);
            if (!dim.upper.isEmpty())
                dim.picture.append(DrawText{DrawLayer::Dimension, at + n * p(kText * 0.55), kText * 0.7, dim.upper,
                                            TextAlign::Left, angle});
            if (!dim.lower.isEmpty())
                dim.picture.append(DrawText{DrawLayer::Dimension, at, kText * 0.7, dim.lower, TextAlign::Left, angle});
        }
    }

    DrawingSheet &m_sheet;
    double m_zoom = 1;
};

// The rim's outline above the axis, from the left face at the outer diameter along every groove
// to the right face.
Polygon RimProfile(const PulleyGeometry &g, QPointF c)
{
    const double ro = g.da / 2, rb = g.dd / 2 - g.hf, t = std::tan(Rad(g.phi / 2));
    const double top = g.bd / 2 + g.ha * t, bottom = g.bd / 2 - g.hf * t;
    Polygon points{c + QPointF(-g.B / 2, ro)};
    for (int k = 0; k < g.z; ++k) {
        const double x = -g.B / 2 + g.f + k * g.e;
        points << c + QPointF(x - top, ro) << c + QPointF(x - bottom, rb) << c + QPointF(x + bottom, rb)
               << c + QPointF(x + top, ro);
    }
    points << c + QPointF(g.B / 2, ro);
    return points;
}

Polygon Mirrored(const Polygon &poly, QPointF c)
{
    Polygon out;
    for (const QPointF &pt : poly)
        out << QPointF(pt.x(), 2 * c.y() - pt.y());
    return out;
}

struct Extent
{
    double left = 0, right = 0, below = 0, above = 0;  // paper mm around the view's reference point
    double width() const { return left + right; }
    double height() const { return below + above; }
};

// The standard scales of a sheet, largest first, and the enlargements of a detail.
// GB/T 14690's preferred scales, with its secondary 1:2.5, 1:3 and 1:4 before 1:5.
constexpr double kScales[] = {2, 1, 0.5, 0.4, 1.0 / 3, 0.25, 0.2, 0.1, 0.05};
QString ScaleText(double scale)
{
    return scale >= 1 ? Num(scale) + QStringLiteral(":1") : QStringLiteral("1:") + Num(1 / scale);
}

}  // namespace

QString PulleyDrawingName(const DesignRecord &r, int pulley)
{
    if (IsSpeedUp(r))
        return pulley == 1 ? QStringLiteral("大带轮") : QStringLiteral("小带轮");
    return pulley == 1 ? QStringLiteral("小带轮") : QStringLiteral("大带轮");
}

DrawingSheet PulleyDrawingSheet(const DesignRecord &r, const PulleyGeometry &g, const PulleyDrawingInputs &inputs)
{
    DrawingSheet sheet;
    const QString name = PulleyDrawingName(r, g.pulley);
    sheet.title = QStringLiteral("V带轮 ") + name + QStringLiteral("（带轮") + QString::number(g.pulley)
                  + QStringLiteral("）零件图");
    const bool spoked = g.structure == PulleyStructure::Spoked;
    const bool web = g.structure == PulleyStructure::Web;
    const bool sideView = spoked || g.dsGiven;
    const double ro = g.da / 2, rd = g.dd / 2, ri = g.rimInner / 2, r1 = g.d1 / 2, rs = g.ds / 2;
    const double keyTop = g.key ? rs + g.key->t2 : rs;
    const double width = std::max(g.B, g.L);
    // The side view: the whole pulley, or the bore and its keyway with room for their centre lines.
    const double sideRadius = spoked ? ro : keyTop * 1.25;

    // The enlarged view of the rim: from the left face past the second groove.
    const double detailRight = g.z > 1 ? -g.B / 2 + g.f + 1.5 * g.e : g.B / 2;
    const double detailWidth = detailRight + g.B / 2, detailHeight = ro - ri;

    // The views' extents on paper at a scale (main view about its axis at the hub's middle).
    const auto mainExtent = [&](double s) {
        return Extent{width / 2 * s + 30, width / 2 * s + 30, ro * s + 10, ro * s + 24};
    };
    const auto sideExtent = [&](double s) {
        return sideView ? Extent{sideRadius * s + 6, sideRadius * s + 16, sideRadius * s + 8, sideRadius * s + 12}
                        : Extent{};
    };
    // The enlarged view's scale: the largest standard one at which it stays about 45 × 100 mm, and
    // never smaller than the sheet's.
    const auto detailZoom = [&](double s) {
        for (const double z : {10.0, 5.0, 4.0, 2.0, 1.0, 0.5, 0.2})
            if (detailHeight * z <= 45 && detailWidth * z <= 100)
                return std::max(z, s);
        return s;
    };
    const auto detailExtent = [&](double s) {
        const double z = detailZoom(s);
        return Extent{6, detailWidth * z + 34, 10, detailHeight * z + 40};
    };

    struct Paper
    {
        const char *name;
        double w, h;
    };
    constexpr Paper kPapers[] = {{"A4", 297, 210}, {"A3", 420, 297}};
    // The views sit above the band of the technical requirements and the title block.
    constexpr double kBand = 56, kLeft = 25, kMargin = 5;
    // The views on paper: the section left, the side view right of it on its axis (as the first-angle
    // projection puts the view from the left), the enlarged view right of both or above or below
    // the side view. Nothing when they do not fit the sheet at the scale.
    struct Layout
    {
        double axisY = 0, mainX = 0, sideX = 0;
        QPointF detail;  // the enlarged view's face at the rim's inner diameter
    };
    const auto layout = [&](double s, double paperW, double paperH) -> std::optional<Layout> {
        const Extent m = mainExtent(s), sv = sideExtent(s), dv = detailExtent(s);
        // Above the views' area the mark of the other surfaces' roughness.
        const double areaL = kLeft + 6, areaR = paperW - kMargin - 4, areaB = kBand + 2, areaT = paperH - kMargin - 18;
        if (m.width() > areaR - areaL || m.height() > areaT - areaB)
            return std::nullopt;
        Layout l;
        l.axisY = areaB + m.below + (areaT - areaB - m.height()) / 2;
        l.mainX = areaL + m.left;
        l.sideX = areaL + m.width() + sv.left;
        if (l.sideX + sv.right > areaR || l.axisY - sv.below < areaB || l.axisY + sv.above > areaT)
            return std::nullopt;
        const double besideMain = areaL + m.width();
        const QPointF corners[] = {{besideMain + sv.width(), l.axisY - dv.height() / 2},
                                   {besideMain, l.axisY + sv.above},
                                   {besideMain, l.axisY - sv.below - dv.height()}};
        for (const QPointF &corner : corners)
            if (corner.x() + dv.width() <= areaR && corner.y() >= areaB && corner.y() + dv.height() <= areaT) {
                l.detail = corner + QPointF(dv.left, dv.below);
                return l;
            }
        return std::nullopt;
    };
    std::optional<Layout> placed;
    for (const double s : kScales) {
        for (const Paper &paper : kPapers) {
            if (s > 1 && paper.w > 297)
                continue;
            if ((placed = layout(s, paper.w, paper.h))) {
                sheet.paperName = QString::fromLatin1(paper.name);
                sheet.paperWidth = paper.w;
                sheet.paperHeight = paper.h;
                sheet.scale = s;
                break;
            }
        }
        if (placed)
            break;
    }
    if (!placed) {
        sheet.paperName = QStringLiteral("A3");
        sheet.paperWidth = 420;
        sheet.paperHeight = 297;
        sheet.scale = 0.02;
        placed = Layout{150, 100, 250, QPointF(300, 150)};
    }
    const double s = sheet.scale;
    sheet.scaleText = ScaleText(s);
    const double zoom = detailZoom(s);
    sheet.detailFactor = zoom / s;
    Builder b(sheet);
    const auto model = [s](double x, double y) { return QPointF(x / s, y / s); };  // paper mm to model mm
    const QPointF c = model(placed->mainX, placed->axisY);
    const QPointF sc = model(placed->sideX, placed->axisY);
    const QPointF dc = model(placed->detail.x(), placed->detail.y());

    // ---- The frame, the band's title block and the technical requirements.
    b.polyline(
        DrawLayer::Thin,
        {QPointF(0, 0), model(sheet.paperWidth, 0), model(sheet.paperWidth, sheet.paperHeight), model(0, sheet.paperHeight)},
        true);
    b.polyline(DrawLayer::Thick,
               {model(kLeft, kMargin), model(sheet.paperWidth - kMargin, kMargin),
                model(sheet.paperWidth - kMargin, sheet.paperHeight - kMargin), model(kLeft, sheet.paperHeight - kMargin)},
               true);
    {
        const double right = sheet.paperWidth - kMargin, bottom = kMargin, w = 140, h = 32;
        const double left = right - w;
        b.polyline(DrawLayer::Thick,
                   {model(left, bottom), model(right, bottom), model(right, bottom + h), model(left, bottom + h)}, true);
        // Columns: name | 比例 value | 材料 value on the upper half; 设计/审核 rows on the lower half.
        const double xs[] = {left, left + 15, left + 40, left + 62, left + 78, left + 100, left + 118, right};
        for (int row = 1; row < 4; ++row)
            b.line(DrawLayer::Thin, model(row == 2 ? left : left + 78, bottom + row * 8),
                   model(row == 2 ? right : right, bottom + row * 8));
        b.line(DrawLayer::Thin, model(left, bottom + 8), model(left + 78, bottom + 8));
        for (const double x : {xs[1], xs[2], xs[3]})
            b.line(DrawLayer::Thin, model(x, bottom), model(x, bottom + 16));
        for (const double x : {xs[4]})
            b.line(DrawLayer::Thick, model(x, bottom), model(x, bottom + h));
        b.line(DrawLayer::Thin, model(xs[5], bottom + 16), model(xs[5], bottom + h));
        b.line(DrawLayer::Thin, model(xs[6], bottom + 24), model(xs[6], bottom + h));
        const auto cell = [&](double x0, double x1, double y0, const QString &text, double height = kText) {
            b.text(model((x0 + x1) / 2, y0 + (8 - height) / 2), height, text, TextAlign::Centre);
        };
        b.text(model(left + 39, bottom + 22), 7, QStringLiteral("V带轮"), TextAlign::Centre);
        b.text(model(left + 39, bottom + 17.5), kText,
               name + QStringLiteral("（带轮") + QString::number(g.pulley) + QStringLiteral("）"), TextAlign::Centre);
        cell(xs[4], xs[5], bottom + 24, QStringLiteral("比例"));
        cell(xs[5], xs[6], bottom + 24, sheet.scaleText);
        cell(xs[6], right, bottom + 24, QStringLiteral("数量 1"));
        cell(xs[4], xs[5], bottom + 16, QStringLiteral("材料"));
        cell(xs[5], right, bottom + 16, g.material);
        cell(xs[4], right, bottom + 8,
             inputs.title.className.trimmed().isEmpty() ? QStringLiteral("普通V带传动设计")
                                                        : inputs.title.className.trimmed());
        cell(xs[4], right, bottom,
             inputs.title.number.trimmed().isEmpty() ? QString() : QStringLiteral("学号 ") + inputs.title.number.trimmed());
        cell(xs[0], xs[1], bottom + 8, QStringLiteral("设计"));
        cell(xs[1], xs[2], bottom + 8, inputs.title.designer.trimmed());
        cell(xs[2], xs[3], bottom + 8, inputs.date, 2.5);
        cell(xs[0], xs[1], bottom, QStringLiteral("审核"));
        cell(xs[1], xs[2], bottom, inputs.title.teacher.trimmed());
        b.line(DrawLayer::Thin, model(xs[3], bottom), model(xs[3], bottom + 16));
        cell(xs[3], xs[4], bottom + 8, QStringLiteral("共1张"));
        cell(xs[3], xs[4], bottom, QStringLiteral("第1张"));

        // The technical requirements, left of the title block.
        QStringList req{QStringLiteral("技术要求"),
                        QStringLiteral("1. 铸件不得有砂眼、气孔、缩孔、裂纹等缺陷；"),
                        QStringLiteral("2. 未注铸造圆角R3～R5，未注倒角C1；"),
                        QStringLiteral("3. 轮槽工作面不得有伤痕、毛刺；"),
                        r.v > DesignLimits::kGreyIronSpeedMax ? QStringLiteral("4. 带速v > 25 m/s，带轮须作动平衡；")
                                                              : QStringLiteral("4. 带轮须作静平衡；"),
                        QStringLiteral("5. 轮槽工作面对轴孔轴线的斜向圆跳动公差按GB/T 10412；"),
                        QStringLiteral("6. 材料") + g.material + QStringLiteral("，铸造后时效处理。")};
        if (!g.dsGiven)
            req << QStringLiteral("注：轴径ds未给定，轮毂按d1 = (1.8～2)ds、L = (1.5～2)ds示意。");
        double y = kBand - 6;
        for (int i = 0; i < req.size(); ++i) {
            b.text(model(i == 0 ? kLeft + 40 : kLeft + 8, y), i == 0 ? 5 : 3.5, req[i],
                   i == 0 ? TextAlign::Centre : TextAlign::Left);
            y -= i == 0 ? 6.5 : 5.5;
        }
        // The roughness of every surface not marked, at the sheet's upper right.
        b.text(model(sheet.paperWidth - kMargin - 46, sheet.paperHeight - kMargin - 10), kText, QStringLiteral("其余"));
        b.roughness(model(sheet.paperWidth - kMargin - 32, sheet.paperHeight - kMargin - 11), 90, QStringLiteral("Ra 12.5"));
    }

    // ---- The main view: a full section through the axis.
    const Polygon profile = RimProfile(g, c);
    QList<Polygon> sections;
    const auto outline = [&](bool upper) {
        const double bore = upper ? keyTop : rs;
        Polygon poly = profile;
        const auto at = [&](double x, double y) { return c + QPointF(x, y); };
        if (spoked) {
            // The rim and the hub are separate sections: the spoke between them is not hatched.
            poly << at(g.B / 2, ri) << at(-g.B / 2, ri);
            return QList<Polygon>{poly, Polygon{at(-g.L / 2, r1), at(g.L / 2, r1), at(g.L / 2, bore), at(-g.L / 2, bore)}};
        }
        if (web) {
            const double hw = g.web / 2;
            poly << at(g.B / 2, ri) << at(hw, ri) << at(hw, r1) << at(g.L / 2, r1) << at(g.L / 2, bore) << at(-g.L / 2, bore)
                 << at(-g.L / 2, r1) << at(-hw, r1) << at(-hw, ri) << at(-g.B / 2, ri);
        } else {
            poly << at(g.B / 2, bore) << at(-g.B / 2, bore);
        }
        return QList<Polygon>{poly};
    };
    for (const bool upper : {true, false}) {
        QList<Polygon> parts = outline(upper);
        if (!upper)
            for (Polygon &poly : parts)
                poly = Mirrored(poly, c);
        for (const Polygon &poly : parts) {
            b.polyline(DrawLayer::Thick, poly, true);
            sections << poly;
        }
    }
    b.hatch(sections);
    if (spoked)
        for (const double sign : {1.0, -1.0}) {
            // The spoke in the plane of the section, drawn as not cut.
            b.line(DrawLayer::Thick, c + QPointF(-g.a1 / 2, sign * r1), c + QPointF(-g.a2 / 2, sign * ri));
            b.line(DrawLayer::Thick, c + QPointF(g.a1 / 2, sign * r1), c + QPointF(g.a2 / 2, sign * ri));
        }
    if (g.key) {
        // The bore's edge beyond the keyway.
        const double edge = std::sqrt(rs * rs - g.key->b * g.key->b / 4);
        b.line(DrawLayer::Thick, c + QPointF(-g.L / 2, edge), c + QPointF(g.L / 2, edge));
    }
    b.centreLine(c + QPointF(-width / 2, 0), c + QPointF(width / 2, 0));
    // The detail's mark: a thin circle round the first groove, named I.
    const QPointF grooveTop = c + QPointF(-g.B / 2 + g.f, rd);
    const double markRadius = std::max(g.e * 0.7, b.p(6));
    b.circle(DrawLayer::Thin, grooveTop, markRadius);
    b.text(grooveTop + QPointF(-markRadius * 0.7 - b.p(4), markRadius * 0.7 + b.p(1)), 5, QStringLiteral("I"),
           TextAlign::Centre);

    // Its dimensions: B and L above and below, the diameters left and right.
    b.linear(c + QPointF(-g.B / 2, ro), c + QPointF(g.B / 2, ro), 0, c + QPointF(0, ro + b.p(14)), QStringLiteral("<>"),
             QStringLiteral("B"));
    const QString dsText = g.dsGiven ? QStringLiteral("%%c<>") : QStringLiteral("%%cds");
    const QString dsShown = g.dsGiven ? QString() : QStringLiteral("ds");
    if (web || spoked) {
        // The hub's length between the hub and the rim, its text beside the web or spoke.
        const double below = r1 + std::min(b.p(8), (ri - r1) / 2);
        const double middle = spoked ? g.a1 / 2 : g.web / 2;
        b.linear(c + QPointF(-g.L / 2, -r1), c + QPointF(g.L / 2, -r1), 0, c + QPointF(0, -below),
                 g.dsGiven ? QStringLiteral("<>") : QStringLiteral("L"), QStringLiteral("L"), {}, {},
                 g.dsGiven ? QString() : QStringLiteral("L"), -(middle + g.L / 2) / 2);
        b.linear(c + QPointF(g.L / 2, -r1), c + QPointF(g.L / 2, r1), 90, c + QPointF(width / 2 + b.p(22), 0),
                 g.dsGiven ? QStringLiteral("%%c<>") : QStringLiteral("%%cd1"), QStringLiteral("d1"), {}, {},
                 g.dsGiven ? QString() : QStringLiteral("d1"));
    }
    b.linear(c + QPointF(-g.L / 2, -rs), c + QPointF(-g.L / 2, rs), 90, c + QPointF(-width / 2 - b.p(10), 0), dsText,
             QStringLiteral("ds"), g.dsGiven ? QStringLiteral("+") + DoubleText(H7Upper(g.ds)) : QString(),
             g.dsGiven ? QStringLiteral("0") : QString(), dsShown);
    b.linear(c + QPointF(-g.B / 2, -ro), c + QPointF(-g.B / 2, ro), 90, c + QPointF(-width / 2 - b.p(22), 0),
             QStringLiteral("%%c<>"), QStringLiteral("da"));
    const double lastGroove = -g.B / 2 + g.f + (g.z - 1) * g.e;
    b.line(DrawLayer::Thin, c + QPointF(lastGroove - g.bd / 2, rd), c + QPointF(lastGroove + g.bd / 2, rd));
    b.line(DrawLayer::Thin, c + QPointF(lastGroove - g.bd / 2, -rd), c + QPointF(lastGroove + g.bd / 2, -rd));
    b.linear(c + QPointF(lastGroove + g.bd / 2, -rd), c + QPointF(lastGroove + g.bd / 2, rd), 90,
             c + QPointF(width / 2 + b.p(10), 0), QStringLiteral("%%c<>"), QStringLiteral("dd"));
    // Roughness: the bore, and the hub's face.
    b.roughness(c + QPointF(-g.L / 4, -rs), 90, QStringLiteral("Ra 3.2"));
    if (web || spoked)
        b.roughness(c + QPointF(g.L / 2, -(r1 + rs) / 2), 0, QStringLiteral("Ra 6.3"));

    // ---- The side view: the spoked pulley whole, else the bore with its keyway.
    if (sideView) {
        const auto bore = [&] {
            if (g.key) {
                const double half = g.key->b / 2;
                const double edge = std::sqrt(rs * rs - half * half);
                const double gap = std::atan2(edge, half) * 180 / kPi;
                b.arc(DrawLayer::Thick, sc, rs, 180 - gap, 360 + gap);
                b.polyline(DrawLayer::Thick,
                           {sc + QPointF(-half, edge), sc + QPointF(-half, keyTop), sc + QPointF(half, keyTop),
                            sc + QPointF(half, edge)},
                           false);
            } else {
                b.circle(DrawLayer::Thick, sc, rs);
            }
        };
        if (spoked) {
            b.circle(DrawLayer::Thick, sc, ro);
            b.circle(DrawLayer::Thick, sc, rd - g.hf);
            b.circle(DrawLayer::Centre, sc, rd);
            // The rim's and the hub's circles broken where the spokes meet them.
            const int n = std::max(g.spokes, 1);
            const auto gapAt = [](double radius, double half) {
                return std::asin(std::min(half / radius, 1.0)) * 180 / kPi;
            };
            const double rimGap = gapAt(ri, g.h2 / 2), hubGap = gapAt(r1, g.h1 / 2);
            for (int k = 0; k < n; ++k) {
                const double a = 90 + 360.0 * k / n, next = a + 360.0 / n;
                b.arc(DrawLayer::Thick, sc, ri, a + rimGap, next - rimGap);
                b.arc(DrawLayer::Thick, sc, r1, a + hubGap, next - hubGap);
                const QPointF u = Unit(a), w = Unit(a - 90);
                const double hubAt = std::sqrt(r1 * r1 - g.h1 * g.h1 / 4), rimAt = std::sqrt(ri * ri - g.h2 * g.h2 / 4);
                b.line(DrawLayer::Thick, sc + u * hubAt + w * (g.h1 / 2), sc + u * rimAt + w * (g.h2 / 2));
                b.line(DrawLayer::Thick, sc + u * hubAt - w * (g.h1 / 2), sc + u * rimAt - w * (g.h2 / 2));
                b.centreLine(sc + u * r1, sc + u * ri);
            }
            // The spoke's section revolved into the view (an ellipse h1 × a1), on the upper spoke.
            const QPointF mid = sc + QPointF(0, (r1 + ri) / 2);
            Polygon ellipse;
            for (int i = 0; i < 48; ++i) {
                const double t = 2 * kPi * i / 48;
                ellipse << mid + QPointF((g.h1 + g.h2) / 4 * std::cos(t), (g.a1 + g.a2) / 4 * std::sin(t));
            }
            b.polyline(DrawLayer::Thin, ellipse, true);
            b.text(sc + QPointF(ro * 0.55, -ro - b.p(8)), kText,
                   QStringLiteral("轮辐") + IntegerText(g.spokes) + QStringLiteral("个，h1=") + Num(g.h1)
                       + QStringLiteral("，a1=") + Num(g.a1) + QStringLiteral("，h2=") + Num(g.h2) + QStringLiteral("，a2=")
                       + Num(g.a2),
                   TextAlign::Centre);
        }
        bore();
        b.centreLine(sc + QPointF(-sideRadius, 0), sc + QPointF(sideRadius, 0));
        b.centreLine(sc + QPointF(0, -sideRadius), sc + QPointF(0, sideRadius));
        if (g.key) {
            b.linear(sc + QPointF(-g.key->b / 2, keyTop), sc + QPointF(g.key->b / 2, keyTop), 0,
                     sc + QPointF(0, keyTop + b.p(spoked ? 4 : 7)), QStringLiteral("<>JS9"), QStringLiteral("b"));
            b.linear(sc + QPointF(g.key->b / 2, -rs), sc + QPointF(g.key->b / 2, keyTop), 90,
                     sc + QPointF(sideRadius * (spoked ? 0 : 1) + b.p(spoked ? 12 : 6), 0), QStringLiteral("<>"),
                     QStringLiteral("ds+t2"), QStringLiteral("+") + Num(g.key->tTol), QStringLiteral("0"));
        }
    }

    // ---- The enlarged view I of the rim and its first grooves.
    {
        b.setZoom(sheet.detailFactor);
        const double k = sheet.detailFactor;
        // Model point of a rim point (x from the left face, y radius) in the enlarged view.
        const auto at = [&](double x, double y) { return dc + QPointF(x * k, (y - ri) * k); };
        Polygon poly;
        const double tn = std::tan(Rad(g.phi / 2));
        const double top = g.bd / 2 + g.ha * tn, bottom = g.bd / 2 - g.hf * tn, rb = rd - g.hf;
        poly << at(0, ro);
        const int shown = g.z > 1 ? 2 : 1;
        for (int j = 0; j < shown; ++j) {
            const double x = g.f + j * g.e;
            poly << at(x - top, ro) << at(x - bottom, rb) << at(x + bottom, rb) << at(x + top, ro);
        }
        poly << at(detailWidth, ro) << at(detailWidth, ri) << at(0, ri);
        for (int i = 0; i + 1 < poly.size(); ++i) {
            // The right and lower edges are cuts through the rim: thin.
            const bool cut = (i + 1 == poly.size() - 2 && g.z > 1) || i + 1 == poly.size() - 1;
            b.line(cut ? DrawLayer::Thin : DrawLayer::Thick, poly[i], poly[i + 1]);
        }
        b.line(DrawLayer::Thick, poly.last(), poly.first());
        b.hatch({poly});
        for (int j = 0; j < shown; ++j) {
            const double x = g.f + j * g.e;
            b.centreLine(at(x, rb), at(x, ro));
            b.line(DrawLayer::Thin, at(x - g.bd / 2, rd), at(x + g.bd / 2, rd));
        }
        // Its name over its scale, above it.
        const QPointF label = at(detailWidth / 2, ro) + QPointF(0, b.p(30));
        b.text(label + QPointF(0, b.p(1.5)), 5, QStringLiteral("I"), TextAlign::Centre);
        b.line(DrawLayer::Thin, label + QPointF(-b.p(5), 0), label + QPointF(b.p(5), 0));
        b.text(label - QPointF(0, b.p(5)), kText, ScaleText(zoom), TextAlign::Centre);
        // f and e above, the groove's depths right, bd on the datum line and φ over the last groove.
        b.linear(at(0, ro), at(g.f, ro), 0, at(0, ro) + QPointF(0, b.p(8)), QStringLiteral("<>"), QStringLiteral("f"),
                 g.fTol.section(QLatin1Char('/'), 0, 0), g.fTol.section(QLatin1Char('/'), 1, 1));
        if (g.z > 1)
            b.linear(at(g.f, ro), at(g.f + g.e, ro), 0, at(0, ro) + QPointF(0, b.p(8)),
                     QStringLiteral("<>%%p") + Num(g.eTol), QStringLiteral("e"));
        const double x2 = g.f + (shown - 1) * g.e;
        b.linear(at(x2 - g.bd / 2, rd), at(x2 + g.bd / 2, rd), 0, at(x2, rd), QStringLiteral("<>"), QStringLiteral("bd"));
        const double side = detailWidth;
        b.linear(at(side, rd), at(side, ro), 90, at(side, ro) + QPointF(b.p(8), 0), QStringLiteral("<>"),
                 QStringLiteral("ha"));
        b.linear(at(side, rb), at(side, rd), 90, at(side, ro) + QPointF(b.p(16), 0), QStringLiteral("<>"),
                 QStringLiteral("hf"));
        b.linear(at(side, ri), at(side, rb), 90, at(side, ro) + QPointF(b.p(24), 0), QStringLiteral("<>"),
                 QStringLiteral("δ"));
        b.line(DrawLayer::Thin, at(x2 + g.bd / 2, rd), at(side, rd));
        b.line(DrawLayer::Thin, at(x2 + bottom, rb), at(side, rb));
        const double apex = rd - (g.bd / 2) / tn;
        b.angular(at(x2, apex), at(x2 + top, ro), at(x2 - top, ro), (ro - apex) * k + b.p(16), QStringLiteral("<>%%d%%p30'"),
                  QStringLiteral("φ"), Num(g.phi));
        // The groove's working faces: the mark on a leader from the first flank, left of the rim.
        const QPointF flank = at(g.f - (top + bottom) / 2, (ro + rb) / 2);
        const QPointF shelf = at(0, ro) + QPointF(-b.p(4), b.p(4));
        b.line(DrawLayer::Thin, flank, shelf);
        b.line(DrawLayer::Thin, shelf, shelf - QPointF(b.p(16), 0));
        b.roughness(shelf - QPointF(b.p(13), 0), 90, QStringLiteral("Ra 3.2"));
        b.setZoom(1);
    }
    return sheet;
}

std::optional<DrawingFormat> DrawingFormatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("dxf"))
        return DrawingFormat::Dxf;
    if (suffix == QLatin1String("pdf"))
        return DrawingFormat::Pdf;
    if (suffix == QLatin1String("svg"))
        return DrawingFormat::Svg;
    return std::nullopt;
}

QByteArray PulleyDrawingBytes(const DesignRecord &r, int pulley, const PulleyDrawingInputs &inputs, DrawingFormat format,
                              QString *reason)
{
    const std::optional<PulleyGeometry> g = PulleyGeometryOf(r, pulley, inputs.ds, reason);
    if (!g)
        return {};
    const DrawingSheet sheet = PulleyDrawingSheet(r, *g, inputs);
    switch (format) {
    case DrawingFormat::Dxf: return DxfBytes(sheet);
    case DrawingFormat::Pdf: return DrawingPdf(sheet, reason);
    case DrawingFormat::Svg: return DrawingSvg(sheet);
    }
    return {};
}

bool WritePulleyDrawing(const DesignRecord &r, int pulley, const PulleyDrawingInputs &inputs, const QString &path,
                        QString *reason)
{
    const std::optional<DrawingFormat> format = DrawingFormatOf(path);
    if (!format) {
        if (reason)
            *reason = QStringLiteral("零件图只能保存为DXF、PDF或SVG文件");
        return false;
    }
    if (pulley != 1 && pulley != 2) {
        if (reason)
            *reason = QStringLiteral("带轮只能是1或2");
        return false;
    }
    const QByteArray bytes = PulleyDrawingBytes(r, pulley, inputs, *format, reason);
    return !bytes.isEmpty() && WriteOutputFile(path, bytes, reason);
}
