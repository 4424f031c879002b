// Simulation files: layout, the check before reading, all-or-nothing reads,
// atomic saves, and robustness against damaged files.
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "model/CXstream.h"
#include "settings/SimFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <random>
#include <sys/resource.h>

using namespace cx;

namespace {

using Bytes = std::vector<std::uint8_t>;

// EXPECT rather than ASSERT because this helper returns a value, which gtest's ASSERT macros
// cannot do; a failed open is recorded and the test carries on with whatever readAll gives.
Bytes ReadFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray d = f.readAll();
    return Bytes(d.begin(), d.end());
}

// ASSERT in this void helper only leaves the helper; the calling test continues and fails later on
// the missing or short file.
void WriteFile(const QString& path, const Bytes& b)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(b.data()), qint64(b.size()));
}

void WriteFile(const QString& path, const QByteArray& b)
{
    WriteFile(path, Bytes(b.begin(), b.end()));
}

// memcpy reads four bytes at any offset, aligned or not, in host byte order; the caller must keep
// off + 4 within the vector.
std::int32_t Int32At(const Bytes& b, std::size_t off)
{
    std::int32_t v;
    std::memcpy(&v, b.data() + off, 4);
    return v;
}

// Writes in host byte order at any offset, with no bounds check, so off + 4 must be within b.
void SetInt32At(Bytes& b, std::size_t off, std::int32_t v) { std::memcpy(b.data() + off, &v, 4); }

// Photosynthesis sets that differ from the defaults in every kind of record.
void EditPhys(TPcDay& d, float seed)
{
    // The seed shifts every edited value, so two sets edited with different seeds differ: seed 1
    // gives PPF 501, T 19 and LAI 4.
    TPhys_env e = d.GetEnv();
    e.PPF = 500 + seed;
    e.T = 18 + seed;
    d.SetEnv(e);
    d.SetLAI(3 + seed);
    d.CalcVars();
}

// Ta becomes 25 + seed, and the three calls after SetEnv_s run in this order on every edit.
void EditEnergy(TCX_Energy& x, float seed)
{
    TCX_E_env_s s = x.GetEnv_s();
    s.Ta = 25 + seed;
    x.SetEnv_s(s);
    x.GetVars_s();
    x.fn_RS_clear();
    x.GetVars_d();
}

// Each test gets its own temporary folder, so file names can repeat across tests.
class SimFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(SimFileTest, DefaultFilesHaveTheirLayoutAndSize)
{
    TPcDay p1, p2;
    TCX_Energy e1(true), e2(true);
    const Bytes phys = SimFileBytes(p1, p2);
    const Bytes energy = SimFileBytes(e1, e2);
    // 926 = 38-byte header + 2 × 444 for two photosynthesis sets; 728 = 38 + 2 × 345 for two
    // energy sets.
    ASSERT_EQ(phys.size(), 926u);
    ASSERT_EQ(energy.size(), 728u);
    for (const Bytes* b : {&phys, &energy}) {
        // The header is a 4-byte text length, a 4-byte line count, 10 text bytes, the model number
        // at 18, then four int32 at 22, 26, 30 and 34.
        EXPECT_EQ(Int32At(*b, 0), 10); // "Chlorvex" CR LF
        EXPECT_EQ(Int32At(*b, 4), 1);
        EXPECT_EQ(std::memcmp(b->data() + 8, "Chlorvex\r\n", 10), 0);
        EXPECT_EQ(Int32At(*b, 22), 4);
        EXPECT_EQ(Int32At(*b, 26), 1);
        EXPECT_EQ(Int32At(*b, 30), 4);
        EXPECT_EQ(Int32At(*b, 34), 35);
    }
    EXPECT_EQ(Int32At(phys, 18), kModelPhys);
    EXPECT_EQ(Int32At(energy, 18), kModelEnergy);
    // First block of Set 1: TPhys_env of the daily model, 28 bytes.
    EXPECT_EQ(Int32At(phys, 38), 28);
    // The canopy parameters' padding (bytes 17..19 of TPcInst_Params) is written as zeros.
    // Set 1 blocks 1..8 occupy 4+28, 4+28, 4+28, 4+44, 4+4, 4+4, 4+4, 4+28 bytes.
    const std::size_t pcinstParams = 38 + 32 + 32 + 32 + 48 + 8 + 8 + 8 + 32;
    // Offset 238 = 38 + 3 × 32 + 48 + 3 × 8 + 32; the 20 is the record's length prefix, so the
    // padding sits 4 bytes further on.
    EXPECT_EQ(Int32At(phys, pcinstParams), 20);
    EXPECT_EQ(phys[pcinstParams + 4 + 17], 0);
    EXPECT_EQ(phys[pcinstParams + 4 + 18], 0);
    EXPECT_EQ(phys[pcinstParams + 4 + 19], 0);
}

TEST_F(SimFileTest, WrittenAndReadBackGivesTheSameBytes)
{
    TPcDay p1, p2;
    EditPhys(p1, 1);
    EditPhys(p2, 2);
    WriteSimSets(Path("a.cxp"), p1, p2);
    TPcDay q1, q2;
    const auto r = ReadSimSets(Path("a.cxp"), q1, q2);
    ASSERT_EQ(r.status, TSimRead::Ok);
    EXPECT_EQ(r.headerModel, kModelPhys);
    EXPECT_EQ(SimFileBytes(q1, q2), SimFileBytes(p1, p2));
    // The file on disk must be exactly the in-memory serialization, not just something that reads
    // back to it.
    EXPECT_EQ(ReadFile(Path("a.cxp")), SimFileBytes(p1, p2));

    TCX_Energy e1(true), e2(false);
    EditEnergy(e1, 1);
    EditEnergy(e2, 2);
    e2.SetPrescribe_RH(false);
    WriteSimSets(Path("b.cxe"), e1, e2);
    TCX_Energy f1(true), f2(true);
    ASSERT_EQ(ReadSimSets(Path("b.cxe"), f1, f2).status, TSimRead::Ok);
    EXPECT_EQ(SimFileBytes(f1, f2), SimFileBytes(e1, e2));
    EXPECT_FALSE(f2.GetPrescribe_RH());
}

TEST_F(SimFileTest, CheckSimFileCodes)
{
    TPcDay p1, p2;
    TCX_Energy e1, e2;
    Bytes phys = SimFileBytes(p1, p2);
    Bytes build8 = phys;
    SetInt32At(build8, 34, 8);
    Bytes model3 = phys;
    SetInt32At(model3, 18, 3);
    WriteFile(Path("p.cxp"), phys);
    WriteFile(Path("e.cxe"), SimFileBytes(e1, e2));
    WriteFile(Path("build8.cxp"), build8);
    Bytes build9 = phys;
    SetInt32At(build9, 34, 9);
    WriteFile(Path("build9.cxp"), build9);
    WriteFile(Path("model3.cxp"), model3);
    WriteFile(Path("text.cxp"), QByteArray("Chlorvex photosynthesis simulation\r\nPPF 750\r\n"));
    WriteFile(Path("short.cxp"), QByteArray("\x0a\0\0", 3));
    WriteFile(Path("empty.cxp"), QByteArray());

    struct Row {
        const char* name;
        int code;
    } rows[] = {
        {"p.cxp", 1},         {"e.cxe", 2},          {"build8.cxp", 200}, {"build9.cxp", 1},
        {"model3.cxp", 3},    {"text.cxp", 0},       {"short.cxp", 0},    {"empty.cxp", 0},
        {"default.cxp", -1},  {"default.cxe", -2},   {"none.cxp", 100},   {"DEFAULT.cxp", 100},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CheckSimFile(Path(row.name)), row.code) << row.name;
}

TEST_F(SimFileTest, CheckRaisesAReadErrorWhenTheHeaderEndsEarly)
{
    TPcDay p1, p2;
    Bytes b = SimFileBytes(p1, p2);
    // 30 bytes cut the header inside its version ints, and the check throws; the 3-byte short.cxp
    // above instead gives 0.
    b.resize(18 + 12); // text block, model number, part of the version
    WriteFile(Path("cut.cxp"), b);
    EXPECT_THROW(CheckSimFile(Path("cut.cxp")), EReadError);
}

TEST_F(SimFileTest, StringListReadsLinesWhateverTheirEnds)
{
    TMemoryStream s;
    // 19 bytes with three line ends of three kinds; the block declares 3 lines, so "four" is not
    // taken.
    const QByteArray text = "one\rtwo\nthree\r\nfour";
    s.WriteInt32(std::int32_t(text.size()));
    s.WriteInt32(3);
    s.WriteBuffer(text.constData(), std::size_t(text.size()));
    s.WriteInt32(77);
    s.Seek(0);
    QStringList list{"old"};
    // The list's old content is replaced, not appended to.
    SwapStringList(list, s, false);
    EXPECT_EQ(list, (QStringList{"one", "two", "three"}));
    // The stream is positioned after all 19 bytes, including the unread "four".
    EXPECT_EQ(s.ReadInt32(), 77); // reading goes on after the block, whatever it held
}

TEST_F(SimFileTest, ShortBlockFillsTheLeadingBytesAndZeroLengthChangesNothing)
{
    TPcDay p1, p2;
    Bytes b = SimFileBytes(p1, p2);
    // Replace Set 1's first block (TPhys_env, 28 bytes) by an 8-byte block
    // holding PPF = 123 and fs = 0.25.
    Bytes cut(b.begin(), b.begin() + 38);
    const float head[2] = {123.0f, 0.25f};
    const std::int32_t len = 8;
    // The new file is the 38-byte header, a 12-byte block (length 8 plus two floats), then the
    // original from offset 70, after the old 32-byte block.
    cut.insert(cut.end(), reinterpret_cast<const std::uint8_t*>(&len), reinterpret_cast<const std::uint8_t*>(&len) + 4);
    cut.insert(cut.end(), reinterpret_cast<const std::uint8_t*>(head), reinterpret_cast<const std::uint8_t*>(head) + 8);
    cut.insert(cut.end(), b.begin() + 38 + 32, b.end());
    WriteFile(Path("short.cxp"), cut);

    TPcDay q1, q2;
    TPhys_env before = q1.GetEnv();
    before.T = 31; // a value the file does not carry must survive
    q1.SetEnv(before);
    ASSERT_EQ(ReadSimSets(Path("short.cxp"), q1, q2).status, TSimRead::Ok);
    EXPECT_EQ(q1.GetEnv().PPF, 123.0f);
    EXPECT_EQ(q1.GetEnv().fs, 0.25f);
    EXPECT_EQ(q1.GetEnv().T, 31.0f);

    // A zero-length block leaves its record unchanged.
    Bytes zero(b.begin(), b.begin() + 38);
    const std::int32_t z = 0;
    // A 4-byte length of 0 with no data stands for the whole 28-byte record.
    zero.insert(zero.end(), reinterpret_cast<const std::uint8_t*>(&z), reinterpret_cast<const std::uint8_t*>(&z) + 4);
    zero.insert(zero.end(), b.begin() + 38 + 32, b.end());
    WriteFile(Path("zero.cxp"), zero);
    TPcDay r1, r2;
    r1.SetEnv(before);
    ASSERT_EQ(ReadSimSets(Path("zero.cxp"), r1, r2).status, TSimRead::Ok);
    EXPECT_EQ(r1.GetEnv().T, 31.0f);
    EXPECT_EQ(r1.GetEnv().PPF, before.PPF);
}

TEST_F(SimFileTest, BadLengthsAreReadErrorsAndChangeNothing)
{
    TPcDay p1, p2;
    EditPhys(p1, 5);
    // Offsets 0 and 4 are the text length and line count; 38 is the length of Set 1's first
    // record, 28 in a good file, so 29 is one byte too long.
    const Bytes good = SimFileBytes(p1, p2);
    struct Row {
        const char* name;
        std::size_t offset;
        std::int32_t value;
    } rows[] = {
        {"text block longer than the file", 0, 100000},
        {"negative text length", 0, -5},
        {"negative line count", 4, -1},
        {"record longer than its record", 38, 29},
        {"negative record length", 38, -4},
        {"huge record length", 38, 0x7fffffff},
    };
    for (const auto& row : rows) {
        Bytes b = good;
        SetInt32At(b, row.offset, row.value);
        WriteFile(Path("bad.cxp"), b);
        TPcDay l1, l2;
        // l2 is edited so that a partial write into either set would show up as changed bytes.
        EditPhys(l2, 9);
        const Bytes before = SimFileBytes(l1, l2);
        const auto r = ReadSimSets(Path("bad.cxp"), l1, l2);
        EXPECT_NE(r.status, TSimRead::Ok) << row.name;
        EXPECT_EQ(SimFileBytes(l1, l2), before) << row.name;
    }
}

TEST_F(SimFileTest, FailedReadLeavesTheLiveSetsUntouched)
{
    TPcDay p1, p2;
    EditPhys(p1, 1);
    Bytes b = SimFileBytes(p1, p2);
    // Three bytes short ends inside the last float of Set 2's last block.
    b.resize(b.size() - 3); // ends inside Set 2's last block
    WriteFile(Path("cut.cxp"), b);
    TPcDay l1, l2;
    const Bytes before = SimFileBytes(l1, l2);
    EXPECT_EQ(ReadSimSets(Path("cut.cxp"), l1, l2).status, TSimRead::ReadError);
    EXPECT_EQ(SimFileBytes(l1, l2), before);
    // An absent file gives Missing, not ReadError.
    EXPECT_EQ(ReadSimSets(Path("missing.cxp"), l1, l2).status, TSimRead::Missing);
}

// Every truncation and a few thousand random byte changes of both default
// files: the check and the reader succeed or report an error, never crash,
// and after any failure the live sets are as they were.
TEST_F(SimFileTest, DamagedFilesNeverCrashOrHalfApply)
{
    // A fixed seed makes the random changes the same on every run, so a failure can be reproduced.
    std::mt19937 rng(20261212);
    auto run = [&](auto& live1, auto& live2, const Bytes& good, const QString& name) {
        const QString path = Path(name);
        const Bytes before = SimFileBytes(live1, live2);
        auto probe = [&](const Bytes& data) {
            WriteFile(path, data);
            try {
                // The check may throw EReadError on a truncated header, as a file cut to 30 bytes
                // does; only a crash would fail here.
                CheckSimFile(path);
            } catch (const EReadError&) {
            }
            // Each probe reads into copies, so every probe starts from the same live sets; the
            // ASSERT leaves only this probe.
            auto c1 = live1;
            auto c2 = live2;
            const auto r = ReadSimSets(path, c1, c2);
            if (r.status != TSimRead::Ok) {
                ASSERT_EQ(SimFileBytes(c1, c2), before);
            }
        };
        // Every length from 0 to size − 1: 926 probes for the photosynthesis file and 728 for the
        // energy file.
        for (std::size_t n = 0; n < good.size(); ++n)
            probe(Bytes(good.begin(), good.begin() + std::ptrdiff_t(n)));
        for (int k = 0; k < 2000; ++k) {
            Bytes m = good;
            // One to four bytes, each at a random position, each set to a random value.
            const int changes = 1 + int(rng() % 4);
            for (int c = 0; c < changes; ++c)
                m[rng() % m.size()] = std::uint8_t(rng());
            probe(m);
        }
    };
    TPcDay p1, p2;
    EditPhys(p2, 3);
    run(p1, p2, SimFileBytes(p1, p2), "robust.cxp");
    TCX_Energy e1, e2;
    EditEnergy(e1, 2);
    run(e1, e2, SimFileBytes(e1, e2), "robust.cxe");
}

// A save that fails part-way leaves the old file byte for byte as it was. The
// failure is provoked with a file-size limit, which holds for root too.
TEST_F(SimFileTest, FailedSaveKeepsTheOldFile)
{
    TPcDay p1, p2;
    const QString path = Path("keep.cxp");
    WriteSimSets(path, p1, p2);
    const Bytes old = ReadFile(path);

    EditPhys(p1, 4);
    // With SIGXFSZ ignored, writing past the limit fails with an error instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // 100 bytes is less than the 926-byte file, so the save fails part-way through.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    bool threw = false;
    try {
        WriteSimSets(path, p1, p2);
    } catch (const EWriteError&) {
        threw = true;
    }
    // The limit is restored before the checks, so the rest of the test and later tests can write
    // files of any size.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_TRUE(threw);
    EXPECT_EQ(ReadFile(path), old);
    // Only keep.cxp is listed, so the failed save left no temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.cxp"}); // no temporary left

    // A save into a folder that does not exist throws EWriteError rather than returning quietly.
    EXPECT_THROW(WriteSimSets(Path("no/such/folder/x.cxp"), p1, p2), EWriteError);
}
