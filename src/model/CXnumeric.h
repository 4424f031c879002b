#pragma once
// Free-standing numeric helpers shared by the models, the workspaces and the
// value transfers, and calendar dates as day counts.
//
// A date is a double: whole days counted from 30 December 1899 (day 0), with
// the time of day as the fraction. 1 January 1900 is day 2.

#include <cstdint>

namespace cx {

// The decimals a decimal value box shows for its step: one more than the
// step's own place, at least 2 (a step of 1 or 0.1 shows 2 decimals, 0.01
// shows 3, 0.001 shows 4), at most 9; 2 for a step that is not a positive number.
int DecimalsForStep(double step);

float MaxS(float a, float b);
float MinS(float a, float b);
int MaxI(int a, int b);
int MinI(int a, int b);

// Smaller root P of th*P^2 - (a*x + m)*P + a*x*m = 0: the response of a
// quantity with initial slope a and asymptote m to a driver x, with curvature
// th (0 < th <= 1; th <= 0 gives the rectangular hyperbola). A negative
// discriminant (th > 1 or a negative input) raises EMathError.
float NonRectHyperbola(float x, float a, float m, float th);

using TDateTime = double;

bool IsLeapYear(int year);
int DaysInMonth(std::uint16_t year, std::uint16_t month);
// False for a date that does not exist (month 13, 29 February 2009, ...).
bool IsValidDate(int year, int month, int day);
// Day count of a calendar date; throws std::invalid_argument for a date that does not exist.
TDateTime EncodeDate(int year, int month, int day);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
// Whole-day part (the date without its time of day).
double DateOf(TDateTime dt);
// 1 for 1 January, 365 or 366 for 31 December.
int DayOfYear(TDateTime dt);

} // namespace cx
