#pragma once
// chlorvex-cli's commands on simulation files.

#include <iosfwd>
#include <string>
#include <vector>

namespace cx {
class TPcDay;
class TCX_Energy;
} // namespace cx

namespace cli {

// Each returns the process exit code: 0, or 2 after writing the system's own
// message ("Not a valid Chlorvex file", "Can't find file: " + path, ...) to err.
// The check before reading, with the messages the application shows: the
// file's model number (1 or 2), or 0 after writing why it cannot be read.
int CheckedModel(const std::string& path, std::ostream& err);

// Paths are used as the bytes given, so a name that is not valid UTF-8 is
// read and written under exactly that name. An output path of "-" writes the
// file to out (optimize then prints its report to err).
//
// eval and optimize refuse a set holding a value outside the limits of its
// control (see CheckSet), naming the set and the field, before computing.
int EvalFile(const std::string& path, bool json, std::ostream& out, std::ostream& err);
int NewFile(const std::string& model, bool gmoles, const std::string& outPath, std::ostream& err);
int NewFile(const std::string& model, bool gmoles, const std::string& outPath, std::ostream& out,
            std::ostream& err);
int OptimizeFile(const std::string& path, const std::vector<int>& sets, const std::string& outPath, bool json,
                 std::ostream& out, std::ostream& err);

// Both sets of a simulation file, read as eval and show read them; false
// after writing the system's message to err.
bool ReadFileSets(const std::string& path, cx::TPcDay& s1, cx::TPcDay& s2, std::ostream& err);
bool ReadFileSets(const std::string& path, cx::TCX_Energy& s1, cx::TCX_Energy& s2, std::ostream& err);
// Both sets written to path atomically ("-": to out); false after writing
// "Error saving file: ..." to err. The companion beside path then holds the
// set names and measurements of the simulation companionFrom (none when
// empty). A path ending in .cxm is refused, and so is a path whose companion
// cannot be read, unless SetReplaceCompanion(true); nothing is written then.
bool WriteFileSets(const std::string& path, cx::TPcDay& s1, cx::TPcDay& s2, std::ostream& out, std::ostream& err,
                   const std::string& companionFrom = {});
bool WriteFileSets(const std::string& path, cx::TCX_Energy& s1, cx::TCX_Energy& s2, std::ostream& out,
                   std::ostream& err, const std::string& companionFrom = {});
// --replace-companion: a companion beside an output file that cannot be read
// is replaced instead of stopping the write.
void SetReplaceCompanion(bool replace);
// False after naming the set and the field of a value outside the limits of
// its control.
bool SetInRange(const std::string& path, const cx::TPcDay& set, int number, std::ostream& err);
bool SetInRange(const std::string& path, const cx::TCX_Energy& set, int number, std::ostream& err);

} // namespace cli
