#pragma once
// Date-time values: a double counting days since 1899-12-30, its fraction
// being the time of day, and the text a moment is shown with.

#include <string>

namespace numexa {

// A calendar moment to the second (proleptic Gregorian calendar).
struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const DateTimeParts&) const = default;
};

// Whether the parts name a real moment: month 1..12, a day of that month,
// hour 0..23, minute and second 0..59, year 1..9999.
bool IsValidDateTime(const DateTimeParts& p);

// Days since 1899-12-30 of the calendar date (negative before it).
long long DaysSinceEpoch(int year, int month, int day);

// The value of a moment: whole days since 1899-12-30 plus the time of day as
// a fraction of 86400 seconds. Before the epoch the whole part counts the
// days back and the fraction still adds the time of day in size
// (1899-12-29 06:00 is -1.25), as date-time values have always been kept.
double DateTimeToDays(const DateTimeParts& p);

// The moment of a value, to the nearest second. False (parts untouched) for
// a value that is not finite or lies outside the years 1 to 9999.
bool DaysToDateTime(double days, DateTimeParts& out);

// The text of a moment: "%d/%02d/%02d " then "%02d:%02d:%02d ", each part with
// its trailing blank ("2016/05/03 14:05:09 ", 20 characters).
std::string MomentText(const DateTimeParts& p);

} // namespace numexa
