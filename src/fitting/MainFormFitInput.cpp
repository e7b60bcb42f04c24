// The fitting mode's table input: preparing a cell, deleting a block, a typed
// X or Y cell, the application view's X input, the paste follow-ups, and the
// application of the fit curve in use to one value.

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "app/MainForm.h"
#include "fitting/FRatioTableModel.h"
#include "fitting/FitDriver.h"
#include "fitting/FitInput.h"
#include "formula/NumberText.h"
#include "platform/Chart.h"
#include "platform/Colors.h"
#include "platform/Latin1.h"
#include "platform/MessageBox.h"
#include "platform/Widgets.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

// Reacts when cells of the fitting table are entered, typed, deleted or pasted. ApplicationMode
// chooses the layout: X and Y pairs in columns 1 and 2, or an applied table whose columns come
// from Fit.ApplicationColumns. In the first, a changed X or Y ends in DiscardFit, because the
// shown fit no longer belongs to the pairs. In the second, a new X goes to ApplyFitCurve, which
// writes Y one column to its right. ChangeGuard is a plain flag and not a counter, so DiscardFit
// leaves it at 0 even if its caller had set it.
constexpr int FitTimeColumn = 6;
const char* const OutOfRangeText = "X value is outside range of the polynomial fitting curve\r\nNo calculation!";

} // namespace

// The first data row starts the series with a literal text; the rows below leave theirs to
// FillSeriesCell.
void TMainForm::NumberFitRow(int col, int row)
{
    if (row == GridModel::FirstDataRow)
        Grid().setCell(col, row, "001");
    else
        FillSeriesCell(col, row);
}

void TMainForm::FittingCellPrepare(int col, int row)
{
    GridModel& grid = Grid();
    if (col != GridCurrentColumn())
        TableGrid->horizontalHeader()->viewport()->update();
    const int xm = Fit.ApplicationColumns[0], ym = Fit.ApplicationColumns[1];
    const int numbering = ApplicationMode == 1 ? Fit.ApplicationColumns[2] : 0;
    if (ApplicationMode == 1) {
        // Y, number and time are filled by code in this view, so only the X column opens for
        // typing.
        SetCellEditing(col == xm);
        // A new ID is made only once some row holds both X and Y, and not while the edit already
        // shows an MS ID.
        if (!FileIDEdit->text().contains(QStringLiteral("MS"))) {
            int lacking = 0;
            for (int r = GridModel::FirstDataRow; r < grid.rowCount(); ++r) {
                if (!grid.cell(xm, r).empty() && !grid.cell(ym, r).empty()) {
                    SaveReadControlPanel->show();
                    FileIDEdit->setText(FromLatin1(NewSheetID()));
                    break;
                }
                // The count needs no reset, because the first complete row ends the loop. At most
                // the first 13 data rows are looked at.
                if (++lacking >= 13)
                    break;
            }
        }
    } else {
        SetCellEditing(col <= 2);
    }
    // Only an empty number cell is filled, so a number already there is kept.
    if (row >= GridModel::FirstDataRow && col == numbering && grid.cell(col, row).empty())
        FillSeriesCell(col, row);
}

void TMainForm::FittingBlockDelete(int left, int top, int right, int bottom)
{
    GridModel& grid = Grid();
    const int first = std::max(top, GridModel::FirstDataRow);
    GridModel::ColumnBatch batch(grid);
    if (ApplicationMode == 1) {
        const int xm = Fit.ApplicationColumns[0];
        // Y and time follow from X, so a block that misses the X column deletes nothing here.
        // Otherwise whole rows lose X, Y and time but keep their number.
        if (xm < left || xm > right)
            return;
        for (int r = first; r <= bottom; ++r)
            for (int c : {xm, Fit.ApplicationColumns[1], Fit.ApplicationColumns[3]})
                grid.clearCell(c, r);
        return;
    }
    bool dataGone = false;
    // The block is cut to columns 0 to 2: a block over columns 1 to 5 clears 1 and 2, and one
    // starting at column 3 clears nothing.
    for (int c = std::max(left, 0); c <= std::min(right, 2); ++c)
        for (int r = first; r <= bottom; ++r) {
            // This must be asked before the cell is cleared. Column 0 does not count, so deleting
            // row numbers alone keeps the fit.
            if (c >= 1 && !grid.cell(c, r).empty())
                dataGone = true;
            grid.clearCell(c, r);
            grid.setValue(c, r, 0.0);
            grid.clearCell(FitTimeColumn, r);
        }
    if (dataGone)
        DiscardFit();
}

void TMainForm::DiscardFit()
{
    GridModel& grid = Grid();
    ChangeGuard = 1;
    for (Chart* chart : {FitChart, ResidueChart})
        if (chart)
            for (int s = 0; s < 2; ++s)
                chart->series(s)->clear();
    {
        GridModel::ColumnBatch batch(grid);
        // Results stand in columns 3 to 5, with column 3 telling whether a row has any. Short gaps
        // are stepped over, and the 11th empty row in succession ends the scan.
        int emptyRun = 0;
        for (int r = GridModel::FirstDataRow; r < grid.rowCount(); ++r) {
            if (grid.cell(3, r).empty()) {
                if (++emptyRun >= 11)
                    break;
                continue;
            }
            emptyRun = 0;
            for (int c = 3; c <= 5; ++c) {
                grid.clearCell(c, r);
                grid.setValue(c, r, 0.0);
            }
        }
    }
    for (auto& mode : FitHeader.FRatioTexts)
        for (auto& text : mode)
            text.setText("");
    // Row 0 means that no fit is selected: ApplyFitCurve takes the row less one as its mode, gets
    // -1 and computes nothing.
    Fit.SelectedColumn = Fit.SelectedRow = 0;
    Fit.Shown = FitDisplay();
    if (FratioModel)
        FratioModel->refresh();
    FormulaTexts[0].clear();
    ShowFieldFormula(0, std::string());
    // SelectUseFitRadioClick wants a number in label 1, so the question mark also keeps the
    // application view closed until a fit is shown again.
    for (int i = 1; i <= 8; ++i) {
        ResultLabels[i]->setText(QStringLiteral("?"));
        SetFontColor(ResultLabels[i], colors::Black);
        FieldValues[i] = 0;
    }
    ChangeGuard = 0;
}

void TMainForm::FittingCellInput(int col, int row)
{
    GridModel& grid = Grid();
    // Set before the column test, so an edited row number also marks the sheet as changed,
    // although it leaves the fit alone.
    ApplicationChanged = 1;
    if (col == 0 || col > 2)
        return;
    std::string text = grid.cell(col, row);
    // The filter works on the local copy; the cell is written back only when it returns true, with
    // the guard up for that write.
    if (FilterFitNumberText(text)) {
        ChangeGuard = 1;
        grid.setCell(col, row, text);
        ChangeGuard = 0;
    }
    DiscardFit();
    // The time stamp belongs to a complete pair. If X or Y is emptied the stamp goes, while the
    // row number stays.
    if (!grid.cell(1, row).empty() && !grid.cell(2, row).empty()) {
        NumberFitRow(0, row);
        grid.setCell(FitTimeColumn, row, CurrentDateTimeText());
        const int stampWidth = GridTextWidth("2008/06/22-124506");
        // The column is only ever widened, so a larger width set earlier survives.
        if (TableGrid->columnWidth(GridModel::StampColumn) < stampWidth)
            TableGrid->setColumnWidth(GridModel::StampColumn, stampWidth);
    } else {
        grid.clearCell(FitTimeColumn, row);
    }
    if (FitBtn)
        FitBtn->setEnabled(CountFitButtonPairs(grid) >= 3);
}

void TMainForm::ApplicationCellInput(int col, int row)
{
    GridModel& grid = Grid();
    const int xm = Fit.ApplicationColumns[0], ym = Fit.ApplicationColumns[1];
    const int numbering = Fit.ApplicationColumns[2], time = Fit.ApplicationColumns[3];
    if (col == xm) {
        const std::string text = grid.cell(xm, row);
        // Without X there is no Y, and with Y gone the test at the end clears the time as well.
        if (text.empty()) {
            grid.clearCell(ym, row);
        } else if (IsNumberText(text)) {
            grid.setValue(xm, row, TextToNumber(text));
            ApplyFitCurve(xm, row);
        } else {
            // Any other text is read whole and gives no X: not the value the
            // cell held before, nor a number at its start. A lone "-" is a
            // number being typed and is not told.
            if (text != "-") {
                ShowMessageCode(12);
                MessControlPanel->raise();
            }
            grid.setValue(xm, row, 0.0);
            grid.setValue(ym, row, 0.0);
            grid.clearCell(ym, row);
        }
    }
    // Must follow the X branch, because ApplyFitCurve has by then written Y or cleared it. An X
    // outside the curve's range therefore gets no time stamp.
    if (grid.cell(xm, row).empty() || grid.cell(ym, row).empty()) {
        grid.clearCell(time, row);
    } else {
        NumberFitRow(numbering, row);
        grid.setCell(time, row, CurrentDateTimeText());
    }
}

void TMainForm::FittingPasteFollowUp(int firstRow)
{
    GridModel& grid = Grid();
    const int rows = grid.rowCount();
    firstRow = std::max(firstRow, GridModel::FirstDataRow);
    GridModel::ColumnBatch batch(grid);
    if (ApplicationMode == 1) {
        const int xm = Fit.ApplicationColumns[0], ym = Fit.ApplicationColumns[1];
        const int numbering = Fit.ApplicationColumns[2], time = Fit.ApplicationColumns[3];
        if (GridCurrentColumn() != xm)
            return;
        int emptyRun = 0;
        for (int r = firstRow; r < rows; ++r) {
            const std::string text = grid.cell(xm, r);
            // Rows without X lose Y, time and number, which removes leftovers below a shorter
            // paste. The scan ends at the 21st empty row in succession.
            if (text.empty()) {
                for (int c : {ym, time, numbering})
                    grid.clearCell(c, r);
                if (++emptyRun > 20)
                    break;
                continue;
            }
            emptyRun = 0;
            // A lone minus sign counts as a number still being typed: the row is numbered, but its
            // Y and time stay as they are.
            if (text != "-") {
                if (IsNumberText(text)) {
                    grid.setValue(xm, r, TextToNumber(text));
                    ApplyFitCurve(xm, r);
                    grid.setCell(time, r, CurrentDateTimeText());
                } else {
                    // Unlike a typed cell, a pasted text that is no number brings up no message;
                    // one paste could hold many of them.
                    grid.clearCell(ym, r);
                    grid.clearCell(time, r);
                }
            }
            NumberFitRow(numbering, r);
        }
        return;
    }

    ChangeGuard = 1;
    ApplicationChanged = 1;
    // The previous fit's charts and table results.
    for (Chart* chart : {FitChart, ResidueChart})
        if (chart)
            for (int s = 0; s < 2; ++s)
                chart->series(s)->clear();
    int emptyRun = 0;
    for (int r = GridModel::FirstDataRow; r < rows; ++r) {
        if (grid.cell(3, r).empty()) {
            if (++emptyRun > 10)
                break;
            continue;
        }
        emptyRun = 0;
        // Column 6 is cleared along with the results, so this pass has to run before the stamping
        // below.
        for (int c = 3; c <= 6; ++c)
            grid.clearCell(c, r);
        for (int c = 3; c <= 5; ++c)
            grid.setValue(c, r, 0.0);
    }
    // Numbering and stamps of the pasted rows.
    int counted = 0;
    emptyRun = 0;
    // Taken once, so that all rows of one paste carry the same time.
    const std::string stamp = CurrentDateTimeText();
    for (int r = firstRow; r < rows; ++r) {
        // A row with only X or only Y is still numbered, stamped and counted; only a row lacking
        // both is skipped.
        if (grid.cell(1, r).empty() && grid.cell(2, r).empty()) {
            if (++emptyRun > 10)
                break;
            continue;
        }
        emptyRun = 0;
        NumberFitRow(0, r);
        grid.setCell(FitTimeColumn, r, stamp);
        ++counted;
    }
    if (counted >= 3 && FitBtn)
        FitBtn->setEnabled(true);
    // DiscardFit raises and drops the guard itself, so nothing after it may rely on the guard
    // still being up.
    ChangeGuard = 0;
    DiscardFit();
}

bool TMainForm::SolveInverseFit(int mode, int column, double& result, double target, int row)
{
    // Modes 0 to 3 are computed directly by ForwardFitValue; only modes from 4 up need the scan.
    // The result is left untouched here.
    if (mode < 4)
        return false;
    Fit.InverseScanSteps = 1000;
    InverseScan scan;
    // The fitting mode scans the live fit. Elsewhere the curve comes from the header, with the
    // mode passed in and the current coefficients put over it.
    if (CalcMode == 8) {
        scan = FittingViewScan(Fit, FitHeader, mode);
    } else {
        StoredFitCurve curve = StoredCurveOf(FitHeader);
        curve.mode = mode;
        curve.coefficients = Fit.FitCoefficients;
        scan = StoredCurveScan(curve);
    }
    scan.steps = Fit.InverseScanSteps;
    // The given target counts only if neither branch below applies, and then without the offset.
    // With row -1, a field value of 1.5 and FitXOffset 0.5, the scan looks for 2.0.
    double n = target;
    if (row == -1 && CalcMode <= 7 && column >= 0 && column < FieldCount) {
        n = FieldValues[column] + FitHeader.FitXOffset;
    } else if (column >= 0 && row > 0) {
        double x = 0;
        if (ParseCellValue(column, row, x) != 0) {
            result = 0;
            return false;
        }
        n = x + FitHeader.FitXOffset;
    }
    // The namespace is needed: inside the class the bare name would find this method instead of
    // the free function.
    return numexa::SolveInverseFit(scan, n, result);
}

void TMainForm::ApplyFitCurve(int column, int row)
{
    // The result goes to the next column or field, so the last index has no place for one.
    if (column < 0 || column + 1 >= FieldCount)
        return;
    GridModel& grid = Grid();
    // The application view relies on this: its Y column has to stand directly to the right of its
    // X column.
    const int target = column + 1;
    const bool toCell = CalcMode == 8 || row >= 0;
    double x = 0;
    if (toCell) {
        if (ParseCellValue(column, row, x) != 0) {
            grid.setValue(target, row, 0.0);
            grid.clearCell(target, row);
            return;
        }
    } else {
        x = FieldValues[column];
    }

    bool ok = false;
    double y = 0;
    if (CalcMode == 8) {
        const int mode = Fit.SelectedRow - 1;
        const int count = std::clamp(static_cast<int>(FitHeader.PairCount), 0, FitState::MaxPairs);
        // The curve lives in shifted coordinates. With offsets 2 for X and 1 for Y, an X of 3 is
        // looked up at 5, and a curve value of 10 gives Y = 9.
        const double xPrime = x + FitHeader.FitXOffset;
        // FitPairs alternates X and Y, so with 5 pairs the last X is at index 8. The count test
        // also keeps that index from going negative.
        if (mode >= 0 && count > 0
            && InFittingViewRange(xPrime, Fit.FitPairs[0], Fit.FitPairs[2 * (count - 1)])) {
            double value = 0;
            if (mode >= 4) {
                // The 1 is not used for a data row: SolveInverseFit reads the X cell again and
                // adds the offset itself.
                ok = SolveInverseFit(mode, column, value, 1, row);
            } else {
                value = ForwardFitValue(mode, Fit.FitCoefficients, xPrime);
                ok = !std::isnan(value);
            }
            y = value - FitHeader.FitYOffset;
        }
    } else {
        Fit.FitCoefficients = FitHeader.CurveCoefficients;
        ok = ApplyStoredFitCurve(StoredCurveOf(FitHeader), x, y);
    }

    if (toCell) {
        if (CalcMode <= 7 && target < FieldCount)
            ResultLabels[target]->clear();
        if (!ok) {
            grid.setValue(target, row, 0.0);
            grid.clearCell(target, row);
            return;
        }
        // The cell keeps the unrounded number beside its text of 8 decimals.
        grid.setValue(target, row, y);
        const std::string text = FormatFixed(y, 8);
        grid.setCell(target, row, text);
        const int width = GridTextWidth("000.00000000");
        if (TableGrid->columnWidth(target) < width)
            TableGrid->setColumnWidth(target, width);
        return;
    }
    if (!ok) {
        ShowNotice(nullptr, QString::fromLatin1(OutOfRangeText), QString());
        ResultLabels[target]->setText(QStringLiteral("?"));
        FitCalculatorResult(target);
        FieldValues[target] = 0;
        return;
    }
    FieldValues[target] = y;
    ResultLabels[target]->setText(FromLatin1(FormatFixed(y, 8)));
    FitCalculatorResult(target);
}
