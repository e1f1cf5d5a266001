#pragma once
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <variant>

// A working drawing as a list of drafting primitives, written alike to DXF, PDF and SVG. Points
// are in the part's millimetres (model space, 1:1); sizes on paper (text heights, arrows, the
// frame) are given in paper millimetres and divided by the sheet's scale where they are placed.

enum class DrawLayer { Thick, Thin, Centre, Hatch, Dimension, Text };
// 粗实线, 细实线, 点画线, 剖面线, 尺寸, 文字
QString LayerName(DrawLayer layer);

struct DrawLine
{
    DrawLayer layer;
    QPointF a, b;
};
struct DrawCircle
{
    DrawLayer layer;
    QPointF centre;
    double radius = 0;
};
// Counter-clockwise from `start` to `end`, in degrees.
struct DrawArc
{
    DrawLayer layer;
    QPointF centre;
    double radius = 0, start = 0, end = 0;
};
// A filled triangle (an arrowhead, the roughness mark needs none).
struct DrawSolid
{
    DrawLayer layer;
    QPointF a, b, c;
};
enum class TextAlign { Left, Centre, Right };
// `text` in the DXF control-code form: %%c the diameter sign, %%d the degree, %%p plus-minus.
struct DrawText
{
    DrawLayer layer;
    QPointF at;           // the baseline's left, centre or right end
    double height = 3.5;  // paper mm
    QString text;
    TextAlign align = TextAlign::Left;
    double angle = 0;  // degrees
};
// A dimension as CAD knows it: its definition points and text, and the picture (lines, arrows,
// texts) drawn for it, which is what PDF and SVG show and the DXF block holds.
struct DrawDimension
{
    enum class Kind { Linear, Angular } kind = Kind::Linear;
    // Linear: p1 and p2 the measured points, line a point of the dimension line, angle of the
    // dimension line (0 horizontal, 90 vertical). Angular: vertex, p1 and p2 on the two legs,
    // line on the arc.
    QPointF p1, p2, vertex, line;
    double angle = 0;
    QString text;          // "<>" stands for the measurement
    QString upper, lower;  // a tolerance stacked after the text ("+2", "-1"); empty for none
    double factor = 1;     // the measurement shown = the measured length × factor (an enlarged view)
    QString shown;         // the measurement as the picture writes it
    QPointF textAt;
    double textAngle = 0;
    QList<std::variant<DrawLine, DrawArc, DrawSolid, DrawText>> picture;
};

using DrawEntity = std::variant<DrawLine, DrawCircle, DrawArc, DrawSolid, DrawText, DrawDimension>;

struct DrawingSheet
{
    QString title;                               // the file's title: "V带轮 小带轮（带轮1）零件图"
    QString paperName;                           // "A4", "A3"
    double paperWidth = 297, paperHeight = 210;  // mm, landscape
    double scale = 1;                            // paper mm per model mm
    QString scaleText;                           // "1:2"
    QPointF origin;                              // the model point at the paper's lower left corner
    double detailFactor = 1;                     // the enlarged view's own magnification over the sheet's scale
    QList<DrawEntity> entities;
    // The dimensions by name with the value shown ("da=105.5"), in the order drawn.
    QStringList dimensionsShown;
};
