#pragma once
// Replacing a file so that it is never left half-written.

#include <QByteArray>
#include <QString>

namespace cx {

// Writes data to a new temporary file in the same folder, flushes it to disk,
// checks that every byte arrived, and only then renames it over path. On any
// failure the temporary file is removed, the old file at path is untouched,
// and the result is false with the reason in *error.
//
// (A plain QSaveFile is not enough: a short write, as when the disk is full or
// a file-size limit is reached, goes unnoticed and a truncated file is
// committed.)
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error);

} // namespace cx
