// Axis scaling: nice limits, increments, precision, calendar axes and the
// value-to-pixel mapping.
#include "graph/AxisScaling.h"
#include "model/CXnumeric.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace cx;

namespace {

// One table row: the data limits mn and mx, the rangeMn and zeroOrigin arguments, and the limits,
// increment, precision and show-all flag that ScaleAxis must produce.
struct ScaleCase {
    const char* name;
    float mn, mx, rangeMn;
    bool zeroOrigin;
    float wantMn, wantMx, wantIncr;
    int wantPrec;
    bool wantShowAll;
};
// Lets gtest print a row by its name alone.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class ScaleAxisTable : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleAxisTable, GivesNiceLimits)
{
    const ScaleCase& c = GetParam();
    float mn = c.mn, mx = c.mx, incr = -1;
    bool showAll = false;
    int prec = -1;
    ScaleAxis(mn, mx, incr, showAll, c.rangeMn, c.zeroOrigin, prec);
    EXPECT_FLOAT_EQ(mn, c.wantMn);
    EXPECT_FLOAT_EQ(mx, c.wantMx);
    EXPECT_FLOAT_EQ(incr, c.wantIncr);
    EXPECT_EQ(prec, c.wantPrec);
    EXPECT_EQ(showAll, c.wantShowAll);
}

// Each row's name becomes its test name, so names must be unique and form valid identifiers. For
// example, 0 to 7.3 with zero origin becomes 0 to 8 in steps of 2 with one decimal, and flat data
// at 3 opens to 0 to 3 in steps of 0.5.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScaleAxisTable,
    ::testing::Values(ScaleCase{"Zero_50_alternating", 0, 50, 0.1f, true, 0, 50, 5, 0, false},
                      ScaleCase{"Zero_1", 0, 1, 0.1f, true, 0, 1, 0.2f, 2, true},
                      ScaleCase{"Zero_0_9", 0, 0.9f, 0.1f, true, 0, 1, 0.2f, 2, true},
                      ScaleCase{"Zero_7_3", 0, 7.3f, 0.1f, true, 0, 8, 2, 1, true},
                      ScaleCase{"Zero_12", 0, 12, 0.1f, true, 0, 12, 2, 0, true},
                      ScaleCase{"Zero_13_5", 0, 13.5f, 0.1f, true, 0, 14, 2, 0, true},
                      ScaleCase{"TwoStepThenFiveStep", 3, 16.5f, 0.1f, false, 0, 20, 5, 0, true},
                      ScaleCase{"AllNegative", -5, 0, 0.1f, true, -5, 0, 0.5f, 1, false},
                      ScaleCase{"FlatPositive", 3, 3, 0.1f, true, 0, 3, 0.5f, 1, false},
                      ScaleCase{"AllZeroZeroOrigin", 0, 0, 0.1f, true, 0, 0.1f, 0.02f, 3, true},
                      ScaleCase{"AllZero", 0, 0, 0.1f, false, 0, 0.1f, 0.02f, 3, true},
                      ScaleCase{"SmallNegative", -0.02f, 0, 0.1f, true, -0.1f, 0, 0.02f, 3, true},
                      ScaleCase{"DaysOfYear", 0, 365, 0.1f, false, 0, 400, 50, 0, false},
                      ScaleCase{"RangeMnWidens", 17, 23, 3, false, 17, 23, 0.5f, 1, false},
                      ScaleCase{"LargeRangeMn", 0, 1500, 1200, true, 0, 1500, 500, 0, true},
                      ScaleCase{"FiveStepThenTwentyStep", -1, 58, 0.1f, false, -20, 60, 20, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScaleAxis, AllNegativeDataEndAtExactlyZero)
{
    // mx = lo / 3 is also negative, so all data lie below zero across several magnitudes. The top
    // limit must be +0, not -0, and the bottom limit must reach lo.
    for (float lo : {-0.37f, -5.0f, -123.4f, -0.004f}) {
        float mn = lo, mx = lo / 3, incr;
        bool showAll;
        int prec;
        ScaleAxis(mn, mx, incr, showAll, 0.1f, false, prec);
        EXPECT_EQ(mx, 0.0f) << lo;
        EXPECT_FALSE(std::signbit(mx)) << lo;
        EXPECT_LE(mn, lo) << lo;
    }
}

TEST(RoundToStep, SnapsAHairBeyondAMultipleAndRoundsOtherwise)
{
    // A value just above a multiple snaps back to it (10.00001 to 10), while 10.5 rounds up to 12.
    // Rounding down does not snap upward: 9.99999 goes to 8.
    EXPECT_DOUBLE_EQ(double(RoundUpToStep(10.00001L, 2)), 10);
    EXPECT_DOUBLE_EQ(double(RoundUpToStep(10.5L, 2)), 12);
    EXPECT_DOUBLE_EQ(double(RoundUpToStep(-10.5L, 2)), -10);
    EXPECT_DOUBLE_EQ(double(RoundDownToStep(-10.5L, 2)), -12);
    EXPECT_DOUBLE_EQ(double(RoundDownToStep(9.99999L, 2)), 8);
    EXPECT_DOUBLE_EQ(double(RoundUpToStep(9.99999L, 2)), 10);
    EXPECT_DOUBLE_EQ(double(RoundDownToStep(0.0L, 5)), 0);
}

TEST(ScaleDateAxis, OneYearOfDaysStepsByQuarters)
{
    // One year of days, as date serials, widens to the first day of the next year and steps by 3
    // months, with monthInc set.
    float mn = float(EncodeDate(1996, 1, 1)), mx = float(EncodeDate(1996, 12, 31)), incr = 0;
    int prec = 0;
    bool monthInc = false;
    ScaleDateAxis(mn, mx, incr, prec, monthInc);
    EXPECT_TRUE(monthInc);
    EXPECT_EQ(mn, float(EncodeDate(1996, 1, 1)));
    EXPECT_EQ(mx, float(EncodeDate(1997, 1, 1)));
    EXPECT_EQ(incr, 3.0f);
}

TEST(ScaleDateAxis, LongRangesStepByYears)
{
    // Nine years and more step by 2 whole years from January 1 and clear monthInc, even though it
    // starts out true.
    float mn = float(EncodeDate(1990, 3, 5)), mx = float(EncodeDate(1999, 6, 1)), incr = 0;
    int prec = 0;
    bool monthInc = true;
    ScaleDateAxis(mn, mx, incr, prec, monthInc);
    EXPECT_FALSE(monthInc);
    EXPECT_EQ(mn, float(EncodeDate(1990, 1, 1)));
    EXPECT_EQ(mx, float(EncodeDate(2000, 1, 1)));
    EXPECT_EQ(incr, 2.0f);
}

TEST(AddMonths, CarriesYearsAndClampsTheDay)
{
    EXPECT_EQ(AddMonths(EncodeDate(1996, 1, 31), 1), EncodeDate(1996, 2, 28));
    // Months carry into the year in both directions: November plus 2 gives January 1997, and March
    // 1996 minus 14 gives January 1995.
    EXPECT_EQ(AddMonths(EncodeDate(1996, 11, 15), 2), EncodeDate(1997, 1, 15));
    EXPECT_EQ(AddMonths(EncodeDate(1996, 12, 1), 12), EncodeDate(1997, 12, 1));
    EXPECT_EQ(AddMonths(EncodeDate(1996, 3, 1), -3), EncodeDate(1995, 12, 1));
    EXPECT_EQ(AddMonths(EncodeDate(1996, 3, 1), -14), EncodeDate(1995, 1, 1));
}

TEST(FormatAxisNumber, FixedDecimalsAndNoNegativeZero)
{
    // The precision is a fixed number of decimals. A tiny negative value prints without a minus
    // sign ("0.00"), and a precision of -1 prints the value with no decimals ("1500").
    EXPECT_EQ(FormatAxisNumber(0, 0), "0");
    EXPECT_EQ(FormatAxisNumber(12.5, 1), "12.5");
    EXPECT_EQ(FormatAxisNumber(0.02, 3), "0.020");
    EXPECT_EQ(FormatAxisNumber(-0.00001, 2), "0.00");
    EXPECT_EQ(FormatAxisNumber(-20, 0), "-20");
    EXPECT_EQ(FormatAxisNumber(1500, -1), "1500");
}

TEST(PixelMapping, EndsOfTheAxesMapToTheRectangle)
{
    // Judged by the results, the fields run left, top, right, bottom. x has 300 px per 50 units,
    // so 60 maps 10 units past the edge to 400. y has 260 px per 50 units, so -10 maps 52 px below
    // 290, to 342.
    const TPixRect r{40, 30, 340, 290};
    EXPECT_EQ(XToPixel(0, 0, 50, r), 40);
    EXPECT_EQ(XToPixel(50, 0, 50, r), 340);
    EXPECT_EQ(XToPixel(25, 0, 50, r), 190);
    EXPECT_EQ(XToPixel(60, 0, 50, r), 400);
    EXPECT_EQ(YToPixel(0, 0, 50, r), 290);
    EXPECT_EQ(YToPixel(50, 0, 50, r), 30);
    EXPECT_EQ(YToPixel(-10, 0, 50, r), 342);
}

TEST(PlaceAxes, FollowsTheOrigins)
{
    // Ranges that start at zero put the axes at the bottom and left, ranges that span zero put
    // them in the middle, and ranges that end at zero put them at the top and right. The final
    // true argument alone moves the X axis to the top.
    auto p = PlaceAxes(0, 0, 50, 0, 0, 40, false);
    EXPECT_EQ(p.XAxisPosn, TxAxisPosn::XAxisBottom);
    EXPECT_EQ(p.YAxisPosn, TyAxisPosn::YAxisLeft);
    p = PlaceAxes(0, -10, 40, 0, -200, 200, false);
    EXPECT_EQ(p.XAxisPosn, TxAxisPosn::XAxisMiddle);
    EXPECT_EQ(p.YAxisPosn, TyAxisPosn::YAxisMiddle);
    p = PlaceAxes(0, -10, 0, 0, -50, 0, false);
    EXPECT_EQ(p.XAxisPosn, TxAxisPosn::XAxisTop);
    EXPECT_EQ(p.YAxisPosn, TyAxisPosn::YAxisRight);
    EXPECT_EQ(PlaceAxes(0, 0, 1, 0, 0, 1, true).XAxisPosn, TxAxisPosn::XAxisTop);
}

TEST(FindDataRange, UsesThePointWindowAndShownUserData)
{
    // NoPts = 4 covers indices 0 to 4, so all five points of curve 1 count.
    TGraphData g;
    g.NoCurves = 1;
    g.NoPts = 4;
    const float xs[] = {1, 2, 3, 4, 5}, ys[] = {-1, 7, 3, 9, 2};
    for (int i = 0; i < 5; ++i) {
        g.x[1][i] = xs[i];
        g.y[1][i] = ys[i];
    }
    TDataRange r = FindDataRange(g);
    EXPECT_EQ(r.xMn, 1);
    EXPECT_EQ(r.xMx, 5);
    EXPECT_EQ(r.yMn, -1);
    EXPECT_EQ(r.yMx, 9);
    g.LimitPoints = true;
    // The window MinPoint 1 to MaxPoint 2 keeps indices 1 and 2 only: x from 2 to 3 and y from 7
    // to 3.
    g.MinPoint = 1;
    g.MaxPoint = 2;
    r = FindDataRange(g);
    EXPECT_EQ(r.xMn, 2);
    EXPECT_EQ(r.xMx, 3);
    EXPECT_EQ(r.yMn, 3);
    EXPECT_EQ(r.yMx, 7);

    g.LimitPoints = false;
    g.ShowUserData = true;
    g.NoUserDataPts = 2;
    g.yUser[1][0] = 20;
    g.yUser[1][1] = 0.00001f; // missing point
    // User data at 20 raises the top limit to 20. The point at 0.00001 counts as missing, and the
    // curve's -1 rounds down to -5.
    ScaleGraph(g);
    EXPECT_FLOAT_EQ(g.yMx, 20);
    EXPECT_FLOAT_EQ(g.yMn, -5);
}

} // namespace
