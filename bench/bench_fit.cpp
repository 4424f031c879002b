// Fitting parameters to measurements: four leaf light-response parameters
// to 30 points, two daily-balance parameters to 12 points, and the
// agreement statistics of a page's measurements (what a redraw computes).
#include "measure/MeasureFit.h"

#include "MeasureSets.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The default sets of both models (a canopy of 4 leaf-area units), as the
// measurement tests use them.
using Setup = cx::test::Sets;

using cx::test::State;

// Points from the model with the true values, with a fixed wobble standing
// in for noise.
std::vector<cx::TMeasuredPoint> Points(const Setup& s, const cx::TPageState& st, const char* variable,
                                       const QStringList& names, const std::vector<double>& truth, double lo, double hi,
                                       int n, double noise)
{
    std::vector<double> x;
    for (int i = 0; i < n; ++i)
        x.push_back(lo + (hi - lo) * i / (n - 1));
    const std::vector<double> y = cx::EvaluateWith(s.In(), st, 1, QString::fromLatin1(variable), x, names, truth);
    std::vector<cx::TMeasuredPoint> p;
    for (int i = 0; i < n; ++i)
        p.push_back({x[std::size_t(i)], y[std::size_t(i)] + noise * std::sin(7.0 * i), {}});
    return p;
}

void BM_FitLeafFourParameters30Points(benchmark::State& state)
{
    const Setup s;
    const cx::TPageState st = State("leaf", "x=ppf net=on");
    const QStringList names{QStringLiteral("Pm_ref"), QStringLiteral("al_amb_15"), QStringLiteral("th"),
                            QStringLiteral("Rd_ref")};
    const cx::TFitRequest req = cx::MakeFitRequest(
        s.In(), st, 1, QStringLiteral("net"), Points(s, st, "net", names, {28, 50, 0.6, 1.4}, 0, 2000, 30, 0.3), names);
    for (auto _ : state) {
        const cx::TFitResult r = cx::FitParameters(req);
        if (!r.ok)
            state.SkipWithError("fit failed");
        benchmark::DoNotOptimize(r.rss);
    }
}
BENCHMARK(BM_FitLeafFourParameters30Points)->Unit(benchmark::kMillisecond);

void BM_FitDailyTwoParameters12Points(benchmark::State& state)
{
    const Setup s;
    const cx::TPageState st = State("daily-carbon", "x=ppf");
    const QStringList names{QStringLiteral("Pm_ref"), QStringLiteral("mu_ref")};
    const cx::TFitRequest req = cx::MakeFitRequest(
        s.In(), st, 1, QStringLiteral("dw"), Points(s, st, "dw", names, {30, 2.5}, 100, 1200, 12, 0.004), names);
    for (auto _ : state) {
        const cx::TFitResult r = cx::FitParameters(req);
        if (!r.ok)
            state.SkipWithError("fit failed");
        benchmark::DoNotOptimize(r.rss);
    }
}
BENCHMARK(BM_FitDailyTwoParameters12Points)->Unit(benchmark::kMillisecond);

// The statistics under a graph: the model at each of 30 measured points of
// the leaf page and of 12 of the daily page, and the figures from them.
void BM_StatisticsLeaf30Points(benchmark::State& state)
{
    const Setup s;
    const cx::TPageState st = State("leaf", "x=ppf");
    const auto pts = Points(s, st, "gross", {}, {}, 0, 2000, 30, 0.3);
    std::vector<double> x;
    for (const auto& p : pts)
        x.push_back(p.x);
    for (auto _ : state) {
        const cx::TMeasureStats m = cx::ComputeStats(pts, cx::EvaluateAt(s.In(), st, 1, QStringLiteral("gross"), x));
        benchmark::DoNotOptimize(m.rss);
    }
}
BENCHMARK(BM_StatisticsLeaf30Points)->Unit(benchmark::kMicrosecond);

void BM_StatisticsDaily12Points(benchmark::State& state)
{
    const Setup s;
    const cx::TPageState st = State("daily-carbon", "x=ppf");
    const auto pts = Points(s, st, "dw", {}, {}, 100, 1200, 12, 0.004);
    std::vector<double> x;
    for (const auto& p : pts)
        x.push_back(p.x);
    for (auto _ : state) {
        const cx::TMeasureStats m = cx::ComputeStats(pts, cx::EvaluateAt(s.In(), st, 1, QStringLiteral("dw"), x));
        benchmark::DoNotOptimize(m.rss);
    }
}
BENCHMARK(BM_StatisticsDaily12Points)->Unit(benchmark::kMicrosecond);

} // namespace
