#pragma once
// What chlorvex-cli prints: for each parameter set, named groups of named
// values. Printed as JSON or as a readable table.

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

namespace cx {
struct TCompanionRead;
struct TLegacyCompanion;
}

namespace cli {

struct Value {
    std::string key;  // the model's own name: "Get_Pmx", "Pg_day", ...
    double value = 0; // a 32-bit model value, widened without change
    std::string unit; // the table's unit column, and the JSON's "units"
};

struct Group {
    std::string name; // "leaf", "canopy", "daily", "inst", ...
    std::vector<Value> values;
};

struct SetReport {
    std::vector<Group> groups;
    int number = 0; // the set's number (1 or 2); 0: its position in the report
    std::string name{}; // the name the user gave the set (UTF-8), empty for none
};

struct Report {
    std::string model; // "photosynthesis" or "energy"
    std::string file;  // the file read, empty for the system defaults
    std::vector<SetReport> sets;
};

// 9 significant digits: every 32-bit float reads back exactly.
std::string FormatNumber(double v);
// s (UTF-8) as a quoted JSON string.
std::string JsonString(const std::string& s);
void PrintReport(std::ostream& out, const Report& r, bool json);

// The names of set 1 and 2 kept in the companion file beside a simulation
// (UTF-8; empty for an unnamed set, and for a missing or damaged companion,
// which is named in a warning on warnings when given).
std::array<std::string, 2> SetNamesBeside(const std::string& simulationPath, std::ostream* warnings = nullptr);
// The companion beside a simulation file, for the model the file holds
// (nothing found when the file is not a simulation).
// legacy receives what was split from an earlier version's shared companion.
cx::TCompanionRead CompanionBeside(const std::string& simulationPath, cx::TLegacyCompanion* legacy = nullptr);

} // namespace cli
