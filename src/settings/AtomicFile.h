#pragma once
// Replacing a file so that it is never left half-written, and reading a file
// without being caught by what is not one.
//
// Paths are the file system's own bytes (QFile::encodeName of a QString, or a
// command-line argument as given), so a name that is not valid UTF-8 is
// written and read under exactly its own name.

#include <QByteArray>
#include <QString>

namespace cx {

// The native bytes of a path given as text.
QByteArray NativePath(const QString& path);
// The path's text for messages (bytes that are not UTF-8 are shown replaced).
QString PathText(const QByteArray& nativePath);

// Writes data to a new temporary file in the folder of the file that will be
// replaced, flushes it to disk, checks that every byte arrived, and only then
// renames it over that file. On any failure the temporary file is removed, the
// old file is untouched, and the result is false with the reason in *error.
//
// A symbolic link is followed: its target is replaced (in the target's
// folder) and the link stays. An existing path that is not a regular file (a
// folder, FIFO, device or socket) is refused, and so is a file that the user
// could not open for writing ("... is read-only"). A replaced file keeps its
// mode and, where the system allows it, its owner and group.
//
// (A plain QSaveFile is not enough: a short write, as when the disk is full or
// a file-size limit is reached, goes unnoticed and a truncated file is
// committed.)
bool WriteFileAtomically(const QByteArray& nativePath, const QByteArray& data, QString* error);
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error);

// Why WriteFileAtomically would refuse or fail on nativePath as things stand
// (a non-regular or read-only file, a folder that cannot be written); empty
// when it may succeed.
QString CannotReplace(const QByteArray& nativePath);

enum class TFileRead {
    Ok,         // the whole file is in *data
    Missing,    // no such file
    NotRegular, // a folder, FIFO, device or socket: refused before opening
    TooLarge,   // more than maxBytes: *data holds the first maxBytes + 1 bytes
    Error       // could not be opened or read; *error says why
};

// Reads at most maxBytes + 1 bytes of a regular file. Anything else is
// refused without blocking (a FIFO is never opened for a blocking read).
// *error receives the reason for every outcome but Ok.
TFileRead ReadRegularFile(const QByteArray& nativePath, qint64 maxBytes, QByteArray* data, QString* error);

} // namespace cx
