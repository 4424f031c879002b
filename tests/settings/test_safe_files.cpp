// Saving and reading where users' machines are hostile: links, FIFOs,
// devices and folders in a file's place, read-only files, full disks, long
// and non-UTF-8 names, oversized and damaged simulation files.
#include "settings/AtomicFile.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "model/CXstream.h"
#include "settings/SimFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <dirent.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cx;

namespace {

class SafeFiles : public ::testing::Test {
protected:
    void TearDown() override
    {
        // An immutable file or folder cannot be removed with the temporary folder.
        for (const QByteArray& p : m_immutable)
            Run("chattr -i '" + p + "' 2>/dev/null");
        for (const QByteArray& p : m_locked)
            ::chmod(p.constData(), 0755);
    }

    QByteArray P(const char* name) const { return QFile::encodeName(m_dir.path()) + '/' + name; }

    static QByteArray Read(const QByteArray& path)
    {
        QFile f(QFile::decodeName(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static void Put(const QByteArray& path, const QByteArray& data)
    {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path.constData();
        ASSERT_EQ(::write(fd, data.constData(), size_t(data.size())), data.size());
        ::close(fd);
    }
    static int Run(const QByteArray& cmd) { return std::system(cmd.constData()); }

    // Makes path something the current user cannot write: mode 0444 (0555 for
    // a folder) for an ordinary user; for root, whom modes do not stop, the
    // immutable attribute. False when neither works here.
    bool MakeUnwritable(const QByteArray& path, bool folder)
    {
        if (::geteuid() != 0) {
            m_locked << path;
            return ::chmod(path.constData(), folder ? 0555 : 0444) == 0;
        }
        if (Run("chattr +i '" + path + "' 2>/dev/null") != 0)
            return false;
        m_immutable << path;
        return true;
    }

    // The files left in the folder: no temporary file may stay behind.
    QStringList Entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name);
    }

    QTemporaryDir m_dir;
    QList<QByteArray> m_immutable;
    QList<QByteArray> m_locked; // given back their modes so that they can be removed
};

} // namespace

TEST_F(SafeFiles, SavingThroughSymbolicLinksReplacesTheTargetAndKeepsTheLink)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("real"));
    struct Row {
        const char* what;
        const char* link;   // the path saved to
        const char* target; // what the link points at (as stored in the link)
        const char* file;   // the file that must receive the bytes
    } rows[] = {
        {"absolute link", "abs.cxp", nullptr, "real/a.cxp"},
        {"relative link", "rel.cxp", "real/r.cxp", "real/r.cxp"},
        {"link to a link", "chain.cxp", "rel2.cxp", "real/c.cxp"},
        {"link to nothing yet", "dangling.cxp", "real/new.cxp", "real/new.cxp"},
    };
    Put(P("real/a.cxp"), "old");
    Put(P("real/r.cxp"), "old");
    Put(P("real/c.cxp"), "old");
    ASSERT_EQ(::symlink(P("real/a.cxp").constData(), P("abs.cxp").constData()), 0);
    ASSERT_EQ(::symlink("real/r.cxp", P("rel.cxp").constData()), 0);
    ASSERT_EQ(::symlink("real/c.cxp", P("rel2.cxp").constData()), 0);
    ASSERT_EQ(::symlink("rel2.cxp", P("chain.cxp").constData()), 0);
    ASSERT_EQ(::symlink("real/new.cxp", P("dangling.cxp").constData()), 0);
    for (const Row& row : rows) {
        QString why;
        ASSERT_TRUE(WriteFileAtomically(P(row.link), "new", &why)) << row.what << ": " << why.toStdString();
        struct stat st;
        ASSERT_EQ(::lstat(P(row.link).constData(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << row.what << ": the link was replaced by a file";
        EXPECT_EQ(Read(P(row.file)), "new") << row.what;
    }
    // Temporary files went to the target's folder and were renamed away.
    EXPECT_EQ(QDir(m_dir.path() + "/real").entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_F(SafeFiles, SpecialFilesAndFoldersAreRefusedNotReplaced)
{
    ASSERT_EQ(::mkfifo(P("fifo.cxp").constData(), 0644), 0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.cxp"));
    ASSERT_EQ(::symlink(P("fifo.cxp").constData(), P("tofifo.cxp").constData()), 0);
    struct Row {
        QByteArray path;
        const char* kind;
    } rows[] = {
        {P("fifo.cxp"), "is a FIFO (named pipe)"},
        {P("tofifo.cxp"), "is a FIFO (named pipe)"},
        {P("folder.cxp"), "is a folder"},
        {"/dev/null", "is a device"},
    };
    for (const Row& row : rows) {
        QString why;
        EXPECT_FALSE(WriteFileAtomically(row.path, "x", &why)) << row.path.constData();
        EXPECT_EQ(why, QFile::decodeName(row.path) + " " + row.kind);
    }
    struct stat st;
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(::lstat(P("fifo.cxp").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat(P("tofifo.cxp").constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Entries(), (QStringList{"fifo.cxp", "folder.cxp", "tofifo.cxp"}));
}

TEST_F(SafeFiles, ReadOnlyFilesAreRefusedAndReplacedFilesKeepModeAndOwner)
{
    Put(P("ro.cxp"), "old");
    if (!MakeUnwritable(P("ro.cxp"), false))
        GTEST_SKIP() << "cannot make a file unwritable for this user here (chattr +i failed)";
    QString why;
    EXPECT_FALSE(WriteFileAtomically(P("ro.cxp"), "new", &why));
    EXPECT_EQ(why, QFile::decodeName(P("ro.cxp")) + " is read-only");
    EXPECT_EQ(Read(P("ro.cxp")), "old");
    EXPECT_EQ(CannotReplace(P("ro.cxp")), why);

    // A file in a folder that cannot be written is refused with the reason.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("locked"));
    Put(P("locked/f.cxp"), "old");
    ::chmod(P("locked/f.cxp").constData(), 0666);
    if (MakeUnwritable(P("locked"), true)) {
        EXPECT_FALSE(WriteFileAtomically(P("locked/f.cxp"), "new", &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_FALSE(CannotReplace(P("locked/g.cxp")).isEmpty());
        EXPECT_EQ(Read(P("locked/f.cxp")), "old");
    }

    // Mode, and owner and group where the system allows (root may give them).
    Put(P("shared.cxp"), "old");
    ASSERT_EQ(::chmod(P("shared.cxp").constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(P("shared.cxp").constData(), 65534, 65534), 0);
    }
    ASSERT_TRUE(WriteFileAtomically(P("shared.cxp"), "new", &why)) << why.toStdString();
    struct stat st;
    ASSERT_EQ(::stat(P("shared.cxp").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
    EXPECT_EQ(Read(P("shared.cxp")), "new");
}

TEST_F(SafeFiles, FailuresCarryTheSystemsReasonAndLeaveTheOldFile)
{
    Put(P("full.cxp"), "old");
    // A file-size limit stands in for a full disk: the child process writes
    // under the limit and reports what it was told.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        QString why;
        const bool ok = WriteFileAtomically(P("full.cxp"), QByteArray(4000, 'x'), &why);
        _exit(ok ? 1 : why == QString::fromLocal8Bit(std::strerror(EFBIG)) ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save succeeded; 2: another reason";
    EXPECT_EQ(Read(P("full.cxp")), "old");

    const QByteArray tooLong = P("") + QByteArray(300, 'n') + ".cxp";
    struct Row {
        QByteArray path;
        int err;
    } rows[] = {
        {P("no/such/folder/x.cxp"), ENOENT},
        {tooLong, ENAMETOOLONG},
    };
    for (const Row& row : rows) {
        QString why;
        EXPECT_FALSE(WriteFileAtomically(row.path, "x", &why));
        EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(row.err)));
    }
    EXPECT_EQ(Entries(), QStringList{"full.cxp"});
}

TEST_F(SafeFiles, LongAndNonUtf8NamesAreSavedAndReadUnderTheirOwnBytes)
{
    TPcDay p1, p2, q1, q2;
    p2.SetLAI(7);
    for (int len : {200, 248, 251, 255}) {
        const QByteArray name = QByteArray(len - 4, 'L') + ".cxp";
        const TNativePath path{P("") + name};
        ASSERT_NO_THROW(WriteSimSets(path, p1, p2)) << len;
        EXPECT_EQ(CheckSimFile(path), kModelPhys) << len;
    }
    // "café.cxp" in Latin-1: one byte 0xE9, not valid UTF-8.
    const TNativePath latin1{P("caf\xe9.cxp")};
    ASSERT_NO_THROW(WriteSimSets(latin1, p1, p2));
    struct stat st;
    EXPECT_EQ(::stat(latin1.bytes.constData(), &st), 0) << "written under another name";
    EXPECT_EQ(CheckSimFile(latin1), kModelPhys);
    ASSERT_EQ(ReadSimSets(latin1, q1, q2).status, TSimRead::Ok);
    EXPECT_EQ(q2.GetLAI(), 7.0f);
    // Four long names and café, and no temporary file left (counted by bytes:
    // a listing through QString would merge names it cannot decode).
    int count = 0;
    if (DIR* d = ::opendir(P("").constData())) {
        while (const dirent* e = ::readdir(d))
            count += std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0;
        ::closedir(d);
    }
    EXPECT_EQ(count, 5);
    ::unlink(latin1.bytes.constData()); // QTemporaryDir cannot name it to remove it
}

namespace {

std::vector<std::uint8_t> DefaultPhysFile()
{
    TPcDay a, b;
    return SimFileBytes(a, b);
}

std::vector<std::uint8_t> DefaultEnergyFile()
{
    TCX_Energy a, b;
    return SimFileBytes(a, b);
}

// Offsets in a file: the 38-byte header, then the blocks of each set.
constexpr std::size_t kHeader = 38;
constexpr std::size_t kPhysSet = 444;
constexpr std::size_t kEnergySet = 345;

template <typename V>
void PokeAt(std::vector<std::uint8_t>& bytes, std::size_t offset, V v)
{
    std::memcpy(bytes.data() + offset, &v, sizeof v);
}

} // namespace

TEST_F(SafeFiles, ReadingRefusesSpecialOversizedAndDamagedFilesAndChangesNothing)
{
    ASSERT_EQ(::mkfifo(P("fifo.cxp").constData(), 0644), 0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("dir.cxp"));
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& b, qint64 sparseTo = 0) {
        Put(P(name), QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())));
        if (sparseTo > 0) {
            ASSERT_EQ(::truncate(P(name).constData(), sparseTo), 0);
        }
    };
    const std::vector<std::uint8_t> phys = DefaultPhysFile(), energy = DefaultEnergyFile();
    write("zeros.cxp", {}, 4 << 20);         // a sparse file of zeros
    write("padded.cxp", phys, 4 << 20);      // a valid file followed by megabytes of zeros
    auto extra = phys;
    extra.push_back(0);
    write("extra.cxp", extra);               // one byte after the last block
    auto nan = phys;
    PokeAt(nan, kHeader + kPhysSet + 3 * 32 + 4, std::numeric_limits<float>::quiet_NaN()); // Set 2 result W
    write("nan.cxp", nan);
    auto inf = phys;
    // Set 1, TPleaf.FParams.Pm_ref[C4]: blocks 1-12 of the set take 272 bytes,
    // then the record's length and offset 44 in the record.
    PokeAt(inf, kHeader + 272 + 4 + 44, std::numeric_limits<float>::infinity());
    write("inf.cxp", inf);
    auto feb29 = energy;
    PokeAt(feb29, kHeader + kEnergySet + 40 + 4 + 56, std::uint16_t(29)); // Set 2 day
    PokeAt(feb29, kHeader + kEnergySet + 40 + 4 + 58, std::uint16_t(2));  // and month
    write("feb29.cxe", feb29);

    struct Row {
        const char* name;
        int check;       // CheckSimFile's code
        TSimRead status; // ReadSimSets's outcome (as photosynthesis, or energy for .cxe)
        QString reason;  // the reason given, empty for none
    } rows[] = {
        {"fifo.cxp", 0, TSimRead::NotChlorvex, P("fifo.cxp") + " is a FIFO (named pipe)"},
        {"dir.cxp", 0, TSimRead::NotChlorvex, P("dir.cxp") + " is a folder"},
        {"zeros.cxp", 0, TSimRead::NotChlorvex, ""},
        {"padded.cxp", 0, TSimRead::ReadError, "The file is larger than a simulation file can be"},
        {"extra.cxp", 1, TSimRead::ReadError, "1 bytes follow the last block"},
        {"nan.cxp", 1, TSimRead::ReadError, "Set 2: TPcDay.FVars.W is not a finite number (nan)"},
        {"inf.cxp", 1, TSimRead::ReadError,
         "Set 1: Pmx at reference conditions (TPleaf.FParams.Pm_ref[C4]) is not a finite number (inf)"},
        {"feb29.cxe", 2, TSimRead::ReadError,
         "Set 2: Date (FEnv_d.dy, mn) is 29 February, outside its limits: a date of 2009, the model's year"},
    };
    for (const Row& row : rows) {
        const TNativePath path{P(row.name)};
        EXPECT_EQ(CheckSimFile(path), row.check) << row.name;
        TPcDay p1, p2;
        TCX_Energy e1, e2;
        p1.SetLAI(3);
        e1.SetPrescribe_RH(!e1.GetPrescribe_RH());
        const auto before = SimFileBytes(p1, p2);
        const auto beforeE = SimFileBytes(e1, e2);
        const bool energyFile = QByteArray(row.name).endsWith(".cxe");
        const TSimReadResult r = energyFile ? ReadSimSets(path, e1, e2) : ReadSimSets(path, p1, p2);
        EXPECT_EQ(r.status, row.status) << row.name;
        if (!row.reason.isEmpty() || row.status == TSimRead::NotChlorvex) {
            EXPECT_EQ(r.reason, row.reason) << row.name;
        }
        // All or nothing: a refused file changes neither set.
        EXPECT_EQ(SimFileBytes(p1, p2), before) << row.name;
        EXPECT_EQ(SimFileBytes(e1, e2), beforeE) << row.name;
    }
    QString why;
    EXPECT_EQ(CheckSimFile(TNativePath{P("padded.cxp")}, &why), 0);
    EXPECT_EQ(why, "The file is larger than a simulation file can be");
    EXPECT_EQ(CheckSimFile(QString("/dev/zero"), &why), 0);
    EXPECT_EQ(why, "/dev/zero is a device");
}
