#pragma once
// The model computations behind chlorvex-cli's commands.

#include "cli/Report.h"

namespace cli {

// Photosynthesis: both sets at the system defaults, each group on an untouched copy.
Report EvalPhysDefaults();
// Photosynthesis: SetEnv(GetEnv()) and FindBest_fp on both default sets.
Report OptimizePhysDefaults();
// Energy: both sets at the defaults of create(gmoles).
Report EvalEnergyDefaults(bool gmoles);

} // namespace cli
