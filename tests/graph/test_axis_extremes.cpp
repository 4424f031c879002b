// Axes over values at the edge of the float range, or with a step far too
// small for their span: every drawing ends, with finite limits and a bounded
// number of ticks on both axes.
#include "graph/AxisScaling.h"
#include "graph/FigureGraph.h"
#include "graph/GraphDrawing.h"
#include "graph/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace cx {
namespace {

// A short straight curve 0..10 with one measured point at (mx, my).
TGraphData WithMeasuredPoint(float mx, float my)
{
    TFigure f;
    f.pageId = QStringLiteral("leaf-test");
    f.noPts = 10;
    TFigureCurve c;
    c.set = 1;
    c.key = QStringLiteral("Net photosynthesis");
    for (int i = 0; i <= 10; ++i) {
        c.x.push_back(float(i));
        c.y.push_back(float(i));
    }
    f.curves << c;
    TFigureMeasured m;
    m.x = {mx};
    m.y = {my};
    m.symbol = QStringLiteral("circle");
    f.measured.push_back(m);
    TGraphData g;
    ApplyFigure(g, f);
    return g;
}

struct TExtremeCase {
    const char* name;
    TGraphData g;
};

std::vector<TExtremeCase> Cases()
{
    std::vector<TExtremeCase> cases;
    cases.push_back({"measured x at -3.4e38", WithMeasuredPoint(-3.4e38f, 1)});
    cases.push_back({"measured y at the largest float", WithMeasuredPoint(1, FLT_MAX)});
    cases.push_back({"measured point at both ends", WithMeasuredPoint(-FLT_MAX, -FLT_MAX)});
    {
        TGraphData g = WithMeasuredPoint(1, 1);
        g.FixedXLimits = g.FixedYLimits = true;
        g.FixedXMn = -3.4e38f;
        g.FixedXMx = 3.4e38f;
        g.FixedXIncr = 1; // 6.8e38 ticks asked for
        g.FixedYMn = 0;
        g.FixedYMx = 1e30f;
        g.FixedYIncr = 1e-30f;
        cases.push_back({"typed limits with a tiny step", g});
    }
    {
        TGraphData g = WithMeasuredPoint(1, 1);
        g.FixedYLimits = true;
        g.FixedYMn = 1e20f; // a step below the float spacing at the limits
        g.FixedYMx = 1.000001e20f;
        g.FixedYIncr = 1;
        cases.push_back({"typed step below the float spacing", g});
    }
    return cases;
}

TEST(AxisExtremes, EveryDrawingEndsWithFiniteLimitsAndFewTicks)
{
    for (TExtremeCase& k : Cases()) {
        SCOPED_TRACE(k.name);
        TRecordingCanvas c;
        RenderGraph(k.g, c, 500, 400, 0);
        const TGraphData& g = k.g;
        for (float v : {g.xMn, g.xMx, g.yMn, g.yMx, g.xIncr, g.yIncr})
            EXPECT_TRUE(std::isfinite(v)) << v;
        EXPECT_LT(g.xMn, g.xMx);
        EXPECT_LT(g.yMn, g.yMx);
        EXPECT_LE((double(g.xMx) - g.xMn) / g.xIncr, kMaxAxisTicks);
        EXPECT_LE((double(g.yMx) - g.yMn) / g.yIncr, kMaxAxisTicks);
        // Axis lines and ticks are drawn with the pen width; the curve with
        // the line width.
        int axisLines = 0;
        for (const TCanvasOp& op : c.OpsOf(TCanvasOp::Line))
            if (op.width == g.PenWidth)
                ++axisLines;
        EXPECT_GT(axisLines, 2);
        EXPECT_LE(axisLines, 2 * (kMaxAxisTicks + 2));
    }
}

TEST(AxisExtremes, TicksComeFromTheirIndexAndStopAtTheBound)
{
    // Ordinary axis: 0, 0.2, ... 0.8 below the last tick at 1.
    const TAxisTicks t = LinearAxisTicks(0, 1, 0.2f);
    ASSERT_EQ(t.Inner.size(), 5u);
    EXPECT_FLOAT_EQ(t.Inner[3], 0.6f);
    EXPECT_FLOAT_EQ(t.Last, 1.0f);
    // A float sum v + 1 no longer grows at 1e20; the index walk does, and
    // stops at the bound.
    EXPECT_EQ(LinearAxisTicks(1e20f, 2e20f, 1).Inner.size(), std::size_t(kMaxAxisTicks));
    // Unusable steps or limits: the first tick only.
    for (float incr : {0.0f, -1.0f, NAN, INFINITY})
        EXPECT_TRUE(LinearAxisTicks(0, 1, incr).Inner.empty()) << incr;
    EXPECT_TRUE(LinearAxisTicks(-INFINITY, 1, 1).Inner.empty());
}

} // namespace
} // namespace cx
