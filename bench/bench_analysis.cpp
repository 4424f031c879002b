// Sensitivity analyses of page outputs: the elasticities of every
// parameter of one set on the daily page, Sobol indices of the daily growth
// over 10 parameters at N = 4096 ((p + 2) N = 49,152 daily balances) and
// Morris screening of every parameter with 20 trajectories, on 2 threads.
#include "analysis/Sensitivity.h"

#include "MeasureSets.h"

#include <benchmark/benchmark.h>

namespace {

struct Setup : cx::test::Sets {
    cx::TAnalysisModel Daily(const char* output) const
    {
        const cx::TPageState st = cx::DefaultPageState(cx::FindFigurePage(QStringLiteral("daily-carbon"))->info);
        return cx::MakeAnalysisModel(In(), st, 1, QString::fromLatin1(output));
    }
};

cx::TRunControl TwoThreads()
{
    cx::TRunControl r;
    r.threads = 2;
    return r;
}

void BM_LocalAllParametersDaily(benchmark::State& state)
{
    const Setup s;
    const cx::TAnalysisModel m = s.Daily("dw");
    for (auto _ : state)
        benchmark::DoNotOptimize(cx::Elasticities(m));
}
BENCHMARK(BM_LocalAllParametersDaily)->Unit(benchmark::kMillisecond);

void BM_Sobol4096TenParametersDailyGrowth(benchmark::State& state)
{
    const Setup s;
    const cx::TAnalysisModel m = s.Daily("dw");
    const auto ranges = cx::DefaultRanges(
        m, cx::ParameterEntries(cx::TModel::Photosynthesis, {"k", "Pm_ref", "al_amb_15", "th", "Rd_ref", "Q10_Rd",
                                                             "T_Pm_opt_amb", "fp_0", "mu_ref", "Yw"}));
    for (auto _ : state)
        benchmark::DoNotOptimize(cx::Sobol(m, ranges, 4096, 1, TwoThreads()));
}
BENCHMARK(BM_Sobol4096TenParametersDailyGrowth)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Morris20AllParametersDaily(benchmark::State& state)
{
    const Setup s;
    const cx::TAnalysisModel m = s.Daily("dw");
    const auto ranges = cx::DefaultRanges(m, cx::AnalysisParameters(cx::TModel::Photosynthesis));
    for (auto _ : state)
        benchmark::DoNotOptimize(cx::Morris(m, ranges, 20, 1, TwoThreads()));
}
BENCHMARK(BM_Morris20AllParametersDaily)->Unit(benchmark::kMillisecond);

} // namespace
