// Kept curves drawn with a page's own: each overlay in its palette colour
// and dash, named once in the key with a line sample, in every output.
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
