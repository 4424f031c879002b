#include "FileCommands.h"

#include "CommandsEnergy.h"
#include "CommandsPhys.h"
#include "CXenergy.h"
#include "CXphys.h"
#include "CXstream.h"
#include "Report.h"
#include "SimFile.h"

#include <QString>

#include <ostream>

namespace cli {

int CheckedModel(const std::string& path, std::ostream& err)
{
    const QString qpath = QString::fromStdString(path);
    int code;
    try {
        code = cx::CheckSimFile(qpath);
    } catch (const std::exception&) {
        err << "Error opening file: " << path << "\n";
        return 0;
    }
    switch (code) {
    case cx::kModelPhys:
    case cx::kModelEnergy:
        return code;
    case 0:
        err << "Not a valid Chlorvex file\n";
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

template <typename T>
bool ReadSets(const std::string& path, T& s1, T& s2, std::ostream& err)
{
    const auto r = cx::ReadSimSets(QString::fromStdString(path), s1, s2);
    if (r.status == cx::TSimRead::Ok)
        return true;
    err << "Error opening file: " << path << "\n";
    return false;
}

template <typename T>
bool Write(const std::string& path, T& s1, T& s2, std::ostream& err)
{
    try {
        cx::WriteSimSets(QString::fromStdString(path), s1, s2);
        return true;
    } catch (const cx::EWriteError& e) {
        err << "Error saving file: " << path << " (" << e.what() << ")\n";
        return false;
    }
}

} // namespace

int EvalFile(const std::string& path, bool json, std::ostream& out, std::ostream& err)
{
    const int model = CheckedModel(path, err);
    if (model == 0)
        return 2;
    Report r;
    r.file = path;
    if (model == cx::kModelPhys) {
        cx::TPcDay s1, s2;
        if (!ReadSets(path, s1, s2, err))
            return 2;
        r.model = "photosynthesis";
        r.sets = {EvalPhysSet(s1), EvalPhysSet(s2)};
    } else {
        cx::TCX_Energy s1, s2;
        if (!ReadSets(path, s1, s2, err))
            return 2;
        r.model = "energy";
        r.sets = {EvalEnergySet(s1), EvalEnergySet(s2)};
    }
    PrintReport(out, r, json);
    return 0;
}

int NewFile(const std::string& model, bool gmoles, const std::string& outPath, std::ostream& err)
{
    if (model == "photosynthesis") {
        cx::TPcDay s1, s2;
        return Write(outPath, s1, s2, err) ? 0 : 2;
    }
    cx::TCX_Energy s1(gmoles), s2(gmoles);
    return Write(outPath, s1, s2, err) ? 0 : 2;
}

int OptimizeFile(const std::string& path, const std::vector<int>& sets, const std::string& outPath, bool json,
                 std::ostream& out, std::ostream& err)
{
    const int model = CheckedModel(path, err);
    if (model == 0)
        return 2;
    if (model != cx::kModelPhys) {
        err << "Not a photosynthesis simulation: " << path << "\n";
        return 2;
    }
    cx::TPcDay s[2];
    if (!ReadSets(path, s[0], s[1], err))
        return 2;
    Report r{"photosynthesis", path, {}};
    for (int i : sets)
        r.sets.push_back(OptimizePhysSet(s[i - 1]));
    if (!outPath.empty() && !Write(outPath, s[0], s[1], err))
        return 2;
    PrintReport(out, r, json);
    return 0;
}

} // namespace cli
