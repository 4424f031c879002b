// The energy pages' figures without a window: every page computes its
// default figure from freshly created sets, leaves them as they were, and
// every option of every page reads back from its text form.
#include "model/CXenergy.h"
#include "settings/CXoptions.h"
#include "model/CXstream.h"
#include "figures/EnergyFigures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cx {
namespace {

// Serialises a copy, because e is const and SwopTofStream is called on a non-const object. Equal
// bytes before and after a figure show the set was not changed.
std::vector<std::uint8_t> Bytes(const TCX_Energy& e)
{
    TCX_Energy copy = e;
    TMemoryStream s;
    copy.SwopTofStream(s, true);
    return s.Data();
}

// The fixture holds two sets created with true. In() points the inputs at these members, so each
// figure sees their current state.
class EnergyFigures : public ::testing::Test {
protected:
    TCX_Energy set1{true}, set2{true};
    TCXoptions options;
    TFigureInputs In() const
    {
        TFigureInputs in;
        in.energy[0] = &set1;
        in.energy[1] = &set2;
        in.options = &options;
        return in;
    }
};

// Curves per plotted set at the defaults, and the last point's index.
struct DefaultCase {
    const char* page;
    int curvesPerSet;
    // The last index, so each curve has noPts + 1 values; for example, 50 gives 51.
    int noPts;
    // Only the two balance pages start their headline with "Set 1: E ".
    bool headline;
};

TEST_F(EnergyFigures, EveryPageDrawsItsDefaultFigureAndLeavesTheSets)
{
    // Set 2 warmer, so that the two sets' curves differ.
    TCX_E_env_s env = set2.GetEnv_s();
    env.Ta += 5;
    set2.SetEnv_s(env);
    const DefaultCase cases[] = {
        {kEnergyInstPage, 1, 50, true},       {kEnergyDailyPage, 1, 50, true},  {kEnergyHumidityPage, 1, 400, false},
        {kEnergyVapourPressurePage, 2, 400, false}, {kEnergySolarPage, 2, 364, false}, {kEnergyCoverPage, 1, 100, false},
        {kEnergyStomatalPage, 1, 100, false}, {kEnergyBoundaryLayerPage, 1, 100, false},
    };
    // A page added to the list fails here until it has a case.
    ASSERT_EQ(EnergyFigurePages().size(), std::size(cases));
    // Taken after set 2 is warmed, so only changes made by the figures show.
    const auto before1 = Bytes(set1), before2 = Bytes(set2);
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.page);
        const TFigurePage* p = FindFigurePage(QString::fromLatin1(c.page));
        ASSERT_NE(p, nullptr);
        // Every energy page reports model 2.
        EXPECT_EQ(p->info.model, 2);
        const TFigure f = ComputeFigure(In(), DefaultPageState(p->info));
        EXPECT_EQ(f.pageId, QString::fromLatin1(c.page));
        // Both sets are plotted by default, so there are twice the per-set curves, set 1's first.
        ASSERT_EQ(f.curves.size(), 2 * c.curvesPerSet);
        EXPECT_EQ(f.noPts, c.noPts);
        EXPECT_EQ(f.headline.startsWith(QStringLiteral("Set 1: E ")), c.headline) << f.headline.toStdString();
        for (int k = 0; k < int(f.curves.size()); ++k) {
            const TFigureCurve& cv = f.curves[k];
            // Set 1's curves are solid and in the key; set 2's are dashed and kept out of it.
            const bool first = k < c.curvesPerSet;
            EXPECT_EQ(cv.set, first ? 1 : 2);
            EXPECT_EQ(cv.dashed, !first);
            EXPECT_EQ(cv.inKey, first);
            ASSERT_EQ(int(cv.y.size()), c.noPts + 1);
            for (float y : cv.y)
                ASSERT_TRUE(std::isfinite(y));
        }
        // Checked after each page, so the trace names any page that changed a set.
        EXPECT_EQ(Bytes(set1), before1);
        EXPECT_EQ(Bytes(set2), before2);
    }
    // The warmer set transpires more on the instantaneous page.
    const TFigure inst = ComputeFigure(In(), DefaultPageState(FindFigurePage(kEnergyInstPage)->info));
    // With one curve per set on this page, curves[1] is set 2's.
    EXPECT_GT(inst.curves[1].y.back(), inst.curves[0].y.back());
}

TEST_F(EnergyFigures, OneSetAndMissingInputs)
{
    const TPageInfo& info = FindFigurePage(kEnergyDailyPage)->info;
    // Daily page with only set 2 and the energy plot gives three curves, all solid because set 2
    // is the only set drawn.
    const TFigure f = ComputeFigure(In(), *PageStateFromText(info, QStringLiteral("sets=2 plot=energy")));
    ASSERT_EQ(f.curves.size(), 3);
    for (const TFigureCurve& c : f.curves) {
        EXPECT_EQ(c.set, 2);
        EXPECT_FALSE(c.dashed);
    }
    EXPECT_TRUE(f.headline.startsWith(QStringLiteral("Set 2: ")));
    TFigureInputs none = In();
    none.energy[1] = nullptr;
    // The default state plots both sets, so a missing second set throws.
    EXPECT_THROW(ComputeFigure(none, DefaultPageState(info)), std::invalid_argument);
}

TEST(EnergyPageOptions, EveryValueReadsBackFromTheText)
{
    for (const TFigurePage& p : EnergyFigurePages()) {
        SCOPED_TRACE(p.info.id.toStdString());
        // Each of the three set lists must round-trip through the text form.
        for (const QList<int>& sets : {QList<int>{1}, QList<int>{2}, QList<int>{1, 2}}) {
            TPageState s = DefaultPageState(p.info);
            s.sets = sets;
            EXPECT_EQ(PageStateFromText(p.info, s.ToText()), s);
        }
        for (const TPageOption& o : p.info.options) {
            // An option that lists values must include its default. An option with no listed
            // values takes free text and is tried with "120".
            EXPECT_TRUE(o.values.isEmpty() || o.values.contains(o.defaultValue)) << o.name.toStdString();
            const QStringList values = o.values.isEmpty() ? QStringList{QStringLiteral("120")} : o.values;
            for (const QString& v : values) {
                TPageState s = DefaultPageState(p.info);
                s.Set(o.name, v);
                const auto back = PageStateFromText(p.info, s.ToText());
                ASSERT_TRUE(back.has_value()) << s.ToText().toStdString();
                EXPECT_EQ(*back, s) << s.ToText().toStdString();
            }
        }
    }
}

TEST(EnergyPageOptions, TheTwoBalancePagesShareTheirOptionsButTheSweeps)
{
    const TPageInfo& inst = FindFigurePage(kEnergyInstPage)->info;
    const TPageInfo& daily = FindFigurePage(kEnergyDailyPage)->info;
    // Only the instantaneous page can sweep cloud.
    EXPECT_TRUE(inst.Option(QStringLiteral("x"))->values.contains(QStringLiteral("cloud")));
    EXPECT_FALSE(daily.Option(QStringLiteral("x"))->values.contains(QStringLiteral("cloud")));
    EXPECT_EQ(daily.Option(QStringLiteral("set1"))->values, (QStringList{"day", "night", "total"}));
    // The set1 choice of day, night or total exists only on the daily page.
    EXPECT_EQ(inst.Option(QStringLiteral("set1")), nullptr);
    // Apart from x, every option of the instantaneous page also exists on the daily page.
    for (const TPageOption& o : inst.options)
        if (o.name != QLatin1String("x")) {
            EXPECT_NE(daily.Option(o.name), nullptr) << o.name.toStdString();
        }
}

} // namespace
} // namespace cx
