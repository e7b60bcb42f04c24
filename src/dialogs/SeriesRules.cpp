#include "dialogs/SeriesRules.h"

#include <cmath>
#include <limits>

#include "formula/NumberText.h"

namespace numexa {

std::string FilterNumberText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool separatorSeen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            out += c;
        } else if ((c == '.' || c == ',') && !separatorSeen) {
            separatorSeen = true;
            out += c;
        } else if (c == '-' && i == 0) {
            out += c;
        }
    }
    return out;
}

int SeriesItemCount(std::string_view incrementText, std::string_view firstText, std::string_view endText)
{
    if (incrementText.empty() || firstText.empty() || endText.empty())
        return -1;
    const double increment = TextToNumber(incrementText);
    if (increment == 0.0)
        return -1;
    const double a = (TextToNumber(endText) - TextToNumber(firstText)) / increment + 1.0;
    if (!(a >= 2.0)) // also a NaN
        return -1;
    // The count box writes an int: a count beyond one (items far apart, a
    // tiny increment, a span beyond any double) shows the largest.
    if (!(a < static_cast<double>(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    int n = static_cast<int>(std::trunc(a));
    if (a - n >= 0.2)
        ++n;
    return n;
}

} // namespace numexa
