// The season: weather tables read and refused with the line named, the
// daily inputs derived from the weather, and the season's totals as the
// sums of the daily balances run one day at a time.
#include "season/Season.h"

#include "model/CXenergy.h"
#include "model/CXphys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace cx::season;

const char* const kTable =
    "# A made-up week for the tests\n"
    "# latitude: 48.2\n"
    "date,radiation_MJ,tmax,tmin,vapour_pressure_kPa,wind_m_s,co2_ppm\n"
    "2026-06-01,22.5,26,12,1.4,2.1,\n"
    "2026-06-02,8.0,19,11,1.5,3.5,420\n"
    "2026-06-03,27.1,29,14,1.2,1.2,\n"
    "2026-06-04,15.2,24,13,1.6,2.0,\n";

TEST(Weather, ReadsTheColumnsAndDerivesDayAndNightTemperatures)
{
    const TWeather w = ReadWeatherText(kTable, "week.csv");
    ASSERT_EQ(w.days.size(), 4u);
    ASSERT_TRUE(w.latitude);
    EXPECT_EQ(*w.latitude, 48.2);
    const TWeatherDay& d = w.days[1];
    EXPECT_EQ(d.DateText(), "2026-06-02");
    EXPECT_EQ(d.line, 5);
    EXPECT_EQ(d.radiationMJ, 8.0);
    // The day and night temperatures are taken a quarter of the range in from tmax and tmin: 19 −
    // 8/4 = 17 and 11 + 8/4 = 13.
    EXPECT_EQ(d.tday, 19 - (19 - 11) / 4.0);
    EXPECT_EQ(d.tnight, 11 + (19 - 11) / 4.0);
    EXPECT_EQ(d.vapourKPa.value(), 1.5);
    EXPECT_FALSE(d.rhPercent);
    EXPECT_EQ(d.co2.value(), 420);
    EXPECT_FALSE(w.days[0].co2);

    // This table gives tday, tnight and relative humidity directly and has no latitude line. Its
    // 28 February to 1 March step is consecutive, because 2026 is not a leap year.
    const TWeather rh = ReadWeatherText("date,radiation_MJ,tday,tnight,rh_percent,wind_m_s\n"
                                        "2026-02-28,10,20,10,65,2\n2026-03-01,11,21,9,70,2\n",
                                        "rh.csv");
    EXPECT_EQ(rh.days[1].tday, 21);
    EXPECT_EQ(rh.days[1].rhPercent.value(), 70);
    EXPECT_FALSE(rh.latitude);
}

TEST(Weather, RefusesBadTablesNamingTheLine)
{
    // head has rh_percent and no vapour column, which is enough to meet the humidity requirement.
    const std::string head = "date,radiation_MJ,tmax,tmin,rh_percent,wind_m_s\n";
    const std::string day1 = "2026-06-01,20,25,12,60,2\n";
    struct Case {
        std::string text, expected;
    } cases[] = {
        {head + day1 + "2026-06-03,20,25,12,60,2\n", "line 3: 1 day missing between 2026-06-01 and 2026-06-03"},
        {head + day1 + "2026-06-01,20,25,12,60,2\n", "line 3: 2026-06-01 does not follow 2026-06-01"},
        {head + day1 + "2026-06-02,cloudy,25,12,60,2\n", "line 3: radiation_MJ is 'cloudy', not a number"},
        {head + day1 + "2026-06-02,,25,12,60,2\n", "line 3: radiation_MJ is missing"},
        {head + day1 + "2026-06-02,-3,25,12,60,2\n", "line 3 (2026-06-02): radiation_MJ is -3; radiation cannot be negative"},
        {head + "2026-06-01,20,25,12,104,2\n", "line 2 (2026-06-01): rh_percent is 104; relative humidity is 0 to 100 %"},
        {head + "2026-06-01,20,10,12,60,2\n", "line 2: tmax 10 is below tmin 12"},
        {head + "2026-06-01,20,25,12,60,-1\n", "line 2 (2026-06-01): wind_m_s is -1; wind speed cannot be negative"},
        {head + "2026-02-30,20,25,12,60,2\n", "line 2: date '2026-02-30' is not a calendar date"},
        {"date,radiation_MJ,tmax,tmin,wind_m_s\n" + day1, "line 1: the header has no column vapour_pressure_kPa or rh_percent"},
        {"date,tmax,tmin,rh_percent,wind_m_s\n" + day1, "line 1: the header has no column radiation_MJ"},
        {"# mid-latitude site\n# latitude: north\n" + head + day1, "line 2: the latitude must be a number"},
        {head, "no days"},
    };
    for (const Case& c : cases) {
        try {
            ReadWeatherText(c.text, "w.csv");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const EWeatherError& e) {
            // rfind with position 0 checks that the message starts with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("w.csv", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(Season, DayLengthAndPpfFollowTheSolarGeometry)
{
    TWeatherDay d;
    d.year = 2026, d.month = 3, d.day = 21, d.radiationMJ = 20, d.tday = 20, d.tnight = 10, d.windMs = 2;
    // Near the equinox every latitude has about 12 hours of daylight.
    const TDayDrivers eq = DeriveDay(d, 0);
    EXPECT_NEAR(eq.fDay, 0.5, 0.01);
    // The day's MJ become joules (20e6), are converted at 0.5·4.57 and spread over the lit
    // seconds. With fDay 0.5 that is 45.7e6 / 43200 ≈ 1057.9.
    EXPECT_EQ(eq.ppf, 0.5 * 4.57 * 20e6 / (eq.fDay * 86400));
    // A northern June day is longer than the same day in the south; the
    // latitude is taken in whole degrees.
    d.month = 6;
    EXPECT_GT(DeriveDay(d, 52.4).fDay, DeriveDay(d, -52.4).fDay);
    EXPECT_EQ(DeriveDay(d, 52.4).latitude, 52);
    // 52.4 and 51.6 both map to 52, so the latitude is rounded to the nearest whole degree, not
    // truncated.
    EXPECT_EQ(DeriveDay(d, 52.4).fDay, DeriveDay(d, 51.6).fDay);
    // 29 February is the model's 28 February.
    d.year = 2028, d.month = 2, d.day = 29;
    TWeatherDay feb28 = d;
    feb28.day = 28;
    EXPECT_EQ(DeriveDay(d, 40).fDay, DeriveDay(feb28, 40).fDay);
}

// Covers both models, physiology only, energy only, and physiology with the optimum-protein
// search. A model that is absent must leave its totals NaN.
TEST(Season, TotalsAreTheSumsOfTheDaysRunOneByOne)
{
    const TWeather w = ReadWeatherText(kTable, "week.csv");
    const cx::TPcDay phys;
    const cx::TCX_Energy energy;
    struct Case {
        const cx::TPcDay* p;
        const cx::TCX_Energy* e;
        bool optimum;
    } cases[] = {{&phys, &energy, false}, {&phys, nullptr, false}, {nullptr, &energy, false}, {&phys, nullptr, true}};
    for (const Case& c : cases) {
        TSeasonInputs in;
        in.phys = c.p;
        in.energy = c.e;
        in.optimumProtein = c.optimum;
        const TSeason s = RunSeason(in, w);
        ASSERT_EQ(s.days.size(), w.days.size());
        double dW = 0, Pg = 0, Rm = 0, E = 0;
        for (std::size_t i = 0; i < w.days.size(); ++i) {
            // A fresh run of the day alone gives the season's day.
            const TSeasonDay d = RunDay(in, w.days[i], 48.2);
            // memcmp compares the whole day, which also works where fields are NaN and == would
            // fail.
            EXPECT_EQ(std::memcmp(&d, &s.days[i], sizeof d), 0) << i;
            // These sums are added in day order so that they can be compared exactly with the
            // season's totals.
            dW += d.dW, Pg += d.Pg, Rm += d.Rm, E += d.E;
        }
        EXPECT_EQ(s.totals.days, 4);
        if (c.p) {
            EXPECT_EQ(s.totals.dW, dW);
            EXPECT_EQ(s.totals.Pg, Pg);
            EXPECT_EQ(s.totals.Rm, Rm);
            EXPECT_GT(s.totals.dW, 0);
            EXPECT_GT(s.totals.Pg, s.totals.dW);
        } else {
            EXPECT_TRUE(std::isnan(s.totals.dW));
            EXPECT_TRUE(std::isnan(s.days[0].Pg));
        }
        if (c.e) {
            EXPECT_EQ(s.totals.E, E);
            // EMm is E times 0.018, and below, wue is 1000·dW/E, both exactly.
            EXPECT_EQ(s.totals.EMm, E * 0.018);
            EXPECT_GT(s.totals.E, 0);
        } else {
            EXPECT_TRUE(std::isnan(s.totals.E));
        }
        if (c.p && c.e)
            EXPECT_EQ(s.totals.wue, 1000 * dW / E);
        else
            EXPECT_TRUE(std::isnan(s.totals.wue));
    }
}

TEST(Season, TheDaysWeatherReachesTheModels)
{
    const TWeather w = ReadWeatherText(kTable, "week.csv");
    TSeasonInputs in;
    const cx::TPcDay phys;
    const cx::TCX_Energy energy;
    in.phys = &phys;
    in.energy = &energy;
    const TSeason s = RunSeason(in, w);
    // The bright warm day grows more and transpires more than the dull cool one.
    EXPECT_GT(s.days[2].dW, s.days[1].dW);
    EXPECT_GT(s.days[2].E, s.days[1].E);
    // A day's own CO2 reaches that day's balances and no other day's.
    TWeather more = w;
    // Only day 2 gets 800 ppm. Day 3 must be unchanged, so one day's CO2 does not carry into the
    // next.
    more.days[2].co2 = 800;
    const TSeason m = RunSeason(in, more);
    EXPECT_NE(m.days[2].Pg, s.days[2].Pg);
    EXPECT_NE(m.days[2].E, s.days[2].E);
    EXPECT_EQ(m.days[3].Pg, s.days[3].Pg);
    EXPECT_EQ(m.days[3].E, s.days[3].E);
    // The wetter air transpires less on an otherwise equal day.
    TWeather wet = w;
    // 2.5 kPa against that day's 1.2.
    wet.days[2].vapourKPa = 2.5;
    EXPECT_LT(RunSeason(in, wet).days[2].E, s.days[2].E);
}

TEST(Season, NeedsAModelAndALatitude)
{
    TWeather w = ReadWeatherText(kTable, "week.csv");
    w.latitude.reset();
    const cx::TPcDay phys;
    TSeasonInputs in;
    in.phys = &phys;
    // The weather has no latitude and the inputs give none, so the run is refused until
    // in.latitude is set.
    EXPECT_THROW(RunSeason(in, w), std::invalid_argument);
    in.latitude = 10;
    EXPECT_NO_THROW(RunSeason(in, w));
    const cx::TCX_Energy energy;
    TSeasonInputs e;
    e.energy = &energy;
    // With no latitude in either place, the energy model's own lat is used.
    EXPECT_EQ(SeasonLatitude(e, w), energy.GetEnv_d().lat);
    // A day with neither model is refused.
    EXPECT_THROW(RunDay(TSeasonInputs{}, w.days[0], 0), std::invalid_argument);
}

} // namespace
