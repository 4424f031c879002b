// The energy parameter pages' graphs against the energy model evaluated
// here for the same sweep, for both sets.
#include "test_energy_fixture.h"

#include "model/CXnumeric.h"

#include <QCheckBox>
#include <QRadioButton>

#include <functional>

namespace cx::test {
namespace {

// ------------------------------------------------------ parameter pages

// Expected (x, y) of the curve's j-th variable at point i for one set's model.
using Expect = std::function<std::pair<double, double>(TCX_Energy& e, int j, int i)>;

// One parameter page's graph check: the page and graph shown, the radio buttons clicked on it, the
// conductance unit, the point and per-set curve counts, the y legend, and `at`, which gives each
// expected point from a set's model. A `namedI` of -1 skips the named-value check.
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

// Set 2 is typed away from the defaults before the page is chosen, so a curve that read Set 1 for
// both sets would fail here.
TEST_P(EnergyParamPage, CurvesOfBothSetsEqualTheModel)
{
    const ParamCase& c = GetParam();
    Plot(true, true);
    // Set 2 differs from the defaults in every group the pages show.
    Type("ISE_E_s_Tair_2", "30");
    // Windspeed is the swept variable by default, its boxes disabled: the
    // sweep moves to temperature while it is typed, then back.
    Click("RB_E_model_Ta");
    // Typed while temperature is the swept variable, because the windspeed boxes are disabled
    // while windspeed is swept.
    Type("SSE_E_s_u_2", "4");
    Click("RB_E_model_u");
    Type("ISE_E_d_lat_2", "45");
    Type("SSE_E_k_2", "0.8");
    Type("ISE_E_KJ_2", "300");
    Type("SSE_E_RH_ymn_2", "0.3");
    Type("SSE_E_C_ymn_2", "0.5");
    Type("SSE_E_hmx_2", "2");
    // The unit is switched before the page is shown, so the page is first drawn in millimetres per
    // second.
    if (!c.gmoles)
        SetChecked("ChB_E_gmoles", false);
    Params(c.page);
    for (const char* b : c.clicks)
        Click(b);
    TKVGraph2& g = G(c.graph);
    // These are asserts because the loops below index `x` and `y` by these counts.
    ASSERT_EQ(g.NoPts, c.noPts);
    ASSERT_EQ(g.NoCurves, 2 * c.perSet);
    EXPECT_EQ(g.YLegend, QString::fromUtf8(c.yLegend));
    // Points run from 0 to `noPts` inclusive, hence one more row than points.
    EXPECT_EQ(DataRows(g), c.noPts + 1);
    for (int set = 1; set <= 2; ++set) {
        // `at` evaluates on `*e`; `Solar` changes its date. The checks at the end show that the
        // window's own sets keep their values.
        auto e = Copy(set);
        for (int j = 0; j < c.perSet; ++j) {
            // Curves are numbered from 1, with Set 1's curves first. With `perSet` 2, Set 2's
            // second variable (`j` = 1) is curve 4.
            const int cn = (set - 1) * c.perSet + j + 1;
            EXPECT_EQ(g.GetLineType(cn), set == 1 ? TLineType::Solid : TLineType::Dashed) << cn;
            for (int i = 0; i <= c.noPts; ++i) {
                const auto [x, y] = c.at(*e, j, i);
                // Only `y` gets the explicit 1e-5 tolerance. Asserting stops at the first point
                // that differs, rather than reporting every later one.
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

// Gives i/n of 40 degrees, rounded through `float` as the graph stores it. For example, i = 220
// and n = 400 give 22.
double T40(int i, int n) { return double(float(double(40 * i) / n)); }

// Air vapour pressure over saturation, capped at 1, as a percentage. So at and below the
// saturation temperature the value is 100; named point 100 is 10 °C.
std::pair<double, double> VapourRh(TCX_Energy& e, int, int i)
{
    const float T = float(T40(i, 400));
    return {T, 100.0 * double(MinS(float(double(e.GetEnv_s().ev_a) / double(e.fn_ev_sat(T))), 1.0f))};
}

// Curve 0 is the saturation vapour pressure. Curve 1 is the deficit, which stops at zero below
// saturation.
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
    // Point i is i days after 1 January 2001, a year of 365 days, so points 0 to 364 cover it.
    // Point 272 is 30 September.
    const TDateTime date = EncodeDate(2001, 1, 1) + i;
    TCX_E_env_d env = e.GetEnv_d();
    env.dt = date;
    e.SetEnv_d(env);
    const float x = float(date);
    if (!noon)
        return {x, double(e.fn_RS_clear()) * 1e-6};
    if (j == 0)
        return {x, e.fn_Ip_noon()};
    // Curve 1 divides the daily total by 86400·`fDay` seconds: the mean flux over that fraction of
    // the day.
    const double fDay = e.GetVars_d().fDay;
    return {x, double(e.fn_RS_clear()) / (86400.0 * fDay)};
}

std::pair<double, double> Structure(TCX_Energy& e, int, int i)
{
    // L runs from 0 to 5 in steps of 0.05. Named point 100 is L = 5.
    const float L = float(double(5 * i) / 100);
    return {L, 100.0 * double(e.fn_cover(L))};
}

// Sweeps one factor while the others stay at `JS_ref`, `RH_ref` and 380. Irradiance runs 0–1000,
// humidity 0–1 (shown as a percentage), CO2 300–2000. For example, CO2 point 100 is 2000, giving
// 0.2 + 0.8·380/2000 = 0.352.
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
    // L runs from 0.1 to 5.0 in 100 steps.
    const float L = float(0.1 + 4.9 * i / 100);
    const float h = e.fn_h(L);
    if (height)
        return {L, h};
    const double ga = e.fn_ga(h, e.GetEnv_s().u);
    // Moles are converted to mm/s by 1000/41.6, about 24.038, the factor the millimetre case
    // multiplies its named value by.
    return {L, gmoles ? ga : double(float(ga * 1000.0 / 41.6))};
}

// Each test's name is its case's `name`.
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

// Set 1 at the defaults: the labels give the saturation temperature and pressure, and the pressure
// graph's key names both curves.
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

