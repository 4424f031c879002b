/*
 * Runs one or two simulation files, at most one per model, through a season of daily weather for
 * each requested set, then prints the results. SeasonCommand loads both sets of each file, reads
 * the weather table and the optional latitude, then runs one TSeason per set, with set k of each
 * loaded model side by side. kColumns and kTotals describe the per-day fields and the season
 * totals once. PrintCsv, PrintJson and PrintTable walk those tables in the same order, so a row
 * added there reaches every format.
 */
#include "cli/SeasonCommand.h"

#include "cli/FileCommands.h"
#include "cli/Report.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "season/Season.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>

namespace cli {

namespace {

using cx::season::TSeason;
using cx::season::TSeasonDay;

// A value, or nothing for a model not run (NaN).
std::string Cell(double v, const char* none)
{
    // The caller picks the text for NaN: empty in CSV, null in JSON.
    return std::isnan(v) ? std::string(none) : FormatNumber(v);
}

struct TColumn {
    const char* name;
    const char* unit;
    // Reads one column's value from a day. Every lambda in kColumns captures nothing, so each
    // converts to this plain function pointer.
    double (*get)(const TSeasonDay&);
};

const TColumn kColumns[] = {
    {"day_length_h", "h", [](const TSeasonDay& d) { return 24 * d.drivers.fDay; }},
    {"ppf", "umol/m2.s", [](const TSeasonDay& d) { return d.drivers.ppf; }},
    {"tday", "C", [](const TSeasonDay& d) { return d.drivers.tday; }},
    {"tnight", "C", [](const TSeasonDay& d) { return d.drivers.tnight; }},
    {"dW", "mol C/m2.d", [](const TSeasonDay& d) { return double(d.dW); }},
    {"Pg", "mol C/m2.d", [](const TSeasonDay& d) { return double(d.Pg); }},
    {"Rm", "mol C/m2.d", [](const TSeasonDay& d) { return double(d.Rm); }},
    {"E", "mol H2O/m2.d", [](const TSeasonDay& d) { return double(d.E); }},
    {"Tc_day", "C", [](const TSeasonDay& d) { return double(d.TcDay); }},
    {"Tc_night", "C", [](const TSeasonDay& d) { return double(d.TcNight); }},
};

std::string DateOf(const TSeasonDay& d)
{
    // A weather day carrying only the date is built so that its DateText formats the date.
    cx::season::TWeatherDay w;
    w.year = d.year, w.month = d.month, w.day = d.day;
    return w.DateText();
}

struct TTotal {
    const char* name;
    const char* unit;
    // A pointer to a member of the totals, read as s.totals.*(t.field).
    double cx::season::TSeasonTotals::*field;
};
const TTotal kTotals[] = {
    {"dW", "mol C/m2", &cx::season::TSeasonTotals::dW},
    {"Pg", "mol C/m2", &cx::season::TSeasonTotals::Pg},
    {"Rm", "mol C/m2", &cx::season::TSeasonTotals::Rm},
    {"E", "mol H2O/m2", &cx::season::TSeasonTotals::E},
    {"E_mm", "mm", &cx::season::TSeasonTotals::EMm},
    {"wue", "mmol C/mol H2O", &cx::season::TSeasonTotals::wue},
    {"Tc_day_mean", "C", &cx::season::TSeasonTotals::meanTcDay},
    {"Tc_night_mean", "C", &cx::season::TSeasonTotals::meanTcNight},
};

// One header row, then a row per day of each set, with the set number first.
void PrintCsv(std::ostream& out, const std::vector<int>& sets, const std::vector<TSeason>& seasons)
{
    out << "set,date";
    for (const TColumn& c : kColumns)
        out << "," << c.name;
    out << "\n";
    for (std::size_t k = 0; k < seasons.size(); ++k)
        for (const TSeasonDay& d : seasons[k].days) {
            // sets[k] labels seasons[k], so the two vectors must run in parallel.
            out << sets[k] << "," << DateOf(d);
            for (const TColumn& c : kColumns)
                out << "," << Cell(c.get(d), "");
            out << "\n";
        }
}

void PrintJson(std::ostream& out, const std::string& weather, double lat, const std::vector<int>& sets,
               const std::vector<TSeason>& seasons)
{
    out << "{\n  \"weather\": " << JsonString(weather) << ",\n  \"latitude\": " << FormatNumber(lat)
        << ",\n  \"units\": {";
    for (const TColumn& c : kColumns)
        out << (&c == kColumns ? "" : ", ") << JsonString(c.name) << ": " << JsonString(c.unit);
    for (const TTotal& t : kTotals)
        out << ", " << JsonString(std::string("total ") + t.name) << ": " << JsonString(t.unit);
    out << "},\n  \"sets\": [";
    for (std::size_t k = 0; k < seasons.size(); ++k) {
        const TSeason& s = seasons[k];
        // "days" leads the totals, and any other total may be null when its model was not run.
        out << (k ? "," : "") << "\n    {\"set\": " << sets[k] << ", \"totals\": {\"days\": " << s.totals.days;
        for (const TTotal& t : kTotals)
            out << ", " << JsonString(t.name) << ": " << Cell(s.totals.*(t.field), "null");
        out << "},\n     \"days\": [";
        for (std::size_t i = 0; i < s.days.size(); ++i) {
            const TSeasonDay& d = s.days[i];
            // The date is quoted directly, without JsonString.
            out << (i ? "," : "") << "\n      {\"date\": \"" << DateOf(d) << "\"";
            for (const TColumn& c : kColumns)
                out << ", " << JsonString(c.name) << ": " << Cell(c.get(d), "null");
            out << "}";
        }
        out << "\n    ]}";
    }
    out << "\n  ]\n}\n";
}

void PrintTable(std::ostream& out, const std::string& weather, double lat, const std::vector<int>& sets,
                const std::vector<TSeason>& seasons)
{
    out << "season: " << weather << ", latitude " << FormatNumber(lat) << "\n";
    for (std::size_t k = 0; k < seasons.size(); ++k) {
        const TSeason& s = seasons[k];
        out << "\nset " << sets[k] << " (" << s.totals.days << " days)\n";
        for (const TTotal& t : kTotals) {
            const double v = s.totals.*(t.field);
            if (!std::isnan(v))
                out << "  " << t.name << std::string(16 - std::string(t.name).size(), ' ') << FormatNumber(v) << "  "
                    << t.unit << "\n";
        }
    }
    out << "\n(per day: --csv or --json)\n";
}

} // namespace

int SeasonCommand(const SeasonRequest& r, std::ostream& out, std::ostream& err)
{
    if (r.files.empty() || r.files.size() > 2) {
        err << "season needs one or two simulation files (a photosynthesis one, an energy one, or one of each)\n";
        return 2;
    }
    // Slot 0 holds set 1 and slot 1 holds set 2 of each model. A model without a file keeps null
    // pointers, which reach the season inputs as null.
    std::unique_ptr<cx::TPcDay> phys[2];
    std::unique_ptr<cx::TCX_Energy> energy[2];
    for (const std::string& f : r.files) {
        // A result of 0 ends the command with exit 2. A result of 1 is photosynthesis, and any
        // other nonzero result is taken as energy balance.
        const int model = CheckedModel(f, err);
        if (model == 0)
            return 2;
        // Only slot 0 is tested, since each file fills both slots of its model at once.
        if ((model == 1 && phys[0]) || (model == 2 && energy[0])) {
            err << "season takes at most one simulation of each model; " << f << " is the second "
                << (model == 1 ? "photosynthesis" : "energy balance") << " simulation\n";
            return 2;
        }
        if (model == 1) {
            phys[0] = std::make_unique<cx::TPcDay>();
            phys[1] = std::make_unique<cx::TPcDay>();
            if (!ReadFileSets(f, *phys[0], *phys[1], err))
                return 2;
            // Each requested set is checked against this file, indexed as set - 1.
            for (int set : r.sets)
                if (!SetInRange(f, *phys[set - 1], set, err))
                    return 2;
        } else {
            energy[0] = std::make_unique<cx::TCX_Energy>();
            energy[1] = std::make_unique<cx::TCX_Energy>();
            if (!ReadFileSets(f, *energy[0], *energy[1], err))
                return 2;
            for (int set : r.sets)
                if (!SetInRange(f, *energy[set - 1], set, err))
                    return 2;
        }
    }
    cx::season::TWeather w;
    try {
        w = cx::season::ReadWeatherFile(r.weather);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 2;
    }
    std::optional<double> lat;
    if (r.latitude) {
        // strtod must consume the whole text, so "45.5N" is refused by *end, as are an empty text,
        // a non-finite number and any value outside -90 to 90.
        char* end = nullptr;
        const double v = std::strtod(r.latitude->c_str(), &end);
        if (r.latitude->empty() || *end || !std::isfinite(v) || v < -90 || v > 90) {
            err << "--lat takes degrees from -90 to 90 (positive north)\n";
            return 2;
        }
        lat = v;
    }
    std::vector<TSeason> seasons;
    double latitude = 0;
    // Sets run in the order given, and the latitude printed is the one found for the last set.
    for (int set : r.sets) {
        cx::season::TSeasonInputs in;
        in.phys = phys[set - 1].get();
        in.energy = energy[set - 1].get();
        in.latitude = lat;
        in.optimumProtein = r.optimum;
        try {
            // A latitude that cannot be found is an input error with exit 2, while a failure
            // inside RunSeason is a model failure with exit 1.
            latitude = cx::season::SeasonLatitude(in, w);
        } catch (const std::exception& e) {
            err << e.what() << "\n";
            return 2;
        }
        try {
            seasons.push_back(cx::season::RunSeason(in, w));
        } catch (const std::exception& e) {
            err << e.what() << "\n";
            return 1;
        }
    }
    // Any format other than csv or json prints the table.
    if (r.format == "csv")
        PrintCsv(out, r.sets, seasons);
    else if (r.format == "json")
        PrintJson(out, r.weather, latitude, r.sets, seasons);
    else
        PrintTable(out, r.weather, latitude, r.sets, seasons);
    return 0;
}

} // namespace cli
