#pragma once
// The fitting driver of the fitting mode over the table's cell texts: reading
// the (X, Y) pairs of columns 1 and 2 from grid row 2 (twelve empty rows are
// bridged, the thirteenth ends the reading), choosing the offsets that keep
// the values positive, sorting by x, counting distinct values, testing Y for
// monotony, trying each of the eight axis modes and the orders the data allow,
// writing their F ratios as texts and choosing one fit from the values read
// back from those texts. The window shows the messages, the table and the
// chosen fit.

#include <string>
#include <vector>

#include "fitting/FitState.h"

namespace numexa {

class GridModel;

// Text of an F ratio: "%.0f" up to 1e7, "%.2E" above.
std::string FRatioText(double f);

// The mode's working (u, v) pairs of count offset pairs: mode 0 (x, y),
// 1 (log x, y), 2 (x, log y), 3 (log x, log y), 4 (y, x), 5 (log y, x),
// 6 (y, log x), 7 (log y, log x); decimal logarithms.
void TransformFitPairs(int mode, int count, const double* pairs, double* out);

// The offset that brings the smallest value of a coordinate above 0 (0.1 of
// the span, to one decimal), or 0 when the values are positive and far enough
// from 0. factor is 0.35 for Y and 0.33 for X.
double FitOffset(bool notPositive, double minimum, double maximum, double factor);

// Whether the order is tried for this many usable pairs (3, 5, 8, 10, 13).
bool OrderIsTried(int order, int usableCount);

// The chosen cell among the header's F texts [mode][order - 1]: the largest value read
// back, the first in scan order on a tie, replaced by the second-best when that
// is within 15 % and of a lower order. False when every text is empty.
struct FitChoice {
    int mode = -1;
    int order = 0;
};
bool ChooseFit(const TFitCurveHeaderRec& header, FitChoice& choice);

struct FitRunReport {
    // Messages to show, in order: 15 (Y not monotonic) and 14 (too few points).
    std::vector<unsigned> messageCodes;
    bool tooManyPairs = false; // more pairs than FitPairs holds: nothing fitted
    std::string rangeProblem;  // a value the fit cannot work with: nothing fitted
    bool fitted = false;       // the F texts were written
    bool chosen = false;       // a fit was chosen (FitMode, FitOrder)
};

// The message of a refused fit with too many pairs.
const char* TooManyFitPairsText();

// Steps of the driver up to the choice: reads the grid (and stores the cells'
// values in its ColumnValues), fills FitPairs and the header's offsets, ranges,
// counts, YMonotonic, F texts, FitMode and FitOrder.
FitRunReport RunFitDriver(GridModel& grid, FitState& state, TFitCurveHeaderRec& header);

} // namespace numexa
