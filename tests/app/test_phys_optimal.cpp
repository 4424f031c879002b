// The optimal-profile page in the window: it sits under the daily canopy
// page; its sweep runs away from the window's thread, with progress and a
// Cancel button while it lasts; its curves are those of the one-thread sweep
// of the same state; Cancel keeps the curves drawn before; a new option
// cancels the running sweep and draws the new one; the sets keep their
// profiles.
#include "model/CXstream.h"
#include "figures/PhysFigures.h"
#include "figures/PhysOptimal.h"
#include "graph/FigureGraph.h"
#include "test_phys_fixture.h"

#include <QDir>
#include <QProgressBar>
#include <QPushButton>

#include <bit>
#include <cmath>

namespace cx::test {
namespace {

// The curves of two graphs, bit for bit.
void ExpectSameCurves(const TGraphData& a, const TGraphData& b)
{
    ASSERT_EQ(a.NoCurves, b.NoCurves);
    ASSERT_EQ(a.NoPts, b.NoPts);
    for (int cn = 1; cn <= a.NoCurves; ++cn)
        for (int i = 0; i <= a.NoPts; ++i) {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(a.x[cn][i]), std::bit_cast<std::uint32_t>(b.x[cn][i])) << cn << " " << i;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(a.y[cn][i]), std::bit_cast<std::uint32_t>(b.y[cn][i])) << cn << " " << i;
        }
    EXPECT_EQ(a.YLegend, b.YLegend);
    EXPECT_EQ(a.XLegend, b.XLegend);
}

class OptimalPage : public PhysTest {
protected:
    void SetUp() override
    {
        PhysTest::SetUp();
        Plot(true, true);
        // Set 2 with the exponential profile, so that the sets differ.
        SetChecked(QStringLiteral("ChB_P_fp_exp_2"), true);
    }

    // The page's figure from the one-thread sweep of the window's state.
    TGraphData Serial() const
    {
        TFigureInputs in;
        for (int set = 1; set <= 2; ++set)
            in.phys[set - 1] = &w->PcDay(set);
        in.options = &w->Options();
        const TPageState st = ws->PageState(physpage::OptimalProfile);
        TGraphData g;
        ApplyFigure(g, optimal::OptimalFigure(optimal::RunOptimalSweep(optimal::OptimalJobFor(in, st), 1), st,
                                              w->Options()));
        return g;
    }
    bool ProgressShown() const
    {
        return C<QProgressBar>(QStringLiteral("PB_P_Popt_progress"))->isVisibleTo(ws->ModelPage(TPhysWorkspace::M_Optimal))
               && C<QPushButton>(QStringLiteral("Btn_P_Popt_Cancel"))->isVisibleTo(ws->ModelPage(TPhysWorkspace::M_Optimal));
    }
};

TEST_F(OptimalPage, SitsUnderTheDailyPageAndDrawsTheOneThreadSweep)
{
    QTreeWidgetItem* node = ws->FindNode(ws->ModelTree(), TPhysWorkspace::M_Optimal);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), QStringLiteral("Optimal profile"));
    EXPECT_EQ(node->parent(), ws->FindNode(ws->ModelTree(), TPhysWorkspace::M_PcDay));

    const TPcInst_Params before[] = {w->PcDay(1).PcInst.GetParams(), w->PcDay(2).PcInst.GetParams()};
    Model(TPhysWorkspace::M_Optimal);
    ASSERT_TRUE(ws->WaitForOptimalSweep());
    EXPECT_FALSE(ProgressShown());
    ExpectSameCurves(G(QStringLiteral("Gr_PcOpt")), Serial());
    EXPECT_TRUE(ws->Headline().startsWith(QStringLiteral("Set 1: fp,0 "))) << ws->Headline().toStdString();
    // With CHLORVEX_SHOTS_DIR set, the page is written there to be looked at.
    if (const QString dir = qEnvironmentVariable("CHLORVEX_SHOTS_DIR"); !dir.isEmpty())
        w->grab().save(dir + QStringLiteral("/optimal-profile.png"));
    // The search ran on copies: the sets keep their profiles.
    for (int set = 1; set <= 2; ++set) {
        const TPcInst_Params p = w->PcDay(set).PcInst.GetParams();
        EXPECT_EQ(p.fp_0, before[set - 1].fp_0);
        EXPECT_EQ(p.fp_n, before[set - 1].fp_n);
    }

    // The groups show their own check boxes.
    Click(QStringLiteral("RB_P_Popt_group_growth"));
    ASSERT_TRUE(ws->WaitForOptimalSweep());
    EXPECT_TRUE(C(QStringLiteral("Pan_P_Popt_growth"))->isVisibleTo(ws->ModelPage(TPhysWorkspace::M_Optimal)));
    EXPECT_FALSE(C(QStringLiteral("Pan_P_Popt_profile"))->isVisibleTo(ws->ModelPage(TPhysWorkspace::M_Optimal)));
    ExpectSameCurves(G(QStringLiteral("Gr_PcOpt")), Serial());
}

TEST_F(OptimalPage, ALongSweepShowsItsProgressAndEndsOnItsOwn)
{
    ws->SetOptimalSweepWait(0);
    Model(TPhysWorkspace::M_Optimal);
    ASSERT_TRUE(ws->OptimalSweepRunning());
    EXPECT_TRUE(ProgressShown());
    // The window answers meanwhile; the sweep's end arrives as an event.
    for (int k = 0; k < 600 && ws->OptimalSweepRunning(); ++k)
        QTest::qWait(50);
    ASSERT_FALSE(ws->OptimalSweepRunning());
    EXPECT_FALSE(ProgressShown());
    ExpectSameCurves(G(QStringLiteral("Gr_PcOpt")), Serial());
}

TEST_F(OptimalPage, CancelKeepsTheCurvesDrawnBefore)
{
    Model(TPhysWorkspace::M_Optimal);
    ASSERT_TRUE(ws->WaitForOptimalSweep());
    const TGraphData shown = G(QStringLiteral("Gr_PcOpt"));
    const QString headline = ws->Headline();

    ws->SetOptimalSweepWait(0);
    Click(QStringLiteral("RB_P_Popt_LAI"));
    ASSERT_TRUE(ws->OptimalSweepRunning());
    Click(QStringLiteral("Btn_P_Popt_Cancel"));
    EXPECT_FALSE(ws->OptimalSweepRunning());
    EXPECT_FALSE(ProgressShown());
    // Long enough for the cancelled sweep's threads to have ended.
    QTest::qWait(1500);
    ExpectSameCurves(G(QStringLiteral("Gr_PcOpt")), shown);
    EXPECT_EQ(ws->Headline(), headline);
}

TEST_F(OptimalPage, ANewOptionCancelsTheRunningSweepAndDrawsItsOwn)
{
    ws->SetOptimalSweepWait(0);
    Model(TPhysWorkspace::M_Optimal);
    Click(QStringLiteral("RB_P_Popt_LAI"));
    ASSERT_TRUE(ws->OptimalSweepRunning());
    Click(QStringLiteral("RB_P_Popt_group_gain"));
    ASSERT_TRUE(ws->WaitForOptimalSweep());
    const TPageState st = ws->PageState(physpage::OptimalProfile);
    EXPECT_EQ(st.Value(QStringLiteral("x")), QStringLiteral("lai"));
    EXPECT_EQ(st.Value(QStringLiteral("plot")), QStringLiteral("gain"));
    // Only the last sweep is drawn, however late the earlier ones end.
    QTest::qWait(1500);
    ExpectSameCurves(G(QStringLiteral("Gr_PcOpt")), Serial());
    EXPECT_EQ(G(QStringLiteral("Gr_PcOpt")).YLegend, QStringLiteral("Gain of optimising, %"));

    // So does a value edited on the parameter page above the graph.
    Click(QStringLiteral("RB_P_Popt_PPF"));
    ASSERT_TRUE(ws->OptimalSweepRunning());
    Type(QStringLiteral("ISE_P_sigma_ref_Pday_1"), QStringLiteral("25"));
    ASSERT_TRUE(ws->OptimalSweepRunning());
    EXPECT_EQ(ws->SelectedModelCode(), TPhysWorkspace::M_Optimal);
    ASSERT_TRUE(ws->WaitForOptimalSweep());
    QTest::qWait(500);
    EXPECT_EQ(w->PcDay(1).GetParams().sigma_ref, 25.0f);
    ExpectSameCurves(G(QStringLiteral("Gr_PcOpt")), Serial());
}

// Each group of curves against leaf area and CO2, both sets, as the user
// sees the page; saved as PNG when CHLORVEX_GRAB_DIR names a folder.
TEST_F(OptimalPage, LeafAreaAndCO2SweepsDrawEveryGroup)
{
    Model(TPhysWorkspace::M_Optimal);
    const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR");
    for (const char* x : {"RB_P_Popt_LAI", "RB_P_Popt_C"}) {
        Click(QString::fromLatin1(x));
        for (const char* group : {"RB_P_Popt_group_profile", "RB_P_Popt_group_growth", "RB_P_Popt_group_gain"}) {
            SCOPED_TRACE(std::string(x) + " " + group);
            Click(QString::fromLatin1(group));
            ASSERT_TRUE(ws->WaitForOptimalSweep());
            const TKVGraph2& g = G(QStringLiteral("Gr_PcOpt"));
            const int perSet = QString::fromLatin1(group).endsWith(QLatin1String("gain")) ? 1 : 2;
            ASSERT_EQ(g.NoCurves, 2 * perSet);
            for (int cn = 1; cn <= g.NoCurves; ++cn)
                for (int i = 0; i <= g.NoPts; ++i)
                    ASSERT_TRUE(std::isfinite(g.y[cn][i])) << cn << " " << i;
            if (!dir.isEmpty())
                ws->grab().save(QDir(dir).filePath(QStringLiteral("optimal_%1_%2.png")
                                                       .arg(QString::fromLatin1(x).section(QLatin1Char('_'), -1),
                                                            QString::fromLatin1(group).section(QLatin1Char('_'), -1))));
        }
    }
    EXPECT_TRUE(platform.OfKind(TPrompt::Error).empty());
}

// Named sets head the page's results in the status bar.
TEST_F(OptimalPage, HeadlineCallsTheSetsByTheirNames)
{
    w->ApplySetNames(1, {QStringLiteral("Wheat"), QStringLiteral("Maize")});
    Model(TPhysWorkspace::M_Optimal);
    ASSERT_TRUE(ws->WaitForOptimalSweep());
    const QString headline = ws->Headline();
    EXPECT_TRUE(headline.startsWith(QStringLiteral("Wheat: fp,0 "))) << headline.toStdString();
    EXPECT_FALSE(headline.contains(QStringLiteral("Set "))) << headline.toStdString();
}

} // namespace
} // namespace cx::test
