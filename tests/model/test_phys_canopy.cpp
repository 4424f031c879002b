// Canopy photosynthesis, the daily carbon balance, the protein search and the
// record blocks of a photosynthesis set.
#include "model/CXphys.h"
#include "model/CXstream.h"
#include "model/MathError.h"
#include "test_phys_support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <string>
#include <vector>

using namespace cx;
using phystest::MatchesDigits;

namespace {

// Builds a canopy with the chosen profile shape, then sets its leaf area, and returns it by value.
TPcInst CanopyWith(float LAI, bool fp_exp = false)
{
    TPcInst c;
    TPcInst_Params p = c.GetParams();
    p.fp_exp = fp_exp;
    c.SetParams(p);
    c.SetLAI(LAI);
    return c;
}

// A default set after SetEnv with its own environment, as the workspace leaves it.
TPcDay DefaultDay()
{
    TPcDay d;
    d.SetEnv(d.GetEnv());
    return d;
}

std::vector<std::uint8_t> Bytes(TPcDay& d)
{
    TMemoryStream s;
    d.SwopTofStream(s, true);
    return s.Data();
}

} // namespace

// ---------------------------------------------------------------------------
// Canopy

TEST(Canopy, LayerCountRoundsHalvesToEven)
{
    const struct {
        float L;
        int layers;
    } rows[] = {{5, 50}, {0.04f, 0}, {0.05f, 1}, {3.05f, 30}, {3.15f, 32}, {3, 30}, {0.25f, 2}};
    for (const auto& r : rows)
        EXPECT_EQ(CanopyWith(r.L).GetNoLayers(), r.layers) << r.L;
}

TEST(Canopy, NoLayersGivesZero)
{
    // With fewer than half a layer the canopy has no layers, and both canopy results are 0.
    TPcInst c = CanopyWith(0.04f);
    EXPECT_EQ(c.Get_Pg_canopy(), 0.0f);
    EXPECT_EQ(c.Get_fp_mean(), 0.0f);
}

struct CanopyCase {
    const char* name;
    float LAI;
    bool fp_exp;
    const char* Pg;
    const char* fp_mean;
};
void PrintTo(const CanopyCase& c, std::ostream* os) { *os << c.name; }

class CanopyTest : public ::testing::TestWithParam<CanopyCase> {};

TEST_P(CanopyTest, Reference)
{
    const CanopyCase& c = GetParam();
    TPcInst canopy = CanopyWith(c.LAI, c.fp_exp);
    EXPECT_TRUE(MatchesDigits(canopy.Get_Pg_canopy(), c.Pg));
    EXPECT_TRUE(MatchesDigits(canopy.Get_fp_mean(), c.fp_mean));
}

INSTANTIATE_TEST_SUITE_P(Reference, CanopyTest,
                         ::testing::Values(CanopyCase{"power", 5, false, "36.155", "0.26460"},
                                           CanopyCase{"exponential", 5, true, "27.288", "0.14178"},
                                           CanopyCase{"shallow", 3, false, "30.659", "0.29337"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Canopy, ProteinProfile)
{
    const TPcInst power = CanopyWith(5);
    // Layer midpoints run 0.05, 0.15 … 4.95. Both the top layer and L = 0 give fp_0 = 0.3.
    EXPECT_EQ(power.Get_fp(0.05f), 0.3f);
    EXPECT_EQ(power.Get_fp(0), 0.3f); // zero base to a positive power
    EXPECT_TRUE(MatchesDigits(power.Get_fp(2.45f), "0.28453"));
    EXPECT_TRUE(MatchesDigits(power.Get_fp(4.95f), "0.17627"));
    EXPECT_TRUE(MatchesDigits(CanopyWith(5, true).Get_fp(2.45f), "0.12344"));

    // fp_0 = fp_b: uniform whatever the shape.
    for (bool fp_exp : {false, true}) {
        TPcInst c = CanopyWith(5, fp_exp);
        TPcInst_Params p = c.GetParams();
        p.fp_0 = p.fp_b;
        p.fp_n = 0.7f;
        c.SetParams(p);
        for (float L : {0.0f, 1.0f, 4.95f})
            EXPECT_EQ(c.Get_fp(L), p.fp_b);
    }
}

TEST(Canopy, DarkAndSideEffects)
{
    TPcInst c = CanopyWith(5);
    TPhys_env e = c.GetEnv();
    e.PPF = 0;
    // SetEnv on the canopy also passes the environment to LI, so LI sees PPF 0 and the canopy
    // total is 0.
    c.SetEnv(e);
    EXPECT_EQ(c.LI.GetEnv().PPF, 0.0f);
    EXPECT_EQ(c.Get_Pg_canopy(), 0.0f);

    // After a calculation the leaf holds the last layer and LI its results.
    TPcInst d = CanopyWith(5);
    // Get_Pg_canopy leaves the shared leaf set for the deepest layer, midpoint 4.95, with the
    // light LI found there. These members therefore hold the last layer's state after the call.
    d.Get_Pg_canopy();
    EXPECT_NEAR(d.Pleaf.Getfp(), d.Get_fp(4.95f), 1e-6);
    EXPECT_EQ(d.Pleaf.GetEnv().PPF, d.LI.LastVars().Il_d);
    EXPECT_TRUE(MatchesDigits(d.LI.LastVars().Iabs_frac, "0.91584"));
}

TEST(Canopy, ZeroExtinctionIsAMathError)
{
    TPcInst c = CanopyWith(5);
    c.LI.Setk(0);
    EXPECT_THROW(c.Get_Pg_canopy(), EMathError);
}

// ---------------------------------------------------------------------------
// Daily balance

TEST(Daily, DefaultsReference)
{
    TPcDay d = DefaultDay();
    EXPECT_EQ(d.GetEnv().PPF_day, 37800000.0f);
    EXPECT_EQ(d.GetEnv().Tnight, 12.0f);
    EXPECT_TRUE(MatchesDigits(d.GetPleaf_top(), "19.799"));
    const TPcDay_Vars v = d.GetVars();
    const struct {
        const char* name;
        float value;
        const char* expected;
    } rows[] = {{"Pg_day", v.Pg_day, "1,822,228"}, {"W", v.W, "17.619"},       {"m_coeff", v.m_coeff, "0.029651"},
                {"Rm", v.Rm, "522,429"},          {"Y", v.Y, "0.76212"},       {"Pn_day", v.Pn_day, "1,033,955"},
                {"dW", v.dW, "851,733"},          {"Rg", v.Rg, "265,844"},     {"Rd", v.Rd, "788,273"},
                {"CUE", v.CUE, "0.56741"},        {"CQY", v.CQY, "0.052637"}};
    // Reference values for the default day; large values are written with commas between
    // thousands.
    for (const auto& r : rows)
        EXPECT_TRUE(MatchesDigits(r.value, r.expected)) << r.name;
    EXPECT_EQ(d.PcInst.GetNoLayers(), 50);
}

TEST(Daily, DayLengthExtremes)
{
    TPcDay d = DefaultDay();
    TPhys_env e = d.GetEnv();
    e.f_day = 0;
    d.SetEnv(e);
    EXPECT_EQ(d.GetEnv().PPF_day, 0.0f);
    EXPECT_EQ(d.PcInst.GetEnv().PPF, 0.0f);
    // With f_day 0 gross photosynthesis and both efficiencies are 0, growth is 0, respiration
    // equals maintenance alone, and the net daily balance is negative.
    const TPcDay_Vars night = d.GetVars();
    EXPECT_EQ(night.Pg_day, 0.0f);
    EXPECT_EQ(night.CUE, 0.0f);
    EXPECT_EQ(night.CQY, 0.0f);
    EXPECT_GT(night.Rm, 0.0f);
    EXPECT_EQ(night.dW, 0.0f);
    EXPECT_EQ(night.Rd, night.Rm);
    EXPECT_LT(night.Pn_day, 0.0f);

    // The night temperature no longer matters with a 24-hour day.
    e.f_day = 1;
    d.SetEnv(e);
    const float m1 = d.GetVars().m_coeff;
    e.Tnight = -5;
    d.SetEnv(e);
    // With f_day 1, changing the night temperature to -5 °C leaves the maintenance coefficient
    // unchanged.
    EXPECT_EQ(d.GetVars().m_coeff, m1);
}

TEST(Daily, DoubledCO2RaisesShootMass)
{
    TPcDay d = DefaultDay();
    const float W = d.GetVars().W;
    TPhys_env e = d.GetEnv();
    e.C = 760;
    d.SetEnv(e);
    EXPECT_NEAR(d.GetVars().W / W, 1.5, 1e-5); // sigma rho falls by fC_2Ca
}

TEST(Daily, ZeroGrowthEfficiencyIsAMathError)
{
    TPcDay d = DefaultDay();
    TPcDay_Params p = d.GetParams();
    p.Yw = 0;
    d.SetParams(p);
    // SetParams stores Yw = 0 without complaint; the EMathError comes only when GetVars uses it.
    EXPECT_THROW(d.GetVars(), EMathError);
}

// ---------------------------------------------------------------------------
// Protein search

TEST(Search, PowerProfileOptimum)
{
    TPcDay d = DefaultDay();
    d.FindBest_fp();
    const TPcInst_Params p = d.PcInst.GetParams();
    // FindBest_fp writes the best profile into PcInst's parameters. For the power shape it sets
    // fp_0 to 0.2975 and fp_n to 5.57, leaving fp_b and the shape unchanged.
    EXPECT_EQ(p.fp_0, 0.2975f);
    EXPECT_EQ(p.fp_n, 5.57f);
    EXPECT_EQ(p.fp_b, 0.05f);
    EXPECT_FALSE(p.fp_exp);
    EXPECT_TRUE(MatchesDigits(d.GetVars().dW, "855,308.5"));
}

TEST(Search, ExponentialProfileOptimum)
{
    TPcDay d = DefaultDay();
    TPcInst_Params p = d.PcInst.GetParams();
    p.fp_exp = true;
    d.PcInst.SetParams(p);
    d.FindBest_fp();
    EXPECT_EQ(d.PcInst.GetParams().fp_0, 0.3965f);
    EXPECT_EQ(d.PcInst.GetParams().fp_n, 8.0f);
    EXPECT_TRUE(MatchesDigits(d.GetVars().Pn_day, "907,676"));
}

TEST(Search, NothingPositiveKeepsTheStartingProfile)
{
    for (bool fp_exp : {false, true}) {
        TPcDay d = DefaultDay();
        TPhys_env e = d.GetEnv();
        // At PPF 5 the search must leave the starting fp_0 and fp_n in place for both shapes.
        e.PPF = 5;
        d.SetEnv(e);
        TPcInst_Params p = d.PcInst.GetParams();
        p.fp_exp = fp_exp;
        p.fp_0 = 0.123f;
        p.fp_n = 3.5f;
        d.PcInst.SetParams(p);
        d.FindBest_fp();
        EXPECT_EQ(d.PcInst.GetParams().fp_0, 0.123f);
        EXPECT_EQ(d.PcInst.GetParams().fp_n, 3.5f);
    }
}

// ---------------------------------------------------------------------------
// Copies and record blocks

TEST(Records, SetRoundTripsByteForByte)
{
    TPcDay a = DefaultDay();
    a.SetLAI(3.2f);
    a.GetVars();
    const std::vector<std::uint8_t> bytes = Bytes(a);
    // A set is sixteen length-prefixed blocks: 380 body bytes plus 64 bytes of lengths, 444 in
    // all. Reading consumes exactly that many, and writing the read set reproduces every byte.
    ASSERT_EQ(bytes.size(), 444u);

    TPcDay b;
    TMemoryStream in(bytes);
    b.SwopTofStream(in, false);
    EXPECT_EQ(in.Position(), 444);
    EXPECT_EQ(Bytes(b), bytes);

    // The block lengths in order.
    const std::int32_t lengths[] = {28, 28, 28, 44, 4, 4, 4, 28, 20, 4, 4, 28, 120, 4, 28, 4};
    std::size_t pos = 0;
    for (std::int32_t len : lengths) {
        std::int32_t stored;
        std::memcpy(&stored, bytes.data() + pos, 4);
        EXPECT_EQ(stored, len) << "at " << pos;
        pos += 4 + std::size_t(len);
    }
    EXPECT_EQ(pos, bytes.size());
}

TEST(Records, AssignIsADeepCopy)
{
    TPcDay a = DefaultDay();
    a.SetLAI(2.5f);
    a.PcInst.LI.Setk(0.7f);
    a.GetVars();
    TPcDay b;
    b.Assign(&a);
    EXPECT_EQ(Bytes(b), Bytes(a));
    // Assign copies the nested members too, so changing a's leaf afterwards leaves b's alone.
    // Assign(nullptr) leaves b as it was.
    a.PcInst.Pleaf.Setfp(0.1f);
    EXPECT_NE(b.PcInst.Pleaf.Getfp(), 0.1f);
    b.Assign(nullptr);
    EXPECT_EQ(b.GetLAI(), 2.5f);
}

TEST(Records, UnsoundBytesAreMendedOrRefused)
{
    TPcDay a = DefaultDay();
    std::vector<std::uint8_t> bytes = Bytes(a);
    // TPcInst_Params starts after 7 + 1 blocks; its flag at record offset 16.
    const std::size_t inst = (4 + 28) * 3 + (4 + 44) + 3 * (4 + 4) + (4 + 28) + 4;
    // A non-zero flag byte reads as true and is written back as 1, and the padding byte after it
    // is written as 0.
    bytes[inst + 16] = 2;
    bytes[inst + 17] = 0xAB;
    TPcDay b;
    TMemoryStream in(bytes);
    b.SwopTofStream(in, false);
    EXPECT_TRUE(b.PcInst.GetParams().fp_exp);
    const std::vector<std::uint8_t> again = Bytes(b);
    EXPECT_EQ(again[inst + 16], 1);
    EXPECT_EQ(again[inst + 17], 0); // padding written as zeros

    // A species type that indexes nothing.
    std::vector<std::uint8_t> bad = Bytes(a);
    // The leaf parameter record follows the 20-byte TPcInst_Params body, two 4-byte blocks, a
    // 28-byte block and one more length. Its first byte is the species type.
    const std::size_t leafParams = inst + 20 + (4 + 4) * 2 + (4 + 28) + 4;
    bad[leafParams] = 7;
    TPcDay c;
    TMemoryStream in2(bad);
    // An out-of-range species type makes the read fail with EReadError, and c's leaf keeps sp_type
    // 0.
    EXPECT_THROW(c.SwopTofStream(in2, false), EReadError);
    EXPECT_EQ(c.PcInst.Pleaf.GetParams().sp_type, 0);
}
