// The keypad's "fitC": a stored fit curve bound to the current calculator
// field, which then computes from the field before it (a value, or a table
// column row by row). The curve is chosen in the fit-curve reader window.

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "app/MainForm.h"
#include "fitting/ReadFitCurveForm.h"
#include "formula/Expression.h"
#include "platform/Latin1.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/Widgets.h"
#include "sheets/SheetId.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

using namespace numexa;

// Runs from a refusal check through the modal reader to the calculation and the field's formula
// text. Refusal 1 returns before any window is touched, while the other refusals are told after
// the chart window, the message panel and the sheet list have been put away. FitHeader and the
// field stay unchanged until the chosen ID passes its check. FitHeader is set before the mode text
// and ApplyFitCurve need it, and the formula naming the curve is written last.
void TMainForm::LoadFitCBtnClick()
{
    static const char* const refusals[4] = {"", "field A can not load polynomial fitting curve",
                                            "Only one polynomial fitting curve can be used in a data sheet",
                                            "The current field is not empty!"};
    const int current = std::clamp(CurrentField, 0, FieldCount - 1);
    // The copy has room for 16 texts, so FieldCount must not exceed 16.
    std::array<std::string, 16> formulas;
    for (int f = 0; f < FieldCount; ++f)
        formulas[static_cast<std::size_t>(f)] = FormulaTexts[static_cast<std::size_t>(f)];
    const int refusal = FitCurveBindingRefusal(current, formulas);
    if (refusal == 1) {
        ShowNotice(this, QString::fromLatin1(refusals[1]), QString());
        FormulaAEdit->setFocus();
        PutCaretAtEnd();
        return;
    }
    CloseChartWindow();
    if (!MessControlPanel->isHidden()) {
        MessControlPanel->hide();
        SaveReadControlPanel->resize(SaveReadPanelWidth, SaveReadControlPanel->height());
        FileMarkPanel->show();
    }
    CloseSheetList();
    if (refusal != 0) {
        ShowNotice(this, QString::fromLatin1(refusals[refusal]), QString());
        if (refusal == 3) {
            FormulaAEdit->setFocus();
            PutCaretAtEnd();
        }
        return;
    }

    TFitCurveHeaderRec selected;
    {
        // The reader lives only in this block, so its header is copied out before the closing
        // brace destroys it.
        TReadFitCurveForm reader(this);
        ExecOrRespond<TReadFitCurveForm>(reader, ReadFitCurveResponder);
        selected = reader.SelectedFitHeader;
    }
    // Only a curve that was shown is taken: closing the reader without one
    // leaves a bound field's curve as it was.
    if (!IsValidSheetID(FitCurvePrefix, selected.SheetID.text(), 0))
        return;
    FitHeader = selected;
    CalcSheetHeader.UsedFitCurve = UsedFitCurveOf(FitHeader);
    Fit.FitModeNames = FitModeNameTexts();
    Fit.FitModeCount = FitState::ModeCount;
    // The stored mode is held within the name table before it is used as an index.
    const int mode = std::clamp<int>(FitHeader.FitMode, 0, FitState::ModeCount - 1);
    const std::string modeText =
        FitCurveModeText(Fit.FitModeNames[static_cast<std::size_t>(mode)], static_cast<char>('A' + current - 1),
                         static_cast<char>('A' + current));

    // The argument is the field to the left, so current must be at least 1 here: field 1 (B)
    // computes from field 0 (A).
    const int argument = current - 1;
    if (CalcSheetHeader.ColumnKinds[argument] == 0) {
        ApplyFitCurve(argument, -1);
        CalcSheetHeader.ColumnKinds[current] = 0;
    } else {
        CalcSheetHeader.ColumnKinds[current] = 2;
        GridModel& grid = Grid();
        GridModel::ColumnBatch batch(grid);
        // Gaps in the argument column are skipped, but the 21st empty row in a succession ends the
        // loop. A filled row starts the count again, so a gap of 20 rows is still crossed.
        int empty = 0;
        for (int r = GridModel::FirstDataRow; r < grid.rowCount(); ++r) {
            if (grid.cell(argument, r).empty()) {
                if (++empty > 20)
                    break;
                continue;
            }
            empty = 0;
            ApplyFitCurve(argument, r);
        }
        ResultLabels[current]->clear();
    }

    ChangeGuard = 1;
    FormulaTexts[current] = FitCurveReferenceFormula(FitHeader.SheetID.text(), modeText);
    FormulaAEdit->setText(FromLatin1(FormulaTexts[current]));
    ShowFieldFormula(current, FormulaTexts[current]);
    FormulaAEdit->setFocus();
    ChangeGuard = 0;
}
