// Saving and opening safely: a save does not depend on the options store, a
// file that another program changed is not overwritten without a question,
// and a file that fails to open changes nothing at all.
#include "AppFixture.h"
#include "model/CXnumeric.h"
#include "controls/ISpinEdit.h"
#include "controls/SSpinEdit.h"

#include <QDateTime>
#include <sys/stat.h>
#include <QDir>
#include <QFileInfo>

namespace cx::test {
namespace {

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Overwrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// ------------------------------------------------------------------ options store

// The simulation is written whatever the options store does; a store that
// cannot be written (here a folder where its file should be, which stops
// root too) is a warning once the file is safe.
class StoreUnwritable : public AppTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StoreUnwritable, SavesTheSimulationThenWarns)
{
    const bool saveAs = GetParam();
    TFrmChlorvex& win = Start();
    Edit();
    QFile::remove(StorePath());
    ASSERT_TRUE(QDir().mkpath(StorePath()));
    platform.QueueSave(Sims("a.cxp"));
    if (saveAs)
        win.SaveAs();
    else
        win.Save(); // untitled: asks for a name as Save as does

    EXPECT_EQ(CheckSimFile(Sims("a.cxp")), 1);
    EXPECT_TRUE(win.GoodSave());
    EXPECT_FALSE(win.Dirty(1));
    EXPECT_EQ(win.FileName(1), Sims("a.cxp"));
    EXPECT_EQ(win.windowTitle(), "Chlorvex: a.cxp");
    EXPECT_EQ(win.Options().mru_FileList.value(0), Sims("a.cxp"));
    EXPECT_TRUE(platform.Texts(TPrompt::Error).isEmpty());
    const QList<TPrompt> warnings = platform.OfKind(TPrompt::Warning);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].text.startsWith("The simulation was saved"));
    EXPECT_FALSE(warnings[0].informative.isEmpty()); // the store's own reason
}

INSTANTIATE_TEST_SUITE_P(Files, StoreUnwritable, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "SaveAs" : "UntitledSave");
                         });

TEST_F(AppTest, SaveWithAWritableStoreRecordsTheFolderSilently)
{
    TFrmChlorvex& win = Start();
    platform.QueueSave(Sims("a.cxp"));
    win.SaveAs();
    EXPECT_TRUE(platform.OfKind(TPrompt::Warning).isEmpty());
    EXPECT_EQ(StoredOptions().GetCurrentDir(1), QFileInfo(Sims("a.cxp")).absolutePath());
    (void)win;
}

// ------------------------------------------------------------------ changed on disk

struct DiskCase {
    const char* name;
    // What another program does to the open file before Save.
    std::function<void(const QString&)> change;
    bool asked;
    TAnswer answer;
    bool ours;      // the file holds this simulation afterwards
    bool saved;     // the save completed (to the file or, for No, to another)
};
void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.name; }
class ChangedOnDisk : public AppTest, public ::testing::WithParamInterface<DiskCase> {};

TEST_P(ChangedOnDisk, SaveAsksBeforeReplacingIt)
{
    const DiskCase& c = GetParam();
    const QString p = WritePhys("a.cxp", 2.0f);
    TFrmChlorvex& win = Start({p});
    auto* lai = win.findChild<TSSpinEdit*>("SSE_P_LAI_PcDay_1");
    ASSERT_NE(lai, nullptr);
    SetAndLeave(lai, 3.0f); // this simulation: a leaf area index of 3
    Edit();
    c.change(p);
    const QByteArray theirs = Bytes(p);
    platform.answers = {c.answer};
    platform.QueueSave(Sims("b.cxp"));
    win.Save();

    const QList<TPrompt> questions = platform.OfKind(TPrompt::Question);
    ASSERT_EQ(questions.size(), c.asked ? 1 : 0);
    if (c.asked) {
        EXPECT_TRUE(questions[0].text.contains("a.cxp has been changed by another program"));
        EXPECT_TRUE(questions[0].informative.startsWith(p));
    }
    if (c.ours) {
        TPcDay s1, s2;
        ASSERT_EQ(ReadSimSets(p, s1, s2).status, TSimRead::Ok);
        EXPECT_FLOAT_EQ(s1.GetLAI(), 3.0f);
    } else {
        EXPECT_EQ(Bytes(p), theirs);
    }
    const bool savedElsewhere = c.answer == TAnswer::No && c.asked;
    EXPECT_EQ(platform.OfKind(TPrompt::SaveDialog).size(), savedElsewhere ? 1 : 0);
    EXPECT_EQ(QFile::exists(Sims("b.cxp")), savedElsewhere);
    EXPECT_EQ(win.FileName(1), savedElsewhere ? Sims("b.cxp") : p);
    EXPECT_EQ(win.GoodSave(), c.saved);
    EXPECT_EQ(win.Dirty(1), !c.saved);

    // After a completed save the file is ours again: the next Save asks nothing.
    if (c.saved) {
        platform.Clear();
        Edit();
        win.Save();
        EXPECT_TRUE(platform.OfKind(TPrompt::Question).isEmpty());
        EXPECT_TRUE(win.GoodSave());
    }
}

const auto kRewrite = [](const QString& p) {
    TPcDay s1, s2;
    s1.SetLAI(7.0f); // same size, other bytes
    WriteSimSets(p, s1, s2);
};
const auto kAppend = [](const QString& p) {
    QFile f(p);
    f.open(QIODevice::Append);
    f.write("x");
};
const auto kTouch = [](const QString& p) {
    // Same bytes, new time: nothing to lose.
    const QByteArray b = Bytes(p);
    Overwrite(p, b);
    QFile f(p);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
};
const auto kNothing = [](const QString&) {};
const auto kDelete = [](const QString& p) { QFile::remove(p); };

INSTANTIATE_TEST_SUITE_P(
    Files, ChangedOnDisk,
    ::testing::Values(DiskCase{"RewrittenReplace", kRewrite, true, TAnswer::Yes, true, true},
                      DiskCase{"RewrittenCancel", kRewrite, true, TAnswer::Cancel, false, false},
                      DiskCase{"RewrittenSaveElsewhere", kRewrite, true, TAnswer::No, false, true},
                      DiskCase{"GrownReplace", kAppend, true, TAnswer::Yes, true, true},
                      DiskCase{"GrownCancel", kAppend, true, TAnswer::Cancel, false, false},
                      DiskCase{"OnlyTouched", kTouch, false, TAnswer::Cancel, true, true},
                      DiskCase{"Unchanged", kNothing, false, TAnswer::Cancel, true, true},
                      DiskCase{"Deleted", kDelete, false, TAnswer::Cancel, true, true}),
    [](const ::testing::TestParamInfo<DiskCase>& i) { return std::string(i.param.name); });

TEST_F(AppTest, FileChangedAfterOurSaveIsAskedAboutToo)
{
    TFrmChlorvex& win = Start();
    platform.QueueSave(Sims("a.cxp"));
    win.SaveAs();
    kRewrite(Sims("a.cxp"));
    Edit();
    platform.answers = {TAnswer::Cancel};
    win.Save();
    EXPECT_EQ(platform.OfKind(TPrompt::Question).size(), 1);
    EXPECT_FALSE(win.GoodSave());
}

// ------------------------------------------------------------------ all or nothing

// A file dated 29 February (which the model's common year does not have) is
// refused whole: sets, panel, caption, model and recent list stay as they were.
class ImpossibleDate : public AppTest, public ::testing::WithParamInterface<int> {};

TEST_P(ImpossibleDate, OpenChangesNothing)
{
    const int current = GetParam();
    TCX_Energy e1, e2;
    TCX_E_env_d d = e1.GetEnv_d();
    d.lat = 30;
    e1.SetEnv_d(d);
    WriteSimSets(Sims("own.cxe"), e1, e2);
    TCX_E_env_d bad = e1.GetEnv_d();
    bad.lat = 45;
    bad.dt = EncodeDate(2008, 2, 29);
    TCX_Energy b1;
    b1.SetEnv_d(bad);
    ASSERT_EQ(b1.GetEnv_d().dy, 29);
    ASSERT_EQ(b1.GetEnv_d().mn, 2);
    WriteSimSets(Sims("leap.cxe"), b1, e2);

    TFrmChlorvex& win = Start({Sims("own.cxe")});
    win.SwitchModel(current);
    Edit();
    const QString caption = win.windowTitle();
    auto* lat = win.findChild<TISpinEdit*>("ISE_E_d_lat_1");
    ASSERT_NE(lat, nullptr);
    ASSERT_EQ(lat->Value(), 30);
    const QStringList mru = win.Options().mru_FileList;
    platform.answers = {TAnswer::No};
    platform.QueueOpen(Sims("leap.cxe"), 2);
    win.Open();

    const QList<TPrompt> errors = platform.OfKind(TPrompt::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].text, "Error opening file: " + Sims("leap.cxe"));
    EXPECT_TRUE(errors[0].informative.contains("29 February")) << errors[0].informative.toStdString();
    EXPECT_EQ(win.CX_Energy(1).GetEnv_d().lat, 30);
    EXPECT_EQ(win.CX_Energy(1).GetEnv_d().mn, e1.GetEnv_d().mn);
    EXPECT_EQ(lat->Value(), 30);
    EXPECT_EQ(win.FileName(2), Sims("own.cxe"));
    EXPECT_EQ(win.CurrentModel(), current);
    EXPECT_EQ(win.windowTitle(), caption);
    EXPECT_TRUE(win.Dirty(current));
    EXPECT_EQ(win.Options().mru_FileList, mru);
    EXPECT_TRUE(win.FormSet());

    // The sound file still opens afterwards.
    platform.Clear();
    platform.answers = {TAnswer::No};
    platform.QueueOpen(Sims("own.cxe"), 2);
    win.Open();
    EXPECT_TRUE(platform.OfKind(TPrompt::Error).isEmpty());
    EXPECT_EQ(win.windowTitle(), "Chlorvex: own.cxe");
}

INSTANTIATE_TEST_SUITE_P(Files, ImpossibleDate, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == 1 ? "FromPhotosynthesis" : "FromEnergy");
                         });

} // namespace
} // namespace cx::test

namespace cx::test {
namespace {

// A FIFO named on the command line is refused before it is opened (opening
// it would wait for a writer for ever), with the file and the reason.
TEST_F(AppTest, AFifoOnTheCommandLineIsRefusedWithItsReason)
{
    const QString fifo = Sims("pipe.cxp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Start({fifo});
    const QList<TPrompt> errors = platform.OfKind(TPrompt::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].text, "Not a valid Chlorvex file");
    EXPECT_TRUE(errors[0].informative.startsWith(fifo)) << errors[0].informative.toStdString();
    EXPECT_TRUE(errors[0].informative.contains("FIFO")) << errors[0].informative.toStdString();
}

} // namespace
} // namespace cx::test
