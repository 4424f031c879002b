// chlorvex-cli and the companion beside a simulation: each model's simulation
// of one name keeps its own, an output named .cxm is refused, a companion
// that cannot be read stops a write unless it may be replaced, show names the
// companion and says when it is damaged, and a name that is not UTF-8 finds
// its companion.
#include "cli/FileCommands.h"
#include "cli/ShowFile.h"
#include "document/Companion.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/SimFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

namespace {

cx::TCompanion Named(const char* a, const char* b, const char* page, int points)
{
    cx::TCompanion c;
    c.setNames = {QString::fromUtf8(a), QString::fromUtf8(b)};
    cx::TMeasurementSeries s;
    s.page = QString::fromLatin1(page);
    s.variable = QStringLiteral("y");
    for (int i = 0; i < points; ++i)
        s.points.push_back({double(i), double(i) * 2, std::nullopt});
    if (points > 0)
        c.measurements.push_back(s);
    return c;
}

class CliCompanion : public ::testing::Test {
protected:
    // The replace flag is process-wide state in cli, so resetting it here keeps a test that stops
    // between setting and clearing it from changing later tests.
    void TearDown() override { cli::SetReplaceCompanion(false); }
    std::string Path(const char* name) const { return m_tmp.filePath(QString::fromUtf8(name)).toStdString(); }
    // Encodes only the directory and appends the name's bytes unchanged, so a name that is not
    // valid UTF-8 reaches the file system exactly as given.
    std::string Native(const QByteArray& name) const
    {
        return (QFile::encodeName(m_tmp.path()) + '/' + name).toStdString();
    }
    // Runs NewFile directly, discarding its standard output; the tests read 0 as written and 2 as
    // refused, and stderr is handed back only when `err` is given.
    static int New(const char* model, const std::string& out, std::string* err = nullptr)
    {
        std::ostringstream o, e;
        const int code = cli::NewFile(model, true, out, o, e);
        if (err)
            *err = e.str();
        return code;
    }
    // Fails the test unless show exits 0, so callers only look at the printed text and the
    // warnings.
    static std::string Show(const std::string& path, std::string* err = nullptr, bool json = false)
    {
        std::ostringstream o, e;
        EXPECT_EQ(cli::ShowSimFile(path, json, o, e), 0) << e.str();
        if (err)
            *err = e.str();
        return o.str();
    }
    static void Put(const QByteArray& path, const cx::TCompanion& c)
    {
        QString why;
        ASSERT_TRUE(cx::WriteCompanion(path, c, &why)) << why.toStdString();
    }
    // An unreadable or missing file gives an empty array rather than an error.
    static QByteArray Bytes(const QByteArray& path)
    {
        QFile f(QFile::decodeName(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_tmp;
};

TEST_F(CliCompanion, TwoModelsOfOneNameKeepTheirOwnThroughWritesAndShow)
{
    const std::string cxp = Path("crop.cxp"), cxe = Path("crop.cxe");
    ASSERT_EQ(New("photosynthesis", cxp), 0);
    ASSERT_EQ(New("energy", cxe), 0);
    // The companion path is derived from the whole simulation path, so crop.cxp and crop.cxe get
    // separate companions although they share a stem.
    const QByteArray pc = cx::CompanionPath(QByteArray::fromStdString(cxp));
    const QByteArray ec = cx::CompanionPath(QByteArray::fromStdString(cxe));
    Put(pc, Named("Wheat", "Maize", "leaf", 50));
    Put(ec, Named("Sunny", "Cloudy", "energy-inst", 5));

    // optimize -o in place carries the simulation's own companion.
    std::ostringstream o, e;
    // Sets 1 and 2 are optimized and written back over the input; the companion must survive
    // byte-for-byte, which the JSON round trip below checks.
    ASSERT_EQ(cli::OptimizeFile(cxp, {1, 2}, cxp, false, o, e), 0) << e.str();
    EXPECT_NE(Show(cxp).find("Set 1: Wheat\n"), std::string::npos);
    // The energy file's companion must be untouched by the write to the photosynthesis file.
    EXPECT_NE(Show(cxe).find("Set 2: Cloudy\n"), std::string::npos);
    cx::TCompanion back;
    ASSERT_TRUE(cx::CompanionFromJson(Bytes(pc), back));
    EXPECT_EQ(back, Named("Wheat", "Maize", "leaf", 50));

    // A new energy simulation over crop.cxe has no names; the other keeps its.
    ASSERT_EQ(New("energy", cxe), 0);
    // Creating a new simulation over an existing name removes its companion, so show prints no set
    // names.
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(ec)));
    EXPECT_EQ(Show(cxe).find("Set 1: "), std::string::npos);
    EXPECT_NE(Show(cxp).find("Set 2: Maize\n"), std::string::npos);
}

TEST_F(CliCompanion, AnOutputNamedLikeACompanionIsRefused)
{
    const std::string sim = Path("crop.cxp");
    ASSERT_EQ(New("photosynthesis", sim), 0);
    // The refusal covers an exact suffix, the suffix after a full simulation name and an
    // upper-case spelling; each must exit 2 for both new and optimize and create no file.
    for (const char* name : {"crop.cxm", "crop.cxp.cxm", "CROP.CXM"}) {
        SCOPED_TRACE(name);
        std::string err;
        EXPECT_EQ(New("photosynthesis", Path(name), &err), 2);
        EXPECT_NE(err.find(".cxm"), std::string::npos) << err;
        std::ostringstream o, e;
        EXPECT_EQ(cli::OptimizeFile(sim, {1}, Path(name), false, o, e), 2);
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path(name))));
    }
}

TEST_F(CliCompanion, ACompanionThatCannotBeReadStopsTheWriteUnlessReplaced)
{
    // Each row gives the bytes written in the companion's place and the text the refusal must
    // contain; the first is JSON with the format tag whose point the reader does not accept, the
    // second declares version 3, the third stops mid-object.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } rows[] = {
        {"damaged point", R"({"format":"chlorvex-companion","measurements":[{"page":"leaf","set":1,"points":[[1,2,0]]}]})",
         "could not be read"},
        {"newer version", R"({"format":"chlorvex-companion","version":3})", "newer version"},
        {"not JSON", "{\"format\":", "could not be read"},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row uses its own file (s1.cxp, s2.cxp, ...) so one row's damaged companion cannot
        // affect the next.
        const std::string sim = Path(("s" + std::to_string(++n) + ".cxp").c_str());
        ASSERT_EQ(New("photosynthesis", sim), 0);
        const QByteArray sc = cx::CompanionPath(QByteArray::fromStdString(sim));
        QFile f(QFile::decodeName(sc));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(row.bytes);
        f.close();
        const QByteArray simBefore = Bytes(QByteArray::fromStdString(sim));

        std::string err;
        // Appending x gives a different simulation name, whose companion path differs, so the
        // damaged companion does not block it.
        EXPECT_EQ(New("energy", sim + "x", nullptr), 0); // another name: unaffected
        EXPECT_EQ(New("photosynthesis", sim, &err), 2);
        EXPECT_NE(err.find(row.says), std::string::npos) << err;
        EXPECT_NE(err.find("--replace-companion"), std::string::npos) << err;
        // After the refusal neither the damaged companion nor the simulation itself has changed.
        EXPECT_EQ(Bytes(sc), row.bytes);
        EXPECT_EQ(Bytes(QByteArray::fromStdString(sim)), simBefore);

        // show and eval say that the companion is damaged.
        std::string showErr;
        // Show still exits 0 (checked inside Show) and names the damaged companion's path on
        // stderr.
        Show(sim, &showErr);
        EXPECT_NE(showErr.find(sc.toStdString()), std::string::npos) << showErr;
        std::ostringstream o, e;
        ASSERT_EQ(cli::EvalFile(sim, false, o, e), 0);
        EXPECT_NE(e.str().find("could not be read"), std::string::npos) << e.str();

        // With replacement allowed the write succeeds, and since a new simulation has no names to
        // carry the damaged companion is removed.
        cli::SetReplaceCompanion(true);
        EXPECT_EQ(New("photosynthesis", sim, &err), 0) << err;
        cli::SetReplaceCompanion(false);
        EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(sc))); // a new simulation has nothing to keep
    }
}

TEST_F(CliCompanion, ShowNamesTheCompanionBesideTheFile)
{
    const std::string sim = Path("crop.cxp");
    ASSERT_EQ(New("photosynthesis", sim), 0);
    // Without a companion beside the file, show prints no Companion line.
    EXPECT_EQ(Show(sim).find("Companion"), std::string::npos);
    Put(cx::CompanionPath(QByteArray::fromStdString(sim)), Named("Wheat", "", "leaf", 7));
    const std::string text = Show(sim);
    // The empty second name is not counted, so "Wheat" and "" give 1 named set; the companion file
    // is the simulation path plus .cxm.
    EXPECT_NE(text.find("Companion " + sim + ".cxm (1 named sets, 1 measurement series, 7 points)"), std::string::npos)
        << text;
    const std::string json = Show(sim, nullptr, true);
    EXPECT_NE(json.find("\"companion\": {\"file\": "), std::string::npos) << json;
    EXPECT_NE(json.find("\"points\": 7"), std::string::npos) << json;
}

TEST_F(CliCompanion, ANameThatIsNotUtf8FindsItsCompanion)
{
    // The file name is kept as raw bytes that are not valid UTF-8, while the set name written
    // below is UTF-8 text.
    const std::string sim = Native("caf\xe9.cxp");
    ASSERT_EQ(New("photosynthesis", sim), 0);
    Put(cx::CompanionPath(QByteArray::fromStdString(sim)), Named("Caf\xc3\xa9 A", "B", "leaf", 0));
    EXPECT_NE(Show(sim).find("Set 1: Caf\xc3\xa9 A\n"), std::string::npos);
    std::ostringstream o, e;
    ASSERT_EQ(cli::EvalFile(sim, false, o, e), 0) << e.str();
    EXPECT_NE(o.str().find("Caf\xc3\xa9 A"), std::string::npos) << o.str();
    // And a write beside it carries it.
    const std::string out = Native("caf\xe9-2.cxp");
    std::ostringstream o2, e2;
    // Optimizing set 1 into another raw-byte name must carry the companion there, so show of the
    // output still names set 2.
    ASSERT_EQ(cli::OptimizeFile(sim, {1}, out, false, o2, e2), 0) << e2.str();
    EXPECT_NE(Show(out).find("Set 2: B\n"), std::string::npos);
}

} // namespace
