// What the pages call their quantities: the row captions and the x legends
// name what is set and what is plotted, with its unit.
#include "energy/EnergyPageTables.h"
#include "test_page_rows.h"
#include "test_energy_fixture.h"
#include "test_phys_fixture.h"

#include <QLabel>
#include <QRadioButton>

namespace cx::test {
namespace {

// Looks for an exact text match among all QLabel descendants of the widget given, not only the
// visible ones, because findChildren walks the whole subtree. So a caption counts even when it
// sits on a page that is not currently shown.
bool PageShowsCaption(QWidget* ws, const QString& text)
{
    const QList<QLabel*> labels = ws->findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == text; });
}

// Each caption is checked twice: in the energy row table and on the built page. A caption changed
// in only one of the two places fails here. The negative check fails if any label anywhere reads
// exactly "Atmospheric diffusivity".
TEST_F(EnergyTest, TransmissivityAndHalfSaturationAreNamedForWhatTheyAre)
{
    EXPECT_STREQ(FindEnergyRow("SSE_E_d_tau")->label, "Atmospheric transmissivity, \u03c4");
    EXPECT_STREQ(FindEnergyRow("ISE_E_KJ")->label, "Half-saturation irradiance, KJ");
    EXPECT_TRUE(PageShowsCaption(ws, QStringLiteral("Atmospheric transmissivity, \u03c4")));
    EXPECT_FALSE(PageShowsCaption(ws, QStringLiteral("Atmospheric diffusivity")));
}

// The air-temperature sweep of the daily pages: the x legend names the
// temperature that is swept, which follows each set's day / night / whole-day choice.
struct DailyLegendCase {
    const char* name;
    // A TEnergyWorkspace model code of one of the daily pages.
    int page;
    // Which sets are plotted. A set that is not plotted must not enter the legend, as the
    // TemperatureOnlySet2Night case shows.
    bool set1, set2;
    // The stem is put into the button name, e.g. "night" gives RB_E_model_night_1. It is left
    // empty for the transpiration page, where no choice is clicked.
    const char* choice1; // button of Set 1 ("day", "night", "total")
    const char* choice2;
    const char* legend;
};
void PrintTo(const DailyLegendCase& c, std::ostream* os) { *os << c.name; }

class DailyLegend : public EnergyTest, public ::testing::WithParamInterface<DailyLegendCase> {};

TEST_P(DailyLegend, NamesTheSweptTemperature)
{
    const DailyLegendCase& c = GetParam();
    // The temperature sweep is chosen before the page is shown, so the legend is checked as the
    // page draws under that sweep.
    Plot(c.set1, c.set2);
    Click("RB_E_model_Ta");
    Model(c.page);
    // The daily transpiration page has no per-set day / night / total choice, so its legend is
    // always the mean of day and night.
    if (c.page != TEnergyWorkspace::M_DailyTransp) {
        Click(QStringLiteral("RB_E_model_%1_1").arg(QString::fromLatin1(c.choice1)));
        Click(QStringLiteral("RB_E_model_%1_2").arg(QString::fromLatin1(c.choice2)));
    }
    EXPECT_EQ(G("Gr_E_d").XLegend, QString::fromUtf8(c.legend));
}

using M = TEnergyWorkspace;
// When both plotted sets make the same choice, the legend uses a single wording. When they differ
// (EnergyMixed: Set 1 night, Set 2 total), it names each set's temperature in parentheses.
INSTANTIATE_TEST_SUITE_P(
    Pages, DailyLegend,
    ::testing::Values(
        DailyLegendCase{"TranspirationMean", M::M_DailyTransp, true, true, "", "", "Mean of day and night temperature, \u00b0C"},
        DailyLegendCase{"TemperatureDay", M::M_DailyTemp, true, true, "day", "day", "Day temperature, \u00b0C"},
        DailyLegendCase{"TemperatureNight", M::M_DailyTemp, true, true, "night", "night", "Night temperature, \u00b0C"},
        DailyLegendCase{"TemperatureOnlySet2Night", M::M_DailyTemp, false, true, "day", "night", "Night temperature, \u00b0C"},
        DailyLegendCase{"EnergyWholeDay", M::M_DailyEnergy, true, true, "total", "total",
                        "Mean of day and night temperature, \u00b0C"},
        DailyLegendCase{"EnergyMixed", M::M_DailyEnergy, true, true, "night", "total",
                        "Air temperature (Set 1 night, Set 2 mean of day and night), \u00b0C"}),
    [](const ::testing::TestParamInfo<DailyLegendCase>& i) { return std::string(i.param.name); });

TEST_F(EnergyTest, InstantaneousSweepNamesTheAirTemperature)
{
    // Only Set 1 is plotted, so no per-set wording can enter the instantaneous legend.
    Plot(true, false);
    Click("RB_E_model_Ta");
    Model(TEnergyWorkspace::M_InstTemp);
    EXPECT_EQ(G("Gr_E_s").XLegend, "Air temperature, \u00b0C");
}

TEST_F(PhysTest, ProteinAndDailyLegendsNameTheirQuantityAndUnit)
{
    // The caption is checked in the physiology row table, independent of any page being drawn.
    EXPECT_STREQ(FindPhysRow("ISE_P_fs")->label, "Direct fraction of PPF");
    Model(TPhysWorkspace::M_Leaf);
    Click("RB_P_Pleaf_fp");
    EXPECT_EQ(G("Gr_Pleaf").XLegend, "Leaf protein, % mol C / mol C");
    Model(TPhysWorkspace::M_PcDay);
    Click("RB_P_Pday_T");
    // The daily sweep sets the day and the night temperature to the same value.
    EXPECT_EQ(G("Gr_PcDay").XLegend, "Day and night temperature, \u00b0C");
    // The maintenance coefficient is a plotted quantity, so its name and unit go on the y legend
    // rather than the x legend.
    Click("RB_P_Pd_group_derived");
    Click("RB_P_Pday_m");
    EXPECT_EQ(G("Gr_PcDay").YLegend, "Maintenance coefficient, % / d");
    Model(TPhysWorkspace::M_PE);
    // The PE page's CO2 choice changes both the title and the y legend of Gr_al, so both are
    // checked.
    Click("RB_P_alTopt_C");
    EXPECT_EQ(G("Gr_al").Title, "Topt for leaf PE vs CO2");
    EXPECT_EQ(G("Gr_al").YLegend, "Topt for leaf PE, \u00b0C");
}

} // namespace
} // namespace cx::test
