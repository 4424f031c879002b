// chlorvex-cli sensitivity: the numbers of the analysis itself on the
// file's sets, the same bits whatever the threads, and bad input refused
// with the valid choices.
#include "CliProgram.h"
#include "analysis/Sensitivity.h"
#include "cli/FileCommands.h"
#include "cli/SensitivityCommand.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// Returns a std::string because SensitivityRequest stores its file path in that form.
std::string Example(const char* name)
{
    return QDir(QStringLiteral(CHLORVEX_EXAMPLES_DIR)).filePath(QString::fromLatin1(name)).toStdString();
}

// Fills only file, page, output, method and a JSON format; params, ranges, n, seed and threads
// keep their defaults unless a test sets them.
cli::SensitivityRequest Request(const char* file, const char* page, const char* output, const char* method)
{
    cli::SensitivityRequest r;
    r.file = Example(file);
    r.page = page;
    r.output = output;
    r.method = method;
    r.format = "json";
    return r;
}

// Text that is not valid JSON parses to an empty object, so later lookups yield nulls and the
// tests fail on the values rather than crashing.
QJsonObject Json(const std::string& s)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(s)).object();
}

// For one page of each model, the command's local analysis must match cx::Elasticities computed
// directly on the file's two sets. Set 1's parameters must also come out ordered by absolute
// elasticity, largest first.
TEST(CliSensitivity, LocalIsTheAnalysisOfTheFilesSetsLargestFirst)
{
    struct Case {
        const char* file;
        const char* page;
        const char* output;
    } cases[] = {{"crop.cxp", "daily-carbon", "dw"}, {"canopy-energy.cxe", "energy-inst", "tc-ta"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        std::ostringstream out, err;
        ASSERT_EQ(cli::Sensitivity(Request(c.file, c.page, c.output, "local"), out, err), 0) << err.str();
        const QJsonArray sets = Json(out.str())[QStringLiteral("sets")].toArray();
        ASSERT_EQ(sets.size(), 2);

        cx::TPcDay phys[2];
        cx::TCX_Energy energy[2];
        const cx::TCXoptions options;
        cx::TFigureInputs in;
        in.options = &options;
        std::ostringstream readErr;
        // rfind with position 0 is a prefix test: pages whose names start with "energy" use the
        // energy file, so it chooses which ReadFileSets overload fills the sets.
        const bool energyFile = std::string(c.page).rfind("energy", 0) == 0;
        ASSERT_TRUE(energyFile ? cli::ReadFileSets(Example(c.file), energy[0], energy[1], readErr)
                               : cli::ReadFileSets(Example(c.file), phys[0], phys[1], readErr));
        // Both models' pointers are set, and the model that was not read keeps its
        // default-constructed sets.
        for (int k = 0; k < 2; ++k) {
            in.phys[k] = &phys[k];
            in.energy[k] = &energy[k];
        }
        // The page state is the page's default, which matches what the command uses when no page
        // options are given.
        const cx::TPageState st = cx::DefaultPageState(cx::FindFigurePage(QString::fromLatin1(c.page))->info);
        for (int s = 0; s < 2; ++s) {
            const cx::TLocalResult direct =
                cx::Elasticities(cx::MakeAnalysisModel(in, st, s + 1, QString::fromLatin1(c.output)));
            const QJsonObject set = sets[s].toObject();
            // The page's values are 32-bit floats, written to 9 digits.
            EXPECT_EQ(float(set[QStringLiteral("value")].toDouble()), float(direct.output));
            const QJsonArray ps = set[QStringLiteral("parameters")].toArray();
            ASSERT_EQ(std::size_t(ps.size()), direct.parameters.size());
            // last starts at HUGE_VAL so the first parameter always passes; each later one must be
            // no larger in magnitude than the one before it.
            double last = HUGE_VAL;
            for (const QJsonValue& v : ps) {
                const QJsonObject p = v.toObject();
                const std::string name = p[QStringLiteral("name")].toString().toStdString();
                // The parameter is matched by id, not by position, because the command reorders
                // parameters by magnitude while direct.parameters keeps the model's order.
                const auto it = std::find_if(direct.parameters.begin(), direct.parameters.end(),
                                             [&](const cx::TElasticity& e) { return name == e.entry->id; });
                ASSERT_NE(it, direct.parameters.end()) << name;
                // 9 significant digits in the file.
                EXPECT_NEAR(p[QStringLiteral("elasticity")].toDouble(), it->elasticity,
                            1e-8 * std::abs(it->elasticity)) << name;
                if (s == 0) {
                    EXPECT_LE(std::abs(it->elasticity), last) << name;
                    last = std::abs(it->elasticity);
                }
            }
        }
    }
}

// The same seed and base sample size are run with 1 and 3 threads, and the output text must be
// byte-for-byte identical for each method.
TEST(CliSensitivity, GlobalMethodsGiveTheSameBytesWhateverTheThreads)
{
    for (const char* method : {"morris", "sobol"}) {
        SCOPED_TRACE(method);
        // An empty first string marks the first run; every later run is compared against that
        // output.
        std::string first;
        for (const char* threads : {"1", "3"}) {
            cli::SensitivityRequest r = Request("crop.cxp", "daily-carbon", "dw", method);
            r.params = "Pm_ref,th,mu_ref,Rd_ref";
            r.ranges = {"Pm_ref=15..25"};
            r.n = "64";
            r.seed = "9";
            r.threads = threads;
            std::ostringstream out, err;
            ASSERT_EQ(cli::Sensitivity(r, out, err), 0) << err.str();
            if (first.empty())
                first = out.str();
            else
                EXPECT_EQ(out.str(), first);
        }
        const QJsonObject o = Json(first);
        // With n = 64 and four parameters, sobol runs 64 × (4+2) = 384 models and morris runs 64 ×
        // (4+1) = 320.
        EXPECT_EQ(o[QStringLiteral("evaluations")].toInt(), std::string(method) == "sobol" ? 64 * 6 : 64 * 5);
        const QJsonArray ps = o[QStringLiteral("parameters")].toArray();
        ASSERT_EQ(ps.size(), 4);
        // The given range, and nothing from a parameter the output ignores.
        for (const QJsonValue& v : ps) {
            const QJsonObject p = v.toObject();
            if (p[QStringLiteral("name")] == QStringLiteral("Pm_ref")) {
                EXPECT_EQ(p[QStringLiteral("low")].toDouble(), 15);
                EXPECT_EQ(p[QStringLiteral("high")].toDouble(), 25);
            }
            if (p[QStringLiteral("name")] == QStringLiteral("Rd_ref")) {
                // The index checked depends on the method: sobol reports ST and morris reports
                // mu_star.
                EXPECT_EQ(p[std::string(method) == "sobol" ? QStringLiteral("ST") : QStringLiteral("mu_star")].toDouble(), 0);
            }
        }
    }
}

// Each bad request must return 2, write nothing to out, and name the valid choices in err.
TEST(CliSensitivity, BadInputIsRefusedWithTheValidChoices)
{
    struct Case {
        const char* page;
        const char* output;
        const char* method;
        const char* params;
        const char* range;
        const char* n;
        const char* words;
    } cases[] = {
        {"leaf-temperature-nowhere", "dw", "local", nullptr, nullptr, nullptr, "Pages with outputs: leaf, canopy"},
        {"daily-carbon", "dW", "local", nullptr, nullptr, nullptr, "Its outputs: dw, pnet"},
        {"daily-carbon", "dw", "tornado", nullptr, nullptr, nullptr, "--method takes local, morris or sobol"},
        {"daily-carbon", "dw", "sobol", "Pm_ref,nope", nullptr, nullptr, "Valid parameters: k, Pm_ref"},
        {"daily-carbon", "dw", "sobol", "Pm_ref", "Pm_ref=30..20", nullptr, "LOW below HIGH"},
        {"daily-carbon", "dw", "sobol", "Pm_ref", "Pm_ref=1..2000", nullptr, "within its control's range"},
        {"daily-carbon", "dw", "sobol", "Pm_ref", "th=0.5..0.9", nullptr, "not among the parameters analysed"},
        {"daily-carbon", "dw", "sobol", "Pm_ref", nullptr, "1", "--n takes the base sample size"},
        {"daily-carbon", "dw", "local", nullptr, nullptr, "16", "apply to morris and sobol only"},
        {"energy-inst", "tc-ta", "local", nullptr, nullptr, nullptr, "is for energy balance simulations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        // Every case reads crop.cxp, so the energy-inst case is refused because that page belongs
        // to energy balance simulations.
        cli::SensitivityRequest r = Request("crop.cxp", c.page, c.output, c.method);
        // Null fields in a case leave the request's default in place.
        if (c.params)
            r.params = c.params;
        if (c.range)
            r.ranges = {c.range};
        if (c.n)
            r.n = c.n;
        std::ostringstream out, err;
        EXPECT_EQ(cli::Sensitivity(r, out, err), 2);
        EXPECT_NE(err.str().find(c.words), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

TEST(CliSensitivity, TheProgramRunsTheCommandAndItsHelp)
{
    const QString crop = QString::fromStdString(Example("crop.cxp"));
    const cli_test::CliRun csv = cli_test::RunCli({QStringLiteral("sensitivity"), crop, QStringLiteral("--page"),
                                                   QStringLiteral("daily-carbon"), QStringLiteral("--output"),
                                                   QStringLiteral("cue"), QStringLiteral("--method"),
                                                   QStringLiteral("local"), QStringLiteral("--csv")});
    EXPECT_EQ(csv.code, 0) << csv.err.toStdString();
    // The local method's CSV header lists, for each set, one row per parameter with its value,
    // derivative and elasticity.
    EXPECT_TRUE(csv.out.startsWith("set,parameter,value,derivative,elasticity\n"));
    const cli_test::CliRun help = cli_test::RunCli({QStringLiteral("sensitivity"), QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("--method local"));
    // --seed is an option of sensitivity alone, so another command given it must refuse with code
    // 2.
    const cli_test::CliRun stray = cli_test::RunCli({QStringLiteral("eval"), QStringLiteral("--seed"), QStringLiteral("3")});
    EXPECT_EQ(stray.code, 2);
    EXPECT_TRUE(stray.err.contains("apply to sensitivity only"));
}

} // namespace
