/*
 * Holds one undo step: a model's sets before and after an edit, put back through the restore
 * function. A Qt undo stack calls redo when a step is pushed; m_applied starts true, so that first
 * call does nothing, since the change is already made. Steps with the same positive press serial
 * and the same control merge, so one held arrow press becomes one step.
 */
#include "shell/UndoCommands.h"

#include <QStringList>

namespace cx {

TSetsCommand::TSetsCommand(TSetsSnapshot before, TSetsSnapshot after, const QString& text,
                           std::function<void(const TSetsSnapshot&)> restore, const QString& control,
                           int pressSerial, const QString& oldValue, const QString& newValue,
                           const QString& caption)
    : m_before(std::move(before))
    , m_after(std::move(after))
    , m_restore(std::move(restore))
    , m_control(control)
    , m_pressSerial(pressSerial)
    , m_oldValue(oldValue)
    , m_newValue(newValue)
    , m_caption(caption)
{
    setText(text);
}

void TSetsCommand::undo()
{
    m_restore(m_before);
    m_applied = false;
}

void TSetsCommand::redo()
{
    if (m_applied)
        return;
    m_restore(m_after);
    m_applied = true;
}

bool TSetsCommand::mergeWith(const QUndoCommand* other)
{
    const auto* o = dynamic_cast<const TSetsCommand*>(other);
    if (!o || o->m_pressSerial != m_pressSerial || o->m_control != m_control || m_pressSerial <= 0)
        return false;
    m_after = o->m_after;
    // The text spans the whole press: from the value before it to the last one.
    if (!m_caption.isEmpty()) {
        m_newValue = o->m_newValue;
        // The caption holds the texts around the values, split at U+001F: "Air temperature " and "
        // (Set 1)" with 22 and 30 give "Air temperature 22 → 30 (Set 1)".
        const QStringList around = m_caption.split(QChar(0x1F));
        setText(around.value(0) + m_oldValue + QStringLiteral(" \u2192 ") + m_newValue + around.value(1));
    }
    return true;
}

} // namespace cx
