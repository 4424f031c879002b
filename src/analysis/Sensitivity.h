#pragma once
// Which parameters an output depends on, and how much.
//
// Local: the elasticity e = d ln y / d ln p at the set's values, by central
// differences. The step is 1e-3 of the value, taken between the 32-bit
// floats the model actually stores (the difference of the stored values
// divides, not the step asked for), one-sided at the end of a control's
// range. An output that does not move gets exactly 0; a parameter at 0 has
// elasticity 0 (a relative change of nothing is nothing); an output of 0 has
// none (NaN).
//
// Morris elementary effects: r trajectories of p + 1 points on a grid of 4
// levels over the unit cube of the ranges, each moving one parameter at a
// time by a jump of 2/3 of its range. The effect of parameter i is
// (y(x + D e_i) - y(x)) / D in output units per whole range; mu* is the mean
// of its absolute value (the overall influence), sigma its standard
// deviation (interaction or curvature), mu its mean.
//
// Sobol indices: the first-order index S_i = V[E(y | p_i)] / V(y) (the share
// of the output's variance due to p_i alone) and the total index
// ST_i = E[V(y | p_not i)] / V(y) (its share with all its interactions),
// from two matrices A and B of N points of a quasi-random Sobol sequence in
// 2p dimensions (A the first p coordinates, B the last p; the sequence's
// first point, the corner at 0, is left out) and the p matrices AB_i (A with
// column i from B): (p + 2) N evaluations. Estimators: S_i = mean(f(B)
// (f(AB_i) - f(A))) / V (Saltelli et al. 2010), ST_i = mean((f(A) -
// f(AB_i))^2) / 2V (Jansen 1999), V the variance of f(A) and f(B) together.
// The 95 % intervals are percentiles of the indices over bootstrap
// resamples of the N rows.
//
// Randomness (Morris' trajectories, the bootstrap) comes from a Mersenne
// twister seeded with the given seed; the evaluations run on worker threads
// and are reduced in index order: the same seed gives the same bits with any
// number of threads.

#include "analysis/AnalysisModel.h"
#include "analysis/Parallel.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace cx {

// A function of p values, and a maker of one per thread.
using TPointFunction = std::function<double(const double* x)>;
using TFunctionFactory = std::function<TPointFunction()>;

struct TRange {
    double lo = 0, hi = 0;
};

// How a global analysis runs.
struct TRunControl {
    int threads = 1;
    TAnalysisProgress progress;
    const std::atomic<bool>* cancel = nullptr;
};

// ------------------------------------------------------------ local

struct TElasticity {
    const TCatalogEntry* entry = nullptr;
    double value = 0;      // the set's value, control units
    double derivative = 0; // dy / dp, output per control unit
    double elasticity = 0; // NaN where undefined (output 0)
};

struct TLocalResult {
    double output = 0;
    std::vector<TElasticity> parameters;
};

// The elasticities of the model's output to the parameters (all of its
// model's, flags left out, when none are given). Passes on the model's
// faults.
TLocalResult Elasticities(const TAnalysisModel& model, std::vector<const TCatalogEntry*> parameters = {});

// ------------------------------------------------------------ global

struct TMorrisIndex {
    double mu = 0, muStar = 0, sigma = 0;
};

struct TMorrisResult {
    bool ok = false;
    bool cancelled = false;
    QString message;
    int r = 0;
    std::size_t evaluations = 0;
    std::vector<TMorrisIndex> indices;
};

struct TSobolIndex {
    double first = 0, firstLo = 0, firstHi = 0;
    double total = 0, totalLo = 0, totalHi = 0;
};

struct TSobolResult {
    bool ok = false;
    bool cancelled = false;
    QString message;
    int n = 0;
    // The rows of A, B and AB_i where the model had every value (n when it
    // failed nowhere).
    int rowsUsed = 0;
    std::size_t evaluations = 0;
    double mean = 0, variance = 0;
    std::vector<TSobolIndex> indices;
};

constexpr std::size_t MorrisEvaluations(int r, int p)
{
    return std::size_t(r) * std::size_t(p + 1);
}
constexpr std::size_t SobolEvaluations(int n, int p)
{
    return std::size_t(n) * std::size_t(p + 2);
}

TMorrisResult Morris(const TFunctionFactory& f, const std::vector<TRange>& ranges, int r, std::uint32_t seed,
                     const TRunControl& run = {});
TSobolResult Sobol(const TFunctionFactory& f, const std::vector<TRange>& ranges, int n, std::uint32_t seed,
                   const TRunControl& run = {}, int bootstrap = 200);

// ------------------------------------------------------------ on a page's output

struct TParameterRange {
    const TCatalogEntry* entry = nullptr;
    TRange range;
};

// The set's value +/- fraction of it, clipped to the control's range and
// narrowed at an end where the model has no value with the other parameters
// at the set's values; a parameter at 0 takes its control's whole range.
TParameterRange DefaultRange(const TAnalysisModel& model, const TCatalogEntry* entry, double fraction = 0.2);
std::vector<TParameterRange> DefaultRanges(const TAnalysisModel& model,
                                           const std::vector<const TCatalogEntry*>& entries, double fraction = 0.2);

// The model's output of the parameters' values, one copy of the set per
// thread. The model must outlive the functions.
TFunctionFactory OutputFactory(const TAnalysisModel& model, const std::vector<const TCatalogEntry*>& entries);

TMorrisResult Morris(const TAnalysisModel& model, const std::vector<TParameterRange>& ranges, int r,
                     std::uint32_t seed, const TRunControl& run = {});
TSobolResult Sobol(const TAnalysisModel& model, const std::vector<TParameterRange>& ranges, int n, std::uint32_t seed,
                   const TRunControl& run = {});

} // namespace cx
