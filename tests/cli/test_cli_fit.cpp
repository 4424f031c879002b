// chlorvex-cli fit on the teaching examples: the true parameters inside the
// reported intervals, -o writing exactly the reported estimates, and bad
// input refused with the valid names.
#include "cli/FitCommand.h"
#include "measure/MeasurePages.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/SimFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

std::string Example(const char* name)
{
    return QDir(QStringLiteral(CHLORVEX_EXAMPLES_DIR)).filePath(QString::fromLatin1(name)).toStdString();
}

struct ExampleFit {
    const char* sim;
    const char* page;
    std::vector<std::string> options;
    const char* data;
    const char* x;
    const char* y;
    const char* params;
    std::vector<double> truth; // as the file's header says
};

const ExampleFit kExamples[] = {
    {"crop.cxp", "leaf", {"x=ppf"}, "leaf-light-response.csv", "PPF", "A_gross", "Pm_ref,al_amb_15,th", {32, 42, 0.82}},
    {"crop.cxp", "canopy", {}, "canopy-light-response.csv", "PPF", "Pc_gross", "Pm_ref,k", {25, 0.6}},
    {"crop.cxp", "daily-carbon", {}, "daily-growth.csv", "PPF", "dW", "Pm_ref,mu_ref", {30, 2.5}},
    {"canopy-energy.cxe", "energy-inst", {"plot=temperature", "x=temperature"}, "canopy-temperature.csv", "T_air",
     "T_canopy", "glv,ga_ref", {0.4, 2.5}},
};

cli::FitCommandRequest Request(const ExampleFit& e)
{
    cli::FitCommandRequest r;
    r.file = Example(e.sim);
    r.page = e.page;
    r.options = e.options;
    r.data = Example(e.data);
    r.x = e.x;
    r.y = e.y;
    r.sd = "sd";
    r.set = "1";
    r.params = e.params;
    r.json = true;
    // Whether a fit reports its progress depends on the machine's speed (a
    // loaded or sanitized build is slower): never here, so that err holds
    // only what the input deserves; the progress test sets its own limit.
    r.progressAfter = 1e9;
    return r;
}

TEST(CliFit, ExamplesGiveIntervalsHoldingTheTrueValues)
{
    for (const ExampleFit& e : kExamples) {
        SCOPED_TRACE(e.data);
        std::ostringstream out, err;
        ASSERT_EQ(cli::FitCommand(Request(e), out, err), 0) << err.str();
        EXPECT_EQ(err.str(), "");
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).object();
        EXPECT_TRUE(o[QStringLiteral("converged")].toBool());
        EXPECT_TRUE(o[QStringLiteral("weighted")].toBool());
        const QJsonArray ps = o[QStringLiteral("parameters")].toArray();
        ASSERT_EQ(ps.size(), qsizetype(e.truth.size()));
        for (qsizetype j = 0; j < ps.size(); ++j) {
            const QJsonArray ci = ps[j].toObject()[QStringLiteral("ci95")].toArray();
            EXPECT_LE(ci[0].toDouble(), e.truth[std::size_t(j)]) << ps[j].toObject()[QStringLiteral("name")].toString().toStdString();
            EXPECT_GE(ci[1].toDouble(), e.truth[std::size_t(j)]);
        }
    }
}

TEST(CliFit, OutputHoldsTheReportedEstimatesAndTheInputStays)
{
    QTemporaryDir dir;
    const std::string out1 = dir.filePath(QStringLiteral("fitted.cxp")).toStdString();
    const ExampleFit& e = kExamples[0];
    QFile in(QString::fromStdString(Example(e.sim)));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray before = in.readAll();
    cli::FitCommandRequest r = Request(e);
    r.set = "2";
    r.output = out1;
    std::ostringstream out, err;
    ASSERT_EQ(cli::FitCommand(r, out, err), 0) << err.str();
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).object();
    cx::TPcDay s1, s2, o1, o2;
    ASSERT_EQ(cx::ReadSimSets(cx::TNativePath{QByteArray::fromStdString(out1)}, s1, s2).status, cx::TSimRead::Ok);
    ASSERT_EQ(cx::ReadSimSets(cx::TNativePath{QByteArray::fromStdString(Example(e.sim))}, o1, o2).status,
              cx::TSimRead::Ok);
    for (const QJsonValue& p : o[QStringLiteral("parameters")].toArray()) {
        const QString name = p.toObject()[QStringLiteral("name")].toString();
        double v2 = 0, v1 = 0, orig = 0;
        ASSERT_TRUE(cx::GetParameter(s2, name, v2));
        ASSERT_TRUE(cx::GetParameter(s1, name, v1));
        ASSERT_TRUE(cx::GetParameter(o1, name, orig));
        EXPECT_EQ(v2, p.toObject()[QStringLiteral("estimate")].toDouble()) << name.toStdString();
        EXPECT_EQ(v1, orig) << "set 1 is left as it was";
    }
    QFile again(QString::fromStdString(Example(e.sim)));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), before);

    // "-o -": the simulation on standard output, the report on standard error.
    r.output = "-";
    r.json = false;
    std::ostringstream fileOut, report;
    ASSERT_EQ(cli::FitCommand(r, fileOut, report), 0);
    EXPECT_NE(fileOut.str().substr(0, 16).find("Chlorvex"), std::string::npos) << "a simulation file's header";
    EXPECT_NE(report.str().find("95% interval"), std::string::npos);
}

TEST(CliFit, BadInputIsRefusedWithTheValidNames)
{
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& b) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return f.fileName().toStdString();
    };
    const std::string empty = write("empty.csv", "");
    const std::string prose = write("prose.csv", "This is not a table of numbers,\njust words, and more words\n");
    const std::string two = write("two.csv", "PPF,A\n100,5\n500,15\n");
    const std::string nan = write("nan.csv", "PPF,A\n100,5\n200,nan\n300,inf\n500,15\n900,20\n1500,24\n");
    struct Bad {
        const char* name;
        std::function<void(cli::FitCommandRequest&)> change;
        int code;
        const char* words;
    };
    const Bad cases[] = {
        {"unknown page", [](auto& r) { r.page = "leaves"; }, 2, "Valid pages: light-interception, leaf"},
        {"unknown option value", [](auto& r) { r.options = {"x=light"}; }, 2, "ppf"},
        {"parameter of another curve", [](auto& r) { r.params = "Pm_ref,glv"; }, 2, "Valid parameters: Pm_ref, al_amb_15, th"},
        {"unknown column", [](auto& r) { r.y = "A"; }, 2, "Its columns: PPF, A_gross, sd"},
        {"unknown variable", [](auto& r) { r.variable = "dw"; }, 2, "Valid variables: gross, net, respiration"},
        {"page without measurements", [](auto& r) { r.page = "protein-profile"; r.options.clear(); }, 2, "leaf, canopy"},
        {"page of the other model", [](auto& r) { r.page = "energy-inst"; r.options.clear(); }, 2, "energy balance"},
        {"set 3", [](auto& r) { r.set = "3"; }, 2, "1 or 2"},
        {"empty file", [&](auto& r) { r.data = empty; }, 2, "is empty"},
        {"a file of text", [&](auto& r) { r.data = prose; r.x = "1"; r.y = "2"; r.sd.reset(); }, 2, "No row"},
        {"fewer points than parameters", [&](auto& r) { r.data = two; r.y = "A"; r.sd.reset(); }, 2, "needs at least 4 points"},
        {"missing data file", [&](auto& r) { r.data = dir.filePath(QStringLiteral("none.csv")).toStdString(); }, 2, "none.csv\u201D does not exist"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        cli::FitCommandRequest r = Request(kExamples[0]);
        r.output = dir.filePath(QStringLiteral("never.cxp")).toStdString();
        c.change(r);
        std::ostringstream out, err;
        EXPECT_EQ(cli::FitCommand(r, out, err), c.code);
        EXPECT_NE(err.str().find(c.words), std::string::npos) << err.str();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("never.cxp"))));
    }
    // NaN and infinite cells: their lines are named and left out, the rest fitted.
    cli::FitCommandRequest r = Request(kExamples[0]);
    r.data = nan;
    r.y = "A";
    r.sd.reset();
    r.params = "Pm_ref";
    std::ostringstream out, err;
    EXPECT_EQ(cli::FitCommand(r, out, err), 0) << err.str();
    EXPECT_NE(err.str().find("line 3 left out"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("line 4 left out"), std::string::npos);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).object()[QStringLiteral("n")].toInt(), 4);
}

// The leaf example's rows (PPF, A_gross, sd), without its header.
QList<QByteArray> LeafRows()
{
    QFile f(QString::fromStdString(Example("leaf-light-response.csv")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> rows;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty() && line[0] != '#' && !line.startsWith("PPF"))
            rows << line;
    return rows;
}

QJsonObject Json(const std::ostringstream& out)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).object();
}

// Tables as people write them: notes in quotes (over lines, holding
// separators), columns named alike; each is read as written, and what the
// reader changed is said.
TEST(CliFit, TablesAsWrittenByHand)
{
    const QList<QByteArray> rows = LeafRows();
    ASSERT_GE(rows.size(), 20);
    // Each row with a note cell after it; a note on row 3 of several lines,
    // one of them a row of numbers that would pull Pm_ref to its bound.
    QByteArray notes = "PPF,A_gross,sd,note\n";
    for (qsizetype i = 0; i < rows.size(); ++i)
        notes += rows[i] + (i == 3 ? ",\"light steps were\n2500,90,0.4\nthen back\"\n" : ",\n");
    QByteArray separators = "PPF,A_gross,sd,note\n";
    for (qsizetype i = 0; i < rows.size(); ++i)
        separators += rows[i] + (i % 2 ? ",\"a, b; c\"\n" : ",\"d; e; f\"\n");
    // Two PPF columns: the first in mmol / m2.s, the second as the page wants it.
    QByteArray twice = "PPF,A_gross,sd,PPF\n";
    for (const QByteArray& r : rows) {
        const QList<QByteArray> c = r.split(',');
        twice += QByteArray::number(c[0].toDouble() / 1000) + ',' + c[1] + ',' + c[2] + ',' + c[0] + '\n';
    }
    struct Case {
        const char* name;
        QByteArray table;
        const char* x;
        const char* err; // "" when nothing is said
    } cases[] = {
        {"a note holding a row of numbers", notes, "PPF", ""},
        {"notes holding separators", separators, "PPF", ""},
        {"two columns named alike", twice, "PPF (2)",
         "Warning: %1: Columns 1 and 4 are both named \u201CPPF\u201D: they are called \u201CPPF\u201D and "
         "\u201CPPF (2)\u201D here.\n"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(dir.filePath(QStringLiteral("table.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.table);
        f.close();
        cli::FitCommandRequest r = Request(kExamples[0]);
        r.data = f.fileName().toStdString();
        r.x = c.x;
        std::ostringstream out, err;
        ASSERT_EQ(cli::FitCommand(r, out, err), 0) << err.str();
        EXPECT_EQ(QString::fromStdString(err.str()), QString::fromUtf8(c.err).arg(f.fileName()));
        const QJsonObject o = Json(out);
        EXPECT_EQ(o[QStringLiteral("n")].toInt(), rows.size());
        // Pm_ref near its true 32, not at a bound.
        const QJsonObject pm = o[QStringLiteral("parameters")].toArray()[0].toObject();
        EXPECT_FALSE(pm[QStringLiteral("atBound")].toBool());
        EXPECT_NEAR(pm[QStringLiteral("estimate")].toDouble(), 32, 3);
    }
}

// A table whose name is not UTF-8 is read under its own bytes, and its name
// in messages is its own.
TEST(CliFit, TableNamesAreTheFileSystemsBytes)
{
    QTemporaryDir dir;
    const std::string latin1 = dir.path().toStdString() + "/mesure\xe9.csv";
    {
        QFile in(QString::fromStdString(Example("leaf-light-response.csv")));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        // Written through the bytes, as QFile cannot name it.
        const QByteArray data = in.readAll();
        FILE* f = std::fopen(latin1.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(data.constData(), 1, std::size_t(data.size()), f);
        std::fclose(f);
    }
    cli::FitCommandRequest r = Request(kExamples[0]);
    r.data = latin1;
    std::ostringstream out, err;
    EXPECT_EQ(cli::FitCommand(r, out, err), 0) << err.str();
    EXPECT_EQ(Json(out)[QStringLiteral("n")].toInt(), LeafRows().size());
    std::remove(latin1.c_str()); // QTemporaryDir cannot name it to remove it
}

// A fit expected to take longer than progressAfter seconds says how long
// first and then reports its iterations on the error stream; a quick one
// says nothing. (The threshold is 5 s; 0 here stands for a large table.)
TEST(CliFit, ALongFitReportsItsProgress)
{
    for (const double after : {0.0, 1e9}) {
        SCOPED_TRACE(after);
        cli::FitCommandRequest r = Request(kExamples[0]);
        r.progressAfter = after;
        std::ostringstream out, err;
        ASSERT_EQ(cli::FitCommand(r, out, err), 0) << err.str();
        const QString said = QString::fromStdString(err.str());
        if (after > 0) {
            EXPECT_EQ(said, QString());
            continue;
        }
        const QStringList lines = said.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Fitting 3 parameters to \\d+ points takes (about|under) .+; "
                                                      "each iteration is reported below\\.$"))
                        .match(lines[0])
                        .hasMatch())
            << lines[0].toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Iteration 0: weighted RSS [0-9.e+-]+ after \\d+ s$"))
                        .match(lines[1])
                        .hasMatch())
            << lines[1].toStdString();
        for (qsizetype i = 2; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(QStringLiteral("Iteration %1: ").arg(i - 1))) << lines[i].toStdString();
        EXPECT_GE(lines.size(), 4) << "the example takes several iterations";
    }
}

// The instrument-style export in the examples (key / value block, [Data],
// group row, names, units, duplicated names, text cells) read with no
// options: each point at its row's leaf temperature and CO2, rows chosen by
// plant, one fit per plant.
cli::FitCommandRequest ExportRequest()
{
    cli::FitCommandRequest r;
    r.file = Example("crop.cxp");
    r.page = "leaf";
    r.options = {"x=ppf", "net=on"};
    r.variable = "net";
    r.data = Example("leaf-gas-exchange-export.txt");
    r.x = "Qin";
    r.y = "A";
    r.set = "1";
    r.params = "Pm_ref,al_amb_15,th";
    r.conditions = {"Tleaf=temperature", "CO2_s=co2"};
    r.json = true;
    return r;
}

TEST(CliFit, AnInstrumentExportOpensAsItIs)
{
    cli::FitCommandRequest r = ExportRequest();
    r.where = {"plant=A"};
    std::ostringstream out, err;
    ASSERT_EQ(cli::FitCommand(r, out, err), 0) << err.str();
    EXPECT_NE(err.str().find("\u201Ctime (2)\u201D"), std::string::npos) << err.str();
    const QJsonObject o = Json(out);
    EXPECT_EQ(o[QStringLiteral("n")].toInt(), 10);
    const QJsonArray ci = o[QStringLiteral("parameters")].toArray()[0].toObject()[QStringLiteral("ci95")].toArray();
    EXPECT_LE(ci[0].toDouble(), 24); // plant A's Pm_ref
    EXPECT_GE(ci[1].toDouble(), 24);
    QStringList used;
    for (const QJsonValue& c : o[QStringLiteral("conditions")].toArray())
        used << c.toObject()[QStringLiteral("used")].toString();
    EXPECT_EQ(used, (QStringList{QStringLiteral("from column Tleaf"), QStringLiteral("from column CO2_s"),
                                 QStringLiteral("25 % mol C / mol C (the set's)")}));

    // An input the page does not take, or that x already is, is refused.
    for (const char* bad : {"Tleaf=wind", "Qin=ppf", "Tleaf"}) {
        cli::FitCommandRequest b = ExportRequest();
        b.conditions = {bad};
        std::ostringstream o2, e2;
        EXPECT_EQ(cli::FitCommand(b, o2, e2), 2) << bad;
        EXPECT_NE(e2.str().find("temperature, co2, protein"), std::string::npos) << e2.str();
    }
}

TEST(CliFit, GroupsAreFittedEachAsAloneAndATooSmallGroupIsReported)
{
    // Plant C's rows are lines 31 to 40: all but two left out.
    cli::FitCommandRequest r = ExportRequest();
    r.group = "plant";
    r.excludedLines = {31, 32, 33, 34, 35, 36, 37, 38};
    std::ostringstream out, err;
    ASSERT_EQ(cli::FitCommand(r, out, err), 0) << err.str();
    const QJsonArray groups = Json(out)[QStringLiteral("groups")].toArray();
    ASSERT_EQ(groups.size(), 3);
    for (int g = 0; g < 2; ++g) {
        const QJsonObject row = groups[g].toObject();
        const QString plant = row[QStringLiteral("group")].toString();
        SCOPED_TRACE(plant.toStdString());
        EXPECT_TRUE(row[QStringLiteral("converged")].toBool());
        cli::FitCommandRequest one = ExportRequest();
        one.where = {"plant=" + plant.toStdString()};
        std::ostringstream o1, e1;
        ASSERT_EQ(cli::FitCommand(one, o1, e1), 0) << e1.str();
        const QJsonObject alone = Json(o1);
        EXPECT_EQ(row[QStringLiteral("rss")], alone[QStringLiteral("rss")]);
        const QJsonArray a = row[QStringLiteral("parameters")].toArray(), b = alone[QStringLiteral("parameters")].toArray();
        ASSERT_EQ(a.size(), b.size());
        for (qsizetype j = 0; j < a.size(); ++j)
            for (const char* k : {"estimate", "se", "ci95"})
                EXPECT_EQ(a[j].toObject()[QLatin1String(k)], b[j].toObject()[QLatin1String(k)]) << k;
    }
    const QJsonObject c = groups[2].toObject();
    EXPECT_EQ(c[QStringLiteral("group")].toString(), QStringLiteral("C"));
    EXPECT_EQ(c[QStringLiteral("n")].toInt(), 2);
    EXPECT_EQ(c[QStringLiteral("excluded")].toInt(), 8);
    EXPECT_FALSE(c[QStringLiteral("fitted")].toBool());
    EXPECT_TRUE(c[QStringLiteral("reason")].toString().contains(QStringLiteral("at least 4 points")));
}

} // namespace
