// A set's uncertainty band drawn with a page's own curves: the median thin
// and solid, both limits dotted, all in the set's colour, two key rows; a
// full graph takes what it can hold; the next figure on the graph draws its
// curves at full width again.
#include "graph/BandCurves.h"
#include "graph/FigureGraph.h"
#include "graph/FigureOutput.h"
#include "settings/CXoptions.h"

#include <gtest/gtest.h>

using namespace cx;

namespace {

TFigure OneCurve()
{
    TFigure f;
    f.noPts = 10;
    f.showKey = true;
    TFigureCurve c;
    c.colour = 0x0000C0;
    c.key = QStringLiteral("Gross");
    for (int i = 0; i <= 10; ++i) {
        c.x.push_back(float(100 * i));
        c.y.push_back(float(i));
    }
    f.curves << c;
    return f;
}

TBandCurves Band(TColor colour)
{
    TBandCurves b;
    b.label = QStringLiteral("Wheat");
    b.colour = colour;
    for (int i = 0; i < 6; ++i) {
        b.x.push_back(float(100 * i));
        b.median.push_back(float(i) + 2);
        b.lo.push_back(float(i) + 1);
        b.hi.push_back(float(i) + 3);
    }
    return b;
}

} // namespace

TEST(BandCurves, MedianThinLimitsDottedInTheSetsColourWithTwoKeyRows)
{
    TGraphData g = FigureFileGraph(OneCurve(), TCXoptions());
    g.LineWidth = 4;
    const QList<TBandCurveNumbers> n = AddBandCurves(g, {Band(0x0000C0)});
    ASSERT_EQ(n.size(), 1);
    EXPECT_EQ(n[0].median, 2);
    EXPECT_EQ(n[0].lo, 3);
    EXPECT_EQ(n[0].hi, 4);
    ASSERT_EQ(g.NoCurves, 4);
    EXPECT_EQ(g.CurveLineWidth(2), 2);
    EXPECT_EQ(g.CurveLineWidth(1), 4);
    EXPECT_EQ(g.FLineType[2], TLineType::Solid);
    EXPECT_EQ(g.FLineType[3], TLineType::Dotted);
    EXPECT_EQ(g.FLineType[4], TLineType::Dotted);
    for (int cn : {2, 3, 4})
        EXPECT_EQ(g.LineColor[cn], 0x0000C0u);
    EXPECT_EQ(g.KeyText[1], QStringLiteral("Wheat median"));
    EXPECT_EQ(g.KeyText[2], QStringLiteral("Wheat 95 % band"));
    EXPECT_TRUE(g.FIncludeInKey[1] && g.FIncludeInKey[2] && g.FIncludeInKey[3] && !g.FIncludeInKey[4]);
    // A band of fewer points repeats its last one up to the page's points.
    EXPECT_FLOAT_EQ(g.y[4][10], 8);
    const QByteArray svg = GraphSvg(g, QSize(390, 340));
    EXPECT_TRUE(svg.contains(">Wheat median<") && svg.contains(">Wheat 95 % band<"));

    // The next figure placed on the graph draws every curve at full width.
    ApplyFigure(g, OneCurve());
    g.LineWidth = 4;
    EXPECT_EQ(g.CurveLineWidth(2), 4);

    // A full graph takes the curves it can hold.
    g.NoCurves = MaxCurves - 2;
    const QList<TBandCurveNumbers> full = AddBandCurves(g, {Band(0x00C000)});
    EXPECT_EQ(g.NoCurves, MaxCurves);
    EXPECT_EQ(full[0].hi, 0);
    EXPECT_EQ(full[0].lo, MaxCurves);
}
