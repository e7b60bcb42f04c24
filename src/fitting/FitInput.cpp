/*
 * Checks fitting input at three stages: single characters while typing, the number of complete
 * pairs in the grid, and the size of the values before a fit.
 */
#include "fitting/FitInput.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "formula/NumberText.h"
#include "table/GridModel.h"

namespace numexa {

// One call removes at most one character, so "1a2b" becomes "12b" and needs a second call. The
// position of the minus is not checked.
bool FilterFitNumberText(std::string& text)
{
    bool separator = false, minus = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // std::isdigit requires a non-negative value, which a plain char above 127 may not be.
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (std::isdigit(ch))
            continue;
        if ((ch == '.' || ch == ',') && !separator) {
            separator = true;
            continue;
        }
        if (ch == '-' && !minus) {
            minus = true;
            continue;
        }
        text.erase(i, 1);
        return true;
    }
    return false;
}

int CountFitButtonPairs(const GridModel& grid)
{
    int pairs = 0, emptyRun = 0;
    for (int r = GridModel::FirstDataRow; r < grid.rowCount() && pairs < 5; ++r) {
        const std::string& x = grid.cell(1, r);
        const std::string& y = grid.cell(2, r);
        // Empty rows are bridged by the same rule as in RunFitDriver, so both stop at the same
        // gap.
        if (x.empty() && y.empty()) {
            if (++emptyRun >= 13)
                break;
            continue;
        }
        emptyRun = 0;
        if (IsNumberText(x) && IsNumberText(y))
            ++pairs;
    }
    return pairs;
}

std::string FitRangeProblem(const double* pairs, int count)
{
    for (int i = 0; i < count; ++i) {
        const double x = pairs[2 * i], y = pairs[2 * i + 1];
        const double ax = std::fabs(x);
        // A NaN x fails both comparisons and is refused too. When x and y are both out of range,
        // the message names x.
        const bool xFits = x == 0.0 || (ax >= FitXSmallest && ax <= FitXLargest);
        const bool yFits = std::fabs(y) <= FitYLargest; // false for a y that is no number
        if (xFits && yFits)
            continue;
        char value[64];
        std::snprintf(value, sizeof value, "%.3G", xFits ? y : x);
        std::string text = xFits ? "Yi = " : "Xi = ";
        text += value;
        text += " is out of the range of numbers the fitting can work with";
        text += xFits ? " (Y up to 1E150 in size)." : " (X from 1E-60 to 1E60 in size, or 0).";
        return text;
    }
    return std::string();
}

} // namespace numexa
