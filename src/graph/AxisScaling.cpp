/*
 * Turns the data ranges of a graph into axis limits, tick steps and label decimals, and maps
 * values to pixels. ScaleGraph drives the order of steps: FindDataRange, then widening for user
 * data, then ScaleAxis or ScaleDateAxis, then user-fixed limits, then BoundAxis, then the log
 * rescale, then origin and axis placement. ScaleAxis shifts a span into two decades by a power of
 * ten, rounds its ends outward to a step of 2, 5, 20 or 50 there, and shifts back. Log axes ignore
 * those limits and run from a power of ten below the smallest value to one above the data's
 * maximum.
 */
#include "graph/AxisScaling.h"

#include "model/CXnumeric.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace cx {

namespace {

long double Sign(long double v) { return v > 0 ? 1.0L : (v < 0 ? -1.0L : 0.0L); }

// Snaps v to a multiple of s when v / s is within 1e-4 of a whole number.
bool Snap(long double v, long double s, long double& out)
{
    const long double q = v / s;
    // Only a quotient just past a whole number, away from zero, snaps: q = 3.00005 gives 3, while
    // q = 2.99995 has frac 0.99995 and falls through to the rounding below.
    const long double frac = q - std::trunc(q);
    if (std::fabs(frac) <= 1e-4L) {
        out = s * std::nearbyint(q);
        return true;
    }
    return false;
}

} // namespace

long double RoundUpToStep(long double v, long double s)
{
    long double out;
    if (Snap(v, s, out))
        return out;
    // For v > 0 the offset is 1, so trunc gives the next multiple up, e.g. v 13, s 2 gives
    // trunc(7.5) = 7, so 14; for v < 0 the offset is 0 and trunc toward zero is already upward,
    // e.g. -13 gives -12.
    return s * std::trunc(v / s + (Sign(v) + 1) / 2);
}

long double RoundDownToStep(long double v, long double s)
{
    long double out;
    if (Snap(v, s, out))
        return out;
    // For v > 0 trunc is already downward; for v < 0 the offset of -1 makes it so, e.g. v -13, s 2
    // gives trunc(-7.5) = -7, so -14.
    return s * std::trunc(v / s + (Sign(v) - 1) / 2);
}

void ScaleAxis(float& Mn, float& Mx, float& Incr, bool& ShowAll, float RangeMn, bool ZeroOrigin, int& Prec)
{
    using LD = long double;
    ShowAll = true;
    if (ZeroOrigin && Mn > 0)
        Mn = 0;
    if (Mx <= 0)
        Mx = 0;
    // A span narrower than RangeMn is widened: data all below zero gets -RangeMn..0, a zero origin
    // gets 0..RangeMn, otherwise Mx moves up from Mn.
    if (LD(Mx) - LD(Mn) < LD(RangeMn)) {
        if (Mx <= 1e-6L && Mn < -1e-5L) {
            Mx = 0;
            Mn = -RangeMn;
        } else if (ZeroOrigin) {
            Mx = RangeMn;
        } else {
            Mx = float(LD(Mn) + LD(RangeMn));
        }
    }
    // Shift the span into the decade 10..100 (the 0.999 keeps an exact power
    // of ten, such as 0..1, in the lower decade).
    const LD R = std::max(LD(Mx) - LD(Mn), LD(RangeMn));
    const float L = float(std::log10(0.999L * R));
    int e = 0;
    // e is the floor of L, so b = 1 - e scales R to at least 10; e.g. R 150 gives L 2.18, e 2, b
    // -1, span 15.
    if (L > 0)
        e = int(std::trunc(L));
    else if (L < 0)
        e = int(std::trunc(L - 1.0f));
    const int b = 1 - e;
    const LD shift = std::pow(10.0L, LD(b));
    Mn = float(LD(Mn) * shift);
    Mx = float(LD(Mx) * shift);

    // Each bracket tests the span left by the one before, so rounding can
    // carry an axis into the next bracket.
    auto apply = [&](LD step) {
        Incr = float(step);
        Mx = float(RoundUpToStep(Mx, step));
        Mn = float(RoundDownToStep(Mn, step));
    };
    // Example of a carry: Mn 1, Mx 14.5 (d 13.5) rounds with step 2 to 0..16; d 16 then rounds
    // with step 5 to 0..20, and that span fits no later bracket.
    LD d = LD(Mx) - LD(Mn);
    if (d <= 14.000014L)
        apply(2);
    d = LD(Mx) - LD(Mn);
    if (d > 14.000014L && d <= 25.000025L)
        apply(5);
    d = LD(Mx) - LD(Mn);
    // The same step of 5 as the bracket above, but ShowAll is cleared for these wider spans.
    if (d > 25.000025L && d <= 60.00006L) {
        apply(5);
        ShowAll = false;
    }
    d = LD(Mx) - LD(Mn);
    if (d > 60.00006L && d <= 120.00012L)
        apply(20);
    d = LD(Mx) - LD(Mn);
    if (d > 120.00012L)
        apply(50);

    // Back to data units; dividing by the exact power of ten rounds once. A
    // nice limit beyond the float range (data near 3.4e38 rounded outwards)
    // stays at the largest float rather than becoming infinite.
    auto unshift = [&](float v) {
        // Both branches divide or multiply by an exact power of ten, and this also turns Incr back
        // into data units, e.g. step 5 with b -1 becomes 50.
        const LD u = b >= 0 ? LD(v) / shift : LD(v) * std::pow(10.0L, LD(-b));
        return float(std::clamp(u, LD(-FLT_MAX), LD(FLT_MAX)));
    };
    Mn = unshift(Mn);
    Mx = unshift(Mx);
    Incr = unshift(Incr);
    // Prec is b for scaled-up spans, e.g. 2 for a span of 0.5 (b 2), and 0 for any span of 10 or
    // more.
    Prec = b >= 1 ? b : 0;
}

double AddMonths(double date, int k)
{
    int y, m, d;
    DecodeDate(date, y, m, d);
    const int s = m + k;
    // A positive month sum carries whole years, e.g. November plus 3 gives s 14, one year on,
    // February; a sum of 0 or less borrows, e.g. January minus 1 gives s 0, the year before,
    // December.
    if (s > 0) {
        y += (s - 1) / 12;
        m = s % 12;
        if (m == 0)
            m = 12;
    } else {
        y += s / 12 - 1;
        m = s % 12 + 12;
    }
    // Clamp the day to the month's length in a non-leap year.
    const int len = DaysInMonth(1999, std::uint16_t(m));
    if (d > len)
        d = len;
    return EncodeDate(y, m, d);
}

void ScaleDateAxis(float& xMn, float& xMx, float& xIncr, int& xPrec, bool& DateMonthInc)
{
    int y1, m1, d1;
    DecodeDate(xMn, y1, m1, d1);
    xMn = float(EncodeDate(y1, m1, 1));
    int y2, m2, d2;
    // The end is the day after xMx, moved to the first of the next month unless it is already a
    // first; when only the month advances, d2 keeps its day, which the year count below tests.
    DecodeDate(double(xMx) + 1, y2, m2, d2);
    if (d2 > 1) {
        if (m2 == 12) {
            ++y2;
            m2 = 1;
            d2 = 1;
        } else {
            ++m2;
        }
    }
    const int M = (12 * y2 + m2) - (12 * y1 + m1);
    int Y = y2 - y1;
    if (m2 > 1 && d2 > 1)
        ++Y;
    // Fewer than 35 months get month ticks; longer spans are scaled in whole years.
    DateMonthInc = M < 35;
    if (DateMonthInc) {
        if (M <= 4)
            xIncr = 1;
        else if (M <= 8)
            xIncr = 2;
        else if (M <= 15)
            xIncr = 3;
        else if (M <= 24)
            xIncr = 6;
        else
            xIncr = 6; // 25 to 34 months: half-year steps give five or six ticks
        const int n = int(std::nearbyint(xIncr));
        // K is the month count rounded up to a multiple of the step, e.g. M 10 with step 3 gives K
        // 12.
        const int K = ((M - 1) / n + 1) * n;
        xMx = float(AddMonths(xMn, K));
        if (xMx < xMn + 1)
            xMx = xMn + 1;
    } else {
        float mn = 0, mx = float(Y);
        bool showAll;
        // The years are scaled as an ordinary axis from 0 with a minimum span of 1, and the axis
        // starts on 1 January of the first year.
        ScaleAxis(mn, mx, xIncr, showAll, 1.0f, true, xPrec);
        Y = int(std::nearbyint(mx));
        if (xIncr < 1)
            xIncr = 1;
        xMn = float(EncodeDate(y1, 1, 1));
        xMx = float(EncodeDate(y1 + Y, 1, 1));
    }
}

TDataRange FindDataRange(const TGraphData& g)
{
    // The index ranges include NoPts and MaxPoint; a date graph limits only its y points.
    int x0 = 0, x1 = g.NoPts, y0 = 0, y1 = g.NoPts;
    if (g.LimitPoints) {
        y0 = g.MinPoint;
        y1 = g.MaxPoint;
        if (!g.DateGraph) {
            x0 = g.MinPoint;
            x1 = g.MaxPoint;
        }
    }
    TDataRange r;
    // Curve 1's first point seeds both ranges, so curves are numbered from 1.
    r.xMn = r.xMx = g.x[1][x0];
    r.yMn = r.yMx = g.y[1][y0];
    for (int cn = 1; cn <= g.NoCurves; ++cn) {
        for (int i = x0; i <= x1; ++i) {
            r.xMn = std::min(r.xMn, g.x[cn][i]);
            r.xMx = std::max(r.xMx, g.x[cn][i]);
        }
        for (int i = y0; i <= y1; ++i) {
            r.yMn = std::min(r.yMn, g.y[cn][i]);
            r.yMx = std::max(r.yMx, g.y[cn][i]);
        }
    }
    return r;
}

TAxisPlaces PlaceAxes(float xOrigin, float xMn, float xMx, float yOrigin, float yMn, float yMx, bool depthGraph)
{
    TAxisPlaces p;
    // Limits are matched within 1e-4; a depth graph always has its x axis on top.
    if (std::fabs(double(yOrigin) - yMx) < 1e-4 || depthGraph)
        p.XAxisPosn = TxAxisPosn::XAxisTop;
    else if (std::fabs(double(yOrigin) - yMn) < 1e-4)
        p.XAxisPosn = TxAxisPosn::XAxisBottom;
    else
        p.XAxisPosn = TxAxisPosn::XAxisMiddle;
    if (std::fabs(double(xOrigin) - xMn) < 1e-4)
        p.YAxisPosn = TyAxisPosn::YAxisLeft;
    else if (std::fabs(double(xOrigin) - xMx) < 1e-4)
        p.YAxisPosn = TyAxisPosn::YAxisRight;
    else
        p.YAxisPosn = TyAxisPosn::YAxisMiddle;
    return p;
}

QString FormatAxisNumber(double v, int prec)
{
    if (std::fabs(v) < 1e-4)
        v = std::fabs(v);
    QString s = QString::number(v, 'f', prec > 0 ? prec : 0);
    // A value that rounds to zero is written without a sign.
    if (s.startsWith(QLatin1Char('-')) && s.mid(1).count(QLatin1Char('0')) + s.mid(1).count(QLatin1Char('.')) == s.size() - 1)
        s.remove(0, 1);
    return s;
}

namespace {

// A pixel far outside any picture stands for every farther one, so that a
// value far beyond the axes still converts to an int.
double FinePixelOf(double p)
{
    constexpr double far = 1e7;
    if (std::isnan(p))
        return 0;
    // NaN becomes pixel 0; infinities, as from a zero-width axis, clamp to ±1e7, which PixelOf can
    // convert to int.
    return std::clamp(p, -far, far);
}

int PixelOf(double p) { return int(std::nearbyint(FinePixelOf(p))); }

} // namespace

double XToPixelF(double v, float xMn, float xMx, const TPixRect& r)
{
    // Linear between the limits: v at xMn gives Left and v at xMx gives Right; the y form maps yMx
    // to Top and yMn to Bottom.
    return FinePixelOf(((v - xMn) * r.Right + r.Left * (double(xMx) - v)) / (double(xMx) - xMn));
}

double YToPixelF(double v, float yMn, float yMx, const TPixRect& r)
{
    return FinePixelOf(((double(yMx) - v) * r.Bottom + r.Top * (v - yMn)) / (double(yMx) - yMn));
}

int XToPixel(double v, float xMn, float xMx, const TPixRect& r)
{
    return PixelOf(((v - xMn) * r.Right + r.Left * (double(xMx) - v)) / (double(xMx) - xMn));
}

int YToPixel(double v, float yMn, float yMx, const TPixRect& r)
{
    return PixelOf(((double(yMx) - v) * r.Bottom + r.Top * (v - yMn)) / (double(yMx) - yMn));
}

TAxisTicks LinearAxisTicks(float Mn, float Mx, float Incr)
{
    TAxisTicks t;
    t.Last = Mn;
    const double mn = Mn, mx = Mx, incr = Incr;
    if (!std::isfinite(mn) || !std::isfinite(mx) || !(incr > 0) || !std::isfinite(incr))
        return t;
    for (int i = 0; i <= kMaxAxisTicks; ++i) {
        // Each tick is Mn plus i steps rather than a running sum, so rounding does not drift;
        // Inner gets ticks below Mx minus half a step, and Last the first one beyond that or at
        // the kMaxAxisTicks cap.
        const float v = float(mn + i * incr);
        t.Last = v;
        if (!(double(v) < mx - incr / 2) || i == kMaxAxisTicks)
            break;
        t.Inner.push_back(v);
    }
    return t;
}

void BoundAxis(float& Mn, float& Mx, float& Incr, int& Prec)
{
    auto finite = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -FLT_MAX, FLT_MAX); };
    Mn = finite(Mn);
    Mx = finite(Mx);
    const double span = double(Mx) - Mn;
    if (!(span > 0))
        return;
    // A given step is kept when it gives no more than kMaxAxisTicks ticks; otherwise NiceStep
    // replaces it.
    if (Incr > 0 && std::isfinite(Incr) && span / Incr <= kMaxAxisTicks)
        return;
    Incr = float(NiceStep(span));
    Prec = std::min(StepDecimals(Incr), 6);
}

double NiceStep(double span)
{
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    const double raw = span / 5;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / p;
    // Aims at about five steps, e.g. span 37 gives raw 7.4, mantissa 7.4, step 5; span 0.9 gives
    // raw 0.18, step 0.2.
    const double m = f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10;
    return m * p;
}

int StepDecimals(double step)
{
    if (!(step > 0) || !std::isfinite(step))
        return 0;
    // Decimals of the step written with at most six significant digits.
    for (int d = 0; d < 9; ++d) {
        const double scaled = step * std::pow(10.0, d);
        // E.g. 0.25 fails at 0 and 1 decimals and passes at 2; a step that never passes gets 9.
        if (std::fabs(scaled - std::nearbyint(scaled)) < 1e-6 * std::max(1.0, scaled))
            return d;
    }
    return 9;
}

namespace {

// Limits typed or zoomed by the user replace the nice limits of one axis.
void ApplyFixedLimits(float& Mn, float& Mx, float& Incr, int& Prec, bool& ShowAll, float fixMn, float fixMx, float fixIncr)
{
    Mn = fixMn;
    Mx = fixMx;
    const double span = double(fixMx) - fixMn;
    Incr = fixIncr > 0 ? fixIncr : float(NiceStep(span));
    // The labels also need the decimals of the first tick.
    Prec = std::max(StepDecimals(Incr), StepDecimals(std::fabs(double(Mn))));
    Prec = std::min(Prec, 6);
    ShowAll = true;
}

} // namespace

TAxisTicks LogAxisTicks(float Mn, float Mx)
{
    TAxisTicks t;
    t.Last = Mx;
    if (!(Mn > 0) || !(Mx > Mn))
        return t;
    // Inner ticks fall on each power of ten from Mn's rounded decade up to, but not including,
    // Mx's; ScaleLogAxis makes both limits exact powers.
    const int k0 = int(std::lround(std::log10(double(Mn)))), k1 = int(std::lround(std::log10(double(Mx))));
    for (int k = k0; k < k1 && int(t.Inner.size()) < kMaxAxisTicks; ++k)
        t.Inner.push_back(float(std::pow(10.0, k)));
    return t;
}

void ScaleLogAxis(float& Mn, float& Mx)
{
    // A float's decades: 1e-37 to 1e38.
    const int k0 = std::clamp(int(std::floor(std::log10(double(Mn)) + 1e-9)), -37, 37);
    // The 1e-9 slack keeps an exact power of ten as its own limit; e.g. 0.03..700 becomes
    // 0.01..1000, and at least one decade is kept.
    int k1 = std::clamp(int(std::ceil(std::log10(double(Mx)) - 1e-9)), -37, 38);
    if (k1 <= k0)
        k1 = k0 + 1;
    Mn = float(std::pow(10.0, k0));
    Mx = float(std::pow(10.0, k1));
}

QString DecadeLabel(double v)
{
    const int k = int(std::lround(std::log10(v)));
    // Decades below 1 get one decimal per decade, e.g. 0.01 gets 2; 1 and above get none.
    return FormatAxisNumber(v, std::max(0, -k));
}

namespace {

// The smallest value of a log axis's data and whether there is any.
struct TSmallest {
    // Stays at infinity, with any false, until a value that is not NaN is taken.
    double v = std::numeric_limits<double>::infinity();
    bool any = false;
    void Take(double x)
    {
        if (std::isnan(x))
            return;
        v = std::min(v, x);
        any = true;
    }
};

TSmallest SmallestOnAxis(const TGraphData& g, bool xAxis)
{
    TSmallest s;
    int i0 = 0, i1 = g.NoPts;
    if (g.LimitPoints) {
        i0 = g.MinPoint;
        i1 = g.MaxPoint;
    }
    // Indices and counts are clamped to the arrays' bounds, whatever the graph's counts say.
    i0 = std::clamp(i0, 0, MaxPointIndex);
    i1 = std::clamp(i1, 0, MaxPointIndex);
    for (int cn = 1; cn <= std::min(g.NoCurves, MaxCurves); ++cn)
        for (int i = i0; i <= i1; ++i)
            s.Take(xAxis ? g.x[cn][i] : g.y[cn][i]);
    if (g.ShowUserData && g.MeasuredUserData)
        for (int u = 1; u <= std::min(g.NoUserDataSets, MaxCurves); ++u)
            for (int p = 0; p < std::min(g.NoUserDataPts, MaxPointIndex + 1); ++p) {
                if (std::isnan(g.xUser[u][p]) || std::isnan(g.yUser[u][p]))
                    continue;
                // An error bar reaching below zero is cut at the axis.
                s.Take(xAxis ? g.xUser[u][p] : g.yUser[u][p]);
            }
    return s;
}

} // namespace

QString LogAxisRefusal(const TGraphData& g, bool xAxis)
{
    const TSmallest s = SmallestOnAxis(g, xAxis);
    // No refusal when the axis has no values at all, or its smallest value is above 0.
    if (!s.any || s.v > 0)
        return {};
    return QStringLiteral("A logarithmic %1 axis needs values above 0; the %1 values reach %2")
        .arg(xAxis ? QStringLiteral("x") : QStringLiteral("y"), FormatDataValue(float(s.v)));
}

void ScaleGraph(TGraphData& g)
{
    const TDataRange r = FindDataRange(g);
    g.xMn = r.xMn;
    g.xMx = r.xMx;
    g.yMn = r.yMn;
    g.yMx = r.yMx;
    g.xMn_old = g.xMn;
    g.xMx_old = g.xMx;
    if (g.ShowUserData) {
        for (int s = 1; s <= g.NoUserDataSets; ++s)
            for (int p = 0; p < g.NoUserDataPts; ++p) {
                const float xu = g.xUser[s][p], yu = g.yUser[s][p];
                if (g.MeasuredUserData) {
                    // Every measured point lies inside the axes, also
                    // beyond the curves' sweep.
                    if (std::isnan(xu) || std::isnan(yu))
                        continue;
                    g.xMn = std::min(g.xMn, xu);
                    g.xMx = std::max(g.xMx, xu);
                    g.yMn = std::min(g.yMn, yu);
                    g.yMx = std::max(g.yMx, yu);
                    // Error bars inside the axes as well.
                    const float sd = g.sdUser[s][p];
                    if (g.ShowErrorBars && sd > 0) {
                        g.yMn = std::min(g.yMn, yu - sd);
                        g.yMx = std::max(g.yMx, yu + sd);
                    }
                    continue;
                }
                if (g.DepthGraph) {
                    g.xMn = std::min(g.xMn, xu);
                    g.xMx = std::max(g.xMx, xu);
                }
                // For curves' user data, x widens the range only on depth graphs, and y values
                // within 1e-4 of zero do not widen it.
                if (std::fabs(yu) > 1e-4f) {
                    g.yMn = std::min(g.yMn, yu);
                    g.yMx = std::max(g.yMx, yu);
                }
            }
    }

    // The maxima before nice rounding, so a log axis ends on the decade above the data, not above
    // the rounded limit.
    const float rawXMx = g.xMx, rawYMx = g.yMx;
    if (g.DateGraph) {
        ScaleDateAxis(g.xMn, g.xMx, g.xIncr, g.xPrec, g.DateMonthInc);
    } else if (g.MonthGraph) {
        g.xMx = float(double(g.xMn) + g.NoPts);
        g.xIncr = 1;
        g.XZeroOrigin = false;
        g.ShowAllNumbers_x = true;
    } else {
        ScaleAxis(g.xMn, g.xMx, g.xIncr, g.ShowAllNumbers_x, g.XRangeMn, g.XZeroOrigin, g.xPrec);
        if (g.YearGraph) {
            if (g.xIncr <= 1)
                g.xIncr = 1;
            g.xPrec = 0;
        }
    }
    ScaleAxis(g.yMn, g.yMx, g.yIncr, g.ShowAllNumbers_y, g.YRangeMn, g.YZeroOrigin, g.yPrec);

    // Fixed limits apply only when Mx exceeds Mn, and not to date or month x axes.
    const bool fixX = g.FixedXLimits && !g.DateGraph && !g.MonthGraph && g.FixedXMx > g.FixedXMn;
    const bool fixY = g.FixedYLimits && g.FixedYMx > g.FixedYMn;
    if (fixX)
        ApplyFixedLimits(g.xMn, g.xMx, g.xIncr, g.xPrec, g.ShowAllNumbers_x, g.FixedXMn, g.FixedXMx, g.FixedXIncr);
    if (fixY)
        ApplyFixedLimits(g.yMn, g.yMx, g.yIncr, g.yPrec, g.ShowAllNumbers_y, g.FixedYMn, g.FixedYMx, g.FixedYIncr);

    if (!g.DateGraph && !g.MonthGraph)
        BoundAxis(g.xMn, g.xMx, g.xIncr, g.xPrec);
    BoundAxis(g.yMn, g.yMx, g.yIncr, g.yPrec);

    // A log axis runs from decade to decade over values above zero; its
    // other axis crosses it at its lower end.
    g.xLogScaled = g.LogX && !g.DateGraph && !g.MonthGraph && LogAxisRefusal(g, true).isEmpty();
    g.yLogScaled = g.LogY && LogAxisRefusal(g, false).isEmpty();
    // The log rescale replaces any linear or fixed limits, using the smallest positive value,
    // which LogAxisRefusal has just checked.
    if (g.xLogScaled) {
        const TSmallest s = SmallestOnAxis(g, true);
        g.xMn = float(s.v);
        g.xMx = rawXMx;
        ScaleLogAxis(g.xMn, g.xMx);
        g.xIncr = 1;
        g.ShowAllNumbers_x = true;
    }
    if (g.yLogScaled) {
        const TSmallest s = SmallestOnAxis(g, false);
        g.yMn = float(s.v);
        g.yMx = rawYMx;
        ScaleLogAxis(g.yMn, g.yMx);
        g.yIncr = 1;
        g.ShowAllNumbers_y = true;
    }

    // The origin is 0 only for a zero-origin axis that has neither fixed limits nor a log scale;
    // otherwise it is the lower limit.
    g.xOrigin = g.XZeroOrigin && !fixX && !g.xLogScaled ? 0.0f : g.xMn;
    g.yOrigin = g.YZeroOrigin && !fixY && !g.yLogScaled ? 0.0f : g.yMn;
    const TAxisPlaces p = PlaceAxes(g.xOrigin, g.xMn, g.xMx, g.yOrigin, g.yMn, g.yMx, g.DepthGraph);
    g.XAxisPosn = p.XAxisPosn;
    g.YAxisPosn = p.YAxisPosn;
    if (g.AxesAtEdges) {
        // A depth graph keeps its x axis on top, where the depth starts.
        if (!g.DepthGraph)
            g.XAxisPosn = TxAxisPosn::XAxisBottom;
        g.YAxisPosn = TyAxisPosn::YAxisLeft;
    }
}

} // namespace cx
