// The graph window from the main window: a double-click on a graph or "Open
// in window" on its popup menu opens it, and it follows the page's controls.
#include "test_phys_fixture.h"

#include "graph/widget/GraphWindow.h"

#include "graph/FigureOutput.h"
#include "settings/CXoptions.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QtTest/QTest>

namespace cx::test {
namespace {

TEST_F(PhysTest, DoubleClickOpensAWindowThatFollowsThePage)
{
    Plot(true, false);
    SetChecked("ChB_P_Pleaf_gross", true);
    SetChecked("ChB_P_Pleaf_net", false);
    Model(TPhysWorkspace::M_Leaf);
    TKVGraph2& g = G("Gr_Pleaf");
    QTest::mouseDClick(&g, Qt::LeftButton, {}, QPoint(50, 50));
    const QList<TGraphWindow*> opened = w->findChildren<TGraphWindow*>();
    ASSERT_EQ(opened.size(), 1);
    TGraphWindow* gw = opened[0];
    EXPECT_TRUE(gw->isVisible());
    EXPECT_TRUE(gw->isWindow());
    EXPECT_EQ(gw->Source(), &g);
    EXPECT_EQ(gw->Graph()->NoCurves, 1);

    // A control of the page changes the figure; the window draws it too.
    SetChecked("ChB_P_Pleaf_net", true);
    EXPECT_EQ(g.NoCurves, 2);
    EXPECT_EQ(gw->Graph()->NoCurves, 2);
    EXPECT_EQ(gw->Graph()->Title, g.Title);
    for (int i = 0; i <= g.NoPts; i += 10)
        EXPECT_EQ(gw->Graph()->y[2][i], g.y[2][i]) << i;

    gw->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->findChildren<TGraphWindow*>().isEmpty());
    SetChecked("ChB_P_Pleaf_net", false); // no window left to follow
    EXPECT_EQ(g.NoCurves, 1);
}

TEST_F(PhysTest, PopupMenuOpensTheGraphLastPressed)
{
    Plot(true, true);
    Model(TPhysWorkspace::M_Leaf);
    TKVGraph2& g = G("Gr_Pleaf");
    QTest::mousePress(&g, Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&g, Qt::RightButton, {}, QPoint(20, 20));
    w->GraphPopupMenu()->close();
    QAction* open = w->GraphPopupMenu()->findChild<QAction*>("mnu_graph_window");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), "Open in window");
    open->trigger();
    const QList<TGraphWindow*> opened = w->findChildren<TGraphWindow*>();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0]->Source(), &g);
    EXPECT_EQ(opened[0]->Graph()->NoCurves, g.NoCurves);
}

// The window's save commands take what the window shows: its size and its
// zoom, with the saved graphs' options (the set legend among them).
TEST_F(PhysTest, WindowSavesWhatItShows)
{
    Plot(true, true);
    Model(TPhysWorkspace::M_Leaf);
    TGraphWindow* gw = w->OpenGraphWindow(&G("Gr_Pleaf"));
    gw->resize(1200, 800);
    QCoreApplication::processEvents();
    gw->SetAxisLimits({0, 500, 100, 0, 20, 5});
    const QString svg = Path(QStringLiteral("window.svg"));
    platform.QueueSave(svg, 1);
    platform.choices.push_back(QStringLiteral("Screen"));
    gw->findChild<QPushButton*>(QStringLiteral("btn_window_save_graph"))->click();
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TGraphData d = *gw->Graph();
    ApplyFileOptions(d, w->Options());
    EXPECT_TRUE(d.ShowSetLegend);
    EXPECT_EQ(f.readAll(), GraphSvg(d, GraphTargetSize(w->Options(), gw->Graph()->size(), 2)));
    EXPECT_TRUE(d.FixedXLimits);

    const QString csv = Path(QStringLiteral("window.csv"));
    platform.QueueSave(csv, 1);
    gw->findChild<QPushButton*>(QStringLiteral("btn_window_save_data"))->click();
    EXPECT_TRUE(QFile::exists(csv));
    EXPECT_NE(gw->findChild<QPushButton*>(QStringLiteral("btn_window_print")), nullptr);

    // Maximised on a 1600 x 1000 screen, to be looked at when asked for.
    const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR");
    if (!dir.isEmpty()) {
        gw->ResetZoom();
        gw->resize(1600, 1000);
        QCoreApplication::processEvents();
        const TPixRect r = gw->Graph()->GraphRect;
        QTest::mouseMove(gw->Graph(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        EXPECT_TRUE(gw->grab().save(dir + QStringLiteral("/graph-window-1600x1000.png")));
    }
    gw->close();
}

} // namespace
} // namespace cx::test
