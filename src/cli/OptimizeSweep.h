#pragma once
// chlorvex-cli optimize-sweep: the optimal leaf-protein profile at every
// point of a sweep of one daily driver, for the chosen sets of a
// photosynthesis simulation file. The numbers are those of the window's
// "Optimal profile" page: the same sweep (RunOptimalSweep) and the same
// units (protein in %, growth in mol / m2.d, gain in %).

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct SweepRequest {
    std::string file;
    // ppf, t, co2, lai or daylength; required.
    std::optional<std::string> by;
    // The sweep's ends and its number of points (2 to 401; 51 when not
    // given); each end not given is the page's.
    std::optional<std::string> from, to, points;
    std::vector<int> sets{1, 2};
    // "table" (default), "json" or "csv".
    std::string format = "table";
};

// The process exit code: 0; 2 after writing why to err for a value that
// cannot be used (an unknown sweep lists the valid ones, a number out of
// range gives the range) or a file that cannot be read; 1 when the model
// fails on the file's values.
int OptimizeSweep(const SweepRequest& r, std::ostream& out, std::ostream& err);

} // namespace cli
