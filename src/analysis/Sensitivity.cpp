// Local elasticities, Morris' elementary effects and Sobol indices.
#include "analysis/Sensitivity.h"

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/sobol.hpp>
#include <boost/random/uniform_int_distribution.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace cx {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The value the model stores for a shown value: float(v / scale), shown.
double Stored(const TCatalogEntry& e, double v)
{
    return double(float(v / e.scale)) * e.scale;
}

// Evaluates f at the rows of x (p values each) into y on the run's threads;
// a point where the model fails gets NaN. False when cancelled.
bool EvaluateRows(const TFunctionFactory& f, const std::vector<double>& x, std::size_t p, std::vector<double>& y,
                  const TRunControl& run)
{
    const std::size_t n = p ? x.size() / p : 0;
    y.assign(n, kNaN);
    return ParallelFor(
        n, run.threads,
        [&]() -> TIndexWorker {
            auto fn = std::make_shared<TPointFunction>(f());
            return [&, fn](std::size_t i) {
                try {
                    y[i] = (*fn)(x.data() + i * p);
                } catch (const std::exception&) {
                    y[i] = kNaN;
                }
            };
        },
        run.progress, run.cancel);
}

// Where the model has no value (a combination of values its equations do
// not allow, such as a CO2 response whose saturated value needs a negative
// curvature) the points are left out, and said so.
QString FailureText(const std::vector<double>& y)
{
    const auto bad = std::count_if(y.begin(), y.end(), [](double v) { return !std::isfinite(v); });
    if (bad == 0)
        return {};
    return QStringLiteral("the model has no value at %1 of the %2 points; they are left out (narrow the ranges "
                          "to keep them)")
        .arg(bad)
        .arg(y.size());
}

double Percentile(std::vector<double> v, double q)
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

// ------------------------------------------------------------ local

TLocalResult Elasticities(const TAnalysisModel& model, std::vector<const TCatalogEntry*> parameters)
{
    if (parameters.empty())
        parameters = AnalysisParameters(model.Model());
    TOutputFunction f(model, parameters);
    std::vector<double> v = f.BaseValues();
    TLocalResult r;
    r.output = f(v.data());
    for (std::size_t j = 0; j < parameters.size(); ++j) {
        const TCatalogEntry& e = *parameters[j];
        const double p0 = v[j];
        // The relative step: 1e-3 keeps the truncation error (of order the
        // step squared) and the 32-bit rounding of value and output (some
        // 1e-7 of them, divided by the step) both near 1e-5 of the result.
        // A parameter at 0 steps by 1e-3 of its range.
        const double h = p0 != 0 ? 1e-3 * std::abs(p0) : 1e-3 * (e.hi - e.lo);
        double up = Stored(e, p0 + h), down = Stored(e, p0 - h);
        if (up > e.hi)
            up = p0;
        if (down < e.lo)
            down = p0;
        if (up == down) {
            up = Stored(e, p0 + h);
            down = Stored(e, p0 - h);
        }
        TElasticity el;
        el.entry = &e;
        el.value = p0;
        std::vector<double> w = v;
        w[j] = up;
        const double yUp = up == p0 ? r.output : f(w.data());
        w[j] = down;
        const double yDown = down == p0 ? r.output : f(w.data());
        el.derivative = yUp == yDown ? 0.0 : (yUp - yDown) / (up - down);
        if (el.derivative == 0 || p0 == 0)
            el.elasticity = 0;
        else
            el.elasticity = r.output == 0 ? kNaN : el.derivative * p0 / r.output;
        r.parameters.push_back(el);
    }
    return r;
}

// ------------------------------------------------------------ Morris

TMorrisResult Morris(const TFunctionFactory& f, const std::vector<TRange>& ranges, int r, std::uint32_t seed,
                     const TRunControl& run)
{
    TMorrisResult res;
    const std::size_t p = ranges.size();
    res.r = r;
    res.evaluations = MorrisEvaluations(r, int(p));
    if (p == 0 || r < 2) {
        res.message = QStringLiteral("Morris screening needs a parameter and at least 2 trajectories");
        return res;
    }
    // Four levels 0, 1/3, 2/3, 1 and a jump of 2/3: each trajectory starts
    // at level 0 or 1/3 of each parameter and jumps up, or starts 2/3
    // higher and jumps down, in a random order of the parameters.
    constexpr int kLevels = 4;
    const double delta = kLevels / (2.0 * (kLevels - 1));
    boost::random::mt19937 rng(seed);
    boost::random::uniform_int_distribution<int> level(0, kLevels / 2 - 1), coin(0, 1);
    const std::size_t rows = std::size_t(r) * (p + 1);
    std::vector<double> unit(rows * p), x(rows * p);
    // For each trajectory and step, the parameter moved and the signed jump.
    std::vector<std::size_t> moved(std::size_t(r) * p);
    std::vector<double> jump(std::size_t(r) * p);
    for (int t = 0; t < r; ++t) {
        std::vector<double> u(p);
        std::vector<double> dir(p);
        for (std::size_t i = 0; i < p; ++i) {
            const double base = level(rng) / double(kLevels - 1);
            const bool upward = coin(rng) == 1;
            dir[i] = upward ? delta : -delta;
            u[i] = upward ? base : base + delta;
        }
        std::vector<std::size_t> order(p);
        std::iota(order.begin(), order.end(), std::size_t(0));
        for (std::size_t i = p; i > 1; --i) {
            boost::random::uniform_int_distribution<std::size_t> pick(0, i - 1);
            std::swap(order[i - 1], order[pick(rng)]);
        }
        const std::size_t row0 = std::size_t(t) * (p + 1);
        std::copy(u.begin(), u.end(), unit.begin() + std::ptrdiff_t(row0 * p));
        for (std::size_t s = 0; s < p; ++s) {
            const std::size_t i = order[s];
            u[i] += dir[i];
            moved[std::size_t(t) * p + s] = i;
            jump[std::size_t(t) * p + s] = dir[i];
            std::copy(u.begin(), u.end(), unit.begin() + std::ptrdiff_t((row0 + s + 1) * p));
        }
    }
    for (std::size_t k = 0; k < rows; ++k)
        for (std::size_t i = 0; i < p; ++i)
            x[k * p + i] = ranges[i].lo + unit[k * p + i] * (ranges[i].hi - ranges[i].lo);

    std::vector<double> y;
    if (!EvaluateRows(f, x, p, y, run)) {
        res.cancelled = true;
        res.message = QStringLiteral("cancelled");
        return res;
    }
    res.message = FailureText(y);
    // An effect needs the model at both ends of its step.
    std::vector<std::vector<double>> effects(p);
    for (int t = 0; t < r; ++t) {
        const std::size_t row0 = std::size_t(t) * (p + 1);
        for (std::size_t s = 0; s < p; ++s) {
            const std::size_t i = moved[std::size_t(t) * p + s];
            const double e = (y[row0 + s + 1] - y[row0 + s]) / jump[std::size_t(t) * p + s];
            if (std::isfinite(e))
                effects[i].push_back(e);
        }
    }
    bool any = false;
    for (std::size_t i = 0; i < p; ++i) {
        TMorrisIndex m;
        const double k = double(effects[i].size());
        double sum = 0, sumAbs = 0;
        for (double e : effects[i]) {
            sum += e;
            sumAbs += std::abs(e);
        }
        m.mu = k > 0 ? sum / k : kNaN;
        m.muStar = k > 0 ? sumAbs / k : kNaN;
        double ss = 0;
        for (double e : effects[i])
            ss += (e - m.mu) * (e - m.mu);
        m.sigma = k > 1 ? std::sqrt(ss / (k - 1)) : kNaN;
        any = any || k > 0;
        res.indices.push_back(m);
    }
    if (!any) {
        res.message = QStringLiteral("the model has no value over these ranges");
        res.indices.clear();
        return res;
    }
    res.ok = true;
    return res;
}

// ------------------------------------------------------------ Sobol

namespace {

struct TSobolSums {
    double variance = 0;
    std::vector<double> first, total;
};

// The indices from the rows idx of f(A), f(B) and f(AB_i).
TSobolSums SobolIndices(const std::vector<double>& fa, const std::vector<double>& fb,
                        const std::vector<double>& fab, std::size_t n, std::size_t p,
                        const std::vector<std::size_t>* idx)
{
    const auto row = [&](std::size_t k) { return idx ? (*idx)[k] : k; };
    double mean = 0;
    for (std::size_t k = 0; k < n; ++k)
        mean += fa[row(k)] + fb[row(k)];
    mean /= double(2 * n);
    double var = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double a = fa[row(k)] - mean, b = fb[row(k)] - mean;
        var += a * a + b * b;
    }
    var /= double(2 * n - 1);
    TSobolSums s;
    s.variance = var;
    s.first.assign(p, 0);
    s.total.assign(p, 0);
    for (std::size_t i = 0; i < p; ++i) {
        double sf = 0, st = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t j = row(k);
            const double ab = fab[i * n + j];
            // f(B) about the mean: the same expectation, with far less
            // scatter when the output's mean is large beside its spread.
            sf += (fb[j] - mean) * (ab - fa[j]);
            st += (fa[j] - ab) * (fa[j] - ab);
        }
        s.first[i] = var > 0 ? sf / double(n) / var : 0;
        s.total[i] = var > 0 ? st / double(2 * n) / var : 0;
    }
    return s;
}

} // namespace

TSobolResult Sobol(const TFunctionFactory& f, const std::vector<TRange>& ranges, int n, std::uint32_t seed,
                   const TRunControl& run, int bootstrap)
{
    TSobolResult res;
    const std::size_t p = ranges.size();
    res.n = n;
    res.evaluations = SobolEvaluations(n, int(p));
    if (p == 0 || n < 2) {
        res.message = QStringLiteral("Sobol indices need a parameter and at least 2 points");
        return res;
    }
    const std::size_t N = std::size_t(n);
    // Rows: A (N), B (N), then AB_1 ... AB_p (N each).
    std::vector<double> x((p + 2) * N * p);
    boost::random::sobol qrng(2 * p);
    qrng.discard(2 * p);
    constexpr double kScale = 0x1p-64;
    std::vector<double> u(2 * p);
    for (std::size_t k = 0; k < N; ++k) {
        for (double& v : u)
            v = double(qrng()) * kScale;
        double* a = &x[k * p];
        double* b = &x[(N + k) * p];
        for (std::size_t i = 0; i < p; ++i) {
            const double w = ranges[i].hi - ranges[i].lo;
            a[i] = ranges[i].lo + u[i] * w;
            b[i] = ranges[i].lo + u[p + i] * w;
        }
        for (std::size_t i = 0; i < p; ++i) {
            double* ab = &x[((2 + i) * N + k) * p];
            std::copy(a, a + p, ab);
            ab[i] = b[i];
        }
    }
    std::vector<double> y;
    if (!EvaluateRows(f, x, p, y, run)) {
        res.cancelled = true;
        res.message = QStringLiteral("cancelled");
        return res;
    }
    res.message = FailureText(y);
    // The rows where the model has every value; the estimators run over them.
    std::vector<double> fa, fb, fab;
    std::vector<std::size_t> rowsKept;
    for (std::size_t k = 0; k < N; ++k) {
        bool whole = std::isfinite(y[k]) && std::isfinite(y[N + k]);
        for (std::size_t i = 0; i < p && whole; ++i)
            whole = std::isfinite(y[(2 + i) * N + k]);
        if (whole)
            rowsKept.push_back(k);
    }
    const std::size_t kept = rowsKept.size();
    if (kept < 2) {
        res.message = QStringLiteral("the model has no value over these ranges");
        return res;
    }
    for (std::size_t k : rowsKept) {
        fa.push_back(y[k]);
        fb.push_back(y[N + k]);
    }
    for (std::size_t i = 0; i < p; ++i)
        for (std::size_t k : rowsKept)
            fab.push_back(y[(2 + i) * N + k]);
    const TSobolSums s = SobolIndices(fa, fb, fab, kept, p, nullptr);
    double mean = 0;
    for (std::size_t k = 0; k < kept; ++k)
        mean += fa[k] + fb[k];
    res.mean = mean / double(2 * kept);
    res.variance = s.variance;

    // Bootstrap: the indices over resamples of the N rows with replacement.
    boost::random::mt19937 rng(seed);
    boost::random::uniform_int_distribution<std::size_t> pick(0, kept - 1);
    std::vector<std::vector<double>> bf(p), bt(p);
    std::vector<std::size_t> idx(kept);
    for (int b = 0; b < bootstrap; ++b) {
        for (std::size_t& k : idx)
            k = pick(rng);
        const TSobolSums sb = SobolIndices(fa, fb, fab, kept, p, &idx);
        for (std::size_t i = 0; i < p; ++i) {
            bf[i].push_back(sb.first[i]);
            bt[i].push_back(sb.total[i]);
        }
    }
    for (std::size_t i = 0; i < p; ++i) {
        TSobolIndex ix;
        ix.first = s.first[i];
        ix.total = s.total[i];
        ix.firstLo = bootstrap > 0 ? Percentile(bf[i], 0.025) : ix.first;
        ix.firstHi = bootstrap > 0 ? Percentile(bf[i], 0.975) : ix.first;
        ix.totalLo = bootstrap > 0 ? Percentile(bt[i], 0.025) : ix.total;
        ix.totalHi = bootstrap > 0 ? Percentile(bt[i], 0.975) : ix.total;
        res.indices.push_back(ix);
    }
    if (s.variance == 0)
        res.message = QStringLiteral("the output does not vary over the ranges: every index is 0");
    res.rowsUsed = int(kept);
    res.ok = true;
    return res;
}

// ------------------------------------------------------------ on a page's output

TParameterRange DefaultRange(const TAnalysisModel& model, const TCatalogEntry* entry, double fraction)
{
    TOutputFunction f(model, {entry});
    const double v = f.BaseValues()[0];
    TParameterRange r;
    r.entry = entry;
    if (v == 0) {
        r.range = {entry->lo, entry->hi};
        return r;
    }
    const double a = v * (1 - fraction), b = v * (1 + fraction);
    r.range.lo = std::clamp(std::min(a, b), entry->lo, entry->hi);
    r.range.hi = std::clamp(std::max(a, b), entry->lo, entry->hi);
    // An end where the model has no value with the other parameters at the
    // set's values (the CO2 response's two parameters limit each other) is
    // moved towards the set's value until it has one, to 1e-4 of the range.
    const auto works = [&](double x) {
        try {
            return std::isfinite(f(&x));
        } catch (const std::exception&) {
            return false;
        }
    };
    for (double* end : {&r.range.lo, &r.range.hi}) {
        if (works(*end) || !works(v))
            continue;
        double bad = *end, good = v;
        for (int k = 0; k < 14; ++k) {
            const double mid = 0.5 * (bad + good);
            (works(mid) ? good : bad) = mid;
        }
        // Four significant digits, rounded towards the set's value, read
        // better than the bisection's last step where the model takes them.
        const double unit = std::pow(10.0, std::floor(std::log10(std::abs(good))) - 3);
        const double rounded = good < v ? std::ceil(good / unit) * unit : std::floor(good / unit) * unit;
        *end = works(rounded) ? rounded : good;
    }
    return r;
}

std::vector<TParameterRange> DefaultRanges(const TAnalysisModel& model,
                                           const std::vector<const TCatalogEntry*>& entries, double fraction)
{
    std::vector<TParameterRange> r;
    for (const TCatalogEntry* e : entries)
        r.push_back(DefaultRange(model, e, fraction));
    return r;
}

TFunctionFactory OutputFactory(const TAnalysisModel& model, const std::vector<const TCatalogEntry*>& entries)
{
    return [&model, entries]() -> TPointFunction {
        auto f = std::make_shared<TOutputFunction>(model, entries);
        return [f](const double* x) { return (*f)(x); };
    };
}

namespace {

std::vector<const TCatalogEntry*> EntriesOf(const std::vector<TParameterRange>& ranges)
{
    std::vector<const TCatalogEntry*> e;
    for (const TParameterRange& r : ranges)
        e.push_back(r.entry);
    return e;
}

std::vector<TRange> RangesOf(const std::vector<TParameterRange>& ranges)
{
    std::vector<TRange> r;
    for (const TParameterRange& x : ranges)
        r.push_back(x.range);
    return r;
}

} // namespace

TMorrisResult Morris(const TAnalysisModel& model, const std::vector<TParameterRange>& ranges, int r,
                     std::uint32_t seed, const TRunControl& run)
{
    return Morris(OutputFactory(model, EntriesOf(ranges)), RangesOf(ranges), r, seed, run);
}

TSobolResult Sobol(const TAnalysisModel& model, const std::vector<TParameterRange>& ranges, int n, std::uint32_t seed,
                   const TRunControl& run)
{
    return Sobol(OutputFactory(model, EntriesOf(ranges)), RangesOf(ranges), n, seed, run);
}

} // namespace cx
