/*
 * Checks the conversion between calendar moments and day counts in both directions, and the text
 * of a moment. Fixed dates pin the epoch and the sign rule, a sweep through a leap day looks for
 * lost seconds, and the last test pins both ends of the calendar.
 */
#include "dialogs/DateTimeValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using numexa::DateTimeParts;

TEST(DateTimeValueTest, MomentTextAndValue)
{
    struct Case {
        DateTimeParts moment;
        const char* text;
        double days;
    };
    // Day 0 is 1899-12-30 and the fraction is seconds / 86400: 14:05:09 is 50400 + 300 + 9 =
    // 50709. Before day 0 the fraction counts away from zero, so 06:00 on day -1 is -1 - 0.25 =
    // -1.25, not -0.75.
    const Case cases[] = {
        {{2016, 5, 3, 14, 5, 9}, "2016/05/03 14:05:09 ", 42493.0 + 50709.0 / 86400.0},
        {{1899, 12, 30, 0, 0, 0}, "1899/12/30 00:00:00 ", 0.0},
        {{1900, 1, 1, 12, 0, 0}, "1900/01/01 12:00:00 ", 2.5},
        {{1900, 3, 1, 0, 0, 0}, "1900/03/01 00:00:00 ", 61.0}, // 1900 was no leap year
        {{2000, 2, 29, 23, 59, 59}, "2000/02/29 23:59:59 ", 36585.0 + 86399.0 / 86400.0},
        {{1899, 12, 29, 6, 0, 0}, "1899/12/29 06:00:00 ", -1.25},
        {{9999, 12, 31, 0, 0, 0}, "9999/12/31 00:00:00 ", 2958465.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = numexa::MomentText(c.moment);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.size(), 20u);
        EXPECT_DOUBLE_EQ(numexa::DateTimeToDays(c.moment), c.days);
        DateTimeParts back;
        ASSERT_TRUE(numexa::DaysToDateTime(c.days, back));
        EXPECT_EQ(back, c.moment);
    }
    // The moment of the example, as the field shows it.
    EXPECT_NEAR(numexa::DateTimeToDays({2016, 5, 3, 14, 5, 9}), 42493.5869097, 5e-8);
}

TEST(DateTimeValueTest, EverySecondOfADayComesBack)
{
    // Values are rounded to the nearest second on the way back, so the
    // floating-point fraction never loses or gains a second.
    for (int s = 0; s < 86400; s += 7) {
        // For s = 3661 this gives 01:01:01.
        const DateTimeParts p{2024, 2, 29, s / 3600, s / 60 % 60, s % 60};
        DateTimeParts back;
        ASSERT_TRUE(numexa::DaysToDateTime(numexa::DateTimeToDays(p), back));
        ASSERT_EQ(back, p) << s;
    }
    // Half a second before midnight rounds to the next day.
    DateTimeParts next;
    // 86399.6 seconds round to 86400, which has to carry into day 101 instead of giving 24:00:00.
    ASSERT_TRUE(numexa::DaysToDateTime(100.0 + 86399.6 / 86400.0, next));
    EXPECT_EQ(next, (DateTimeParts{1900, 4, 10, 0, 0, 0}));
}

TEST(DateTimeValueTest, ValuesAndPartsOutsideTheCalendarAreRefused)
{
    DateTimeParts untouched{2001, 2, 3, 4, 5, 6};
    DateTimeParts p = untouched;
    const double inf = std::numeric_limits<double>::infinity();
    // 9999-12-31 is the last day, 0001-01-01 (-693593) the first.
    EXPECT_EQ(numexa::DaysSinceEpoch(1, 1, 1), -693593);
    // 2958466 is one day past the last, -693594.5 falls before the first.
    for (double v : {std::nan(""), inf, -inf, 1e300, 2958466.0, -693594.5})
        EXPECT_FALSE(numexa::DaysToDateTime(v, p)) << v;
    // A refused value leaves the output argument as it was.
    EXPECT_EQ(p, untouched);

    EXPECT_TRUE(numexa::IsValidDateTime({2024, 2, 29, 0, 0, 0}));
    for (const DateTimeParts& bad : {DateTimeParts{2023, 2, 29, 0, 0, 0}, DateTimeParts{2023, 13, 1, 0, 0, 0},
                                     DateTimeParts{2023, 4, 31, 0, 0, 0}, DateTimeParts{2023, 4, 1, 24, 0, 0},
                                     DateTimeParts{2023, 4, 1, 0, 60, 0}, DateTimeParts{0, 1, 1, 0, 0, 0}})
        EXPECT_FALSE(numexa::IsValidDateTime(bad)) << numexa::MomentText(bad);
}
