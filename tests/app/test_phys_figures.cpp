// Every photosynthesis graph page against its figure computed without a
// window: for a table of option states and each choice of plotted sets, the
// window's graph after its own drawing holds exactly what the figure puts on
// a fresh graph; the state read back from the controls is the state applied;
// computing the figure leaves the model objects' saved bytes as they were.
#include "model/CXstream.h"
#include "graph/FigureGraph.h"
#include "figures/PhysFigures.h"
#include "test_phys_fixture.h"

#include <bit>

namespace cx::test {
namespace {

struct PageCase {
    const QString& page;
    const char* graph;
    int modelCode;  // 0: a parameter page's graph
    int paramsCode;
    std::vector<const char*> states;
};

const PageCase kPages[] = {
    {physpage::LightInterception, "Gr_LI", TPhysWorkspace::M_LI, 0,
     {"show=irradiance", "show=irradiance imean=on is=on id=on ils=on ild=on", "show=irradiance imean=off",
      "show=lai", "show=lai percent=on", "show=lai sun=off percent=on imean=off"}},
    {physpage::Leaf, "Gr_Pleaf", TPhysWorkspace::M_Leaf, 0,
     {"x=ppf", "x=temperature net=on respiration=on", "x=co2 gross=off net=on", "x=protein respiration=on",
      "x=ppf gross=off"}},
    {physpage::LeafCO2Function, "Gr_CO2", TPhysWorkspace::M_CO2, 0, {""}},
    {physpage::LeafPm, "Gr_Pmx", TPhysWorkspace::M_Pmx, 0, {"x=temperature", "x=co2", "x=protein"}},
    {physpage::LeafPE, "Gr_al", TPhysWorkspace::M_PE, 0, {"plot=pe-temperature", "plot=pe-co2", "plot=topt-co2"}},
    {physpage::Canopy, "Gr_PcInst", TPhysWorkspace::M_PcInst, 0, {"x=ppf", "x=temperature", "x=co2", "x=lai"}},
    {physpage::DailyCarbon, "Gr_PcDay", TPhysWorkspace::M_PcDay, 0,
     {"x=ppf", "x=temperature pnet=on pgross=on rday=on rg=on rm=on", "x=co2 dw=off pnet=on", "x=lai rm=on",
      "x=protein", "group=derived derived=cue x=co2", "group=derived derived=cqy x=ppf",
      "group=derived derived=cqy x=lai", "group=derived derived=m x=lai", "group=derived derived=y x=temperature",
      "group=derived derived=cue x=protein"}},
    {physpage::ProteinProfile, "Gr_fp", 0, TPhysWorkspace::P_PcInst, {""}},
    {physpage::OptimalProfile, "Gr_PcOpt", TPhysWorkspace::M_Optimal, 0,
     {"x=ppf", "x=lai plot=growth dwnow=off", "x=t plot=gain", "x=daylength fpn=off", "x=co2 plot=growth"}},
};

const char* const kSets[] = {"sets=1", "sets=2", "sets=1,2"};

using Bytes = std::vector<std::uint8_t>;

Bytes Saved(const TPcDay& day)
{
    TPcDay copy = day;
    TMemoryStream s;
    copy.SwopTofStream(s, true);
    return s.Data();
}

// What the graph control draws, field by field.
void ExpectSameGraph(const TGraphData& w, const TGraphData& f)
{
    ASSERT_EQ(w.NoCurves, f.NoCurves);
    ASSERT_EQ(w.NoPts, f.NoPts);
    for (int cn = 1; cn <= w.NoCurves; ++cn) {
        for (int i = 0; i <= w.NoPts; ++i) {
            // Bit for bit: the same float, not a near one.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(w.x[cn][i]), std::bit_cast<std::uint32_t>(f.x[cn][i])) << cn << " " << i;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(w.y[cn][i]), std::bit_cast<std::uint32_t>(f.y[cn][i])) << cn << " " << i;
        }
        EXPECT_EQ(w.LineColor[cn], f.LineColor[cn]) << cn;
        EXPECT_EQ(w.FLineType[cn], f.FLineType[cn]) << cn;
        EXPECT_EQ(w.FIncludeInKey[cn], f.FIncludeInKey[cn]) << cn;
    }
    EXPECT_EQ(w.KeyText.mid(0, w.NoCurves), f.KeyText.mid(0, f.NoCurves));
    EXPECT_EQ(w.Title, f.Title);
    EXPECT_EQ(w.ShowTitle, f.ShowTitle);
    EXPECT_EQ(w.XLegend, f.XLegend);
    EXPECT_EQ(w.YLegend, f.YLegend);
    EXPECT_EQ(w.XRangeMn, f.XRangeMn);
    EXPECT_EQ(w.YRangeMn, f.YRangeMn);
    EXPECT_EQ(w.XZeroOrigin, f.XZeroOrigin);
    EXPECT_EQ(w.YZeroOrigin, f.YZeroOrigin);
    EXPECT_EQ(w.DateGraph, f.DateGraph);
    EXPECT_EQ(w.ShowYear, f.ShowYear);
    EXPECT_EQ(w.ShowKey, f.ShowKey);
    EXPECT_EQ(w.LineWidth, f.LineWidth);
}

class PhysFigures : public PhysTest {
protected:
    TFigureInputs Inputs() const
    {
        TFigureInputs in;
        for (int set = 1; set <= 2; ++set)
            in.phys[set - 1] = &w->PcDay(set);
        in.options = &w->Options();
        return in;
    }

    void CheckPage(const PageCase& c)
    {
        const TFigurePage* page = FindFigurePage(c.page);
        ASSERT_NE(page, nullptr);
        if (c.modelCode)
            Model(c.modelCode);
        else
            Params(c.paramsCode);
        for (const char* text : c.states) {
            for (const char* sets : kSets) {
                const QString full = QString::fromLatin1(sets) + QLatin1Char(' ') + QString::fromLatin1(text);
                SCOPED_TRACE(c.page.toStdString() + ": " + full.toStdString());
                QString error;
                const auto state = PageStateFromText(page->info, full, &error);
                ASSERT_TRUE(state.has_value()) << error.toStdString();
                Plot(state->sets.contains(1), state->sets.contains(2));
                ws->ApplyPageState(*state);
                // A long sweep ends away from the window's thread.
                ASSERT_TRUE(ws->WaitForOptimalSweep());
                EXPECT_EQ(ws->PageState(c.page), *state);

                const Bytes before[] = {Saved(w->PcDay(1)), Saved(w->PcDay(2))};
                const TFigure fig = ComputeFigure(Inputs(), *state);
                EXPECT_EQ(Saved(w->PcDay(1)), before[0]);
                EXPECT_EQ(Saved(w->PcDay(2)), before[1]);
                EXPECT_EQ(fig.pageId, c.page);
                for (const TFigureCurve& curve : fig.curves)
                    EXPECT_TRUE(state->sets.contains(curve.set));

                TGraphData fresh;
                ApplyFigure(fresh, fig);
                ExpectSameGraph(G(QString::fromLatin1(c.graph)), fresh);
                if (c.modelCode) {
                    EXPECT_EQ(ws->Headline(), fig.headline);
                }
            }
        }
    }
};

TEST_F(PhysFigures, EveryPageDrawsItsFigure)
{
    // Parameters away from the defaults, so that the sets differ.
    Type("SSE_P_k_2", "0.6");
    Type("SSE_P_LAI_PcInst_2", "3");
    for (const PageCase& c : kPages)
        CheckPage(c);
}

TEST_F(PhysFigures, TheWindowStartsAtThePagesDefaults)
{
    for (const PageCase& c : kPages) {
        TPageState expected = DefaultPageState(FindFigurePage(c.page)->info);
        expected.sets = ws->PageState(c.page).sets;
        EXPECT_EQ(ws->PageState(c.page), expected) << c.page.toStdString();
    }
}

TEST_F(PhysFigures, EveryPhotosynthesisGraphHasItsPage)
{
    QStringList graphs;
    for (const PageCase& c : kPages)
        graphs << QString::fromLatin1(c.graph);
    // The season page is the window's own (it needs a weather table), not
    // a page of the figures.
    graphs << QStringLiteral("Gr_P_season");
    for (const TKVGraph2* g : ws->Graphs())
        EXPECT_TRUE(graphs.contains(g->objectName())) << g->objectName().toStdString();
    EXPECT_EQ(PhysFigurePages().size(), qsizetype(std::size(kPages)));
}

} // namespace
} // namespace cx::test
