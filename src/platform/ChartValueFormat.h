#pragma once
// The value formats of the charts' axis labels and marks. A format is a run
// of digit places and literals: "0" is a digit that always shows, "#" one
// that shows only when it carries value, "." is the decimal point, "," (at any
// place) turns on grouping of the integer digits by three with ",", and the
// other characters before and after the digit places are copied as they stand. So "#,##0.###" writes 12345.6789 as
// "12,345.679", "0.00" writes 2.5 as "2.50", "#,##0." writes 2.5 as "3" and
// "##0.##,%" writes 33.333 as "33.33%". The text never follows the locale:
// the point is always "." and the group mark always ",".
// A value that is not finite is written as "INF", "-INF" or "NAN".

#include <string>
#include <string_view>

namespace numexa {

std::string FormatChartValue(std::string_view format, double value);

} // namespace numexa
