// chlorvex-cli season: the season over the example weather with one
// simulation of each model gives the season library's totals for the files'
// sets; tables, lines and options that cannot be used are refused, naming
// what is wrong.
#include "CliProgram.h"

#include "cli/FileCommands.h"
#include "cli/Report.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "season/Season.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

namespace {

// Builds the path of an example file under the directory given by the CHLORVEX_EXAMPLES_DIR macro,
// so the tests run on the files shipped with the program, wherever the build puts them.
QString Example(const char* name)
{
    return QDir(QStringLiteral(CHLORVEX_EXAMPLES_DIR)).filePath(QString::fromLatin1(name));
}

// Runs the command once on both example files and then runs the season library directly on the
// same sets and weather. Every total the command printed must equal the library's total after the
// same formatting.
TEST(CliSeason, BothModelsGiveTheLibrarysSeasonForTheFilesSets)
{
    const cli_test::CliRun r = cli_test::RunCli({"season", Example("crop.cxp"), Example("canopy-energy.cxe"), "--weather",
                                                 Example("weather-synthetic.csv"), "--sets", "1,2", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject doc = QJsonDocument::fromJson(r.out).object();
    // No --lat is passed, and the direct runs below set no latitude either, so both sides work at
    // the same latitude.
    EXPECT_EQ(doc.value("latitude").toDouble(), 48);
    const QJsonArray sets = doc.value("sets").toArray();
    ASSERT_EQ(sets.size(), 2);

    cx::TPcDay p1, p2;
    cx::TCX_Energy e1, e2;
    std::ostringstream err;
    // Each file holds two parameter sets, and ReadFileSets fills both; the same err stream serves
    // both reads because only a failure writes to it.
    ASSERT_TRUE(cli::ReadFileSets(Example("crop.cxp").toStdString(), p1, p2, err));
    ASSERT_TRUE(cli::ReadFileSets(Example("canopy-energy.cxe").toStdString(), e1, e2, err));
    const cx::season::TWeather w = cx::season::ReadWeatherFile(Example("weather-synthetic.csv").toStdString());
    // Index k pairs the k-th crop set with the k-th energy set, as --sets 1,2 asks the command to
    // do.
    const cx::TPcDay* phys[] = {&p1, &p2};
    const cx::TCX_Energy* energy[] = {&e1, &e2};
    for (int k = 0; k < 2; ++k) {
        cx::season::TSeasonInputs in;
        in.phys = phys[k];
        in.energy = energy[k];
        // RunSeason returns the season totals and one entry per weather day; s.days is indexed in
        // the same order as the JSON "days" array.
        const cx::season::TSeason s = cx::season::RunSeason(in, w);
        const QJsonObject set = sets[k].toObject();
        EXPECT_EQ(set.value("set").toInt(), k + 1);
        const QJsonObject t = set.value("totals").toObject();
        // The example weather covers 2025, which is not a leap year. Index 200 is 20 July: January
        // to June hold 31+28+31+30+31+30 = 181 days, so 1 July is index 181 and 20 July is 181+19
        // = 200.
        EXPECT_EQ(t.value("days").toInt(), 365);
        // Printed with 9 significant digits, as every report prints.
        const QString number = QString::fromStdString(cli::FormatNumber(s.totals.wue));
        // The library's double goes through FormatNumber and is parsed back, so the exact
        // comparison tests the digits the report printed and not the full double.
        EXPECT_EQ(t.value("wue").toDouble(), number.toDouble());
        EXPECT_EQ(t.value("dW").toDouble(), QString::fromStdString(cli::FormatNumber(s.totals.dW)).toDouble());
        EXPECT_EQ(t.value("E").toDouble(), QString::fromStdString(cli::FormatNumber(s.totals.E)).toDouble());
        const QJsonArray days = set.value("days").toArray();
        ASSERT_EQ(days.size(), 365);
        const QJsonObject d = days[200].toObject();
        EXPECT_EQ(d.value("date").toString(), "2025-07-20");
        // Daily values are 32-bit floats. Casting the JSON double back to float matches exactly
        // because 9 significant digits are enough to recover any float.
        EXPECT_EQ(float(d.value("dW").toDouble()), s.days[200].dW);
        EXPECT_EQ(float(d.value("Tc_day").toDouble()), s.days[200].TcDay);
    }
}

// Without --sets only set 1 is run, so the CSV is one header line plus 365 day rows, 366 lines in
// all.
TEST(CliSeason, OneModelAsCsvLeavesTheOthersColumnsEmpty)
{
    const cli_test::CliRun r = cli_test::RunCli(
        {"season", Example("crop.cxp"), "--weather", Example("weather-synthetic.csv"), "--lat", "-35", "--csv"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // trimmed drops the final newline so that split does not add an empty last element to the
    // count.
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 366);
    EXPECT_EQ(lines[0], "set,date,day_length_h,ppf,tday,tnight,dW,Pg,Rm,E,Tc_day,Tc_night");
    EXPECT_TRUE(lines[1].startsWith("1,2025-01-01,")) << lines[1].toStdString();
    // With only the crop model given, the three energy columns at the end (E, Tc_day, Tc_night)
    // stay empty, which leaves three trailing commas.
    EXPECT_TRUE(lines[1].endsWith(",,,")) << lines[1].toStdString();
    // At 35 south January days are long.
    EXPECT_GT(lines[1].split(',')[2].toDouble(), 13.5);
    // The table prints the totals only.
    const cli_test::CliRun table = cli_test::RunCli({"season", Example("canopy-energy.cxe"), "--weather",
                                                     Example("weather-synthetic.csv")});
    ASSERT_EQ(table.code, 0) << table.err.toStdString();
    // With neither --json nor --csv the command prints a table. This run has only the energy file,
    // so E_mm appears and the crop model's dW column does not.
    EXPECT_TRUE(table.out.contains("  E_mm")) << table.out.toStdString();
    EXPECT_FALSE(table.out.contains("  dW"));
}

TEST(CliSeason, RefusesWhatCannotBeUsed)
{
    // The temporary directory and bad.csv are removed when dir goes out of scope, at the end of
    // the test.
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.csv");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("date,radiation_MJ,tmax,tmin,rh_percent,wind_m_s\n2026-05-01,20,25,12,60,2\n2026-05-02,20,25,12,130,2\n");
    f.close();
    const QString weather = Example("weather-synthetic.csv");
    // Every case must exit with code 2, and its message only has to appear somewhere in stderr, so
    // the program may add text around it.
    struct Case {
        QStringList args;
        int code;
        const char* message;
    } cases[] = {
        {{"season", Example("crop.cxp"), "--weather", bad, "--lat", "40"}, 2,
         "bad.csv line 3 (2026-05-02): rh_percent is 130; relative humidity is 0 to 100 %"},
        {{"season", Example("crop.cxp"), Example("crop.cxp"), "--weather", weather}, 2,
         "season takes at most one simulation of each model"},
        {{"season", Example("crop.cxp")}, 2, "season needs --weather W.csv"},
        {{"season", Example("crop.cxp"), "--weather", weather, "--lat", "95"}, 2, "--lat takes degrees from -90 to 90"},
        {{"season", Example("crop.cxp"), "--weather", dir.filePath("none.csv")}, 2, "Can't read the weather file"},
        {{"season", Example("crop.cxp"), "--weather", weather, "--page", "leaf"}, 2, "season takes --weather"},
        {{"eval", Example("crop.cxp"), "--weather", weather}, 2, "--weather, --lat and --optimum apply to season only"},
    };
    // Each case runs the whole program separately, so one refusal cannot change the state seen by
    // the next case.
    for (const Case& c : cases) {
        const cli_test::CliRun r = cli_test::RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
}

} // namespace
