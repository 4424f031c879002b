#pragma once
// A season at a site: the daily photosynthesis balance and the daily energy
// balance run day after day on the weather of a record (Weather.h), each day
// on a fresh copy of the set with the day's weather put in; the canopy (its
// leaf area, its parameters) stays as the set has it. Per day: growth dW,
// gross photosynthesis Pg and maintenance respiration Rm (mol C / m2.d),
// transpiration E (mol H2O / m2.d) and the canopy temperatures by day and by
// night (°C); over the season their totals and the water-use efficiency,
// growth per transpiration (mmol C / mol H2O; it needs both models).
//
// Either model may be absent: its values are then NaN. Per-day values are the
// models' 32-bit floats (daily carbon in mol, as the daily page shows them);
// totals are summed in double in the order of the days.

#include "season/Weather.h"

#include <vector>

namespace cx {
class TPcDay;
class TCX_Energy;
} // namespace cx

namespace cx::season {

struct TSeasonInputs {
    const TPcDay* phys = nullptr;
    const TCX_Energy* energy = nullptr;
    // Degrees, positive north. Without it, the energy set's own latitude.
    std::optional<double> latitude;
    // Each day with the leaf protein profile that maximises its growth
    // (the photosynthesis model's search) instead of the set's profile.
    bool optimumProtein = false;
};

// The inputs the models take on one day.
struct TDayDrivers {
    double fDay = 0;      // daylight fraction of 24 h
    double ppf = 0;       // mean daylight PPF, µmol / m2.s
    double tday = 0, tnight = 0;
    double radiationJ = 0; // J / m2.d
    int latitude = 0;      // whole degrees
};

struct TSeasonDay {
    int year = 0, month = 0, day = 0;
    TDayDrivers drivers;
    float dW = 0, Pg = 0, Rm = 0; // mol C / m2.d
    float E = 0;                  // mol H2O / m2.d
    float TcDay = 0, TcNight = 0; // °C
};

struct TSeasonTotals {
    int days = 0;
    double dW = 0, Pg = 0, Rm = 0; // mol C / m2
    double E = 0;                  // mol H2O / m2
    double EMm = 0;                // the same as mm of water (18 g / mol)
    double wue = 0;                // mmol C / mol H2O
    double meanTcDay = 0, meanTcNight = 0;
};

struct TSeason {
    std::vector<TSeasonDay> days;
    TSeasonTotals totals;
};

// The latitude the season runs at: the inputs', the weather's, the energy
// set's; throws std::invalid_argument when none is known (a photosynthesis
// simulation alone with a table without latitude).
double SeasonLatitude(const TSeasonInputs& in, const TWeather& w);
TDayDrivers DeriveDay(const TWeatherDay& d, double latitude);

// One day's balances. Throws std::invalid_argument with the date (and the
// table's line) for a day the models fail on; no set at all is refused.
TSeasonDay RunDay(const TSeasonInputs& in, const TWeatherDay& d, double latitude);
// The totals of days computed one by one.
TSeasonTotals Totals(const std::vector<TSeasonDay>& days, bool phys, bool energy);
TSeason RunSeason(const TSeasonInputs& in, const TWeather& w);

} // namespace cx::season
