#pragma once
// The optimal leaf-protein profile across environments: for each plotted
// set, one driver of the daily balance (PPF, day and night temperature, CO2,
// leaf area index or day length) is swept and at every point the protein
// search runs exactly as the "Optimize" button runs it, on a copy of the set
// with the swept value applied. The sets themselves never change.
//
// Every point starts from its own copy of the set, so the points do not
// depend on one another or on the order they are computed in: a sweep spread
// over several threads gives the same bits as one thread computing them in
// order. The page "optimal-profile" draws the sweep, chlorvex-cli's
// optimize-sweep prints it; both run RunOptimalSweep.

#include "figures/Figure.h"
#include "model/CXphys.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace cx::optimal {

// The swept driver.
enum class TSweep { PPF, T, CO2, LAI, DayLength };

// Their names on the page and the command line: ppf, t, co2, lai, daylength.
const QStringList& SweepNames();
// The x axis legend of a sweep ("PPF, µmol / m2.s", ...).
QString SweepLegend(TSweep s);

struct TRange {
    double lo = 0, hi = 0;
};

// The daily page's range of a sweep for a set: PPF 0 to 2000, temperature
// 0 to the set's maximum temperature for Pmx at its CO2 (at most 40), CO2
// 100 to 2000, LAI 0 to 10; day length 0 to 24 hours.
TRange DefaultRange(TSweep s, const TPcDay& set);
// The range the controls of the daily environment allow (PPF 0 to 5000,
// temperature 0 to 50, CO2 100 to 5000, LAI 0 to 10, day length 0 to 24 h).
TRange AllowedRange(TSweep s);

// One point of a set's sweep.
struct TOptimalPoint {
    // The swept driver as the x axis shows it: PPF (µmol / m2.s), the mean
    // of day and night temperature (°C), CO2 (µmol / mol), the LAI the
    // canopy took (whole 0.1 layers), the day length (hours).
    float x = 0;
    // The profile the search stores: protein at the top (fraction) and the
    // curvature of the power profile; an exponential profile has no
    // curvature of its own and counts as 1 (protein follows the relative
    // irradiance itself).
    float fp_0 = 0;
    float fp_n = 0;
    bool exponential = false;
    // Whether some candidate's objective (shoot growth for the power
    // profile, net photosynthesis for the exponential one) exceeded 0; when
    // none did, the search keeps the set's own profile.
    bool found = false;
    // The set's own profile did better by the search's objective than the
    // best candidate of the grid (it lies between the grid's points, or
    // beyond them): the point shows the set's own profile, which is then the
    // best profile known, and gains nothing.
    bool ownBest = false;
    // Daily shoot growth rate, µmol C / m2 ground . d, with the optimal
    // profile and with the set's own profile.
    float dW_opt = 0;
    float dW_now = 0;
    // 100 (dW_opt - dW_now) / dW_now, %; defined only while the set's own
    // profile grows (dW_now > 0).
    bool hasGain = false;
    float gain = 0;
    bool operator==(const TOptimalPoint&) const = default;
};

// The point of a set at the swept value v (PPF, temperature, CO2, LAI or
// hours of daylight): the set copied, v applied as the daily page applies
// it, the search run on one copy and the day computed on another.
//
// The search tries a grid (101 steps of fp_0 and of fp_n): a set's own
// profile between its points can grow more than the grid's best (the
// leaf's response to protein has a corner where it saturates, and the
// optimal fp_0 often sits on it). So a sweep weighs the set's own profile as
// a candidate too (TOptimalPoint::ownBest). "Optimize" itself keeps the
// grid's search (OptimalPointAsIs).
TOptimalPoint OptimalPoint(const TPcDay& set, TSweep s, float v);
// The same at the set's own environment, nothing swept: what "Optimize"
// would store for the set.
TOptimalPoint OptimalPointAsIs(const TPcDay& set);

// What a sweep computes.
struct TOptimalJob {
    TSweep sweep = TSweep::PPF;
    // Points 0..intervals, x_i = lo + i (hi - lo) / intervals.
    int intervals = 50;
    // The plotted sets in order and a copy of each (index set - 1).
    QList<int> sets{1, 2};
    TPcDay set[2];
    // The range's ends for both sets; each end not given is the set's
    // DefaultRange.
    std::optional<double> from, to;
    // Also the point at each set's own environment (the page's headline).
    bool asIs = true;
};

// Progress and cancellation of a running sweep, shared between the threads
// that compute it and the one that waits for it.
class TSweepProgress {
public:
    std::atomic<bool> cancel{false};
    std::atomic<int> done{0};
    std::atomic<int> total{0};

    // Called once by the sweep when it has ended, whichever way.
    void Finish();
    bool Finished() const;
    // Waits at most ms milliseconds for the end; true when it has ended.
    bool WaitFor(int ms);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_finished = false;
};

struct TOptimalResult {
    TSweep sweep = TSweep::PPF;
    int intervals = 50;
    QList<int> sets;
    // Per set (index set - 1): the points in order of x, the point at the
    // set's own environment.
    std::vector<TOptimalPoint> points[2];
    TOptimalPoint asIs[2];
    TRange range[2];
    // Stopped by TSweepProgress::cancel before every point was computed.
    bool cancelled = false;
};

// The threads a sweep uses by default: one per processor, at most 16.
int DefaultThreads();

// Runs the sweep. threads 1: every point on the calling thread, in order;
// more: the points shared out among that many threads (the calling thread
// one of them). The result is the same either way, to the bit. A fault of
// the model at any point stops the sweep and is thrown from here.
TOptimalResult RunOptimalSweep(const TOptimalJob& job, int threads = DefaultThreads(),
                               TSweepProgress* progress = nullptr);

// The page's job: the state's sweep and sets, copies of the inputs' sets.
TOptimalJob OptimalJobFor(const TFigureInputs& in, const TPageState& st);
// The page's figure from a finished sweep.
TFigure OptimalFigure(const TOptimalResult& r, const TPageState& st, const TCXoptions& options);

// The y value of each curve of the page at a point, in the page's units
// (fp_0 in %, fp_n, growth in mol / m2.d, gain in %), as the figure holds it.
float ProteinPercent(const TOptimalPoint& p);
float GrowthMol(float dW);

} // namespace cx::optimal
