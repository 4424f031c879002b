// Axis limits set by the user: honoured exactly by the scaling while set,
// curves cut at the plot's edges, and the set legend under the key.
#include "graph/AxisScaling.h"
#include "graph/GraphDrawing.h"
#include "graph/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace cx {
namespace {

// Builds the common starting graph from the type's own default settings, colours and data, so
// every test here begins from the same state.
TGraphData Demo()
{
    TGraphData g;
    g.SetDefaults();
    g.SetDefaultColors();
    g.SetDefaultData();
    return g;
}

TEST(FixedLimits, ScalingHonoursThemOnlyWhileSet)
{
    TGraphData g = Demo();
    ScaleGraph(g);
    // The automatic results are kept so the last block can show that clearing the flags brings
    // them back.
    const float xMx = g.xMx, yMx = g.yMx, xIncr = g.xIncr;

    g.FixedXLimits = g.FixedYLimits = true;
    g.FixedXMn = 2.5f;
    g.FixedXMx = 7.5f;
    g.FixedXIncr = 0.5f;
    g.FixedYMn = -3;
    g.FixedYMx = 12;
    g.FixedYIncr = 0; // a 1-2-5 step for the span
    ScaleGraph(g);
    EXPECT_FLOAT_EQ(g.xMn, 2.5f);
    EXPECT_FLOAT_EQ(g.xMx, 7.5f);
    EXPECT_FLOAT_EQ(g.xIncr, 0.5f);
    // An increment of 0.5 needs one decimal for its labels.
    EXPECT_EQ(g.xPrec, 1);
    EXPECT_FLOAT_EQ(g.yMn, -3);
    EXPECT_FLOAT_EQ(g.yMx, 12);
    EXPECT_FLOAT_EQ(g.yIncr, 2); // 15 / 5 = 3 -> 2 on the 1-2-5 grid
    // With the y range running from -3 to 12, the origin is expected at the lower limit rather
    // than at 0.
    EXPECT_FLOAT_EQ(g.yOrigin, -3);

    // The Fixed* values stay stored but must be ignored once the flags are off.
    g.FixedXLimits = g.FixedYLimits = false;
    ScaleGraph(g);
    EXPECT_FLOAT_EQ(g.xMx, xMx);
    EXPECT_FLOAT_EQ(g.yMx, yMx);
    EXPECT_FLOAT_EQ(g.xIncr, xIncr);
}

TEST(FixedLimits, NiceStepsAndDecimals)
{
    struct Case {
        double span, step;
        int decimals;
    };
    // Each case pairs a span with its expected step and the decimals that step needs. For example,
    // a span of 37 gives a step of 5 and no decimals, and a span of 0.03 gives 0.005 and three
    // decimals.
    for (const Case& c : {Case{10, 2, 0}, Case{1, 0.2, 1}, Case{0.03, 0.005, 3}, Case{700, 100, 0}, Case{37, 5, 0}})
    {
        EXPECT_DOUBLE_EQ(NiceStep(c.span), c.step) << c.span;
        EXPECT_EQ(StepDecimals(c.step), c.decimals) << c.step;
    }
}

TEST(FixedLimits, CurvesStayInsideThePlot)
{
    TGraphData g = Demo();
    g.FixedXLimits = g.FixedYLimits = true;
    g.FixedXMn = 1;
    g.FixedXMx = 3;
    g.FixedYMn = 5;
    g.FixedYMx = 20;
    TRecordingCanvas c;
    RenderGraph(g, c, 500, 400, 0);
    int curveLines = 0;
    for (const TCanvasOp& op : c.OpsOf(TCanvasOp::Line)) {
        // Only lines at the curve width count as curve lines; both ends must lie inside GraphRect,
        // edges included.
        if (op.width != g.LineWidth)
            continue; // axes and ticks
        ++curveLines;
        for (const TPixPoint p : {TPixPoint{op.x1, op.y1}, TPixPoint{op.x2, op.y2}}) {
            EXPECT_GE(p.X, g.GraphRect.Left);
            EXPECT_LE(p.X, g.GraphRect.Right);
            EXPECT_GE(p.Y, g.GraphRect.Top);
            EXPECT_LE(p.Y, g.GraphRect.Bottom);
        }
    }
    // Without this check, the test would pass if no curve line were drawn at all.
    EXPECT_GT(curveLines, 0);
}

TEST(SetLegend, SolidAndDashedSamplesUnderTheKey)
{
    TGraphData g = Demo();
    TRecordingCanvas off;
    RenderGraph(g, off, 500, 400, 0);
    // With ShowSetLegend off, no set name is written.
    EXPECT_TRUE(off.TextsEqual("Set 1").empty());

    g.ShowSetLegend = true;
    g.PlottedSets = {1, 2};
    TRecordingCanvas on;
    RenderGraph(g, on, 500, 400, 0);
    ASSERT_EQ(on.TextsEqual("Set 1").size(), 1u);
    ASSERT_EQ(on.TextsEqual("Set 2").size(), 1u);
    const TCanvasOp s1 = on.TextsEqual("Set 1")[0], s2 = on.TextsEqual("Set 2")[0];
    // Set 2 is written below Set 1, and both lie inside the key box.
    EXPECT_GT(s2.y1, s1.y1);
    EXPECT_GT(s1.x1, g.KeyRect.Left);
    EXPECT_LT(s2.y1, g.KeyRect.Bottom);
    // The samples: one unbroken line before "Set 1", several dashes before "Set 2".
    auto samplesBefore = [&](const TCanvasOp& t, int below) {
        int n = 0;
        for (const TCanvasOp& op : on.OpsOf(TCanvasOp::Line))
            if (op.y1 == op.y2 && op.x1 >= g.KeyRect.Left && op.x2 < t.x1 && op.y1 > t.y1 && op.y1 < below)
                ++n;
        return n;
    };
    EXPECT_EQ(samplesBefore(s1, s2.y1), 1);
    EXPECT_GE(samplesBefore(s2, g.KeyRect.Bottom), 2);
}

} // namespace
} // namespace cx
