#pragma once
#include <QString>

// What the report's sketches show, drawn to scale where the report is drawn (output/report_sketches.h).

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
