// chlorvex-cli's figure commands: the page list, plot and data for pages of
// both models, against the figure computed from the same file's sets and the
// same option state; and the refusals of bad input.
#include "cli/FigureCommands.h"
#include "figures/Figure.h"
#include "figures/FigureCsv.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/CXoptions.h"
#include "settings/SimFile.h"

#ifdef CHLORVEX_CLI_DRAWS
#include "cli/FigureDrawing.h"
#include "graph/FigureGraph.h"
#include "graph/FigureOutput.h"
#include <QImage>
#endif

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <sys/stat.h>

namespace {

// Writes one photosynthesis and one energy simulation once, each with two sets; only
// photosynthesis set 2 differs, by its LAI.
struct Files {
    QTemporaryDir dir;
    std::string phys, energy;
    Files()
    {
        phys = dir.filePath(QStringLiteral("sim.cxp")).toStdString();
        energy = dir.filePath(QStringLiteral("sim.cxe")).toStdString();
        cx::TPcDay p1, p2;
        // Set 2 differs, so that its curves are not set 1's.
        p2.SetLAI(1.5f);
        cx::WriteSimSets(QString::fromStdString(phys), p1, p2);
        cx::TCX_Energy e1, e2;
        cx::WriteSimSets(QString::fromStdString(energy), e1, e2);
    }
    std::string Out(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
};

// Built on first use and kept until the process ends, so every test reads the same files and
// writes its outputs into the same directory.
Files& Sims()
{
    static Files f;
    return f;
}

struct Case {
    const char* page;
    std::vector<std::string> options;
    // When null the request's sets stay unset, and the command's own default applies.
    const char* sets; // nullptr: both
};

// Both models are covered; later tests reuse entry 0 (leaf defaults), entry 1 (leaf with options,
// set 2 only) and entry 5 (an energy page). "2,1" checks a reversed set order.
const Case kCases[] = {
    {"leaf", {}, nullptr},
    {"leaf", {"x=temperature", "net=on", "respiration=on"}, "2"},
    {"light-interception", {"show=lai", "percent=on"}, "1"},
    {"daily-carbon", {"group=derived", "derived=cqy"}, nullptr},
    {"protein-profile", {}, "2,1"},
    {"energy-inst", {"plot=energy", "x=solar", "solar=on"}, nullptr},
    {"energy-daily", {"plot=temperature", "set2=night"}, nullptr},
    {"energy-solar", {"plot=daily"}, "1"},
    {"energy-conductance-stomatal", {"x=co2"}, nullptr},
};

// For example "leaf x=temperature net=on respiration=on sets=2", used as the trace label.
std::string CaseName(const Case& c)
{
    std::string n = c.page;
    for (const auto& o : c.options)
        n += " " + o;
    return n + (c.sets ? std::string(" sets=") + c.sets : std::string());
}

cli::FigureRequest Request(const Case& c, const std::string& out)
{
    const cx::TFigurePage* page = cx::FindFigurePage(QString::fromLatin1(c.page));
    cli::FigureRequest r;
    // Model 2 pages read the energy file; any other page, and an unknown one, reads the
    // photosynthesis file.
    r.file = page && page->info.model == 2 ? Sims().energy : Sims().phys;
    r.page = c.page;
    r.options = c.options;
    if (c.sets)
        r.sets = c.sets;
    r.output = out;
    return r;
}

// The figure computed directly from the file's sets for the case's state.
cx::TFigure Expected(const Case& c)
{
    const cx::TFigurePage* page = cx::FindFigurePage(QString::fromLatin1(c.page));
    EXPECT_NE(page, nullptr);
    // The state is built the way the command is expected to build it: page defaults, then each
    // option in order, then the sets given as one more "sets=" option.
    cx::TPageState st = cx::DefaultPageState(page->info);
    for (const auto& o : c.options)
        EXPECT_TRUE(cx::ApplyPageOption(page->info, st, QString::fromStdString(o)));
    if (c.sets) {
        EXPECT_TRUE(cx::ApplyPageOption(page->info, st, QStringLiteral("sets=") + QLatin1String(c.sets)));
    }
    // The inputs hold only pointers, so the objects they point to are kept in static storage, and
    // each call rereads them from the file before computing.
    static const cx::TCXoptions options;
    static cx::TPcDay phys[2];
    static cx::TCX_Energy energy[2];
    cx::TFigureInputs in;
    in.options = &options;
    if (page->info.model == 1) {
        EXPECT_EQ(cx::ReadSimSets(cx::TNativePath{QByteArray::fromStdString(Sims().phys)}, phys[0], phys[1]).status,
                  cx::TSimRead::Ok);
        in.phys[0] = &phys[0];
        in.phys[1] = &phys[1];
    } else {
        EXPECT_EQ(cx::ReadSimSets(cx::TNativePath{QByteArray::fromStdString(Sims().energy)}, energy[0], energy[1]).status,
                  cx::TSimRead::Ok);
        in.energy[0] = &energy[0];
        in.energy[1] = &energy[1];
    }
    return cx::ComputeFigure(in, st);
}

QByteArray ReadAll(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small CSV reader: quoted fields with doubled quotes, rows ended by "\n".
std::vector<std::vector<std::string>> ParseCsv(const std::string& text)
{
    // Starts with one open row; each newline closes the current field and opens a new row, and the
    // empty row left after the final newline is dropped. For example a,"b""c" followed by a
    // newline gives one row {a, b"c}.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            // Inside quotes a doubled quote yields one quote and skips the second; a single quote
            // ends the quoted part.
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else if (ch == '"')
                quoted = false;
            else
                field += ch;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            rows.back().push_back(field), field.clear();
        } else if (ch == '\n') {
            rows.back().push_back(field), field.clear();
            rows.emplace_back();
        } else {
            field += ch;
        }
    }
    if (rows.back().empty())
        rows.pop_back();
    return rows;
}

bool SameFloat(const std::string& text, float v)
{
    char* end = nullptr;
    const float r = std::strtof(text.c_str(), &end);
    // The whole text must parse, and the floats are compared bit for bit, so "-0" does not match 0
    // and the text must give back the exact stored float; "0.33333334" matches 1/3.f.
    return end && *end == '\0' && !text.empty() && std::memcmp(&r, &v, sizeof r) == 0;
}

std::string XText(const cx::TFigure& f, float x)
{
    // On date graphs x counts days from 1899-12-30, so x = 1 prints as 1899-12-31; other graphs
    // give empty text, as their x is compared as a number.
    if (f.dateGraph)
        return QDate(1899, 12, 30).addDays(qint64(x)).toString(Qt::ISODate).toStdString();
    return {};
}

TEST(CliFigures, CsvReadsBackToTheFiguresPoints)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(CaseName(c));
        std::ostringstream out, err;
        ASSERT_EQ(cli::FigureData(Request(c, "-"), out, err), 0) << err.str();
        const cx::TFigure f = Expected(c);
        const auto rows = ParseCsv(out.str());
        // One header row plus noPts + 1 data rows, since a figure holds noPts + 1 points.
        ASSERT_EQ(rows.size(), std::size_t(f.noPts) + 2);
        QStringList header;
        for (const auto& h : rows[0])
            header << QString::fromStdString(h);
        EXPECT_EQ(header, cx::FigureCsvHeader(f));
        // One x column when the curves share their x, else one per curve.
        const bool shared = header.size() == f.curves.size() + 1;
        ASSERT_TRUE(shared || header.size() == 2 * f.curves.size());
        for (int i = 0; i <= f.noPts; ++i) {
            const auto& row = rows[std::size_t(i) + 1];
            ASSERT_EQ(row.size(), std::size_t(header.size()));
            for (qsizetype k = 0; k < f.curves.size(); ++k) {
                const cx::TFigureCurve& cv = f.curves[k];
                // In the paired layout curve k's x is column 2k and its y column 2k + 1.
                const std::string& xs = row[shared ? 0 : std::size_t(2 * k)];
                const std::string& ys = row[shared ? std::size_t(k + 1) : std::size_t(2 * k + 1)];
                if (f.dateGraph)
                    EXPECT_EQ(xs, XText(f, cv.x[std::size_t(i)]));
                else
                    EXPECT_TRUE(SameFloat(xs, cv.x[std::size_t(i)])) << xs << " row " << i;
                EXPECT_TRUE(SameFloat(ys, cv.y[std::size_t(i)])) << ys << " row " << i;
            }
        }
    }
}

TEST(CliFigures, CsvHeaderNamesColumnsWithUnits)
{
    cx::TFigure f;
    f.xLegend = QStringLiteral("PPF, \u00b5mol / m2.s");
    f.yLegend = QStringLiteral("Carbon flux, \u00b5mol CO2 / m2.s");
    f.noPts = 1;
    cx::TFigureCurve a{{0.f, 0.1f}, {1.f / 3.f, -0.f}, 0, false, true, QStringLiteral("Pgross"), 1};
    cx::TFigureCurve b{{0.f, 0.1f}, {1e-30f, 3.4e38f}, 0, true, false, QStringLiteral("Pn, net \"x\""), 2};
    f.curves << a << b;
    // The unit after the legend's comma goes into parentheses with the spaces around "/" removed;
    // each y column is named "Set N key (unit)" from the curve's set. A field with a comma or
    // quote is quoted with doubled quotes. Numbers use the shortest text that reads back as the
    // same float: 1/3 gives 0.33333334, -0 keeps its sign, 3.4e38 prints as 3.4e+38.
    EXPECT_EQ(cx::FigureCsv(f), QByteArray("PPF (\xc2\xb5mol/m2.s),Set 1 Pgross (\xc2\xb5mol CO2/m2.s),"
                                           "\"Set 2 Pn, net \"\"x\"\" (\xc2\xb5mol CO2/m2.s)\"\n"
                                           "0,0.33333334,1e-30\n"
                                           "0.1,-0,3.4e+38\n"));
    // Different x values give each curve its own x column.
    f.curves[1].x[1] = 0.2f;
    // Two curves with different x give two x, y pairs, so four columns.
    EXPECT_EQ(cx::FigureCsvHeader(f).size(), 4);
    EXPECT_TRUE(cx::FigureCsv(f).endsWith("\n0.1,-0,0.2,3.4e+38\n"));
}

TEST(CliFigures, PagesListEveryPageWithItsOptions)
{
    std::ostringstream text, json;
    ASSERT_EQ(cli::ListPages(false, text), 0);
    ASSERT_EQ(cli::ListPages(true, json), 0);
    // The JSON lists the pages in FigurePages order, each with its id, model name, caption and
    // options with their default and values.
    const QJsonArray pages =
        QJsonDocument::fromJson(QByteArray::fromStdString(json.str())).object().value(QStringLiteral("pages")).toArray();
    ASSERT_EQ(pages.size(), cx::FigurePages().size());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const cx::TPageInfo& info = cx::FigurePages()[i].info;
        const QJsonObject p = pages[i].toObject();
        EXPECT_EQ(p.value(QStringLiteral("id")).toString(), info.id);
        EXPECT_EQ(p.value(QStringLiteral("model")).toString(),
                  info.model == 1 ? QStringLiteral("photosynthesis") : QStringLiteral("energy"));
        EXPECT_EQ(p.value(QStringLiteral("caption")).toString(), info.caption);
        const QJsonArray opts = p.value(QStringLiteral("options")).toArray();
        ASSERT_EQ(opts.size(), info.options.size());
        for (qsizetype k = 0; k < opts.size(); ++k) {
            const QJsonObject o = opts[k].toObject();
            EXPECT_EQ(o.value(QStringLiteral("name")).toString(), info.options[k].name);
            EXPECT_EQ(o.value(QStringLiteral("default")).toString(), info.options[k].defaultValue);
            EXPECT_EQ(o.value(QStringLiteral("values")).toVariant().toStringList(), info.options[k].values);
        }
        // The text form prints each id followed by two spaces and "(", and each option with values
        // as name=v1|v2|...
        EXPECT_NE(text.str().find(info.id.toStdString() + "  ("), std::string::npos);
        for (const cx::TPageOption& o : info.options) {
            if (!o.values.isEmpty()) {
                EXPECT_NE(text.str().find(o.name.toStdString() + "=" + o.values.join('|').toStdString()),
                          std::string::npos);
            }
        }
    }
}

struct BadCase {
    const char* what;
    const char* page;
    std::vector<std::string> options;
    const char* sets;
    bool energyFile;
    // Substrings that stderr must all contain.
    std::vector<const char*> said;
};

TEST(CliFigures, BadInputIsRefusedWithTheValidChoices)
{
    // Every refusal lists the valid choices; the two "wrong model" rows try each model's page on
    // the other model's file.
    const BadCase cases[] = {
        {"unknown page", "leaf-ppf", {}, nullptr, false, {"Unknown page \"leaf-ppf\"", "leaf, ", "energy-inst"}},
        {"unknown option", "leaf", {"colour=red"}, nullptr, false,
         {"Unknown option \"colour\"", "Valid options: sets, x, gross, net, respiration"}},
        {"unknown value", "canopy", {"x=wind"}, nullptr, false, {"Valid values: ppf, temperature, co2, lai"}},
        {"not a pair", "leaf", {"net"}, nullptr, false, {"name=value", "sets, x, gross"}},
        {"unknown set", "leaf", {}, "3", false, {"Valid sets: 1, 2, 1,2"}},
        {"wrong model", "energy-inst", {}, nullptr, false, {"energy balance simulations", "photosynthesis simulation"}},
        {"wrong model", "leaf", {}, nullptr, true, {"photosynthesis simulations", "energy balance simulation"}},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        cli::FigureRequest r;
        r.file = c.energyFile ? Sims().energy : Sims().phys;
        r.page = c.page;
        r.options = c.options;
        if (c.sets)
            r.sets = c.sets;
        r.output = Sims().Out("bad.csv");
        std::ostringstream out, err;
        // A refusal exits 2, writes no output file and prints nothing on standard output.
        EXPECT_EQ(cli::FigureData(r, out, err), 2);
        for (const char* s : c.said)
            EXPECT_NE(err.str().find(s), std::string::npos) << err.str();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(r.output)));
        EXPECT_TRUE(out.str().empty());
#ifdef CHLORVEX_CLI_DRAWS
        std::ostringstream err2;
        r.output = Sims().Out("bad.svg");
        EXPECT_EQ(cli::PlotFigure(r, out, err2), 2);
        // Plot must refuse with exactly the same message as data, as both validate the request the
        // same way.
        EXPECT_EQ(err2.str(), err.str());
        EXPECT_FALSE(QFile::exists(QString::fromStdString(r.output)));
#endif
    }
}

TEST(CliFigures, AnUnwritableOutputIsReportedAndLeavesNothing)
{
    const QString locked = Sims().dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    // A folder with mode 0555 cannot be written by an ordinary user; together with a missing
    // parent folder it gives two outputs that cannot be created.
    ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0555), 0);
    const bool root = geteuid() == 0;
    for (const std::string& path : {Sims().Out("missing/out.csv"), (locked + QStringLiteral("/out.csv")).toStdString()}) {
        // Root can write into the read-only folder, so only the missing-folder case runs as root.
        if (root && path.find("locked") != std::string::npos)
            continue; // root writes in any folder
        SCOPED_TRACE(path);
        std::ostringstream out, err;
        EXPECT_NE(cli::FigureData(Request(kCases[0], path), out, err), 0);
        EXPECT_NE(err.str().find("Error saving file: " + path), std::string::npos) << err.str();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
#ifdef CHLORVEX_CLI_DRAWS
        // Swaps the "csv" ending for "svg", so plot is tried on the same unwritable place.
        const std::string svg = path.substr(0, path.size() - 3) + "svg";
        std::ostringstream err2;
        EXPECT_NE(cli::PlotFigure(Request(kCases[0], svg), out, err2), 0);
        EXPECT_NE(err2.str().find("Error saving file: " + svg), std::string::npos) << err2.str();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(svg)));
#endif
    }
    // Checked with hidden entries included, so no leftover file of any kind may remain in the
    // folder.
    EXPECT_TRUE(QDir(locked).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    // Gives write access back so the temporary directory can be removed at exit.
    chmod(QFile::encodeName(locked).constData(), 0755);

    // A folder in the output's place is refused and stays a folder.
    const QString folder = Sims().dir.filePath(QStringLiteral("folder.csv"));
    ASSERT_TRUE(QDir().mkdir(folder));
    std::ostringstream out, err;
    EXPECT_NE(cli::FigureData(Request(kCases[0], folder.toStdString()), out, err), 0);
    EXPECT_NE(err.str().find("Error saving file: " + folder.toStdString()), std::string::npos) << err.str();
    // The command must fail and leave the folder as a folder.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

#ifdef CHLORVEX_CLI_DRAWS

TEST(CliFigures, PlotIsTheFiguresCopyAndTsvIsItsCopyData)
{
    // Sets up the application that drawing needs before any figure is drawn.
    cli::EnsureDrawingApplication();
    const cx::TCXoptions defaults;
    for (const Case& c : kCases) {
        SCOPED_TRACE(CaseName(c));
        const cx::TFigure f = Expected(c);
        std::ostringstream out, err;
        const std::string svg = Sims().Out("plot.svg");
        ASSERT_EQ(cli::PlotFigure(Request(c, svg), out, err), 0) << err.str();
        // The plotted SVG must be byte-equal to drawing the expected figure with default options
        // at 390x340 and 96 dpi, so these are plot's defaults for SVG.
        EXPECT_EQ(ReadAll(svg), cx::DrawFigure(f, defaults, {cx::TFigureFormat::Svg, QSize(390, 340), 96}));

        cli::FigureRequest r = Request(c, "-");
        r.format = "tsv";
        ASSERT_EQ(cli::FigureData(r, out, err), 0) << err.str();
        cx::TGraphData g;
        cx::ApplyFigure(g, f);
        // The stream is shared with the plot call above, so the comparison also requires that
        // plotting to a file printed nothing on standard output.
        EXPECT_EQ(QString::fromStdString(out.str()), g.DataText());
    }
}

TEST(CliFigures, PngSizeFollowsDpiAndSizeAndPdfIsAPdf)
{
    const cx::TCXoptions defaults;
    // The PNG size when neither dpi nor size is given.
    const QSize copy = cx::GraphTargetSize(defaults, QSize(390, 340), 2);
    struct PngCase {
        std::optional<int> dpi, width, height;
        QSize pixels;
    };
    // Sizes are scaled by dpi / 96 and rounded up: at 300 dpi 800x500 gives 2500x1562.5, so
    // 2500x1563; at 96 dpi 1600x1000 stays unchanged.
    const PngCase cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, copy},
        {300, std::nullopt, std::nullopt, QSize((copy.width() * 300 + 95) / 96, (copy.height() * 300 + 95) / 96)},
        {300, 800, 500, QSize(2500, 1563)},
        {96, 1600, 1000, QSize(1600, 1000)},
    };
    for (const PngCase& pc : cases) {
        cli::FigureRequest r = Request(kCases[5], Sims().Out("plot.png"));
        r.dpi = pc.dpi;
        r.width = pc.width;
        r.height = pc.height;
        std::ostringstream out, err;
        ASSERT_EQ(cli::PlotFigure(r, out, err), 0) << err.str();
        QImage img;
        ASSERT_TRUE(img.loadFromData(ReadAll(r.output), "PNG"));
        EXPECT_EQ(img.size(), pc.pixels);
        // The PNG records its dpi in dots per metre, so 96 dpi gives 96 / 0.0254 = 3779.5, rounded
        // to 3780.
        EXPECT_EQ(img.dotsPerMeterX(), int(std::lround(pc.dpi.value_or(96) / 0.0254)));
    }
    std::ostringstream out, err;
    const cli::FigureRequest pdf = Request(kCases[1], Sims().Out("plot.pdf"));
    ASSERT_EQ(cli::PlotFigure(pdf, out, err), 0) << err.str();
    EXPECT_TRUE(ReadAll(pdf.output).startsWith("%PDF-"));

    // A PNG resolution is for PNG only, and an unknown ending is refused.
    cli::FigureRequest bad = pdf;
    bad.dpi = 300;
    // A resolution given for a PDF is refused with 2, and so is an output ending in .jpg, which
    // must leave no file.
    EXPECT_EQ(cli::PlotFigure(bad, out, err), 2);
    bad = Request(kCases[0], Sims().Out("plot.jpg"));
    EXPECT_EQ(cli::PlotFigure(bad, out, err), 2);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(bad.output)));
}

#endif

} // namespace
