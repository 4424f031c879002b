// The main window's graph options, help, documentation and about commands.
#include "ModalScript.h"
#include "AppFixture.h"

#include "controls/ISpinEdit.h"
#include "dialogs/UDocPath.h"
#include "dialogs/UHelp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

namespace cx::test {
namespace {

// A value typed into a spin edit of the dialog with the keys, and the box
// left with Tab.
void Type(QDialog& d, const char* name, int v)
{
    // Leaving the box with Tab, rather than setting its value in code, sends the new number
    // through the same path a user's edit takes; the final check proves the focus really moved on.
    auto* s = d.findChild<TISpinEdit*>(name);
    ASSERT_NE(s, nullptr) << name;
    // A widget in a window that is not active does not take the focus, so the dialog is activated
    // first; without it the hasFocus check would fail.
    QApplication::setActiveWindow(&d);
    s->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(s->hasFocus()) << name;
    // Selecting the old text first makes the typed digits replace it; otherwise typing 4 into a
    // box holding 2 would give 24.
    s->selectAll();
    QTest::keyClicks(s, QString::number(v));
    QTest::keyClick(s, Qt::Key_Tab);
    ASSERT_FALSE(s->hasFocus()) << name;
}

// The tests register a dialog script with WhenModal, call Trigger, and read what the script
// captured as soon as Trigger returns, so the whole modal run happens inside QAction::trigger.
class DialogCommands : public AppTest {
protected:
    void Trigger(const char* action)
    {
        QAction* a = w->findChild<QAction*>(action);
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    QByteArray PictureOf(const QString& graph)
    {
        // Yields the bytes of the named graph's Image(), or an empty array when the window has no
        // graph of that name; tests compare two such arrays to tell whether the graph was drawn
        // again.
        const TKVGraph2* g = w->findChild<TKVGraph2*>(graph);
        return g ? QByteArray(g->Image().data(), int(g->Image().size())) : QByteArray();
    }
};

// ------------------------------------------------------------------ graph options

TEST_F(DialogCommands, GraphOptionsOkAppliesTheScreenSetToEveryGraphAndRedraws)
{
    // The leaf page is put in front so Gr_Pleaf has been drawn; a non-empty picture is needed
    // before the later inequality can show a redraw.
    TFrmChlorvex& win = Start();
    win.PhysWorkspace()->SelectModelCode(TPhysWorkspace::M_Leaf);
    const QByteArray before = PictureOf("Gr_Pleaf");
    ASSERT_FALSE(before.isEmpty());

    // The script first reads the five texts as the dialog opens, then types into the screen set,
    // switches the radio button to the clipboard set and types again, so each set keeps its own
    // values.
    QStringList shown;
    WhenModal([&shown](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Graph options");
        for (const char* n : {"ISE_Gr_lw", "ISE_Gr_fs_title", "ISE_Gr_fs_legend", "ISE_Gr_fs_number", "ISE_Gr_fs_key"})
            shown << d.findChild<TISpinEdit*>(n)->text();
        EXPECT_TRUE(d.findChild<TISpinEdit*>("ISE_Gr_hsf")->isHidden());
        Type(d, "ISE_Gr_lw", 4);
        Type(d, "ISE_Gr_fs_title", 14);
        Type(d, "ISE_Gr_fs_number", 11);
        d.findChild<QRadioButton*>("RB_Clipboard")->click();
        Type(d, "ISE_Gr_lw", 1);
        // The width scale box only appears for the clipboard set; 150 typed here is read back as a
        // factor of 1.5.
        Type(d, "ISE_Gr_hsf", 150);
        d.findChild<QPushButton*>("Btn_OK")->click();
    });
    Trigger("mnu_graphs");
    // The defaults, in the order the names were listed: line width 2, title 12, legend 10, number
    // 9, key 8.
    EXPECT_EQ(shown, QStringList({"2", "12", "10", "9", "8"}));

    const TCXoptions& o = win.Options();
    // Index 1 holds the screen set and index 2 the clipboard set, so the 4 and the 1 typed for
    // line width land apart.
    EXPECT_EQ(o.GrLineWd[1], 4);
    EXPECT_EQ(o.GrLineWd[2], 1);
    EXPECT_FLOAT_EQ(o.GrWidthSf[2], 1.5f);
    // Each graph takes the screen set: the typed width 4, title 14 and number 11, while legend 10
    // and key 8 were never typed and keep the values the dialog opened with.
    for (TKVGraph2* g : win.AllGraphs()) {
        SCOPED_TRACE(g->objectName().toStdString());
        EXPECT_EQ(g->LineWidth, 4);
        EXPECT_EQ(g->TitleFont.Size, 14);
        EXPECT_EQ(g->XLegendFont.Size, 10);
        EXPECT_EQ(g->NumberFont.Size, 11);
        EXPECT_EQ(g->KeyFont.Size, 8);
    }
    // The page shown was drawn again with the new settings.
    EXPECT_NE(PictureOf("Gr_Pleaf"), before);

    // The clipboard set serves the next "Copy graph".
    TKVGraph2* leaf = win.findChild<TKVGraph2*>("Gr_Pleaf");
    // Copy graph acts on the current active graph, so the leaf graph is made that one before the
    // menu command runs.
    win.SetCurrentActiveGraph(leaf);
    Trigger("mnu_copy_graph");
    QImage png;
    // The copy is put on the clipboard as PNG data, which is decoded here to measure its size.
    ASSERT_TRUE(png.loadFromData(QApplication::clipboard()->mimeData()->data("image/png"), "PNG"));
    // Only the width is scaled by the clipboard factor: a graph 400 pixels wide gives a 600 by
    // height image, rounded half away from zero.
    EXPECT_EQ(png.size(), QSize(int(std::lround(leaf->width() * 1.5)), leaf->height()));
    EXPECT_EQ(leaf->LineWidth, 4); // the graph on the screen keeps its own
}

TEST_F(DialogCommands, GraphOptionsCancelChangesNothing)
{
    TFrmChlorvex& win = Start();
    // A copy by value, so it still holds the old settings after the dialog has run.
    const TCXoptions before = win.Options();
    // Values are typed into both sets and the radio button is switched, all of which Cancel must
    // throw away.
    WhenModal([](QDialog& d) {
        Type(d, "ISE_Gr_lw", 7);
        d.findChild<QRadioButton*>("RB_Clipboard")->click();
        Type(d, "ISE_Gr_fs_key", 16);
        d.findChild<QPushButton*>("Btn_Cancel")->click();
    });
    Trigger("mnu_graphs");
    const TCXoptions& o = win.Options();
    EXPECT_EQ(o.GrLineWd, before.GrLineWd);
    EXPECT_EQ(o.GrKeyFontSize, before.GrKeyFontSize);
    // Line width 2 is the default the first test reads from the dialog.
    for (TKVGraph2* g : win.AllGraphs())
        EXPECT_EQ(g->LineWidth, 2);
}

// ------------------------------------------------------------------ documentation

class Documentation : public DialogCommands {
protected:
    // The window looks for the installed manual only where the test says.
    TFrmChlorvex& Start(const QStringList& manualFolders = {})
    {
        // An empty folder list means no installed manual can be found, so tests that pass nothing
        // reach the location dialog.
        TFrmChlorvex& w = DialogCommands::Start();
        w.SetManualFolders(manualFolders);
        return w;
    }
    QString MakePdf(const QString& folder)
    {
        // Path places the folder under the fixture's test directory; a file holding only the PDF
        // header line is enough, since the window only needs it to exist.
        QDir().mkpath(Path(folder));
        const QString p = Path(folder + "/Chlorvex.pdf");
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-1.4\n");
        return p;
    }
    // Runs "&Documentation"; when the location dialog comes up, script sees it.
    void RunDocs(std::function<void(TFrm_docPath&)> script = {})
    {
        // Cleared on each run, so a run where no dialog appears reads false afterwards.
        dialogShown = false;
        // The script is captured by value and the cast checks that the modal dialog is the
        // document location dialog, not some other one.
        WhenModal([this, script](QDialog& d) {
            auto* dp = qobject_cast<TFrm_docPath*>(&d);
            ASSERT_NE(dp, nullptr);
            dialogShown = true;
            if (script)
                script(*dp);
        });
        Trigger("mnu_help_docs");
        QCoreApplication::processEvents(); // a timer not used by a dialog must not leak into the next run
    }
    // Types a location into the dialog's edit box and accepts it with OK.
    static void Ok(TFrm_docPath& d, const QString& path)
    {
        d.findChild<QLineEdit*>("EB_docPath")->setText(path);
        d.findChild<QPushButton*>("Btn_OK")->click();
    }
    bool dialogShown = false;
};

TEST_F(Documentation, FirstUseOpensTheManualInstalledWithTheProgram)
{
    const QString installed = MakePdf("share/doc/chlorvex");
    // The first folder holds no PDF, so only the second can match.
    TFrmChlorvex& win = Start({Path("bin"), Path("share/doc/chlorvex")});
    RunDocs();
    EXPECT_FALSE(dialogShown);
    // The platform fake records each prompt; OfKind(Document) lists the files the window asked the
    // system to open.
    const QList<TPrompt> opened = platform.OfKind(TPrompt::Document);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].text, installed);
    // The found path is stored in the options and flagged as set, so the next run opens it without
    // the dialog.
    EXPECT_EQ(win.Options().GetDocPath(), installed);
    EXPECT_TRUE(win.Options().GetDocPathSet());
    // A copy the user chose elsewhere is kept while it exists.
    const QString own = MakePdf("mine");
    // A user copy that exists wins over the installed one and is neither replaced nor questioned.
    win.Options().SetDocPath(own);
    RunDocs();
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(win.Options().GetDocPath(), own);
}

TEST_F(Documentation, FirstUseShowsTheFirstUseTextsAndAWrongPathIsReported)
{
    TFrmChlorvex& win = Start();
    // No path stored yet, which is what makes the dialog show its first-use form.
    ASSERT_TRUE(win.Options().GetDocPath().isEmpty());
    bool firstUse = false;
    RunDocs([&](TFrm_docPath& d) {
        // The first-use form shows Lbl_11 and none of the problem texts.
        firstUse = !d.ShowsProblemTexts() && !d.findChild<QLabel*>("Lbl_11")->isHidden();
        Ok(d, Path("nowhere/Chlorvex.pdf"));
    });
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(firstUse);
    EXPECT_EQ(platform.Texts(TPrompt::Error), QStringList({"Can't find Chlorvex.pdf "}));
    EXPECT_TRUE(platform.OfKind(TPrompt::Document).isEmpty());
    // The path typed is stored even though it does not exist, but the set flag stays false, so a
    // later run still treats it as first use.
    EXPECT_EQ(win.Options().GetDocPath(), Path("nowhere/Chlorvex.pdf"));
    EXPECT_FALSE(win.Options().GetDocPathSet());
}

TEST_F(Documentation, AnOpenedFileThatMovesBringsTheProblemTexts)
{
    TFrmChlorvex& win = Start();
    const QString pdf = MakePdf("manuals");
    // Found with "Browse...": the platform's open dialog offers the PDF type.
    platform.QueueOpen(pdf);
    RunDocs([](TFrm_docPath& d) {
        d.findChild<QPushButton*>("Btn_browse")->click();
        d.findChild<QPushButton*>("Btn_OK")->click();
    });
    const QList<TPrompt> dialogs = platform.OfKind(TPrompt::OpenDialog);
    ASSERT_EQ(dialogs.size(), 1);
    // Browse asks for exactly one file type and proposes the manual's file name.
    ASSERT_EQ(dialogs[0].request.types.size(), 1);
    EXPECT_EQ(dialogs[0].request.types[0].description, "Chlorvex.pdf (*.pdf)");
    EXPECT_EQ(dialogs[0].request.types[0].pattern, "*.pdf");
    EXPECT_EQ(dialogs[0].request.proposedName, "Chlorvex.pdf");
    EXPECT_EQ(platform.Texts(TPrompt::Document), QStringList({pdf}));
    // A file opened through the dialog sets the flag.
    EXPECT_TRUE(win.Options().GetDocPathSet());

    // Present: opened at once, no dialog.
    platform.Clear();
    RunDocs();
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(platform.Texts(TPrompt::Document), QStringList({pdf}));

    // Moved away: the dialog explains the problem; Cancel leaves it missing.
    QDir().mkpath(Path("elsewhere"));
    // Moving the file leaves the stored path pointing at nothing.
    ASSERT_TRUE(QFile::rename(pdf, Path("elsewhere/Chlorvex.pdf")));
    platform.Clear();
    bool problem = false;
    RunDocs([&](TFrm_docPath& d) {
        problem = d.ShowsProblemTexts();
        // The problem form keeps the contact label hidden.
        EXPECT_TRUE(d.findChild<QLabel*>("Lbl_contact")->isHidden());
        d.reject();
    });
    EXPECT_TRUE(problem);
    // Cancel still reports the missing file, as a wrong typed path does.
    EXPECT_EQ(platform.Texts(TPrompt::Error), QStringList({"Can't find Chlorvex.pdf "}));
    EXPECT_TRUE(win.Options().GetDocPathSet()); // kept: the file was found before
    EXPECT_EQ(win.Options().GetDocPath(), pdf);
}

// No application opens PDF files: the message says so and where the manual
// is, and offers the help topics instead (shown on Yes, not on No).
TEST_F(Documentation, AFileNoApplicationOpensSaysWhereItIsAndOffersTheHelp)
{
    TFrmChlorvex& win = Start();
    const QString pdf = MakePdf("docs");
    win.Options().SetDocPath(pdf);
    win.Options().SetDocPathSet(true);
    // Makes every attempt to open a document fail, as if no viewer were installed.
    platform.shellResult = false;
    // No runs before Yes: had Yes come first, the help window would already be visible when No is
    // checked.
    for (const TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
        platform.Clear();
        // The queued answer is what the platform gives to the question asked.
        platform.answers.push_back(answer);
        RunDocs();
        EXPECT_FALSE(dialogShown);
        const QList<TPrompt> asked = platform.OfKind(TPrompt::Question);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].text.contains(QStringLiteral("no application on this system opens PDF files")))
            << asked[0].text.toStdString();
        EXPECT_TRUE(asked[0].text.contains(QStringLiteral("Show the help topics instead?")));
        // The informative text carries the manual's path in the platform's native separators.
        EXPECT_TRUE(asked[0].informative.contains(QDir::toNativeSeparators(pdf))) << asked[0].informative.toStdString();
        EXPECT_FALSE(asked[0].text.contains(QStringLiteral("Acrobat")));
        // Find returns the help window of the main window, or null when none exists.
        TFrmHelp* help = TFrmHelp::Find(&win);
        EXPECT_EQ(help != nullptr && help->isVisible(), answer == TAnswer::Yes);
    }
    // A failed open clears the flag, even though the file exists.
    EXPECT_FALSE(win.Options().GetDocPathSet());

    // With the flag cleared, the next missing file shows the first-use texts again.
    QFile::remove(pdf);
    bool firstUse = false;
    RunDocs([&](TFrm_docPath& d) {
        firstUse = !d.ShowsProblemTexts();
        d.reject();
    });
    EXPECT_TRUE(firstUse);
}

// ------------------------------------------------------------------ about

TEST_F(DialogCommands, AboutBoxReadsTheVersion)
{
    Start();
    QString version, title;
    WhenModal([&](QDialog& d) {
        title = d.windowTitle();
        // The version is read from the label shown in the dialog.
        version = d.findChild<QLabel*>("Lbl_version")->text();
        d.findChild<QPushButton*>("Btn_OK")->click();
    });
    Trigger("mnu_help_about");
    EXPECT_EQ(title, "About Chlorvex");
    EXPECT_EQ(version, "Version 4.1.4");
}

// ------------------------------------------------------------------ help

TEST_F(DialogCommands, HelpMenuOpensTheContents)
{
    TFrmChlorvex& win = Start();
    // The CO2 parameter page is in front, whose own F1 topic is 112 in the table below, yet the
    // menu command opens context 10 regardless.
    win.PhysWorkspace()->SelectParamsCode(TPhysWorkspace::P_CO2);
    Trigger("mnu_help_help");
    TFrmHelp* help = TFrmHelp::Find(&win);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->CurrentContext(), 10);
    // Help is shown in the program's own window; no document is handed to the platform.
    EXPECT_TRUE(platform.OfKind(TPrompt::Document).isEmpty()); // no outside viewer
}

// One F1 case: model is the number passed to SwitchModel, code a page code of that model's
// workspace, and context the topic F1 must open.
struct HelpCase {
    const char* name;
    int model;
    bool params; // the page is in the parameter tree
    int code;
    int context;
};
// Makes gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

class HelpKey : public DialogCommands, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpKey, F1OpensTheTopicOfThePageShown)
{
    const HelpCase& c = GetParam();
    TFrmChlorvex& win = Start();
    win.SwitchModel(c.model);
    TWorkspace* ws = win.Workspace(c.model);
    // Both select calls report whether the code named a page of the workspace.
    ASSERT_TRUE(c.params ? ws->SelectParamsCode(c.code) : ws->SelectModelCode(c.code));
    // The window's context is checked before the key is pressed, so a wrong topic can be told from
    // a key that went nowhere.
    EXPECT_EQ(win.HelpContext(), c.context);

    // A key click reaches the window's shortcuts only while it is active, so the test waits until
    // it is.
    QApplication::setActiveWindow(&win);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    QTest::keyClick(&win, Qt::Key_F1);
    TFrmHelp* help = TFrmHelp::Find(&win);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->CurrentContext(), c.context);

    // The same window serves the next request.
    Trigger("mnu_help_help");
    EXPECT_EQ(TFrmHelp::Find(&win), help);
    EXPECT_EQ(help->CurrentContext(), 10);
    EXPECT_EQ(win.findChildren<TFrmHelp*>().size(), 1);
}

// The generator names each test after its case; gtest accepts only letters, digits and underscores
// there, which is why the names have no spaces.
INSTANTIATE_TEST_SUITE_P(
    Pages, HelpKey,
    ::testing::Values(HelpCase{"PhysParamsCO2", 1, true, TPhysWorkspace::P_CO2, 112},
                      HelpCase{"PhysLightInterception", 1, false, TPhysWorkspace::M_LI, 105},
                      HelpCase{"PhysDaily", 1, false, TPhysWorkspace::M_PcDay, 131},
                      HelpCase{"PhysOptimalProfile", 1, false, TPhysWorkspace::M_Optimal, 132},
                      HelpCase{"PhysProtein", 1, true, TPhysWorkspace::P_PcInst, 121},
                      HelpCase{"EnergyStConductance", 2, true, TEnergyWorkspace::P_StCond, 204},
                      HelpCase{"EnergyInstTemperature", 2, false, TEnergyWorkspace::M_InstTemp, 206},
                      HelpCase{"EnergyModel", 2, false, TEnergyWorkspace::M_Model, 201}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace cx::test
