// Placeholder until the photosynthesis model lands.
#include "Commands.h"
namespace cli {
Report EvalPhysDefaults() { return {"photosynthesis", {}, {}}; }
Report OptimizePhysDefaults() { return {"photosynthesis", {}, {}}; }
} // namespace cli
