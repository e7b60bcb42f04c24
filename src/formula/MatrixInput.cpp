/*
 * Turns a matrix size into its data kind, caption and progress limit, and carries cell texts
 * between lists and the keep grid. StoreMatrixCells writes the texts unparsed, LoadMatrixCells
 * returns them in the same order, and ReadMatrixCells converts such a list to numbers. The size is
 * not kept with the texts, so loading needs the n used for storing.
 */
#include "formula/MatrixInput.h"

#include <algorithm>

#include "formula/NumberText.h"
#include "table/GridModel.h"

namespace numexa {

int MatrixDataKind(int n)
{
    return 10 + n;
}

int MatrixSizeOfKind(int dataKind)
{
    return dataKind >= MatrixDataKind(MinMatrixSize) && dataKind <= MatrixDataKind(MaxMatrixSize) ? dataKind - 10 : 0;
}

std::string MatrixCaption(int n)
{
    const std::string size = std::to_string(n);
    return size + "X" + size + " Matrix";
}

namespace {

long long Factorial(int n)
{
    long long f = 1;
    for (int i = 2; i <= n; ++i)
        f *= i;
    return f;
}

} // namespace

int MatrixProgressMaximum(int n)
{
    if (n < MinMatrixSize || n > MaxMatrixSize)
        return 0;
    // The division comes first: sizes 2 to 4 give 0 (24 / 99 is 0), size 5 gives 50, and size 12
    // gives 241920000, which fits an int.
    return static_cast<int>(Factorial(n) / 99 * 50);
}

long long TwoByTwoDeterminants(int n)
{
    return n >= 2 ? Factorial(n) / 2 : 0;
}

bool ReadMatrixCells(const std::vector<std::string>& cells, int n, std::vector<double>& values)
{
    values.clear();
    if (n < 1 || cells.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n))
        return false;
    // All texts are checked before one is converted, so a bad last cell cannot leave values half
    // filled.
    for (const std::string& text : cells)
        if (!IsNumberText(text))
            return false;
    values.reserve(cells.size());
    for (const std::string& text : cells)
        values.push_back(TextToNumber(text));
    return true;
}

std::string RandomMatrixCellText()
{
    return FormatFixed(RandomBelow(1000) * 0.003, 2);
}

int MatrixKeepGridMaxRows()
{
    // A 12-by-12 matrix takes rows 2 to 145 of the 150.
    return MatrixKeepRows - 20; // a GridModel has maxRows + 20 rows
}

void StoreMatrixCells(GridModel& keep, int field, int n, const std::vector<std::string>& cells)
{
    if (field < 0 || field >= GridModel::DataColumns || n < 1)
        return;
    GridModel::ColumnBatch batch(keep);
    const int count = std::min(n * n, static_cast<int>(cells.size()));
    int row = MatrixKeepFirstRow;
    for (int k = 0; k < count && row < keep.rowCount(); ++k, ++row)
        keep.setCell(field, row, cells[static_cast<std::size_t>(k)]);
    // Removes leftovers of a larger matrix: storing 2-by-2 after 3-by-3 fills rows 2 to 5 and
    // empties 6 to 10.
    for (; row < keep.rowCount(); ++row)
        keep.clearCell(field, row);
}

std::vector<std::string> LoadMatrixCells(const GridModel& keep, int field, int n)
{
    std::vector<std::string> cells;
    if (n < 1)
        return cells;
    cells.reserve(static_cast<std::size_t>(n * n));
    for (int k = 0; k < n * n; ++k)
        cells.push_back(keep.cell(field, MatrixKeepFirstRow + k)); // empty outside the grid
    return cells;
}

void ClearMatrixCells(GridModel& keep, int field)
{
    if (field < 0 || field >= GridModel::DataColumns)
        return;
    GridModel::ColumnBatch batch(keep);
    for (int row = MatrixKeepFirstRow; row < keep.rowCount(); ++row)
        keep.clearCell(field, row);
}

} // namespace numexa
