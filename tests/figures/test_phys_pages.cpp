// The photosynthesis pages without a window: every page computes its figure
// from default model objects and options for every value of every option,
// leaving the objects as they were, and every option state reads back from
// its text form.
#include "settings/CXoptions.h"
#include "model/CXphys.h"
#include "model/CXstream.h"
#include "figures/PhysFigures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cx {
namespace {

// Writes a copy of day to an in-memory stream and returns the bytes, so two days compare equal
// here exactly when their saved forms match; copying first lets the helper take a const day.
std::vector<std::uint8_t> Saved(const TPcDay& day)
{
    TPcDay copy = day;
    TMemoryStream s;
    copy.SwopTofStream(s, true);
    return s.Data();
}

// Each test gets two default days and default options, wired into one TFigureInputs that the page
// computations read.
class PhysPages : public ::testing::Test {
protected:
    PhysPages()
    {
        // Set 2 differs, so that the two sets' curves differ too.
        TPcInst_Params p = day[1].PcInst.GetParams();
        p.fp_0 = 0.2f;
        day[1].PcInst.SetParams(p);
        // Index 0 is set 1 and index 1 is set 2, as the set numbers on the computed curves show;
        // in holds pointers into this same fixture object.
        in.phys[0] = &day[0];
        in.phys[1] = &day[1];
        in.options = &options;
    }

    TPcDay day[2];
    TCXoptions options;
    TFigureInputs in;
};

TEST_F(PhysPages, EveryPageAndOptionValueGivesAFigure)
{
    // Snapshots taken before any figure is computed, compared at the end to show that computing
    // every figure leaves both days unchanged.
    const std::vector<std::uint8_t> before[] = {Saved(day[0]), Saved(day[1])};
    const QList<TFigurePage> pages = PhysFigurePages();
    ASSERT_FALSE(pages.isEmpty());
    for (const TFigurePage& page : pages) {
        // Every listed page must be found again through its own id.
        EXPECT_EQ(FindFigurePage(page.info.id)->info.id, page.info.id);
        EXPECT_EQ(page.info.model, 1);
        // The defaults, then each value of each option over them.
        QList<TPageState> states{DefaultPageState(page.info)};
        for (const TPageOption& o : page.info.options)
            for (const QString& v : o.values) {
                TPageState s = DefaultPageState(page.info);
                s.Set(o.name, v);
                states << s;
            }
        for (const TPageState& s : states) {
            // Names the page and the state's text, so a failing check shows which option value
            // caused it.
            SCOPED_TRACE((page.info.id + QLatin1Char(' ') + s.ToText()).toStdString());
            const TFigure f = ComputeFigure(in, s);
            EXPECT_EQ(f.pageId, page.info.id);
            EXPECT_FALSE(f.xLegend.isEmpty());
            EXPECT_FALSE(f.yLegend.isEmpty());
            // Sets 1 and 2 each give the same number of curves, set 1's first.
            ASSERT_EQ(f.curves.size() % 2, 0);
            for (qsizetype k = 0; k < f.curves.size(); ++k) {
                const TFigureCurve& c = f.curves[k];
                // The first half of the curves belongs to set 1, drawn solid, and the second half
                // to set 2, dashed; with 4 curves, k = 0 and 1 are set 1 and k = 2 and 3 are set
                // 2.
                const bool first = k < f.curves.size() / 2;
                EXPECT_EQ(c.set, first ? 1 : 2);
                EXPECT_EQ(c.dashed, !first);
                // A curve holds noPts + 1 points, so noPts = 50 gives 51; y is read at the same
                // indices as x.
                ASSERT_EQ(c.x.size(), std::size_t(f.noPts) + 1);
                for (std::size_t i = 0; i < c.x.size(); ++i)
                    ASSERT_TRUE(std::isfinite(c.x[i]) && std::isfinite(c.y[i])) << k << " " << i;
            }
        }
    }
    EXPECT_EQ(Saved(day[0]), before[0]);
    EXPECT_EQ(Saved(day[1]), before[1]);
}

TEST_F(PhysPages, DefaultFiguresOfOneSet)
{
    // page refers to a physpage id constant, so the case does not copy the string.
    struct Case {
        const QString& page;
        int curvesPerSet;
        bool showTitle;
        bool headline;
    };
    const Case cases[] = {
        {physpage::LightInterception, 1, false, false}, {physpage::Leaf, 1, true, false},
        {physpage::LeafCO2Function, 1, false, false},   {physpage::LeafPm, 1, true, false},
        {physpage::LeafPE, 1, true, false},             {physpage::Canopy, 1, true, false},
        {physpage::DailyCarbon, 1, false, true},        {physpage::ProteinProfile, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        // The state comes from the text "sets=2" laid over the page's defaults, so only set 2 is
        // drawn.
        const auto s = PageStateFromText(FindFigurePage(c.page)->info, QStringLiteral("sets=2"));
        ASSERT_TRUE(s.has_value());
        const TFigure f = ComputeFigure(in, *s);
        // With a single set, the curve count equals the per-set count, and set 2's curve is drawn
        // solid because no set 1 precedes it.
        ASSERT_EQ(f.curves.size(), c.curvesPerSet);
        EXPECT_EQ(f.curves[0].set, 2);
        EXPECT_FALSE(f.curves[0].dashed);
        EXPECT_EQ(f.showTitle, c.showTitle);
        EXPECT_FALSE(f.showKey);
        // Of these pages, only DailyCarbon is expected to have a headline that names the set.
        EXPECT_EQ(f.headline.startsWith(QStringLiteral("Set 2: ")), c.headline);
    }
}

TEST_F(PhysPages, EveryOptionStateReadsBackFromItsText)
{
    for (const TFigurePage& page : PhysFigurePages()) {
        for (const TPageOption& o : page.info.options) {
            // An option is well formed only if its default is one of its listed values and it has
            // a description.
            EXPECT_TRUE(o.values.contains(o.defaultValue)) << o.name.toStdString();
            EXPECT_FALSE(o.description.isEmpty()) << o.name.toStdString();
            for (const QString& v : o.values) {
                for (const char* sets : {"sets=1", "sets=2", "sets=2,1"}) {
                    TPageState s = DefaultPageState(page.info);
                    QString error;
                    // Both the option and the set choice are applied through their text forms; the
                    // resulting state must survive ToText followed by PageStateFromText unchanged.
                    ASSERT_TRUE(ApplyPageOption(page.info, s, o.name + QLatin1Char('=') + v, &error)) << error.toStdString();
                    ASSERT_TRUE(ApplyPageOption(page.info, s, QString::fromLatin1(sets), &error)) << error.toStdString();
                    const auto back = PageStateFromText(page.info, s.ToText(), &error);
                    ASSERT_TRUE(back.has_value()) << error.toStdString();
                    EXPECT_EQ(*back, s) << s.ToText().toStdString();
                }
            }
        }
    }
}

TEST_F(PhysPages, AnUnknownPageOrAMissingSetIsRefused)
{
    // A default state carrying a page id that no page has.
    TPageState s;
    s.page = QStringLiteral("no-such-page");
    EXPECT_THROW(ComputeFigure(in, s), std::invalid_argument);
    // An empty input set refers to no day, so even a known page is refused.
    TFigureInputs none;
    EXPECT_THROW(ComputeFigure(none, DefaultPageState(FindFigurePage(physpage::Leaf)->info)), std::invalid_argument);
}

} // namespace
} // namespace cx
