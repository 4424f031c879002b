// Opening files: where the Open dialog starts and what it offers, and that
// every file the user opens (dialog, recent list, command line) becomes the
// first recent file, while the per-user default read by New does not.
#include "AppFixture.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace cx::test {
namespace {

TEST_F(AppTest, OpenDialogStartsInTheModelsLastFolderWithAllSimulationsFirst)
{
    TFrmChlorvex& win = Start();
    // Nothing opened or saved yet: the documents folder, not the working directory.
    win.Open();
    // After an energy file from sims/: the energy Open starts there, the
    // photosynthesis one still in the documents folder.
    const QString e = WriteEnergy("dry.cxe");
    platform.QueueOpen(e);
    win.Open();
    ASSERT_EQ(win.CurrentModel(), 2);
    win.Open();
    win.SwitchModel(1);
    win.Open();

    const QList<TPrompt> d = platform.OfKind(TPrompt::OpenDialog);
    ASSERT_EQ(d.size(), 4);
    const QStringList folders = {d[0].request.initialFolder, d[2].request.initialFolder, d[3].request.initialFolder};
    EXPECT_EQ(folders, QStringList({Path("Documents"), QFileInfo(e).absolutePath(), Path("Documents")}));
    for (const TPrompt& p : d) {
        EXPECT_EQ(p.request.proposedName, "");
        EXPECT_EQ(p.request.typeIndex, 1);
        ASSERT_EQ(p.request.types.size(), 3);
        EXPECT_EQ(p.request.types[0].description, "All Chlorvex simulations (*.cxp *.cxe)");
        EXPECT_EQ(p.request.types[0].pattern, "*.cxp;*.cxe");
        EXPECT_EQ(p.request.types[1].pattern, "*.cxp");
        EXPECT_EQ(p.request.types[2].pattern, "*.cxe");
    }
}

TEST_F(AppTest, OpenedFilesJoinTheRecentListFirst)
{
    const QString a = WritePhys("a.cxp", 2.0f);
    const QString b = WriteEnergy("b.cxe");
    const QString c = WritePhys("c.cxp", 3.0f);
    TFrmChlorvex& win = Start({a}); // from the command line
    EXPECT_EQ(win.Options().mru_FileList.value(0), a);

    platform.QueueOpen(b);
    win.Open();
    platform.QueueOpen(c);
    win.Open();
    const QStringList& mru = win.Options().mru_FileList;
    EXPECT_EQ(mru.mid(0, 3), QStringList({c, b, a}));
    QAction* top = win.findChild<QAction*>("mnu_reopen0");
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(top->toolTip(), c);
    EXPECT_TRUE(win.findChild<QMenu*>("mnu_reopen")->isEnabled());

    // Reopening the third entry brings it to the top of the list and the menu.
    win.findChild<QAction*>("mnu_reopen2")->trigger();
    EXPECT_EQ(win.FileName(1), a);
    EXPECT_EQ(win.Options().mru_FileList.mid(0, 3), QStringList({a, c, b}));
    EXPECT_EQ(top->toolTip(), a);

    // The list is part of the options written at close.
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(StoredOptions().mru_FileList.value(0), a);
}

TEST_F(AppTest, AFileThatFailsToOpenOrTheUsersDefaultIsNotARecentFile)
{
    {
        TFrmChlorvex& win = Start();
        win.SaveAsDefault();
        ASSERT_TRUE(CloseWindow());
    }
    TFrmChlorvex& win = Start();
    win.New(); // reads the user's default file
    platform.QueueOpen(Sims("gone.cxp"));
    win.Open();
    EXPECT_EQ(platform.Texts(TPrompt::Error), QStringList({"Can't find file: " + Sims("gone.cxp")}));
    EXPECT_TRUE(win.Options().mru_FileList.join("").isEmpty());
    EXPECT_FALSE(win.findChild<QAction*>("mnu_reopen0")->isVisible());
}

} // namespace
} // namespace cx::test
