// chlorvex-cli with several simulations on one figure (every set of every
// file, a palette colour for each file, labelled), and every page of a file
// at once into a folder.
#ifdef CHLORVEX_CLI_DRAWS

#include "CliProgram.h"
#include "graph/FigureStyle.h"
#include "graph/PainterCanvas.h"
#include "model/CXphys.h"
#include "settings/SimFile.h"
#include "../graph/ColourCount.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using cli_test::RunCli;

// Three cultivars whose canopies differ in leaf area: six different
// canopy curves over the two sets of three files.
struct Cultivars {
    QTemporaryDir dir;
    QStringList files;
    Cultivars()
    {
        const char* names[3] = {"wheat.cxp", "barley.cxp", "maize.cxp"};
        for (int i = 0; i < 3; ++i) {
            cx::TPcDay s1, s2;
            s1.SetLAI(float(0.5 + 2 * i));
            s2.SetLAI(float(1.5 + 2 * i));
            files << dir.filePath(QString::fromLatin1(names[i]));
            cx::WriteSimSets(files.back(), s1, s2);
        }
    }
};

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CliSeveralFiles, SixCurvesForATwoSetPageLabelledInThePalette)
{
    Cultivars c;
    const QStringList common{"--page", "canopy", "--label", "wheat=Wheat", "--label", "maize.cxp=Maize at 550"};
    // The data: a column for each set of each file, named by its label.
    const auto data = RunCli(QStringList{"data"} + c.files + common + QStringList{"-o", "-"});
    ASSERT_EQ(data.code, 0) << data.err.toStdString();
    const QByteArray header = data.out.left(data.out.indexOf('\n'));
    for (const char* column : {"Set 1 Wheat", "Set 2 Wheat", "Set 1 barley", "Set 2 barley", "Set 1 Maize at 550",
                               "Set 2 Maize at 550"})
        EXPECT_TRUE(header.contains(column)) << column << " in " << header.toStdString();
    EXPECT_EQ(header.count(','), 6);

    // The picture: the key names the files, each file in its palette colour.
    const QString svg = c.dir.filePath(QStringLiteral("three.svg"));
    ASSERT_EQ(RunCli(QStringList{"plot"} + c.files + common + QStringList{"-o", svg}).code, 0);
    const QByteArray text = ReadAll(svg);
    for (const char* label : {">Wheat<", ">barley<", ">Maize at 550<"})
        EXPECT_TRUE(text.contains(label)) << label;
    const QString png = c.dir.filePath(QStringLiteral("three.png"));
    ASSERT_EQ(RunCli(QStringList{"plot"} + c.files + common + QStringList{"-o", png, "--dpi", "192"}).code, 0);
    const QImage img(png);
    for (int k = 0; k < 3; ++k)
        EXPECT_GT(cx::test::CountColour(img, cx::PaletteEntry(cx::TStylePalette::ColourBlindSafe, k).colour), 200)
            << k;

    const auto unknown = RunCli(QStringList{"plot"} + c.files + QStringList{"--page", "canopy", "--label", "rye=Rye", "-o", png});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains("--label rye=Rye: no file rye among the files plotted")) << unknown.err.toStdString();
}

TEST(CliAllPages, EveryPageAndItsDataNamedByIdentifier)
{
    Cultivars c;
    const QString folder = c.dir.filePath(QStringLiteral("figures/wheat"));
    const auto r = RunCli({"plot", c.files[0], "--all", "-o", folder, "--format", "pdf", "--style", "Greyscale"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList ids{"light-interception", "leaf", "leaf-co2-function", "leaf-pm", "leaf-pe",
                          "canopy", "daily-carbon", "protein-profile", "optimal-profile"};
    QStringList want;
    for (const QString& id : ids)
        want << id + QStringLiteral(".csv") << id + QStringLiteral(".pdf");
    want.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), want);
    for (const QString& id : ids) {
        EXPECT_TRUE(ReadAll(QDir(folder).filePath(id + ".pdf")).startsWith("%PDF")) << id.toStdString();
        EXPECT_GT(ReadAll(QDir(folder).filePath(id + ".csv")).count('\n'), 10) << id.toStdString();
    }
    EXPECT_TRUE(r.out.contains("Wrote 9 pages"));

    const auto misuse = RunCli({"plot", c.files[0], "--all", "--page", "leaf", "-o", folder});
    EXPECT_EQ(misuse.code, 2);
    EXPECT_TRUE(misuse.err.contains("no --page"));
}

} // namespace

#endif
