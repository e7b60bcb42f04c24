/*
 * Converts between calendar moments and date-time values, and writes a moment as text. Going to a
 * value, the date becomes a day count from the epoch and the time of day a fraction; going back,
 * SplitValue separates the two and CivilFromDays turns the count into a date. The calendar
 * arithmetic counts from 1970, and kEpoch shifts between the two scales. DateTimeToDays does not
 * check its parts; IsValidDateTime is the separate test for them.
 */
#include "dialogs/DateTimeValue.h"

#include <cmath>
#include <cstdio>

namespace numexa {

namespace {

constexpr long long kSecondsPerDay = 86400;

bool IsLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 of a civil date, and back (any year).
long long DaysFromCivil(long long y, int m, int d)
{
    // Years start in March here, so a leap day comes last: January and February count as months 10
    // and 11 of the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, long long& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365: for the last day of an era, 146096, a plain
    // division would give year 400, this gives 399.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y += m <= 2;
}

const long long kEpoch = DaysFromCivil(1899, 12, 30);

// The whole days and the seconds of the day of a value (see DateTimeToDays).
bool SplitValue(double days, long long& wholeDays, long long& secondOfDay)
{
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6) // far outside the years 1..9999
        return false;
    double whole = std::trunc(days);
    // The size of the fraction is the time of day on both sides of the epoch: -1.25 gives day -1
    // and 21600 seconds, 06:00.
    long long seconds = std::llround(std::fabs(days - whole) * kSecondsPerDay);
    if (seconds >= kSecondsPerDay) { // rounded up to the next midnight, a day later
        seconds -= kSecondsPerDay;
        whole += 1.0;
    }
    wholeDays = static_cast<long long>(whole);
    secondOfDay = seconds;
    return true;
}

} // namespace

bool IsValidDateTime(const DateTimeParts& p)
{
    // The month is checked first because DaysInMonth indexes its table with it.
    if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12)
        return false;
    if (p.day < 1 || p.day > DaysInMonth(p.year, p.month))
        return false;
    return p.hour >= 0 && p.hour <= 23 && p.minute >= 0 && p.minute <= 59 && p.second >= 0 && p.second <= 59;
}

long long DaysSinceEpoch(int year, int month, int day)
{
    return DaysFromCivil(year, month, day) - kEpoch;
}

double DateTimeToDays(const DateTimeParts& p)
{
    const long long whole = DaysSinceEpoch(p.year, p.month, p.day);
    const double fraction = static_cast<double>(p.hour * 3600 + p.minute * 60 + p.second) / kSecondsPerDay;
    return whole >= 0 ? static_cast<double>(whole) + fraction : static_cast<double>(whole) - fraction;
}

bool DaysToDateTime(double days, DateTimeParts& out)
{
    long long whole = 0, seconds = 0;
    if (!SplitValue(days, whole, seconds))
        return false;
    // -0.25 (06:00 of the epoch's day) has the whole part 0.
    long long y = 0;
    int m = 0, d = 0;
    CivilFromDays(whole + kEpoch, y, m, d);
    // SplitValue's limit is wider than the allowed years, so the exact test is made here, before
    // out is written.
    if (y < 1 || y > 9999)
        return false;
    out.year = static_cast<int>(y);
    out.month = m;
    out.day = d;
    out.hour = static_cast<int>(seconds / 3600);
    out.minute = static_cast<int>(seconds / 60 % 60);
    out.second = static_cast<int>(seconds % 60);
    return true;
}

std::string MomentText(const DateTimeParts& p)
{
    char date[48];
    char time[48];
    std::snprintf(date, sizeof date, "%d/%02d/%02d ", p.year, p.month, p.day);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d ", p.hour, p.minute, p.second);
    return std::string(date) + time;
}

} // namespace numexa
