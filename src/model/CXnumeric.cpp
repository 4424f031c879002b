/*
 * Small numeric helpers and a day-count calendar: a display-precision rule, min and max, the
 * non-rectangular hyperbola solved in closed form, and conversion between calendar dates and day
 * counts from 30 December 1899 through a proleptic Gregorian days-since-1970 pair.
 */
#include "model/CXnumeric.h"

#include "model/MathError.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace cx {

int DecimalsForStep(double step)
{
    // A zero or negative step has no magnitude to go by.
    if (!(step > 0.0) || !std::isfinite(step))
        return 2;
    // Example: step 0.05 gives log10 -1.301, so 1 + 1.301 = 2.301 rounds to 2; step 0.001 gives 4,
    // and step 1 gives 1, which is raised to 2.
    const double d = std::nearbyint(1.0 - std::log10(step));
    return d < 2.0 ? 2 : d > 9.0 ? 9 : int(d);
}

float MaxS(float a, float b) { return a < b ? b : a; }
float MinS(float a, float b) { return a > b ? b : a; }
int MaxI(int a, int b) { return a < b ? b : a; }
int MinI(int a, int b) { return a > b ? b : a; }

float NonRectHyperbola(float x, float a, float m, float th)
{
    FpGuard g;
    const double ax = double(a) * x;
    const double s = ax + m;
    double p;
    if (th > 0) {
        const double disc = s * s - 4.0 * th * ax * m;
        if (disc < 0)
            throw EMathError(kMsgInvalid);
        // Smaller root of the quadratic; th = 1 with ax = m = 1 gives s = 2, disc = 0 and P = 1.
        p = (s - std::sqrt(disc)) * (0.5 / th);
    } else if (s <= 0) {
        p = 0;
    } else {
        p = ax * m / s;
    }
    return g.ret(float(p));
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(std::uint16_t year, std::uint16_t month)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return IsLeapYear(year) ? 29 : 28;
    default:
        return 0; // no caller passes a month outside 1..12
    }
}

bool IsValidDate(int y, int m, int d)
{
    // The year range is checked first, so the casts to uint16_t cannot wrap.
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1
        && d <= DaysInMonth(std::uint16_t(y), std::uint16_t(m));
}

namespace {
// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Counts years from March, so a leap day falls at the end of the counted year.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    // Floors negative day counts into the previous 400-year era.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

// Day 0 of the day count, 30 December 1899, in days since 1970.
const long long kEpoch = DaysFromCivil(1899, 12, 30);
} // namespace

TDateTime EncodeDate(int year, int month, int day)
{
    if (!IsValidDate(year, month, day))
        throw std::invalid_argument("Invalid date: " + std::to_string(year) + "-"
                                    + std::to_string(month) + "-" + std::to_string(day));
    // Example: 1 January 1900 encodes to 2 because kEpoch is subtracted from its days since 1970.
    return double(DaysFromCivil(year, unsigned(month), unsigned(day)) - kEpoch);
}

double DateOf(TDateTime dt) { return std::trunc(dt); }

void DecodeDate(TDateTime dt, int& year, int& month, int& day)
{
    CivilFromDays((long long)DateOf(dt) + kEpoch, year, month, day);
}

int DayOfYear(TDateTime dt)
{
    int y, m, d;
    DecodeDate(dt, y, m, d);
    // Example: 1 February is 31 days after 1 January, giving 32; DateOf drops any time of day on
    // both dates.
    return int(DateOf(dt) + 1 - DateOf(EncodeDate(y, 1, 1)));
}

} // namespace cx
