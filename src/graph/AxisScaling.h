#pragma once
// Axis scaling of the graph: from raw data to "nice" axis limits, tick
// increments and label decimals, calendar axes, axis positions and the
// mapping of data values to pixels. Pure functions over plain values.

#include "graph/GraphData.h"

#include <QString>
#include <vector>

namespace cx {

// s * round(v / s) when v / s lies within 1e-4 of a whole number; otherwise
// the next multiple of s above (RoundUp) or below (RoundDown) v.
long double RoundUpToStep(long double v, long double s);
long double RoundDownToStep(long double v, long double s);

// Widens Mn..Mx to nice limits on a 1-2-5 style grid; Incr is the tick step,
// Prec the decimals of the labels and ShowAll false when only every other
// tick is to be labelled. The span is at least RangeMn; an axis never ends
// below zero.
void ScaleAxis(float& Mn, float& Mx, float& Incr, bool& ShowAll, float RangeMn, bool ZeroOrigin, int& Prec);

// Calendar axis over day numbers xMn..xMx: starts on the first of a month and
// steps in whole months (under 35 months) or whole years. prevIncr is the
// step used when the month count has no step of its own (25 to 34 months).
void ScaleDateAxis(float& xMn, float& xMx, float& xIncr, int& xPrec, bool& DateMonthInc);

// The date k months on, the day kept but clamped to the month's length in a
// non-leap year.
double AddMonths(double date, int k);

struct TDataRange {
    float xMn = 0, xMx = 0, yMn = 0, yMx = 0;
};
// Range of the curves (and of the user data when shown) over the point window.
TDataRange FindDataRange(const TGraphData& g);

struct TAxisPlaces {
    TxAxisPosn XAxisPosn;
    TyAxisPosn YAxisPosn;
};
TAxisPlaces PlaceAxes(float xOrigin, float xMn, float xMx, float yOrigin, float yMn, float yMx, bool depthGraph);

// Fixed-point text with prec decimals and a point as separator; values within
// 1e-4 of zero are written without a sign.
QString FormatAxisNumber(double v, int prec);

// Pixel of a data value: Mn maps to the rectangle's left (bottom), Mx to its
// right (top); values outside the range map outside, nothing is clipped.
int XToPixel(double v, float xMn, float xMx, const TPixRect& r);
int YToPixel(double v, float yMn, float yMx, const TPixRect& r);
// The same position before it is rounded to a whole pixel (XToPixel is its
// nearest pixel): where a curve lies on a canvas finer than the layout.
double XToPixelF(double v, float xMn, float xMx, const TPixRect& r);
double YToPixelF(double v, float yMn, float yMx, const TPixRect& r);

// A tick step on the 1-2-5 grid giving about five steps over span (> 0),
// and the decimals its labels need.
double NiceStep(double span);
int StepDecimals(double step);

// The most ticks one linear axis carries. Limits near the float range or a
// tiny typed step would otherwise ask for more ticks than there are pixels
// (or a float sum that no longer grows): the step is widened to a 1-2-5 step
// for the span before that, and the tick walk stops there in any case.
inline constexpr int kMaxAxisTicks = 1000;

// The ticks of a linear axis from Mn by Incr: the values below the last tick
// (each computed from its index, Mn + i * Incr in double, so the walk always
// advances) and the last tick's value, which stands at Mx. At most
// kMaxAxisTicks values; only Mn when the step or limits are not usable.
struct TAxisTicks {
    std::vector<float> Inner;
    float Last = 0;
};
TAxisTicks LinearAxisTicks(float Mn, float Mx, float Incr);

// Decade ticks of a logarithmic axis from Mn to Mx (powers of ten): the
// decades below Mx and Mx itself as the last.
TAxisTicks LogAxisTicks(float Mn, float Mx);
// The powers of ten around Mn..Mx (both above zero): Mn down to its decade,
// Mx up to its decade, at least one decade apart.
void ScaleLogAxis(float& Mn, float& Mx);
// The number of a decade tick with the decimals it needs (0.01, 0.1, 1, 10).
QString DecadeLabel(double v);
// Why a logarithmic axis cannot show the graph's values ("x" or "y"): the
// smallest value when one is at or below zero (curves over the point window
// and measured points with their error bars); empty when it can.
QString LogAxisRefusal(const TGraphData& g, bool xAxis);


// Keeps an axis drawable: limits inside the finite float range, and a step
// that is positive, finite and gives at most kMaxAxisTicks ticks over the
// span (otherwise a 1-2-5 step for the span with its decimals).
void BoundAxis(float& Mn, float& Mx, float& Incr, int& Prec);

// The numeric steps before a drawing: data range, x and y scaling, origins and
// axis positions, written into the graph's scaled and working fields
// (everything except YNumbersWidth, which needs a font).
void ScaleGraph(TGraphData& g);

} // namespace cx
