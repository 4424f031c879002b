/*
 * Reads, range-checks, evaluates, optimizes and writes the two sets of a simulation file for the
 * command line. CheckedModel finds the file's model first; the typed ReadSets and InRange then
 * fill and check a pair of sets; EvalFile and OptimizeFile turn them into a Report. Write sends a
 * pair to a path or to standard output, carrying the set names and measurements (the companion
 * file) along. It consults g_replaceCompanion, so SetReplaceCompanion must run before any write it
 * should affect. The commands return 0 on success and 2 after writing the reason to err.
 */
#include "cli/FileCommands.h"

#include "cli/CommandsEnergy.h"
#include "cli/CommandsPhys.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "model/CXstream.h"
#include "model/CXvalidate.h"
#include "cli/Report.h"
#include "document/Companion.h"
#include "settings/AtomicFile.h"
#include "settings/SimFile.h"

#include <QByteArray>
#include <QString>

#include <iostream>
#include <ostream>
#include <type_traits>

namespace cli {

namespace {

// The string's bytes become the native path as they are, with no conversion of encoding.
cx::TNativePath Native(const std::string& path)
{
    return cx::TNativePath{QByteArray::fromStdString(path)};
}

// " (why)" when there is a reason, nothing otherwise.
std::string Because(const QString& why)
{
    return why.isEmpty() ? std::string() : " (" + why.toStdString() + ")";
}

} // namespace

// Returns kModelPhys or kModelEnergy, or 0 after writing the reason to err; callers turn 0 into
// exit code 2. An exception thrown while checking is reported as an opening error and also gives
// 0.
int CheckedModel(const std::string& path, std::ostream& err)
{
    int code;
    QString why;
    try {
        code = cx::CheckSimFile(Native(path), &why);
    } catch (const std::exception& e) {
        err << "Error opening file: " << path << " (" << e.what() << ")\n";
        return 0;
    }
    // Codes 100, -1 and -2 all read as a missing file and 200 as an unreadable version. Any other
    // code that is neither model is reported with its number.
    switch (code) {
    case cx::kModelPhys:
    case cx::kModelEnergy:
        return code;
    case 0:
        err << "Not a valid Chlorvex file" << Because(why) << "\n";
        return 0;
    case 100:
    case -1:
    case -2:
        err << "Can't find file: " << path << "\n";
        return 0;
    case 200:
        err << "Unable to read this simulation version\n";
        return 0;
    default:
        err << "Not a valid Chlorvex file (model number " << code << ")\n";
        return 0;
    }
}

namespace {

// Fills s1 and s2 from the file and maps each read status to its message. ReadError leaves the
// switch, as would any status without a case, and gets the general opening message with its
// reason.
template <typename T>
bool ReadSets(const std::string& path, T& s1, T& s2, std::ostream& err)
{
    const auto r = cx::ReadSimSets(Native(path), s1, s2);
    switch (r.status) {
    case cx::TSimRead::Ok:
        return true;
    case cx::TSimRead::Missing:
        err << "Can't find file: " << path << "\n";
        return false;
    case cx::TSimRead::NotChlorvex:
        err << "Not a valid Chlorvex file" << Because(r.reason) << "\n";
        return false;
    case cx::TSimRead::OldVersion:
        err << "Unable to read this simulation version\n";
        return false;
    case cx::TSimRead::ReadError:
        break;
    }
    err << "Error opening file: " << path << Because(r.reason) << "\n";
    return false;
}

// Values outside their controls' limits are refused before anything is
// computed from them (a leaf area index of 1e7 would run for minutes).
template <typename T>
bool InRange(const std::string& path, const T& set, int number, std::ostream& err)
{
    // Returns false on the first fault found, naming the file and the set number (1 or 2) given by
    // the caller.
    if (const auto fault = cx::CheckSet(set, cx::TSetCheck::Ranges)) {
        err << "Invalid value in " << path << ", Set " << number << ": " << fault->Message() << "\n";
        return false;
    }
    return true;
}

// Process-wide and false until SetReplaceCompanion changes it. When true, MayWrite goes past an
// unreadable companion and WriteCompanionFor is allowed to replace it.
bool g_replaceCompanion = false;

// Before anything is written: a name the companion would be written over,
// and a companion beside the output that could not be read (it is kept
// unless the user says otherwise).
bool MayWrite(const QByteArray& outPath, std::ostream& err)
{
    if (cx::IsCompanionName(cx::PathText(outPath))) {
        err << "Error saving file: " << outPath.toStdString()
            << " (.cxm is the ending of the file that keeps a simulation's set names and measurements; "
               "choose a name ending in .cxp or .cxe)\n";
        return false;
    }
    // newer picks the message: a companion from a newer version, or the read error text.
    bool newer = false;
    const QString unreadable = cx::UnreadableCompanion(outPath, &newer);
    if (!unreadable.isEmpty() && !g_replaceCompanion) {
        err << "Error saving file: " << outPath.toStdString() << " (the set names and measurements beside it, "
            << cx::CompanionPath(outPath).toStdString()
            << (newer ? ", were written by a newer version of Chlorvex"
                      : ", could not be read: " + unreadable.toStdString())
            << "). Nothing was written; --replace-companion replaces that file.\n";
        return false;
    }
    return true;
}

template <typename T>
bool Write(const std::string& path, T& s1, T& s2, std::ostream& out, std::ostream& err,
           const std::string& companionFrom)
{
    // "-" writes only the simulation's bytes, with no companion and no name checks. The flush
    // comes before the stream test so that a failure while flushing is also reported.
    if (path == "-") {
        const auto bytes = cx::SimFileBytes(s1, s2);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.flush();
        if (!out) {
            err << "Error saving file: standard output\n";
            return false;
        }
        return true;
    }
    const QByteArray native = QByteArray::fromStdString(path);
    if (!MayWrite(native, err))
        return false;
    // The set names and measurements travel with the sets they describe
    // (the source's companion, read before anything is written); a new
    // simulation has none, and a companion beside the output described the
    // simulation being replaced.
    const cx::TModel model = std::is_same_v<T, cx::TPcDay> ? cx::TModel::Photosynthesis : cx::TModel::Energy;
    // Stays empty for a new simulation (empty companionFrom), so the companion written beside the
    // output starts with no names or measurements.
    cx::TCompanion companion;
    cx::TLegacyCompanion legacy;
    // A source companion that cannot be read only produces a warning; the sets are still written,
    // without it.
    if (!companionFrom.empty()) {
        const cx::TCompanionRead c = CompanionBeside(companionFrom, &legacy);
        if (c.ok)
            companion = c.companion;
        else
            err << "Warning: the set names and measurements in " << c.path.toStdString() << " could not be read ("
                << c.error.toStdString() << "); " << path << " is written without them\n";
    }
    // The sets are written before the companion. A companion failure after this returns false even
    // though the simulation file is already saved, which the message states.
    try {
        cx::WriteSimSets(Native(path), s1, s2);
    } catch (const cx::EWriteError& e) {
        err << "Error saving file: " << path << " (" << e.what() << ")\n";
        return false;
    }
    QString why;
    if (!cx::WriteCompanionFor(native, model, companion, g_replaceCompanion, &legacy, &why)) {
        err << "Error saving the set names and measurements: " << cx::CompanionPath(native).toStdString() << " ("
            << why.toStdString() << "); the simulation " << path << " is saved\n";
        return false;
    }
    return true;
}

} // namespace

void SetReplaceCompanion(bool replace)
{
    g_replaceCompanion = replace;
}

bool WriteFileSets(const std::string& path, cx::TPcDay& s1, cx::TPcDay& s2, std::ostream& out, std::ostream& err,
                   const std::string& companionFrom)
{
    return Write(path, s1, s2, out, err, companionFrom);
}

bool WriteFileSets(const std::string& path, cx::TCX_Energy& s1, cx::TCX_Energy& s2, std::ostream& out,
                   std::ostream& err, const std::string& companionFrom)
{
    return Write(path, s1, s2, out, err, companionFrom);
}

bool ReadFileSets(const std::string& path, cx::TPcDay& s1, cx::TPcDay& s2, std::ostream& err)
{
    return ReadSets(path, s1, s2, err);
}

bool ReadFileSets(const std::string& path, cx::TCX_Energy& s1, cx::TCX_Energy& s2, std::ostream& err)
{
    return ReadSets(path, s1, s2, err);
}

bool SetInRange(const std::string& path, const cx::TPcDay& set, int number, std::ostream& err)
{
    return InRange(path, set, number, err);
}

bool SetInRange(const std::string& path, const cx::TCX_Energy& set, int number, std::ostream& err)
{
    return InRange(path, set, number, err);
}

int EvalFile(const std::string& path, bool json, std::ostream& out, std::ostream& err)
{
    const int model = CheckedModel(path, err);
    // Every refusal, including an unreadable file, returns 2; only a successful report returns 0.
    if (model == 0)
        return 2;
    Report r;
    r.file = path;
    if (model == cx::kModelPhys) {
        cx::TPcDay s1, s2;
        // Both sets must read and pass the range check before either is evaluated, so a report is
        // never partial.
        if (!ReadSets(path, s1, s2, err) || !InRange(path, s1, 1, err) || !InRange(path, s2, 2, err))
            return 2;
        r.model = "photosynthesis";
        r.sets = {EvalPhysSet(s1), EvalPhysSet(s2)};
    } else {
        cx::TCX_Energy s1, s2;
        if (!ReadSets(path, s1, s2, err) || !InRange(path, s1, 1, err) || !InRange(path, s2, 2, err))
            return 2;
        r.model = "energy";
        r.sets = {EvalEnergySet(s1), EvalEnergySet(s2)};
    }
    // Sets are numbered from 1, matching the numbers in range messages.
    r.sets[0].number = 1;
    r.sets[1].number = 2;
    const auto names = SetNamesBeside(path, &err);
    r.sets[0].name = names[0];
    r.sets[1].name = names[1];
    PrintReport(out, r, json);
    return 0;
}

int NewFile(const std::string& model, bool gmoles, const std::string& outPath, std::ostream& out, std::ostream& err)
{
    // Any model name other than "photosynthesis" gives energy sets. gmoles is used only there,
    // passed to both sets' constructors.
    if (model == "photosynthesis") {
        cx::TPcDay s1, s2;
        return Write(outPath, s1, s2, out, err, {}) ? 0 : 2;
    }
    cx::TCX_Energy s1(gmoles), s2(gmoles);
    return Write(outPath, s1, s2, out, err, {}) ? 0 : 2;
}

// Without an output stream, a path of "-" writes to std::cout.
int NewFile(const std::string& model, bool gmoles, const std::string& outPath, std::ostream& err)
{
    return NewFile(model, gmoles, outPath, std::cout, err);
}

// Each entry of sets must be 1 or 2, since it indexes s[i - 1]; for example, sets {2} checks and
// optimizes only s[1] and reports one entry numbered 2.
int OptimizeFile(const std::string& path, const std::vector<int>& sets, const std::string& outPath, bool json,
                 std::ostream& out, std::ostream& err)
{
    const int model = CheckedModel(path, err);
    if (model == 0)
        return 2;
    // Optimization exists only for the photosynthesis model; an energy file is refused with 2.
    if (model != cx::kModelPhys) {
        err << "Not a photosynthesis simulation: " << path << "\n";
        return 2;
    }
    cx::TPcDay s[2];
    if (!ReadSets(path, s[0], s[1], err))
        return 2;
    // Every requested set is range-checked before any is optimized, so a bad set 2 stops the
    // command before set 1 is computed.
    for (int i : sets)
        if (!InRange(path, s[i - 1], i, err))
            return 2;
    Report r{"photosynthesis", path, {}};
    for (int i : sets) {
        r.sets.push_back(OptimizePhysSet(s[i - 1]));
        r.sets.back().number = i;
        // Names come from the companion beside the source and are read again for each set, with no
        // error stream given.
        r.sets.back().name = SetNamesBeside(path)[std::size_t(i - 1)];
    }
    // Both sets go to the output, including any set that was not requested, and the source path
    // carries its companion along. A failed write returns 2 before any report is printed.
    if (!outPath.empty() && !Write(outPath, s[0], s[1], out, err, path))
        return 2;
    // With the file on standard output the report goes to the error stream.
    PrintReport(outPath == "-" ? err : out, r, json);
    return 0;
}

} // namespace cli
