#pragma once
// The table side of a calculation sheet: what the save counts and stores of
// the grid, when a sheet read back counts as changed, and how its rows come
// back into the grid. The window's members gather the texts and call these.

#include "sheets/SheetRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace numexa {

class GridModel;

// The stored cell texts of the sheet read last, by grid row (columns A to P),
// the basis on which a later save decides whether the table changed.
using StoredSheetTexts = std::vector<std::array<std::string, 16>>;

// The text of a stored cell; empty outside what was stored.
const std::string& StoredText(const StoredSheetTexts& texts, int col, int row);

// Column A holds the row numbers: every grid row r from 2 to maxRows - 1
// holds exactly the decimal text of r - 1.
bool IsRowNumberedColumnA(const GridModel& grid, int maxRows);

// What the save counts of the grid.
struct CalcSheetTableCount {
    // The last grid row holding data (0 when none): a row holds data when a
    // cell from the first counted column through the stamp column is not
    // empty. Every row down to the last such row is stored, however many
    // empty rows stand between.
    int lastRow = 0;
    // Per column A to P the non-empty cells of grid rows 1 to lastRow (a
    // column before the first counted one counts 0).
    std::array<std::int32_t, 16> columnCounts{};
};

// A matrix kept outside the table while the user works: column c holds the
// n x n texts of field c's matrix at grid rows 2 to n * n + 1 of `keep`,
// where n comes from the column's DataKinds entry (12 to 22).
struct KeptMatrices {
    const GridModel* keep = nullptr;          // nullptr: no matrix is kept
    std::array<std::uint8_t, 16> dataKinds{}; // the working header's DataKinds
};

// The text the save takes for a cell: a kept matrix cell stands in for the
// table's own cell.
const std::string& SavedCellText(const GridModel& grid, const KeptMatrices& matrices, int col, int row);

// Counts the grid for the save; firstCountedColumn is 1 when column A holds
// the row numbers, else 0.
CalcSheetTableCount CountCalcSheetTable(const GridModel& grid, const KeptMatrices& matrices,
                                        int firstCountedColumn);

// The row records of grid rows 1 to rowCount: record 0 holds only its row ID
// and number; record k the texts of grid row k + 1 (columns A to P), their
// values and the row stamp. Every text is cut to its field as the codec does;
// each cut one is added to `cut` when given ("cell B13", "the stamp of row 13").
std::vector<TCalcSheetRowRec> BuildCalcSheetRows(const GridModel& grid, const KeptMatrices& matrices,
                                                 int rowCount, const std::string& rowId,
                                                 ShortenedTexts* cut = nullptr);

// The texts of grid row 1 (the headings of columns A to P).
std::array<std::string, 16> GridHeadings(const GridModel& grid);

// Whether the working sheet has anything to save: a field from 0 to
// lastField holds a formula, or is an input column with a non-empty cell in
// grid row 2, 3 or 4.
bool CalcSheetHasContent(const std::array<std::string, 16>& formulas, const TCalcSheetHeaderRec& working,
                         const GridModel& grid, int lastField);

// What decides whether a sheet read back has changed.
struct CalcSheetChangeInput {
    int calcMode = 0;
    const TCalcSheetHeaderRec* loaded = nullptr;     // LoadedCalcSheetHeader
    const std::array<std::string, 16>* formulas = nullptr;
    int functionIndex = -1;                          // FunctionSelectCombo item index (mode 9)
    const GridModel* grid = nullptr;
    const StoredSheetTexts* stored = nullptr;        // texts of the sheet read last
    bool shapesChanged = false;
};

struct CalcSheetChangeResult {
    bool changed = false;
    // The table comparison consumed the shape change flag.
    bool shapesConsumed = false;
};

// A sheet that was never read counts as changed. Otherwise a formula that
// differs from its stored text (both not empty; any difference in mode 9),
// in mode 9 another function choice, and in modes up to 7 a table column
// in which more than a third of the stored cells were retyped (an emptied
// cell does not count), or a shape change, make it changed.
CalcSheetChangeResult DecideCalcSheetChanged(const CalcSheetChangeInput& in);

// Puts the stored rows back into the grid and the stored texts: grid row 1
// gets the headings, grid row k + 1 the texts, values and stamp of record
// k (k from 1). The stored texts get every row read plus 20.
void RestoreCalcSheetRows(GridModel& grid, StoredSheetTexts& stored, const TCalcSheetHeaderRec& header,
                          const std::vector<TCalcSheetRowRec>& rows);

// Moves the matrix cells of every matrix column (DataKinds 12 to 22) from the
// table into the keep grid, emptying them in the table; the keep grid's
// columns are emptied first.
void MoveMatricesToKeep(GridModel& grid, GridModel& keep, const std::array<std::uint8_t, 16>& dataKinds);

// What a field of a sheet read back shows in its display labels, as the
// working screen showed it: an input column of numbers or texts its marker
// with " (data)" or " (Info)"; the bank loan's result fields D, H and I
// nothing, since their texts stand only in the formula box while current;
// every other field its formula.
std::string ShownFieldFormula(int calcMode, int field, int columnKind, int dataKind, const std::string& formula);

// Column A of grid rows 2 to maxRows numbered "1", "2", ...
void NumberColumnA(GridModel& grid, int maxRows);

// Decimals and exponent form per column, as the chart button works them out:
// from grid row 2 down until more than 60 empty cells in a row, the number
// texts are counted, those with an "E" too, and the decimals of each number
// kept (a number without a separator sets them to 0, a larger count raises
// them). Without a number a column gets 2 decimals and no exponent form.
// exponentColumns is only ever set, never cleared, for a column with numbers.
// Every number tested moves DecimalCommaCount as IsNumberText does, in the
// order of one walk over columns A to P, whatever threads did the walk.
void ColumnNumberFormats(const GridModel& grid, std::array<int, 17>& columnDecimals,
                         std::array<std::uint8_t, 16>& exponentColumns);

} // namespace numexa
