// The checks of a set's stored fields: defaults pass; a value outside its
// control's limits, a NaN or an infinity anywhere (results included), or a
// date that the model's year lacks, is reported by the field's name.
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "model/CXstream.h"
#include "model/CXvalidate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

using namespace cx;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Overwrites bytes of the object's file form at offset (counted from the start
// of its first block's length) and reads the object back from it: the way a
// damaged file reaches fields that have no setter.
template <typename T, typename V>
void Poke(T& obj, std::size_t offset, V value)
{
    TMemoryStream out;
    obj.SwopTofStream(out, true);
    std::vector<std::uint8_t> bytes = out.Data();
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    TMemoryStream in(bytes);
    obj.SwopTofStream(in, false);
}

// Offsets in a set's file form: every block is its int32 length and its record.
constexpr std::size_t kPhysVarsW = 3 * 32 + 4;         // TPcDay.FVars.W
constexpr std::size_t kEnergyEnvD = 40 + 4;            // FEnv_d record
constexpr std::size_t kEnergyVarsD = 40 + 68 + 88 + 44 + 4; // FVars_d record

} // namespace

TEST(CheckSet, DefaultsPassEveryCheck)
{
    TPcDay p;
    EXPECT_FALSE(CheckSet(p, TSetCheck::Ranges)) << CheckSet(p, TSetCheck::Ranges)->Message();
    // A canopy whose layers have been counted, as after any drawing.
    p.SetLAI(10);
    p.PcInst.SetLAI(10);
    EXPECT_FALSE(CheckSet(p, TSetCheck::Ranges));
    for (bool gmoles : {true, false}) {
        TCX_Energy e(gmoles);
        EXPECT_FALSE(CheckSet(e, TSetCheck::Ranges)) << CheckSet(e, TSetCheck::Ranges)->Message();
    }
}

TEST(CheckSet, PhotosynthesisFaultsNameTheField)
{
    struct Row {
        const char* what;
        std::function<void(TPcDay&)> damage;
        bool integrity; // found by the read-time check too (not only by the range check)
        const char* message;
    } rows[] = {
        {"LAI 1e7", [](TPcDay& d) { d.SetLAI(1e7f); }, false,
         "Leaf area index (TPcDay.FLAI) is 10000000, outside its limits: 0 to 10"},
        {"Q10 of maintenance 0",
         [](TPcDay& d) { auto p = d.GetParams(); p.Q10_m = 0; d.SetParams(p); }, false,
         "Q10 of maintenance (TPcDay.FParams.Q10_m) is 0, outside its limits: 1 to 5"},
        {"C4 value NaN while C3 is shown",
         [](TPcDay& d) { auto p = d.PcInst.Pleaf.GetParams(); p.Pm_ref[1] = kNaN; d.PcInst.Pleaf.SetParams(p); },
         true, "Pmx at reference conditions (TPleaf.FParams.Pm_ref[C4]) is not a finite number (nan)"},
        {"result infinite",
         [](TPcDay& d) { Poke(d, kPhysVarsW, kInf); }, true,
         "TPcDay.FVars.W is not a finite number (inf)"},
        {"protein above range",
         [](TPcDay& d) { d.PcInst.Pleaf.Setfp(0.9f); }, false,
         "Leaf protein (TPleaf.Ffp) is 0.899999976, outside its limits: 0.05 to 0.8"},
    };
    for (const Row& row : rows) {
        TPcDay d;
        row.damage(d);
        const auto ranged = CheckSet(d, TSetCheck::Ranges);
        ASSERT_TRUE(ranged) << row.what;
        EXPECT_EQ(ranged->Message(), row.message) << row.what;
        EXPECT_EQ(bool(CheckSet(d, TSetCheck::Integrity)), row.integrity) << row.what;
    }
}

TEST(CheckSet, EnergyFaultsNameTheField)
{
    struct Row {
        const char* what;
        std::function<void(TCX_Energy&)> damage;
        bool integrity;
        const char* message;
    } rows[] = {
        {"air pressure 0", [](TCX_Energy& e) { auto s = e.GetEnv_s(); s.P_a = 0; e.SetEnv_s(s); }, false,
         "Atmospheric pressure (FEnv_s.P_a) is 0, outside its limits: 1 to 500"},
        {"transmissivity 0", [](TCX_Energy& e) { auto d = e.GetEnv_d(); d.tau = 0; e.SetEnv_d(d); }, false,
         "Atmospheric transmissivity, \u03c4 (FEnv_d.tau) is 0, outside its limits: 0.01 to 1"},
        {"leaf area index 1e7", [](TCX_Energy& e) { auto p = e.GetParams(); p.L = 1e7f; e.SetParams(p); }, false,
         "Leaf area index (FParams.L) is 10000000, outside its limits: 1 to 20"},
        {"stored result NaN", [](TCX_Energy& e) { Poke(e, kEnergyVarsD + 22 * 4, kNaN); }, true,
         "FVars_d.Rn is not a finite number (nan)"},
        {"29 February", [](TCX_Energy& e) {
             Poke(e, kEnergyEnvD + 56, std::uint16_t(29));
             Poke(e, kEnergyEnvD + 58, std::uint16_t(2));
         }, true,
         "Date (FEnv_d.dy, mn) is 29 February, outside its limits: a date of 2009, the model's year"},
        {"date infinite", [](TCX_Energy& e) { Poke(e, kEnergyEnvD + 48, double(kInf)); }, true,
         "FEnv_d.dt is not a finite number (inf)"},
    };
    for (const Row& row : rows) {
        TCX_Energy e;
        row.damage(e);
        const auto ranged = CheckSet(e, TSetCheck::Ranges);
        ASSERT_TRUE(ranged) << row.what;
        EXPECT_EQ(ranged->Message(), row.message) << row.what;
        EXPECT_EQ(bool(CheckSet(e, TSetCheck::Integrity)), row.integrity) << row.what;
    }
}
