// chlorvex-cli plot draws the curves kept for comparison in the companion
// beside the simulation, as they were kept whatever the sets are now.
#ifdef CHLORVEX_CLI_DRAWS

#include "CliProgram.h"
#include "document/Companion.h"
#include "graph/FigureStyle.h"
#include "graph/KeptCurves.h"
#include "model/CXphys.h"
#include "settings/SimFile.h"
#include "../graph/ColourCount.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using cli_test::RunCli;

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CliOverlays, KeptCurvesDrawnAsKept)
{
    QTemporaryDir dir;
    const QString sim = dir.filePath(QStringLiteral("wheat.cxp"));
    cx::TPcDay s1, s2;
    cx::WriteSimSets(sim, s1, s2);
    // A canopy response kept at some earlier state of the sets, and one of
    // another page, which this page does not draw.
    cx::TCompanion c;
    cx::TOverlay o;
    o.page = QStringLiteral("canopy");
    o.name = QStringLiteral("Wheat at 550 ppm");
    cx::TKeptCurvePoints k;
    for (int i = 0; i <= 50; ++i) {
        k.x.push_back(40.0 * i);
        k.y.push_back(1.0 * i);
    }
    o.curves.push_back(k);
    c.overlays.push_back(o);
    o.page = QStringLiteral("leaf");
    o.name = QStringLiteral("Another page");
    c.overlays.push_back(o);
    QFile f(cx::CompanionPath(sim));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cx::CompanionToJson(c));
    f.close();

    const cx::TColor colour =
        cx::PaletteEntry(cx::TStylePalette::ColourBlindSafe, cx::KeptPaletteIndex(0)).colour;
    auto draw = [&](const char* name) {
        const QString svg = dir.filePath(QString::fromLatin1(name) + ".svg");
        const QString png = dir.filePath(QString::fromLatin1(name) + ".png");
        const auto a = RunCli({"plot", sim, "--page", "canopy", "-o", svg});
        const auto b = RunCli({"plot", sim, "--page", "canopy", "-o", png, "--dpi", "192"});
        EXPECT_EQ(a.code, 0) << a.err.toStdString();
        EXPECT_EQ(b.code, 0) << b.err.toStdString();
        return std::pair{ReadAll(svg), cx::test::CountColour(QImage(png), colour)};
    };
    // Its data beside the page's curves, headed by its name, in both forms.
    const auto csv = RunCli({"data", sim, "--page", "canopy", "-o", "-"});
    const auto tsv = RunCli({"data", sim, "--page", "canopy", "--format", "tsv", "-o", "-"});
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    const QList<QByteArray> rows = csv.out.split('\n');
    EXPECT_TRUE(rows[0].contains(",Wheat at 550 ppm")) << rows[0].toStdString();
    EXPECT_FALSE(csv.out.contains("Another page"));
    EXPECT_TRUE(rows[2].endsWith(",1")) << rows[2].toStdString();
    EXPECT_TRUE(tsv.out.startsWith("x1\t")) << tsv.err.toStdString();
    EXPECT_TRUE(tsv.out.left(tsv.out.indexOf('\r')).endsWith("\tWheat at 550 ppm"));

    const auto [svg, pixels] = draw("before");
    EXPECT_TRUE(svg.contains(">Wheat at 550 ppm<"));
    EXPECT_FALSE(svg.contains("Another page"));
    EXPECT_GT(pixels, 200);

    // The sets change; the kept curve is drawn where it was.
    s1.SetLAI(4);
    s2.SetLAI(6);
    cx::WriteSimSets(sim, s1, s2);
    const auto [svg2, pixels2] = draw("after");
    EXPECT_TRUE(svg2.contains(">Wheat at 550 ppm<"));
    EXPECT_NEAR(pixels2, pixels, pixels / 10);
}

} // namespace

#endif
