#pragma once
// A daily weather record: one row per day, read from a CSV table or built
// from arrays, and the models' daily inputs derived from it.
//
// The table (comma-separated, a header row naming the columns, lines
// starting with '#' are comments):
//   date                 ISO calendar date, 2026-04-01; one row for each day, in order
//   radiation_MJ         global solar radiation, MJ / m2.d
//   tmax, tmin           daily maximum and minimum air temperature, °C
//   (or tday, tnight)    the daylight and the night mean air temperature, °C
//   vapour_pressure_kPa  vapour pressure of the air, kPa
//   (or rh_percent)      daytime relative humidity, %
//   wind_m_s             wind speed, m/s
//   co2_ppm              optional: CO2, µmol / mol (otherwise each set's own)
// A comment line "# latitude: 52.1" gives the site's latitude (degrees,
// positive north); an option given by the caller takes precedence.
//
// How the models' daily inputs follow (DeriveDay):
//   day length     from the latitude and the date by the energy balance's
//                  solar geometry (declination from the day of the year;
//                  latitude in whole degrees as that model keeps it; 29
//                  February is taken as 28 February)
//   PPF            the photosynthetically active half of the global radiation
//                  at 4.57 µmol photons per joule, spread over the daylight
//                  hours: PPF = 0.5 x 4.57 x RS / (f_day x 86400) µmol / m2.s
//                  (0 in a day without daylight)
//   temperatures   with tmax and tmin, the daylight mean is
//                  tmax - (tmax - tmin) / 4 and the night mean
//                  tmin + (tmax - tmin) / 4 (a sine course by day, a decay by
//                  night); tday and tnight are taken as they are
//   humidity       the vapour pressure is kept through day and night; a
//                  relative humidity is the daytime one, and the energy
//                  balance derives the vapour pressure from it at tday
//   radiation      the energy balance takes RS in J / m2.d

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cx::season {

// A fault in a weather table: the message names the source and its line.
class EWeatherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TWeatherDay {
    int year = 0, month = 0, day = 0;
    double radiationMJ = 0;
    // Daylight and night mean air temperature, °C (derived from tmax and
    // tmin when the table gives those).
    double tday = 0, tnight = 0;
    // One of the two humidities: the vapour pressure (kPa) when known,
    // otherwise the daytime relative humidity (%).
    std::optional<double> vapourKPa;
    std::optional<double> rhPercent;
    double windMs = 0;
    std::optional<double> co2;
    // The line of the table (1-based); 0 for a day not read from a table.
    int line = 0;

    // "2026-04-01"
    std::string DateText() const;
};

struct TWeather {
    // The table's name in messages.
    std::string source;
    std::optional<double> latitude;
    std::vector<TWeatherDay> days;
};

// tmax, tmin (°C) to the daylight and night means.
double DaylightMean(double tmax, double tmin);
double NightMean(double tmax, double tmin);

// The day's values checked: throws EWeatherError naming where (source and
// line, or the date) for a value that cannot be weather: negative radiation
// or radiation above 50 MJ / m2.d, temperatures outside -90..60 °C,
// tmax below tmin, humidity outside 0..100 %, a vapour pressure outside
// 0..10 kPa, negative wind, CO2 outside 1..5000 µmol / mol, NaN anywhere.
void CheckDay(const TWeatherDay& d, const std::string& where);

// Reads a table from text / a file. Throws EWeatherError naming the line for
// a missing column, a cell that is not a number, an impossible value, a date
// that is not a calendar date, and a day missing, repeated or out of order.
TWeather ReadWeatherText(std::string_view text, const std::string& source);
TWeather ReadWeatherFile(const std::string& path);

} // namespace cx::season
