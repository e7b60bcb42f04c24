#include "fitting/FitInput.h"

#include <cctype>

#include "formula/NumberText.h"
#include "table/GridModel.h"

namespace numexa {

bool FilterFitNumberText(std::string& text)
{
    bool separator = false, minus = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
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

} // namespace numexa
