#pragma once
#include <QByteArray>
#include <QString>

#include "output/drawing_sheet.h"

class QPainter;

// A text of the sheet as it is printed: the diameter, degree and plus-minus codes as characters.
QString PrintedText(const QString &text);

// Paints the sheet with the painter's coordinates in paper millimetres, y upwards from the
// sheet's lower left corner (the caller sets the transform).
void PaintDrawing(QPainter &painter, const DrawingSheet &sheet);

// The sheet as a one-page vector PDF of its paper size, the Song face embedded; empty with the
// reason on failure.
QByteArray DrawingPdf(const DrawingSheet &sheet, QString *reason);

// The sheet as an SVG 1.1 document in paper millimetres, one group per layer.
QByteArray DrawingSvg(const DrawingSheet &sheet);
