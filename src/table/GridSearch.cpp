/*
 * Walks the grid's cells row by row from a start cell and hands each non-empty text to a callback,
 * which can end the scan by returning false. A search ends at its first hit. A replacement lets
 * the scan run on, gathers its hits, and only then writes them.
 */
#include "table/GridSearch.h"

#include "table/GridModel.h"

namespace numexa {

namespace {

constexpr int kFieldColumns = 16;
constexpr int kEmptyRunLimit = 510;

// Visits the cells in scan order until visit returns false.
template <typename Visit>
void ScanCells(const GridModel& grid, GridCell start, Visit visit)
{
    int run = 0;
    for (int row = std::max(0, start.row); row < grid.rowCount(); ++row) {
        for (int col = row == start.row ? start.col : 0; col < kFieldColumns; ++col) {
            const std::string& text = grid.cell(col, row);
            if (text.empty()) {
                // The run carries over row ends and is not reset by the break. From column A over
                // empty rows, 31 rows (496 cells) and 14 more cells pass, and the 511th breaks.
                // After that, a row whose column A is empty is left at once, even with text
                // further right.
                if (++run > kEmptyRunLimit)
                    break; // the rest of this row is skipped
                continue;
            }
            run = 0;
            if (!visit(GridCell{col, row}, text))
                return;
        }
    }
}

} // namespace

GridCell CellAfter(GridCell current)
{
    GridCell next{current.col + 1, current.row};
    if (next.col >= kFieldColumns) {
        next.col = 0;
        ++next.row;
    }
    return next;
}

std::optional<GridCell> FindInGrid(const GridModel& grid, std::string_view text, GridCell start)
{
    std::optional<GridCell> found;
    if (text.empty())
        return found;
    ScanCells(grid, start, [&](GridCell cell, const std::string& cellText) {
        if (cellText.find(text) == std::string::npos)
            return true;
        found = cell;
        return false;
    });
    return found;
}

std::string ReplaceFirst(std::string_view text, std::string_view find, std::string_view with)
{
    std::string out(text);
    // An empty pattern would match at position 0 and insert the new text there.
    if (find.empty())
        return out;
    const std::size_t p = out.find(find);
    if (p != std::string::npos)
        out.replace(p, find.size(), with);
    return out;
}

std::vector<GridCell> ReplaceInGrid(GridModel& grid, std::string_view find, std::string_view with, GridCell start,
                                    const std::function<bool(const GridCell&)>& replaceable)
{
    std::vector<GridCell> replaced;
    if (find.empty())
        return replaced;
    // Hits are gathered before any write, since a replacement that empties a cell would change the
    // run of empty cells the scan counts.
    std::vector<GridCell> hits;
    ScanCells(grid, start, [&](GridCell cell, const std::string& cellText) {
        if (cellText.find(find) != std::string::npos && (!replaceable || replaceable(cell)))
            hits.push_back(cell);
        return true;
    });
    GridModel::ColumnBatch batch(grid);
    for (const GridCell& cell : hits) {
        grid.setCell(cell.col, cell.row, ReplaceFirst(grid.cell(cell.col, cell.row), find, with));
        replaced.push_back(cell);
    }
    return replaced;
}

} // namespace numexa
