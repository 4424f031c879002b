#pragma once
// `chlorvex-cli show FILE`: the header and every record of both sets of a
// simulation file, field by field, as stored.

#include <iosfwd>
#include <string>

namespace cli {

// Prints the file; returns the process exit code (0, or 2 after printing the
// reason to err).
int ShowSimFile(const std::string& path, bool json, std::ostream& out, std::ostream& err);

} // namespace cli
