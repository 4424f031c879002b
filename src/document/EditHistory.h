#pragma once
// The history of a model's parameter sets: undo and redo. Every step keeps
// the whole state of one model's two sets before and after it: the model
// objects themselves, the simulation file's bytes they write (what a save
// would put on disk), the set names, the curves kept for comparison and,
// for the energy model, the display units of its pages. A simulation is a few kilobytes, so a whole copy per
// step is cheap and restores exactly, whatever the edit touched.

#include "document/Companion.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace cx {

class TPcDay;
class TCX_Energy;

struct TSetsSnapshot {
    int model = 1;
    // Set 1 and 2 of the model (only the model's own pair is filled).
    std::array<std::shared_ptr<const TPcDay>, 2> phys;
    std::array<std::shared_ptr<const TCX_Energy>, 2> energy;
    // The simulation file as a save would write it.
    QByteArray bytes;
    // The same for sets rebuilt from their parameters and environments
    // alone: the results a file also stores (which each drawing recomputes)
    // are left at their initial values, so that only a change of what the
    // user can edit makes a difference.
    QByteArray key;
    std::array<QString, 2> names;
    // The companion's kept curves (every page's overlays, in order).
    std::vector<TOverlay> overlays;
    // Energy model: the conductance and transpiration units shown (the
    // options' flags in a fixed order); empty for the photosynthesis model.
    std::vector<bool> units;

    bool Valid() const { return !bytes.isEmpty(); }
    // What a file and its companion hold: the bytes, the names and the
    // kept curves.
    bool SameFile(const TSetsSnapshot& o) const { return key == o.key && names == o.names && overlays == o.overlays; }
    bool operator==(const TSetsSnapshot& o) const { return SameFile(o) && units == o.units; }
};

// One step: the state before and after it, with its text ("Air temperature
// 22 → 30 (Set 1)"). A step made while an arrow button or key is held
// (press > 0) takes in the steps of the same control that follow during the
// same press; its text then spans the press, from the value before it to
// the last one (caption holds the texts before and after the values,
// separated by U+001F: "Air temperature " and " (Set 1)").
struct TEditStep {
    TSetsSnapshot before{}, after{};
    QString text{};
    QString control{};
    int press = 0;
    QString oldValue{}, newValue{}, caption{};
};

class TEditHistory {
public:
    // Adds a step after the current one; the steps that could be redone go.
    // A step of the same press of the same control as the last one is
    // merged into it, unless the last one is the state as saved.
    void Push(TEditStep step);
    // The step to undo or redo, moving the current position; nullptr when
    // there is none.
    const TEditStep* Undo();
    const TEditStep* Redo();

    bool CanUndo() const { return m_index > 0; }
    bool CanRedo() const { return m_index < Count(); }
    QString UndoText() const { return CanUndo() ? m_steps[std::size_t(m_index - 1)].text : QString(); }
    QString RedoText() const { return CanRedo() ? m_steps[std::size_t(m_index)].text : QString(); }
    int Count() const { return int(m_steps.size()); }
    // Steps done: 0 at the start of the history, Count() after the last.
    int Index() const { return m_index; }
    const TEditStep& Step(int i) const { return m_steps.at(std::size_t(i)); }

    void Clear();
    // The current position is the state as saved.
    void SetClean() { m_clean = m_index; }
    bool IsClean() const { return m_clean == m_index; }

private:
    std::vector<TEditStep> m_steps;
    int m_index = 0;
    // The position of the state as saved; -1 when it was undone past and
    // replaced by another step.
    int m_clean = 0;
};

} // namespace cx
