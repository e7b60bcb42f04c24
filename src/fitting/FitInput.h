#pragma once
// The fitting table's typed input: the character filter of the X and Y cells
// and the count of pairs that enables the Fitting button.

#include <string>

namespace numexa {

class GridModel;

// Keeps the first '.' or ',' and the first '-' and the digits; the first
// other character met (a second separator, a second '-', anything else) is
// deleted and the filtering stops there. True when a character was deleted.
bool FilterFitNumberText(std::string& text);

// Pairs of number texts in columns 1 and 2 from grid row 2, counted up to
// five; the count stops at the 13th row in a run whose two cells are empty.
int CountFitButtonPairs(const GridModel& grid);

// The sizes of X and Y the fit can work with inside the range of numbers: it
// takes X to the fifth power and sums the squares of Y's residues.
inline constexpr double FitXSmallest = 1e-60, FitXLargest = 1e60, FitYLargest = 1e150;

// Empty when every X of the count pairs (x0, y0, x1, y1, ...) is 0 or of a
// size from FitXSmallest to FitXLargest and every Y is at most FitYLargest in
// size; otherwise the message that refuses the fit, naming the first value
// out of range.
std::string FitRangeProblem(const double* pairs, int count);

} // namespace numexa
