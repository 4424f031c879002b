// The simulation's editing: typed edits of one value, changes of whole
// records, and the history of each model's sets (undo, redo, the changed
// flag).
#include "document/SimulationDocument.h"

#include "model/CXcatalog.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "model/CXphysSetVals.h"
#include "settings/SimFile.h"

namespace cx {

namespace {

// Copies the bytes into a QByteArray, so snapshots hold and compare file images as Qt byte arrays.
QByteArray ToBytes(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

} // namespace

// ---------------------------------------------------------------- edits

void TSimulationDocument::Apply(const TSetEdit& edit)
{
    // An edit without an entry, or whose entry belongs to the other model, is dropped before any
    // write is counted or any view is told.
    if (!edit.entry || edit.entry->model != edit.model)
        return;
    ++m_writes;
    if (edit.model == TModel::Photosynthesis) {
        TPcDay& pc = PcDay(edit.set);
        if (edit.physEnvironment == TPhysEnvironment::CanopyLAI || edit.physEnvironment == TPhysEnvironment::DayLAI)
            // One canopy: the index goes to the day and the canopy together.
            ShareLeafAreaIndex(pc, float(edit.stored));
        else {
            edit.entry->setPhys(pc, edit.stored);
            ShareEnvironment(pc, edit.physEnvironment);
        }
    } else {
        TCX_Energy& e = CX_Energy(edit.set);
        edit.entry->setEnergy(e, edit.stored);
        if (edit.energyEnvironment)
            ShareEnvironment(e, *edit.energyEnvironment);
    }
    // Views receive the edit itself here, while the Store overloads report only the model and the
    // set.
    Changed({.model = edit.model, .set = edit.set, .edit = edit});
}

// The model argument is ignored: the overload picked by the writer's parameter type decides which
// live set is written and which model the change reports.
void TSimulationDocument::Store(int model, int set, const std::function<void(TPcDay&)>& write)
{
    (void)model;
    ++m_writes;
    write(PcDay(set));
    Changed({.model = TModel::Photosynthesis, .set = set});
}

void TSimulationDocument::Store(int model, int set, const std::function<void(TCX_Energy&)>& write)
{
    (void)model;
    ++m_writes;
    write(CX_Energy(set));
    Changed({.model = TModel::Energy, .set = set});
}

void TSimulationDocument::Changed(const TDocumentChange& change)
{
    for (const auto& view : m_views)
        view(change);
}

// ---------------------------------------------------------------- history

TSetsSnapshot TSimulationDocument::Snapshot(int number, const std::vector<bool>& units)
{
    const TModel model = ModelFromNumber(number);
    TSetsSnapshot s;
    s.model = ModelNumber(model);
    if (model == TModel::Photosynthesis) {
        TPcDay& p1 = PcDay(1);
        TPcDay& p2 = PcDay(2);
        // make_shared copies each live set, so later edits to PcDay(1) and PcDay(2) leave the
        // snapshot as it was.
        s.phys = {std::make_shared<const TPcDay>(p1), std::make_shared<const TPcDay>(p2)};
        s.bytes = ToBytes(SimFileBytes(p1, p2));
        // The sets rebuilt from what the user edits: fresh objects given
        // the records of every page.
        TPcDay k[2];
        // Comparing key rather than bytes means recomputed results alone never count as a change.
        WritePhysSetVals(k[0], ReadPhysSetVals(p1));
        WritePhysSetVals(k[1], ReadPhysSetVals(p2));
        s.key = ToBytes(SimFileBytes(k[0], k[1]));
    } else {
        TCX_Energy& e1 = CX_Energy(1);
        TCX_Energy& e2 = CX_Energy(2);
        s.energy = {std::make_shared<const TCX_Energy>(e1), std::make_shared<const TCX_Energy>(e2)};
        s.bytes = ToBytes(SimFileBytes(e1, e2));
        TCX_Energy k[2];
        // Only the two environments, the parameters and the Prescribe_RH flag are carried over;
        // every other member stays at its initial value and cannot alter the key.
        for (int set = 0; set < 2; ++set) {
            const TCX_Energy& e = set == 0 ? e1 : e2;
            k[set].SetEnv_s(e.GetEnv_s());
            k[set].SetEnv_d(e.GetEnv_d());
            k[set].SetParams(e.GetParams());
            k[set].SetPrescribe_RH(e.GetPrescribe_RH());
        }
        s.key = ToBytes(SimFileBytes(k[0], k[1]));
        // Units are recorded only here, so photosynthesis snapshots keep an empty vector and the
        // units argument cannot make them differ.
        s.units = units;
    }
    s.names = Companion(s.model).setNames;
    s.overlays = Companion(s.model).overlays;
    return s;
}

void TSimulationDocument::ResetHistory(int model, const std::vector<bool>& units)
{
    const TModel m = ModelFromNumber(model);
    // Clearing first and then snapshotting makes the state just loaded both the current state and
    // the saved baseline, with the companion's measurements as they are now.
    m_history[m].Clear();
    m_current[m] = Snapshot(model, units);
    m_saved[m] = m_current[m];
    m_savedMeasurements[m] = Companion(model).measurements;
}

bool TSimulationDocument::Commit(int model, TEditStep step, const std::vector<bool>& units)
{
    const TModel m = ModelFromNumber(model);
    TSetsSnapshot now = Snapshot(model, units);
    // Nothing editable changed, so no step is pushed; the fresh snapshot still replaces the
    // current one, keeping its objects and bytes, which equality ignores, up to date.
    if (now == m_current[m]) {
        m_current[m] = std::move(now);
        return false;
    }
    step.before = m_current[m];
    step.after = now;
    m_current[m] = std::move(now);
    m_history[m].Push(std::move(step));
    FollowSavedState(m);
    return true;
}

void TSimulationDocument::MarkSaved(int model)
{
    const TModel m = ModelFromNumber(model);
    m_saved[m] = m_current[m];
    m_savedMeasurements[m] = Companion(model).measurements;
    m_history[m].SetClean();
}

void TSimulationDocument::Restore(const TSetsSnapshot& s)
{
    // Live sets 1 and 2 are overwritten by copies of the snapshot's objects: model number 1 reads
    // the phys pair, any other the energy pair.
    for (int set = 1; set <= 2; ++set) {
        if (s.model == 1)
            PcDay(set) = *s.phys[std::size_t(set - 1)];
        else
            CX_Energy(set) = *s.energy[std::size_t(set - 1)];
    }
    Companion(s.model).setNames = s.names;
    Companion(s.model).overlays = s.overlays;
}

const TSetsSnapshot* TSimulationDocument::Undo(int model)
{
    const TModel m = ModelFromNumber(model);
    const TEditStep* step = m_history[m].Undo();
    if (!step)
        return nullptr;
    // The returned pointer points into the history's vector of steps, so it is good only until the
    // next Push or Clear.
    Restore(step->before);
    m_current[m] = step->before;
    FollowSavedState(m);
    return &step->before;
}

const TSetsSnapshot* TSimulationDocument::Redo(int model)
{
    const TModel m = ModelFromNumber(model);
    const TEditStep* step = m_history[m].Redo();
    if (!step)
        return nullptr;
    Restore(step->after);
    m_current[m] = step->after;
    FollowSavedState(m);
    return &step->after;
}

// Uses SameFile, not ==, so a change of units alone never sets the mark, while any difference in
// the measurements since reset or save does.
void TSimulationDocument::FollowSavedState(TModel m)
{
    // Unsaved changes are what differs from the file as saved or read:
    // undoing back to it clears the mark.
    m_dirty[m] = !m_current[m].SameFile(m_saved[m])
                 || Companion(ModelNumber(m)).measurements != m_savedMeasurements[m];
}

} // namespace cx
