// The energy pages as the window draws them against their figures computed
// without it: for a table of option states set through the controls, the
// graph holds exactly what ApplyFigure makes of ComputeFigure for the state,
// the state read back from the controls is the one applied, and computing
// leaves the window's sets as they are.
#include "test_energy_fixture.h"

#include "model/CXstream.h"
#include "figures/EnergyFigures.h"
#include "graph/FigureGraph.h"

#include <cstring>

namespace cx::test {
namespace {

// One figure case: page is the key for FindFigurePage, state the text parsed against that page,
// graph the object name of the graph it draws on.
struct FigureCase {
    const char* name;
    const char* page;
    const char* state;
    const char* graph;
    // A control clicked first (a unit choice), or none.
    const char* first = nullptr;
};
// Makes gtest print a failing case by its name.
void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

// Copies the float's raw bits, so comparisons are exact: 0.0 and -0.0 differ, and two NaNs with
// the same bits are equal.
std::uint32_t Bits(float v)
{
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// SwopTofStream runs on a copy, so the const set passed in is left alone; equal byte vectors
// before and after show nothing in a set changed.
std::vector<std::uint8_t> Bytes(const TCX_Energy& e)
{
    TCX_Energy copy = e;
    TMemoryStream s;
    copy.SwopTofStream(s, true);
    return s.Data();
}

// Curves are numbered from 1 and points from 0 to NoPts inclusive, so a 200-point sweep checks 201
// points per curve; the first point that differs stops the check.
void ExpectSameGraph(const TGraphData& got, const TGraphData& want, bool font)
{
    ASSERT_EQ(got.NoCurves, want.NoCurves);
    ASSERT_EQ(got.NoPts, want.NoPts);
    // Each coordinate is compared bit for bit, since the graph must hold exactly what ApplyFigure
    // writes, not merely something close.
    for (int cn = 1; cn <= want.NoCurves; ++cn) {
        for (int i = 0; i <= want.NoPts; ++i) {
            ASSERT_EQ(Bits(got.x[cn][i]), Bits(want.x[cn][i])) << "curve " << cn << " point " << i;
            ASSERT_EQ(Bits(got.y[cn][i]), Bits(want.y[cn][i])) << "curve " << cn << " point " << i;
        }
        EXPECT_EQ(got.LineColor[cn], want.LineColor[cn]) << cn;
        EXPECT_EQ(got.FLineType[cn], want.FLineType[cn]) << cn;
        EXPECT_EQ(got.FIncludeInKey[cn], want.FIncludeInKey[cn]) << cn;
    }
    EXPECT_EQ(got.KeyText, want.KeyText);
    EXPECT_EQ(got.Title, want.Title);
    EXPECT_EQ(got.ShowTitle, want.ShowTitle);
    EXPECT_EQ(got.XLegend, want.XLegend);
    EXPECT_EQ(got.YLegend, want.YLegend);
    // The y legend font is compared only when the figure sets a size, that is when its
    // yLegendFontSize is above zero.
    if (font) {
        EXPECT_EQ(got.YLegendFont.Size, want.YLegendFont.Size);
    }
    EXPECT_EQ(got.XRangeMn, want.XRangeMn);
    EXPECT_EQ(got.YRangeMn, want.YRangeMn);
    EXPECT_EQ(got.XZeroOrigin, want.XZeroOrigin);
    EXPECT_EQ(got.YZeroOrigin, want.YZeroOrigin);
    EXPECT_EQ(got.DateGraph, want.DateGraph);
    EXPECT_EQ(got.ShowYear, want.ShowYear);
    EXPECT_EQ(got.ShowKey, want.ShowKey);
    EXPECT_EQ(got.LineWidth, want.LineWidth);
}

class EnergyFigureTest : public EnergyTest, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(EnergyFigureTest, WindowDrawsTheFigureOfItsControls)
{
    const FigureCase& c = GetParam();
    const TFigurePage* page = FindFigurePage(QString::fromLatin1(c.page));
    ASSERT_NE(page, nullptr);
    QString error;
    // A state text that does not parse fails here with the parser's message.
    const auto state = PageStateFromText(page->info, QString::fromLatin1(c.state), &error);
    ASSERT_TRUE(state.has_value()) << error.toStdString();
    // A unit choice is clicked before the state is applied, so the figure is computed in that
    // unit.
    if (c.first)
        Click(QString::fromLatin1(c.first));
    ws->ApplyPageState(*state);
    // Reading the state back from the controls must give the state applied; on failure the text of
    // what was read is printed.
    EXPECT_EQ(ws->PageState(state->page), *state) << ws->PageState(state->page).ToText().toStdString();

    TFigureInputs in;
    // The inputs point at the window's own two sets and options, which is why their bytes are
    // taken before computing and checked after.
    for (int set = 1; set <= 2; ++set)
        in.energy[set - 1] = &w->CX_Energy(set);
    in.options = &w->Options();
    const auto before1 = Bytes(w->CX_Energy(1)), before2 = Bytes(w->CX_Energy(2));
    const TFigure f = ComputeFigure(in, *state);
    EXPECT_EQ(Bytes(w->CX_Energy(1)), before1);
    EXPECT_EQ(Bytes(w->CX_Energy(2)), before2);
    EXPECT_FALSE(f.curves.isEmpty());

    // The expected graph starts from a fresh TGraphData, so anything the window drew beyond what
    // ApplyFigure writes would show up as a difference.
    TGraphData want;
    ApplyFigure(want, f);
    ExpectSameGraph(G(QString::fromLatin1(c.graph)), want, f.yLegendFontSize > 0);
    EXPECT_EQ(ws->Headline(), f.headline);
}

// Each state is a list of key=value words; an empty text gives the page's state with nothing
// changed.
const FigureCase kCases[] = {
    {"InstTranspirationSolar", kEnergyInstPage, "plot=transpiration x=solar", "Gr_E_s"},
    {"InstTranspirationTemperatureSet1", kEnergyInstPage, "sets=1 x=temperature", "Gr_E_s"},
    {"InstTranspirationVapourSet2", kEnergyInstPage, "sets=2 x=vapour", "Gr_E_s"},
    {"InstTranspirationHumidityMass", kEnergyInstPage, "x=humidity", "Gr_E_s", "RB_E_params_Es_mass"},
    {"InstTranspirationKeepsPoints", kEnergyInstPage, "x=wind points=200", "Gr_E_s"},
    {"InstTemperatureCloudDiff", kEnergyInstPage, "plot=temperature x=cloud diff=on", "Gr_E_s"},
    {"InstTemperatureWindSet2", kEnergyInstPage, "plot=temperature sets=2", "Gr_E_s"},
    {"InstEnergyTemperature", kEnergyInstPage, "plot=energy x=temperature", "Gr_E_s"},
    {"InstEnergySingleFlux", kEnergyInstPage, "plot=energy x=vapour net=off sensible=off", "Gr_E_s"},
    {"InstEnergyAllFluxesSet1", kEnergyInstPage,
     "plot=energy x=solar sets=1 solar=on lw-absorbed=on lw-emitted=on lw-net=on", "Gr_E_s"},
    {"DailyTranspirationSolar", kEnergyDailyPage, "x=solar", "Gr_E_d"},
    {"DailyTranspirationTemperatureMm", kEnergyDailyPage, "x=temperature", "Gr_E_d", "RB_E_params_Ed_mm"},
    {"DailyTranspirationHumidityMassSet2", kEnergyDailyPage, "x=humidity sets=2", "Gr_E_d", "RB_E_params_Ed_mass"},
    {"DailyTemperatureDayAndNight", kEnergyDailyPage, "plot=temperature x=temperature set2=night", "Gr_E_d"},
    {"DailyTemperatureNightVapourDiff", kEnergyDailyPage, "plot=temperature x=vapour diff=on set1=night set2=night",
     "Gr_E_d"},
    {"DailyEnergyTotalAndNight", kEnergyDailyPage, "plot=energy x=temperature set1=total set2=night", "Gr_E_d"},
    {"DailyEnergyNightSingleFluxSet1", kEnergyDailyPage,
     "plot=energy x=solar sets=1 set1=night net=off sensible=off latent=off lw-emitted=on", "Gr_E_d"},
    {"DailyEnergyTotalSet2", kEnergyDailyPage, "plot=energy x=wind sets=2 set2=total", "Gr_E_d"},
    {"Humidity", kEnergyHumidityPage, "", "Gr_E_vapour_rh"},
    {"VapourPressureSet1", kEnergyVapourPressurePage, "sets=1", "Gr_E_vapour_vp"},
    {"VapourPressureSet2", kEnergyVapourPressurePage, "sets=2", "Gr_E_vapour_vp"},
    {"SolarNoon", kEnergySolarPage, "plot=noon", "Gr_E_sw"},
    {"SolarDailySet2", kEnergySolarPage, "plot=daily sets=2", "Gr_E_sw"},
    {"Cover", kEnergyCoverPage, "", "Gr_E_canopy_st"},
    {"StomatalIrradiance", kEnergyStomatalPage, "x=irradiance", "Gr_E_canopy_gc"},
    {"StomatalHumiditySet1", kEnergyStomatalPage, "x=humidity sets=1", "Gr_E_canopy_gc"},
    {"StomatalCo2", kEnergyStomatalPage, "x=co2", "Gr_E_canopy_gc"},
    {"BoundaryLayerHeight", kEnergyBoundaryLayerPage, "plot=height", "Gr_E_canopy_ga"},
    {"BoundaryLayerConductance", kEnergyBoundaryLayerPage, "plot=conductance", "Gr_E_canopy_ga"},
    {"BoundaryLayerConductanceMmPerS", kEnergyBoundaryLayerPage, "plot=conductance sets=2", "Gr_E_canopy_ga",
     "ChB_E_gmoles"},
};

// Test names come from the case names.
INSTANTIATE_TEST_SUITE_P(Pages, EnergyFigureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FigureCase>& i) { return std::string(i.param.name); });

// A daily state applied after the instantaneous one: the shared sweep, flux
// and temperature controls follow, and each page reads back its own state.
TEST_F(EnergyTest, BalancePagesReadBackTheirOwnStates)
{
    const TPageInfo& inst = FindFigurePage(kEnergyInstPage)->info;
    const TPageInfo& daily = FindFigurePage(kEnergyDailyPage)->info;
    const auto a = PageStateFromText(inst, QStringLiteral("plot=energy x=cloud lw-net=on"));
    const auto b = PageStateFromText(daily, QStringLiteral("plot=temperature x=vapour set1=night sets=1"));
    // Applying a state also brings its page to the front, so after the second one the daily
    // Temperature page is selected.
    ws->ApplyPageState(*a);
    EXPECT_EQ(ws->PageState(a->page), *a);
    ws->ApplyPageState(*b);
    EXPECT_EQ(ws->PageState(b->page), *b);
    EXPECT_EQ(ws->SelectedModelCode(), TEnergyWorkspace::M_DailyTemp);
}

} // namespace
} // namespace cx::test
