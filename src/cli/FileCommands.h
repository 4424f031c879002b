#pragma once
// chlorvex-cli's commands on simulation files.

#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

// Each returns the process exit code: 0, or 2 after writing the system's own
// message ("Not a valid Chlorvex file", "Can't find file: " + path, ...) to err.
int EvalFile(const std::string& path, bool json, std::ostream& out, std::ostream& err);
int NewFile(const std::string& model, bool gmoles, const std::string& outPath, std::ostream& err);
int OptimizeFile(const std::string& path, const std::vector<int>& sets, const std::string& outPath, bool json,
                 std::ostream& out, std::ostream& err);

} // namespace cli
