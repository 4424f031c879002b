// The optimal-profile sweep and its page: every point is the protein search
// run on its own copy of the set, exactly as "Optimize" runs it; threads
// change nothing, to the bit; the page draws the points with the graph
// conventions (set 2 dashed, the key rule, one group of y values at a time)
// and repeats a neighbour where a point has no value; a cancelled sweep stops.
#include "figures/PhysFigures.h"
#include "figures/PhysOptimal.h"
#include "model/CXphys.h"
#include "model/CXstream.h"
#include "settings/CXoptions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace cx {
namespace {

using namespace optimal;

std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

void ExpectSamePoint(const TOptimalPoint& a, const TOptimalPoint& b)
{
    EXPECT_EQ(Bits(a.x), Bits(b.x));
    EXPECT_EQ(Bits(a.fp_0), Bits(b.fp_0));
    EXPECT_EQ(Bits(a.fp_n), Bits(b.fp_n));
    EXPECT_EQ(Bits(a.dW_opt), Bits(b.dW_opt));
    EXPECT_EQ(Bits(a.dW_now), Bits(b.dW_now));
    EXPECT_EQ(Bits(a.gain), Bits(b.gain));
    EXPECT_EQ(a.found, b.found);
    EXPECT_EQ(a.hasGain, b.hasGain);
    EXPECT_EQ(a.exponential, b.exponential);
}

class OptimalSweep : public ::testing::Test {
protected:
    OptimalSweep()
    {
        // Set 1 as created (power profile); set 2 with the exponential
        // profile, a higher minimum protein and a warmer night.
        TPcInst_Params p = day[1].PcInst.GetParams();
        p.fp_exp = true;
        p.fp_b = 0.08f;
        day[1].PcInst.SetParams(p);
        TPhys_env e = day[1].GetEnv();
        e.Tnight = 18;
        day[1].SetEnv(e);
        in.phys[0] = &day[0];
        in.phys[1] = &day[1];
        in.options = &options;
    }

    TPageState State(const char* text) const
    {
        QString error;
        const auto s = PageStateFromText(FindFigurePage(physpage::OptimalProfile)->info, QString::fromLatin1(text), &error);
        EXPECT_TRUE(s.has_value()) << error.toStdString();
        return s.value_or(TPageState{});
    }

    TPcDay day[2];
    TCXoptions options;
    TFigureInputs in;
};

// Each point against the search run by hand on a copy of the set with the
// swept value applied, as the daily page applies it.
TEST_F(OptimalSweep, EveryPointIsTheSearchRunOnACopyOfTheSet)
{
    struct Case {
        const char* x;
        void (*apply)(TPcDay&, float);
    };
    const Case cases[] = {
        {"lai", [](TPcDay& d, float v) { d.SetLAI(v); }},
        {"co2",
         [](TPcDay& d, float v) {
             TPhys_env e = d.GetEnv();
             e.C = v;
             d.SetEnv(e);
         }},
        {"daylength",
         [](TPcDay& d, float v) {
             TPhys_env e = d.GetEnv();
             e.f_day = float(double(v) / 24.0);
             d.SetEnv(e);
         }},
    };
    for (const Case& c : cases) {
        const TPageState st = State((std::string("x=") + c.x).c_str());
        TOptimalJob job = OptimalJobFor(in, st);
        job.intervals = 10; // every tenth point of the page's range is enough here
        const TOptimalResult r = RunOptimalSweep(job, 1);
        for (int set = 1; set <= 2; ++set) {
            const TRange range = DefaultRange(job.sweep, day[set - 1]);
            ASSERT_EQ(r.points[set - 1].size(), 11u);
            for (int i = 0; i <= 10; ++i) {
                SCOPED_TRACE(std::string(c.x) + " set " + std::to_string(set) + " point " + std::to_string(i));
                const float v = float(range.lo + double(i) * (range.hi - range.lo) / 10.0);
                TPcDay own = day[set - 1];
                c.apply(own, v);
                TPcDay work = own;
                work.FindBest_fp();
                const TOptimalPoint& p = r.points[set - 1][std::size_t(i)];
                // Where the set's own profile grows more than the grid's best
                // (by the search's objective), it is the point's optimum.
                const auto objective = [](TPcDay d) {
                    const TPcDay_Vars v = d.GetVars();
                    return d.PcInst.GetParams().fp_exp ? v.Pn_day : v.dW;
                };
                EXPECT_EQ(p.ownBest, p.found && objective(own) > objective(work));
                if (p.ownBest)
                    work = own;
                const TPcInst_Params best = work.PcInst.GetParams();
                EXPECT_EQ(Bits(p.fp_0), Bits(best.fp_0));
                EXPECT_EQ(Bits(p.fp_n), Bits(best.fp_exp ? 1.0f : best.fp_n));
                EXPECT_EQ(Bits(p.dW_opt), Bits(work.GetVars().dW));
                EXPECT_EQ(Bits(p.dW_now), Bits(own.GetVars().dW));
                if (p.hasGain) {
                    EXPECT_GT(p.dW_now, 0);
                    EXPECT_EQ(Bits(p.gain), Bits(float(100.0 * (double(p.dW_opt) - double(p.dW_now)) / p.dW_now)));
                }
            }
        }
    }
    // The sets themselves keep their profiles.
    EXPECT_EQ(Bits(day[0].PcInst.GetParams().fp_0), Bits(TPcDay().PcInst.GetParams().fp_0));
}

TEST_F(OptimalSweep, ThreadsGiveTheBitsOfOneThread)
{
    for (const QString& x : SweepNames()) {
        SCOPED_TRACE(x.toStdString());
        TOptimalJob job = OptimalJobFor(in, State(("x=" + x).toLatin1().constData()));
        const TOptimalResult serial = RunOptimalSweep(job, 1);
        for (int threads : {2, 7}) {
            const TOptimalResult threaded = RunOptimalSweep(job, threads);
            EXPECT_FALSE(threaded.cancelled);
            for (int k = 0; k < 2; ++k) {
                ASSERT_EQ(threaded.points[k].size(), serial.points[k].size());
                for (std::size_t i = 0; i < serial.points[k].size(); ++i)
                    ExpectSamePoint(threaded.points[k][i], serial.points[k][i]);
                ExpectSamePoint(threaded.asIs[k], serial.asIs[k]);
            }
        }
    }
}

TEST_F(OptimalSweep, TheHeadlinePointIsWhatOptimizeStores)
{
    const TOptimalResult r = RunOptimalSweep(OptimalJobFor(in, State("x=ppf")), 2);
    // The default set: the optimum the model's tests know (i = 55, j = 26).
    EXPECT_FLOAT_EQ(r.asIs[0].fp_0, 0.2975f);
    EXPECT_FLOAT_EQ(r.asIs[0].fp_n, 5.57f);
    EXPECT_TRUE(r.asIs[0].found);
    EXPECT_GE(r.asIs[0].gain, 0);
    EXPECT_TRUE(r.asIs[1].exponential);
    EXPECT_EQ(r.asIs[1].fp_n, 1.0f);
    const TFigure f = ComputeFigure(in, State("x=ppf"));
    EXPECT_TRUE(f.headline.startsWith(QStringLiteral("Set 1: fp,0 29.8 %, fp,n 5.57, gain "))) << f.headline.toStdString();
    EXPECT_TRUE(f.headline.contains(QStringLiteral("Set 2: fp,0 "))) << f.headline.toStdString();
    EXPECT_TRUE(f.headline.contains(QStringLiteral("(exponential)")));
}

// A gain below 0 is only the exponential profile's (searched for net
// photosynthesis, not growth), and the headline counts such points.
TEST_F(OptimalSweep, ANegativeGainIsTheExponentialProfilesAndIsMarked)
{
    int negative = 0;
    for (const QString& x : SweepNames()) {
        SCOPED_TRACE(x.toStdString());
        const TPageState st = State(("plot=gain x=" + x).toLatin1().constData());
        const TOptimalResult r = RunOptimalSweep(OptimalJobFor(in, st), 2);
        const TFigure f = OptimalFigure(r, st, options);
        for (int k = 0; k < 2; ++k) {
            int n = 0;
            for (const TOptimalPoint& p : r.points[k]) {
                if (p.hasGain && p.gain < 0) {
                    EXPECT_TRUE(p.exponential) << p.x;
                    ++n;
                }
            }
            negative += n;
            const QString mark = QStringLiteral("Set %1: ").arg(k + 1);
            const QString text = f.headline.mid(f.headline.indexOf(mark)).section(QStringLiteral("Set "), 1, 1);
            EXPECT_EQ(text.contains(QStringLiteral("gain below 0 at %1 of the sweep's points").arg(n)), n > 0)
                << f.headline.toStdString();
        }
    }
    EXPECT_GT(negative, 0);
}

// The page's curves against the sweep's points, for each group of curves.
TEST_F(OptimalSweep, ThePageDrawsOneGroupWithTheGraphConventions)
{
    struct Case {
        const char* state;
        int curvesPerSet;
        bool key;
        const char* yLegend;
        std::vector<const char*> keys;
    };
    const Case cases[] = {
        {"sets=1,2", 2, true, "Optimal profile: fp,0, % and fp,n", {"fp,0 (%)", "fp,n"}},
        {"sets=1,2 fpn=off", 1, false, "Optimal protein at top, fp,0, % mol C / mol C", {"fp,0 (%)"}},
        {"sets=1 plot=growth", 2, true, "Shoot growth rate, mol / m2.d", {"dW/dt optimal", "dW/dt own profile"}},
        {"sets=1,2 plot=growth dwopt=off", 1, false, "Shoot growth rate with the set's profile, mol / m2.d",
         {"dW/dt own profile"}},
        {"sets=1,2 plot=gain", 1, false, "Gain of optimising, %", {""}},
        {"sets=2 plot=gain x=t", 1, false, "Gain of optimising, %", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const TPageState st = State(c.state);
        const TOptimalResult r = RunOptimalSweep(OptimalJobFor(in, st), 1);
        const TFigure f = OptimalFigure(r, st, options);
        // The page computes the same figure through the page list.
        TFigure page = ComputeFigure(in, st);
        EXPECT_EQ(page.pageId, physpage::OptimalProfile);
        page.pageId.clear();
        EXPECT_EQ(page, f);
        ASSERT_EQ(f.curves.size(), qsizetype(c.curvesPerSet * st.sets.size()));
        EXPECT_EQ(f.showKey, c.key);
        EXPECT_EQ(f.showTitle, c.key);
        EXPECT_EQ(f.yLegend, QString::fromUtf8(c.yLegend));
        EXPECT_EQ(f.xLegend, SweepLegend(r.sweep));
        for (qsizetype k = 0; k < f.curves.size(); ++k) {
            const TFigureCurve& curve = f.curves[k];
            const int s = int(k) / c.curvesPerSet;
            EXPECT_EQ(curve.set, st.sets[s]);
            EXPECT_EQ(curve.dashed, s == 1);
            EXPECT_EQ(curve.inKey, s == 0);
            EXPECT_EQ(curve.key, QString::fromUtf8(c.keys[std::size_t(k % c.curvesPerSet)]));
            EXPECT_EQ(curve.x.size(), 51u);
        }
    }
}

// Where the search finds no positive result (no light at the start of a
// PPF sweep, no leaves at the start of an LAI sweep) the profile repeats
// its right-hand neighbour; elsewhere the curve is the point itself.
TEST_F(OptimalSweep, PointsWithoutAnOptimumRepeatTheirNeighbour)
{
    for (const char* text : {"sets=1,2 x=ppf", "sets=1,2 x=lai", "sets=1,2 x=daylength plot=gain"}) {
        SCOPED_TRACE(text);
        const TPageState st = State(text);
        const TOptimalResult r = RunOptimalSweep(OptimalJobFor(in, st), 2);
        const TFigure f = OptimalFigure(r, st, options);
        const bool gain = st.Value("plot") == QLatin1String("gain");
        int repeated = 0;
        for (const TFigureCurve& c : f.curves) {
            const std::vector<TOptimalPoint>& pts = r.points[c.set - 1];
            EXPECT_FALSE(gain ? pts[0].hasGain : pts[0].found);
            for (int i = 50; i >= 0; --i) {
                const TOptimalPoint& p = pts[std::size_t(i)];
                if (gain ? p.hasGain : p.found) {
                    EXPECT_EQ(Bits(c.x[std::size_t(i)]), Bits(p.x));
                    const float y = gain ? p.gain : c.key == QLatin1String("fp,n") ? p.fp_n : ProteinPercent(p);
                    EXPECT_EQ(Bits(c.y[std::size_t(i)]), Bits(y)) << i;
                } else if (i < 50) {
                    EXPECT_EQ(Bits(c.x[std::size_t(i)]), Bits(c.x[std::size_t(i) + 1]));
                    EXPECT_EQ(Bits(c.y[std::size_t(i)]), Bits(c.y[std::size_t(i) + 1]));
                    ++repeated;
                }
            }
        }
        EXPECT_GT(repeated, 0);
    }
}

TEST_F(OptimalSweep, ACancelledSweepStopsAndSaysSo)
{
    TSweepProgress progress;
    progress.cancel = true;
    const TOptimalResult r = RunOptimalSweep(OptimalJobFor(in, State("x=lai")), 2, &progress);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(progress.done.load(), 0);
    EXPECT_EQ(progress.total.load(), 2 * 51 + 2);

    TSweepProgress whole;
    EXPECT_FALSE(RunOptimalSweep(OptimalJobFor(in, State("x=lai sets=1")), 2, &whole).cancelled);
    EXPECT_EQ(whole.done.load(), 51 + 1);
}

TEST_F(OptimalSweep, AFaultOfTheModelReachesTheCaller)
{
    // A zero wall growth efficiency divides by zero in the growth efficiency.
    TPcDay_Params p = day[0].GetParams();
    p.Yw = 0;
    day[0].SetParams(p);
    EXPECT_ANY_THROW(RunOptimalSweep(OptimalJobFor(in, State("x=ppf sets=1")), 2));
}

} // namespace
} // namespace cx
