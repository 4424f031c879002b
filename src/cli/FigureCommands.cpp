#include "cli/FigureCommands.h"

#include "cli/FileCommands.h"
#include "cli/Report.h"
#include "document/Companion.h"
#include "figures/Figure.h"
#include "figures/FigureCsv.h"
#include "measure/FigureOverlays.h"
#include "measure/MeasurePages.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/AtomicFile.h"
#include "settings/CXoptions.h"
#include "settings/SimFile.h"

#ifdef CHLORVEX_CLI_DRAWS
#include "cli/FigureDrawing.h"
#include "graph/AxisScaling.h"
#include "graph/FigureGraph.h"
#include "graph/FigureOutput.h"
#include "graph/FigureStyle.h"
#include "graph/KeptCurves.h"
#include "measure/FigureMeasured.h"
#include "graph/GraphData.h"
#include "graph/PictureLimits.h"
#endif

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <ostream>

namespace cli {

namespace {

const char* ModelName(int model) { return model == cx::kModelPhys ? "photosynthesis" : "energy"; }
const char* ModelTitle(int model) { return model == cx::kModelPhys ? "photosynthesis" : "energy balance"; }

QStringList PageIds()
{
    QStringList ids;
    for (const cx::TFigurePage& p : cx::FigurePages())
        ids << p.info.id;
    return ids;
}

std::string Utf8(const QString& s) { return s.toStdString(); }

// The page's figure for the file's sets, or the exit code after saying why.
struct Computed {
    cx::TFigure figure;
    int code = 0;
    cx::TPageState state;
    // The names of the measurable variables the page draws, in curve order.
    QStringList shownVariables;
    // The curves kept for comparison on the page, from the companion.
    std::vector<cx::TOverlay> overlays;
};

Computed Failed(int code)
{
    Computed c;
    c.code = code;
    return c;
}

Computed ComputeForFile(const FigureRequest& r, std::ostream& err)
{
    const cx::TFigurePage* page = cx::FindFigurePage(QString::fromStdString(r.page));
    if (!page) {
        err << "Unknown page \"" << r.page << "\". Valid pages: " << Utf8(PageIds().join(QStringLiteral(", ")))
            << "\n";
        return Failed(2);
    }
    cx::TPageState state = cx::DefaultPageState(page->info);
    QString why;
    for (const std::string& pair : r.options)
        if (!cx::ApplyPageOption(page->info, state, QString::fromStdString(pair), &why)) {
            err << Utf8(why) << "\n";
            return Failed(2);
        }
    if (r.sets && !cx::ApplyPageOption(page->info, state, QStringLiteral("sets=") + QString::fromStdString(*r.sets), &why)) {
        err << Utf8(why) << "\n";
        return Failed(2);
    }

    const int model = CheckedModel(r.file, err);
    if (model == 0)
        return Failed(2);
    if (model != page->info.model) {
        err << "Page " << r.page << " is for " << ModelTitle(page->info.model) << " simulations; " << r.file
            << " is a " << ModelTitle(model) << " simulation\n";
        return Failed(2);
    }

    const cx::TCXoptions options;
    cx::TFigureInputs in;
    in.options = &options;
    // The sets' names from the companion beside the file.
    const auto names = SetNamesBeside(r.file);
    for (std::size_t k = 0; k < 2; ++k)
        in.setNames[k] = QString::fromStdString(names[k]);
    cx::TPcDay phys[2];
    cx::TCX_Energy energy[2];
    if (model == cx::kModelPhys) {
        if (!ReadFileSets(r.file, phys[0], phys[1], err))
            return Failed(2);
        for (int s : state.sets)
            if (!SetInRange(r.file, phys[s - 1], s, err))
                return Failed(2);
        in.phys[0] = &phys[0];
        in.phys[1] = &phys[1];
    } else {
        if (!ReadFileSets(r.file, energy[0], energy[1], err))
            return Failed(2);
        for (int s : state.sets)
            if (!SetInRange(r.file, energy[s - 1], s, err))
                return Failed(2);
        in.energy[0] = &energy[0];
        in.energy[1] = &energy[1];
    }
    try {
        Computed c{cx::ComputeFigure(in, state), 0, state, {}, {}};
        for (const cx::TMeasureVariable& v : cx::MeasurablePage(in, state).variables)
            if (v.shown)
                c.shownVariables << v.name;
        return c;
    } catch (const std::exception& e) {
        err << "Error computing page " << r.page << " for " << r.file << " (" << e.what() << ")\n";
        return Failed(1);
    }
}

// The name a file goes by on a figure of several: its label, or its name
// without the folder and ending.
std::string FileStem(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Each file's label, from "FILE=Label" pairs; an unknown FILE or a pair
// without "=" is refused with the files it could name.
std::optional<QStringList> FileLabels(const std::vector<std::string>& files, const std::vector<std::string>& pairs,
                                      std::ostream& err)
{
    QStringList labels;
    for (const std::string& f : files)
        labels << QString::fromStdString(FileStem(f));
    for (const std::string& p : pairs) {
        const std::size_t eq = p.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 >= p.size()) {
            err << "--label takes FILE=LABEL, not \"" << p << "\"\n";
            return std::nullopt;
        }
        const std::string key = p.substr(0, eq);
        bool found = false;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string& f = files[i];
            const std::size_t slash = f.find_last_of('/');
            const std::string name = slash == std::string::npos ? f : f.substr(slash + 1);
            if (key == f || key == name || key == FileStem(f)) {
                labels[qsizetype(i)] = QString::fromStdString(p.substr(eq + 1));
                found = true;
            }
        }
        if (!found) {
            err << "--label " << p << ": no file " << key << " among the files plotted\n";
            return std::nullopt;
        }
    }
    return labels;
}

// The figures of one page for several files as one figure: the first
// file's title and axes; each file's curves in order, a colour of the
// colour-blind-safe palette for each file and variable (a variable is a
// distinct colour of the file's figure), the second set dashed, the key
// naming the file (and the variable where the page draws several). The sets'
// own names differ from file to file: the set legend says "Set 1", "Set 2".
cx::TFigure CombineFigures(const QList<cx::TFigure>& figures, const QStringList& labels)
{
    cx::TFigure all = figures.front();
    all.curves.clear();
    all.measured.clear();
    all.headline.clear();
    all.setNames = {};
    all.showKey = true;
    int next = 0;
    for (qsizetype i = 0; i < figures.size(); ++i) {
        QList<cx::TColorRef> seen;
        QList<cx::TColorRef> given;
        auto colourOf = [&](cx::TColorRef c) {
            qsizetype k = seen.indexOf(c);
            if (k < 0) {
                seen << c;
#ifdef CHLORVEX_CLI_DRAWS
                given << cx::PaletteEntry(cx::TStylePalette::ColourBlindSafe, next++).colour;
#else
                given << c;
                ++next;
#endif
                k = seen.size() - 1;
            }
            return given[k];
        };
        int variables = 0;
        {
            QList<cx::TColorRef> distinct;
            for (const cx::TFigureCurve& c : figures[i].curves)
                if (!distinct.contains(c.colour))
                    distinct << c.colour;
            variables = int(distinct.size());
        }
        for (cx::TFigureCurve c : figures[i].curves) {
            const QString own = c.key.trimmed();
            c.key = variables > 1 && !own.isEmpty() ? labels[i] + QStringLiteral(", ") + own : labels[i];
            c.colour = colourOf(c.colour);
            // One key row for each file and variable: the first set's curve,
            // or the only set's.
            all.curves << c;
        }
        for (cx::TFigureMeasured m : figures[i].measured) {
            m.colour = colourOf(m.colour);
            all.measured << m;
        }
    }
    return all;
}

[[maybe_unused]] std::string Extension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The bytes to path, whole or not at all; "-" writes them to out.
int WriteOutput(const std::string& path, const QByteArray& bytes, std::ostream& out, std::ostream& err)
{
    if (path == "-") {
        out.write(bytes.constData(), std::streamsize(bytes.size()));
        out.flush();
        if (!out) {
            err << "Error saving file: standard output\n";
            return 2;
        }
        return 0;
    }
    QString why;
    if (!cx::WriteFileAtomically(QByteArray::fromStdString(path), bytes, &why)) {
        err << "Error saving file: " << path << (why.isEmpty() ? "" : " (" + Utf8(why) + ")") << "\n";
        return 2;
    }
    return 0;
}

} // namespace

int ListPages(bool json, std::ostream& out)
{
    const QList<cx::TFigurePage>& pages = cx::FigurePages();
    if (json) {
        out << "{\n  \"pages\": [";
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const cx::TPageInfo& p = pages[i].info;
            out << (i ? "," : "") << "\n    {\"id\": " << JsonString(Utf8(p.id))
                << ", \"model\": " << JsonString(ModelName(p.model)) << ", \"caption\": " << JsonString(Utf8(p.caption))
                << ", \"options\": [";
            for (qsizetype k = 0; k < p.options.size(); ++k) {
                const cx::TPageOption& o = p.options[k];
                out << (k ? ", " : "") << "{\"name\": " << JsonString(Utf8(o.name)) << ", \"values\": [";
                for (qsizetype v = 0; v < o.values.size(); ++v)
                    out << (v ? ", " : "") << JsonString(Utf8(o.values[v]));
                out << "], \"default\": " << JsonString(Utf8(o.defaultValue))
                    << ", \"description\": " << JsonString(Utf8(o.description)) << "}";
            }
            out << "]}";
        }
        out << "\n  ]\n}\n";
        return 0;
    }
    for (const cx::TFigurePage& page : pages) {
        const cx::TPageInfo& p = page.info;
        out << p.id.toStdString() << "  (" << ModelName(p.model) << ")  " << Utf8(p.caption) << "\n";
        out << "    sets=1|2|1,2  (default 1,2)  the parameter sets plotted\n";
        for (const cx::TPageOption& o : p.options) {
            out << "    " << Utf8(o.name) << "=" << (o.values.isEmpty() ? std::string("VALUE") : Utf8(o.values.join('|')))
                << "  (default " << Utf8(o.defaultValue) << ")";
            if (!o.description.isEmpty())
                out << "  " << Utf8(o.description);
            out << "\n";
        }
    }
    return 0;
}

namespace {

// A page's figure for the request's file (or files), with the measured
// points kept beside each file when asked for; the exit code after saying
// why otherwise.
Computed ComputeRequest(const FigureRequest& r, bool measured, std::ostream& err)
{
    std::vector<std::string> files{r.file};
    files.insert(files.end(), r.moreFiles.begin(), r.moreFiles.end());
    std::optional<QStringList> labels;
    if (files.size() > 1 || !r.labels.empty()) {
        labels = FileLabels(files, r.labels, err);
        if (!labels)
            return Failed(2);
    }
    QList<cx::TFigure> figures;
    Computed first;
    for (const std::string& file : files) {
        FigureRequest one = r;
        one.file = file;
        Computed c = ComputeForFile(one, err);
        if (c.code != 0)
            return c;
#ifdef CHLORVEX_CLI_DRAWS
        if (measured) {
            // The measured points of the page kept beside the simulation; a
            // damaged companion is a warning and the curves are drawn
            // without them.
            const cx::TCompanionRead companion = CompanionBeside(file);
            if (!companion.ok)
                err << "Warning: the measurements in " << companion.path.toStdString() << " are not shown: "
                    << Utf8(companion.error) << "\n";
            else {
                cx::AddMeasuredPoints(c.figure, c.state, companion.companion.measurements, c.shownVariables);
                // Kept curves belong to one simulation's page: drawn on a
                // figure of that file alone.
                if (files.size() == 1)
                    c.overlays = cx::OverlaysForState(companion.companion, c.state);
            }
        }
#else
        (void)measured;
#endif
        if (figures.isEmpty())
            first = c;
        figures << c.figure;
    }
    if (labels)
        first.figure = CombineFigures(figures, *labels);
    return first;
}

#ifdef CHLORVEX_CLI_DRAWS
// The style, size and resolution a plot asks for, or nothing after saying
// why.
struct PlotSetup {
    cx::TFigureStyle style;
    QSize size;
};

std::optional<PlotSetup> SetUpPlot(const FigureRequest& r, cx::TFigureFormat format, std::ostream& err)
{
    if (r.dpi && format != cx::TFigureFormat::Png) {
        err << "--dpi applies to PNG output only\n";
        return std::nullopt;
    }
    if (r.dpi && (*r.dpi < 96 || *r.dpi > 600)) {
        err << "--dpi takes 96 to 600\n";
        return std::nullopt;
    }
    for (const auto& side : {r.width, r.height})
        if (side && (*side < 50 || *side > 10000)) {
            err << "--width and --height take 50 to 10000 logical pixels\n";
            return std::nullopt;
        }
    if (r.widthMm.has_value() != r.heightMm.has_value()) {
        err << "--width-mm and --height-mm are given together\n";
        return std::nullopt;
    }
    if (r.widthMm && (r.width || r.height)) {
        err << "give the size in logical pixels (--width, --height) or in millimetres (--width-mm, --height-mm), "
               "not both\n";
        return std::nullopt;
    }
    std::optional<cx::TFigureStyle> style = cx::FigureStylePresets().front();
    if (r.style) {
        style = cx::FindFigureStyle(QString::fromStdString(*r.style), QString::fromStdString(r.userStyles));
        if (!style) {
            QStringList names;
            for (const cx::TFigureStyle& s : cx::FigureStylePresets())
                names << QLatin1Char('"') + s.name + QLatin1Char('"');
            err << "Unknown style \"" << *r.style << "\". Valid styles: " << Utf8(names.join(QStringLiteral(", ")))
                << "\n";
            return std::nullopt;
        }
    }
    // The clipboard copy of a page's graph: the graph's size on the page
    // scaled by the copy's factors, unless the style or the command gives a
    // size; a size given on the command line replaces the style's.
    const cx::TCXoptions defaults;
    QSize size = cx::GraphTargetSize(defaults, QSize(390, 340), 2);
    if (r.width || r.height) {
        const QSize own = cx::StyleLogicalSize(*style, size);
        size = QSize(r.width.value_or(own.width()), r.height.value_or(own.height()));
        style->widthMm = style->heightMm = 0;
        style->widthPx = style->heightPx = 0;
    }
    if (r.widthMm) {
        style->widthMm = *r.widthMm;
        style->heightMm = *r.heightMm;
    }
    if (r.dpi)
        style->dpi = *r.dpi;
    if (format == cx::TFigureFormat::Png) {
        // Each side within its range can still make a bitmap of many
        // gigabytes; the bound is on the pixels.
        const QSize pixels = cx::StylePixelSize(*style, size);
        if (!cx::PictureSizeAllowed(pixels)) {
            err << Utf8(cx::PictureTooLargeText(pixels)) << "\n";
            return std::nullopt;
        }
    }
    return PlotSetup{*style, size};
}

// The overlays as the graph draws them: 32-bit points, each curve with its
// heading in the graph's data.
QList<cx::TKeptOverlay> KeptOverlays(const std::vector<cx::TOverlay>& overlays, const std::array<QString, 2>& setNames)
{
    QList<cx::TKeptOverlay> kept;
    for (const cx::TOverlay& o : overlays) {
        cx::TKeptOverlay k;
        k.name = o.name;
        for (std::size_t i = 0; i < o.curves.size(); ++i) {
            const cx::TKeptCurvePoints& c = o.curves[i];
            k.curves.push_back({std::vector<float>(c.x.begin(), c.x.end()), std::vector<float>(c.y.begin(), c.y.end()),
                                cx::KeptCurveHeading(o, i, setNames)});
        }
        kept << k;
    }
    return kept;
}

// The figure drawn as the request asks; empty after saying why.
QByteArray DrawComputed(const cx::TFigure& figure, const std::string& page, const FigureRequest& r,
                        const PlotSetup& setup, cx::TFigureFormat format, std::ostream& err,
                        const std::vector<cx::TOverlay>& overlays = {})
{
    EnsureDrawingApplication();
    const cx::TCXoptions defaults;
    cx::TGraphData g = cx::FigureFileGraph(figure, defaults);
    cx::AddKeptCurves(g, KeptOverlays(overlays, figure.setNames));
    g.LogX = r.logX;
    g.LogY = r.logY;
    for (bool x : {true, false}) {
        if (!(x ? r.logX : r.logY))
            continue;
        const QString why = cx::LogAxisRefusal(g, x);
        if (!why.isEmpty()) {
            err << "Page " << page << ": " << Utf8(why) << "\n";
            return {};
        }
    }
    const QByteArray bytes = cx::StyledGraph(g, setup.style, format, setup.size);
    if (bytes.isEmpty())
        err << "Error drawing page " << page << "\n";
    return bytes;
}

// Every page of the file's model into the folder: ID.EXT and ID.csv.
int PlotAllPages(const FigureRequest& r, std::ostream& out, std::ostream& err)
{
    const auto format = FigureFormat(r.pictureFormat);
    if (!format) {
        err << "Unknown figure format \"" << r.pictureFormat << "\": svg, pdf or png\n";
        return 2;
    }
    const std::optional<PlotSetup> setup = SetUpPlot(r, *format, err);
    if (!setup)
        return 2;
    const int model = CheckedModel(r.file, err);
    if (model == 0)
        return 2;
    const QString folder = QString::fromStdString(r.output);
    if (!QDir().mkpath(folder)) {
        err << "Error making folder: " << r.output << "\n";
        return 2;
    }
    int code = 0, written = 0;
    for (const cx::TFigurePage& page : cx::FigurePages()) {
        if (page.info.model != model)
            continue;
        FigureRequest one = r;
        one.page = Utf8(page.info.id);
        if (const auto own = r.pageOptions.find(one.page); own != r.pageOptions.end()) {
            one.options = own->second;
            one.sets.reset();
        }
        const Computed c = ComputeRequest(one, true, err);
        if (c.code != 0) {
            code = std::max(code, c.code);
            continue;
        }
        const std::string stem = Utf8(QDir(folder).filePath(page.info.id));
        FigureRequest drawn = one;
        // A log axis the page cannot take is left linear there.
        cx::TGraphData probe = cx::FigureFileGraph(c.figure, cx::TCXoptions());
        drawn.logX = r.logX && cx::LogAxisRefusal(probe, true).isEmpty();
        drawn.logY = r.logY && cx::LogAxisRefusal(probe, false).isEmpty();
        const QByteArray picture = DrawComputed(c.figure, one.page, drawn, *setup, *format, err, c.overlays);
        if (picture.isEmpty()) {
            code = std::max(code, 1);
            continue;
        }
        const int a = WriteOutput(stem + "." + r.pictureFormat, picture, out, err);
        const QList<cx::TFigureKept> kept = cx::FigureKeptCurves(c.overlays, c.figure.setNames);
        const int b = WriteOutput(stem + ".csv", cx::FigureCsv(c.figure, kept), out, err);
        code = std::max({code, a, b});
        written += a == 0 && b == 0;
    }
    out << "Wrote " << written << " pages to " << r.output << "\n";
    return code;
}
#endif

} // namespace

int PlotFigure(const FigureRequest& r, std::ostream& out, std::ostream& err)
{
    (void)out;
#ifdef CHLORVEX_CLI_DRAWS
    if (r.all)
        return PlotAllPages(r, out, err);
    if (r.output.empty() || r.output == "-") {
        err << "plot needs an output file: -o OUT.svg, OUT.pdf or OUT.png\n";
        return 2;
    }
    const std::string ext = Extension(r.output);
    const auto format = FigureFormat(ext);
    if (!format) {
        err << "Unknown figure format of " << r.output << ": the output name ends in .svg, .pdf or .png\n";
        return 2;
    }
    const std::optional<PlotSetup> setup = SetUpPlot(r, *format, err);
    if (!setup)
        return 2;
    const Computed c = ComputeRequest(r, true, err);
    if (c.code != 0)
        return c.code;
    const QByteArray bytes = DrawComputed(c.figure, r.page, r, *setup, *format, err, c.overlays);
    if (bytes.isEmpty())
        return 2;
    return WriteOutput(r.output, bytes, out, err);
#else
    (void)r;
    err << "This chlorvex-cli was built without drawing\n";
    return 2;
#endif
}

int FigureData(const FigureRequest& r, std::ostream& out, std::ostream& err)
{
    if (r.format != "csv" && r.format != "tsv") {
        err << "Unknown data format \"" << r.format << "\". Valid formats: csv, tsv\n";
        return 2;
    }
#ifndef CHLORVEX_CLI_DRAWS
    if (r.format == "tsv") {
        err << "This chlorvex-cli was built without the graph: tsv is not available\n";
        return 2;
    }
#endif
    Computed c = ComputeRequest(r, false, err);
    if (c.code != 0)
        return c.code;
    // The curves kept for comparison on the page of one simulation, from
    // the companion beside it (a damaged one leaves them out, as it leaves
    // out the sets' names).
    if (r.moreFiles.empty()) {
        const cx::TCompanionRead companion = CompanionBeside(r.file);
        if (companion.ok)
            c.overlays = cx::OverlaysForState(companion.companion, c.state);
    }
    QByteArray bytes;
    if (r.format == "csv") {
        bytes = cx::FigureCsv(c.figure, cx::FigureKeptCurves(c.overlays, c.figure.setNames));
    } else {
#ifdef CHLORVEX_CLI_DRAWS
        // What the graph control's "Copy data" gives for the figure.
        cx::TGraphData g;
        cx::ApplyFigure(g, c.figure);
        cx::AddKeptCurves(g, KeptOverlays(c.overlays, c.figure.setNames));
        bytes = g.DataText().toUtf8();
#endif
    }
    return WriteOutput(r.output, bytes, out, err);
}

} // namespace cli
