// Light interception and leaf photosynthesis against the reference values.
#include "model/CXnumeric.h"
#include "model/CXphys.h"
#include "model/MathError.h"
#include "test_phys_support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

using namespace cx;
using phystest::MatchesDigits;

// ---------------------------------------------------------------------------
// Light interception

struct LICase {
    const char* name;
    float L, fs, PPF;
    // I, I_s, I_d, Il_s, Il_d, l_s, l_d, Iabs_frac as reference digits
    std::vector<std::string> expected;
};
void PrintTo(const LICase& c, std::ostream* os) { *os << c.name; }

class LightInterceptionTest : public ::testing::TestWithParam<LICase> {};

// Edits a copy of the environment from GetEnv and writes it back with SetEnv, so fields the case
// does not set keep their defaults.
TEST_P(LightInterceptionTest, VarsAtDepth)
{
    const LICase& c = GetParam();
    TLightInterception li;
    TPhys_env e = li.GetEnv();
    e.fs = c.fs;
    e.PPF = c.PPF;
    li.SetEnv(e);
    const TLI_vars v = li.GetVars(c.L);
    // The order of this array must match the column order of LICase::expected, because the failure
    // message reports a mismatch only by its index here.
    const float got[] = {v.I, v.I_s, v.I_d, v.Il_s, v.Il_d, v.l_s, v.l_d, v.Iabs_frac};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(MatchesDigits(got[i], c.expected[i])) << "field " << i;
}

// The digits fit exponential extinction with k = 0.5. At L = 2, I = 750·e^(−1) = 275.91, l_s = (1
// − e^(−1))/0.5 = 1.2642 and l_d = 2 − 1.2642 = 0.7358. At the top with fs 0.7, I_s = 525 and I_d
// = 225, and Il_s = 0.5·525 + Il_d 112.5 = 375. In the dark row the sunlit and shaded areas still
// follow from depth alone.
INSTANTIATE_TEST_SUITE_P(
    Reference, LightInterceptionTest,
    ::testing::Values(
        LICase{"top", 0, 0.7f, 750, {"750", "525", "225", "375", "112.5", "0", "0", "0"}},
        LICase{"L2", 2, 0.7f, 750, {"275.91", "193.14", "82.77", "303.89", "41.39", "1.2642", "0.7358", "0.63212"}},
        // All beam: no diffuse light, sunlit leaves see k PPF at every depth.
        LICase{"all_beam", 3, 1, 750, {"167.35", "167.35", "0", "375", "0", "1.5537", "1.4463", "0.77687"}},
        // All diffuse: sunlit and shaded leaves alike.
        LICase{"all_diffuse", 3, 0, 750, {"167.35", "0", "167.35", "83.67", "83.67", "1.5537", "1.4463", "0.77687"}},
        LICase{"dark", 2, 0.7f, 0, {"0", "0", "0", "0", "0", "1.2642", "0.7358", "0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Forty units of leaf area leave e^(−20) of the light, so the sunlit area reaches 1/k and the
// shaded area L − 1/k, which is 38 for k = 0.5. No environment is set here, so the bound
// 0.5·0.7·750 = 262.5 rests on the default environment.
TEST(LightInterception, DeepCanopy)
{
    TLightInterception li;
    const TLI_vars v = li.GetVars(40);
    EXPECT_NEAR(v.l_s, 1 / li.Getk(), 1e-6);
    EXPECT_NEAR(v.l_d, 40 - 2, 1e-5);
    EXPECT_GE(v.Il_s, 0.5f * 0.7f * 750);
}

// With k = 0 the call must throw at depth 0 as well as at depth 1, so the fault does not depend on
// L.
TEST(LightInterception, ZeroExtinctionIsAMathError)
{
    TLightInterception li;
    li.Setk(0);
    EXPECT_THROW(li.GetVars(1), EMathError);
    EXPECT_THROW(li.GetVars(0), EMathError);
}

// Assign must carry both k and the results of the last GetVars. A null source must leave the
// target as it was.
TEST(LightInterception, AssignCopiesAndIgnoresNull)
{
    TLightInterception a, b;
    a.Setk(0.8f);
    // Filled only so that LastVars holds computed values worth comparing after Assign.
    a.GetVars(1);
    b.Assign(&a);
    EXPECT_EQ(b.Getk(), 0.8f);
    EXPECT_EQ(b.LastVars().I, a.LastVars().I);
    b.Assign(nullptr);
    EXPECT_EQ(b.Getk(), 0.8f);
}

// ---------------------------------------------------------------------------
// Leaf

namespace {
// Builds a leaf of species type sp with protein fp under temperature T, CO2 C and light PPF.
// Params and environment are each read, changed and written back, so every other field keeps its
// default.
TPleaf LeafAt(int sp, float fp, float T, float C, float PPF = 750)
{
    TPleaf leaf;
    TPleaf_Params p = leaf.GetParams();
    p.sp_type = sp;
    leaf.SetParams(p);
    leaf.Setfp(fp);
    TPhys_env e = leaf.GetEnv();
    e.T = T;
    e.C = C;
    e.PPF = PPF;
    leaf.SetEnv(e);
    return leaf;
}
} // namespace

// quantity only labels a failure, and get picks the model output to compare with expected.
struct LeafCase {
    const char* name;
    int sp;
    float fp, T, C;
    const char* quantity;
    std::function<float(const TPleaf&)> get;
    const char* expected;
};
void PrintTo(const LeafCase& c, std::ostream* os) { *os << c.name; }

class LeafTest : public ::testing::TestWithParam<LeafCase> {};

TEST_P(LeafTest, Reference)
{
    const LeafCase& c = GetParam();
    // PPF is left at LeafAt's default of 750 for every reference case.
    const TPleaf leaf = LeafAt(c.sp, c.fp, c.T, c.C);
    EXPECT_TRUE(MatchesDigits(c.get(leaf), c.expected)) << c.quantity;
}

namespace {
// The fC, Topt and Tmx getters take a CO2 value, so these lambdas pass the leaf's own environment
// C, and a case's C reaches them.
const auto fC = [](const TPleaf& l) { return l.Get_fC(l.GetEnv().C); };
const auto alTopt = [](const TPleaf& l) { return l.Get_al_Topt(); };
const auto al = [](const TPleaf& l) { return l.Get_al(); };
const auto Topt = [](const TPleaf& l) { return l.Get_Topt_Pmx(l.GetEnv().C); };
const auto Tmx = [](const TPleaf& l) { return l.Get_Tmx_Pmx(l.GetEnv().C); };
const auto Pmx = [](const TPleaf& l) { return l.Get_Pmx(); };
const auto Pg = [](const TPleaf& l) { return l.Get_Pg_leaf(); };
const auto Rd = [](const TPleaf& l) { return l.Get_Rd_leaf(); };
const auto Pn = [](const TPleaf& l) { return l.Get_Pn_leaf(); };
const auto fmmx = [](const TPleaf& l) { return l.Get_fm_mx(); };
} // namespace

// sp 0 is C3 at fp 0.25 and sp 1 is C4 at 0.2. The C3 rows agree as Pn = Pg − Rd: 19.799 − 2.169 =
// 17.630. Doubling CO2 to 760 raises fC from 1 to 1.5 and Topt from 25 to 30. At T = 35, which
// equals the C3 Tmx, Pmx is already 0.
INSTANTIATE_TEST_SUITE_P(
    Reference, LeafTest,
    ::testing::Values(
        LeafCase{"C3_fC", 0, 0.25f, 22, 380, "fC", fC, "1.00000"},
        LeafCase{"C3_alTopt", 0, 0.25f, 22, 380, "al_Topt", alTopt, "15.0000"},
        LeafCase{"C3_al", 0, 0.25f, 22, 380, "al", al, "0.0688"},
        LeafCase{"C3_Topt", 0, 0.25f, 22, 380, "Topt", Topt, "25.0000"},
        LeafCase{"C3_Tmx", 0, 0.25f, 22, 380, "Tmx", Tmx, "35.0000"},
        LeafCase{"C3_Pmx", 0, 0.25f, 22, 380, "Pmx", Pmx, "22.264"},
        LeafCase{"C3_Pg", 0, 0.25f, 22, 380, "Pg", Pg, "19.799"},
        LeafCase{"C3_Rd", 0, 0.25f, 22, 380, "Rd", Rd, "2.169"},
        LeafCase{"C3_Pn", 0, 0.25f, 22, 380, "Pn", Pn, "17.630"},
        LeafCase{"C3_fm_mx", 0, 0.25f, 22, 380, "fm_mx", fmmx, "3.00000"},
        LeafCase{"C3_760_fC", 0, 0.25f, 22, 760, "fC", fC, "1.50000"},
        LeafCase{"C3_760_Topt", 0, 0.25f, 22, 760, "Topt", Topt, "30.0000"},
        LeafCase{"C3_760_al", 0, 0.25f, 22, 760, "al", al, "0.1136"},
        LeafCase{"C3_760_Pmx", 0, 0.25f, 22, 760, "Pmx", Pmx, "35.108"},
        LeafCase{"C4_al", 1, 0.2f, 22, 380, "al", al, "0.0800"},
        LeafCase{"C4_Topt", 1, 0.2f, 22, 380, "Topt", Topt, "30.0000"},
        LeafCase{"C4_Tmx", 1, 0.2f, 22, 380, "Tmx", Tmx, "40.0000"},
        LeafCase{"C4_Pmx", 1, 0.2f, 22, 380, "Pmx", Pmx, "23.04"},
        LeafCase{"C4_Pg", 1, 0.2f, 22, 380, "Pg", Pg, "20.826"},
        LeafCase{"C4_Rd", 1, 0.2f, 22, 380, "Rd", Rd, "1.417"},
        LeafCase{"C4_760_fC", 1, 0.2f, 22, 760, "fC", fC, "1.10000"},
        LeafCase{"C4_fm_mx", 1, 0.2f, 22, 380, "fm_mx", fmmx, "1.2222"},
        // Far above the PE threshold the efficiency is held at 0.01 (times the protein factor 1).
        LeafCase{"C3_PE_floor", 0, 0.25f, 80, 380, "al", al, "0.0100000"},
        LeafCase{"C3_above_Tmx_Pmx", 0, 0.25f, 35, 380, "Pmx", Pmx, "0"},
        LeafCase{"C3_above_Tmx_Pg", 0, 0.25f, 36, 380, "Pg", Pg, "0"},
        LeafCase{"C3_cold_Pmx", 0, 0.25f, 5, 380, "Pmx", Pmx, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// For each (fC_mx, fC_2Ca) pair written into slot 0, the CO2 curve must pass through 1 at 380 and
// through fC_2Ca at 760, to within 2e-6.
TEST(Leaf, CO2FunctionAnchors)
{
    // fC(380) = 1 and fC(760) = fC_2Ca for valid coefficient pairs.
    const float pairs[][2] = {{2, 1.5f}, {1.15f, 1.1f}, {2.9f, 1.5f}, {1.1f, 1.05f}};
    for (const auto& pr : pairs) {
        TPleaf leaf;
        TPleaf_Params p = leaf.GetParams();
        p.fC_mx[0] = pr[0];
        p.fC_2Ca[0] = pr[1];
        leaf.SetParams(p);
        EXPECT_NEAR(leaf.Get_fC(380), 1.0, 2e-6) << pr[0];
        EXPECT_NEAR(leaf.Get_fC(760), pr[1], 2e-6) << pr[0];
    }
}

// A failed coefficient is reported as −1 instead of a throw. The 1.5 case feeds a failed xi into
// al, and xi(1, 1) divides zero by zero.
TEST(Leaf, CO2CoefficientsReturnMinusOneOnFailure)
{
    TPleaf leaf;
    EXPECT_EQ(leaf.Get_fC_al(1, 1.5f, leaf.Get_fC_xi(1, 1.5f)), -1.0f);
    EXPECT_EQ(leaf.Get_fC_xi(1, 1), -1.0f); // 0 / 0
    // A failed coefficient leaves no fault behind for an enclosing operation.
    TPleaf_Params p = leaf.GetParams();
    // fC_mx of 1 makes the coefficients fail; Get_fC must still return without throwing, so no
    // fault is left pending.
    p.fC_mx[0] = 1;
    leaf.SetParams(p);
    EXPECT_NO_THROW(leaf.Get_fC(380));
}

// Pmx and Rd stop changing by fp 0.3, since 0.45 gives the same values. al stops by 0.25, since
// 0.4 matches it and 0.2 differs.
TEST(Leaf, ProteinSaturation)
{
    const TPleaf at = LeafAt(0, 0.3f, 22, 380), above = LeafAt(0, 0.45f, 22, 380);
    EXPECT_EQ(at.Get_Pmx(), above.Get_Pmx());
    EXPECT_EQ(at.Get_Rd_leaf(), above.Get_Rd_leaf());
    EXPECT_EQ(LeafAt(0, 0.25f, 22, 380).Get_al(), LeafAt(0, 0.4f, 22, 380).Get_al());
    EXPECT_NE(LeafAt(0, 0.2f, 22, 380).Get_al(), LeafAt(0, 0.25f, 22, 380).Get_al());
}

// C4 at 38 °C lies between its Topt of 30 and its Tmx of 40, so Pmx stays at its optimum value
// while Rd keeps rising. At 4 °C Pn is exactly −Rd, and at PPF 0 Pg is exactly 0.
TEST(Leaf, TemperatureExtremes)
{
    // C4 above its optimum: Pmx as at the optimum, respiration still rising.
    const TPleaf opt = LeafAt(1, 0.2f, 30, 380), hot = LeafAt(1, 0.2f, 38, 380);
    EXPECT_EQ(hot.Get_Pmx(), opt.Get_Pmx());
    EXPECT_GT(hot.Get_Rd_leaf(), opt.Get_Rd_leaf());
    // At or below the minimum temperature only respiration remains.
    const TPleaf cold = LeafAt(0, 0.25f, 4, 380);
    EXPECT_EQ(cold.Get_Pmx(), 0.0f);
    EXPECT_EQ(cold.Get_Pn_leaf(), -cold.Get_Rd_leaf());
    EXPECT_EQ(LeafAt(0, 0.25f, 22, 380, 0).Get_Pg_leaf(), 0.0f);
}

// spoil gets both the params copy and the leaf. get is the computation that must raise EMathError.
struct FaultCase {
    const char* name;
    std::function<void(TPleaf_Params&, TPleaf&)> spoil;
    std::function<float(const TPleaf&)> get;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class LeafFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LeafFaultTest, RaisesMathError)
{
    TPleaf leaf;
    TPleaf_Params p = leaf.GetParams();
    // spoil runs before SetParams, so its edits to p reach the leaf.
    GetParam().spoil(p, leaf);
    leaf.SetParams(p);
    EXPECT_THROW(GetParam().get(leaf), EMathError);
}

// Each row damages one parameter, and the named getter must throw: q_Pm 0 for Pmx and Tmx, T_Pm_mn
// 20, fp_ref 0 for al, th 2 for Pg, fC_2Ca 2 for fm_mx.
INSTANTIATE_TEST_SUITE_P(
    Faults, LeafFaultTest,
    ::testing::Values(
        FaultCase{"q_Pm_zero_Pmx", [](TPleaf_Params& p, TPleaf&) { p.q_Pm[0] = 0; }, Pmx},
        FaultCase{"q_Pm_zero_Tmx", [](TPleaf_Params& p, TPleaf&) { p.q_Pm[0] = 0; }, Tmx},
        FaultCase{"T_ref_at_T_min", [](TPleaf_Params& p, TPleaf&) { p.T_Pm_mn[0] = 20; }, Pmx},
        FaultCase{"negative_base_fractional_q",
                  [](TPleaf_Params& p, TPleaf&) {
                      p.T_Pm_mn[0] = 21;
                      p.T_ref[0] = 20;
                      p.q_Pm[0] = 1.5f;
                  },
                  [](const TPleaf& l) {
                      // The warming is done on a copy because the parameter is const. 24 °C lies
                      // above the raised minimum of 21 and the reference of 20.
                      TPleaf hot = l;
                      TPhys_env e = hot.GetEnv();
                      e.T = 24;
                      hot.SetEnv(e);
                      return hot.Get_Pmx();
                  }},
        FaultCase{"fp_ref_zero", [](TPleaf_Params& p, TPleaf&) { p.fp_ref[0] = 0; }, al},
        FaultCase{"curvature_above_one", [](TPleaf_Params& p, TPleaf&) { p.th = 2; }, Pg},
        FaultCase{"fm_mx_at_two", [](TPleaf_Params& p, TPleaf&) { p.fC_2Ca[0] = 2; }, fmmx}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Leaf, NonRectHyperbolaFaultIsAnException)
{
    // Called directly with 2 as the last argument, the same value th takes in the
    // curvature_above_one row.
    EXPECT_THROW(NonRectHyperbola(1, 1, 1, 2), EMathError);
}
