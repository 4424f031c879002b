#pragma once
// The drawing steps of a graph, written once against TGraphCanvas, so that the
// screen picture, the clipboard copy and any test canvas see the same
// geometry. Text measures: wM/hM of "M", wN/hN of "5" in the named font;
// halving and quartering of integers truncate toward zero.

#include "graph/GraphCanvas.h"
#include "graph/GraphData.h"

#include <QString>

namespace cx {

// Everything a drawing does, in order: border colour for the device, the key
// count, background and frame, scaling, layout, axes, legend, curves or bars,
// user data, key and title. grDevice 0 draws for the screen, 1 for a copy
// (clipboard or file). BorderColor is restored on every exit path.
void RenderGraph(TGraphData& g, TGraphCanvas& c, int W, int H, int grDevice);

void BeginCanvas(const TGraphData& g, TGraphCanvas& c, int W, int H);
void LayoutGraph(TGraphData& g, TGraphCanvas& c, int W, int H);
void DrawXAxis(TGraphData& g, TGraphCanvas& c, int W, int H);
void DrawDateXAxis(TGraphData& g, TGraphCanvas& c, int W, int H);
void DrawYAxis(TGraphData& g, TGraphCanvas& c);
void DrawYLegend(TGraphData& g, TGraphCanvas& c);
void DrawCurves(TGraphData& g, TGraphCanvas& c);
void DrawBars(TGraphData& g, TGraphCanvas& c);
void DrawUserData(TGraphData& g, TGraphCanvas& c);
void DrawKey(TGraphData& g, TGraphCanvas& c);
void DrawTitle(TGraphData& g, TGraphCanvas& c, int W);

// The dash walk of a dashed curve over pixel points: dashes of 10 pixels and
// gaps of 2 * lineWidth + 4, measured along the path so that the pattern runs
// on across points whatever their spacing.
void DrawDashedPolyline(TGraphCanvas& c, const std::vector<TPixPoint>& pts, int lineWidth);

// The on and off lengths, in pixels, of a line type at a line width: empty
// for a solid line; Dashed is the dash walk above (10 on, 2 * lineWidth + 4
// off). The gaps grow with the width so that a thick line keeps its pattern.
std::vector<int> LinePattern(TLineType type, int lineWidth);

// The walk of any pattern of on and off lengths over pixel points, measured
// along the path; a solid line for an empty pattern.
void DrawPatternPolyline(TGraphCanvas& c, const std::vector<TPixPoint>& pts, const std::vector<int>& pattern);

// A polyline in a curve's line type at a line width.
void DrawStyledPolyline(TGraphCanvas& c, const std::vector<TPixPoint>& pts, TLineType type, int lineWidth);

// The same walks through fractional positions (a graph drawn with fine
// positions): lengths and cuts are not rounded to the pixel.
void DrawPatternPolylineF(TGraphCanvas& c, const std::vector<TFinePoint>& pts, const std::vector<int>& pattern);
void DrawStyledPolylineF(TGraphCanvas& c, const std::vector<TFinePoint>& pts, TLineType type, int lineWidth);

// A date label: the locale's short date text with a four-digit year at its
// end, shortened to drop the century, the year or the day.
QString TrimDateLabel(QString text, bool showYear, bool showDay, QChar dateSep);
// The locale's short date format, with a two-digit year widened to four
// digits, and its date separator.
QString ShortDateFormat();
QChar DateSeparator(const QString& format);
QString DateLabel(double day, bool showYear, bool showDay);

// The initial of month m (1 to 12; other values taken modulo 12).
QString MonthInitial(int m);

} // namespace cx
