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

} // namespace numexa
