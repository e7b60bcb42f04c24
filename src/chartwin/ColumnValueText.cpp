/*
 * Writes numbers as text, either with a column's decimals or with about 15 significant digits.
 * Both public functions print through Print; FormatFullPrecision also uses FormatColumnValue for
 * mid-sized numbers, then trims zeros.
 */
#include "chartwin/ColumnValueText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace numexa {

namespace {

// printf of one double with a precision, whatever its length.
std::string Print(const char* format, int precision, double x)
{
    char small[64];
    const int n = std::snprintf(small, sizeof small, format, precision, x);
    if (n < 0)
        return std::string();
    // snprintf returns the full length without the closing zero, so 63 characters still fit and 64
    // need the larger buffer.
    if (n < static_cast<int>(sizeof small))
        return std::string(small, static_cast<std::size_t>(n));
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::snprintf(big.data(), big.size(), format, precision, x);
    return std::string(big.data(), static_cast<std::size_t>(n));
}

} // namespace

std::string FormatColumnValue(int decimals, double x, const ColumnValueForm& form)
{
    const int d = std::clamp(decimals, 0, 16);
    const double a = std::fabs(x);
    // Zero is excluded because it would otherwise pass the small limit and be written with an
    // exponent.
    const bool exponent = x != 0 && (a >= form.largeLimit || (a <= form.smallLimit && form.exponentColumn));
    std::string text = Print(exponent ? "%.*E" : "%.*f", d, x);
    if (form.commaOutput) {
        const auto dot = text.find('.');
        if (dot != std::string::npos)
            text[dot] = ',';
    }
    return text;
}

std::string FormatFullPrecision(double x, bool commaOutput)
{
    const double lg = x == 0 ? 0 : std::log10(std::fabs(x));
    if (x == 0 || (lg > -10 && lg < 10)) {
        // The length of the whole part, minus sign included, is taken from 15: 12.5 has k = 2,
        // prints 13 decimals and is trimmed to "12.5". The range test above keeps the cast within
        // long long.
        const int k = static_cast<int>(std::to_string(static_cast<long long>(std::trunc(x))).size());
        ColumnValueForm form;
        form.commaOutput = commaOutput;
        std::string text = FormatColumnValue(15 - k, x, form);
        const bool separated = text.find_first_of(".,") != std::string::npos;
        if (separated) {
            while (!text.empty() && text.back() == '0')
                text.pop_back();
            if (!text.empty() && (text.back() == '.' || text.back() == ','))
                text.pop_back();
        }
        // A negative zero is trimmed to "-0" and loses its sign here.
        if (text == "-0")
            text = "0";
        return text;
    }
    std::string text = Print("%2.*e", 14, x);
    const auto e = text.find('e');
    // Infinity and NaN fail the range test and arrive here; "inf" and "nan" hold no "e" and are
    // returned as printed.
    if (e == std::string::npos)
        return text;
    std::string mantissa = text.substr(0, e);
    const auto dot = mantissa.find('.');
    if (dot != std::string::npos) {
        // One digit stays after the point: 1e12 becomes "1.0e+12".
        while (mantissa.size() > dot + 2 && mantissa.back() == '0')
            mantissa.pop_back();
    }
    return mantissa + text.substr(e);
}

} // namespace numexa
