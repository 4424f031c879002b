#pragma once
// chlorvex-cli fit: a page's parameters fitted to measurements in a text
// table, for one set of a simulation file; the report as text or JSON, and
// optionally the simulation with the estimates written back.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct FitCommandRequest {
    std::string file;
    std::string page;
    // "name=value" each, applied in order over the page's defaults.
    std::vector<std::string> options;
    std::string data;
    // Column names of the table's header, or 1-based column numbers.
    std::string x, y;
    std::optional<std::string> sd;
    // The page's variable the y values measure; needed only when the page
    // state shows more than one.
    std::optional<std::string> variable;
    // "1" or "2".
    std::string set;
    // "Pm_ref,al_amb_15,...".
    std::string params;
    // Lines to skip before the header; when not given, the leading lines
    // that start with '#'.
    std::optional<int> skip;
    // Multiplies x into the page's units.
    double xScale = 1;
    // "COLUMN=INPUT" each: the column gives each point's own value of the
    // page's input (leaf: ppf, temperature, co2, protein).
    std::vector<std::string> conditions;
    // "COLUMN=VALUE" or "COLUMN=LOW..HIGH" each: only rows meeting all are
    // read.
    std::vector<std::string> where;
    // Lines of the table left out.
    std::vector<int> excludedLines;
    // A column naming each row's group: one fit per group, a table of them.
    std::optional<std::string> group;
    bool csv = false;
    bool json = false;
    // The simulation with the estimates; "-" writes it to out and the report
    // to err. Empty: no file.
    std::string output;
    // Seconds: a fit expected to take longer (or still running after that
    // long) reports its iterations on err.
    double progressAfter = 5;
};

// 0 after a fit (the report on out); 2 after saying why for input that
// cannot be used (the valid names listed); 1 when the fit itself fails.
int FitCommand(const FitCommandRequest& r, std::ostream& out, std::ostream& err);

} // namespace cli
