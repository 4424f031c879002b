// File commands: open, reopen, save, save as, new, the defaults, the command
// line and the recent-file list, with every question and message.
#include "AppFixture.h"
#include "controls/SSpinEdit.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace cx::test {
namespace {

// Shorthand for the leaf area index of the photosynthesis simulation held in slot 1, which most
// checks below use to tell which values are loaded.
float Lai1(TFrmChlorvex& w)
{
    return w.PcDay(1).GetLAI();
}

// ------------------------------------------------------------------ messages of a failed open

struct OpenCase {
    const char* name;
    // Builds the file on disk and returns its path; it gets the fixture so it can reach the file
    // writers that OpenFails re-exports.
    std::function<QString(AppTest&)> make; // the file to open
    // Given the path that was opened, gives the exact main text the one error box must show; an
    // empty result means the box has no main text.
    std::function<QString(const QString&)> message;
    // False where the path already appears in the main text (Missing) or the informative line
    // carries the reader's own message (Corrupt).
    bool pathUnderneath = true; // the box's informative text names the file
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// The using declarations make the fixture's protected writers public, so the case lambdas, which
// only receive an AppTest&, can cast it to OpenFails and call them; the cast is sound because the
// running fixture is an OpenFails.
class OpenFails : public AppTest, public ::testing::WithParamInterface<OpenCase> {
public:
    QString MakeFile(const OpenCase& c) { return c.make(*this); }
    using AppTest::WriteHeader;
    using AppTest::WriteTruncated;
    using AppTest::Sims;
};

// Every failure kind must leave the window exactly as it was: same file name, model, changed flag,
// values, caption and form.
TEST_P(OpenFails, ShowsItsMessageAndChangesNothing)
{
    const OpenCase& c = GetParam();
    const QString own = WritePhys("own.cxp", 2.0f);
    TFrmChlorvex& win = Start({own});
    // Switching to energy and back means both workspaces have been shown before the failed open.
    win.SwitchModel(2);
    win.SwitchModel(1);
    Edit(); // an edited, titled photosynthesis simulation
    const QString bad = MakeFile(c);
    // No answers the save-current question, so the open goes on to the dialog and to the failing
    // file.
    platform.answers = {TAnswer::No};
    platform.QueueOpen(bad);
    win.Open();

    // Comparing with a one-element list checks both that there is a single error box and what it
    // says.
    EXPECT_EQ(platform.Texts(TPrompt::Error), QStringList({c.message(bad)}));
    // Which file failed is always said: in the main text or underneath it;
    // a damaged file also says what the reader found.
    if (std::string(c.name) == "Corrupt")
        EXPECT_EQ(platform.Informatives(TPrompt::Error), QStringList({"Read beyond end of stream"}));
    else
        EXPECT_EQ(platform.Informatives(TPrompt::Error), QStringList({c.pathUnderneath ? bad : QString()}));
    // The failed open must not adopt the bad file's name, even for a moment.
    EXPECT_EQ(win.FileName(1), own);
    EXPECT_EQ(win.CurrentModel(), 1);
    EXPECT_TRUE(win.Dirty(1));
    // The loaded value of 2 is still there: nothing of the bad file reached the model.
    EXPECT_FLOAT_EQ(Lai1(win), 2.0f);
    // The trailing asterisk shows the edit made before the open is still counted as unsaved.
    EXPECT_EQ(win.windowTitle(), "Chlorvex: own.cxp*");
    EXPECT_TRUE(win.FormSet());
}

// Each header case differs from a good file in one argument to WriteHeader: the signature word
// (NotChlorvex), the last number (OldBuild) or the model number (ModelThree, which has no main
// text, only the path).
INSTANTIATE_TEST_SUITE_P(
    Files, OpenFails,
    ::testing::Values(
        OpenCase{"NotChlorvex", [](AppTest& t) { return static_cast<OpenFails&>(t).WriteHeader("x.cxp", "Hello", 1, 35); },
                 [](const QString&) { return QStringLiteral("Not a valid Chlorvex file"); }},
        OpenCase{"Missing", [](AppTest& t) { return static_cast<OpenFails&>(t).Sims("gone.cxp"); },
                 [](const QString& p) { return QStringLiteral("Can't find file: ") + p; }, false},
        OpenCase{"OldBuild", [](AppTest& t) { return static_cast<OpenFails&>(t).WriteHeader("old.cxp", "Chlorvex", 1, 8); },
                 [](const QString&) { return QStringLiteral("Unable to read this simulation version"); }},
        OpenCase{"ModelThree", [](AppTest& t) { return static_cast<OpenFails&>(t).WriteHeader("m3.cxp", "Chlorvex", 3, 35); },
                 [](const QString&) { return QString(); }},
        OpenCase{"Corrupt", [](AppTest& t) { return static_cast<OpenFails&>(t).WriteTruncated("cut.cxp"); },
                 [](const QString& p) { return QStringLiteral("Error opening file: ") + p; }, false}),
    [](const ::testing::TestParamInfo<OpenCase>& i) { return std::string(i.param.name); });

// ------------------------------------------------------------------ open and reopen

TEST_F(AppTest, OpenPhotosynthesisFileWhileEnergyIsCurrent)
{
    const QString p = WritePhys("wheat.cxp", 3.0f);
    TFrmChlorvex& win = Start();
    win.SwitchModel(2);
    Edit();
    // A folder that does not exist is stored for the energy model, which is current when the
    // dialog opens.
    win.Options().SetCurrentDir(QStringLiteral("/somewhere"), 2);
    platform.answers = {TAnswer::No};
    platform.QueueOpen(p, 1);
    win.Open();

    // The question names the energy simulation because energy is the current model when Open
    // starts.
    EXPECT_EQ(platform.Texts(TPrompt::Question),
              QStringList({"Do you want to save the current energy simulation to file?"}));
    const TPrompt dlg = platform.OfKind(TPrompt::OpenDialog).value(0);
    // A folder that does not exist gives way to the documents folder.
    EXPECT_EQ(dlg.request.initialFolder, Path("Documents"));
    EXPECT_EQ(dlg.request.proposedName, "");
    ASSERT_EQ(dlg.request.types.size(), 3);
    // The index counts from 1, as the one-type save dialogs below show, so 1 selects the first
    // entry, all Chlorvex simulations.
    EXPECT_EQ(dlg.request.typeIndex, 1);
    EXPECT_EQ(dlg.request.types[0].description, "All Chlorvex simulations (*.cxp *.cxe)");
    EXPECT_EQ(dlg.request.types[1].description, "Chlorvex photosynthesis (*.cxp)");
    EXPECT_EQ(dlg.request.types[2].description, "Chlorvex energy (*.cxe)");

    EXPECT_EQ(win.CurrentModel(), 1);
    EXPECT_TRUE(win.PhysWorkspace()->isVisible());
    EXPECT_FLOAT_EQ(Lai1(win), 3.0f);
    EXPECT_EQ(win.FileName(1), p);
    // Only the model that received the file records its folder; the energy model keeps its stored
    // folder although the dialog passed it over.
    EXPECT_EQ(win.Options().GetCurrentDir(1), QFileInfo(p).absolutePath());
    EXPECT_EQ(win.Options().GetCurrentDir(2), "/somewhere");
    // Answering No neither saves nor discards the energy edits; they stay, because the opened file
    // went to the other model.
    EXPECT_TRUE(win.Dirty(2)); // the energy simulation keeps its changes
    EXPECT_FALSE(win.Dirty(1));
    EXPECT_EQ(win.windowTitle(), "Chlorvex: wheat.cxp");
    EXPECT_EQ(win.Options().mru_FileList.value(0), p); // an opened file is a recent file
}

TEST_F(AppTest, CancelOrFailedSaveStopsOpen)
{
    TFrmChlorvex& win = Start();
    Edit();
    // Cancel answers the first Open; Yes answers the second, whose untitled save then asks for a
    // name.
    platform.answers = {TAnswer::Cancel, TAnswer::Yes};
    win.Open();
    // This is queued only now, so the second Open's save dialog is the one that is cancelled.
    platform.QueueSaveCancel();
    win.Open();
    // Both questions were asked, but neither path reached the open dialog: Cancel stops at once,
    // and a cancelled save stops Open too.
    EXPECT_EQ(platform.Texts(TPrompt::Question).size(), 2);
    EXPECT_EQ(platform.OfKind(TPrompt::SaveDialog).size(), 1);
    EXPECT_TRUE(platform.OfKind(TPrompt::OpenDialog).isEmpty());
}

TEST_F(AppTest, ReopenOfDeletedFileKeepsTheEntry)
{
    TFrmChlorvex& win = Start();
    platform.QueueSave(Sims("a.cxp"));
    win.SaveAs();
    // The first item of the reopen menu, which the Save as just made visible.
    QAction* item = win.findChild<QAction*>("mnu_reopen0");
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(win.findChild<QMenu*>("mnu_reopen")->isEnabled());
    QFile::remove(Sims("a.cxp"));
    // Reopening a file that is gone gives the missing-file message, yet the entry stays first and
    // visible, so the list is not pruned on failure.
    item->trigger();
    EXPECT_EQ(platform.Texts(TPrompt::Error), QStringList({"Can't find file: " + Sims("a.cxp")}));
    EXPECT_EQ(win.Options().mru_FileList.value(0), Sims("a.cxp"));
    EXPECT_TRUE(item->isVisible());
}

TEST_F(AppTest, ElevenSavesKeepTheLastTenWithDocumentNames)
{
    TFrmChlorvex& win = Start();
    const QString docs = Path("Documents");
    // Saves f0 to f10 in turn, each becoming the newest recent file.
    for (int i = 0; i < 11; ++i) {
        platform.QueueSave(docs + QStringLiteral("/f%1.cxp").arg(i));
        win.SaveAs();
    }
    const QStringList& mru = win.Options().mru_FileList;
    // The list is capped at ten, newest first, so f0, the oldest, is the one dropped: f10 at the
    // top, f1 at the bottom.
    ASSERT_EQ(mru.size(), 10);
    EXPECT_EQ(mru.first(), docs + "/f10.cxp");
    EXPECT_EQ(mru.last(), docs + "/f1.cxp");
    EXPECT_FALSE(mru.contains(docs + "/f0.cxp"));
    QAction* top = win.findChild<QAction*>("mnu_reopen0");
    // The menu text swaps the documents folder for "My Documents", while the tooltip keeps the
    // full path.
    EXPECT_EQ(top->text(), "My Documents/f10.cxp");
    EXPECT_EQ(top->toolTip(), docs + "/f10.cxp");

    // Opening a listed file moves it up, as saving does.
    platform.QueueOpen(docs + "/f3.cxp");
    // f3 sat eighth (f10, f9 … f3); opening it moves it to the front and pushes f10 to second.
    win.Open();
    EXPECT_EQ(win.Options().mru_FileList.first(), docs + "/f3.cxp");
    EXPECT_EQ(win.Options().mru_FileList.value(1), docs + "/f10.cxp");
    // Saving the file that is already first leaves it first and adds no duplicate, so the count
    // stays ten.
    win.Save();
    EXPECT_EQ(win.Options().mru_FileList.first(), docs + "/f3.cxp");
    EXPECT_EQ(win.Options().mru_FileList.size(), 10);
}

// ------------------------------------------------------------------ save

TEST_F(AppTest, TypedNameWithoutExtensionGetsTheSelectedTypes)
{
    TFrmChlorvex& win = Start();
    win.SwitchModel(2);
    // The typed name has no extension; the save adds the one that belongs to the energy model.
    platform.QueueSave(Sims("plain"), 2);
    win.Save();
    const TPrompt dlg = platform.OfKind(TPrompt::SaveDialog).value(0);
    EXPECT_EQ(dlg.request.typeIndex, 1);
    // An untitled simulation proposes "Untitled", and the dialog is asked to confirm replacing an
    // existing file.
    EXPECT_EQ(dlg.request.proposedName, "Untitled");
    EXPECT_TRUE(dlg.request.confirmOverwrite);
    EXPECT_TRUE(QFile::exists(Sims("plain.cxe")));
    EXPECT_EQ(win.FileName(2), Sims("plain.cxe"));
    // CheckSimFile reports which model the written file holds: 2 for energy.
    EXPECT_EQ(CheckSimFile(Sims("plain.cxe")), 2);
    // The folder choice went to the store at once.
    EXPECT_EQ(StoredOptions().GetCurrentDir(2), QFileInfo(Sims("plain.cxe")).absolutePath());
}

// The save dialog offers the current model's type only, and a name with the
// other model's extension is refused (the dialog comes back) whatever the
// letter case; nothing is written under that name.
struct TypeCase {
    const char* name;
    int model;
    // Given with the other model's extension, so the save refuses it.
    const char* refused; // typed first
    // May lack an extension, as in the upper-case case, where "trap" becomes trap.cxp.
    const char* accepted; // typed next
    const char* saved;    // the file written
    const char* message;
    const char* description; // the one type offered
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }
class SaveAsType : public AppTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(SaveAsType, OffersOnlyTheModelsTypeAndRefusesTheOthersExtension)
{
    const TypeCase& c = GetParam();
    TFrmChlorvex& win = Start();
    win.SwitchModel(c.model);
    Edit();
    platform.QueueSave(Sims(c.refused));
    // Both names are queued before the single Save as, so one command must show two dialogs.
    platform.QueueSave(Sims(c.accepted));
    win.SaveAs();

    const QList<TPrompt> dialogs = platform.OfKind(TPrompt::SaveDialog);
    ASSERT_EQ(dialogs.size(), 2);
    for (const TPrompt& d : dialogs) {
        ASSERT_EQ(d.request.types.size(), 1);
        EXPECT_EQ(d.request.types[0].description, c.description);
        EXPECT_EQ(d.request.typeIndex, 1);
    }
    // The dialog comes back with the refused name, so it can be corrected.
    EXPECT_EQ(dialogs[1].request.proposedName, Sims(c.refused));
    const QList<TPrompt> errors = platform.OfKind(TPrompt::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].text, c.message);
    // The error's informative line begins with the refused path, and that name is never created on
    // disk.
    EXPECT_TRUE(errors[0].informative.startsWith(Sims(c.refused)));
    EXPECT_FALSE(QFile::exists(Sims(c.refused)));
    EXPECT_EQ(CheckSimFile(Sims(c.saved)), c.model);
    EXPECT_EQ(win.FileName(c.model), Sims(c.saved));
    EXPECT_TRUE(win.GoodSave());
    EXPECT_FALSE(win.Dirty(c.model));
}

// Three cases: each model refusing the other's extension, with one in upper case to show the check
// ignores letter case.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveAsType,
    ::testing::Values(TypeCase{"PhotosynthesisAsCxe", 1, "trap.cxe", "trap.cxp", "trap.cxp",
                               "A photosynthesis simulation cannot be saved as an energy file",
                               "Chlorvex photosynthesis (*.cxp)"},
                      TypeCase{"PhotosynthesisAsUpperCaseCxe", 1, "TRAP.CXE", "trap", "trap.cxp",
                               "A photosynthesis simulation cannot be saved as an energy file",
                               "Chlorvex photosynthesis (*.cxp)"},
                      TypeCase{"EnergyAsCxp", 2, "trap.cxp", "trap.cxe", "trap.cxe",
                               "An energy simulation cannot be saved as a photosynthesis file",
                               "Chlorvex energy (*.cxe)"}),
    [](const ::testing::TestParamInfo<TypeCase>& i) { return std::string(i.param.name); });

TEST_F(AppTest, RefusedNameThenCancelSavesNothing)
{
    TFrmChlorvex& win = Start();
    Edit();
    // The refused name brings the dialog back, and the second dialog is cancelled.
    platform.QueueSave(Sims("trap.cxe"));
    platform.QueueSaveCancel();
    win.Save();
    EXPECT_FALSE(win.GoodSave());
    EXPECT_TRUE(win.Dirty(1));
    EXPECT_EQ(win.FileName(1), "Untitled");
    // Nothing at all is written to the simulations folder, under either name.
    EXPECT_TRUE(QDir(Sims("")).entryList(QDir::Files).isEmpty());
}

// Makes a folder unwritable for the duration of a test: read-only for an
// ordinary user, immutable for root (who ignores permissions).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& dir)
        : m_dir(dir)
    {
        // Without root, dropping the owner's write bit is enough; m_fd stays -1, which tells the
        // destructor to restore permissions.
        if (geteuid() != 0) {
            m_ok = QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
            return;
        }
        // As root, the directory is opened so the immutable flag can be read and set through
        // ioctl.
        m_fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            // Ok only if the flag was set; if the open or the first ioctl fails, m_ok stays false
            // and the test skips.
            m_ok = ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~ReadOnlyFolder()
    {
        // An open descriptor means the immutable path was taken: clear the flag and close the
        // descriptor.
        if (m_fd >= 0) {
            int flags = 0;
            if (::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
            }
            ::close(m_fd);
        } else {
            // Otherwise give the owner read, write and execute again, so the folder can be written
            // and removed after the test.
            QFile::setPermissions(m_dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    // Tells the test whether the folder really is unwritable, so it can skip instead of passing or
    // failing for the wrong reason.
    bool Ok() const { return m_ok; }

private:
    QString m_dir;
    // -1 while the permission path is in use.
    int m_fd = -1;
    bool m_ok = false;
};

TEST_F(AppTest, SaveIntoReadOnlyFolderKeepsOldFileAndChangedFlag)
{
    QDir(Path("")).mkpath("locked");
    TPcDay s1, s2;
    s1.SetLAI(2.0f);
    WriteSimSets(Path("locked/a.cxp"), s1, s2);
    QFile f(Path("locked/a.cxp"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The exact bytes on disk before the save, to show the failed save leaves them untouched.
    const QByteArray before = f.readAll();
    f.close();

    TFrmChlorvex& win = Start({Path("locked/a.cxp")});
    const QStringList mru = win.Options().mru_FileList; // the opened file
    // The model is changed directly, and Edit marks the simulation changed, so Save has something
    // to write.
    win.PcDay(1).SetLAI(4.0f);
    Edit();
    {
        // Scoped so the folder is writable again before the checks read the file and before the
        // fixture cleans up; a skip here also leaves the scope.
        ReadOnlyFolder ro(Path("locked"));
        if (!ro.Ok())
            GTEST_SKIP() << "cannot make a folder read-only here";
        win.Save();
    }
    ASSERT_EQ(platform.Texts(TPrompt::Error).size(), 1);
    // The message names the file and then gives a reason in parentheses.
    EXPECT_TRUE(platform.Texts(TPrompt::Error)[0].startsWith("Error saving file: " + Path("locked/a.cxp") + " ("))
        << platform.Texts(TPrompt::Error)[0].toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(win.Dirty(1));
    EXPECT_FALSE(win.GoodSave());
    EXPECT_EQ(win.FileName(1), Path("locked/a.cxp"));
    EXPECT_EQ(win.windowTitle(), "Chlorvex: a.cxp*");
    // The list is the one captured after opening; a failed save adds nothing to it.
    EXPECT_EQ(win.Options().mru_FileList, mru); // a failed save lists nothing new
}

// ------------------------------------------------------------------ new

TEST_F(AppTest, NewAsksTheGeneralQuestionAndStartsSystemDefaults)
{
    const QString p = WritePhys("a.cxp", 3.0f);
    TFrmChlorvex& win = Start({p});
    Edit();
    // Cancel leaves the loaded value of 3 in place.
    platform.answers = {TAnswer::Cancel};
    win.New();
    EXPECT_FLOAT_EQ(Lai1(win), 3.0f);
    platform.answers = {TAnswer::No};
    win.New();
    // New asks the general question, without naming a model, unlike Open's energy question above.
    EXPECT_EQ(platform.Texts(TPrompt::Question),
              QStringList({"Do you want to save the current simulation to file?",
                           "Do you want to save the current simulation to file?"}));
    // After No, the values are those of a freshly built TPcDay, the system defaults, untitled and
    // unchanged.
    EXPECT_FLOAT_EQ(Lai1(win), TPcDay().GetLAI());
    EXPECT_EQ(win.FileName(1), "Untitled");
    EXPECT_FALSE(win.Dirty(1));
    EXPECT_EQ(win.windowTitle(), "Chlorvex");
}

// ------------------------------------------------------------------ defaults

TEST_F(AppTest, SaveAsDefaultLoadsAtNextStartUntitledAndRestoreDeletesIt)
{
    {
        TFrmChlorvex& win = Start();
        // An edit of the box: the save writes it.
        auto* lai = win.findChild<TSSpinEdit*>("SSE_P_LAI_PcDay_1");
        ASSERT_NE(lai, nullptr);
        SetAndLeave(lai, 3.0f);
        Edit();
        // Writes the current simulation as the user default without any dialog, and the simulation
        // stays untitled and unchanged.
        win.SaveAsDefault();
        EXPECT_TRUE(platform.OfKind(TPrompt::SaveDialog).isEmpty());
        EXPECT_FALSE(win.Dirty(1));
        EXPECT_EQ(win.FileName(1), "Untitled");
        EXPECT_TRUE(win.Options().UserDefault[1]);
        // Joining shows the list holds no name: a default is not a recent file.
        EXPECT_TRUE(win.Options().mru_FileList.join("").isEmpty());
        ASSERT_TRUE(CloseWindow());
    }
    // The user default for photosynthesis is this file in the default folder.
    const QString def = GetDefaultFolder(false) + "default.cxp";
    ASSERT_TRUE(QFile::exists(def));
    {
        TFrmChlorvex& win = Start();
        // The next start loads the user default, yet stays untitled with a bare caption.
        EXPECT_FLOAT_EQ(Lai1(win), 3.0f);
        EXPECT_TRUE(win.IsUntitled(1));
        EXPECT_EQ(win.windowTitle(), "Chlorvex");
        // New with a user default loads it again.
        win.PcDay(1).SetLAI(1.0f);
        win.New();
        EXPECT_FLOAT_EQ(Lai1(win), 3.0f);
        EXPECT_TRUE(win.IsUntitled(1));
        // Restore deletes the user's default file, resets to system values and clears the flag.
        win.RestoreSystemDefaults();
        EXPECT_FALSE(QFile::exists(def));
        EXPECT_FLOAT_EQ(Lai1(win), TPcDay().GetLAI());
        EXPECT_FALSE(win.Options().UserDefault[1]);
        ASSERT_TRUE(CloseWindow());
    }
    // A third start, with the default file gone, loads system values and reports no error.
    TFrmChlorvex& win = Start();
    EXPECT_FLOAT_EQ(Lai1(win), TPcDay().GetLAI());
    EXPECT_TRUE(platform.Texts(TPrompt::Error).isEmpty());
}

TEST_F(AppTest, EnergyDefaultLoadsUntitledWhilePhotosynthesisIsCurrent)
{
    {
        TFrmChlorvex& win = Start();
        win.SwitchModel(2);
        // Saves an energy default, then switches back so photosynthesis is current at closing.
        win.SaveAsDefault();
        win.SwitchModel(1);
        ASSERT_TRUE(CloseWindow());
    }
    TFrmChlorvex& win = Start();
    EXPECT_EQ(win.CurrentModel(), 1);
    // The energy default was loaded at start-up while photosynthesis stayed current, and it too is
    // untitled.
    EXPECT_TRUE(win.IsUntitled(2));
    win.SwitchModel(2);
    EXPECT_EQ(win.windowTitle(), "Chlorvex");
}

// Restore system defaults asks about unsaved changes as New does; Cancel,
// or a save that did not complete, keeps the simulation and the user's
// default file.
struct RestoreCase {
    const char* name;
    TAnswer answer;
    // With Yes and false, no name is queued, so the untitled save does not complete.
    bool saveDialogAccepts; // when the answer is Yes: the untitled save asks for a name
    // Whether the defaults came back: the default file deleted, the flag cleared, system values
    // and an unchanged simulation.
    bool restored;
};
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }
class RestoreDefaults : public AppTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreDefaults, AsksAboutUnsavedChangesFirst)
{
    const RestoreCase& c = GetParam();
    TFrmChlorvex& win = Start();
    win.SwitchModel(2);
    // Edits the energy model so the end can show that restoring one model leaves the other's
    // changes alone.
    Edit(); // the energy simulation has edits of its own
    win.SwitchModel(1);
    // Creates the photosynthesis user default, so there is a file for the restore to delete or
    // keep.
    win.SaveAsDefault();
    const QString def = GetDefaultFolder(false) + "default.cxp";
    ASSERT_TRUE(QFile::exists(def));
    // An edit as the user makes it: the control, and through it the model.
    auto* lai = win.findChild<TSSpinEdit*>("SSE_P_LAI_PcDay_1");
    ASSERT_NE(lai, nullptr);
    SetAndLeave(lai, 2.0f);
    Edit();

    // Drops the prompts so far, so only what Restore asks is counted.
    platform.Clear();
    platform.answers = {c.answer};
    if (c.saveDialogAccepts)
        platform.QueueSave(Sims("kept.cxp"));
    win.RestoreSystemDefaults();

    // Exactly one question, and the general one, whatever the answer.
    EXPECT_EQ(platform.Texts(TPrompt::Question), QStringList({"Do you want to save the current simulation to file?"}));
    EXPECT_EQ(QFile::exists(def), !c.restored);
    EXPECT_EQ(win.Options().UserDefault[1], !c.restored);
    EXPECT_FLOAT_EQ(Lai1(win), c.restored ? TPcDay().GetLAI() : 2.0f);
    EXPECT_EQ(win.Dirty(1), !c.restored);
    if (c.saveDialogAccepts) {
        // The edits went to the file before the defaults came back.
        TPcDay s1, s2;
        ASSERT_EQ(ReadSimSets(Sims("kept.cxp"), s1, s2).status, TSimRead::Ok);
        EXPECT_FLOAT_EQ(s1.GetLAI(), 2.0f);
    }
    EXPECT_TRUE(win.Dirty(2)); // only the current model is restored
}

// Cancel and the cancelled save keep everything; No discards the edit; Yes with a name saves it
// first, then restores.
INSTANTIATE_TEST_SUITE_P(
    Files, RestoreDefaults,
    ::testing::Values(RestoreCase{"Cancel", TAnswer::Cancel, false, false},
                      RestoreCase{"Discard", TAnswer::No, false, true},
                      RestoreCase{"Save", TAnswer::Yes, true, true},
                      RestoreCase{"SaveCancelled", TAnswer::Yes, false, false}),
    [](const ::testing::TestParamInfo<RestoreCase>& i) { return std::string(i.param.name); });

TEST_F(AppTest, RestoreWithoutChangesAsksNothing)
{
    TFrmChlorvex& win = Start();
    // Set on the model directly, without Edit, so nothing counts as unsaved.
    win.PcDay(1).SetLAI(2.0f);
    win.RestoreSystemDefaults();
    // No question: the changed flag, not the model's values, decides whether Restore asks.
    EXPECT_TRUE(platform.Texts(TPrompt::Question).isEmpty());
    EXPECT_FLOAT_EQ(Lai1(win), TPcDay().GetLAI());
}

// ------------------------------------------------------------------ command line

TEST_F(AppTest, CommandLineFilesLoadInOrderAndTheLastModelIsCurrent)
{
    const QString p = WritePhys("a.cxp", 3.0f);
    const QString e = WriteEnergy("b.cxe");
    // Each existing file goes to its own model; the missing name in between is reported and
    // skipped.
    TFrmChlorvex& win = Start({p, Sims("nothing-here.cxp"), e});
    EXPECT_EQ(win.FileName(1), p);
    EXPECT_EQ(win.FileName(2), e);
    // The last file loaded, the energy one, makes its model current and gives the caption.
    EXPECT_EQ(win.CurrentModel(), 2);
    EXPECT_TRUE(win.EnergyWorkspace()->isVisible());
    EXPECT_FLOAT_EQ(Lai1(win), 3.0f);
    EXPECT_EQ(win.windowTitle(), "Chlorvex: b.cxe");
    // A name of no file is reported, and start-up goes on with the next.
    EXPECT_EQ(platform.Texts(TPrompt::Error), QStringList({"Can't find file: " + Sims("nothing-here.cxp")}));
}

TEST_F(AppTest, EachCommandLineMessageNamesItsFile)
{
    // Three failures of different kinds: the user can tell which file is which.
    const QString a = WriteHeader("a.cxp", "Hello", 1, 35);
    const QString b = WriteHeader("b.cxp", "Hello", 1, 35);
    const QString old = WriteHeader("old.cxe", "Chlorvex", 2, 8);
    // Resolved against the working directory, so the message shows QFileInfo's absolute path.
    const QString relative = QStringLiteral("no-such-dir/missing.cxp"); // reported with its full path
    TFrmChlorvex& win = Start({a, b, old, relative, QStringLiteral("default.cxe")});
    EXPECT_EQ(platform.Texts(TPrompt::Error),
              QStringList({"Not a valid Chlorvex file", "Not a valid Chlorvex file",
                           "Unable to read this simulation version",
                           "Can't find file: " + QFileInfo(relative).absoluteFilePath(),
                           "Can't find file: " + QFileInfo("default.cxe").absoluteFilePath()}));
    // Header failures give the path under the main text; missing files already have it in the main
    // text, so none there.
    EXPECT_EQ(platform.Informatives(TPrompt::Error), QStringList({a, b, old, QString(), QString()}));
    // A missing default-named file on the command line is not a reason to
    // throw the user's defaults away.
    EXPECT_EQ(win.FileName(1), "Untitled");
    // No file loaded and nothing changed; the user's defaults were not thrown away.
    EXPECT_FALSE(win.Dirty(1) || win.Dirty(2));
}

TEST_F(AppTest, UnreadableCommandLineFileIsReportedAndStartUpGoesOn)
{
    const QString bad = WriteHeader("bad.cxp", "Hello", 1, 35);
    QFile shortFile(Sims("short.cxe"));
    shortFile.open(QIODevice::WriteOnly);
    shortFile.write("\x0a\x00\x00\x00", 4); // ends inside the header: the check itself fails
    shortFile.close();
    const QString e = WriteEnergy("b.cxe");
    TFrmChlorvex& win = Start({bad, Sims("short.cxe"), e});
    const QStringList errors = platform.Texts(TPrompt::Error);
    // Exactly two errors: the bad header and the short file; b.cxe loads without one.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], "Not a valid Chlorvex file");
    // The short file's main text only has to be present; its exact wording is left to the check.
    EXPECT_FALSE(errors[1].isEmpty());
    // Both informative lines are the path of the file that failed.
    EXPECT_EQ(platform.Informatives(TPrompt::Error), QStringList({bad, Sims("short.cxe")}));
    EXPECT_EQ(win.FileName(2), e);
    EXPECT_TRUE(win.FormSet());
    // The form is set up and the splash is gone, so start-up finished despite the errors.
    EXPECT_EQ(win.SplashForm(), nullptr);
}

TEST_F(AppTest, AnOptionsStoreThatCannotBeWrittenIsReportedOnceAtStartUp)
{
    // A folder where the store's file should be: defaults, and one notice.
    QDir().mkpath(StorePath());
    TFrmChlorvex& win = Start();
    // One information box names the store's path and why it cannot be written; start-up continues
    // with photosynthesis current.
    EXPECT_EQ(platform.Texts(TPrompt::Information),
              QStringList({"Options will not be saved: " + StorePath() + " is a folder."}));
    EXPECT_EQ(win.CurrentModel(), 1);
}

} // namespace
} // namespace cx::test
