/*
 * Keeps a list of steps with a cursor: steps before m_index are done, those from it on can be
 * redone, and m_clean marks the cursor position that matches the saved file.
 */
#include "document/EditHistory.h"

#include <QStringList>

namespace cx {

void TEditHistory::Push(TEditStep step)
{
    m_steps.resize(std::size_t(m_index));
    // A saved position inside the discarded redo steps can no longer be reached, so it is marked
    // -1.
    if (m_clean > m_index)
        m_clean = -1;
    // No merge at the saved position, so the step ending there keeps its after state.
    if (m_index > 0 && m_index != m_clean && step.press > 0) {
        TEditStep& last = m_steps[std::size_t(m_index - 1)];
        if (last.press == step.press && last.control == step.control) {
            last.after = std::move(step.after);
            if (!last.caption.isEmpty()) {
                last.newValue = step.newValue;
                const QStringList around = last.caption.split(QChar(0x1F));
                last.text = around.value(0) + last.oldValue + QStringLiteral(" \u2192 ") + last.newValue
                            + around.value(1);
            }
            return;
        }
    }
    m_steps.push_back(std::move(step));
    ++m_index;
}

const TEditStep* TEditHistory::Undo()
{
    if (!CanUndo())
        return nullptr;
    return &m_steps[std::size_t(--m_index)];
}

const TEditStep* TEditHistory::Redo()
{
    if (!CanRedo())
        return nullptr;
    return &m_steps[std::size_t(m_index++)];
}

void TEditHistory::Clear()
{
    m_steps.clear();
    m_index = 0;
    m_clean = 0;
}

} // namespace cx
