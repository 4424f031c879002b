// The companion file beside a simulation: set names and measurements as
// JSON, written with the simulation, read with it, and never a reason for the
// simulation not to open.
#include "document/Companion.h"
#include "document/SimulationDocument.h"
#include "model/CXphys.h"
#include "settings/SimFile.h"

#include "FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace cx {
namespace {

using test::FileBytes;
using test::WriteBytes;

TCompanion Sample()
{
    // A fresh value is built on each call, so tests can change one copy and compare it with
    // another that is untouched.
    TCompanion c;
    // The names carry a comma, quotes and accented letters, so writing them needs JSON escaping
    // and UTF-8.
    c.setNames = {QStringLiteral("Wheat, \"high N\""), QStringLiteral("Maïs à 30 °C")};
    TMeasurementSeries s;
    s.page = QStringLiteral("leaf");
    s.xOptions = QStringLiteral("x=ppf");
    s.variable = QStringLiteral("gross");
    s.set = 2;
    s.source = QStringLiteral("licor.csv");
    s.xColumn = QStringLiteral("PARi");
    s.yColumn = QStringLiteral("Photo");
    s.sdColumn = QStringLiteral("sd");
    s.xScale = 0.1;
    // Values whose shortest decimal text is long: JSON must keep every bit.
    s.points = {{0.1, 1.0 / 3.0, 0.2}, {1e-300, -2.5, std::nullopt}, {1234.5678901234567, -999999.99999999988, 0.01}};
    c.measurements.push_back(s);
    return c;
}

TEST(CompanionPath, AddsToTheSimulationsWholeNameAndKnowsTheOldSharedName)
{
    const struct {
        const char* sim;
        const char* companion;
        const char* legacy; // the name earlier versions shared between both models
    } rows[] = {
        {"/home/ann/wheat.cxp", "/home/ann/wheat.cxp.cxm", "/home/ann/wheat.cxm"},
        {"/home/ann/wheat.cxe", "/home/ann/wheat.cxe.cxm", "/home/ann/wheat.cxm"},
        {"/home/ann/my.run.cxe", "/home/ann/my.run.cxe.cxm", "/home/ann/my.run.cxm"},
        {"rel/noext", "rel/noext.cxm", ""},
        {"/a.b/.hidden", "/a.b/.hidden.cxm", ""},
        {"caf\xe9.cxp", "caf\xe9.cxp.cxm", "caf\xe9.cxm"},
        {"/old/run.CXM", "/old/run.CXM.cxm", ""}, // a simulation named .cxm is no one's companion
    };
    for (const auto& r : rows) {
        // The byte-array form is checked here, and the QString form on one path after the loop.
        EXPECT_EQ(CompanionPath(QByteArray(r.sim)), QByteArray(r.companion)) << r.sim;
        EXPECT_EQ(LegacyCompanionPath(QByteArray(r.sim)), QByteArray(r.legacy)) << r.sim;
    }
    EXPECT_EQ(CompanionPath(QStringLiteral("/home/ann/wheat.cxp")), QStringLiteral("/home/ann/wheat.cxp.cxm"));
}

TEST(CompanionJson, RoundTripsEveryFieldAndBit)
{
    const TCompanion c = Sample();
    TCompanion back;
    QString error;
    // The error text is passed to the output on failure, so a refused round trip says why.
    ASSERT_TRUE(CompanionFromJson(CompanionToJson(c), back, &error)) << error.toStdString();
    EXPECT_EQ(back, c);
    EXPECT_EQ(back.SetLabel(1), QStringLiteral("Wheat, \"high N\""));
    // A companion without names falls back to "Set N" for the set asked.
    EXPECT_EQ(TCompanion{}.SetLabel(2), QStringLiteral("Set 2"));
}

// A series measured at conditions of its own, with rows chosen and lines
// left out, keeps all of it; the same series without them is written as
// before, without a byte of the new fields.
TEST(CompanionJson, ConditionsRowRulesAndExcludedLinesRoundTrip)
{
    TCompanion c = Sample();
    // The plain sample is written first, to show that none of the newer field names appear when
    // those fields are unused.
    const QByteArray plain = CompanionToJson(c);
    for (const char* field : {"conditions", "where", "excludedLines", "atInputs", "\"at\""})
        EXPECT_FALSE(plain.contains(field)) << field;
    TMeasurementSeries& s = c.measurements[0];
    s.conditions = {{QStringLiteral("Tleaf"), QStringLiteral("temperature")}, {QStringLiteral("CO2_s"), QStringLiteral("co2")}};
    s.where = {QStringLiteral("plant=A"), QStringLiteral("Tleaf=24..26")};
    s.excludedLines = {12, 40};
    s.points[0].at.temperature = 25.25;
    s.points[0].at.co2 = 1.0 / 3.0;
    s.points[2].at.co2 = 415; // the other points' temperature and the middle point's CO2 are the set's
    TCompanion back;
    QString error;
    ASSERT_TRUE(CompanionFromJson(CompanionToJson(c), back, &error)) << error.toStdString();
    EXPECT_EQ(back, c);
    // An "at" row per point, or the series is refused.
    QByteArray broken = CompanionToJson(c);
    // The replaced text has to match the writer's exact spacing and digits. If the format changes,
    // nothing is removed, the JSON still reads, and the expectation below fails.
    broken.replace("[25.25, 0.3333333333333333], ", "");
    EXPECT_FALSE(CompanionFromJson(broken, back, &error));
}

TEST(CompanionJson, RefusesWhatIsNotACompanion)
{
    // Each text is refused. They cover: not JSON, wrong top level, other format, unknown version,
    // a set number of 3, a point with one value or a non-number, a negative SD, a zero x scale,
    // and magnitudes beyond the accepted range.
    const char* bad[] = {
        "", "not json", "[1,2]", "{\"format\":\"other\"}",
        "{\"format\":\"chlorvex-companion\",\"version\":99}",
        "{\"format\":\"chlorvex-companion\",\"measurements\":[{\"page\":\"leaf\",\"set\":3,\"points\":[]}]}",
        "{\"format\":\"chlorvex-companion\",\"measurements\":[{\"page\":\"leaf\",\"set\":1,\"points\":[[1]]}]}",
        "{\"format\":\"chlorvex-companion\",\"measurements\":[{\"page\":\"leaf\",\"set\":1,\"points\":[[1,\"a\"]]}]}",
        "{\"format\":\"chlorvex-companion\",\"measurements\":[{\"page\":\"leaf\",\"set\":1,\"points\":[[1,2,-1]]}]}",
        "{\"format\":\"chlorvex-companion\",\"measurements\":[{\"page\":\"leaf\",\"set\":1,\"xScale\":0}]}",
        // Beyond the magnitude any plant measurement has (the float limit hung the axes).
        "{\"format\":\"chlorvex-companion\",\"measurements\":[{\"page\":\"leaf\",\"set\":1,\"points\":[[-3.4e38,1]]}]}",
        "{\"format\":\"chlorvex-companion\",\"measurements\":[{\"page\":\"leaf\",\"set\":1,\"points\":[[1,2,1.5e6]]}]}",
    };
    for (const char* text : bad) {
        TCompanion c = Sample();
        // The companion starts as the sample, so the final check shows that a refused read changes
        // nothing.
        QString error;
        EXPECT_FALSE(CompanionFromJson(QByteArray(text), c, &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
        EXPECT_EQ(c, Sample()) << text; // nothing half-read
    }
}

TEST(CompanionJson, ReadsEveryFormOfJsonAndKeepsWhatItDoesNotKnowOut)
{
    // Each row is accepted text with the set names, series count and point count it must yield.
    const struct {
        const char* name;
        const char* text;
        std::array<QString, 2> names;
        std::size_t series;
        std::size_t points;
    } rows[] = {
        {"escapes", R"({"format":"chlorvex-companion","sets":[{"set":1,"name":"a\"b\\c\/d\n\u00e9\ud83c\udf3e"}]})",
         {QStringLiteral("a\"b\\c/d\n\u00e9") + QString::fromUtf8("\xf0\x9f\x8c\xbe"), {}}, 0, 0},
        {"white space and members of later versions",
         " \t\r\n{ \"future\" : [ {\"x\": [1, null, true, false, \"s\"]} ], \"format\" : \"chlorvex-companion\" ,"
         " \"sets\": [ {\"set\": 2.0, \"name\": \"two\", \"colour\": 3} ] } \n",
         {QString(), QStringLiteral("two")}, 0, 0},
        {"numbers", R"({"format":"chlorvex-companion","version":1.0,"measurements":[{"page":"leaf","set":1,)"
                    R"("points":[[-0,1E2],[0.5e-3,-12.25e+1,1e0],[1e-320,2]]}]})",
         {}, 1, 3},
        {"a series without points", R"({"format":"chlorvex-companion","measurements":[{"page":"canopy","set":2}]})",
         {}, 1, 0},
    };
    for (const auto& row : rows) {
        TCompanion c;
        QString error;
        ASSERT_TRUE(CompanionFromJson(QByteArray(row.text), c, &error)) << row.name << ": " << error.toStdString();
        EXPECT_EQ(c.setNames, row.names) << row.name;
        ASSERT_EQ(c.measurements.size(), row.series) << row.name;
        if (row.series) {
            EXPECT_EQ(c.measurements[0].points.size(), row.points) << row.name;
        }
        // What is read writes and reads back the same.
        TCompanion back;
        // The rewritten form must read back equal, so text accepted once is never refused after a
        // save.
        ASSERT_TRUE(CompanionFromJson(CompanionToJson(c), back)) << row.name;
        EXPECT_EQ(back, c) << row.name;
    }
    TCompanion c;
    ASSERT_TRUE(CompanionFromJson(QByteArray(rows[2].text), c));
    // The second point of the numbers row: -12.25e+1 reads as -122.5 and 1e0 as an SD of 1.
    EXPECT_EQ(c.measurements[0].points[1], (TMeasuredPoint{0.5e-3, -122.5, 1.0}));
}

TEST(CompanionJson, RefusesBrokenJsonWithoutGoingDeep)
{
    // 100000 nested arrays must be refused with an error rather than followed level by level.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    // The texts refused: trailing text, a trailing comma, an unknown escape, an unterminated
    // string, a number that overflows, a leading plus, a leading zero, a point of four values, a
    // point that is not an array, a series that is not an object, and a missing format.
    const QByteArray bad[] = {
        deep,
        R"({"format":"chlorvex-companion"} trailing)",
        R"({"format":"chlorvex-companion",})",
        R"({"format":"chlorvex-companion","sets":[{"set":1,"name":"a\x"}]})",
        R"({"format":"chlorvex-companion","sets":[{"set":1,"name":"unterminated}]})",
        R"({"format":"chlorvex-companion","measurements":[{"page":"leaf","set":1,"points":[[1e999,2]]}]})",
        R"({"format":"chlorvex-companion","measurements":[{"page":"leaf","set":1,"points":[[+1,2]]}]})",
        R"({"format":"chlorvex-companion","measurements":[{"page":"leaf","set":1,"points":[[01,2]]}]})",
        R"({"format":"chlorvex-companion","measurements":[{"page":"leaf","set":1,"points":[[1,2,3,4]]}]})",
        R"({"format":"chlorvex-companion","measurements":[{"page":"leaf","set":1,"points":[1,2]}]})",
        R"({"format":"chlorvex-companion","measurements":[1]})",
        R"({"version":1})",
    };
    for (const QByteArray& text : bad) {
        TCompanion c;
        QString error;
        EXPECT_FALSE(CompanionFromJson(text, c, &error)) << text.left(80).toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(CompanionJson, TextThatUtf8CannotCarryRoundTrips)
{
    TCompanion c;
    // Lone surrogates and a control character cannot be carried by valid UTF-8, yet the names must
    // come back equal after writing and reading.
    c.setNames = {QString(QChar(0xd800)) + QStringLiteral("x\u0001"), QString(QChar(0xdc00))};
    TCompanion back;
    ASSERT_TRUE(CompanionFromJson(CompanionToJson(c), back));
    EXPECT_EQ(back, c);
}

class CompanionFiles : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, which is removed with the fixture.
    QString Path(const QString& name) const { return m_tmp.filePath(name); }
    QTemporaryDir m_tmp;
};

TEST_F(CompanionFiles, SavedAndReadWithTheSimulationWhoseBytesStayTheSame)
{
    const QString plain = Path("plain.cxp");
    const QString named = Path("named.cxp");
    TSimulationDocument d;
    // The first write has an empty companion, so no companion file is created.
    ASSERT_TRUE(d.Write(1, plain).ok);
    EXPECT_FALSE(QFileInfo::exists(Path("plain.cxp.cxm"))); // nothing to keep, no companion

    d.Companion(1) = Sample();
    const TDocumentResult w = d.Write(1, named);
    ASSERT_TRUE(w.ok);
    EXPECT_TRUE(w.warning.isEmpty());
    // The simulation file is byte for byte the same with or without a companion, so names and
    // measurements live only in the side file.
    EXPECT_EQ(FileBytes(named), FileBytes(plain));
    ASSERT_TRUE(QFileInfo::exists(Path("named.cxp.cxm")));

    TSimulationDocument r;
    const TDocumentResult rd = r.Read(named, 1, true);
    ASSERT_TRUE(rd.ok);
    EXPECT_TRUE(rd.warning.isEmpty());
    EXPECT_EQ(r.Companion(1), Sample());
    // Reading into slot 1 leaves slot 2's companion empty.
    EXPECT_TRUE(r.Companion(2).Empty());

    // New forgets it; emptied and saved again, the companion goes.
    r.NewSimulation(1, true);
    EXPECT_TRUE(r.Companion(1).Empty());
    d.Companion(1) = {};
    // Writing an empty companion over a simulation that had one removes the old side file.
    ASSERT_TRUE(d.Write(1, named).ok);
    EXPECT_FALSE(QFileInfo::exists(Path("named.cxp.cxm")));
}

TEST_F(CompanionFiles, DamagedCompanionOpensTheSimulationWithAWarning)
{
    const QString sim = Path("wheat.cxp");
    TSimulationDocument d;
    d.PcDay(1).SetLAI(2.5f);
    ASSERT_TRUE(d.Write(1, sim).ok);
    // The companion is valid up to a cut in the middle of the measurements.
    WriteBytes(Path("wheat.cxp.cxm"), "{\"format\":\"chlorvex-companion\",\"measurements\":[{");

    TSimulationDocument r;
    // A name set beforehand shows that the damaged companion empties the slot rather than leaving
    // the old one in place.
    r.Companion(1).setNames[0] = QStringLiteral("old");
    const TDocumentResult rd = r.Read(sim, 1, true);
    ASSERT_TRUE(rd.ok);
    // The open succeeds, and the damage is given as a warning that names the companion path rather
    // than as a report.
    EXPECT_FALSE(rd.report);
    EXPECT_FALSE(rd.warning.isEmpty());
    EXPECT_TRUE(rd.warningInformative.contains(Path("wheat.cxp.cxm")));
    EXPECT_EQ(r.PcDay(1).GetLAI(), 2.5f);
    EXPECT_TRUE(r.Companion(1).Empty());

    // Saving without names or measurements leaves the damaged file for the user.
    ASSERT_TRUE(r.Write(1, sim).ok);
    EXPECT_TRUE(QFileInfo::exists(Path("wheat.cxp.cxm")));
}

TEST_F(CompanionFiles, FailedReadKeepsTheCompanionAndAFailedShowRestoresIt)
{
    const QString sim = Path("a.cxp");
    TSimulationDocument d;
    d.Companion(1) = Sample();
    ASSERT_TRUE(d.Write(1, sim).ok);

    TSimulationDocument r;
    r.Companion(1).setNames[1] = QStringLiteral("mine");
    const TCompanion before = r.Companion(1);
    // A read that fails before anything is loaded leaves the companion as it was.
    EXPECT_FALSE(r.Read(Path("missing.cxp"), 1, true).ok);
    EXPECT_EQ(r.Companion(1), before);
    std::vector<TCompanion> seen;
    // The callback throws on each call. It is called twice: first with the file's companion in
    // place, and again after the old companion has been put back.
    const TDocumentResult rd = r.Read(sim, 1, true, [&] {
        seen.push_back(r.Companion(1));
        throw std::runtime_error("cannot show");
    });
    EXPECT_FALSE(rd.ok);
    // In place while the new sets were shown, the old one when they returned.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], Sample());
    EXPECT_EQ(seen[1], before);
    EXPECT_EQ(r.Companion(1), before);
}

TEST_F(CompanionFiles, UnwritableCompanionIsAWarningAfterTheSimulationIsSafe)
{
    const QString sim = Path("b.cxp");
    // A folder at the companion path makes the companion write fail while the simulation itself
    // can still be written.
    ASSERT_TRUE(QDir().mkdir(Path("b.cxp.cxm"))); // a folder where the companion would go
    TSimulationDocument d;
    d.Companion(1) = Sample();
    d.SetDirty(1, true);
    const TDocumentResult w = d.Write(1, sim);
    ASSERT_TRUE(w.ok);
    EXPECT_FALSE(w.warning.isEmpty());
    // The simulation was written, so the dirty flag is cleared even though only a warning came
    // back for the companion.
    EXPECT_FALSE(d.Dirty(1));
    EXPECT_TRUE(QFileInfo(sim).isFile());
}

} // namespace
} // namespace cx
