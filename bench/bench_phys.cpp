// Speed of the photosynthesis model at the system defaults: the protein
// search for both profile shapes with each kernel the processor runs, the
// straightforward candidate-by-candidate search for comparison, one daily
// calculation and one canopy sum.
#include "model/CXphys.h"
#include "model/CXphys_search.h"

#include <benchmark/benchmark.h>

namespace {

cx::TPcDay DefaultDay(bool fp_exp)
{
    cx::TPcDay d;
    cx::TPcInst_Params p = d.PcInst.GetParams();
    p.fp_exp = fp_exp;
    d.PcInst.SetParams(p);
    d.SetEnv(d.GetEnv());
    return d;
}

// The search with one kernel forced (range(0) is a cx::search::Kernel).
void FindBest(benchmark::State& state, bool fp_exp)
{
    const auto kernel = cx::search::Kernel(state.range(0));
    if (!cx::search::KernelSupported(kernel)) {
        state.SkipWithError("kernel not supported by this processor");
        return;
    }
    state.SetLabel(cx::search::KernelName(kernel == cx::search::Kernel::Auto ? cx::search::WidestKernel() : kernel));
    cx::search::ForceKernel(kernel);
    const cx::TPcDay start = DefaultDay(fp_exp);
    for (auto _ : state) {
        cx::TPcDay d = start;
        d.FindBest_fp();
        benchmark::DoNotOptimize(d.PcInst.GetParams().fp_0);
    }
    cx::search::ForceKernel(cx::search::Kernel::Auto);
}

void KernelArgs(benchmark::internal::Benchmark* b)
{
    for (auto k : {cx::search::Kernel::Auto, cx::search::Kernel::Scalar, cx::search::Kernel::Sse2,
                   cx::search::Kernel::Avx2, cx::search::Kernel::Avx512})
        b->Arg(int(k));
}

void BM_FindBest_fp_power(benchmark::State& state) { FindBest(state, false); }
BENCHMARK(BM_FindBest_fp_power)->Apply(KernelArgs)->Unit(benchmark::kMillisecond);

void BM_FindBest_fp_exponential(benchmark::State& state) { FindBest(state, true); }
BENCHMARK(BM_FindBest_fp_exponential)->Apply(KernelArgs)->Unit(benchmark::kMicrosecond);

// The power search when each search meets another extinction coefficient,
// so that the powered fractions kept from the last search never serve (the
// first search of a sweep, or a sweep of the canopy's light).
void BM_FindBest_fp_power_other_light(benchmark::State& state)
{
    const cx::TPcDay start = DefaultDay(false);
    const float k = start.PcInst.LI.Getk();
    int i = 0;
    for (auto _ : state) {
        cx::TPcDay d = start;
        d.PcInst.LI.Setk(++i % 2 ? k : k * 1.01f);
        d.FindBest_fp();
        benchmark::DoNotOptimize(d.PcInst.GetParams().fp_0);
    }
    state.SetLabel(cx::search::KernelName(cx::search::ActiveKernel()));
}
BENCHMARK(BM_FindBest_fp_power_other_light)->Unit(benchmark::kMillisecond);

// The search as the daily model states it: every candidate through the full
// daily calculation, the best one kept.
void StraightforwardSearch(cx::TPcDay& d)
{
    const cx::TPcInst_Params start = d.PcInst.GetParams();
    cx::TPcInst_Params cand = start, best = start;
    float bestValue = 0;
    for (int i = 0; i <= 100; ++i) {
        cand.fp_0 = float((0.5 - start.fp_b) * i / 100 + start.fp_b);
        for (int j = 0; j <= (start.fp_exp ? 0 : 100); ++j) {
            if (!start.fp_exp)
                cand.fp_n = float((20 - 0.5) * j / 100 + 0.5);
            d.PcInst.SetParams(cand);
            const cx::TPcDay_Vars v = d.GetVars();
            const float value = start.fp_exp ? v.Pn_day : v.dW;
            if (value > bestValue) {
                bestValue = value;
                best = cand;
            }
        }
    }
    d.PcInst.SetParams(best);
}

void BM_Straightforward_search_power(benchmark::State& state)
{
    const cx::TPcDay start = DefaultDay(false);
    for (auto _ : state) {
        cx::TPcDay d = start;
        StraightforwardSearch(d);
        benchmark::DoNotOptimize(d.PcInst.GetParams().fp_0);
    }
}
BENCHMARK(BM_Straightforward_search_power)->Unit(benchmark::kMillisecond);

void BM_Straightforward_search_exponential(benchmark::State& state)
{
    const cx::TPcDay start = DefaultDay(true);
    for (auto _ : state) {
        cx::TPcDay d = start;
        StraightforwardSearch(d);
        benchmark::DoNotOptimize(d.PcInst.GetParams().fp_0);
    }
}
BENCHMARK(BM_Straightforward_search_exponential)->Unit(benchmark::kMicrosecond);

void BM_CalcVars(benchmark::State& state)
{
    cx::TPcDay d = DefaultDay(false);
    for (auto _ : state) {
        d.CalcVars();
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_CalcVars)->Unit(benchmark::kMicrosecond);

void BM_Get_Pg_canopy(benchmark::State& state)
{
    cx::TPcInst c;
    c.SetLAI(c.GetLAI());
    for (auto _ : state)
        benchmark::DoNotOptimize(c.Get_Pg_canopy());
}
BENCHMARK(BM_Get_Pg_canopy)->Unit(benchmark::kMicrosecond);

} // namespace
