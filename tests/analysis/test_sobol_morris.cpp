// The global estimators on functions whose indices are known, and on a page
// output that ignores one of its parameters.
#include "AnalysisSets.h"
#include "analysis/Sensitivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace cx {
namespace {

// Ishigami: sin x1 + 7 sin^2 x2 + 0.1 x3^4 sin x1 on [-pi, pi]^3, and a
// fourth input it ignores. With V = a^2/8 + b pi^4/5 + b^2 pi^8/18 + 1/2,
// V1 = (1 + b pi^4/5)^2 / 2, V2 = a^2/8, V13 = b^2 pi^8 (1/18 - 1/50).
TFunctionFactory Ishigami()
{
    return [] {
        return [](const double* x) {
            return std::sin(x[0]) + 7 * std::sin(x[1]) * std::sin(x[1]) + 0.1 * std::pow(x[2], 4) * std::sin(x[0]);
        };
    };
}

struct Known {
    double first, total;
};

std::array<Known, 4> IshigamiIndices()
{
    const double pi = std::numbers::pi, a = 7, b = 0.1;
    const double v1 = 0.5 * std::pow(1 + b * std::pow(pi, 4) / 5, 2);
    const double v2 = a * a / 8;
    const double v13 = b * b * std::pow(pi, 8) * (1.0 / 18 - 1.0 / 50);
    const double v = v1 + v2 + v13;
    return {{{v1 / v, (v1 + v13) / v}, {v2 / v, v2 / v}, {0, v13 / v}, {0, 0}}};
}

TEST(Sobol, IshigamiIndicesAtTwoToThe14Points)
{
    const double pi = std::numbers::pi;
    const std::vector<TRange> ranges(4, TRange{-pi, pi});
    const TSobolResult r = Sobol(Ishigami(), ranges, 1 << 14, 7, test::Threads(2));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.evaluations, std::size_t(6 << 14));
    const std::array<Known, 4> known = IshigamiIndices();
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TSobolIndex& ix = r.indices[i];
        EXPECT_NEAR(ix.first, known[i].first, 0.02);
        EXPECT_NEAR(ix.total, known[i].total, 0.02);
        // The bootstrap interval is about the estimate and narrow at this N.
        EXPECT_LE(ix.firstLo, ix.first);
        EXPECT_GE(ix.firstHi, ix.first);
        EXPECT_LE(ix.totalLo, ix.total);
        EXPECT_GE(ix.totalHi, ix.total);
        EXPECT_LT(ix.firstHi - ix.firstLo, 0.05);
    }
    // The ignored input: nothing at all.
    EXPECT_NEAR(r.indices[3].first, 0, 0.01);
    EXPECT_NEAR(r.indices[3].total, 0, 0.01);
}

TEST(Sobol, PageOutputIgnoresAParameterOfAnotherPage)
{
    // The leaf's gross photosynthesis knows nothing of the canopy's
    // maintenance coefficient.
    const test::Sets s;
    const TAnalysisModel m = MakeAnalysisModel(s.In(), test::State("leaf"), 1, QStringLiteral("gross"));
    const std::vector<TParameterRange> ranges =
        DefaultRanges(m, ParameterEntries(TModel::Photosynthesis, {"Pm_ref", "th", "mu_ref"}));
    const TSobolResult r = Sobol(m, ranges, 1024, 3, test::Threads(2));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_GT(r.indices[0].total, 0.05);
    EXPECT_NEAR(r.indices[2].first, 0, 0.01);
    EXPECT_NEAR(r.indices[2].total, 0, 0.01);
}

TEST(Morris, EffectsOfKnownFunctions)
{
    // y = 3 x0 - 2 x1 + x2^2 over [0, 1], [0, 2], [0, 1], x3 ignored: a
    // linear input's effect per whole range is its slope times the range
    // at every step (sigma 0); the square's varies with where it is taken.
    const TFunctionFactory f = [] { return [](const double* x) { return 3 * x[0] - 2 * x[1] + x[2] * x[2]; }; };
    const std::vector<TRange> ranges{{0, 1}, {0, 2}, {0, 1}, {5, 6}};
    const TMorrisResult r = Morris(f, ranges, 20, 11, test::Threads(2));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.evaluations, std::size_t(100));
    struct Case {
        double mu, muStar;
        bool varies;
    };
    const Case cases[] = {{3, 3, false}, {-4, 4, false}, {1, 1, true}, {0, 0, false}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(r.indices[i].muStar, cases[i].muStar, 1e-12 + (cases[i].varies ? 0.5 : 0));
        EXPECT_NEAR(r.indices[i].mu, cases[i].mu, 1e-12 + (cases[i].varies ? 0.5 : 0));
        if (cases[i].varies)
            EXPECT_GT(r.indices[i].sigma, 0.1);
        else
            EXPECT_NEAR(r.indices[i].sigma, 0, 1e-12);
    }
}

} // namespace
} // namespace cx

namespace cx {
namespace {

TEST(Ranges, WhereTheModelHasNoValueTheRangeNarrowsAndPointsAreLeftOut)
{
    // The two parameters of the CO2 response limit each other: with fC,mx
    // at 2 the daily balance has no value for fC,2Ca at 1.2, the lower end
    // of its default range (1.5 - 20 %). The end moves up to where it has.
    const test::Sets s;
    const TAnalysisModel m = MakeAnalysisModel(s.In(), test::State("daily-carbon"), 1, QStringLiteral("dw"));
    const TCatalogEntry* ca = FindEntry("fC_2Ca");
    const TParameterRange r = DefaultRange(m, ca);
    EXPECT_DOUBLE_EQ(r.range.hi, 1.8);
    ASSERT_GT(r.range.lo, 1.2);
    TOutputFunction f(m, {ca});
    // No further than the edge and its rounding to four digits.
    const double at = r.range.lo, below = r.range.lo - 0.01;
    EXPECT_TRUE(std::isfinite(f(&at)));
    EXPECT_THROW(f(&below), std::exception);

    // Both varying over ranges that cross the limit: the analyses run on the
    // points that have values and say how many were left out.
    const std::vector<TParameterRange> wide{{ca, {1.2, 1.8}}, {FindEntry("fC_mx"), {1.6, 2.4}}, {FindEntry("Pm_ref"), {16, 24}}};
    const TMorrisResult mo = Morris(m, wide, 20, 3, test::Threads(2));
    ASSERT_TRUE(mo.ok) << mo.message.toStdString();
    EXPECT_TRUE(mo.message.contains("left out")) << mo.message.toStdString();
    const TSobolResult so = Sobol(m, wide, 256, 3, test::Threads(2));
    ASSERT_TRUE(so.ok) << so.message.toStdString();
    EXPECT_LT(so.rowsUsed, 256);
    EXPECT_GT(so.rowsUsed, 64);
    EXPECT_TRUE(so.message.contains("left out"));
}

} // namespace
} // namespace cx
