// Cost of the two energy balances, evaluated once per graph point and set.
// Each is a fixed sequence of arithmetic; the allocation counter shows that
// neither touches the heap.
#include "model/CXenergy.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
} // namespace

// Counting replacements of the global allocation functions (malloc-backed,
// which GCC cannot tell apart from a mismatched pair).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

template <typename Eval>
void Run(benchmark::State& state, cx::TCX_Energy& m, Eval eval)
{
    const long before = g_allocations.load();
    for (auto _ : state) {
        auto v = eval(m);
        benchmark::DoNotOptimize(v);
    }
    state.counters["allocs/iter"] = benchmark::Counter(
        double(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_GetVars_s(benchmark::State& state)
{
    cx::TCX_Energy m(true);
    Run(state, m, [](cx::TCX_Energy& e) { return e.GetVars_s(); });
}
BENCHMARK(BM_GetVars_s);

void BM_GetVars_d(benchmark::State& state)
{
    cx::TCX_Energy m(true);
    m.fn_RS_clear();
    Run(state, m, [](cx::TCX_Energy& e) { return e.GetVars_d(); });
}
BENCHMARK(BM_GetVars_d);

// A graph point as the instantaneous pages compute it: set the swept
// driver, then evaluate.
void BM_SetEnv_s_GetVars_s(benchmark::State& state)
{
    cx::TCX_Energy m(true);
    cx::TCX_E_env_s env = m.GetEnv_s();
    float Ta = 0;
    Run(state, m, [&](cx::TCX_Energy& e) {
        env.Ta = Ta;
        Ta = Ta > 40 ? 0 : Ta + 0.1f;
        e.SetEnv_s(env);
        return e.GetVars_s();
    });
}
BENCHMARK(BM_SetEnv_s_GetVars_s);

} // namespace
