// Points measured at conditions of their own (a grid of light, CO2 and leaf
// temperature), rows chosen and left out, and one fit per group: each
// evaluated through the page's one evaluation at its row's conditions.
#include "measure/MeasureFit.h"
#include "measure/MeasureTable.h"

#include "MeasureSets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace cx {
namespace {

using test::Sets;
using test::State;

const QStringList kParams{QStringLiteral("Pm_ref"), QStringLiteral("al_amb_15"), QStringLiteral("th")};
const std::vector<double> kTruth{30, 45, 0.75};

// Leaf gross photosynthesis on a light x CO2 x temperature grid, each point
// at its own conditions, computed with the true parameters, plus noise of
// SD `noise`.
std::vector<TMeasuredPoint> Grid(const Sets& s, double noise, unsigned seed = 1)
{
    std::vector<TMeasuredPoint> pts;
    for (double t : {15.0, 25.0, 32.0})
        for (double c : {200.0, 400.0, 800.0})
            for (double q : {50.0, 200.0, 500.0, 1000.0, 1800.0}) {
                TMeasuredPoint p;
                p.x = q;
                p.at.co2 = c;
                p.at.temperature = t;
                pts.push_back(p);
            }
    const std::vector<double> y = EvaluateWith(s.In(), State("leaf", "x=ppf"), 1, QStringLiteral("gross"),
                                               MeasuredPagePoints(pts), kParams, kTruth);
    std::mt19937 gen(seed);
    std::normal_distribution<double> e(0.0, 1.0);
    for (std::size_t i = 0; i < pts.size(); ++i)
        pts[i].y = y[i] + noise * e(gen);
    return pts;
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSameFit(const TFitResult& a, const TFitResult& b)
{
    ASSERT_EQ(a.ok, b.ok);
    ASSERT_EQ(a.parameters.size(), b.parameters.size());
    for (qsizetype j = 0; j < a.parameters.size(); ++j) {
        EXPECT_TRUE(SameBits(a.parameters[j].estimate, b.parameters[j].estimate)) << j;
        EXPECT_TRUE(SameBits(a.parameters[j].se, b.parameters[j].se)) << j;
    }
    EXPECT_TRUE(SameBits(a.rss, b.rss));
    EXPECT_EQ(a.iterations, b.iterations);
}

TEST(MeasureConditions, AGridAtItsOwnConditionsGivesBackTheParameters)
{
    Sets s;
    const TPageState st = State("leaf", "x=ppf");
    TFitRequest req = MakeFitRequest(s.In(), st, 1, QStringLiteral("gross"), Grid(s, 0), kParams);
    req.conditionColumns = {{QStringLiteral("Tleaf"), QStringLiteral("temperature")},
                            {QStringLiteral("CO2_s"), QStringLiteral("co2")}};
    const TFitResult r = FitParameters(req);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.converged);
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(r.parameters[j].estimate, kTruth[std::size_t(j)], 1e-4 * kTruth[std::size_t(j)])
            << kParams[j].toStdString();
    // The report says where each input came from: a column, or the set.
    QStringList used;
    for (const TFitCondition& c : r.conditions)
        used << c.input + QLatin1Char(':') + c.Text();
    EXPECT_EQ(used, (QStringList{QStringLiteral("temperature:from column Tleaf"), QStringLiteral("co2:from column CO2_s"),
                                 QStringLiteral("protein:25 % mol C / mol C (the set's)")}));
    EXPECT_TRUE(FitReportText(r).contains(QStringLiteral("Temperature: from column Tleaf")));
    // Points with their own values but no column named say so too.
    const TFitResult unnamed = FitParameters(
        MakeFitRequest(s.In(), st, 1, QStringLiteral("gross"), {req.points[0], req.points[1]}, kParams));
    ASSERT_EQ(unnamed.conditions.size(), 3);
    EXPECT_EQ(unnamed.conditions[0].Text(), QStringLiteral("each point's own"));

    // The same points taken at the set's conditions cannot be fitted well:
    // the conditions are what the curve needs.
    std::vector<TMeasuredPoint> bare = req.points;
    for (TMeasuredPoint& p : bare)
        p.at = {};
    const TFitResult flat = FitParameters(MakeFitRequest(s.In(), st, 1, QStringLiteral("gross"), bare, kParams));
    ASSERT_TRUE(flat.ok);
    EXPECT_LT(flat.r2, 0.9);
    EXPECT_GT(r.r2, 0.999999);

    // A condition the page's state sweeps itself is refused.
    const TFitResult swept =
        FitParameters(MakeFitRequest(s.In(), State("leaf", "x=co2"), 1, QStringLiteral("gross"), req.points, kParams));
    EXPECT_FALSE(swept.ok);
    EXPECT_TRUE(swept.message.contains(QStringLiteral("co2"))) << swept.message.toStdString();
}

// The grid as a table: PPF, A, Tleaf, CO2_s, plant (three plants in turn).
QString GridTable(const std::vector<TMeasuredPoint>& pts, const std::vector<bool>& keep)
{
    QString t = QStringLiteral("PPF,A,Tleaf,CO2_s,plant\n");
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (keep[i])
            t += QStringLiteral("%1,%2,%3,%4,P%5\n")
                     .arg(pts[i].x, 0, 'g', 17)
                     .arg(pts[i].y, 0, 'g', 17)
                     .arg(*pts[i].at.temperature, 0, 'g', 17)
                     .arg(*pts[i].at.co2, 0, 'g', 17)
                     .arg(i % 3 + 1);
    return t;
}

TTablePoints Read(const QString& text, const QStringList& where, const std::vector<int>& excluded, bool grouped = false)
{
    const TTable t = SplitExport(text);
    TColumns c;
    c.x = 0;
    c.y = 1;
    c.conditions = {{2, QStringLiteral("temperature")}, {3, QStringLiteral("co2")}};
    for (const QString& w : where) {
        TRowRule r;
        EXPECT_TRUE(ParseRowRule(t, w, r, nullptr));
        c.where << r;
    }
    c.excludedLines = excluded;
    c.group = grouped ? 4 : -1;
    return ReadPoints(t, c);
}

TEST(MeasureConditions, ChosenRowsFitAsAFileOfOnlyThoseRows)
{
    Sets s;
    const TPageState st = State("leaf", "x=ppf");
    const std::vector<TMeasuredPoint> pts = Grid(s, 0.3, 5);
    const std::vector<bool> all(pts.size(), true);
    // Rows at CO2 400 and above, two of them (lines 3 and 40 of the file)
    // left out by hand.
    const TTablePoints chosen = Read(GridTable(pts, all), {QStringLiteral("CO2_s=400..1000")}, {3, 40});
    std::vector<bool> keep(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const int line = int(i) + 2;
        keep[i] = *pts[i].at.co2 >= 400 && line != 3 && line != 40;
    }
    const TTablePoints only = Read(GridTable(pts, keep), {}, {});
    EXPECT_EQ(chosen.excluded, 2);
    EXPECT_EQ(chosen.notChosen, 14); // the 15 rows at CO2 200 but line 3, left out by hand first
    ASSERT_EQ(chosen.points, only.points);
    const TFitResult a = FitParameters(MakeFitRequest(s.In(), st, 1, QStringLiteral("gross"), chosen.points, kParams));
    const TFitResult b = FitParameters(MakeFitRequest(s.In(), st, 1, QStringLiteral("gross"), only.points, kParams));
    ASSERT_TRUE(a.ok) << a.message.toStdString();
    ExpectSameFit(a, b);
}

TEST(MeasureConditions, EachGroupsFitIsItsOwnAndATooSmallGroupStopsNoOther)
{
    Sets s;
    const TPageState st = State("leaf", "x=ppf");
    const TTablePoints read = Read(GridTable(Grid(s, 0.3, 9), std::vector<bool>(45, true)), {}, {}, true);
    std::vector<TFitRequest> requests;
    for (const QString& g : {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")}) {
        std::vector<TMeasuredPoint> pts;
        for (std::size_t i = 0; i < read.points.size(); ++i)
            if (read.groups[qsizetype(i)] == g)
                pts.push_back(read.points[i]);
        requests.push_back(MakeFitRequest(s.In(), st, 1, QStringLiteral("gross"), pts, kParams));
    }
    // A group of two points cannot give three parameters.
    requests.push_back(MakeFitRequest(s.In(), st, 1, QStringLiteral("gross"),
                                      {read.points[0], read.points[1]}, kParams));
    const std::vector<TFitResult> each = FitEach(requests, 2);
    ASSERT_EQ(each.size(), requests.size());
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(each[k].ok) << each[k].message.toStdString();
        ExpectSameFit(each[k], FitParameters(requests[k]));
    }
    EXPECT_FALSE(each[3].ok);
    EXPECT_TRUE(each[3].message.contains(QStringLiteral("at least 4 points"))) << each[3].message.toStdString();

    std::vector<TGroupFit> fits;
    for (std::size_t k = 0; k < each.size(); ++k)
        fits.push_back({QStringLiteral("G%1").arg(k), 0, each[k]});
    const QStringList csv = GroupFitsCsv(fits).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(csv.size(), 5);
    EXPECT_TRUE(csv[0].startsWith(QStringLiteral("group,n,excluded,Pm_ref,Pm_ref_se,Pm_ref_ci_low,Pm_ref_ci_high,")));
    EXPECT_TRUE(csv[4].startsWith(QStringLiteral("G3,2,0,,,"))) << csv[4].toStdString();
    EXPECT_TRUE(csv[4].contains(QStringLiteral("at least 4 points")));
}

} // namespace
} // namespace cx
