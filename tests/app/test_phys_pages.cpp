// The photosynthesis parameter and environment pages driven as a user
// would: edits travel to the other pages of the same set, the species
// switch, the CO2-function constraints, the protein profile switch, display
// scales, and the two ways in which showing or drawing used to change the
// user's leaf parameters.
#include "test_phys_fixture.h"

#include "document/SimulationDocument.h"
#include "model/CXcatalog.h"
#include "model/MathError.h"

#include <QCheckBox>
#include <QToolButton>

namespace cx::test {
namespace {

TEST_F(PhysTest, PPFEditedOnLightInterceptionReachesEveryPageOfThatSet)
{
    Model(TPhysWorkspace::M_LI);
    Type("ISE_P_PPF_LI_1", "1200");
    for (const char* n : {"ISE_P_PPF_LI_1", "ISE_P_PPF_Pleaf_1", "ISE_P_PPF_PcInst_1", "ISE_P_PPF_PcDay_1"})
        EXPECT_EQ(Text(n), "1200") << n;
    EXPECT_EQ(Text("ISE_P_PPF_PcDay_2"), "750");
    EXPECT_EQ(w->PcDay(1).GetEnv().PPF, 1200.0f);
    // Temperature and CO2 come from the daily page.
    EXPECT_EQ(Text("ISE_P_T_Pleaf_1"), "22");
    EXPECT_EQ(Text("ISE_P_C_Pleaf_1"), "380");
    EXPECT_TRUE(w->Dirty(1));
}

TEST_F(PhysTest, TemperatureEditedOnPmxPageIsTheDayTemperatureEverywhere)
{
    Model(TPhysWorkspace::M_PcDay);
    Type("ISE_P_PPF_PcDay_1", "900");
    Model(TPhysWorkspace::M_Pmx);
    Type("ISE_P_T_Pm_1", "30");
    for (const char* n : {"ISE_P_T_Pleaf_1", "ISE_P_T_al_1", "ISE_P_T_PcInst_1", "ISE_P_Tday_PcDay_1"})
        EXPECT_EQ(Text(n), "30") << n;
    EXPECT_EQ(Text("ISE_P_Tnight_PcDay_1"), "12");
    EXPECT_EQ(Text("SSE_P_fday_PcDay_1"), "14.00");
    // No PPF control on the Pmx page: the daily PPF goes to the other pages.
    for (const char* n : {"ISE_P_PPF_LI_1", "ISE_P_PPF_Pleaf_1", "ISE_P_PPF_PcInst_1"})
        EXPECT_EQ(Text(n), "900") << n;
    EXPECT_EQ(Text("ISE_P_T_Pleaf_2"), "22");
}

TEST_F(PhysTest, LeafAreaIndexIsSharedAndRedrawsTheProteinProfile)
{
    Params(TPhysWorkspace::P_PcInst);
    Model(TPhysWorkspace::M_PcInst);
    EXPECT_FLOAT_EQ(G("Gr_fp").x[1][50], 5.0f);
    Type("SSE_P_LAI_PcInst_1", "3");
    EXPECT_EQ(Text("SSE_P_LAI_PcDay_1"), "3.00");
    EXPECT_EQ(w->PcDay(1).GetLAI(), 3.0f);
    EXPECT_FLOAT_EQ(G("Gr_fp").x[1][50], 3.0f);
    Model(TPhysWorkspace::M_PcDay);
    Type("SSE_P_LAI_PcDay_1", "7");
    EXPECT_EQ(Text("SSE_P_LAI_PcInst_1"), "7.00");
    EXPECT_FLOAT_EQ(G("Gr_fp").x[1][50], 7.0f);
}

TEST_F(PhysTest, CO2FunctionRangeFollowsFC2Ca)
{
    struct Case {
        const char* fC_2Ca;
        float lo, hi;
        const char* typed;
        const char* shown;
    } cases[] = {{"1.5", 1.6f, 3.0f, "5", "3.00"}, {"1.5", 1.6f, 3.0f, "1", "1.60"}, {"1.1", 1.2f, 1.1f / 0.9f, "2", "1.22"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fC_2Ca);
        Type("SSE_P_fC_2Ca_1", c.fC_2Ca);
        auto* mx = C<TSSpinEdit>("SSE_P_fC_mx_1");
        EXPECT_FLOAT_EQ(mx->MinValue(), c.lo);
        EXPECT_FLOAT_EQ(mx->MaxValue(), c.hi);
        Type("SSE_P_fC_mx_1", c.typed);
        EXPECT_EQ(Text("SSE_P_fC_mx_1"), c.shown);
    }
}

TEST_F(PhysTest, SpeciesSwitchShowsEachSpeciesStoredValues)
{
    const TPleaf_Params d = TPleaf().GetParams();
    auto shown = [&](int set) { return float(Value(QStringLiteral("SSE_P_Pm_ref_%1").arg(set))); };
    ASSERT_EQ(shown(1), d.Pm_ref[0]);
    Click("RB_P_SPtype_C4_1");
    EXPECT_EQ(shown(1), d.Pm_ref[1]);
    EXPECT_EQ(float(Value("SSE_P_Q10_Rd_1")), d.Q10_Rd[1]);
    EXPECT_EQ(shown(2), d.Pm_ref[0]);
    EXPECT_EQ(w->PcDay(1).PcInst.Pleaf.GetParams().sp_type, 1);
    // An edit of the C4 value is kept when the set goes back to C3 and returns.
    Type("SSE_P_Pm_ref_1", "33");
    Click("RB_P_SPtype_C3_1");
    EXPECT_EQ(shown(1), d.Pm_ref[0]);
    Click("RB_P_SPtype_C4_1");
    EXPECT_EQ(shown(1), 33.0f);
    EXPECT_TRUE(w->Dirty(1));
}

TEST_F(PhysTest, ExponentialProfileHidesTheCurvatureAndShowsOne)
{
    Params(TPhysWorkspace::P_PcInst);
    QWidget* page = ws->ParamsPage(TPhysWorkspace::P_PcInst);
    TSpinEditBase* n1 = Spin("SSE_P_fp_n_PcInst_1");
    QLabel* one = C<QLabel>("Lbl_P_exp_1");
    EXPECT_EQ(one->text(), "1");
    EXPECT_EQ(one->mapTo(page, QPoint(0, 0)) + QPoint(3, 3),
              n1->mapTo(page, QPoint(0, 0)) + QPoint(one->contentsMargins().left(), one->contentsMargins().top()));
    SetChecked("ChB_P_fp_exp_1", true);
    EXPECT_FALSE(n1->isVisible());
    EXPECT_TRUE(one->isVisible());
    EXPECT_TRUE(Spin("SSE_P_fp_n_PcInst_2")->isVisible());
    EXPECT_TRUE(w->PcDay(1).PcInst.GetParams().fp_exp);
    SetChecked("ChB_P_fp_exp_1", false);
    EXPECT_TRUE(n1->isVisible());
    EXPECT_EQ(n1->text(), "8.00");
}

TEST_F(PhysTest, DisplayScalesStoreFractions)
{
    Model(TPhysWorkspace::M_PcDay);
    Type("SSE_P_fday_PcDay_1", "12");
    EXPECT_EQ(w->PcDay(1).GetEnv().f_day, 0.5f);
    Params(TPhysWorkspace::P_LI);
    Type("ISE_P_fs_1", "70");
    ws->SwopAll(false); // as before a save
    EXPECT_EQ(w->PcDay(1).PcInst.LI.GetEnv().fs, 0.7f);
    Type("ISE_P_fs_2", "130"); // held within the control's range
    ws->SwopAll(false);
    EXPECT_EQ(w->PcDay(2).PcInst.LI.GetEnv().fs, 1.0f);
}

TEST_F(PhysTest, C4DefaultsTakeTheRaisedFCmxAtTheNextTransfer)
{
    Click("RB_P_SPtype_C4_1");
    Type("SSE_P_fC_2Ca_1", Text("SSE_P_fC_2Ca_1"));
    EXPECT_EQ(Text("SSE_P_fC_mx_1"), "1.20");
    ws->SwopAll(false);
    EXPECT_FLOAT_EQ(w->PcDay(1).PcInst.Pleaf.GetParams().fC_mx[1], 1.2f);
}

// Showing the leaf parameters from the model sets the fC_mx range from the
// fC_2Ca shown first: a set whose C4 range was narrowed shows and keeps C3's 2.
struct ShowCase {
    const char* name;
    void (*show)(PhysTest&, TFrmChlorvex&, const QString& file);
};

class PhysShowFromModel : public PhysTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(PhysShowFromModel, KeepsTheStoredFCmxOfTheSpeciesShown)
{
    const QString file = WritePhys(QStringLiteral("c3.cxp"));
    Click("RB_P_SPtype_C4_1");
    Type("SSE_P_fC_mx_1", "1.2");
    EXPECT_EQ(Text("SSE_P_fC_mx_1"), "1.20");
    GetParam().show(*this, *w, file);
    EXPECT_EQ(Text("SSE_P_fC_mx_1"), "2.00");
    ws->SwopAll(false);
    EXPECT_EQ(w->PcDay(1).PcInst.Pleaf.GetParams().fC_mx[0], 2.0f);
    for (int code : {int(TPhysWorkspace::M_Leaf), int(TPhysWorkspace::M_CO2), int(TPhysWorkspace::M_Pmx),
                     int(TPhysWorkspace::M_PE)})
        EXPECT_NO_THROW(Model(code)) << code;
    EXPECT_TRUE(platform.OfKind(TPrompt::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PhysShowFromModel,
    ::testing::Values(ShowCase{"SpeciesSwitch", [](PhysTest& t, TFrmChlorvex&, const QString&) {
                                   t.Click("RB_P_SPtype_C3_1");
                                   t.Click("RB_P_SPtype_C4_1");
                                   EXPECT_EQ(t.Text("SSE_P_fC_mx_1"), "1.20");
                                   t.Click("RB_P_SPtype_C3_1");
                               }},
                      ShowCase{"NewSimulation", [](PhysTest&, TFrmChlorvex& w, const QString&) { w.NewPhysSimulation(); }},
                      ShowCase{"FileRead", [](PhysTest&, TFrmChlorvex& w, const QString& f) { w.LoadSimFile(f); }}),
    [](const ::testing::TestParamInfo<ShowCase>& i) { return std::string(i.param.name); });

// Canopy and daily calculations set the leaf's protein layer by layer; what
// the leaf pages show and compute with stays the user's 25 %.
class PhysCanopyKeepsLeafProtein : public PhysTest, public ::testing::WithParamInterface<int> {};

TEST_P(PhysCanopyKeepsLeafProtein, AfterDrawingAndEditingThePage)
{
    const int page = GetParam();
    Plot(true, false);
    Model(page);
    Type(page == TPhysWorkspace::M_PcInst ? "ISE_P_PPF_PcInst_1" : "ISE_P_PPF_PcDay_1", "1000");
    EXPECT_EQ(Text("ISE_P_fp_Pleaf_1"), "25");
    EXPECT_EQ(Text("ISE_P_fp_Pm_1"), "25");
    Model(TPhysWorkspace::M_Leaf);
    const TKVGraph2& g = G("Gr_Pleaf");
    ASSERT_EQ(g.NoCurves, 1);
    TPleaf leaf; // the defaults: protein 0.25
    TPhys_env e = leaf.GetEnv();
    e.T = 22;
    e.C = 380;
    leaf.Setfp(0.25f);
    for (int i = 0; i <= 50; ++i) {
        e.PPF = float(i * 2000.0 / 50.0);
        leaf.SetEnv(e);
        EXPECT_EQ(g.y[1][i], leaf.Get_Pg_leaf()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PhysCanopyKeepsLeafProtein,
                         ::testing::Values(int(TPhysWorkspace::M_PcInst), int(TPhysWorkspace::M_PcDay)));

} // namespace
} // namespace cx::test

namespace cx::test {
namespace {

// The document owns the sets: an edit in a box writes its value into the set
// once, through the document, whatever the pages then show and redraw.
struct TWriteCase {
    const char* name;
    int page;     // model page shown (0: the parameter page of the box)
    const char* box;
    const char* text;
    const char* entry;  // the catalogue entry the box edits
    double shown;       // its value afterwards, in the box's units
};
void PrintTo(const TWriteCase& c, std::ostream* os) { *os << c.name; }

class PhysWriteOnce : public PhysTest, public ::testing::WithParamInterface<TWriteCase> {};

TEST_P(PhysWriteOnce, AnEditInABoxWritesTheSetOnce)
{
    const TWriteCase& c = GetParam();
    Model(c.page);
    TSimulationDocument& doc = w->Document();
    const long writes = doc.Writes();
    const int steps = w->History(1).Count();
    Type(QString::fromLatin1(c.box), QString::fromLatin1(c.text));
    EXPECT_EQ(doc.Writes(), writes + 1);
    EXPECT_EQ(w->History(1).Count(), steps + 1);
    EXPECT_FLOAT_EQ(float(FindEntry(c.entry)->Shown(w->PcDay(1))), float(c.shown));

    // A step of the arrow is one edit as well.
    Spin(QString::fromLatin1(c.box))->Button()->UpButton()->click();
    EXPECT_EQ(doc.Writes(), writes + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PhysWriteOnce,
    ::testing::Values(TWriteCase{"Parameter", TPhysWorkspace::M_Leaf, "SSE_P_Pm_ref_1", "31", "Pm_ref", 31},
                      TWriteCase{"DayTemperature", TPhysWorkspace::M_PcDay, "ISE_P_Tday_PcDay_1", "27", "leaf.T", 27},
                      TWriteCase{"CanopyLeafArea", TPhysWorkspace::M_PcInst, "SSE_P_LAI_PcInst_1", "4", "day.LAI", 4}),
    [](const ::testing::TestParamInfo<TWriteCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace cx::test
