// chlorvex-cli plot draws the measured points kept beside the simulation;
// a damaged companion is a warning and the curves are drawn alone.
#ifdef CHLORVEX_CLI_DRAWS

#include "cli/FigureCommands.h"
#include "document/Companion.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

namespace {

// Draws set 1's gross rate against PPF on the leaf page to an SVG and returns the file's bytes, or
// empty bytes if it cannot be read. The command's standard error is handed back when asked for;
// any nonzero exit fails the test.
QByteArray Plot(const QString& sim, const QString& svg, std::string* errText = nullptr)
{
    cli::FigureRequest r;
    r.file = sim.toStdString();
    r.page = "leaf";
    r.options = {"x=ppf", "gross=on", "net=off"};
    r.sets = "1";
    r.output = svg.toStdString();
    std::ostringstream out, err;
    EXPECT_EQ(cli::PlotFigure(r, out, err), 0) << err.str();
    if (errText)
        *errText = err.str();
    QFile f(svg);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CliPlotMeasured, ThePointsOfTheCompanionAreDrawn)
{
    QTemporaryDir dir;
    const QString sim = dir.filePath(QStringLiteral("crop.cxp"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CHLORVEX_EXAMPLES_DIR "/crop.cxp"), sim));
    // No companion exists yet, so this is the bare drawing that the others are compared with.
    const QByteArray plain = Plot(sim, dir.filePath(QStringLiteral("plain.svg")));
    ASSERT_FALSE(plain.isEmpty());

    cx::TCompanion c;
    cx::TMeasurementSeries s;
    // Page, x options and variable all match the plot's options, which is what lets these points
    // be drawn.
    s.page = QStringLiteral("leaf");
    s.xOptions = QStringLiteral("x=ppf");
    s.variable = QStringLiteral("gross");
    s.points = {{200, 8, std::nullopt}, {800, 0, std::nullopt}, {1500, 19, std::nullopt}};
    c.measurements.push_back(s);
    ASSERT_TRUE(cx::WriteCompanion(cx::CompanionPath(sim), c));
    const QByteArray measured = Plot(sim, dir.filePath(QStringLiteral("measured.svg")));
    // Only a byte difference is checked, not where the points land.
    EXPECT_NE(measured, plain);
    // Points of another x quantity are not drawn.
    c.measurements[0].xOptions = QStringLiteral("x=co2");
    ASSERT_TRUE(cx::WriteCompanion(cx::CompanionPath(sim), c));
    // Byte-equal to the bare drawing, so the same options must give the same SVG twice.
    EXPECT_EQ(Plot(sim, dir.filePath(QStringLiteral("other.svg"))), plain);

    // Overwrites the companion with text that is not JSON.
    QFile damaged(cx::CompanionPath(sim));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{ not json");
    damaged.close();
    std::string err;
    // Plot still requires exit 0. The drawing equals the bare one, and the warning names the
    // companion file.
    EXPECT_EQ(Plot(sim, dir.filePath(QStringLiteral("damaged.svg")), &err), plain);
    EXPECT_NE(err.find("crop.cxp.cxm"), std::string::npos) << err;
}

} // namespace

#endif
