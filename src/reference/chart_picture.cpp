/*
 * Draws the belt selection chart, power against speed on logarithmic axes, and the table of pulley
 * diameters beneath it. Before the first drawing a layout is worked out: boundary lines are mapped
 * to pixels, region letters get their boxes, and each diameter label is moved to where neither
 * runs through it. That layout is cached and then used for painting. Layout and painting share the
 * same axes and label font, and must go on doing so, or the labels would no longer fit the places
 * found for them.
 */
#include <QLineF>
#include <QPainterPath>
#include <QtMath>
#include <optional>

#include "core/reference_data.h"
#include "reference/draw_kit.h"
#include "reference/renderers.h"

namespace refdraw {
namespace {

// The plot area of the selection chart; both axes are logarithmic between the first and the
// last grid value of the axis data.
constexpr qreal kPlotLeft = 38;
constexpr qreal kPlotRight = 462;
constexpr qreal kPlotTop = 6;
constexpr qreal kPlotBottom = 256;

// Maps a value to a pixel on a logarithmic scale. Values must be positive and the two ends
// different; a value outside them lands beyond the end pixels instead of being clamped.
struct LogAxis
{
    qreal lowValue;
    qreal highValue;
    qreal lowPixel;
    qreal highPixel;
    qreal at(qreal value) const
    {
        // With ends 1 and 100 on pixels 38 and 462, the value 10 gives t = 0.5 and pixel 250.
        const qreal t = std::log10(value / lowValue) / std::log10(highValue / lowValue);
        return lowPixel + t * (highPixel - lowPixel);
    }
};

// Whether the segment touches the rectangle (Liang–Barsky clipping).
bool SegmentMeetsRect(const QLineF &s, const QRectF &r)
{
    // t0 to t1 is the part of the segment not yet cut away. From (0,5) to (10,5) against a
    // rectangle spanning x 4 to 6 and y 0 to 10, the left edge raises t0 to 0.4 and the right edge
    // lowers t1 to 0.6, so they meet.
    qreal t0 = 0, t1 = 1;
    const qreal dx = s.dx(), dy = s.dy();
    const qreal p[4] = {-dx, dx, -dy, dy};
    const qreal q[4] = {s.x1() - r.left(), r.right() - s.x1(), s.y1() - r.top(), r.bottom() - s.y1()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly outside or not limited by
        // it, and dividing would fail.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const qreal t = q[i] / p[i];
        if (p[i] < 0)
            t0 = qMax(t0, t);
        else
            t1 = qMin(t1, t);
        // Equal values pass, so touching at a single point counts as meeting.
        if (t0 > t1)
            return false;
    }
    return true;
}

// The box is centred on the point and serves twice, as an obstacle for the labels and as the
// rectangle the letter is drawn in.
QRectF RegionLetterBox(QPointF at) { return QRectF(at.x() - 7, at.y() - 9, 14, 18); }

QString DiameterMarkup(const QString &label)
{
    // Turns a leading "dd" into a subscript, so "dd=100" becomes "d_{d}=100"; other labels pass
    // unchanged.
    return label.startsWith(QLatin1String("dd")) ? QStringLiteral("d_{d}") + label.mid(2) : label;
}

LogAxis PowerAxis(const refdata::ReferenceData &data)
{
    // The axis values must not be empty and must run from lowest to highest, since the first and
    // last become the ends of the scale.
    return {data.powerAxis.values.first(), data.powerAxis.values.last(), kPlotLeft, kPlotRight};
}

LogAxis SpeedAxis(const refdata::ReferenceData &data)
{
    // Pixel rows count downwards, so the low end sits at the bottom of the plot.
    return {data.speedAxis.values.first(), data.speedAxis.values.last(), kPlotBottom, kPlotTop};
}

// Used both for measuring the labels and for drawing them; a different font in either place would
// make the boxes the wrong size.
QFont LabelFont() { return PixelFont(11); }

SelectionChartLayout MakeChartLayout()
{
    const refdata::ReferenceData &data = refdata::Data();
    const LogAxis px = PowerAxis(data);
    const LogAxis py = SpeedAxis(data);
    auto map = [&](QPointF p) { return QPointF(px.at(p.x()), py.at(p.y())); };
    SelectionChartLayout layout;
    QList<QLineF> segments;
    for (const refdata::ChartLine &line : data.boundaries) {
        QPolygonF polyline;
        for (const QPointF &point : line.points)
            polyline.append(map(point));
        layout.boundaries.append(polyline);
        for (int i = 1; i < polyline.size(); ++i)
            segments.append(QLineF(polyline[i - 1], polyline[i]));
    }
    // The letters have to be placed before any label, because the test below reads their boxes.
    for (const refdata::ChartMark &mark : data.regions)
        layout.letterBoxes.append(RegionLetterBox(map(mark.at)));

    // A label stands at its point unless a boundary line or a letter would run through it;
    // then it moves to the nearest free place, sideways first, then up or down as well: the
    // regions are narrow, and a free place may lie only beside the line.
    auto crossed = [&](const QRectF &box) {
        const QRectF margin = box.adjusted(-2, -1.5, 2, 1.5);
        for (const QLineF &s : segments)
            if (SegmentMeetsRect(s, margin))
                return true;
        for (const QRectF &letter : layout.letterBoxes)
            if (letter.intersects(margin))
                return true;
        return false;
    };
    const QFont font = LabelFont();
    for (const refdata::ChartMark &mark : data.diameterLabels) {
        const qreal width = TextWidth(font, DiameterMarkup(mark.text)) + 2;
        QRectF wanted(map(mark.at) - QPointF(width / 2, 6.5), QSizeF(width, 13));
        // Keeping a pixel clear of the frame ensures that the unmoved place passes the strict
        // bounds test below; 14 is the label's height of 13 plus that pixel.
        wanted.moveLeft(qBound(kPlotLeft + 1, wanted.left(), kPlotRight - width - 1));
        wanted.moveTop(qBound(kPlotTop + 1, wanted.top(), kPlotBottom - 14));
        // If no free place turns up within reach, the label stays where it was wanted.
        QRectF box = wanted;
        qreal bestCost = -1;
        for (int dy = -20; dy <= 20; ++dy) {
            for (int dx = -40; dx <= 40; ++dx) {
                // Vertical moves weigh 2.5 times as much: 5 pixels sideways cost 5, while 3 down
                // cost 7.5. Places no cheaper than the best so far are skipped before the costly
                // crossing test.
                const qreal cost = std::abs(dx) + 2.5 * std::abs(dy);
                if (bestCost >= 0 && cost >= bestCost)
                    continue;
                const QRectF moved = wanted.translated(dx, dy);
                if (moved.left() > kPlotLeft && moved.right() < kPlotRight && moved.top() > kPlotTop
                    && moved.bottom() < kPlotBottom && !crossed(moved)) {
                    box = moved;
                    bestCost = cost;
                }
            }
        }
        // One box per label in data order, since painting pairs boxes and labels by index.
        layout.labelBoxes.append(box);
    }
    return layout;
}

void DrawChart(QPainter &painter, const refdata::ReferenceData &data)
{
    const LogAxis px = PowerAxis(data);
    const LogAxis py = SpeedAxis(data);
    const int left = qRound(kPlotLeft), right = qRound(kPlotRight);
    const int top = qRound(kPlotTop), bottom = qRound(kPlotBottom);

    painter.setPen(QColor(0xb4, 0xb4, 0xb4));
    for (double v : data.powerAxis.values)
        VRule(painter, qRound(px.at(v)), top, bottom);
    for (double v : data.speedAxis.values)
        HRule(painter, left, right, qRound(py.at(v)));
    painter.setPen(Qt::black);

    // The power labels stand too close for one row, so every second one drops to a second row.
    painter.setFont(LabelFont());
    for (int i = 0; i < data.powerAxis.values.size(); ++i) {
        const int x = qRound(px.at(data.powerAxis.values[i]));
        const int row = i % 2;
        // Odd labels sit 11 pixels lower, and their tick is lengthened by as much to reach them.
        VRule(painter, x, bottom + 1, bottom + 2 + row * 11);
        Text(painter, QRectF(x - 16, bottom + 3 + row * 11, 33, 11), Qt::AlignHCenter, data.powerAxis.labels[i]);
    }
    for (int i = 0; i < data.speedAxis.values.size(); ++i) {
        const qreal y = py.at(data.speedAxis.values[i]);
        Text(painter, QRectF(0, y - 5.5, kPlotLeft - 3, 11), Qt::AlignRight, data.speedAxis.labels[i]);
    }
    Text(painter, QRectF(kPlotLeft, bottom + 26, kPlotRight - kPlotLeft, 13), Qt::AlignHCenter,
         QStringLiteral("计算功率 P_{c}/kW"));
    UprightText(painter, QPointF(6.5, (kPlotTop + kPlotBottom) / 2), QStringLiteral("小带轮转速 n_{1}/(r·min^{-1})"));

    // The boxes blank out the grid behind the labels. This comes before the boundary lines, so a
    // label that found no free place cannot erase part of one.
    const SelectionChartLayout &layout = ChartLayout();
    for (const QRectF &box : layout.labelBoxes)
        painter.fillRect(box, Qt::white);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Boundary points beyond the axis range map outside the plot and are cut off at the frame. The
    // restore below lifts the clip before the texts are drawn.
    painter.setClipRect(QRectF(kPlotLeft, kPlotTop, kPlotRight - kPlotLeft, kPlotBottom - kPlotTop));
    QPen solid(Qt::black, 1.5);
    QPen dashed = solid;
    // Dash lengths count in pen widths: 4 and 2.5 at width 1.5 make 6 pixels drawn and 3.75 left
    // open.
    dashed.setDashPattern({4, 2.5});
    // A line's steep upper bend is where the chart leaves its main course: it is drawn dashed.
    for (const QPolygonF &line : layout.boundaries) {
        for (int i = 1; i < line.size(); ++i) {
            // Only the last segment can be the bend, so each line's points must end with it; a
            // line of two points stays solid.
            const bool bend = line.size() > 2 && i == line.size() - 1;
            painter.setPen(bend ? dashed : solid);
            painter.drawLine(line[i - 1], line[i]);
        }
    }
    painter.restore();

    painter.setPen(Qt::black);
    painter.setFont(LabelFont());
    for (int i = 0; i < data.diameterLabels.size(); ++i)
        Text(painter, layout.labelBoxes[i], Qt::AlignHCenter, DiameterMarkup(data.diameterLabels[i].text));
    painter.setFont(PixelFont(16, true));
    for (int i = 0; i < data.regions.size(); ++i)
        Text(painter, layout.letterBoxes[i], Qt::AlignHCenter, data.regions[i].text);

    // The frame is drawn last, over the ends of the grid and boundary lines.
    HRule(painter, left, right, top);
    HRule(painter, left, right, bottom);
    VRule(painter, left, top, bottom);
    VRule(painter, right, top, bottom);
}

void DrawDiameterSeries(QPainter &painter, const refdata::ReferenceData &data)
{
    // The chart's axis title ends at 256 + 26 + 13 = 295, so the table begins just below it.
    const int titleTop = 296;
    painter.setFont(PixelFont(12, true));
    Text(painter, QRectF(0, titleTop, 472, 15), Qt::AlignHCenter, QStringLiteral("带轮基准直径 d_{d} 系列"));
    int columns = 0;
    for (const QStringList &row : data.diameterSeries)
        columns = qMax(columns, int(row.size()));
    const int cellWidth = 33;
    const int rowHeight = 21;
    // Centres the table in the 472 pixel width: ten columns of 33 would start at 71.
    const int left = (472 - columns * cellWidth) / 2;
    const int top = titleTop + 16;
    painter.setFont(PixelFont(11));
    Text(painter, QRectF(left, titleTop, columns * cellWidth, 15), Qt::AlignRight, QStringLiteral("(mm)"));
    painter.setFont(PixelFont(12));
    for (int r = 0; r < data.diameterSeries.size(); ++r) {
        const int y = top + r * rowHeight;
        for (int c = 0; c < columns; ++c) {
            const int x = left + c * cellWidth;
            // value() gives an empty string past the end of a row, so shorter rows are filled up
            // with blank cells.
            Cell(painter, x, y, x + cellWidth, y + rowHeight, data.diameterSeries[r].value(c));
        }
    }
}

}  // namespace

const SelectionChartLayout &ChartLayout()
{
    // The label widths follow the way text is set, so each way has its own placement.
    static std::optional<SelectionChartLayout> layouts[2];
    // Each slot is filled on first use and then kept, so the search for label places runs once per
    // way of setting text, and the returned reference stays valid.
    std::optional<SelectionChartLayout> &layout = layouts[BitmapText() ? 1 : 0];
    if (!layout)
        layout = MakeChartLayout();
    return *layout;
}

void DrawBeltTypeChart(QPainter &painter)
{
    const refdata::ReferenceData &data = refdata::Data();
    DrawChart(painter, data);
    DrawDiameterSeries(painter, data);
}

}  // namespace refdraw
