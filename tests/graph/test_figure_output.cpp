// The graph's outputs away from the screen: a figure with the clipboard's
// graph options, SVG, PNG at a resolution, and PDF, all the copy's drawing.
#include "settings/CXoptions.h"
#include "graph/FigureGraph.h"
#include "graph/FigureOutput.h"
#include "graph/PainterCanvas.h"
#include "graph/PictureLimits.h"
#include "ColourCount.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>

using namespace cx;

namespace {

using cx::test::CountColour;

// Two curves of a set 1 and 2, as a page with both sets plotted draws them.
TFigure TwoSets()
{
    TFigure f;
    f.pageId = QStringLiteral("test-page");
    f.title = QStringLiteral("Leaf photosynthesis");
    f.xLegend = QStringLiteral("PPF, umol/m2.s");
    f.yLegend = QStringLiteral("Rate, umol/m2.s");
    f.noPts = 40;
    f.showKey = true;
    for (int set = 1; set <= 2; ++set) {
        TFigureCurve c;
        c.set = set;
        c.dashed = set == 2;
        c.inKey = set == 1;
        c.colour = set == 1 ? 0x0000C0 : 0xC00000;
        c.key = QStringLiteral("Gross");
        // Each curve has 41 points, indexes 0 to noPts, and set 2's curve is twice set 1's: at i =
        // 40, set 1 gives 30 × 40 / 48 = 25 and set 2 gives 50, with x running from 0 to 2000 in
        // steps of 50.
        for (int i = 0; i <= 40; ++i) {
            c.x.push_back(50.0f * i);
            c.y.push_back(float(30.0 * set * i / (i + 8.0)));
        }
        f.curves << c;
    }
    return f;
}

TEST(FigureGraphData, TakesTheFigureAndTheTargetsFontsAndLineWidth)
{
    TCXoptions o;
    // Index 2 picks the options that FigureGraphData reads when called with 2; the last check
    // calls it with index 1 and expects the screen's sizes.
    o.SetGrTitleFontSize(2, 16);
    o.SetGrLegendFontSize(2, 11);
    o.SetGrNumberFontSize(2, 10);
    o.SetGrKeyFontSize(2, 9);
    o.SetGrLineWd(2, 3);
    o.SetGrAxesAtEdges(true);
    const TFigure f = TwoSets();
    const TGraphData g = FigureGraphData(f, o, 2);
    EXPECT_EQ(g.NoCurves, 2);
    EXPECT_EQ(g.NoPts, 40);
    EXPECT_EQ(g.Title, f.title);
    // The graph's curve numbers start at 1, so curve 2 holds f.curves[1], and point 40 is the last
    // of its noPts + 1 points.
    EXPECT_FLOAT_EQ(g.y[2][40], f.curves[1].y[40]);
    // Set 2's dashed flag becomes a dashed line type, and its inKey = false leaves it out of the
    // key.
    EXPECT_EQ(g.FLineType[2], TLineType::Dashed);
    EXPECT_FALSE(g.FIncludeInKey[2]);
    EXPECT_EQ(g.TitleFont.Size, 16);
    EXPECT_EQ(g.XLegendFont.Size, 11);
    EXPECT_EQ(g.YLegendFont.Size, 11);
    EXPECT_EQ(g.NumberFont.Size, 10);
    EXPECT_EQ(g.KeyFont.Size, 9);
    EXPECT_EQ(g.LineWidth, 3);
    EXPECT_TRUE(g.AxesAtEdges);
    // The screen's options give the screen's sizes.
    EXPECT_EQ(FigureGraphData(f, o, 1).TitleFont.Size, o.GetGrTitleFontSize(1));
}

TEST(DrawFigure, SvgIsTheCopysDrawingAtTheScaledSize)
{
    TCXoptions o;
    o.SetGrWidthSf(2, 1.5f);
    o.SetGrHeightSf(2, 0.5f);
    const QByteArray svg = DrawFigure(TwoSets(), o, {TFigureFormat::Svg, QSize(390, 340), 96});
    QSvgRenderer r(svg);
    ASSERT_TRUE(r.isValid());
    // The copy's scale factors set the size: 390 × 1.5 = 585 wide and 340 × 0.5 = 170 high.
    EXPECT_EQ(r.defaultSize(), QSize(585, 170));
    EXPECT_TRUE(svg.contains("<title>Leaf photosynthesis</title>"));

    // The same bytes as the clipboard's copy of the same graph with the
    // set legend that files carry by default.
    TGraphData g = FigureGraphData(TwoSets(), o, 2);
    // DrawFigure's bytes differ from the plain copy and match it only once ShowSetLegend is on, so
    // DrawFigure turns the set legend on for these default options.
    EXPECT_NE(svg, RenderGraphCopy(g, QSize(585, 170), 1.0).Svg);
    g.ShowSetLegend = true;
    EXPECT_EQ(svg, RenderGraphCopy(g, QSize(585, 170), 1.0).Svg);
}

// The set legend: one row per plotted set in plotting order, the first with
// a solid line sample, as the curves are drawn; off when the options say so.
TEST(DrawFigure, SetLegendNamesThePlottedSetsWhenTheOptionsAskForIt)
{
    struct Case {
        const char* name;
        QList<int> sets;
        bool option;
        QStringList rows;
    };
    const Case cases[] = {
        {"both sets", {1, 2}, true, {"Set 1", "Set 2"}},
        {"set 2 alone", {2}, true, {"Set 2"}},
        {"option off", {1, 2}, false, {}},
    };
    for (const Case& c : cases) {
        TFigure f = TwoSets();
        QList<TFigureCurve> kept;
        for (TFigureCurve curve : f.curves)
            if (c.sets.contains(curve.set)) {
                // The first listed set keeps the solid line and the key rows; every other kept set
                // is dashed and left out of the key.
                curve.dashed = curve.set != c.sets.first();
                curve.inKey = !curve.dashed;
                kept << curve;
            }
        f.curves = kept;
        TCXoptions o;
        o.SetGrSetLegend(c.option);
        TGraphData g;
        ApplyFigure(g, f);
        // ApplyFileOptions sets ShowSetLegend from the set-legend option; the next check relies on
        // it.
        ApplyFileOptions(g, o);
        EXPECT_EQ(g.PlottedSets, c.sets) << c.name;
        EXPECT_EQ(g.ShowSetLegend, c.option) << c.name;
        const QByteArray svg = DrawFigure(f, o, {TFigureFormat::Svg, QSize(390, 340), 96});
        for (int set = 1; set <= 2; ++set) {
            const QString label = QStringLiteral("Set %1").arg(set);
            // Each set's label must be in the SVG exactly when that set is one of the case's
            // expected rows.
            EXPECT_EQ(svg.contains(label.toUtf8()), c.rows.contains(label)) << c.name << " " << set;
        }
    }
}

struct DpiCase {
    const char* name;
    double dpi;
    QSize pixels;
};
// Gives gtest the case's name to print in place of the struct's raw bytes.
void PrintTo(const DpiCase& c, std::ostream* os) { *os << c.name; }
class PngResolution : public ::testing::TestWithParam<DpiCase> {};

TEST_P(PngResolution, HasTheGraphsSizeAtThatManyPixelsPerInch)
{
    const DpiCase& c = GetParam();
    TGraphData g = FigureGraphData(TwoSets(), TCXoptions(), 2);
    QImage png;
    ASSERT_TRUE(png.loadFromData(GraphPng(g, QSize(390, 340), c.dpi), "PNG"));
    EXPECT_EQ(png.size(), c.pixels);
    // The resolution is stored as whole dots per metre, so 300 dpi comes back as 11811 × 0.0254 ≈
    // 299.9994; hence the 0.05 tolerance.
    EXPECT_NEAR(png.dotsPerMeterX() * 0.0254, c.dpi, 0.05);
    EXPECT_NEAR(png.dotsPerMeterY() * 0.0254, c.dpi, 0.05);
    // Curves at every resolution, a white frame as on the clipboard.
    EXPECT_GT(CountColour(png, 0x0000C0), 100);
    // The left edge at mid-height must be white, so the graph has a white frame around it.
    EXPECT_EQ(png.pixelColor(0, png.height() / 2), QColor(Qt::white));
}
// The pixel size is logical size × dpi / 96, rounded: 390 × 300 / 96 = 1218.75 gives 1219, 340 ×
// 300 / 96 = 1062.5 gives 1063, and 72 dpi gives 292.5 → 293 and 255.
INSTANTIATE_TEST_SUITE_P(Dpi, PngResolution,
                         ::testing::Values(DpiCase{"Screen", 96, {390, 340}}, DpiCase{"Double", 192, {780, 680}},
                                           DpiCase{"Print", 300, {1219, 1063}}, DpiCase{"Coarse", 72, {293, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GraphPng, DoubleResolutionHasThePixelsOfA2xClipboardCopy)
{
    TGraphData g = FigureGraphData(TwoSets(), TCXoptions(), 2);
    QImage file, clip;
    ASSERT_TRUE(file.loadFromData(GraphPng(g, QSize(390, 340), 192), "PNG"));
    ASSERT_TRUE(clip.loadFromData(RenderGraphCopy(g, QSize(390, 340), 2.0).Png, "PNG"));
    // Both images are converted to one format so that only their pixels are compared; 192 dpi is
    // twice 96, the clipboard's scale 2.0.
    EXPECT_EQ(file.convertToFormat(QImage::Format_RGB32), clip.convertToFormat(QImage::Format_RGB32));
}

TEST(GraphPng, MoreThanOneHundredMegapixelsAreRefusedBeforeAnyBitmap)
{
    // 10000 x 10000 logical pixels at 600 dpi would take 15.6 GB.
    TGraphData g = FigureGraphData(TwoSets(), TCXoptions(), 2);
    // 10000 × 600 / 96 = 62500 pixels a side, about 3.9 billion pixels.
    EXPECT_EQ(PicturePixelSize(QSize(10000, 10000), 600), QSize(62500, 62500));
    try {
        // GraphPng must throw std::length_error before it draws anything, and the message must
        // state the refused size; returning normally counts as a failure.
        GraphPng(g, QSize(10000, 10000), 600);
        ADD_FAILURE() << "no refusal";
    } catch (const std::length_error& e) {
        EXPECT_NE(std::string(e.what()).find("62500 × 62500 pixels"), std::string::npos) << e.what();
    }
    // The clipboard's bitmap is bounded the same way.
    EXPECT_THROW(PictureToImage(QPicture(), 20000, 20000, 1.0), std::length_error);
    // Exactly 100 million pixels (10000 × 10000) is allowed; one more row is refused.
    EXPECT_TRUE(PictureSizeAllowed(QSize(10000, 10000)));
    EXPECT_FALSE(PictureSizeAllowed(QSize(10000, 10001)));
}

TEST(GraphPdf, OnePageOfTheGraphsSizeThatRendersTheCurves)
{
    TGraphData g = FigureGraphData(TwoSets(), TCXoptions(), 2);
    const QByteArray pdf = GraphPdf(g, QSize(390, 340));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));

    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // The PDF's header is checked everywhere; rendering it needs the external pdftoppm, so without
    // that tool the test is skipped.
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(QStringLiteral("graph.pdf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();
    QProcess p;
    // Renders the page at 96 dpi, so one point becomes 96/72 pixels; -singlefile writes page.png
    // with no page-number suffix.
    p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                       f.fileName(), dir.filePath(QStringLiteral("page"))});
    // Waits up to 30 seconds for pdftoppm; a timeout or a non-zero exit fails the test and prints
    // its error output.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    // 390 x 340 pixels at 96 per inch are 292.5 x 255 points; the page
    // takes whole points, so it is within a pixel of the graph.
    EXPECT_NEAR(page.width(), 390, 1);
    EXPECT_NEAR(page.height(), 340, 1);
    // Counts pixels of each set's colour, so both curves must show in the rendered page.
    EXPECT_GT(CountColour(page, 0x0000C0), 100);
    EXPECT_GT(CountColour(page, 0xC00000), 50);
}

} // namespace
