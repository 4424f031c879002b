/*
 * Copies a computed figure into graph data. Its curves fill slots 1..NoCurves, capped at
 * MaxCurves, together with their key texts and the order of plotted sets. The title, legends and
 * axis settings come next. Each measured series fills user-data row s + 1, NaN-padded to the full
 * row. Fonts keep their faces, and the y legend size changes only when the figure gives a positive
 * one.
 */
#include "graph/FigureGraph.h"

#include <algorithm>
#include <limits>

namespace cx {

void ApplyFigure(TGraphData& g, const TFigure& f)
{
    g.NoCurves = std::min(int(f.curves.size()), MaxCurves);
    g.KeptColumns.clear();
    g.NoPts = std::clamp(f.noPts, 0, MaxPointIndex);
    QStringList keys;
    // Every slot is reset to not thin here and no thin flag is set afterwards, so no earlier thin
    // line carries into the figure's curves.
    g.FThinLine.fill(false);
    for (int k = 0; k < g.NoCurves; ++k) {
        const TFigureCurve& c = f.curves[k];
        const int cn = k + 1;
        // The count is the shorter of x and y, capped at the array row; points past it keep
        // whatever the row held before.
        const int n = std::min<int>(int(std::min(c.x.size(), c.y.size())), MaxPointIndex + 1);
        std::copy_n(c.x.begin(), n, g.x[cn]);
        std::copy_n(c.y.begin(), n, g.y[cn]);
        g.LineColor[cn] = c.colour;
        g.FLineType[cn] = c.dashed ? TLineType::Dashed : TLineType::Solid;
        g.FIncludeInKey[cn] = c.inKey;
        keys << c.key;
    }
    g.KeyText = TGraphData::PaddedList(keys);
    // The plotted sets in the order their curves come: the first solid,
    // the second dashed.
    g.PlottedSets.clear();
    for (const TFigureCurve& c : f.curves)
        if (!g.PlottedSets.contains(c.set))
            g.PlottedSets << c.set;
    g.ShowKey = f.showKey;
    g.SetNames = f.setNames;
    g.LineWidth = f.lineWidth;
    g.ApplyTitle(f.title);
    g.ShowTitle = f.showTitle;
    g.XLegend = f.xLegend;
    g.YLegend = f.yLegend;
    // A size of zero or below leaves the graph's own y legend size.
    if (f.yLegendFontSize > 0)
        g.YLegendFont.Size = f.yLegendFontSize;
    g.XZeroOrigin = f.xZeroOrigin;
    g.YZeroOrigin = f.yZeroOrigin;
    g.XRangeMn = f.xRangeMn;
    g.YRangeMn = f.yRangeMn;
    g.DateGraph = f.dateGraph;
    // The measured points go in the user data: one user set per series,
    // NaN past the end of a shorter series.
    const int sets = std::min(int(f.measured.size()), MaxCurves);
    int pts = 0;
    for (int s = 0; s < sets; ++s)
        pts = std::max(pts, int(std::min(f.measured[s].x.size(), f.measured[s].y.size())));
    pts = std::min(pts, MaxPointIndex + 1);
    g.MeasuredUserData = sets > 0;
    g.ShowUserData = sets > 0;
    // At least one set stays counted even with no measured data; ShowUserData false keeps it
    // hidden.
    g.NoUserDataSets = std::max(1, sets);
    g.NoUserDataPts = pts;
    g.CalcRss = false;
    QStringList symbols, variables;
    for (int s = 0; s < sets; ++s) {
        const TFigureMeasured& m = f.measured[s];
        const int n = std::min<int>(int(std::min(m.x.size(), m.y.size())), pts);
        float* xu = g.xUser[s + 1];
        float* yu = g.yUser[s + 1];
        // Filling the whole row with NaN marks the gaps as missing, and GraphFigure skips exactly
        // those points when reading them back.
        std::fill(xu, xu + MaxPointIndex + 1, std::numeric_limits<float>::quiet_NaN());
        std::fill(yu, yu + MaxPointIndex + 1, std::numeric_limits<float>::quiet_NaN());
        std::copy_n(m.x.begin(), n, xu);
        std::copy_n(m.y.begin(), n, yu);
        float* sd = g.sdUser[s + 1];
        std::fill(sd, sd + MaxPointIndex + 1, std::numeric_limits<float>::quiet_NaN());
        // Standard deviations are copied up to the point count; a missing or shorter sd vector
        // leaves NaN, meaning no error bar.
        std::copy_n(m.sd.begin(), std::min<int>(n, int(m.sd.size())), sd);
        g.UserColor[s + 1] = m.colour;
        g.UserSet[s + 1] = m.set;
        symbols << m.symbol;
        variables << m.variable;
    }
    g.UserVariable = variables;
    // Without measured sets the graph keeps its own symbols, while UserVariable is replaced in any
    // case.
    if (sets > 0)
        g.DataSymbol = TGraphData::PaddedList(symbols);
    g.ShowYear = f.showYear;
}

} // namespace cx
