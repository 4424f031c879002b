#pragma once
// chlorvex-cli sensitivity: which parameters decide a page's output, for a
// simulation file: the local elasticities of every parameter (both sets side
// by side), Morris screening or Sobol indices over ranges (one set), as a
// table, JSON or CSV. The numbers are those of the window's analysis.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct SensitivityRequest {
    std::string file;
    std::string page;
    // "name=value" each, applied in order over the page's defaults.
    std::vector<std::string> options;
    // The page's output: "dw", "cue", "transpiration", "tc-ta"...
    std::string output;
    // "local", "morris" or "sobol".
    std::string method;
    // "Pm_ref,k,..."; none: every parameter of the model (flags left out).
    std::optional<std::string> params;
    // "NAME=LOW..HIGH" each, in the parameter's shown units; the others
    // vary +/- 20 % about the set's value within their control's range.
    std::vector<std::string> ranges;
    // Sobol: the base sample N (default 1024); Morris: the trajectories r
    // (default 20).
    std::optional<std::string> n;
    std::optional<std::string> seed;
    std::optional<std::string> threads;
    // "1" or "2"; none: local analyses both sets, the global ones set 1.
    std::optional<std::string> set;
    // "table", "json" or "csv".
    std::string format = "table";
};

// 0 after the analysis (the report on out); 2 after saying why for input
// that cannot be used (the valid choices listed); 1 when the model fails.
int Sensitivity(const SensitivityRequest& r, std::ostream& out, std::ostream& err);

} // namespace cli
