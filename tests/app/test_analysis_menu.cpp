// The Analysis menu: between Measurements and Help, enabled on a page with
// outputs, opening the sensitivity and uncertainty windows over the page in
// front.
#include "dialogs/USensitivity.h"
#include "figures/PhysFigures.h"
#include "shell/Measurements.h"
#include "test_phys_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>

namespace cx::test {
namespace {

// The menu bar's menus are collected in their left-to-right order, so the menu's place between
// Measurements and Help shows as neighbouring indexes.
TEST_F(PhysTest, AnalysisMenuOpensTheWindowsOverThePageInFront)
{
    QStringList menus;
    for (QAction* a : w->menuBar()->actions())
        if (a->menu())
            menus << a->menu()->objectName();
    // Asserted first so that the neighbour checks below never compare against a missing menu's
    // index of -1.
    ASSERT_GE(menus.indexOf("mnu_Analysis"), 0);
    EXPECT_EQ(menus.indexOf("mnu_Analysis"), menus.indexOf("mnu_Measurements") + 1);
    EXPECT_EQ(menus.indexOf("mnu_Help"), menus.indexOf("mnu_Analysis") + 1);

    Model(TPhysWorkspace::M_Leaf);
    // The leaf page is given the state read from the text "x=ppf" against its figure page's info,
    // so that the page has outputs before the menu is looked at.
    const auto st = PageStateFromText(FindFigurePage(physpage::Leaf)->info, QStringLiteral("x=ppf"));
    ws->ApplyPageState(*st);
    auto* menu = w->menuBar()->findChild<QMenu*>(QStringLiteral("mnu_Analysis"));
    // Sending aboutToShow by hand does what opening the menu would do, before the enabled check on
    // each action.
    emit menu->aboutToShow();
    struct Case {
        const char* action;
        const char* window;
        const char* firstChoice;
    } cases[] = {{"mnu_analysis_sensitivity", "FrmSensitivity", "CB_sens_output"},
                 {"mnu_analysis_uncertainty", "FrmUncertainty", "CB_unc_variable"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* a = menu->findChild<QAction*>(QString::fromLatin1(c.action));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        auto* win = w->findChild<QDialog*>(QString::fromLatin1(c.window));
        ASSERT_NE(win, nullptr);
        EXPECT_TRUE(win->isVisible());
        // The leaf page's outputs, first its gross photosynthesis.
        EXPECT_EQ(win->findChild<QComboBox*>(QString::fromLatin1(c.firstChoice))->currentData().toString(), "gross");
        // Deleting the window means the next case's findChild can only find the window that case
        // opens.
        delete win;
    }
}

} // namespace
} // namespace cx::test
