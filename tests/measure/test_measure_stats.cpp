// The agreement statistics against a hand computation on a small table.
#include "measure/MeasureStats.h"

#include <gtest/gtest.h>

namespace cx {
namespace {

TEST(MeasureStats, HandComputedTable)
{
    // y: 1 2 3 4, model: 1.5 2 2.5 5 -> r: -0.5 0 0.5 -1
    // RSS 0.25 + 0 + 0.25 + 1 = 1.5; RMSE sqrt(1.5 / 4); bias (0.5 + 0 - 0.5 + 1) / 4 = 0.25
    // mean y 2.5, TSS 2.25 + 0.25 + 0.25 + 2.25 = 5; R^2 = 1 - 1.5 / 5 = 0.7
    std::vector<TMeasuredPoint> p{{0, 1, {}}, {1, 2, {}}, {2, 3, {}}, {3, 4, {}}};
    const std::vector<double> m{1.5, 2, 2.5, 5};
    TMeasureStats s = ComputeStats(p, m);
    EXPECT_EQ(s.n, 4);
    EXPECT_DOUBLE_EQ(s.rss, 1.5);
    EXPECT_DOUBLE_EQ(s.rmse, std::sqrt(0.375));
    EXPECT_DOUBLE_EQ(s.bias, 0.25);
    EXPECT_DOUBLE_EQ(s.r2, 0.7);
    EXPECT_FALSE(s.weighted);
    EXPECT_TRUE(std::isnan(s.weightedRss));

    // SDs 1 1 0.5 1 -> w 1 1 4 1: wRSS 0.25 + 0 + 1 + 1 = 2.25;
    // weighted mean (1 + 2 + 12 + 4) / 7 = 19/7; wTSS sum w (y - 19/7)^2
    for (std::size_t i = 0; i < 4; ++i)
        p[i].sd = i == 2 ? 0.5 : 1.0;
    s = ComputeStats(p, m);
    EXPECT_TRUE(s.weighted);
    EXPECT_DOUBLE_EQ(s.rss, 1.5); // the unweighted figures stay as they were
    EXPECT_DOUBLE_EQ(s.weightedRss, 2.25);
    const double yb = 19.0 / 7.0;
    const double wtss = (1 - yb) * (1 - yb) + (2 - yb) * (2 - yb) + 4 * (3 - yb) * (3 - yb) + (4 - yb) * (4 - yb);
    EXPECT_DOUBLE_EQ(s.weightedR2, 1.0 - 2.25 / wtss);
}

TEST(MeasureStats, DegenerateTables)
{
    EXPECT_EQ(ComputeStats({}, {}).n, 0);
    EXPECT_TRUE(std::isnan(ComputeStats({}, {}).rss));
    // All y equal: no R^2, the rest as usual.
    const TMeasureStats s = ComputeStats({{0, 2, {}}, {1, 2, {}}}, {2, 3});
    EXPECT_TRUE(std::isnan(s.r2));
    EXPECT_DOUBLE_EQ(s.rss, 1);
    EXPECT_DOUBLE_EQ(s.bias, 0.5);
    // Weighted only when every point has an SD.
    EXPECT_FALSE(ComputeStats({{0, 1, 0.1}, {1, 2, {}}}, {1, 2}).weighted);
}

} // namespace
} // namespace cx
