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

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "model/CXmodelKind.h"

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

// A companion file larger than this is refused before it is read.
inline constexpr qint64 kMaxCompanionBytes = 64LL * 1024 * 1024;

// The conditions a point was measured at, where a column of the file gave
// them, in the model's units (PPF µmol / m2.s, leaf temperature °C, CO2
// µmol / mol, leaf protein % mol C / mol C). An input without a value is
// the set's.
struct TMeasuredConditions {
    std::optional<double> ppf, temperature, co2, protein;
    bool Empty() const { return !ppf && !temperature && !co2 && !protein; }
    bool operator==(const TMeasuredConditions&) const = default;
};

// One measured point in the page's units (x already scaled), with its
// standard deviation when the file gave one (it weights the point by 1/sd^2)
// and its own conditions when columns gave them.
struct TMeasuredPoint {
    double x = 0;
    double y = 0;
    std::optional<double> sd;
    TMeasuredConditions at = {};
    bool operator==(const TMeasuredPoint&) const = default;
};

// The names of the conditions a point may carry, in the order of
// TMeasuredConditions' members, and a member by name (nullptr for another
// name).
inline constexpr const char* kConditionInputs[] = {"ppf", "temperature", "co2", "protein"};
inline std::optional<double>* ConditionOf(TMeasuredConditions& c, const QString& input)
{
    std::optional<double>* members[] = {&c.ppf, &c.temperature, &c.co2, &c.protein};
    for (int i = 0; i < 4; ++i)
        if (input == QLatin1String(kConditionInputs[i]))
            return members[i];
    return nullptr;
}
inline const std::optional<double>* ConditionOf(const TMeasuredConditions& c, const QString& input)
{
    return ConditionOf(const_cast<TMeasuredConditions&>(c), input);
}

// A column of the measurements file that gave one of the conditions.
struct TConditionColumn {
    QString column;
    QString input; // one of kConditionInputs
    bool operator==(const TConditionColumn&) const = default;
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
    // The columns that gave the points' own conditions, the rules that chose
    // the rows ("Tleaf=24..26", "plant=A") and the lines of the file left
    // out by hand; each empty unless given.
    QList<TConditionColumn> conditions = {};
    QStringList where = {};
    std::vector<int> excludedLines = {};
    std::vector<TMeasuredPoint> points;
    bool operator==(const TMeasurementSeries&) const = default;
};

// One curve of a page kept for comparison: its key text, the set it was
// drawn for and its points in the page's units, as they were when kept.
struct TKeptCurvePoints {
    QString key;
    int set = 1;
    std::vector<double> x, y;
    bool operator==(const TKeptCurvePoints&) const = default;
};

// The curves a page showed, kept under a name ("Wheat at 550 ppm") to be
// drawn with the page's own curves whatever the sets become: plain data,
// not a recipe.
struct TOverlay {
    // The figure page's identifier, and the options that chose its x
    // quantity when the curves were kept ("x=co2"; empty on a page with a
    // single x).
    QString page;
    QString xOptions;
    QString name;
    std::vector<TKeptCurvePoints> curves;
    bool operator==(const TOverlay&) const = default;
};

// A page keeps at most this many overlays: one for each palette entry the
// page's own curves leave.
inline constexpr int kMaxOverlaysPerPage = 8;

struct TCompanion {
    // The sets' names (index 0: set 1); empty: unnamed ("Set 1").
    std::array<QString, 2> setNames;
    std::vector<TMeasurementSeries> measurements;
    // Curves kept for comparison, in the order they were kept (a page's
    // overlays keep their order among the others).
    std::vector<TOverlay> overlays;

    bool Empty() const;
    // The name a set is shown by: its own name, or "Set N".
    QString SetLabel(int set) const;
    bool operator==(const TCompanion&) const = default;
};

// The companion's path for a simulation's path: the simulation's whole file
// name with ".cxm" added ("crop.cxp.cxm", "crop.cxe.cxm"), so that the two
// models' simulations of one name each keep their own. Paths are handled as
// the file system's bytes (see NativePath), so a name that is not UTF-8 finds
// its companion too.
QString CompanionPath(const QString& simulationPath);
QByteArray CompanionPath(const QByteArray& nativeSimulationPath);
// The name earlier versions gave the companion, shared by both models'
// simulations of one name: the extension replaced by ".cxm" ("crop.cxm").
// Empty when it is the companion's own name (a simulation without extension).
QByteArray LegacyCompanionPath(const QByteArray& nativeSimulationPath);

// A name a simulation must not have: its companion would be written over it.
bool IsCompanionName(const QString& path);

// The model whose graph page a measurement series belongs to.
TModel MeasurementModel(const QString& page);

struct TCompanionRead {
    // False only for a companion that exists and cannot be used; error then
    // says why. A missing companion reads as an empty one.
    bool ok = true;
    bool found = false;
    // A companion written by a newer version of the program (not ok).
    bool newer = false;
    TCompanion companion;
    QString error;
    // The file read (the simulation's own companion or the shared one of
    // earlier versions), as native bytes and as text for messages.
    QByteArray path;
    QString PathText() const;
};

// Reads the companion at path. A folder, FIFO or device is refused without
// being opened for a blocking read, and so is a file larger than
// kMaxCompanionBytes.
TCompanionRead ReadCompanion(const QString& path);
TCompanionRead ReadCompanion(const QByteArray& nativePath);

// A companion of earlier versions read for one model's simulation: what it
// holds split by the model it describes. Measurements go by their page; the
// set names go with the measurements when these are all of one model, and
// otherwise to the simulation of that name written last before the companion
// (the one whose save wrote it).
struct TLegacyCompanion {
    bool found = false;
    bool ok = true;
    QString error;
    QByteArray path;
    QByteArray hash; // SHA-256 of the bytes split
    TPerModel<TCompanion> parts;
};
TLegacyCompanion ReadLegacyCompanion(const QByteArray& nativeSimulationPath, TModel model);

// The companion of the model's simulation at the path: its own file, or, when
// there is none, the part of an earlier version's shared file that describes
// this model (legacy then tells what was split, for the next write).
TCompanionRead ReadCompanionFor(const QByteArray& nativeSimulationPath, TModel model,
                                TLegacyCompanion* legacy = nullptr);

// Why the companion beside a simulation may not be replaced without the
// user's consent: a regular file that cannot be read as a companion (damaged,
// or written by a newer version: *newer). Empty when there is none or it reads.
QString UnreadableCompanion(const QByteArray& nativeSimulationPath, bool* newer = nullptr);

// Writes the companion at path through the safe writer (WriteFileAtomically:
// the old file stays whole on failure, a link is followed to a regular file,
// a FIFO, device or folder is refused, mode and owner are kept). An empty
// companion removes a readable companion at path instead (what it held
// described the simulation that is being replaced); a file that is not a
// readable companion stays unless replaceUnreadable. False with the system's
// reason on failure.
bool WriteCompanion(const QString& path, const TCompanion& companion, QString* error = nullptr,
                    bool replaceUnreadable = false);
bool WriteCompanion(const QByteArray& nativePath, const TCompanion& companion, QString* error = nullptr,
                    bool replaceUnreadable = false);

// Writes the model's companion beside the simulation at the path, then takes
// this model's part out of an earlier version's shared companion of that
// name: the shared file is removed when nothing in it describes the other
// model, and otherwise keeps only the other model's part. legacy, when given,
// is what was split when the simulation was read (used while the shared file
// is unchanged since). A companion that cannot be read is kept unless
// replaceUnreadable (*kept then true). False with the reason on failure.
bool WriteCompanionFor(const QByteArray& nativeSimulationPath, TModel model, const TCompanion& companion,
                       bool replaceUnreadable, const TLegacyCompanion* legacy, QString* error,
                       bool* kept = nullptr);

// The JSON text of a companion, and back (false with a reason on text that
// is not a companion).
QByteArray CompanionToJson(const TCompanion& companion);
bool CompanionFromJson(const QByteArray& json, TCompanion& companion, QString* error = nullptr);

} // namespace cx
