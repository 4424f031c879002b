// Logarithmic axes (decade limits, a labelled tick at every decade, refused
// where a value reaches 0) and error bars from the measured SD.
#include "graph/AxisScaling.h"
#include "graph/FigureGraph.h"
#include "graph/FigureOutput.h"
#include "graph/GraphDrawing.h"
#include "graph/GraphPixels.h"
#include "graph/RecordingCanvas.h"
#include "settings/CXoptions.h"
#include "ColourCount.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

using namespace cx;

namespace {

// A CO2 response from 50 to 2000 umol/mol, its values 0.2 to 2, and
// measured points with an SD of 0.3.
TFigure Co2Response(float firstX = 50)
{
    TFigure f;
    f.title = QStringLiteral("CO2 response");
    f.xLegend = QStringLiteral("CO2, umol/mol");
    f.yLegend = QStringLiteral("fC");
    f.noPts = 20;
    TFigureCurve c;
    c.colour = 0xC00000;
    for (int i = 0; i <= 20; ++i) {
        const double x = firstX + (2000.0 - firstX) * i / 20;
        c.x.push_back(float(x));
        c.y.push_back(float(2 * x / (x + 400)));
    }
    f.curves << c;
    TFigureMeasured m;
    m.colour = 0x00A000;
    for (double x : {100.0, 350.0, 700.0, 1400.0}) {
        m.x.push_back(float(x));
        m.y.push_back(float(2 * x / (x + 400)));
        m.sd.push_back(0.3f);
    }
    f.measured << m;
    return f;
}

} // namespace

TEST(LogAxis, LimitsTicksAndLabelsAtDecades)
{
    struct Case {
        float mn, mx, wantMn, wantMx;
        std::vector<float> inner;
    };
    const Case cases[] = {
        {50, 2000, 10, 10000, {10, 100, 1000}},
        {0.02f, 0.5f, 0.01f, 1, {0.01f, 0.1f}},
        {100, 1000, 100, 1000, {100}},
        {10, 10, 10, 100, {10}},
    };
    for (const Case& c : cases) {
        float mn = c.mn, mx = c.mx;
        ScaleLogAxis(mn, mx);
        EXPECT_FLOAT_EQ(mn, c.wantMn) << c.mn;
        EXPECT_FLOAT_EQ(mx, c.wantMx) << c.mx;
        const TAxisTicks t = LogAxisTicks(mn, mx);
        ASSERT_EQ(t.Inner.size(), c.inner.size()) << c.mn;
        for (std::size_t k = 0; k < t.Inner.size(); ++k)
            EXPECT_FLOAT_EQ(t.Inner[k], c.inner[k]);
        EXPECT_FLOAT_EQ(t.Last, mx);
    }
    EXPECT_EQ(DecadeLabel(0.01), QStringLiteral("0.01"));
    EXPECT_EQ(DecadeLabel(1), QStringLiteral("1"));
    EXPECT_EQ(DecadeLabel(10000), QStringLiteral("10000"));
}

// Drawn: each decade takes the same width, the numbers are the decades, and
// a linear axis stays as it was.
TEST(LogAxis, DecadesTakeEqualLengthsAndCarryTheirNumbers)
{
    TGraphData g = FigureFileGraph(Co2Response(), TCXoptions());
    g.LogX = g.LogY = true;
    TRecordingCanvas c;
    RenderGraph(g, c, 390, 340, 1);
    ASSERT_TRUE(g.xLogScaled && g.yLogScaled);
    EXPECT_FLOAT_EQ(g.xMn, 10);
    EXPECT_FLOAT_EQ(g.xMx, 10000);
    EXPECT_FLOAT_EQ(g.yMn, 0.1f);
    EXPECT_FLOAT_EQ(g.yMx, 10);
    using graph_pixels::PX;
    using graph_pixels::PY;
    EXPECT_NEAR(PX(g, 100) - PX(g, 10), PX(g, 1000) - PX(g, 100), 1);
    EXPECT_NEAR(PY(g, 0.1) - PY(g, 1), PY(g, 1) - PY(g, 10), 1);
    EXPECT_NEAR(PX(g, std::sqrt(10.0) * 100), (PX(g, 100) + PX(g, 1000)) / 2.0, 1);
    QStringList texts;
    for (const auto& op : c.Ops())
        if (!op.text.isEmpty())
            texts << op.text;
    for (const char* n : {"10", "100", "1000", "10000", "0.1", "1"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(n))) << n;

    TGraphData linear = FigureFileGraph(Co2Response(), TCXoptions());
    TRecordingCanvas lc;
    RenderGraph(linear, lc, 390, 340, 1);
    EXPECT_FALSE(linear.xLogScaled || linear.yLogScaled);
    EXPECT_FLOAT_EQ(linear.xMx, 2000);
}

TEST(LogAxis, RefusedWhereTheValuesReachZero)
{
    TGraphData g = FigureFileGraph(Co2Response(0), TCXoptions());
    EXPECT_EQ(LogAxisRefusal(g, true), QStringLiteral("A logarithmic x axis needs values above 0; the x values reach 0"));
    EXPECT_TRUE(LogAxisRefusal(g, false).startsWith(QStringLiteral("A logarithmic y axis")));
    // Drawn anyway, the axis stays linear.
    g.LogX = true;
    TRecordingCanvas c;
    RenderGraph(g, c, 390, 340, 1);
    EXPECT_FALSE(g.xLogScaled);
    EXPECT_TRUE(LogAxisRefusal(FigureFileGraph(Co2Response(), TCXoptions()), true).isEmpty());
}

// Error bars: drawn in the series' colour, from y - SD to y + SD, and the
// axes take them in.
TEST(ErrorBars, SpanTheSdInTheSeriesColour)
{
    QImage without, with;
    TGraphData a = FigureFileGraph(Co2Response(), TCXoptions());
    ASSERT_TRUE(without.loadFromData(GraphPng(a, QSize(390, 340)), "PNG"));
    TGraphData b = FigureFileGraph(Co2Response(), TCXoptions());
    b.ShowErrorBars = true;
    ASSERT_TRUE(with.loadFromData(GraphPng(b, QSize(390, 340)), "PNG"));
    const int markers = test::CountColour(without, 0x00A000), bars = test::CountColour(with, 0x00A000);
    EXPECT_GT(bars, markers + 4 * 20);

    TRecordingCanvas c;
    RenderGraph(b, c, 390, 340, 1);
    // The last point, 1.556 + 0.3, above the curve's 1.667: the axis reaches it.
    EXPECT_GE(b.yMx, 1.556f + 0.3f);
    int vertical = 0;
    for (const auto& op : c.Ops())
        if (op.kind == TCanvasOp::Line && op.color == 0x00A000 && op.x1 == op.x2
            && std::abs(op.y1 - op.y2) >= std::abs(graph_pixels::PY(b, 0.6) - graph_pixels::PY(b, 0)) - 1)
            ++vertical;
    EXPECT_EQ(vertical, 4);
}
