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
#include "model/CXmodelKind.h"

#include <array>
#include <functional>
#include <memory>

namespace cx {

class TPcDay;
class TCX_Energy;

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

    std::array<std::unique_ptr<TPcDay>, 3> m_pcDay;        // by set: [1], [2]
    std::array<std::unique_ptr<TCX_Energy>, 3> m_cxEnergy; // by set: [1], [2]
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
