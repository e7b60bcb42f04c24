// Reset (the calculator and the demonstrations) and Clear (the special
// modules): each saves the working sheet and empties the fields and the table
// for new work, keeping the mode. The radio buttons switch between normal use
// and the seven demonstrations.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <memory>
#include <vector>
#include <QTableView>

#include "app/MainForm.h"
#include "platform/Chart.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"

using namespace numexa;

// Clears work only after it has been saved. A save that fails sets SaveHeldWork, and the handlers
// test it before they touch fields or mode, so the user's work stays on screen. ResetBtnClick
// returns to mode 0, ClearBtnClick empties the module in use and keeps its mode, and the radio
// handler resets the workspace before it switches to a demonstration. CurrentField is set to 0
// before ArrangeFieldPanels, which reads it, and PlaceFieldA then gives field A's panel its final
// height.
void TMainForm::PlaceFieldA()
{
    Panel* a = FieldPanels[0];
    a->resize(a->width(), FormulaAEdit->height() + 28);
    LetterButtons[0]->resize(LetterButtons[0]->width(), a->height());
    Reparent(FormulaAEdit, a);
    FormulaAEdit->setGeometry(LetterButtons[0]->width() + 3, a->height() - FormulaAEdit->height() - 2,
                              a->width() - LetterButtons[0]->width() - 3, FormulaAEdit->height());
    CalculatorPanel->resize(CalculatorPanel->width(), a->height());
}

void TMainForm::ResetBtnClick()
{
    // The column labels and the table button's caption are reset by
    // ResetWorkspace once the sheet is saved; a failed save keeps them.
    SaveHeldWork = false;
    ColManagePanel->hide();
    HoverClock = RunClockMs();
    FreeOtherWindows();
    ColManagePanel->hide();
    MatrixPanel->hide();
    MatrixBtn->show();

    ResetWorkspace();
    // Only side panels and other windows have been closed so far; the mode, the radio buttons and
    // the current field are still as they were.
    if (SaveHeldWork)
        return;

    NormalUseRadio->setChecked(true);
    CloseSheetDataPanel(true);
    if (!MessControlPanel->isHidden()) {
        MessControlPanelClick();
        ProcessPendingMessages();
    }
    // ArrangeFieldPanels puts the editor into the panel of CurrentField, so the index goes back to
    // field A first.
    CurrentField = 0;
    LastFieldIndex = 0;
    ArrangeFieldPanels(15, 0);
    PlaceFieldA();
    FormulaAEdit->setFocus();
    // The mode changes only now, after the save, so that a held save leaves it as it was.
    CalcMode = 0;
    CalcSheetHeader.SavedMode = 0;
    ShowGuide(0);
    resize(LeftControlPanel->width() + 18, height());
}

// Each module has its own branch, which saves first and gives up if the save fails. In the
// calculator and demonstration modes, 0 to 7, no branch applies, and only the table position and
// the column panel change.
void TMainForm::ClearBtnClick()
{
    if (TableGrid->model()) {
        // Without a current cell the column is -1, which becomes 0; otherwise the column is kept
        // and only the row moves to 2.
        const int col = std::max(TableGrid->currentIndex().column(), 0);
        TableGrid->setCurrentIndex(TableGrid->model()->index(2, col));
        TableGrid->scrollToTop();
    }
    ProcessPendingMessages();
    ColManagePanel->hide();
    SaveHeldWork = false;

    // Mode 10 holds two modules, so SubMode decides: 1 is handled here, 0 further down together
    // with mode 9.
    if (CalcMode == 10 && SubMode == 1) {
        SaveSpectrumSheet(); // tells a failure through ReportSaveResult
        if (SaveHeldWork)
            return;
        ClearModuleResults();
        ClearPeakCurves(false);
        SpectrumPointCount = 0;
        PeakCount = 0;
        SpectrumHeader = TSpectrumHeaderRec();
        // Both headers go back to their defaults together, so nothing of the old spectrum is left
        // in either.
        LoadedSpectrumHeader = TSpectrumHeaderRec();
        FileIDEdit->clear();
        CalDataNEdit->clear();
        UserNameEdit->clear();
        NoteEdit->clear();
        if (ListFormShown == 1)
            CloseSheetListWindow();
        AccessDBPanel->hide();
        MessagePanel->show();
        return;
    }
    if (CalcMode == 8) {
        SaveOnLeave();
        if (SaveHeldWork)
            return;
        if (ApplicationMode == 1) {
            ListCalByFitCurveSheetsByEdits(FitHeader.SheetID.text());
            ReadCalByFitCurveSheet(std::string());
        } else {
            ListFitCurvesByEdits();
            ReadFitCurveSheet(std::string());
        }
        UserNameEdit->clear();
        CalDataNEdit->clear();
        NoteEdit->clear();
        // Fit and loan work get a new ID at once, while the spectrum, equation and integration
        // branches leave the box empty.
        FileIDEdit->setText(QString::fromLatin1(NewSheetID().c_str()));
        if (ListFormShown == 1)
            CloseSheetListWindow();
        AccessDBPanel->hide();
        TotMessagePanel->show();
        return;
    }
    if (CalcMode == 11) {
        // Reset saves the sheet; saving it here as well would store it twice
        // under two IDs.
        ResetBtnClick();
        if (SaveHeldWork)
            return;
        TwoTermLoan = 0;
        HideGuides();
        // The reset has just set the mode to 0 and shown guide 0, so the loan mode and its guide
        // are put back, and the controls the loan does not use are hidden again.
        CalcMode = 11;
        ShowGuide(11);
        TableControlBtn->hide();
        Example1Panel->hide();
        QLabel* e20 = LoanLabels[4];
        e20->setText(QStringLiteral("Gross interests"));
        e20->adjustSize();
        // The label ends one pixel left of the result panel. Its width must be settled by
        // adjustSize first: panel at 200, label 90 wide, x = 109.
        e20->move(ResultPanels[4]->x() - e20->width() - 1, e20->y());
        e20->show();
        LastFieldIndex = 0;
        CurrentField = 0;
        FileIDEdit->setText(QString::fromLatin1(NewSheetID().c_str()));
        return;
    }
    if (CalcMode == 9 || (CalcMode == 10 && SubMode == 0)) {
        // This save reports through its return value; on false nothing below runs and the sheet
        // stays as it is.
        if (!SaveSheetIfChanged())
            return;
        TotMessagePanel->show();
        MessagePanel->show();
        ShowGuide(CalcMode);
        if (CalcMode == 9) {
            ClearModuleResults();
            if (SubMode == 1) {
                ChangeGuard = 1;
                FormulaTexts[2].clear();
                ShowFieldFormula(2, std::string());
                ChangeGuard = 0;
            }
            if (SubMode == 0 && FunctionSelectCombo) {
                FunctionSelectCombo->setCurrentIndex(0);
                CalcSheetHeader.FunctionIndex = 0;
            }
        } else {
            // The chart's curve and limit marks go with the integral.
            for (int i = 0; i <= 10; ++i) {
                // The bound includes 10, so eleven series are emptied and switched off, and the
                // chart must hold that many.
                XYChart->series(i)->clear();
                XYChart->series(i)->setActive(false);
            }
            FormulaTexts[4].clear();
            ShowFieldFormula(4, std::string());
            FieldValues[2] = FieldValues[3] = 0;
            ResultLabels[2]->setText(QStringLiteral("?"));
            ResultLabels[3]->setText(QStringLiteral("?"));
            SetFontColor(ResultLabels[2], colors::Red);
        }
        if (ListFormShown == 1)
            CloseSheetListWindow();
        AccessDBPanel->hide();
        CurrentField = 0;
        const bool generalEquation = CalcMode == 9 && SubMode == 1;
        const bool integration = CalcMode == 10;
        if (generalEquation)
            SetFontColor(LetterButtons[2], colors::Red);
        // The last field to empty depends on the module: 4 (A to E) for the integral and 11 (A to
        // L) for the polynomial. The general equation goes two past LastFieldIndex, at most to 15,
        // so 3 gives 5 and 14 gives 15.
        const int last = integration ? 4 : (generalEquation ? std::min(LastFieldIndex + 2, 15) : 11);
        for (int i = 0; i <= last; ++i) {
            FormulaTexts[i].clear();
            for (int k = 0; k < LabelsPerField; ++k) {
                // The labels of all fields lie in one row, field after field; with five per field,
                // label 3 of field 2 is at 2 * 5 + 3 = 13.
                QLabel* l = FormulaLabels[i * LabelsPerField + k];
                l->clear();
                l->hide();
                SetFontColor(l, i == 0 ? colors::Green : colors::Black);
            }
            SetColor(FieldPanels[i], i == 0 ? colors::White : colors::BtnFace);
            // Only the polynomial marks its letters this way, and the same condition picks the
            // recolour argument of ArrangeFieldPanels below.
            if (!generalEquation && !integration)
                SetFontColor(LetterButtons[i], i == 0 ? colors::Red : colors::Black);
        }
        ArrangeFieldPanels(15, generalEquation || integration ? 0 : 1);
        // ArrangeFieldPanels has just left the guard at 0, so it is raised again before the editor
        // is emptied and focused.
        ChangeGuard = 1;
        FormulaAEdit->clear();
        FormulaAEdit->setReadOnly(false);
        FormulaAEdit->setFocus();
        ChangeGuard = 0;
        // The save above may have given the sheet a new ID; the new work has none yet.
        FileIDEdit->clear();
    }
}

// Reads the chosen use from the radio buttons themselves: ExampleRadios[2] means demonstration 3,
// and 0 means that none is checked.
void TMainForm::NormalUseRadioClick()
{
    FilterDataNEdit->clear();
    ColManagePanel->hide();
    FreeOtherWindows();
    MatrixPanel->hide();

    int demonstration = 0;
    for (int i = 0; i < 7; ++i)
        if (ExampleRadios[i]->isChecked())
            demonstration = i + 1;

    if (demonstration > 0) {
        ResetWorkspace();
        if (SaveHeldWork) {
            CheckModeRadio();
            return;
        }
        resize(LeftControlPanel->width() + 18, height());
        ProcessPendingMessages();
        CurrentField = 0;
        LastFieldIndex = 0;
        ArrangeFieldPanels(15, 0);
        PlaceFieldA();
        CalcSheetHeader.ShapeCount = 0;
        // Set only once the old sheet is dealt with, because CheckModeRadio reads CalcMode to find
        // the radio to go back to.
        CalcMode = demonstration;
        CalcSheetHeader.SavedMode = static_cast<std::uint8_t>(demonstration);
        ShowGuide(demonstration);
        FormulaAEdit->setFocus();
        return;
    }
    // Choosing normal use while already in mode 0 resets nothing, so the current work stays.
    if (NormalUseRadio->isChecked() && CalcMode != 0) {
        ResetBtnClick();
        if (SaveHeldWork) {
            CheckModeRadio();
            return;
        }
        CalcMode = 0;
        CalcSheetHeader.SavedMode = 0;
        ShowGuide(0);
        CalcSheetHeader.ShapeCount = 0;
    }
}

void TMainForm::CheckModeRadio()
{
    // The switch did not happen: the radio of the mode the work is in is
    // checked again, without running the switch once more.
    QRadioButton* radio = CalcMode >= 1 && CalcMode <= 7 ? ExampleRadios[CalcMode - 1] : NormalUseRadio;
    // The blockers last until the method returns and so cover setChecked below. All the radios are
    // blocked, since the one that loses its mark can signal as well. In mode 3 ExampleRadios[2] is
    // checked; a mode outside 1 to 7 checks NormalUseRadio.
    const QSignalBlocker normal(NormalUseRadio);
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QRadioButton* r : ExampleRadios)
        blockers.push_back(std::make_unique<QSignalBlocker>(r));
    radio->setChecked(true);
}

void TMainForm::DemostrationLabelClick()
{
    if (CalcMode != 0)
        return;
    // Checking a radio that is already checked changes nothing and sends no signal, so the handler
    // is called directly in that case.
    if (ExampleRadios[0]->isChecked())
        NormalUseRadioClick();
    else
        ExampleRadios[0]->setChecked(true); // runs the radio handler
}
