// Placeholder until the energy model lands.
#include "Commands.h"
namespace cli {
Report EvalEnergyDefaults(bool) { return {"energy", {}, {}}; }
} // namespace cli
