// Canopy energy balance: construction, component functions, solar geometry
// and the two balances against the published reference values.
#include "model/CXenergy.h"
#include "model/MathError.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>
#include <string>

using namespace cx;

namespace {

// The daily balance as the workspace evaluates it: the day fraction of the
// current date first, then the balance.
TCX_E_vars_d Daily(TCX_Energy& m)
{
    // GetVars_d uses the day fraction this call leaves in the model, so the order of the two calls
    // matters; the fDay case reads that fraction after the same call.
    m.fn_RS_clear();
    return m.GetVars_d();
}

// One reference value: the name used as the test's suffix, an evaluation run on a new model, the
// expected result and its tolerance.
struct RefCase {
    const char* name;
    std::function<double(TCX_Energy&)> eval; // on a fresh create(true) object
    double expected;
    double tol; // half a unit in the last digit given
};
// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const RefCase& c, std::ostream* os) { *os << c.name; }

class EnergyReference : public ::testing::TestWithParam<RefCase> {};

TEST_P(EnergyReference, Value)
{
    const RefCase& c = GetParam();
    // Each case builds its own model from the defaults, so state one evaluation leaves behind,
    // such as the day fraction, never reaches another case.
    TCX_Energy m(true);
    EXPECT_NEAR(c.eval(m), c.expected, c.tol);
}

// The ga cases for zero and negative height demand exactly 0; d_J spreads 20e6 over the daylight
// seconds, 20e6 / (86400 * 0.51224) ≈ 451.9, the figure d_gc then takes as its light input.
const RefCase kReferenceCases[] = {
    // Construction derives the vapour pressures from the prescribed humidity.
    {"default_ev_sat", [](TCX_Energy& m) { return m.GetEnv_s().ev_sat; }, 2.6412, 5e-5},
    {"default_ev_sat_day", [](TCX_Energy& m) { return m.GetEnv_d().ev_sat_day; }, 2.6412, 5e-5},
    {"default_ev_a_s", [](TCX_Energy& m) { return m.GetEnv_s().ev_a; }, 1.3206, 5e-5},
    {"default_ev_a_d", [](TCX_Energy& m) { return m.GetEnv_d().ev_a; }, 1.3206, 5e-5},
    {"default_RH_night", [](TCX_Energy& m) { return m.GetEnv_d().RH_night; }, 0.9424, 5e-5},
    // Component functions.
    {"fn_h_5", [](TCX_Energy& m) { return m.fn_h(5); }, 0.96875, 1e-7},
    {"fn_cover_5", [](TCX_Energy& m) { return m.fn_cover(5); }, 0.917915, 5e-7},
    {"fn_ev_sat_22", [](TCX_Energy& m) { return m.fn_ev_sat(22); }, 2.641165, 5e-7},
    {"fn_ev_Tsat_inverse", [](TCX_Energy& m) { return m.fn_ev_Tsat(2.641165f); }, 22, 5e-5},
    {"fn_ga_default_height", [](TCX_Energy& m) { return m.fn_ga(0.96875, 2); }, 1.19849, 5e-6},
    {"fn_ga_reference", [](TCX_Energy& m) { return m.fn_ga(0.3, 2); }, 0.8, 1e-7},
    {"fn_ga_still_air", [](TCX_Energy& m) { return m.fn_ga(0.5, 0); }, 0.3, 1e-7},
    {"fn_ga_no_height", [](TCX_Energy& m) { return m.fn_ga(0, 2); }, 0, 0},
    {"fn_ga_negative_height", [](TCX_Energy& m) { return m.fn_ga(-1, 2); }, 0, 0},
    {"fn_gr_22", [](TCX_Energy& m) { return m.fn_gr(22); }, 0.193053, 5e-7},
    {"fn_gl_reference", [](TCX_Energy& m) { return m.fn_gl(400, 0.5f, 380); }, 1, 1e-7},
    {"fn_gc_default", [](TCX_Energy& m) { return m.fn_gc(5, 400, 0.5f, 380); }, 0.8, 1e-7},
    // Solar geometry at latitude -30°, 30 September.
    {"fn_Ip_noon", [](TCX_Energy& m) { return m.fn_Ip_noon(); }, 895.46, 5e-3},
    {"fn_RS_clear", [](TCX_Energy& m) { return m.fn_RS_clear(); }, 25229748, 2},
    {"fDay", [](TCX_Energy& m) { m.fn_RS_clear(); return m.GetVars_d().fDay; }, 0.51224, 5e-6},
    // Instantaneous balance at the defaults.
    {"s_E", [](TCX_Energy& m) { return m.GetVars_s().E; }, 0.00571286, 5e-9},
    {"s_Tc", [](TCX_Energy& m) { return m.GetVars_s().Tc; }, 21.289, 5e-4},
    {"s_SHloss", [](TCX_Energy& m) { return m.GetVars_s().SHloss; }, -22.917, 5e-4},
    {"s_LHloss", [](TCX_Energy& m) { return m.GetVars_s().LHloss; }, 251.937, 5e-4},
    {"s_JSa", [](TCX_Energy& m) { return m.GetVars_s().JSa; }, 282.718, 5e-4},
    {"s_JLn_isoth", [](TCX_Energy& m) { return m.GetVars_s().JLn_isoth; }, 62.5045, 5e-5},
    {"s_JLn", [](TCX_Energy& m) { return m.GetVars_s().JLn; }, 53.6823, 5e-5},
    {"s_JLe", [](TCX_Energy& m) { return m.GetVars_s().JLe; }, 379.436, 5e-4},
    {"s_JLa", [](TCX_Energy& m) { return m.GetVars_s().JLa; }, 325.741, 5e-4},
    {"s_Jn", [](TCX_Energy& m) { return m.GetVars_s().Jn; }, 229.036, 5e-4},
    {"s_closure",
     [](TCX_Energy& m) {
         // Jn - (SHloss + LHloss) is summed in double from the stored values, and the reference
         // pins this residual at 0.016.
         const auto v = m.GetVars_s();
         return double(v.Jn) - (double(v.SHloss) + v.LHloss);
     },
     0.016, 5e-4},
    // Daily balance at the defaults.
    {"d_J", [](TCX_Energy& m) { m.fn_RS_clear(); return 20e6 / (86400 * m.GetVars_d().fDay); }, 451.9, 0.05},
    {"d_gc", [](TCX_Energy& m) { return m.fn_gc(5, 451.9f, 0.5f, 380); }, 0.818808, 5e-6},
    {"d_E", [](TCX_Energy& m) { return Daily(m).E; }, 275.303, 5e-4},
    {"d_Tc_day", [](TCX_Energy& m) { return Daily(m).Tc_day; }, 21.8431, 5e-5},
    {"d_Tc_night", [](TCX_Energy& m) { return Daily(m).Tc_night; }, 10.8133, 5e-5},
    {"d_RSa", [](TCX_Energy& m) { return Daily(m).RSa; }, 1.41359e7, 50},
    {"d_RLn_isoth", [](TCX_Energy& m) { return Daily(m).RLn_isoth; }, 4.49428e6, 5},
    {"d_LHloss", [](TCX_Energy& m) { return Daily(m).LHloss; }, 1.21409e7, 50},
    {"d_SHloss", [](TCX_Energy& m) { return Daily(m).SHloss; }, -1.8359e6, 50},
    {"d_Rn", [](TCX_Energy& m) { return Daily(m).Rn; }, 1.03063e7, 50},
    {"d_fDay", [](TCX_Energy& m) { return Daily(m).fDay; }, 0.512241, 5e-7},
    {"d_closure",
     [](TCX_Energy& m) {
         // The daily residual Rn - (SHloss + LHloss), also summed in double, is pinned at 1280
         // within 50.
         const auto v = Daily(m);
         return double(v.Rn) - (double(v.SHloss) + v.LHloss);
     },
     1280, 50},
};

// The generator turns each case's name into the test name, so names must stay unique and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Defaults, EnergyReference, ::testing::ValuesIn(kReferenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
