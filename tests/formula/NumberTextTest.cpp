/*
 * Tests the conversions between numbers and the texts of table cells in both directions: display
 * formatting, loose and strict reading, cell classification, digit counts, axis steps and the
 * small helpers beside them. The state that ties them together is DecimalCommaCount, which
 * IsNumberText moves and FormatNumber reads, so the text a user types decides the separator shown
 * later. As it outlives a single call, the fixture resets it around each test, and table-driven
 * tests that depend on it set it again per case. Most tests are tables of input and expected
 * output, where neighbouring rows mark the two sides of a rule.
 */
#include "formula/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <locale.h>
#include <random>
#include <clocale>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

using namespace numexa;

namespace {

// Every test starts with the decimal point in use and leaves the counter at 0.
class NumberTextTest : public ::testing::Test {
protected:
    void SetUp() override { DecimalCommaCount = 0; }
    void TearDown() override { DecimalCommaCount = 0; }
};

// Sets only the two fields that decide about small values and leaves both limits at their
// defaults. The expected texts place these at 1e10 and 1e-10, with each limit itself already in
// the exponent form.
NumberDisplay Display(bool forceExponent, int calcMode)
{
    NumberDisplay d;
    d.forceExponent = forceExponent;
    d.calcMode = calcMode;
    return d;
}

// Worked out at run time rather than written as digits, since a later test demands that
// PiConstant() and EConstant() equal these values exactly.
const double Pi = 2.0 * std::asin(1.0);
const double E = std::exp(1.0);
const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST_F(NumberTextTest, FormatNumberCases)
{
    struct Case {
        double x;
        bool force;
        int mode;
        int commaCount;
        const char* expected;
    };
    // Decimals are 12 less the integer digits: 123.456789012345 has 3, keeps 9 and gives
    // 123.456789012. 99.9999999999999 keeps 10, rounds up to 100.0000000000 and loses its zeros
    // and point. 1.5e-10 lies above the small limit and stays fixed even when the exponent is
    // forced. -1e-13 rounds to zero at 12 decimals, and the sign goes with it.
    const Case cases[] = {
        {0.0, false, 0, 0, "0"},
        {0.0, true, 0, 0, "0"}, // zero is never written in exponent form
        {-0.0, false, 0, 0, "0"},
        // 12 places counted from the first digit of the integer part
        {2.0 / 3.0, false, 0, 0, "0.666666666667"},
        {123456.789, false, 0, 0, "123456.789"},
        {123.456789012345, false, 0, 0, "123.456789012"},
        {1.23456789012345, false, 0, 0, "1.23456789012"},
        {0.0001234567890123, false, 0, 0, "0.000123456789"}, // 12 decimals when the integer part is 0
        {99.9999999999999, false, 0, 0, "100"},
        {-123.5, false, 0, 0, "-123.5"},
        {1000.0, false, 0, 0, "1000"},
        {9999999999.5, false, 0, 0, "9999999999.5"},
        // large values: exponent form in every mode
        {1e10, false, 0, 0, "1.0E+10"},
        {1e10, false, 8, 0, "1.0E+10"},
        {1e10, true, 11, 0, "1.0E+10"},
        {-1e10, false, 0, 0, "-1.0E+10"},
        {-2.5e12, false, 0, 0, "-2.5E+12"},
        {1.2345e15, false, 0, 0, "1.2345E+15"},
        {1e300, false, 0, 0, "1.0E+300"},
        {1.234567890123456e20, false, 0, 0, "1.234567890123E+20"},
        // small values: exponent form only after a power and below mode 8
        {1e-11, false, 0, 0, "0.00000000001"},
        {1e-11, true, 0, 0, "1.0E-11"},
        {1e-11, true, -1, 0, "1.0E-11"},
        {1e-11, true, 7, 0, "1.0E-11"},
        {1e-11, true, 8, 0, "0.00000000001"},
        {1e-11, true, 10, 0, "0.00000000001"},
        {1e-10, true, 0, 0, "1.0E-10"},
        {1.5e-10, true, 0, 0, "0.00000000015"},
        {-1e-13, false, 0, 0, "0"},
        {-1e-13, true, 0, 0, "-1.0E-13"},
        {-5e-7, true, 0, 0, "-0.0000005"},
        // decimal comma above 4
        {0.5, false, 0, 5, "0,5"},
        {1.25e20, false, 0, 5, "1,25E+20"},
        {0.5, false, 0, 4, "0.5"},
        {2.0, false, 0, 100, "2"},
        // no display of infinities
        {Inf, false, 0, 0, "?"},
        {-Inf, false, 0, 0, "?"},
        {NaN, false, 0, 0, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x=" << c.x << " force=" << c.force << " mode=" << c.mode
                                        << " comma=" << c.commaCount);
        DecimalCommaCount = c.commaCount;
        EXPECT_EQ(FormatNumber(c.x, Display(c.force, c.mode)), c.expected);
        EXPECT_EQ(DecimalCommaCount, c.commaCount); // formatting never moves the counter
    }
}

TEST_F(NumberTextTest, FormatNumberWithRaisedLargeLimitKeepsIntegerZeros)
{
    // More integer digits than places: no decimals at all, and the zeros of the
    // integer part stay.
    NumberDisplay d = Display(false, 0);
    // At the default limit both values would take the exponent form. 1e15 has 16 integer digits
    // against 12 places, so the count of decimals falls below 0 and has to be treated as 0.
    d.largeLimit = 1e20;
    EXPECT_EQ(FormatNumber(1e15, d), "1000000000000000");
    EXPECT_EQ(FormatNumber(-2e14, d), "-200000000000000");
}

TEST_F(NumberTextTest, FormatFixedCases)
{
    struct Case {
        double x;
        int decimals;
        const char* expected;
    };
    // Unlike FormatNumber, this keeps the sign of a negative zero and the trailing zeros. Ties go
    // to the even digit, so 2.5 gives 2 and 3.5 gives 4.
    const Case cases[] = {
        {1.0 / 3.0, 3, "0.333"}, {-2.5, 1, "-2.5"}, {2.5, 0, "2"}, {3.5, 0, "4"}, // ties to even
        {-0.0, 1, "-0.0"},       {1e-20, 4, "0.0000"}, {123.456, -1, "123"},       // negative decimals as 0
        {Inf, 2, "?"},           {-Inf, 2, "?"},          {std::nan(""), 3, "?"},   // never "inf" or "nan"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.decimals);
        EXPECT_EQ(FormatFixed(c.x, c.decimals), c.expected);
    }
    // No fixed result buffer: 301 integer digits, the point and two decimals.
    const std::string big = FormatFixed(1e300, 2);
    EXPECT_EQ(big.size(), 304u);
    // 1e300 has no exact binary form, so its digits past about the sixteenth are not zeros. That
    // is why only the start and the end of the text are compared.
    EXPECT_EQ(big.substr(0, 5), "10000");
    EXPECT_EQ(big.substr(big.size() - 3), ".00");
}

TEST_F(NumberTextTest, TextToNumberCases)
{
    struct Case {
        const char* text;
        double expected;
    };
    // Reading is lenient: leading blanks are skipped, a comma counts as a point, and the text is
    // used up to the first character that does not fit, so "1,5,6" gives 1.5 and "1.5E+" drops its
    // unfinished exponent. A small "e" does start an exponent here, which IsNumberText refuses.
    // Nothing readable gives 0, so 0 alone does not tell a number from a word.
    const Case cases[] = {
        {"1,5", 1.5},       {"  2.5abc", 2.5}, {"\t-3E2", -300.0}, {"+4", 4.0},
        {".5", 0.5},        {"5.", 5.0},       {"1,5,6", 1.5},     {"1.5,6", 1.5},
        {"abc", 0.0},       {"", 0.0},         {"-", 0.0},         {"1.5E", 1.5},
        {"1.5E+", 1.5},     {"2e3", 2000.0},   {"007", 7.0},       {"1E-400", 0.0},
        // spelled infinities, not-a-numbers and hexadecimal forms are no numbers here
        {"inf", 0.0},       {"-infinity", 0.0}, {"nan", 0.0},      {"0x1p3", 0.0},
        {"0x10", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToNumber(c.text), c.expected);
    }
    // A decimal number beyond the double range overflows as atof does, so the
    // evaluator can see the overflow.
    EXPECT_EQ(TextToNumber("1E400"), Inf);
    EXPECT_EQ(TextToNumber("-1E400"), -Inf);
    // The caller's text stays as it was.
    std::string text = "7,25";
    EXPECT_EQ(TextToNumber(text), 7.25);
    EXPECT_EQ(text, "7,25");
}

TEST_F(NumberTextTest, IsNumberTextCasesAndCounter)
{
    struct Case {
        const char* text;
        int before;
        bool passes;
        int after;
    };
    // The before and after columns show that only an accepted text moves the counter: "1,2,3"
    // fails and leaves 7 as it was, while "1,5" takes 7 to 8 by the same rule that takes 6 to 7.
    // The first comma jumps straight to 6, past the threshold of 4 for the comma display. A point
    // lowers the counter only while it is above 0, so -2 stays -2.
    const Case cases[] = {
        // exponent part
        {"1E5", 3, true, 3},
        {"1E+5", 0, true, 0},
        {"-2.5E-3", 3, true, 2},
        {"1,5E3", 0, true, 6},
        {"E5", 0, false, 0},
        {"1E", 0, false, 0},
        {"1E+", 0, false, 0},
        {"1E-5-", 0, false, 0},
        {"1EE5", 0, false, 0},
        {"1E5.5", 3, false, 3},
        {"1e5", 0, false, 0}, // a small "e" is the constant, never an exponent
        // mantissa
        {"", 0, false, 0},
        {"-", 0, false, 0},
        {"+", 0, false, 0},
        {"+1", 0, true, 0},
        {"--1", 0, false, 0},
        {"5.", 2, true, 1},
        {"-.5", 2, true, 1},
        {".", 2, true, 1},
        {",", 0, true, 6},
        {"1.2.3", 3, false, 3},
        {"1,2.3", 3, false, 3},
        {"1,2,3", 7, false, 7},
        {"1 000", 0, false, 0},
        {"12a", 0, false, 0},
        {" 12", 0, false, 0},
        {"12", 5, true, 5}, // no separator: the counter stays
        // the counter: a comma lifts it to 6, then by one up to 100
        {"1,5", 0, true, 6},
        {"1,5", 5, true, 6},
        {"1,5", 6, true, 7},
        {"1,5", 99, true, 100},
        {"1,5", 100, true, 100},
        {"1,5", -3, true, 6},
        // a point lowers it by one down to 0
        {"2.5", 7, true, 6},
        {"2.5", 1, true, 0},
        {"2.5", 0, true, 0},
        {"2.5", -2, true, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" from " << c.before);
        // Set anew for each row, because an accepted text of the row before may have moved it.
        DecimalCommaCount = c.before;
        EXPECT_EQ(IsNumberText(c.text), c.passes);
        EXPECT_EQ(DecimalCommaCount, c.after);
    }
}

TEST_F(NumberTextTest, CounterSequenceSwitchesTheDisplay)
{
    // One comma text is enough to switch the display, since it lifts 0 to 6. Going back is slower:
    // from 7, three point texts lead over 6 and 5 to 4, and only at 4 does the point return. A
    // single stray point therefore does not flip the display.
    EXPECT_TRUE(IsNumberText("1,5"));
    EXPECT_EQ(DecimalCommaCount, 6);
    EXPECT_EQ(FormatNumber(0.25, Display(false, 0)), "0,25");
    EXPECT_TRUE(IsNumberText("1,5"));
    EXPECT_EQ(DecimalCommaCount, 7);
    EXPECT_TRUE(IsNumberText("2.5"));
    EXPECT_EQ(DecimalCommaCount, 6);
    EXPECT_TRUE(IsNumberText("2.5"));
    EXPECT_TRUE(IsNumberText("2.5"));
    EXPECT_EQ(DecimalCommaCount, 4);
    EXPECT_EQ(FormatNumber(0.25, Display(false, 0)), "0.25");
}

TEST_F(NumberTextTest, KeepDigitsAndSeparatorCases)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // The first separator is kept as typed and later ones are dropped, which joins the digits
    // around them: "a1.2,3.4" gives "1.234". The sign is dropped too, so "-12 kg" gives "12".
    const Case cases[] = {
        {"a1.2,3.4", "1.234"}, {",5.5", ",55"}, {"-12 kg", "12"}, {"abc", ""}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KeepDigitsAndSeparator(c.text), c.expected);
    }
}

TEST_F(NumberTextTest, ParseLooseNumberCases)
{
    struct Case {
        std::string text;
        double expected;
    };
    // Other characters are dropped before reading, but a minus stays, so "a-3" gives -3. A second
    // separator ends the number instead of joining digits: "1.2.3" is 1.2 here, where
    // KeepDigitsAndSeparator would give "1.23". Two minus signs make the text unreadable and give
    // 0.
    const Case cases[] = {
        {"1,5 kg", 1.5}, {"a-3", -3.0}, {"1.2.3", 1.2}, {"--5", 0.0}, {"", 0.0}, {"x", 0.0},
        {"12,5,7", 12.5}, {"1E3", 13.0}, // letters are dropped, so "E" is no exponent here
        // longer than any fixed buffer would hold
        {"1" + std::string(60, '0'), 1e60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseLooseNumber(c.text), c.expected);
    }
}

TEST_F(NumberTextTest, StatisticsRowTexts)
{
    // A match needs the exact case, no leading blank and the space after the word. "Mean " passes
    // with nothing behind it, while "Mean" and "Maximum" fail for want of that space.
    for (const char* t : {"Sum 12.5", "Mean ", "Std 1", "RMS 0", "Min -1", "Max 9"}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(IsStatisticsRowText(t));
    }
    for (const char* t : {"Sum", "sum 1", "Maximum", " Sum 1", "Mean", "", "SUM 1"}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(IsStatisticsRowText(t));
    }
}

TEST_F(NumberTextTest, ParseCellTextCases)
{
    // The value is passed in and out: stored is what the variable holds before the call, value
    // what it must hold after. The returned code is -1 for an empty cell or statistics row, 0 for
    // a number, 1 for text and 2 for a date-time cell.
    struct Case {
        std::string text;
        int columnKind;
        int dataKind;
        double stored;
        int code;
        double value;
        int counterAfter;
    };
    const std::string deg(1, static_cast<char>(DegreeSign));
    // The order of the checks shows where two rules meet. Empty texts and statistics rows come
    // first, even in calculated or date-time columns; then those columns hand back the stored
    // value unparsed; only then is the text read. A number may carry a degree sign, a percent
    // sign, "e" or "pi": "50%" is 0.5 and "2e" is twice the constant. What is left beside the mark
    // must itself be a number, so "-e" and "pi-" are text.
    const Case cases[] = {
        {"", 0, 0, 7.0, -1, 0.0, 0},
        {"Sum 12.5", 0, 0, 7.0, -1, 0.0, 0},
        {"", 2, 0, 7.0, -1, 0.0, 0},          // an empty calculated cell is still empty
        {"Max 3", 0, 2, 7.0, -1, 0.0, 0},     // a statistics row even in a date-time column
        {"abc", 2, 0, 3.5, 0, 3.5, 0},        // calculated column: stored value, nothing parsed
        {"1,5", 2, 0, 3.5, 0, 3.5, 0},        // ... and the counter stays
        {"2024-01-01", 0, 2, 45000.0, 2, 45000.0, 0},
        {"12.5", 0, 0, 0.0, 0, 12.5, 0},
        {"2.5E3", 0, 0, 0.0, 0, 2500.0, 0},
        {"1,5", 0, 0, 0.0, 0, 1.5, 6},
        {"45" + deg, 0, 0, 0.0, 0, 45.0 * Pi * (1.0 / 180.0), 0},
        {"22,5" + deg, 0, 0, 0.0, 0, 22.5 * Pi * (1.0 / 180.0), 6},
        {deg, 0, 0, 9.0, 1, 0.0, 0},
        {"x" + deg, 0, 0, 9.0, 1, 0.0, 0},
        {"50%", 0, 0, 0.0, 0, 0.5, 0},
        {"%", 0, 0, 9.0, 1, 0.0, 0},
        {"e", 0, 0, 0.0, 0, E, 0},
        {"2e", 0, 0, 0.0, 0, 2.0 * E, 0},
        {"e2", 0, 0, 0.0, 0, 2.0 * E, 0},
        {"-e", 0, 0, 9.0, 1, 0.0, 0},
        {"2ee", 0, 0, 9.0, 1, 0.0, 0},
        {"pi", 0, 0, 0.0, 0, Pi, 0},
        {"pi3", 0, 0, 0.0, 0, 3.0 * Pi, 0},
        {"3pi", 0, 0, 0.0, 0, 3.0 * Pi, 0},
        {"-pi", 0, 0, 9.0, 1, 0.0, 0},
        {"pi-", 0, 0, 9.0, 1, 0.0, 0},
        {"x", 0, 0, 9.0, 1, 0.0, 0},
        {"abc", 0, 0, 9.0, 1, 0.0, 0},
        {"1e5", 0, 0, 9.0, 1, 0.0, 0},
        {"inf", 0, 0, 9.0, 1, 0.0, 0},
        {"nan", 0, 0, 9.0, 1, 0.0, 0},
        {"0x1p3", 0, 0, 9.0, 1, 0.0, 0},
        // a number beyond the double range is kept out of the table
        {"1E999", 0, 0, 9.0, 1, 0.0, 0},
        {"1E999e", 0, 0, 9.0, 1, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" kinds " << c.columnKind << "/" << c.dataKind);
        DecimalCommaCount = 0;
        // Starting from 7 or 9 in the cases that must end at 0 shows that the call really writes
        // the 0, and does not just leave the variable alone.
        double value = c.stored;
        EXPECT_EQ(ParseCellText(c.text, c.columnKind, c.dataKind, value), c.code);
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(DecimalCommaCount, c.counterAfter);
    }
}

TEST_F(NumberTextTest, ParseCellTextDegreesMatchTheEvaluatorsPi)
{
    double value = 0.0;
    ASSERT_EQ(ParseCellText(std::string("45") + static_cast<char>(DegreeSign), 0, 0, value), 0);
    // 45 degrees are pi / 4, but the factor 1/180 is rounded before it is multiplied, so a
    // difference in the last bits is allowed. The constants below must match exactly.
    EXPECT_NEAR(value, PiConstant() / 4.0, 1e-15);
    EXPECT_EQ(PiConstant(), Pi);
    EXPECT_EQ(EConstant(), E);
}

TEST_F(NumberTextTest, FormatDigitsCases)
{
    struct Case {
        int kind;
        const char* digits;
        double x;
        const char* cell;
        const char* expected;
    };
    // Kind 1 counts significant digits and kind 2 decimals. Rounding can add a digit, and the
    // count then follows the rounded number: 0.9996 to 3 digits is 1.00, not 1.000. Integer digits
    // past the count become zeros, so 12345 gives 12300. With a trailing "e" the number comes from
    // the cell text, not from x: "2e" to 2 decimals gives "2.00e" though x is 5.4.
    const Case cases[] = {
        // significant digits
        {1, "3", 0.9996, "0.9996", "1.00"},
        {1, "3", 99.96, "99.96", "100"},
        {1, "3", 9.9996, "9.9996", "10.0"},
        {1, "3", -0.05, "-0.05", "-0.0500"},
        {1, "3", 0.0, "0", "0.00"},
        {1, "1", 0.0, "0", "0."},
        {1, "3", 12345.0, "12345", "12300"},
        {1, "4", 12.3456, "12.3456", "12.35"},
        {1, "2", 0.0123, "0.0123", "0.012"},
        {1, "5", -1234.5678, "x", "-1234.6"},
        {1, "2", 0.5, "0.5", "0.50"},
        {1, "3", 1000.0, "1000", "1000"},
        {1, "2", 0.001, "0.001", "0.0010"},
        {1, "2", 3.5 * E, "3.5e", "3.5e"}, // the number before the "e" is formatted
        // decimals
        {2, "2", 5.4, "2e", "2.00e"},
        {2, "3", 3.14159, "3.14159", "3.142"},
        {2, "0", 2.5, "2.5", "2"},
        {2, "abc", 3.2, "3.2", "3"}, // a count text that is no number counts 0
        {2, "-4", 3.2, "3.2", "3"},
        // "e" first is the constant times a number, not a number before an "e"
        {2, "1", 2.0 * E, "e2", "5.4"},
        // empty cell text
        {1, "3", 5.0, "", ""},
        {2, "3", 5.0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.digits << " " << c.x << " \"" << c.cell << '"');
        EXPECT_EQ(FormatDigits(c.kind, c.digits, c.x, c.cell), c.expected);
    }
}

TEST_F(NumberTextTest, FormatDigitsAtTheEndsOfTheDoubleRange)
{
    // The largest and the smallest values build their texts without an
    // infinite power of ten.
    const std::string big = FormatDigits(1, "3", 1e300, "1E+300");
    EXPECT_EQ(big, "100" + std::string(298, '0'));
    const std::string tiny = FormatDigits(1, "3", 5e-324, "x");
    EXPECT_EQ(tiny, "0." + std::string(323, '0') + "494");
    EXPECT_EQ(FormatDigits(1, "3", -1e-300, "x"), "-0." + std::string(299, '0') + "100");
}

TEST_F(NumberTextTest, FormatBoundedNumberCases)
{
    struct Case {
        double x;
        int decimals;
        const char* low;
        const char* high;
        const char* expected;
    };
    // Digits past the kept count are cut, not rounded, so 1.5 with one digit gives "1". 123.456
    // with 2 decimals keeps the larger of 3 and 2, which leaves "123". The limit is strict: 9999
    // is written out and 10000 becomes ">9999". A star marks a value outside its bounds, is added
    // after that limit text as well, and an empty bound is not checked. Bounds may carry a unit,
    // as in "2 kg".
    const Case cases[] = {
        {10000.0, 2, "", "", ">9999"},
        {-10000.0, 2, "", "", "<-9999"},
        {9999.0, 2, "", "", "9999"},
        {0.05, 3, "", "", "0.050"},
        {-0.05, 3, "", "", "-0.050"},
        {123.456, 2, "", "", "123"},
        {1.23456, 3, "", "", "1.23"},
        {-1.23456, 3, "", "", "-1.23"},
        {0.5, 3, "", "", "0.500"},
        {12.345, 4, "", "", "12.34"},
        {12.0, 0, "", "", "12"},
        {1.5, 1, "", "", "1"}, // keep = MaxOf(1 integer digit, 1 decimal): one digit
        {1.5, 2, "2 kg", "", "1.5*"},
        {1.5, 2, "", "1", "1.5*"},
        {1.5, 2, "1", "2", "1.5"},
        {10000.0, 0, "", "500", ">9999*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.decimals << " " << c.low << "/" << c.high);
        EXPECT_EQ(FormatBoundedNumber(c.x, c.decimals, c.low, c.high), c.expected);
    }
}

TEST_F(NumberTextTest, NiceAxisIncrementCases)
{
    struct Case {
        double raw;
        double step;
        const char* format;
    };
    // Steps are 1, 2 or 5 times a power of ten, and in these cases the one nearest to the raw
    // value: 7 goes down to 5, 85 up to 100. The format has as many decimals as the step needs,
    // one for 0.2 and two for 0.05; from 1 upwards it is "#,##0.###".
    const Case cases[] = {
        {0.3, 0.2, "#,##0.0"},   {7.0, 5.0, "#,##0.###"},   {85.0, 100.0, "#,##0.###"},
        {0.9, 1.0, "#,##0.###"}, {0.09, 0.1, "#,##0.00"},   {0.04, 0.05, "#,##0.00"},
        {3.0, 2.0, "#,##0.###"}, {1.0, 1.0, "#,##0.###"},   {25.0, 20.0, "#,##0.###"},
        {450.0, 500.0, "#,##0.###"}, {6123.0, 5000.0, "#,##0.###"}, {0.2, 0.2, "#,##0.0"},
        {0.05, 0.05, "#,##0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        double step = -1.0;
        std::string format;
        ASSERT_TRUE(NiceAxisIncrement(step, format, c.raw));
        EXPECT_DOUBLE_EQ(step, c.step);
        EXPECT_EQ(format, c.format);
    }
    // A raw step that is too small, zero, negative or not finite is refused, and both outputs keep
    // what the caller had in them.
    for (double raw : {5e-7, 0.0, -3.0, NaN, Inf}) {
        SCOPED_TRACE(raw);
        double step = 42.0;
        std::string format = "keep";
        EXPECT_FALSE(NiceAxisIncrement(step, format, raw));
        EXPECT_EQ(step, 42.0);
        EXPECT_EQ(format, "keep");
    }
}

TEST_F(NumberTextTest, MaxOfAndMinOfGiveTheFirstOnATie)
{
    EXPECT_EQ(MaxOf(1.0, 2.0), 2.0);
    EXPECT_EQ(MaxOf(2.0, 1.0), 2.0);
    EXPECT_EQ(MinOf(1.0, 2.0), 1.0);
    EXPECT_EQ(MinOf(2.0, 1.0), 1.0);
    // 0 and -0 compare equal, so the sign shows which argument came back.
    EXPECT_FALSE(std::signbit(MaxOf(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(MaxOf(-0.0, 0.0)));
    EXPECT_FALSE(std::signbit(MinOf(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(MinOf(-0.0, 0.0)));
}

TEST_F(NumberTextTest, RandomBelowRangeAndRepeatability)
{
    // A bound of 0 or below leaves no number to draw, so the answer is 0. INT_MIN is listed
    // because it cannot be negated within int.
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomBelow(-5), 0);
    EXPECT_EQ(RandomBelow(INT_MIN), 0);

    RestartRandomBelow();
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) first.push_back(RandomBelow(1000));
    // Without this second restart the next 200 draws would continue the sequence instead of
    // repeating it.
    RestartRandomBelow();
    std::vector<int> second;
    for (int i = 0; i < 200; ++i) second.push_back(RandomBelow(1000));
    EXPECT_EQ(first, second);
    // 200 even draws from 1000 values give about 181 different ones on average, so 150 leaves room
    // for chance but catches a generator stuck in a short cycle.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 150u);

    std::set<int> small;
    for (int i = 0; i < 500; ++i) {
        const int v = RandomBelow(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        small.insert(v);
    }
    EXPECT_EQ(small.size(), 7u);
    for (int i = 0; i < 100; ++i) {
        // The largest bound an int can hold would expose an overflow in the scaling as a negative
        // result or one equal to the bound.
        const int v = RandomBelow(INT_MAX);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, INT_MAX);
    }
    EXPECT_EQ(RandomBelow(1), 0);
}

// The number rules are the program's own: a decimal-comma locale changes none of them.
TEST_F(NumberTextTest, IndependentOfTheProcessLocale)
{
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (generate it with: "
                        "sed -i 's/^# *de_DE.UTF-8/de_DE.UTF-8/' /etc/locale.gen && locale-gen)";
    }
    // The locale belongs to the whole process, and a failed ASSERT leaves the function early. A
    // destructor puts "C" back on that way out too, so later tests do not run with a decimal
    // comma.
    struct RestoreC {
        ~RestoreC() { std::setlocale(LC_ALL, "C"); }
    } restore;
    // If the locale did not really use a comma, the checks below would pass without proving
    // anything.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");

    EXPECT_EQ(FormatNumber(0.5, Display(false, 0)), "0.5");
    EXPECT_EQ(FormatNumber(2.0 / 3.0, Display(false, 0)), "0.666666666667");
    EXPECT_EQ(FormatNumber(-2.5e12, Display(false, 0)), "-2.5E+12");
    EXPECT_EQ(FormatNumber(1e-11, Display(true, 0)), "1.0E-11");
    EXPECT_EQ(FormatFixed(1.25, 2), "1.25");
    EXPECT_EQ(TextToNumber("2.5"), 2.5);
    EXPECT_EQ(TextToNumber("2,5"), 2.5);
    EXPECT_EQ(TextToNumber("-3.5E2"), -350.0);
    EXPECT_EQ(ParseLooseNumber("1.5 kg"), 1.5);
    EXPECT_TRUE(IsNumberText("2.5"));
    EXPECT_EQ(DecimalCommaCount, 0);
    EXPECT_TRUE(IsNumberText("2,5"));
    EXPECT_EQ(DecimalCommaCount, 6);
    // The comma now comes from the counter, which "2,5" has just lifted to 6, and not from the
    // locale: the same call gave "0.5" above. FormatDigits and FormatBoundedNumber below still
    // write a point at that count.
    EXPECT_EQ(FormatNumber(0.5, Display(false, 0)), "0,5");
    EXPECT_EQ(FormatDigits(1, "3", 12.3456, "12.3456"), "12.3");
    EXPECT_EQ(FormatBoundedNumber(1.23456, 3, "", ""), "1.23");
    double step = 0.0;
    std::string format;
    ASSERT_TRUE(NiceAxisIncrement(step, format, 0.3));
    EXPECT_DOUBLE_EQ(step, 0.2);
    double value = 0.0;
    EXPECT_EQ(ParseCellText("12.75", 0, 0, value), 0);
    EXPECT_EQ(value, 12.75);
}

TEST_F(NumberTextTest, ShortDecimalTextsReadAsTheCLibraryReadsThem)
{
    // Texts of up to 15 digits and more, with and without a point, signs,
    // leading zeros and blanks, against strtod in the C locale.
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    ASSERT_NE(c, static_cast<locale_t>(0));
    std::mt19937_64 gen(15);
    auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<std::uint64_t>(n)); };
    const std::vector<std::string> fixed = {"0", "-0", "+0.0", "0.1", "0.3", "2.675", "999999999999999",
                                            "0.000000000000001", "123456789012345", "12345678901234.5",
                                            "1234567890123456", "0.1234567890123456", " 7.25", "-.5", "5.", "+12"};
    std::vector<std::string> texts = fixed;
    for (int i = 0; i < 200000; ++i) {
        std::string t;
        if (pick(3) == 0)
            t += pick(2) ? "-" : "+";
        // Lengths from 1 to 18 lie on both sides of 15 digits. Whole numbers of up to 15 digits
        // are exact in a double, while longer ones can pass 2^53, about 9.007e15, and need correct
        // rounding.
        const int digits = 1 + pick(18);
        // The result runs from -1 to digits. With 3 digits, 0 puts the point in front and 2 before
        // the last digit; 3 is never reached by the loop, so like -1 it gives no point.
        const int point = pick(digits + 2) - 1; // -1: none
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                t += '.';
            t += static_cast<char>('0' + pick(10));
        }
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        const double expected = strtod_l(t.c_str(), nullptr, c);
        const double got = TextToNumber(t);
        // Comparing the bytes catches a last bit that differs and also the sign of "-0", which ==
        // would let pass.
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << t << ": " << got << " vs " << expected;
    }
    freelocale(c);
}
