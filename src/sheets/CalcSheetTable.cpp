/*
 * Turns a calc sheet's grid into saved row records and back, and decides whether a loaded sheet
 * counts as changed. Grid row 1 holds the headings and data starts at row 2; record k stands for
 * grid row k + 1, so record 0 carries no cells. Matrix cells may live in a separate keep grid, and
 * SavedCellText picks the right grid for counting and saving. RestoreCalcSheetRows also fills a
 * table of stored texts, the form in which DecideCalcSheetChanged compares old cells with the live
 * grid.
 */
#include "sheets/CalcSheetTable.h"

#include "formula/NumberText.h"
#include "formula/RowPool.h"
#include "modules/Loan.h"
#include "sheets/SheetId.h"
#include "sheets/ShortenedTexts.h"
#include "table/ColumnClassify.h"
#include "table/GridModel.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>

namespace numexa {

namespace {

// A lasting object, so StoredText can return a reference even for a cell out of range.
const std::string kEmpty;

// Rows taken by a column's kept matrix, whose n by n cells stand one below the other from row 2: n
// = 3 gives 9 rows, 2 to 10. Without a keep grid it is 0, and callers use the main grid.
int MatrixRowsOf(const KeptMatrices& m, int col)
{
    if (!m.keep || col < 0 || col >= 16)
        return 0;
    const int n = MatrixSizeOfDataKind(m.dataKinds[static_cast<std::size_t>(col)]);
    return n * n;
}

} // namespace

const std::string& StoredText(const StoredSheetTexts& texts, int col, int row)
{
    if (col < 0 || col >= 16 || row < 0 || row >= static_cast<int>(texts.size()))
        return kEmpty;
    return texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

bool IsRowNumberedColumnA(const GridModel& grid, int maxRows)
{
    // The check ends at row maxRows - 1: with maxRows 5, rows 2 to 4 must read exactly 1, 2 and 3.
    // With no data row in range the answer is false.
    const int last = std::min(maxRows - 1, grid.rowCount() - 1);
    if (last < 2)
        return false;
    char buf[16];
    for (int r = 2; r <= last; ++r) {
        std::snprintf(buf, sizeof buf, "%d", r - 1);
        if (grid.cell(0, r) != buf)
            return false;
    }
    return true;
}

const std::string& SavedCellText(const GridModel& grid, const KeptMatrices& matrices, int col, int row)
{
    // Inside the matrix rows the keep grid wins even where its cell is empty.
    const int cells = MatrixRowsOf(matrices, col);
    if (cells > 0 && row >= 2 && row < 2 + cells)
        return matrices.keep->cell(col, row);
    return grid.cell(col, row);
}

CalcSheetTableCount CountCalcSheetTable(const GridModel& grid, const KeptMatrices& matrices, int firstCountedColumn)
{
    CalcSheetTableCount out;
    const int first = std::clamp(firstCountedColumn, 0, GridModel::StampColumn);
    // The last row in use, over every counted column (kept matrix cells too).
    int last = 0;
    for (int c = first; c < GridModel::ColumnCount; ++c) {
        last = std::max(last, grid.lastNonEmptyRow(c, 1));
        const int cells = MatrixRowsOf(matrices, c);
        // Walks up from the matrix's last row to its lowest filled cell; without a matrix the loop
        // does not run.
        for (int r = 2 + cells - 1; cells > 0 && r >= 2; --r)
            if (!matrices.keep->cell(c, r).empty()) {
                last = std::max(last, r);
                break;
            }
    }
    // Capped before the counting, so the counts below cover only rows that can be saved; the
    // heading in row 1 is counted too.
    last = std::min(last, TCalcSheetHeaderRec::MaxTableRowCount);
    out.lastRow = last;
    for (int c = first; c < GridModel::DataColumns; ++c) {
        std::int32_t n = 0;
        for (int r = 1; r <= last; ++r)
            if (!SavedCellText(grid, matrices, c, r).empty())
                ++n;
        out.columnCounts[static_cast<std::size_t>(c)] = n;
    }
    return out;
}

std::vector<TCalcSheetRowRec> BuildCalcSheetRows(const GridModel& grid, const KeptMatrices& matrices, int rowCount,
                                                 const std::string& rowId, ShortenedTexts* cut)
{
    ShortenedTexts unused;
    ShortenedTexts& told = cut ? *cut : unused;
    std::vector<TCalcSheetRowRec> rows;
    // Limited by the grid as well as the format, because record k reads grid row k + 1.
    const int n = std::clamp(rowCount, 0, std::min(TCalcSheetHeaderRec::MaxTableRowCount, grid.rowCount() - 1));
    rows.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        TCalcSheetRowRec& rec = rows[static_cast<std::size_t>(k)];
        rec.RowID.setText(rowId);
        // One byte, so the number wraps: record 254 gets 255 and record 255 gets 0.
        rec.RowNumber = static_cast<std::uint8_t>((k + 1) & 0xFF);
        if (k == 0)
            continue; // the headings of grid row 1 go into the header
        const int row = k + 1;
        rec.RowStamp.setText(grid.cell(GridModel::StampColumn, row), told, [&] { return StampTextName(row); });
        std::array<std::string, 16> texts;
        for (int c = 0; c < 16; ++c) {
            texts[static_cast<std::size_t>(c)] = SavedCellText(grid, matrices, c, row);
            rec.CellValues[static_cast<std::size_t>(c)] = grid.value(c, row);
        }
        rec.PackedCellTexts.pack(texts, told, [&](std::size_t c) { return CellTextName(c, row); });
    }
    return rows;
}

std::array<std::string, 16> GridHeadings(const GridModel& grid)
{
    std::array<std::string, 16> h;
    for (int c = 0; c < 16; ++c)
        h[static_cast<std::size_t>(c)] = grid.cell(c, 1);
    return h;
}

bool CalcSheetHasContent(const std::array<std::string, 16>& formulas, const TCalcSheetHeaderRec& working,
                         const GridModel& grid, int lastField)
{
    const int last = std::min(lastField, 15);
    for (int f = 0; f <= last; ++f) {
        if (!formulas[static_cast<std::size_t>(f)].empty())
            return true;
        // For kind 1, filled cells in rows 2 to 4 count as content; the heading and cells further
        // down do not.
        if (working.ColumnKinds[static_cast<std::size_t>(f)] == 1)
            for (int r = 2; r <= 4; ++r)
                if (!grid.cell(f, r).empty())
                    return true;
    }
    return false;
}

// Checks the sheet ID, then the formulas, then the table cells, and stops at the first change
// found. The input's loaded and formulas pointers must be set, and for the table check stored and
// grid too. Returns before the table check leave shapesConsumed untouched, so a pending shape
// change is not used up by them.
CalcSheetChangeResult DecideCalcSheetChanged(const CalcSheetChangeInput& in)
{
    CalcSheetChangeResult out;
    const TCalcSheetHeaderRec& loaded = *in.loaded;
    if (!IsValidSheetID(CalcSheetPrefix, loaded.SheetID.text(), 0)) {
        out.changed = true;
        return out;
    }
    // Formulas of the stored fields (the stored last field is a signed byte).
    const int lastStored = static_cast<std::int8_t>(loaded.SavedLastField);
    // A stored last field of 255 reads as -1, and then no field or column is compared.
    const std::array<std::string, 16> stored = loaded.PackedFormulas.unpack();
    for (int f = 0; f <= lastStored && f < 16; ++f) {
        const std::string& was = stored[static_cast<std::size_t>(f)];
        const std::string& now = (*in.formulas)[static_cast<std::size_t>(f)];
        // Mode 9 counts an added or removed formula as a change; the other modes count only two
        // filled formulas that differ.
        if (in.calcMode == 9) {
            if (was != now) {
                out.changed = true;
                return out;
            }
        } else if (!was.empty() && !now.empty() && was != now) {
            out.changed = true;
            return out;
        }
    }
    if (in.calcMode == 9) {
        out.changed = static_cast<std::int8_t>(in.functionIndex) != static_cast<std::int8_t>(loaded.FunctionIndex);
        return out;
    }
    if (in.calcMode <= 7 && loaded.TableRowCount >= 2) {
        for (int c = 0; c <= lastStored && c < 16; ++c) {
            const int kind = loaded.ColumnKinds[static_cast<std::size_t>(c)];
            if (kind != 1 && kind != 2)
                continue;
            int storedCells = 0;
            int differing = 0;
            for (int r = 2; r <= loaded.TableRowCount; ++r) {
                const std::string& was = StoredText(*in.stored, c, r);
                if (was.empty())
                    continue;
                ++storedCells;
                const std::string& now = in.grid->cell(c, r);
                if (!now.empty() && now != was)
                    ++differing;
            }
            // Whole-number division: of 10 stored cells more than 3 must differ, of 2 stored cells
            // one is enough. Cells that are now empty were not counted as differing. A shape
            // change decides at the first column of kind 1 or 2, whatever its cells hold.
            if (differing > storedCells / 3 || in.shapesChanged) {
                out.changed = true;
                out.shapesConsumed = true;
                break;
            }
        }
    }
    return out;
}

void RestoreCalcSheetRows(GridModel& grid, StoredSheetTexts& stored, const TCalcSheetHeaderRec& header,
                          const std::vector<TCalcSheetRowRec>& rows)
{
    GridModel::ColumnBatch batch(grid);
    const std::array<std::string, 16> headings = header.PackedHeadings.unpack();
    for (int c = 0; c < 16; ++c)
        grid.setCell(c, 1, headings[static_cast<std::size_t>(c)]);
    const int n = std::min(static_cast<int>(rows.size()), grid.rowCount() - 1);
    // Indexed by grid row, so slots 0 and 1 stay empty, and 20 empty rows follow the last. It must
    // have its full size before the pool runs, because the blocks write their own rows into it
    // side by side.
    stored.assign(static_cast<std::size_t>(std::max(n + 1, 0) + 20), {});
    // The rows' texts unpacked side by side, blocks of rows on the row pool.
    constexpr int BlockRows = 512;
    // Record 0 is left out and the division rounds up: n = 1025 gives 2 blocks, records 1 to 512
    // and 513 to 1024.
    const int blocks = n > 1 ? (n - 1 + BlockRows - 1) / BlockRows : 0;
    RowPool::Shared().run(blocks, [&](int b) {
        const int first = 1 + b * BlockRows;
        const int last = std::min(n, first + BlockRows);
        for (int k = first; k < last; ++k)
            stored[static_cast<std::size_t>(k + 1)] = rows[static_cast<std::size_t>(k)].PackedCellTexts.unpack();
    });
    // Into the grid column by column, where its cells lie together.
    for (int c = 0; c < 16; ++c)
        for (int k = 1; k < n; ++k) {
            const int row = k + 1;
            grid.assignCell(c, row, stored[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)]);
            grid.setValue(c, row, rows[static_cast<std::size_t>(k)].CellValues[static_cast<std::size_t>(c)]);
        }
    for (int k = 1; k < n; ++k)
        grid.setCell(GridModel::StampColumn, k + 1, rows[static_cast<std::size_t>(k)].RowStamp.text());
}

void MoveMatricesToKeep(GridModel& grid, GridModel& keep, const std::array<std::uint8_t, 16>& dataKinds)
{
    GridModel::ColumnBatch batch(grid);
    GridModel::ColumnBatch keepBatch(keep);
    // Old kept cells go first, so a matrix that shrank or vanished leaves nothing behind in the
    // keep grid.
    for (int c = 0; c < 16; ++c) {
        const int last = keep.lastNonEmptyRow(c, 2);
        for (int r = 2; r <= last; ++r)
            keep.clearCell(c, r);
    }
    for (int c = 0; c < 16; ++c) {
        const int n = MatrixSizeOfDataKind(dataKinds[static_cast<std::size_t>(c)]);
        for (int r = 2; r < 2 + n * n; ++r) {
            keep.setCell(c, r, grid.cell(c, r));
            grid.clearCell(c, r);
        }
    }
}

// Leaves the heading alone and numbers rows 2 to maxRows: with maxRows 5 they get 1 to 4.
void NumberColumnA(GridModel& grid, int maxRows)
{
    GridModel::ColumnBatch batch(grid);
    const int last = std::min(maxRows, grid.rowCount() - 1);
    char buf[16];
    for (int r = 2; r <= last; ++r) {
        std::snprintf(buf, sizeof buf, "%d", r - 1);
        grid.setCell(0, r, buf);
    }
}

void ColumnNumberFormats(const GridModel& grid, std::array<int, 17>& columnDecimals,
                         std::array<std::uint8_t, 16>& exponentColumns)
{
    // Each column by itself, the columns side by side on the row pool. Every
    // column keeps its own moves of DecimalCommaCount, in row order and run
    // by run; they are made afterwards column by column, as one walk over
    // the columns in order would have made them.
    std::array<std::vector<std::pair<int, int>>, 16> commaRuns;
    RowPool::Shared().run(16, [&](int c) {
        std::vector<std::pair<int, int>>& moves = commaRuns[static_cast<std::size_t>(c)];
        int numbers = 0;
        int exponents = 0;
        int decimals = -1;
        int emptyRun = 0;
        for (int r = 2; r < grid.rowCount(); ++r) {
            const std::string& cell = grid.cell(c, r);
            if (cell.empty()) {
                // The 61st empty cell in a row ends the column, so numbers below such a gap do not
                // count. A text that is not a number still restarts the run.
                if (++emptyRun > 60)
                    break;
                continue;
            }
            emptyRun = 0;
            int move = 0;
            if (!IsNumberText(cell, move))
                continue;
            if (move != 0) {
                // Equal moves that follow each other are merged: 1, 1, -1 is kept as (1, 2), (-1,
                // 1).
                if (!moves.empty() && moves.back().first == move)
                    ++moves.back().second;
                else
                    moves.emplace_back(move, 1);
            }
            ++numbers;
            // A number text has at most one "E" and one separator before it.
            std::size_t end = cell.size();
            std::size_t sep = std::string::npos;
            // In 1.25E3 the separator is at 1 and the E at 4, which gives 4 - 1 - 1 = 2 decimals;
            // without an E the end of the text is used.
            for (std::size_t i = 0; i < cell.size(); ++i) {
                const char ch = cell[i];
                if (ch == 'E') {
                    ++exponents;
                    end = i;
                    break;
                }
                if (ch == '.' || ch == ',')
                    sep = i;
            }
            if (sep == std::string::npos)
                decimals = 0;
            else
                decimals = std::max(decimals, static_cast<int>(end - sep - 1));
        }
        if (numbers == 0) {
            columnDecimals[static_cast<std::size_t>(c)] = 2;
            exponentColumns[static_cast<std::size_t>(c)] = 0;
        } else {
            columnDecimals[static_cast<std::size_t>(c)] = std::max(decimals, 0);
            // Of 9 numbers, 9 / 3 + 1 = 4, so at least 5 must have an exponent.
            if (numbers / 3 + 1 < exponents)
                exponentColumns[static_cast<std::size_t>(c)] = 1;
        }
    });
    for (const auto& moves : commaRuns)
        for (const auto& [move, count] : moves)
            ApplyDecimalCommaMove(move, count);
}

// Picks the text shown for a field: nothing in mode 11 where the field has a loan caption, the
// drawn caption in modes up to 7 where a column of kind 1 holds just its own marker, and otherwise
// the formula itself.
std::string ShownFieldFormula(int calcMode, int field, int columnKind, int dataKind, const std::string& formula)
{
    if (calcMode == 11 && *LoanEditCaption(field) != '\0')
        return std::string();
    if (calcMode <= 7 && columnKind == 1 && formula == ColumnMarker(field)) {
        ColumnClassification c;
        c.column = field;
        c.dataKind = dataKind;
        SetClassificationCaption(c);
        return c.drawnCaption;
    }
    return formula;
}

} // namespace numexa
