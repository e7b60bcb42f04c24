#include "dialogs/SeriesRules.h"

#include <gtest/gtest.h>

#include <climits>

TEST(SeriesRulesTest, NumberFilter)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a-1.2.3,4", "1.234"}, // '-' not first, one separator only
        {"-5", "-5"},
        {"--5", "-5"},
        {"1,5.5", "1,55"},      // the comma came first
        {"-.5e3", "-.53"},
        {"", ""},
        {"abc", ""},
        {"12 345", "12345"},
        {"\xB0" "90%", "90"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numexa::FilterNumberText(c.in), c.out) << c.in;
}

TEST(SeriesRulesTest, ItemCount)
{
    struct Case {
        const char* increment;
        const char* first;
        const char* end;
        int count;
    };
    const Case cases[] = {
        {"2", "1", "10", 6},   // a = 5.5: fraction 0.5 counts
        {"3", "1", "10", 4},   // a = 4
        {"10", "1", "12", 2},  // a = 2.1: fraction 0.1 does not
        {"1", "10", "1", -1},  // a = -8
        {"-1", "10", "1", 10}, // a falling series
        {"0", "1", "10", -1},  // no increment
        {"-", "1", "10", -1},  // reads as 0
        {"", "1", "10", -1},
        {"1", "", "10", -1},
        {"1", "1", "", -1},
        {"1", "1", "1", -1},   // a single item is no series
        {"0,5", "1", "2", 3},  // a decimal comma
        {"1", "1", "8000", 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.increment << " " << c.first << " " << c.end);
        EXPECT_EQ(numexa::SeriesItemCount(c.increment, c.first, c.end, 8000), c.count);
    }
}

TEST(SeriesRulesTest, ItemCountStaysWithinTheTable)
{
    // Items far apart or a tiny increment would give a count beyond any int.
    EXPECT_EQ(numexa::SeriesItemCount("1", "0", "8000", 8000), 8000);
    EXPECT_EQ(numexa::SeriesItemCount("1", "1", "8001", 8000), 8000);
    EXPECT_EQ(numexa::SeriesItemCount("1", "0", "1e300", 8000), 8000);
    EXPECT_EQ(numexa::SeriesItemCount("1e-300", "0", "1", 8000), 8000);
    EXPECT_EQ(numexa::SeriesItemCount("1", "-1e308", "1e308", 8000), 8000); // the span overflows to inf
    EXPECT_EQ(numexa::SeriesItemCount("1", "1", "100", 50), 50);
    EXPECT_EQ(numexa::SeriesItemCount("1", "1", "100", 1), -1);
    EXPECT_EQ(numexa::SeriesItemCount("1", "1", "100", INT_MAX), 100);
}
