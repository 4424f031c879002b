#pragma once
// The simulation: the two parameter sets of each model (model 1 photosynthesis,
// model 2 energy balance), each model's file name and changed flag, what its
// file held when this program last read or wrote it, and whether the last
// save completed. Here are the file operations too: a new simulation, reading
// (all or nothing), writing (atomic) and the per-user default simulations.
//
// Asking the user and showing messages belong to the window: the operations
// return what happened and the texts the user must see, and a read calls back
// so the window can show the new sets before the read is final.

#include <QByteArray>
#include <QString>

#include "document/Companion.h"
#include "document/EditHistory.h"
#include "model/CXenvironment.h"
#include "model/CXmodelKind.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace cx {

class TPcDay;
class TCX_Energy;
struct TCatalogEntry;

// One change of a set's value: the model, the set (1 or 2), the catalogue
// entry (a parameter or an environment input) and the value in the model's
// units, as the set stores it. An environment input names the page whose
// environment it belongs to: the rules that keep the set one environment
// start from that page's record.
struct TSetEdit {
    TModel model = TModel::Photosynthesis;
    int set = 1;
    const TCatalogEntry* entry = nullptr;
    double stored = 0;
    TPhysEnvironment physEnvironment = TPhysEnvironment::None;
    std::optional<TEnergyEnvironment> energyEnvironment{};
};

// What changed, for the views: the model, the set (0: both) and, for a
// single value, the edit.
struct TDocumentChange {
    TModel model = TModel::Photosynthesis;
    int set = 0;
    std::optional<TSetEdit> edit{};
};

// What became of a read or a write.
struct TDocumentResult {
    bool ok = false;
    // A failure the user must hear of: text is the message, informative
    // what goes underneath (the file, the system's reason).
    bool report = false;
    QString text;
    QString informative;
    // Something the user should know of although the operation went through
    // (a companion file that could not be read or written): a warning's
    // text and what goes underneath; empty when all went well.
    QString warning;
    QString warningInformative;
};

// The check before a file is opened: which model's simulation it holds.
struct TDocumentFileCheck {
    // The code of CheckSimFile (1 or 2: a simulation of that model; -1, -2:
    // a missing default file), 0 when the file could not be checked at all.
    int code = 0;
    // Why the file cannot be opened (when Model() is 0); the message is shown
    // even when text is empty (a header with another model number).
    QString text;
    QString informative;

    int Model() const { return code == 1 || code == 2 ? code : 0; }
};

class TSimulationDocument {
public:
    inline static const QString kUntitled = QStringLiteral("Untitled");

    // Both models new simulations with the built-in defaults (the energy
    // sets with the mole-unit conductances), untitled and unchanged.
    TSimulationDocument();
    ~TSimulationDocument();
    TSimulationDocument(const TSimulationDocument&) = delete;
    TSimulationDocument& operator=(const TSimulationDocument&) = delete;

    // Set 1 or 2 (any other number: set 1). A new simulation or a read
    // replaces these objects: keep the document, never the object.
    TPcDay& PcDay(int set);
    TCX_Energy& CX_Energy(int set);

    // The set names and measurements kept beside the model's file (1 or 2).
    // A new simulation has none; a read brings the file's companion, a
    // write writes it.
    TCompanion& Companion(int model) { return m_companion[ModelFromNumber(model)]; }
    const TCompanion& Companion(int model) const { return m_companion[ModelFromNumber(model)]; }

    // --- State of each model (1 or 2)
    QString FileName(int model) const { return m_fileName[ModelFromNumber(model)]; }
    bool Dirty(int model) const { return m_dirty[ModelFromNumber(model)]; }
    void SetDirty(int model, bool value) { m_dirty[ModelFromNumber(model)] = value; }
    // "Untitled", or a name whose last component is the model's default
    // file name: saving asks for a name.
    bool IsUntitled(int model) const;

    // Whether the last save attempt completed. A save attempt starts with
    // BeginSave; a cancelled name dialog leaves it false, a completed write
    // makes it true.
    bool GoodSave() const { return m_goodSave; }
    void BeginSave() { m_goodSave = false; }
    // The close query has stopped once for the failed save; the next close goes on.
    void ForgetFailedSave() { m_goodSave = true; }

    // --- New simulation
    // The model's sets go back to the built-in defaults (gmoles selects the
    // energy model's conductance defaults); untitled, unchanged.
    void NewSimulation(int model, bool gmoles);

    // --- Reading
    // The check before an interactive open: a file that is not a simulation
    // (missing, not a regular file, larger than any simulation, an older
    // version, unreadable header) gives the message to show.
    TDocumentFileCheck CheckFile(const QString& path) const;

    // Reads both sets of a model's file. All or nothing: the file is read
    // into copies of the live sets (it may not hold every field), checked,
    // and put in place only then; show is called with the new sets in place
    // (the window shows them, with the companion read beside the file
    // already in place: a damaged one is left out and named in the result's
    // warning), and if it throws, the old sets return, show is
    // called again and the read fails. On success the file becomes the
    // model's file and its state on disk is remembered; on any failure
    // nothing of the simulation changed. A missing file fails silently.
    TDocumentResult Read(const QString& path, int model, bool gmoles, const std::function<void()>& show = {});

    // Reads the model's per-user default simulation, when the per-user folder
    // is known (ok is false and nothing is reported when it is not). The
    // shown model keeps its file name: its default leaves it untitled; read
    // into the other model, the file keeps the default's name.
    TDocumentResult ReadUserDefault(int model, int shownModel, bool gmoles, const std::function<void()>& show = {});

    // --- Writing
    // The model's file was changed by another program since this one read or
    // wrote it (a file that is gone, or cannot be read, does not count).
    // Its companion counts too: one changed, or made where there was none.
    bool ChangedOnDisk(int model) const;
    // Which file changed (the simulation's or its companion); empty when none.
    QString ChangedOnDiskPath(int model) const;

    // Writes the model's two sets to path, atomically: on failure the old
    // file is untouched and the simulation keeps its name and changed flag.
    // On success path becomes the model's file, the simulation is unchanged
    // and the save good; the companion goes beside it (a companion that
    // cannot be written is the result's warning, the simulation is saved).
    // A companion already beside path that cannot be read (damaged, or
    // written by a newer version) is kept unless replaceUnreadableCompanion;
    // the result's warning then says the names and measurements are not saved.
    TDocumentResult Write(int model, const QString& path, bool replaceUnreadableCompanion = false);

    // Writes the model's two sets as the user's default simulation into the
    // per-user folder (made when missing). On success the simulation is
    // untitled, unchanged and the save good.
    TDocumentResult WriteUserDefault(int model);

    // Deletes the model's per-user default file; a file that will not go is
    // simply not used again.
    void RemoveUserDefault(int model);

    // --- Editing
    // Every change of a set's values comes here. Apply writes one value into
    // the set (once), keeps the set's environment one (the rules of
    // model/CXenvironment) and tells the views. Store is a change a view
    // makes to a set's records as a whole (a species switch, a page's flags).
    void Apply(const TSetEdit& edit);
    void Store(int model, int set, const std::function<void(TPcDay&)>& write);
    void Store(int model, int set, const std::function<void(TCX_Energy&)>& write);
    // How many writes into the sets Apply and Store have made: one per edit.
    long Writes() const { return m_writes; }
    // Called after every change, with what changed.
    void OnChanged(std::function<void(const TDocumentChange&)> view) { m_views.push_back(std::move(view)); }

    // --- History (undo and redo), per model
    // The state of the model's sets now; units are the energy model's
    // display units (empty for photosynthesis).
    TSetsSnapshot Snapshot(int model, const std::vector<bool>& units = {});
    // The last state the history recorded, and the state as saved or read.
    const TSetsSnapshot& Current(int model) const { return m_current[ModelFromNumber(model)]; }
    TEditHistory& History(int model) { return m_history[ModelFromNumber(model)]; }
    const TEditHistory& History(int model) const { return m_history[ModelFromNumber(model)]; }
    // Starts the model's history afresh at the state now, which is also the
    // state as saved (after a new simulation, a read).
    void ResetHistory(int model, const std::vector<bool>& units = {});
    // Records the change since the last recorded state as one step, described
    // by step's text and merge fields. False when nothing the user edits
    // changed: the state now is taken without a step (the results the
    // drawings left in the objects with it).
    bool Commit(int model, TEditStep step, const std::vector<bool>& units = {});
    // The state now is the file's (after a save).
    void MarkSaved(int model);
    // Takes the last step back, or does it again: the sets and names of the
    // step's other state are put in place and become the recorded state; the
    // changed flag follows. nullptr when there is no step; the views show
    // the state (and its units) returned.
    const TSetsSnapshot* Undo(int model);
    const TSetsSnapshot* Redo(int model);
    // Puts a recorded state's sets and names in place (no step).
    void Restore(const TSetsSnapshot& s);

private:
    // Size and SHA-256 of a file as last read or written here; an empty
    // hash: nothing known (untitled, or never read or written).
    struct TDiskState {
        qint64 size = -1;
        QByteArray hash;
        // For a companion: its state was taken (an empty hash: there was none).
        bool known = false;
    };
    static TDiskState DiskStateOf(const QString& path);
    static TDiskState DiskStateOf(const QByteArray& nativePath);
    void RememberDiskState(TModel model);
    void WriteCompanionBeside(TModel model, const QString& path, bool replaceUnreadable, TDocumentResult& r);

    // The changed flag follows the history: changed while the recorded
    // state or the measurements differ from the file's.
    void FollowSavedState(TModel model);
    void Changed(const TDocumentChange& change);

    std::array<std::unique_ptr<TPcDay>, 3> m_pcDay;        // by set: [1], [2]
    std::array<std::unique_ptr<TCX_Energy>, 3> m_cxEnergy; // by set: [1], [2]
    TPerModel<TEditHistory> m_history;
    TPerModel<TSetsSnapshot> m_current, m_saved;
    TPerModel<std::vector<TMeasurementSeries>> m_savedMeasurements;
    std::vector<std::function<void(const TDocumentChange&)>> m_views;
    long m_writes = 0;
    TPerModel<QString> m_fileName;
    TPerModel<bool> m_dirty;
    TPerModel<TCompanion> m_companion;
    // What was split from an earlier version's shared companion when the
    // model's file was read (nothing found: empty).
    TPerModel<TLegacyCompanion> m_legacy;
    TPerModel<TDiskState> m_disk;
    TPerModel<TDiskState> m_companionDisk;
    bool m_goodSave = true;
};

} // namespace cx
