#pragma once
// The item plots of the chart window, worked out without a window: the value
// of an item cell, which column an entry of the item list names, the chart
// titles, the pie labels with their percentages and the colours of the bars.
//
// Items come as parallel arrays of texts and values, in table order.

#include <string>
#include <string_view>
#include <vector>

namespace numexa {

// The value of an item cell's text: 0 a number (value set), 1 not a number,
// 255 an empty text (value 0 unless 0 is returned). Numbers, degrees (to
// radians), percentages and multiples of e and pi are read as in the table.
int ParseItemValue(std::string_view text, double& value);

// The column an item list entry names: the first column other than xColumn
// whose "(" + letter + ")" occurs in the text, else the one whose letter and
// a blank begin it; -1 when none.
int ItemEntryColumn(const std::string& entry, int xColumn);

// The title of an item chart: the entry without a closing "(X)".
std::string ItemChartTitle(const std::string& entry);

// The bar chart's left axis title: the entry's text before " / ", empty without one.
std::string ItemValueAxisTitle(const std::string& entry);

// An item's text as the charts keep it: at most 49 characters.
std::string ItemText(std::string_view cellText);

// The pie labels: each text with two blanks, its share of the total in three
// significant digits and "%"; with a total of 0 the texts alone.
std::vector<std::string> PieItemLabels(const std::vector<std::string>& texts, const std::vector<double>& values,
                                       bool commaOutput);

// The colour of each bar: the smallest item (the first on ties) green, else
// the largest purple, every other silver.
enum class BarColour { Silver, Smallest, Largest };
std::vector<BarColour> BarItemColours(const std::vector<double>& values);

} // namespace numexa
