#pragma once
// Undo and redo of the parameter sets. Every step keeps the whole state of
// one model's two sets before and after it: the model objects themselves,
// the simulation file's bytes they write (the comparison key, and what a
// save would put on disk), the set names and, for the energy model, the
// display units of its pages. A simulation is a few kilobytes, so a whole
// copy per step is cheap and restores exactly, whatever the edit touched.

#include <QByteArray>
#include <QString>
#include <QUndoCommand>

#include <array>
#include <functional>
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
    // Energy model: the conductance and transpiration units shown (the
    // options' flags in a fixed order); empty for the photosynthesis model.
    std::vector<bool> units;

    bool Valid() const { return !bytes.isEmpty(); }
    // What a file and its companion hold: the bytes and the names.
    bool SameFile(const TSetsSnapshot& o) const { return key == o.key && names == o.names; }
    bool operator==(const TSetsSnapshot& o) const { return SameFile(o) && units == o.units; }
};

// One step: the state before and after it, with its text ("Air temperature
// 22 → 30 (Set 1)"). restore puts a state back into the document and the
// controls. A step made while an arrow button or key is held takes in the
// steps that follow during the same press.
class TSetsCommand : public QUndoCommand {
public:
    static constexpr int StepId = 0x5e75;

    TSetsCommand(TSetsSnapshot before, TSetsSnapshot after, const QString& text,
                 std::function<void(const TSetsSnapshot&)> restore, const QString& control = {},
                 int pressSerial = 0, const QString& oldValue = {}, const QString& newValue = {},
                 const QString& caption = {});

    void undo() override;
    void redo() override;
    int id() const override { return m_pressSerial > 0 ? StepId : -1; }
    bool mergeWith(const QUndoCommand* other) override;

    const TSetsSnapshot& Before() const { return m_before; }
    const TSetsSnapshot& After() const { return m_after; }

private:
    TSetsSnapshot m_before, m_after;
    std::function<void(const TSetsSnapshot&)> m_restore;
    bool m_applied = true; // the first redo (from push) finds the change made
    QString m_control;
    int m_pressSerial = 0;
    // For the merged text: the value before the press, the last value and
    // the texts before and after them, separated by U+001F
    // ("Air temperature " and " (Set 1)").
    QString m_oldValue, m_newValue, m_caption;
};

} // namespace cx
