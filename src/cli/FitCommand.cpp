/*
 * Runs the fit command. It checks the page, its options, the set and the file's model, then reads
 * both sets of the simulation, picks the variable and checks the requested parameters against
 * those the page offers for it. It reads the measurement table, maps every named column (x, y, sd,
 * group, conditions, --where rules) to an index, and turns the rows into points, reporting
 * left-out rows on err. With --group the points are split by group and fitted together through
 * FitEach. Without it, one fit runs with optional progress on err, and its estimates can be
 * written back into a copy of the simulation.
 */
#include "cli/FitCommand.h"

#include "cli/FileCommands.h"
#include "figures/Figure.h"
#include "measure/MeasureFit.h"
#include "measure/MeasurePages.h"
#include "measure/MeasureTable.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/SimFile.h"

#include <QStringList>

#include <chrono>
#include <cmath>
#include <ostream>

namespace cli {

namespace {

// QString::toStdString yields UTF-8, which is how every Qt text reaches err and out here.
std::string Utf8(const QString& s) { return s.toStdString(); }

// The ids of all figure pages in FigurePages order, listed when --page names none of them.
QStringList PageIds()
{
    QStringList ids;
    for (const cx::TFigurePage& p : cx::FigurePages())
        ids << p.info.id;
    return ids;
}

// A column by header name, or by 1-based number; -1 when neither.
int FindColumn(const cx::TTable& t, const std::string& text)
{
    const QString name = QString::fromStdString(text);
    // A header name is tried before a number. With columns "1","x" the text "1" finds column 0 by
    // name; with columns "a","b" the text "2" gives index 1, and "3" or "0" gives -1.
    const qsizetype i = t.columns.indexOf(name);
    if (i >= 0)
        return int(i);
    bool ok = false;
    const int n = name.toInt(&ok);
    if (ok && n >= 1 && n <= t.columns.size())
        return n - 1;
    return -1;
}

} // namespace

int FitCommand(const FitCommandRequest& r, std::ostream& out, std::ostream& err)
{
    const cx::TFigurePage* page = cx::FindFigurePage(QString::fromStdString(r.page));
    if (!page) {
        err << "Unknown page \"" << r.page << "\". Valid pages: " << Utf8(PageIds().join(QStringLiteral(", "))) << "\n";
        return 2;
    }
    // Options start from the page's defaults; the first one ApplyPageOption rejects stops the
    // command with its reason.
    cx::TPageState state = cx::DefaultPageState(page->info);
    QString why;
    for (const std::string& pair : r.options)
        if (!cx::ApplyPageOption(page->info, state, QString::fromStdString(pair), &why)) {
            err << Utf8(why) << "\n";
            return 2;
        }
    if (r.set != "1" && r.set != "2") {
        err << "--set takes 1 or 2\n";
        return 2;
    }
    // r.set is exactly "1" or "2" here, so its first character minus '0' is 1 or 2; set - 1 then
    // indexes the two-element arrays below.
    const int set = r.set[0] - '0';

    const int model = CheckedModel(r.file, err);
    if (model == 0)
        return 2;
    // A page is for one model only, so a photosynthesis page cannot be fitted to an energy balance
    // file, or the reverse.
    if (model != page->info.model) {
        err << "Page " << r.page << " is for " << (page->info.model == cx::kModelPhys ? "photosynthesis" : "energy balance")
            << " simulations; " << r.file << " is not\n";
        return 2;
    }
    // Both sets are read because in points at both and WriteFileSets writes both back; only the
    // fitted set is range-checked.
    cx::TPcDay phys[2];
    cx::TCX_Energy energy[2];
    // in holds pointers to these locals, so they must outlive every use of in, the fit included.
    const cx::TCXoptions options;
    cx::TFigureInputs in;
    in.options = &options;
    if (model == cx::kModelPhys) {
        if (!ReadFileSets(r.file, phys[0], phys[1], err) || !SetInRange(r.file, phys[set - 1], set, err))
            return 2;
        in.phys[0] = &phys[0];
        in.phys[1] = &phys[1];
    } else {
        if (!ReadFileSets(r.file, energy[0], energy[1], err) || !SetInRange(r.file, energy[set - 1], set, err))
            return 2;
        in.energy[0] = &energy[0];
        in.energy[1] = &energy[1];
    }

    // MeasurablePage says whether the page in this state can be fitted at all, and lists its
    // variables with whether each is shown.
    const cx::TMeasurePage mp = cx::MeasurablePage(in, state);
    if (!mp.supported) {
        err << Utf8(mp.why) << "\n";
        return 2;
    }
    QStringList varNames, shownNames;
    for (const cx::TMeasureVariable& v : mp.variables) {
        varNames << v.name;
        if (v.shown)
            shownNames << v.name;
    }
    // The variable is the one named; otherwise the only shown variable; otherwise the only
    // variable of any kind. For example, A shown and B hidden picks A, while two shown variables
    // need --variable.
    QString variable;
    if (r.variable) {
        variable = QString::fromStdString(*r.variable);
        if (!mp.Variable(variable)) {
            err << "Page " << r.page << " has no variable \"" << *r.variable
                << "\". Valid variables: " << Utf8(varNames.join(QStringLiteral(", "))) << "\n";
            return 2;
        }
    } else if (shownNames.size() == 1) {
        variable = shownNames[0];
    } else if (varNames.size() == 1) {
        variable = varNames[0];
    } else {
        err << "Name the variable the measurements stand for with --variable: "
            << Utf8(varNames.join(QStringLiteral(", "))) << "\n";
        return 2;
    }

    // Empty parts are dropped and each name is trimmed: "Pm_ref,,al_amb_15 " gives "Pm_ref" and
    // "al_amb_15". A part of only spaces trims to "", which no offered name matches.
    QStringList params = QString::fromStdString(r.params).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& p : params)
        p = p.trimmed();
    // The parameters offered depend on the set and variable as well as on the page state.
    const QList<cx::TFitParameterInfo> offered = cx::FittableParameters(in, state, set, variable);
    QStringList offeredNames;
    for (const cx::TFitParameterInfo& p : offered)
        offeredNames << p.name;
    if (params.isEmpty()) {
        err << "--params needs one or more of: " << Utf8(offeredNames.join(QStringLiteral(", "))) << "\n";
        return 2;
    }
    for (const QString& p : params)
        if (!offeredNames.contains(p)) {
            err << "Parameter \"" << Utf8(p) << "\" cannot be fitted to " << Utf8(variable) << " on page " << r.page
                << " (" << Utf8(mp.xOptions) << "). Valid parameters: " << Utf8(offeredNames.join(QStringLiteral(", ")))
                << "\n";
            return 2;
        }

    QString text;
    // The table's name as the file system's bytes: a name that is not UTF-8
    // is read under exactly its own name.
    if (!cx::ReadTableText(QByteArray::fromStdString(r.data), text, &why)) {
        err << Utf8(why) << "\n";
        return 2;
    }
    // The columns named on the command line, each split from what it gives.
    std::vector<std::pair<std::string, QString>> conditionArgs;
    // The inputs a column may supply in this page state; an empty list means no --condition is
    // accepted.
    const QStringList inputs = cx::ConditionInputs(state);
    for (const std::string& c : r.conditions) {
        // rfind splits at the last '=', so a column name may hold '=': "a=b=ppf" gives column
        // "a=b" and input "ppf". A missing '=' or an empty column name (eq 0) is refused.
        const std::size_t eq = c.rfind('=');
        const QString input = eq == std::string::npos ? QString() : QString::fromStdString(c.substr(eq + 1)).trimmed();
        if (eq == std::string::npos || eq == 0 || !inputs.contains(input)) {
            err << "--condition takes COLUMN=INPUT, INPUT one of this page's inputs besides x";
            if (inputs.isEmpty())
                err << " (page " << r.page << " in this state takes none)";
            else
                err << ": " << Utf8(inputs.join(QStringLiteral(", ")));
            err << "; got \"" << c << "\"\n";
            return 2;
        }
        // Each input may be supplied by only one column.
        for (const auto& [column, given] : conditionArgs)
            if (given == input) {
                err << "--condition gives " << Utf8(input) << " twice\n";
                return 2;
            }
        conditionArgs.emplace_back(c.substr(0, eq), input);
    }

    cx::TTableOptions to;
    QStringList wanted;
    // With --skip the header row is found by position (SplitTable); otherwise SplitExport searches
    // for the row naming the wanted columns.
    if (r.skip) {
        to.skipRows = *r.skip;
    } else {
        // The header is the first row naming the columns asked for (those
        // given by name), after any comment lines, key / value block and
        // "[Data]" marker of an instrument's export.
        std::vector<std::string> named{r.x, r.y};
        if (r.sd)
            named.push_back(*r.sd);
        if (r.group)
            named.push_back(*r.group);
        for (const auto& [column, input] : conditionArgs)
            named.push_back(column);
        for (const std::string& w : r.where)
            named.push_back(w.substr(0, w.find('=')));
        // Only names can identify the header: "3" parses as a number and is left out, as are empty
        // and repeated names. A --where rule adds the text before its first '=', such as "temp"
        // from "temp=20..30".
        for (const std::string& n : named) {
            bool number = false;
            QString::fromStdString(n).toInt(&number);
            if (!number && !n.empty() && !wanted.contains(QString::fromStdString(n)))
                wanted << QString::fromStdString(n);
        }
    }
    const cx::TTable table = r.skip ? cx::SplitTable(text, to) : cx::SplitExport(text, wanted);
    for (const QString& w : table.warnings)
        err << "Warning: " << r.data << ": " << Utf8(w) << "\n";
    cx::TColumns cols;
    cols.xScale = r.xScale;
    cols.x = FindColumn(table, r.x);
    cols.y = FindColumn(table, r.y);
    cols.sd = r.sd ? FindColumn(table, *r.sd) : -1;
    cols.group = r.group ? FindColumn(table, *r.group) : -1;
    // Returns 2 so that every caller can return its result directly.
    auto noColumn = [&](const std::string& given) {
        err << "The table " << r.data << " has no column \"" << given
            << "\". Its columns: " << Utf8(table.columns.join(QStringLiteral(", "))) << "\n";
        return 2;
    };
    // An sd or group not given is paired with nullptr and 0, so the check passes it over; any
    // given column whose index is -1 stops the command here.
    for (const auto& [given, index] : {std::pair{&r.x, cols.x}, std::pair{&r.y, cols.y},
                                       std::pair{r.sd ? &*r.sd : nullptr, r.sd ? cols.sd : 0},
                                       std::pair{r.group ? &*r.group : nullptr, r.group ? cols.group : 0}})
        if (given && index < 0)
            return noColumn(*given);
    QList<cx::TConditionColumn> conditionColumns;
    for (const auto& [column, input] : conditionArgs) {
        const int index = FindColumn(table, column);
        if (index < 0)
            return noColumn(column);
        cols.conditions.append({index, input});
        // The header's own name goes with each input and is attached to every fit request.
        conditionColumns << cx::TConditionColumn{table.columns[index], input};
    }
    for (const std::string& w : r.where) {
        cx::TRowRule rule;
        if (!cx::ParseRowRule(table, QString::fromStdString(w), rule, &why)) {
            err << "--where: " << Utf8(why) << ". Its columns: " << Utf8(table.columns.join(QStringLiteral(", ")))
                << "\n";
            return 2;
        }
        cols.where << rule;
    }
    cols.excludedLines = r.excludedLines;
    // Rows ReadPoints rejects are only reported; the command stops only on pts.error or when no
    // point remains.
    const cx::TTablePoints pts = cx::ReadPoints(table, cols);
    if (!pts.error.isEmpty()) {
        err << Utf8(pts.error) << "\n";
        return 2;
    }
    for (const cx::TRejectedRow& row : pts.rejected)
        err << r.data << ": line " << row.line << " left out: " << Utf8(row.reason) << "\n";
    for (int line : pts.unknownExcluded)
        err << "Warning: " << r.data << ": line " << line << " given to --exclude holds no row of data\n";
    // The count is worded by number: "1 row does not meet --where and is left out", "3 rows do ...
    // are".
    if (!r.where.empty())
        err << r.data << ": " << pts.notChosen << (pts.notChosen == 1 ? " row does" : " rows do")
            << " not meet --where and " << (pts.notChosen == 1 ? "is" : "are") << " left out\n";
    if (pts.points.empty()) {
        err << "No row of " << r.data << " could be read as numbers in the columns chosen.\n";
        return 2;
    }

    if (r.group) {
        // One output file holds one set of estimates, so -o is refused when each group gets its
        // own fit.
        if (!r.output.empty()) {
            err << "-o writes one fit's estimates; with --group there is one fit per group\n";
            return 2;
        }
        // The groups in the order they first appear in the file.
        QStringList names;
        std::vector<std::vector<cx::TMeasuredPoint>> groupPoints;
        // pts.groups runs parallel to pts.points. Groups "B","A","B" give names B, A with points
        // {0, 2} and {1}.
        for (std::size_t i = 0; i < pts.points.size(); ++i) {
            qsizetype g = names.indexOf(pts.groups[qsizetype(i)]);
            if (g < 0) {
                g = names.size();
                names << pts.groups[qsizetype(i)];
                groupPoints.emplace_back();
            }
            groupPoints[std::size_t(g)].push_back(pts.points[i]);
        }
        std::vector<cx::TFitRequest> requests;
        for (const auto& gp : groupPoints) {
            requests.push_back(cx::MakeFitRequest(in, state, set, variable, gp, params));
            requests.back().conditionColumns = conditionColumns;
        }
        // FitEach returns results in request order, so results[g] belongs to names[g].
        const std::vector<cx::TFitResult> results = cx::FitEach(requests);
        std::vector<cx::TGroupFit> fits;
        // The exit code is 0 when at least one group's fit succeeded and 1 when none did.
        bool any = false;
        for (qsizetype g = 0; g < names.size(); ++g) {
            any = any || results[std::size_t(g)].ok;
            fits.push_back({names[g], int(pts.excludedGroups.count(names[g])), results[std::size_t(g)]});
        }
        const QByteArray text = r.json ? cx::GroupFitsJson(fits)
                                : r.csv ? cx::GroupFitsCsv(fits).toUtf8()
                                        : cx::GroupFitsText(fits).toUtf8();
        out.write(text.constData(), std::streamsize(text.size()));
        out.flush();
        return any ? 0 : 1;
    }
    // A single fit has no CSV form; --csv is accepted only with --group.
    if (r.csv) {
        err << "--csv writes the table of a grouped fit (--group COLUMN)\n";
        return 2;
    }

    cx::TFitRequest req = cx::MakeFitRequest(in, state, set, variable, pts.points, params);
    req.conditionColumns = conditionColumns;
    // A fit that takes a while says so first and then reports each
    // iteration on standard error, so that a large table does not look like
    // a program that hangs.
    const double expected = cx::EstimateFitSeconds(in, state, set, variable, pts.points, int(params.size()));
    const bool announced = expected > r.progressAfter;
    // The progress line is labelled weighted only when AllPointsWeighted holds for the points.
    const bool weighted = cx::AllPointsWeighted(pts.points);
    if (announced)
        err << "Fitting " << params.size() << (params.size() == 1 ? " parameter" : " parameters") << " to "
            << pts.points.size() << " points takes " << Utf8(cx::DurationText(expected))
            << "; each iteration is reported below.\n";
    const auto start = std::chrono::steady_clock::now();
    // Iterations are printed from the start when announced, or from when the elapsed time passes
    // progressAfter. With progressAfter 5 and an estimate of 2 s, a fit still running at 6 s
    // starts printing then.
    const cx::TFitResult res = cx::FitParameters(req, [&](int iteration, double cost) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (announced || elapsed > r.progressAfter) {
            // Ceres's cost is half the (weighted) residual sum of squares.
            err << "Iteration " << iteration << ": " << (weighted ? "weighted RSS " : "RSS ")
                << Utf8(QString::number(2 * cost, 'g', 6)) << " after " << std::lround(elapsed) << " s\n";
            err.flush();
        }
        return true;
    });
    // With -o "-" the simulation file goes to out, so the report moves to err to keep them apart.
    std::ostream& report = r.output == "-" ? err : out;
    if (!res.ok) {
        err << Utf8(res.message) << "\n";
        // Input that cannot give a fit (too few points, mixed weights) is
        // the caller's to change; a failing solver is ours.
        return res.iterations > 0 ? 1 : 2;
    }
    // The estimates go into the fitted set only, and both sets are written, with the companion
    // taken from r.file. The report comes after the write, so a failed write returns 2 with no
    // report.
    if (!r.output.empty()) {
        bool written = false;
        if (model == cx::kModelPhys) {
            cx::ApplyEstimates(res, phys[set - 1]);
            written = WriteFileSets(r.output, phys[0], phys[1], out, err, r.file);
        } else {
            cx::ApplyEstimates(res, energy[set - 1]);
            written = WriteFileSets(r.output, energy[0], energy[1], out, err, r.file);
        }
        if (!written)
            return 2;
    }
    if (r.json) {
        const QByteArray j = cx::FitReportJson(res);
        report.write(j.constData(), std::streamsize(j.size()));
    } else {
        report << Utf8(cx::FitReportText(res));
    }
    report.flush();
    return 0;
}

} // namespace cli
