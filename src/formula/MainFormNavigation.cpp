// Moving between fields: Next and Prior carry the formula edit box from panel
// to panel, open new fields, and run each mode's stops and the bank loan's
// steps; a click on a field panel drives them; the left panel's edge can be
// dragged.

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include "app/MainForm.h"
#include "modules/Loan.h"
#include "platform/Latin1.h"
#include "formula/Expression.h"
#include "formula/FieldNavigation.h"
#include "formula/NumberText.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {



// A question mark counts as no result: the matrix input writes it into the label while a
// determinant is being worked out.
bool HasResult(const QLabel* label)
{
    const QString t = label->text();
    return !t.isEmpty() && t != QStringLiteral("?");
}

} // namespace

// Colours one field as current or not. An index out of range is ignored, so callers need not test
// it.
void TMainForm::SetFieldHighlight(int f, bool on)
{
    if (f < 0 || f >= FieldCount)
        return;
    const QColor panel = on ? colors::Window : colors::BtnFace;
    const QColor text = on ? colors::Green : colors::Black;
    SetColor(FieldPanels[f], panel);
    // This overwrites whatever colour the letter had, including the green that LetterButtonClick
    // tests before it solves.
    SetFontColor(LetterButtons[f], on ? colors::Red : colors::Black);
    // The labels of all fields lie in one array, with those of field f starting at f *
    // LabelsPerField.
    for (int i = 0; i < LabelsPerField; ++i)
        SetFontColor(FormulaLabels[f * LabelsPerField + i], text);
    // In mode 10 the result panel, its labels and the equal button keep their colours.
    if (CalcMode == 10)
        return;
    SetColor(ResultPanels[f], panel);
    SetFontColor(EqualButtons[f], on ? colors::Blue : colors::Black);
    SetFontColor(ResultLabels[f], text);
    SetFontColor(SubResultLabels[f], text);
}

// Shrinks the panel the edit box is about to leave. The box itself stays a child of it until
// MoveEditInto, so this call must come first; afterwards the parent test would fail and the old
// panel would stay tall.
void TMainForm::MoveEditOutOf(int f)
{
    if (f < 0 || f >= FieldCount || FormulaAEdit->parentWidget() != FieldPanels[f])
        return;
    Panel* p = FieldPanels[f];
    p->resize(p->width(), std::max(28, p->height() - FormulaAEdit->height()));
    LetterButtons[f]->resize(LetterButtons[f]->width(), p->height());
}

// Brings the edit box into the field's panel and makes room for it. When the box is already there
// it returns at once, as the height would otherwise be added twice.
void TMainForm::MoveEditInto(int f)
{
    if (f < 0 || f >= FieldCount || FormulaAEdit->parentWidget() == FieldPanels[f])
        return;
    Panel* p = FieldPanels[f];
    const int e = FormulaAEdit->height();
    // At least 28 pixels remain above the box. With a panel of 24 and a box of 30 this is max(54,
    // 58) = 58, and MoveEditOutOf later brings it back to 28, not 24.
    p->resize(p->width(), std::max(p->height() + e, e + 28));
    LetterButtons[f]->resize(LetterButtons[f]->width(), p->height());
    Reparent(FormulaAEdit, p);
    // The box sits at the bottom with 2 pixels below it: in a panel of 58 a box of 30 starts at y
    // 26.
    FormulaAEdit->setGeometry(LetterButtons[f]->width() + 3, p->height() - e - 2,
                              p->width() - LetterButtons[f]->width() - 3, e);
    FormulaAEdit->show();
    FormulaAEdit->raise();
}

void TMainForm::PutCaretAtEnd()
{
    FormulaAEdit->setFocus();
    FormulaAEdit->setCursorPosition(FormulaAEdit->text().size());
}

// Turns decimal points into commas in the shown results and in the table columns of kind 2. It
// needs a DecimalCommaCount of at least 5, and CommaConverted then keeps later calls from going
// through the table again.
void TMainForm::ConvertResultsToComma()
{
    if (DecimalCommaCount <= 4 || CommaConverted != 0)
        return;
    GridModel& grid = Grid();
    for (int f = 0; f <= LastFieldIndex && f < FieldCount; ++f) {
        QString t = ResultLabels[f]->text();
        // The first point alone is replaced, so 1.5 becomes 1,5.
        const int dot = t.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            t[dot] = QLatin1Char(',');
            ResultLabels[f]->setText(t);
        }
        if (CalcSheetHeader.ColumnKinds[f] != 2)
            continue;
        GridModel::ColumnBatch batch(grid);
        int run = 0;
        // A column has no stored end, so the scan gives up after 501 empty cells in a row. A
        // filled cell restarts the count, and data behind a gap of up to 500 cells is still
        // reached.
        for (int row = GridModel::FirstDataRow; row < grid.rowCount() && run <= 500; ++row) {
            std::string cell = grid.cell(f, row);
            if (cell.empty()) {
                ++run;
                continue;
            }
            run = 0;
            const auto p = cell.find('.');
            if (p != std::string::npos) {
                cell[p] = ',';
                grid.setCell(f, row, cell);
            }
        }
    }
    CommaConverted = 1;
    ProcessPendingMessages();
}

// Clears away what may lie over the fields before a move. Hiding the matrix panel drops its
// entries, since they are stored by its OK button.
void TMainForm::ClosePanelsOverFields(bool showMessagePanel)
{
    MatrixPanel->hide();
    if (!MessControlPanel->isHidden())
        MessControlPanelClick();
    if (ListFormShown == 1) {
        CloseSheetListWindow();
        ListFormShown = 0;
    }
    // Mode 10 keeps this panel open while moving between its fields.
    if (!AccessDBPanel->isHidden() && CalcMode != 10) {
        CloseSheetDataPanel(showMessagePanel);
        ShowGuide(CalcMode);
    }
}

void TMainForm::SelectGridColumnOfField(int c)
{
    // While CalAPanelClick steps through several fields, PanelNavigation holds this back, so the
    // table does not jump to each column on the way.
    if (CalcSheetHeader.ColumnKinds[c] >= 1 && TableGrid->currentIndex().column() != c && PanelNavigation == 0 &&
        TableGrid->model()) {
        // Without a current cell the row is -1, which the lower bound turns into row 0.
        TableGrid->setCurrentIndex(TableGrid->model()->index(std::max(TableGrid->currentIndex().row(), 0), c));
        ProcessPendingMessages();
    }
}

// Sets up the edit box and result panel for the field just entered. A column of kind 1 is
// read-only and hands the focus to the table; one of a higher kind stays editable without a result
// panel. For other fields the argument decides.
void TMainForm::EnterFieldByKind(int c, bool readOnlyOtherwise)
{
    const int kind = CalcSheetHeader.ColumnKinds[c];
    if ((CalcMode < 8 || (CalcMode == 8 && c < 3)) && kind >= 1) {
        if (kind == 1) {
            ClassifyColumns(-1);
            FormulaAEdit->setReadOnly(true);
            TableGrid->setFocus();
        } else {
            ResultPanels[c]->hide();
            FormulaAEdit->setReadOnly(false);
            if (FocusEditOnNext == 1)
                PutCaretAtEnd();
        }
        return;
    }
    ResultPanels[c]->show();
    FormulaAEdit->setReadOnly(readOnlyOtherwise);
    if (FocusEditOnNext == 1)
        PutCaretAtEnd();
    TableControlBtn->show();
}

// Runs after EnterFieldByKind and can take editing away from what that allowed, but does not grant
// it.
void TMainForm::ApplyFieldReadOnlyRules(int c)
{
    if (CalcMode >= 0 && CalcMode <= 7) {
        const int dataKind = CalcSheetHeader.DataKinds[c];
        if (dataKind == 2 || (dataKind >= 12 && dataKind <= 22) || CalcSheetHeader.ColumnKinds[c] == 1)
            FormulaAEdit->setReadOnly(true);
    } else if (CalcMode == 8) {
        if (c < 4)
            ResultPanels[c]->hide();
        // Setting the text runs the change handler, so ChangeGuard is raised around changes made
        // by the program itself and must be lowered again on each path.
        ChangeGuard = 1;
        FormulaAEdit->clear();
        ChangeGuard = 0;
        FormulaAEdit->setReadOnly(true);
        TableGrid->setFocus();
    }
}

// Common end of Next and Prior. Above mode 7 there are no column statistics to refresh, so it just
// hides their panel.
void TMainForm::FinishFieldMove(int c)
{
    if (CalcMode > 7) {
        ColManagePanel->hide();
        return;
    }
    CloseChartWindow();
    ProcessPendingMessages();
    if (CalcSheetHeader.ColumnKinds[c] >= 1) {
        ChangeGuard = 1;
        UpdateColumnStatistics(c);
        ChangeGuard = 0;
    } else {
        ColManagePanel->hide();
    }
    ShowTableControlFor(c);
}

// Works in three stages: PlanNext decides from a copy of the state, the panels over the fields are
// closed, and then the plan is carried out by branch. LoanStep can call it again from within.
void TMainForm::NextBtnClick()
{
    ClassifyColumns(CurrentField);
    ConvertResultsToComma();

    NavigationState state;
    state.calcMode = CalcMode;
    state.subMode = SubMode;
    state.currentField = CurrentField;
    state.lastFieldIndex = LastFieldIndex;
    state.twoTermLoan = TwoTermLoan != 0;
    // The range test comes first in the chain, so the label is not looked up for an invalid index.
    state.currentHasResult = CurrentField >= 0 && CurrentField < FieldCount && HasResult(ResultLabels[CurrentField]);
    state.currentColumnKind = CalcSheetHeader.ColumnKinds[std::clamp(CurrentField, 0, FieldCount - 1)];
    const NextPlan plan = PlanNext(state);
    // Field 15 is the last that can be reached, and field 8 for the loan, which is also the last
    // case of LoanStep.
    if (CurrentField >= 15 || (CalcMode == 11 && CurrentField >= 8))
        return;

    ClosePanelsOverFields(false);

    // The text is taken before the move, as the same box is then refilled for the next field.
    const std::string editText = ToLatin1(FormulaAEdit->text());
    if (plan.branch == NextBranch::Equations || plan.branch == NextBranch::Integration) {
        if (plan.move) {
            SetFieldHighlight(CurrentField, false);
            if (plan.storeEditText)
                FormulaTexts[CurrentField] = editText;
            MoveEditOutOf(CurrentField);
            CurrentField = plan.newField;
            SetFieldHighlight(CurrentField, true);
            MoveEditInto(CurrentField);
            SetAlign(FieldPanels[CurrentField], Align::Top);
            ProcessPendingMessages();
            FormulaAEdit->setReadOnly(false);
            ChangeGuard = 1;
            FormulaAEdit->setText(FromLatin1(FormulaTexts[CurrentField]));
            ChangeGuard = 0;
            PutCaretAtEnd();
        }
        // The equations may change their last field even when the caret stays where it is; the
        // integration leaves the index alone.
        if (plan.branch == NextBranch::Equations)
            LastFieldIndex = plan.lastFieldIndex;
        return;
    }
    // Here a stop comes after the panels were closed, whereas PriorBtnClick stops before touching
    // them.
    if (plan.branch == NextBranch::Stop)
        return;

    const int f = CurrentField;
    if (plan.move) {
        SetFieldHighlight(f, false);
        FormulaTexts[f] = editText;
        MoveEditOutOf(f);
        CurrentField = plan.newField;
        const int c = CurrentField;
        SelectGridColumnOfField(c);
        LastFieldIndex = plan.lastFieldIndex;
        // Clears what fields past the last open one still hold. With a last index of 2, the values
        // 3 to 49 and the texts 3 to 19 are emptied, so a field opened later starts without old
        // contents.
        for (int i = LastFieldIndex + 1; i < 50; ++i)
            FieldValues[i] = 0;
        for (int i = LastFieldIndex + 1; i < 20; ++i)
            FormulaTexts[i].clear();
        MoveEditInto(c);
        SetFieldHighlight(c, true);

        ChangeGuard = 1;
        if (plan.opensNewField) {
            SubResultLabels[c]->clear();
            SubResultLabels[c]->hide();
            CalculatorPanel->resize(CalculatorPanel->width(), CalculatorPanel->height() + FieldRowHeight);
            const QRect screenRect = ScreenRect();
            // Nor past the screen's available height, frame included.
            const int room = AvailableScreenRectOf(this).height() - (frameGeometry().height() - height());
            // The smallest of three limits wins: a wanted height of 724, a screen of 768 less 20
            // and a room of 690 give 690.
            const int h = std::min({height() + FieldRowHeight, screenRect.height() - 20, room});
            FieldPanels[c]->show();
            SetAlign(FieldPanels[c], Align::Top);
            // The panel takes the calculator's width only now that it shows:
            // the edit box follows it.
            FormulaAEdit->resize(FieldPanels[c]->width() - LetterButtons[c]->width() - 3, FormulaAEdit->height());
            // Centres the window vertically: a height of 690 on a screen of 768 puts the top at
            // 39. The top never goes above 1.
            setGeometry(x(), std::max(1, (screenRect.height() - h) / 2), width(), h);
            // The loan's guide stays whole where the screen stops the window growing.
            if (CalcMode == 11)
                RefitGuide();
            FormulaAEdit->clear();
            FormulaTexts[c].clear();
        } else {
            FormulaAEdit->setText(FromLatin1(FormulaTexts[c]));
        }
        ChangeGuard = 0;
        Evaluation().TempCount = 0;

        EnterFieldByKind(c, false);
    } else if (FocusEditOnNext == 1) {
        FormulaAEdit->setFocus();
    }

    // Every mode of this branch, moved or not.
    const int c = CurrentField;
    // The loan step also runs when the field did not change, so pressing Next again repeats the
    // calculation. The button hidden here may just have been shown by EnterFieldByKind.
    if (CalcMode == 11) {
        TableControlBtn->hide();
        LoanStep();
    } else {
        ApplyFieldReadOnlyRules(c);
    }
    FinishFieldMove(c);
}

// Does what the loan needs at the field just reached. Fields 0 to 2 are inputs for both kinds of
// loan; one term ends with the results at 3 and 4, while two terms add the inputs 5 and 6 and
// finish at 7 and 8.
void TMainForm::LoanStep()
{
    const LoanInputs in = CurrentLoanInputs();
    const bool twoTerms = TwoTermLoan != 0;
    // A guarded change is marked as the program's own; an unguarded one leaves ChangeGuard as it
    // is.
    auto setEdit = [this](const QString& text, bool guarded) {
        if (guarded)
            ChangeGuard = 1;
        FormulaAEdit->setText(text);
        if (guarded)
            ChangeGuard = 0;
    };
    auto showMoney = [this](int field) { ShowLoanMoney(field, &colors::Green); };

    switch (CurrentField) {
    case 0:
    case 1:
    case 2:
        FormulaAEdit->setReadOnly(false);
        break;
    case 3:
        // Inputs that fail the test end the step without a result or message; field 8 is the one
        // case that reports them.
        if (!LoanInputsValid(in))
            break;
        setEdit(QString::fromLatin1(LoanEditCaption(3)), true);
        FormulaAEdit->setReadOnly(true);
        LoanSingleTerm(0);
        showMoney(3);
        SubResultLabels[3]->hide();
        ShowLoanDebitCaption();
        TwiDebitBtn->move(SaveReadControlPanel->x() - TwiDebitBtn->width() - PlusBtn->width(), TwiDebitBtn->y());
        TwiDebitBtn->show();
        // With one term nothing is left to enter, so Next is pressed from here and LoanStep runs
        // again inside this call. With two terms the user moves on.
        if (!twoTerms)
            NextBtnClick();
        break;
    case 4:
        if (!twoTerms) {
            if (!LoanInputsValid(in))
                break;
            // Emptying the box first makes the next line a real change even if the caption was
            // already there, since QLineEdit signals a change just when the text differs.
            setEdit(QString(), true);
            setEdit(QStringLiteral("BD-A"), false);
            FormulaAEdit->setReadOnly(true);
            {
                const QRect screenRect = ScreenRect();
                // The window becomes half as wide again as the left panel and is centred: a panel
                // of 400 gives 600, at x 340 on a screen of 1280.
                const int w = LeftControlPanel->width() * 3 / 2;
                setGeometry((screenRect.width() - w) / 2, y(), w, height());
            }
            LoanSingleTerm(1);
            for (int col : {1, 3, 4, 5, 6})
                FitColumnWidth(col, -1, 0);
            ShowTableColumnsUpTo(6);
        } else if (TwoTermInputsValid(in)) {
            setEdit(QStringLiteral("AC/12"), false);
            FormulaTexts[4] = "AC/12";
            FormulaAEdit->setReadOnly(true);
            EvaluateField(4);
            showMoney(4);
        }
        break;
    case 5:
    case 6:
        if (twoTerms)
            FormulaAEdit->setReadOnly(false);
        break;
    case 7:
        // The first stage for two terms; it goes straight on to field 8 for the second.
        if (twoTerms && TwoTermInputsValid(in)) {
            setEdit(QString::fromLatin1(LoanEditCaption(7)), true);
            FormulaAEdit->setReadOnly(true);
            LoanTwoTerms(0);
            NextBtnClick();
        }
        break;
    case 8:
        if (TwoTermInputsValid(in)) {
            setEdit(QString::fromLatin1(LoanEditCaption(8)), true);
            FormulaAEdit->setReadOnly(true);
            // The first six columns are squeezed to 2 pixels, which leaves the room to columns 6
            // to 10, filled for the second stage.
            for (int col = 0; col <= 5; ++col)
                if (TableGrid->model())
                    TableGrid->setColumnWidth(col, 2);
            LoanTwoTerms(1);
            for (int col = 6; col <= 10; ++col)
                FitColumnWidth(col, -1, 0);
            ShowTableColumnsUpTo(10);
        } else {
            ShowMessageCode(22);
        }
        break;
    default:
        break;
    }
}

// Steps back one field. It does not lower LastFieldIndex, so the fields behind stay open and keep
// their formulas.
void TMainForm::PriorBtnClick()
{
    NavigationState state;
    state.calcMode = CalcMode;
    state.subMode = SubMode;
    state.currentField = CurrentField;
    state.lastFieldIndex = LastFieldIndex;
    const PriorPlan plan = PlanPrior(state);
    if (plan.branch == PriorBranch::Stop)
        return;

    ClosePanelsOverFields(true);

    const std::string editText = ToLatin1(FormulaAEdit->text());
    if (plan.branch != PriorBranch::Fields) {
        SetFieldHighlight(CurrentField, false);
        if (plan.storeEditText)
            FormulaTexts[CurrentField] = editText;
        MoveEditOutOf(CurrentField);
        CurrentField = plan.newField;
        SetFieldHighlight(CurrentField, true);
        MoveEditInto(CurrentField);
        ChangeGuard = 1;
        // A field that is not editable shows an empty box, while its text stays in FormulaTexts.
        if (plan.editable) {
            FormulaAEdit->setText(FromLatin1(FormulaTexts[CurrentField]));
            FormulaAEdit->setReadOnly(false);
            ChangeGuard = 0;
            PutCaretAtEnd();
        } else {
            FormulaAEdit->clear();
            FormulaAEdit->setReadOnly(true);
            ChangeGuard = 0;
        }
        return;
    }

    // Must come before the box is refilled below, or the text of the field being left would be
    // lost.
    FormulaTexts[CurrentField] = editText;
    SetFieldHighlight(CurrentField, false);
    MoveEditOutOf(CurrentField);
    CurrentField = plan.newField;
    const int c = CurrentField;
    SelectGridColumnOfField(c);
    SetFieldHighlight(c, true);
    MoveEditInto(c);
    Evaluation().TempCount = 0;
    ChangeGuard = 1;
    FormulaAEdit->setText(FromLatin1(FormulaTexts[c]));
    ChangeGuard = 0;

    const int kind = CalcSheetHeader.ColumnKinds[c];
    // The second argument matters just for fields that are not handled as columns.
    EnterFieldByKind(c, CalcSheetHeader.DataKinds[c] == 2 || kind == 1);

    if (CalcMode == 11) {
        TableControlBtn->hide();
        // Going back does not run LoanStep, so the input fields, 0 to 2 and 5 to 6, are unlocked
        // here and the result fields locked.
        FormulaAEdit->setReadOnly(!(c == 0 || c == 1 || c == 2 || c == 5 || c == 6));
    } else {
        ApplyFieldReadOnlyRules(c);
    }
    FinishFieldMove(c);
}

// A click on a panel or on one of its formula labels selects that field by pressing Next or Prior
// as often as needed, so that each field passed is stored and entered in the usual way.
void TMainForm::CalAPanelClick(QObject* sender)
{
    if (CalcMode > 7)
        return;
    int target = -1;
    for (int f = 0; f < FieldCount && target < 0; ++f)
        if (sender == FieldPanels[f])
            target = f;
    for (int f = 0; f < FieldCount && target < 0; ++f)
        for (int i = 0; i < LabelsPerField; ++i)
            if (sender == FormulaLabels[f * LabelsPerField + i]) {
                target = f;
                break;
            }
    if (target < 0)
        return;
    // Both flags hold during the steps: the edit box does not take the focus and the table does
    // not follow. They are put back before the caret and the table cell are set for the target.
    FocusEditOnNext = 0;
    PanelNavigation = 1;
    if (target != CurrentField) {
        CloseChartWindow();
        ProcessPendingMessages();
        // Counted before the loop, because CurrentField changes with the steps: from field 1 to 4
        // makes three presses.
        const int steps = std::abs(target - CurrentField);
        const bool forward = target > CurrentField;
        for (int i = 0; i < steps; ++i) {
            if (forward)
                NextBtnClick();
            else
                PriorBtnClick();
        }
    }
    PanelNavigation = 0;
    FocusEditOnNext = 1;
    const int kind = CalcSheetHeader.ColumnKinds[target];
    // A column of kind 1 gets its table cell selected but no caret, as its box is read-only.
    if (kind >= 1 && TableGrid->model()) {
        TableGrid->setCurrentIndex(TableGrid->model()->index(1, target));
        if (kind == 2)
            PutCaretAtEnd();
    } else if (kind == 0) {
        ChangeGuard = 1;
        PutCaretAtEnd();
        ChangeGuard = 0;
    }
}

// Dragging takes several calls, with SplitterDrag carrying the state between them; a startPosition
// of -1 means that no drag is under way.
void TMainForm::LeftControlPanelMouseMove(int x, bool leftButton, int screenX)
{
    if (CalcMode > 8 || CalcMode < 0)
        return;
    const int border = LeftControlPanel->frameWidth();
    const int w = LeftControlPanel->width();
    // The grip is a narrow strip at the right edge: with a width of 300 and a border of 1 it
    // covers x 298 and 299.
    const bool inZone = x > w - border - 2 && x < w + border - 1;
    // Leaving the strip ends a running drag, even with the button still down.
    if (!inZone) {
        SplitterDrag.startPosition = -1;
        SplitterDrag.moveCount = 0;
        SplitterDrag.previousPosition = -1;
        SetAlign(TotMessagePanel, Align::Client);
        LeftControlPanel->setCursor(Qt::ArrowCursor);
        return;
    }
    LeftControlPanel->setCursor(Qt::SplitHCursor);
    if (!leftButton) {
        if (x >= w - 2)
            SplitterDrag.startPosition = -1;
        SplitterDrag.moveCount = 0;
        SplitterDrag.previousPosition = -1;
        return;
    }
    // The first move with the button down just records where the drag starts; the width changes
    // from the next one on.
    if (SplitterDrag.startPosition < 0) {
        SplitterDrag.startPosition = screenX;
        SplitterDrag.previousPosition = screenX;
        SplitterDrag.startWidth = w;
        SplitterDrag.moveCount = 0;
        return;
    }
    ++SplitterDrag.moveCount;
    // The first five moves all resize, then every second one does: 6 is skipped, 7 counts. This
    // halves the costly realignment during a long drag.
    if (SplitterDrag.moveCount <= 5 || SplitterDrag.moveCount % 2 == 1) {
        const int step = screenX > SplitterDrag.previousPosition ? 1 : -1;
        // The width is the starting width plus the distance moved, and one pixel more in the
        // direction of movement. Starting at 500 with width 300, a move from 505 to 510 gives 311;
        // 40 is the minimum.
        LeftControlPanel->resize(std::max(40, screenX + SplitterDrag.startWidth - SplitterDrag.startPosition + step),
                                 LeftControlPanel->height());
        SplitterDrag.previousPosition = screenX;
        RealignChildren(this);
    }
}

// Forgets the drag, so the next press records a new starting point and width.
void TMainForm::LeftControlPanelMouseUp()
{
    SplitterDrag.startPosition = -1;
    SplitterDrag.moveCount = 0;
    SplitterDrag.previousPosition = -1;
    LeftControlPanel->setCursor(Qt::ArrowCursor);
}
