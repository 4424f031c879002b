#pragma once
// What a simulation keeps beside its binary file: the names of its two
// parameter sets and the measurements shown on its graph pages. They live in
// a companion file with the simulation's name and the extension ".cxm",
// written as JSON, so that the simulation file itself stays exactly what
// older versions of the program read and write.
//
// A simulation without a companion is the usual case (nothing named, nothing
// measured). A companion that cannot be read never stops the simulation from
// opening: the reader says why, and the simulation opens without it.

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace cx {

// The largest magnitude a measured value (x, y or its standard deviation,
// in the page's units) may have. No plant measurement comes near it: light
// reaches ~3000 umol/m2.s, CO2 a few thousand umol/mol, fluxes ~1500 W/m2,
// pressures a few hundred kPa. A bound this far below the 32-bit float limit
// keeps every sum, scale and axis step computed from the points finite, so
// the tables and the companion reader refuse values beyond it.
inline constexpr double kMaxMeasuredMagnitude = 1e6;

// One measured point in the page's units (x already scaled), with its
// standard deviation when the file gave one (it weights the point by 1/sd^2).
struct TMeasuredPoint {
    double x = 0;
    double y = 0;
    std::optional<double> sd;
    bool operator==(const TMeasuredPoint&) const = default;
};

// Measurements of one plotted variable against one page's x quantity, for
// one parameter set.
struct TMeasurementSeries {
    // The figure page's identifier ("leaf", "daily-carbon", ...).
    QString page;
    // The page options that select the x quantity, in the page state's text
    // form ("x=ppf"); empty on a page with a single x.
    QString xOptions;
    // The plotted variable the y values measure (the page's name for it).
    QString variable;
    // 1 or 2.
    int set = 1;
    // Where the points came from (a file's name, or "clipboard"), the
    // columns read and the factor that brought x to the page's units.
    QString source;
    QString xColumn, yColumn, sdColumn;
    double xScale = 1;
    std::vector<TMeasuredPoint> points;
    bool operator==(const TMeasurementSeries&) const = default;
};

struct TCompanion {
    // The sets' names (index 0: set 1); empty: unnamed ("Set 1").
    std::array<QString, 2> setNames;
    std::vector<TMeasurementSeries> measurements;

    bool Empty() const;
    // The name a set is shown by: its own name, or "Set N".
    QString SetLabel(int set) const;
    bool operator==(const TCompanion&) const = default;
};

// The companion's path for a simulation's path: the same name with the
// extension ".cxm" in place of the simulation's.
QString CompanionPath(const QString& simulationPath);

struct TCompanionRead {
    // False only for a companion that exists and cannot be used; error then
    // says why. A missing companion reads as an empty one.
    bool ok = true;
    bool found = false;
    TCompanion companion;
    QString error;
};

// Reads the companion at path (a file larger than 64 MB is refused).
TCompanionRead ReadCompanion(const QString& path);

// Writes the companion atomically (the old file stays whole on failure).
// An empty companion removes a file at path instead: what it held described
// the simulation that is being replaced. False with the system's reason on failure.
bool WriteCompanion(const QString& path, const TCompanion& companion, QString* error = nullptr);

// The JSON text of a companion, and back (false with a reason on text that
// is not a companion).
QByteArray CompanionToJson(const TCompanion& companion);
bool CompanionFromJson(const QByteArray& json, TCompanion& companion, QString* error = nullptr);

} // namespace cx
