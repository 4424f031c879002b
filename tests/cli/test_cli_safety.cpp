// chlorvex-cli on hostile inputs: FIFOs, damaged numbers, values outside the
// controls' ranges, non-UTF-8 names, standard output as the output file; and
// every set labelled by its own number.
#include "model/CXphys.h"
#include "cli/FileCommands.h"
#include "cli/ShowFile.h"
#include "settings/SimFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace cx;

namespace {

// Each test gets its own temporary directory, removed when the fixture is destroyed.
class CliSafety : public ::testing::Test {
protected:
    std::string P(const char* name) const { return (m_dir.path() + '/').toStdString() + name; }

    // The default photosynthesis file with a float of one set changed at
    // offset (from the start of that set).
    std::string PhysFile(const char* name, int set = 0, std::size_t offset = 0, float value = 0)
    {
        // The default file's bytes. The first set starts at byte 38 and each set takes 444 bytes,
        // so set 2 at kDayQ10m (80) is patched at 38 + 444 + 80 = 562. A set of 0 leaves the file
        // unchanged.
        TPcDay a, b;
        std::vector<std::uint8_t> bytes = SimFileBytes(a, b);
        if (set > 0)
            std::memcpy(bytes.data() + 38 + std::size_t(set - 1) * 444 + offset, &value, 4);
        const std::string path = P(name);
        // QFile closes, and so flushes, when it is destroyed on return, so the file is complete
        // before the caller reads it.
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }

    QTemporaryDir m_dir;
};

// Offsets within a photosynthesis set (each block: int32 length, record).
constexpr std::size_t kDayQ10m = 2 * 32 + 4 + 12; // TPcDay.FParams.Q10_m
constexpr std::size_t kDayVarsW = 3 * 32 + 4;     // TPcDay.FVars.W
constexpr std::size_t kDayLAI = 3 * 32 + 48 + 4;  // TPcDay.FLAI
constexpr std::size_t kInstLAI = 3 * 32 + 48 + 3 * 8 + 32 + 24 + 8 + 4; // TPcInst.FLAI

} // namespace

TEST_F(CliSafety, AFifoIsRefusedByEveryCommandWithoutWaiting)
{
    const std::string fifo = P("pipe.cxp");
    // A FIFO with no writer would block a plain open for reading, so a command that opened it
    // would hang the test rather than fail.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string message = "Not a valid Chlorvex file (" + fifo + " is a FIFO (named pipe))\n";
    for (const char* cmd : {"show", "eval", "optimize"}) {
        std::ostringstream out, err;
        const int rc = std::strcmp(cmd, "show") == 0 ? cli::ShowSimFile(fifo, true, out, err)
            : std::strcmp(cmd, "eval") == 0          ? cli::EvalFile(fifo, true, out, err)
                                                     : cli::OptimizeFile(fifo, {1, 2}, "", true, out, err);
        EXPECT_EQ(rc, 2) << cmd;
        EXPECT_EQ(err.str(), message) << cmd;
        EXPECT_EQ(out.str(), "") << cmd;
    }
}

TEST_F(CliSafety, ValuesOutsideTheControlsRangesAreRefusedBeforeComputing)
{
    struct Row {
        const char* file;
        int set;
        std::size_t offset;
        float value;
        const char* fault;
    } rows[] = {
        {"lai7.cxp", 1, kDayLAI, 1e7f, "Set 1: Leaf area index (TPcDay.FLAI) is 10000000, outside its limits: 0 to 10"},
        {"lai10.cxp", 2, kInstLAI, 3e10f,
         "Set 2: Leaf area index (TPcInst.FLAI) is 3.0000001e+10, outside its limits: 0 to 10"},
        {"q10.cxp", 2, kDayQ10m, 0.0f,
         "Set 2: Q10 of maintenance (TPcDay.FParams.Q10_m) is 0, outside its limits: 1 to 5"},
    };
    for (const Row& row : rows) {
        const std::string path = PhysFile(row.file, row.set, row.offset, row.value);
        const std::string message = "Invalid value in " + path + ", " + row.fault + "\n";
        std::ostringstream out, err, out2, err2;
        EXPECT_EQ(cli::EvalFile(path, false, out, err), 2) << row.file;
        EXPECT_EQ(err.str(), message);
        EXPECT_EQ(cli::OptimizeFile(path, {row.set}, P("never.cxp"), false, out2, err2), 2) << row.file;
        EXPECT_EQ(err2.str(), message);
        EXPECT_EQ(out.str() + out2.str(), "");
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(P("never.cxp"))));
}

TEST_F(CliSafety, NonFiniteValuesAreRefusedByEvalAndShownAsNullByShow)
{
    // A quiet NaN placed in set 2's W, a stored variable rather than a parameter.
    const std::string path = PhysFile("nan.cxp", 2, kDayVarsW, std::numeric_limits<float>::quiet_NaN());
    std::ostringstream out, err;
    EXPECT_EQ(cli::EvalFile(path, true, out, err), 2);
    EXPECT_EQ(err.str(), "Error opening file: " + path + " (Set 2: TPcDay.FVars.W is not a finite number (nan))\n");

    for (bool json : {true, false}) {
        std::ostringstream sout, serr;
        // show still succeeds and adds a note. JSON prints null in place of nan, which is not
        // valid JSON; the table prints nan as it is.
        ASSERT_EQ(cli::ShowSimFile(path, json, sout, serr), 0) << serr.str();
        EXPECT_EQ(serr.str(), json ? "Note: 1 stored value is not a finite number (shown as null)\n"
                                   : "Note: 1 stored value is not a finite number\n");
        if (json) {
            EXPECT_EQ(sout.str().find(": nan"), std::string::npos);
            EXPECT_NE(sout.str().find("\"W\": null"), std::string::npos);
        } else {
            EXPECT_NE(sout.str().find(" nan\n"), std::string::npos);
        }
    }
}

TEST_F(CliSafety, EverySetIsLabelledByItsOwnNumber)
{
    const std::string in = PhysFile("in.cxp");
    struct Row {
        std::vector<int> sets;
        bool json;
        std::vector<std::string> present, absent;
    } rows[] = {
        {{2}, false, {"Set 2"}, {"Set 1"}},
        {{2}, true, {"\"set\": 2"}, {"\"set\": 1"}},
        {{1}, true, {"\"set\": 1"}, {"\"set\": 2"}},
        {{2, 1}, false, {"Set 2", "Set 1"}, {}},
    };
    for (const Row& row : rows) {
        std::ostringstream out, err;
        ASSERT_EQ(cli::OptimizeFile(in, row.sets, "", row.json, out, err), 0) << err.str();
        for (const auto& s : row.present)
            EXPECT_NE(out.str().find(s), std::string::npos) << s << "\n" << out.str();
        for (const auto& s : row.absent)
            EXPECT_EQ(out.str().find(s), std::string::npos) << s << "\n" << out.str();
    }
    // In the order asked for.
    std::ostringstream out, err, show, serr;
    // Sets are reported in the order given, not in file order.
    ASSERT_EQ(cli::OptimizeFile(in, {2, 1}, "", false, out, err), 0);
    EXPECT_LT(out.str().find("Set 2"), out.str().find("Set 1"));
    ASSERT_EQ(cli::EvalFile(in, true, out, err), 0);
    EXPECT_NE(out.str().find("\"set\": 1"), std::string::npos);
    EXPECT_NE(out.str().find("\"set\": 2"), std::string::npos);
    ASSERT_EQ(cli::ShowSimFile(in, true, show, serr), 0);
    EXPECT_NE(show.str().find("\"set\": 2"), std::string::npos);
}

TEST_F(CliSafety, OutputToStandardOutputAndUnderNonUtf8Names)
{
    TPcDay a, b;
    const auto expected = SimFileBytes(a, b);
    std::ostringstream out, err;
    // new with "-" writes the file's bytes to standard output and nothing to standard error.
    ASSERT_EQ(cli::NewFile("photosynthesis", true, "-", out, err), 0) << err.str();
    EXPECT_EQ(out.str(), std::string(expected.begin(), expected.end()));
    EXPECT_EQ(err.str(), "");

    // optimize -o -: the file on standard output, the report on standard error.
    const std::string in = PhysFile("in.cxp");
    std::ostringstream fout, ferr;
    // With the file on standard output, the report moves to standard error. Sizes match and the
    // first 14 bytes equal the default file's.
    ASSERT_EQ(cli::OptimizeFile(in, {1}, "-", false, fout, ferr), 0);
    EXPECT_EQ(fout.str().size(), expected.size());
    EXPECT_EQ(fout.str().compare(0, 14, std::string(expected.begin(), expected.begin() + 14)), 0);
    EXPECT_NE(ferr.str().find("Set 1"), std::string::npos);

    // "café.cxp" in Latin-1 is written, found and read under its own bytes.
    const std::string latin1 = P("caf\xe9.cxp");
    std::ostringstream o2, e2;
    ASSERT_EQ(cli::NewFile("photosynthesis", true, latin1, o2, e2), 0) << e2.str();
    struct stat st;
    // stat under the same raw bytes shows the file was created under exactly that name.
    EXPECT_EQ(::stat(latin1.c_str(), &st), 0);
    EXPECT_EQ(cli::EvalFile(latin1, true, o2, e2), 0) << e2.str();
    ::unlink(latin1.c_str()); // QTemporaryDir cannot name it to remove it
}
