#include "cli/FigureCommands.h"

#include "cli/FileCommands.h"
#include "cli/Report.h"
#include "figures/Figure.h"
#include "figures/FigureCsv.h"
#include "measure/MeasurePages.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/AtomicFile.h"
#include "settings/CXoptions.h"
#include "settings/SimFile.h"

#ifdef CHLORVEX_CLI_DRAWS
#include "cli/FigureDrawing.h"
#include "document/Companion.h"
#include "graph/AxisScaling.h"
#include "graph/FigureGraph.h"
#include "graph/FigureOutput.h"
#include "graph/FigureStyle.h"
#include "measure/FigureMeasured.h"
#include "graph/GraphData.h"
#include "graph/PictureLimits.h"
#endif

#include <QFile>
#include <QStringList>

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
        Computed c{cx::ComputeFigure(in, state), 0, state, {}};
        for (const cx::TMeasureVariable& v : cx::MeasurablePage(in, state).variables)
            if (v.shown)
                c.shownVariables << v.name;
        return c;
    } catch (const std::exception& e) {
        err << "Error computing page " << r.page << " for " << r.file << " (" << e.what() << ")\n";
        return Failed(1);
    }
}

std::string Extension(const std::string& path)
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

int PlotFigure(const FigureRequest& r, std::ostream& out, std::ostream& err)
{
    (void)out;
#ifdef CHLORVEX_CLI_DRAWS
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
    if (r.dpi && *format != cx::TFigureFormat::Png) {
        err << "--dpi applies to PNG output only\n";
        return 2;
    }
    if (r.dpi && (*r.dpi < 96 || *r.dpi > 600)) {
        err << "--dpi takes 96 to 600\n";
        return 2;
    }
    for (const auto& side : {r.width, r.height})
        if (side && (*side < 50 || *side > 10000)) {
            err << "--width and --height take 50 to 10000 logical pixels\n";
            return 2;
        }
    if (r.widthMm.has_value() != r.heightMm.has_value()) {
        err << "--width-mm and --height-mm are given together\n";
        return 2;
    }
    if (r.widthMm && (r.width || r.height)) {
        err << "give the size in logical pixels (--width, --height) or in millimetres (--width-mm, --height-mm), "
               "not both\n";
        return 2;
    }
    std::optional<cx::TFigureStyle> style = cx::FigureStylePresets().front();
    if (r.style) {
        style = cx::FindFigureStyle(QString::fromStdString(*r.style));
        if (!style) {
            QStringList names;
            for (const cx::TFigureStyle& s : cx::FigureStylePresets())
                names << QLatin1Char('"') + s.name + QLatin1Char('"');
            err << "Unknown style \"" << *r.style << "\". Valid styles: " << Utf8(names.join(QStringLiteral(", ")))
                << "\n";
            return 2;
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
    if (*format == cx::TFigureFormat::Png) {
        // Each side within its range can still make a bitmap of many
        // gigabytes; the bound is on the pixels.
        const QSize pixels = cx::StylePixelSize(*style, size);
        if (!cx::PictureSizeAllowed(pixels)) {
            err << Utf8(cx::PictureTooLargeText(pixels)) << "\n";
            return 2;
        }
    }
    Computed c = ComputeForFile(r, err);
    if (c.code != 0)
        return c.code;
    // The measured points of the page kept beside the simulation; a damaged
    // companion is a warning and the curves are drawn without them.
    const cx::TCompanionRead companion = CompanionBeside(r.file);
    if (!companion.ok)
        err << "Warning: the measurements in " << companion.path.toStdString() << " are not shown: "
            << Utf8(companion.error) << "\n";
    else
        cx::AddMeasuredPoints(c.figure, c.state, companion.companion.measurements, c.shownVariables);

    EnsureDrawingApplication();
    cx::TGraphData g = cx::FigureFileGraph(c.figure, defaults);
    g.LogX = r.logX;
    g.LogY = r.logY;
    for (bool x : {true, false}) {
        if (!(x ? r.logX : r.logY))
            continue;
        const QString why = cx::LogAxisRefusal(g, x);
        if (!why.isEmpty()) {
            err << "Page " << r.page << ": " << Utf8(why) << "\n";
            return 2;
        }
    }
    const QByteArray bytes = cx::StyledGraph(g, *style, *format, size);
    if (bytes.isEmpty()) {
        err << "Error drawing page " << r.page << "\n";
        return 1;
    }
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
    const Computed c = ComputeForFile(r, err);
    if (c.code != 0)
        return c.code;
    QByteArray bytes;
    if (r.format == "csv") {
        bytes = cx::FigureCsv(c.figure);
    } else {
#ifdef CHLORVEX_CLI_DRAWS
        // What the graph control's "Copy data" gives for the figure.
        cx::TGraphData g;
        cx::ApplyFigure(g, c.figure);
        bytes = g.DataText().toUtf8();
#endif
    }
    return WriteOutput(r.output, bytes, out, err);
}

} // namespace cli
