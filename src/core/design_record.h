#pragma once
#include <QString>
#include <QtGlobal>

// A pulley's recommended structure, decided by its datum diameter.
enum class PulleyStructure : quint8 { None, Solid, Web, Spoked };

// The a0 and the diameters that an Ld' was computed from.
struct LengthBasis
{
    float a0 = 0;
    float dd1 = 0;
    float dd2 = 0;
};

// Every value of a design run. Reals are single precision, integers 16 bit; everything starts
// false, 0 or empty. The step flags and saved segments are kept by the design session's rules.
struct DesignRecord
{
    bool step1Changed = false;
    bool step2Changed = false;
    bool step3Changed = false;
    bool step4Changed = false;
    bool step5Changed = false;
    QString step2Report;
    QString step3Report;
    QString step4Report;
    QString step5Report;
    float P = 0;
    float n1 = 0;
    float n2 = 0;
    float epsilon = 0;
    QString loadType;
    float KA = 0;
    float Pc = 0;
    qint16 ddMin = 0;
    float dd1 = 0;
    float dd2 = 0;
    float v = 0;
    // The designer answered "是" to a speed outside the advised 5–25 m/s (cleared by a speed within it).
    bool speedAcceptedOutsideRange = false;
    QString beltTypeName;
    float a = 0;
    float a0 = 0;
    float Ld = 0;
    float Ld0 = 0;
    // What Ld0 and the centre distance shown with it came from, taken with Ld0: a later a0 or new
    // diameters reach neither until Ld is typed again, so the report must write these.
    LengthBasis lengthBasis;
    float alpha1 = 0;
    // The designer answered "是" to a wrap angle below the advised 120° (cleared by one at or above it).
    bool angleAcceptedOutsideRange = false;
    float P1 = 0;
    float deltaP1 = 0;
    float Kalpha = 0;
    float KL = 0;
    float z = 0;
    float q = 0;
    float F0 = 0;
    float FQ = 0;
    PulleyStructure smallPulleyStructure = PulleyStructure::None;
    PulleyStructure largePulleyStructure = PulleyStructure::None;
    qint16 Za1 = 0;
    qint16 Za2 = 0;
};
