// chlorvex-cli plot refuses a PNG beyond the bound on pixels before drawing
// anything, whatever each side's range allows.
#ifdef CHLORVEX_CLI_DRAWS

#include "cli/FigureCommands.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(CliPictureSize, APngBeyondOneHundredMegapixelsIsRefusedWithItsSize)
{
    QTemporaryDir dir;
    const QString sim = dir.filePath(QStringLiteral("crop.cxp"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CHLORVEX_EXAMPLES_DIR "/crop.cxp"), sim));
    // A picture request and its outcome: exit code and text the error must contain; an empty text
    // matches anything.
    struct Case {
        const char* out;
        int width, height, dpi;
        int code;
        const char* says;
    };
    // Sides scale by dpi / 96. 10000 at 600 dpi gives 62500 per side, and 10000 × 1700 gives 62500
    // × 10625, about 664 megapixels, both over the bound. 400 × 300 at 192 dpi gives 800 × 600.
    for (const Case& k : {Case{"big.png", 10000, 10000, 600, 2, "62500 × 62500 pixels"},
                          Case{"wide.png", 10000, 1700, 600, 2, "100 megapixels"},
                          Case{"small.png", 400, 300, 192, 0, ""},
                          // Vectors have no pixels to bound.
                          Case{"big.svg", 10000, 10000, 0, 0, ""}})
    {
        SCOPED_TRACE(k.out);
        cli::FigureRequest r;
        r.file = sim.toStdString();
        r.page = "leaf";
        r.output = dir.filePath(QString::fromLatin1(k.out)).toStdString();
        r.width = k.width;
        r.height = k.height;
        // A dpi of 0 in the case leaves the request's dpi unset.
        if (k.dpi)
            r.dpi = k.dpi;
        std::ostringstream out, err;
        EXPECT_EQ(cli::PlotFigure(r, out, err), k.code) << err.str();
        EXPECT_NE(err.str().find(k.says), std::string::npos) << err.str();
        // The file exists exactly when the command succeeds, so a refused PNG leaves nothing on
        // disk.
        EXPECT_EQ(QFile::exists(QString::fromStdString(r.output)), k.code == 0);
    }
    QImage small(dir.filePath(QStringLiteral("small.png")));
    EXPECT_EQ(small.size(), QSize(800, 600));
}

} // namespace

#endif
