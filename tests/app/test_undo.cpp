// Undo and redo of every kind of change to the sets of both panels.
#include "UndoFixture.h"

#include <QCheckBox>

#include <functional>

namespace cx::test {
namespace {

struct TEditCase {
    const char* name;
    // The panel number handed to SwitchModel, History and State; at save time 1 gets a .cxp name
    // and any other number a .cxe name.
    int model;
    // Brings the panel to the state the edit starts from (may be empty).
    std::function<void(UndoTest&)> prepare;
    // Must push exactly one step onto the panel's history. It must also change the file bytes, the
    // set names or the shown values, or the first two asserts of the test stop it.
    std::function<void(UndoTest&)> edit;
    // What the Undo item says after the edit.
    const char* undoText;
};

// Joins the undo fixture with the gtest parameter interface, so each TEditCase row runs the whole
// undo, redo and save walk below.
class UndoEditTest : public UndoTest, public ::testing::WithParamInterface<TEditCase> {};

// Takes a snapshot before and after the edit, then walks undo, redo, undo, save as, redo and undo.
// At each point it checks the panel state, the menu texts and whether the caption ends in a star.
TEST_P(UndoEditTest, UndoRestoresControlsModelsAndFileRedoReturnsTheEdit)
{
    const TEditCase& c = GetParam();
    w->SwitchModel(c.model);
    if (c.prepare)
        c.prepare(*this);
    // A reference to the live history, so Count read after the edit sees the step the edit pushed.
    const TEditHistory& stack = w->History(c.model);
    // Read after prepare, so the steps made while preparing (TypeK, for example) are not counted
    // as the edit's step.
    const int steps = stack.Count();
    const TState before = State(c.model);

    c.edit(*this);
    ASSERT_EQ(stack.Count(), steps + 1) << "one step for the edit";
    EXPECT_EQ(Action("mnu_undo")->text().toStdString(), std::string("Undo ") + c.undoText);
    const TState after = State(c.model);
    // The units are shown, not saved: a step that leaves the file as it was.
    const bool fileChanged = after.file != before.file || after.names != before.names;
    ASSERT_TRUE(fileChanged || after.shown != before.shown) << "the edit changed nothing";

    // Undo must bring back the file bytes, the names and the shown values together, not only the
    // control that was touched.
    Trigger("mnu_undo");
    ExpectState(c.model, before, "after undo");
    EXPECT_EQ(Action("mnu_redo")->text().toStdString(), std::string("Redo ") + c.undoText);

    Trigger("mnu_redo");
    ExpectState(c.model, after, "after redo");

    // What a save writes after undo is the file as it was before the edit.
    Trigger("mnu_undo");
    // The queued name answers the save dialog that SaveAs opens. The extension follows the panel,
    // as in the model test at 14.
    platform.QueueSave(Sims(c.model == 1 ? QStringLiteral("undone.cxp") : QStringLiteral("undone.cxe")));
    w->SaveAs();
    // Undo leaves the state as it was before the edit, so the saved bytes must equal the file
    // captured before the edit.
    EXPECT_EQ(FileBytes(w->FileName(c.model)), before.file);
    EXPECT_FALSE(w->windowTitle().endsWith(QLatin1Char('*')));
    // Redo after the save: changed again; undo: back at the saved state.
    Trigger("mnu_redo");
    // The saved point is now the undone state, so redo marks the caption only if the step touched
    // the file or the names.
    EXPECT_EQ(w->windowTitle().endsWith(QLatin1Char('*')), fileChanged);
    // Undo returns to the state just saved, so the star goes again.
    Trigger("mnu_undo");
    EXPECT_FALSE(w->windowTitle().endsWith(QLatin1Char('*')));
}

// Used as the prepare of three cases, so the reset and the restore start from a k that is not the
// default.
void TypeK(UndoTest& t)
{
    t.Type(1, QStringLiteral("SSE_P_k_1"), QStringLiteral("0.75"));
}

void TypeTair(UndoTest& t)
{
    t.Type(2, QStringLiteral("ISE_E_s_Tair_1"), QStringLiteral("31"));
}

// Each undoText is the Undo item text after "Undo ". An arrow row shows the old and new value; for
// example "2.00 → 1.50 (Set 2)" means Rd_ref of set 2 showed 2.00 before 1.5 was typed.
const TEditCase kEdits[] = {
    {"PhysSpinTyped", 1, {}, [](UndoTest& t) { t.Type(1, QStringLiteral("SSE_P_Rd_ref_2"), QStringLiteral("1.5")); },
     "Respiration at reference 2.00 \u2192 1.50 (Set 2)"},
    {"PhysCheckBox", 1, {}, [](UndoTest& t) { t.Click(1, QStringLiteral("ChB_P_fp_exp_1")); },
     "Exponential distribution on (Set 1)"},
    {"PhysSpeciesSwitch", 1, {}, [](UndoTest& t) { t.Click(1, QStringLiteral("RB_P_SPtype_C4_2")); },
     "Species type C3 \u2192 C4 (Set 2)"},
    {"PhysOptimize", 1,
     [](UndoTest& t) {
         TypeK(t);
         // Part of prepare, so this click happens before the step count is read.
         t.Click(1, QStringLiteral("ChB_P_DoOpt2"));
     },
     [](UndoTest& t) { t.Click(1, QStringLiteral("Btn_P_Optimize")); }, "Optimize"},
    {"PhysRestoreDefaults", 1,
     [](UndoTest& t) {
         TypeK(t);
         // Queues a No for the prompt that Restore system defaults raises. The case then still
         // expects exactly one step.
         t.platform.answers.push_back(TAnswer::No);
     },
     [](UndoTest& t) { t.Trigger("mnu_restoredefault"); }, "Restore system defaults"},
    {"PhysNameSets", 1, {}, [](UndoTest& t) { t.w->ApplySetNames(1, {QStringLiteral("Wheat"), QStringLiteral("Maize")}); },
     "Name sets"},
    {"PhysResetToDefault", 1, TypeK, [](UndoTest& t) { t.Spin(1, QStringLiteral("SSE_P_k_1"))->ResetToDefault(); },
     "Reset Extinction coefficient, k to default (Set 1)"},
    {"EnergySpinTyped", 2, {}, TypeTair, "Air temperature 22 \u2192 31 (Set 1)"},
    {"EnergyCheckBox", 2, {}, [](UndoTest& t) { t.Click(2, QStringLiteral("ChB_gl_JS_implement_2")); },
     "Implement off (Set 2)"},
    {"EnergyPrescription", 2, {}, [](UndoTest& t) { t.Click(2, QStringLiteral("ChB_Prescribe_vp")); },
     "Vapour pressure, kPa on"},
    {"EnergyUnits", 2, {}, [](UndoTest& t) { t.Click(2, QStringLiteral("ChB_E_gmoles")); }, "Units"},
    {"EnergyRestoreDefaults", 2,
     [](UndoTest& t) {
         TypeTair(t);
         t.platform.answers.push_back(TAnswer::No);
     },
     [](UndoTest& t) { t.Trigger("mnu_restoredefault"); }, "Restore system defaults"},
    {"EnergyNameSets", 2, {},
     [](UndoTest& t) { t.w->ApplySetNames(2, {QStringLiteral("Dry"), QStringLiteral("Irrigated")}); }, "Name sets"},
    {"EnergyResetToDefault", 2, TypeTair,
     [](UndoTest& t) { t.Spin(2, QStringLiteral("ISE_E_s_Tair_1"))->ResetToDefault(); },
     "Reset Air temperature to default (Set 1)"},
};

// The name generator uses TEditCase::name, so each name must be unique and a valid gtest
// identifier.
INSTANTIATE_TEST_SUITE_P(Edits, UndoEditTest, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoTest, EachCommittedValueIsOneStepNotEachKey)
{
    // A committed value is one step, however many keys typing it took.
    Type(1, QStringLiteral("SSE_P_k_1"), QStringLiteral("0.65"));
    EXPECT_EQ(w->History(1).Count(), 1);
    // Leaving a box without a change makes no step.
    Type(1, QStringLiteral("SSE_P_k_1"), QStringLiteral("0.65"));
    EXPECT_EQ(w->History(1).Count(), 1);
    // Window-only state is no step: the page shown, the plotted sets.
    Ws(1)->SelectModelCode(TPhysWorkspace::M_Leaf);
    Click(1, QStringLiteral("ChB_Set_2"));
    EXPECT_EQ(w->History(1).Count(), 1);
    // The energy panel's history is its own.
    EXPECT_EQ(w->History(2).Count(), 0);
    // The double negative says Undo is enabled while panel 1 is shown. After switching to panel 2,
    // whose history is empty, it is disabled, so the item follows the shown panel.
    EXPECT_FALSE(Action("mnu_undo")->isEnabled() == false);
    w->SwitchModel(2);
    EXPECT_FALSE(Action("mnu_undo")->isEnabled());
}

TEST_F(UndoTest, HoldingAnArrowButtonIsOneStep)
{
    w->SwitchModel(2);
    TSpinEditBase* s = Spin(2, QStringLiteral("ISE_E_s_Tair_1"));
    ShowPageOf(2, s);
    const QString start = s->text();
    QWidget* up = s->Button()->UpButton();
    // Pressing in the middle of the up arrow and holding it for 1.5 s lets the button repeat. The
    // test expects at least 3 increments.
    QTest::mousePress(up, Qt::LeftButton, {}, QPoint(up->width() / 2, up->height() / 2));
    // qWait keeps the event loop running, so the repeat timer fires while the button is held.
    QTest::qWait(1500);
    QTest::mouseRelease(up, Qt::LeftButton, {}, QPoint(up->width() / 2, up->height() / 2));
    const int reached = s->text().toInt();
    ASSERT_GE(reached, start.toInt() + 3) << "the button repeats while held";
    // All the repeats make one step, and its text spans from the start value to the last value
    // reached.
    EXPECT_EQ(w->History(2).Count(), 1);
    EXPECT_EQ(Action("mnu_undo")->text(),
              QStringLiteral("Undo Air temperature %1 \u2192 %2 (Set 1)").arg(start).arg(reached));
    // A second press is a step of its own.
    QTest::mouseClick(up, Qt::LeftButton, {}, QPoint(up->width() / 2, up->height() / 2));
    EXPECT_EQ(w->History(2).Count(), 2);
    Trigger("mnu_undo");
    // Two undos take back both presses, back to the untouched state, so no star.
    Trigger("mnu_undo");
    EXPECT_EQ(s->text(), start);
    EXPECT_FALSE(w->windowTitle().endsWith(QLatin1Char('*')));
}

TEST_F(UndoTest, NewAndOpenClearTheHistory)
{
    const QString file = WritePhys(QStringLiteral("a.cxp"));
    Type(1, QStringLiteral("SSE_P_k_1"), QStringLiteral("0.7"));
    ASSERT_TRUE(w->History(1).CanUndo());
    // The typed value left panel 1 changed, so Open asks first; No discards the change before the
    // file loads.
    platform.answers.push_back(TAnswer::No);
    platform.QueueOpen(file);
    w->Open();
    // A loaded file starts with an empty history and Undo disabled.
    EXPECT_EQ(w->History(1).Count(), 0);
    EXPECT_FALSE(Action("mnu_undo")->isEnabled());

    Type(1, QStringLiteral("SSE_P_k_1"), QStringLiteral("0.7"));
    ASSERT_TRUE(w->History(1).CanUndo());
    platform.answers.push_back(TAnswer::No);
    // New does the same and brings the caption back to the bare "Chlorvex".
    w->New();
    EXPECT_EQ(w->History(1).Count(), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Chlorvex"));
}

TEST_F(UndoTest, CaptionFollowsTheSavedState)
{
    Type(1, QStringLiteral("SSE_P_k_1"), QStringLiteral("0.7"));
    platform.QueueSave(Sims(QStringLiteral("s.cxp")));
    w->Save();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Chlorvex: s.cxp"));
    Type(1, QStringLiteral("SSE_P_k_1"), QStringLiteral("0.8"));
    // The second typing moves past the saved point and so gets the star.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Chlorvex: s.cxp*"));
    Trigger("mnu_undo");
    // One undo returns to 0.7, the saved state, so the star goes. The clean mark follows the
    // history position rather than a flag cleared once.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Chlorvex: s.cxp"));
    Trigger("mnu_undo");
    // A second undo reaches the value from before the first typing, which Shown(1) recorded, and
    // differs from the file again.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Chlorvex: s.cxp*"));
    EXPECT_EQ(Spin(1, QStringLiteral("SSE_P_k_1"))->text(), Shown(1).value(QStringLiteral("SSE_P_k_1")));
    Trigger("mnu_redo");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Chlorvex: s.cxp"));
    EXPECT_DOUBLE_EQ(Spin(1, QStringLiteral("SSE_P_k_1"))->text().toDouble(), 0.7);
}

TEST_F(UndoTest, ShortcutsAndMenuItems)
{
    // Undo has a single shortcut; Redo must accept both Ctrl+Shift+Z and Ctrl+Y.
    EXPECT_EQ(Action("mnu_undo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    const QList<QKeySequence> redo = Action("mnu_redo")->shortcuts();
    EXPECT_TRUE(redo.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    EXPECT_TRUE(redo.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    Type(1, QStringLiteral("SSE_P_k_1"), QStringLiteral("0.7"));
    // Ctrl+Z on the window (the focus in a tree, not in a box).
    QTest::keyClick(Ws(1)->ModelTree(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(Spin(1, QStringLiteral("SSE_P_k_1"))->text().toDouble(), 0.7);
    QTest::keyClick(Ws(1)->ModelTree(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Spin(1, QStringLiteral("SSE_P_k_1"))->text().toDouble(), 0.7);
}

// After a value is typed and Tab pressed, the focus is in the next box: the
// keys undo and redo the sets from there, as from the tree. A box with
// typing of its own takes that back first.
TEST_F(UndoTest, UndoKeysActFromAFocusedBox)
{
    // The window must be active, or the key presses below would not reach the focused box.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const QStringList names{QStringLiteral("SSE_P_Pm_ref_2"), QStringLiteral("SSE_P_th_2"), QStringLiteral("SSE_P_Rd_ref_2")};
    const QStringList typed{QStringLiteral("30"), QStringLiteral("0.7"), QStringLiteral("1.5")};
    QStringList before;
    for (const QString& n : names)
        before << Spin(1, n)->text();
    ShowPageOf(1, Spin(1, names[0]));
    for (int k = 0; k < names.size(); ++k) {
        TSpinEditBase* s = Spin(1, names[k]);
        s->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(s, typed[k]);
        // Each Tab commits the typed value as one step and moves the focus on; the assert checks
        // that the focus left the box.
        QTest::keyClick(s, Qt::Key_Tab);
        ASSERT_FALSE(s->hasFocus());
    }
    ASSERT_EQ(w->History(1).Count(), 3);
    // The typed values are written as the other values are.
    EXPECT_EQ(Spin(1, names[0])->text(), QStringLiteral("30.00"));
    // Saves a picture of the window only when the environment names a folder; otherwise nothing is
    // written.
    if (const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR"); !dir.isEmpty())
        w->grab().save(dir + QStringLiteral("/leaf-typed.png"));
    auto* box = qobject_cast<TSpinEditBase*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr) << "Tab leads to the next box";

    auto values = [&] {
        QList<double> v;
        for (const QString& n : names)
            v << Spin(1, n)->text().toDouble();
        return v;
    };
    const QList<double> typedValues{30, 0.7, 1.5};
    // Two undos from the box take back the last two commits, leaving only the first value, 30, and
    // index 1.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(values(), (QList<double>{30, before[1].toDouble(), before[2].toDouble()}));
    EXPECT_EQ(w->History(1).Index(), 1);
    // Ctrl+Shift+Z and Ctrl+Y each redo one step, which brings back all three typed values.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(values(), typedValues);

    // Typing in the focused box: the first undo takes that back, the next
    // undoes the last committed step.
    const QString shown = box->text();
    // The 9 is not committed, so the first Ctrl+Z reverts the box's own text and the index stays
    // at 3.
    QTest::keyClicks(box, QStringLiteral("9"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), shown);
    EXPECT_EQ(w->History(1).Index(), 3);
    // With nothing left to revert in the box, the next Ctrl+Z undoes the third commit: index 2,
    // Rd_ref back to before[2].
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->History(1).Index(), 2);
    EXPECT_EQ(values(), (QList<double>{30, 0.7, before[2].toDouble()}));
}

TEST_F(UndoTest, PushSetsChangeIsOneUndoableStep)
{
    const float lai = w->PcDay(2).GetLAI();
    // The lambda runs inside PushSetsChange, and its change is recorded as one step labelled with
    // the given text.
    w->PushSetsChange(1, QStringLiteral("Fit accepted"), [this] { w->PcDay(2).SetLAI(2.5f); });
    EXPECT_EQ(Action("mnu_undo")->text(), QStringLiteral("Undo Fit accepted"));
    EXPECT_FLOAT_EQ(w->PcDay(2).GetLAI(), 2.5f);
    EXPECT_TRUE(w->windowTitle().endsWith(QLatin1Char('*')));
    Trigger("mnu_undo");
    EXPECT_FLOAT_EQ(w->PcDay(2).GetLAI(), lai);
    // Undo restores the LAI, and the caption goes back to the unmarked untitled form.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Chlorvex"));
}

} // namespace
} // namespace cx::test
