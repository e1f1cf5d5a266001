#pragma once
#include <QImage>
#include <QSize>
#include <QString>

// The sketches of the report, drawn to scale with QPainter: the same picture is shown on screen
// and embedded in the PDF, the ODT, the printout and the copied rich text.

// The two pulleys on their centre distance with the belt on its outer tangents.
struct DriveSketch
{
    float dd1 = 0;
    float dd2 = 0;
    float a = 0;
    QString wrapLabel;  // "α_{1} = 154.38°", marked on the small pulley
};

// One pulley's rim in section: its grooves with their dimensions.
struct GrooveSketch
{
    double bd = 0, ha = 0, hf = 0, e = 0, f = 0, phi = 0, delta = 0;
    int z = 0;
    QString daLabel;  // "d_{a1} = 117.5 mm"
    QString bLabel;   // "B = 65 mm"
};

// The sketch as an image of `size` pixels; a null image where the geometry cannot be drawn
// (a centre distance within the difference of the radii, no groove).
QImage DrawDrive(const DriveSketch &sketch, QSize size);
QImage DrawGroove(const GrooveSketch &sketch, QSize size);
