// Canopy energy balance: behaviour away from the defaults, derived fields,
// dates and arithmetic faults.
#include "model/CXenergy.h"
#include "model/CXstream.h"
#include "model/MathError.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace cx;

namespace {

// Used as σ in the longwave check below, where 0.97·kSigma·T⁴ is taken at 295.15 K.
constexpr double kSigma = 5.67e-8;

// The stored result records (FVars_s, FVars_d) as the file writer sees them.
std::vector<std::uint8_t> StoredResults(TCX_Energy& m)
{
    TMemoryStream s;
    m.SwopTofStream(s, true);
    const auto& b = s.Data();
    // A set is written as blocks that each start with a 4-byte length. Skipping three lengths and
    // the 36-, 64- and 84-byte bodies gives offset 196. The copy then takes the 40-byte FVars_s
    // block and the 96-byte FVars_d block, each with its length: 144 bytes, so offset 4 of the
    // result is the first byte of the FVars_s body.
    const std::size_t start = 3 * 4 + 36 + 64 + 84; // after the environment and parameter blocks
    return {b.begin() + start, b.begin() + start + 4 + 40 + 4 + 96};
}

// Returns a changed copy of the current parameters without applying it. Callers pass the result to
// SetParams, so the setter's own handling still runs.
TCX_E_params Params(const TCX_Energy& m, const std::function<void(TCX_E_params&)>& change)
{
    TCX_E_params p = m.GetParams();
    change(p);
    return p;
}

// ---------------------------------------------------------------------------
// Construction

TEST(EnergyConstruction, ConductanceDefaultsFollowUnits)
{
    // Each unit choice is built fresh and keeps its own default conductances. L and the stored
    // RH_al are the same for both.
    const TCX_E_params mol = TCX_Energy(true).GetParams();
    const TCX_E_params mm = TCX_Energy(false).GetParams();
    EXPECT_FLOAT_EQ(mol.glv, 0.2f);
    EXPECT_FLOAT_EQ(mol.ga0, 0.3f);
    EXPECT_FLOAT_EQ(mol.ga_ref, 0.8f);
    // 5, 8 and 20 mm/s at 24.038462 mm/s per mol/m2.s.
    EXPECT_NEAR(mm.glv * 24.038462, 5, 1e-5);
    EXPECT_NEAR(mm.ga0 * 24.038462, 8, 1e-5);
    EXPECT_NEAR(mm.ga_ref * 24.038462, 20, 1e-5);
    EXPECT_FLOAT_EQ(mm.L, mol.L);
    EXPECT_EQ(mm.RH_al, 2.0f); // the stored default until fn_gl derives it
}

TEST(EnergyConstruction, DateAndFlags)
{
    // A default object holds 30 September 2009 at latitude -30, and its day and month fields agree
    // with that date.
    TCX_Energy m;
    const TCX_E_env_d d = m.GetEnv_d();
    EXPECT_EQ(d.dt, EncodeDate(2009, 9, 30));
    EXPECT_EQ(d.dy, 30);
    EXPECT_EQ(d.mn, 9);
    EXPECT_EQ(d.lat, -30);
    EXPECT_TRUE(m.GetPrescribe_RH());
    const TCX_E_params p = m.GetParams();
    EXPECT_TRUE(p.gl_JS_implement && p.gl_RH_implement && p.gl_C_implement);
    EXPECT_FALSE(p.full_cover);
    EXPECT_EQ(p.z_u, 2.0f);
    EXPECT_EQ(p.rho, 1.0f);
}

TEST(EnergyConstruction, AssignCopiesRecordsButNotTheHumidityFlag)
{
    // src differs from the defaults in units, flag and air temperature. GetVars_s fills its
    // results, so the comparison of E below is between computed values.
    TCX_Energy src(false);
    src.SetPrescribe_RH(false);
    TCX_E_env_s e = src.GetEnv_s();
    e.Ta = 30;
    src.SetEnv_s(e);
    src.GetVars_s();

    TCX_Energy dst(true);
    // Assign takes the records from src but leaves dst's own prescribe-RH flag true, whereas the
    // copy constructor below copies the flag as well.
    dst.Assign(&src);
    EXPECT_TRUE(dst.GetPrescribe_RH());
    EXPECT_EQ(dst.GetEnv_s().Ta, 30.0f);
    EXPECT_EQ(dst.GetParams().glv, src.GetParams().glv);
    EXPECT_EQ(dst.GetVars_s().E, src.GetVars_s().E);

    TCX_Energy copy = src; // plain copy keeps everything
    EXPECT_FALSE(copy.GetPrescribe_RH());
}

// ---------------------------------------------------------------------------
// Environment setters

TEST(EnergyEnvironment, PrescribedVapourPressureDerivesHumidity)
{
    TCX_Energy m;
    // With the flag off, SetEnv_s keeps ev_a and overwrites RH with ev_a over the saturation
    // pressure at Ta. 3.0 / 2.641165 ≈ 1.136 is stored as is, and the RH of 0.1 passed in is
    // discarded.
    m.SetPrescribe_RH(false);
    TCX_E_env_s e = m.GetEnv_s();
    e.ev_a = 3.0f; // above saturation at 22 °C
    e.RH = 0.1f;
    m.SetEnv_s(e);
    EXPECT_NEAR(m.GetEnv_s().RH, 3.0 / 2.641165, 1e-6); // not limited to 1
    EXPECT_EQ(m.GetEnv_s().ev_a, 3.0f);
}

TEST(EnergyEnvironment, NightHumidityIsCappedDayHumidityIsNot)
{
    TCX_Energy m;
    // The same prescribed ev_a gives a night humidity clamped to exactly 1 while the day value
    // stays above 1. Only the night value is capped.
    m.SetPrescribe_RH(false);
    TCX_E_env_d e = m.GetEnv_d();
    e.ev_a = 2.8f; // above saturation at both 22 and 12 °C
    m.SetEnv_d(e);
    EXPECT_EQ(m.GetEnv_d().RH_night, 1.0f);
    EXPECT_GT(m.GetEnv_d().RH_day, 1.0f);
}

TEST(EnergyEnvironment, DayAndMonthComeFromTheDate)
{
    TCX_Energy m;
    TCX_E_env_d e = m.GetEnv_d();
    // SetEnv_d derives dy and mn from dt, overriding the 7 and 11 passed in. The fraction 0.75
    // stays in the stored dt.
    e.dt = EncodeDate(1987, 3, 22) + 0.75; // year and time of day are dropped
    e.dy = 7;
    e.mn = 11;
    m.SetEnv_d(e);
    EXPECT_EQ(m.GetEnv_d().dy, 22);
    EXPECT_EQ(m.GetEnv_d().mn, 3);
    EXPECT_EQ(m.GetEnv_d().dt, e.dt);
}

TEST(EnergyEnvironment, ADateOutsideTheCalendarIsRefused)
{
    TCX_Energy m;
    const TCX_E_env_d before = m.GetEnv_d();
    // NaN and values far outside the calendar each throw std::invalid_argument. After every
    // refusal the stored date is unchanged, so a refused call leaves the object as it was.
    for (double dt : {std::numeric_limits<double>::quiet_NaN(), 1e12, -1e9}) {
        TCX_E_env_d e = before;
        e.dt = dt;
        EXPECT_THROW(m.SetEnv_d(e), std::invalid_argument) << dt;
        EXPECT_EQ(m.GetEnv_d().dt, before.dt);
    }
}

TEST(EnergyEnvironment, APrescriptionChangeWaitsForTheSetter)
{
    TCX_Energy m;
    // Turning the flag off recomputes nothing by itself: ev_a keeps the value derived earlier,
    // about 1.3206. The next SetEnv_s at 30 °C keeps that ev_a and derives RH from it over
    // fn_ev_sat(30).
    m.SetPrescribe_RH(false);
    EXPECT_NEAR(m.GetEnv_s().ev_a, 1.3206, 5e-5);
    TCX_E_env_s e = m.GetEnv_s();
    e.Ta = 30;
    m.SetEnv_s(e);
    EXPECT_NEAR(m.GetEnv_s().ev_a, 1.3206, 5e-5);
    EXPECT_NEAR(m.GetEnv_s().RH, m.GetEnv_s().ev_a / m.fn_ev_sat(30), 1e-6);
}

// ---------------------------------------------------------------------------
// Component functions

TEST(EnergyComponents, StomatalFactorWithEveryResponseOffIsOne)
{
    TCX_Energy m;
    // With all three responses off, fn_gl returns exactly 1 at each of the 27 combinations of
    // light, humidity and CO2.
    m.SetParams(Params(m, [](TCX_E_params& p) {
        p.gl_JS_implement = p.gl_RH_implement = p.gl_C_implement = false;
        p.RH_al = 7;
    }));
    for (float J : {0.0f, 150.0f, 1200.0f})
        for (float RH : {0.0f, 0.3f, 1.0f})
            for (float C : {100.0f, 380.0f, 1000.0f})
                EXPECT_EQ(m.fn_gl(J, RH, C), 1.0f);
    EXPECT_EQ(m.GetParams().RH_al, 7.0f); // no humidity response, no derivation
}

TEST(EnergyComponents, StomatalFactorStoresTheHumidityExponent)
{
    // fn_gl writes the derived humidity exponent back into the parameters: 2.5 with the defaults,
    // and 100 once RH_ymn is 1. So a call to fn_gl changes what GetParams returns.
    TCX_Energy m;
    m.fn_gl(400, 0.3f, 380);
    EXPECT_FLOAT_EQ(m.GetParams().RH_al, 2.5f);
    m.SetParams(Params(m, [](TCX_E_params& p) { p.RH_ymn = 1; }));
    m.fn_gl(400, 0.3f, 380);
    EXPECT_EQ(m.GetParams().RH_al, 100.0f);
}

TEST(EnergyComponents, StomatalFactorShapes)
{
    TCX_Energy m;
    EXPECT_EQ(m.fn_gl(400, 0.5f, 250), m.fn_gl(400, 0.5f, 300)); // constant below Cmin
    EXPECT_EQ(m.fn_gl(0, 0.5f, 380), 0.0f);
    EXPECT_NEAR(m.fn_gl(400, 0, 380), 0.6, 1e-6);  // RH_ymn at zero humidity
    EXPECT_NEAR(m.fn_gl(400, 1, 380), 2.0, 1e-6);  // linear above RH_ref, not capped
    EXPECT_NEAR(m.fn_gl(400, 0.5f, 1e9f), 0.2, 1e-6); // C_ymn at saturating CO2
}

TEST(EnergyComponents, HeightAndCover)
{
    TCX_Energy m;
    EXPECT_FLOAT_EQ(m.fn_h(1), 0.5f); // half the maximum at L = Lh
    // With Lh shrunk to 0.0005, fn_h gives 0 at both L = 5 and L = 0. full_cover fixes fn_cover at
    // 1 for every leaf area tried.
    m.SetParams(Params(m, [](TCX_E_params& p) {
        p.Lh = 0.0005f;
        p.full_cover = true;
    }));
    EXPECT_EQ(m.fn_h(5), 0.0f);
    EXPECT_EQ(m.fn_h(0), 0.0f);
    for (float L : {0.0f, 0.1f, 5.0f})
        EXPECT_EQ(m.fn_cover(L), 1.0f);
}

TEST(EnergyComponents, SaturationInverseRoundTrips)
{
    TCX_Energy m;
    // fn_ev_Tsat inverts fn_ev_sat to within 1e-4 °C from -20 to 45 °C. fn_s is then checked
    // against a central difference of fn_ev_sat across 21.99–22.01 °C, scaled by the constant
    // factor on the next line.
    for (float T : {-20.0f, 0.0f, 12.0f, 22.0f, 45.0f})
        EXPECT_NEAR(m.fn_ev_Tsat(m.fn_ev_sat(T)), T, 1e-4) << T;
    // The slope of the saturation curve over a standard pressure.
    const double slope = (m.fn_ev_sat(22.01f) - double(m.fn_ev_sat(21.99f))) / 0.02;
    EXPECT_NEAR(m.fn_s(22), slope * 25.4 / (0.611 * 17.5 * 241), 1e-6);
}

TEST(EnergyComponents, BoundaryLayerFaultGivesZeroAndLeavesNoFlag)
{
    TCX_Energy m;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each bad input makes fn_ga return 0 rather than raise: arguments that overflow single
    // precision, a NaN second argument and a negative first argument. The flags are tested
    // afterwards to show the fault was cleared, so the following GetVars_s sees no stale flag.
    EXPECT_EQ(m.fn_ga(1e300, 1e300), 0.0f); // overflows single precision
    EXPECT_EQ(m.fn_ga(1, nan), 0.0f);
    EXPECT_EQ(m.fn_ga(-1e-9, 5), 0.0f);
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW), 0);
    EXPECT_NO_THROW(m.GetVars_s());
}

// ---------------------------------------------------------------------------
// Solar geometry

struct DayFractionCase {
    const char* name;
    int lat;
    int month, day;
};
void PrintTo(const DayFractionCase& c, std::ostream* os) { *os << c.name; }

class EnergyHalfDay : public ::testing::TestWithParam<DayFractionCase> {};

TEST_P(EnergyHalfDay, IsExactlyHalf)
{
    const auto& c = GetParam();
    TCX_Energy m;
    TCX_E_env_d e = m.GetEnv_d();
    e.lat = c.lat;
    e.dt = EncodeDate(2009, c.month, c.day);
    m.SetEnv_d(e);
    // fn_RS_clear stores the day fraction as a side effect. At the equator on both dates, and at
    // -30 and 55 on 22 March, it must come out exactly 0.5.
    m.fn_RS_clear();
    EXPECT_EQ(m.GetVars_d().fDay, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Solar, EnergyHalfDay,
                         ::testing::Values(DayFractionCase{"equator_september", 0, 9, 30},
                                           DayFractionCase{"equator_june", 0, 6, 21},
                                           DayFractionCase{"equinox_south", -30, 3, 22},
                                           DayFractionCase{"equinox_north", 55, 3, 22}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnergySolar, HemispheresMirrorAndTheDayFractionIsStored)
{
    // south keeps the default latitude -30 and north moves to +30 on the same date, so their day
    // fractions must add to 1.
    TCX_Energy south, north;
    TCX_E_env_d e = north.GetEnv_d();
    e.lat = 30;
    north.SetEnv_d(e);
    south.fn_RS_clear();
    north.fn_RS_clear();
    const float fs = south.GetVars_d().fDay, fn = north.GetVars_d().fDay;
    EXPECT_NEAR(fs + fn, 1.0, 1e-6);
    EXPECT_LT(fn, 0.5f); // northern autumn
}

TEST(EnergySolar, LeapDayFromAFileIsRefused)
{
    TCX_Energy m;
    TCX_E_env_d e = m.GetEnv_d();
    e.dt = EncodeDate(2008, 2, 29);
    m.SetEnv_d(e); // a valid date; only its month and day are kept
    EXPECT_EQ(m.GetEnv_d().mn, 2);
    EXPECT_EQ(m.GetEnv_d().dy, 29);
    // The unary plus turns each captureless lambda into a function pointer, so the braced list has
    // one element type. All three calls evaluate the stored 29 February in 2009 and must each
    // throw std::invalid_argument naming that date.
    for (auto eval : {+[](TCX_Energy& x) { x.fn_Ip_noon(); }, +[](TCX_Energy& x) { x.fn_RS_clear(); },
                      +[](TCX_Energy& x) { x.GetVars_d(); }}) {
        try {
            eval(m);
            ADD_FAILURE() << "29 February was accepted";
        } catch (const std::invalid_argument& err) {
            EXPECT_NE(std::string(err.what()).find("29 February does not exist in 2009"), std::string::npos)
                << err.what();
        }
    }
}

// ---------------------------------------------------------------------------
// Instantaneous balance away from the defaults

TEST(EnergyInstant, FullCoverIgnoresLeafArea)
{
    TCX_Energy m;
    m.SetParams(Params(m, [](TCX_E_params& p) { p.full_cover = true; }));
    const auto v = m.GetVars_s();
    EXPECT_FLOAT_EQ(v.JSa, float((1 - 0.23f) * 400.0)); // f = 1
    // JLa plus the isothermal net loss must equal 0.97·σ·T⁴ at 295.15 K, whatever the default leaf
    // area is.
    EXPECT_NEAR(double(v.JLa) + v.JLn_isoth, 0.97 * kSigma * std::pow(295.15, 4), 1e-3);
}

TEST(EnergyInstant, DarkCanopyDoesNotTranspire)
{
    TCX_Energy m;
    TCX_E_env_s e = m.GetEnv_s();
    e.JS = 0;
    m.SetEnv_s(e);
    const auto v = m.GetVars_s();
    // With JS = 0 the stomata shut and E is 0. The canopy-air difference then comes only from the
    // isothermal longwave loss, divided by 29.2824 times the sum of the two conductances. ga is
    // taken at the height for L = 5 with second argument 2.
    const double ga = m.fn_ga(m.fn_h(5), 2), gr = m.fn_gr(22);
    EXPECT_EQ(v.E, 0.0f);
    EXPECT_NEAR(v.Tc, 22 - v.JLn_isoth / (29.2824 * (ga + gr)), 1e-4);
    EXPECT_LT(v.Tc, 22.0f);
}

TEST(EnergyInstant, SupersaturatedAirHasNoDeficit)
{
    TCX_Energy m;
    m.SetPrescribe_RH(false);
    TCX_E_env_s e = m.GetEnv_s();
    e.ev_a = 3.0f;
    e.JS = 0; // Q < 0 and no stomatal conductance: nothing to transpire
    m.SetEnv_s(e);
    EXPECT_EQ(m.GetVars_s().E, 0.0f);

    // With the irradiance response off, Q < 0 drives dew (negative E).
    m.SetParams(Params(m, [](TCX_E_params& p) { p.gl_JS_implement = false; }));
    EXPECT_LT(m.GetVars_s().E, 0.0f);
}

TEST(EnergyInstant, OvercastSkyStillLosesLongwave)
{
    TCX_Energy m;
    const float clearish = m.GetVars_s().JLn_isoth; // c_cover 0.2
    TCX_E_env_s e = m.GetEnv_s();
    e.c_cover = 1;
    m.SetEnv_s(e);
    const float overcast = m.GetVars_s().JLn_isoth;
    EXPECT_GT(overcast, 0.0f);
    // Raising cloud cover from the default 0.2 to 1 scales the isothermal loss by exactly this
    // ratio, and the loss stays above zero.
    EXPECT_NEAR(overcast / clearish, 0.055 / (1.35 * 0.86 - 0.35), 1e-5);
}

TEST(EnergyInstant, ClosureResidualIsTheHeatCapacityDifference)
{
    TCX_Energy m;
    for (float Ta : {5.0f, 22.0f, 35.0f}) {
        TCX_E_env_s e = m.GetEnv_s();
        e.Ta = Ta;
        m.SetEnv_s(e);
        const auto v = m.GetVars_s();
        const double f = m.fn_cover(5), ga = m.fn_ga(m.fn_h(5), 2), gr = m.fn_gr(Ta);
        // Net radiation minus sensible and latent loss is not zero: it equals
        // -0.0176·f·(ga+gr)·(Tc−Ta). It is checked at three air temperatures, so the residual
        // follows the canopy-air difference.
        EXPECT_NEAR(double(v.Jn) - (double(v.SHloss) + v.LHloss), -0.0176 * f * (ga + gr) * (v.Tc - Ta), 1e-4);
    }
}

TEST(EnergyInstant, StoresResultAndSideEffects)
{
    TCX_Energy m;
    m.SetParams(Params(m, [](TCX_E_params& p) { p.RH_al = 9; }));
    TCX_Energy plain;
    const auto v = m.GetVars_s();
    // GetVars_s replaced the RH_al of 9 with the derived 2.5 and left ev_sat equal to a fresh
    // object's. It also stored v in the FVars_s record, whose body starts after the 4-byte length.
    EXPECT_FLOAT_EQ(m.GetParams().RH_al, 2.5f);
    EXPECT_EQ(m.GetEnv_s().ev_sat, plain.GetEnv_s().ev_sat);
    const auto stored = StoredResults(m);
    EXPECT_EQ(std::memcmp(stored.data() + 4, &v, sizeof v), 0);
}

// ---------------------------------------------------------------------------
// Daily balance away from the defaults

TEST(EnergyDaily, TranspirationIgnoresTheNight)
{
    TCX_Energy m;
    // The first daily balance uses the default night temperature. After Tnight is set to 2 °C, E
    // must be bit-identical, so daily transpiration does not depend on Tnight.
    const float E0 = [&] { m.fn_RS_clear(); return m.GetVars_d().E; }();
    TCX_E_env_d e = m.GetEnv_d();
    e.Tnight = 2;
    m.SetEnv_d(e);
    m.fn_RS_clear();
    EXPECT_EQ(m.GetVars_d().E, E0);
}

TEST(EnergyDaily, CloudinessSetsTheLongwaveLoss)
{
    TCX_Energy m;
    const float clear = m.fn_RS_clear();
    TCX_E_env_d e = m.GetEnv_d();

    // At 0.35/1.35 of the clear-sky value no isothermal longwave is lost.
    e.RS = float(double(clear) * 0.35 / 1.35);
    m.SetEnv_d(e);
    m.fn_RS_clear();
    auto v = m.GetVars_d();
    // With no isothermal loss, the night canopy sits at the default night air temperature of 12
    // °C.
    EXPECT_NEAR(v.RLn_isoth, 0, 1);
    EXPECT_NEAR(v.Tc_night, 12, 1e-4);

    // Above the clear-sky value the ratio is capped at 1.
    e.RS = clear * 1.5f;
    m.SetEnv_d(e);
    m.fn_RS_clear();
    const float capped = m.GetVars_d().RLn_isoth_night;
    e.RS = clear;
    m.SetEnv_d(e);
    m.fn_RS_clear();
    EXPECT_FLOAT_EQ(m.GetVars_d().RLn_isoth_night, capped);

    // Below it the night canopy is warmer than the air.
    e.RS = clear * 0.1f;
    m.SetEnv_d(e);
    m.fn_RS_clear();
    EXPECT_GT(m.GetVars_d().Tc_night, 12.0f);
}

TEST(EnergyDaily, PartsAddUp)
{
    TCX_Energy m;
    m.fn_RS_clear();
    const auto v = m.GetVars_d();
    EXPECT_FLOAT_EQ(v.RLe, v.RLe_day + v.RLe_night);
    EXPECT_FLOAT_EQ(v.RLn, v.RLn_day + v.RLn_night);
    EXPECT_FLOAT_EQ(v.RLa, v.RLa_day + v.RLa_night);
    EXPECT_FLOAT_EQ(v.Rn, v.Rn_day + v.Rn_night);
    EXPECT_FLOAT_EQ(v.SHloss, v.SHloss_day + v.SHloss_night);
    // The night net radiation is exactly the negative of the night longwave loss. LHloss is E
    // times 44100, and the night saturation pressure is refreshed to fn_ev_sat(12) exactly.
    EXPECT_EQ(v.Rn_night, -v.RLn_night);
    EXPECT_FLOAT_EQ(v.LHloss, 44100 * v.E);
    // Side effects: the saturation pressures are refreshed.
    EXPECT_NEAR(m.GetEnv_d().ev_sat_night, m.fn_ev_sat(12), 0);
}

TEST(EnergyDaily, WithoutADayFractionThereIsNoStomatalLight)
{
    // A fresh object has no day fraction yet: the mean irradiance is taken
    // as 0 and the stomata stay shut, so nothing transpires.
    TCX_Energy m;
    EXPECT_EQ(m.GetVars_d().E, 0.0f);
    EXPECT_NEAR(m.GetVars_d().fDay, 0.512241, 5e-7); // refreshed by the first call
}

// ---------------------------------------------------------------------------
// Arithmetic faults

struct FaultCase {
    const char* name;
    std::function<void(TCX_Energy&)> op;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class EnergyFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(EnergyFault, RaisesMathErrorAndLeavesTheResultsAlone)
{
    TCX_Energy m;
    // Computing all results first gives the stored records real values. The comparison after the
    // fault then shows that the failing call did not overwrite them.
    m.fn_RS_clear();
    m.GetVars_s();
    m.GetVars_d();
    const auto before = StoredResults(m);
    EXPECT_THROW(GetParam().op(m), EMathError);
    // The results of the last good balance stand: no NaN reaches a file.
    EXPECT_EQ(StoredResults(m), before);
    // The fault leaves no flag behind for the next operation.
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW), 0);
    // A fresh object must still compute, so no fault state outlives the call that raised it.
    EXPECT_NO_THROW(TCX_Energy().GetVars_s());
}

// L = 0 removes both leaf area and canopy height. The first fault case relies on this to make both
// conductances zero.
TCX_E_params NoLeaves(TCX_Energy& m) { return Params(m, [](TCX_E_params& p) { p.L = 0; }); }

// Each case must make one public call raise EMathError. The cases cover zero conductance and zero
// pressure in both balances, negative vapour pressure, zero transmissivity, a date and latitude
// without sunrise, bad saturation inputs, a zero humidity reference and a NaN parameter.
const FaultCase kFaultCases[] = {
    {"inst_no_conductance",
     [](TCX_Energy& m) {
         m.SetParams(NoLeaves(m)); // no height (ga = 0) and no leaves (gc = 0): Den = 0
         m.GetVars_s();
     }},
    {"inst_zero_pressure",
     [](TCX_Energy& m) {
         TCX_E_env_s e = m.GetEnv_s();
         e.P_a = 0;
         m.SetEnv_s(e);
         m.GetVars_s();
     }},
    {"inst_negative_vapour_pressure",
     [](TCX_Energy& m) {
         // Turning the flag off first makes SetEnv_s keep the negative ev_a instead of deriving it
         // from RH.
         m.SetPrescribe_RH(false);
         TCX_E_env_s e = m.GetEnv_s();
         e.ev_a = -0.5f;
         m.SetEnv_s(e);
         m.GetVars_s();
     }},
    {"daily_no_conductance",
     [](TCX_Energy& m) {
         m.SetParams(NoLeaves(m));
         m.GetVars_d();
     }},
    {"daily_zero_pressure",
     [](TCX_Energy& m) {
         TCX_E_env_d e = m.GetEnv_d();
         e.P_a = 0;
         m.SetEnv_d(e);
         m.GetVars_d();
     }},
    {"daily_zero_transmissivity",
     [](TCX_Energy& m) {
         TCX_E_env_d e = m.GetEnv_d();
         e.tau = 0;
         m.SetEnv_d(e);
         m.GetVars_d();
     }},
    {"polar_night",
     [](TCX_Energy& m) {
         TCX_E_env_d e = m.GetEnv_d();
         e.lat = 80; // no sunrise or sunset: the sunset hour angle has no cosine
         e.dt = EncodeDate(2009, 12, 21);
         m.SetEnv_d(e);
         m.fn_RS_clear();
     }},
    {"saturation_at_minus_241", [](TCX_Energy& m) { m.fn_ev_sat(-241); }},
    {"inverse_saturation_of_zero", [](TCX_Energy& m) { m.fn_ev_Tsat(0); }},
    {"inverse_saturation_negative", [](TCX_Energy& m) { m.fn_ev_Tsat(-1); }},
    {"humidity_reference_zero",
     [](TCX_Energy& m) {
         m.SetParams(Params(m, [](TCX_E_params& p) { p.RH_ref = 0; }));
         m.fn_gl(400, 0.5f, 380);
     }},
    {"nan_from_a_file",
     [](TCX_Energy& m) {
         TCX_E_params p = m.GetParams();
         p.eps_LW = std::numeric_limits<float>::quiet_NaN();
         m.SetParams(p);
         m.GetVars_s();
     }},
};

INSTANTIATE_TEST_SUITE_P(Faults, EnergyFault, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnergyFaultMessages, ZeroDivisionAndInvalidAreNamed)
{
    TCX_Energy m;
    // fn_ev_sat(-241) is reported as a division by zero and the no-leaf balance as an invalid
    // operation, so the message names the flag that was raised.
    try {
        m.fn_ev_sat(-241);
        FAIL();
    } catch (const EMathError& e) {
        EXPECT_STREQ(e.what(), "Floating point division by zero");
    }
    m.SetParams(NoLeaves(m));
    try {
        m.GetVars_s();
        FAIL();
    } catch (const EMathError& e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
}


} // namespace
