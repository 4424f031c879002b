// Editing the sets through the document, without a window: typed edits and
// the environment rules they keep, the history's steps (undo, redo, merging
// the steps of one press) and the changed flag that follows them.
#include "document/SimulationDocument.h"
#include "model/CXcatalog.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace cx {
namespace {

// Each test gets a new document with both histories reset, so step counts start at zero and the
// reset state is the clean point.
class EditHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The document reads nothing here; HOME is the test's own all the same.
        ASSERT_TRUE(m_home.isValid());
        m_savedHome = qgetenv("HOME");
        // UTF-8 here, unlike the document tests' local 8-bit encoding.
        qputenv("HOME", m_home.path().toUtf8());
        doc = std::make_unique<TSimulationDocument>();
        doc->ResetHistory(1);
        doc->ResetHistory(2);
    }
    void TearDown() override { qputenv("HOME", m_savedHome); }

    // An edit as the window makes it: the value, then the step.
    bool Edit(int set, const char* id, double stored, TPhysEnvironment env = TPhysEnvironment::None,
              const QString& control = {}, int press = 0)
    {
        // The entry carries its model, so Apply and Commit go to that model; ModelNumber turns it
        // into 1 or 2. Commit's result tells whether a step was made.
        const TCatalogEntry* e = FindEntry(id);
        doc->Apply({.model = e->model, .set = set, .entry = e, .stored = stored, .physEnvironment = env});
        return doc->Commit(ModelNumber(e->model), {.text = QStringLiteral("edit %1").arg(QLatin1String(id)),
                                                  .control = control, .press = press});
    }
    // Reads through the entry's getPhys on the set's PcDay, so only photosynthesis ids fit this
    // helper.
    double Value(int set, const char* id) { return FindEntry(id)->getPhys(doc->PcDay(set)); }

    std::unique_ptr<TSimulationDocument> doc;

private:
    QTemporaryDir m_home;
    QByteArray m_savedHome;
};

TEST_F(EditHistoryTest, AnEditWritesOnceIsOneStepAndUndoRedoTakeItBackAndAgain)
{
    const double before = Value(1, "Pm_ref");
    // Writes counts writes into the sets; one edit must add exactly one.
    const long writes = doc->Writes();
    ASSERT_TRUE(Edit(1, "Pm_ref", 31));
    EXPECT_EQ(doc->Writes(), writes + 1);
    EXPECT_FLOAT_EQ(float(Value(1, "Pm_ref")), 31.0f);
    EXPECT_TRUE(doc->Dirty(1));
    EXPECT_EQ(doc->History(1).Count(), 1);
    EXPECT_EQ(doc->History(1).UndoText(), QStringLiteral("edit Pm_ref"));
    EXPECT_EQ(doc->History(2).Count(), 0) << "each model has its own history";

    ASSERT_NE(doc->Undo(1), nullptr);
    EXPECT_EQ(Value(1, "Pm_ref"), before);
    EXPECT_FALSE(doc->Dirty(1)) << "back at the state as read";
    EXPECT_EQ(doc->History(1).RedoText(), QStringLiteral("edit Pm_ref"));
    // At the start of the history there is nothing to undo, and Undo returns nullptr.
    EXPECT_EQ(doc->Undo(1), nullptr);

    ASSERT_NE(doc->Redo(1), nullptr);
    EXPECT_FLOAT_EQ(float(Value(1, "Pm_ref")), 31.0f);
    EXPECT_TRUE(doc->Dirty(1));
    EXPECT_EQ(doc->Redo(1), nullptr);
}

TEST_F(EditHistoryTest, AnEditThatChangesNothingMakesNoStep)
{
    // Committing the current value makes no step and leaves the document unchanged.
    EXPECT_FALSE(Edit(2, "Pm_ref", Value(2, "Pm_ref")));
    EXPECT_EQ(doc->History(1).Count(), 0);
    EXPECT_FALSE(doc->Dirty(1));
}

TEST_F(EditHistoryTest, AnEnvironmentEditKeepsTheSetOneEnvironmentAndUndoRestoresEveryPage)
{
    struct TCase {
        const char* id;
        TPhysEnvironment page;
        const char* follows; // another page's input that takes the value
    };
    for (const TCase& c : {TCase{"leaf.T", TPhysEnvironment::Leaf, "day.T"},
                           TCase{"day.C", TPhysEnvironment::Day, "canopy.C"},
                           TCase{"canopy.LAI", TPhysEnvironment::CanopyLAI, "day.LAI"},
                           TCase{"day.LAI", TPhysEnvironment::DayLAI, "canopy.LAI"}}) {
        SCOPED_TRACE(c.id);
        const double was = Value(1, c.follows);
        // Integer entries get 31, others 4.5, so the exact comparisons below hold.
        const double to = FindEntry(c.id)->type == TValueType::Integer ? 31 : 4.5;
        ASSERT_TRUE(Edit(1, c.id, to, c.page));
        EXPECT_EQ(Value(1, c.follows), to);
        EXPECT_EQ(Value(2, c.follows), was) << "the other set keeps its own";
        // One undo must restore the follower page as well.
        doc->Undo(1);
        EXPECT_EQ(Value(1, c.follows), was);
    }
}

TEST_F(EditHistoryTest, TheEnergyInstantAndDayShareTheirAir)
{
    const TCatalogEntry* ta = FindEntry("inst.Ta");
    // Apply alone already changes the day's air temperature; Commit then records that as one step,
    // and one undo removes it.
    doc->Apply({.model = TModel::Energy, .set = 1, .entry = ta, .stored = 30,
                .energyEnvironment = TEnergyEnvironment::Instant});
    EXPECT_EQ(doc->CX_Energy(1).GetEnv_d().Tday, 30.0f);
    ASSERT_TRUE(doc->Commit(2, {.text = QStringLiteral("air")}));
    doc->Undo(2);
    EXPECT_NE(doc->CX_Energy(1).GetEnv_d().Tday, 30.0f);
}

TEST_F(EditHistoryTest, StepsOfOnePressMergeIntoOneThatSpansThePress)
{
    // Steps with the same control and press merge. The merged step's text keeps the first old
    // value and the last new value.
    auto step = [&](double v, int press, const char* control = "SSE_P_Pm_ref_1") {
        const TCatalogEntry* e = FindEntry("Pm_ref");
        doc->Apply({.model = TModel::Photosynthesis, .set = 1, .entry = e, .stored = v});
        doc->Commit(1, {.text = QStringLiteral("Pmx x \u2192 %1").arg(v),
                        .control = QLatin1String(control),
                        .press = press,
                        .oldValue = QStringLiteral("x"),
                        .newValue = QString::number(v),
                        .caption = QStringLiteral("Pmx ") + QChar(0x1F) + QStringLiteral(" (Set 1)")});
    };
    step(26, 1);
    step(27, 1);
    step(28, 1);
    ASSERT_EQ(doc->History(1).Count(), 1);
    EXPECT_EQ(doc->History(1).UndoText(), QStringLiteral("Pmx x \u2192 28 (Set 1)"));
    // A different control, then a different press, each start a new step: three in all.
    step(29, 1, "SSE_P_Pm_ref_2");
    step(30, 2);
    EXPECT_EQ(doc->History(1).Count(), 3) << "another control, another press";

    // Never merged over the state as saved: undoing back to it must be possible.
    doc->MarkSaved(1);
    // Same control and press as the step before, but the save in between keeps it a separate step,
    // so one undo returns to 30, the saved value.
    step(31, 2);
    EXPECT_EQ(doc->History(1).Count(), 4);
    doc->Undo(1);
    EXPECT_FALSE(doc->Dirty(1));
    EXPECT_FLOAT_EQ(float(Value(1, "Pm_ref")), 30.0f);
}

TEST_F(EditHistoryTest, ANewStepAfterUndoDropsTheRedoAndTheSavedStateUndonePastStaysChanged)
{
    ASSERT_TRUE(Edit(1, "Pm_ref", 31));
    // The file holds 31, so undoing past the save makes the document changed.
    doc->MarkSaved(1);
    doc->Undo(1);
    EXPECT_TRUE(doc->Dirty(1)) << "the file holds the edit";
    // A new step after an undo drops the redo and, with it, the saved state.
    ASSERT_TRUE(Edit(1, "Pm_ref", 33));
    EXPECT_FALSE(doc->History(1).CanRedo());
    EXPECT_TRUE(doc->Dirty(1));
    doc->Undo(1);
    EXPECT_TRUE(doc->Dirty(1)) << "the saved state is no longer in the history";
}

TEST_F(EditHistoryTest, SetNamesAreHeldByTheStepsAndNotWrittenIntoTheSets)
{
    const long writes = doc->Writes();
    // Set names live in the companion data, not in the sets, so no set write is counted, yet undo
    // and redo still restore them.
    doc->Companion(1).setNames = {QStringLiteral("Wheat"), QString()};
    ASSERT_TRUE(doc->Commit(1, {.text = QStringLiteral("Name sets")}));
    EXPECT_EQ(doc->Writes(), writes);
    doc->Undo(1);
    EXPECT_EQ(doc->Companion(1).setNames[0], QString());
    doc->Redo(1);
    EXPECT_EQ(doc->Companion(1).setNames[0], QStringLiteral("Wheat"));
}

TEST_F(EditHistoryTest, KeptCurvesAreHeldByTheStepsAndAnUnsavedChangeMarksTheSimulation)
{
    // Marked saved first, so adding and removing the overlay alone decides the changed flag.
    doc->MarkSaved(1);
    TOverlay o;
    o.page = QStringLiteral("leaf");
    o.name = QStringLiteral("Wheat");
    o.curves.push_back({QStringLiteral("Gross"), 1, {0, 100, 200}, {0, 5.5, 9.25}});
    doc->Companion(1).overlays.push_back(o);
    ASSERT_TRUE(doc->Commit(1, {.text = QStringLiteral("Keep curves")})) << "a kept curve alone is a step";
    EXPECT_TRUE(doc->Dirty(1));
    doc->Undo(1);
    EXPECT_TRUE(doc->Companion(1).overlays.empty());
    EXPECT_FALSE(doc->Dirty(1));
    doc->Redo(1);
    ASSERT_EQ(doc->Companion(1).overlays.size(), 1u);
    EXPECT_EQ(doc->Companion(1).overlays[0], o);
    EXPECT_TRUE(doc->Dirty(1));
}

TEST_F(EditHistoryTest, ViewsHearOfEveryEdit)
{
    std::vector<TDocumentChange> heard;
    // Listeners hear history edits with the edit attached, and direct Store calls without one.
    doc->OnChanged([&](const TDocumentChange& c) { heard.push_back(c); });
    Edit(2, "day.T", 25, TPhysEnvironment::Day);
    doc->Store(2, 1, [](TCX_Energy& e) { e.SetPrescribe_RH(!e.GetPrescribe_RH()); });
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].set, 2);
    ASSERT_TRUE(heard[0].edit.has_value());
    EXPECT_STREQ(heard[0].edit->entry->id, "day.T");
    EXPECT_EQ(heard[1].model, TModel::Energy);
    EXPECT_FALSE(heard[1].edit.has_value());
}

} // namespace
} // namespace cx
