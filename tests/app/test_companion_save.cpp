// Saving a simulation with its companion from the window: each model's
// simulation of one name keeps its own set names, a name ending in .cxm is
// refused, the save dialog says where the names and measurements go, a
// companion that could not be read is replaced only when the user agrees, and
// one changed by another program is asked about as the simulation is.
#include "UndoFixture.h"

#include "document/Companion.h"

#include <QFileDialog>
#include <QLabel>
#include <QTimer>

namespace cx::test {
namespace {

// Adds two helpers, one that writes raw bytes to a path and one that reads a companion back, so a
// test can plant or inspect the .cxm file beside a simulation.
class CompanionSave : public UndoTest {
protected:
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // A failed ASSERT here returns from this helper only, and the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static TCompanion Read(const QString& path)
    {
        TCompanion c;
        // EXPECT rather than ASSERT, because a helper that returns a value cannot ASSERT; on
        // failure the caller gets whatever the parse left in c.
        EXPECT_TRUE(CompanionFromJson(FileBytes(path), c)) << path.toStdString();
        return c;
    }
};

TEST_F(CompanionSave, TwoModelsOfOneNameSavedAndReopenedKeepTheirOwnNames)
{
    const QString cxp = Sims(QStringLiteral("crop.cxp")), cxe = Sims(QStringLiteral("crop.cxe"));
    w->ApplySetNames(1, {QStringLiteral("Wheat"), QStringLiteral("Maize")});
    platform.QueueSave(cxp);
    w->SaveAs();
    w->SwitchModel(2);
    w->ApplySetNames(2, {QStringLiteral("Sunny"), QStringLiteral("Cloudy")});
    platform.QueueSave(cxe);
    w->SaveAs();
    EXPECT_TRUE(platform.OfKind(TPrompt::Warning).isEmpty());

    // Start replaces the window and opens crop.cxp; the .cxe file then comes through Open, using
    // the queued answer.
    Start({cxp});
    platform.QueueOpen(cxe);
    w->Open();
    EXPECT_EQ(w->SetLabel(1, 1), QStringLiteral("Wheat"));
    EXPECT_EQ(w->SetLabel(1, 2), QStringLiteral("Maize"));
    EXPECT_EQ(w->SetLabel(2, 1), QStringLiteral("Sunny"));
    EXPECT_EQ(w->SetLabel(2, 2), QStringLiteral("Cloudy"));
}

TEST_F(CompanionSave, ANameEndingInCxmIsRefusedAndAskedAgain)
{
    w->ApplySetNames(1, {QStringLiteral("Wheat"), {}});
    // Two answers are queued: the upper-case .CXM name is refused, the dialog asks again and takes
    // crop.cxp, so two save dialogs are counted.
    platform.QueueSave(Sims(QStringLiteral("crop.CXM")));
    platform.QueueSave(Sims(QStringLiteral("crop.cxp")));
    w->SaveAs();
    const QStringList errors = platform.Texts(TPrompt::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral(".cxm"))) << errors[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(Sims(QStringLiteral("crop.CXM"))));
    EXPECT_EQ(w->FileName(1), Sims(QStringLiteral("crop.cxp")));
    EXPECT_EQ(platform.OfKind(TPrompt::SaveDialog).size(), 2);
}

TEST_F(CompanionSave, TheSaveDialogSaysWhereNamesAndMeasurementsGo)
{
    // With no set names the save dialog carries no note; once a set is named, its note mentions
    // .cxm.
    platform.QueueSave(Sims(QStringLiteral("plain.cxp")));
    w->SaveAs();
    w->ApplySetNames(1, {QStringLiteral("Wheat"), {}});
    platform.QueueSave(Sims(QStringLiteral("named.cxp")));
    w->SaveAs();
    const QList<TPrompt> dialogs = platform.OfKind(TPrompt::SaveDialog);
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_TRUE(dialogs[0].request.note.isEmpty());
    EXPECT_TRUE(dialogs[1].request.note.contains(QStringLiteral(".cxm"))) << dialogs[1].request.note.toStdString();
}

TEST_F(CompanionSave, TheSaveDialogShowsItsNote)
{
    // The Qt platform shows a real QFileDialog, unlike the scripted one.
    TQtPlatform qt;
    TFileDialogRequest req;
    req.types = ParseFileFilter(QStringLiteral("Photosynthesis simulations (*.cxp)|*.cxp"));
    req.initialFolder = Sims({});
    req.proposedName = QStringLiteral("crop.cxp");
    req.note = QStringLiteral("The set names and measurements are saved beside the simulation.");
    bool seen = false;
    // The zero-delay timer fires once the modal dialog's event loop runs; it checks the note and
    // rejects the dialog, and seen proves that it ran.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* note = dlg->findChild<QLabel*>(QStringLiteral("Lbl_Save_note"));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), req.note);
        seen = true;
        // A picture of the dialog is saved only when the variable names a folder.
        if (const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR"); !dir.isEmpty()) {
            EXPECT_TRUE(dlg->grab().save(dir + QStringLiteral("/save-dialog-note.png")));
        }
        dlg->reject();
    });
    EXPECT_FALSE(qt.SaveFileDialog(w.get(), req).accepted);
    EXPECT_TRUE(seen);
}

TEST_F(CompanionSave, SaveAsWritesTheCompanionBesideTheNewNameOnly)
{
    const QString a = Sims(QStringLiteral("a.cxp")), b = Sims(QStringLiteral("b.cxp"));
    w->ApplySetNames(1, {QStringLiteral("First"), {}});
    platform.QueueSave(a);
    w->SaveAs();
    w->ApplySetNames(1, {QStringLiteral("Second"), {}});
    platform.QueueSave(b);
    w->SaveAs();
    EXPECT_EQ(Read(CompanionPath(a)).setNames[0], QStringLiteral("First"));
    EXPECT_EQ(Read(CompanionPath(b)).setNames[0], QStringLiteral("Second"));
    // A companion left beside the new name by an earlier simulation goes
    // when the simulation saved there has nothing to keep.
    w->ApplySetNames(1, {QString(), QString()});
    platform.QueueSave(a);
    w->SaveAs();
    EXPECT_FALSE(QFileInfo::exists(CompanionPath(a)));
    EXPECT_TRUE(QFileInfo::exists(CompanionPath(b)));
}

TEST_F(CompanionSave, ACompanionThatCannotBeReadIsReplacedOnlyWhenTheUserAgrees)
{
    // Two companions the window does not read: one taken as damaged, one marked as a newer
    // version.
    const QByteArray damaged =
        R"({"format":"chlorvex-companion","version":1,"measurements":[{"page":"leaf","set":1,"points":[[1,2,0]]}]})";
    const QByteArray newer = R"({"format":"chlorvex-companion","version":7,"sets":[],"future":true})";
    // Yes replaces the companion and writes the simulation, No keeps the companion but still
    // writes the simulation, and Cancel writes neither.
    const struct {
        const char* name;
        QByteArray bytes;
        TAnswer answer;
        bool replaced;
        bool simulationWritten;
    } rows[] = {
        {"damaged, yes", damaged, TAnswer::Yes, true, true},
        {"damaged, no", damaged, TAnswer::No, false, true},
        {"damaged, cancel", damaged, TAnswer::Cancel, false, false},
        {"newer, yes", newer, TAnswer::Yes, true, true},
        {"newer, no", newer, TAnswer::No, false, true},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row uses its own name (s1.cxp, s2.cxp, and so on), so no row finds another row's
        // files.
        const QString sim = Sims(QStringLiteral("s%1.cxp").arg(++n));
        Write(CompanionPath(sim), row.bytes);
        Start();
        // Clear drops the prompts from earlier rows, so the counts below belong to this row alone.
        platform.Clear();
        w->ApplySetNames(1, {QStringLiteral("Wheat"), {}});
        platform.answers.push_back(row.answer);
        platform.QueueSave(sim);
        w->SaveAs();
        const QStringList questions = platform.Texts(TPrompt::Question);
        ASSERT_EQ(questions.size(), 1);
        if (row.bytes == newer) {
            EXPECT_TRUE(questions[0].contains(QStringLiteral("newer version"))) << questions[0].toStdString();
        }
        EXPECT_EQ(QFileInfo::exists(sim), row.simulationWritten);
        // The companion's bytes are unchanged exactly when the row does not replace it.
        EXPECT_EQ(FileBytes(CompanionPath(sim)) == row.bytes, !row.replaced);
        if (row.replaced) {
            EXPECT_EQ(Read(CompanionPath(sim)).setNames[0], QStringLiteral("Wheat"));
        }
        // Keeping it is said, not silent.
        EXPECT_EQ(platform.OfKind(TPrompt::Warning).size(), row.simulationWritten && !row.replaced ? 1 : 0);
    }
}

TEST_F(CompanionSave, ACompanionChangedByAnotherProgramIsAskedAbout)
{
    const QString sim = Sims(QStringLiteral("crop.cxp"));
    w->ApplySetNames(1, {QStringLiteral("Wheat"), {}});
    platform.QueueSave(sim);
    w->SaveAs();
    // Another program adds 50 measured points to the companion.
    TCompanion theirs = Read(CompanionPath(sim));
    TMeasurementSeries s;
    s.page = QStringLiteral("leaf");
    s.variable = QStringLiteral("gross");
    for (int i = 0; i < 50; ++i)
        s.points.push_back({double(i * 40), double(i) / 3, std::nullopt});
    theirs.measurements.push_back(s);
    const QByteArray changed = CompanionToJson(theirs);
    Write(CompanionPath(sim), changed);

    platform.Clear();
    // Cancel is queued so the save stops at the question, and the file must still hold the other
    // program's bytes.
    platform.answers.push_back(TAnswer::Cancel);
    // Marking the window changed means Save actually writes rather than doing nothing.
    Edit();
    w->Save();
    ASSERT_EQ(platform.Texts(TPrompt::Question).size(), 1);
    EXPECT_TRUE(platform.Texts(TPrompt::Question)[0].contains(QStringLiteral("crop.cxp.cxm")));
    EXPECT_EQ(FileBytes(CompanionPath(sim)), changed);

    // A companion made where there was none counts too.
    const QString plain = Sims(QStringLiteral("plain.cxp"));
    Start();
    platform.QueueSave(plain);
    w->SaveAs();
    Write(CompanionPath(plain), changed);
    platform.Clear();
    platform.answers.push_back(TAnswer::Cancel);
    Edit();
    w->Save();
    EXPECT_EQ(platform.Texts(TPrompt::Question).size(), 1);
    EXPECT_EQ(FileBytes(CompanionPath(plain)), changed);
}

} // namespace
} // namespace cx::test
