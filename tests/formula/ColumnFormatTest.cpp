// The number texts the Format button and the column statistics write: a
// cell whose value cannot be scaled keeps its text, and the statistics are
// written with a decimal point whatever the process locale is.

#include "formula/NumberText.h"
#include "table/ColumnStatistics.h"
#include "table/SeriesText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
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

} // namespace
} // namespace numexa
