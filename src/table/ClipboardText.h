#pragma once
// The table's cells as clipboard text: one line per grid row, cells separated
// by one tab, every line ended by CR LF.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace numexa {

class GridModel;

struct GridBlock {
    int top = 1;
    int left = 0;
    int bottom = 1;
    int right = 0;
};

// "Select all": the block of rows from 1 down to the last row holding text
// within columns firstCol..lastCol, from the leftmost to the rightmost
// column holding text; the scan ends after more than 16 rows without text.
GridBlock UsedBlock(const GridModel& grid, int firstCol, int lastCol);

// The used cells of the selection: only columns that hold text somewhere,
// one trailing "*" of a cell dropped.
std::string CopyText(const GridModel& grid, const GridBlock& selection);

// Which columns take pasted cells.
using PasteTargets = std::array<bool, 17>;

struct PasteResult {
    int fieldsPasted = 0;      // fields that went into a target column
    int skippedTimeCells = 0;  // non-empty fields refused by a date-time column
    int linesNotPasted = 0;    // lines that found no data row below the last one
    int firstRow = -1;         // the rows that took a line
    int lastRow = -1;
};

// Writes the lines of the text from (startCol, startRow) on into the target
// columns; a field for any other column changes nothing. Cells of columns in
// timeColumns are never written (typing refuses them too) and are counted.
// A row where no field left a text in a target loses its stamp; any other
// row gets `stamp` when it is not empty. Lines go into the rows from the
// notes row down to the last data row (grid row maxRows + 1); the lines left
// over are counted. A NUL byte never enters a cell: it is dropped. Values
// are not touched.
PasteResult PasteText(GridModel& grid, std::string_view text, int startCol, int startRow, const PasteTargets& targets,
                      const PasteTargets& timeColumns, const std::string& stamp);

// The notices of a paste for the error panel, one text a line: date-time
// cells refused, lines beyond the last data row (the table has maxRows data
// rows), and `replacedCharacters` characters outside Latin-1 that became "?"
// (told only when something was pasted). Empty when there is nothing to tell.
std::vector<std::string> PasteNoticeLines(const PasteResult& result, int replacedCharacters, int maxRows);

} // namespace numexa
