#pragma once
// Search and replace over the texts of columns A to P: rows from the start
// cell down, columns A to P in each row. One run of empty cells is counted
// over the whole scan; past 510 of them a row is read only up to its first
// empty cell.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace numexa {

class GridModel;

struct GridCell {
    int col = 0;
    int row = 0;
    bool operator==(const GridCell&) const = default;
};

// The scan's start after the current cell: the next column, or column A of
// the next row past column P (or from the stamp column).
GridCell CellAfter(GridCell current);

// The first cell from `start` on whose text contains `text` (byte for byte).
std::optional<GridCell> FindInGrid(const GridModel& grid, std::string_view text, GridCell start);

// The text with the first occurrence of `find` replaced by `with`.
std::string ReplaceFirst(std::string_view text, std::string_view find, std::string_view with);

// Every cell from `start` on that contains `find` and that `replaceable`
// allows gets its first occurrence replaced; the cells replaced, in order.
std::vector<GridCell> ReplaceInGrid(GridModel& grid, std::string_view find, std::string_view with, GridCell start,
                                    const std::function<bool(const GridCell&)>& replaceable);

} // namespace numexa
