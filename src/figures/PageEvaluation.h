#pragma once
// The model behind a graph page, evaluated at chosen points: the values of
// the page's plotted variables at given x values, computed on fresh copies of
// a set's model objects with the swept driver set to x and everything else as
// the set has it. The page's figure samples it on its grid for its curves;
// measurements sample it at their measured x, so that both see one model.
//
// Pages: leaf, canopy, daily-carbon, energy-inst and energy-daily. The
// variables are those the pages plot, by their option names:
//   leaf          gross, net, respiration (µmol / m2.s)
//   canopy        gross (µmol / m2.s)
//   daily-carbon  dw, pnet, pgross, rday, rg, rm (mol / m2.d) and the derived
//                 cue (%), cqy (mmol / mol), m (% / d), y (%)
//   energy-inst   transpiration (the options' unit), temperature (canopy, or
//                 canopy minus air with the state's diff option), and the
//                 energy fluxes by their option names (J / m2.s)
//   energy-daily  transpiration, temperature-day, temperature-night, and the
//                 fluxes with -day, -night or -total (MJ / m2.d); a name
//                 without a part means the day
// Values are 32-bit floats as the curves store them.

#include "figures/Figure.h"

#include <optional>
#include <vector>

namespace cx {

// Environmental inputs one point may have of its own, in the model's units
// (PPF µmol / m2.s, temperature °C, CO2 µmol / mol, leaf protein as a
// fraction); unset ones are the set's. They are put in before the swept
// driver, which always follows x. Only the photosynthesis pages take them;
// on the daily page a temperature is both the day's and the night's. Only
// the leaf page takes a protein content of its own.
struct TPointEnv {
    std::optional<float> ppf, temperature, co2, protein;
    bool Empty() const { return !ppf && !temperature && !co2 && !protein; }
};

// One point at which a page is evaluated.
struct TPagePoint {
    // x in the units of the page's x axis (a protein percentage, MJ / m2.d).
    double x = 0;
    // The swept driver as the model takes it, when the caller has it at full
    // precision: the protein fraction, the relative humidity as a fraction,
    // the daily radiation in J / m2.d, the day temperature of the daily
    // transpiration sweep. The figures set it so that each curve point comes
    // from its grid value itself; unset, it follows from x.
    std::optional<double> modelX;
    TPointEnv env;
};

// Points from bare x values.
std::vector<TPagePoint> PagePoints(const std::vector<double>& x);
// The n + 1 points of a figure's sweep from lo to hi in the model's units:
// point i has SweepValue(lo, hi, i, n) as its model x.
std::vector<TPagePoint> SweepPoints(double lo, double hi, int n = 50);

struct TPageValues {
    // The x each point took, in the page's x units, as the curves draw it:
    // the canopy keeps its LAI in whole layers.
    std::vector<float> x;
    // One row per variable asked for, in that order, one value per point.
    std::vector<std::vector<float>> y;
};

// Whether the page has an evaluation.
bool HasPageEvaluation(const QString& page);

// The variables at the points for set 1 or 2 with the state's sweep (its
// "x" option, and on the energy pages its "diff" option). Throws
// std::invalid_argument for a page without an evaluation, an unknown
// variable, missing model objects or point inputs the page cannot take;
// passes on the model's faults.
TPageValues EvaluatePage(const TFigureInputs& inputs, const TPageState& state, int set, const QStringList& variables,
                         const std::vector<TPagePoint>& points);

} // namespace cx
