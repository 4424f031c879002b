// The photosynthesis graph pages: curves, keys, titles and legends by the
// page's options and the plotted sets, the derived-variable points, the
// protein optimisation, and "Copy data" against the model evaluated here
// for the same sweep.
#include "test_phys_fixture.h"

#include <QApplication>
#include <QPushButton>

namespace cx::test {
namespace {

// One case of the leaf graph: which sets are plotted, which of gross, net and respiration are
// ticked, and the curve count, title, y legend and key the graph must then show.
struct LeafCase {
    const char* name;
    bool set2;
    bool gross, net, rd;
    // One curve per ticked variable per plotted set. For example, gross and net with both sets
    // give 2 × 2 = 4, and all three with set 1 give 3.
    int curves;
    const char* title;
    const char* yLegend;
    bool key;
};

class PhysLeafKey : public PhysTest, public ::testing::WithParamInterface<LeafCase> {};

TEST_P(PhysLeafKey, TitleLegendAndKeyFollowTheVariablesAndSets)
{
    const LeafCase& c = GetParam();
    // Set 1 is plotted in every case; only set 2 varies.
    Plot(true, c.set2);
    SetChecked("ChB_P_Pleaf_gross", c.gross);
    SetChecked("ChB_P_Pleaf_net", c.net);
    SetChecked("ChB_P_Pleaf_Rd", c.rd);
    // The boxes are set before the leaf page is shown, so the graph read below reflects all three
    // of them.
    Model(TPhysWorkspace::M_Leaf);
    const TKVGraph2& g = G("Gr_Pleaf");
    EXPECT_EQ(g.NoCurves, c.curves);
    EXPECT_EQ(g.Title, QString::fromUtf8(c.title));
    EXPECT_EQ(g.YLegend, QString::fromUtf8(c.yLegend));
    EXPECT_EQ(g.ShowKey, c.key);
    EXPECT_TRUE(g.ShowTitle);
    // With set 2 plotted, its curve is the last one. It must be dashed and left out of the key.
    if (c.set2) {
        EXPECT_EQ(g.GetLineType(c.curves), TLineType::Dashed);
        EXPECT_FALSE(g.GetIncludeInKey(c.curves));
    }
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysLeafKey,
    ::testing::Values(
        LeafCase{"BothSetsGross", true, true, false, false, 2, "Leaf gross photosynthesis vs PPF",
                 "Leaf gross photosynthesis, \u00b5mol / m2.s", false},
        LeafCase{"BothSetsGrossNet", true, true, true, false, 4, "Leaf carbon flux vs PPF", "Carbon flux, \u00b5mol / m2.s", true},
        LeafCase{"OneSetRespiration", false, false, false, true, 1, "Leaf respiration vs PPF",
                 "Leaf respiration, \u00b5mol / m2.s", false},
        LeafCase{"OneSetAll", false, true, true, true, 3, "Leaf carbon flux vs PPF", "Carbon flux, \u00b5mol / m2.s", true}),
    [](const ::testing::TestParamInfo<LeafCase>& i) { return std::string(i.param.name); });

// The temperature sweep's last point (index 50 of 0..50) sits at 35 while XRangeMn is 40.
TEST_F(PhysTest, LeafTemperatureSweepEndsAtTheC3Limit)
{
    Plot(true, false);
    Click("RB_P_Pleaf_T");
    Model(TPhysWorkspace::M_Leaf);
    const TKVGraph2& g = G("Gr_Pleaf");
    EXPECT_FLOAT_EQ(g.x[1][50], 35.0f);
    EXPECT_EQ(g.Title, "Leaf gross photosynthesis vs temperature");
    EXPECT_FLOAT_EQ(g.XRangeMn, 40.0f);
}

// Set 1 alone on the default irradiance view gives one curve with no key or title. Both sets on
// the LAI view in percent give a sun and a shade curve per set.
TEST_F(PhysTest, LightInterceptionKeyAndPercent)
{
    Plot(true, false);
    Model(TPhysWorkspace::M_LI);
    TKVGraph2& g = G("Gr_LI");
    EXPECT_EQ(g.NoCurves, 1);
    EXPECT_FALSE(g.ShowKey);
    EXPECT_FALSE(g.ShowTitle);

    Plot(true, true);
    Click("RB_P_LI_LAI");
    EXPECT_TRUE(C<QWidget>("Pan_P_LI_LAI")->isVisible());
    EXPECT_FALSE(C<QWidget>("Pan_P_LI_I")->isVisible());
    Click("ChB_P_LI_LAI_pc");
    ASSERT_EQ(g.NoCurves, 4);
    EXPECT_TRUE(g.ShowKey);
    EXPECT_EQ(g.KeyText.mid(0, 4), QStringList({"Sun LAI", "Shade LAI", "Sun LAI", "Shade LAI"}));
    EXPECT_EQ(g.YLegend, "Leaf area index components, %");
    // At the first point all leaf area counts as sunlit: 100 and 0.
    EXPECT_EQ(g.y[1][0], 100.0f);
    EXPECT_EQ(g.y[2][0], 0.0f);
    // Point 0 was checked exactly above. From point 1 on, sun and shade are summed in double and
    // need only total 100 within 1e-4.
    for (int i = 1; i <= 50; ++i)
        EXPECT_NEAR(double(g.y[1][i]) + g.y[2][i], 100.0, 1e-4) << i;
}

// Both sets with the default variable give two dW/dt curves with no key. Set 1 with Pn and Rm
// ticked gives three keyed curves, in the order dW/dt, Pnet, Rm,day, under a carbon-flux legend.
TEST_F(PhysTest, DailyCarbonKeyTitleAndLegend)
{
    Plot(true, true);
    Model(TPhysWorkspace::M_PcDay);
    TKVGraph2& g = G("Gr_PcDay");
    EXPECT_EQ(g.NoCurves, 2);
    EXPECT_EQ(g.YLegend, "Shoot growth rate, mol / m2.d");
    EXPECT_FALSE(g.ShowKey);
    EXPECT_FALSE(g.ShowTitle);

    Plot(true, false);
    Click("ChB_P_Pday_Pn");
    Click("ChB_P_Pday_Rm");
    EXPECT_EQ(g.NoCurves, 3);
    EXPECT_EQ(g.KeyText.mid(0, 3), QStringList({"dW/dt", "Pnet", "Rm,day"}));
    EXPECT_EQ(g.YLegend, "Carbon flux, mol / m2.d");
    EXPECT_TRUE(g.ShowKey);
    EXPECT_TRUE(g.ShowTitle);
    EXPECT_EQ(g.Title, "Daily carbon flux vs PPF");
}

TEST_F(PhysTest, DailyDerivedPointsAndSpans)
{
    Plot(true, false);
    Model(TPhysWorkspace::M_PcDay);
    Click("RB_P_Pd_group_derived");
    EXPECT_TRUE(C<QWidget>("Pan_P_Pd_Derived")->isVisible());
    Click("RB_P_Pday_CQY");
    TKVGraph2& g = G("Gr_PcDay");
    EXPECT_EQ(g.YLegend, "Canopy quantum yield, mmol CO2 / mol absorbed photons");
    // The canopy quantum yield curve against PPF begins with two coinciding points, both at x =
    // 40.
    EXPECT_EQ(g.x[1][0], 40.0f);
    EXPECT_EQ(g.x[1][0], g.x[1][1]);
    EXPECT_EQ(g.y[1][0], g.y[1][1]);
    EXPECT_FALSE(g.ShowKey);
    EXPECT_FALSE(g.ShowTitle);

    Click("RB_P_Pday_m");
    Click("RB_P_Pday_LAI");
    // The derived m against LAI starts at an LAI of 0.2.
    EXPECT_FLOAT_EQ(g.x[1][0], 0.2f);

    Click("RB_P_Pday_Y");
    // The derived Y spans at least 100 on the y axis.
    EXPECT_GE(g.yMx - g.yMn, 100.0f);
}

// Only set 1 is ticked, so set 2's fp_0 and fp_n must stay as they were. The button's text colour
// differs from the theme's until the optimisation runs, and differs again once a parameter is
// edited.
TEST_F(PhysTest, OptimizeOnlyTheTickedSetAndGiveTheCaptionTheThemeText)
{
    Params(TPhysWorkspace::P_PcInst);
    auto* btn = C<QPushButton>("Btn_P_Optimize");
    const QColor themeText = QApplication::palette().color(QPalette::ButtonText);
    EXPECT_NE(btn->palette().color(QPalette::ButtonText), themeText);
    SetChecked("ChB_P_DoOpt2", false);
    const TPcInst_Params before2 = w->PcDay(2).PcInst.GetParams();
    const QString fp0 = Text("SSE_P_fp_0_PcInst_1");
    Click("Btn_P_Optimize");
    const TPcInst_Params p2 = w->PcDay(2).PcInst.GetParams();
    EXPECT_EQ(p2.fp_0, before2.fp_0);
    EXPECT_EQ(p2.fp_n, before2.fp_n);
    TPcDay expected; // Set 1 holds the defaults
    // FindBest_fp on a fresh default TPcDay gives the fp_0 that set 1 must reach.
    expected.FindBest_fp();
    EXPECT_EQ(w->PcDay(1).PcInst.GetParams().fp_0, expected.PcInst.GetParams().fp_0);
    EXPECT_NE(Text("SSE_P_fp_0_PcInst_1"), fp0);
    EXPECT_EQ(btn->palette().color(QPalette::ButtonText), themeText);
    EXPECT_TRUE(w->Dirty(1));
    // No override cursor may be left behind once the run ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    Type("SSE_P_fp_b_PcInst_1", "6");
    EXPECT_NE(btn->palette().color(QPalette::ButtonText), themeText);
}

// With neither set ticked, the button keeps its stale property and its alert colour, while set 1's
// parameters and dirty flag are unchanged.
TEST_F(PhysTest, OptimizeWithNoSetTickedRunsNothingAndStaysAlert)
{
    Params(TPhysWorkspace::P_PcInst);
    auto* btn = C<QPushButton>("Btn_P_Optimize");
    SetChecked("ChB_P_DoOpt1", false);
    SetChecked("ChB_P_DoOpt2", false);
    const TPcInst_Params before = w->PcDay(1).PcInst.GetParams();
    const bool dirty = w->Dirty(1);
    Click("Btn_P_Optimize");
    EXPECT_TRUE(btn->property("stale").toBool());
    EXPECT_NE(btn->palette().color(QPalette::ButtonText), QApplication::palette().color(QPalette::ButtonText));
    EXPECT_EQ(w->PcDay(1).PcInst.GetParams().fp_0, before.fp_0);
    EXPECT_EQ(w->Dirty(1), dirty);
}

// "Copy data" of a page against the model evaluated here from its defaults.
std::vector<std::vector<double>> Columns(const QString& text)
{
    // Parses tab-separated "Copy data" text into columns of doubles; field c of each line goes to
    // column c.
    std::vector<std::vector<double>> cols;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (int l = 1; l < lines.size(); ++l) {
        const QStringList f = lines[l].split(QLatin1Char('\t'));
        cols.resize(std::size_t(f.size()));
        for (int c = 0; c < f.size(); ++c)
            cols[std::size_t(c)].push_back(f[c].toDouble());
    }
    return cols;
}

// One graph's "Copy data" case. Here x and y give the expected value at point i, from 0 to 50.
struct CopyCase {
    const char* name;
    int page;   // model page, or 0 for the protein page
    const char* graph;
    float (*x)(int i);
    float (*y)(int i);
};

// Point i of 51 evenly spaced points from lo to hi, worked in double and rounded to float once.
// For example, Lin(0, 2000, 25) gives 1000 and Lin(0, 5, 50) gives 5.
float Lin(double lo, double hi, int i)
{
    return float(lo + i * (hi - lo) / 50.0);
}

class PhysCopyData : public PhysTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(PhysCopyData, EqualsTheModelPointByPoint)
{
    const CopyCase& c = GetParam();
    Plot(true, false);
    if (c.page)
        Model(c.page);
    else
        Params(TPhysWorkspace::P_PcInst);
    const auto cols = Columns(G(QString::fromLatin1(c.graph)).CopyDataText());
    // Only set 1 is plotted, so there is one x and one y column, with 51 rows each.
    ASSERT_EQ(cols.size(), 2u);
    ASSERT_EQ(cols[0].size(), 51u);
    for (int i = 0; i <= 50; ++i) {
        // Values are read as double and cast back to float, then compared with ==, so the page
        // must give exactly the model's floats.
        EXPECT_EQ(float(cols[0][std::size_t(i)]), c.x(i)) << i;
        EXPECT_EQ(float(cols[1][std::size_t(i)]), c.y(i)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PhysCopyData,
    ::testing::Values(
        CopyCase{"LightInterception", TPhysWorkspace::M_LI, "Gr_LI", [](int i) { return Lin(0, 5, i); },
                 [](int i) {
                     TLightInterception li;
                     return li.GetVars(Lin(0, 5, i)).I;
                 }},
        CopyCase{"LeafPmxVsTemperature", TPhysWorkspace::M_Pmx, "Gr_Pmx", [](int i) { return Lin(0, 40, i); },
                 [](int i) {
                     TPleaf leaf;
                     TPhys_env e = leaf.GetEnv();
                     // Temperature is swept from 0 to 40 with CO2 fixed at 380; the rest of the
                     // environment keeps the leaf's defaults.
                     e.T = Lin(0, 40, i);
                     e.C = 380;
                     leaf.SetEnv(e);
                     return leaf.Get_Pmx();
                 }},
        CopyCase{"CanopyVsPPF", TPhysWorkspace::M_PcInst, "Gr_PcInst", [](int i) { return Lin(0, 2000, i); },
                 [](int i) {
                     TPcInst inst;
                     // LAI is fixed at 5 while PPF is swept from 0 to 2000.
                     inst.SetLAI(5);
                     TPhys_env e = inst.GetEnv();
                     e.PPF = Lin(0, 2000, i);
                     inst.SetEnv(e);
                     return inst.Get_Pg_canopy();
                 }},
        CopyCase{"DailyGrowthVsPPF", TPhysWorkspace::M_PcDay, "Gr_PcDay", [](int i) { return Lin(0, 2000, i); },
                 [](int i) {
                     TPcDay d;
                     TPhys_env e = d.GetEnv();
                     e.PPF = Lin(0, 2000, i);
                     d.SetEnv(e);
                     // dW is scaled by 1e-6 in double before a single rounding to float.
                     return float(double(d.GetVars().dW) * 1e-6);
                 }},
        CopyCase{"ProteinProfile", 0, "Gr_fp", [](int i) { return Lin(0, 5, i); },
                 [](int i) {
                     TPcInst inst;
                     // The protein fraction at LAI x, shown as a percentage.
                     return float(100.0 * double(inst.Get_fp(Lin(0, 5, i))));
                 }}),
    [](const ::testing::TestParamInfo<CopyCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace cx::test
