/*
 * Turns table cells and item list entries into what pie and bar charts show. An entry is first
 * resolved to a column and cut into titles; cell texts become values, and these in turn become
 * percentage labels or bar colours. The functions share no state, and results keep the order of
 * the items passed in.
 */
#include "chartwin/ChartItems.h"

#include <algorithm>

#include "chartwin/ColumnValueText.h"
#include "formula/NumberText.h"

namespace numexa {

int ParseItemValue(std::string_view text, double& value)
{
    // Set first, so that every failing return leaves 0; the parser writes to a local and cannot
    // leak a partial result.
    value = 0;
    if (text.empty())
        return 255;
    // The table's own reading of an input cell, without its statistics rows.
    if (IsStatisticsRowText(text))
        return 1;
    double v = 0;
    if (ParseCellText(text, 1, 0, v) != 0)
        return 1;
    value = v;
    return 0;
}

int ItemEntryColumn(const std::string& entry, int xColumn)
{
    // Brackets are tried for all columns before leading letters. Skipping the X column matters for
    // formulas: with A as X, "B = sin(A)" finds no bracketed letter here and resolves to B in the
    // second loop.
    for (int c = 0; c < 16; ++c) {
        if (c == xColumn)
            continue;
        const char letter = static_cast<char>('A' + c);
        if (entry.find(std::string("(") + letter + ")") != std::string::npos)
            return c;
    }
    for (int c = 0; c < 16; ++c) {
        if (c == xColumn)
            continue;
        const char letter = static_cast<char>('A' + c);
        if (entry.size() >= 2 && entry[0] == letter && entry[1] == ' ')
            return c;
    }
    return -1;
}

std::string ItemChartTitle(const std::string& entry)
{
    const std::size_t n = entry.size();
    // Any single character between the brackets counts, and the blank before them stays: "Mass
    // (B)" gives "Mass ".
    if (n > 3 && entry[n - 3] == '(' && entry[n - 1] == ')')
        return entry.substr(0, n - 3);
    return entry;
}

std::string ItemValueAxisTitle(const std::string& entry)
{
    const auto slash = entry.find(" / ");
    return slash == std::string::npos ? std::string() : entry.substr(0, slash);
}

std::string ItemText(std::string_view cellText)
{
    return std::string(cellText.substr(0, 49));
}

std::vector<std::string> PieItemLabels(const std::vector<std::string>& texts, const std::vector<double>& values,
                                       bool commaOutput)
{
    std::vector<std::string> labels = texts;
    // Texts beyond the number of values keep their plain label.
    const std::size_t n = std::min(texts.size(), values.size());
    double total = 0;
    for (std::size_t k = 0; k < n; ++k)
        total += values[k];
    // Without a total there is no share to show.
    if (total == 0)
        return labels;
    for (std::size_t k = 0; k < n; ++k) {
        const double p = values[k] * 100 / total;
        labels[k] += "  " + FormatDigits(1, "3", p, FormatFullPrecision(p, commaOutput)) + "%";
    }
    return labels;
}

std::vector<BarColour> BarItemColours(const std::vector<double>& values)
{
    std::vector<BarColour> colours(values.size(), BarColour::Silver);
    // An empty list has no extreme, and the writes below would fall outside the vector.
    if (values.empty())
        return colours;
    const auto smallest = static_cast<std::size_t>(std::min_element(values.begin(), values.end()) - values.begin());
    const auto largest = static_cast<std::size_t>(std::max_element(values.begin(), values.end()) - values.begin());
    // The smallest is written last and wins when both are the same bar, as with a single item or
    // all values equal.
    colours[largest] = BarColour::Largest;
    colours[smallest] = BarColour::Smallest;
    return colours;
}

} // namespace numexa
