// Entering the calculation modes from the main menu, the arrangement of the
// field panels around the current field, and the keypad groups.
//
// Reset, Clear and the special modules come with their own steps; until each
// has landed its handler here does nothing.

#include <QGuiApplication>
#include <memory>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include "app/MainForm.h"
#include "loading/MaxLoadingForm.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"

using namespace numexa;

// Turns the menu window into the calculator and hands over to a module where one was chosen.
// EnterCalculatorMode rebuilds the screen and sets CalcMode to 0; the picture's click then runs a
// full reset on top of it, and SetupModule comes last, so a module starts from a known layout.
// ArrangeFieldPanels keeps one shared formula editor inside the panel of CurrentField, so
// CurrentField has to be set before it is called. The two loading windows open over the menu and
// leave the calculator's state alone.
void TMainForm::CalculationImageClick()
{
    CalcSheetHeader.ShapeCount = 0;
    DragSelectCount = 0;
    for (QLabel* l : DExtraLabels)
        l->hide();
    Reparent(MessagePanel, TotMessagePanel);
    ProcessPendingMessages();

    int top = 1;
    for (Panel* p : FieldPanels) {
        SetAlign(p, Align::None);
        p->move(1, top);
        top = BottomOf(p) + 2;
    }
    ProcessPendingMessages();
    FormulaAEdit->show();
    EnterCalculatorMode();
    // CalcMode is 0 from here on, set by EnterCalculatorMode, so the guide must be asked for after
    // that call.
    ShowGuide(CalcMode);
    resize(LeftControlPanel->width() + 24, height());
    ProcessPendingMessages();
    // A reset that goes through resizes the window once more, to the left panel's width plus 18;
    // the width set above stays only when a held save stops the reset early.
    ResetBtnClick();
    // The reset empties the sheet-ID box; the calculator opens on a fresh ID.
    if (FileIDEdit->text().isEmpty())
        FileIDEdit->setText(QString::fromLatin1(NewSheetID().c_str()));
    ChangeGuard = 1;
    FormulaAEdit->setFocus();
    ChangeGuard = 0;
}

// Builds the calculator screen without saving anything. The order matters: visibility and contents
// first, then sizes, then the window's geometry, then alignment, and last the record of the
// finished layout.
void TMainForm::EnterCalculatorMode()
{
    Label2->hide();
    Label3->hide();
    LogoPictureImage->hide();
    BtnPanel->show();
    TableControlBtn->show();
    NextBtn->show();
    PriorBtn->show();
    SetKeypadVisible(1, 0);
    Example1Panel->show();
    TwiDebitBtn->hide();
    ResetBtn->show();

    // A long value of an earlier mode widened its panel; each mode starts
    // with the panels as designed.
    PlaceResultPanels();
    for (int i = 0; i < FieldCount; ++i) {
        LetterButtons[i]->setText(QString(QChar::fromLatin1(char('A' + i))));
        LetterButtons[i]->resize(LetterButtonWidth, LetterButtons[i]->height());
        LetterButtons[i]->show();
        ResultPanels[i]->show();
    }
    CalcMode = 0;
    // InputColumnLabels (A18 .. P18) and CalcColumnLabels (A19 .. P19) are
    // filled when the window is made, so no handler meets an empty table.

    MainMenuMessPanel->hide();
    MainMenuPanel->hide();
    SubMenuPanel->hide();
    TwiDebitBtn->hide();
    ClearBtn->hide();

    // A fresh state drops any splitter drag that was still under way.
    SplitterDrag = SplitterDragState{};

    TablePanel->show();
    SetupTableGrid();
    setWindowTitle(QStringLiteral("Zorvo calculator"));
    ResetFormulaSet();

    for (int i = 0; i < FieldCount; ++i) {
        ResultLabels[i]->setGeometry(ResultLabelStartGeometry);
        // The question mark shows that there is no result yet, while the stored value is already
        // 0.
        ResultLabels[i]->setText(QStringLiteral("?"));
        SetFontColor(ResultLabels[i], colors::Black);
        SubResultLabels[i]->clear();
        SetFontColor(SubResultLabels[i], colors::Black);
        SubResultLabels[i]->hide();
        FieldValues[i] = 0;
    }

    // The product is taken before the division, in whole numbers: a symbol panel 100 high gives
    // 500 / 3 = 166, less 10, so 156. MessagePanel copies this height on the next line and must
    // come after it.
    TotMessagePanel->resize(SymbolPanel->width(), SymbolPanel->height() * 5 / 3 - 10);
    MessagePanel->resize(SymbolPanel->width() * 4 / 3, TotMessagePanel->height());

    AccessDBBtn->show();
    if (MessControlPanel->isHidden()) {
        SaveReadControlPanel->resize(SaveReadPanelStartWidth, SaveReadControlPanel->height());
        FileMarkPanel->show();
    } else {
        FileMarkPanel->hide();
    }
    FileIDEdit->setText(QString::fromLatin1(NewSheetID().c_str()));

    SetAlign(MessagePanel, Align::None);
    MessagePanel->move(0, 0);
    MessagePanel->show();
    TablePanel->resize(0, TablePanel->height());

    const int border = LeftControlPanel->frameWidth();
    // Room for the editing panel, two field panels, the message area and both borders: 200 + 2 *
    // 30 + 156 + 2 * 1 + 5 = 423.
    const int windowHeight = EdittingPanel->height() + 2 * FieldPanels[0]->height() + TotMessagePanel->height() +
                             2 * border + 5;
    // Zero means the width has not been worked out yet. The first entry derives it from the
    // editing panel, for example 380 + 2 * 1 + 7 = 389, and later entries use the kept value
    // again.
    if (LeftPanelWidth > 0) {
        LeftControlPanel->resize(LeftPanelWidth, LeftControlPanel->height());
    } else {
        LeftControlPanel->resize(EdittingPanel->width() + 2 * border + 7, LeftControlPanel->height());
        LeftPanelWidth = LeftControlPanel->width();
    }
    LeftControlPanel->show();
    SetAlign(LeftControlPanel, Align::Left);

    const QRect screenRect = ScreenRect();
    const int windowWidth = LeftControlPanel->width() + TablePanel->width() + 10;
    // Centres the window on the screen's size: 410 wide on a 1920 wide screen starts at x = 755.
    setGeometry((screenRect.width() - windowWidth) / 2, (screenRect.height() - windowHeight) / 2, windowWidth,
                windowHeight);

    FormulaAEdit->show();
    EdittingPanel->show();
    CalculatorPanel->show();
    SetAlign(CalculatorPanel, Align::Top);
    SetAlign(EdittingPanel, Align::Top);
    TotMessagePanel->show();
    SetAlign(TotMessagePanel, Align::Client);
    // Replaces the width taken from SymbolPanel above, so that the message panel follows its
    // container.
    MessagePanel->resize(TotMessagePanel->width(), MessagePanel->height());
    SetAlign(TablePanel, Align::Client);
    SetAlign(TableGrid, Align::Client);
    RealignChildren(this);
    KeepTableOutOfSliver();

    // These sizes are read after the realignment, so they describe the final layout and not a
    // passing one.
    SaveReadPanelWidth = SaveReadControlPanel->width();
    CalcLayoutSize = {height(), LeftControlPanel->width()};
    CalcFormWidth = width();
    CurrentField = 0;
}

// Moves the formula editor to the current field: its panel grows by the editor's height, the panel
// that was open shrinks by the same amount, and top alignment stacks them again. With recolour at
// 1 the current letter also turns red and the others black; any other value leaves the colours
// alone.
void TMainForm::ArrangeFieldPanels(int last, int recolour)
{
    // An index out of range is pulled in, so -3 becomes 0 and a large one the last field.
    last = std::clamp(last, 0, FieldCount - 1);
    const int e = FormulaAEdit->height();
    const int c = std::clamp(CurrentField, 0, FieldCount - 1);
    ChangeGuard = 1;
    for (int i = last; i >= 0; --i)
        SetAlign(FieldPanels[i], Align::None);
    // The panels below make room before the current one grows; alignment is off by now, so nothing
    // else moves them.
    for (int i = last; i > c; --i)
        FieldPanels[i]->move(FieldPanels[i]->x(), FieldPanels[i]->y() + e);
    // The height tells whether a panel is already open. With an editor 24 high, a panel of 28
    // grows to 52, and a second call leaves it at 52; once another field is current, the test for
    // more than 33 brings it back to 28.
    if (c <= last && FieldPanels[c]->height() <= 32)
        FieldPanels[c]->resize(FieldPanels[c]->width(), FieldPanels[c]->height() + e);
    for (int i = 0; i <= last; ++i) {
        const QColor colour = i == c ? colors::Red : colors::Black;
        if (i != c && FieldPanels[i]->height() > 33)
            FieldPanels[i]->resize(FieldPanels[i]->width(), FieldPanels[i]->height() - e);
        if (recolour == 1)
            SetFontColor(LetterButtons[i], colour);
        LetterButtons[i]->resize(LetterButtons[i]->width(), FieldPanels[i]->height());
    }
    for (int i = 0; i <= last; ++i)
        SetAlign(FieldPanels[i], Align::Top);
    RealignChildren(CalculatorPanel);
    Panel* current = FieldPanels[c];
    Reparent(FormulaAEdit, current);
    // The editor sits one pixel above the panel's lower edge, right of the letter: a panel 300 by
    // 52 with a letter 30 wide and an editor 24 high gives x 33, y 27, width 267.
    FormulaAEdit->setGeometry(LetterButtons[c]->width() + 3, current->height() - e - 1,
                              current->width() - LetterButtons[c]->width() - 3, e);
    if (CalcMode >= 0 && CalcMode <= 7)
        UpdateColumnStatistics(c);
    // The guard is set to 0, not put back to its former value, so a caller that needs it must
    // raise it again after this call.
    ChangeGuard = 0;
}

// A keepBasic other than 0 leaves the basic buttons just as they are, whether the rest is being
// shown or hidden.
void TMainForm::SetKeypadVisible(int visible, int keepBasic)
{
    if (keepBasic == 0)
        for (QPushButton* b : BasicKeypadButtons)
            b->setVisible(visible != 0);
    for (QPushButton* b : MainKeypadButtons)
        b->setVisible(visible != 0);
    Example1Panel->setVisible(visible != 0);
    ResetBtn->setVisible(visible != 0);
}

// The special-calculus buttons open the calculator first; each module then
// sets itself up (SetupModule), once the modules have landed.
void TMainForm::FitRoutineBtnClick()
{
    CalculationImageClick();
    SetupModule(8, 0);
}

void TMainForm::PolyEquationBtnClick()
{
    CalculationImageClick();
    SetupModule(9, 0);
}

void TMainForm::IntegrationBtnClick()
{
    CalculationImageClick();
    SetupModule(10, 0);
}

void TMainForm::GeneralEquationBtnClick()
{
    // Only the screen is rebuilt here; the reset that CalculationImageClick adds does not run on
    // this path.
    EnterCalculatorMode();
    SetupModule(9, 1);
}

void TMainForm::SpectrumBtnClick()
{
    EnterCalculatorMode();
    SetupModule(10, 1);
}

void TMainForm::BankLoanBtnClick()
{
    EnterCalculatorMode();
    SetupModule(11, 0);
}

// The container loading window, made for one use and freed when it closes.
static void OpenLoadingWindow(TMainForm* owner, int mode)
{
    auto window = std::make_unique<TMaxLoadingForm>(owner);
    // The mode has to be set before ShowModal, which returns only when the window has closed: 0
    // for the loading button, 1 for the surface button.
    window->LoadingMode = mode;
    window->ShowModal();
}

void TMainForm::MinSurfaceBtnClick()
{
    HoverClock = RunClockMs();
    MainMenuMessPanel->hide();
    OpenLoadingWindow(this, 1);
}

void TMainForm::MaxLoadingBtnClick()
{
    HoverClock = RunClockMs();
    MainMenuMessPanel->hide();
    OpenLoadingWindow(this, 0);
}

// Modes 9 and 10 are split by subMode, while 8 and 11 ignore it; a pair without a branch, such as
// 9 with 2, does nothing.
void TMainForm::SetupModule(int mode, int subMode)
{
    if (mode == 8)
        SetupFittingMode();
    else if (mode == 9 && subMode == 0)
        SetupPolynomialEquation();
    else if (mode == 9 && subMode == 1)
        SetupGeneralEquation();
    else if (mode == 10 && subMode == 0)
        SetupIntegration();
    else if (mode == 10 && subMode == 1)
        SetupSpectrum();
    else if (mode == 11)
        SetupLoan();
}

void TMainForm::CloseSheetDataPanel(bool showMessagePanel)
{
    // With the panel already hidden the window keeps its height, so callers need not test first.
    if (AccessDBPanel->isHidden())
        return;
    AccessDBPanel->hide();
    TotMessagePanel->show();
    if (showMessagePanel)
        MessagePanel->show();
    resize(width(), CalcFormHeight);
    ProcessPendingMessages();
}
