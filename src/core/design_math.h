#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

#include "core/design_record.h"
#include "core/reference_data.h"

// The formulas of the five steps, each evaluated in double precision from the stored reals in
// the order the design method writes them. A result that cannot be stored (division by zero,
// not finite, too large for a real) is std::nullopt, and the caller refuses the computation.

constexpr double kPi = 3.1415926;
constexpr double kDegreesPerRadian = 57.3;

using refdata::BeltType;
// Y, Z, A, B, C, D, E in list order (entries 1 to 7 of the belt-type list), as the data file has them.
const BeltType &BeltTypeAt(int index);
int BeltTypeCount();

struct PulleyChoice
{
    PulleyStructure structure;
    std::optional<qint16> spokes;  // set only for a spoked pulley; otherwise the count is kept
};
// A pulley up to 200 mm is solid, up to 300 mm a web pulley, above that a spoked one.
constexpr float kSolidPulleyMax = 200;  // mm
constexpr float kWebPulleyMax = 300;    // mm
PulleyChoice StructureFor(double diameter);
// "实心式结构", "腹板式结构", "轮辐式结构"; empty for none.
QString StructureText(PulleyStructure structure);

// The wrap factor's constant of the initial tension: F0 = 500 Pc (2.5/Kα − 1)/(z v) + q v².
constexpr float kTensionWrapConstant = 2.5f;

float CalculatedPower(float P, float KA);                                        // Pc = P × KA
std::optional<float> ProposedDd2(float epsilon, float dd1, float n1, float n2);  // "0.##", read back
std::optional<float> BeltSpeed(float dd1, float n1);                             // "0.##", read back
double A0LowerBound(float dd1, float dd2);                                       // 0.7 (dd1 + dd2)
std::optional<float> A0UpperBound(float dd1, float dd2);                         // 2 (dd1 + dd2), as a real
std::optional<double> InitialDatumLength(float dd1, float dd2, float a0);        // Ld', unrounded
std::optional<double> CentreDistance(float Ld, float Ld0, float a0);             // nearest whole number
std::optional<float> WrapAngle(float dd1, float dd2, float a);                   // "0.##", read back
std::optional<float> BeltCount(float Pc, float P1, float deltaP1, float Kalpha, float KL);
std::optional<float> InitialTension(float q, float v, float Kalpha, float Pc, float z);  // "0.##", read back
std::optional<float> ShaftLoad(float z, float F0, float alpha1);                         // "0.##", read back
std::optional<float> TransmissionRatio(float n1, float n2);                              // n1 / n2 as a real
std::optional<float> Interpolate(float xu, float xl, float yu, float yl, float x);       // "0.###", read back

// The checks a design report makes beyond the steps' own.
std::optional<float> DrivenSpeed(float n1, float dd1, float epsilon, float dd2);  // n2' = n1 dd1 (1 − ε)/dd2, "0.##"
std::optional<float> SpeedDeviation(float n2Actual, float n2);                    // (n2' − n2)/n2 in %, "0.##"
constexpr double kSpeedDeviationLimit = 5;                                        // ± %, the usual allowance
// The travel the belt needs on the centre distance: a − 0.015 Ld for fitting, a + 0.03 Ld for
// tensioning, each "0.##".
std::optional<float> CentreDistanceMin(float a, float Ld);
std::optional<float> CentreDistanceMax(float a, float Ld);
// The wrap angle of the small pulley where pulley 1 is the large one (a speed-up drive), "0.##".
std::optional<float> DrivenWrapAngle(float dd1, float dd2, float a);
// Outer diameter da = dd + 2 ha and rim width B = (z − 1) e + 2 f, each "0.##".
std::optional<float> OuterDiameter(float dd, float ha);
std::optional<float> RimWidth(float z, float e, float f);
