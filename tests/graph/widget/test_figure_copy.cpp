// The control's clipboard copy of a figure and the figure drawn without a
// window are one drawing: the same SVG for the same data and options.
#include "settings/CXoptions.h"
#include "graph/FigureOutput.h"
#include "graph/widget/KVGraph2.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

using namespace cx;

namespace {

TGraphFont Sized(TGraphFont f, int size)
{
    f.Size = size;
    return f;
}

TFigure Figure()
{
    TFigure f;
    f.title = QStringLiteral("Canopy temperature");
    f.xLegend = QStringLiteral("Hour");
    f.yLegend = QStringLiteral("T, C");
    f.noPts = 24;
    f.showKey = true;
    f.yZeroOrigin = false;
    for (int set = 1; set <= 2; ++set) {
        TFigureCurve c;
        c.set = set;
        c.dashed = set == 2;
        c.inKey = set == 1;
        c.colour = set == 1 ? 0x008000 : 0x800080;
        c.key = QStringLiteral("Leaf");
        for (int h = 0; h <= 24; ++h) {
            c.x.push_back(float(h));
            c.y.push_back(float(20 + 6 * set * std::sin((h - 6) * 3.14159265 / 12)));
        }
        f.curves << c;
    }
    return f;
}

// The window's way: the page's graph takes the screen options (target 1)
// and shows the figure; its copy takes the clipboard's fonts, size factors
// and line width (target 2) and renders the clipboard picture.
TKVGraph2::TClipboardPicture WindowCopy(const TFigure& f, const TCXoptions& o, QSize screen)
{
    TKVGraph2 g;
    g.resize(screen);
    g.SetLineWidth(o.GetGrLineWd(1));
    g.SetTitleFont(Sized(g.TitleFont, o.GetGrTitleFontSize(1)));
    g.SetXLegendFont(Sized(g.XLegendFont, o.GetGrLegendFontSize(1)));
    g.SetYLegendFont(Sized(g.YLegendFont, o.GetGrLegendFontSize(1)));
    g.SetNumberFont(Sized(g.NumberFont, o.GetGrNumberFontSize(1)));
    g.SetKeyFont(Sized(g.KeyFont, o.GetGrKeyFontSize(1)));
    g.AxesAtEdges = o.GetGrAxesAtEdges();
    g.ShowFigure(f);

    TKVGraph2 copy;
    copy.Copy(g);
    copy.SetTitleFont(Sized(copy.TitleFont, o.GetGrTitleFontSize(2)));
    copy.SetXLegendFont(Sized(copy.XLegendFont, o.GetGrLegendFontSize(2)));
    copy.SetYLegendFont(Sized(copy.YLegendFont, o.GetGrLegendFontSize(2)));
    copy.SetNumberFont(Sized(copy.NumberFont, o.GetGrNumberFontSize(2)));
    copy.SetKeyFont(Sized(copy.KeyFont, o.GetGrKeyFontSize(2)));
    copy.resize(int(std::lround(screen.width() * double(o.GetGrWidthSf(2)))),
                int(std::lround(screen.height() * double(o.GetGrHeightSf(2)))));
    copy.SetLineWidth(o.GetGrLineWd(2));
    // Files carry the set legend the options ask for.
    copy.ShowSetLegend = o.GetGrSetLegend();
    return copy.RenderClipboardPicture(1.0);
}

TEST(FigureCopy, WindowlessSvgEqualsTheControlsClipboardSvg)
{
    TCXoptions defaults, changed;
    changed.SetGrTitleFontSize(2, 15);
    changed.SetGrNumberFontSize(2, 12);
    changed.SetGrKeyFontSize(2, 7);
    changed.SetGrLineWd(2, 4);
    changed.SetGrWidthSf(2, 1.25f);
    changed.SetGrHeightSf(2, 0.8f);
    changed.SetGrAxesAtEdges(true);
    changed.SetGrSetLegend(false);
    for (const TCXoptions* o : {&defaults, &changed}) {
        const auto window = WindowCopy(Figure(), *o, QSize(390, 340));
        const QByteArray svg = DrawFigure(Figure(), *o, {TFigureFormat::Svg, QSize(390, 340), 96});
        EXPECT_EQ(svg, window.Svg);

        // The PNG at the screen's resolution holds the same pixels.
        QImage a, b;
        ASSERT_TRUE(a.loadFromData(DrawFigure(Figure(), *o, {TFigureFormat::Png, QSize(390, 340), 96}), "PNG"));
        ASSERT_TRUE(b.loadFromData(window.Png, "PNG"));
        EXPECT_EQ(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32));
    }
}

} // namespace
