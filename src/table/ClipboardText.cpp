/*
 * Moves table cells to and from clipboard text. UsedBlock finds the block that "select all"
 * covers, CopyText turns a selection into tab-separated lines, and PasteText splits such text and
 * writes it into the permitted columns. PasteText reports what it wrote and refused in a
 * PasteResult, from which PasteNoticeLines words the messages. The grid is the only state they
 * share; both copying scans start at row 1, below the headings, and give up after a long run of
 * empty rows.
 */
#include "table/ClipboardText.h"

#include <algorithm>
#include <vector>

#include "table/GridModel.h"

namespace numexa {

GridBlock UsedBlock(const GridModel& grid, int firstCol, int lastCol)
{
    firstCol = std::clamp(firstCol, 0, GridModel::ColumnCount - 1);
    // The lower bound is the firstCol already clamped, so a reversed range such as 5 to 3 becomes
    // the single column 5.
    lastCol = std::clamp(lastCol, firstCol, GridModel::ColumnCount - 1);
    // The block starts inside out, with left at lastCol and right at firstCol, so that the min and
    // max below close in on the columns really filled.
    GridBlock block{1, lastCol, 1, firstCol};
    bool any = false;
    int run = 0;
    for (int row = 1; row < grid.rowCount(); ++row) {
        int first = -1, last = -1;
        for (int c = firstCol; c <= lastCol; ++c)
            if (!grid.cell(c, row).empty()) {
                if (first < 0)
                    first = c;
                last = c;
            }
        if (first < 0) {
            // Sixteen empty rows in a row are bridged; the 17th ends the scan, and text below it
            // stays outside the block.
            if (++run > 16)
                break;
            continue;
        }
        run = 0;
        any = true;
        block.left = std::min(block.left, first);
        block.right = std::max(block.right, last);
        block.bottom = row;
    }
    // Without any text the block is still inside out, so it is replaced by the single cell in row
    // 1 of firstCol.
    if (!any)
        block = GridBlock{1, firstCol, 1, firstCol};
    return block;
}

std::string CopyText(const GridModel& grid, const GridBlock& selection)
{
    // Columns are marked over the scanned rows of the whole grid, not just the selection: a column
    // with text only outside the selected rows still gets its place in every copied line.
    std::array<bool, GridModel::ColumnCount> used{};
    int lastRow = 0;
    int run = 0;
    for (int row = 1; row < grid.rowCount(); ++row) {
        bool any = false;
        for (int c = 0; c < GridModel::ColumnCount; ++c)
            if (!grid.cell(c, row).empty()) {
                used[c] = true;
                any = true;
            }
        if (!any) {
            if (++run > 16)
                break;
            continue;
        }
        run = 0;
        lastRow = row;
    }

    std::string out;
    // Rows below the last filled one are not copied. In a grid without text lastRow stays 0, the
    // loop never runs and the result is empty.
    for (int row = std::max(1, selection.top); row <= std::min(lastRow, selection.bottom); ++row) {
        std::string line;
        bool first = true;
        for (int c = std::max(0, selection.left); c <= std::min(selection.right, GridModel::ColumnCount - 1); ++c) {
            if (!used[c])
                continue;
            // The tab depends on the column's position, not on its text, so an empty cell in a
            // used column keeps its place and later cells stay aligned.
            if (!first)
                line += '\t';
            first = false;
            std::string_view text = grid.cell(c, row);
            if (!text.empty() && text.back() == '*')
                text.remove_suffix(1);
            line += text;
        }
        out += line;
        out += "\r\n";
    }
    return out;
}

PasteResult PasteText(GridModel& grid, std::string_view text, int startCol, int startRow, const PasteTargets& targets,
                      const PasteTargets& timeColumns, const std::string& stamp)
{
    PasteResult result;
    // Lines end at CR LF, LF or CR; a final line break adds no empty line.
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(begin, i - begin));
        // Skipping the LF makes CR LF one break; otherwise each such line would be followed by an
        // empty one that empties cells on pasting.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        begin = i + 1;
    }
    if (begin < text.size())
        lines.push_back(text.substr(begin));

    // The heading row takes no line.
    if (startCol < 0 || startCol >= GridModel::ColumnCount || startRow < 1)
        return result;
    GridModel::ColumnBatch batch(grid);
    int row = startRow;
    // Data begins at row 2, so maxRows of 100 ends at row 101, or earlier when the grid has fewer
    // rows.
    const int lastDataRow = std::min(grid.maxRows() + 1, grid.rowCount() - 1);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (row > lastDataRow) {
            // The current line counts too: with 10 lines and n at 7, three are left over.
            result.linesNotPasted = static_cast<int>(lines.size() - n);
            break;
        }
        const std::string_view line = lines[n];
        int col = startCol;
        bool anyText = false;
        std::size_t fieldBegin = 0;
        while (true) {
            const std::size_t tab = line.find('\t', fieldBegin);
            const std::string_view field =
                line.substr(fieldBegin, tab == std::string_view::npos ? std::string_view::npos : tab - fieldBegin);
            // The index stays in range because startCol was checked above and the loop ends before
            // col passes the last column.
            if (targets[col]) {
                if (timeColumns[col]) {
                    if (!field.empty())
                        ++result.skippedTimeCells;
                } else {
                    std::string cellText(field);
                    // NUL bytes go before the test for text, so a field made only of them counts
                    // as empty.
                    std::erase(cellText, '\0');
                    anyText = anyText || !cellText.empty();
                    // An empty field is written as well: it empties the target cell and counts as
                    // pasted.
                    grid.setCell(col, row, std::move(cellText));
                    ++result.fieldsPasted;
                }
            }
            // Fields beyond the last column are dropped without being counted.
            if (tab == std::string_view::npos || col + 1 >= GridModel::ColumnCount)
                break;
            ++col;
            fieldBegin = tab + 1;
        }
        if (!anyText)
            grid.clearCell(GridModel::StampColumn, row);
        else if (!stamp.empty())
            grid.setCell(GridModel::StampColumn, row, stamp);
        if (result.firstRow < 0)
            result.firstRow = row;
        result.lastRow = row;
        ++row;
    }
    return result;
}

std::vector<std::string> PasteNoticeLines(const PasteResult& result, int replacedCharacters, int maxRows)
{
    std::vector<std::string> lines;
    if (result.skippedTimeCells > 0)
        lines.push_back(std::to_string(result.skippedTimeCells) +
                        " cell(s) of date-time columns were not pasted: please click Time button to input or modify "
                        "Date/Time");
    if (result.linesNotPasted > 0)
        lines.push_back(std::to_string(result.linesNotPasted) + " line(s) did not fit into the " +
                        std::to_string(maxRows) + " data rows of the table and were not pasted");
    if (replacedCharacters > 0 && result.fieldsPasted > 0)
        lines.push_back(std::to_string(replacedCharacters) +
                        " character(s) that the table cannot hold were pasted as \"?\"");
    return lines;
}

} // namespace numexa
