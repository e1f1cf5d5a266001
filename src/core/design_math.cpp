#include "core/design_math.h"

#include <cmath>

#include "core/number_text.h"

namespace {

// Rounds a result by "0.##" and reads the text back, as the stored value of a shown result.
std::optional<float> RoundedReal(double value)
{
    if (!FitsReal(value))
        return std::nullopt;
    const float rounded = ReadBack(Format2(value));
    if (!std::isfinite(rounded))
        return std::nullopt;
    return rounded;
}

}  // namespace

const BeltType &BeltTypeAt(int index) { return refdata::BeltTypes()[index]; }

int BeltTypeCount() { return int(refdata::BeltTypes().size()); }

PulleyChoice StructureFor(double d)
{
    if (d <= kSolidPulleyMax)
        return {PulleyStructure::Solid, std::nullopt};
    if (d <= kWebPulleyMax)
        return {PulleyStructure::Web, std::nullopt};
    const qint16 spokes = d <= 500 ? 4 : d <= 1600 ? 6 : 8;
    return {PulleyStructure::Spoked, spokes};
}

QString StructureText(PulleyStructure structure)
{
    switch (structure) {
    case PulleyStructure::Solid: return QStringLiteral("实心式结构");
    case PulleyStructure::Web: return QStringLiteral("腹板式结构");
    case PulleyStructure::Spoked: return QStringLiteral("轮辐式结构");
    case PulleyStructure::None: break;
    }
    return QString();
}

float CalculatedPower(float P, float KA) { return static_cast<float>(double(P) * double(KA)); }

std::optional<float> ProposedDd2(float epsilon, float dd1, float n1, float n2)
{
    if (n2 == 0)
        return std::nullopt;
    const double value = (1.0 - double(epsilon)) * double(dd1) * double(n1) / double(n2);
    if (!FitsReal(value))
        return std::nullopt;
    return RoundedReal(static_cast<float>(value));
}

std::optional<float> BeltSpeed(float dd1, float n1) { return RoundedReal(double(dd1) * kPi * double(n1) / 60000.0); }

double A0LowerBound(float dd1, float dd2) { return 0.7 * (double(dd1) + double(dd2)); }

std::optional<float> A0UpperBound(float dd1, float dd2)
{
    const double bound = 2.0 * (double(dd1) + double(dd2));
    if (!FitsReal(bound))
        return std::nullopt;
    return static_cast<float>(bound);
}

std::optional<double> InitialDatumLength(float dd1, float dd2, float a0)
{
    if (a0 == 0)
        return std::nullopt;
    const double diff = double(dd1) - double(dd2);
    const double value = diff * diff / 4.0 / double(a0) + (double(dd2) + double(dd1)) * (kPi / 2.0) + 2.0 * double(a0);
    if (!FitsReal(value))
        return std::nullopt;
    return value;
}

std::optional<double> CentreDistance(float Ld, float Ld0, float a0)
{
    // The nearest whole number, halves away from zero: for a positive value the same as the
    // whole-number part of value + 0.5, and for a negative one still the nearest (−270.9 gives −271).
    const double value = std::round((double(Ld) - double(Ld0)) / 2.0 + double(a0));
    if (!FitsReal(value))
        return std::nullopt;
    return value;
}

std::optional<float> WrapAngle(float dd1, float dd2, float a)
{
    if (a == 0)
        return std::nullopt;
    return RoundedReal(180.0 - (double(dd2) - double(dd1)) * kDegreesPerRadian / double(a));
}

std::optional<float> BeltCount(float Pc, float P1, float deltaP1, float Kalpha, float KL)
{
    const double sum = double(P1) + double(deltaP1);
    if (sum == 0 || Kalpha == 0 || KL == 0)
        return std::nullopt;
    const double quotient = double(Pc) / sum / double(Kalpha) / double(KL);
    const double z = std::trunc(quotient) + 1.0;
    if (!FitsReal(z))
        return std::nullopt;
    return static_cast<float>(z);
}

std::optional<float> InitialTension(float q, float v, float Kalpha, float Pc, float z)
{
    if (v == 0 || Kalpha == 0 || z == 0)
        return std::nullopt;
    const double value = std::pow(double(v), 2) * double(q)
                         + (double(kTensionWrapConstant) / double(Kalpha) - 1.0) * (double(Pc) * 500.0) / double(v)
                               / double(z);
    return RoundedReal(value);
}

std::optional<float> ShaftLoad(float z, float F0, float alpha1)
{
    return RoundedReal(2.0 * double(z) * double(F0) * std::sin(double(alpha1) * kPi / 180.0 / 2.0));
}

std::optional<float> TransmissionRatio(float n1, float n2)
{
    if (n2 == 0)
        return std::nullopt;
    const double ratio = double(n1) / double(n2);
    if (!FitsReal(ratio))
        return std::nullopt;
    return static_cast<float>(ratio);
}

std::optional<float> Interpolate(float xu, float xl, float yu, float yl, float x)
{
    if (xl == xu)
        return std::nullopt;
    const double y = double(yu) + (double(x) - double(xu)) * (double(yl) - double(yu)) / (double(xl) - double(xu));
    if (!FitsReal(y))
        return std::nullopt;
    const float stored = static_cast<float>(y);
    const float rounded = ReadBack(Format3(stored));
    if (!std::isfinite(rounded))
        return std::nullopt;
    return rounded;
}

std::optional<float> DrivenSpeed(float n1, float dd1, float epsilon, float dd2)
{
    if (dd2 == 0)
        return std::nullopt;
    return RoundedReal(double(n1) * double(dd1) * (1.0 - double(epsilon)) / double(dd2));
}

std::optional<float> SpeedDeviation(float n2Actual, float n2)
{
    if (n2 == 0)
        return std::nullopt;
    return RoundedReal((double(n2Actual) - double(n2)) / double(n2) * 100.0);
}

std::optional<float> CentreDistanceMin(float a, float Ld) { return RoundedReal(double(a) - 0.015 * double(Ld)); }
std::optional<float> CentreDistanceMax(float a, float Ld) { return RoundedReal(double(a) + 0.03 * double(Ld)); }

std::optional<float> DrivenWrapAngle(float dd1, float dd2, float a)
{
    if (a == 0)
        return std::nullopt;
    return RoundedReal(180.0 - (double(dd1) - double(dd2)) * kDegreesPerRadian / double(a));
}

std::optional<float> OuterDiameter(float dd, float ha) { return RoundedReal(double(dd) + 2.0 * double(ha)); }

std::optional<float> RimWidth(float z, float e, float f)
{
    return RoundedReal((double(z) - 1.0) * double(e) + 2.0 * double(f));
}
