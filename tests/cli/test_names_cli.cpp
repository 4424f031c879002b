// The command line names the sets as the companion beside the file names them.
#include "cli/FigureCommands.h"
#include "cli/FileCommands.h"
#include "cli/ShowFile.h"
#include "document/Companion.h"
#include "model/CXphys.h"
#include "settings/SimFile.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// A name with a comma, quotes and letters beyond ASCII.
const QString kName1 = QStringLiteral("Wheat, \"early\" \u00c6r\u00f8");

// Writes a temporary simulation file with two sets that differ in leaf area index. When named, it
// also writes a companion file beside it that gives names to both sets.
struct NamedSim {
    QTemporaryDir dir;
    std::string path;
    NamedSim(bool named)
    {
        path = dir.filePath(QStringLiteral("named.cxp")).toStdString();
        cx::TPcDay p1, p2;
        p2.SetLAI(1.5f);
        cx::WriteSimSets(QString::fromStdString(path), p1, p2);
        if (named) {
            cx::TCompanion c;
            c.setNames = {kName1, QStringLiteral("Maize")};
            // The companion's path comes from the simulation's path, which is how the command
            // finds it later.
            EXPECT_TRUE(cx::WriteCompanion(cx::CompanionPath(QString::fromStdString(path)), c));
        }
    }
};

TEST(CliSetNames, EvalShowAndDataNameTheSets)
{
    NamedSim sim(true);
    const std::string name1 = kName1.toStdString();
    std::ostringstream eval, json, show, data, err;
    // The text report puts the full name after "Set 1:", and a short name such as Maize is padded
    // to head its column.
    ASSERT_EQ(cli::EvalFile(sim.path, false, eval, err), 0) << err.str();
    EXPECT_NE(eval.str().find("Set 1: " + name1 + "\n"), std::string::npos) << eval.str();
    EXPECT_NE(eval.str().find("           Maize"), std::string::npos) << "a short name heads its column";
    ASSERT_EQ(cli::EvalFile(sim.path, true, json, err), 0);
    // The JSON keeps the name's letters beyond ASCII as they are and escapes only its quotes.
    EXPECT_NE(json.str().find("\"name\": \"Wheat, \\\"early\\\" \u00c6r\u00f8\""), std::string::npos) << json.str();
    ASSERT_EQ(cli::ShowSimFile(sim.path, false, show, err), 0);
    EXPECT_NE(show.str().find("Set 2: Maize\n"), std::string::npos);

    cli::FigureRequest r;
    r.file = sim.path;
    r.page = "leaf";
    r.output = "-";
    ASSERT_EQ(cli::FigureData(r, data, err), 0) << err.str();
    const std::string header = data.str().substr(0, data.str().find('\n'));
    // Quoted, with the quotes doubled, as CSV keeps a field with commas and quotes.
    EXPECT_NE(header.find("\"Wheat, \"\"early\"\" \u00c6r\u00f8 "), std::string::npos) << header;
    // Set 2 appears under its name "Maize" in the data header.
    EXPECT_NE(header.find("Maize "), std::string::npos) << header;
}

// Without a companion there is no "Set 1:" line, but "Set 1" still heads the set's column and "Set
// 2 " its data.
TEST(CliSetNames, UnnamedSetsKeepTheirNumbers)
{
    NamedSim sim(false);
    std::ostringstream eval, data, err;
    ASSERT_EQ(cli::EvalFile(sim.path, false, eval, err), 0);
    EXPECT_EQ(eval.str().find("Set 1:"), std::string::npos);
    EXPECT_NE(eval.str().find("Set 1"), std::string::npos);
    cli::FigureRequest r;
    r.file = sim.path;
    r.page = "leaf";
    r.output = "-";
    ASSERT_EQ(cli::FigureData(r, data, err), 0);
    EXPECT_NE(data.str().find("Set 2 "), std::string::npos);
}

#ifdef CHLORVEX_CLI_DRAWS
// The SVG is read as XML, so an unescaped quote or ampersand in a name would make the reader fail;
// the reader also decodes entities back into the plain name.
TEST(CliSetNames, PlottedSvgCarriesTheNamesEscaped)
{
    NamedSim sim(true);
    cli::FigureRequest r;
    r.file = sim.path;
    r.page = "leaf";
    r.output = sim.dir.filePath(QStringLiteral("leaf.svg")).toStdString();
    std::ostringstream out, err;
    ASSERT_EQ(cli::PlotFigure(r, out, err), 0) << err.str();
    std::ifstream f(r.output, std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    QString text;
    // All character data is joined together, so the name is found whichever text element holds it.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::Characters)
            text += xml.text();
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(text.contains(kName1)) << "the set legend names set 1";
    EXPECT_TRUE(text.contains(QStringLiteral("Maize")));
}
#endif

} // namespace
