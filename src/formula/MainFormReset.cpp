// Back to an empty calculator: the working sheet is saved first, then every
// field, the table and both calculation-sheet headers are emptied. When the
// save fails nothing is emptied.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "app/MainForm.h"
#include "formula/Expression.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

using namespace numexa;

// Walks down from panel 0, which keeps its place and sets the starting height. Each later panel
// keeps its x and takes the bottom edge of the one before as its top, so the panels must be
// visited in index order.
void TMainForm::StackFieldPanels()
{
    int top = FieldPanels[0]->y();
    for (int f = 0; f < FieldCount; ++f) {
        if (f > 0) {
            // The alignment goes off before the move, so that the panel can hold a position of its
            // own.
            SetAlign(FieldPanels[f], Align::None);
            FieldPanels[f]->move(FieldPanels[f]->x(), top);
        }
        top = BottomOf(FieldPanels[f]);
    }
}

// Expects f from 0 to FieldCount - 1; there is no range check. Field 0 gets a white background,
// the others the button face colour. The field's entry in FormulaLabels is left to the caller.
void TMainForm::EmptyField(int f)
{
    FormulaTexts[f].clear();
    ResultLabels[f]->setText(QStringLiteral("?"));
    FieldValues[f] = 0;
    SubResultLabels[f]->clear();
    SubResultLabels[f]->hide();
    CalcSheetHeader.ColumnKinds[f] = 0;
    // 255 lies outside the matrix kinds 12 to 22, so MatrixSizeOfKind reads an emptied field as
    // size 0.
    CalcSheetHeader.DataKinds[f] = 255;
    CalcSheetHeader.ColumnRowCounts[f] = 0;
    const QColor colour = f == 0 ? colors::White : colors::BtnFace;
    SetColor(FieldPanels[f], colour);
    SetColor(ResultPanels[f], colour);
}

// The save has to run while header, edits and table still hold the work. These are emptied next,
// then the panels are stacked and the fields emptied, and last the formula edit and the window
// return to their starting layout.
void TMainForm::ResetWorkspace()
{
    // A failed save keeps everything as it is (SaveHeldWork tells the caller).
    if (!SaveSheetIfChanged())
        return;

    TableControlBtn->setText(QStringLiteral("Activate table column A"));
    for (int f = 0; f < FieldCount; ++f) {
        InputColumnLabels[f]->hide();
        CalcColumnLabels[f]->hide();
    }

    CalcSheetHeader = TCalcSheetHeaderRec();
    LoadedCalcSheetHeader = TCalcSheetHeaderRec();
    StoredCellTexts.clear();
    for (int c = 0; c < FieldCount; ++c) {
        CalcSheetHeader.ColumnKinds[c] = 0;
        CalcSheetHeader.DataKinds[c] = 255;
        CalcSheetHeader.ColumnRowCounts[c] = 0;
        CalcSheetHeader.RedRows[c] = 0;
        CalcSheetHeader.GreenRows[c] = 0;
    }

    Evaluation().WorkText.clear();
    // Clearing an edit can signal a text change at once, so the guard goes up before the first
    // clear and comes down after the table is empty.
    ChangeGuard = 1;
    if (ListFormShown == 1)
        CloseSheetListWindow();
    AccessDBPanel->hide();
    TotMessagePanel->show();
    FileIDEdit->clear();
    CalDataNEdit->clear();
    NoteEdit->clear();
    // The operator's name (UserNameEdit) stays for the next sheet.

    TableControlBtn->show();
    NextBtn->show();
    PriorBtn->show();
    FitCurvePanel->hide();
    FratioGrid->setEnabled(true);
    FratioGrid->hide();
    Example1Panel->show();

    FitHeader = TFitCurveHeaderRec();
    LoadedFitHeader = TFitCurveHeaderRec();

    for (int f = 6; f <= 11; ++f)
        LetterButtons[f]->show();

    // Every row below the headings, down to the last one in use: old data
    // after a gap of empty rows would otherwise be saved with the next work.
    {
        // The inner braces end the batch before ChangeGuard drops to 0, so its destructor still
        // runs under the guard.
        GridModel& grid = Grid();
        GridModel::ColumnBatch batch(grid);
        int last = 0;
        // The longest column decides: if one ends at row 5 and another at row 40, rows 1 to 40 are
        // cleared in all columns. With last at 0 the loop below does nothing.
        for (int c = 0; c < GridModel::ColumnCount; ++c)
            last = std::max(last, grid.lastNonEmptyRow(c, 1));
        for (int row = 1; row <= last; ++row)
            for (int c = 0; c < GridModel::ColumnCount; ++c)
                grid.clearCell(c, row);
    }
    ChangeGuard = 0;

    StackFieldPanels();
    for (int f = 0; f < FieldCount; ++f) {
        ResultPanels[f]->show();
        EmptyField(f);
    }
    for (QLabel* l : FormulaLabels) {
        l->clear();
        l->hide();
    }
    FieldValues.fill(0.0);
    for (auto& t : FormulaTexts)
        t.clear();
    Evaluation().WorkText.clear();

    ChangeGuard = 1;
    FormulaAEdit->clear();
    ChangeGuard = 0;

    HideGuides();
    for (Panel* p : ResultPanels)
        p->show();
    TableControlBtn->show();

    CalcMode = 0;
    TwoTermLoan = 0;
    CurrentField = 0;

    Panel* a = FieldPanels[0];
    // Applies when the formula edit sits in another field's panel. Panel 0 is resized first
    // because the button, the edit and CalculatorPanel all take their measures from its new
    // height.
    if (FormulaAEdit->parentWidget() != a) {
        a->resize(a->width(), FormulaAEdit->height() + 28);
        LetterButtons[0]->resize(LetterButtons[0]->width(), a->height());
        Reparent(FormulaAEdit, a);
        // With a button 30 wide and a panel 300 wide, the edit starts at x 33 and is 267 wide,
        // ending at the panel's right edge.
        FormulaAEdit->setGeometry(LetterButtons[0]->width() + 3, a->height() - FormulaAEdit->height() - 2,
                                  a->width() - LetterButtons[0]->width() - 3, FormulaAEdit->height());
        CalculatorPanel->resize(CalculatorPanel->width(), a->height());
    }

    const QRect screenRect = ScreenRect();
    // Entry 0 is the window height and entry 1 the left panel's width. While entry 0 is 0 the
    // window keeps its present geometry.
    if (CalcLayoutSize[0] > 0) {
        LeftControlPanel->resize(CalcLayoutSize[1], LeftControlPanel->height());
        setGeometry((screenRect.width() - CalcFormWidth) / 2, (screenRect.height() - CalcLayoutSize[0]) / 2,
                    CalcFormWidth, CalcLayoutSize[0]);
    }

    CurrentField = 0;
    LastFieldIndex = 0;
    SetFontColor(ResultLabels[0], colors::Red);
    FormulaAEdit->setReadOnly(false);
    // Read last, so that it records the height after any setGeometry above.
    CalcFormHeight = height();
}
