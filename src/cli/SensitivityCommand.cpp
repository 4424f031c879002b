/*
 * Runs a sensitivity analysis of one output of a figure page against catalogue parameters of a
 * simulation file, then prints the result. Sensitivity checks every argument first; each failure
 * writes a reason and returns 2. It then loads both sets of the file, builds an analysis model per
 * set and runs local elasticities, Morris elementary effects or Sobol indices. Rows are ordered by
 * Order, with the largest absolute elasticity, mu* or total index first, and each method prints
 * JSON, CSV or a padded table. Model failures, whether reported by a result or thrown, return 1.
 */
#include "cli/SensitivityCommand.h"

#include "analysis/Sensitivity.h"
#include "cli/FileCommands.h"
#include "cli/Report.h"
#include "figures/Figure.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/SimFile.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <ostream>

namespace cli {

namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }

// A result to 6 significant digits (an index, an elasticity); none for an
// undefined one.
std::string Num(double v)
{
    // An undefined result leaves the table's cell empty.
    if (!std::isfinite(v))
        return "";
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

std::string JsonNum(double v)
{
    // Non-finite values become null, which JSON uses in place of NaN or infinity.
    return std::isfinite(v) ? FormatNumber(v) : std::string("null");
}

// A value in shown units: 7 significant digits write a stored float as the
// user types it.
std::string Shown(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.7g", v);
    return b;
}

std::optional<long> Whole(const std::string& s, long lo, long hi)
{
    // Only unsigned decimal digits are accepted, at most 10 of them, so signs, spaces and
    // fractions are refused. For example, "300" with lo 1 and hi 256 passes this test and then
    // fails the range test.
    if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long v = std::stol(s);
    if (v < lo || v > hi)
        return std::nullopt;
    return v;
}

std::string Pad(std::string s, std::size_t w)
{
    // Pads by characters, not bytes: captions hold UTF-8 symbols.
    std::size_t chars = 0;
    // Each byte that is not a UTF-8 continuation byte (10xxxxxx) starts a character, so a two-byte
    // symbol counts once. E.g. Pad("mu", 5) gives "mu   ", and Pad("elasticity", 5) gives
    // "elasticity ".
    for (unsigned char c : s)
        chars += (c & 0xC0) != 0x80;
    // At least one space between columns, however long the cell.
    s.append(chars < w ? w - chars : 1, ' ');
    return s;
}

// The order of the rows: largest first by key, ties in catalogue order.
std::vector<std::size_t> Order(const std::vector<double>& key)
{
    std::vector<std::size_t> o(key.size());
    std::iota(o.begin(), o.end(), std::size_t(0));
    std::stable_sort(o.begin(), o.end(), [&](std::size_t a, std::size_t b) {
        // Non-finite keys rank as -1, below any absolute value, so undefined results sort last.
        // E.g. keys {0.2, -0.5, NaN} give the order 1, 0, 2.
        const double x = std::isfinite(key[a]) ? std::abs(key[a]) : -1, y = std::isfinite(key[b]) ? std::abs(key[b]) : -1;
        return x > y;
    });
    return o;
}

void Header(std::ostream& out, const SensitivityRequest& r, const cx::TPageOutput& o)
{
    out << "Page " << r.page << ", output " << Utf8(o.name) << " (" << Utf8(o.caption) << ", " << Utf8(o.unit)
        << ")\n";
}

} // namespace

int Sensitivity(const SensitivityRequest& r, std::ostream& out, std::ostream& err)
{
    const cx::TFigurePage* page = cx::FindFigurePage(QString::fromStdString(r.page));
    // An unknown page and a page with no evaluation fail the same way, and the message lists every
    // page that has one.
    if (!page || !cx::HasPageEvaluation(page->info.id)) {
        QStringList ids;
        for (const cx::TFigurePage& p : cx::FigurePages())
            if (cx::HasPageEvaluation(p.info.id))
                ids << p.info.id;
        err << "The page \"" << r.page << "\" has no outputs to analyse. Pages with outputs: "
            << Utf8(ids.join(QStringLiteral(", "))) << "\n";
        return 2;
    }
    // Options start from the page's defaults and are applied in the order given. The first one
    // refused stops the command with its reason, and the output is then looked up in state.page as
    // the options left it.
    cx::TPageState state = cx::DefaultPageState(page->info);
    QString why;
    for (const std::string& pair : r.options)
        if (!cx::ApplyPageOption(page->info, state, QString::fromStdString(pair), &why)) {
            err << Utf8(why) << "\n";
            return 2;
        }
    const std::optional<cx::TPageOutput> output = cx::FindPageOutput(state.page, QString::fromStdString(r.output));
    if (!output) {
        QStringList names;
        for (const cx::TPageOutput& o : cx::PageOutputs(state.page))
            names << o.name;
        err << "The page " << r.page << " has no output \"" << r.output
            << "\". Its outputs: " << Utf8(names.join(QStringLiteral(", "))) << "\n";
        return 2;
    }
    const bool local = r.method == "local", morris = r.method == "morris", sobol = r.method == "sobol";
    if (!local && !morris && !sobol) {
        err << "--method takes local, morris or sobol\n";
        return 2;
    }
    // The local method takes no sample size, seed, thread count or ranges, so giving any of them
    // is an error rather than being ignored.
    if (local && (r.n || r.seed || r.threads || !r.ranges.empty())) {
        err << "--n, --seed, --threads and --range apply to morris and sobol only\n";
        return 2;
    }
    if (r.set && *r.set != "1" && *r.set != "2") {
        err << "--set takes 1 or 2\n";
        return 2;
    }
    std::optional<long> n, seed, threads;
    // The assignment inside the test stores the parsed value. Sobol's base size may reach 1048576,
    // Morris's trajectory count 10000.
    if (r.n && !(n = Whole(*r.n, 2, sobol ? 1048576 : 10000))) {
        err << (sobol ? "--n takes the base sample size, 2 to 1048576 (a power of 2 suits the sequence best)\n"
                      : "--n takes the number of trajectories, 2 to 10000\n");
        return 2;
    }
    // 4294967295 is the largest 32-bit unsigned value, so the later cast to uint32_t keeps the
    // seed unchanged.
    if (r.seed && !(seed = Whole(*r.seed, 0, 4294967295L))) {
        err << "--seed takes a whole number, 0 to 4294967295\n";
        return 2;
    }
    if (r.threads && !(threads = Whole(*r.threads, 1, 256))) {
        err << "--threads takes 1 to 256\n";
        return 2;
    }

    const int model = CheckedModel(r.file, err);
    if (model == 0)
        return 2;
    // The file's model must match the page's model, so a photosynthesis page cannot analyse an
    // energy file.
    if (model != page->info.model) {
        err << "Page " << r.page << " is for "
            << (page->info.model == cx::kModelPhys ? "photosynthesis" : "energy balance") << " simulations; "
            << r.file << " is not\n";
        return 2;
    }
    cx::TPcDay phys[2];
    cx::TCX_Energy energy[2];
    const cx::TCXoptions options;
    cx::TFigureInputs in;
    in.options = &options;
    std::vector<int> sets;
    // --set was already checked to be "1" or "2", so its first character gives the number. Without
    // it, local compares both sets, and Morris and Sobol use set 1.
    if (r.set)
        sets = {(*r.set)[0] - '0'};
    else if (local)
        sets = {1, 2};
    else
        sets = {1};
    if (model == cx::kModelPhys) {
        // Both sets are read even when only one is analysed. Only the sets analysed are
        // range-checked, and the addresses of both slots go into the figure inputs.
        if (!ReadFileSets(r.file, phys[0], phys[1], err))
            return 2;
        for (int s : sets)
            if (!SetInRange(r.file, phys[s - 1], s, err))
                return 2;
        in.phys[0] = &phys[0];
        in.phys[1] = &phys[1];
    } else {
        if (!ReadFileSets(r.file, energy[0], energy[1], err))
            return 2;
        for (int s : sets)
            if (!SetInRange(r.file, energy[s - 1], s, err))
                return 2;
        in.energy[0] = &energy[0];
        in.energy[1] = &energy[1];
    }
    const cx::TModel kind = model == cx::kModelPhys ? cx::TModel::Photosynthesis : cx::TModel::Energy;

    std::vector<const cx::TCatalogEntry*> entries;
    try {
        if (r.params) {
            // E.g. "a, b,,c" gives a, b and c: empty items are dropped and each name is trimmed.
            QStringList names = QString::fromStdString(*r.params).split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (QString& p : names)
                p = p.trimmed();
            entries = cx::ParameterEntries(kind, names);
        } else {
            entries = cx::AnalysisParameters(kind);
        }
    } catch (const std::invalid_argument& e) {
        // An invalid_argument from either call ends with exit 2 and a list of the model's analysis
        // parameters.
        QStringList valid;
        for (const cx::TCatalogEntry* x : cx::AnalysisParameters(kind))
            valid << QString::fromLatin1(x->id);
        err << e.what() << ". Valid parameters: " << Utf8(valid.join(QStringLiteral(", "))) << "\n";
        return 2;
    }
    // An empty list, such as --params ",", is refused.
    if (entries.empty()) {
        err << "--params names no parameter\n";
        return 2;
    }

    const std::string fmt = r.format;
    try {
        if (local) {
            std::vector<cx::TLocalResult> results;
            for (int s : sets)
                results.push_back(cx::Elasticities(cx::MakeAnalysisModel(in, state, s, output->name), entries));
            // Rows follow the first set's elasticities, and index j then picks the same position
            // in every set's result.
            std::vector<double> key;
            for (const cx::TElasticity& e : results[0].parameters)
                key.push_back(e.elasticity);
            const std::vector<std::size_t> order = Order(key);
            if (fmt == "json") {
                out << "{\n  \"page\": " << JsonString(r.page) << ",\n  \"output\": " << JsonString(r.output)
                    << ",\n  \"unit\": " << JsonString(Utf8(output->unit)) << ",\n  \"method\": \"local\",\n  \"sets\": [";
                for (std::size_t k = 0; k < sets.size(); ++k) {
                    out << (k ? "," : "") << "\n    {\"set\": " << sets[k] << ", \"value\": "
                        << JsonNum(results[k].output) << ", \"parameters\": [";
                    for (std::size_t j = 0; j < order.size(); ++j) {
                        // Entries are written in the sorted order, not in catalogue order.
                        const cx::TElasticity& e = results[k].parameters[order[j]];
                        out << (j ? "," : "") << "\n      {\"name\": " << JsonString(e.entry->id)
                            << ", \"value\": " << JsonNum(e.value) << ", \"derivative\": " << JsonNum(e.derivative)
                            << ", \"elasticity\": " << JsonNum(e.elasticity) << "}";
                    }
                    out << "\n    ]}";
                }
                out << "\n  ]\n}\n";
            } else if (fmt == "csv") {
                out << "set,parameter,value,derivative,elasticity\n";
                for (std::size_t k = 0; k < sets.size(); ++k)
                    for (std::size_t j : order) {
                        const cx::TElasticity& e = results[k].parameters[j];
                        // Undefined derivatives and elasticities leave empty CSV fields.
                        out << sets[k] << "," << e.entry->id << "," << FormatNumber(e.value) << ","
                            << (std::isfinite(e.derivative) ? FormatNumber(e.derivative) : "") << ","
                            << (std::isfinite(e.elasticity) ? FormatNumber(e.elasticity) : "") << "\n";
                    }
            } else {
                Header(out, r, *output);
                out << "Elasticity d ln(" << r.output << ") / d ln(p) at the set's values";
                for (std::size_t k = 0; k < sets.size(); ++k)
                    out << (k ? "; " : ": ") << "set " << sets[k] << " " << r.output << " = "
                        << Num(results[k].output);
                out << "\n\n" << Pad("parameter", 16);
                for (int s : sets)
                    out << Pad("set " + std::to_string(s) + " value", 16) << Pad("elasticity", 14);
                out << "caption\n";
                for (std::size_t j : order) {
                    out << Pad(results[0].parameters[j].entry->id, 16);
                    for (const cx::TLocalResult& res : results) {
                        const cx::TElasticity& e = res.parameters[j];
                        // The set's value is shown as typed, and an undefined elasticity shows as
                        // "-".
                        out << Pad(Shown(e.value), 16) << Pad(std::isfinite(e.elasticity) ? Num(e.elasticity) : "-", 14);
                    }
                    out << results[0].parameters[j].entry->caption << "\n";
                }
            }
            return 0;
        }

        // Morris and Sobol analyse a single set: the one given, or set 1.
        const int set = sets[0];
        const cx::TAnalysisModel m = cx::MakeAnalysisModel(in, state, set, output->name);
        // Ranges start from DefaultRanges for the entries, and each --range then replaces one of
        // them.
        std::vector<cx::TParameterRange> ranges = cx::DefaultRanges(m, entries);
        for (const std::string& text : r.ranges) {
            // E.g. "k=0.5..2": eq is 1 and the first ".." is at 5, so LOW is "0.5" and HIGH is
            // "2". A missing "=" or "..", a ".." before the "=", an unreadable number or a LOW not
            // below HIGH is refused.
            const std::size_t eq = text.find('='), dots = text.find("..");
            bool ok = eq != std::string::npos && dots != std::string::npos && dots > eq;
            double lo = 0, hi = 0;
            std::string name;
            if (ok) {
                name = text.substr(0, eq);
                bool a = false, b = false;
                lo = QString::fromStdString(text.substr(eq + 1, dots - eq - 1)).toDouble(&a);
                hi = QString::fromStdString(text.substr(dots + 2)).toDouble(&b);
                ok = a && b && lo < hi;
            }
            if (!ok) {
                err << "--range takes NAME=LOW..HIGH with LOW below HIGH, not \"" << text << "\"\n";
                return 2;
            }
            // The name must match the id of an analysed parameter exactly.
            auto it = std::find_if(ranges.begin(), ranges.end(),
                                   [&](const cx::TParameterRange& x) { return name == x.entry->id; });
            if (it == ranges.end()) {
                err << "--range names " << name << ", which is not among the parameters analysed\n";
                return 2;
            }
            // A range reaching past the entry's own lo or hi is refused.
            if (lo < it->entry->lo || hi > it->entry->hi) {
                err << "The range of " << name << " must lie within its control's range, " << Shown(it->entry->lo)
                    << " to " << Shown(it->entry->hi) << " " << it->entry->unit << "\n";
                return 2;
            }
            it->range = {lo, hi};
        }
        cx::TRunControl run;
        run.threads = threads ? int(*threads) : cx::DefaultThreads();
        // Defaults are seed 1 and a sample size of 1024 for Sobol or 20 trajectories for Morris.
        const std::uint32_t s = seed ? std::uint32_t(*seed) : 1u;
        const int count = n ? int(*n) : sobol ? 1024 : 20;
        std::vector<std::vector<double>> cols;
        std::vector<const char*> names;
        std::vector<double> key;
        std::size_t evaluations = 0;
        if (sobol) {
            const cx::TSobolResult res = cx::Sobol(m, ranges, count, s, run);
            // A failed run returns 1 with its message. A message on a successful run goes to err,
            // and the results still print.
            if (!res.ok) {
                err << Utf8(res.message) << "\n";
                return 1;
            }
            if (!res.message.isEmpty())
                err << Utf8(res.message) << "\n";
            evaluations = res.evaluations;
            // cols holds one column per index name, each with one value per range entry, so
            // cols[c][i] is index c of parameter i.
            names = {"S1", "S1_low", "S1_high", "ST", "ST_low", "ST_high"};
            cols.assign(6, {});
            for (const cx::TSobolIndex& x : res.indices) {
                const double v[] = {x.first, x.firstLo, x.firstHi, x.total, x.totalLo, x.totalHi};
                for (int c = 0; c < 6; ++c)
                    cols[std::size_t(c)].push_back(v[c]);
                // Sobol rows rank by total index; Morris rows below rank by mu*.
                key.push_back(x.total);
            }
        } else {
            const cx::TMorrisResult res = cx::Morris(m, ranges, count, s, run);
            if (!res.ok) {
                err << Utf8(res.message) << "\n";
                return 1;
            }
            if (!res.message.isEmpty())
                err << Utf8(res.message) << "\n";
            evaluations = res.evaluations;
            names = {"mu_star", "mu", "sigma"};
            cols.assign(3, {});
            for (const cx::TMorrisIndex& x : res.indices) {
                cols[0].push_back(x.muStar);
                cols[1].push_back(x.mu);
                cols[2].push_back(x.sigma);
                key.push_back(x.muStar);
            }
        }
        const std::vector<std::size_t> order = Order(key);
        if (fmt == "json") {
            out << "{\n  \"page\": " << JsonString(r.page) << ",\n  \"output\": " << JsonString(r.output)
                << ",\n  \"unit\": " << JsonString(Utf8(output->unit)) << ",\n  \"method\": " << JsonString(r.method)
                << ",\n  \"set\": " << set << ",\n  \"" << (sobol ? "n" : "r") << "\": " << count
                << ",\n  \"seed\": " << s << ",\n  \"evaluations\": " << evaluations << ",\n  \"parameters\": [";
            for (std::size_t j = 0; j < order.size(); ++j) {
                const std::size_t i = order[j];
                out << (j ? "," : "") << "\n    {\"name\": " << JsonString(ranges[i].entry->id)
                    << ", \"low\": " << JsonNum(ranges[i].range.lo) << ", \"high\": " << JsonNum(ranges[i].range.hi);
                for (std::size_t c = 0; c < cols.size(); ++c)
                    out << ", \"" << names[c] << "\": " << JsonNum(cols[c][i]);
                out << "}";
            }
            out << "\n  ]\n}\n";
        } else if (fmt == "csv") {
            out << "parameter,low,high";
            for (const char* c : names)
                out << "," << c;
            out << "\n";
            for (std::size_t i : order) {
                out << ranges[i].entry->id << "," << FormatNumber(ranges[i].range.lo) << ","
                    << FormatNumber(ranges[i].range.hi);
                for (const std::vector<double>& c : cols)
                    out << "," << FormatNumber(c[i]);
                out << "\n";
            }
        } else {
            Header(out, r, *output);
            if (sobol)
                out << "Sobol indices, set " << set << ", N = " << count << ", " << evaluations
                    << " model evaluations, seed " << s << "; 95 % bootstrap intervals\n\n"
                    << Pad("parameter", 16) << Pad("range", 22) << Pad("S1", 10) << Pad("S1 95 %", 22)
                    << Pad("ST", 10) << "ST 95 %\n";
            else
                out << "Morris elementary effects, set " << set << ", r = " << count << ", " << evaluations
                    << " model evaluations, seed " << s << "; effects per whole range, " << Utf8(output->unit)
                    << "\n\n"
                    << Pad("parameter", 16) << Pad("range", 22) << Pad("mu*", 12) << Pad("mu", 12) << "sigma\n";
            for (std::size_t i : order) {
                out << Pad(ranges[i].entry->id, 16)
                    << Pad(Shown(ranges[i].range.lo) + " to " + Shown(ranges[i].range.hi), 22);
                // Sobol intervals are written as "low to high", and the last column has no
                // padding.
                if (sobol)
                    out << Pad(Num(cols[0][i]), 10) << Pad(Num(cols[1][i]) + " to " + Num(cols[2][i]), 22)
                        << Pad(Num(cols[3][i]), 10) << Num(cols[4][i]) << " to " << Num(cols[5][i]) << "\n";
                else
                    out << Pad(Num(cols[0][i]), 12) << Pad(Num(cols[1][i]), 12) << Num(cols[2][i]) << "\n";
            }
        }
        return 0;
    } catch (const std::exception& e) {
        // Any exception thrown while analysing or printing returns 1 with its text.
        err << "The model failed: " << e.what() << "\n";
        return 1;
    }
}

} // namespace cli
