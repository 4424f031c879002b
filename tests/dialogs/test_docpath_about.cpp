/*
 * Tests cover the conversion of filter strings to dialog file types, the dialog that asks for the
 * location of the manual, and the about box. The documentation fixture builds the dialog on a
 * TScriptedPlatform, so Browse is answered from a queue and no real file dialog opens.
 * Prepare(options) fills the dialog without running it. Modal runs use WhenModal, which passes the
 * open dialog to a callback so it can edit fields and press a button before execute returns. The
 * path is written back into the options only when OK is pressed.
 */
#include "settings/CXoptions.h"
#include "ModalScript.h"
#include "dialogs/UAbout.h"
#include "ScriptedPlatform.h"
#include "dialogs/UDocPath.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace cx::test {
namespace {

// ------------------------------------------------------------------ file types

TEST(FileTypeFromFilter, PairsBecomeADialogFileType)
{
    const struct {
        const char* filter;
        const char* description;
        const char* pattern;
    } rows[] = {
        {"Chlorvex.pdf|*.pdf", "Chlorvex.pdf (*.pdf)", "*.pdf"},
        {"Documents (*.pdf)|*.pdf", "Documents (*.pdf)", "*.pdf"}, // already shows its pattern
        {"All files", "All files", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.filter);
        const TFileType t = FileTypeFromFilter(r.filter);
        EXPECT_EQ(t.description, r.description);
        EXPECT_EQ(t.pattern, r.pattern);
    }
}

// ------------------------------------------------------------------ documentation location

class DocPathTest : public ::testing::Test {
protected:
    DocPathTest()
    {
        // The dialog is built in the constructor body because it needs platform, and by then every
        // member has already been constructed.
        dlg = std::make_unique<TFrm_docPath>(platform);
    }
    // These lookups go by objectName and dereference the result, so each name used in a test must
    // exist in the dialog.
    QLabel& Label(const char* name) { return *dlg->findChild<QLabel*>(name); }
    QLineEdit& Edit() { return *dlg->findChild<QLineEdit*>("EB_docPath"); }
    QPushButton& Button(const char* name) { return *dlg->findChild<QPushButton*>(name); }
    // Returns which of the six text labels are visible, in a fixed order, so a test can compare
    // the visible set as one list.
    QStringList ShownLabels()
    {
        QStringList names;
        for (const char* n : {"Lbl_11", "Lbl_12", "Lbl_21", "Lbl_22", "Lbl_23", "Lbl_contact"})
            if (!Label(n).isHidden())
                names << n;
        return names;
    }

    // Records each open dialog and answers from its queue (none: cancelled).
    TScriptedPlatform platform;
    std::unique_ptr<TFrm_docPath> dlg;
    TCXoptions options;
};

TEST_F(DocPathTest, FirstUseShowsTheFirstUseTexts)
{
    EXPECT_EQ(dlg->windowTitle(), "Chlorvex documentation");
    // With default options, where no path has been set, Prepare shows the first-use pair of labels
    // and leaves the edit empty.
    dlg->Prepare(options);
    EXPECT_EQ(ShownLabels(), QStringList({"Lbl_11", "Lbl_12"}));
    EXPECT_FALSE(dlg->ShowsProblemTexts());
    // The texts say where the manual is installed, not how it was bought.
    EXPECT_EQ(Label("Lbl_11").text(), "The Chlorvex manual, Chlorvex.pdf, is installed with the program in\n" +
                                          TFrm_docPath::InstalledDocFolder() + ".");
    EXPECT_FALSE(Label("Lbl_12").text().contains("purchase"));
    EXPECT_EQ(Label("Lbl_prompt").text(), "Enter the location of Chlorvex.pdf:");
    EXPECT_EQ(Button("Btn_browse").text(), "Browse...");
    EXPECT_TRUE(Edit().text().isEmpty());
}

TEST_F(DocPathTest, AFileThatWentMissingShowsTheProblemTextsWithoutAContactLink)
{
    // A path marked as set that cannot be found switches the dialog to the problem texts. They sit
    // at the same x positions as the first-use texts, and the edit shows the stored path.
    options.SetDocPath("/gone/Chlorvex.pdf");
    options.SetDocPathSet(true);
    dlg->Prepare(options);
    // No support address exists, so "contact us" and its lead-in stay hidden.
    EXPECT_EQ(ShownLabels(), QStringList({"Lbl_21", "Lbl_22"}));
    EXPECT_TRUE(dlg->ShowsProblemTexts());
    EXPECT_EQ(Label("Lbl_21").x(), Label("Lbl_11").x());
    EXPECT_EQ(Label("Lbl_22").x(), Label("Lbl_12").x());
    EXPECT_EQ(Label("Lbl_21").text(), "There was a problem locating the Chlorvex documentation file.");
    EXPECT_EQ(Edit().text(), "/gone/Chlorvex.pdf");
}

TEST_F(DocPathTest, OkStoresTheEditedPathCancelNothing)
{
    options.SetDocPath("/old/Chlorvex.pdf");
    options.SetGrLineWd(1, 4);
    // The first run types a new path and cancels, so the stored path must stay the old one. The
    // second run presses OK, so the new path is stored.
    WhenModal([this](QDialog&) {
        Edit().setText("/new/Chlorvex.pdf");
        Button("Btn_Cancel").click();
    });
    dlg->execute(options);
    EXPECT_EQ(options.GetDocPath(), "/old/Chlorvex.pdf");

    WhenModal([this](QDialog&) {
        Edit().setText("/new/Chlorvex.pdf");
        Button("Btn_OK").click();
    });
    dlg->execute(options);
    EXPECT_EQ(options.GetDocPath(), "/new/Chlorvex.pdf");
    // The line width set before both runs must survive, so execute changes nothing beyond the
    // path.
    EXPECT_EQ(options.GetGrLineWd(1), 4); // the rest of the options comes back unchanged
}

TEST_F(DocPathTest, BrowseAsksForThePdfAndFillsTheBoxOnly)
{
    options.SetDocPath("/home/me/manuals/Chlorvex.pdf");
    dlg->Prepare(options);
    platform.QueueOpen("/home/me/other/Chlorvex.pdf");
    Button("Btn_browse").click();
    // Browse must make exactly one open request, with a single PDF type. It starts in the folder
    // of the stored path and proposes that path's file name.
    const QList<TPrompt> asked = platform.OfKind(TPrompt::OpenDialog);
    ASSERT_EQ(asked.size(), 1);
    ASSERT_EQ(asked[0].request.types.size(), 1);
    EXPECT_EQ(asked[0].request.types[0].description, "Chlorvex.pdf (*.pdf)");
    EXPECT_EQ(asked[0].request.types[0].pattern, "*.pdf");
    EXPECT_EQ(asked[0].request.initialFolder, "/home/me/manuals");
    EXPECT_EQ(asked[0].request.proposedName, "Chlorvex.pdf");
    // The queued answer goes into the edit only, and the options keep the old path until OK is
    // pressed.
    EXPECT_EQ(Edit().text(), "/home/me/other/Chlorvex.pdf");
    EXPECT_EQ(options.GetDocPath(), "/home/me/manuals/Chlorvex.pdf"); // stored only on OK

    // cancelled (nothing queued): the box keeps its text
    Button("Btn_browse").click();
    EXPECT_EQ(Edit().text(), "/home/me/other/Chlorvex.pdf");
}

// ------------------------------------------------------------------ about box

TEST(AboutBox, NameDescriptionVersionPictureAndNoAddresses)
{
    TFrm_About about;
    EXPECT_EQ(about.windowTitle(), "About Chlorvex");
    EXPECT_EQ(about.findChild<QLabel*>("Lbl_CX_1")->text(), "Chlorvex");
    EXPECT_FALSE(about.findChild<QLabel*>("Lbl_CX_2")->text().isEmpty());
    EXPECT_EQ(about.findChild<QLabel*>("Lbl_version")->text(), "Version 4.1.4");
    EXPECT_EQ(TFrm_About::VersionText(), "Version 4.1.4");
    EXPECT_FALSE(about.findChild<QLabel*>("Im_about")->pixmap().isNull());
    for (const char* hidden : {"Lbl_CX_web", "Label1", "Label2"})
        EXPECT_TRUE(about.findChild<QLabel*>(hidden)->isHidden()) << hidden;
    auto* ok = about.findChild<QPushButton*>("Btn_OK");
    EXPECT_TRUE(ok->isDefault());
    // Equal minimum and maximum sizes mean the box cannot be resized.
    EXPECT_EQ(about.minimumSize(), about.maximumSize()); // fixed size

    // OK and Escape both close the box, and execute is true either way.
    WhenModal([ok](QDialog&) { ok->click(); });
    // execute returns true both after OK and after a reject, such as Escape.
    EXPECT_TRUE(about.execute());
    WhenModal([](QDialog& d) { d.reject(); });
    EXPECT_TRUE(about.execute());
}

} // namespace
} // namespace cx::test
