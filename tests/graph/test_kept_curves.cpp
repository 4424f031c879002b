// Kept curves drawn with a page's own: each overlay in its palette colour
// and dash, named once in the key with a line sample, in every output.
#include "figures/FigureCsv.h"
#include "graph/FigureGraph.h"
#include "graph/FigureOutput.h"
#include "graph/FigureStyle.h"
#include "graph/KeptCurves.h"
#include "settings/CXoptions.h"
#include "ColourCount.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace cx;

namespace {

TFigure OneCurve()
{
    TFigure f;
    f.title = QStringLiteral("CO2 response");
    f.noPts = 10;
    TFigureCurve c;
    c.colour = 0x000000;
    for (int i = 0; i <= 10; ++i) {
        c.x.push_back(float(100 * i));
        c.y.push_back(float(i));
    }
    f.curves << c;
    return f;
}

TKeptOverlay Overlay(const char* name, float scale, int points)
{
    TKeptOverlay o;
    o.name = QString::fromLatin1(name);
    TKeptCurve c;
    for (int i = 0; i < points; ++i) {
        c.x.push_back(float(100 * i));
        c.y.push_back(scale * i);
    }
    o.curves.push_back(c);
    o.curves.push_back(c);
    return o;
}

} // namespace

TEST(KeptCurves, EachOverlayInItsPaletteEntryNamedOnce)
{
    TGraphData g = FigureFileGraph(OneCurve(), TCXoptions());
    AddKeptCurves(g, {Overlay("Wheat at 550 ppm", 1.5f, 11), Overlay("Wheat at 700 ppm", 2, 4)});
    ASSERT_EQ(g.NoCurves, 5);
    for (int k = 0; k < 2; ++k) {
        const TPaletteEntry e = PaletteEntry(TStylePalette::ColourBlindSafe, KeptPaletteIndex(k));
        for (int cn : {2 + 2 * k, 3 + 2 * k}) {
            EXPECT_EQ(g.LineColor[cn], e.colour);
            EXPECT_EQ(g.FLineType[cn], e.line);
        }
        EXPECT_TRUE(g.FIncludeInKey[2 + 2 * k]);
        EXPECT_FALSE(g.FIncludeInKey[3 + 2 * k]);
    }
    // Not the sets' own solid and dashed lines.
    EXPECT_NE(g.FLineType[2], TLineType::Solid);
    EXPECT_NE(g.FLineType[2], TLineType::Dashed);
    EXPECT_NE(g.FLineType[4], TLineType::Dashed);
    EXPECT_EQ(g.KeyText[1], QStringLiteral("Wheat at 550 ppm"));
    EXPECT_EQ(g.KeyText[3], QStringLiteral("Wheat at 700 ppm"));
    // The page showed no key: its own curve stays out of it.
    EXPECT_FALSE(g.FIncludeInKey[1]);
    EXPECT_TRUE(g.ShowKey && g.KeyLineSamples);
    // A shorter overlay repeats its last point up to the page's points.
    EXPECT_FLOAT_EQ(g.y[4][3], 6);
    EXPECT_FLOAT_EQ(g.y[4][10], 6);

    const QByteArray svg = GraphSvg(g, QSize(390, 340));
    EXPECT_TRUE(svg.contains(">Wheat at 550 ppm<"));
    QImage img;
    ASSERT_TRUE(img.loadFromData(GraphPng(g, QSize(390, 340), 192), "PNG"));
    EXPECT_GT(test::CountColour(img, g.LineColor[2]), 100);
    EXPECT_GT(test::CountColour(img, g.LineColor[4]), 50);
}

// In greyscale the kept curves keep their names; the page's curves are
// named with their sets.
TEST(KeptCurves, GreyscaleNamesTheSetsNotTheKeptCurves)
{
    TFigure f = OneCurve();
    f.curves[0].key = QStringLiteral("Gross");
    f.curves[0].inKey = true;
    f.showKey = true;
    TFigureCurve second = f.curves[0];
    second.set = 2;
    second.dashed = true;
    second.inKey = false;
    f.curves << second;
    TGraphData g = FigureFileGraph(f, TCXoptions());
    AddKeptCurves(g, {Overlay("Wheat at 550 ppm", 1.5f, 11)});
    ApplyFigureStyle(g, *FindFigureStyle(QStringLiteral("Greyscale")));
    EXPECT_EQ(g.KeyText.mid(0, 3), (QStringList{"Gross (Set 1)", "Gross (Set 2)", "Wheat at 550 ppm"}));
    EXPECT_EQ(GreyOf(g.LineColor[3]), g.LineColor[3]);
}

// The graph's data carry the kept curves beside the page's, headed by their
// names: a column each on the page's x values, an x column before each on
// others; a kept curve shorter than the page's ends its column early.
TEST(KeptCurves, DataCarryTheKeptCurvesUnderTheirNames)
{
    struct Case {
        const char* what;
        float xStep;
        QStringList header;
        const char* row3;
        const char* row10;
    };
    const Case cases[] = {
        {"on the page's x", 100, {"CO2 (ppm)", "Set 1 Rate (umol/m2.s)", "Wheat (umol/m2.s)"}, "300,3,4.5", "1000,10,"},
        {"on x of its own", 50, {"CO2 (ppm)", "Set 1 Rate (umol/m2.s)", "Wheat: CO2 (ppm)", "Wheat (umol/m2.s)"},
         "300,3,150,4.5", "1000,10,,"},
    };
    for (const Case& c : cases) {
        TFigure f = OneCurve();
        f.xLegend = QStringLiteral("CO2, ppm");
        f.yLegend = QStringLiteral("Rate, umol/m2.s");
        TGraphData g = FigureFileGraph(f, TCXoptions());
        TKeptOverlay o;
        o.name = QStringLiteral("Wheat");
        TKeptCurve k;
        for (int i = 0; i < 6; ++i) {
            k.x.push_back(c.xStep * float(i));
            k.y.push_back(1.5f * float(i));
        }
        o.curves.push_back(k);
        AddKeptCurves(g, {o});

        const TFigure data = GraphFigure(g, true, false);
        EXPECT_EQ(data.curves.size(), 1) << c.what;
        EXPECT_EQ(FigureCsvHeader(data, GraphKeptCurves(g)), c.header) << c.what;
        const QList<QByteArray> rows = FigureCsv(data, GraphKeptCurves(g)).split('\n');
        ASSERT_GE(rows.size(), 12) << c.what;
        EXPECT_EQ(rows[4], c.row3) << c.what;
        EXPECT_EQ(rows[11], c.row10) << c.what;
        EXPECT_TRUE(g.DataText().startsWith(QStringLiteral("x1\ty1\tx2\tWheat\r\n"))) << c.what;
    }
}
