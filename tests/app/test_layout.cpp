// The window at its designed size (or the larger one its font needs) on both panels: every tree, page area and
// the set group inside the panel, nothing overlapping. With
// CHLORVEX_SHOTS_DIR set, the two pictures are written there to be looked at.
#include "AppFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace cx::test {
namespace {

TEST_F(AppTest, BothPanelsLayOutCleanlyAtTheDesignedSize)
{
    TFrmChlorvex& win = Start();
    win.resize(win.DesignedSize());
    QCoreApplication::processEvents(); // the layout follows the new size
    // The designed width, or more where the font needs it.
    EXPECT_EQ(win.width(), win.PhysWorkspace()->width());
    EXPECT_GE(win.width(), TFrmChlorvex::DesignedClientWidth);
    EXPECT_EQ(win.PhysWorkspace()->size(), win.EnergyWorkspace()->size());
    const QString dir = qEnvironmentVariable("CHLORVEX_SHOTS_DIR");

    for (int m : {1, 2}) {
        win.SwitchModel(m);
        TWorkspace* ws = win.Workspace(m);
        // Show a graph page on each tree so the pictures have something to show.
        ws->SelectParamsCode(m == 1 ? int(TPhysWorkspace::P_PcInst) : int(TEnergyWorkspace::P_Vapour));
        ws->SelectModelCode(m == 1 ? int(TPhysWorkspace::M_LI) : int(TEnergyWorkspace::M_InstTemp));
        for (TKVGraph2* g : ws->Graphs())
            g->DrawGraph(0);

        const QRect panel = ws->rect();
        const QRect params = ws->ParamsTree()->geometry();
        const QRect modelPane = ws->ModelTreePane()->geometry();
        const QRect paramsArea = ws->ParamsPages()->parentWidget()->geometry();
        const QRect modelArea = ws->ModelPages()->parentWidget()->geometry();
        for (const QRect& r : {params, modelPane, paramsArea, modelArea})
            EXPECT_TRUE(panel.contains(r)) << m;
        EXPECT_FALSE(params.intersects(modelPane));
        EXPECT_FALSE(params.intersects(paramsArea));
        EXPECT_FALSE(modelPane.intersects(modelArea));
        EXPECT_FALSE(paramsArea.intersects(modelArea));
        auto* group = win.findChild<QGroupBox*>("GB_sets");
        EXPECT_TRUE(ws->ModelTreePane()->rect().contains(group->geometry()));
        EXPECT_FALSE(ws->ModelTree()->geometry().intersects(group->geometry()));

        // At the designed size nothing scrolls.
        auto* scroll = win.findChild<QScrollArea*>("Sb_main");
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());

        const QPixmap shot = win.grab();
        EXPECT_EQ(shot.deviceIndependentSize().toSize(), win.size());
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            shot.save(QDir(dir).filePath(m == 1 ? "window-phys.png" : "window-energy.png"));
        }
    }
}

} // namespace
} // namespace cx::test
