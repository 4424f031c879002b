// The companion file beside a simulation: set names and measurements as
// JSON, written with the simulation, read with it, and never a reason for the
// simulation not to open.
#include "document/Companion.h"
#include "document/SimulationDocument.h"
#include "model/CXphys.h"
#include "settings/SimFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace cx {
namespace {

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& b)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

TCompanion Sample()
{
    TCompanion c;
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
    s.points = {{0.1, 1.0 / 3.0, 0.2}, {1e-300, -2.5, std::nullopt}, {1234.5678901234567, 5e20, 0.01}};
    c.measurements.push_back(s);
    return c;
}

TEST(CompanionPath, ReplacesTheSimulationsExtension)
{
    EXPECT_EQ(CompanionPath("/home/ann/wheat.cxp"), "/home/ann/wheat.cxm");
    EXPECT_EQ(CompanionPath("/home/ann/my.run.cxe"), "/home/ann/my.run.cxm");
    EXPECT_EQ(CompanionPath("rel/noext"), "rel/noext.cxm");
}

TEST(CompanionJson, RoundTripsEveryFieldAndBit)
{
    const TCompanion c = Sample();
    TCompanion back;
    QString error;
    ASSERT_TRUE(CompanionFromJson(CompanionToJson(c), back, &error)) << error.toStdString();
    EXPECT_EQ(back, c);
    EXPECT_EQ(back.SetLabel(1), QStringLiteral("Wheat, \"high N\""));
    EXPECT_EQ(TCompanion{}.SetLabel(2), QStringLiteral("Set 2"));
}

TEST(CompanionJson, RefusesWhatIsNotACompanion)
{
    const char* bad[] = {
        "", "not json", "[1,2]", "{\"format\":\"other\"}",
        "{\"format\":\"chlorvex-companion\",\"version\":99}",
        "{\"format\":\"chlorvex-companion\",\"measurements\":[{\"page\":\"leaf\",\"set\":3,\"points\":[]}]}",
        "{\"format\":\"chlorvex-companion\",\"measurements\":[{\"page\":\"leaf\",\"set\":1,\"points\":[[1]]}]}",
        "{\"format\":\"chlorvex-companion\",\"measurements\":[{\"page\":\"leaf\",\"set\":1,\"points\":[[1,\"a\"]]}]}",
        "{\"format\":\"chlorvex-companion\",\"measurements\":[{\"page\":\"leaf\",\"set\":1,\"points\":[[1,2,-1]]}]}",
        "{\"format\":\"chlorvex-companion\",\"measurements\":[{\"page\":\"leaf\",\"set\":1,\"xScale\":0}]}",
    };
    for (const char* text : bad) {
        TCompanion c = Sample();
        QString error;
        EXPECT_FALSE(CompanionFromJson(QByteArray(text), c, &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
        EXPECT_EQ(c, Sample()) << text; // nothing half-read
    }
}

class CompanionFiles : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_tmp.filePath(name); }
    QTemporaryDir m_tmp;
};

TEST_F(CompanionFiles, SavedAndReadWithTheSimulationWhoseBytesStayTheSame)
{
    const QString plain = Path("plain.cxp");
    const QString named = Path("named.cxp");
    TSimulationDocument d;
    ASSERT_TRUE(d.Write(1, plain).ok);
    EXPECT_FALSE(QFileInfo::exists(Path("plain.cxm"))); // nothing to keep, no companion

    d.Companion(1) = Sample();
    const TDocumentResult w = d.Write(1, named);
    ASSERT_TRUE(w.ok);
    EXPECT_TRUE(w.warning.isEmpty());
    EXPECT_EQ(FileBytes(named), FileBytes(plain));
    ASSERT_TRUE(QFileInfo::exists(Path("named.cxm")));

    TSimulationDocument r;
    const TDocumentResult rd = r.Read(named, 1, true);
    ASSERT_TRUE(rd.ok);
    EXPECT_TRUE(rd.warning.isEmpty());
    EXPECT_EQ(r.Companion(1), Sample());
    EXPECT_TRUE(r.Companion(2).Empty());

    // New forgets it; emptied and saved again, the companion goes.
    r.NewSimulation(1, true);
    EXPECT_TRUE(r.Companion(1).Empty());
    d.Companion(1) = {};
    ASSERT_TRUE(d.Write(1, named).ok);
    EXPECT_FALSE(QFileInfo::exists(Path("named.cxm")));
}

TEST_F(CompanionFiles, DamagedCompanionOpensTheSimulationWithAWarning)
{
    const QString sim = Path("wheat.cxp");
    TSimulationDocument d;
    d.PcDay(1).SetLAI(2.5f);
    ASSERT_TRUE(d.Write(1, sim).ok);
    WriteBytes(Path("wheat.cxm"), "{\"format\":\"chlorvex-companion\",\"measurements\":[{");

    TSimulationDocument r;
    r.Companion(1).setNames[0] = QStringLiteral("old");
    const TDocumentResult rd = r.Read(sim, 1, true);
    ASSERT_TRUE(rd.ok);
    EXPECT_FALSE(rd.report);
    EXPECT_FALSE(rd.warning.isEmpty());
    EXPECT_TRUE(rd.warningInformative.contains(Path("wheat.cxm")));
    EXPECT_EQ(r.PcDay(1).GetLAI(), 2.5f);
    EXPECT_TRUE(r.Companion(1).Empty());

    // Saving without names or measurements leaves the damaged file for the user.
    ASSERT_TRUE(r.Write(1, sim).ok);
    EXPECT_TRUE(QFileInfo::exists(Path("wheat.cxm")));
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
    EXPECT_FALSE(r.Read(Path("missing.cxp"), 1, true).ok);
    EXPECT_EQ(r.Companion(1), before);
    std::vector<TCompanion> seen;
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
    ASSERT_TRUE(QDir().mkdir(Path("b.cxm"))); // a folder where the companion would go
    TSimulationDocument d;
    d.Companion(1) = Sample();
    d.SetDirty(1, true);
    const TDocumentResult w = d.Write(1, sim);
    ASSERT_TRUE(w.ok);
    EXPECT_FALSE(w.warning.isEmpty());
    EXPECT_FALSE(d.Dirty(1));
    EXPECT_TRUE(QFileInfo(sim).isFile());
}

} // namespace
} // namespace cx
