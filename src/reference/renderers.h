#pragma once
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QRect>
#include <QString>

#include "reference/pictures.h"

namespace refdraw {

// Each draws its picture on a white ground already filled, in logical pixels.
void DrawKaTable(QPainter &painter);
void DrawBeltTypeChart(QPainter &painter);
void DrawDatumLengths(QPainter &painter);
void DrawFactorTables(QPainter &painter);
void DrawSolidPulley(QPainter &painter);
void DrawWebPulley(QPainter &painter);
void DrawSpokedPulley(QPainter &painter);

// The bands of the tall tables picture: the step-4 viewer scrolls to them by fixed offsets,
// so each table and its title must keep inside its own rows.
struct TableBand
{
    QString name;
    int top = 0;
    int bottom = 0;  // last row of the band
    QRect titleRect;
    QRect tableRect;  // the ruled table, both halves or blocks
    QRect noteRect;   // the note on blank cells, where the table has them
};

struct FactorTablesLayout
{
    QList<TableBand> bands;  // P1, ΔP1, Kα, KL
    QList<QRect> heavyRules;
};

const FactorTablesLayout &FactorLayout();  // for the way text is currently set

// The selection chart in pixels: its boundary lines (Z|A to D|E), the boxes of its region
// letters (Z to E) and of its diameter labels as placed, clear of every line and letter.
struct SelectionChartLayout
{
    QList<QPolygonF> boundaries;
    QList<QRectF> letterBoxes;
    QList<QRectF> labelBoxes;
};

// Both layouts for the way text is currently set (SetBitmapText).
const SelectionChartLayout &ChartLayout();

// A fresh rendering, outside the cache and the render count.
QPixmap RenderPicture(Picture picture, qreal devicePixelRatio);

}  // namespace refdraw
