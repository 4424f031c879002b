// Geometry of the drawing steps on a recording canvas with fixed text
// metrics: a character is as wide as the font's point size, a line of text
// 3/2 of it high.
#include "graph/AxisScaling.h"
#include "model/CXnumeric.h"
#include "graph/GraphDrawing.h"
#include "graph/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <stdexcept>

using namespace cx;

namespace {

// One straight curve 0..50 on both axes, zero origins: a plain graph whose
// layout is easy to follow.
TGraphData Straight(int noPts = 50)
{
    // Curves are indexed from 1 and points from 0 to NoPts inclusive. Point i lies at 50*i/noPts
    // on both axes, so the curve spans 0..50 for any noPts; with noPts 10, point 3 is at 15.
    TGraphData g;
    g.NoCurves = 1;
    g.NoPts = noPts;
    g.XZeroOrigin = g.YZeroOrigin = true;
    for (int i = 0; i <= noPts; ++i)
        g.x[1][i] = g.y[1][i] = 50.0f * i / noPts;
    return g;
}

// Returns only the recorded operations; DrawOn returns the canvas itself, for queries such as
// OpsOf and TextsEqual.
std::vector<TCanvasOp> Draw(TGraphData& g, int W, int H, int device = 0)
{
    TRecordingCanvas c;
    RenderGraph(g, c, W, H, device);
    return c.Ops();
}

TRecordingCanvas DrawOn(TGraphData& g, int W, int H, int device = 0)
{
    TRecordingCanvas c;
    RenderGraph(g, c, W, H, device);
    return c;
}

struct TickCase {
    const char* name;
    int W, H, tick;
};
// Gives each parameter its case name in test output.
void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }
class TickLength : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickLength, IsAFiftiethOfTheLargerSideAtMostSix)
{
    const TickCase& tc = GetParam();
    TGraphData g = Straight();
    TRecordingCanvas c = DrawOn(g, tc.W, tc.H);
    // x ticks are stored negative and y ticks positive. The cases give 390/50 capped at 6, 250/50
    // = 5 and 150/50 = 3.
    EXPECT_EQ(g.xTickLen, -tc.tick);
    EXPECT_EQ(g.yTickLen, tc.tick);
    // The y tick at 0 runs right from the y axis into the plotting area.
    const int x0 = g.GraphRect.Left, y0 = g.GraphRect.Bottom;
    bool found = false;
    for (const auto& op : c.OpsOf(TCanvasOp::Line))
        if (op.x1 == x0 && op.y1 == y0 && op.y2 == y0 && op.x2 == x0 + tc.tick)
            found = true;
    EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TickLength,
                         ::testing::Values(TickCase{"Graph390x340", 390, 340, 6}, TickCase{"Graph250x200", 250, 200, 5},
                                           TickCase{"Graph150x100", 150, 100, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutGraph, KeyBoxOfThreeCurvesWithTwoInTheKey)
{
    TGraphData g = Straight();
    g.NoCurves = 3;
    // Curves 2 and 3 reuse curve 1's x values and take its y divided by their own number, so all
    // three stay within the 0..50 range but are distinct.
    for (int cn = 2; cn <= 3; ++cn)
        for (int i = 0; i <= g.NoPts; ++i) {
            g.x[cn][i] = g.x[1][i];
            g.y[cn][i] = g.y[1][i] / cn;
        }
    g.KeyText = TGraphData::PaddedList({"Gross", "Net", "Respiration rate"});
    // Curve 3 is left out of the key, so the key must hold only two entries.
    g.FIncludeInKey[3] = false;
    const int W = 390, H = 340;
    TRecordingCanvas c = DrawOn(g, W, H);

    const int wM = TRecordingCanvas::CharWidth(g.KeyFont), hM = TRecordingCanvas::LineHeight(g.KeyFont);
    EXPECT_EQ(g.NoCurvesInKey, 2);
    const int KH = 7 * hM / 2; // 3.5 key lines
    // The key's right edge lies Margin in from W, and the key is 18 character widths wide and
    // centred on H. For a line height of 12, KH is 42, so the top is (340 - 42) / 2 = 149.
    const TPixRect want{W - g.Margin - (16 * wM + 2 * wM), (H - KH) / 2, W - g.Margin, (H + KH) / 2};
    EXPECT_EQ(g.KeyRect, want);
    // Only the two keyed texts, 1.5 lines apart, in their curves' colours.
    ASSERT_EQ(c.TextsEqual("Gross").size(), 1u);
    ASSERT_EQ(c.TextsEqual("Net").size(), 1u);
    EXPECT_TRUE(c.TextsEqual("Respiration rate").empty());
    const auto gross = c.TextsEqual("Gross")[0], net = c.TextsEqual("Net")[0];
    EXPECT_EQ(gross.x1, want.Left + wM);
    // Key rows start half a line below the top and step by one and a half lines, so Net sits at
    // Top + 2 hM.
    EXPECT_EQ(gross.y1, want.Top + hM / 2);
    EXPECT_EQ(net.y1, want.Top + 4 * hM / 2);
    EXPECT_EQ(gross.color, g.LineColor[1]);
    EXPECT_EQ(net.color, g.LineColor[2]);
    // The plotting area stops 7/4 "M" short of the key.
    EXPECT_EQ(g.GraphRect.Right, want.Left - 7 * wM / 4);
}

TEST(DrawYAxis, ZeroToFiftyLabelsEveryOtherTick)
{
    TGraphData g = Straight();
    TRecordingCanvas c = DrawOn(g, 390, 340);
    // The span 0..50 gives a step of 5, and labelling every tick is off, so only multiples of 10
    // get numbers.
    EXPECT_FLOAT_EQ(g.yIncr, 5);
    EXPECT_FALSE(g.ShowAllNumbers_y);
    const int x0 = g.GraphRect.Left;
    int yTicks = 0;
    for (const auto& op : c.OpsOf(TCanvasOp::Line))
        if (op.x1 == x0 && op.x2 == x0 + g.yTickLen && op.y1 == op.y2)
            ++yTicks;
    EXPECT_EQ(yTicks, 11);

    const int wN = TRecordingCanvas::CharWidth(g.NumberFont), hN = TRecordingCanvas::LineHeight(g.NumberFont);
    for (int v = 0; v <= 50; v += 5) {
        const QString s = QString::number(v);
        int onYAxis = 0;
        for (const auto& op : c.TextsEqual(s))
            if (op.x2 == g.GraphRect.Left - wN) {
                ++onYAxis;
                EXPECT_EQ(op.y1, YToPixel(v, g.yMn, g.yMx, g.GraphRect) - hN / 2) << v;
            }
        EXPECT_EQ(onYAxis, v % 10 == 0 ? 1 : 0) << v;
    }
}

TEST(DrawXAxis, LabelsCentredUnderTheTicksAndTheLegendBelow)
{
    TGraphData g = Straight();
    const int H = 340;
    TRecordingCanvas c = DrawOn(g, 390, H);
    const int hN = TRecordingCanvas::LineHeight(g.NumberFont), hL = TRecordingCanvas::LineHeight(g.XLegendFont);
    // The x legend sits its own line height above H minus Margin, and the numbers' row is one
    // number line above that.
    const int LY = H - g.Margin - hL;
    const auto fifty = c.TextsEqual("50");
    // "50" is written on both axes; the one on the x number row is picked by its y.
    const auto below = std::find_if(fifty.begin(), fifty.end(), [&](const TCanvasOp& op) { return op.y1 == LY - hN; });
    ASSERT_NE(below, fifty.end());
    // The label is centred on the tick using half its text width, at one point size per character,
    // so "50" shifts left by exactly one point size.
    EXPECT_EQ(below->x1, g.GraphRect.Right - below->text.size() * g.NumberFont.Size / 2);
    ASSERT_EQ(c.TextsEqual("X axis").size(), 1u);
    EXPECT_EQ(c.TextsEqual("X axis")[0].y1, LY);
}

TEST(DrawYLegend, UpwardsCentredOnThePlottingAreaOrHorizontal)
{
    TGraphData g = Straight();
    TRecordingCanvas c = DrawOn(g, 390, 340);
    // By default the y legend is written as a single upward text.
    auto up = c.OpsOf(TCanvasOp::TextUp);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].x1, g.Margin);
    const int w = 6 * g.YLegendFont.Size;
    // w is the width of the six-character "Y axis". Upward text starts at the bottom of its run,
    // so its y is the plot's centre plus w/2.
    EXPECT_EQ(up[0].y1, (g.GraphRect.Top + g.GraphRect.Bottom + w) / 2);
    // The vertical legend reserves 3 point sizes, two of its line heights.
    EXPECT_EQ(g.yLegendWd, 3 * g.YLegendFont.Size);

    g.YLegendDrn = TFontDrn::horizontal;
    c = DrawOn(g, 390, 340);
    EXPECT_TRUE(c.OpsOf(TCanvasOp::TextUp).empty());
    ASSERT_EQ(c.TextsEqual("Y axis").size(), 1u);
    // A horizontal legend reserves its text width plus one line height (3/2 point size).
    EXPECT_EQ(g.yLegendWd, w + 3 * g.YLegendFont.Size / 2);
    EXPECT_EQ(c.TextsEqual("Y axis")[0].x1, g.Margin);
}

TEST(DrawCurves, ShortDashedSegmentIsDrawnWhole)
{
    TGraphData g;
    g.NoCurves = 1;
    g.NoPts = 1;
    g.XZeroOrigin = g.YZeroOrigin = true;
    g.XRangeMn = g.YRangeMn = 50;
    g.x[1][0] = 0;
    g.y[1][0] = 0;
    g.x[1][1] = 1;
    g.y[1][1] = 1;
    // The range minima of 50 keep the unit segment under one 10-pixel dash, as checked last. The
    // dashed curve must still come out as one line, not be dropped or split.
    g.FLineType[1] = TLineType::Dashed;
    TRecordingCanvas c = DrawOn(g, 390, 340);
    std::vector<TCanvasOp> curve;
    for (const auto& op : c.OpsOf(TCanvasOp::Line))
        if (op.color == g.LineColor[1] && op.width == g.LineWidth)
            curve.push_back(op);
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_EQ(curve[0].x1, g.GraphRect.Left);
    EXPECT_EQ(curve[0].y1, g.GraphRect.Bottom);
    EXPECT_EQ(curve[0].x2, XToPixel(1, g.xMn, g.xMx, g.GraphRect));
    EXPECT_EQ(curve[0].y2, YToPixel(1, g.yMn, g.yMx, g.GraphRect));
    EXPECT_LT(curve[0].x2 - curve[0].x1, 10);
}

struct DashCase {
    const char* name;
    std::vector<TPixPoint> pts;
    int lineWidth;
    std::vector<std::pair<int, int>> dashes; // x ranges drawn on y = 0
};
void PrintTo(const DashCase& c, std::ostream* os) { *os << c.name; }
class DashWalk : public ::testing::TestWithParam<DashCase> {};

TEST_P(DashWalk, RunsOnAcrossPoints)
{
    const DashCase& dc = GetParam();
    TRecordingCanvas c;
    // The dash pattern carries its phase from one segment to the next instead of restarting at
    // each point.
    DrawDashedPolyline(c, dc.pts, dc.lineWidth);
    std::vector<std::pair<int, int>> got;
    for (const auto& op : c.OpsOf(TCanvasOp::Line))
        got.emplace_back(op.x1, op.x2);
    EXPECT_EQ(got, dc.dashes);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, DashWalk,
    ::testing::Values(
        // Dashes of 10, gaps of 2 * 2 + 4 = 8.
        DashCase{"StraightLine", {{0, 0}, {100, 0}}, 2, {{0, 10}, {18, 28}, {36, 46}, {54, 64}, {72, 82}, {90, 100}}},
        // A dash that spans a point is drawn as two pieces; the gap ends the curve.
        DashCase{"AcrossPoints", {{0, 0}, {4, 0}, {30, 0}}, 2, {{0, 4}, {4, 10}, {18, 28}}},
        // Width 1: gaps of 6.
        DashCase{"ThinLine", {{0, 0}, {40, 0}}, 1, {{0, 10}, {16, 26}, {32, 40}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawTitle, HiddenTitleTakesNoRoomAndWritesEmptyText)
{
    TGraphData g = Straight();
    TRecordingCanvas shown = DrawOn(g, 390, 340);
    const int topShown = g.GraphRect.Top;
    ASSERT_EQ(shown.TextsEqual("KVGraph").size(), 1u);
    EXPECT_EQ(shown.TextsEqual("KVGraph")[0].y1, g.Margin);
    // The title's top sits at Margin, and it is centred on the width: "KVGraph" is 7 characters,
    // so x = (390 - 7 * size) / 2.
    EXPECT_EQ(shown.TextsEqual("KVGraph")[0].x1, (390 - 7 * g.TitleFont.Size) / 2);

    g.ShowTitle = false;
    TRecordingCanvas hidden = DrawOn(g, 390, 340);
    EXPECT_EQ(g.GraphRect.Top, g.Margin);
    // A shown title takes Margin plus one and a half title lines off the top of the plot; a hidden
    // one takes only Margin.
    EXPECT_EQ(topShown, g.Margin + 3 * TRecordingCanvas::LineHeight(g.TitleFont) / 2);
    EXPECT_TRUE(hidden.TextsEqual("KVGraph").empty());
    const auto& last = hidden.Ops().back();
    EXPECT_EQ(last.kind, TCanvasOp::Text);
    // The hidden title still issues a text operation, with empty text, as the last drawing step.
    EXPECT_TRUE(last.text.isEmpty());
}

TEST(BeginCanvas, ClipboardCopyHasAWhiteFrameAndTheScreenKeepsBlack)
{
    TGraphData g = Straight();
    auto frameOf = [](const std::vector<TCanvasOp>& ops) {
        for (const auto& op : ops)
            if (op.kind == TCanvasOp::Rect)
                return op;
        return TCanvasOp{};
    };
    // Device 0 draws the screen: the frame covers the whole 390x340 area in BorderColor, which is
    // black by default.
    const TCanvasOp screen = frameOf(Draw(g, 390, 340, 0));
    EXPECT_EQ(screen.color, clBlack);
    EXPECT_EQ(screen.x2, 390);
    EXPECT_EQ(screen.y2, 340);
    // Device 1 draws the clipboard copy: without CopyIncludeBorder its frame is white, and
    // BorderColor is unchanged afterwards.
    EXPECT_EQ(frameOf(Draw(g, 390, 340, 1)).color, clWhite);
    EXPECT_EQ(g.BorderColor, clBlack);
    g.CopyIncludeBorder = true;
    g.BorderColor = 0x123456;
    // With CopyIncludeBorder set, the copy's frame is black, not the stored colour. The stored
    // colour survives, as the following screen draw shows.
    EXPECT_EQ(frameOf(Draw(g, 390, 340, 1)).color, clBlack);
    EXPECT_EQ(g.BorderColor, 0x123456u);
    EXPECT_EQ(frameOf(Draw(g, 390, 340, 0)).color, 0x123456u);
}

TEST(BeginCanvas, EngravedFrameIsGreyThenWhite)
{
    TGraphData g = Straight();
    g.ApplyBorder3D(true);
    const auto ops = Draw(g, 300, 200);
    ASSERT_GE(ops.size(), 3u);
    // The order is fill, then a grey frame at full size, then a white frame shifted one pixel
    // right and down, which gives the engraved edge.
    EXPECT_EQ(ops[0].kind, TCanvasOp::Fill);
    EXPECT_EQ(ops[0].color, g.BackColor);
    EXPECT_EQ(ops[1].kind, TCanvasOp::Rect);
    EXPECT_EQ(ops[1].color, clGray);
    EXPECT_EQ((TPixRect{ops[1].x1, ops[1].y1, ops[1].x2, ops[1].y2}), (TPixRect{0, 0, 300, 200}));
    EXPECT_EQ(ops[2].color, clWhite);
    EXPECT_EQ((TPixRect{ops[2].x1, ops[2].y1, ops[2].x2, ops[2].y2}), (TPixRect{1, 1, 301, 201}));
}

// A canvas whose text output fails, to show the border colour comes back.
class FailingCanvas : public TRecordingCanvas {
public:
    // Every text output throws, so RenderGraph fails at its first text.
    void TextOut(int, int, const QString&) override { throw std::runtime_error("no room"); }
};

TEST(RenderGraph, BorderColourIsRestoredWhenAStepFails)
{
    TGraphData g = Straight();
    g.BorderColor = 0x00FF00;
    FailingCanvas c;
    EXPECT_THROW(RenderGraph(g, c, 390, 340, 1), std::runtime_error);
    // The border colour must be the same after the exception as before the call.
    EXPECT_EQ(g.BorderColor, 0x00FF00u);
}

TEST(DrawDateXAxis, OneYearHasQuarterTicksAndDayMonthLabels)
{
    TGraphData g;
    g.DateGraph = true;
    g.ShowYear = false;
    g.NoCurves = 1;
    g.NoPts = 364;
    const double d0 = EncodeDate(1995, 1, 1);
    for (int i = 0; i <= 364; ++i) {
        g.x[1][i] = float(d0 + i);
        // 365 daily points cover 1995, with y equal to the day index.
        g.y[1][i] = float(i);
    }
    TRecordingCanvas c = DrawOn(g, 390, 340);
    EXPECT_EQ(g.xMn, float(d0));
    EXPECT_EQ(g.xMx, float(EncodeDate(1996, 1, 1)));
    // The x range runs from the first day to 1 January 1996 and is stepped by months.
    EXPECT_TRUE(g.DateMonthInc);
    // Ticks at 1 April, 1 July, 1 October, 1 January (none at the first date).
    const int y0 = YToPixel(g.yOrigin, g.yMn, g.yMx, g.GraphRect);
    std::vector<int> tickX;
    for (const auto& op : c.OpsOf(TCanvasOp::Line))
        if (op.y1 == y0 && op.x1 == op.x2 && op.y2 == y0 + g.xTickLen)
            tickX.push_back(op.x1);
    std::vector<int> want;
    for (auto [y, m] : {std::pair{1995, 4}, {1995, 7}, {1995, 10}, {1996, 1}})
        want.push_back(XToPixel(EncodeDate(y, m, 1), g.xMn, g.xMx, g.GraphRect));
    EXPECT_EQ(tickX, want);
    const QString fmt = ShortDateFormat();
    for (int m : {1, 4, 7, 10}) {
        const QString label = DateLabel(EncodeDate(1995, m, 1), false, true);
        EXPECT_FALSE(c.TextsEqual(label).empty()) << label.toStdString();
        // ShowYear is off, so each quarter's first day must be written without 1995.
        EXPECT_FALSE(label.contains("1995")) << label.toStdString();
    }
}

TEST(TrimDateLabel, DropsCenturyYearOrDay)
{
    const QChar sep('/');
    // The second flag keeps a two-digit year and the third keeps the day; splitting on the
    // separator lets one-digit fields such as "1.4" work too.
    EXPECT_EQ(TrimDateLabel("01/04/1996", true, true, sep), "01/04/96");
    EXPECT_EQ(TrimDateLabel("01/04/1996", false, true, sep), "01/04");
    EXPECT_EQ(TrimDateLabel("01/04/1996", true, false, sep), "04/96");
    EXPECT_EQ(TrimDateLabel("1.4.1996", false, true, QChar('.')), "1.4");
}

TEST(DrawUserData, SymbolsCentredOnThePointsAndResiduals)
{
    TGraphData g = Straight();
    g.ShowUserData = true;
    g.CalcRss = true;
    g.NoUserDataPts = 3;
    const float xu[] = {10, 20, 30}, yu[] = {12, 0, 27};
    for (int p = 0; p < 3; ++p) {
        g.xUser[1][p] = xu[p];
        g.yUser[1][p] = yu[p];
    }
    TRecordingCanvas c = DrawOn(g, 390, 340);
    const auto stars = c.TextsEqual("*");
    // Point 20 has y = 0, which counts as missing, so only the points at 10 and 30 get a symbol.
    ASSERT_EQ(stars.size(), 2u); // the zero is a missing point
    EXPECT_EQ(stars[0].x1, XToPixel(10, g.xMn, g.xMx, g.GraphRect) - 12 / 2);
    EXPECT_EQ(stars[0].font.Name, "Symbol");
    // The curve is y = x: residuals 2 and 3 in each direction.
    EXPECT_FLOAT_EQ(g.RSSx[1], 13);
    EXPECT_FLOAT_EQ(g.RSSy[1], 13);
}

TEST(DrawBars, OneFilledBarPerPoint)
{
    TGraphData g = Straight(10);
    g.GraphType = TGraphType::Bar;
    TRecordingCanvas c = DrawOn(g, 390, 340);
    const auto bars = c.OpsOf(TCanvasOp::Polygon);
    // Straight(10) gives 11 points, and the one at 0 has zero height.
    EXPECT_EQ(bars.size(), 10u); // the bar of height 0 is skipped
    for (const auto& b : bars) {
        EXPECT_TRUE(b.solid);
        EXPECT_EQ(b.brush, g.LineColor[1]);
        EXPECT_EQ(b.points[0].Y, g.GraphRect.Bottom);
        // Each bar stands on the plot's bottom edge and is at most 10 pixels wide.
        EXPECT_LE(b.points[2].X - b.points[0].X, 10);
    }
}

} // namespace

// Axes that cross inside the plot: no two numbers may overlap, and with the
// axes at the edges the numbers sit outside the plot and 0 is labelled.
struct CrossCase {
    const char* name;
    float xLo, xHi, yLo, yHi;
    bool atEdges;
};
void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.name; }
class CrossingAxes : public ::testing::TestWithParam<CrossCase> {};

TEST_P(CrossingAxes, NumbersNeverOverlap)
{
    const CrossCase& tc = GetParam();
    TGraphData g;
    g.NoCurves = 1;
    g.NoPts = 50;
    g.XZeroOrigin = g.YZeroOrigin = true;
    g.AxesAtEdges = tc.atEdges;
    for (int i = 0; i <= 50; ++i) {
        g.x[1][i] = tc.xLo + (tc.xHi - tc.xLo) * i / 50.0f;
        g.y[1][i] = tc.yLo + (tc.yHi - tc.yLo) * i / 50.0f;
    }
    TRecordingCanvas c = DrawOn(g, 390, 340);
    std::vector<TCanvasOp> numbers;
    // Only non-empty texts in NumberFont count as axis numbers; the empty text of a hidden step is
    // excluded.
    for (const auto& op : c.OpsOf(TCanvasOp::Text))
        if (op.font == g.NumberFont && !op.text.isEmpty())
            numbers.push_back(op);
    ASSERT_GT(numbers.size(), 4u);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        for (std::size_t j = i + 1; j < numbers.size(); ++j) {
            const auto& a = numbers[i];
            const auto& b = numbers[j];
            // Numbers that touch read as one ("0.00.0"): a pixel must stay free.
            const bool overlap = a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
            EXPECT_FALSE(overlap) << a.text.toStdString() << " at " << a.x1 << "," << a.y1 << " and "
                                  << b.text.toStdString() << " at " << b.x1 << "," << b.y1;
        }

    // The first x number gives way by moving right, still standing over its tick.
    const int wN0 = TRecordingCanvas::CharWidth(g.NumberFont);
    const bool firstX = std::any_of(numbers.begin(), numbers.end(), [&](const TCanvasOp& op) {
        // The moved first x number covers GraphRect.Left but does not end one character left of
        // the plot, where y numbers end.
        return op.x2 != g.GraphRect.Left - wN0 && op.x1 <= g.GraphRect.Left && g.GraphRect.Left <= op.x2;
    });
    // This is checked only when every x number is shown, because otherwise the first one may be
    // skipped.
    if (g.ShowAllNumbers_x) {
        EXPECT_TRUE(firstX);
    }

    if (!tc.atEdges)
        return;
    // The axis lines run along the bottom and left edges, every x number
    // stands below the plot, and both axes label their 0.
    EXPECT_EQ(g.XAxisPosn, TxAxisPosn::XAxisBottom);
    bool xLine = false, yLine = false;
    for (const auto& op : c.OpsOf(TCanvasOp::Line)) {
        // Each axis line must run the full length of its edge.
        xLine = xLine || (op.y1 == g.GraphRect.Bottom && op.y2 == g.GraphRect.Bottom && op.x1 == g.GraphRect.Left &&
                          op.x2 == g.GraphRect.Right);
        yLine = yLine || (op.x1 == g.GraphRect.Left && op.x2 == g.GraphRect.Left && op.y1 == g.GraphRect.Bottom &&
                          op.y2 == g.GraphRect.Top);
    }
    EXPECT_TRUE(xLine);
    EXPECT_TRUE(yLine);
    const int wN = TRecordingCanvas::CharWidth(g.NumberFont);
    bool xZero = false, yZero = false;
    for (const auto& op : numbers) {
        const bool onY = op.x2 == g.GraphRect.Left - wN;
        // Numbers ending one character left of the plot are y numbers; every other number must
        // start at or below the plot's bottom.
        if (!onY) {
            EXPECT_GE(op.y1, g.GraphRect.Bottom) << op.text.toStdString();
        }
        const bool zero = op.text.toDouble() == 0.0;
        // A zero label is required only on an axis whose range spans 0.
        if (zero && onY && tc.yLo < 0 && tc.yHi > 0)
            yZero = true;
        if (zero && !onY && tc.xLo < 0 && tc.xHi > 0)
            xZero = true;
    }
    if (tc.yLo < 0 && tc.yHi > 0) {
        EXPECT_TRUE(yZero);
    }
    if (tc.xLo < 0 && tc.xHi > 0) {
        EXPECT_TRUE(xZero);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, CrossingAxes,
    ::testing::Values(CrossCase{"YCrossesFromZero", 0, 10, -5, 10, false},
                      CrossCase{"YCrossesFromFive", 5, 35, -2, 3, false},
                      CrossCase{"BothCross", -20, 30, -400, 600, false},
                      CrossCase{"SmallNumbers", 0, 1, -0.05f, 0.2f, false},
                      CrossCase{"EdgesYCrosses", 0, 10, -5, 10, true},
                      CrossCase{"EdgesBothCross", -25, 30, -45, 50, true},
                      CrossCase{"EdgesAlternateLabels", -15, 35, -35, 15, true}),
    [](const auto& info) { return std::string(info.param.name); });
