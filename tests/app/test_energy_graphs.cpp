// The energy graph pages against the energy model evaluated here for the
// same sweep: point counts, transpiration units, canopy temperature and
// its difference from the air by set and by day or night, the daily flux
// choices, and the key, title and legend rules.
#include "test_energy_fixture.h"

#include "model/CXnumeric.h"

#include <QCheckBox>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace cx::test {
namespace {

// ------------------------------------------------------------ point counts

struct CountCase {
    const char* name;
    const char* graph;
    int transpiration, other;
};

// Each case pairs the transpiration page of a graph with another page drawn on the same graph.
class EnergyPointCount : public EnergyGraphTest, public ::testing::WithParamInterface<CountCase> {};

// DataRows counts the CRLF-separated pieces of the copied data less one.
TEST_P(EnergyPointCount, TranspirationKeepsTheGraphsCount)
{
    const CountCase& c = GetParam();
    Plot(true, true);
    // On a first visit the transpiration page draws 51 rows, points 0 to 50.
    Model(c.transpiration);
    EXPECT_EQ(DataRows(G(c.graph)), 51);
    Model(c.other);
    EXPECT_EQ(DataRows(G(c.graph)), 201);
    // After another page drew 201 rows, the transpiration page keeps that count rather than going
    // back to 51.
    Model(c.transpiration);
    EXPECT_EQ(DataRows(G(c.graph)), 201);
    // One curve per plotted set.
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
    // Sweeps relative humidity.
    Click("RB_E_model_rh");
    Model(TEnergyWorkspace::M_InstTransp);
    TKVGraph2& g = G("Gr_E_s");
    EXPECT_EQ(g.YLegend, "Transpiration, mmol / m2.s");
    EXPECT_EQ(g.Title, "Transpiration vs relative humidity");
    // 50 % relative humidity, the default: the model's 0.00571286 mol/m2.s.
    EXPECT_FLOAT_EQ(g.x[1][25], 50.0f);
    // Shown in mmol, so the model's 0.00571286 mol reads 5.71286.
    EXPECT_NEAR(g.y[1][25], 5.71286, 1e-4);
    // Indexed by curve number, so row 0 is left unused.
    float moles[3][51];
    for (int cn = 1; cn <= 2; ++cn)
        std::copy(g.y[cn], g.y[cn] + 51, moles[cn]);
    Click("RB_E_params_Es_mass");
    EXPECT_TRUE(w->Options().Es_mass);
    EXPECT_EQ(g.YLegend, "Transpiration, mg / m2.s");
    // One mmol of water weighs 18 mg, so each point must be 18 times its earlier value.
    for (int cn = 1; cn <= 2; ++cn)
        for (int i = 0; i <= 50; ++i)
            EXPECT_TRUE(Close(g.y[cn][i], 18.0 * moles[cn][i])) << cn << " " << i;
    // 18 × 5.71286 gives 102.83.
    EXPECT_NEAR(g.y[1][25], 102.83, 0.01);
}

// One daily unit case: factor turns the model's E in mol into the unit shown, and atDefaults is
// the value at 50 % humidity.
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
    // Only Set 1 is plotted here.
    Plot(true, false);
    Click("RB_E_model_rh");
    Model(TEnergyWorkspace::M_DailyTransp);
    Click(c.button);
    TKVGraph2& g = G("Gr_E_d");
    EXPECT_EQ(g.YLegend, QString::fromLatin1(c.yLegend));
    EXPECT_EQ(g.Title, "Transpiration vs relative humidity");
    EXPECT_FLOAT_EQ(g.x[1][25], 50.0f);
    // Allowed to differ by 0.05 % of the expected value.
    EXPECT_NEAR(g.y[1][25], c.atDefaults, 5e-4 * c.atDefaults);
    auto e = Copy(1);
    for (int i = 0; i <= g.NoPts; ++i) {
        TCX_E_env_d env = e->GetEnv_d();
        // RH_day is a fraction, so point i of the sweep is i / NoPts; point 25 of 50 gives 0.5,
        // the 50 % on the axis.
        env.RH_day = float(double(i) / g.NoPts);
        EXPECT_TRUE(Close(g.y[1][i], c.factor * double(Daily(*e, env).E))) << i;
    }
}

// Mass and depth share the factor 0.018: 1 kg of water spread over 1 m2 is 1 mm deep, and 275.3 ×
// 0.018 gives 4.955.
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
    // Set 2's SSE_E_L_2 is changed before the sweep; the copies made by Copy carry the new value.
    Type("SSE_E_L_2", "2");
    SetChecked("ChB_E_Tdiff", c.diff);
    // Sweeps solar radiation, which is why the titles end "vs solar rad".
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
    // Set 2 is drawn in the options' colour 2 and dashed.
    EXPECT_EQ(g.GetLineColor(2), w->Options().GetLC(2));
    EXPECT_EQ(g.GetLineType(2), TLineType::Dashed);
    for (int set = 1; set <= 2; ++set) {
        auto e = Copy(set);
        double rc = 0, rlow = 0;
        if (c.daily) {
            // The daily sweep runs from rlow up to the clear-sky value rc; if rc were 27e6, rlow
            // would be 27e6 × 0.35 / 1.35 = 7e6.
            rc = e->fn_RS_clear();
            // Rounded through float, as the value the window stores.
            rlow = double(float(rc * 0.35 / 1.35));
        }
        // Every 20th point: 0, 20 … 200, eleven points per set.
        for (int i = 0; i <= 200; i += 20) {
            double want = 0, x = 0;
            if (c.daily) {
                TCX_E_env_d env = e->GetEnv_d();
                env.RS = float(rlow + (rc - rlow) * i / 200);
                // Plotted in millions of the model's unit.
                x = double(env.RS) * 1e-6;
                const TCX_E_vars_d v = Daily(*e, env);
                want = c.diff ? double(v.Tc_day) - double(env.Tday) : double(v.Tc_day);
            } else {
                TCX_E_env_s env = e->GetEnv_s();
                // 0 to 1000 over 200 steps: point 20 gives 100.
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
    // Every page to every page, 81 moves in all.
    const int pages[] = {E::M_Model,     E::M_Inst,  E::M_InstTransp,    E::M_InstTemp, E::M_InstEnergy,
                         E::M_Daily, E::M_DailyTransp, E::M_DailyTemp, E::M_DailyEnergy};
    // Checked once before the loop; the box must stay checked across every move.
    SetChecked("ChB_E_Tdiff", true);
    auto* box = C<QCheckBox>("ChB_E_Tdiff");
    for (int from : pages)
        for (int to : pages) {
            Model(from);
            Model(to);
            const bool temp = to == E::M_InstTemp || to == E::M_DailyTemp;
            // The box is visible only on the two Temperature pages, whichever page came before.
            EXPECT_EQ(box->isVisibleTo(ws), temp) << from << " -> " << to;
            if (!temp)
                continue;
            // The box is moved onto the page in front, not copied.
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
    // Sweeps air temperature.
    Click("RB_E_model_Ta");
    Model(TEnergyWorkspace::M_DailyTemp);
    EXPECT_FALSE(C<QRadioButton>("RB_E_model_total_1")->isVisibleTo(ws));
    EXPECT_TRUE(C<QRadioButton>("RB_E_model_night_2")->isVisibleTo(ws));
    // Clearing the changed state first lets the later Dirty(2) show that the click alone marked
    // Set 2 as changed.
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
        // The last point of the sweep, 30 °C, for both sets.
        EXPECT_FLOAT_EQ(g.x[1][200], 30.0f);
        EXPECT_FLOAT_EQ(g.x[2][200], 30.0f);
        auto e1 = Copy(1);
        TCX_E_env_d d1 = e1->GetEnv_d();
        // Set 1 shows the day, so 30 is its day temperature and the night sits 5 lower.
        d1.Tday = 30;
        d1.Tnight = 25;
        const TCX_E_vars_d v1 = Daily(*e1, d1);
        EXPECT_TRUE(Close(g.y[1][200], double(v1.Tc_day) - (diff ? 30.0 : 0.0), 1e-5)) << diff;
        auto e2 = Copy(2);
        TCX_E_env_d d2 = e2->GetEnv_d();
        // Set 2 shows the night, so 30 is its night temperature and the day sits 5 higher.
        d2.Tday = 35;
        d2.Tnight = 30;
        const TCX_E_vars_d v2 = Daily(*e2, d2);
        // With the difference box on, the air temperature of the point, 30, is taken off.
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
    // Every flux box on: 7 fluxes for each of the 2 sets.
    for (const TEnergyFlux& f : EnergyFluxes())
        SetChecked(QString::fromLatin1(f.box), true);
    Model(TEnergyWorkspace::M_DailyEnergy);
    Click("RB_E_model_day_1");
    Click("RB_E_model_night_2");
    EXPECT_TRUE(w->Options().GetPlotEday(1));
    EXPECT_TRUE(w->Options().GetPlotEnight(2));
    EXPECT_FALSE(w->Options().GetPlotEtot(2));
    TKVGraph2& g = G("Gr_E_d");
    // Curves 1 to 7 belong to Set 1 and 8 to 14 to Set 2.
    ASSERT_EQ(g.NoCurves, 14);
    // Night: no transpiration and no sun.
    for (int i = 0; i <= 200; ++i) {
        // Curves 10 and 11 are Set 2's third and fourth fluxes, the latent heat and the absorbed
        // solar, which are zero at night.
        EXPECT_EQ(g.y[7 + 3][i], 0.0f) << i;
        EXPECT_EQ(g.y[7 + 4][i], 0.0f) << i;
    }
    // Set 1's same fluxes in daytime are above zero even at the start of the sweep.
    EXPECT_GT(g.y[3][0], 0.0f);
    EXPECT_GT(g.y[4][0], 0.0f);

    // Windspeed sweep: every flux of both sets against the model.
    const TCXoptions& o = w->Options();
    for (int set = 1; set <= 2; ++set) {
        auto e = Copy(set);
        // Every 40th point: 0, 40 … 200.
        for (int i = 0; i <= 200; i += 40) {
            TCX_E_env_d env = e->GetEnv_d();
            // The default sweep runs windspeed from u_mn to u_mx; point 100 is halfway.
            env.u = float(double(o.u_mn) + (double(o.u_mx) - double(o.u_mn)) * i / 200);
            const TCX_E_vars_d v = Daily(*e, env);
            // Flux order matches the curve order: curve number is (set − 1) × 7 + j + 1, so Set
            // 2's fourth flux is curve 11.
            const float day[] = {v.Rn_day, v.SHloss_day, v.LHloss, v.RSa, v.RLa_day, v.RLe_day, v.RLn_day};
            const float night[] = {v.Rn_night, v.SHloss_night, 0, 0, v.RLa_night, v.RLe_night, v.RLn_night};
            for (int j = 0; j < 7; ++j) {
                const int cn = (set - 1) * 7 + j + 1;
                EXPECT_FLOAT_EQ(g.x[cn][i], env.u);
                // Daily fluxes are plotted in millions of the model's unit.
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
        // Point 100 gives 15, with day at 20 and night at 10.
        const double v = double(30 * i) / 200;
        TCX_E_env_d env = e->GetEnv_d();
        env.Tday = float(v + 5);
        env.Tnight = float(v - 5);
        const TCX_E_vars_d r = Daily(*e, env);
        const float total[] = {r.Rn, r.SHloss, r.LHloss, r.RSa, r.RLa, r.RLe, r.RLn};
        // Only Set 1's curves 1 to 7 are checked here.
        for (int j = 0; j < 7; ++j) {
            EXPECT_FLOAT_EQ(g.x[j + 1][i], float(v));
            EXPECT_TRUE(Close(g.y[j + 1][i], double(total[j]) * 1e-6, 1e-5)) << j << " " << i;
        }
    }
}

TEST_F(EnergyGraphTest, InstantaneousEnergyOfEachSetAgainstTheModel)
{
    Plot(true, true);
    // Set 2 gets values of its own so its curves differ from Set 1's.
    Type("SSE_E_L_2", "2");
    Type("ISE_E_alpha_2", "40");
    for (const TEnergyFlux& f : EnergyFluxes())
        SetChecked(QString::fromLatin1(f.box), true);
    // Sweeps cloud cover.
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
                // Cover is a fraction in the model but a percentage on the axis: point 50 gives
                // 0.25, drawn as 25.
                EXPECT_TRUE(Close(g.x[cn][i], 100.0 * double(env.c_cover))) << cn << " " << i;
                // Instantaneous fluxes are plotted unscaled.
                EXPECT_TRUE(Close(g.y[cn][i], flux[j], 1e-5)) << cn << " " << i;
            }
        }
    }
}

// -------------------------------------------------- key, title and legends

struct KeyCase {
    // One key case: fluxes lists indices 0 to 6 into EnergyFluxes(), and key and title say whether
    // the graph shows them.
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
    // Every flux box is set, on or off, so no box keeps a state from an earlier page.
    for (int j = 0; j < 7; ++j)
        SetChecked(QString::fromLatin1(EnergyFluxes()[std::size_t(j)].box),
                   std::find(c.fluxes.begin(), c.fluxes.end(), j) != c.fluxes.end());
    Model(c.daily ? TEnergyWorkspace::M_DailyEnergy : TEnergyWorkspace::M_InstEnergy);
    TKVGraph2& g = G(c.daily ? "Gr_E_d" : "Gr_E_s");
    const int sets = int(c.set1) + int(c.set2);
    const int m = int(c.fluxes.size());
    // One curve per set and flux: both sets with three fluxes give 6, and no flux gives none.
    ASSERT_EQ(g.NoCurves, sets * m);
    EXPECT_EQ(g.ShowKey, c.key);
    EXPECT_EQ(g.ShowTitle, c.title);
    EXPECT_EQ(g.Title, "Energy balance vs windspeed");
    EXPECT_EQ(g.YLegend, QString::fromUtf8(c.yLegend));
    // Curves run set by set: flux j of the k-th plotted set is curve k × m + j + 1, and KeyText
    // counts from 0.
    for (int k = 0; k < sets; ++k)
        for (int j = 0; j < m; ++j) {
            const int cn = k * m + j + 1;
            const TEnergyFlux& f = EnergyFluxes()[std::size_t(c.fluxes[std::size_t(j)])];
            EXPECT_EQ(g.KeyText[cn - 1], QString::fromUtf8(f.key)) << cn;
            // Colour comes from the flux, so a flux keeps its colour in either set.
            EXPECT_EQ(g.GetLineColor(cn), w->Options().GetLC(f.colour)) << cn;
            // The first plotted set is solid and in the key; the second is dashed and left out of
            // it.
            EXPECT_EQ(g.GetLineType(cn), k == 0 ? TLineType::Solid : TLineType::Dashed) << cn;
            EXPECT_EQ(g.GetIncludeInKey(cn), k == 0) << cn;
        }
    // The first curve belongs to the first plotted set: Set 2 alone draws Set 2.
    if (m > 0) {
        const int first = c.set1 ? 1 : 2;
        // Point 80 of 200 is 40 % of the way along the windspeed sweep.
        EXPECT_NE(g.y[1][80], 0.0f);
        if (!c.daily) {
            auto e = Copy(first);
            TCX_E_env_s env = e->GetEnv_s();
            env.u = float(double(w->Options().u_mn) + (double(w->Options().u_mx) - double(w->Options().u_mn)) * 80 / 200);
            e->SetEnv_s(env);
            const TCX_E_vars_s v = e->GetVars_s();
            const float flux[] = {v.Jn, v.SHloss, v.LHloss, v.JSa, v.JLa, v.JLe, v.JLn};
            // The first curve must match the first listed flux of the first plotted set.
            EXPECT_TRUE(Close(g.y[1][80], flux[c.fluxes[0]], 1e-5));
        }
    }
}

// One flux gives no key, no title and a y legend naming that flux; several or none give the key,
// the title and the legend "Energy".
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
    // Only Set 2 is plotted.
    Plot(false, true);
    Type("SSE_E_L_2", "2");
    Model(TEnergyWorkspace::M_InstTransp);
    TKVGraph2& g = G("Gr_E_s");
    ASSERT_EQ(g.NoCurves, 1);
    EXPECT_EQ(g.GetLineType(1), TLineType::Solid);
    EXPECT_FALSE(g.ShowKey);
    auto e = Copy(2);
    TCX_E_env_s env = e->GetEnv_s();
    // The position is taken from g.NoPts, so the check holds whatever count the page uses.
    env.u = float(double(w->Options().u_mn) + (double(w->Options().u_mx) - double(w->Options().u_mn)) * 10 / g.NoPts);
    e->SetEnv_s(env);
    // Transpiration is shown in mmol, 1000 times the model's E in mol.
    EXPECT_TRUE(Close(g.y[1][10], 1000.0 * double(e->GetVars_s().E), 1e-5));
}

} // namespace
} // namespace cx::test
