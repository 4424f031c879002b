// The optimal-profile page: the protein search at every point of a sweep of
// the daily environment, drawn as the optimal profile, the daily shoot
// growth at the optimum and with the set's own profile, or the gain of
// optimising.
#include "figures/PhysOptimal.h"

#include "model/CXnumeric.h"
#include "model/CXphys_search.h"
#include "settings/CXoptions.h"
#include "settings/NumberText.h"
#include "figures/PhysFigureKit.h"
#include "figures/PhysFigures.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

namespace cx {

namespace optimal {

const QStringList& SweepNames()
{
    static const QStringList names{QStringLiteral("ppf"), QStringLiteral("t"), QStringLiteral("co2"),
                                   QStringLiteral("lai"), QStringLiteral("daylength")};
    return names;
}

QString SweepLegend(TSweep s)
{
    switch (s) {
    case TSweep::PPF:
        return physfig::kPPF;
    case TSweep::T:
        return QStringLiteral("Day and night temperature, \u00b0C");
    case TSweep::CO2:
        return physfig::kCO2;
    case TSweep::LAI:
        return physfig::kLAI;
    case TSweep::DayLength:
        return QStringLiteral("Day length, hours");
    }
    return {};
}

TRange DefaultRange(TSweep s, const TPcDay& set)
{
    switch (s) {
    case TSweep::PPF:
        return {0, 2000};
    case TSweep::T: {
        // Up to the temperature at which the leaf's Pmx falls to 0 at the
        // set's CO2, as on the daily page.
        TPcDay d = set;
        return {0, MinS(40, d.PcInst.Pleaf.Get_Tmx_Pmx(d.GetEnv().C))};
    }
    case TSweep::CO2:
        return {100, 2000};
    case TSweep::LAI:
        return {0, 10};
    case TSweep::DayLength:
        return {0, 24};
    }
    return {0, 1};
}

TRange AllowedRange(TSweep s)
{
    switch (s) {
    case TSweep::PPF:
        return {0, 5000};
    case TSweep::T:
        return {0, 50};
    case TSweep::CO2:
        return {100, 5000};
    case TSweep::LAI:
        return {0, 10};
    case TSweep::DayLength:
        return {0, 24};
    }
    return {0, 1};
}

namespace {

// Applies the swept value as the daily page does and returns the x value.
float Apply(TPcDay& d, TSweep s, float v)
{
    if (s == TSweep::LAI) {
        // The canopy keeps its LAI in whole layers: x is the LAI it took.
        d.SetLAI(v);
        return d.GetLAI();
    }
    TPhys_env e = d.GetEnv();
    float x = v;
    switch (s) {
    case TSweep::PPF:
        e.PPF = v;
        break;
    case TSweep::CO2:
        e.C = v;
        break;
    case TSweep::T:
        // Day and night together: x is their mean.
        e.T = v;
        e.Tnight = v;
        x = float((double(e.T) + double(e.Tnight)) / 2.0);
        break;
    case TSweep::DayLength:
        e.f_day = float(double(v) / 24.0);
        break;
    default:
        break;
    }
    d.SetEnv(e);
    return x;
}

// Collects the objectives of the searches on this thread while it lives.
class TObjectiveTrace {
public:
    TObjectiveTrace()
    {
        t_objectives.clear();
        search::TraceObjectives(&t_objectives);
    }
    ~TObjectiveTrace() { search::TraceObjectives(nullptr); }
    TObjectiveTrace(const TObjectiveTrace&) = delete;
    TObjectiveTrace& operator=(const TObjectiveTrace&) = delete;
    bool AnyPositive() const
    {
        return std::any_of(t_objectives.begin(), t_objectives.end(), [](float o) { return o > 0; });
    }

private:
    static inline thread_local std::vector<float> t_objectives;
};

// The search on `at` (the set with its environment as it is to be) and the
// day with the set's own profile on `own`. As the "Optimize" button, unless
// `sweep`: then the set's own profile is a candidate too.
TOptimalPoint Optimise(TPcDay at, TPcDay own, float x, bool sweep = false)
{
    TOptimalPoint p;
    p.x = x;
    {
        TObjectiveTrace trace;
        // As the "Optimize" button: the search on a copy of the set.
        at.FindBest_fp();
        p.found = trace.AnyPositive();
    }
    TPcInst_Params prof = at.PcInst.GetParams();
    TPcDay_Vars best = at.GetVars();
    const TPcDay_Vars mine = own.GetVars();
    // The search's objective: daily shoot growth for the power profile,
    // daily net photosynthesis for the exponential one.
    const auto objective = [&prof](const TPcDay_Vars& v) { return prof.fp_exp ? v.Pn_day : v.dW; };
    if (sweep && p.found && objective(mine) > objective(best)) {
        prof = own.PcInst.GetParams();
        best = mine;
        p.ownBest = true;
    }
    p.exponential = prof.fp_exp;
    p.fp_0 = prof.fp_0;
    p.fp_n = prof.fp_exp ? 1.0f : prof.fp_n;
    p.dW_opt = best.dW;
    p.dW_now = mine.dW;
    p.hasGain = p.dW_now > 0;
    if (p.hasGain)
        p.gain = float(100.0 * (double(p.dW_opt) - double(p.dW_now)) / double(p.dW_now));
    return p;
}

} // namespace

TOptimalPoint OptimalPoint(const TPcDay& set, TSweep s, float v)
{
    TPcDay own = set;
    const float x = Apply(own, s, v);
    return Optimise(own, own, x, true);
}

TOptimalPoint OptimalPointAsIs(const TPcDay& set)
{
    return Optimise(set, set, 0);
}

void TSweepProgress::Finish()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
    }
    m_ended.notify_all();
}

bool TSweepProgress::Finished() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished;
}

bool TSweepProgress::WaitFor(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_ended.wait_for(lock, std::chrono::milliseconds(std::max(0, ms)), [this] { return m_finished; });
}

int DefaultThreads()
{
    const unsigned n = std::thread::hardware_concurrency();
    return std::clamp(int(n), 1, 16);
}

TOptimalResult RunOptimalSweep(const TOptimalJob& job, int threads, TSweepProgress* progress)
{
    TOptimalResult r;
    r.sweep = job.sweep;
    r.intervals = std::max(1, job.intervals);
    r.sets = job.sets;
    const int perSet = r.intervals + 1;
    for (int set : job.sets) {
        const int k = set - 1;
        const TRange d = DefaultRange(job.sweep, job.set[k]);
        r.range[k] = {job.from.value_or(d.lo), job.to.value_or(d.hi)};
        r.points[k].resize(std::size_t(perSet));
    }

    // One task per point of each set, then the points at the sets' own
    // environments; each writes only its own slot.
    const int sweepTasks = int(job.sets.size()) * perSet;
    const int total = sweepTasks + (job.asIs ? int(job.sets.size()) : 0);
    if (progress)
        progress->total = total;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::mutex faultMutex;
    std::exception_ptr fault;

    const auto work = [&] {
        for (;;) {
            if (stop.load(std::memory_order_relaxed) || (progress && progress->cancel.load(std::memory_order_relaxed)))
                return;
            const int t = next.fetch_add(1, std::memory_order_relaxed);
            if (t >= total)
                return;
            try {
                if (t < sweepTasks) {
                    const int k = job.sets[t / perSet] - 1;
                    const int i = t % perSet;
                    const float v = SweepValue(r.range[k].lo, r.range[k].hi, i, r.intervals);
                    r.points[k][std::size_t(i)] = OptimalPoint(job.set[k], job.sweep, v);
                } else {
                    const int k = job.sets[t - sweepTasks] - 1;
                    r.asIs[k] = OptimalPointAsIs(job.set[k]);
                }
            } catch (...) {
                const std::lock_guard<std::mutex> lock(faultMutex);
                if (!fault)
                    fault = std::current_exception();
                stop = true;
                return;
            }
            if (progress)
                progress->done.fetch_add(1, std::memory_order_relaxed);
        }
    };

    const int extra = std::clamp(threads, 1, std::max(1, total)) - 1;
    std::vector<std::thread> pool;
    pool.reserve(std::size_t(extra));
    for (int n = 0; n < extra; ++n)
        pool.emplace_back(work);
    work();
    for (std::thread& th : pool)
        th.join();
    if (fault)
        std::rethrow_exception(fault);
    // Without a fault, only a cancellation leaves points out.
    r.cancelled = progress && progress->done.load() < total;
    return r;
}

TOptimalJob OptimalJobFor(const TFigureInputs& in, const TPageState& st)
{
    TOptimalJob job;
    job.sweep = TSweep(physfig::ChoiceIndex(st, "x", SweepNames()));
    job.sets = st.sets;
    for (int set : st.sets)
        job.set[set - 1] = physfig::PhysOf(in, set);
    return job;
}

float ProteinPercent(const TOptimalPoint& p)
{
    return float(double(p.fp_0) * 100.0);
}

float GrowthMol(float dW)
{
    return float(double(dW) * 1e-6);
}

namespace {

const QStringList kPlots{QStringLiteral("profile"), QStringLiteral("growth"), QStringLiteral("gain")};

// One curve of the page: its option, key, colour, y value and whether a
// point without a value (no optimum, no growth to compare with) repeats its
// right-hand neighbour.
struct TOptVar {
    const char* option;
    const char* key;
    int colour;
    float (*y)(const TOptimalPoint&);
    bool (*defined)(const TOptimalPoint&);
    const char* legend; // y legend when it is the only variable drawn
};

bool Always(const TOptimalPoint&) { return true; }
bool Found(const TOptimalPoint& p) { return p.found; }
bool HasGain(const TOptimalPoint& p) { return p.hasGain; }

const TOptVar kProfileVars[] = {
    {"fp0", "fp,0 (%)", 1, ProteinPercent, Found, "Optimal protein at top, fp,0, % mol C / mol C"},
    {"fpn", "fp,n", 2, [](const TOptimalPoint& p) { return p.fp_n; }, Found, "Optimal profile curvature, fp,n"},
};
const TOptVar kGrowthVars[] = {
    {"dwopt", "dW/dt optimal", 3, [](const TOptimalPoint& p) { return GrowthMol(p.dW_opt); }, Always,
     "Shoot growth rate at the optimum, mol / m2.d"},
    {"dwnow", "dW/dt own profile", 4, [](const TOptimalPoint& p) { return GrowthMol(p.dW_now); }, Always,
     "Shoot growth rate with the set's profile, mol / m2.d"},
};
const TOptVar kGainVar = {"", "", 5, [](const TOptimalPoint& p) { return p.gain; }, HasGain,
                          "Gain of optimising, %"};

QString Headline(const TOptimalPoint& p)
{
    QString s = QStringLiteral("fp,0 %1 %").arg(FormatByMagnitude(p.fp_0, 100).trimmed());
    s += p.exponential ? QStringLiteral(" (exponential)")
                       : QStringLiteral(", fp,n %1").arg(FormatByMagnitude(p.fp_n, 1).trimmed());
    if (p.hasGain)
        s += QStringLiteral(", gain %1 %").arg(FormatByMagnitude(p.gain, 1).trimmed());
    // "Optimize" keeps the grid's best, which can grow less than the set's
    // own profile: say so rather than let a negative gain pass unexplained.
    if (p.hasGain && p.gain < 0)
        s += p.exponential ? QStringLiteral(" (searched for net photosynthesis, not growth)")
                           : QStringLiteral(" (the set's own profile grows more)");
    return s;
}

// Points of a sweep whose gain is below 0: only the exponential profile's,
// whose search maximises net photosynthesis rather than growth.
int NegativeGains(const std::vector<TOptimalPoint>& pts)
{
    return int(std::count_if(pts.begin(), pts.end(), [](const TOptimalPoint& p) { return p.hasGain && p.gain < 0; }));
}

} // namespace

TFigure OptimalFigure(const TOptimalResult& r, const TPageState& st, const TCXoptions& options)
{
    TFigure f;
    static const char* const against[] = {"PPF", "T", "CO2", "LAI", "day length"};
    static const char* const what[] = {"Optimal protein profile", "Shoot growth rate", "Gain of optimising"};
    const int plot = physfig::ChoiceIndex(st, "plot", kPlots);
    f.title = QStringLiteral("%1 vs %2").arg(QString::fromLatin1(what[plot]), QString::fromLatin1(against[int(r.sweep)]));
    f.xLegend = SweepLegend(r.sweep);
    f.noPts = r.intervals;
    if (r.sweep == TSweep::T)
        f.xRangeMn = 40;

    QList<const TOptVar*> shown;
    if (plot == 2) {
        shown << &kGainVar;
        f.yLegend = QString::fromUtf8(kGainVar.legend);
    } else {
        for (const TOptVar& v : plot == 0 ? kProfileVars : kGrowthVars)
            if (st.On(QString::fromLatin1(v.option)))
                shown << &v;
        if (shown.size() == 1)
            f.yLegend = QString::fromUtf8(shown[0]->legend);
        else
            f.yLegend = plot == 0 ? QStringLiteral("Optimal profile: fp,0, % and fp,n")
                                  : QStringLiteral("Shoot growth rate, mol / m2.d");
    }

    TFigureCurves curves(f, options);
    for (int s = 0; s < r.sets.size(); ++s)
        for (const TOptVar* v : shown)
            curves.Add(v->colour, QString::fromUtf8(v->key), s == 0, r.sets[s]);
    const int m = int(shown.size());
    for (int s = 0; s < r.sets.size(); ++s) {
        const std::vector<TOptimalPoint>& pts = r.points[r.sets[s] - 1];
        for (int j = 0; j < m; ++j) {
            const TOptVar& var = *shown[j];
            TFigureCurve& c = curves.Curve(s * m + j + 1);
            // From the upper end down: a point without a value repeats its
            // right-hand neighbour; the last point keeps its own (0 for a gain).
            for (int i = r.intervals; i >= 0; --i) {
                const TOptimalPoint& p = pts[std::size_t(i)];
                float x = p.x;
                float y = var.y(p);
                if (!var.defined(p)) {
                    if (i < r.intervals) {
                        x = c.x[std::size_t(i) + 1];
                        y = c.y[std::size_t(i) + 1];
                    } else if (&var == &kGainVar) {
                        y = 0;
                    }
                }
                c.x[std::size_t(i)] = x;
                c.y[std::size_t(i)] = y;
            }
        }
    }
    const bool key = plot != 2 && curves.KeyRule(int(r.sets.size()));
    f.showTitle = key;
    curves.Finish(key);

    // Headline: what "Optimize" would store for each plotted set at its own
    // environment, and what it would gain.
    QStringList headline;
    for (int set : r.sets) {
        QString h = Headline(r.asIs[set - 1]);
        if (const int n = NegativeGains(r.points[set - 1]); n > 0)
            h += QStringLiteral("; gain below 0 at %1 of the sweep's points").arg(n);
        headline << h;
    }
    f.headline = JoinSetTexts(r.sets, headline);
    return f;
}

} // namespace optimal

namespace physfig {

TFigurePage OptimalProfilePage()
{
    using namespace optimal;
    return {{physpage::OptimalProfile, 1, QStringLiteral("Optimal profile"),
             {Choice("x", SweepNames(), "Sweep PPF, day and night temperature, CO2, LAI or day length"),
              Choice("plot", kPlots, "The optimal profile, the shoot growth rates or the gain of optimising"),
              Check("fp0", true, "Optimal protein at the top of the canopy"),
              Check("fpn", true, "Optimal profile curvature (1 for the exponential profile)"),
              Check("dwopt", true, "Shoot growth rate with the optimal profile"),
              Check("dwnow", true, "Shoot growth rate with the set's own profile")}},
            [](const TFigureInputs& in, const TPageState& st) {
                return OptimalFigure(RunOptimalSweep(OptimalJobFor(in, st)), st, OptionsOf(in));
            }};
}

} // namespace physfig

} // namespace cx
