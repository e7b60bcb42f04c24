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
        {"1", "1", "100000", 100000}, // more items than the table has rows
        {"1", "1", "8001", 8001},
        {"0.5", "0", "50000", 100001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.increment << " " << c.first << " " << c.end);
        EXPECT_EQ(numexa::SeriesItemCount(c.increment, c.first, c.end), c.count);
    }
}

TEST(SeriesRulesTest, ItemCountBeyondAnIntIsTheLargestInt)
{
    // Items far apart or a tiny increment give a count beyond any int.
    struct Case {
        const char* name;
        const char* increment;
        const char* first;
        const char* end;
        int count;
    };
    const Case cases[] = {
        {"the last int", "1", "1", "2147483646", 2147483646},
        {"just beyond", "1", "0", "2147483647", INT_MAX},
        {"far apart", "1", "0", "1e300", INT_MAX},
        {"tiny increment", "1e-300", "0", "1", INT_MAX},
        {"the span overflows to inf", "1", "-1e308", "1e308", INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numexa::SeriesItemCount(c.increment, c.first, c.end), c.count);
    }
}
