// The graph window: a copy of a graph that follows it, zoom by rectangle and
// wheel, pan, typed axis limits kept until reset, and the crosshair read-out.
#include "graph/widget/GraphWindow.h"
#include "graph/widget/KVGraph2.h"
#include "graph/PainterCanvas.h"
#include "../ColourCount.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace cx {
namespace {

// The fixture shows the demonstration graph in a window sized well beyond the source, so that zoom
// and crosshair pixels are coarse enough to test. Each test starts from the limits the window
// chose automatically, saved in auto0.
class GraphWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        src.SetDefaultData();
        src.resize(390, 340);
        // Curves 3 and 4 repeat the names of curves 1 and 2, so the crosshair test can only tell
        // them apart by their set, as in "Net (Set 2)".
        src.SetKeyText({"Gross", "Net", "Gross", "Net"});
        src.SetLineType(3, TLineType::Dashed);
        src.SetLineType(4, TLineType::Dashed);
        src.SetIncludeInKey(3, false);
        src.SetIncludeInKey(4, false);
        // The source is drawn before the window is made, so the window starts from a drawn graph
        // whose limits and plot rectangle are already set.
        src.DrawGraph(0);
        win = new TGraphWindow(&src);
        win->resize(900, 650);
        win->show();
        // The later reads of pixels and limits, and the synthetic mouse events, assume the window
        // is on screen; if it never appears, the test stops here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
        // These automatic limits are the baseline that zoom, pan and reset are measured against,
        // and that the zoom-on-points test uses to place its data.
        auto0 = win->ShownLimits();
    }
    // Only the window is deleted here; src is a member, so the window goes before the graph it
    // follows.
    void TearDown() override { delete win; }

    TKVGraph2* G() const { return win->Graph(); }
    // QRect built from two points counts both corners, so width() is Right - Left + 1 pixels.
    QRect Plot() const
    {
        const TPixRect& r = G()->GraphRect;
        return QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
    }
    // A wheel event sent straight to the graph widget, carrying only a vertical angle delta; 120
    // is one notch in Qt's units, and in these tests a positive delta zooms in.
    void Wheel(QPoint at, int delta)
    {
        QWheelEvent e(at, G()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(G(), &e);
    }

    TKVGraph2 src;
    TGraphWindow* win = nullptr;
    TAxisLimits auto0;
};

TEST_F(GraphWindowTest, ShowsACopyThatFollowsTheSourceUntilClosed)
{
    // The window's graph holds its own copy of the source's data, not the source itself.
    EXPECT_FLOAT_EQ(G()->y[2][30], src.y[2][30]);
    EXPECT_TRUE(G()->ShowSetLegend);
    // The window shows the set legend even though the source does not.
    EXPECT_FALSE(src.ShowSetLegend);
    // The plot grows with the window; the fonts keep their sizes.
    EXPECT_GT(G()->GraphRect.Right - G()->GraphRect.Left, 2 * (src.GraphRect.Right - src.GraphRect.Left));
    EXPECT_EQ(G()->NumberFont.Size, src.NumberFont.Size);

    // Doubling curve 2 and adding 100 lifts its highest point above the old yMx, so the redraw
    // must widen the window's automatic y axis.
    for (int i = 0; i <= src.NoPts; ++i)
        src.y[2][i] = 2 * src.y[2][i] + 100;
    src.DrawGraph(0);
    EXPECT_FLOAT_EQ(G()->y[2][30], src.y[2][30]);
    EXPECT_GT(win->ShownLimits().yMx, auto0.yMx);

    // Other uses of the source (a copy drawn and discarded) do not reach it.
    const float before = G()->y[1][10];
    src.y[1][10] = -5;
    // A draw for another target (2) must not push its data into the window's copy; only target 0
    // updates it.
    src.DrawGraph(2);
    EXPECT_FLOAT_EQ(G()->y[1][10], before);
}

TEST_F(GraphWindowTest, ZoomRectangleNarrowsTheAxesAndResetRestores)
{
    const QRect p = Plot();
    // a is a quarter of the way into the plot and b halfway, so the drag selects a quarter of each
    // axis. Pixel y grows downward, so a gives the larger data y (ay) and b the smaller one (by).
    const QPoint a = p.topLeft() + QPoint(p.width() / 4, p.height() / 4);
    const QPoint b = p.topLeft() + QPoint(p.width() / 2, p.height() / 2);
    const double ax = win->DataX(a.x()), bx = win->DataX(b.x());
    const double ay = win->DataY(a.y()), by = win->DataY(b.y());
    QTest::mousePress(G(), Qt::LeftButton, {}, a);
    QTest::mouseMove(G(), b);
    QTest::mouseRelease(G(), Qt::LeftButton, {}, b);
    ASSERT_TRUE(win->HasAxisLimits());
    const TAxisLimits z = win->ShownLimits();
    // The selection lies inside the new axes, which are much narrower.
    EXPECT_LE(z.xMn, ax);
    EXPECT_GE(z.xMx, bx);
    EXPECT_LE(z.yMn, by);
    EXPECT_GE(z.yMx, ay);
    // The 0.6 bound leaves room for the new limits to be rounded outward to tick steps beyond the
    // quarter that was selected.
    EXPECT_LT(z.xMx - z.xMn, 0.6 * (auto0.xMx - auto0.xMn));
    EXPECT_LT(z.yMx - z.yMn, 0.6 * (auto0.yMx - auto0.yMn));

    // A click without a drag leaves the axes as they are.
    QTest::mouseClick(G(), Qt::LeftButton, {}, p.center());
    EXPECT_FLOAT_EQ(win->ShownLimits().xMx, z.xMx);

    // The button is found by its object name, so renaming it breaks this test.
    win->findChild<QPushButton*>("btn_reset_zoom")->click();
    EXPECT_FALSE(win->HasAxisLimits());
    const TAxisLimits r = win->ShownLimits();
    EXPECT_FLOAT_EQ(r.xMn, auto0.xMn);
    EXPECT_FLOAT_EQ(r.xMx, auto0.xMx);
    EXPECT_FLOAT_EQ(r.yMn, auto0.yMn);
    EXPECT_FLOAT_EQ(r.yMx, auto0.yMx);
}

TEST_F(GraphWindowTest, WheelZoomsAboutTheMouseAndMiddleButtonPans)
{
    const QPoint c = Plot().center();
    const double cx = win->DataX(c.x());
    // One notch in at the centre must narrow both axes and keep the data x that lay under the
    // mouse inside them.
    Wheel(c, 120);
    const TAxisLimits in = win->ShownLimits();
    EXPECT_LT(in.xMx - in.xMn, auto0.xMx - auto0.xMn);
    EXPECT_LT(in.yMx - in.yMn, auto0.yMx - auto0.yMn);
    EXPECT_LT(in.xMn, cx);
    EXPECT_GT(in.xMx, cx);
    // Two notches out after one notch in leaves the axes one notch wider than the automatic ones.
    Wheel(c, -240);
    const TAxisLimits out = win->ShownLimits();
    EXPECT_GT(out.xMx - out.xMn, in.xMx - in.xMn);

    // Dragging to the right with the middle button shows smaller x.
    QTest::mousePress(G(), Qt::MiddleButton, {}, c);
    // A horizontal drag of a third of the plot: the width is kept to within 0.1% and y is not
    // moved at all.
    QTest::mouseMove(G(), c + QPoint(Plot().width() / 3, 0));
    QTest::mouseRelease(G(), Qt::MiddleButton, {}, c + QPoint(Plot().width() / 3, 0));
    const TAxisLimits panned = win->ShownLimits();
    EXPECT_LT(panned.xMn, out.xMn);
    EXPECT_NEAR(panned.xMx - panned.xMn, out.xMx - out.xMn, 1e-3 * (out.xMx - out.xMn));
    EXPECT_FLOAT_EQ(panned.yMn, out.yMn);
}

TEST_F(GraphWindowTest, TypedAxisLimitsAreKeptAcrossRedrawsUntilReset)
{
    // The limits button opens a modal dialog, whose click does not return until the dialog closes.
    // The zero-delay timer therefore fires inside the dialog's event loop, fills its six fields
    // and presses OK.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // An ASSERT inside the lambda only returns from the lambda; if no dialog is found, the
        // test fails but the button click stays blocked.
        ASSERT_NE(dlg, nullptr);
        const std::pair<const char*, const char*> fields[] = {{"ed_x_min", "2"},  {"ed_x_max", "8"},  {"ed_x_step", "0.5"},
                                                              {"ed_y_min", "-10"}, {"ed_y_max", "30"}, {"ed_y_step", "10"}};
        for (const auto& [name, text] : fields)
            dlg->findChild<QLineEdit*>(name)->setText(text);
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    win->findChild<QPushButton*>("btn_axis_limits")->click();
    ASSERT_TRUE(win->HasAxisLimits());
    auto expectTyped = [&] {
        const TAxisLimits s = win->ShownLimits();
        EXPECT_FLOAT_EQ(s.xMn, 2);
        EXPECT_FLOAT_EQ(s.xMx, 8);
        EXPECT_FLOAT_EQ(s.xIncr, 0.5f);
        EXPECT_FLOAT_EQ(s.yMn, -10);
        EXPECT_FLOAT_EQ(s.yMx, 30);
        EXPECT_FLOAT_EQ(s.yIncr, 10);
    };
    expectTyped();
    // A redraw of the source refreshes the window's copy, but the typed limits must still be the
    // ones shown.
    src.DrawGraph(0);
    expectTyped();
    win->ResetZoom();
    EXPECT_FLOAT_EQ(win->ShownLimits().xMx, auto0.xMx);
}

TEST_F(GraphWindowTest, MeasuredPointsOutsideTheZoomedAxesStayOutOfTheMargins)
{
    // Measured points across the whole x range in a colour of their own.
    const TColor green = 0x00FF00;
    src.MeasuredUserData = src.ShowUserData = true;
    src.NoUserDataSets = 1;
    // Point 0 is not used: the user arrays are filled from point index 0, but in set 1, as with
    // the colour.
    src.NoUserDataPts = 11;
    src.UserColor[1] = green;
    src.DataSymbol = TGraphData::PaddedList({QStringLiteral("circle")});
    for (int p = 0; p < 11; ++p) {
        src.xUser[1][p] = float(auto0.xMn + (auto0.xMx - auto0.xMn) * p / 10.0);
        // y rises from 10% to 90% of the automatic y range (0.1 + 0.08 × 10 = 0.9), while x spans
        // the whole range in tenths.
        src.yUser[1][p] = float(auto0.yMn + (auto0.yMx - auto0.yMn) * (0.1 + 0.08 * p));
    }
    src.DrawGraph(0);
    // A zoom on the middle of both axes leaves points left and right of it.
    TAxisLimits z;
    // x from 35% to 65% keeps points 4 to 6 (at 40%, 50% and 60%) inside, with the others to the
    // left and right. y from 20% to 80% holds points 2 to 8 (0.26 to 0.74), so points 4 to 6 lie
    // inside on both axes.
    z.xMn = float(auto0.xMn + 0.35 * (auto0.xMx - auto0.xMn));
    z.xMx = float(auto0.xMn + 0.65 * (auto0.xMx - auto0.xMn));
    z.yMn = float(auto0.yMn + 0.2 * (auto0.yMx - auto0.yMn));
    z.yMx = float(auto0.yMn + 0.8 * (auto0.yMx - auto0.yMn));
    win->SetAxisLimits(z);

    const QImage img = PictureToImage(G()->Image(), G()->width(), G()->height());
    const TPixRect& r = G()->GraphRect;
    QImage inside = img.copy(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)));
    QImage outside = img;
    // The plot rectangle is painted white, so any green left over would be a marker drawn in the
    // margins.
    QPainter(&outside).fillRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)), Qt::white);
    EXPECT_GT(test::CountColour(inside, green), 0);
    EXPECT_EQ(test::CountColour(outside, green), 0);

    // Saves a screenshot only when CHLORVEX_SHOTS names a directory; otherwise this part does
    // nothing.
    const QString dir = qEnvironmentVariable("CHLORVEX_SHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        win->grab().save(dir + "/graph_window_zoomed_points.png");
    }
}

TEST_F(GraphWindowTest, CrosshairReadsEachCurveAtTheMouseX)
{
    const QRect p = Plot();
    const QPoint at(p.left() + p.width() * 3 / 7, p.center().y());
    QTest::mouseMove(G(), at);
    const TGraphData& g = *G();
    // The expected data x maps the mouse pixel linearly, with p.left() at xMn and p.right() at
    // xMx. At 3/7 of the width it falls a little left of the middle.
    const float x = float(g.xMn + double(at.x() - p.left()) / (p.right() - p.left()) * (double(g.xMx) - g.xMn));
    EXPECT_FLOAT_EQ(win->CrosshairX(), x);
    // There is one read-out for each of the four curves; curves 1 and 2 belong to set 1, and
    // curves 3 and 4 to set 2.
    ASSERT_EQ(win->Crosshair().size(), 4u);
    for (const TGraphWindow::TReadout& r : win->Crosshair()) {
        EXPECT_EQ(r.Y, g.y_of_x(r.Curve, win->CrosshairX())) << r.Curve;
        EXPECT_EQ(r.Set, r.Curve <= 2 ? 1 : 2);
    }
    // Read-out index 2 is curve 3, which SetUp named "Gross" even though it is left out of the
    // key.
    EXPECT_EQ(win->Crosshair()[2].Key, "Gross");
    const QString text = win->findChild<QLabel*>("lbl_crosshair")->text();
    EXPECT_TRUE(text.contains("Net (Set 2): ")) << text.toStdString();
    EXPECT_TRUE(text.startsWith("x = ")) << text.toStdString();
}

} // namespace
} // namespace cx
