#pragma once
// One output of a graph page as a function of catalogue parameters: the
// value a page's variable takes at the set's own environment (the point the
// page's headline describes), computed by the page's own evaluation
// (figures/PageEvaluation.h) on a copy of the set with the parameters put
// in. The analyses vary the parameters in the control units of the
// catalogue (model/CXcatalog.h); the model stores each as a 32-bit float.
//
// Outputs by page, with the names the page's evaluation gives them:
//   daily-carbon  dw, pnet, pgross, rday, rg, rm (mol / m2.d), cue (%),
//                 cqy (mmol / mol), m (% / d), y (%)
//   leaf          gross, net, respiration (µmol / m2.s)
//   canopy        gross (µmol / m2.s)
//   energy-inst   transpiration, temperature (Tc, °C), tc-ta (Tc - Ta, °C)
//   energy-daily  transpiration, temperature-day, temperature-night,
//                 tc-ta-day, tc-ta-night (°C)

#include "figures/Figure.h"
#include "figures/PageEvaluation.h"
#include "model/CXcatalog.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/CXoptions.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace cx {

struct TPageOutput {
    QString name;    // "dw"
    QString caption; // "dW, daily growth"
    QString unit;    // "mol / m2.d"
};

// The outputs the analyses offer on a page (empty for a page without an
// evaluation).
std::vector<TPageOutput> PageOutputs(const QString& page);
// The output of a page by name, or nothing.
std::optional<TPageOutput> FindPageOutput(const QString& page, const QString& name);

// Everything an analysis needs, copied, so that it can run in worker
// threads while the window goes on.
struct TAnalysisModel {
    TPcDay phys[2];
    TCX_Energy energy[2] = {TCX_Energy(true), TCX_Energy(true)};
    TCXoptions options;
    TPageState state;
    int set = 1;
    QString output;

    TFigureInputs Inputs() const;
    // The model the page belongs to.
    TModel Model() const;
};

// A model of the inputs' set with copies of its objects. Throws
// std::invalid_argument for a page without an evaluation or an unknown
// output.
TAnalysisModel MakeAnalysisModel(const TFigureInputs& inputs, const TPageState& state, int set, const QString& output);

// The catalogue parameters an analysis of the model varies: those of its
// model, flags left out (on or off has no derivative and no range to
// sample).
std::vector<const TCatalogEntry*> AnalysisParameters(TModel model);
// The entries of the names; throws std::invalid_argument naming an unknown
// one, a flag or one of the other model.
std::vector<const TCatalogEntry*> ParameterEntries(TModel model, const QStringList& names);

// The output as a function of parameter values (control units). Holds its
// own copy of the set: one per thread.
class TOutputFunction {
public:
    TOutputFunction(const TAnalysisModel& model, std::vector<const TCatalogEntry*> parameters);
    // The output with the parameters at the values (stored as float(value /
    // scale)); the other parameters as the set has them. Passes on the
    // model's faults.
    double operator()(const double* values);
    // The output with every parameter as the set has it.
    double Base();
    // The parameters' values in the set (control units, as stored).
    std::vector<double> BaseValues() const;
    // The page's curve (the variable at each point) with the parameters at
    // the values, for the uncertainty of a curve.
    std::vector<float> Curve(const double* values, const QString& variable, const std::vector<TPagePoint>& points);

private:
    void Put(const double* values);
    double Evaluate();

    const TAnalysisModel* FModel;
    std::vector<const TCatalogEntry*> FParameters;
    TPcDay FPhys;
    TCX_Energy FEnergy{true};
    TFigureInputs FInputs;
    // The state evaluated: the page's options with the sweep on a driver
    // that the set's own value leaves as it is.
    TPageState FState;
    QStringList FVariable;
};

} // namespace cx
