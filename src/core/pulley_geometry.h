#pragma once
#include <QString>
#include <optional>

#include "core/design_record.h"

// The keyway of a hub for a shaft diameter, from the parallel-key table (data/keyway.csv).
struct Keyway
{
    double b = 0;     // width, JS9 in the hub
    double h = 0;     // key height
    double t2 = 0;    // depth in the hub
    double tTol = 0;  // upper deviation of t2 (lower 0)
};
// Nothing for a diameter outside the table.
std::optional<Keyway> KeywayFor(double ds);

// The upper deviation of a bore of diameter d in H7 (the lower is 0), mm, after GB/T 1800.2.
double H7Upper(double d);

// Every dimension of one pulley's working drawing, in mm and degrees: the groove section of the
// belt type, the rim, and the web or spokes and the hub in the usual course proportions.
struct PulleyGeometry
{
    int pulley = 1;  // 1 the driving pulley, 2 the driven one
    QString type;    // "A"
    PulleyStructure structure = PulleyStructure::None;
    int z = 0;  // grooves
    double dd = 0, da = 0, B = 0;
    double bd = 0, ha = 0, hf = 0, e = 0, eTol = 0, f = 0, delta = 0, phi = 0;
    QString fTol;         // "+2/-1"
    double rimInner = 0;  // diameter under the rim: dd − 2(hf + δ)
    // The hub and bore. Without a shaft diameter the hub is drawn in proportion only (dsGiven
    // false) and its dimensions are written as the rules, not as numbers.
    bool dsGiven = false;
    double ds = 0, d1 = 0, L = 0;
    std::optional<Keyway> key;
    double web = 0;  // web thickness C
    // Spokes: count, and the elliptical section's axes at the hub (h1, a1) and at the rim (h2, a2).
    int spokes = 0;
    double h1 = 0, h2 = 0, a1 = 0, a2 = 0;
    QString material;  // "HT200" up to 25 m/s, cast steel above
    double speed = 0;  // r/min
};

// The geometry of pulley 1 or 2 of a finished design; nothing, with the reason, when the design
// gives none (no groove data for its type, no structure yet) or the shaft does not fit the pulley.
std::optional<PulleyGeometry> PulleyGeometryOf(const DesignRecord &r, int pulley, std::optional<float> ds, QString *reason);
