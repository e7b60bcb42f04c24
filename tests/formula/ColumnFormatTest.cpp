// The number texts the Format button and the column statistics write: a
// cell whose value cannot be scaled keeps its text, and the statistics are
// written with a decimal point whatever the process locale is.

#include "formula/NumberText.h"
#include "table/ColumnStatistics.h"
#include "table/SeriesText.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace numexa {
namespace {

TEST(ColumnFormatTest, FormatCases)
{
    const NumberDisplay display;
    struct Case {
        const char* name;
        int kind;
        const char* digits;
        double value; // the cell's value as the table holds it
        const char* cell;
        const char* expected;
    } cases[] = {
        {"underflow to zero: 0 * 10^400 is no number", 2, "3", 0.0, "1E-400", "1E-400"},
        {"a tiny value whose scale overflows", 2, "3", 4e-320, "4E-320", "4E-320"},
        {"the same with significant digits", 1, "4", 4e-320, "4E-320", "4E-320"},
        {"a value past the range of a double", 2, "3", std::numeric_limits<double>::infinity(), "1E+400", "1E+400"},
        {"a mantissa and its exponent", 2, "3", 1.2345678e-05, "1.2345678E-05", "1.235E-05"},
        {"a large exponent that still scales", 2, "2", 1.5e300, "1.5E+300", "1.50E+300"},
        {"significant digits, no exponent", 1, "3", 12.3456, "12.3456", "12.3"},
        {"the display rule", 0, "3", 2.5, "2.50", "2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = FormatCellText(c.kind, c.digits, c.value, c.cell, display);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(out.find("nan"), std::string::npos);
        EXPECT_EQ(out.find("inf"), std::string::npos);
    }
    // The digits rule itself keeps a text whose number is no finite value.
    EXPECT_EQ(FormatDigits(1, "3", 0.0, "1E999e"), "1E999e");
    EXPECT_EQ(FormatDigits(2, "3", std::numeric_limits<double>::quiet_NaN(), "x"), "x");
}

TEST(ColumnFormatTest, StatisticsTextsIgnoreTheProcessLocale)
{
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr && std::setlocale(LC_ALL, "de_DE.utf8") == nullptr)
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (build.sh makes it)";
    const NumberDisplay display;
    const std::string fixed = PrintStatisticValue(1234.5, 2, false, display);
    const std::string exponent = PrintStatisticValue(2.5e12, 3, false, display);
    const std::string percent = PercentSuffix(12.345);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(fixed, "1234.50");
    EXPECT_EQ(exponent, "2.500E+12");
    EXPECT_EQ(percent, " (12.35%)");
}

// The statistics figures are written digit for digit as the C library's
// printf writes "%.*f" and "%.*E": random doubles of every size, every
// decimal count a column can ask for, halves that round, the extremes.
TEST(ColumnFormatTest, StatisticsFiguresMatchPrintf)
{
    std::setlocale(LC_ALL, "C");
    auto printed = [](const char* format, int decimals, double x) {
        char buf[512];
        std::snprintf(buf, sizeof buf, format, decimals, x);
        return std::string(buf);
    };
    NumberDisplay fixed;
    fixed.largeLimit = std::numeric_limits<double>::infinity();
    fixed.smallLimit = 0.0;
    NumberDisplay exponent;
    exponent.largeLimit = 0.0;
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 1e-7, 9.9999999e15, 1e300, -1.7976931348623157e308,
                                  5e-324, 2.2250738585072014e-308, 123456.785, 0.045, 1.0 / 3.0};
    std::mt19937_64 gen(2718);
    for (int i = 0; i < 100000; ++i) {
        double x = std::bit_cast<double>(gen());
        if (!std::isfinite(x))
            continue;
        values.push_back(x);
        values.push_back(static_cast<double>(static_cast<std::int64_t>(gen() % 2000001) - 1000000) / 1000.0);
    }
    int checked = 0;
    for (double x : values) {
        const int decimals = static_cast<int>(gen() % 24);
        SCOPED_TRACE(testing::Message() << std::hexfloat << x << " with " << decimals);
        if (std::fabs(x) < 1e30 || checked % 50 == 0) // fixed texts of huge values are long: a sample of them
            ASSERT_EQ(PrintStatisticValue(x, decimals, false, fixed), printed("%.*f", decimals, x));
        if (x != 0.0)
            ASSERT_EQ(PrintStatisticValue(x, decimals, true, exponent), printed("%.*E", decimals, x));
        ++checked;
    }
    EXPECT_EQ(PercentSuffix(12.345), " (" + printed("%.*f", 2, 12.345) + "%)");
}

} // namespace
} // namespace numexa
