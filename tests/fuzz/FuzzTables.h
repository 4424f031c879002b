#pragma once
// The tables of measurements under the mutation driver: the text reader, the
// split into a table under a few header choices, the points in the first
// columns, and a short fit of leaf or canopy parameters to a small table.

#include <QString>

namespace fuzz {

// Every table reader on the file at path. Refusals are expected; crashes,
// sanitizer reports and hangs are not.
void RunTableReaders(const QString& path);

} // namespace fuzz
