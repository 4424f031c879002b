#pragma once
// What can be measured and fitted on each graph page: the page's plotted
// variables as measurable quantities, the x quantity its state sweeps, the
// model evaluated exactly at measured x values (the same computation as the
// page's curve at that x, not an interpolation between curve points) and
// the parameters on which each curve depends, with the ranges of their
// controls as bounds.
//
// Parameter values are in the units their controls show (the PE at ambient
// CO2 in mmol / mol, the maintenance coefficient in % / d, ...); the model
// stores value / scale as a 32-bit float.
//
// Pages covered: leaf (x = ppf, temperature, co2, protein), canopy (x = ppf,
// temperature, co2, lai), daily-carbon (the carbon fluxes against any x) and
// energy-inst / energy-daily (transpiration and canopy temperature against
// any swept variable).

#include "document/Companion.h"
#include "figures/Figure.h"
#include "figures/PageEvaluation.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace cx {

class TPcDay;
class TCX_Energy;

// A plotted variable that measurements can stand for.
struct TMeasureVariable {
    // The page's name for it ("gross", "dw", "transpiration", ...).
    QString name;
    // "Leaf gross photosynthesis" and its unit "µmol / m2.s".
    QString caption;
    QString unit;
    // Whether the page state currently draws it.
    bool shown = false;
};

// The measurable side of a page in a given state.
struct TMeasurePage {
    QString page;
    // False on pages (or states) where nothing can be measured; why then
    // says so in plain words.
    bool supported = false;
    QString why;
    // The x quantity as the page's axis names it ("PPF, µmol / m2.s").
    QString xLegend;
    // The options of the state that fix what x and y mean ("x=ppf"); a
    // measurement series keeps them.
    QString xOptions;
    QList<TMeasureVariable> variables;

    const TMeasureVariable* Variable(const QString& name) const;
};

TMeasurePage MeasurablePage(const TFigureInputs& inputs, const TPageState& state);

// A parameter the fit can estimate.
struct TFitParameterInfo {
    QString name;    // "Pm_ref"
    QString caption; // "Pmx at reference conditions"
    QString unit;    // "µmol / m2.s" (the control's unit; may be empty)
    // The control's range, in the control's units.
    double lower = 0, upper = 0;
    // Control value = model value * scale.
    double scale = 1;
    // The control's step.
    double step = 1;
    // 1: photosynthesis set (TPcDay), 2: energy set (TCX_Energy).
    int model = 1;
};

// A parameter of the catalogue by name, as the fit describes it (nullptr if
// unknown or not a number the fit can estimate).
const TFitParameterInfo* FindFitParameter(const QString& name);

// The parameters on which the variable's curve depends on this page in this
// state, for the given set, in the catalogue's order: those whose change
// changes the curve at the set's values (a C4 leaf has no PE temperature
// response, so lam_al is not among them). Empty for a variable the page does
// not have.
QList<TFitParameterInfo> FittableParameters(const TFigureInputs& inputs, const TPageState& state, int set,
                                            const QString& variable);

// A parameter's value in control units, read from / written to a model
// object; false for a name of the other model or an unknown one.
bool GetParameter(const TPcDay& day, const QString& name, double& value);
bool GetParameter(const TCX_Energy& energy, const QString& name, double& value);
bool SetParameter(TPcDay& day, const QString& name, double value);
bool SetParameter(TCX_Energy& energy, const QString& name, double value);
// The current value of a parameter in a set of the inputs (NaN if missing).
double ParameterValue(const TFigureInputs& inputs, int set, const QString& name);

// The variable's model value at each x (in the page's x units): the page's
// own evaluation (figures/PageEvaluation.h), the one its curve samples, on a
// copy of the set's model object. Throws
// std::invalid_argument for a page or variable that cannot be measured and
// passes on the model's faults (EMathError).
std::vector<double> EvaluateAt(const TFigureInputs& inputs, const TPageState& state, int set,
                               const QString& variable, const std::vector<double>& x);

// The same with parameter values (control units) put into the copy first.
std::vector<double> EvaluateWith(const TFigureInputs& inputs, const TPageState& state, int set,
                                 const QString& variable, const std::vector<double>& x, const QStringList& names,
                                 const std::vector<double>& values);

// The same at points that may carry their own environment.
std::vector<double> EvaluateWith(const TFigureInputs& inputs, const TPageState& state, int set,
                                 const QString& variable, const std::vector<TPagePoint>& points,
                                 const QStringList& names, const std::vector<double>& values);

// ------------------------------------------------------------ conditions

// The environment inputs a measured point may carry of its own on the page
// in this state, by the names its x option uses, the swept x left out:
// leaf ppf, temperature, co2 and protein; canopy and daily carbon ppf,
// temperature and co2. None on the energy balance pages.
QStringList ConditionInputs(const TPageState& state);

// "Leaf temperature" and its unit "°C" for an input.
QString ConditionCaption(const QString& input);
QString ConditionUnit(const QString& input);

// The set's own value of an input on the page (the value a point without a
// condition of its own is evaluated at), in the input's units; NaN when the
// page has no such input.
double SetConditionValue(const TFigureInputs& inputs, const TPageState& state, int set, const QString& input);

// The points at which a page evaluates measured points: each at its x and
// its own conditions (protein from % to the model's fraction).
std::vector<TPagePoint> MeasuredPagePoints(const std::vector<TMeasuredPoint>& points);

// The variable's model value at each measured point, at its own conditions.
std::vector<double> EvaluateMeasured(const TFigureInputs& inputs, const TPageState& state, int set,
                                     const QString& variable, const std::vector<TMeasuredPoint>& points);

} // namespace cx
