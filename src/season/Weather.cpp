/*
 * Parses a daily weather table of comma-separated text into a TWeather. Lines starting with '#'
 * are comments, and one form of them sets the site's latitude. The first other non-blank line is
 * the header: its column names fix where each value is read, whether rows carry tmax/tmin or
 * tday/tnight, and whether they carry vapour pressure or relative humidity. Every later line is
 * one day; its date must fall exactly one day after the previous one, and it must pass CheckDay
 * before it is kept. Every fault throws EWeatherError naming the source and the physical line.
 */
#include "season/Weather.h"

#include "model/CXnumeric.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace cx::season {

namespace {

// Strips spaces, tabs and carriage returns, so CRLF text reads like LF, then one pair of enclosing
// double quotes: ` "2021-03-15"\r` gives `2021-03-15`. Blanks inside the quotes stay.
std::string Trim(std::string_view s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r'))
        --b;
    std::string t(s.substr(a, b - a));
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"')
        t = t.substr(1, t.size() - 2);
    return t;
}

// Splits at every comma, so n commas give n+1 cells, and a trailing comma gives an empty last
// cell; each cell is trimmed on its own.
std::vector<std::string> Cells(std::string_view line)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        cells.push_back(Trim(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return cells;
}

// Six significant digits, used only in messages.
std::string Number(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

// Accepts only YYYY-MM-DD. The string must be ten characters long with dashes at positions 4 and
// 7, and sscanf must return exactly 3, since a fourth conversion means characters followed the
// day: for "2021-3-150" it reads 15 and then '0'. IsValidDate then rejects dates such as
// 2021-02-30.
bool ParseDate(const std::string& s, int& y, int& m, int& d)
{
    char tail = 0;
    if (s.size() != 10 || std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || s[4] != '-'
        || s[7] != '-')
        return false;
    return IsValidDate(y, m, d);
}

} // namespace

// Zero-padded, in the form ParseDate reads.
std::string TWeatherDay::DateText() const
{
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", year, month, day);
    return b;
}

// The daylight mean lies three quarters of the way from tmin to tmax: tmax 20 and tmin 8 give 17,
// and NightMean gives 11.
double DaylightMean(double tmax, double tmin)
{
    return tmax - (tmax - tmin) / 4;
}

double NightMean(double tmax, double tmin)
{
    return tmin + (tmax - tmin) / 4;
}

// Throws at the first failed test, prefixed with where. The numbers every day has are tested for
// finiteness before any range is tested.
void CheckDay(const TWeatherDay& d, const std::string& where)
{
    const auto fail = [&](const std::string& what) { throw EWeatherError(where + ": " + what); };
    const auto finite = [&](const char* name, double v) {
        if (!std::isfinite(v))
            fail(std::string(name) + " is not a number");
    };
    finite("radiation_MJ", d.radiationMJ);
    finite("the day temperature", d.tday);
    finite("the night temperature", d.tnight);
    finite("wind_m_s", d.windMs);
    if (d.radiationMJ < 0)
        fail("radiation_MJ is " + Number(d.radiationMJ) + "; radiation cannot be negative");
    if (d.radiationMJ > 50)
        fail("radiation_MJ is " + Number(d.radiationMJ) + "; above 50 MJ / m2.d no day on Earth receives");
    for (double t : {d.tday, d.tnight})
        if (t < -90 || t > 60)
            fail("a temperature of " + Number(t) + " \u00b0C is outside -90 to 60 \u00b0C");
    // When both humidities are set, only the vapour pressure is checked; 0 kPa is refused, while 0
    // % relative humidity is allowed.
    if (d.vapourKPa) {
        finite("vapour_pressure_kPa", *d.vapourKPa);
        if (*d.vapourKPa <= 0 || *d.vapourKPa > 10)
            fail("vapour_pressure_kPa is " + Number(*d.vapourKPa) + "; it must be above 0 and at most 10 kPa");
    } else if (d.rhPercent) {
        finite("rh_percent", *d.rhPercent);
        if (*d.rhPercent < 0 || *d.rhPercent > 100)
            fail("rh_percent is " + Number(*d.rhPercent) + "; relative humidity is 0 to 100 %");
    } else {
        fail("no humidity (vapour_pressure_kPa or rh_percent)");
    }
    if (d.windMs < 0)
        fail("wind_m_s is " + Number(d.windMs) + "; wind speed cannot be negative");
    if (d.co2) {
        finite("co2_ppm", *d.co2);
        if (*d.co2 < 1 || *d.co2 > 5000)
            fail("co2_ppm is " + Number(*d.co2) + "; it must be 1 to 5000 \u00b5mol / mol");
    }
}

// Walks the text line by line. After the last line pos becomes size+1, so a final line without a
// newline is still read, and a trailing newline yields one empty line, which is skipped. line
// counts every physical line, blanks and comments included, so messages match an editor's line
// numbers.
TWeather ReadWeatherText(std::string_view text, const std::string& source)
{
    TWeather w;
    w.source = source;
    std::map<std::string, int> col;
    int line = 0;
    std::size_t pos = 0;
    bool header = false;
    bool minmax = false;
    bool vapour = false;
    double lastDate = 0;
    const auto at = [&](int l) { return source + " line " + std::to_string(l); };
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++line;
        const std::string trimmed = Trim(raw);
        if (trimmed.empty())
            continue;
        if (trimmed[0] == '#') {
            // "# latitude: 52.1"; other comments are free text.
            const std::string body = Trim(std::string_view(trimmed).substr(trimmed.find_first_not_of('#')));
            // Accepts forms such as "latitude: 52.1" and "latitude = 52.1", since spaces, colons,
            // equals signs and tabs after the word are skipped. The rest must be one number from
            // -90 to 90 with only blanks after it. A later latitude line replaces an earlier one.
            if (body.rfind("latitude", 0) == 0) {
                std::string v = body.substr(8);
                const std::size_t c = v.find_first_not_of(" :=\t");
                v = c == std::string::npos ? std::string() : v.substr(c);
                char* end = nullptr;
                const double lat = std::strtod(v.c_str(), &end);
                const bool whole = !v.empty() && end != v.c_str() && Trim(end).empty();
                if (!whole || !std::isfinite(lat) || lat < -90 || lat > 90)
                    throw EWeatherError(at(line) + ": the latitude must be a number of degrees from -90 to 90");
                w.latitude = lat;
            }
            continue;
        }
        // Cells come from the raw line, so each cell is trimmed and unquoted on its own.
        const std::vector<std::string> cells = Cells(raw);
        if (!header) {
            // A repeated column name keeps its last index.
            for (std::size_t i = 0; i < cells.size(); ++i)
                col[cells[i]] = int(i);
            const auto need = [&](std::initializer_list<const char*> names) {
                for (const char* n : names)
                    if (!col.count(n))
                        return std::string(n);
                return std::string();
            };
            // Either tmax or tmin switches the table to the min/max form, which then needs both; a
            // vapour pressure column takes precedence over rh_percent.
            minmax = col.count("tmax") || col.count("tmin");
            vapour = col.count("vapour_pressure_kPa") > 0;
            std::string missing = need({"date", "radiation_MJ", "wind_m_s"});
            if (missing.empty())
                missing = minmax ? need({"tmax", "tmin"}) : need({"tday", "tnight"});
            if (missing.empty() && !vapour && !col.count("rh_percent"))
                missing = "vapour_pressure_kPa or rh_percent";
            // When there is no temperature column of either pair, this message replaces any set
            // above.
            if (col.count("tmax") + col.count("tmin") == 0 && col.count("tday") + col.count("tnight") == 0)
                missing = "tmax and tmin (or tday and tnight)";
            if (!missing.empty())
                throw EWeatherError(at(line) + ": the header has no column " + missing);
            header = true;
            continue;
        }
        // A row shorter than the header gives an empty cell, which number reports as missing.
        // col.at is reached only for names the header was checked to hold.
        const auto cell = [&](const std::string& name) -> const std::string& {
            static const std::string none;
            const int i = col.at(name);
            return std::size_t(i) < cells.size() ? cells[std::size_t(i)] : none;
        };
        const auto number = [&](const std::string& name) {
            const std::string& s = cell(name);
            if (s.empty())
                throw EWeatherError(at(line) + ": " + name + " is missing");
            char* end = nullptr;
            const double v = std::strtod(s.c_str(), &end);
            // The whole cell must be consumed, and the finiteness test refuses the "inf" and "nan"
            // that strtod accepts.
            if (end != s.c_str() + s.size() || !std::isfinite(v))
                throw EWeatherError(at(line) + ": " + name + " is '" + s + "', not a number");
            return v;
        };
        TWeatherDay d;
        d.line = line;
        if (!ParseDate(cell("date"), d.year, d.month, d.day))
            throw EWeatherError(at(line) + ": date '" + cell("date") + "' is not a calendar date (YYYY-MM-DD)");
        // Consecutive days differ by 1 in EncodeDate's numbering. After 2021-03-01, a row dated
        // 2021-03-04 reports "2 days missing", while 2021-03-01 again, or any earlier date,
        // reports the order error.
        const double date = EncodeDate(d.year, d.month, d.day);
        if (!w.days.empty() && date != lastDate + 1) {
            const TWeatherDay& p = w.days.back();
            if (date <= lastDate)
                throw EWeatherError(at(line) + ": " + d.DateText() + " does not follow " + p.DateText()
                                    + "; the days must be in order, each once");
            const int gap = int(date - lastDate - 1);
            throw EWeatherError(at(line) + ": " + std::to_string(gap) + (gap == 1 ? " day" : " days")
                                + " missing between " + p.DateText() + " and " + d.DateText());
        }
        lastDate = date;
        d.radiationMJ = number("radiation_MJ");
        if (minmax) {
            const double tmax = number("tmax"), tmin = number("tmin");
            // Refused before the means are formed; with tmax below tmin the night mean would come
            // out warmer than the day mean.
            if (tmax < tmin)
                throw EWeatherError(at(line) + ": tmax " + Number(tmax) + " is below tmin " + Number(tmin));
            d.tday = DaylightMean(tmax, tmin);
            d.tnight = NightMean(tmax, tmin);
        } else {
            d.tday = number("tday");
            d.tnight = number("tnight");
        }
        if (vapour)
            d.vapourKPa = number("vapour_pressure_kPa");
        else
            d.rhPercent = number("rh_percent");
        d.windMs = number("wind_m_s");
        // An empty co2_ppm cell leaves co2 unset for that day only.
        if (col.count("co2_ppm") && !cell("co2_ppm").empty())
            d.co2 = number("co2_ppm");
        CheckDay(d, at(line) + " (" + d.DateText() + ")");
        w.days.push_back(d);
    }
    // A text of only comments and blank lines has no header; a header with no rows fails on the
    // next test.
    if (!header)
        throw EWeatherError(source + ": no header row");
    if (w.days.empty())
        throw EWeatherError(source + ": no days");
    return w;
}

// Binary mode keeps the bytes unchanged, and Trim removes any carriage returns.
TWeather ReadWeatherFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        throw EWeatherError("Can't read the weather file " + path);
    std::ostringstream s;
    s << f.rdbuf();
    return ReadWeatherText(s.str(), path);
}

} // namespace cx::season
