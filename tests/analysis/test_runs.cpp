// The global analyses and the band on worker threads: the same bits with
// any number of threads, and a cancel that stops them.
#include "AnalysisSets.h"
#include "analysis/Sensitivity.h"
#include "analysis/Uncertainty.h"
#include "measure/MeasureFit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace cx {
namespace {

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

struct Daily {
    test::Sets s;
    TAnalysisModel m = MakeAnalysisModel(s.In(), test::State("daily-carbon"), 1, QStringLiteral("dw"));
    std::vector<TParameterRange> ranges =
        DefaultRanges(m, ParameterEntries(TModel::Photosynthesis, {"Pm_ref", "al_amb_15", "th", "mu_ref", "Yw"}));
};

TEST(Runs, SameSeedSameBitsWhateverTheThreads)
{
    const Daily d;
    std::vector<TSobolIndex> sobol[3];
    std::vector<TMorrisIndex> morris[3];
    std::vector<double> band[3];
    const int threads[] = {1, 2, 7};
    const TParameterDistribution dist = UniformDistribution(d.ranges);
    for (int k = 0; k < 3; ++k) {
        const TRunControl run = test::Threads(threads[k]);
        const TSobolResult s = Sobol(d.m, d.ranges, 256, 5, run);
        ASSERT_TRUE(s.ok) << s.message.toStdString();
        sobol[k] = s.indices;
        const TMorrisResult mo = Morris(d.m, d.ranges, 10, 5, run);
        ASSERT_TRUE(mo.ok) << mo.message.toStdString();
        morris[k] = mo.indices;
        const TUncertaintyBand b = UncertaintyBand(d.m, QStringLiteral("dw"), SweepPoints(0, 2000, 20), dist, 64, 5, run);
        ASSERT_TRUE(b.ok) << b.message.toStdString();
        band[k] = b.lo;
        band[k].insert(band[k].end(), b.median.begin(), b.median.end());
        band[k].insert(band[k].end(), b.hi.begin(), b.hi.end());
    }
    for (int k = 1; k < 3; ++k) {
        SCOPED_TRACE(threads[k]);
        EXPECT_TRUE(SameBits(sobol[0], sobol[k]));
        EXPECT_TRUE(SameBits(morris[0], morris[k]));
        EXPECT_TRUE(SameBits(band[0], band[k]));
    }
    // A different seed draws other trajectories.
    EXPECT_FALSE(SameBits(morris[0], Morris(d.m, d.ranges, 10, 6, test::Threads(2)).indices));
}

TEST(Runs, CancelStopsWithoutResults)
{
    const Daily d;
    std::atomic<bool> cancel{true};
    const TSobolResult before = Sobol(d.m, d.ranges, 4096, 1, test::Threads(2, &cancel));
    EXPECT_TRUE(before.cancelled);
    EXPECT_FALSE(before.ok);
    EXPECT_TRUE(before.indices.empty());

    // Cancelled from the progress report while running: stops well before
    // the end.
    std::size_t seen = 0, calls = 0;
    TRunControl run = test::Threads(2);
    run.progress = [&](std::size_t done, std::size_t total) {
        seen = done;
        EXPECT_EQ(total, SobolEvaluations(4096, 5));
        return ++calls < 2;
    };
    const TSobolResult during = Sobol(d.m, d.ranges, 4096, 1, run);
    EXPECT_TRUE(during.cancelled);
    EXPECT_TRUE(during.indices.empty());
    EXPECT_LT(seen, SobolEvaluations(4096, 5));
}

TEST(Uncertainty, BandAboutTheCurve)
{
    const Daily d;
    const std::vector<TPagePoint> points = SweepPoints(0, 2000, 10);
    // Uniform over the ranges: the band holds the median, and opens where
    // there is light to use.
    const TUncertaintyBand u =
        UncertaintyBand(d.m, QStringLiteral("dw"), points, UniformDistribution(d.ranges), 200, 2, test::Threads(2));
    ASSERT_TRUE(u.ok) << u.message.toStdString();
    ASSERT_EQ(u.median.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_LE(u.lo[i], u.median[i]);
        EXPECT_LE(u.median[i], u.hi[i]);
    }
    EXPECT_GT(u.hi.back() - u.lo.back(), 0.05 * std::abs(u.base.back()));

    // A fit's estimates with no spread: every draw is the curve at the
    // estimates.
    TFitResult fit;
    fit.ok = true;
    for (const char* name : {"Pm_ref", "th"}) {
        TFitParameterResult p;
        p.name = QString::fromLatin1(name);
        p.estimate = FindEntry(name)->Shown(d.s.day[0]);
        fit.parameters << p;
    }
    fit.correlation = {{1, 0}, {0, 1}};
    const TUncertaintyBand z =
        UncertaintyBand(d.m, QStringLiteral("dw"), points, DistributionFromFit(fit), 20, 2, test::Threads(2));
    ASSERT_TRUE(z.ok) << z.message.toStdString();
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(z.lo[i], z.base[i]);
        EXPECT_EQ(z.hi[i], z.base[i]);
    }
    // With the standard errors of a fit, a band of about +/- 2 se on the
    // Pm axis where light saturates.
    fit.parameters[0].se = 0.05 * fit.parameters[0].estimate;
    const TUncertaintyBand n =
        UncertaintyBand(d.m, QStringLiteral("dw"), points, DistributionFromFit(fit), 400, 2, test::Threads(2));
    ASSERT_TRUE(n.ok);
    EXPECT_GT(n.hi.back(), n.base.back());
    EXPECT_LT(n.lo.back(), n.base.back());
}

} // namespace
} // namespace cx
