// Energy set in a simulation file: six record blocks, written and read by one
// operation, byte for byte.
#include "model/CXenergy.h"
#include "model/CXstream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace cx;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Write(TCX_Energy& m)
{
    TMemoryStream s;
    m.SwopTofStream(s, true);
    return s.Data();
}

void Read(TCX_Energy& m, const Bytes& b)
{
    TMemoryStream s(b);
    m.SwopTofStream(s, false);
    EXPECT_EQ(s.Remaining(), 0);
}

std::int32_t Int32At(const Bytes& b, std::size_t at)
{
    std::int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Offsets of the block bodies in a written set.
constexpr std::size_t kEnvS = 4, kEnvD = kEnvS + 36 + 4, kParams = kEnvD + 64 + 4, kVarsS = kParams + 84 + 4,
                      kVarsD = kVarsS + 40 + 4, kFlag = kVarsD + 96 + 4;

// A set away from every default, with results computed.
TCX_Energy Edited()
{
    TCX_Energy m(false);
    m.SetPrescribe_RH(false);
    TCX_E_params p = m.GetParams();
    p.L = 3.5f;
    p.full_cover = true;
    p.gl_C_implement = false;
    m.SetParams(p);
    TCX_E_env_s es = m.GetEnv_s();
    es.ev_a = 1.9f;
    es.Ta = 27;
    m.SetEnv_s(es);
    TCX_E_env_d ed = m.GetEnv_d();
    ed.lat = 48;
    ed.dt = EncodeDate(2009, 6, 21) + 0.5;
    m.SetEnv_d(ed);
    m.fn_RS_clear();
    m.GetVars_s();
    m.GetVars_d();
    return m;
}

TEST(EnergyFile, SetLayout)
{
    TCX_Energy m;
    const Bytes b = Write(m);
    ASSERT_EQ(b.size(), 345u);
    EXPECT_EQ(Int32At(b, 0), 36);
    EXPECT_EQ(Int32At(b, kEnvD - 4), 64);
    EXPECT_EQ(Int32At(b, kParams - 4), 84);
    EXPECT_EQ(Int32At(b, kVarsS - 4), 40);
    EXPECT_EQ(Int32At(b, kVarsD - 4), 96);
    EXPECT_EQ(Int32At(b, kFlag - 4), 1);
    EXPECT_EQ(b[kFlag], 1); // humidity prescribed
    // Field bytes as the records lay them out: JS first, the date at 48.
    float JS;
    std::memcpy(&JS, b.data() + kEnvS, 4);
    EXPECT_EQ(JS, 400.0f);
    double dt;
    std::memcpy(&dt, b.data() + kEnvD + 48, 8);
    EXPECT_EQ(dt, EncodeDate(2009, 9, 30));
    EXPECT_EQ(b[kParams + 48], 0); // full_cover
    EXPECT_EQ(b[kParams + 80], 1); // gl_JS_implement
    for (std::size_t pad : {49u, 50u, 51u, 83u})
        EXPECT_EQ(b[kParams + pad], 0) << pad;
}

TEST(EnergyFile, RoundTripKeepsEveryByteAndTheFlag)
{
    TCX_Energy a = Edited();
    TCX_Energy b(true);
    TMemoryStream s;
    a.SwopTofStream(s, true);
    b.SwopTofStream(s, true); // two sets follow each other as in a file
    ASSERT_EQ(s.Size(), 690);

    TCX_Energy ra, rb(false);
    s.Seek(0);
    ra.SwopTofStream(s, false);
    rb.SwopTofStream(s, false);
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_FALSE(ra.GetPrescribe_RH());
    EXPECT_TRUE(rb.GetPrescribe_RH());
    EXPECT_EQ(Write(ra), Write(a));
    EXPECT_EQ(Write(rb), Write(b));
}

TEST(EnergyFile, ReadingRecomputesNothing)
{
    TCX_Energy m;
    Bytes b = Write(m);
    const float stale = 0.123f;
    std::memcpy(b.data() + kEnvD + 36, &stale, 4); // RH_night
    std::memcpy(b.data() + kEnvS + 24, &stale, 4); // ev_sat
    const std::uint16_t mn = 4;
    std::memcpy(b.data() + kEnvD + 58, &mn, 2); // month disagrees with dt
    TCX_Energy r(false);
    Read(r, b);
    EXPECT_EQ(r.GetEnv_d().RH_night, stale);
    EXPECT_EQ(r.GetEnv_s().ev_sat, stale);
    EXPECT_EQ(r.GetEnv_d().mn, 4);
    EXPECT_EQ(Write(r), b);
}

TEST(EnergyFile, FlagBytesAreReadAsBooleansAndPaddingIsDropped)
{
    TCX_Energy m;
    Bytes b = Write(m);
    b[kParams + 48] = 2;    // full_cover: any non-zero byte is true
    b[kParams + 49] = 0xAB; // padding of another writer
    b[kParams + 83] = 0xCD;
    b[kParams + 82] = 0;    // gl_C_implement false
    b[kFlag] = 7;
    TCX_Energy r;
    Read(r, b);
    EXPECT_TRUE(r.GetParams().full_cover);
    EXPECT_FALSE(r.GetParams().gl_C_implement);
    EXPECT_TRUE(r.GetPrescribe_RH());
    EXPECT_EQ(r.fn_cover(0), 1.0f);
    const Bytes again = Write(r);
    EXPECT_EQ(again[kParams + 48], 1);
    EXPECT_EQ(again[kParams + 49], 0);
    EXPECT_EQ(again[kParams + 83], 0);
    EXPECT_EQ(again[kFlag], 1);
}

TEST(EnergyFile, DamagedBlocks)
{
    TCX_Energy m = Edited();
    const Bytes good = Write(m);

    // A block of length 0 leaves its record as it was.
    {
        Bytes b = Write(m);
        Bytes shortened(b.begin(), b.begin() + kVarsS - 4);
        const std::int32_t zero = 0;
        shortened.insert(shortened.end(), reinterpret_cast<const std::uint8_t*>(&zero),
                         reinterpret_cast<const std::uint8_t*>(&zero) + 4);
        shortened.insert(shortened.end(), b.begin() + kVarsD - 4, b.end());
        TCX_Energy r = Edited();
        Read(r, shortened);
        EXPECT_EQ(Write(r), good);
    }
    // A block longer than its record, or a set cut short, is a read error.
    {
        Bytes b = good;
        const std::int32_t tooLong = 85;
        std::memcpy(b.data() + kParams - 4, &tooLong, 4);
        TCX_Energy r;
        TMemoryStream s(b);
        EXPECT_THROW(r.SwopTofStream(s, false), EReadError);
    }
    {
        Bytes b(good.begin(), good.end() - 1);
        TCX_Energy r;
        TMemoryStream s(b);
        EXPECT_THROW(r.SwopTofStream(s, false), EReadError);
    }
}

} // namespace
