// The companion on disk: one per simulation (the two models' simulations of
// one name each keep their own), the shared companions of earlier versions,
// the safe writer's guarantees (links, FIFOs, devices, short writes, owner),
// names a simulation may not have, companions that cannot be read, and
// companions changed by another program.
#include "document/Companion.h"
#include "document/SimulationDocument.h"
#include "settings/AtomicFile.h"
#include "settings/CXfolders.h"

#include "FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utime.h>

namespace cx {
namespace {

using test::FileBytes;
using test::WriteBytes;

// Point i has x = i and y = 0.5 i, with an SD of 0.25 on odd i and none on even i; n = 3 gives (0,
// 0), (1, 0.5, 0.25) and (2, 1).
TMeasurementSeries Series(const QString& page, int n, int set = 1)
{
    TMeasurementSeries s;
    s.page = page;
    s.variable = QStringLiteral("y");
    s.set = set;
    s.source = QStringLiteral("field.csv");
    for (int i = 0; i < n; ++i)
        s.points.push_back({double(i), 0.5 * i, i % 2 ? std::optional<double>(0.25) : std::nullopt});
    return s;
}

// A measurement series is added only when a page is given, so Named(a, b) holds names alone.
TCompanion Named(const QString& a, const QString& b, const QString& page = {}, int points = 0)
{
    TCompanion c;
    c.setNames = {a, b};
    if (!page.isEmpty())
        c.measurements.push_back(Series(page, points));
    return c;
}

// Sets a file's modification time to now + seconds.
void Touch(const QString& path, int seconds)
{
    const time_t t = ::time(nullptr) + seconds;
    // The access and modification times are both set to the same moment.
    struct utimbuf u{t, t};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &u), 0) << path.toStdString();
}

class CompanionDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // HOME points into the temporary folder, so user defaults and anything else under the home
        // folder are written there. TearDown puts the old value back.
        ASSERT_TRUE(m_tmp.isValid());
        m_savedHome = qgetenv("HOME");
        qputenv("HOME", m_tmp.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("HOME", m_savedHome); }
    QString Path(const QString& name) const { return m_tmp.filePath(name); }
    QTemporaryDir m_tmp;
    QByteArray m_savedHome;
};

// ------------------------------------------------ one companion per simulation

TEST_F(CompanionDisk, TwoModelsOfOneNameKeepTheirOwnNamesAndMeasurements)
{
    // Both simulations share the base name crop, so one shared companion name would collide.
    const QString cxp = Path("crop.cxp"), cxe = Path("crop.cxe");
    const TCompanion phys = Named("Wheat", "Maize", "leaf", 50);
    const TCompanion energy = Named("Sunny", "Cloudy", "energy-inst", 7);
    TSimulationDocument d;
    d.Companion(1) = phys;
    d.Companion(2) = energy;
    ASSERT_TRUE(d.Write(1, cxp).ok);
    ASSERT_TRUE(d.Write(2, cxe).ok);
    EXPECT_TRUE(QFileInfo::exists(Path("crop.cxp.cxm")));
    EXPECT_TRUE(QFileInfo::exists(Path("crop.cxe.cxm")));
    // No shared crop.cxm is written; each model writes its own.
    EXPECT_FALSE(QFileInfo::exists(Path("crop.cxm")));

    TSimulationDocument r;
    ASSERT_TRUE(r.Read(cxp, 1, true).ok);
    ASSERT_TRUE(r.Read(cxe, 2, true).ok);
    EXPECT_EQ(r.Companion(1), phys);
    EXPECT_EQ(r.Companion(2), energy);

    // The energy simulation saved with nothing to keep leaves the other's alone.
    r.Companion(2) = {};
    // Clearing the energy companion and saving removes only crop.cxe.cxm. The photosynthesis
    // companion is then read again to show it is untouched.
    ASSERT_TRUE(r.Write(2, cxe).ok);
    EXPECT_FALSE(QFileInfo::exists(Path("crop.cxe.cxm")));
    TSimulationDocument again;
    ASSERT_TRUE(again.Read(cxp, 1, true).ok);
    EXPECT_EQ(again.Companion(1), phys);
}

TEST_F(CompanionDisk, RestoringOneModelsDefaultsKeepsTheOthersDefaultCompanion)
{
    TSimulationDocument d;
    d.Companion(1) = Named("Default wheat", "");
    d.Companion(2) = Named("Default sun", "");
    // Both models' user defaults are written with their companions under the temporary home, and
    // only the energy one is removed afterwards.
    ASSERT_TRUE(d.WriteUserDefault(1).ok);
    ASSERT_TRUE(d.WriteUserDefault(2).ok);
    d.RemoveUserDefault(2);
    TSimulationDocument r;
    ASSERT_TRUE(r.ReadUserDefault(1, 1, true).ok);
    EXPECT_EQ(r.Companion(1).setNames[0], QStringLiteral("Default wheat"));
    // The energy default's companion is gone with its default, while the photosynthesis default
    // still reads its own names.
    EXPECT_FALSE(QFileInfo::exists(GetDefaultFolder(false) + QStringLiteral("default.cxe.cxm")));
}

// A shared companion of earlier versions (crop.cxm) is read once, by the
// simulation of the model it describes, and what it holds for the other
// model survives that simulation's save.
TEST_F(CompanionDisk, SharedCompanionOfEarlierVersionsGoesToTheModelItDescribes)
{
    TCompanion mixed = Named("Wheat", "Maize", "leaf", 3);
    // The shared file in this row holds measurements of both models, so it must be split between
    // them.
    mixed.measurements.push_back(Series(QStringLiteral("energy-inst"), 4));
    struct Row {
        const char* name;
        TCompanion legacy;
        bool withCxe;       // an energy simulation of that name exists
        int cxeAge;         // seconds the energy file is older than the companion (negative: newer)
        TCompanion phys;    // what the photosynthesis simulation reads
        TCompanion energy;  // what the energy simulation reads
        bool legacyGoes;    // removed once the photosynthesis simulation is saved
    } rows[] = {
        {"phys measurements", Named("A", "B", "leaf", 2), true, 0, Named("A", "B", "leaf", 2), {}, true},
        {"energy measurements", Named("A", "B", "energy-inst", 2), true, 0, {},
         Named("A", "B", "energy-inst", 2), false},
        {"names, photosynthesis only", Named("A", "B"), false, 0, Named("A", "B"), {}, true},
        {"names, energy saved later", Named("A", "B"), true, -100, Named("A", "B"), {}, true},
        {"names, energy saved with them", Named("A", "B"), true, 0, {}, Named("A", "B"), false},
        {"both models' measurements", mixed, true, 0, [&] {
             TCompanion c = Named("Wheat", "Maize", "leaf", 3);
             c.setNames = {};
             return c;
         }(),
         [&] {
             TCompanion c = Named("", "", "energy-inst", 4);
             c.setNames = {QStringLiteral("Wheat"), QStringLiteral("Maize")};
             return c;
         }(),
         false},
    };
    // Each row gets its own folder, so a shared file left by one row cannot reach the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const QString cxp = dir.filePath("crop.cxp"), cxe = dir.filePath("crop.cxe"), old = dir.filePath("crop.cxm");
        TSimulationDocument w;
        // The simulations are written with empty companions first, and the shared file after them.
        ASSERT_TRUE(w.Write(1, cxp).ok);
        if (row.withCxe) {
            ASSERT_TRUE(w.Write(2, cxe).ok);
        }
        WriteBytes(old, CompanionToJson(row.legacy));
        // The photosynthesis file was saved a minute before its companion; the
        // energy file as the row says.
        Touch(cxp, -60);
        Touch(old, 0);
        if (row.withCxe)
            Touch(cxe, -row.cxeAge);

        TSimulationDocument r;
        ASSERT_TRUE(r.Read(cxp, 1, true).ok);
        EXPECT_EQ(r.Companion(1), row.phys);
        if (row.withCxe) {
            ASSERT_TRUE(r.Read(cxe, 2, true).ok);
            EXPECT_EQ(r.Companion(2), row.energy);
        }
        // The photosynthesis simulation saved: its part moves to its own file.
        ASSERT_TRUE(r.Write(1, cxp).warning.isEmpty());
        EXPECT_EQ(QFileInfo::exists(dir.filePath("crop.cxp.cxm")), !row.phys.Empty());
        // The shared file is removed only in the rows whose contents went entirely to
        // photosynthesis. Otherwise it stays for the energy simulation.
        EXPECT_EQ(QFileInfo::exists(old), !row.legacyGoes);
        if (row.withCxe) {
            TSimulationDocument e;
            ASSERT_TRUE(e.Read(cxe, 2, true).ok);
            EXPECT_EQ(e.Companion(2), row.energy); // nothing of the energy simulation's was lost
        }
        TSimulationDocument p;
        ASSERT_TRUE(p.Read(cxp, 1, true).ok);
        EXPECT_EQ(p.Companion(1), row.phys); // read again from its own file, not twice
    }
}

// ------------------------------------------------ names a simulation must not have

TEST_F(CompanionDisk, ASimulationAlreadyNamedCxmIsNeverItsOwnCompanion)
{
    // The check ignores case, and a name that is itself a companion of another simulation also
    // counts.
    for (const char* name : {"run.cxm", "RUN.CXM", "crop.cxp.cxm"})
        EXPECT_TRUE(IsCompanionName(Path(name))) << name;
    EXPECT_FALSE(IsCompanionName(Path("crop.cxp")));

    // Such a file from before opens and saves without being written over.
    const QString sim = Path("run.cxm");
    TSimulationDocument d;
    ASSERT_TRUE(d.Write(1, sim).ok);
    const QByteArray bytes = FileBytes(sim);
    TSimulationDocument r;
    const TDocumentResult opened = r.Read(sim, 1, true);
    ASSERT_TRUE(opened.ok);
    EXPECT_TRUE(opened.warning.isEmpty()) << opened.warningInformative.toStdString();
    r.Companion(1) = Named("Wheat", "");
    ASSERT_TRUE(r.Write(1, sim).warning.isEmpty());
    // The simulation file keeps its bytes, and the names go to run.cxm.cxm instead of over the
    // file itself.
    EXPECT_EQ(FileBytes(sim), bytes);
    EXPECT_TRUE(QFileInfo::exists(Path("run.cxm.cxm")));
}

// ------------------------------------------------ companions that cannot be read

TEST_F(CompanionDisk, ACompanionThatCannotBeReadIsKeptUnlessReplaced)
{
    // Three companions that cannot be read. Only the one with a higher version number is reported
    // as newer.
    const struct {
        const char* name;
        QByteArray bytes;
        bool newer;
    } rows[] = {
        {"a point with SD 0",
         R"({"format":"chlorvex-companion","version":1,"measurements":[{"page":"leaf","set":1,"points":[[1,2,0]]}]})",
         false},
        {"a newer version", R"({"format":"chlorvex-companion","version":2,"sets":[{"set":1,"name":"kept"}]})", true},
        {"cut short", R"({"format":"chlorvex-companion","version":1,"sets":[{"set":1,"na)", false},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString sim = Path(QStringLiteral("u%1.cxp").arg(++n));
        TSimulationDocument d;
        ASSERT_TRUE(d.Write(1, sim).ok);
        // The unreadable companion is written after the simulation, at the simulation's own
        // companion path.
        WriteBytes(CompanionPath(sim), row.bytes);

        TSimulationDocument r;
        const TDocumentResult opened = r.Read(sim, 1, true);
        ASSERT_TRUE(opened.ok);
        EXPECT_TRUE(opened.warning.contains(QStringLiteral("opens without them")));
        bool newer = false;
        // The message is checked by the file's native path, and newer tells a later version apart
        // from damage.
        EXPECT_FALSE(UnreadableCompanion(NativePath(sim), &newer).isEmpty());
        EXPECT_EQ(newer, row.newer);

        // Saved with nothing to keep, or with names: the file stays.
        EXPECT_TRUE(r.Write(1, sim).warning.isEmpty());
        EXPECT_EQ(FileBytes(CompanionPath(sim)), row.bytes);
        r.Companion(1) = Named("Wheat", "");
        const TDocumentResult kept = r.Write(1, sim);
        ASSERT_TRUE(kept.ok);
        // Writing names would destroy the unreadable file, so it is kept and a warning says so.
        EXPECT_FALSE(kept.warning.isEmpty());
        EXPECT_EQ(FileBytes(CompanionPath(sim)), row.bytes);
        // Replaced when the user agrees.
        const TDocumentResult replaced = r.Write(1, sim, true);
        EXPECT_TRUE(replaced.warning.isEmpty());
        TCompanion back;
        ASSERT_TRUE(CompanionFromJson(FileBytes(CompanionPath(sim)), back));
        EXPECT_EQ(back, r.Companion(1));
    }
}

// ------------------------------------------------ changed by another program

TEST_F(CompanionDisk, ACompanionChangedOnDiskCountsAsAChangedSimulation)
{
    const QString sim = Path("crop.cxp");
    TSimulationDocument d;
    d.Companion(1) = Named("Wheat", "", "leaf", 3);
    ASSERT_TRUE(d.Write(1, sim).ok);
    EXPECT_FALSE(d.ChangedOnDisk(1));
    // The bytes just written are the baseline each row restores before its change.
    const QByteArray ours = FileBytes(CompanionPath(sim));

    const struct {
        const char* name;
        std::function<void()> change;
        bool changed;
    } rows[] = {
        {"50 points added", [&] { WriteBytes(CompanionPath(sim), CompanionToJson(Named("Wheat", "", "leaf", 53))); },
         true},
        {"the same bytes written again", [&] { WriteBytes(CompanionPath(sim), ours); }, false},
        {"removed", [&] { QFile::remove(CompanionPath(sim)); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from the saved bytes, so the rows do not depend on each other.
        WriteBytes(CompanionPath(sim), ours);
        row.change();
        // Only new content counts as a change: the same bytes written again do not, nor does a
        // removed companion.
        EXPECT_EQ(d.ChangedOnDisk(1), row.changed);
        // The changed path names the companion when it changed, and is empty otherwise.
        EXPECT_EQ(d.ChangedOnDiskPath(1), row.changed ? CompanionPath(sim) : QString());
    }

    // Without a companion, one that appears counts; a save takes the new state.
    const QString plain = Path("plain.cxp");
    TSimulationDocument p;
    ASSERT_TRUE(p.Write(1, plain).ok);
    EXPECT_FALSE(p.ChangedOnDisk(1));
    WriteBytes(CompanionPath(plain), ours);
    // A simulation saved without a companion counts one that appears later as a change.
    EXPECT_TRUE(p.ChangedOnDisk(1));
    p.Companion(1) = Named("Mine", "");
    ASSERT_TRUE(p.Write(1, plain).ok);
    // After a save the state on disk is the new baseline again.
    EXPECT_FALSE(p.ChangedOnDisk(1));
}

// ------------------------------------------------ the safe writer

bool IsRoot() { return ::geteuid() == 0; }

TEST_F(CompanionDisk, WhatIsNotARegularFileIsNeverReplaced)
{
    const QString fifo = Path("pipe"), folder = Path("folder");
    // The FIFO and folder made here serve as targets for the link rows.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    QString device;
    if (IsRoot()) {
        // Creating a device node needs root, so without it the device row is skipped and device
        // stays empty.
        device = Path("null");
        ASSERT_EQ(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    struct Row {
        const char* name;
        std::function<void(const QString& companion)> make;
        QString kept; // what must still be what it was
        // The file type that must still be found after the write, at the link target for the link
        // rows or at the companion path otherwise.
        mode_t type;
    } rows[] = {
        {"a FIFO", [&](const QString& c) { ASSERT_EQ(::mkfifo(QFile::encodeName(c).constData(), 0644), 0); }, {},
         S_IFIFO},
        {"a link to a FIFO", [&](const QString& c) { ASSERT_TRUE(QFile::link(fifo, c)); }, fifo, S_IFIFO},
        {"a folder", [&](const QString& c) { ASSERT_TRUE(QDir().mkdir(c)); }, {}, S_IFDIR},
        {"a link to a folder", [&](const QString& c) { ASSERT_TRUE(QFile::link(folder, c)); }, folder, S_IFDIR},
        {"a link to a device", [&](const QString& c) {
             if (!device.isEmpty()) {
                 ASSERT_TRUE(QFile::link(device, c));
             }
         },
         device, S_IFCHR},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.type == S_IFCHR && device.isEmpty())
            continue; // a device node needs root
        const QString sim = Path(QStringLiteral("s%1.cxp").arg(++n));
        const QString companion = CompanionPath(sim);
        // The odd file is made at the companion path before the write, so the writer finds it in
        // place.
        row.make(companion);
        TSimulationDocument d;
        d.Companion(1) = Named("Wheat", "Maize", "leaf", 5);
        const TDocumentResult r = d.Write(1, sim);
        ASSERT_TRUE(r.ok); // the simulation is safe
        EXPECT_FALSE(r.warning.isEmpty());
        EXPECT_TRUE(r.warningInformative.contains(companion)) << r.warningInformative.toStdString();
        struct stat st;
        // For a link the target is checked, since the link itself is not what must keep its type.
        const QString what = row.kept.isEmpty() ? companion : row.kept;
        ASSERT_EQ(::stat(QFile::encodeName(what).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, row.type);
        // And the document never blocks on it when it checks for changes.
        EXPECT_FALSE(d.ChangedOnDisk(1));
    }
}

TEST_F(CompanionDisk, ALinkToACompanionIsWrittenThroughAndStays)
{
    ASSERT_TRUE(QDir().mkdir(Path("store")));
    const QString target = Path("store/real.cxm"), sim = Path("crop.cxp");
    WriteBytes(target, CompanionToJson(Named("old", "")));
    // The companion path is a symbolic link to a file kept in another folder.
    ASSERT_TRUE(QFile::link(target, CompanionPath(sim)));
    TSimulationDocument d;
    d.Companion(1) = Named("new", "", "leaf", 3);
    const TDocumentResult r = d.Write(1, sim);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.warning.isEmpty()) << r.warningInformative.toStdString();
    // The link stays a link and its target holds the new companion, so writing goes through the
    // link instead of replacing it.
    EXPECT_TRUE(QFileInfo(CompanionPath(sim)).isSymLink());
    TCompanion back;
    ASSERT_TRUE(CompanionFromJson(FileBytes(target), back));
    EXPECT_EQ(back, d.Companion(1));
}

TEST_F(CompanionDisk, AShortWriteKeepsTheOldCompanionAndSaysSo)
{
    const QString sim = Path("crop.cxp");
    TSimulationDocument d;
    d.Companion(1) = Named("Wheat", "Maize");
    ASSERT_TRUE(d.Write(1, sim).ok);
    const QByteArray before = FileBytes(CompanionPath(sim));
    ASSERT_FALSE(before.isEmpty());

    // A file-size limit below the new companion's size: the write comes up short.
    d.Companion(1) = Named("Wheat", "Maize", "leaf", 400);
    ASSERT_GT(CompanionToJson(d.Companion(1)).size(), 8192);
    // SIGXFSZ is ignored so that going past the size limit makes the write fail instead of ending
    // the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered, to 8192 bytes, below the new companion's size checked just
    // above.
    small.rlim_cur = 8192;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool written = WriteCompanion(CompanionPath(sim), d.Companion(1), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    // Only the simulation and its companion remain in the folder, counting hidden files as well,
    // so no temporary file is left beside them.
    EXPECT_EQ(FileBytes(CompanionPath(sim)), before);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(CompanionDisk, AReplacedCompanionKeepsItsModeOwnerAndGroup)
{
    const QString sim = Path("crop.cxp");
    TSimulationDocument d;
    d.Companion(1) = Named("Wheat", "");
    ASSERT_TRUE(d.Write(1, sim).ok);
    const QByteArray c = QFile::encodeName(CompanionPath(sim));
    // A mode other than the default is set, and it must survive the replace.
    ASSERT_EQ(::chmod(c.constData(), 0640), 0);
    const bool root = IsRoot();
    if (root) {
        ASSERT_EQ(::chown(c.constData(), 65534, 65534), 0); // nobody:nogroup
    }
    d.Companion(1) = Named("Maize", "", "leaf", 2);
    ASSERT_TRUE(d.Write(1, sim).warning.isEmpty());
    struct stat st;
    ASSERT_EQ(::stat(c.constData(), &st), 0);
    // The mask 07777 also compares the set-id and sticky bits, not only the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
}

} // namespace
} // namespace cx
