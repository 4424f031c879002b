#pragma once
// Fitting a page's parameters to measurements: weighted nonlinear least
// squares within the parameters' bounds, from the set's current values.
//
// The solver is Ceres Solver's trust-region Levenberg-Marquardt with bounds,
// on one thread, with central finite differences (the model is not
// differentiable in code) of relative step 1e-3 (see FitStep). The residuals are (y - model) / sd when every
// point has a standard deviation, y - model otherwise. Standard errors come
// from the covariance of the estimates at the optimum, (J^T J)^-1 scaled by
// the residual variance s^2 = RSS_w / (n - p), the usual practice of
// nonlinear regression; 95 % intervals use Student's t at n - p degrees of
// freedom. AIC = n ln(RSS_w / n) + 2 (p + 1), counting the residual
// variance as a parameter.
//
// The same request gives the same result, bit for bit.

#include "document/Companion.h"
#include "figures/Figure.h"
#include "measure/MeasurePages.h"
#include "measure/MeasureStats.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/CXoptions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace cx {

// Everything a fit needs, copied, so that it can run in a worker thread
// while the window goes on.
struct TFitRequest {
    TPcDay phys[2];
    TCX_Energy energy[2] = {TCX_Energy(true), TCX_Energy(true)};
    TCXoptions options;
    TPageState state;
    int set = 1;
    QString variable;
    std::vector<TMeasuredPoint> points;
    // The columns the points' own conditions came from, for the report.
    QList<TConditionColumn> conditionColumns;
    QStringList parameters;
    // Starting values in control units, one per parameter (the set's values).
    std::vector<double> initial;

    // Inputs pointing at the copies above.
    TFigureInputs Inputs() const;
};

// A request with copies of the inputs' model objects and the set's current
// values of the parameters as starting values.
TFitRequest MakeFitRequest(const TFigureInputs& inputs, const TPageState& state, int set, const QString& variable,
                           const std::vector<TMeasuredPoint>& points, const QStringList& parameters);

struct TFitParameterResult {
    QString name, caption, unit;
    double lowerBound = 0, upperBound = 0;
    double initial = 0;
    // As the model stores it (a 32-bit float), in control units.
    double estimate = 0;
    double se = 0;
    double ciLow = 0, ciHigh = 0;
    bool atBound = false;
};

// What one of the page's environment inputs was for the points: a column of
// the measurements (each point at its own value) or the set's value.
struct TFitCondition {
    QString input, caption, unit;
    // The column, or empty when no column was named.
    QString column;
    // The set's value, taken by the points without one of their own.
    double value = 0;
    // Points carry their own values though no column was named (points
    // kept from an earlier import).
    bool ownValues = false;
    // "from column Tleaf", "each point's own", "25 °C (the set's)".
    QString Text() const;
};

struct TFitResult {
    // False when the fit could not run or failed; message says why.
    bool ok = false;
    bool converged = false;
    bool cancelled = false;
    QString message;

    QString page, variable, variableCaption, variableUnit, xLegend, xOptions;
    int set = 1;

    QList<TFitParameterResult> parameters;
    // The page's environment inputs besides x, as the points took them.
    QList<TFitCondition> conditions;
    // Correlations of the estimates, parameters in order (empty when the
    // covariance could not be computed).
    std::vector<std::vector<double>> correlation;
    // Why the standard errors could not be computed (one of the notes in
    // message); empty when they were.
    QString seNote;

    int n = 0, p = 0, dof = 0;
    bool weighted = false;
    double rss = 0, weightedRss = 0, rmse = 0, r2 = 0, aic = 0;
    // Student's t quantile of the intervals (0.975, n - p degrees of freedom).
    double t = 0;
    int iterations = 0;
    // The agreement at the initial values and at the estimates.
    TMeasureStats initialStats, stats;
    // At each point: x, y, the model at the estimates and y minus it.
    std::vector<double> x, y, fitted, residuals;
};

// Called after every iteration with the iteration number and the cost
// (half the weighted RSS); returning false cancels the fit.
using TFitProgress = std::function<bool(int iteration, double cost)>;
// Asked between blocks of points of every evaluation of the model, so that
// a fit to a large table stops within a fraction of a second of a Cancel
// (an iteration evaluates the model at every point 2p + 2 times); true
// cancels the fit. Called on the fitting thread.
using TFitCancelled = std::function<bool()>;

TFitResult FitParameters(const TFitRequest& request, const TFitProgress& progress = {},
                         const TFitCancelled& cancelled = {});

// How long a fit of `parameters` parameters to these points is expected to
// take on this computer, in seconds: the model is timed at a few of the
// points' x values, and a fit taken to evaluate it at every distinct x
// about (2p + 2) times per iteration over a typical number of iterations,
// with the standard errors after. An estimate for a message ("about 2
// minutes"), not a bound. 0 when the model cannot be evaluated.
double EstimateFitSeconds(const TFigureInputs& inputs, const TPageState& state, int set, const QString& variable,
                          const std::vector<TMeasuredPoint>& points, int parameters);

// The estimate in words: "about 40 s", "about 3 minutes", "about 2 hours".
QString DurationText(double seconds);

// The finite-difference step of a parameter at value v: relative 1e-3 (1e-3
// itself at 0).
double FitStep(double v);

// Writes the estimates into a set's model object (photosynthesis or energy
// by the parameters' model); false when a parameter belongs to the other one
// or the result holds no estimates.
bool ApplyEstimates(const TFitResult& result, TPcDay& day);
bool ApplyEstimates(const TFitResult& result, TCX_Energy& energy);

// Fits each request on its own, on up to `threads` threads at once (0: one
// per processor); result k is request k's, the same bits as
// FitParameters(requests[k]) run alone. A request that cannot be fitted
// gives a result that says why; it never stops the others.
std::vector<TFitResult> FitEach(const std::vector<TFitRequest>& requests, int threads = 0);

// One fit per group of points (a plant, a leaf, a date) in a table of rows:
// the group's name, its points left out by hand, and the fit.
struct TGroupFit {
    QString group;
    int excluded = 0;
    TFitResult result;
};

// The table of group fits as text, CSV or JSON: a row per group with n, the
// points left out, each estimate with its SE and 95 % interval, RSS, RMSE,
// R², AIC, whether it converged and, for a group not fitted, why.
QString GroupFitsText(const std::vector<TGroupFit>& fits);
QString GroupFitsCsv(const std::vector<TGroupFit>& fits);
QByteArray GroupFitsJson(const std::vector<TGroupFit>& fits);

QString FitReportText(const TFitResult& result);
QByteArray FitReportJson(const TFitResult& result);

} // namespace cx
