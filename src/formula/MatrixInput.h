#pragma once
// The matrix input of a field: its size rules, the caption and data kind of
// a matrix field, the reading of the entered cell texts, the cells kept per
// field while the user works, and the progress scale of the determinant.

#include <string>
#include <vector>

namespace numexa {

class GridModel;

inline constexpr int MinMatrixSize = 2;
inline constexpr int MaxMatrixSize = 12;
// From this size on the determinant moves the progress bar.
inline constexpr int ProgressMatrixSize = 9;

// The data kind of a field holding an n-by-n matrix (10 + n), and back:
// the size of a kind 12 to 22, 0 for any other kind.
int MatrixDataKind(int n);
int MatrixSizeOfKind(int dataKind);

// The field's caption of an n-by-n matrix: "3X3 Matrix".
std::string MatrixCaption(int n);

// The progress bar's maximum for an n-by-n determinant: (n! / 99) * 50 in
// integer arithmetic (n from 2 to 12; 0 outside).
int MatrixProgressMaximum(int n);
// The 2-by-2 determinants the expansion of an n-by-n matrix evaluates: n!/2
// for n >= 2, 0 below.
long long TwoByTwoDeterminants(int n);

// Reads n*n cell texts (row by row) into values. False, with values left
// empty, when a text is no number (IsNumberText) or the count is wrong.
bool ReadMatrixCells(const std::vector<std::string>& cells, int n, std::vector<double>& values);

// The text F7 puts into a cell: a random multiple of 0.003 from 0 to 2.997
// with two decimals.
std::string RandomMatrixCellText();

// The kept cells of field `field` in the keep grid (one column per field):
// the cell of matrix row i and column j in grid row 2 + n*i + j.
inline constexpr int MatrixKeepFirstRow = 2;
inline constexpr int MatrixKeepRows = 150; // grid rows of the keep grid
// A keep grid large enough for 12-by-12 matrices in all 16 fields.
int MatrixKeepGridMaxRows();

// Writes the n*n texts into the field's column and empties its rows after them.
void StoreMatrixCells(GridModel& keep, int field, int n, const std::vector<std::string>& cells);
// The n*n kept texts of the field (empty texts where nothing is kept).
std::vector<std::string> LoadMatrixCells(const GridModel& keep, int field, int n);
// Empties the field's column from row 2 down.
void ClearMatrixCells(GridModel& keep, int field);

} // namespace numexa
