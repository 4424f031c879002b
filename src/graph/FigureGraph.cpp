#include "graph/FigureGraph.h"

#include <algorithm>

namespace cx {

void ShowSetNamesInKey(TGraphData& g)
{
    if (g.SetNames[0].isEmpty() && g.SetNames[1].isEmpty())
        return;
    g.ShowKey = true;
    g.ShowSetLegend = true;
}

void ApplyFigure(TGraphData& g, const TFigure& f)
{
    g.NoCurves = std::min(int(f.curves.size()), MaxCurves);
    g.NoPts = std::clamp(f.noPts, 0, MaxPointIndex);
    QStringList keys;
    for (int k = 0; k < g.NoCurves; ++k) {
        const TFigureCurve& c = f.curves[k];
        const int cn = k + 1;
        const int n = std::min<int>(int(std::min(c.x.size(), c.y.size())), MaxPointIndex + 1);
        std::copy_n(c.x.begin(), n, g.x[cn]);
        std::copy_n(c.y.begin(), n, g.y[cn]);
        g.LineColor[cn] = c.colour;
        g.FLineType[cn] = c.dashed ? TLineType::Dashed : TLineType::Solid;
        g.FIncludeInKey[cn] = c.inKey;
        keys << c.key;
    }
    g.KeyText = TGraphData::PaddedList(keys);
    g.ShowKey = f.showKey;
    g.SetNames = f.setNames;
    g.LineWidth = f.lineWidth;
    g.ApplyTitle(f.title);
    g.ShowTitle = f.showTitle;
    g.XLegend = f.xLegend;
    g.YLegend = f.yLegend;
    if (f.yLegendFontSize > 0)
        g.YLegendFont.Size = f.yLegendFontSize;
    g.XZeroOrigin = f.xZeroOrigin;
    g.YZeroOrigin = f.yZeroOrigin;
    g.XRangeMn = f.xRangeMn;
    g.YRangeMn = f.yRangeMn;
    g.DateGraph = f.dateGraph;
    g.ShowYear = f.showYear;
}

} // namespace cx
