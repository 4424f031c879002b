// The data of a graph: curves (solid or dashed), bars, the user's measured
// points with their residuals, and the key.
#include "graph/GraphDrawing.h"

#include "graph/GraphPixels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cx {

using namespace graph_pixels;

std::vector<int> LinePattern(TLineType type, int lineWidth)
{
    const int w = std::max(1, lineWidth);
    // A dot as long as the line is wide (at least 2 pixels so that it shows
    // beside the gaps), and gaps wide enough to read at any width.
    const int dot = std::max(2, w), gap = std::max(1, 2 * w + 3);
    switch (type) {
    case TLineType::Solid:
        return {};
    case TLineType::Dashed:
        return {10, std::max(1, 2 * w + 4)};
    case TLineType::Dotted:
        return {dot, gap};
    case TLineType::DashDot:
        return {10, gap, dot, gap};
    case TLineType::LongDash:
        return {20, gap + 1};
    case TLineType::DashDotDot:
        return {10, gap, dot, gap, dot, gap};
    case TLineType::ShortDash:
        return {5, gap};
    case TLineType::LongDashDot:
        return {20, gap, dot, gap};
    }
    return {};
}

namespace {

// The dash walk on whole pixels: lengths and cuts rounded to the pixel.
struct TWholeWalk {
    using Point = TPixPoint;
    using Length = int;
    static int Len(TPixPoint a, TPixPoint b)
    {
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        const double sq = dx * dx + dy * dy;
        return sq == 0 ? 0 : Round(std::sqrt(sq));
    }
    static TPixPoint Cut(TPixPoint a, TPixPoint b, double f)
    {
        return {Round(a.X + f * (b.X - a.X)), Round(a.Y + f * (b.Y - a.Y))};
    }
    static void Move(TGraphCanvas& c, TPixPoint p) { c.MoveTo(p.X, p.Y); }
    static void Line(TGraphCanvas& c, TPixPoint p) { c.LineTo(p.X, p.Y); }
};

// The same walk through fractional positions, nothing rounded.
struct TFineWalk {
    using Point = TFinePoint;
    using Length = double;
    static double Len(TFinePoint a, TFinePoint b)
    {
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        return std::sqrt(dx * dx + dy * dy);
    }
    static TFinePoint Cut(TFinePoint a, TFinePoint b, double f)
    {
        return {a.X + f * (b.X - a.X), a.Y + f * (b.Y - a.Y)};
    }
    static void Move(TGraphCanvas& c, TFinePoint p) { c.MoveToF(p.X, p.Y); }
    static void Line(TGraphCanvas& c, TFinePoint p) { c.LineToF(p.X, p.Y); }
};

template <class W>
void PatternWalk(TGraphCanvas& c, const std::vector<typename W::Point>& pts, const std::vector<int>& pattern)
{
    using P = typename W::Point;
    using L = typename W::Length;
    const int last = int(pts.size()) - 1;
    if (last < 1)
        return;
    auto line = [&](P a, P b) {
        W::Move(c, a);
        W::Line(c, b);
    };
    if (pattern.empty()) {
        W::Move(c, pts[0]);
        for (int k = 1; k <= last; ++k)
            W::Line(c, pts[std::size_t(k)]);
        return;
    }

    P P1 = pts[0], P2 = pts[1];
    L S = W::Len(P1, P2);
    // Even entries of the pattern are drawn, odd ones are gaps.
    std::size_t step = 0;
    bool drawing = true;
    L budget = pattern[0];
    int i = 0;
    while (i < last) {
        // Whole segments that fit in what is left of the dash or gap.
        while (S <= budget && i < last) {
            if (drawing)
                line(P1, P2);
            ++i;
            if (i < last) {
                P1 = P2;
                P2 = pts[std::size_t(i) + 1];
                budget -= S;
                S = W::Len(P1, P2);
            }
        }
        // The dash or gap ends inside this segment: cut it there.
        if (budget < S) {
            const double f = double(budget) / S;
            const P Q = W::Cut(P1, P2, f);
            if (i < last && drawing)
                line(P1, Q);
            P1 = Q;
            S = W::Len(Q, P2);
            step = (step + 1) % pattern.size();
            drawing = step % 2 == 0;
            budget = std::max(1, pattern[step]);
        }
    }
}

} // namespace

void DrawPatternPolyline(TGraphCanvas& c, const std::vector<TPixPoint>& pts, const std::vector<int>& pattern)
{
    PatternWalk<TWholeWalk>(c, pts, pattern);
}

void DrawPatternPolylineF(TGraphCanvas& c, const std::vector<TFinePoint>& pts, const std::vector<int>& pattern)
{
    PatternWalk<TFineWalk>(c, pts, pattern);
}

void DrawDashedPolyline(TGraphCanvas& c, const std::vector<TPixPoint>& pts, int lineWidth)
{
    DrawPatternPolyline(c, pts, LinePattern(TLineType::Dashed, lineWidth));
}

void DrawStyledPolyline(TGraphCanvas& c, const std::vector<TPixPoint>& pts, TLineType type, int lineWidth)
{
    if (pts.empty())
        return;
    if (type == TLineType::Solid && pts.size() == 1) {
        c.MoveTo(pts[0].X, pts[0].Y);
        return;
    }
    DrawPatternPolyline(c, pts, LinePattern(type, lineWidth));
}

void DrawStyledPolylineF(TGraphCanvas& c, const std::vector<TFinePoint>& pts, TLineType type, int lineWidth)
{
    if (pts.empty())
        return;
    if (type == TLineType::Solid && pts.size() == 1) {
        c.MoveToF(pts[0].X, pts[0].Y);
        return;
    }
    DrawPatternPolylineF(c, pts, LinePattern(type, lineWidth));
}

namespace {

// Segment (x0,y0)-(x1,y1) cut to the axis box (Liang-Barsky); false when
// nothing of it lies inside.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double xMn, double xMx, double yMn, double yMx)
{
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - xMn, xMx - x0, y0 - yMn, yMx - y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double ax = x0, ay = y0;
    x0 = ax + t0 * dx;
    y0 = ay + t0 * dy;
    x1 = ax + t1 * dx;
    y1 = ay + t1 * dy;
    return true;
}

// A data point on the canvas: at its nearest pixel, or where it lies
// between pixels.
TPixPoint WholeAt(const TGraphData& g, double x, double y) { return {PX(g, x), PY(g, y)}; }
TFinePoint FineAt(const TGraphData& g, double x, double y) { return {PXF(g, x), PYF(g, y)}; }

template <class P, P (*At)(const TGraphData&, double, double)>
std::vector<std::vector<P>> ClippedRuns(const TGraphData& g, int cn, int first, int last)
{
    std::vector<std::vector<P>> runs;
    bool open = false;
    for (int i = first; i < last; ++i) {
        double x0 = g.x[cn][i], y0 = g.y[cn][i], x1 = g.x[cn][i + 1], y1 = g.y[cn][i + 1];
        const double ox1 = x1, oy1 = y1;
        if (!ClipSegment(x0, y0, x1, y1, g.xMn, g.xMx, g.yMn, g.yMx)) {
            open = false;
            continue;
        }
        const P a = At(g, x0, y0), b = At(g, x1, y1);
        if (!open) {
            runs.push_back({a});
            open = true;
        }
        runs.back().push_back(b);
        // A segment cut at its end closes the run.
        open = x1 == ox1 && y1 == oy1;
    }
    return runs;
}

} // namespace

void DrawCurves(TGraphData& g, TGraphCanvas& c)
{
    int first = 0, last = g.NoPts;
    if (g.LimitPoints) {
        first = g.MinPoint;
        last = g.MaxPoint;
    }
    const bool clipped = g.FixedXLimits || g.FixedYLimits;
    if (g.FinePositions) {
        // The same curves through their exact positions.
        std::vector<TFinePoint> fine;
        for (int cn = g.NoCurves; cn >= 1; --cn) {
            c.SetPen(g.LineColor[cn], g.CurveLineWidth(cn));
            if (clipped) {
                for (const std::vector<TFinePoint>& run : ClippedRuns<TFinePoint, FineAt>(g, cn, first, last))
                    DrawStyledPolylineF(c, run, g.FLineType[cn], g.CurveLineWidth(cn));
                continue;
            }
            fine.clear();
            for (int i = first; i <= last; ++i)
                fine.push_back(FineAt(g, g.x[cn][i], g.y[cn][i]));
            DrawStyledPolylineF(c, fine, g.FLineType[cn], g.CurveLineWidth(cn));
        }
        return;
    }
    std::vector<TPixPoint> pts;
    if (clipped) {
        // Under user limits the curves run past the axes: each is cut at the
        // plot's edges into the runs that lie inside.
        for (int cn = g.NoCurves; cn >= 1; --cn) {
            c.SetPen(g.LineColor[cn], g.CurveLineWidth(cn));
            for (const std::vector<TPixPoint>& run : ClippedRuns<TPixPoint, WholeAt>(g, cn, first, last))
                DrawStyledPolyline(c, run, g.FLineType[cn], g.CurveLineWidth(cn));
        }
        return;
    }
    // Last curve first, so that curve 1 lies on top.
    for (int cn = g.NoCurves; cn >= 1; --cn) {
        c.SetPen(g.LineColor[cn], g.CurveLineWidth(cn));
        pts.clear();
        for (int i = first; i <= last; ++i)
            pts.push_back({PX(g, g.x[cn][i]), PY(g, g.y[cn][i])});
        DrawStyledPolyline(c, pts, g.FLineType[cn], g.CurveLineWidth(cn));
    }
}

void DrawBars(TGraphData& g, TGraphCanvas& c)
{
    const TColor penColor = c.PenColor();
    const int penWidth = c.PenWidth();
    const int BW = std::min(std::max(1, int(std::trunc(g.BarTh))), 10);
    if (g.BarTh > BW)
        g.GapTh += g.BarTh - BW;
    c.SetPen(penColor, 1);
    const int base = PY(g, g.yOrigin);
    auto bar = [&](int l, int top, TColor color) {
        c.SetBrushSolid(color);
        c.Polygon({{l, base}, {l, top}, {l + BW, top}, {l + BW, base}});
    };
    for (int p = 0; p <= g.NoPts; ++p) {
        const int top1 = PY(g, g.y[1][p]);
        if (top1 != base)
            bar(PX(g, g.x[1][p]) - BW / 2, top1, g.LineColor[1]);
        for (int cn = 2; cn <= g.NoCurves; ++cn)
            bar(PX(g, g.x[cn][p]) - Round(g.BarTh / 2), PY(g, g.y[cn][p]), g.LineColor[cn]);
    }
    c.SetBrushClear();
    c.SetPen(penColor, penWidth);
}

namespace {

// A marker centred on (x, y) with half-width r: a filled or open circle
// (a 12-sided polygon), square, triangle or diamond in colour. False for a
// symbol that is not a marker's name (a character written in the symbol font).
// With fine, the centre (fx, fy) lies between pixels and the circle's
// corners are not rounded; otherwise the centre is the pixel (x, y).
bool DrawMarker(TGraphCanvas& c, const QString& symbol, int x, int y, int r, TColor colour, bool fine = false,
                double fx = 0, double fy = 0)
{
    QString shape = symbol;
    const bool open = shape.endsWith(QLatin1String("-open"));
    if (open)
        shape.chop(5);
    // The corners about the centre.
    const double d = r;
    std::vector<TFinePoint> corners;
    if (shape == QLatin1String("circle")) {
        for (int k = 0; k < 12; ++k) {
            const double a = k * (2 * std::numbers::pi / 12);
            if (fine)
                corners.push_back({r * std::cos(a), r * std::sin(a)});
            else
                corners.push_back({double(std::lround(r * std::cos(a))), double(std::lround(r * std::sin(a)))});
        }
    } else if (shape == QLatin1String("square")) {
        corners = {{-d, -d}, {d, -d}, {d, d}, {-d, d}};
    } else if (shape == QLatin1String("triangle")) {
        corners = {{0, -d - 1}, {d + 1, d}, {-d - 1, d}};
    } else if (shape == QLatin1String("diamond")) {
        corners = {{0, -d - 1}, {d + 1, 0}, {0, d + 1}, {-d - 1, 0}};
    } else {
        return false;
    }
    c.SetPen(colour, open ? 2 : 1);
    if (open)
        c.SetBrushClear();
    else
        c.SetBrushSolid(colour);
    if (fine) {
        for (TFinePoint& p : corners)
            p = {fx + p.X, fy + p.Y};
        c.PolygonF(corners);
    } else {
        std::vector<TPixPoint> pts;
        for (const TFinePoint& p : corners)
            pts.push_back({x + int(p.X), y + int(p.Y)});
        c.Polygon(pts);
    }
    return true;
}

// Whether a point lies within the axes (edges included). Under limits the
// user typed or zoomed to, points beyond them would otherwise be drawn in
// the margins, over the numbers and the key, as the curves are not.
bool InsideAxes(const TGraphData& g, float x, float y)
{
    return x >= std::min(g.xMn, g.xMx) && x <= std::max(g.xMn, g.xMx) && y >= std::min(g.yMn, g.yMx) &&
           y <= std::max(g.yMn, g.yMx);
}

// Bars from y - SD to y + SD under the measured points, in each series'
// colour, capped as wide as a marker; a bar's end beyond the axes is cut
// there and loses its cap.
void DrawErrorBars(TGraphData& g, TGraphCanvas& c, int markerRadius)
{
    const float lo = std::min(g.yMn, g.yMx), hi = std::max(g.yMn, g.yMx);
    for (int s = std::min(g.NoUserDataSets, MaxCurves); s >= 1; --s) {
        c.SetPen(g.UserColor[s], 1);
        for (int p = 0; p < g.NoUserDataPts; ++p) {
            const float xu = g.xUser[s][p], yu = g.yUser[s][p], sd = g.sdUser[s][p];
            if (std::isnan(xu) || std::isnan(yu) || !(sd > 0) || !InsideAxes(g, xu, yu))
                continue;
            const double y0 = double(yu) - sd, y1 = double(yu) + sd;
            if (g.FinePositions) {
                // The caps centred on the bar, which lies on the point's
                // exact x.
                const double X = PXF(g, xu), half = markerRadius + 0.5;
                const double Y0 = PYF(g, std::max<double>(y0, lo)), Y1 = PYF(g, std::min<double>(y1, hi));
                c.MoveToF(X, Y0);
                c.LineToF(X, Y1);
                if (y0 >= lo) {
                    c.MoveToF(X - half, Y0);
                    c.LineToF(X + half, Y0);
                }
                if (y1 <= hi) {
                    c.MoveToF(X - half, Y1);
                    c.LineToF(X + half, Y1);
                }
                continue;
            }
            const int X = PX(g, xu);
            const int Y0 = PY(g, std::max<double>(y0, lo)), Y1 = PY(g, std::min<double>(y1, hi));
            c.MoveTo(X, Y0);
            c.LineTo(X, Y1);
            if (y0 >= lo) {
                c.MoveTo(X - markerRadius, Y0);
                c.LineTo(X + markerRadius + 1, Y0);
            }
            if (y1 <= hi) {
                c.MoveTo(X - markerRadius, Y1);
                c.LineTo(X + markerRadius + 1, Y1);
            }
        }
    }
}

} // namespace

void DrawUserData(TGraphData& g, TGraphCanvas& c)
{
    if (g.MeasuredUserData) {
        // Measurements: each set in its own colour and marker, drawn from
        // the last set so that set 1 lies on top.
        const TColor penColor = c.PenColor();
        const int penWidth = c.PenWidth();
        const int r = std::max(3, g.LineWidth + 2);
        if (g.ShowErrorBars)
            DrawErrorBars(g, c, r);
        for (int s = std::min(g.NoUserDataSets, MaxCurves); s >= 1; --s) {
            const QString sym = g.DataSymbol.value(s - 1);
            for (int p = 0; p < g.NoUserDataPts; ++p) {
                const float xu = g.xUser[s][p], yu = g.yUser[s][p];
                if (std::isnan(xu) || std::isnan(yu))
                    continue; // past the end of a shorter series
                if (!InsideAxes(g, xu, yu))
                    continue;
                DrawMarker(c, sym.isEmpty() ? QStringLiteral("circle") : sym, PX(g, xu), PY(g, yu), r,
                           g.UserColor[s], g.FinePositions, PXF(g, xu), PYF(g, yu));
            }
        }
        c.SetBrushClear();
        c.SetPen(penColor, penWidth);
        return;
    }

    for (int cn = 1; cn <= MaxCurves; ++cn)
        g.RSSx[cn] = g.RSSy[cn] = 0;
    TGraphFont f;
    f.Name = QStringLiteral("Symbol");
    f.Size = 12;
    for (int s = g.NoUserDataSets; s >= 1; --s) {
        const QString sym = g.DataSymbol.value(s - 1).left(1);
        f.Color = sym == QLatin1String("-") ? g.LineColor[std::max(1, g.NoCurves)] : g.LineColor[s];
        c.SetFont(f);
        const int w = c.TextWidth(sym), h = c.TextHeight(sym);
        for (int p = 0; p < g.NoUserDataPts; ++p) {
            const float xu = g.xUser[s][p], yu = g.yUser[s][p];
            if (std::fabs(yu) <= 1e-4f)
                continue; // a missing measurement
            if (InsideAxes(g, xu, yu))
                c.TextOut(PX(g, xu) - w / 2, PY(g, yu) - h / 2, sym);
            if (g.CalcRss) {
                const double dx = double(g.x_of_y(s, yu)) - xu;
                const double dy = double(g.y_of_x(s, xu)) - yu;
                g.RSSx[s] = float(g.RSSx[s] + dx * dx);
                g.RSSy[s] = float(g.RSSy[s] + dy * dy);
            }
        }
    }
}

void DrawKey(TGraphData& g, TGraphCanvas& c)
{
    const TColor penColor = c.PenColor();
    const int penWidth = c.PenWidth();
    c.SetFont(g.KeyFont);
    const int wM = c.TextWidth(M), hM = c.TextHeight(M);
    c.SetPen(g.PenColor, 1);
    if (g.KeyPlace != TKeyPlace::Right) {
        // Inside the plot the box hides the curves beneath it.
        c.SetBrushSolid(g.BackColor);
        c.Rectangle(g.KeyRect.Left, g.KeyRect.Top, g.KeyRect.Right, g.KeyRect.Bottom);
        c.SetBrushClear();
    } else {
        c.Rectangle(g.KeyRect.Left, g.KeyRect.Top, g.KeyRect.Right, g.KeyRect.Bottom);
    }
    int n = 0;
    TGraphFont f = g.KeyFont;
    const int textLeft = g.KeyRect.Left + (g.KeyLineSamples ? 6 : 1) * wM;
    for (int cn = 1; g.ShowKey && cn <= g.NoCurves; ++cn) {
        f.Color = g.LineColor[cn];
        c.SetFont(f);
        if (g.FIncludeInKey[cn]) {
            ++n;
            const int top = g.KeyRect.Top + (3 * n - 2) * hM / 2;
            if (g.KeyLineSamples) {
                const int ly = top + hM / 2;
                c.SetPen(g.LineColor[cn], g.CurveLineWidth(cn));
                DrawStyledPolyline(c, {{g.KeyRect.Left + wM, ly}, {g.KeyRect.Left + 5 * wM, ly}}, g.FLineType[cn],
                                   g.CurveLineWidth(cn));
                c.SetPen(g.PenColor, 1);
            }
            c.TextOut(textLeft, top, g.KeyText.value(cn - 1));
        }
    }
    if (g.ShowSetLegend) {
        // A line sample before each set's name, in the pen colour.
        TGraphFont sf = g.KeyFont;
        sf.Color = g.PenColor;
        c.SetFont(sf);
        c.SetPen(g.PenColor, g.LineWidth);
        for (int row = 0; row < g.PlottedSets.size(); ++row) {
            ++n;
            const int top = g.KeyRect.Top + (3 * n - 2) * hM / 2;
            const int ly = top + hM / 2;
            const int x0 = g.KeyRect.Left + wM, x1 = g.KeyRect.Left + 5 * wM;
            if (row == 0) {
                c.MoveTo(x0, ly);
                c.LineTo(x1, ly);
            } else {
                DrawDashedPolyline(c, {{x0, ly}, {x1, ly}}, g.LineWidth);
            }
            c.TextOut(g.KeyRect.Left + 6 * wM, top, g.SetLegendText(g.PlottedSets[row]));
        }
    }
    c.SetPen(penColor, penWidth);
}

} // namespace cx
