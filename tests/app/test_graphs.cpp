// Graph conventions of the main window: the sixteen graphs, graph options,
// the popup menu's copies; shortcuts and the general error handler.
#include "AppFixture.h"

#include "shell/ChlorvexApp.h"
#include "figures/FigureCurves.h"
#include "model/MathError.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest/QTest>

namespace cx::test {
namespace {

// Expected placement and settings of one graph. code is the page that shows it; param chooses the
// parameter tree's page over the model tree's; w and h are the exact pixel size; xZero is the
// expected XZeroOrigin; the two minima are XRangeMn and YRangeMn; noPts is the point count.
struct GraphCase {
    const char* name;
    int model;
    int code;   // page that shows it
    bool param; // on a parameter page
    int w, h;
    bool xZero;
    float xRangeMn, yRangeMn;
    int noPts;
};
// gtest prints a failing case by the graph's name instead of the struct's bytes.
void PrintTo(const GraphCase& c, std::ostream* os) { *os << c.name; }

class Graphs : public AppTest, public ::testing::WithParamInterface<GraphCase> {};

TEST_P(Graphs, CreatedOnItsPageWithItsSettings)
{
    const GraphCase& c = GetParam();
    TFrmChlorvex& win = Start();
    TWorkspace* ws = win.Workspace(c.model);
    TKVGraph2* g = ws->Graph(c.name);
    ASSERT_NE(g, nullptr);
    // The graph must be a direct child of this page, not merely somewhere inside it.
    QWidget* page = c.param ? ws->ParamsPage(c.code) : ws->ModelPage(c.code);
    EXPECT_EQ(g->parentWidget(), page);
    EXPECT_EQ(g->size(), QSize(c.w, c.h));
    EXPECT_EQ(g->XZeroOrigin, c.xZero);
    EXPECT_TRUE(g->YZeroOrigin);
    EXPECT_FLOAT_EQ(g->XRangeMn, c.xRangeMn);
    EXPECT_FLOAT_EQ(g->YRangeMn, c.yRangeMn);
    EXPECT_EQ(g->NoPts, c.noPts);
    EXPECT_EQ(g->PopupMenu(), win.GraphPopupMenu());
    // The whole graph lies inside its page.
    QWidget* area = c.param ? static_cast<QWidget*>(ws->ParamsPages()) : static_cast<QWidget*>(ws->ModelPages());
    EXPECT_TRUE(area->rect().contains(g->geometry())) << c.name;
}

// One case per graph, named by its object name. Both vapour graphs share page 2121 and have 400
// points.
INSTANTIATE_TEST_SUITE_P(
    All, Graphs,
    ::testing::Values(GraphCase{"Gr_LI", 1, 122, false, 390, 340, true, 0.1f, 0.1f, 50},
                      GraphCase{"Gr_Pleaf", 1, 123, false, 390, 340, true, 0.1f, 0.1f, 50},
                      GraphCase{"Gr_CO2", 1, 1231, false, 390, 340, true, 0.1f, 0.1f, 50},
                      GraphCase{"Gr_Pmx", 1, 1232, false, 390, 340, true, 0.1f, 0.1f, 50},
                      GraphCase{"Gr_al", 1, 1233, false, 390, 340, true, 0.1f, 0.1f, 50},
                      GraphCase{"Gr_PcInst", 1, 124, false, 390, 340, true, 0.1f, 0.1f, 50},
                      GraphCase{"Gr_PcDay", 1, 125, false, 390, 340, true, 0.1f, 0.1f, 50},
                      GraphCase{"Gr_PcOpt", 1, 1251, false, 390, 340, true, 0.1f, 0.1f, 50},
                      GraphCase{"Gr_P_season", 1, 1252, false, 390, 340, true, 0.1f, 0.1f, 50},
                      GraphCase{"Gr_fp", 1, 114, true, 329, 230, true, 3.0f, 0.1f, 50},
                      GraphCase{"Gr_E_s", 2, 2221, false, 390, 340, true, 0.1f, 0.1f, 50},
                      GraphCase{"Gr_E_d", 2, 2233, false, 390, 340, true, 0.1f, 0.1f, 50},
                      GraphCase{"Gr_E_season", 2, 2234, false, 390, 340, true, 0.1f, 0.1f, 50},
                      GraphCase{"Gr_E_vapour_rh", 2, 2121, true, 260, 227, true, 3.0f, 0.1f, 400},
                      GraphCase{"Gr_E_vapour_vp", 2, 2121, true, 314, 227, true, 3.0f, 0.1f, 400},
                      GraphCase{"Gr_E_sw", 2, 2122, true, 302, 227, false, 0.1f, 1.0f, 100},
                      GraphCase{"Gr_E_canopy_st", 2, 2131, true, 280, 223, false, 0.1f, 100.0f, 100},
                      GraphCase{"Gr_E_canopy_gc", 2, 2132, true, 280, 223, false, 0.1f, 0.1f, 100},
                      GraphCase{"Gr_E_canopy_ga", 2, 2133, true, 280, 223, false, 0.1f, 0.1f, 100}),
    [](const ::testing::TestParamInfo<GraphCase>& i) { return std::string(i.param.name); });

TEST_F(AppTest, NineteenGraphsWithTheirParticularSettings)
{
    TFrmChlorvex& win = Start();
    // This count matches the nineteen parameterised cases above.
    EXPECT_EQ(win.AllGraphs().size(), 19);
    TEnergyWorkspace* e = win.EnergyWorkspace();
    EXPECT_FALSE(e->Graph("Gr_E_vapour_rh")->ShowKey);
    EXPECT_EQ(e->Graph("Gr_E_vapour_rh")->NoCurves, 1);
    EXPECT_EQ(e->Graph("Gr_E_vapour_vp")->YLegend, "Vapour pressure, kPa");
    EXPECT_TRUE(e->Graph("Gr_E_sw")->DateGraph);
    EXPECT_FALSE(e->Graph("Gr_E_sw")->ShowYear);
    EXPECT_EQ(e->Graph("Gr_E_canopy_st")->YLegend, "Percent light interception");
    EXPECT_FALSE(e->Graph("Gr_E_canopy_gc")->ShowTitle);
    EXPECT_EQ(e->Graph("Gr_E_canopy_ga")->XLegend, "Leaf area index");
}

TEST_F(AppTest, GraphOptionsApplyToEveryGraph)
{
    TFrmChlorvex& win = Start();
    TCXoptions& o = win.Options();
    // Index 1 of each option array is what the screen graphs take. The copy test sets index 2 and
    // expects the screen graph unchanged.
    o.GrLineWd[1] = 3;
    o.GrTitleFontSize[1] = 14;
    o.GrLegendFontSize[1] = 11;
    o.GrNumberFontSize[1] = 7;
    o.GrKeyFontSize[1] = 6;
    // Setting the options does not touch the graphs until ApplyGraphOptions runs. The legend size
    // goes to both axis legends.
    win.ApplyGraphOptions();
    for (TKVGraph2* g : win.AllGraphs()) {
        EXPECT_EQ(g->LineWidth, 3);
        EXPECT_EQ(g->TitleFont.Size, 14);
        EXPECT_EQ(g->XLegendFont.Size, 11);
        EXPECT_EQ(g->YLegendFont.Size, 11);
        EXPECT_EQ(g->NumberFont.Size, 7);
        EXPECT_EQ(g->KeyFont.Size, 6);
    }
}

// The first plotted set's curves are solid and in the key, the second's
// dashed and out of it, on the figure and on the graph that shows it.
TEST(GraphConventionsTest, SecondSetIsDashedAndOutOfTheKey)
{
    TCXoptions o;
    TFigure f;
    TFigureCurves curves(f, o);
    // Set 1's curve is added first and set 2's second, so they become curves 1 and 2 of the graph.
    curves.Add(1, QStringLiteral("a"), true, 1);
    curves.Add(2, QStringLiteral("a"), false, 2);
    TKVGraph2 g;
    g.ShowFigure(f);
    EXPECT_EQ(g.GetLineType(1), TLineType::Solid);
    EXPECT_TRUE(g.GetIncludeInKey(1));
    EXPECT_EQ(g.GetLineType(2), TLineType::Dashed);
    EXPECT_FALSE(g.GetIncludeInKey(2));
    // The dashed curve keeps the colour the options give for curve 2.
    EXPECT_EQ(g.LineColor[2], o.GetLC(2));
}

TEST_F(AppTest, CopyGraphUsesClipboardSettingsAndLeavesTheScreenGraph)
{
    TFrmChlorvex& win = Start();
    win.PhysWorkspace()->SelectModelCode(TPhysWorkspace::M_LI);
    TKVGraph2* g = win.PhysWorkspace()->Graph("Gr_LI");
    // The graph is drawn first so it has content to copy.
    g->DrawGraph(0);
    TCXoptions& o = win.Options();
    // The clipboard scale factors apply only to the copy: 1.5 × 390 = 585 wide and 1.0 × 340 = 340
    // high.
    o.GrWidthSf[2] = 1.5f;
    o.GrHeightSf[2] = 1.0f;
    o.GrTitleFontSize[2] = 20;
    o.GrLineWd[2] = 5;
    // The left click makes this graph the active one, which the copy command acts on.
    QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_EQ(win.CurrentActiveGraph(), g);
    win.findChild<QAction*>("mnu_copy_graph")->trigger();
    const QMimeData* md = QApplication::clipboard()->mimeData();
    ASSERT_NE(md, nullptr);
    const QImage img = QImage::fromData(md->data("image/png"), "PNG");
    EXPECT_EQ(img.size(), QSize(585, 340));
    EXPECT_EQ(g->size(), QSize(390, 340));
    EXPECT_EQ(g->TitleFont.Size, 12);
    EXPECT_EQ(g->LineWidth, 2);
}

TEST_F(AppTest, CopyDataActsOnTheGraphLastPressed)
{
    TFrmChlorvex& win = Start();
    TKVGraph2* li = win.PhysWorkspace()->Graph("Gr_LI");
    TKVGraph2* day = win.PhysWorkspace()->Graph("Gr_PcDay");
    // The page draws its figure first; then both graphs get curves and points
    // of their own, so that the copied text tells which graph it came from.
    win.PhysWorkspace()->SelectModelCode(TPhysWorkspace::M_PcDay);
    // Curve and point counts are set after the page has drawn, so the two graphs give different
    // texts.
    li->SetNoCurves(1);
    day->SetNoCurves(2);
    day->SetNoPts(3);
    // A right press and release make the graph active and open its popup. The popup is closed so
    // the test can go on.
    QTest::mousePress(day, Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseRelease(day, Qt::RightButton, {}, QPoint(20, 20));
    win.GraphPopupMenu()->close();
    EXPECT_EQ(win.CurrentActiveGraph(), day);
    win.findChild<QAction*>("mnu_copy_data")->trigger();
    const QString text = QApplication::clipboard()->text();
    EXPECT_EQ(text, day->CopyDataText());
    // One x and y column pair per curve, then one CRLF-ended line per point: with three points
    // there are four line ends in all.
    EXPECT_TRUE(text.startsWith("x1\ty1\tx2\ty2\r\n"));
    EXPECT_EQ(text.count("\r\n"), 4);
}

// ------------------------------------------------------------------ shortcuts

TEST_F(AppTest, CtrlSActsOnlyWhenTheMainWindowIsActive)
{
    TFrmChlorvex& win = Start();
    // The window must really be active for its Ctrl+S shortcut to fire. That gives one save
    // prompt.
    QApplication::setActiveWindow(&win);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    QTest::keyClick(&win, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(platform.OfKind(TPrompt::SaveDialog).size(), 1); // the window itself takes it

    QDialog dlg(&win);
    dlg.setObjectName("SomeDialog");
    // A result of -1 means the timer never ran.
    int dialogs = -1;
    // The timer runs inside dlg.exec's event loop and presses Ctrl+S and Ctrl+N in the dialog. The
    // count includes the main window's earlier save prompt, so 1 means neither shortcut acted in
    // the dialog.
    QTimer::singleShot(0, &dlg, [&] {
        QApplication::setActiveWindow(&dlg);
        (void)QTest::qWaitForWindowActive(&dlg);
        QTest::keyClick(&dlg, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(&dlg, Qt::Key_N, Qt::ControlModifier);
        dialogs = int(platform.OfKind(TPrompt::SaveDialog).size() + platform.OfKind(TPrompt::Question).size());
        dlg.reject();
    });
    dlg.exec();
    EXPECT_EQ(dialogs, 1);
}

// ------------------------------------------------------------------ general error handler

TEST_F(AppTest, ExceptionInAHandlerIsShownAndTheWindowGoesOn)
{
    TFrmChlorvex& win = Start();
    auto* bomb = new QPushButton("bomb", &win);
    // The clicked handler throws a math error, which must reach the application's guarded notify.
    QObject::connect(bomb, &QPushButton::clicked, [] { throw EMathError(kMsgDivByZero); });
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);

    // A click delivered as the application delivers it, through the guarded notify.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // The button is sized so that (5,5) lies inside it. Press and release together make a click.
    bomb->resize(40, 20);
    // Each event goes through GuardedNotify with the test platform, which catches the exception
    // and shows its message as an error prompt.
    TChlorvexApp::GuardedNotify(*app, bomb, &press, &platform);
    TChlorvexApp::GuardedNotify(*app, bomb, &release, &platform);
    EXPECT_EQ(platform.Texts(TPrompt::Error), QStringList({"Floating point division by zero"}));

    // Still working: the model switch and an edit behave as before.
    QTest::mouseClick(win.findChild<QPushButton*>("Btn_Energy"), Qt::LeftButton);
    EXPECT_TRUE(win.EnergyWorkspace()->isVisible());
    // Marking a change now dirties the energy model (2), the current one after the switch.
    win.SetChanged(true);
    EXPECT_TRUE(win.Dirty(2));
}

} // namespace
} // namespace cx::test
