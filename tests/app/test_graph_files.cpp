// A graph to a file: the SVG saved from the window is the command line's
// drawing of the same figure, byte for byte; PDF and PNG are the same
// picture; the CSV reads back to the graph's 32-bit values; a path that
// cannot be written is reported and leaves nothing behind.
#include "figures/FigureCsv.h"
#include "figures/PhysFigures.h"
#include "graph/FigureOutput.h"
#include "graph/FigureStyle.h"
#include "dialogs/UPictureSize.h"
#include "test_phys_fixture.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QSpinBox>
#include <QTimer>

#include <bit>
#include <cmath>
#include <cstdlib>

namespace cx::test {
namespace {

// One save to try: page is a reference to the page's name, so the array only refers to those
// strings; graph is the object name passed to G(); modelCode is the tree code selected before the
// page is shown; state is the text that PageStateFromText parses for that page.
struct SaveCase {
    const QString& page;
    const char* graph;
    int modelCode;
    const char* state;
};

// Five cases over three pages. Several later tests take kSaves[3] (daily carbon, both sets,
// temperature on x), so reordering the array changes which figure they save.
const SaveCase kSaves[] = {
    {physpage::Leaf, "Gr_Pleaf", TPhysWorkspace::M_Leaf, "sets=1 x=ppf"},
    {physpage::Leaf, "Gr_Pleaf", TPhysWorkspace::M_Leaf, "sets=1,2 x=temperature net=on respiration=on"},
    {physpage::Canopy, "Gr_PcInst", TPhysWorkspace::M_PcInst, "sets=2 x=co2"},
    {physpage::DailyCarbon, "Gr_PcDay", TPhysWorkspace::M_PcDay, "sets=1,2 x=temperature pnet=on rday=on"},
    {physpage::DailyCarbon, "Gr_PcDay", TPhysWorkspace::M_PcDay, "sets=1 group=derived derived=cue x=co2"},
};

class GraphFiles : public PhysTest {
protected:
    // The same inputs the command-line path draws from: phys[0] and phys[1] point at the window's
    // PcDay for sets 1 and 2, and options points at the window's options. These are pointers into
    // the window, so the result is only usable while w exists.
    TFigureInputs Inputs() const
    {
        TFigureInputs in;
        for (int set = 1; set <= 2; ++set)
            in.phys[set - 1] = &w->PcDay(set);
        in.options = &w->Options();
        return in;
    }
    // Selects the model code, parses the case's state against that page's info, plots exactly the
    // sets the state names, and applies the state to the workspace. The parsed state is returned
    // so the test can compute the same figure outside the window.
    TPageState Show(const SaveCase& c)
    {
        Model(c.modelCode);
        const auto state = PageStateFromText(FindFigurePage(c.page)->info, QString::fromLatin1(c.state));
        EXPECT_TRUE(state.has_value());
        Plot(state->sets.contains(1), state->sets.contains(2));
        ws->ApplyPageState(*state);
        return *state;
    }
    // Runs a popup menu command on the named graph, saving to path.
    void SaveFromPopup(const char* graph, const char* command, const QString& path, int typeIndex = 1)
    {
        // The graph is made active first because the popup's commands act on the active graph. The
        // save answer is queued before the trigger so the platform's save dialog returns path and
        // filter typeIndex. In these tests 1 is the SVG filter, 2 PDF and 3 PNG.
        w->SetCurrentActiveGraph(&G(QString::fromLatin1(graph)));
        platform.QueueSave(path, typeIndex);
        auto* a = w->GraphPopupMenu()->findChild<QAction*>(QString::fromLatin1(command));
        ASSERT_NE(a, nullptr) << command;
        a->trigger();
    }
    // An unreadable or missing file gives an empty array, so a byte comparison against the
    // expected drawing fails instead of aborting the test.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(GraphFiles, SvgIsTheCommandLinesDrawingOfThePage)
{
    // A parameter of set 2 is typed through its box before any case, so every saved file and its
    // command-line drawing are computed from the edited value.
    Type("SSE_P_k_2", "0.6");
    for (const SaveCase& c : kSaves) {
        SCOPED_TRACE(c.page.toStdString() + ": " + c.state);
        const TPageState state = Show(c);
        const QString path = Path(QStringLiteral("sims/figure.svg"));
        // This answers the figure-style prompt. With "Screen" the saved SVG must equal DrawFigure
        // at the graph widget's own size and 96 dpi.
        platform.choices.push_back(QStringLiteral("Screen"));
        SaveFromPopup(c.graph, "mnu_graph_save", path);
        // The figure is recomputed from the same inputs and page state. Byte equality therefore
        // holds only if the window and the command line draw identically.
        const TFigure fig = ComputeFigure(Inputs(), state);
        const QSize pageSize = G(QString::fromLatin1(c.graph)).size();
        const QByteArray cli = DrawFigure(fig, w->Options(), {TFigureFormat::Svg, pageSize, 96});
        EXPECT_EQ(Read(path), cli);
        EXPECT_TRUE(platform.OfKind(TPrompt::Error).isEmpty());
    }
    // The File menu saves the graph in front.
    const QString path = Path(QStringLiteral("sims/front"));
    // The path has no extension: filter 1 is expected to append ".svg", which the check below
    // looks for.
    platform.QueueSave(path, 1);
    platform.choices.push_back(QStringLiteral("Screen"));
    w->findChild<QAction*>(QStringLiteral("mnu_file_save_graph"))->trigger();
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".svg")));
}

TEST_F(GraphFiles, PdfAndPngShowTheCurves)
{
    const SaveCase& c = kSaves[3];
    Show(c);
    TKVGraph2& g = G(QString::fromLatin1(c.graph));
    // The logical size is the reference for both renderings. The PDF is rasterised at 96 dpi, so a
    // page of 390 px becomes 292.5 pt and comes back as 390 px, within one pixel of rounding.
    const QSize logical = w->GraphFileSize(g);

    // A name ending in .pdf is a PDF whatever the filter; it renders.
    const QString pdf = Path(QStringLiteral("sims/figure.pdf"));
    platform.choices.push_back(QStringLiteral("Screen"));
    SaveFromPopup(c.graph, "mnu_graph_save", pdf, 1);
    // "%PDF" is the header every PDF file begins with.
    ASSERT_TRUE(Read(pdf).startsWith("%PDF"));
    const QString stem = Path(QStringLiteral("sims/rendered"));
    // With -singlefile, pdftoppm writes stem.png and adds no page number.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                                 QStringLiteral("-singlefile"), pdf, stem}),
              0);
    QImage fromPdf(stem + QStringLiteral(".png"));
    ASSERT_FALSE(fromPdf.isNull());
    EXPECT_NEAR(fromPdf.width(), logical.width(), 1);
    EXPECT_NEAR(fromPdf.height(), logical.height(), 1);
    // The curves: the set 1 line's colour is there, as in the SVG's drawing.
    QImage fromSvg;
    TGraphData d = w->GraphForFiles(g);
    ASSERT_TRUE(fromSvg.loadFromData(GraphPng(d, logical, 96), "PNG"));
    // Counts pixels that are not grey: red and green, or green and blue, differ by more than 60.
    // For example (200,40,40) counts and (128,128,128) does not, so black axes and text are left
    // out and coloured curves are counted.
    auto colouredPixels = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor p = img.pixelColor(x, y);
                if (std::abs(p.red() - p.green()) > 60 || std::abs(p.green() - p.blue()) > 60)
                    ++n;
            }
        return n;
    };
    const int svgColoured = colouredPixels(fromSvg);
    // At least 100 coloured pixels in the reference prove curves were drawn. The PDF may then
    // differ by 35% either way: for 1000 reference pixels, 650 to 1350 pass.
    ASSERT_GT(svgColoured, 100);
    EXPECT_NEAR(colouredPixels(fromPdf), svgColoured, svgColoured * 0.35);

    // PNG: the size dialog, answered with 300 dpi.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TFrmPictureSize*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->findChild<QSpinBox*>(QStringLiteral("ISE_png_dpi"))->setValue(300);
        d->accept();
    });
    const QString png = Path(QStringLiteral("sims/figure"));
    SaveFromPopup(c.graph, "mnu_graph_save", png, 3);
    QImage picture(png + QStringLiteral(".png"));
    ASSERT_FALSE(picture.isNull());
    // Pixels are the logical size scaled by 300/96 and rounded up: 390 px gives 1218.75, which
    // becomes 1219. The resolution stored is lround(300 / 0.0254) = 11811 dots per metre.
    EXPECT_EQ(picture.width(), int(std::ceil(logical.width() * 300.0 / 96.0)));
    EXPECT_EQ(picture.height(), int(std::ceil(logical.height() * 300.0 / 96.0)));
    EXPECT_EQ(picture.dotsPerMeterX(), int(std::lround(300 / 0.0254)));
}

// SVG and PDF are offered the figure styles as PNG is: a journal style
// gives the picture its millimetres, fonts and line widths.
TEST_F(GraphFiles, VectorPicturesTakeTheChosenStyle)
{
    const SaveCase& c = kSaves[3];
    Show(c);
    TKVGraph2& g = G(QString::fromLatin1(c.graph));
    const TFigureStyle journal = *FindFigureStyle(QStringLiteral("Journal, one column (85 mm)"));

    const QString svg = Path(QStringLiteral("sims/journal.svg"));
    // The journal style is chosen at the prompt. The prompt must still have offered "Screen" among
    // its choices.
    platform.choices.push_back(journal.name);
    SaveFromPopup(c.graph, "mnu_graph_save", svg);
    EXPECT_TRUE(platform.lastChoices.contains(QStringLiteral("Screen")));
    TGraphData d = w->GraphForFiles(g);
    const QByteArray want = StyledGraph(d, journal, TFigureFormat::Svg, w->GraphFileSize(g));
    EXPECT_EQ(Read(svg), want);
    // The journal style gives the SVG an 85 mm by 60 mm size, written as millimetres.
    EXPECT_TRUE(want.contains("width=\"85mm\" height=\"60mm\"")) << want.left(600).toStdString();

    const QString pdf = Path(QStringLiteral("sims/journal.pdf"));
    platform.choices.push_back(journal.name);
    SaveFromPopup(c.graph, "mnu_graph_save", pdf, 2);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished());
    // 85 x 60 mm in whole points.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("241 x 170 pts")));

    // Cancelling the choice writes nothing.
    const QString none = Path(QStringLiteral("sims/none.svg"));
    // No style answer is queued this time, so the prompt goes unanswered and counts as cancelled.
    SaveFromPopup(c.graph, "mnu_graph_save", none);
    EXPECT_FALSE(QFile::exists(none));
}

TEST_F(GraphFiles, PrintsOneLandscapePage)
{
    Show(kSaves[3]);
    // Cancelled: nothing printed.
    w->SetCurrentActiveGraph(&G(QString::fromLatin1(kSaves[3].graph)));
    // No print answer is queued, so the print prompt is recorded once and nothing is printed.
    w->GraphPopupMenu()->findChild<QAction*>(QStringLiteral("mnu_graph_print"))->trigger();
    EXPECT_EQ(platform.OfKind(TPrompt::Print).size(), 1);

    const QString pdf = Path(QStringLiteral("sims/printed.pdf"));
    platform.QueuePrintToPdf(pdf);
    w->findChild<QAction*>(QStringLiteral("mnu_file_print"))->trigger();
    ASSERT_TRUE(Read(pdf).startsWith("%PDF"));
    const QString stem = Path(QStringLiteral("sims/printed"));
    // Without -singlefile, pdftoppm writes one stem-N.png per page, so the number of printed-*.png
    // files is the page count. A low resolution of 30 keeps the pixel loop short.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"), pdf, stem}),
              0);
    // One page, wider than high, with a drawing on it.
    const QStringList pages = QDir(Path(QStringLiteral("sims"))).entryList({QStringLiteral("printed-*.png")});
    ASSERT_EQ(pages.size(), 1);
    const QImage page(Path(QStringLiteral("sims/") + pages[0]));
    EXPECT_GT(page.width(), page.height());
    int dark = 0;
    // Pixels with grey level under 128 are counted. More than 50 of them means something was drawn
    // on the page.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);
}

// Print proposes a file in the documents folder, named by the page and the
// simulation; pressing Print with it writes that file.
TEST_F(GraphFiles, PrintProposesAFileNamedByThePageAndTheSimulation)
{
    Show(kSaves[3]);
    TKVGraph2& g = G(QString::fromLatin1(kSaves[3].graph));
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_FALSE(docs.isEmpty());
    // The documents folder may not exist in the test environment. It is created so the proposed
    // file can be written there.
    QDir().mkpath(docs);
    w->SetCurrentActiveGraph(&g);
    // An empty path accepts the file that the print prompt proposes. The proposed path is recorded
    // as the prompt's text.
    platform.QueuePrintToPdf(QString());
    w->GraphPopupMenu()->findChild<QAction*>(QStringLiteral("mnu_graph_print"))->trigger();
    ASSERT_EQ(platform.OfKind(TPrompt::Print).size(), 1);
    const QString proposed = platform.OfKind(TPrompt::Print)[0].text;
    const QFileInfo file(proposed);
    EXPECT_EQ(file.absolutePath(), QFileInfo(docs).absoluteFilePath());
    // Before any save, the simulation name used is "Untitled", after the page's name.
    EXPECT_EQ(file.fileName(), kSaves[3].page + QStringLiteral("_Untitled.pdf"));
    EXPECT_TRUE(Read(proposed).startsWith("%PDF"));

    // A saved simulation gives its name.
    const QString sim = Path(QStringLiteral("sims/trial run.cxp"));
    platform.QueueSave(sim);
    w->SaveAs();
    // Clearing the recorded prompts leaves only the next print prompt to count.
    platform.Clear();
    w->GraphPopupMenu()->findChild<QAction*>(QStringLiteral("mnu_graph_print"))->trigger();
    ASSERT_EQ(platform.OfKind(TPrompt::Print).size(), 1);
    // The name keeps its space and drops the .cxp extension.
    EXPECT_EQ(QFileInfo(platform.OfKind(TPrompt::Print)[0].text).fileName(),
              kSaves[3].page + QStringLiteral("_trial run.pdf"));
}

// A small CSV reader: fields split at commas (the numbers hold none).
QList<QStringList> ReadCsv(const QByteArray& text)
{
    // Empty lines are skipped, so a trailing newline adds no row. Quoted fields are not handled.
    QList<QStringList> rows;
    for (const QByteArray& line : text.split('\n'))
        if (!line.isEmpty())
            rows << QString::fromUtf8(line).split(u',');
    return rows;
}

TEST_F(GraphFiles, CsvReadsBackToTheGraphsValues)
{
    const SaveCase& c = kSaves[3];
    Show(c);
    const QString path = Path(QStringLiteral("sims/data.csv"));
    SaveFromPopup(c.graph, "mnu_graph_save_data", path);
    const TKVGraph2& g = G(QString::fromLatin1(c.graph));
    const QList<QStringList> rows = ReadCsv(Read(path));
    // One header row, then one row per point. Points run from 0 to NoPts, hence NoPts + 2 rows.
    ASSERT_EQ(rows.size(), g.NoPts + 2);
    // One x column, then one column per curve.
    ASSERT_EQ(rows[0].size(), g.NoCurves + 1);
    EXPECT_TRUE(rows[0][1].startsWith(QStringLiteral("Set 1 "))) << rows[0][1].toStdString();
    EXPECT_TRUE(rows[0].last().startsWith(QStringLiteral("Set 2 "))) << rows[0].last().toStdString();
    EXPECT_TRUE(rows[0][0].contains(u'(')) << rows[0][0].toStdString();
    // The text is parsed with strtof and compared by bit pattern, so each value must read back to
    // the exact float: "0.1" must give 0x3DCCCCCD.
    auto bits = [](const QString& s) {
        return std::bit_cast<std::uint32_t>(std::strtof(s.toUtf8().constData(), nullptr));
    };
    for (int i = 0; i <= g.NoPts; ++i) {
        // The x column is taken from the first curve's x values. Curves are indexed from 1.
        EXPECT_EQ(bits(rows[i + 1][0]), std::bit_cast<std::uint32_t>(g.x[1][i])) << i;
        for (int cn = 1; cn <= g.NoCurves; ++cn)
            EXPECT_EQ(bits(rows[i + 1][cn]), std::bit_cast<std::uint32_t>(g.y[cn][i])) << cn << " " << i;
    }
}

TEST_F(GraphFiles, UnwritablePathIsReportedAndLeavesNothing)
{
    Show(kSaves[0]);
    // A "folder" that is a file: no one, not even the superuser, can write
    // into it.
    const QString blocker = Path(QStringLiteral("sims/blocker"));
    {
        // A plain file takes the place of a folder. Opening blocker/figure.svg then fails whatever
        // the permissions.
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The listing from before the saves is compared after each one, to show that no partial or
    // temporary file was left.
    const QStringList before = QDir(Path(QStringLiteral("sims"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    for (const char* command : {"mnu_graph_save", "mnu_graph_save_data"}) {
        platform.Clear();
        const QString path = blocker + QStringLiteral("/figure.svg");
        // Only the graph save asks for a style. The data save has no style prompt to answer.
        if (qstrcmp(command, "mnu_graph_save") == 0)
            platform.choices.push_back(QStringLiteral("Screen"));
        SaveFromPopup(kSaves[0].graph, command, path);
        const auto errors = platform.OfKind(TPrompt::Error);
        ASSERT_EQ(errors.size(), 1) << command;
        // The error message starts with "Error saving file: " followed by the full path.
        EXPECT_TRUE(errors[0].text.startsWith(QStringLiteral("Error saving file: ") + path)) << errors[0].text.toStdString();
        EXPECT_EQ(QDir(Path(QStringLiteral("sims"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), before);
    }
}

} // namespace
} // namespace cx::test
