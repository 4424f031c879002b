#include "season/Season.h"

#include "model/CXenergy.h"
#include "model/CXnumeric.h"
#include "model/CXphys.h"

#include <cmath>
#include <limits>

namespace cx::season {

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Photosynthetically active share of global radiation, and photons per
// joule of it.
constexpr double kParFraction = 0.5;
constexpr double kPhotonsPerJoule = 4.57; // µmol / J
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The energy balance's date: the year does not count, and 29 February has
// no place in the model's common year.
TDateTime SolarDate(const TWeatherDay& d)
{
    return EncodeDate(d.year, d.month, d.month == 2 && d.day == 29 ? 28 : d.day);
}

std::string Where(const TWeatherDay& d)
{
    return d.line > 0 ? "line " + std::to_string(d.line) + " (" + d.DateText() + ")" : d.DateText();
}

// The day's environment put into a copy of the energy set.
void PutEnergyDay(TCX_Energy& x, const TWeatherDay& d, const TDayDrivers& dr)
{
    TCX_E_env_d e = x.GetEnv_d();
    e.RS = float(dr.radiationJ);
    e.Tday = float(dr.tday);
    e.Tnight = float(dr.tnight);
    if (d.co2)
        e.Cconc = float(*d.co2);
    e.u = float(d.windMs);
    if (d.vapourKPa) {
        x.SetPrescribe_RH(false);
        e.ev_a = float(*d.vapourKPa);
    } else {
        x.SetPrescribe_RH(true);
        e.RH_day = float(*d.rhPercent / 100.0);
    }
    e.dt = SolarDate(d);
    e.lat = dr.latitude;
    x.SetEnv_d(e);
    // The daily balance takes its mean daylight irradiance from the day
    // fraction of the last clear-sky computation: refresh it for this day.
    x.fn_RS_clear();
}

} // namespace

double SeasonLatitude(const TSeasonInputs& in, const TWeather& w)
{
    if (in.latitude)
        return *in.latitude;
    if (w.latitude)
        return *w.latitude;
    if (in.energy)
        return in.energy->GetEnv_d().lat;
    throw std::invalid_argument("The site's latitude is not known: give it (--lat) or as a comment line "
                                "'# latitude: 52.1' in the weather file");
}

TDayDrivers DeriveDay(const TWeatherDay& d, double latitude)
{
    TDayDrivers r;
    r.latitude = int(std::lround(latitude));
    r.tday = d.tday;
    r.tnight = d.tnight;
    r.radiationJ = d.radiationMJ * 1e6;
    // The day length by the energy balance's own solar geometry, on a set
    // at its defaults with the day's date and latitude.
    TCX_Energy geometry;
    TCX_E_env_d e = geometry.GetEnv_d();
    e.dt = SolarDate(d);
    e.lat = r.latitude;
    geometry.SetEnv_d(e);
    geometry.fn_RS_clear();
    r.fDay = double(geometry.GetVars_d().fDay);
    r.ppf = r.fDay > 0 ? kParFraction * kPhotonsPerJoule * r.radiationJ / (r.fDay * kSecondsPerDay) : 0.0;
    return r;
}

TSeasonDay RunDay(const TSeasonInputs& in, const TWeatherDay& d, double latitude)
{
    if (!in.phys && !in.energy)
        throw std::invalid_argument("A season needs a photosynthesis or an energy balance simulation");
    TSeasonDay r;
    r.year = d.year;
    r.month = d.month;
    r.day = d.day;
    r.dW = r.Pg = r.Rm = r.E = r.TcDay = r.TcNight = kNaN;
    const char* model = "energy balance";
    try {
        r.drivers = DeriveDay(d, latitude);
        if (in.energy) {
            TCX_Energy x = *in.energy;
            PutEnergyDay(x, d, r.drivers);
            const TCX_E_vars_d v = x.GetVars_d();
            r.E = v.E;
            r.TcDay = v.Tc_day;
            r.TcNight = v.Tc_night;
        }
        model = "photosynthesis";
        if (in.phys) {
            TPcDay day = *in.phys;
            TPhys_env e = day.GetEnv();
            e.PPF = float(r.drivers.ppf);
            e.T = float(r.drivers.tday);
            e.Tnight = float(r.drivers.tnight);
            if (d.co2)
                e.C = float(*d.co2);
            e.f_day = float(r.drivers.fDay);
            day.SetEnv(e);
            if (in.optimumProtein)
                day.FindBest_fp();
            const TPcDay_Vars v = day.GetVars();
            // µmol to mol, as the daily page shows them.
            r.dW = float(double(v.dW) * 1e-6);
            r.Pg = float(double(v.Pg_day) * 1e-6);
            r.Rm = float(double(v.Rm) * 1e-6);
        }
    } catch (const std::exception& ex) {
        throw EWeatherError(Where(d) + ": the " + model + " model fails on this day: " + ex.what());
    }
    return r;
}

TSeasonTotals Totals(const std::vector<TSeasonDay>& days, bool phys, bool energy)
{
    TSeasonTotals t;
    t.days = int(days.size());
    for (const TSeasonDay& d : days) {
        t.dW += d.dW;
        t.Pg += d.Pg;
        t.Rm += d.Rm;
        t.E += d.E;
        t.meanTcDay += d.TcDay;
        t.meanTcNight += d.TcNight;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!phys)
        t.dW = t.Pg = t.Rm = nan;
    if (!energy)
        t.E = t.meanTcDay = t.meanTcNight = nan;
    if (t.days > 0) {
        t.meanTcDay /= t.days;
        t.meanTcNight /= t.days;
    }
    // 18 g of water per mole: kg / m2, numerically mm.
    t.EMm = t.E * 0.018;
    t.wue = phys && energy && t.E > 0 ? 1000.0 * t.dW / t.E : nan;
    return t;
}

TSeason RunSeason(const TSeasonInputs& in, const TWeather& w)
{
    const double lat = SeasonLatitude(in, w);
    TSeason s;
    s.days.reserve(w.days.size());
    for (const TWeatherDay& d : w.days)
        s.days.push_back(RunDay(in, d, lat));
    s.totals = Totals(s.days, in.phys != nullptr, in.energy != nullptr);
    return s;
}

} // namespace cx::season
