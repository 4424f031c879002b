// Fitting parameters to measurements made from the model with known
// parameters: recovered exactly without noise, inside their 95 % intervals
// in most seeds with noise; weights, bounds, errors and reproducibility.
#include "measure/MeasureFit.h"

#include "MeasureSets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace cx {
namespace {

using test::Sets;
using test::State;

// One recovery case: page, state and variable choose the curve, params are fitted, and truth gives
// both the data and the values to recover. The n points are spread evenly over xLo..xHi, and seeds
// is how many noisy data sets the interval test fits.
struct Recovery {
    const char* name;
    const char* page;
    const char* state;
    const char* variable;
    QStringList params;
    std::vector<double> truth;
    double xLo, xHi;
    int n;
    double noise; // SD of the noise, in y units
    int seeds;    // noisy fits
};

// The same case, noise and seed always give the same points, because the generator is seeded here.
// The spacing divides by n - 1, so n must be at least 2; for example, 0..2000 with n = 30 steps by
// 2000/29 ≈ 69.
std::vector<TMeasuredPoint> Synthetic(const Sets& s, const Recovery& c, double noise, unsigned seed, bool withSd)
{
    std::vector<double> x;
    for (int i = 0; i < c.n; ++i)
        x.push_back(c.xLo + (c.xHi - c.xLo) * i / (c.n - 1));
    const std::vector<double> y = EvaluateWith(s.In(), State(c.page, c.state), 1, QString::fromLatin1(c.variable), x,
                                               c.params, c.truth);
    std::mt19937 gen(seed);
    std::normal_distribution<double> e(0.0, 1.0);
    std::vector<TMeasuredPoint> p;
    for (int i = 0; i < c.n; ++i) {
        // The third member is the point's SD. Leaving it empty keeps the point unweighted unless
        // withSd sets it to the noise SD below.
        TMeasuredPoint pt{x[std::size_t(i)], y[std::size_t(i)] + noise * e(gen), {}};
        if (withSd)
            pt.sd = noise;
        p.push_back(pt);
    }
    return p;
}

const Recovery kRecovery[] = {
    {"leaf light response", "leaf", "x=ppf", "gross",
     {"Pm_ref", "al_amb_15", "th"}, {32, 42, 0.82}, 0, 2000, 30, 0.4, 60},
    {"leaf net, four parameters", "leaf", "x=ppf net=on", "net",
     {"Pm_ref", "al_amb_15", "th", "Rd_ref"}, {28, 50, 0.6, 1.4}, 0, 2000, 30, 0.3, 60},
    {"canopy light response", "canopy", "x=ppf", "gross", {"Pm_ref", "k"}, {25, 0.6}, 0, 2000, 20, 0.5, 40},
    {"daily growth", "daily-carbon", "x=ppf", "dw", {"Pm_ref", "mu_ref"}, {30, 2.5}, 100, 1500, 12, 0.004, 12},
    {"canopy temperature", "energy-inst", "plot=temperature x=temperature", "temperature",
     {"glv", "ga_ref"}, {0.4, 2.5}, 0, 40, 15, 0.15, 40},
    {"leaf temperature response", "leaf", "x=temperature", "gross",
     {"Pm_ref", "T_Pm_opt_amb"}, {30, 24}, 2, 38, 19, 0.3, 40},
    {"daily transpiration", "energy-daily", "plot=transpiration x=wind", "transpiration",
     {"glv", "ga_ref"}, {0.4, 2.5}, 1, 10, 15, 0.05, 200},
};

// Without noise the fit must land within a relative 1e-4 of each true value.
TEST(MeasureFit, NoiseFreeDataGiveBackTheParameters)
{
    Sets s;
    for (const Recovery& c : kRecovery) {
        SCOPED_TRACE(c.name);
        const std::vector<TMeasuredPoint> pts = Synthetic(s, c, 0, 1, false);
        const TFitRequest req = MakeFitRequest(s.In(), State(c.page, c.state), 1, QString::fromLatin1(c.variable), pts,
                                               c.params);
        const TFitResult r = FitParameters(req);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_TRUE(r.converged) << r.message.toStdString();
        for (int j = 0; j < c.params.size(); ++j) {
            EXPECT_NEAR(r.parameters[j].estimate, c.truth[std::size_t(j)], 1e-4 * c.truth[std::size_t(j)])
                << c.params[j].toStdString() << " from " << r.parameters[j].initial;
            // The starting value must differ from the truth, so a pass means the solver moved to
            // the answer and did not start on it.
            EXPECT_NE(r.parameters[j].initial, c.truth[std::size_t(j)]);
        }
        EXPECT_GT(r.r2, 0.999999);
    }
}

// Coverage is pooled over every seed and parameter of a case. For leaf light response that is 60 ×
// 3 = 180 intervals, of which at least 153 must hold the truth to reach 0.85.
TEST(MeasureFit, NoisyDataHoldTheTrueValuesInTheirIntervals)
{
    Sets s;
    for (const Recovery& c : kRecovery) {
        SCOPED_TRACE(c.name);
        int inside = 0, total = 0;
        for (int seed = 1; seed <= c.seeds; ++seed) {
            // Even seeds give each point an SD, so half of the fits take the weighted path.
            const std::vector<TMeasuredPoint> pts = Synthetic(s, c, c.noise, unsigned(seed), seed % 2 == 0);
            const TFitResult r = FitParameters(
                MakeFitRequest(s.In(), State(c.page, c.state), 1, QString::fromLatin1(c.variable), pts, c.params));
            ASSERT_TRUE(r.ok) << r.message.toStdString();
            for (int j = 0; j < c.params.size(); ++j) {
                ++total;
                const double t = c.truth[std::size_t(j)];
                if (r.parameters[j].ciLow <= t && t <= r.parameters[j].ciHigh)
                    ++inside;
            }
        }
        // 95 % intervals: about 95 % of them, and well above 80 % in any run.
        EXPECT_GE(double(inside) / total, 0.85) << inside << " of " << total;
    }
}

// Estimates and errors are compared by their bytes rather than with ==, so a NaN error counts as
// equal to itself and any last-bit difference fails.
TEST(MeasureFit, SameRequestSameBits)
{
    Sets s;
    const Recovery& c = kRecovery[1];
    const TFitRequest req = MakeFitRequest(s.In(), State(c.page, c.state), 1, QStringLiteral("net"),
                                           Synthetic(s, c, c.noise, 7, true), c.params);
    const TFitResult a = FitParameters(req), b = FitParameters(req);
    ASSERT_TRUE(a.ok);
    for (int j = 0; j < a.p; ++j) {
        EXPECT_EQ(std::memcmp(&a.parameters[j].estimate, &b.parameters[j].estimate, sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(&a.parameters[j].se, &b.parameters[j].se, sizeof(double)), 0);
    }
    EXPECT_EQ(a.iterations, b.iterations);
    EXPECT_EQ(FitReportJson(a), FitReportJson(b));
}

// A common SD only scales every weight alike, so it leaves the estimates unchanged. Errors are
// allowed a relative 1e-3.
TEST(MeasureFit, WeightsChangeTheFitAsExpected)
{
    Sets s;
    const Recovery& c = kRecovery[0];
    std::vector<TMeasuredPoint> pts = Synthetic(s, c, c.noise, 3, false);
    auto fit = [&](const std::vector<TMeasuredPoint>& p) {
        return FitParameters(MakeFitRequest(s.In(), State(c.page, c.state), 1, QStringLiteral("gross"), p, c.params));
    };
    const TFitResult plain = fit(pts);
    // The same SD on every point: the same estimates and errors.
    std::vector<TMeasuredPoint> same = pts;
    for (TMeasuredPoint& p : same)
        p.sd = 2.0;
    const TFitResult uniform = fit(same);
    ASSERT_TRUE(plain.ok && uniform.ok);
    EXPECT_TRUE(uniform.weighted);
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(uniform.parameters[j].estimate, plain.parameters[j].estimate, 1e-5 * plain.parameters[j].estimate);
        EXPECT_NEAR(uniform.parameters[j].se, plain.parameters[j].se, 1e-3 * plain.parameters[j].se);
    }
    // A point moved far off with a large SD barely moves the fit; with a
    // small SD it pulls the fit towards it.
    std::vector<TMeasuredPoint> loose = same, tight = same;
    // Point 20 of 30 sits near PPF 1380 and is moved up by 8. An SD of 1000 gives it almost no
    // weight, while 0.05 makes it dominate.
    loose[20].y += 8;
    loose[20].sd = 1000;
    tight[20].y += 8;
    tight[20].sd = 0.05;
    const TFitResult l = fit(loose), t = fit(tight);
    ASSERT_TRUE(l.ok && t.ok);
    EXPECT_NEAR(l.parameters[0].estimate, plain.parameters[0].estimate, 0.01 * plain.parameters[0].estimate);
    // The tightly weighted point must keep less than half of its 8-unit shift as a residual. Its
    // pull on Pm_ref must also be at least ten times the loose point's.
    EXPECT_LT(std::fabs(t.residuals[20]), 0.5 * 8);
    EXPECT_GT(std::fabs(t.parameters[0].estimate - plain.parameters[0].estimate),
              10 * std::fabs(l.parameters[0].estimate - plain.parameters[0].estimate));
}

TEST(MeasureFit, AnEstimateThatEndsOnABoundIsFlagged)
{
    Sets s;
    // Noise and seed count are 0 because this case is fitted once without noise.
    const Recovery c{"", "leaf", "x=ppf net=on", "net", {"Pm_ref", "Rd_ref"}, {28, 0.2}, 0, 2000, 20, 0, 0};
    std::vector<TMeasuredPoint> pts = Synthetic(s, c, 0, 1, false);
    // Net photosynthesis raised by 1: the best respiration would be below 0.
    for (TMeasuredPoint& p : pts)
        p.y += 1;
    const TFitResult r = FitParameters(MakeFitRequest(s.In(), State(c.page, c.state), 1, QStringLiteral("net"), pts, c.params));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.parameters[1].atBound);
    // With Rd_ref true at 0.2, raising net by 1 calls for a respiration near 0.2 - 1 = -0.8. The
    // estimate therefore stops exactly on its lower bound of 0.
    EXPECT_EQ(r.parameters[1].estimate, 0);
    EXPECT_FALSE(r.parameters[0].atBound);
    EXPECT_TRUE(r.message.contains(QLatin1String("At a bound"))) << r.message.toStdString();
    EXPECT_TRUE(FitReportText(r).contains(QLatin1String("at bound")));
}

TEST(MeasureFit, RequestsThatCannotBeFittedSayWhy)
{
    Sets s;
    const TPageState leaf = State("leaf", "x=ppf");
    const std::vector<TMeasuredPoint> three{{100, 5, {}}, {500, 15, {}}, {1500, 25, {}}};
    struct Bad {
        const char* name;
        std::vector<TMeasuredPoint> points;
        QStringList params;
        const char* words;
    };
    // Three parameters need at least four points, so three points fail even though they equal the
    // count. Rd_ref is refused because the gross curve ignores it, and the message lists the
    // parameters it does use. SDs on only some points are also refused.
    const Bad cases[] = {
        {"fewer points than parameters", {three[0], three[1]}, {"Pm_ref", "al_amb_15", "th"}, "needs at least 4 points"},
        {"as many points as parameters", three, {"Pm_ref", "al_amb_15", "th"}, "there are 3"},
        {"a parameter the curve ignores", three, {"Rd_ref"}, "Pm_ref, al_amb_15, th"},
        {"an unknown parameter", three, {"frobnicate"}, "cannot be fitted"},
        {"no parameter", three, {}, "at least one parameter"},
        {"some SDs", {{100, 5, 0.1}, {500, 15, {}}, {1500, 25, 0.1}}, {"Pm_ref"}, "some do not"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        const TFitResult r = FitParameters(MakeFitRequest(s.In(), leaf, 1, QStringLiteral("gross"), c.points, c.params));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(QLatin1String(c.words))) << r.message.toStdString();
    }
    // Every point at one PPF: the saturated rate and the slope cannot be
    // told apart; the estimates come without standard errors and say why.
    const std::vector<TMeasuredPoint> same{{500, 15, {}}, {500, 15.2, {}}, {500, 14.9, {}}, {500, 15.1, {}}};
    // All x values are equal, so the fit still succeeds but its errors are NaN, and the message
    // explains why.
    const TFitResult r = FitParameters(MakeFitRequest(s.In(), leaf, 1, QStringLiteral("gross"), same,
                                                      {QStringLiteral("Pm_ref"), QStringLiteral("al_amb_15")}));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(std::isnan(r.parameters[0].se));
    EXPECT_TRUE(r.message.contains(QLatin1String("cannot be computed"))) << r.message.toStdString();
}

TEST(MeasureFit, CancelStopsAndChangesNothing)
{
    Sets s;
    const Recovery& c = kRecovery[0];
    int calls = 0;
    // The progress callback answers yes on its first call and no on its second, which cancels the
    // fit on the second progress report.
    const TFitResult r = FitParameters(
        MakeFitRequest(s.In(), State(c.page, c.state), 1, QStringLiteral("gross"), Synthetic(s, c, 0, 1, false), c.params),
        [&](int, double) { return ++calls < 2; });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.message.contains(QLatin1String("cancelled")));
}

// A Cancel is seen inside an evaluation of the model, between blocks of
// points, not only once an iteration (2p + 2 evaluations) is over: on a
// large table one iteration takes seconds. From then on nothing more is
// evaluated and nothing is changed.
TEST(MeasureFit, CancelIsSeenBetweenBlocksOfPoints)
{
    Sets s;
    const Recovery& c = kRecovery[0];
    Recovery large = c;
    // The points come from the same leaf light case, only with far more of them.
    large.n = 3000; // distinct x values: 47 blocks per evaluation
    const std::vector<TMeasuredPoint> points = Synthetic(s, large, 0.4, 2, false);
    struct Row {
        const char* name;
        // The cancel question counts calls across the whole fit. Since the evaluation at the
        // starting values asks 47 times, 47 + 3 lands inside the solver's first evaluation.
        int cancelAt; // the call of the cancel question answered yes
    } rows[] = {
        {"in the evaluation at the starting values", 3},
        {"in the solver's first evaluation", 47 + 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int asked = 0, iterations = 0;
        const TFitResult r = FitParameters(
            MakeFitRequest(s.In(), State(c.page, c.state), 1, QStringLiteral("gross"), points, c.params),
            [&](int, double) {
                ++iterations;
                return true;
            },
            [&] { return ++asked >= row.cancelAt; });
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.cancelled);
        // The question is asked exactly cancelAt times, so nothing asks again after the first yes.
        // A progress count of 0 shows that no iteration finished.
        EXPECT_EQ(asked, row.cancelAt);
        EXPECT_EQ(iterations, 0);
    }
}

TEST(MeasureFit, DurationsInWords)
{
    // The rows pin the rounding: under 1 s reads as under a second, 12.4 s as about 12 s, 47 s as
    // about 45 s and 89 s as about 90 s. Past that, 150 s reads as about 3 minutes, 80 minutes
    // stays in minutes, and 100 minutes becomes about 1.5 hours.
    const std::pair<double, const char*> rows[] = {
        {0, "under a second"},        {0.4, "under a second"},     {1, "about 1 s"},
        {12.4, "about 12 s"},         {47, "about 45 s"},          {89, "about 90 s"},
        {150, "about 3 minutes"},     {80 * 60, "about 80 minutes"}, {100 * 60, "about 1.5 hours"},
        {5 * 3600 + 600, "about 5 hours"},
    };
    for (const auto& [seconds, words] : rows)
        EXPECT_EQ(DurationText(seconds), QString::fromUtf8(words)) << seconds;
}

TEST(MeasureFit, AppliedEstimatesDrawWhatTheFitReported)
{
    Sets s;
    const Recovery& c = kRecovery[1];
    const TPageState st = State(c.page, c.state);
    const TFitResult r = FitParameters(
        MakeFitRequest(s.In(), st, 1, QStringLiteral("net"), Synthetic(s, c, c.noise, 5, false), c.params));
    ASSERT_TRUE(r.ok);
    Sets after;
    // The estimates go into a fresh Sets whose day[0] is read back as set 1. The test then expects
    // exact equality, for both the stored values and the redrawn curve at the fit's x.
    ASSERT_TRUE(ApplyEstimates(r, after.day[0]));
    for (int j = 0; j < r.p; ++j)
        EXPECT_EQ(ParameterValue(after.In(), 1, r.parameters[j].name), r.parameters[j].estimate);
    EXPECT_EQ(EvaluateAt(after.In(), st, 1, QStringLiteral("net"), r.x), r.fitted);
    // The energy model has none of these leaf parameters, so applying them to it is refused.
    EXPECT_FALSE(ApplyEstimates(r, after.energy[0]));
    // The report names every parameter, its interval and the statistics.
    const QString text = FitReportText(r);
    for (const char* w : {"Pm_ref", "Rd_ref", "95% interval", "RSS", "AIC", "Correlation"})
        EXPECT_TRUE(text.contains(QLatin1String(w))) << w;
}

} // namespace
} // namespace cx
