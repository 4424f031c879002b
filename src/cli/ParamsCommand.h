#pragma once
// chlorvex-cli params: the catalogue of every parameter and environment
// input of the models, with caption, symbol, unit, display scale, range,
// step and defaults, as a table or as JSON.

#include <iosfwd>
#include <optional>
#include <string>

namespace cli {

// model: "photosynthesis", "energy" or none for both. Returns the exit code:
// 0, or 2 after writing why to err for an unknown model.
int ListParams(const std::optional<std::string>& model, bool json, std::ostream& out, std::ostream& err);

} // namespace cli
