#pragma once
// chlorvex-cli season: a season of daily weather at a site run through the
// daily photosynthesis balance, the daily energy balance, or both (one
// simulation file of each model), day by day: per day growth, gross
// photosynthesis, maintenance respiration, transpiration and canopy
// temperatures, and the season's totals with the water-use efficiency.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct SeasonRequest {
    // One or two simulation files (.cxp, .cxe; one of each for two).
    std::vector<std::string> files;
    std::string weather;
    // Degrees, positive north; the weather file's, or the energy set's, when
    // not given.
    std::optional<std::string> latitude;
    // The sets run (set k of one file beside set k of the other).
    std::vector<int> sets{1};
    // Each day with the leaf protein profile that maximises its growth.
    bool optimum = false;
    // "table", "csv" or "json".
    std::string format = "table";
};

// Returns the exit code: 0; 2 after writing why to err for files, a weather
// table or a latitude that cannot be used (the table's line named); 1 when a
// model fails on a day (the day named).
int SeasonCommand(const SeasonRequest& r, std::ostream& out, std::ostream& err);

} // namespace cli
