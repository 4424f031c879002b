#pragma once
// The name a parameter set is shown by wherever the program names it (graph
// keys, headings of the pages' columns of numbers, reports, undo steps): the
// name the user gave it, or "Set 1" / "Set 2" while it has none.

#include <QString>

#include <array>

namespace cx {

// names[0] is set 1's; any set number but 2 counts as set 1.
inline QString SetLabelOf(const std::array<QString, 2>& names, int set)
{
    const QString& name = names[set == 2 ? 1 : 0];
    return name.isEmpty() ? QStringLiteral("Set %1").arg(set == 2 ? 2 : 1) : name;
}

} // namespace cx
