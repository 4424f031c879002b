// The simulation document without a window: new, write, read, the per-user
// defaults and the changed-on-disk check, with HOME in a temporary folder so
// the per-user folder is the test's own.
#include "model/CXenergy.h"
#include "settings/CXfolders.h"
#include "model/CXnumeric.h"
#include "model/CXphys.h"
#include "settings/SimFile.h"
#include "document/SimulationDocument.h"

#include "FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace cx {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::FileBytes;
using test::WriteBytes;

// Wraps the byte vector as a QByteArray so it can be compared directly with what FileBytes reads
// from disk; the cast is needed because QByteArray takes char data.
QByteArray AsQBytes(const Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// Each test gets a fresh temporary folder as HOME, so the per-user folder from
// GetDefaultFolder(false) lies inside it. The default-write test checks this, and the
// failed-default test relies on HOME/.local/share.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp before the environment is changed.
        ASSERT_TRUE(m_tmp.isValid());
        m_savedHome = qgetenv("HOME");
        m_savedData = qgetenv("XDG_DATA_HOME");
        // Environment values are raw bytes, hence the local 8-bit encoding of the path.
        qputenv("HOME", m_tmp.path().toLocal8Bit());
        // Unset so that the per-user folder follows HOME; a value from the caller's environment
        // would send default writes outside the temporary folder.
        qunsetenv("XDG_DATA_HOME");
    }
    void TearDown() override
    {
        qputenv("HOME", m_savedHome);
        // Put back only when it had a value, so an originally unset variable stays unset.
        if (!m_savedData.isEmpty())
            qputenv("XDG_DATA_HOME", m_savedData);
    }

    QString Path(const QString& name) const { return m_tmp.filePath(name); }
    // The model's two sets as the file would hold them.
    static Bytes SetBytes(TSimulationDocument& d, int model)
    {
        // Model 1 means the photosynthesis sets and any other number the energy sets. Both go
        // through SimFileBytes, so the result is what Write is expected to put on disk byte for
        // byte.
        return model == 1 ? SimFileBytes(d.PcDay(1), d.PcDay(2)) : SimFileBytes(d.CX_Energy(1), d.CX_Energy(2));
    }
    // An edit of Set 1 that every file of the model would show.
    static void Edit(TSimulationDocument& d, int model)
    {
        // Set 1 is changed directly, bypassing the history, so the changed flag is raised by hand
        // afterwards. The energy environment is copied out, altered and set back as a whole.
        if (model == 1) {
            d.PcDay(1).SetLAI(3.25f);
        } else {
            TCX_E_env_d e = d.CX_Energy(1).GetEnv_d();
            e.lat = 30;
            d.CX_Energy(1).SetEnv_d(e);
        }
        d.SetDirty(model, true);
    }

    QTemporaryDir m_tmp;
    QByteArray m_savedHome;
    QByteArray m_savedData;
};

// Adds the leading dot, so "a" + Ext(m) is a complete file name for model m.
QString Ext(int model)
{
    return QLatin1Char('.') + SimFileExtension(model);
}

// ------------------------------------------------------------------ new, write, read

TEST_F(DocumentTest, NewDocumentIsUntitledAndUnchanged)
{
    // The untouched PcDay and TCX_Energy pairs show that a new document holds default-constructed
    // sets in both models.
    TSimulationDocument d;
    TPcDay p1, p2;
    TCX_Energy e1, e2;
    for (int m : {1, 2}) {
        EXPECT_EQ(d.FileName(m), "Untitled");
        EXPECT_TRUE(d.IsUntitled(m));
        EXPECT_FALSE(d.Dirty(m));
        EXPECT_FALSE(d.ChangedOnDisk(m));
    }
    EXPECT_TRUE(d.GoodSave());
    EXPECT_EQ(SetBytes(d, 1), SimFileBytes(p1, p2));
    EXPECT_EQ(SetBytes(d, 2), SimFileBytes(e1, e2));
}

// The parameter is the model number, 1 or 2, so 3 - m is always the other model.
class DocumentModelTest : public DocumentTest, public ::testing::WithParamInterface<int> {};

TEST_P(DocumentModelTest, WriteReadWriteGivesTheSameBytes)
{
    const int m = GetParam();
    const QString a = Path("a" + Ext(m));
    const QString b = Path("b" + Ext(m));
    TSimulationDocument d;
    Edit(d, m);
    // Marks the other model changed so the test can show that Write(m) clears only model m's flag.
    d.SetDirty(3 - m, true);
    // After BeginSave, GoodSave is expected to read false until a write succeeds; the failed-save
    // test checks the false side.
    d.BeginSave();
    const TDocumentResult w = d.Write(m, a);
    ASSERT_TRUE(w.ok);
    EXPECT_FALSE(w.report);
    EXPECT_EQ(d.FileName(m), a);
    EXPECT_FALSE(d.IsUntitled(m));
    EXPECT_FALSE(d.Dirty(m));
    EXPECT_TRUE(d.Dirty(3 - m)); // the other model keeps its changes
    EXPECT_TRUE(d.GoodSave());
    EXPECT_EQ(FileBytes(a), AsQBytes(SetBytes(d, m)));

    TSimulationDocument r;
    // For a good file, CheckFile's Model() gives the model the file holds.
    EXPECT_EQ(r.CheckFile(a).Model(), m);
    int shown = 0;
    // The callback is the show step; a successful read calls it exactly once.
    const TDocumentResult rd = r.Read(a, m, true, [&] { ++shown; });
    ASSERT_TRUE(rd.ok);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(r.FileName(m), a);
    // Reading one model's file leaves the other model's name untouched.
    EXPECT_EQ(r.FileName(3 - m), "Untitled");
    EXPECT_EQ(SetBytes(r, m), SetBytes(d, m));
    // Writing the read sets to a second path must give identical bytes, so a read followed by a
    // write loses nothing.
    ASSERT_TRUE(r.Write(m, b).ok);
    EXPECT_EQ(FileBytes(b), FileBytes(a));
}

TEST_P(DocumentModelTest, NewSimulationRestoresTheBuiltInSets)
{
    const int m = GetParam();
    TSimulationDocument d, fresh;
    Edit(d, m);
    Edit(d, 3 - m);
    // Saving first gives model m a real name, so the return to "Untitled" below shows that
    // NewSimulation resets it.
    ASSERT_TRUE(d.Write(m, Path("own" + Ext(m))).ok);
    Edit(d, m);
    // A snapshot of the other model, to prove NewSimulation touches only model m.
    const Bytes other = SetBytes(d, 3 - m);
    d.NewSimulation(m, true);
    EXPECT_EQ(SetBytes(d, m), SetBytes(fresh, m));
    EXPECT_EQ(d.FileName(m), "Untitled");
    EXPECT_FALSE(d.Dirty(m));
    EXPECT_FALSE(d.ChangedOnDisk(m));
    EXPECT_EQ(SetBytes(d, 3 - m), other); // only this model
    EXPECT_TRUE(d.Dirty(3 - m));
}

// The per-user default: written into the per-user folder, read back into a
// new document as the model's sets while the simulation stays untitled;
// restoring the system defaults deletes it.
TEST_P(DocumentModelTest, UserDefaultWriteReadAndRestore)
{
    const int m = GetParam();
    TSimulationDocument d;
    Edit(d, m);
    d.BeginSave();
    ASSERT_TRUE(d.WriteUserDefault(m).ok);
    // The expected path is built from the same helpers; startsWith proves the HOME redirection
    // reached the folder lookup.
    const QString file = GetDefaultFolder(false) + DefaultSimFileName(m);
    ASSERT_TRUE(file.startsWith(m_tmp.path()));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(d.FileName(m), "Untitled");
    EXPECT_FALSE(d.Dirty(m));
    EXPECT_TRUE(d.GoodSave());

    TSimulationDocument shownHere;
    // The second argument is the model on show; when it is the file's own model, the name stays
    // "Untitled".
    ASSERT_TRUE(shownHere.ReadUserDefault(m, m, true).ok);
    EXPECT_EQ(SetBytes(shownHere, m), SetBytes(d, m));
    EXPECT_EQ(shownHere.FileName(m), "Untitled");

    // Read while the other model is shown, the file keeps the default's
    // name, which counts as untitled too.
    TSimulationDocument shownOther;
    ASSERT_TRUE(shownOther.ReadUserDefault(m, 3 - m, true).ok);
    EXPECT_EQ(shownOther.FileName(m), file);
    EXPECT_TRUE(shownOther.IsUntitled(m));

    d.RemoveUserDefault(m);
    EXPECT_FALSE(QFile::exists(file));
    TSimulationDocument none;
    // With the default removed, the read is expected to fail without a report and leave the
    // built-in sets in place.
    const TDocumentResult r = none.ReadUserDefault(m, m, true);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.report); // no default: the built-in sets, silently
    TSimulationDocument fresh;
    EXPECT_EQ(SetBytes(none, m), SetBytes(fresh, m));
}

INSTANTIATE_TEST_SUITE_P(Models, DocumentModelTest, ::testing::Values(1, 2));

// ------------------------------------------------------------------ all or nothing

struct RefusedCase {
    const char* name;
    int model;
    // Makes the file (in the folder given) and returns its path.
    std::function<QString(const QString& folder)> make;
    bool showThrows;
    bool report;
    const char* reasonPart; // in the informative text
};

class RefusedRead : public DocumentTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedRead, LeavesTheDocumentAsItWas)
{
    const RefusedCase& c = GetParam();
    TSimulationDocument d;
    // The document gets a real name and then unsaved edits in both models, so any partial read
    // would show up as a changed name, flag or set bytes.
    const QString own = Path(QStringLiteral("own") + Ext(c.model));
    Edit(d, c.model);
    ASSERT_TRUE(d.Write(c.model, own).ok);
    Edit(d, c.model);
    Edit(d, 3 - c.model);
    const Bytes before1 = SetBytes(d, 1);
    const Bytes before2 = SetBytes(d, 2);
    const QString path = c.make(m_tmp.path());

    int shows = 0;
    // Only the first call throws; the second is the document showing its old sets again, giving
    // two calls. Cases that fail before showing give zero.
    const TDocumentResult r = d.Read(path, c.model, true, [&] {
        ++shows;
        if (c.showThrows && shows == 1)
            throw std::runtime_error("the panel cannot show these sets");
    });

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.report, c.report);
    if (c.report) {
        EXPECT_EQ(r.text, "Error opening file: " + path);
        // An empty reasonPart is contained in any text, so such cases check only that a report is
        // made.
        EXPECT_TRUE(r.informative.contains(QString::fromUtf8(c.reasonPart))) << r.informative.toStdString();
    }
    // The old sets were shown again after the failed show.
    EXPECT_EQ(shows, c.showThrows ? 2 : 0);
    EXPECT_EQ(SetBytes(d, 1), before1);
    EXPECT_EQ(SetBytes(d, 2), before2);
    EXPECT_EQ(d.FileName(c.model), own);
    EXPECT_TRUE(d.Dirty(c.model));
    // The remembered disk state of the own file must survive the failed read.
    EXPECT_FALSE(d.ChangedOnDisk(c.model));
}

// Writes a photosynthesis file with Set 1's LAI changed and returns the path, so it can be used
// inline.
QString WritePhys(const QString& path)
{
    TPcDay p1, p2;
    p1.SetLAI(7.0f);
    WriteSimSets(path, p1, p2);
    return path;
}

// The last lambda turns each case's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedRead,
    ::testing::Values(
        RefusedCase{"Missing", 1, [](const QString& f) { return f + "/none.cxp"; }, false, false, ""},
        RefusedCase{"NotChlorvex", 1,
                    [](const QString& f) {
                        QFile x(f + "/text.cxp");
                        x.open(QIODevice::WriteOnly);
                        // Plain text, not the stored format, so the file is refused with a report.
                        x.write("Chlorvex photosynthesis simulation\r\nPPF 750\r\n");
                        return x.fileName();
                    },
                    false, true, ""},
        RefusedCase{"Truncated", 1,
                    [](const QString& f) {
                        const QString p = WritePhys(f + "/cut.cxp");
                        // Cutting a good file to 200 bytes leaves it ending partway through its
                        // data.
                        QFile(p).resize(200);
                        return p;
                    },
                    false, true, ""},
        RefusedCase{"ImpossibleDate", 2,
                    [](const QString& f) {
                        TCX_Energy e1, e2;
                        TCX_E_env_d d = e1.GetEnv_d();
                        d.dt = EncodeDate(2008, 2, 29);
                        e1.SetEnv_d(d);
                        WriteSimSets(f + "/leap.cxe", e1, e2);
                        return f + "/leap.cxe";
                    },
                    false, true, "29 February"},
        RefusedCase{"PanelCannotShow", 1, [](const QString& f) { return WritePhys(f + "/good.cxp"); }, true, true,
                    "the panel cannot show these sets"}),
    [](const ::testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

// ------------------------------------------------------------------ checks before opening

TEST_F(DocumentTest, CheckFileGivesTheMessageToShow)
{
    TSimulationDocument d;
    // A folder named like a simulation file, a file one byte over kMaxSimFileBytes, a short cut
    // header and one good file.
    QDir(m_tmp.path()).mkpath("folder.cxp");
    WriteBytes(Path("big.cxp"), QByteArray(int(kMaxSimFileBytes) + 1, 'x'));
    TPcDay p1, p2;
    Bytes cut = SimFileBytes(p1, p2);
    cut.resize(18 + 12); // the header ends inside the version
    WriteBytes(Path("cut.cxp"), AsQBytes(cut));
    WritePhys(Path("p.cxp"));

    // Codes as expected: 1 or 2 for a model, 100 for a missing file, 0 for an invalid one, -1 and
    // -2 for the default file names.
    struct Row {
        const char* name;
        int code;
        QString text;        // empty: any text
        QString informative; // the start of it
    } rows[] = {
        {"p.cxp", 1, {}, {}},
        {"none.cxp", 100, "Can't find file: " + Path("none.cxp"), {}},
        {"folder.cxp", 0, "Not a valid Chlorvex file", Path("folder.cxp") + '\n'},
        {"big.cxp", 0, "Not a valid Chlorvex file", Path("big.cxp") + '\n'},
        {"default.cxp", -1,
         "Unable to load default Photosynthesis simulation.  System defaults will be restored", Path("default.cxp")},
        {"default.cxe", -2, "Unable to load default Energy simulation.  System defaults will be restored",
         Path("default.cxe")},
        {"cut.cxp", 0, {}, Path("cut.cxp")},
    };
    for (const Row& row : rows) {
        const TDocumentFileCheck c = d.CheckFile(Path(row.name));
        EXPECT_EQ(c.code, row.code) << row.name;
        // Model() equals the code only for 1 or 2; every other code maps to 0.
        EXPECT_EQ(c.Model(), row.code == 1 || row.code == 2 ? row.code : 0) << row.name;
        if (!row.text.isEmpty()) {
            EXPECT_EQ(c.text, row.text) << row.name;
        }
        // Every refused file must carry a message to show.
        if (c.Model() == 0) {
            EXPECT_FALSE(c.text.isEmpty()) << row.name;
        }
        // An empty expected start matches anything, so an empty column accepts any informative
        // text.
        EXPECT_TRUE(c.informative.startsWith(row.informative)) << row.name << ": " << c.informative.toStdString();
    }
    // Checking files changes nothing in the document.
    EXPECT_EQ(d.FileName(1), "Untitled");
}

// ------------------------------------------------------------------ failed saves

TEST_F(DocumentTest, FailedWriteKeepsNameFileAndChangedFlag)
{
    TSimulationDocument d;
    const QString own = Path("own.cxp");
    // A first good save gives the document a name and a file whose bytes must survive the failed
    // write.
    ASSERT_TRUE(d.Write(1, own).ok);
    const QByteArray ownBytes = FileBytes(own);
    Edit(d, 1);
    d.BeginSave();
    EXPECT_FALSE(d.GoodSave());

    // The folder does not exist, so the write must fail.
    const QString bad = Path("no folder/x.cxp");
    const TDocumentResult r = d.Write(1, bad);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.report);
    // Expected format is "Error saving file: <path> (<reason>)"; the reason itself is not checked.
    EXPECT_TRUE(r.text.startsWith("Error saving file: " + bad + " (")) << r.text.toStdString();
    EXPECT_TRUE(r.text.endsWith(')'));
    EXPECT_EQ(d.FileName(1), own);
    EXPECT_TRUE(d.Dirty(1));
    EXPECT_FALSE(d.GoodSave());
    EXPECT_EQ(FileBytes(own), ownBytes);

    // The close query stops once for the failed save, then goes on.
    d.ForgetFailedSave();
    EXPECT_TRUE(d.GoodSave());
}

TEST_F(DocumentTest, FailedDefaultWriteNamesTheFolder)
{
    TSimulationDocument d;
    Edit(d, 2);
    // A file where the per-user folder's parent should be: the folder cannot be made.
    QDir(m_tmp.path()).mkpath(".local");
    WriteBytes(Path(".local/share"), "not a folder");
    d.BeginSave();
    const TDocumentResult r = d.WriteUserDefault(2);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.report);
    // The message names the per-user folder exactly as GetDefaultFolder(false) returns it.
    EXPECT_EQ(r.text, "Unable to save default file in the " + GetDefaultFolder(false) + " folder.");
    EXPECT_EQ(d.FileName(2), "Untitled");
    EXPECT_TRUE(d.Dirty(2));
    EXPECT_FALSE(d.GoodSave());
}

// ------------------------------------------------------------------ changed on disk

TEST_F(DocumentTest, ChangedOnDiskFollowsOtherProgramsWrites)
{
    // The expected results follow content, not timestamps. A rewrite with the same bytes counts as
    // unchanged, and a deleted file is not reported as changed.
    struct Row {
        const char* name;
        std::function<void(const QString&)> change;
        bool changed;
    } rows[] = {
        {"untouched", [](const QString&) {}, false},
        {"same size, other bytes",
         [](const QString& p) {
             QByteArray b = FileBytes(p);
             // XOR with a nonzero value always gives a different byte, so the size stays the same
             // while the content differs.
             b[b.size() - 1] = char(b[b.size() - 1] ^ 0x55);
             WriteBytes(p, b);
         },
         true},
        {"grown", [](const QString& p) { WriteBytes(p, FileBytes(p) + "x"); }, true},
        {"rewritten with the same bytes", [](const QString& p) { WriteBytes(p, FileBytes(p)); }, false},
        {"deleted", [](const QString& p) { QFile::remove(p); }, false},
    };
    for (const Row& row : rows) {
        // A fresh document per row, so one row's writes never carry into the next.
        TSimulationDocument d;
        const QString p = Path("disk.cxe");
        ASSERT_TRUE(d.Write(2, p).ok);
        row.change(p);
        EXPECT_EQ(d.ChangedOnDisk(2), row.changed) << row.name;
        EXPECT_FALSE(d.ChangedOnDisk(1)) << row.name;
        // Writing again makes the file this program's own once more.
        if (row.changed) {
            ASSERT_TRUE(d.Write(2, p).ok);
            EXPECT_FALSE(d.ChangedOnDisk(2)) << row.name;
        }
    }

    // A read remembers the file as read; a default write leaves nothing to compare.
    TSimulationDocument d;
    const QString p = WritePhys(Path("read.cxp"));
    // The read uses the default show step.
    ASSERT_TRUE(d.Read(p, 1, true).ok);
    EXPECT_FALSE(d.ChangedOnDisk(1));
    WriteBytes(p, FileBytes(p) + "x");
    EXPECT_TRUE(d.ChangedOnDisk(1));
    // After a default write, model 1 is expected to have no file left to compare, so the earlier
    // outside change is no longer reported.
    ASSERT_TRUE(d.WriteUserDefault(1).ok);
    EXPECT_FALSE(d.ChangedOnDisk(1));
}

} // namespace
} // namespace cx
