#pragma once
#include <QImage>
#include <QSize>

#include "core/report_sketch_data.h"

// The sketches of the report, drawn to scale with QPainter: the same picture is shown on screen
// and embedded in the PDF, the ODT, the printout and the copied rich text.

// The sketch as an image of `size` pixels; a null image where the geometry cannot be drawn
// (a centre distance within the difference of the radii, no groove).
QImage DrawDrive(const DriveSketch &sketch, QSize size);
QImage DrawGroove(const GrooveSketch &sketch, QSize size);
