/*
 * Turns a double into text by a digit-place format in two passes. The first pass counts the digit
 * places and marks where they begin and end. The second rounds the magnitude, trims or pads its
 * digits to those counts, groups them and sets the result between the literals on either side. The
 * sign is handled apart from the digits and decided only after rounding.
 */
#include "platform/ChartValueFormat.h"

#include <cmath>
#include <cstdio>

namespace numexa {

std::string FormatChartValue(std::string_view format, double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // The shape of the number: digit places before and after the point.
    int intZeros = 0, fracZeros = 0, fracPlaces = 0;
    bool grouping = false, point = false;
    std::size_t firstPlace = std::string_view::npos, lastPlace = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == ',') {
            grouping = true;
        } else if (c == '.' && !point) {
            point = true;
            // The point counts as a place too, so in "#,##0." nothing after the 0 is left over as
            // literal text.
            if (firstPlace == std::string_view::npos) firstPlace = i;
            lastPlace = i;
        } else if (c == '0' || c == '#') {
            if (firstPlace == std::string_view::npos) firstPlace = i;
            lastPlace = i;
            if (point) {
                ++fracPlaces;
                if (c == '0') fracZeros = fracPlaces; // a 0 makes every place before it show
            } else if (c == '0') {
                ++intZeros;
            }
        }
    }
    if (firstPlace == std::string_view::npos) // no digit place: the literal text alone
        return std::string(format);
    // The cap also bounds the text below: at most 309 integer digits, the point and 17 places fit
    // in buf.
    fracPlaces = std::min(fracPlaces, 17);

    // Halves round away from zero (2.5 gives 3), as far as the double holds the digits.
    double magnitude = std::fabs(value);
    const double scale = std::pow(10.0, fracPlaces);
    // Near 2^53 a double can no longer hold the added half, so larger products are left to
    // snprintf's own rounding.
    if (magnitude * scale < 9e15)
        magnitude = std::floor(magnitude * scale + 0.5) / scale;
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", fracPlaces, magnitude);
    std::string digits(buf);
    std::string intPart = digits, fracPart;
    if (const auto dot = digits.find('.'); dot != std::string::npos) {
        intPart = digits.substr(0, dot);
        fracPart = digits.substr(dot + 1);
    }
    while (static_cast<int>(fracPart.size()) > fracZeros && !fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();
    // A value that rounds to nothing loses its sign: -0.001 in "0.00" gives "0.00".
    const bool negative = value < 0 && (intPart.find_first_not_of('0') != std::string::npos ||
                                        fracPart.find_first_not_of('0') != std::string::npos);
    // Leading zeros only as far as the format asks for them ("#.##" writes 0.5 as ".5").
    std::size_t nonZero = intPart.find_first_not_of('0');
    if (nonZero == std::string::npos) nonZero = intPart.size();
    intPart.erase(0, std::min(nonZero, intPart.size() - std::min<std::size_t>(intPart.size(), static_cast<std::size_t>(intZeros))));
    while (static_cast<int>(intPart.size()) < intZeros)
        intPart.insert(intPart.begin(), '0');
    // Grouping follows the padding, so padded zeros are grouped as well: 12 in "0,000" becomes
    // "0012", then "0,012".
    if (grouping && intPart.size() > 3) {
        std::string grouped;
        for (std::size_t i = 0; i < intPart.size(); ++i) {
            if (i > 0 && (intPart.size() - i) % 3 == 0) grouped.push_back(',');
            grouped.push_back(intPart[i]);
        }
        intPart = grouped;
    }
    std::string number = (negative ? "-" : "") + intPart;
    if (!fracPart.empty())
        number += "." + fracPart;
    // Zero in "#.##" has lost all its digits by now and still shows as "0".
    if (number.empty() || number == "-")
        number = negative ? "-0" : "0";

    std::string out;
    for (std::size_t i = 0; i < firstPlace; ++i)
        if (format[i] != ',') out.push_back(format[i]);
    out += number;
    // A "%" is copied here as a plain literal; the value is not multiplied by 100.
    for (std::size_t i = lastPlace + 1; i < format.size(); ++i)
        if (format[i] != ',') out.push_back(format[i]);
    return out;
}

} // namespace numexa
