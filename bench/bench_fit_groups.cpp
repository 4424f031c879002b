// Many curves at once: 100 groups (plants) of 20 leaf points each, every
// point at its own leaf temperature and CO2, four parameters fitted per
// group on every processor; and the statistics of 500 points at their own
// conditions, as a redraw of the leaf page computes them.
#include "measure/MeasureFit.h"

#include "MeasureSets.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The default sets of both models (a canopy of 4 leaf-area units), as the
// measurement tests use them.
using Setup = cx::test::Sets;

const QStringList kNames{QStringLiteral("Pm_ref"), QStringLiteral("al_amb_15"), QStringLiteral("th"),
                         QStringLiteral("Rd_ref")};

cx::TPageState LeafNet()
{
    return *cx::PageStateFromText(cx::FindFigurePage(QStringLiteral("leaf"))->info, QStringLiteral("x=ppf net=on"));
}

// n points of a light response at drifting conditions, from the model with
// the group's values and a fixed wobble standing in for noise.
std::vector<cx::TMeasuredPoint> Group(const Setup& s, int g, int n)
{
    std::vector<cx::TMeasuredPoint> p(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto& pt = p[std::size_t(i)];
        pt.x = 2000.0 * i / (n - 1);
        pt.at.temperature = 25 + 3 * std::sin(0.7 * (i + g));
        pt.at.co2 = 400 + 50 * std::cos(0.3 * (i + 2 * g));
    }
    const std::vector<double> y = cx::EvaluateWith(s.In(), LeafNet(), 1, QStringLiteral("net"),
                                                   cx::MeasuredPagePoints(p), kNames,
                                                   {24 + 0.05 * g, 45, 0.75, 1.2});
    for (int i = 0; i < n; ++i)
        p[std::size_t(i)].y = y[std::size_t(i)] + 0.3 * std::sin(7.0 * i + g);
    return p;
}

void BM_Fit100Groups20PointsFourParameters(benchmark::State& state)
{
    const Setup s;
    std::vector<cx::TFitRequest> requests;
    for (int g = 0; g < 100; ++g)
        requests.push_back(cx::MakeFitRequest(s.In(), LeafNet(), 1, QStringLiteral("net"), Group(s, g, 20), kNames));
    for (auto _ : state) {
        const std::vector<cx::TFitResult> r = cx::FitEach(requests);
        for (const cx::TFitResult& f : r)
            if (!f.ok)
                state.SkipWithError("a group's fit failed");
        benchmark::DoNotOptimize(r.data());
    }
}
BENCHMARK(BM_Fit100Groups20PointsFourParameters)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Statistics500PointsAtTheirConditions(benchmark::State& state)
{
    const Setup s;
    std::vector<cx::TMeasuredPoint> pts;
    for (int g = 0; g < 25; ++g)
        for (const cx::TMeasuredPoint& p : Group(s, g, 20))
            pts.push_back(p);
    for (auto _ : state) {
        const cx::TMeasureStats m =
            cx::ComputeStats(pts, cx::EvaluateMeasured(s.In(), LeafNet(), 1, QStringLiteral("net"), pts));
        benchmark::DoNotOptimize(m.rss);
    }
}
BENCHMARK(BM_Statistics500PointsAtTheirConditions)->Unit(benchmark::kMicrosecond);

} // namespace
