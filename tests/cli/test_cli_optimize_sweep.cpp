// chlorvex-cli optimize-sweep: the numbers of the window's optimal-profile
// page for the same file, in CSV, JSON and a table; its own range and point
// count; and the refusals of bad input, each naming what is valid.
#include "cli/OptimizeSweep.h"
#include "figures/Figure.h"
#include "figures/FigureCsv.h"
#include "figures/PhysFigures.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/CXoptions.h"
#include "settings/SimFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Builds two simulation files once, in a temporary directory. The photosynthesis file has a first
// set of defaults and a second set with LAI 2 and the exponential profile. The energy file has two
// default sets and serves only to be refused. The directory lives as long as this object does.
struct Sims {
    QTemporaryDir dir;
    std::string phys, energy;
    // Kept after writing so that Page() computes the figure from the very sets the file holds, and
    // both sides start from the same numbers.
    cx::TPcDay set[2];
    Sims()
    {
        phys = dir.filePath(QStringLiteral("sim.cxp")).toStdString();
        energy = dir.filePath(QStringLiteral("sim.cxe")).toStdString();
        // Set 2: fewer leaves and the exponential profile.
        set[1].SetLAI(2);
        // GetParams hands back a local copy, so changing p alone leaves the set untouched until
        // SetParams writes it back.
        cx::TPcInst_Params p = set[1].PcInst.GetParams();
        p.fp_exp = true;
        set[1].PcInst.SetParams(p);
        cx::WriteSimSets(QString::fromStdString(phys), set[0], set[1]);
        // Default energy sets are written, so this file is well-formed but of the wrong model for
        // optimize-sweep.
        cx::TCX_Energy e1, e2;
        cx::WriteSimSets(QString::fromStdString(energy), e1, e2);
    }
};

// The function-local static is built on the first call and shared by every test here, so the files
// are written only once per run.
Sims& Files()
{
    static Sims s;
    return s;
}

struct Outcome {
    int code;
    std::string out, err;
};

// Runs the command on string streams, so each test sees its exit code and both streams' text
// without a process.
Outcome Sweep(cli::SweepRequest r)
{
    std::ostringstream out, err;
    const int code = cli::OptimizeSweep(r, out, err);
    return {code, out.str(), err.str()};
}

// A request for the shared photosynthesis file sweeping by the given quantity; every other field
// stays as SweepRequest constructs it, so range, points, sets and format are the command's
// defaults.
cli::SweepRequest Request(const char* by)
{
    cli::SweepRequest r;
    r.file = Files().phys;
    r.by = std::string(by);
    return r;
}

// The page's figure for the file's sets.
cx::TFigure Page(const QString& text)
{
    // Static because its address is stored in the inputs and must stay valid while ComputeFigure
    // runs.
    static const cx::TCXoptions options;
    cx::TFigureInputs in;
    in.phys[0] = &Files().set[0];
    in.phys[1] = &Files().set[1];
    in.options = &options;
    // Parses page text such as "x=co2 plot=growth" with the optimal-profile page's own info, as
    // the window would read its controls.
    const auto st = cx::PageStateFromText(cx::FindFigurePage(cx::physpage::OptimalProfile)->info, text);
    EXPECT_TRUE(st.has_value());
    return cx::ComputeFigure(in, *st);
}

TEST(OptimizeSweep, CsvHoldsThePagesNumbers)
{
    cli::SweepRequest r = Request("co2");
    r.format = "csv";
    const Outcome run = Sweep(r);
    ASSERT_EQ(run.code, 0) << run.err;
    QStringList rows = QString::fromStdString(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One header row, then 51 rows per set for the two sets: 1 + 2 × 51 = 103 lines.
    ASSERT_EQ(rows.size(), 1 + 2 * 51);
    EXPECT_EQ(rows.takeFirst(), QStringLiteral("set,profile,CO2 (\u00b5mol/mol),fp_0 (fraction),fp_n,dW/dt optimal (mol/m2.d),"
                                               "dW/dt own profile (mol/m2.d),gain (%),optimum,own profile best"));

    // Three views of the same page. In the profile view, curve 2s is fp_0 and 2s+1 is fp_n of set
    // s. In the growth view, 2s is optimal and 2s+1 is the own profile. The gain view has one
    // curve per set.
    const cx::TFigure profile = Page(QStringLiteral("x=co2"));
    const cx::TFigure growth = Page(QStringLiteral("x=co2 plot=growth"));
    const cx::TFigure gain = Page(QStringLiteral("x=co2 plot=gain"));
    // Formats the page's value with the same shortest-float text the CSV uses, so equal numbers
    // compare as equal strings.
    const auto text = [](const cx::TFigureCurve& c, int i) { return QString::fromStdString(cx::ShortestFloatText(c.y[std::size_t(i)])); };
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i <= 50; ++i) {
            SCOPED_TRACE("set " + std::to_string(s + 1) + " point " + std::to_string(i));
            // The header is already taken, so set s point i is row s × 51 + i; set 2 point 10 is
            // row 61.
            const QStringList f = rows[s * 51 + i].split(QLatin1Char(','));
            ASSERT_EQ(f.size(), 10);
            EXPECT_EQ(f[0], QString::number(s + 1));
            EXPECT_EQ(f[1], s == 0 ? QStringLiteral("power") : QStringLiteral("exponential"));
            // Under ambient light every point has an optimum and growth, so
            // the page draws every point as it is.
            EXPECT_EQ(f[8], QStringLiteral("yes"));
            // The CO2 column is taken from the x of the set's fp_0 curve, and every curve of a set
            // shares those x values.
            EXPECT_EQ(f[2], QString::fromStdString(cx::ShortestFloatText(profile.curves[s * 2].x[std::size_t(i)])));
            // Protein as a fraction, as the file and "optimize" give it; the page in %.
            EXPECT_FLOAT_EQ(f[3].toFloat() * 100, profile.curves[s * 2].y[std::size_t(i)]);
            EXPECT_EQ(f[4], text(profile.curves[s * 2 + 1], i));
            EXPECT_EQ(f[5], text(growth.curves[s * 2], i));
            EXPECT_EQ(f[6], text(growth.curves[s * 2 + 1], i));
            // The gain view has a single curve per set, so it is indexed by s, not 2s.
            EXPECT_EQ(f[7], text(gain.curves[s], i));
        }
    }
}

TEST(OptimizeSweep, ItsOwnRangeAndPointsInJsonAndAsATable)
{
    // LAI from 0 to 8 in 5 points for set 2 only. The step is (8 − 0) / (5 − 1) = 2, which gives
    // the x values below.
    cli::SweepRequest r = Request("lai");
    r.from = "0";
    r.to = "8";
    r.points = "5";
    r.sets = {2};
    r.format = "json";
    const Outcome run = Sweep(r);
    ASSERT_EQ(run.code, 0) << run.err;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    EXPECT_EQ(o.value("by").toString(), QStringLiteral("lai"));
    const QJsonArray sets = o.value("sets").toArray();
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0].toObject().value("set").toInt(), 2);
    EXPECT_EQ(sets[0].toObject().value("profile").toString(), QStringLiteral("exponential"));
    const QJsonArray pts = sets[0].toObject().value("points").toArray();
    ASSERT_EQ(pts.size(), 5);
    const double xs[] = {0, 2, 4, 6, 8};
    for (int i = 0; i < 5; ++i) {
        const QJsonObject p = pts[i].toObject();
        EXPECT_DOUBLE_EQ(p.value("x").toDouble(), xs[i]);
        EXPECT_DOUBLE_EQ(p.value("fp_n").toDouble(), 1.0);
    }
    // No leaves: no optimum and no growth to compare with.
    EXPECT_FALSE(pts[0].toObject().value("optimum").toBool());
    // With no optimum there is no gain, so the field is JSON null rather than a number.
    EXPECT_TRUE(pts[0].toObject().value("gain_percent").isNull());
    EXPECT_FALSE(pts[0].toObject().value("own_profile_best").toBool());
    EXPECT_TRUE(pts[4].toObject().value("optimum").toBool());

    // The same request, now as a table; the heading names the set, its profile, the quantity's
    // caption, the range and the count.
    r.format = "table";
    const Outcome table = Sweep(r);
    ASSERT_EQ(table.code, 0) << table.err;
    EXPECT_NE(table.out.find("Set 2 (exponential profile), Leaf area index from 0 to 8, 5 points"), std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("gain %"), std::string::npos);
}

// The example crop's sets, whose own profiles lie between the search's grid
// points: no gain of the power profile is negative, and the points where the
// set's own profile beats the grid say so.
TEST(OptimizeSweep, NoNegativeGainOfThePowerProfileUnlessMarked)
{
    QTemporaryDir dir;
    const QString sim = dir.filePath(QStringLiteral("crop.cxp"));
    // The macro and the literal join into one path at compile time. Only the .cxp is copied, so no
    // companion lies beside it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(CHLORVEX_EXAMPLES_DIR "/crop.cxp"), sim));
    // Each quantity is swept over the command's default range and points, with both sets.
    for (const char* by : {"lai", "ppf", "t", "daylength"}) {
        {
            SCOPED_TRACE(by);
            cli::SweepRequest r;
            r.file = sim.toStdString();
            r.by = std::string(by);
            r.format = "json";
            const Outcome run = Sweep(r);
            ASSERT_EQ(run.code, 0) << run.err;
            const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
            // Counts the points across both sets where the set's own profile was best.
            int marked = 0;
            for (const QJsonValue set : o.value("sets").toArray()) {
                const bool power = set.toObject().value("profile").toString() == QLatin1String("power");
                for (const QJsonValue pt : set.toObject().value("points").toArray()) {
                    const QJsonObject p = pt.toObject();
                    const bool own = p.value("own_profile_best").toBool();
                    marked += own;
                    if (p.value("gain_percent").isNull())
                        continue;
                    const double gain = p.value("gain_percent").toDouble();
                    // Only power-profile sets must never lose to the grid; exponential sets are
                    // not held to this.
                    if (power) {
                        EXPECT_GE(gain, 0) << "x " << p.value("x").toDouble();
                    }
                    if (own) {
                        // Where the own profile is marked best, the reported gain is exactly zero,
                        // not a small negative.
                        EXPECT_EQ(gain, 0);
                    }
                }
            }
            // Off the grid, the crop's own profile wins somewhere in the LAI sweep.
            if (std::string(by) == "lai") {
                EXPECT_GT(marked, 0);
            }
        }
    }
}

TEST(OptimizeSweep, BadInputIsRefusedNamingWhatIsValid)
{
    // One refusal. It names the case, gives a change applied to a valid co2 request, and gives
    // text the error must contain.
    struct Case {
        const char* what;
        // A plain function pointer, which the captureless lambdas below convert to.
        void (*change)(cli::SweepRequest&);
        const char* message;
    };
    // Each case breaks exactly one thing. The limits shown are 100 to 5000 for the co2 range and 2
    // to 401 whole points; "2.5" fails as a fraction even though it lies in range.
    const Case cases[] = {
        {"no --by", [](cli::SweepRequest& r) { r.by.reset(); }, "valid values: ppf, t, co2, lai, daylength"},
        {"unknown --by", [](cli::SweepRequest& r) { r.by = "humidity"; },
         "Unknown value \"humidity\" for --by. Valid values: ppf, t, co2, lai, daylength"},
        {"--from below the range", [](cli::SweepRequest& r) { r.from = "50"; },
         "--from takes a number from 100 to 5000 for --by co2"},
        {"--to not a number", [](cli::SweepRequest& r) { r.to = "lots"; }, "--to takes a number from 100 to 5000"},
        {"empty range", [](cli::SweepRequest& r) { r.from = r.to = "400"; }, "--from and --to must differ"},
        {"one point", [](cli::SweepRequest& r) { r.points = "1"; }, "--points takes a whole number from 2 to 401"},
        {"too many points", [](cli::SweepRequest& r) { r.points = "402"; }, "--points takes a whole number"},
        {"a fraction of a point", [](cli::SweepRequest& r) { r.points = "2.5"; }, "--points takes a whole number"},
        {"an energy file", [](cli::SweepRequest& r) { r.file = Files().energy; },
         "optimize-sweep needs a photosynthesis simulation"},
        {"no file", [](cli::SweepRequest& r) { r.file += ".gone"; }, "Can't find file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cli::SweepRequest r = Request("co2");
        c.change(r);
        const Outcome run = Sweep(r);
        // Every refusal exits with 2 and writes nothing to standard output, so no partial result
        // is left behind.
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.out.empty());
        // Matched as a substring, so the message may carry more text around it.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

} // namespace
