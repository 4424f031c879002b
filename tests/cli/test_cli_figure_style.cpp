// chlorvex-cli plot with a figure style, a size in millimetres and log axes,
// as a user making a journal figure would ask for them.
#ifdef CHLORVEX_CLI_DRAWS

#include "CliProgram.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using cli_test::RunCli;

// The example simulation comes from the directory the build passes in.
const QString kCrop = QStringLiteral(CHLORVEX_EXAMPLES_DIR "/crop.cxp");

TEST(CliFigureStyle, JournalColumnAndMillimetres)
{
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        QSize pixels;
    };
    // Millimetres become pixels at the given dpi, rounded to nearest: 85 mm at 600 dpi is
    // 85/25.4*600 = 2007.9, so 2008, and 60 mm is 1417.3, so 1417; at 300 dpi the same size gives
    // 1004x709. The journal style must match the explicit 85x60 mm at 600 dpi.
    const Case cases[] = {
        {{"--style", "Journal, one column (85 mm)"}, {2008, 1417}},
        {{"--width-mm", "85", "--height-mm", "60", "--dpi", "600"}, {2008, 1417}},
        {{"--style", "Slide 16:9"}, {1920, 1080}},
        {{"--style", "Greyscale", "--dpi", "300"}, {1004, 709}},
        {{"--style", "Screen", "--width", "400", "--height", "300"}, {400, 300}},
    };
    for (const Case& c : cases) {
        // Every case writes the same file, which QImage reloads after each run.
        const QString out = dir.filePath(QStringLiteral("f.png"));
        const auto r = RunCli(QStringList{"plot", kCrop, "--page", "leaf", "-o", out} + c.args);
        ASSERT_EQ(r.code, 0) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(QImage(out).size(), c.pixels) << c.args.join(' ').toStdString();
    }
}

TEST(CliFigureStyle, RefusalsSayWhy)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("f.png"));
    struct Case {
        QStringList args;
        const char* message;
    };
    // Each refusal must exit 2 with its reason: an unknown style lists the valid ones, millimetre
    // sizes come in pairs within 10 to 1000, a millimetre size excludes a pixel size, and a log
    // axis needs all its values above 0.
    const Case cases[] = {
        {{"--style", "Poster"}, "Unknown style \"Poster\". Valid styles: \"Screen\""},
        {{"--width-mm", "85"}, "--width-mm and --height-mm are given together"},
        {{"--width-mm", "5", "--height-mm", "60"}, "--width-mm takes 10 to 1000 millimetres"},
        {{"--width-mm", "85", "--height-mm", "60", "--width", "300"}, "not both"},
        // Leaf photosynthesis starts at PPF 0: no log x axis.
        {{"--log-x"}, "Page leaf: A logarithmic x axis needs values above 0; the x values reach 0"},
    };
    for (const Case& c : cases) {
        const auto r = RunCli(QStringList{"plot", kCrop, "--page", "leaf", "-o", out} + c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // Log axes are plot options, so data refuses them; "-" as output means standard output.
    const auto data = RunCli({"data", kCrop, "--page", "leaf", "--log-y", "-o", "-"});
    EXPECT_EQ(data.code, 2);
    EXPECT_TRUE(data.err.contains("apply to plot only"));
    // The CO2 function is above 0 on both axes.
    EXPECT_EQ(RunCli({"plot", kCrop, "--page", "leaf-co2-function", "--log-x", "--log-y", "-o", out}).code, 0);
    EXPECT_FALSE(QImage(out).isNull());
}

} // namespace

#endif
