// Speed of the photosynthesis model at the system defaults: the protein
// search for both profile shapes, one daily calculation and one canopy sum.
#include "CXphys.h"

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

void BM_FindBest_fp_power(benchmark::State& state)
{
    const cx::TPcDay start = DefaultDay(false);
    for (auto _ : state) {
        cx::TPcDay d = start;
        d.FindBest_fp();
        benchmark::DoNotOptimize(d.PcInst.GetParams().fp_0);
    }
}
BENCHMARK(BM_FindBest_fp_power)->Unit(benchmark::kMillisecond);

void BM_FindBest_fp_exponential(benchmark::State& state)
{
    const cx::TPcDay start = DefaultDay(true);
    for (auto _ : state) {
        cx::TPcDay d = start;
        d.FindBest_fp();
        benchmark::DoNotOptimize(d.PcInst.GetParams().fp_0);
    }
}
BENCHMARK(BM_FindBest_fp_exponential)->Unit(benchmark::kMicrosecond);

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
