// The energy graph pages against the energy model evaluated here for the
// same sweep: point counts, transpiration units, canopy temperature and
// its difference from the air by set and by day or night, the daily flux
// choices, the parameter-page curves, and the key, title and legend rules.
#include "test_energy_fixture.h"

#include "CXnumeric.h"

#include <QCheckBox>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace cx::test {
namespace {

// Relative closeness for values that the page and the test compute along
// slightly different roads (float stores in a different order).
::testing::AssertionResult Close(double got, double want, double rel = 2e-6)
{
    if (std::fabs(got - want) <= rel * std::max(1.0, std::fabs(want)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " differs from " << want;
}

class EnergyGraphTest : public EnergyTest {
public:
    // An independent model with the set's records as the controls gave them
    // (the pages hand each set back its environment after a sweep).
    std::unique_ptr<TCX_Energy> Copy(int set) const
    {
        auto e = std::make_unique<TCX_Energy>(w->Options().gmoles);
        e->Assign(&w->CX_Energy(set));
        e->SetPrescribe_RH(w->CX_Energy(set).GetPrescribe_RH());
        return e;
    }
    // Daily balance after the clear-sky radiation has stored the day fraction.
    static TCX_E_vars_d Daily(TCX_Energy& e, const TCX_E_env_d& env)
    {
        e.SetEnv_d(env);
        e.fn_RS_clear();
        return e.GetVars_d();
    }
    static int DataRows(const TKVGraph2& g) { return int(g.CopyDataText().split(QStringLiteral("\r\n")).size()) - 1; }
};

// ------------------------------------------------------------ point counts

struct CountCase {
    const char* name;
    const char* graph;
    int transpiration, other;
};

class EnergyPointCount : public EnergyGraphTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(EnergyPointCount, TranspirationKeepsTheGraphsCount)
{
    const CountCase& c = GetParam();
    Plot(true, true);
    Model(c.transpiration);
    EXPECT_EQ(DataRows(G(c.graph)), 51);
    Model(c.other);
    EXPECT_EQ(DataRows(G(c.graph)), 201);
    Model(c.transpiration);
    EXPECT_EQ(DataRows(G(c.graph)), 201);
    EXPECT_EQ(G(c.graph).NoCurves, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnergyPointCount,
    ::testing::Values(CountCase{"InstAfterTemperature", "Gr_E_s", TEnergyWorkspace::M_InstTransp, TEnergyWorkspace::M_InstTemp},
                      CountCase{"InstAfterEnergy", "Gr_E_s", TEnergyWorkspace::M_InstTransp, TEnergyWorkspace::M_InstEnergy},
                      CountCase{"DailyAfterTemperature", "Gr_E_d", TEnergyWorkspace::M_DailyTransp, TEnergyWorkspace::M_DailyTemp},
                      CountCase{"DailyAfterEnergy", "Gr_E_d", TEnergyWorkspace::M_DailyTransp, TEnergyWorkspace::M_DailyEnergy}),
    [](const ::testing::TestParamInfo<CountCase>& i) { return std::string(i.param.name); });

// ------------------------------------------------------- transpiration units

TEST_F(EnergyGraphTest, InstantaneousMassIsEighteenTimesMoles)
{
    Plot(true, true);
    Click("RB_E_model_rh");
    Model(TEnergyWorkspace::M_InstTransp);
    TKVGraph2& g = G("Gr_E_s");
    EXPECT_EQ(g.YLegend, "Transpiration, mmol / m2.s");
    EXPECT_EQ(g.Title, "Transpiration vs relative humidity");
    // 50 % relative humidity, the default: the model's 0.00571286 mol/m2.s.
    EXPECT_FLOAT_EQ(g.x[1][25], 50.0f);
    EXPECT_NEAR(g.y[1][25], 5.71286, 1e-4);
    float moles[3][51];
    for (int cn = 1; cn <= 2; ++cn)
        std::copy(g.y[cn], g.y[cn] + 51, moles[cn]);
    Click("RB_E_params_Es_mass");
    EXPECT_TRUE(w->Options().Es_mass);
    EXPECT_EQ(g.YLegend, "Transpiration, mg / m2.s");
    for (int cn = 1; cn <= 2; ++cn)
        for (int i = 0; i <= 50; ++i)
            EXPECT_TRUE(Close(g.y[cn][i], 18.0 * moles[cn][i])) << cn << " " << i;
    EXPECT_NEAR(g.y[1][25], 102.83, 0.01);
}

struct DailyUnitCase {
    const char* name;
    const char* button;
    const char* yLegend;
    double factor;
    double atDefaults;
};

class EnergyDailyUnits : public EnergyGraphTest, public ::testing::WithParamInterface<DailyUnitCase> {};

TEST_P(EnergyDailyUnits, TranspirationInTheChosenUnit)
{
    const DailyUnitCase& c = GetParam();
    Plot(true, false);
    Click("RB_E_model_rh");
    Model(TEnergyWorkspace::M_DailyTransp);
    Click(c.button);
    TKVGraph2& g = G("Gr_E_d");
    EXPECT_EQ(g.YLegend, QString::fromLatin1(c.yLegend));
    EXPECT_EQ(g.Title, "Transpiration vs relative humidity");
    EXPECT_FLOAT_EQ(g.x[1][25], 50.0f);
    EXPECT_NEAR(g.y[1][25], c.atDefaults, 5e-4 * c.atDefaults);
    auto e = Copy(1);
    for (int i = 0; i <= g.NoPts; ++i) {
        TCX_E_env_d env = e->GetEnv_d();
        env.RH_day = float(double(i) / g.NoPts);
        EXPECT_TRUE(Close(g.y[1][i], c.factor * double(Daily(*e, env).E))) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnergyDailyUnits,
                         ::testing::Values(DailyUnitCase{"Moles", "RB_E_params_Ed_moles", "Transpiration, mol / m2.d", 1.0, 275.3},
                                           DailyUnitCase{"Mass", "RB_E_params_Ed_mass", "Transpiration, kg / m2.d", 0.018, 4.955},
                                           DailyUnitCase{"Depth", "RB_E_params_Ed_mm", "Transpiration, mm / d", 0.018, 4.955}),
                         [](const ::testing::TestParamInfo<DailyUnitCase>& i) { return std::string(i.param.name); });

// -------------------------------------------------------------- temperature

struct TempCase {
    const char* name;
    bool daily, diff;
    const char* title;
    const char* yLegend;
};

class EnergyTemperature : public EnergyGraphTest, public ::testing::WithParamInterface<TempCase> {};

TEST_P(EnergyTemperature, CanopyTemperatureOrItsDifferenceFromTheAir)
{
    const TempCase& c = GetParam();
    Plot(true, true);
    Type("SSE_E_L_2", "2");
    SetChecked("ChB_E_Tdiff", c.diff);
    Click("RB_E_model_Js");
    Model(c.daily ? TEnergyWorkspace::M_DailyTemp : TEnergyWorkspace::M_InstTemp);
    TKVGraph2& g = G(c.daily ? "Gr_E_d" : "Gr_E_s");
    EXPECT_EQ(w->Options().Tdiff, c.diff);
    EXPECT_EQ(g.Title, QString::fromUtf8(c.title));
    EXPECT_EQ(g.YLegend, QString::fromUtf8(c.yLegend));
    EXPECT_FLOAT_EQ(g.YRangeMn, 5.0f);
    EXPECT_EQ(g.NoPts, 200);
    EXPECT_EQ(g.NoCurves, 2);
    EXPECT_FALSE(g.ShowKey);
    EXPECT_EQ(g.GetLineColor(2), w->Options().GetLC(2));
    EXPECT_EQ(g.GetLineType(2), TLineType::Dashed);
    for (int set = 1; set <= 2; ++set) {
        auto e = Copy(set);
        double rc = 0, rlow = 0;
        if (c.daily) {
            rc = e->fn_RS_clear();
            rlow = double(float(rc * 0.35 / 1.35));
        }
        for (int i = 0; i <= 200; i += 20) {
            double want = 0, x = 0;
            if (c.daily) {
                TCX_E_env_d env = e->GetEnv_d();
                env.RS = float(rlow + (rc - rlow) * i / 200);
                x = double(env.RS) * 1e-6;
                const TCX_E_vars_d v = Daily(*e, env);
                want = c.diff ? double(v.Tc_day) - double(env.Tday) : double(v.Tc_day);
            } else {
                TCX_E_env_s env = e->GetEnv_s();
                env.JS = float(double(1000 * i) / 200);
                x = env.JS;
                e->SetEnv_s(env);
                const TCX_E_vars_s v = e->GetVars_s();
                want = c.diff ? double(v.Tc) - double(env.Ta) : double(v.Tc);
            }
            EXPECT_TRUE(Close(g.x[set][i], x)) << set << " " << i;
            EXPECT_TRUE(Close(g.y[set][i], want, 1e-5)) << set << " " << i;
        }
    }
    // In the dark the canopy radiates more than it receives and is cooler than the air.
    if (c.diff && !c.daily) {
        EXPECT_LT(g.y[1][0], 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnergyTemperature,
    ::testing::Values(TempCase{"Instantaneous", false, false, "Canopy temperature vs solar rad", "Canopy temperature, \u00b0C"},
                      TempCase{"InstantaneousDifference", false, true, "Canopy minus air temperature vs solar rad",
                               "Canopy minus air temperature, \u00b0C"},
                      TempCase{"Daily", true, false, "Canopy temperature vs solar rad", "Canopy temperature, \u00b0C"},
                      TempCase{"DailyDifference", true, true, "Canopy minus air temperature vs solar rad",
                               "Canopy minus air temperature, \u00b0C"}),
    [](const ::testing::TestParamInfo<TempCase>& i) { return std::string(i.param.name); });

// The difference box stands on both Temperature pages, however they are
// reached, and only there; the graph follows the box.
TEST_F(EnergyGraphTest, TemperatureDifferenceBoxOnBothTemperaturePagesFromAnyPage)
{
    using E = TEnergyWorkspace;
    const int pages[] = {E::M_Model,     E::M_Inst,  E::M_InstTransp,    E::M_InstTemp, E::M_InstEnergy,
                         E::M_Daily, E::M_DailyTransp, E::M_DailyTemp, E::M_DailyEnergy};
    SetChecked("ChB_E_Tdiff", true);
    auto* box = C<QCheckBox>("ChB_E_Tdiff");
    for (int from : pages)
        for (int to : pages) {
            Model(from);
            Model(to);
            const bool temp = to == E::M_InstTemp || to == E::M_DailyTemp;
            EXPECT_EQ(box->isVisibleTo(ws), temp) << from << " -> " << to;
            if (!temp)
                continue;
            EXPECT_EQ(box->parentWidget(), ws->ModelPage(to)) << from << " -> " << to;
            EXPECT_TRUE(box->isChecked());
            EXPECT_EQ(G(to == E::M_InstTemp ? "Gr_E_s" : "Gr_E_d").YLegend,
                      "Canopy minus air temperature, \u00b0C")
                << from << " -> " << to;
        }
}

// Set 1 shows the day, Set 2 the night; the air-temperature sweep keeps half
// the set's day-night difference on the other side.
TEST_F(EnergyGraphTest, DailyTemperatureDayForOneSetNightForTheOther)
{
    Plot(true, true);
    Click("RB_E_model_Ta");
    Model(TEnergyWorkspace::M_DailyTemp);
    EXPECT_FALSE(C<QRadioButton>("RB_E_model_total_1")->isVisibleTo(ws));
    EXPECT_TRUE(C<QRadioButton>("RB_E_model_night_2")->isVisibleTo(ws));
    w->SetChanged(false);
    Click("RB_E_model_night_2");
    EXPECT_TRUE(w->Options().GetPlotTnight(2));
    EXPECT_FALSE(w->Options().GetPlotTday(2));
    EXPECT_TRUE(w->Options().GetPlotTday(1));
    EXPECT_TRUE(w->Dirty(2));
    TKVGraph2& g = G("Gr_E_d");
    EXPECT_EQ(g.XLegend, "Air temperature (Set 1 day, Set 2 night), \u00b0C");
    for (bool diff : {false, true}) {
        SetChecked("ChB_E_Tdiff", diff);
        EXPECT_FLOAT_EQ(g.x[1][200], 30.0f);
        EXPECT_FLOAT_EQ(g.x[2][200], 30.0f);
        auto e1 = Copy(1);
        TCX_E_env_d d1 = e1->GetEnv_d();
        d1.Tday = 30;
        d1.Tnight = 25;
        const TCX_E_vars_d v1 = Daily(*e1, d1);
        EXPECT_TRUE(Close(g.y[1][200], double(v1.Tc_day) - (diff ? 30.0 : 0.0), 1e-5)) << diff;
        auto e2 = Copy(2);
        TCX_E_env_d d2 = e2->GetEnv_d();
        d2.Tday = 35;
        d2.Tnight = 30;
        const TCX_E_vars_d v2 = Daily(*e2, d2);
        EXPECT_TRUE(Close(g.y[2][200], double(v2.Tc_night) - (diff ? 30.0 : 0.0), 1e-5)) << diff;
    }
    // The Energy page has its own choices (the whole day as the options are
    // created): the Temperature page's night does not carry over.
    Model(TEnergyWorkspace::M_DailyEnergy);
    EXPECT_TRUE(C<QRadioButton>("RB_E_model_total_2")->isChecked());
    EXPECT_TRUE(C<QRadioButton>("RB_E_model_total_2")->isVisibleTo(ws));
}

// ----------------------------------------------------------- daily energy

TEST_F(EnergyGraphTest, DailyEnergyByDayNightAndTotal)
{
    Plot(true, true);
    for (const TEnergyFlux& f : EnergyFluxes())
        SetChecked(QString::fromLatin1(f.box), true);
    Model(TEnergyWorkspace::M_DailyEnergy);
    Click("RB_E_model_day_1");
    Click("RB_E_model_night_2");
    EXPECT_TRUE(w->Options().GetPlotEday(1));
    EXPECT_TRUE(w->Options().GetPlotEnight(2));
    EXPECT_FALSE(w->Options().GetPlotEtot(2));
    TKVGraph2& g = G("Gr_E_d");
    ASSERT_EQ(g.NoCurves, 14);
    // Night: no transpiration and no sun.
    for (int i = 0; i <= 200; ++i) {
        EXPECT_EQ(g.y[7 + 3][i], 0.0f) << i;
        EXPECT_EQ(g.y[7 + 4][i], 0.0f) << i;
    }
    EXPECT_GT(g.y[3][0], 0.0f);
    EXPECT_GT(g.y[4][0], 0.0f);

    // Windspeed sweep: every flux of both sets against the model.
    const TCXoptions& o = w->Options();
    for (int set = 1; set <= 2; ++set) {
        auto e = Copy(set);
        for (int i = 0; i <= 200; i += 40) {
            TCX_E_env_d env = e->GetEnv_d();
            env.u = float(double(o.u_mn) + (double(o.u_mx) - double(o.u_mn)) * i / 200);
            const TCX_E_vars_d v = Daily(*e, env);
            const float day[] = {v.Rn_day, v.SHloss_day, v.LHloss, v.RSa, v.RLa_day, v.RLe_day, v.RLn_day};
            const float night[] = {v.Rn_night, v.SHloss_night, 0, 0, v.RLa_night, v.RLe_night, v.RLn_night};
            for (int j = 0; j < 7; ++j) {
                const int cn = (set - 1) * 7 + j + 1;
                EXPECT_FLOAT_EQ(g.x[cn][i], env.u);
                EXPECT_TRUE(Close(g.y[cn][i], double(set == 1 ? day[j] : night[j]) * 1e-6, 1e-5)) << cn << " " << i;
            }
        }
    }

    // Total over the air-temperature sweep: x is the mean of day and night,
    // which keep the set's whole difference (22 and 12 by default).
    Click("RB_E_model_total_1");
    Click("RB_E_model_Ta");
    EXPECT_TRUE(w->Options().GetPlotEtot(1));
    EXPECT_FALSE(w->Options().GetPlotEday(1));
    auto e = Copy(1);
    for (int i : {0, 100, 200}) {
        const double v = double(30 * i) / 200;
        TCX_E_env_d env = e->GetEnv_d();
        env.Tday = float(v + 5);
        env.Tnight = float(v - 5);
        const TCX_E_vars_d r = Daily(*e, env);
        const float total[] = {r.Rn, r.SHloss, r.LHloss, r.RSa, r.RLa, r.RLe, r.RLn};
        for (int j = 0; j < 7; ++j) {
            EXPECT_FLOAT_EQ(g.x[j + 1][i], float(v));
            EXPECT_TRUE(Close(g.y[j + 1][i], double(total[j]) * 1e-6, 1e-5)) << j << " " << i;
        }
    }
}

TEST_F(EnergyGraphTest, InstantaneousEnergyOfEachSetAgainstTheModel)
{
    Plot(true, true);
    Type("SSE_E_L_2", "2");
    Type("ISE_E_alpha_2", "40");
    for (const TEnergyFlux& f : EnergyFluxes())
        SetChecked(QString::fromLatin1(f.box), true);
    Click("RB_E_model_c");
    Model(TEnergyWorkspace::M_InstEnergy);
    TKVGraph2& g = G("Gr_E_s");
    ASSERT_EQ(g.NoCurves, 14);
    EXPECT_EQ(g.Title, "Energy balance vs cloud cover");
    EXPECT_EQ(g.XLegend, "Cloud cover, %");
    for (int set = 1; set <= 2; ++set) {
        auto e = Copy(set);
        for (int i = 0; i <= 200; i += 25) {
            TCX_E_env_s env = e->GetEnv_s();
            env.c_cover = float(double(i) / 200);
            e->SetEnv_s(env);
            const TCX_E_vars_s v = e->GetVars_s();
            const float flux[] = {v.Jn, v.SHloss, v.LHloss, v.JSa, v.JLa, v.JLe, v.JLn};
            for (int j = 0; j < 7; ++j) {
                const int cn = (set - 1) * 7 + j + 1;
                EXPECT_TRUE(Close(g.x[cn][i], 100.0 * double(env.c_cover))) << cn << " " << i;
                EXPECT_TRUE(Close(g.y[cn][i], flux[j], 1e-5)) << cn << " " << i;
            }
        }
    }
}

// -------------------------------------------------- key, title and legends

struct KeyCase {
    const char* name;
    bool daily;
    bool set1, set2;
    std::vector<int> fluxes; // indices into the flux table
    bool key, title;
    const char* yLegend;
};

class EnergyKey : public EnergyGraphTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EnergyKey, KeyTitleAndLegendFollowFluxesAndSets)
{
    const KeyCase& c = GetParam();
    Plot(c.set1, c.set2);
    Type("SSE_E_L_2", "2");
    for (int j = 0; j < 7; ++j)
        SetChecked(QString::fromLatin1(EnergyFluxes()[std::size_t(j)].box),
                   std::find(c.fluxes.begin(), c.fluxes.end(), j) != c.fluxes.end());
    Model(c.daily ? TEnergyWorkspace::M_DailyEnergy : TEnergyWorkspace::M_InstEnergy);
    TKVGraph2& g = G(c.daily ? "Gr_E_d" : "Gr_E_s");
    const int sets = int(c.set1) + int(c.set2);
    const int m = int(c.fluxes.size());
    ASSERT_EQ(g.NoCurves, sets * m);
    EXPECT_EQ(g.ShowKey, c.key);
    EXPECT_EQ(g.ShowTitle, c.title);
    EXPECT_EQ(g.Title, "Energy balance vs windspeed");
    EXPECT_EQ(g.YLegend, QString::fromUtf8(c.yLegend));
    for (int k = 0; k < sets; ++k)
        for (int j = 0; j < m; ++j) {
            const int cn = k * m + j + 1;
            const TEnergyFlux& f = EnergyFluxes()[std::size_t(c.fluxes[std::size_t(j)])];
            EXPECT_EQ(g.KeyText[cn - 1], QString::fromUtf8(f.key)) << cn;
            EXPECT_EQ(g.GetLineColor(cn), w->Options().GetLC(f.colour)) << cn;
            EXPECT_EQ(g.GetLineType(cn), k == 0 ? TLineType::Solid : TLineType::Dashed) << cn;
            EXPECT_EQ(g.GetIncludeInKey(cn), k == 0) << cn;
        }
    // The first curve belongs to the first plotted set: Set 2 alone draws Set 2.
    if (m > 0) {
        const int first = c.set1 ? 1 : 2;
        EXPECT_NE(g.y[1][80], 0.0f);
        if (!c.daily) {
            auto e = Copy(first);
            TCX_E_env_s env = e->GetEnv_s();
            env.u = float(double(w->Options().u_mn) + (double(w->Options().u_mx) - double(w->Options().u_mn)) * 80 / 200);
            e->SetEnv_s(env);
            const TCX_E_vars_s v = e->GetVars_s();
            const float flux[] = {v.Jn, v.SHloss, v.LHloss, v.JSa, v.JLa, v.JLe, v.JLn};
            EXPECT_TRUE(Close(g.y[1][80], flux[c.fluxes[0]], 1e-5));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnergyKey,
    ::testing::Values(
        KeyCase{"InstOneFluxOneSet", false, true, false, {2}, false, false, "Latent heat flux, J / m2.s"},
        KeyCase{"InstThreeFluxesBothSets", false, true, true, {0, 1, 2}, true, true, "Energy, J / m2.s"},
        KeyCase{"InstTwoFluxesSet2Only", false, false, true, {3, 6}, true, true, "Energy, J / m2.s"},
        KeyCase{"InstOneFluxSet2Only", false, false, true, {4}, false, false, "Absorbed longwave radiation, J / m2.s"},
        KeyCase{"InstNoFlux", false, true, true, {}, true, true, "Energy, J / m2.s"},
        KeyCase{"DailyOneFluxBothSets", true, true, true, {5}, false, false, "Emitted longwave radiation, MJ / m2.d"},
        KeyCase{"DailyOneFluxSet2Only", true, false, true, {1}, false, false, "Sensible heat flux, MJ / m2.d"},
        KeyCase{"DailySeveralOneSet", true, true, false, {0, 4, 5}, true, true, "Energy, MJ / m2.d"},
        KeyCase{"DailyAllBothSets", true, true, true, {0, 1, 2, 3, 4, 5, 6}, true, true, "Energy, MJ / m2.d"}),
    [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

// The single-curve pages with Set 2 alone: one solid curve from Set 2.
TEST_F(EnergyGraphTest, Set2AloneDrawsOneSolidCurveOfSet2)
{
    Plot(false, true);
    Type("SSE_E_L_2", "2");
    Model(TEnergyWorkspace::M_InstTransp);
    TKVGraph2& g = G("Gr_E_s");
    ASSERT_EQ(g.NoCurves, 1);
    EXPECT_EQ(g.GetLineType(1), TLineType::Solid);
    EXPECT_FALSE(g.ShowKey);
    auto e = Copy(2);
    TCX_E_env_s env = e->GetEnv_s();
    env.u = float(double(w->Options().u_mn) + (double(w->Options().u_mx) - double(w->Options().u_mn)) * 10 / g.NoPts);
    e->SetEnv_s(env);
    EXPECT_TRUE(Close(g.y[1][10], 1000.0 * double(e->GetVars_s().E), 1e-5));
}

// ------------------------------------------------------ parameter pages

// Expected (x, y) of the curve's j-th variable at point i for one set's model.
using Expect = std::function<std::pair<double, double>(TCX_Energy& e, int j, int i)>;

struct ParamCase {
    const char* name;
    int page;
    const char* graph;
    std::vector<const char*> clicks;
    bool gmoles;
    int noPts, perSet;
    const char* yLegend;
    Expect at;
    // One value of Set 1 worth naming: y of variable 0 at point i.
    int namedI;
    double namedY, namedTol;
};

class EnergyParamPage : public EnergyGraphTest, public ::testing::WithParamInterface<ParamCase> {};

TEST_P(EnergyParamPage, CurvesOfBothSetsEqualTheModel)
{
    const ParamCase& c = GetParam();
    Plot(true, true);
    // Set 2 differs from the defaults in every group the pages show.
    Type("ISE_E_s_Tair_2", "30");
    Type("SSE_E_s_u_2", "4");
    Type("ISE_E_d_lat_2", "45");
    Type("SSE_E_k_2", "0.8");
    Type("ISE_E_KJ_2", "300");
    Type("SSE_E_RH_ymn_2", "0.3");
    Type("SSE_E_C_ymn_2", "0.5");
    Type("SSE_E_hmx_2", "2");
    if (!c.gmoles)
        SetChecked("ChB_E_gmoles", false);
    Params(c.page);
    for (const char* b : c.clicks)
        Click(b);
    TKVGraph2& g = G(c.graph);
    ASSERT_EQ(g.NoPts, c.noPts);
    ASSERT_EQ(g.NoCurves, 2 * c.perSet);
    EXPECT_EQ(g.YLegend, QString::fromUtf8(c.yLegend));
    EXPECT_EQ(DataRows(g), c.noPts + 1);
    for (int set = 1; set <= 2; ++set) {
        auto e = Copy(set);
        for (int j = 0; j < c.perSet; ++j) {
            const int cn = (set - 1) * c.perSet + j + 1;
            EXPECT_EQ(g.GetLineType(cn), set == 1 ? TLineType::Solid : TLineType::Dashed) << cn;
            for (int i = 0; i <= c.noPts; ++i) {
                const auto [x, y] = c.at(*e, j, i);
                ASSERT_TRUE(Close(g.x[cn][i], x)) << "curve " << cn << " point " << i;
                ASSERT_TRUE(Close(g.y[cn][i], y, 1e-5)) << "curve " << cn << " point " << i;
            }
        }
    }
    if (c.namedI >= 0) {
        EXPECT_NEAR(g.y[1][c.namedI], c.namedY, c.namedTol);
    }
    // The page draws on private copies or reads only: the sets keep their records.
    EXPECT_FLOAT_EQ(w->CX_Energy(2).GetEnv_s().Ta, 30.0f);
    EXPECT_EQ(w->CX_Energy(2).GetEnv_d().lat, 45);
}

double T40(int i, int n) { return double(float(double(40 * i) / n)); }

std::pair<double, double> VapourRh(TCX_Energy& e, int, int i)
{
    const float T = float(T40(i, 400));
    return {T, 100.0 * double(MinS(float(double(e.GetEnv_s().ev_a) / double(e.fn_ev_sat(T))), 1.0f))};
}

std::pair<double, double> VapourVp(TCX_Energy& e, int j, int i)
{
    const float T = float(T40(i, 400));
    const double es = e.fn_ev_sat(T);
    return {T, j == 0 ? es : std::max(es - double(e.GetEnv_s().ev_a), 0.0)};
}

// The year of the calendar axis: 1 January 2001 onwards; the model uses
// only the month and the day.
std::pair<double, double> Solar(TCX_Energy& e, int j, int i, bool noon)
{
    const TDateTime date = EncodeDate(2001, 1, 1) + i;
    TCX_E_env_d env = e.GetEnv_d();
    env.dt = date;
    e.SetEnv_d(env);
    const float x = float(date);
    if (!noon)
        return {x, double(e.fn_RS_clear()) * 1e-6};
    if (j == 0)
        return {x, e.fn_Ip_noon()};
    const double fDay = e.GetVars_d().fDay;
    return {x, double(e.fn_RS_clear()) / (86400.0 * fDay)};
}

std::pair<double, double> Structure(TCX_Energy& e, int, int i)
{
    const float L = float(double(5 * i) / 100);
    return {L, 100.0 * double(e.fn_cover(L))};
}

std::pair<double, double> Stomatal(TCX_Energy& e, int i, int choice)
{
    const TCX_E_params p = e.GetParams();
    float J = p.JS_ref, RH = p.RH_ref, C = 380;
    double x = 0;
    if (choice == 0) {
        J = float(double(1000 * i) / 100);
        x = J;
    } else if (choice == 1) {
        RH = float(double(i) / 100);
        x = 100.0 * double(RH);
    } else {
        C = float(300 + double(1700 * i) / 100);
        x = C;
    }
    return {x, e.fn_gl(J, RH, C)};
}

std::pair<double, double> BL(TCX_Energy& e, int i, bool height, bool gmoles)
{
    const float L = float(0.1 + 4.9 * i / 100);
    const float h = e.fn_h(L);
    if (height)
        return {L, h};
    const double ga = e.fn_ga(h, e.GetEnv_s().u);
    return {L, gmoles ? ga : double(float(ga * 1000.0 / 41.6))};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnergyParamPage,
    ::testing::Values(
        // 1.3206 kPa saturates at 11.1 °C: 100 % there and below.
        ParamCase{"VapourRelativeHumidity", TEnergyWorkspace::P_Vapour, "Gr_E_vapour_rh", {}, true, 400, 1,
                  "Relative humidity, %", VapourRh, 100, 100.0, 1e-6},
        ParamCase{"VapourPressure", TEnergyWorkspace::P_Vapour, "Gr_E_vapour_vp", {}, true, 400, 2,
                  "Vapour pressure, kPa", VapourVp, 220, 2.6412, 1e-4},
        ParamCase{"SolarNoonAndMean", TEnergyWorkspace::P_Solar, "Gr_E_sw", {"RB_E_params_plot_Ip"}, true, 364, 2,
                  "Potential solar rad, J / m2.s", [](TCX_Energy& e, int j, int i) { return Solar(e, j, i, true); }, -1, 0, 0},
        // 30 September at -30 degrees: 25.2 MJ.
        ParamCase{"SolarDailyTotal", TEnergyWorkspace::P_Solar, "Gr_E_sw", {"RB_E_params_plot_Rp"}, true, 364, 1,
                  "Clear-sky daily solar rad, MJ / m2.d", [](TCX_Energy& e, int j, int i) { return Solar(e, j, i, false); },
                  272, 25.23, 0.01},
        ParamCase{"Structure", TEnergyWorkspace::P_Structure, "Gr_E_canopy_st", {}, true, 100, 1,
                  "Percent light interception", Structure, 100, 91.7915, 1e-3},
        ParamCase{"StomatalIrradiance", TEnergyWorkspace::P_StCond, "Gr_E_canopy_gc", {"RB_E_params_plot_vsJS"}, true, 100, 1,
                  "Irradiance scale factor", [](TCX_Energy& e, int, int i) { return Stomatal(e, i, 0); }, 40, 1.0, 1e-6},
        ParamCase{"StomatalHumidity", TEnergyWorkspace::P_StCond, "Gr_E_canopy_gc", {"RB_E_params_plot_vsRH"}, true, 100, 1,
                  "RH scale factor", [](TCX_Energy& e, int, int i) { return Stomatal(e, i, 1); }, 0, 0.6, 1e-6},
        ParamCase{"StomatalCO2", TEnergyWorkspace::P_StCond, "Gr_E_canopy_gc", {"RB_E_params_plot_vsC"}, true, 100, 1,
                  "CO2 scale factor", [](TCX_Energy& e, int, int i) { return Stomatal(e, i, 2); }, 100,
                  0.2 + 0.8 * 380.0 / 2000.0, 1e-6},
        ParamCase{"CanopyHeight", TEnergyWorkspace::P_BLCond, "Gr_E_canopy_ga", {"RB_E_params_plot_h"}, true, 100, 1,
                  "Canopy height, m", [](TCX_Energy& e, int, int i) { return BL(e, i, true, true); }, 0, 0.06697, 1e-4},
        ParamCase{"BoundaryLayerMoles", TEnergyWorkspace::P_BLCond, "Gr_E_canopy_ga", {"RB_E_params_plot_ga"}, true, 100, 1,
                  "Boundary layer conductance, mol/m2.s", [](TCX_Energy& e, int, int i) { return BL(e, i, false, true); }, 0, 0.536, 1e-3},
        ParamCase{"BoundaryLayerMillimetres", TEnergyWorkspace::P_BLCond, "Gr_E_canopy_ga", {"RB_E_params_plot_ga"}, false,
                  100, 1, "Boundary layer conductance, mm/s", [](TCX_Energy& e, int, int i) { return BL(e, i, false, false); }, 0,
                  0.536 * 24.038, 0.03}),
    [](const ::testing::TestParamInfo<ParamCase>& i) { return std::string(i.param.name); });

TEST_F(EnergyGraphTest, VapourLabelsShowTheDewPointAndSaturation)
{
    Params(TEnergyWorkspace::P_Vapour);
    EXPECT_EQ(Text("Lbl_E_params_Tsat_1"), QString::fromUtf8("11.1\u00b0C"));
    EXPECT_EQ(Text("Lbl_E_params_vpsat_1"), "2.64 kPa");
    const TKVGraph2& vp = G("Gr_E_vapour_vp");
    EXPECT_TRUE(vp.ShowKey);
    EXPECT_EQ(vp.KeyText[0], "Sat vp");
    EXPECT_EQ(vp.KeyText[1], "vp deficit");
}

} // namespace
} // namespace cx::test
