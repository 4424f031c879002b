// Speed of the optimal-profile page's sweep: the page's default (51 points
// against PPF, both sets, and the point at each set's own environment for
// the headline, 104 protein searches), computed on one thread and shared
// out among 2 threads and among as many as the processor has; and the LAI
// sweep, whose points have up to 100 layers. Wall-clock time, since the
// threads run at once.
#include "figures/Figure.h"
#include "figures/PhysOptimal.h"
#include "model/CXphys.h"

#include <benchmark/benchmark.h>

namespace {

void Sweep(benchmark::State& state, cx::optimal::TSweep sweep)
{
    // range(0): threads; 0 for the default (one per processor).
    const int threads = state.range(0) > 0 ? int(state.range(0)) : cx::optimal::DefaultThreads();
    cx::optimal::TOptimalJob job;
    job.sweep = sweep;
    job.sets = {1, 2};
    for (cx::TPcDay& d : job.set)
        d.SetEnv(d.GetEnv());
    state.SetLabel(std::to_string(threads) + " thread" + (threads == 1 ? "" : "s"));
    for (auto _ : state) {
        const cx::optimal::TOptimalResult r = cx::optimal::RunOptimalSweep(job, threads);
        benchmark::DoNotOptimize(r.points[0].back().fp_0);
    }
}

void BM_OptimalSweep_default_ppf(benchmark::State& state) { Sweep(state, cx::optimal::TSweep::PPF); }
BENCHMARK(BM_OptimalSweep_default_ppf)->Arg(1)->Arg(2)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OptimalSweep_lai(benchmark::State& state) { Sweep(state, cx::optimal::TSweep::LAI); }
BENCHMARK(BM_OptimalSweep_lai)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
