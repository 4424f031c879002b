// The main window as the user meets it: start-up, captions, the model switch,
// the set boxes and the close question.
#include "AppFixture.h"
#include "phys/PhysWorkspace.h"

#include "workspace/FormSetGuard.h"
#include "dialogs/USplash.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace cx::test {
namespace {

// Looks up a child by object name. On a miss it records a failure naming the widget but does not
// stop the test, and returns null.
template <typename T>
T* Find(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

TEST_F(AppTest, FirstStartShowsPhotosynthesisWithBothSetsAtTopLeft)
{
    // Start with the store the fixture provides: the photosynthesis panel with sets 1 and 2
    // plotted.
    TFrmChlorvex& win = Start();
    EXPECT_TRUE(win.PhysWorkspace()->isVisible());
    EXPECT_FALSE(win.EnergyWorkspace()->isVisible());
    EXPECT_TRUE(Find<QCheckBox>(&win, "ChB_Set_1")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(&win, "ChB_Set_2")->isChecked());
    QLabel* l1 = Find<QLabel>(&win, "Lbl_Plot1");
    QLabel* l2 = Find<QLabel>(&win, "Lbl_Plot2");
    EXPECT_EQ(l1->text(), "Line");
    EXPECT_EQ(l2->text(), "Dashed");
    EXPECT_TRUE(l1->isVisible() && l2->isVisible());
    EXPECT_EQ(win.pos(), QPoint(0, 0));
    EXPECT_EQ(win.windowTitle(), "Chlorvex");
    EXPECT_EQ(win.CurrentModel(), 1);
    EXPECT_EQ(win.FileName(1), "Untitled");
    EXPECT_FALSE(win.Dirty(1) || win.Dirty(2));
    EXPECT_TRUE(win.FormSet());
    EXPECT_EQ(win.SplashForm(), nullptr);
    // The set group sits in the shown panel's model-tree pane.
    EXPECT_EQ(Find<QWidget>(&win, "GB_sets")->parentWidget(), win.PhysWorkspace()->ModelTreePane());
    EXPECT_FALSE(win.findChild<QMenu*>("mnu_reopen")->isEnabled());
    // Designed client width 978, or more where the interface font needs it;
    // on a smaller screen (offscreen: 800 x 600) the window fits the screen
    // and the content scrolls.
    const int client = win.PhysWorkspace()->width();
    // For example, on the 800 wide offscreen screen a 978 client gives a frame bound of max(800,
    // 1018), and the width is compared with the client only when the screen has client + 40 to
    // spare.
    EXPECT_GE(client, TFrmChlorvex::DesignedClientWidth);
    const int avail = win.screen()->availableGeometry().width();
    EXPECT_LE(win.frameGeometry().width(), std::max(avail, client + 40));
    if (avail >= client + 40) {
        EXPECT_EQ(win.width(), client);
    }
    auto* scroll = Find<QScrollArea>(&win, "Sb_main");
    // The horizontal scroll bar appears exactly when the screen is narrower than the client width.
    EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), avail < client);
}

// Where a window goes for a stored position, on a 1600 x 900 screen whose
// task bar takes the bottom 40 pixels, beside a second screen to its right.
struct PlaceCase {
    const char* name;
    // qint64 so the int extremes, including -2147483648LL, go in as written.
    qint64 left, top;
    QRect avail;
    QPoint expected;
};
// Makes gtest print the case name when it reports a failed parameter.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, KeepsTheWindowOnTheAvailableArea)
{
    const PlaceCase& c = GetParam();
    // With a 1000 x 740 window: x 5000 clamps to 1600 - 1000 = 600 and y 700 to 860 - 740 = 120. A
    // window larger than its screen is pinned at the screen's top-left.
    EXPECT_EQ(TFrmChlorvex::PlaceOnScreen(c.left, c.top, QSize(1000, 740), c.avail), c.expected);
}

// The 1600 x 900 screen less the 40-pixel task bar. The second screen starts at x 1600, so a left
// of 100 moves up to 1600 there.
const QRect kMain(0, 0, 1600, 860);
const QRect kSecond(1600, 0, 1280, 1024);
INSTANTIATE_TEST_SUITE_P(
    Window, Placement,
    ::testing::Values(PlaceCase{"Inside", 100, 50, kMain, {100, 50}},
                      PlaceCase{"MaximisedAtMinusEight", -8, -8, kMain, {0, 0}},
                      PlaceCase{"PastTheRightEdge", 5000, 50, kMain, {600, 50}},
                      PlaceCase{"BelowTheTaskBar", 100, 700, kMain, {100, 120}},
                      PlaceCase{"LargestInteger", 2147483647, 2147483647, kMain, {600, 120}},
                      PlaceCase{"SmallestInteger", -2147483648LL, -2147483648LL, kMain, {0, 0}},
                      PlaceCase{"OnTheSecondScreen", 1700, 100, kSecond, {1700, 100}},
                      PlaceCase{"LeftOfTheSecondScreen", 100, 100, kSecond, {1600, 100}},
                      PlaceCase{"ScreenSmallerThanTheWindow", 300, 300, QRect(0, 0, 800, 600), {0, 0}}),
    [](const ::testing::TestParamInfo<PlaceCase>& i) { return std::string(i.param.name); });

// Stored positions from a larger or a second, unplugged screen, from a
// maximised window and from a damaged store: the window opens on the screen.
class StoredPosition : public AppTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StoredPosition, OpensOnTheAvailableScreenArea)
{
    const int left = GetParam().first;
    const int top = GetParam().second;
    // Writes the position into the store before Start, so the window reads it as it opens.
    PrepareStore([left, top](TCXoptions& o) {
        o.MainFormLeft = left;
        o.MainFormTop = top;
    });
    TFrmChlorvex& win = Start();
    const QRect avail = win.screen()->availableGeometry();
    const QRect frame = win.frameGeometry();
    // Uses the real frame size and screen, so the result must match what PlaceOnScreen gives for
    // them.
    EXPECT_EQ(frame.topLeft(), TFrmChlorvex::PlaceOnScreen(left, top, frame.size(), avail));
    EXPECT_TRUE(avail.contains(frame.topLeft())) << frame.x() << "," << frame.y();
    // The whole frame is checked only when it fits; otherwise only its top-left corner must be on
    // the screen.
    if (frame.width() <= avail.width() && frame.height() <= avail.height()) {
        EXPECT_TRUE(avail.contains(frame)) << frame.x() << "," << frame.y();
    }
}

// -2147483647 - 1 spells the smallest int without a literal that overflows int.
INSTANTIATE_TEST_SUITE_P(Window, StoredPosition,
                         ::testing::Values(std::pair{5000, 5000}, std::pair{5000, 0}, std::pair{-8, 30},
                                           std::pair{2147483647, 2147483647},
                                           std::pair{-2147483647 - 1, -2147483647 - 1}));

TEST_F(AppTest, NeitherSetPlottedTicksSetOneAndStoresIt)
{
    // A stored choice with no set plotted is corrected at start to set 1 alone.
    PrepareStore([](TCXoptions& o) { o.Plot[1] = o.Plot[2] = false; });
    TFrmChlorvex& win = Start();
    EXPECT_TRUE(Find<QCheckBox>(&win, "ChB_Set_1")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(&win, "ChB_Set_2")->isChecked());
    EXPECT_FALSE(Find<QLabel>(&win, "Lbl_Plot1")->isVisible());
    // The corrected choice is what closing writes back to the store.
    ASSERT_TRUE(CloseWindow());
    const TCXoptions o = StoredOptions();
    EXPECT_TRUE(o.Plot[1]);
    EXPECT_FALSE(o.Plot[2]);
}

TEST_F(AppTest, EnergyCurrentAtLastExitShowsEnergyWithFocusOnItsModelTree)
{
    // A stored Model of 2 opens on the energy panel.
    PrepareStore([](TCXoptions& o) { o.Model = 2; });
    TFrmChlorvex& win = Start();
    QApplication::setActiveWindow(&win);
    EXPECT_TRUE(win.EnergyWorkspace()->isVisible());
    EXPECT_FALSE(win.PhysWorkspace()->isVisible());
    EXPECT_EQ(Find<QWidget>(&win, "GB_sets")->parentWidget(), win.EnergyWorkspace()->ModelTreePane());
    // The focus starts in the energy model tree, and the menu check and the bold button follow the
    // panel.
    EXPECT_EQ(win.focusWidget(), win.EnergyWorkspace()->ModelTree());
    EXPECT_TRUE(win.findChild<QAction*>("mnu_energy")->isChecked());
    EXPECT_TRUE(Find<QPushButton>(&win, "Btn_Energy")->font().bold());
    EXPECT_FALSE(Find<QPushButton>(&win, "Btn_Phys")->font().bold());
}

TEST_F(AppTest, SplashIsUpForThreeSecondsOnTheScriptedClock)
{
    bool splashSeen = false;
    // Called while the platform waits, which is the only moment the splash is up. It checks the
    // splash's size and name label at that moment.
    platform.onWait = [&] {
        TFrmSplash* s = w ? w->SplashForm() : nullptr;
        splashSeen = s && s->isVisible() && s->size() == QSize(510, 328) && s->NameLabel()->text() == "Chlorvex";
    };
    platform.fakeNow = 5000;
    w = std::make_unique<TFrmChlorvex>(platform, StorePath(), false);
    w->Start();
    ASSERT_EQ(platform.waits.size(), 1);
    // The fake clock stood at 5000 throughout the start, so the whole 3000 ms was still owed when
    // the wait came.
    EXPECT_EQ(platform.waits[0], 3000); // the fake clock did not move while starting
    EXPECT_TRUE(splashSeen);
    EXPECT_EQ(w->SplashForm(), nullptr);
}

TEST_F(AppTest, SplashWaitKeepsTheEventLoopAliveForAtLeastThreeSeconds)
{
    platform.realClock = true;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(100);
    QElapsedTimer clock;
    clock.start();
    w = std::make_unique<TFrmChlorvex>(platform, StorePath(), false);
    const qint64 created = clock.elapsed();
    w->Start();
    // With the real clock, Start blocks for 3 s less a 10 ms margin, counted from after
    // construction.
    EXPECT_GE(clock.elapsed() - created, 2990);
    // A 100 ms timer firing at least 10 times shows the wait runs the event loop rather than
    // sleeping.
    EXPECT_GE(ticks, 10); // timers ran during the wait
}

// ------------------------------------------------------------------ captions

TEST_F(AppTest, CaptionFollowsFileAndChangedFlag)
{
    TFrmChlorvex& win = Start();
    Edit();
    // The caption shows the current panel's state: the star marks panel 1 and disappears on the
    // switch to the unchanged panel 2.
    EXPECT_EQ(win.windowTitle(), "Chlorvex*"); // untitled: no name, but the changes show
    win.SwitchModel(2);
    EXPECT_EQ(win.windowTitle(), "Chlorvex"); // the energy simulation is unchanged
    Edit();
    EXPECT_EQ(win.windowTitle(), "Chlorvex*");
    win.SwitchModel(1);
    platform.QueueSave(Sims("a.cxp"));
    win.SaveAs();
    EXPECT_EQ(win.windowTitle(), "Chlorvex: a.cxp");
    Edit();
    EXPECT_EQ(win.windowTitle(), "Chlorvex: a.cxp*");
    // A titled file that disappeared: no name, but the star stays.
    QFile::remove(Sims("a.cxp"));
    // UpdateCaption notices the missing file and drops its name but keeps the star.
    win.UpdateCaption();
    EXPECT_EQ(win.windowTitle(), "Chlorvex*");
}

TEST_F(AppTest, FileNamedDefaultCountsAsUntitledAndSaveAsksForAName)
{
    // A file named default.cxp loads with its path kept, yet counts as untitled.
    const QString p = WritePhys("default.cxp");
    TFrmChlorvex& win = Start({p});
    EXPECT_EQ(win.FileName(1), p);
    EXPECT_TRUE(win.IsUntitled(1));
    Edit();
    EXPECT_EQ(win.windowTitle(), "Chlorvex*");
    platform.QueueSaveCancel();
    // Because the file counts as untitled, Save opens the dialog; cancelling leaves GoodSave false
    // and the panel still changed.
    win.Save();
    ASSERT_EQ(platform.OfKind(TPrompt::SaveDialog).size(), 1);
    EXPECT_FALSE(win.GoodSave());
    EXPECT_TRUE(win.Dirty(1));
}

TEST_F(AppTest, EditMarksOptimizeRedOnlyForPhotosynthesis)
{
    TFrmChlorvex& win = Start();
    QPushButton* opt = Find<QPushButton>(&win, "Btn_P_Optimize");
    // Red when the window opens: no optimisation matches the parameters yet.
    EXPECT_TRUE(opt->property("stale").toBool());
    win.PhysWorkspace()->SetOptimizeStale(false); // as after an optimisation
    win.SwitchModel(2);
    Edit();
    // An edit in the energy panel leaves the photosynthesis Optimize button alone.
    EXPECT_FALSE(opt->property("stale").toBool());
    EXPECT_TRUE(win.Dirty(2));
    EXPECT_FALSE(win.Dirty(1));
    win.SwitchModel(1);
    Edit();
    EXPECT_TRUE(opt->property("stale").toBool());
    EXPECT_NE(opt->palette().color(QPalette::ButtonText), QApplication::palette().color(QPalette::ButtonText));
    // Marking the panel unchanged does not clear stale; only an optimisation does.
    win.SetChanged(false);
    EXPECT_TRUE(opt->property("stale").toBool()); // only the optimisation turns it back
}

// ------------------------------------------------------------------ menus and trees

TEST_F(AppTest, MenusToolBarAndShortcuts)
{
    TFrmChlorvex& win = Start();
    QStringList menus;
    for (QAction* a : win.menuBar()->actions())
        menus << a->text();
    // Top-level menu texts in order, with their & accelerators.
    EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&Model", "&Options", "Mea&surements", "&Analysis", "&Help"}));
    auto items = [&](const char* menu) {
        QStringList r;
        for (QAction* a : win.findChild<QMenu*>(menu)->actions())
            r << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return r;
    };
    EXPECT_EQ(items("mnu_File"),
              QStringList({"&New", "&Open...", "&Reopen", "-", "&Save", "Save &as...", "-", "Save graph as...",
                           "Save data as...", "Print...", "Save all &graphs...", "-", "&Close"}));
    EXPECT_EQ(items("mnu_Model"), QStringList({"&Photosynthesis", "&Energy"}));
    EXPECT_EQ(items("mnu_Options"), QStringList({"&Save as default", "&Restore system defaults", "-", "&Graphs...",
                                                 "&Units..."}));
    EXPECT_EQ(items("mnu_Analysis"), QStringList({"&Sensitivity of this page's outputs...", "&Uncertainty band...",
                                                  "&Remove uncertainty band"}));
    EXPECT_EQ(items("mnu_Help"), QStringList({"&Chlorvex help", "&Documentation", "-", "&About Chlorvex..."}));
    EXPECT_EQ(win.findChild<QAction*>("mnu_new")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(win.findChild<QAction*>("mnu_open")->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(win.findChild<QAction*>("mnu_save")->shortcut(), QKeySequence("Ctrl+S"));
    // Ten reopen items exist, numbered 0 to 9, even while the Reopen menu is disabled at first
    // start.
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(win.findChild<QAction*>(QStringLiteral("mnu_reopen%1").arg(i)), nullptr) << i;

    EXPECT_EQ(Find<QWidget>(&win, "Btn_New")->toolTip(), "New (Ctrl+N)");
    EXPECT_EQ(Find<QWidget>(&win, "Btn_Open")->toolTip(), "Open (Ctrl+O)");
    EXPECT_EQ(Find<QWidget>(&win, "Btn_Save")->toolTip(), "Save (Ctrl+S)");
    EXPECT_EQ(Find<QPushButton>(&win, "Btn_Phys")->text(), "Photosynthesis");
    EXPECT_EQ(Find<QPushButton>(&win, "Btn_Energy")->text(), "Energy");
    // The file buttons sit left of the model switch buttons.
    EXPECT_LT(Find<QWidget>(&win, "Btn_Save")->x(), Find<QWidget>(&win, "Btn_Phys")->x());
}

// code and parent are the RoleCode values of the node and of its parent, with 0 for a top-level
// node. help is the RoleHelp value, and page is the object name of the stack page the node shows.
struct NodeCase {
    const char* tree;
    int code;
    const char* caption;
    int help;
    int parent;
    const char* page;
};

class TreeNodes : public AppTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(TreeNodes, NodeCarriesCodeHelpAndShowsItsPage)
{
    const NodeCase& c = GetParam();
    TFrmChlorvex& win = Start();
    auto* tree = Find<QTreeWidget>(&win, c.tree);
    // A tree whose name contains "Phys" belongs to the photosynthesis panel; every other tree is
    // searched in the energy panel.
    TWorkspace* ws = QString(c.tree).contains("Phys") ? static_cast<TWorkspace*>(win.PhysWorkspace())
                                                      : static_cast<TWorkspace*>(win.EnergyWorkspace());
    QTreeWidgetItem* it = ws->FindNode(tree, c.code);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->text(0), c.caption);
    EXPECT_EQ(it->data(0, TWorkspace::RoleHelp).toInt(), c.help);
    // Top-level items have no parent, so they are compared with 0.
    EXPECT_EQ(it->parent() ? it->parent()->data(0, TWorkspace::RoleCode).toInt() : 0, c.parent);
    tree->setCurrentItem(it);
    // Each tree drives its own page stack: the params tree its params pages, the model tree its
    // model pages.
    auto* stack = tree == ws->ParamsTree() ? ws->ParamsPages() : ws->ModelPages();
    EXPECT_EQ(stack->currentWidget()->objectName(), c.page);
    // Selecting the node also sets the panel's help context to the node's help value.
    EXPECT_EQ(ws->HelpContext(), c.help);
    EXPECT_TRUE(it->font(0).bold());
}

INSTANTIATE_TEST_SUITE_P(
    Trees, TreeNodes,
    ::testing::Values(NodeCase{"TV_Phys_params", 111, "Parameters", 101, 0, "Pan_P_params_111"},
                      NodeCase{"TV_Phys_params", 1131, "CO2 response", 112, 113, "Pan_P_params_1131"},
                      NodeCase{"TV_Phys_params", 115, "Daily canopy phys", 131, 0, "Pan_P_params_115"},
                      NodeCase{"TV_Phys_model", 1233, "Phys efficiency", 114, 123, "Pan_P_model_1233"},
                      NodeCase{"TV_Phys_model", 124, "Inst canopy gross phys", 121, 0, "Pan_P_model_124"},
                      NodeCase{"TV_Phys_model", 1251, "Optimal profile", 132, 125, "Pan_P_model_1251"},
                      NodeCase{"TV_E_params", 2122, "Solar radiation", 203, 212, "Pan_E_params_sw_potential"},
                      NodeCase{"TV_E_params", 2132, "St conductance", 204, 213, "Pan_E_params_canopy_gl"},
                      NodeCase{"TV_E_model", 2222, "Temperature", 206, 222, "Pan_E_model_inst_plot"},
                      NodeCase{"TV_E_model", 2233, "Energy", 206, 223, "Pan_E_model_daily_plot"},
                      NodeCase{"TV_Phys_model", 1252, "Season", 133, 125, "Pan_P_model_1252"},
                      NodeCase{"TV_E_model", 2234, "Season", 133, 223, "Pan_E_model_season"},
                      NodeCase{"TV_E_model", 221, "Model", 201, 0, "Pan_E_model_model"}));

TEST_F(AppTest, TreesHoldEveryNode)
{
    TFrmChlorvex& win = Start();
    auto count = [](QTreeWidget* t) {
        int n = 0;
        // The iterator walks nested items as well, so these counts include every level of the
        // tree.
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            ++n;
        return n;
    };
    EXPECT_EQ(count(win.PhysWorkspace()->ParamsTree()), 8);
    EXPECT_EQ(count(win.PhysWorkspace()->ModelTree()), 10);
    EXPECT_EQ(count(win.EnergyWorkspace()->ParamsTree()), 8);
    EXPECT_EQ(count(win.EnergyWorkspace()->ModelTree()), 10);
}

// ------------------------------------------------------------------ set boxes and redraws

TEST_F(AppTest, SetBoxesStoreTheChoiceAndRedrawTheCurrentPages)
{
    TFrmChlorvex& win = Start();
    int modelDraws = 0, paramDraws = 0;
    // The callbacks count redraws of those two pages; selecting them below draws each once.
    win.PhysWorkspace()->SetModelPageDraw(TPhysWorkspace::M_LI, [&] { ++modelDraws; });
    win.PhysWorkspace()->SetParamsPageDraw(TPhysWorkspace::P_PcInst, [&] { ++paramDraws; });
    win.PhysWorkspace()->SelectModelCode(TPhysWorkspace::M_LI);
    win.PhysWorkspace()->SelectParamsCode(TPhysWorkspace::P_PcInst);
    EXPECT_EQ(modelDraws, 1);
    EXPECT_EQ(paramDraws, 1);

    // Unticking set 2 stores the choice, hides the Lbl_Plot1 label and redraws both current pages
    // once.
    QTest::mouseClick(Find<QCheckBox>(&win, "ChB_Set_2"), Qt::LeftButton);
    EXPECT_FALSE(win.Options().Plot[2]);
    EXPECT_FALSE(Find<QLabel>(&win, "Lbl_Plot1")->isVisible());
    EXPECT_EQ(modelDraws, 2);
    EXPECT_EQ(paramDraws, 2);
    EXPECT_TRUE(win.Options().Plot[1]);

    // With the guard down the box does nothing.
    {
        // While the guard holds the flag false, the click neither stores anything nor redraws.
        TFormSetGuard g(win.FormSetFlag(), false);
        QTest::mouseClick(Find<QCheckBox>(&win, "ChB_Set_2"), Qt::LeftButton);
    }
    EXPECT_FALSE(win.Options().Plot[2]);
    EXPECT_EQ(modelDraws, 2);
}

TEST_F(AppTest, EnergyRedrawWaitsForTheGuard)
{
    TFrmChlorvex& win = Start();
    int draws = 0;
    win.EnergyWorkspace()->SetModelPageDraw(TEnergyWorkspace::M_InstTemp, [&] { ++draws; });
    win.EnergyWorkspace()->SelectModelCode(TEnergyWorkspace::M_InstTemp);
    EXPECT_EQ(draws, 1);
    {
        TFormSetGuard g(win.FormSetFlag(), false);
        // A redraw asked for under the guard is dropped rather than postponed: draws stays at 1
        // after the guard ends.
        win.RedrawEnergyGraph();
    }
    EXPECT_EQ(draws, 1);
    win.RedrawEnergyGraph();
    EXPECT_EQ(draws, 2);
}

TEST(FormSetGuardTest, RestoresOnEveryExit)
{
    bool flag = true;
    try {
        // The guard sets the flag to its second argument and puts back the earlier value when it
        // is destroyed, including during exception unwinding.
        TFormSetGuard g(flag, false);
        EXPECT_FALSE(flag);
        throw std::runtime_error("x");
    } catch (const std::exception&) {
    }
    EXPECT_TRUE(flag);
    {
        bool f2 = false;
        TFormSetGuard outer(f2, true);
        {
            // Restores the true set by the outer guard, not the false the flag held first.
            TFormSetGuard inner(f2, false);
        }
        EXPECT_TRUE(f2);
    }
}

// ------------------------------------------------------------------ close query

TEST_F(AppTest, CloseWithBothChangedAsksPhotosynthesisFirstAndCancelKeepsWindow)
{
    TFrmChlorvex& win = Start();
    win.SwitchModel(1);
    Edit();
    win.SwitchModel(2);
    Edit();
    QList<int> shown; // the panel on view when each question came
    // Records which panel was on view as each question came, showing that the window switches to
    // the panel it asks about.
    platform.onPrompt = [&](const TPrompt&) { shown << (win.PhysWorkspace()->isVisible() ? 1 : 2); };
    // No to photosynthesis, then Cancel on energy, stops the whole close.
    platform.answers = {TAnswer::No, TAnswer::Cancel};
    EXPECT_FALSE(win.close());
    EXPECT_EQ(platform.Texts(TPrompt::Question),
              QStringList({"Do you want to save the current photosynthesis simulation to file?",
                           "Do you want to save the current energy simulation to file?"}));
    EXPECT_EQ(shown, QList<int>({1, 2}));
    EXPECT_TRUE(win.isVisible());

    // Yes to both: each is saved through the save dialog, then the window closes.
    platform.Clear();
    platform.answers = {TAnswer::Yes, TAnswer::Yes};
    // The second argument ties each queued name to panel 1 or 2. The saved files get .cxp and .cxe
    // added to the bare names.
    platform.QueueSave(Sims("p"), 1);
    platform.QueueSave(Sims("e"), 2);
    EXPECT_TRUE(CloseWindow());
    EXPECT_TRUE(QFile::exists(Sims("p.cxp")));
    EXPECT_TRUE(QFile::exists(Sims("e.cxe")));
}

TEST_F(AppTest, SaveThenCancelledSaveAsStopsTheClose)
{
    TFrmChlorvex& win = Start();
    Edit();
    platform.QueueSave(Sims("a.cxp"));
    win.Save();
    ASSERT_TRUE(win.GoodSave());
    // The panel now has a name, so Save writes without a second dialog; the count stays at 1.
    win.Save(); // titled: no dialog
    EXPECT_EQ(platform.OfKind(TPrompt::SaveDialog).size(), 1);
    platform.QueueSaveCancel();
    win.SaveAs();
    EXPECT_FALSE(win.GoodSave());
    // A cancelled Save as makes the next close refuse without asking anything.
    EXPECT_FALSE(win.close());
    EXPECT_TRUE(win.isVisible());
    EXPECT_TRUE(platform.Texts(TPrompt::Question).isEmpty());
    // The stop is for that one close; the next one goes.
    EXPECT_TRUE(CloseWindow());
}

// Closing writes the current panel and the window position into the store, where StoredOptions
// reads them back.
TEST_F(AppTest, ClosingWritesTheOptions)
{
    TFrmChlorvex& win = Start();
    win.move(40, 50);
    win.SwitchModel(2);
    ASSERT_TRUE(CloseWindow());
    const TCXoptions o = StoredOptions();
    EXPECT_EQ(o.Model, 2);
    EXPECT_EQ(o.MainFormLeft, 40);
    EXPECT_EQ(o.MainFormTop, 50);
}

} // namespace
} // namespace cx::test
