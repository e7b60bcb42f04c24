#pragma once
// The input rules of the arithmetical series dialog: the number filter of its
// edit boxes and the item count that the increment, the first and the end
// item give.

#include <string>
#include <string_view>

namespace numexa {

// The characters of text that are digits, the first '.' or ',' met (one
// separator in all, whichever comes first) and a '-' at the very first
// position; everything else is dropped, the order kept.
std::string FilterNumberText(std::string_view text);

// The longest text an edit box of the series dialog takes.
inline constexpr int SeriesEditMaxLength = 51;

// The item count of a series, or -1 when there is none (the count box then
// stays empty): any of the three texts empty, an increment of 0, or fewer
// than 2 items. With a = (end - first) / increment + 1, the count is a cut
// toward zero, plus 1 when the cut-off part is at least 0.2: the true count,
// however many rows the table has (writing the series stops at its end). A
// count beyond an int is given as the largest int.
int SeriesItemCount(std::string_view incrementText, std::string_view firstText, std::string_view endText);

} // namespace numexa
