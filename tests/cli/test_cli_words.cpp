// What a user reads on the command line: page descriptions in plain words,
// a unit on every data column, and the units of eval's JSON values.
#include "cli/Commands.h"
#include "cli/FigureCommands.h"
#include "cli/Report.h"
#include "figures/Figure.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string Example(const char* name)
{
    return QDir(QStringLiteral(CHLORVEX_EXAMPLES_DIR)).filePath(QString::fromLatin1(name)).toStdString();
}

// Both the text and the JSON listings of pages are checked for shorthand and for the long wording.
TEST(CliWords, PageDescriptionsAreWrittenOut)
{
    for (bool json : {false, true}) {
        std::ostringstream out;
        ASSERT_EQ(cli::ListPages(json, out), 0);
        const QString text = QString::fromStdString(out.str());
        // The \b word boundaries reject "phys" and "Inst" only as whole words, so longer words
        // that contain them still pass.
        for (const char* shorthand : {"\\bphys\\b", "\\bInst\\b", "as the graph keeps it", "last point's index"})
            EXPECT_FALSE(text.contains(QRegularExpression(QString::fromLatin1(shorthand))))
                << shorthand << (json ? " (json)" : "");
        for (const char* words : {"Leaf photosynthesis", "Gross photosynthesis", "Net photosynthesis",
                                  "Instantaneous canopy gross photosynthesis", "draw the title above the graph"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
    }
}

// Every page, at its defaults and with each value of each of its choices:
// every column of data's header ends in its unit, or is a date.
TEST(CliWords, EveryDataColumnHasAUnit)
{
    // A column passes when it ends in a space and one parenthesised group with no nested
    // parentheses, such as "Leaf area index (m2/m2)".
    const QRegularExpression withUnit(QStringLiteral("\\S \\([^()]+\\)$"));
    int pages = 0;
    for (const cx::TFigurePage& page : cx::FigurePages()) {
        // The first state is an empty option list, which gives the page at its defaults; each
        // later state sets one option to one value.
        std::vector<std::vector<std::string>> states{{}};
        // Options with two values, one of them "on", are skipped as switches. Any other option
        // with two or more values adds one state per value; for example, values {a, b} add
        // "name=a" and "name=b".
        for (const cx::TPageOption& o : page.info.options)
            if (o.values.size() > 2 || (o.values.size() == 2 && !o.values.contains(QStringLiteral("on"))))
                for (const QString& v : o.values)
                    states.push_back({(o.name + QLatin1Char('=') + v).toStdString()});
        for (const auto& options : states) {
            cli::FigureRequest r;
            // Model 1 pages use the crop example and all other pages use the energy example.
            r.file = Example(page.info.model == 1 ? "crop.cxp" : "canopy-energy.cxe");
            r.page = page.info.id.toStdString();
            r.options = options;
            r.output = "-";
            std::ostringstream out, err;
            ASSERT_EQ(cli::FigureData(r, out, err), 0) << r.page << " " << err.str();
            const std::string all = out.str();
            const QString header = QString::fromStdString(all.substr(0, all.find('\n')));
            // Quoted fields hold commas ("Set 1 Pg,leaf (µmol/m2.s)").
            const QStringList columns =
                header.split(QRegularExpression(QStringLiteral(",(?=(?:[^\"]*\"[^\"]*\")*[^\"]*$)")));
            for (QString c : columns) {
                c.remove(QLatin1Char('"'));
                EXPECT_TRUE(c == QLatin1String("Date") || withUnit.match(c).hasMatch())
                    << r.page << (options.empty() ? "" : " " + options[0]) << ": " << c.toStdString();
                // One unit, not the key's and the legend's both.
                EXPECT_FALSE(c.contains(QRegularExpression(QStringLiteral("\\s\\([^()]*\\) \\(")))) << c.toStdString();
            }
        }
        ++pages;
    }
    // At least 11 pages must have been checked, so an empty page list cannot pass the test without
    // checking anything.
    EXPECT_GT(pages, 10);

    // The quantities without a unit of their own.
    cli::FigureRequest r;
    r.file = Example("canopy-energy.cxe");
    r.page = "energy-cover";
    r.output = "-";
    std::ostringstream out, err;
    ASSERT_EQ(cli::FigureData(r, out, err), 0);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')),
              "Leaf area index (m2/m2),Set 1 Percent light interception (%),Set 2 Percent light interception (%)");
}

// eval --json keeps the model's names as keys and gives their units beside.
TEST(CliWords, EvalJsonGivesTheUnits)
{
    // The crop report and the energy report at their default parameters are each printed as JSON
    // and checked the same way.
    for (const cli::Report& report : {cli::EvalPhysDefaults(), cli::EvalEnergyDefaults(true)}) {
        SCOPED_TRACE(report.model);
        std::ostringstream out;
        cli::PrintReport(out, report, true);
        QJsonParseError e;
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(out.str()), &e).object();
        ASSERT_EQ(e.error, QJsonParseError::NoError) << out.str();
        const QJsonObject units = o[QStringLiteral("units")].toObject();
        const QJsonObject set1 = o[QStringLiteral("sets")].toArray()[0].toObject();
        // The "units" object has one entry per group of set 1, and each group lists units under
        // the same keys as its values.
        ASSERT_EQ(units.size(), qsizetype(report.sets[0].groups.size()));
        for (const cli::Group& g : report.sets[0].groups) {
            const QJsonObject values = set1[QString::fromStdString(g.name)].toObject();
            const QJsonObject gu = units[QString::fromStdString(g.name)].toObject();
            EXPECT_EQ(gu.keys(), values.keys()) << g.name;
            for (const cli::Value& v : g.values)
                EXPECT_EQ(gu[QString::fromStdString(v.key)].toString().toStdString(), v.unit.empty() ? "-" : v.unit);
        }
    }
    std::ostringstream out;
    cli::PrintReport(out, cli::EvalPhysDefaults(), true);
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).object();
    EXPECT_EQ(o[QStringLiteral("units")][QStringLiteral("leaf")][QStringLiteral("Get_Pmx")].toString(),
              QStringLiteral("umol CO2/m2 leaf.s"));
}

} // namespace
