#pragma once
// The uncertainty of a page's curve: parameter values drawn from a
// distribution, the curve computed for each draw, and at each x the median
// and the 2.5 and 97.5 percentiles of the curves (a 95 % band).
//
// The distribution is uniform over ranges, or multivariate normal with a
// fit's estimates as means and its covariance (standard errors times
// correlations), drawn as mean + L z with L the Cholesky factor and z
// independent standard normals. Draws outside a control's range are put at
// its end: the model is asked only within its controls' ranges.

#include "analysis/Sensitivity.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace cx {

struct TFitResult;

struct TParameterDistribution {
    enum Kind { Uniform, Normal } kind = Uniform;
    std::vector<const TCatalogEntry*> entries;
    // Uniform: one range per entry.
    std::vector<TRange> ranges;
    // Normal: means and covariance (control units).
    std::vector<double> mean;
    std::vector<std::vector<double>> covariance;
};

// The normal distribution of a fit's estimates; throws
// std::invalid_argument when the fit has no covariance.
TParameterDistribution DistributionFromFit(const TFitResult& fit);
TParameterDistribution UniformDistribution(const std::vector<TParameterRange>& ranges);

struct TUncertaintyBand {
    bool ok = false;
    bool cancelled = false;
    QString message;
    QString variable;
    int set = 1;
    int samples = 0;
    std::vector<float> x;
    // The curve at the set's values, and the median and the 95 % band of
    // the drawn curves, at each x.
    std::vector<double> base, median, lo, hi;
};

// The band of the page variable's curve at the points for the model's set
// (its output is not used). Passes on the model's faults at the set's own
// values; draws where the model fails are left out and counted in message.
TUncertaintyBand UncertaintyBand(const TAnalysisModel& model, const QString& variable,
                                 const std::vector<TPagePoint>& points, const TParameterDistribution& dist,
                                 int samples, std::uint32_t seed, const TRunControl& run = {});

} // namespace cx
