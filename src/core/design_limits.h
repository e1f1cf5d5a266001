#pragma once
#include <QtGlobal>

// The limits that the design checks, compared at single precision as the values are stored (a
// typed 0.02 or 1.8 passes). The report writes them from these constants.
namespace DesignLimits {
constexpr float kKaMin = 1.0f;
constexpr float kKaMax = 1.8f;
constexpr float kSlipRateMax = 0.02f;
constexpr float kSpeedMin = 5;            // m/s
constexpr float kSpeedMax = 25;           // m/s
constexpr float kWrapAngleMin = 90;       // degrees
constexpr float kWrapAngleAdvised = 120;  // degrees
// Grey cast iron pulleys up to this belt speed, cast steel above it.
constexpr float kGreyIronSpeedMax = 25;  // m/s

constexpr bool KaWithinLimits(float KA) { return KA >= kKaMin && KA <= kKaMax; }
constexpr bool SlipRateWithinLimit(float epsilon) { return !(epsilon > kSlipRateMax); }
// 5–25 m/s is advised; a speed outside it is put to the designer.
constexpr bool SpeedWithinAdvisedRange(float v) { return v >= kSpeedMin && v <= kSpeedMax; }
// Below the belt type's minimum the small pulley is refused.
constexpr bool SmallPulleyBelowMinimum(float dd1, qint16 ddMin) { return dd1 < ddMin; }
enum class AngleVerdict { Accepted, Ask, Refused };
// Below 90° the wrap angle is refused; below 120° it is put to the designer.
constexpr AngleVerdict WrapAngleVerdict(float alpha1)
{
    return alpha1 < kWrapAngleMin       ? AngleVerdict::Refused
           : alpha1 < kWrapAngleAdvised ? AngleVerdict::Ask
                                        : AngleVerdict::Accepted;
}
constexpr bool GreyIronSuitable(float v) { return v <= kGreyIronSpeedMax; }
// A belt wraps each pulley only across a positive centre distance.
constexpr bool CentreDistancePositive(float a) { return a > 0; }
// The wrap-angle factor is 1 at 180° and falls below it for every smaller angle.
constexpr float kKalphaMax = 1;
// Fewer belts than this are taken without remark; more are the designer's choice, asked for.
constexpr float kBeltCountAdvised = 8;
constexpr bool BeltCountWithinAdvice(float z) { return z < kBeltCountAdvised; }
}  // namespace DesignLimits
