/*
 * Checks the shared numeric helpers: float and integer min/max, the non-rectangular hyperbola
 * across its curvature range, date serials and month lengths, and the guard that turns a raised
 * floating-point flag into EMathError. The tests are independent, and the hyperbola cases are
 * labelled through PrintTo.
 */
#include "model/CXnumeric.h"
#include "model/MathError.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

using namespace cx;

TEST(Numeric, MinMax)
{
    EXPECT_EQ(MaxS(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(MinS(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(MaxS(2, 3), 3.0f);
    EXPECT_EQ(MinS(2, 3), 2.0f);
    EXPECT_EQ(MaxI(-4, 7), 7);
    EXPECT_EQ(MinI(-4, 7), -4);
}

struct HyperCase {
    const char* name;
    float x, a, m, th;
    double expected;
    double tol;
};
void PrintTo(const HyperCase& c, std::ostream* os) { *os << c.name; }

class NonRectHyperbolaTest : public ::testing::TestWithParam<HyperCase> {};

TEST_P(NonRectHyperbolaTest, Value)
{
    const auto& c = GetParam();
    EXPECT_NEAR(NonRectHyperbola(c.x, c.a, c.m, c.th), c.expected, c.tol);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NonRectHyperbolaTest,
    ::testing::Values(HyperCase{"zero_driver", 0, 0.05f, 20, 0.8f, 0, 0},
                      HyperCase{"zero_driver_rect", 0, 0.05f, 20, 0, 0, 0},
                      HyperCase{"typical", 1000, 0.05f, 20, 0.8f, 17.98, 0.005},
                      HyperCase{"rectangular", 1000, 0.05f, 20, 0, 1000.0 / 70.0, 1e-4},
                      HyperCase{"blackman", 1000, 0.05f, 20, 1, 20, 1e-4},
                      HyperCase{"rect_nonpositive_sum", 10, -1, 5, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Numeric, NonRectHyperbolaRectangularFormula)
{
    const float x = 300, a = 0.04f, m = 15;
    EXPECT_FLOAT_EQ(NonRectHyperbola(x, a, m, 0), float(double(a) * x * m / (double(a) * x + m)));
}

TEST(Numeric, NonRectHyperbolaNegativeDiscriminantRaises)
{
    // θ = 2 with x = a = m = 1 gives the discriminant (1 + 1)² − 4·2·1·1·1 = −4, which must raise
    // EMathError.
    EXPECT_THROW(NonRectHyperbola(1, 1, 1, 2), EMathError);
}

TEST(Numeric, Dates)
{
    // Day 0 is 30 December 1899, so 1 January 1900 is 2. 1 March 2009 is day 31 + 28 + 1 = 60, and
    // a time of day does not change that.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(DayOfYear(EncodeDate(2009, 1, 1)), 1);
    EXPECT_EQ(DayOfYear(EncodeDate(2008, 12, 31)), 366);
    EXPECT_EQ(DayOfYear(EncodeDate(2009, 3, 1)), 60);
    EXPECT_EQ(DayOfYear(EncodeDate(2009, 3, 1) + 0.75), 60);
    int y, m, d;
    DecodeDate(EncodeDate(2024, 2, 29) + 0.5, y, m, d);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 29);
    EXPECT_THROW(EncodeDate(2009, 2, 29), std::invalid_argument);
}

TEST(Numeric, DaysInMonth)
{
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2009, 4), 30);
    EXPECT_EQ(DaysInMonth(2009, 12), 31);
}

TEST(MathErrorGuard, RaisesOnFlaggedFaultAndNotOtherwise)
{
    // volatile keeps each division happening at run time, so the flag is really raised.
    // FaultsLocally reports the inner division by zero as true and clears it, so the enclosing
    // Guarded returns normally.
    volatile double zero = 0;
    EXPECT_THROW(Guarded([&] { return 1.0 / zero; }), EMathError);
    EXPECT_THROW(Guarded([&] { return std::sqrt(zero - 1); }), EMathError);
    EXPECT_NO_THROW(Guarded([&] { return std::sqrt(zero + 4); }));
    // A fault caught locally does not reach the enclosing guard.
    EXPECT_NO_THROW(Guarded([&] {
        bool f = FaultsLocally([&] { volatile double r = 1.0 / zero; (void)r; });
        EXPECT_TRUE(f);
        return 0;
    }));
}
