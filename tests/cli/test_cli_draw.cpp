// chlorvex-cli draws a computed figure without a display or widgets.
#ifdef CHLORVEX_CLI_DRAWS

#include "cli/FigureDrawing.h"

#include <QImage>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

// One curve with y = x² at x 0..10; noPts is 10 while the loop adds 11 points, since the point
// count here is one less than the number of points.
cx::TFigure Line()
{
    cx::TFigure f;
    f.title = QStringLiteral("Daily carbon");
    f.noPts = 10;
    cx::TFigureCurve c;
    c.colour = 0x0000FF;
    c.key = QStringLiteral("Net");
    for (int i = 0; i <= 10; ++i) {
        c.x.push_back(float(i));
        c.y.push_back(float(i * i));
    }
    f.curves << c;
    return f;
}

TEST(CliDraw, FormatNames)
{
    EXPECT_EQ(cli::FigureFormat("svg"), cx::TFigureFormat::Svg);
    EXPECT_EQ(cli::FigureFormat("png"), cx::TFigureFormat::Png);
    EXPECT_EQ(cli::FigureFormat("pdf"), cx::TFigureFormat::Pdf);
    // Format names are matched case-sensitively, and any name not known gives an empty optional.
    EXPECT_FALSE(cli::FigureFormat("SVG").has_value());
    EXPECT_FALSE(cli::FigureFormat("jpeg").has_value());
}

TEST(CliDraw, AFigureToSvgPngAndPdfOnTheOffscreenPlatform)
{
    // The SVG keeps the logical size as its default size, while the PNG is scaled by dpi / 96: 192
    // dpi doubles 390x340 to 780x680. The PDF is checked only by its header.
    const QByteArray svg = cli::DrawFigureBytes(Line(), {cx::TFigureFormat::Svg, QSize(390, 340), 96});
    EXPECT_EQ(QSvgRenderer(svg).defaultSize(), QSize(390, 340));
    QImage png;
    ASSERT_TRUE(png.loadFromData(cli::DrawFigureBytes(Line(), {cx::TFigureFormat::Png, QSize(390, 340), 192}), "PNG"));
    EXPECT_EQ(png.size(), QSize(780, 680));
    EXPECT_TRUE(cli::DrawFigureBytes(Line(), {cx::TFigureFormat::Pdf, QSize(390, 340), 96}).startsWith("%PDF-"));
}

} // namespace

#endif
