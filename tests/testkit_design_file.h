#pragma once
#include "core/design_file_format.h"

// The design file of the suite's step-defaults design (7.5 kW, 1450 to 400 r/min, type A, dd1 = 100,
// dd2 = 280, a0 = 500, Ld = 1600), saved after step 5 was completed.
DesignFile FinishedDesignFile();
