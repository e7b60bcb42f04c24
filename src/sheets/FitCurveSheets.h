#pragma once
// The fit-curve ("FT") and application ("MS") sheets of the fitting mode
// over the table and the working headers: the row records a save writes, the
// extent of the application table, the comparison of a fit with the one read
// last, the leave-time decision whether (and under which ID) the fit is
// stored, whether an application table still holds rows of the sheet read
// last, the list row to show after a delete, and the clears of the views.
// Nothing here touches a widget or a file; the window stores the records.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/SheetRecords.h"

namespace numexa {

class GridModel;

// The application view's columns (as FitState::ApplicationColumns holds them).
struct ApplicationColumnSet {
    int x = 10, y = 11, numbering = 9, time = 12;
};

// Table columns 0, 1, 2 and 6 (numbering, Xi, Yi, time) of grid rows 2 to
// LastDataRow, one record each (none when LastDataRow is below 2); record k
// carries fit pair k (pairs: x0, y0, x1, ...) while k < PairCount, else 0.
// A cell text cut to its field is added to `cut` when given.
std::vector<TFitCurveRowRec> BuildFitCurveRows(const GridModel& grid, const TFitCurveHeaderRec& header,
                                               const double* pairs, int pairRoom, ShortenedTexts* cut = nullptr);

// Grid rows of the application table to store: from row 2 down to the last
// row whose X or Y cell is not empty (empty rows between are inside); 0 when
// there is none.
int CalByFitCurveExtent(const GridModel& grid, const ApplicationColumnSet& cols);

// The records of grid rows 2 .. count + 1: numbering, X, Y and time texts and
// the X and Y values of the table; a cut cell text is added to `cut` when given.
std::vector<TCalByFitCurveRowRec> BuildCalByFitCurveRows(const GridModel& grid, const ApplicationColumnSet& cols,
                                                         int count, ShortenedTexts* cut = nullptr);

// -1 when the fit data differ (log flags, monotony, offsets, ranges, counts,
// mode, order, coefficients, the F texts of axis modes 0 to 3), 1 when only
// entry, operator or note differ, 0 when nothing does or while a stored
// curve is applied (applicationMode).
int CompareFitHeaders(const TFitCurveHeaderRec& loaded, const TFitCurveHeaderRec& current, bool applicationMode);

// What leaving the fitting view does with the fit.
enum class FitLeaveAction {
    Nothing,    // the fit read last, unchanged
    SameID,     // save under the ID shown
    NewID,      // a new ID first, then save
};
struct FitLeaveDecision {
    FitLeaveAction action = FitLeaveAction::Nothing;
    bool clearChanged = false; // ApplicationChanged goes back to 0
};
FitLeaveDecision DecideFitCurveLeave(const TFitCurveHeaderRec& loaded, const TFitCurveHeaderRec& current,
                                     bool applicationChanged);

// A fit is on show to be stored: the F table's first cell holds a text and
// field G's result label a number.
bool FitIsStorable(std::string_view firstFRatioText, std::string_view fieldGLabel);

// Whether the time column holds a stamp in grid rows 2 on; the look gives up
// at the 11th empty cell in a row.
bool ApplicationTableHasData(const GridModel& grid, int timeColumn);

// The application table still holds rows of the sheet read last: the loaded
// header has a valid MS ID and a stamp of the time column (rows from 2, up
// to the 13th empty cell in a row) equals one of the stamps read with it.
bool HoldsRowsOfLoadedSheet(const TCalByFitCurveHeaderRec& loaded, const std::vector<std::string>& stamps,
                            const GridModel& grid, int timeColumn);

// The list row to read after the sheet of `row` was deleted and the list
// relisted: `row` itself below 2, else `row`, or the row above when `row` is
// now empty; 0 when that row is 0 or empty. rowIds(r) gives the ID cell of
// list row r (from 1).
template <typename RowIds>
int RowAfterDelete(int row, const RowIds& rowIds)
{
    if (row < 2)
        return row < 1 ? 0 : 1;
    int r = row;
    if (rowIds(r).empty())
        --r;
    if (r < 1 || rowIds(r).empty())
        return 0;
    return r;
}

// The mode text of a fit curve bound to a field: the axis-mode name with
// every "X" replaced by the argument's letter and every "Y" by the field's
// ("logX = f(Y)" for E over D gives "logD = f(E)").
std::string FitCurveModeText(const std::string& modeName, char argument, char field);

// The formula of a field bound to a stored curve: its 19-character ID,
// "--Fitting-curve:" and the mode text.
std::string FitCurveReferenceFormula(std::string_view fitCurveId, const std::string& modeText);

// Why a fit curve cannot be bound to field `current` (1 .. 15) of the
// calculator: 1 field A, 2 another field already uses a curve, 3 the field
// holds another formula (a curve reference is IsFitCurveReference); 0 when
// it can.
int FitCurveBindingRefusal(int current, const std::array<std::string, 16>& formulas);

// The UsedFitCurve fields a calculation sheet stores of a bound curve.
UsedFitCurveRec UsedFitCurveOf(const TFitCurveHeaderRec& header);

// Grid rows from 2 down to the last row with a text in any of the columns
// (first .. last, inclusive): what a clear of those columns must empty; 1
// when there is none.
int LastUsedRow(const GridModel& grid, int firstColumn, int lastColumn);
int LastUsedRow(const GridModel& grid, const std::vector<int>& columns);

} // namespace numexa
