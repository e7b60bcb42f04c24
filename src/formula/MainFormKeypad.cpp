// The on-screen keypad: each button inserts its text at the caret of the
// formula edit box (which runs the box's change handler) or moves the caret,
// and the layout of the keypad and the editing panel.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "app/MainForm.h"
#include "platform/Latin1.h"
#include "formula/KeypadRules.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"

using namespace numexa;


namespace {

// The caret as the keypad sees it: with a selection, its start.
CaretText EditState(const QLineEdit* edit)
{
    // QLineEdit reports a selection start of -1 when nothing is selected, hence the test. The
    // rules receive just the text and this one position, so they cannot tell that anything was
    // selected.
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    return CaretText{ToLatin1(edit->text()), caret};
}

// Shared last step of the keys that change the text. QLineEdit puts its cursor at the end when the
// text is set, so the caret has to be placed after that; the change handler therefore runs before
// the caret reaches its final position.
void Apply(QLineEdit* edit, const CaretText& state)
{
    edit->setText(FromLatin1(state.text)); // runs the change handler
    edit->setFocus();
    edit->setCursorPosition(state.caret);
}

} // namespace

// Inserts without asking the token rules. The read-only test is needed because QLineEdit's
// read-only state stops typing but not setText.
void TMainForm::InsertAtCaret(const std::string& s)
{
    if (FormulaAEdit->isReadOnly())
        return;
    // The namespace must be written out: the bare name would find this member function and not the
    // free function that works out the new text.
    Apply(FormulaAEdit, numexa::InsertAtCaret(EditState(FormulaAEdit), s));
}

// Like InsertAtCaret, but the rule may refuse by returning no result. The text then stays as it is
// and the change handler does not run, yet the box gets the focus back from the clicked button.
void TMainForm::InsertTokenAtCaret(const std::string& s)
{
    if (FormulaAEdit->isReadOnly())
        return;
    const auto result = numexa::InsertTokenAtCaret(EditState(FormulaAEdit), s);
    if (result)
        Apply(FormulaAEdit, *result);
    else
        FormulaAEdit->setFocus();
}

// Sends a clicked button to its action. A button named in no branch has its caption inserted as a
// token, so a key that must not write its caption needs a branch of its own, even an empty one as
// for BackBtn.
void TMainForm::KeypadButtonClick(QPushButton* b)
{
    // Buttons that insert their caption as it stands.
    for (QPushButton* digit : DigitButtons)
        if (b == digit) {
            InsertAtCaret(ToLatin1(b->text()));
            return;
        }
    if (b == ComaBtn) {
        InsertAtCaret(",");
    } else if (b == ExpBtn) {
        InsertAtCaret("e");
    } else if (b == PiBtn) {
        InsertAtCaret("pi");
    } else if (b == DecimalBtn) {
        DecimalBtnClick();
    } else if (b == PowerBtn) {
        PowerBtnClick();
    } else if (b == RootBtn) {
        RootBtnClick();
    } else if (b == CursorLeftBtn) {
        CursorLeftBtnClick();
    } else if (b == CursorRightBtn) {
        CursorRightBtnClick();
    } else if (b == DegreeBtn || b == PercentBtn) {
        if (FormulaAEdit->isReadOnly())
            return;
        // The text is handled as Latin-1 here, where the degree sign is the single byte B0. A
        // refused insertion leaves the text alone and just returns the focus.
        const auto result = InsertAfterDigit(EditState(FormulaAEdit), b == DegreeBtn ? "\xB0" : "%");
        if (result)
            Apply(FormulaAEdit, *result);
        else
            FormulaAEdit->setFocus();
    } else if (b == LoadFitCBtn) {
        LoadFitCBtnClick();
    } else if (b == BackBtn || b == MatrixBtn || b == ConstantTimeBtn) {
        // The back key, the matrix input and the date-time input come with
        // their own steps.
    } else {
        // Functions, operators and brackets.
        InsertTokenAtCaret(ToLatin1(b->text()));
    }
}

// Above mode 7 the letter buttons start a calculation in two cases and otherwise do nothing; in
// the lower modes they type their letter into the formula.
void TMainForm::LetterButtonClick(int field)
{
    if (CalcMode > 7) {
        if (field == 2 && CalcMode == 9 && SubMode == 1) {
            // The old results go first, then the inputs are disabled and pending messages
            // processed, so that the locked state can show before the solving occupies the
            // program.
            ClearModuleResults();
            dbGrid->setEnabled(false);
            FormulaAEdit->setEnabled(false);
            AccessDBPanel->setEnabled(false);
            ProcessPendingMessages();
            // The colour of the third letter button serves as the condition for solving. Without
            // green the solving is skipped, but the controls are enabled again and a new sheet ID
            // is set all the same.
            if (FontColorOf(LetterButtons[2]) == colors::Green)
                SolveGeneralEquation();
            AccessDBPanel->setEnabled(true);
            dbGrid->setEnabled(true);
            FormulaAEdit->setEnabled(true);
            FormulaAEdit->setFocus();
            FileIDEdit->setText(FromLatin1(NewSheetID()));
        } else if (field == 4 && CalcMode == 10 && SubMode == 0) {
            // The box is locked while the integral is worked out; the text that comes back becomes
            // the formula of field 4.
            FormulaAEdit->setEnabled(false);
            ProcessPendingMessages();
            FormulaTexts[4] = IntegrateFunction();
            ShowFieldFormula(4, FormulaTexts[4]);
            FormulaAEdit->setEnabled(true);
            FormulaAEdit->setFocus();
        }
        return;
    }
    // The letter follows from the field index: 0 gives A, 2 gives C. On a read-only box the
    // insertion does nothing, but the focus still moves there.
    if (LetterButtonInserts(field, CurrentField, CalcMode))
        InsertAtCaret(std::string(1, char('A' + field)));
    FormulaAEdit->setFocus();
}

void TMainForm::DecimalBtnClick()
{
    if (FormulaAEdit->isReadOnly())
        return;
    // The rule may take the point out again. Both states are then applied in turn, so the change
    // handler first sees the text with the point and afterwards the final text.
    const DecimalPointResult r = InsertDecimalPoint(EditState(FormulaAEdit));
    Apply(FormulaAEdit, r.inserted);
    if (r.takenOut)
        Apply(FormulaAEdit, r.final);
}

void TMainForm::PowerBtnClick()
{
    if (FormulaAEdit->isReadOnly())
        return;
    // A refused key press changes nothing in the text; the focus goes to the box in either case.
    const auto result = PowerKey(EditState(FormulaAEdit));
    if (result)
        Apply(FormulaAEdit, *result);
    FormulaAEdit->setFocus();
}

void TMainForm::RootBtnClick()
{
    if (FormulaAEdit->isReadOnly())
        return;
    const auto result = RootKey(EditState(FormulaAEdit));
    if (result)
        Apply(FormulaAEdit, *result);
    FormulaAEdit->setFocus();
}

void TMainForm::CursorLeftBtnClick()
{
    // The position is read before the focus moves, so that nothing done on entering the box can
    // shift the starting point. No read-only test is needed, since the text does not change.
    const int caret = FormulaAEdit->cursorPosition();
    FormulaAEdit->setFocus();
    if (caret > 0)
        FormulaAEdit->setCursorPosition(caret - 1);
}

void TMainForm::CursorRightBtnClick()
{
    // The caret may stand behind the last character: a text of 3 characters has the positions 0 to
    // 3, and from 3 the key moves no further.
    const int caret = FormulaAEdit->cursorPosition();
    FormulaAEdit->setFocus();
    if (caret < FormulaAEdit->text().size())
        FormulaAEdit->setCursorPosition(caret + 1);
}

void TMainForm::FontBtnClick()
{
    // The caption names the style the next click switches to and is also the state itself: at
    // "Bold" the labels turn bold and the caption becomes "Standard".
    const bool bold = FontBtn->text() == QStringLiteral("Bold");
    FontBtn->setText(bold ? QStringLiteral("Standard") : QStringLiteral("Bold"));
    for (QLabel* l : FormulaLabels)
        SetFontBold(l, bold);
    for (int f = 0; f <= LastFieldIndex && f < FieldCount; ++f) {
        // The current field is read from the edit box, because its entry in FormulaTexts may lag
        // behind until Next or Prior stores the text on leaving.
        ShowFieldFormula(f, f == CurrentField ? ToLatin1(FormulaAEdit->text()) : FormulaTexts[f]);
        ProcessPendingMessages();
    }
    if (!FormulaAEdit->isHidden()) {
        FormulaAEdit->setFocus();
        FormulaAEdit->setCursorPosition(FormulaAEdit->text().size());
    }
}

void TMainForm::ArrangeKeypad()
{
    // The size of FmodBtn is the unit of the whole layout, so resizing that one button rescales
    // the keypad.
    const int w = FmodBtn->width();
    const int h = FmodBtn->height();
    SetAlign(SymbolPanel, Align::None);
    struct Place {
        QPushButton* button;
        int row;
        int column;
    };
    const Place places[] = {
        {LogBtn, 0, 0},     {LnBtn, 0, 1},      {ExpBtn, 0, 2},     {PiBtn, 0, 3},       {BegPowBtn, 0, 4},
        {EndPowBtn, 0, 5},  {BackBtn, 0, 6},    {DigitButtons[7], 0, 8}, {DigitButtons[8], 0, 9},
        {DigitButtons[9], 0, 10}, {PlusBtn, 0, 11},
        {SinBtn, 1, 0},     {CosBtn, 1, 1},     {TanBtn, 1, 2},     {DegreeBtn, 1, 3},   {PowerBtn, 1, 4},
        {LeftP0Btn, 1, 6},  {RightP0Btn, 1, 7}, {DigitButtons[4], 1, 8}, {DigitButtons[5], 1, 9},
        {DigitButtons[6], 1, 10}, {MinusBtn, 1, 11},
        {AsinBtn, 2, 0},    {AcosBtn, 2, 1},    {AtanBtn, 2, 2},    {FmodBtn, 2, 3},     {RootBtn, 2, 4},
        {LeftP1Btn, 2, 6},  {RightP1Btn, 2, 7}, {DigitButtons[1], 2, 8}, {DigitButtons[2], 2, 9},
        {DigitButtons[3], 2, 10}, {MultiBtn, 2, 11},
        {SinhBtn, 3, 0},    {CoshBtn, 3, 1},    {TanhBtn, 3, 2},    {FabsBtn, 3, 3},     {MatrixBtn, 3, 4},
        {LoadFitCBtn, 3, 5}, {ConstantTimeBtn, 3, 6}, {PercentBtn, 3, 7}, {DigitButtons[0], 3, 8},
        {DecimalBtn, 3, 9}, {ComaBtn, 3, 10},   {DivBtn, 3, 11},
        {StairMultiBtn, 4, 11},
    };
    for (const Place& p : places) {
        // These three take two columns, so the column after each must stay free in the table:
        // PowerBtn in column 4 also covers 5, and its neighbour starts at 6.
        const bool wide = p.button == PowerBtn || p.button == RootBtn || p.button == BackBtn;
        // With a unit of 30 by 20, DivBtn in row 3, column 11 lands at x 330, y 60.
        p.button->setGeometry(p.column * w, p.row * h, wide ? 2 * w : w, h);
    }
    CursorLeftBtn->resize(w, h);
    CursorRightBtn->resize(w, h);
    // Fills the space under the four full rows up to column 10 and leaves column 11 to
    // StairMultiBtn.
    Example1Panel->setGeometry(0, 4 * h, 11 * w, 3 * h / 2);
    TwiDebitBtn->setGeometry(TwiDebitBtn->x(), 4 * h, TwiDebitBtn->width(), 3 * h / 2);
    // Must follow the loop, which places PlusBtn. The height matches the lower panel's bottom
    // edge: for h = 21 that is 84 + 31 = 115, and here 105 + 10 = 115.
    SymbolPanel->resize(RightOf(PlusBtn) + SaveReadControlPanel->width(), 5 * h + h / 2);
}

void TMainForm::ArrangeEditingPanel()
{
    // Alignment is taken off the panels while they are sized by hand and set again at the end.
    SetAlign(EdittingPanel, Align::None);
    ArrangeKeypad();
    SetAlign(ImageBtnPanel, Align::None);
    ImageBtnPanel->resize(ImageBtnPanel->width(), NextBtn->height() + 3);
    NextBtn->move(NextBtn->x(), 0);
    PriorBtn->move(PriorBtn->x(), 0);
    TableControlBtn->move(TableControlBtn->x(), 0);
    FontBtn->move(1, 15);
    // Each button is placed against the one before it, so the order FontBtn, PriorBtn, NextBtn
    // must be kept.
    PriorBtn->move(RightOf(FontBtn), 0);
    NextBtn->move(RightOf(PriorBtn), 0);
    Label13->move(PriorBtn->x() - (PriorBtn->width() - Label13->width()) / 2 - 2, 1);
    TableControlBtn->move(0, 0);
    BtnPanel->resize(TableControlBtn->width(), BtnPanel->height());
    SetAlign(BtnPanel, Align::Right);
    // A negative value means that no height has been recorded yet; later calls keep the first one.
    if (ImageBtnPanelHeight < 0)
        ImageBtnPanelHeight = ImageBtnPanel->height();
    SetAlign(SymbolPanel, Align::None);
    SetAlign(ControlPanel, Align::None);
    // Uses the sizes that ArrangeKeypad and the button bar received above, so it cannot move ahead
    // of them.
    EdittingPanel->resize(SymbolPanel->width(), SymbolPanel->height() + ImageBtnPanel->height() + 4);
    SetAlign(ControlPanel, Align::Client);
    SetAlign(SymbolPanel, Align::Bottom);
    SetAlign(ImageBtnPanel, Align::Top);
    // The sheet panel stands right of the keypad.
    SaveReadControlPanel->setGeometry(RightOf(PlusBtn), 0, SaveReadControlPanel->width(), SymbolPanel->height());
    ProcessPendingMessages();
}

void TMainForm::ResetFieldPanels()
{
    for (QLabel* l : FormulaLabels) {
        l->hide();
        SetFontSize(l, 12);
    }
    // Gives 24 pixels, twice the label font size set above, with the buttons one pixel less. Field
    // 0 is not hidden here, unlike the other fields.
    const int panelHeight = 2 * 12;
    for (int i = 0; i < FieldCount; ++i) {
        FieldPanels[i]->resize(FieldPanels[i]->width(), panelHeight);
        if (i > 0)
            FieldPanels[i]->hide();
        EqualButtons[i]->setGeometry(EqualButtons[i]->x(), 0, EqualButtons[i]->width(), panelHeight - 1);
        LetterButtons[i]->setGeometry(LetterButtons[i]->x(), 0, LetterButtons[i]->width(), panelHeight - 1);
    }
}
