// Figure styles: the presets, the sizes they give in millimetres and pixels,
// the greyscale style's picture without colour, the fonts a PDF embeds, the
// key inside the plot, and the user's styles in the options store.
#include "settings/CXoptions.h"
#include "settings/CXstore.h"
#include "graph/FigureGraph.h"
#include "graph/FigureOutput.h"
#include "graph/FigureStyle.h"
#include "graph/GraphDrawing.h"
#include "graph/PainterCanvas.h"
#include "graph/RecordingCanvas.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace cx;

namespace {

// Two variables of two sets (four curves, two colours, the second set
// dashed) with measured points of set 1, each with an SD.
TFigure FourCurves()
{
    TFigure f;
    f.pageId = QStringLiteral("test-page");
    f.title = QStringLiteral("Leaf photosynthesis");
    f.xLegend = QStringLiteral("PPF, umol/m2.s");
    f.yLegend = QStringLiteral("Rate, umol/m2.s");
    f.noPts = 40;
    f.showKey = true;
    const TColorRef colours[2] = {0x0000C0, 0x00A000};
    const char* keys[2] = {"Gross", "Net"};
    for (int set = 1; set <= 2; ++set)
        for (int v = 0; v < 2; ++v) {
            TFigureCurve c;
            c.set = set;
            c.dashed = set == 2;
            c.inKey = set == 1;
            c.colour = colours[v];
            c.key = QString::fromLatin1(keys[v]);
            for (int i = 0; i <= 40; ++i) {
                c.x.push_back(50.0f * i);
                c.y.push_back(float((30.0 - 8 * v) * (1 + 0.2 * (set - 1)) * i / (i + 8.0)));
            }
            f.curves << c;
        }
    TFigureMeasured m;
    m.colour = colours[0];
    for (int i = 1; i <= 5; ++i) {
        m.x.push_back(300.0f * i);
        m.y.push_back(float(30.0 * 6 * i / (6 * i + 8.0)));
        m.sd.push_back(1.5f);
    }
    f.measured << m;
    return f;
}

const TFigureStyle& Preset(const char* name)
{
    static QList<TFigureStyle> presets = FigureStylePresets();
    for (const TFigureStyle& s : presets)
        if (s.name == QLatin1String(name))
            return s;
    throw std::runtime_error(name);
}

QImage Png(const TFigureStyle& s, QSize page = QSize(390, 340))
{
    TGraphData g = FigureFileGraph(FourCurves(), TCXoptions());
    QImage img;
    img.loadFromData(StyledGraph(g, s, TFigureFormat::Png, page), "PNG");
    return img;
}

} // namespace

TEST(FigureStyle, PresetsAreNamedAsTheUserSeesThem)
{
    QStringList names;
    for (const TFigureStyle& s : FigureStylePresets())
        names << s.name;
    EXPECT_EQ(names, (QStringList{"Screen", "Journal, one column (85 mm)", "Journal, two columns (170 mm)",
                                  "Slide 16:9", "Greyscale"}));
    EXPECT_EQ(FindFigureStyle(QStringLiteral("greyscale"))->name, QStringLiteral("Greyscale"));
    EXPECT_FALSE(FindFigureStyle(QStringLiteral("Poster")));
}

// "Screen" is the graph's copy as it always was: the same bytes as the
// unstyled outputs at the page's size.
TEST(FigureStyle, ScreenDrawsTheGraphsCopyUnchanged)
{
    const TFigureStyle& screen = Preset("Screen");
    for (TFigureFormat format : {TFigureFormat::Svg, TFigureFormat::Png}) {
        TGraphData plain = FigureFileGraph(FourCurves(), TCXoptions());
        TGraphData styled = plain;
        const QByteArray want = format == TFigureFormat::Svg ? GraphSvg(plain, QSize(390, 340))
                                                              : GraphPng(plain, QSize(390, 340), 96);
        EXPECT_EQ(StyledGraph(styled, screen, format, QSize(390, 340)), want);
    }
}

// A PNG sized in millimetres has mm x dpi / 25.4 pixels and states its
// resolution; sized in logical pixels it has px x dpi / 96.
TEST(FigureStyle, PngPixelsFollowMillimetresAndResolution)
{
    struct Case {
        const char* style;
        double wMm, hMm;
        int dpi;
        QSize pixels;
    };
    const Case cases[] = {
        {"Journal, one column (85 mm)", 0, 0, 600, {2008, 1417}},
        {"Journal, two columns (170 mm)", 0, 0, 300, {2008, 1181}},
        {"Slide 16:9", 0, 0, 192, {1920, 1080}},
        {"Greyscale", 85, 60, 300, {1004, 709}},
        {"Screen", 0, 0, 96, {390, 340}},
    };
    for (const Case& c : cases) {
        TFigureStyle s = Preset(c.style);
        if (c.wMm > 0) {
            s.widthMm = c.wMm;
            s.heightMm = c.hMm;
        }
        s.dpi = c.dpi;
        EXPECT_EQ(StylePixelSize(s, QSize(390, 340)), c.pixels) << c.style;
        const QImage img = Png(s);
        EXPECT_EQ(img.size(), c.pixels) << c.style;
        EXPECT_EQ(img.dotsPerMeterX(), int(std::lround(c.dpi / 0.0254))) << c.style;
    }
}

// Greyscale: no pixel has a colour, and the curves that had two colours now
// differ by their dashes, each named in the key with its set.
TEST(FigureStyle, GreyscaleHasNoColourAndNamesEveryCurve)
{
    const QImage img = Png(Preset("Greyscale")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(img.isNull());
    int coloured = 0, dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            coloured += !(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
            dark += qRed(p) < 128;
        }
    EXPECT_EQ(coloured, 0);
    EXPECT_GT(dark, 10000);

    TGraphData g = FigureFileGraph(FourCurves(), TCXoptions());
    ApplyFigureStyle(g, Preset("Greyscale"));
    QList<TLineType> lines;
    for (int cn = 1; cn <= 4; ++cn) {
        EXPECT_TRUE(g.FIncludeInKey[cn]);
        EXPECT_FALSE(lines.contains(g.FLineType[cn]));
        lines << g.FLineType[cn];
    }
    EXPECT_EQ(g.KeyText.mid(0, 4), (QStringList{"Gross (Set 1)", "Net (Set 1)", "Gross (Set 2)", "Net (Set 2)"}));
    EXPECT_TRUE(g.KeyLineSamples);
    EXPECT_FALSE(g.ShowSetLegend);
}

// Every font of a styled PDF is embedded, and its page is the style's
// millimetres.
TEST(FigureStyle, PdfEmbedsEveryFont)
{
    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdffonts.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "pdffonts is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("figure.pdf"));
    TGraphData g = FigureFileGraph(FourCurves(), TCXoptions());
    TFigureStyle s = Preset("Journal, one column (85 mm)");
    s.showTitle = true;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(StyledGraph(g, s, TFigureFormat::Pdf, QSize(390, 340)));
    f.close();
    QProcess p;
    p.start(pdffonts, {path});
    ASSERT_TRUE(p.waitForFinished());
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3) << "no fonts listed";
    for (const QString& line : lines.mid(2)) {
        // name type encoding emb sub uni object ID: "emb" is the fourth
        // column from the end.
        const QStringList cols = line.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(cols.size(), 7) << line.toStdString();
        EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("yes")) << line.toStdString();
    }
    p.start(pdfinfo, {path});
    ASSERT_TRUE(p.waitForFinished());
    // 85 x 60 mm is 240.94 x 170.08 pt; the PDF's page is in whole points.
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("241 x 170 pts")));
}

// A key inside the plot stands within the plot's rectangle, and the plot
// keeps its width that a key at the right would take.
TEST(FigureStyle, KeyInsideThePlotLeavesThePlotItsWidth)
{
    QRect plots[3];
    const TKeyPlace places[3] = {TKeyPlace::Right, TKeyPlace::InsideTopLeft, TKeyPlace::InsideBottomRight};
    for (int k = 0; k < 3; ++k) {
        TFigureStyle s = Preset("Journal, two columns (170 mm)");
        s.keyPlace = places[k];
        TGraphData g = FigureFileGraph(FourCurves(), TCXoptions());
        StyledGraph(g, s, TFigureFormat::Svg, QSize(390, 340));
        const TPixRect& r = g.GraphRect;
        plots[k] = QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
        if (k > 0) {
            const QRect key(QPoint(g.KeyRect.Left, g.KeyRect.Top), QPoint(g.KeyRect.Right, g.KeyRect.Bottom));
            EXPECT_TRUE(plots[k].contains(key)) << k;
            EXPECT_GT(plots[k].width(), plots[0].width()) << k;
        }
    }
}

// At 600 dpi a logical pixel is more than six of the picture's: a journal
// figure's straight line runs straight, not in steps of 1/96 inch. The
// curve's centre in each column stays within a fraction of a logical pixel
// of the straight line through them.
TEST(FigureStyle, JournalCurvesRunBetweenWholePixels)
{
    TFigure f;
    f.noPts = 400;
    TFigureCurve c;
    c.colour = 0x0000C0;
    for (int i = 0; i <= 400; ++i) {
        c.x.push_back(float(i));
        c.y.push_back(float(0.37 * i));
    }
    f.curves << c;
    TGraphData g = FigureFileGraph(f, TCXoptions());
    const TFigureStyle& journal = Preset("Journal, one column (85 mm)");
    QImage img;
    ASSERT_TRUE(img.loadFromData(StyledGraph(g, journal, TFigureFormat::Png, {}), "PNG"));
    img = img.convertToFormat(QImage::Format_RGB32);
    // The curve's colour (the palette's blue) against white and the black axes.
    const double perLogical = journal.dpi / 96.0;
    const int x0 = int((g.GraphRect.Left + 20) * perLogical), x1 = int((g.GraphRect.Right - 20) * perLogical);
    std::vector<double> xs, ys;
    for (int x = x0; x < x1; ++x) {
        double w = 0, wy = 0;
        for (int y = 0; y < img.height(); ++y) {
            const QRgb p = img.pixel(x, y);
            if (qBlue(p) - qRed(p) > 40) {
                const double a = (255.0 - qRed(p)) / 255.0;
                w += a;
                wy += a * y;
            }
        }
        if (w > 0) {
            xs.push_back(x);
            ys.push_back(wy / w);
        }
    }
    ASSERT_GT(xs.size(), std::size_t(x1 - x0) * 9 / 10);
    // The least-squares line through the centres, and the largest miss.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = double(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        sx += xs[i];
        sy += ys[i];
        sxx += xs[i] * xs[i];
        sxy += xs[i] * ys[i];
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), icpt = (sy - slope * sx) / n;
    double worst = 0;
    for (std::size_t i = 0; i < xs.size(); ++i)
        worst = std::max(worst, std::fabs(ys[i] - (icpt + slope * xs[i])));
    // Steps of whole logical pixels would miss by up to half of one.
    EXPECT_LT(worst, 0.15 * perLogical);
}

// The drawing steps of a styled graph: curves, markers and error bars at
// their exact positions; the screen's look keeps whole pixels.
TEST(FigureStyle, StyledDrawingKeepsFractionsOfPixels)
{
    struct Case {
        const char* style;
        bool fine;
    };
    for (const Case& c : {Case{"Screen", false}, Case{"Journal, two columns (170 mm)", true}}) {
        TGraphData g = FigureFileGraph(FourCurves(), TCXoptions());
        const TFigureStyle& s = Preset(c.style);
        ApplyFigureStyle(g, s);
        const QSize size = StyleLogicalSize(s, QSize(390, 340));
        TRecordingCanvas rec;
        RenderGraph(g, rec, size.width(), size.height(), 1);
        int fineLines = 0, finePolygons = 0, between = 0;
        for (const TCanvasOp& op : rec.Ops()) {
            if (!op.fine)
                continue;
            (op.kind == TCanvasOp::Line ? fineLines : finePolygons) += 1;
            for (double v : {op.fx1, op.fy1, op.fx2, op.fy2})
                between += v != std::nearbyint(v);
        }
        if (!c.fine) {
            EXPECT_EQ(fineLines + finePolygons, 0) << c.style;
            continue;
        }
        // Four curves, five measured points each with a bar and two caps.
        EXPECT_GT(fineLines, 4 * 40 / 2) << c.style;
        EXPECT_EQ(finePolygons, 5) << c.style;
        EXPECT_GT(between, fineLines) << c.style;
    }
}

TEST(FigureStyle, UserStylesKeepInTheOptionsStore)
{
    TFigureStyle mine = Preset("Journal, one column (85 mm)");
    mine.name = QStringLiteral("My column; 8.5 cm = one column");
    mine.fontFamily = QStringLiteral("DejaVu Serif");
    mine.palette = TStylePalette::Greyscale;
    mine.keyPlace = TKeyPlace::InsideTopLeft;
    mine.errorBars = false;
    TFigureStyle slide = Preset("Slide 16:9");
    slide.name = QStringLiteral("Lecture");
    TFigureStyle preset = Preset("Greyscale"); // a preset's name is not a user style's

    TCXoptions o;
    o.SetGrFigureStyles(UserFigureStylesText({mine, slide, preset}) + QStringLiteral("\nnot a style\n"));
    TCXstore root;
    ASSERT_TRUE(o.Save(root, kOptionsKey));
    TCXoptions back;
    ASSERT_TRUE(back.Open(root, kOptionsKey));
    EXPECT_EQ(UserFigureStyles(back.GetGrFigureStyles()), (QList<TFigureStyle>{mine, slide}));
    EXPECT_EQ(FindFigureStyle(QStringLiteral("lecture"), back.GetGrFigureStyles()), slide);

    // Values out of range are not a style.
    for (const char* bad : {"name=x;dpi=20", "name=x;palette=rainbow", "width-mm=85", "name=x;line-width=0"})
        EXPECT_FALSE(FigureStyleFromText(QString::fromLatin1(bad))) << bad;
}

// Science notation: subscripts marked in the labels a style draws, drawn
// smaller and lower than the line, the plain text where text is not drawn.
TEST(ScienceLabels, SubscriptsMarkedDrawnAndPlainInData)
{
    struct Case {
        const char* plain;
        const char* marked;
    };
    const Case cases[] = {
        {"CO2, umol/mol", "CO_{2}, umol/mol"},
        {"Leaf carbon flux vs CO2", "Leaf carbon flux vs CO_{2}"},
        {"Pg,leaf", "P_{g,leaf}"},
        {"Pn,leaf", "P_{n,leaf}"},
        {"R,leaf", "R_{leaf}"},
        {"H2O and O2", "H_{2}O and O_{2}"},
        {"Leaf Pmx, umol / m2.s", "Leaf P_{mx}, umol / m2.s"},
        {"CO2x and ACO2", "CO2x and ACO2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScienceLabel(QString::fromLatin1(c.plain)), QString::fromLatin1(c.marked)) << c.plain;
    EXPECT_EQ(PlainLabel(QStringLiteral("Leaf carbon flux vs CO_{2}")), QStringLiteral("Leaf carbon flux vs CO2"));
    EXPECT_EQ(PlainLabel(QStringLiteral("P_{g,leaf} and m^{2}")), QStringLiteral("Pg,leaf and m2"));

    // Drawn: "CO_{2}" is as wide as "CO" and a smaller "2", narrower than
    // "CO2" would be and not showing the marks; the screen's look keeps
    // its texts.
    TFigure f = FourCurves();
    f.xLegend = QStringLiteral("CO2, umol/mol");
    TGraphData screen = FigureFileGraph(f, TCXoptions());
    ApplyFigureStyle(screen, Preset("Screen"));
    EXPECT_EQ(screen.XLegend, f.xLegend);
    TGraphData g = FigureFileGraph(f, TCXoptions());
    const QByteArray svg = StyledGraph(g, Preset("Journal, two columns (170 mm)"), TFigureFormat::Svg, {});
    EXPECT_EQ(g.XLegend, QStringLiteral("CO_{2}, umol/mol"));
    EXPECT_FALSE(svg.contains("_{"));
    EXPECT_TRUE(svg.contains(">CO<"));
    QImage img(200, 50, QImage::Format_RGB32);
    QPainter p(&img);
    TPainterCanvas c(p);
    TGraphFont font;
    font.Size = 12;
    c.SetFont(font);
    EXPECT_LT(c.TextWidth(QStringLiteral("CO_{2}")), c.TextWidth(QStringLiteral("CO2")));
    EXPECT_GT(c.TextWidth(QStringLiteral("CO_{2}")), c.TextWidth(QStringLiteral("CO")));
}
