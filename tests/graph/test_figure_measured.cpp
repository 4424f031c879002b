// Measured points on a figure: which series a page shows, and how the graph
// draws them from its user data (a measured 0 is a point, not a gap).
#include "graph/AxisScaling.h"
#include "graph/FigureGraph.h"
#include "measure/FigureMeasured.h"
#include "graph/FigureOutput.h"
#include "figures/FigureCsv.h"
#include "graph/GraphDrawing.h"
#include "graph/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cx;

namespace {

TFigure LineFigure()
{
    TFigure f;
    f.pageId = QStringLiteral("leaf-test");
    f.noPts = 10;
    for (int set = 1; set <= 2; ++set) {
        TFigureCurve c;
        c.set = set;
        c.key = QStringLiteral("Net photosynthesis");
        c.colour = set == 1 ? 0x0000FF : 0x00FF00;
        c.dashed = set == 2;
        for (int i = 0; i <= 10; ++i) {
            c.x.push_back(float(i));
            c.y.push_back(float(i) - 2);
        }
        f.curves << c;
    }
    return f;
}

TMeasurementSeries Series(int set, const QString& xOptions, std::vector<std::pair<double, double>> pts)
{
    TMeasurementSeries s;
    s.page = QStringLiteral("leaf-test");
    s.xOptions = xOptions;
    s.variable = QStringLiteral("net photosynthesis");
    s.set = set;
    for (auto [x, y] : pts)
        s.points.push_back({x, y, std::nullopt});
    return s;
}

std::vector<TCanvasOp> Markers(const TRecordingCanvas& c)
{
    return c.OpsOf(TCanvasOp::Polygon);
}

TEST(FigureMeasured, OnlyTheSeriesOfThePageItsXAndThePlottedSets)
{
    TPageState st;
    st.page = QStringLiteral("leaf-test");
    st.sets = {1};
    st.Set(QStringLiteral("x"), QStringLiteral("ppf"));
    const std::vector<TMeasurementSeries> all = {
        Series(1, QStringLiteral("x=ppf"), {{1, 0}, {2, 3}}),
        Series(1, QStringLiteral("x=temp"), {{1, 5}}),    // another x quantity
        Series(2, QStringLiteral("x=ppf"), {{1, 5}}),     // set 2 not plotted
        [] { auto s = Series(1, {}, {{1, 1}}); s.page = QStringLiteral("other"); return s; }(),
    };
    TFigure f = LineFigure();
    AddMeasuredPoints(f, st, all);
    ASSERT_EQ(f.measured.size(), 1);
    EXPECT_EQ(f.measured[0].x, (std::vector<float>{1, 2}));
    EXPECT_EQ(f.measured[0].y, (std::vector<float>{0, 3}));
    // The colour of set 1's curve of the variable (keys compared without case).
    EXPECT_EQ(f.measured[0].colour, TColorRef(0x0000FF));
    EXPECT_EQ(f.measured[0].symbol, "circle");
}

TEST(FigureMeasured, EveryPointDrawnAMeasuredZeroTooInTheSetsColour)
{
    TPageState st;
    st.page = QStringLiteral("leaf-test");
    // Net photosynthesis at and below the compensation point: 0 and -1.5
    // are measurements; the 14 lies beyond the curves' sweep (0 to 10).
    TFigure f = LineFigure();
    AddMeasuredPoints(f, st,
                      {Series(1, {}, {{0, -1.5}, {2, 0}, {5, 3.1}, {14, 12}}), Series(2, {}, {{3, 0.0f}})});
    TGraphData g;
    ApplyFigure(g, f);
    TRecordingCanvas c;
    RenderGraph(g, c, 390, 340, 0);
    const auto m = Markers(c);
    ASSERT_EQ(m.size(), 5u);
    // Set 2 first (set 1 lies on top): an open circle in set 2's colour.
    EXPECT_FALSE(m[0].solid);
    EXPECT_EQ(m[0].color, TColorRef(0x00FF00));
    for (int k = 1; k < 5; ++k) {
        EXPECT_TRUE(m[k].solid);
        EXPECT_EQ(m[k].brush, TColorRef(0x0000FF));
    }
    // The axes take in every point; the marker of (2, 0) is centred on it.
    EXPECT_LE(g.yMn, -1.5f);
    EXPECT_GE(g.xMx, 14.0f);
    int cx = 0, cy = 0;
    for (const TPixPoint& p : m[2].points) {
        cx += p.X;
        cy += p.Y;
    }
    EXPECT_NEAR(cx / double(m[2].points.size()), XToPixel(2, g.xMn, g.xMx, g.GraphRect), 1);
    EXPECT_NEAR(cy / double(m[2].points.size()), YToPixel(0, g.yMn, g.yMx, g.GraphRect), 1);
}

TEST(FigureMeasured, UnderUserLimitsOnlyThePointsInsideTheAxesAreDrawn)
{
    // Limits x 2..6, y 0..8 (a zoom): points left of, right of, above and
    // below them stay out of the margins; points inside and on the edges
    // are drawn.
    TPageState st;
    st.page = QStringLiteral("leaf-test");
    TFigure f = LineFigure();
    AddMeasuredPoints(f, st,
                      {Series(1, {}, {{0, 1}, {9, 5}, {4, 20}, {4, -3}, {3, 2}, {2, 0}, {6, 8}})});
    TGraphData g;
    ApplyFigure(g, f);
    g.FixedXLimits = g.FixedYLimits = true;
    g.FixedXMn = 2;
    g.FixedXMx = 6;
    g.FixedYMn = 0;
    g.FixedYMx = 8;
    TRecordingCanvas c;
    RenderGraph(g, c, 390, 340, 0);
    const auto m = Markers(c);
    ASSERT_EQ(m.size(), 3u);
    for (const TCanvasOp& op : m) {
        int cx = 0, cy = 0;
        for (const TPixPoint& p : op.points) {
            cx += p.X;
            cy += p.Y;
        }
        cx /= int(op.points.size());
        cy /= int(op.points.size());
        EXPECT_GE(cx, g.GraphRect.Left - 1);
        EXPECT_LE(cx, g.GraphRect.Right + 1);
        EXPECT_GE(cy, g.GraphRect.Top - 1);
        EXPECT_LE(cy, g.GraphRect.Bottom + 1);
    }
}

TEST(FigureMeasured, TheGraphsDataCarryTheMeasuredPointsAfterTheCurves)
{
    TPageState st;
    st.page = QStringLiteral("leaf-test");
    st.sets = {1, 2};
    TFigure plain = LineFigure();
    plain.xLegend = QStringLiteral("PPF, umol/m2.s");
    plain.setNames = {QStringLiteral("Wheat"), QString()};
    TMeasurementSeries withSd = Series(1, {}, {{2, 0.5}, {4, 2.25}});
    withSd.points[1].sd = 0.125;
    TFigure measured = plain;
    AddMeasuredPoints(measured, st, {withSd, Series(2, {}, {{3, 1}})});

    // The window's graph, and its data as "Save data as..." writes them.
    TGraphData g, gPlain;
    ApplyFigure(g, measured);
    ApplyFigure(gPlain, plain);
    const QByteArray csvPlain = FigureCsv(GraphFigure(gPlain, true, true));
    const QByteArray csv = FigureCsv(GraphFigure(g, true, true));
    // The curves' rows as before, then one block per series.
    EXPECT_EQ(csvPlain, FigureCsv(plain));
    ASSERT_TRUE(csv.startsWith(csvPlain));
    EXPECT_EQ(csv.mid(csvPlain.size()), QByteArray("\nMeasured net photosynthesis (Wheat)\n"
                                                  "x,y,SD,set\n2,0.5,,1\n4,2.25,0.125,1\n"
                                                  "\nMeasured net photosynthesis (Set 2)\n"
                                                  "x,y,SD,set\n3,1,,2\n"));

    // The tab-separated copy the same way; without points as before.
    const QString tsvPlain = gPlain.DataText();
    const QString tsv = g.DataText();
    ASSERT_TRUE(tsv.startsWith(tsvPlain));
    EXPECT_EQ(tsv.mid(tsvPlain.size()), QStringLiteral("\r\n\r\nMeasured net photosynthesis (Wheat)\r\n"
                                                       "x\ty\tSD\tset\r\n2\t0.5\t\t1\r\n4\t2.25\t0.125\t1"
                                                       "\r\n\r\nMeasured net photosynthesis (Set 2)\r\n"
                                                       "x\ty\tSD\tset\r\n3\t1\t\t2"));
    EXPECT_FALSE(tsvPlain.contains(QStringLiteral("Measured")));
}

TEST(FigureMeasured, AFigureWithoutPointsClearsThemFromTheGraph)
{
    TPageState st;
    st.page = QStringLiteral("leaf-test");
    TFigure with = LineFigure();
    AddMeasuredPoints(with, st, {Series(1, {}, {{2, 1}})});
    TGraphData g;
    ApplyFigure(g, with);
    EXPECT_TRUE(g.ShowUserData);
    ApplyFigure(g, LineFigure());
    EXPECT_FALSE(g.ShowUserData);
    TRecordingCanvas c;
    RenderGraph(g, c, 390, 340, 0);
    EXPECT_TRUE(Markers(c).empty());
}

} // namespace
