// chlorvex-cli as a process: what only the program shows (its exit code, its
// standard streams as the user sees them, its arguments as bytes).
#include "CliProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using cli_test::RunCli;

// A path inside the examples directory; the file is read in place, not copied.
QString Example(const char* name)
{
    return QDir(QStringLiteral(CHLORVEX_EXAMPLES_DIR)).filePath(QString::fromLatin1(name));
}

// Every command's results checked at the end: with standard output on a full
// device nothing reaches it, and the command fails saying so.
TEST(CliProgram, ResultsThatCannotBeWrittenFailTheCommand)
{
    const QString crop = Example("crop.cxp");
    // Arguments are joined with '|' and split again before running, so each row stays one line.
    const QString fit = QStringLiteral(
        "fit|%1|--page|leaf|--option|x=ppf|--data|%2|--x|PPF|--y|A_gross|--sd|sd|--set|1|--params|Pm_ref")
                            .arg(crop, Example("leaf-light-response.csv"));
    const QString sweep = QStringLiteral("optimize-sweep|%1|--by|ppf|--points|2|--sets|1").arg(crop);
    struct Row {
        QString args;
        const char* words;
    } rows[] = {
        {QStringLiteral("eval"), "Error writing to standard output"},
        {QStringLiteral("eval|--json"), "Error writing to standard output"},
        {QStringLiteral("eval|%1|--json").arg(crop), "Error writing to standard output"},
        {QStringLiteral("show|%1").arg(crop), "Error writing to standard output"},
        {QStringLiteral("pages|--json"), "Error writing to standard output"},
        {sweep, "Error writing to standard output"},
        {sweep + QStringLiteral("|--csv"), "Error writing to standard output"},
        {sweep + QStringLiteral("|--json"), "Error writing to standard output"},
        {fit, "Error writing to standard output"},
        {fit + QStringLiteral("|--json"), "Error writing to standard output"},
        {QStringLiteral("data|%1|--page|leaf|-o|-").arg(crop), "Error saving file: standard output"},
        {QStringLiteral("new|energy|-o|-"), "Error saving file: standard output"},
        {QStringLiteral("--help"), "Error writing to standard output"},
        {QStringLiteral("--version"), "Error writing to standard output"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.toStdString());
        // Standard output goes to /dev/full, where every write fails for lack of space.
        const auto r = RunCli(row.args.split(QLatin1Char('|')), QStringLiteral("/dev/full"));
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(row.words)) << r.err.toStdString();
        // One message, not the command's own and then another.
        EXPECT_EQ(r.err.count("standard output"), 1) << r.err.toStdString();
    }
    // The same commands to a device with room succeed.
    const auto ok = RunCli(sweep.split(QLatin1Char('|')) << QStringLiteral("--csv"));
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    EXPECT_TRUE(ok.out.startsWith("set,profile,"));
}

// A mistake in the arguments: one line on what is wrong and one on where to
// read more, never the whole usage text; nothing on standard output.
TEST(CliProgram, ArgumentMistakesAreSaidInOneLine)
{
    const QString crop = Example("crop.cxp");
    // fit with --x and --set already given, so adding either again makes it repeated.
    const QString fit = QStringLiteral("fit|%1|--page|leaf|--option|x=ppf|--data|%2|--x|PPF|--y|A_gross|--set|1|"
                                       "--params|Pm_ref")
                            .arg(crop, Example("leaf-light-response.csv"));
    const char* fitHelp = "Run 'chlorvex-cli fit --help' for its options.\n";
    struct Row {
        QString args;
        std::string first;
        std::string second;
    } rows[] = {
        {QStringLiteral("eval|--bogus"), "chlorvex-cli: unknown argument '--bogus'\n",
         "Run 'chlorvex-cli eval --help' for its options.\n"},
        {QStringLiteral("frobnicate"), "chlorvex-cli: unknown command 'frobnicate'\n",
         "Run 'chlorvex-cli --help' for the commands and their options.\n"},
        {QString(), "chlorvex-cli: no command given\n",
         "Run 'chlorvex-cli --help' for the commands and their options.\n"},
        {fit + QStringLiteral("|-o|"), "chlorvex-cli: -o needs a file name (\"-\" for standard output)\n", fitHelp},
        {fit + QStringLiteral("|--output|"), "chlorvex-cli: --output needs a file name (\"-\" for standard output)\n",
         fitHelp},
        {fit + QStringLiteral("|--x|PPF"), "chlorvex-cli: --x is given twice; give it once\n", fitHelp},
        {fit + QStringLiteral("|--set|2"), "chlorvex-cli: --set is given twice; give it once\n", fitHelp},
        {QStringLiteral("new|energy|-o|a.cxe|--output|b.cxe"), "chlorvex-cli: -o is given twice; give it once\n",
         "Run 'chlorvex-cli new --help' for its options.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.toStdString());
        // An empty QString splits into one empty argument, not none, so "no command" needs an
        // explicitly empty list.
        const auto r = RunCli(row.args.isEmpty() ? QStringList() : row.args.split(QLatin1Char('|')));
        EXPECT_EQ(r.code, 2);
        // The whole of standard error is compared, so any extra line, such as usage text, fails.
        EXPECT_EQ(r.err.toStdString(), row.first + row.second);
        EXPECT_EQ(r.out, QByteArray());
    }
}

// --params given more than once adds up.
TEST(CliProgram, RepeatedParametersAddUp)
{
    // The second --params is a comma list; its names join the first's in the order given.
    const auto r = RunCli({QStringLiteral("fit"), Example("crop.cxp"), QStringLiteral("--page"), QStringLiteral("leaf"),
                           QStringLiteral("--option"), QStringLiteral("x=ppf"), QStringLiteral("--data"),
                           Example("leaf-light-response.csv"), QStringLiteral("--x"), QStringLiteral("PPF"),
                           QStringLiteral("--y"), QStringLiteral("A_gross"), QStringLiteral("--sd"), QStringLiteral("sd"),
                           QStringLiteral("--set"), QStringLiteral("1"), QStringLiteral("--params"),
                           QStringLiteral("Pm_ref"), QStringLiteral("--params"), QStringLiteral("al_amb_15,th"),
                           QStringLiteral("--json")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QStringList names;
    for (const QJsonValue& p : QJsonDocument::fromJson(r.out).object()[QStringLiteral("parameters")].toArray())
        names << p.toObject()[QStringLiteral("name")].toString();
    EXPECT_EQ(names, (QStringList{"Pm_ref", "al_amb_15", "th"}));
}

// Without XDG_RUNTIME_DIR (a session without a login: a container, a cron
// job) Qt's notice about its scratch folder does not reach the user.
TEST(CliProgram, NoNoticeAboutQtsRuntimeFolder)
{
    // The current environment minus XDG_RUNTIME_DIR, passed only to the child process.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QTemporaryDir dir;
    QStringList commands[] = {
        {QStringLiteral("eval"), Example("crop.cxp")},
        {QStringLiteral("data"), Example("crop.cxp"), QStringLiteral("--page"), QStringLiteral("leaf"),
         QStringLiteral("-o"), QStringLiteral("-")},
#ifdef CHLORVEX_CLI_DRAWS
        {QStringLiteral("plot"), Example("crop.cxp"), QStringLiteral("--page"), QStringLiteral("leaf"),
         QStringLiteral("-o"), dir.filePath(QStringLiteral("leaf.png"))},
#endif
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const auto r = RunCli(args, {}, env);
        EXPECT_EQ(r.code, 0);
        // Standard error must be exactly empty, not merely free of one phrase.
        EXPECT_EQ(r.err.toStdString(), "");
    }
}

} // namespace
