// Parameter draws pushed through a page's curve.
#include "analysis/Uncertainty.h"

#include "measure/MeasureFit.h"

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/normal_distribution.hpp>
#include <boost/random/uniform_01.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace cx {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The lower Cholesky factor of a symmetric positive semi-definite matrix;
// a pivot at or below 0 (a parameter the fit fixed exactly, or rounding)
// gives that parameter no spread of its own.
std::vector<std::vector<double>> Cholesky(const std::vector<std::vector<double>>& c)
{
    // Builds the factor column by column, so row j's entries to the left are ready before they are
    // used; for c = {{4, 2}, {2, 5}} this gives l00 = 2, l10 = 2 / 2 = 1 and l11 = sqrt(5 - 1) =
    // 2.
    const std::size_t p = c.size();
    std::vector<std::vector<double>> l(p, std::vector<double>(p, 0.0));
    for (std::size_t j = 0; j < p; ++j) {
        double d = c[j][j];
        for (std::size_t k = 0; k < j; ++k)
            d -= l[j][k] * l[j][k];
        // A pivot of d ≤ 0 sets the diagonal to 0 rather than taking the square root of a negative
        // number.
        l[j][j] = d > 0 ? std::sqrt(d) : 0;
        for (std::size_t i = j + 1; i < p; ++i) {
            double s = c[i][j];
            for (std::size_t k = 0; k < j; ++k)
                s -= l[i][k] * l[j][k];
            // With a zero pivot, every entry below it in that column is 0 too, so the column adds
            // nothing to any draw.
            l[i][j] = l[j][j] > 0 ? s / l[j][j] : 0;
        }
    }
    return l;
}

// Sorts v in place and interpolates linearly between neighbouring order statistics; for v = {1, 2,
// 3, 4, 5} and q = 0.025, pos = 0.1, so the result is 1 + 0.1 × 1 = 1.1. An empty v gives NaN.
double Quantile(std::vector<double>& v, double q)
{
    if (v.empty())
        return kNaN;
    std::sort(v.begin(), v.end());
    const double pos = q * double(v.size() - 1);
    const std::size_t i = std::size_t(pos);
    const double f = pos - double(i);
    return i + 1 < v.size() ? v[i] + f * (v[i + 1] - v[i]) : v[i];
}

} // namespace

TParameterDistribution DistributionFromFit(const TFitResult& fit)
{
    const std::size_t p = std::size_t(fit.parameters.size());
    // Throws unless the fit succeeded, has parameters, and has one correlation row per parameter.
    if (!fit.ok || p == 0 || fit.correlation.size() != p)
        throw std::invalid_argument("the fit has no covariance of its estimates");
    TParameterDistribution d;
    d.kind = TParameterDistribution::Normal;
    d.covariance.assign(p, std::vector<double>(p, 0.0));
    for (std::size_t i = 0; i < p; ++i) {
        const TFitParameterResult& r = fit.parameters[qsizetype(i)];
        const TCatalogEntry* e = FindEntry(r.name.toStdString());
        if (!e)
            throw std::invalid_argument("the fit's parameter " + r.name.toStdString() + " is not in the catalogue");
        d.entries.push_back(e);
        d.mean.push_back(r.estimate);
        for (std::size_t j = 0; j < p; ++j)
            d.covariance[i][j] = fit.correlation[i][j] * r.se * fit.parameters[qsizetype(j)].se;
    }
    return d;
}

TParameterDistribution UniformDistribution(const std::vector<TParameterRange>& ranges)
{
    // Only entries and ranges are filled; kind keeps its default, and the band takes its uniform
    // branch for any kind other than Normal.
    TParameterDistribution d;
    for (const TParameterRange& r : ranges) {
        d.entries.push_back(r.entry);
        d.ranges.push_back(r.range);
    }
    return d;
}

TUncertaintyBand UncertaintyBand(const TAnalysisModel& model, const QString& variable,
                                 const std::vector<TPagePoint>& points, const TParameterDistribution& dist,
                                 int samples, std::uint32_t seed, const TRunControl& run)
{
    TUncertaintyBand band;
    band.variable = variable;
    band.set = model.set;
    band.samples = samples;
    const std::size_t p = dist.entries.size();
    const std::size_t m = points.size();
    // Leaves ok false, so the caller sees only the message.
    if (p == 0 || samples < 2 || m == 0) {
        band.message = QStringLiteral("the band needs a parameter, points and at least 2 draws");
        return band;
    }
    {
        // Scoped so that this evaluator is gone before the workers build their own; base is the
        // curve at the set's values.
        TOutputFunction f(model, dist.entries);
        const std::vector<double> v = f.BaseValues();
        const std::vector<float> c = f.Curve(v.data(), variable, points);
        band.base.assign(c.begin(), c.end());
        band.x = EvaluatePage(model.Inputs(), model.state, model.set, {variable}, points).x;
    }
    // The draws, made in order on this thread.
    const std::size_t n = std::size_t(samples);
    std::vector<double> draws(n * p);
    // All draws come from this one generator before any thread starts, so a given seed gives the
    // same draws whatever the thread count.
    boost::random::mt19937 rng(seed);
    if (dist.kind == TParameterDistribution::Normal) {
        const std::vector<std::vector<double>> l = Cholesky(dist.covariance);
        boost::random::normal_distribution<double> normal;
        std::vector<double> z(p);
        for (std::size_t k = 0; k < n; ++k) {
            for (double& v : z)
                v = normal(rng);
            for (std::size_t i = 0; i < p; ++i) {
                // Each draw is mean + L z, summing only j ≤ i because L is lower triangular;
                // values outside the control's range are clamped to its ends.
                double v = dist.mean[i];
                for (std::size_t j = 0; j <= i; ++j)
                    v += l[i][j] * z[j];
                draws[k * p + i] = std::clamp(v, dist.entries[i]->lo, dist.entries[i]->hi);
            }
        }
    } else {
        boost::random::uniform_01<double> uniform;
        for (std::size_t k = 0; k < n; ++k)
            for (std::size_t i = 0; i < p; ++i)
                draws[k * p + i] = dist.ranges[i].lo + uniform(rng) * (dist.ranges[i].hi - dist.ranges[i].lo);
    }
    // Each draw k owns row k of curves and slot k of failed, so the workers write without a lock;
    // a failed draw leaves its row NaN.
    std::vector<float> curves(n * m, std::numeric_limits<float>::quiet_NaN());
    std::vector<char> failed(n, 0);
    const bool done = ParallelFor(
        n, run.threads,
        [&]() -> TIndexWorker {
            // One evaluator per thread; the shared_ptr keeps it alive inside the copied worker.
            auto f = std::make_shared<TOutputFunction>(model, dist.entries);
            return [&, f](std::size_t k) {
                try {
                    const std::vector<float> c = f->Curve(&draws[k * p], variable, points);
                    std::copy(c.begin(), c.end(), curves.begin() + std::ptrdiff_t(k * m));
                } catch (const std::exception&) {
                    failed[k] = 1;
                }
            };
        },
        run.progress, run.cancel);
    // On cancel, base and x are already set but no quantiles are computed.
    if (!done) {
        band.cancelled = true;
        band.message = QStringLiteral("cancelled");
        return band;
    }
    const auto bad = std::count(failed.begin(), failed.end(), char(1));
    if (std::size_t(bad) == n) {
        band.message = QStringLiteral("the model has no value at any of the draws");
        return band;
    }
    std::vector<double> col;
    // At each point, only the draws that succeeded and gave a finite value count; with none, all
    // three quantiles are NaN.
    for (std::size_t j = 0; j < m; ++j) {
        col.clear();
        for (std::size_t k = 0; k < n; ++k)
            if (!failed[k] && std::isfinite(curves[k * m + j]))
                col.push_back(double(curves[k * m + j]));
        band.median.push_back(Quantile(col, 0.5));
        band.lo.push_back(Quantile(col, 0.025));
        band.hi.push_back(Quantile(col, 0.975));
    }
    // Failed draws only add a message; the band is still ok.
    if (bad > 0)
        band.message = QStringLiteral("the model has no value at %1 of the %2 draws; they are left out").arg(bad).arg(n);
    band.ok = true;
    return band;
}

} // namespace cx
