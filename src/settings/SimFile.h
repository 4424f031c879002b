#pragma once
// Simulation files: ".cxp" holds the two photosynthesis sets, ".cxe" the two
// energy sets. A short header (the text block "Chlorvex", the model number,
// the writing program's four-part version) is followed by the records of Set 1
// and Set 2, each preceded by its length. All numbers little-endian.
//
// Reading never half-applies a file: both sets are read into copies of the
// live objects and put in place only when the whole file has been read.
// Saving never destroys the file it replaces: the bytes go to a temporary file
// in the same folder, which replaces the old one only after a complete,
// flushed write.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace cx {

class TPcDay;
class TCX_Energy;
class TStream;

inline constexpr int kModelPhys = 1;
inline constexpr int kModelEnergy = 2;

// The largest file that can be a simulation file: a text block of at most
// kMaxIdentBytes bytes of text, the model number and version, and two sets of
// the larger model with every block at its full length. Nothing larger is
// read into memory.
inline constexpr qint64 kMaxIdentBytes = 4096;
inline constexpr qint64 kMaxSimFileBytes = 8 + kMaxIdentBytes + 20 + 2 * 444;

// A path as the file system's own bytes (see NativePath), for names that are
// not valid UTF-8.
struct TNativePath {
    QByteArray bytes;
};

// "default.cxp" for model 1, "default.cxe" for model 2.
QString DefaultSimFileName(int model);
// The file-name extension of a model's files without the dot: "cxp", "cxe".
QString SimFileExtension(int model);

// Text block: int32 byte count L, int32 line count N, then the N lines each
// ended by CR LF. Reading replaces the list's lines; a length that runs past
// the end of the data is EReadError.
void SwapStringList(QStringList& list, TStream& s, bool write);

// Codes of the check made before an interactive read:
//   1 or 2  a simulation file of that model (any other header value is passed through)
//   0       the file exists but is not a simulation file
//   100     no such file
//   200     written by a build below 9
//   -1, -2  no such file and its name is "default.cxp" / "default.cxe"
// A file that cannot be opened, or that ends inside the header, throws EReadError.
// A path that is not a regular file (a FIFO, folder or device) is never
// opened and gives 0, as does a file larger than any simulation file; the
// reason for a 0 goes to *reason.
int CheckSimFile(const QString& path, QString* reason = nullptr);
int CheckSimFile(const TNativePath& path, QString* reason = nullptr);

enum class TSimRead {
    Ok,          // both sets read and put in place
    Missing,     // no such file: nothing happened
    NotChlorvex, // not a regular file, or its first line is not "Chlorvex": nothing happened
    OldVersion,  // build below 9: nothing happened
    ReadError    // could not open, or the data ended early, is malformed, too long, or holds
                 // a value that is not a finite number or a date that does not exist:
                 // nothing changed
};

struct TSimReadResult {
    TSimRead status = TSimRead::Missing;
    int headerModel = 0; // model number stored in the header (valid from NotChlorvex on)
    QString reason;      // why a file was not read (empty for Ok and Missing)
};

// Reads both sets of a photosynthesis (energy) file into set1 and set2. The
// block order is that of the object type, whatever the header says. On any
// outcome but Ok the two objects are exactly as they were.
TSimReadResult ReadSimSets(const QString& path, TPcDay& set1, TPcDay& set2);
TSimReadResult ReadSimSets(const QString& path, TCX_Energy& set1, TCX_Energy& set2);
TSimReadResult ReadSimSets(const TNativePath& path, TPcDay& set1, TPcDay& set2);
TSimReadResult ReadSimSets(const TNativePath& path, TCX_Energy& set1, TCX_Energy& set2);

// The whole file as bytes (header + both sets).
std::vector<std::uint8_t> SimFileBytes(TPcDay& set1, TPcDay& set2);
std::vector<std::uint8_t> SimFileBytes(TCX_Energy& set1, TCX_Energy& set2);

// Writes the file atomically (see WriteFileAtomically: a link is written
// through, a non-regular or read-only file is refused); throws EWriteError
// with the system's reason on failure, in which case any old file of that
// name is untouched.
void WriteSimSets(const QString& path, TPcDay& set1, TPcDay& set2);
void WriteSimSets(const QString& path, TCX_Energy& set1, TCX_Energy& set2);
void WriteSimSets(const TNativePath& path, TPcDay& set1, TPcDay& set2);
void WriteSimSets(const TNativePath& path, TCX_Energy& set1, TCX_Energy& set2);

} // namespace cx
