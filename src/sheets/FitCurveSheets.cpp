/*
 * Copies table rows into fit-curve and application records and answers the questions around them
 * as plain functions that keep no state between calls: whether a fit differs from the one read
 * last, whether a table still shows stored rows, and whether a field may refer to a curve.
 * CalByFitCurveExtent gives the count that BuildCalByFitCurveRows takes, and DecideFitCurveLeave
 * turns the result of CompareFitHeaders into an action. Row scans start at
 * GridModel::FirstDataRow.
 */
#include "sheets/FitCurveSheets.h"

#include <algorithm>
#include <array>

#include "formula/Expression.h"
#include "formula/NumberText.h"
#include "sheets/SheetId.h"
#include "sheets/ShortenedTexts.h"
#include "table/GridModel.h"

namespace numexa {

namespace {

constexpr int FitTimeColumn = 6;

// The numbering, X, Y and time cells of a row record from the given columns.
void SetRowCells(TFitCurveRowRec& r, const GridModel& grid, int row, const std::array<int, 4>& cols,
                 ShortenedTexts& cut)
{
    // The cell's name is built only when the returned callable is run, not for each cell copied.
    // The inner lambda copies i, which ends with the outer call, but refers to cols and row, which
    // live until SetRowCells returns.
    auto name = [&](int i) { return [&, i] { return CellTextName(static_cast<std::size_t>(cols[i]), row); }; };
    r.NumberCell.setText(grid.cell(cols[0], row), cut, name(0));
    r.XCell.setText(grid.cell(cols[1], row), cut, name(1));
    r.YCell.setText(grid.cell(cols[2], row), cut, name(2));
    r.TimeCell.setText(grid.cell(cols[3], row), cut, name(3));
}

} // namespace

std::vector<TFitCurveRowRec> BuildFitCurveRows(const GridModel& grid, const TFitCurveHeaderRec& header,
                                               const double* pairs, int pairRoom, ShortenedTexts* cut)
{
    // Takes the cut texts when the caller passes no collector, so SetRowCells can work with a
    // reference in both cases.
    ShortenedTexts unused;
    ShortenedTexts& told = cut ? *cut : unused;
    std::vector<TFitCurveRowRec> rows;
    // The header's row number may lie beyond the grid, so the grid's last row limits it.
    const int last = std::min<int>(header.LastDataRow, grid.rowCount() - 1);
    if (last < GridModel::FirstDataRow)
        return rows;
    // Keeps the reads below within pairs, which must hold 2 * pairRoom values; pairRoom must not
    // be negative.
    const int pairCount = std::clamp<int>(header.PairCount, 0, pairRoom);
    rows.reserve(static_cast<std::size_t>(last - 1));
    for (int k = 0; k + GridModel::FirstDataRow <= last; ++k) {
        const int row = k + GridModel::FirstDataRow;
        TFitCurveRowRec r;
        SetRowCells(r, grid, row, {0, 1, 2, FitTimeColumn}, told);
        // Pairs lie as x, y one after the other: record k = 2 takes pairs[4] and pairs[5]. Rows
        // past the pair count keep their cell texts but not a pair.
        if (k < pairCount) {
            r.X = pairs[2 * k];
            r.Y = pairs[2 * k + 1];
        }
        rows.push_back(r);
    }
    return rows;
}

int CalByFitCurveExtent(const GridModel& grid, const ApplicationColumnSet& cols)
{
    // The longer of the two columns decides. With the first data row 2, X filled to row 7 and Y to
    // row 5 give 7 - 2 + 1 = 6 rows.
    const int last = std::max(grid.lastNonEmptyRow(cols.x, GridModel::FirstDataRow),
                              grid.lastNonEmptyRow(cols.y, GridModel::FirstDataRow));
    return last < GridModel::FirstDataRow ? 0 : last - GridModel::FirstDataRow + 1;
}

std::vector<TCalByFitCurveRowRec> BuildCalByFitCurveRows(const GridModel& grid, const ApplicationColumnSet& cols,
                                                         int count, ShortenedTexts* cut)
{
    ShortenedTexts unused;
    ShortenedTexts& told = cut ? *cut : unused;
    std::vector<TCalByFitCurveRowRec> rows;
    count = std::clamp(count, 0, grid.rowCount() - GridModel::FirstDataRow);
    rows.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const int row = k + GridModel::FirstDataRow;
        TCalByFitCurveRowRec r;
        SetRowCells(r, grid, row, {cols.numbering, cols.x, cols.y, cols.time}, told);
        // Unlike a fit row, an application row takes its numbers from the grid itself, next to the
        // texts of the same cells.
        r.X = grid.value(cols.x, row);
        r.Y = grid.value(cols.y, row);
        rows.push_back(r);
    }
    return rows;
}

int CompareFitHeaders(const TFitCurveHeaderRec& a, const TFitCurveHeaderRec& b, bool applicationMode)
{
    if (applicationMode)
        return 0;
    // Tested before the texts, so a fit whose data and note both differ gives -1, not 1. The
    // comparison is exact, with no tolerance.
    const bool dataDiffer =
        a.NoXLogAxis != b.NoXLogAxis || a.NoYLogAxis != b.NoYLogAxis || a.YMonotonic != b.YMonotonic ||
        a.FitYOffset != b.FitYOffset || a.FitXOffset != b.FitXOffset || a.FitXMin != b.FitXMin ||
        a.FitXMax != b.FitXMax || a.FitYMin != b.FitYMin || a.FitYMax != b.FitYMax ||
        a.LastDataRow != b.LastDataRow || a.PairCount != b.PairCount || a.UsableCount != b.UsableCount ||
        a.FitMode != b.FitMode || a.FitOrder != b.FitOrder || a.CurveCoefficients != b.CurveCoefficients;
    if (dataDiffer)
        return -1;
    for (int m = 0; m < 4; ++m)
        for (int k = 0; k < TFitCurveHeaderRec::Orders; ++k)
            if (a.FRatioTexts[m][k].text() != b.FRatioTexts[m][k].text())
                return -1;
    if (a.Entry.text() != b.Entry.text() || a.Operator.text() != b.Operator.text() || a.Note.text() != b.Note.text())
        return 1;
    return 0;
}

FitLeaveDecision DecideFitCurveLeave(const TFitCurveHeaderRec& loaded, const TFitCurveHeaderRec& current,
                                     bool applicationChanged)
{
    FitLeaveDecision d;
    // Without a valid ID in the loaded header there is no stored sheet to compare with, so the fit
    // is saved under the ID shown.
    if (!IsValidSheetID(FitCurvePrefix, loaded.SheetID.text(), 0)) {
        d.action = FitLeaveAction::SameID;
        return d;
    }
    switch (CompareFitHeaders(loaded, current, false)) {
    case -1:
        d.action = FitLeaveAction::NewID;
        break;
    case 1:
        d.action = FitLeaveAction::SameID;
        break;
    default:
        // The fit equals the stored one here, so only a changed application causes a save, and
        // only this case asks for the change mark to be cleared.
        if (applicationChanged) {
            d.action = FitLeaveAction::SameID;
            d.clearChanged = true;
        }
        break;
    }
    return d;
}

bool FitIsStorable(std::string_view firstFRatioText, std::string_view fieldGLabel)
{
    return !firstFRatioText.empty() && IsNumberText(fieldGLabel);
}

bool ApplicationTableHasData(const GridModel& grid, int timeColumn)
{
    // The count needs no reset, because the first text found ends the search. With data from row
    // 2, rows 2 to 12 empty end it, and a stamp in row 13 is not seen.
    int empty = 0;
    for (int r = GridModel::FirstDataRow; r < grid.rowCount(); ++r) {
        if (!grid.cell(timeColumn, r).empty())
            return true;
        if (++empty >= 11)
            return false;
    }
    return false;
}

bool HoldsRowsOfLoadedSheet(const TCalByFitCurveHeaderRec& loaded, const std::vector<std::string>& stamps,
                            const GridModel& grid, int timeColumn)
{
    if (!IsValidSheetID(CalByFitCurvePrefix, loaded.SheetID.text(), 0))
        return false;
    // A negative row count becomes 0, and the count cannot run past the stamps at hand.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(loaded.RowCount, 0)),
                                                stamps.size());
    int empty = 0;
    for (int r = GridModel::FirstDataRow; r < grid.rowCount(); ++r) {
        const std::string& cell = grid.cell(timeColumn, r);
        if (cell.empty()) {
            if (++empty >= 13)
                break;
            continue;
        }
        // Only an unbroken run of empty cells ends the search, so gaps of up to 12 rows are passed
        // over.
        empty = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (stamps[i] == cell)
                return true;
    }
    return false;
}

std::string FitCurveModeText(const std::string& modeName, char argument, char field)
{
    std::string out = modeName;
    // One pass with else-if: a letter just put in is not looked at again, so an argument letter
    // that is itself "Y" is not replaced by the field's.
    for (char& c : out) {
        if (c == 'X')
            c = argument;
        else if (c == 'Y')
            c = field;
    }
    return out;
}

std::string FitCurveReferenceFormula(std::string_view fitCurveId, const std::string& modeText)
{
    // An ID shorter than 19 characters goes in whole.
    return std::string(fitCurveId.substr(0, 19)) + "--Fitting-curve:" + modeText;
}

int FitCurveBindingRefusal(int current, const std::array<std::string, 16>& formulas)
{
    if (current <= 0)
        return 1;
    // Runs before the check of the field's own formula, so 2 wins over 3 when both apply. The
    // field itself is left out, so a curve already bound to it can be replaced.
    for (int f = 1; f < 16; ++f)
        if (f != current && IsFitCurveReference(formulas[static_cast<std::size_t>(f)]))
            return 2;
    // The limit of 15 keeps the index inside the array.
    const std::string& own = formulas[static_cast<std::size_t>(std::min(current, 15))];
    if (!own.empty() && !IsFitCurveReference(own))
        return 3;
    return 0;
}

UsedFitCurveRec UsedFitCurveOf(const TFitCurveHeaderRec& h)
{
    // The order, the pair counts and the F texts are not carried over.
    UsedFitCurveRec u;
    u.NoXLogAxis = h.NoXLogAxis;
    u.NoYLogAxis = h.NoYLogAxis;
    u.FitMode = h.FitMode;
    u.CurveCoefficients = h.CurveCoefficients;
    u.XMin = h.FitXMin;
    u.XMax = h.FitXMax;
    u.XOffset = h.FitXOffset;
    u.YOffset = h.FitYOffset;
    u.YMin = h.FitYMin;
    u.YMax = h.FitYMax;
    return u;
}

int LastUsedRow(const GridModel& grid, const std::vector<int>& columns)
{
    // Starts one row above the data, so a clear from row 2 to the result does nothing when the
    // columns are empty.
    int last = 1;
    for (int c : columns)
        last = std::max(last, grid.lastNonEmptyRow(c, GridModel::FirstDataRow));
    return last;
}

int LastUsedRow(const GridModel& grid, int firstColumn, int lastColumn)
{
    std::vector<int> columns;
    for (int c = firstColumn; c <= lastColumn; ++c)
        columns.push_back(c);
    return LastUsedRow(grid, columns);
}

} // namespace numexa
