// The Edit menu copies the graph of the page in front, from the keyboard too,
// and every control of a page is reached with Tab.
#include "AppFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTreeWidget>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

namespace cx::test {
namespace {

class EditMenu : public AppTest {};

TEST_F(EditMenu, CopiesTheFocusedGraphElseThePageInFront)
{
    TFrmChlorvex& win = Start();
    auto* copyData = win.findChild<QAction*>("mnu_edit_copy_data");
    auto* copyGraph = win.findChild<QAction*>("mnu_edit_copy_graph");
    ASSERT_NE(copyData, nullptr);
    ASSERT_NE(copyGraph, nullptr);
    EXPECT_EQ(copyData->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    EXPECT_EQ(copyGraph->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));

    // No graph pressed yet: the graph of the model page in front.
    win.PhysWorkspace()->SelectModelCode(TPhysWorkspace::M_PcDay);
    TKVGraph2* day = win.PhysWorkspace()->Graph("Gr_PcDay");
    copyData->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), day->CopyDataText());

    // The other model's page: its own graph.
    win.SwitchModel(2);
    win.EnergyWorkspace()->SelectModelCode(TEnergyWorkspace::M_InstTemp);
    TKVGraph2* front = win.CurrentGraph();
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(win.EnergyWorkspace()->Graphs().contains(front));
    EXPECT_TRUE(front->isVisible());
    copyGraph->trigger();
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->data("image/png").isEmpty());
}

// Tab from the model tree walks through every control of the page in front:
// each enabled, visible edit, check box, button and the graph takes the focus
// on the way (radio buttons of one group share a stop, as everywhere).
TEST_F(EditMenu, TabReachesEveryControlOfThePageInFront)
{
    TFrmChlorvex& win = Start();
    QApplication::setActiveWindow(&win);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    for (int model : {1, 2}) {
        win.SwitchModel(model);
        TWorkspace* ws = model == 1 ? static_cast<TWorkspace*>(win.PhysWorkspace())
                                    : static_cast<TWorkspace*>(win.EnergyWorkspace());
        if (model == 1)
            win.PhysWorkspace()->SelectModelCode(TPhysWorkspace::M_PcDay);
        else
            win.EnergyWorkspace()->SelectModelCode(TEnergyWorkspace::M_DailyTemp);
        QWidget* page = ws->ModelPages()->currentWidget();
        ASSERT_NE(page, nullptr);
        QSet<QWidget*> want;
        for (QWidget* c : page->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QLineEdit*>(c) || qobject_cast<TKVGraph2*>(c) ||
                                 (qobject_cast<QAbstractButton*>(c) && !c->inherits("QRadioButton"));
            if (control && c->isVisibleTo(&win) && c->isEnabled() && c->focusPolicy() & Qt::TabFocus)
                want.insert(c);
        }
        ASSERT_FALSE(want.isEmpty());
        ws->ModelTree()->setFocus();
        QSet<QWidget*> seen;
        for (int i = 0; i < 400 && seen.size() < want.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            for (QWidget* w = f; w; w = w->parentWidget())
                if (want.contains(w))
                    seen.insert(w);
        }
        for (QWidget* c : want)
            EXPECT_TRUE(seen.contains(c)) << model << " " << c->objectName().toStdString() << " "
                                          << c->metaObject()->className();
    }
}

} // namespace
} // namespace cx::test
