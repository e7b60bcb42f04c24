#include "platform/ChartValueFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace numexa {
namespace {

TEST(ChartValueFormatTest, WritesTheFormatsOfTheAxesAndMarks)
{
    struct Case {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        // The automatic axis format: grouping, up to three decimals, no trailing zeros.
        {"#,##0.###", 0, "0"},
        {"#,##0.###", 12345.6789, "12,345.679"},
        {"#,##0.###", 1234567, "1,234,567"},
        {"#,##0.###", 999.9996, "1,000"},
        {"#,##0.###", 0.25, "0.25"},
        {"#,##0.###", -1234.5, "-1,234.5"},
        {"#,##0.###", -0.0001, "0"}, // rounds to zero: no minus sign
        {"#,##0.###", 100, "100"},
        {"#,##0.###", 1e15, "1,000,000,000,000,000"},
        // Fixed decimals after a point and zeros.
        {"#,##0.0", 2, "2.0"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0.000", -0.0005, "-0.001"},
        {"0.00", 2.5, "2.50"},
        {"0.0", 1234.56, "1234.6"},
        {"0.", 2.5, "3"}, // no decimal place: the point is not written
        {"#,##0.", 1234.4, "1,234"},
        {"0.0000", 0.00012, "0.0001"},
        // The pie's percent format: "%" is a literal after the number.
        {"##0.##,%", 33.333333, "33.33%"},
        {"##0.##,%", 5, "5%"},
        {"##0.##,%", 100, "100%"},
        {"##0.##,%", 1234.5, "1,234.5%"},
        {"##0.##,%", 0.004, "0%"},
        // Optional leading digits, literal text around the number.
        {"#.##", 0.5, ".5"},
        {"#.##", 0, "0"},
        {"000", 7, "007"},
        {"x = 0.0 m", 1.25, "x = 1.3 m"},
        {"abc", 5, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
        EXPECT_EQ(FormatChartValue(c.format, c.value), c.text);
    }
}

TEST(ChartValueFormatTest, NonFiniteValuesHaveTheirOwnTexts)
{
    EXPECT_EQ(FormatChartValue("#,##0.###", std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FormatChartValue("#,##0.###", -std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(FormatChartValue("0.00", std::nan("")), "NAN");
    // The largest doubles still fit the text.
    EXPECT_EQ(FormatChartValue("0.", 1.7e308).size(), 309u);
}

} // namespace
} // namespace numexa
