/*
 * Runs optimize-sweep. It checks --by against SweepNames and parses --from, --to and --points into
 * a TOptimalJob, then checks that the file is a photosynthesis simulation and range-checks each
 * chosen set before copying it into the job. RunOptimalSweep gives one list of points per set, and
 * an exception from it gives exit code 1. The result is printed as CSV, as JSON or, for any other
 * format, as a table, each row built from a point by RowOf.
 */
#include "cli/OptimizeSweep.h"

#include "cli/FileCommands.h"
#include "cli/Report.h"
#include "figures/FigureCsv.h"
#include "figures/PhysOptimal.h"
#include "model/CXphys.h"
#include "settings/SimFile.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace cli {

namespace {

using cx::optimal::TOptimalPoint;
using cx::optimal::TSweep;

// Every number in all three formats is written by ShortestFloatText.
std::string Num(float v) { return cx::ShortestFloatText(v); }

// A finite number written whole ("12", "0.5", "-3e2"), or nothing.
std::optional<double> Number(const std::string& s)
{
    if (s.empty())
        return std::nullopt;
    char* end = nullptr;
    // strtod must use up the whole string: "12x" and "12 " are refused, and "inf" or "nan" parse
    // but fail isfinite.
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The ends are written with the stream's default precision.
std::string RangeText(const cx::optimal::TRange& r)
{
    std::ostringstream s;
    s << r.lo << " to " << r.hi;
    return s.str();
}

// The columns of one point: protein as a fraction, as the simulation file
// and "optimize" give it; growth in mol C / m2.d and the gain in %, as the page.
struct Row {
    float x, fp0, fpn, dwOpt, dwOwn;
    bool hasGain;
    float gain;
    bool found;
    bool ownBest;
};

// Both growth rates are converted with GrowthMol; the other fields are copied unchanged.
Row RowOf(const TOptimalPoint& p)
{
    return {p.x, p.fp_0, p.fp_n, cx::optimal::GrowthMol(p.dW_opt), cx::optimal::GrowthMol(p.dW_now),
            p.hasGain, p.gain, p.found, p.ownBest};
}

} // namespace

int OptimizeSweep(const SweepRequest& r, std::ostream& out, std::ostream& err)
{
    const QStringList& names = cx::optimal::SweepNames();
    const std::string valid = names.join(QStringLiteral(", ")).toStdString();
    if (!r.by) {
        err << "optimize-sweep needs --by; valid values: " << valid << "\n";
        return 2;
    }
    // TSweep(index) below relies on SweepNames listing the sweeps in the enum's order.
    const qsizetype index = names.indexOf(QString::fromStdString(*r.by));
    if (index < 0) {
        err << "Unknown value \"" << *r.by << "\" for --by. Valid values: " << valid << "\n";
        return 2;
    }
    cx::optimal::TOptimalJob job;
    job.sweep = TSweep(index);
    job.asIs = false;
    job.sets = QList<int>(r.sets.begin(), r.sets.end());

    const cx::optimal::TRange allowed = cx::optimal::AllowedRange(job.sweep);
    // An end not given leaves dst empty, so the job keeps the page's end. A given end must be
    // finite and within AllowedRange, both ends included.
    const auto end = [&](const std::optional<std::string>& text, const char* option, std::optional<double>& dst) {
        if (!text)
            return true;
        const std::optional<double> v = Number(*text);
        if (!v || *v < allowed.lo || *v > allowed.hi) {
            err << option << " takes a number from " << RangeText(allowed) << " for --by " << *r.by << " (not \""
                << *text << "\")\n";
            return false;
        }
        dst = v;
        return true;
    };
    if (!end(r.from, "--from", job.from) || !end(r.to, "--to", job.to))
        return 2;
    if (job.from && job.to && *job.from == *job.to) {
        err << "--from and --to must differ\n";
        return 2;
    }
    // Without --points, 51 points give 50 intervals. "2.0" passes as 2; "2.5", "1" and "402" are
    // refused.
    int points = 51;
    if (r.points) {
        const std::optional<double> v = Number(*r.points);
        if (!v || *v != std::floor(*v) || *v < 2 || *v > 401) {
            err << "--points takes a whole number from 2 to 401 (not \"" << *r.points << "\")\n";
            return 2;
        }
        points = int(*v);
    }
    job.intervals = points - 1;

    const int model = CheckedModel(r.file, err);
    if (model == 0)
        return 2;
    if (model != cx::kModelPhys) {
        err << "optimize-sweep needs a photosynthesis simulation; " << r.file << " is an energy balance simulation\n";
        return 2;
    }
    cx::TPcDay sets[2];
    if (!ReadFileSets(r.file, sets[0], sets[1], err))
        return 2;
    // Only the chosen sets are range-checked and copied into the job.
    for (int s : r.sets) {
        if (!SetInRange(r.file, sets[s - 1], s, err))
            return 2;
        job.set[s - 1] = sets[s - 1];
    }

    cx::optimal::TOptimalResult res;
    try {
        res = cx::optimal::RunOptimalSweep(job);
    } catch (const std::exception& e) {
        err << "Error sweeping " << r.file << " (" << e.what() << ")\n";
        return 1;
    }

    const QString legend = cx::optimal::SweepLegend(job.sweep);
    const std::string xColumn = cx::LegendColumnName(legend).toStdString();
    // "power" when the set has no points or its first point is not exponential.
    const auto profile = [&](int s) {
        return res.points[s - 1].empty() || !res.points[s - 1][0].exponential ? "power" : "exponential";
    };

    // In CSV a point without a gain leaves its gain cell empty.
    if (r.format == "csv") {
        out << "set,profile," << xColumn
            << ",fp_0 (fraction),fp_n,dW/dt optimal (mol/m2.d),dW/dt own profile (mol/m2.d),gain (%),optimum,"
               "own profile best\n";
        for (int s : r.sets)
            for (const TOptimalPoint& p : res.points[s - 1]) {
                const Row w = RowOf(p);
                out << s << ',' << profile(s) << ',' << Num(w.x) << ',' << Num(w.fp0) << ',' << Num(w.fpn) << ','
                    << Num(w.dwOpt) << ',' << Num(w.dwOwn) << ',' << (w.hasGain ? Num(w.gain) : std::string()) << ','
                    << (w.found ? "yes" : "no") << ',' << (w.ownBest ? "yes" : "no") << '\n';
            }
        return 0;
    }
    // The JSON is built by hand: firstSet and firstPoint put a comma before every element but the
    // first. A missing gain is null, and from and to come from res.range for each set.
    if (r.format == "json") {
        out << "{\n  \"file\": " << JsonString(r.file) << ",\n  \"by\": " << JsonString(*r.by)
            << ",\n  \"x\": " << JsonString(xColumn) << ",\n  \"points\": " << points << ",\n  \"sets\": [";
        bool firstSet = true;
        for (int s : r.sets) {
            out << (firstSet ? "\n" : ",\n") << "    {\"set\": " << s << ", \"profile\": \"" << profile(s)
                << "\", \"from\": " << FormatNumber(res.range[s - 1].lo) << ", \"to\": "
                << FormatNumber(res.range[s - 1].hi) << ", \"points\": [";
            firstSet = false;
            bool firstPoint = true;
            for (const TOptimalPoint& p : res.points[s - 1]) {
                const Row w = RowOf(p);
                out << (firstPoint ? "\n" : ",\n") << "      {\"x\": " << Num(w.x) << ", \"fp_0\": "
                    << Num(w.fp0) << ", \"fp_n\": " << Num(w.fpn) << ", \"dW_optimal\": " << Num(w.dwOpt)
                    << ", \"dW_own\": " << Num(w.dwOwn)
                    << ", \"gain_percent\": " << (w.hasGain ? Num(w.gain) : std::string("null"))
                    << ", \"optimum\": " << (w.found ? "true" : "false")
                    << ", \"own_profile_best\": " << (w.ownBest ? "true" : "false") << "}";
                firstPoint = false;
            }
            out << "\n    ]}";
        }
        out << "\n  ],\n  \"units\": {\"dW\": \"mol C/m2.d\", \"fp_0\": \"fraction (mol C/mol C)\", \"gain\": \"%\"}\n}\n";
        return 0;
    }

    // A table for reading.
    for (int s : r.sets) {
        out << "Set " << s << " (" << profile(s) << " profile), " << legend.toStdString() << " from "
            << RangeText(res.range[s - 1]) << ", " << points << " points\n";
        // Each column right-aligned after two spaces, so that a long
        // value never runs into its neighbour.
        const auto cell = [&out](const std::string& text, int width) { out << "  " << std::setw(width) << text; };
        cell("x", 10);
        cell("fp_0", 10);
        cell("fp_n", 10);
        cell("dW opt", 12);
        cell("dW own", 12);
        cell("gain %", 12);
        out << "  optimum  own best\n";
        for (const TOptimalPoint& p : res.points[s - 1]) {
            const Row w = RowOf(p);
            cell(Num(w.x), 10);
            cell(Num(w.fp0), 10);
            cell(Num(w.fpn), 10);
            cell(Num(w.dwOpt), 12);
            cell(Num(w.dwOwn), 12);
            cell(w.hasGain ? Num(w.gain) : std::string("-"), 12);
            // Width 7 puts yes/no under the "optimum" heading.
            out << "  " << std::setw(7) << (w.found ? "yes" : "no") << "  " << (w.ownBest ? "yes" : "no") << "\n";
        }
        out << "(fp_0: protein at the top, fraction; dW: shoot growth rate, mol C / m2.d;\n"
               " gain = 100 (dW opt - dW own) / dW own, %; own best: the set's own profile grows more\n"
               " than every profile of the search's grid, and is shown as the optimum)\n";
        if (s != r.sets.back())
            out << "\n";
    }
    return 0;
}

} // namespace cli
