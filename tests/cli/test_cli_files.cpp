// chlorvex-cli on simulation files. The files here are packed by hand from
// the byte layout, independently of the model classes' own writer, and the
// numbers the command prints are compared with an evaluation of model objects
// given the same parameters through their setters.
#include "cli/CommandsEnergy.h"
#include "cli/CommandsPhys.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "cli/FileCommands.h"
#include "cli/Report.h"
#include "cli/ShowFile.h"
#include "settings/SimFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <random>
#include <sstream>

using namespace cx;

namespace {

// Little-endian packer of the file layout.
class Packer {
public:
    // Each writer copies the value's bytes as they lie in memory, so an I32 and an F32 each add 4
    // bytes, an F64 8 and a U16 2.
    void I32(std::int32_t v) { Put(&v, 4); }
    void F32(float v) { Put(&v, 4); }
    void F64(double v) { Put(&v, 8); }
    void U16(std::uint16_t v) { Put(&v, 2); }
    // A bool is packed as one byte, 1 or 0; the blocks that hold bools follow them with Pad so
    // that their stated lengths add up.
    void B8(bool v) { m_b.push_back(v ? 1 : 0); }
    void Pad(int n) { m_b.insert(m_b.end(), std::size_t(n), 0); }
    // A record block: its length, then what fill() packs.
    template <typename F>
    void Block(std::int32_t len, F fill)
    {
        // The length is written before the contents, so a block costs 4 bytes more than len:
        // PackEnv's block of 28 takes 32 bytes in all.
        I32(len);
        const std::size_t start = m_b.size();
        fill();
        // Counts only the bytes fill() added. A wrong stated length fails the test, but the bytes
        // are still packed.
        EXPECT_EQ(std::int32_t(m_b.size() - start), len);
    }
    // Packs 38 bytes: 4 + 4 + the 10-byte signature + 4 for the model number (1 photosynthesis, 2
    // energy in the tests below) + 16 for the four version numbers. The last of these, 35, lies at
    // offset 34.
    void Header(int model)
    {
        I32(10);
        I32(1);
        Put("Chlorvex\r\n", 10);
        I32(model);
        for (int v : {4, 1, 4, 35})
            I32(v);
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_b; }

private:
    void Put(const void* p, std::size_t n)
    {
        const auto* c = static_cast<const std::uint8_t*>(p);
        m_b.insert(m_b.end(), c, c + n);
    }
    std::vector<std::uint8_t> m_b;
};

// Seven floats, so 28 bytes of contents and 32 with the length.
void PackEnv(Packer& k, const TPhys_env& e)
{
    k.Block(28, [&] {
        for (float v : {e.PPF, e.fs, e.T, e.Tnight, e.C, e.f_day, e.PPF_day})
            k.F32(v);
    });
}

void PackPhysSet(Packer& k, TPcDay& d)
{
    // The environments and results as the object holds them; the parameters
    // field by field.
    const TPcDay_Params dp = d.GetParams();
    const TPcDay_Vars dv = d.GetVars();
    PackEnv(k, d.GetEnv());
    PackEnv(k, d.GetEnv()); // growth environment: the defaults equal the daily one
    // The TPcDay parameters, written in the order the file layout sets, which is not the order of
    // the struct's members.
    k.Block(28, [&] {
        for (float v : {dp.Yw, dp.Yp, dp.mu_ref, dp.Q10_m, dp.sigma_ref, dp.rho_ref, dp.eta_ref})
            k.F32(v);
    });
    k.Block(44, [&] {
        for (float v : {dv.W, dv.Pg_day, dv.Pn_day, dv.dW, dv.Rm, dv.Rg, dv.Rd, dv.Y, dv.CUE, dv.CQY, dv.m_coeff})
            k.F32(v);
    });
    k.Block(4, [&] { k.F32(d.GetLAI()); });
    k.Block(4, [&] { k.F32(d.GetPleaf_top()); });
    k.Block(4, [&] { k.I32(d.GetNoLayers()); });
    // A reference, so the values read below are those of the set being packed, including any set
    // by RandomPhysSet.
    TPcInst& c = d.PcInst;
    const TPcInst_Params cp = c.GetParams();
    PackEnv(k, c.GetEnv());
    k.Block(20, [&] {
        k.F32(cp.fsugar);
        k.F32(cp.fp_0);
        k.F32(cp.fp_b);
        k.F32(cp.fp_n);
        // 4 floats (16 bytes) + 1 bool byte + 3 pad bytes make the stated 20.
        k.B8(cp.fp_exp);
        k.Pad(3);
    });
    k.Block(4, [&] { k.I32(c.GetNoLayers()); });
    k.Block(4, [&] { k.F32(c.GetLAI()); });
    const TPleaf_Params lp = c.Pleaf.GetParams();
    PackEnv(k, c.Pleaf.GetEnv());
    // sp_type, lam_al, gam_al and th take 16 bytes; the 13 two-element arrays below take 13 × 8 =
    // 104; 16 + 104 = 120.
    k.Block(120, [&] {
        k.I32(lp.sp_type);
        k.F32(lp.lam_al);
        k.F32(lp.gam_al);
        k.F32(lp.th);
        // Each array is written whole, element 0 then element 1, whatever sp_type is.
        for (const float* pair : {lp.fp_ref, lp.T_ref, lp.al_amb_15, lp.Pm_ref, lp.T_Pm_mn, lp.T_Pm_opt_amb, lp.q_Pm,
                                  lp.gam_Pm, lp.fp_Pm_mx, lp.fC_mx, lp.fC_2Ca, lp.Rd_ref, lp.Q10_Rd}) {
            k.F32(pair[0]);
            k.F32(pair[1]);
        }
    });
    k.Block(4, [&] { k.F32(c.Pleaf.Getfp()); });
    PackEnv(k, c.LI.GetEnv());
    k.Block(4, [&] { k.F32(c.LI.Getk()); });
}

void PackEnergySet(Packer& k, TCX_Energy& x)
{
    const TCX_E_env_s s = x.GetEnv_s();
    const TCX_E_env_d d = x.GetEnv_d();
    const TCX_E_params p = x.GetParams();
    k.Block(36, [&] {
        for (float v : {s.JS, s.Ta, s.Cconc, s.c_cover, s.u, s.ev_a, s.ev_sat, s.RH, s.P_a})
            k.F32(v);
    });
    k.Block(64, [&] {
        for (float v : {d.RS, d.Tday, d.Tnight, d.Cconc, d.u, d.ev_a, d.ev_sat_day, d.ev_sat_night, d.RH_day,
                        d.RH_night, d.tau, d.P_a})
            k.F32(v);
        // Adds nothing: the 12 floats before it are 48 bytes, so dt already starts at an 8-byte
        // offset within the block. 48 + 8 + 2 + 2 + 4 = 64.
        k.Pad(0);
        k.F64(d.dt);
        k.U16(d.dy);
        k.U16(d.mn);
        k.I32(d.lat);
    });
    // 12 floats (48) + bool and 3 pad bytes (4) + 7 floats (28) + 3 bools and 1 pad byte (4) = 84.
    k.Block(84, [&] {
        for (float v : {p.L, p.k, p.alpha, p.fLlive, p.hmx, p.Lh, p.glv, p.z_u, p.eps_LW, p.rho, p.ga0, p.ga_ref})
            k.F32(v);
        k.B8(p.full_cover);
        k.Pad(3);
        for (float v : {p.JS_ref, p.KJ, p.RH_ref, p.RH_ymn, p.RH_al, p.C_ymn, p.Cmin})
            k.F32(v);
        k.B8(p.gl_JS_implement);
        k.B8(p.gl_RH_implement);
        k.B8(p.gl_C_implement);
        k.Pad(1);
    });
    const TCX_E_vars_s vs = x.GetVars_s();
    k.Block(40, [&] {
        for (float v : {vs.E, vs.Tc, vs.SHloss, vs.LHloss, vs.JLe, vs.JLn, vs.JSa, vs.JLn_isoth, vs.JLa, vs.Jn})
            k.F32(v);
    });
    // 24 zero floats, 96 bytes, written without reading anything from the object.
    k.Block(96, [&] {
        for (int i = 0; i < 24; ++i)
            k.F32(0);
    });
    // An energy set totals 40 + 68 + 88 + 44 + 100 + 5 = 345 bytes, so two sets and the 38-byte
    // header make the 728 checked below.
    k.Block(1, [&] { k.B8(x.GetPrescribe_RH()); });
}

// A value in [lo, hi): with lo 5, hi 60 and a draw of 0.5 it gives 32.5.
float Uniform(std::mt19937& rng, float lo, float hi)
{
    return lo + (hi - lo) * std::uniform_real_distribution<float>(0, 1)(rng);
}

// A photosynthesis set with parameters drawn within the controls' ranges.
TPcDay RandomPhysSet(std::mt19937& rng)
{
    TPcDay d;
    TPleaf_Params lp = d.PcInst.Pleaf.GetParams();
    // Both species' entries are still filled in the loop below, so the arrays are complete
    // whichever index sp_type picks.
    lp.sp_type = int(rng() % 2);
    lp.lam_al = Uniform(rng, 0, 0.03f);
    lp.th = Uniform(rng, 0.1f, 1);
    for (int sp = 0; sp < 2; ++sp) {
        lp.Pm_ref[sp] = Uniform(rng, 5, 60);
        lp.al_amb_15[sp] = Uniform(rng, 0.02f, 0.08f);
        lp.Rd_ref[sp] = Uniform(rng, 0.5f, 5);
        lp.Q10_Rd[sp] = Uniform(rng, 1, 3);
        lp.fC_2Ca[sp] = Uniform(rng, 1.1f, 1.9f);
        const float d2 = lp.fC_2Ca[sp];
        // The range stays non-empty across fC_2Ca's range: at d2 = 1.5 it is 1.6 to 1.5 / 0.5 −
        // 0.01 = 2.99, and at the lowest d2 = 1.1 it is 1.2 to about 1.202.
        lp.fC_mx[sp] = Uniform(rng, d2 + 0.1f, d2 / (2 - d2) - 0.01f);
        lp.T_Pm_mn[sp] = Uniform(rng, -5, 10);
        lp.T_Pm_opt_amb[sp] = Uniform(rng, 20, 35);
        lp.q_Pm[sp] = Uniform(rng, 0.5f, 4);
        lp.gam_Pm[sp] = Uniform(rng, 0, 10);
        lp.fp_Pm_mx[sp] = Uniform(rng, 0.2f, 0.6f);
    }
    d.PcInst.Pleaf.SetParams(lp);
    d.PcInst.Pleaf.Setfp(Uniform(rng, 0.05f, 0.8f));
    TPcInst_Params cp = d.PcInst.GetParams();
    cp.fp_0 = Uniform(rng, 0.1f, 0.6f);
    cp.fp_b = Uniform(rng, 0.05f, 0.6f);
    cp.fp_n = Uniform(rng, 0.5f, 10);
    cp.fp_exp = rng() % 2 == 0;
    d.PcInst.SetParams(cp);
    d.PcInst.LI.Setk(Uniform(rng, 0.1f, 1));
    TPcDay_Params dp = d.GetParams();
    dp.Yw = Uniform(rng, 0.1f, 1);
    dp.Yp = Uniform(rng, 0.1f, 1);
    dp.mu_ref = Uniform(rng, 0, 0.5f);
    dp.Q10_m = Uniform(rng, 1, 5);
    dp.sigma_ref = Uniform(rng, 1, 100);
    dp.rho_ref = Uniform(rng, 0.01f, 1);
    dp.eta_ref = Uniform(rng, 0.01f, 1);
    d.SetParams(dp);
    return d;
}

TCX_Energy RandomEnergySet(std::mt19937& rng)
{
    // Draws either of the two constructor forms that NewFilesTheDefaultFiles writes files for
    // (true and false).
    TCX_Energy x(rng() % 2 == 0);
    TCX_E_params p = x.GetParams();
    p.L = Uniform(rng, 1, 20);
    p.k = Uniform(rng, 0.1f, 1);
    p.alpha = Uniform(rng, 0, 1);
    p.fLlive = Uniform(rng, 0.1f, 1);
    p.full_cover = rng() % 2 == 0;
    x.SetParams(p);
    x.SetPrescribe_RH(rng() % 2 == 0);
    TCX_E_env_s s = x.GetEnv_s();
    s.JS = Uniform(rng, 0, 1500);
    // Rounded to a whole degree, so that a draw of 23.6 becomes 24.
    s.Ta = std::round(Uniform(rng, 0, 40));
    s.u = Uniform(rng, 1, 10);
    s.RH = Uniform(rng, 0.1f, 0.95f);
    x.SetEnv_s(s);
    return x;
}

std::string Json(const cli::Report& r)
{
    std::ostringstream o;
    // Printed with the same true flag that the tests pass to EvalFile, so the expected and printed
    // strings can be compared byte for byte.
    cli::PrintReport(o, r, true);
    return o.str();
}

void WriteBytes(const QString& path, const std::vector<std::uint8_t>& b)
{
    QFile f(path);
    // Truncate, so that writing a path again replaces its earlier contents instead of leaving old
    // bytes at the end.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(b.data()), qint64(b.size()));
}

} // namespace

TEST(CliFiles, EvalOfHandPackedPhotosynthesisFilesMatchesTheModel)
{
    QTemporaryDir dir;
    // A fixed seed makes each of the 12 rounds draw the same parameters on every run, so a failing
    // round can be repeated.
    std::mt19937 rng(4141);
    for (int round = 0; round < 12; ++round) {
        TPcDay s1 = RandomPhysSet(rng), s2 = RandomPhysSet(rng);
        Packer k;
        k.Header(1);
        PackPhysSet(k, s1);
        PackPhysSet(k, s2);
        // 38 header bytes + 2 × 444 bytes per set = 926; a change in any block length shows up
        // here as well as in Block's own check.
        ASSERT_EQ(k.Bytes().size(), 926u);
        const QString path = dir.filePath(QString("r%1.cxp").arg(round));
        WriteBytes(path, k.Bytes());

        std::ostringstream out, err;
        ASSERT_EQ(cli::EvalFile(path.toStdString(), true, out, err), 0) << err.str();
        // The expected report is computed from the very objects that were packed, so the
        // comparison checks only reading the file, not the model itself.
        cli::Report expected{"photosynthesis", path.toStdString(), {cli::EvalPhysSet(s1), cli::EvalPhysSet(s2)}};
        EXPECT_EQ(out.str(), Json(expected)) << "round " << round;
    }
}

TEST(CliFiles, EvalOfHandPackedEnergyFilesMatchesTheModel)
{
    QTemporaryDir dir;
    std::mt19937 rng(727);
    for (int round = 0; round < 12; ++round) {
        TCX_Energy s1 = RandomEnergySet(rng), s2 = RandomEnergySet(rng);
        Packer k;
        k.Header(2);
        PackEnergySet(k, s1);
        PackEnergySet(k, s2);
        // Checked before the file is written, so a layout error stops the round before EvalFile is
        // called.
        ASSERT_EQ(k.Bytes().size(), 728u);
        const QString path = dir.filePath(QString("r%1.cxe").arg(round));
        WriteBytes(path, k.Bytes());

        std::ostringstream out, err;
        ASSERT_EQ(cli::EvalFile(path.toStdString(), true, out, err), 0) << err.str();
        cli::Report expected{"energy", path.toStdString(), {cli::EvalEnergySet(s1), cli::EvalEnergySet(s2)}};
        EXPECT_EQ(out.str(), Json(expected)) << "round " << round;
    }
}

TEST(CliFiles, NewWritesTheDefaultFiles)
{
    QTemporaryDir dir;
    std::ostringstream err;
    const std::string p = dir.filePath("p.cxp").toStdString();
    const std::string e = dir.filePath("e.cxe").toStdString();
    const std::string m = dir.filePath("m.cxe").toStdString();
    // The bool is passed as true for the first two files and false for the third, matching the
    // constructor argument of the pairs compared below.
    ASSERT_EQ(cli::NewFile("photosynthesis", true, p, err), 0);
    ASSERT_EQ(cli::NewFile("energy", true, e, err), 0);
    ASSERT_EQ(cli::NewFile("energy", false, m, err), 0);
    auto bytes = [](const std::string& path) {
        QFile f(QString::fromStdString(path));
        f.open(QIODevice::ReadOnly);
        const QByteArray d = f.readAll();
        return std::vector<std::uint8_t>(d.begin(), d.end());
    };
    TPcDay p1, p2;
    TCX_Energy e1(true), e2(true), m1(false), m2(false);
    // Compares the whole file, byte for byte, with the library writer's output for two
    // default-constructed sets.
    EXPECT_EQ(bytes(p), SimFileBytes(p1, p2));
    EXPECT_EQ(bytes(e), SimFileBytes(e1, e2));
    EXPECT_EQ(bytes(m), SimFileBytes(m1, m2));
}

TEST(CliFiles, RefusedFilesGiveTheSystemsMessagesAndExitCode2)
{
    QTemporaryDir dir;
    TPcDay p1, p2;
    auto good = SimFileBytes(p1, p2);
    auto old = good;
    const std::int32_t build8 = 8;
    // In the layout Header packs, offset 34 holds the fourth version number, 35; here it becomes 8
    // and the rest of the file is left as it was.
    std::memcpy(old.data() + 34, &build8, 4);
    WriteBytes(dir.filePath("old.cxp"), old);
    // Nine bytes of text that begin with the signature word but are far shorter than a header.
    WriteBytes(dir.filePath("text.cxp"), {'C', 'h', 'l', 'o', 'r', 'v', 'e', 'x', '\n'});
    auto cut = good;
    // Keeps only the first 500 bytes, so reading runs past the end of the stream partway through
    // the sets.
    cut.resize(500);
    WriteBytes(dir.filePath("cut.cxp"), cut);
    const std::string missing = dir.filePath("missing.cxp").toStdString();
    const std::string cutPath = dir.filePath("cut.cxp").toStdString();

    struct Row {
        std::string path, message;
    } rows[] = {
        {missing, "Can't find file: " + missing + "\n"},
        {dir.filePath("text.cxp").toStdString(), "Not a valid Chlorvex file\n"},
        {dir.filePath("old.cxp").toStdString(), "Unable to read this simulation version\n"},
        {cutPath, "Error opening file: " + cutPath + " (Read beyond end of stream)\n"},
    };
    for (const auto& row : rows) {
        std::ostringstream out, err;
        // Each refusal must return 2, print exactly the expected line on err and leave out empty.
        EXPECT_EQ(cli::EvalFile(row.path, false, out, err), 2) << row.path;
        EXPECT_EQ(err.str(), row.message);
        EXPECT_EQ(out.str(), "");
    }
}

TEST(CliFiles, OptimizeChosenSetsAndWriteTheResult)
{
    QTemporaryDir dir;
    std::ostringstream err;
    const std::string in = dir.filePath("in.cxp").toStdString();
    const std::string outPath = dir.filePath("out.cxp").toStdString();
    ASSERT_EQ(cli::NewFile("photosynthesis", true, in, err), 0);
    std::ostringstream out;
    // Only set 2 is named, so set 1 must come back unchanged in the written file.
    ASSERT_EQ(cli::OptimizeFile(in, {2}, outPath, true, out, err), 0) << err.str();
    // The printed values are the floats 0.2975 and 5.57 shown to nine significant digits, and they
    // match the exact float comparisons on the file read back below.
    EXPECT_NE(out.str().find("\"fp_0\": 0.297500014"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"fp_n\": 5.57000017"), std::string::npos);

    TPcDay r1, r2;
    ASSERT_EQ(ReadSimSets(QString::fromStdString(outPath), r1, r2).status, TSimRead::Ok);
    TPcDay d;
    // Compared with a freshly constructed TPcDay, because the input file was written from defaults
    // by NewFile.
    EXPECT_EQ(r1.PcInst.GetParams().fp_0, d.PcInst.GetParams().fp_0); // set 1 not optimised
    EXPECT_EQ(r2.PcInst.GetParams().fp_0, 0.2975f);
    EXPECT_EQ(r2.PcInst.GetParams().fp_n, 5.57f);
}

TEST(CliFiles, ShowPrintsEveryRecordAsStored)
{
    QTemporaryDir dir;
    std::ostringstream err;
    const std::string p = dir.filePath("p.cxp").toStdString();
    const std::string e = dir.filePath("e.cxe").toStdString();
    ASSERT_EQ(cli::NewFile("photosynthesis", true, p, err), 0);
    ASSERT_EQ(cli::NewFile("energy", true, e, err), 0);

    std::ostringstream po, eo;
    ASSERT_EQ(cli::ShowSimFile(p, true, po, err), 0);
    ASSERT_EQ(cli::ShowSimFile(e, true, eo, err), 0);
    const std::string ps = po.str(), es = eo.str();
    // The photosynthesis output must hold the header version, the block lengths as stored, a bool
    // as false and the named C4 element of a two-element array.
    for (const char* s : {"\"version\": [4, 1, 4, 35]", "\"TPleaf.FParams\": {\"length\": 120, \"sp_type\": 0",
                          "\"TLightInterception.Fk\": {\"length\": 4, \"Fk\": 0.5}", "\"fp_exp\": false",
                          "\"Q10_Rd[C4]\""})
        EXPECT_NE(ps.find(s), std::string::npos) << s;
    // The energy values checked here are those of a new default file, with dt printed in full and
    // the one-byte block's length shown as 1.
    for (const char* s : {"\"FEnv_d\": {\"length\": 64", "\"dt\": 40086", "\"mn\": 9", "\"lat\": -30",
                          "\"FPrescribe_RH\": {\"length\": 1, \"FPrescribe_RH\": true}"})
        EXPECT_NE(es.find(s), std::string::npos) << s;
}
