// The main window's life cycle: creation defaults, the main menu layout, and
// what a close request does.

#include "app/MainForm.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <cmath>

#include "formula/NumberText.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "platform/WindowFrame.h"
#include "sheets/SheetPaths.h"
#include "sheets/WorkingSheet.h"
#include "formula/Evaluator.h"
#include "table/GridModel.h"

using namespace numexa;

// Null until the first window's constructor runs, and null again once that window is destroyed.
TMainForm* MainForm = nullptr;
TInputDateTimeForm* InputDateTimeForm = nullptr;
TX_YChartForm* ChartWindow = nullptr;
TDBlistForm* SheetListWindow = nullptr;

TMainForm::TMainForm(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Numexa 1.0  Advanced digital calculattions"));
    if (!MainForm)
        MainForm = this;
    // The components must exist first: FormCreate reads their sizes and places and sets fonts on
    // them.
    CreateComponents();
    FormCreate();
}

TMainForm::~TMainForm()
{
    // The components go first, while this window is still whole: what their
    // deletion reports (a cell editor's end, say) meets a complete window,
    // and neither the application's focus reports nor the event filter act
    // on components already gone.
    destroying_ = true;
    QObject::disconnect(qApp, nullptr, this, nullptr);
    // findChildren returns a finished list, so deleting from the window does not disturb the walk.
    // Deeper widgets go with their parents.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    // A second window never took the pointer, so its end must leave the first one registered.
    if (MainForm == this)
        MainForm = nullptr;
}

// Sets the starting state and notes the designed geometry of panels that the modes move about. It
// must run before any layout, as FormCloseQuery restores the sheet panel from these figures.
void TMainForm::FormCreate()
{
    // FormCloseQuery puts this title back when a mode is left.
    FormCaption = windowTitle();
    CurrentShape = 0;
    MainMenuGuideId = -1;
    GuideId = -1;
    GuideUnitWidth = 13;
    LeftPanelWidth = -1;
    ImageBtnPanelHeight = -1;
    FieldRowHeight = 28;
    PeakSeriesCount = 0;
    CellTextBefore.clear();
    // A negative mode means the main menu; FormCloseQuery then lets a close request through at
    // once.
    CalcMode = -1;
    DecimalCommaCount = 0;
    DragSelectCount = ShapesChanged = CommaConverted = ChartFormCreated = ChartFormShown = GridButtonDown =
        ForceExponent = ChangeGuard = SheetListReady = ApplicationChanged = ClipboardKey = ListFormCreated =
            ListFormShown = ListPushing = ListDeleteRequest = ListQuietWrite = PanelNavigation = 0;
    FocusEditOnNext = 1;
    SaveReadPanelStartWidth = SaveReadControlPanel->width();
    SaveReadPanelStartGeometry = SaveReadControlPanel->geometry();
    SaveReadButtonPanelStartHeight = SaveReadButtonPanel->height();
    ResultLabelStartGeometry = ResultLabels[0]->geometry();
    SignificantDigits = 12;
    GridMouseState[3] = -1;
    MaxRows = 8000;
    CurrentField = 0;
    LastFieldIndex = 0;
    SmallLimit = std::pow(10.0, -10.0);
    LargeLimit = std::pow(10.0, 10.0);
    FitHeaderSize = 1512;
    FitRowSize = 208;
    CalByFitCurveHeaderSize = 604;
    CalByFitCurveRowSize = 208;
    CalcSheetHeaderSize = 3488;
    CalcSheetRowSize = 536;
    TargetColumns.fill(-1);
    TargetRows.fill(-1);
    ColumnLetters = "ABCDEFGHIJKLMNOP";
    FirstButtonGuide = 12;
    ColumnDecimals.fill(2);
    CalcSheetHeader = TCalcSheetHeaderRec();
    LoadedCalcSheetHeader = TCalcSheetHeaderRec();
    // asin(1) is half of pi, so doubling it gives pi to double precision; exp(1) gives e in the
    // same way.
    PiValue = 2 * std::asin(1.0);
    EValue = std::exp(1.0);
    CalcSheetHeader.ShapeCount = 0;
    for (int c = 0; c < FieldCount; ++c) {
        CalcSheetHeader.ColumnKinds[c] = 0;
        CalcSheetHeader.DataKinds[c] = 255;
        CalcSheetHeader.ColumnRowCounts[c] = 0;
        CalcSheetHeader.RedRows[c] = 0;
        CalcSheetHeader.GreenRows[c] = 0;
    }
    FieldValues.fill(0.0);
    for (auto& t : FormulaTexts)
        t.clear();
    // Field 0 is named "A" and field 15 "P", in step with the letter strings.
    for (int f = 0; f < FieldCount; ++f)
        FieldNames[f] = std::string(1, char('A' + f));
    LetterString = "ABCDEFGHIJKLMNOP";
    // 6 labels for each of 16 fields make 96, which must match the size of the FormulaLabels
    // array.
    LabelsPerField = 6;
    FormulaLabelCount = LabelsPerField * 16;

    // Grid() dereferences this pointer, so the table's data can be used only from here on.
    gridModel_ = std::make_unique<GridModel>(MaxRows);
    ConnectEvaluation();

    for (QLabel* label : FormulaLabels)
        SetFontBold(label, true);

    // The data root is made now; the kind, year and month folders below it
    // come with the first save.
    numexa::CreateSheetDataRoot();
}

QRect TMainForm::ScreenRect() const
{
    return ScreenRectOf(this);
}

void TMainForm::setGeometry(int left, int top, int width, int height)
{
    PlaceWindow(this, QPoint(left, top), QSize(width, height));
}

// size() leaves out the window frame, as the width and height given to resize do, while left and
// top are the frame's.
void TMainForm::move(int left, int top)
{
    PlaceWindow(this, QPoint(left, top), size());
}

void TMainForm::resize(int width, int height)
{
    // Where a layout asks for more than the screen leaves to windows, the
    // screen wins: the frame stays inside the available area.
    PlaceWindow(this, FrameGeometryOf(this).topLeft(), QSize(width, height));
}

// Lays out the main menu, once, on the first show. Each panel is placed from the right edge of the
// one before it, so the order of the moves matters.
void TMainForm::FormShow()
{
    SuppressShapeRedraw = 0;
    CalculatorPanel->hide();
    EdittingPanel->hide();
    TotMessagePanel->hide();

    InfoBtn->move(0, 0);
    CalculationPanel->move(InfoBtn->width(), CalculationPanel->y());
    SpecialCalPanel->move(RightOf(CalculationPanel), SpecialCalPanel->y());
    MainMenuPanel->setGeometry(0, 0, InfoBtn->width() + CalculationPanel->width() + SpecialCalPanel->width() + 1,
                               MainMenuPanel->height());

    const int h = FitRoutineBtn->height();
    // The 7 is the number of buttons stacked below. With a button height of 30 the strip is 212
    // high and the buttons stand at 0, 30 and so on to 180; another button in the list needs a
    // larger factor.
    SubMenuPanel->setGeometry(RightOf(MainMenuPanel), 0, PolyEquationBtn->width() + 2, 7 * h + 2);
    int top = 0;
    for (QPushButton* b : {FitRoutineBtn, PolyEquationBtn, GeneralEquationBtn, SpectrumBtn, IntegrationBtn,
                           MinSurfaceBtn, BankLoanBtn}) {
        b->move(0, top);
        top += h;
    }

    const int width = RightOf(SpecialCalPanel) + 20;
    MainMenuMessPanel->resize(MainMenuMessPanel->width(), 20 * Bmess1->height());
    const int height = SubMenuPanel->height() + 2 * MainMenuPanel->height() - 5;
    resize(width, height);

    // Centred across, and raised above the middle by a third of the window's height. A 600 by 300
    // window on a 1920 by 1080 screen is asked to stand at 660, 290 (390 less 100).
    const QRect screenRect = ScreenRect();
    move((screenRect.width() - width) / 2, (screenRect.height() - height) / 2 - height / 3);

    // The logo starts at a quarter of the width; the labels take their places from it, so it moves
    // first.
    LogoPictureImage->move(width / 4, height / 2 - LogoPictureImage->height() / 2 - 5);
    Label2->move(RightOf(LogoPictureImage) + 2, LogoPictureImage->y());
    Label3->move(Label2->x(), BottomOf(Label2) + 2);
    LogoPictureImage->show();
    Label2->show();
    Label3->show();

    SetAlign(CopyMemo, Align::Client);
    CopyMemo->hide();

    // Where the window stands: on a low screen its top is held on the screen.
    const QPoint at = FrameGeometryOf(this).topLeft();
    // The size is the one asked for, the place the one actually obtained. The order is height,
    // width, left, top, so FormCloseQuery passes the entries to setGeometry as 2, 3, 1, 0.
    MainMenuBounds = {height, width, at.x(), at.y()};
    CalcFormHeight = height;
    LetterButtonWidth = LetterButtons[0]->width();
}

// The proposed size is neither limited nor changed here.
bool TMainForm::FormCanResize(int&, int&)
{
    return true;
}

void TMainForm::FormResize()
{
    RecordedWidth = this->width();
    RecordedHeight = this->height();
}

// Uses the width noted by the last FormResize, with a few pixels of tolerance: on a 1920 pixel
// screen it holds from 1916 up.
bool TMainForm::IsAtFullScreenWidth() const
{
    return ScreenRect().width() - 5 < RecordedWidth;
}

// Decides between ending the program and going back to the main menu. False means the window
// stays, either because a failed save kept the work or because the mode was left and the menu now
// shows. True leaves CalcMode as it was, since FormClose still chooses by it.
bool TMainForm::FormCloseQuery()
{
    // Read before the mode is taken down, because the answer must describe the window as the user
    // closed it.
    bool fullWidth = IsAtFullScreenWidth();
    const bool xShown = !XBtn->isHidden();
    XBtn->hide();
    MessControlPanel->hide();
    if (CalcMode < 0)
        return true;

    // Leaving the mode saves the work; at full width the program ends here,
    // and a failed save asks whether to quit without saving. A failed save
    // otherwise keeps the mode and its work.
    SaveHeldWork = false;
    // ProgramEnding is up only while the handler runs. SaveHeldWork was cleared just before, so a
    // true value afterwards comes from this attempt and not an earlier one.
    ProgramEnding = fullWidth;
    if (CalcMode <= 7)
        ResetBtnClick();
    else
        ClearBtnClick();
    ProgramEnding = false;
    // This return comes before the panels are taken apart, so the mode is still laid out; only the
    // X button needs to come back.
    if (SaveHeldWork) {
        if (xShown)
            XBtn->show();
        return false;
    }

    for (QLabel* l : DExtraLabels)
        l->hide();
    if (CalcMode == 11)
        for (QLabel* l : LoanLabels)
            l->hide();
    ProcessPendingMessages();

    // At full width the spectrum resources must outlive this method: FormClose still saves the
    // sheet and releases them afterwards.
    if (CalcMode == 10 && SubMode == 1) {
        if (!fullWidth)
            ReleaseSpectrumResources();
        ChangeGuard = 1;
        SaveReadControlPanel->hide();
        SetAlign(SaveReadControlPanel, Align::None);
        SaveReadControlPanel->resize(FileIDEdit->x() + FileIDEdit->width() + 2, SaveReadControlPanel->height());
        Reparent(SaveReadControlPanel, SymbolPanel);
        SaveReadButtonPanel->resize(SaveReadControlPanel->width(), ClearBtn->y() + ClearBtn->height() + 2);
        // The panel is as high as its mark panel and the button strip just resized, plus 6, so the
        // strip's height has to be set first.
        SaveReadControlPanel->resize(SaveReadControlPanel->width(),
                                     FileMarkPanel->height() + SaveReadButtonPanel->height() + 6);
        SetAlign(SaveReadControlPanel, Align::Right);
        SaveReadControlPanel->show();
        ChangeGuard = 0;
    }
    // Whatever chart the mode showed goes with it, so the next mode opens
    // on its own views only.
    HideFitViews();
    HideResultChartViews();

    // Back to the main menu's components.
    ExecutePanel->hide();
    Reparent(ProgressBar1, SymbolPanel);
    HideGuides();
    // The sheet panel goes back where the window had it at the start, right
    // of the keypad, with its button strip as high as it was.
    Reparent(SaveReadControlPanel, SymbolPanel);
    // Also undoes the right alignment given to the spectrum sheet above, so that the recorded
    // geometry can be applied.
    SetAlign(SaveReadControlPanel, Align::None);
    SaveReadButtonPanel->resize(SaveReadButtonPanel->width(), SaveReadButtonPanelStartHeight);
    SaveReadControlPanel->setGeometry(SaveReadPanelStartGeometry);
    TableBtnPanel->show();
    SetAlign(TableGrid, Align::None);
    TableGrid->show();
    // These become direct children of the window again, which KeepTableOutOfSliver relies on when
    // it checks the table panel's parent.
    for (QWidget* w : {static_cast<QWidget*>(TablePanel), static_cast<QWidget*>(FitCurvePanel),
                       static_cast<QWidget*>(LeftControlPanel)}) {
        SetAlign(w, Align::None);
        w->hide();
        Reparent(w, this);
    }
    SetAlign(TotalTopPanel, Align::None);
    Reparent(TotalTopPanel, this);
    TotalTopPanel->hide();
    ClearBtn->hide();
    SetAlign(TotMessagePanel, Align::None);
    TotMessagePanel->hide();
    Reparent(TotMessagePanel, LeftControlPanel);
    SetAlign(CalculatorPanel, Align::None);
    CalculatorPanel->move(CalculatorPanel->x(), 1);
    CalculatorPanel->show();
    SetAlign(EdittingPanel, Align::None);
    EdittingPanel->move(EdittingPanel->x(), 180);
    EdittingPanel->show();
    FormulaAEdit->show();
    MainMenuPanel->show();
    LogoPictureImage->show();
    Label2->show();
    Label3->show();
    for (QPushButton* b : LetterButtons) {
        SetFontSize(b, 14);
        SetFontColor(b, colors::Black);
    }

    // This module ends the program at any width. The flag changes only now, so the save above ran
    // with ProgramEnding set from the real width.
    if (CalcMode == 9 && SubMode == 1)
        fullWidth = true;

    // Back to the menu's size and place, with waiting events handled before and after the move.
    // CalcMode turns negative only after that, so events handled here still see the old mode.
    if (!fullWidth) {
        ProcessPendingMessages();
        setGeometry(MainMenuBounds[2], MainMenuBounds[3], MainMenuBounds[1], MainMenuBounds[0]);
        ProcessPendingMessages();
        CalcMode = -1;
        setWindowTitle(FormCaption);
        // False makes closeEvent refuse the close; the next request finds a negative mode and goes
        // through.
        return false;
    }
    return true;
}

// Runs from closeEvent once FormCloseQuery has agreed. A save that fails here can still stop the
// close through SaveHeldWork.
void TMainForm::FormClose()
{
    FreeChartWindow();
    FreeSheetList();
    // The spectrum sheet is saved before its resources are released; in the other order the save
    // would come after they had gone.
    if (CalcMode == 10 && SubMode == 1) {
        SaveSpectrumSheet();
        ReleaseSpectrumResources();
    } else {
        SaveOnLeave();
    }
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and must not lay out the menu again. The flag goes up before FormShow, so a show event
    // raised during the layout cannot start it a second time.
    if (!event->spontaneous() && !shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    // FormResize comes before the table check so that the recorded size is current for whatever
    // follows.
    QWidget::resizeEvent(event);
    FormResize();
    KeepTableOutOfSliver();
}

void TMainForm::KeepTableOutOfSliver()
{
    // Beside the calculator the table fills what the left panel leaves. Until
    // that room is as wide as one column it would show only clipped pieces
    // of its tools, so it stands aside.
    constexpr int kLeastTableWidth = 60;
    // Acts only in the layout where the left panel is shown and aligned left and the table fills
    // the rest of this window; elsewhere the table's visibility is left alone.
    if (LeftControlPanel->isHidden() || AlignOf(LeftControlPanel) != Align::Left || TablePanel->parentWidget() != this ||
        AlignOf(TablePanel) != Align::Client)
        return;
    // In a window 400 wide, a left panel of 340 leaves 60 and the table shows; one of 341 leaves
    // 59 and it hides.
    TablePanel->setVisible(width() - LeftControlPanel->width() >= kLeastTableWidth);
}

// Two stages can refuse: FormCloseQuery, which may only have gone back to the menu, and the final
// save in FormClose. The event is accepted only when both let it pass.
void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Cleared again so that only the save in FormClose decides the test below.
    SaveHeldWork = false;
    ProgramEnding = true;
    FormClose();
    ProgramEnding = false;
    if (SaveHeldWork) {
        event->ignore(); // the user chose to stay with the unsaved work
        return;
    }
    event->accept();
}

// The matrix panel gets the Tab step first; if it does not take it, Qt's usual focus order
// applies. Qt passes true for Tab and false for Shift+Tab.
bool TMainForm::focusNextPrevChild(bool next)
{
    return MatrixPanelTabStep(next) || QWidget::focusNextPrevChild(next);
}

// Passes the events of watched widgets to the subsystems' filters and then to the window's own
// handlers. Returning true stops an event from reaching its widget; the handlers further down act
// and let it go on.
bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (destroying_)
        return false;
    HoverEventFilter(watched, event); // acts and lets the event go on
    // The first filter that returns true ends the chain, so the order sets which subsystem wins
    // when two could take the same event.
    if (TableEventFilter(watched, event) || DialogEventFilter(watched, event) || SheetEventFilter(watched, event) ||
        SearchEventFilter(watched, event) || ShapeEventFilter(watched, event) || TableMouseEventFilter(watched, event))
        return true;
    const QEvent::Type type = event->type();
    if (watched == FormulaAEdit) {
        switch (type) {
        case QEvent::KeyPress: {
            // The filter runs before the edit sees the key, so this is the text without the new
            // keystroke. Latin-1 gives one byte per character, which keeps byte positions equal to
            // caret positions.
            const QByteArray before = FormulaAEdit->text().toLatin1();
            EditTextBefore.assign(before.constData(), static_cast<std::size_t>(before.size()));
            break;
        }
        case QEvent::KeyRelease: {
            // X11 repeats releases while a key is held; a held key acts once.
            const auto* ke = static_cast<QKeyEvent*>(event);
            if (!ke->isAutoRepeat())
                FormulaAEditKeyUp(ke->key());
            break;
        }
        case QEvent::MouseButtonPress:
            FormulaAEditMouseDown();
            break;
        case QEvent::FocusIn:
            FormulaAEditEnter();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(event);
        // The position is relative to the watched widget, not to this window.
        const QPoint pos = me->position().toPoint();
        if (watched == CalculationImage) {
            if (type == QEvent::MouseMove)
                CalculationImageMouseMove(pos.x(), pos.y());
            else if (type == QEvent::MouseButtonPress)
                CalculationImageMouseDown();
        } else if (watched == SpecialCalImage) {
            if (type == QEvent::MouseMove)
                SpecialCalImageMouseMove(pos.x(), pos.y());
        } else if (watched == InfoBtn) {
            if (type == QEvent::MouseButtonRelease)
                InfoBtnMouseUp();
        } else if (watched == FitRoutineBtn || watched == PolyEquationBtn || watched == GeneralEquationBtn ||
                   watched == SpectrumBtn || watched == IntegrationBtn || watched == MaxLoadingBtn ||
                   watched == MinSurfaceBtn || watched == BankLoanBtn) {
            // One handler serves all eight module buttons; the watched object tells it which one
            // the mouse is over.
            if (type == QEvent::MouseMove)
                FitRoutineBtnMouseMove(watched, pos.x(), pos.y());
            else if (type == QEvent::MouseButtonPress)
                FitRoutineBtnMouseDown();
        } else if (watched == ErrorMemo->viewport() && type == QEvent::MouseButtonRelease) {
            // A text edit receives its mouse events on its viewport, so the viewport is compared
            // rather than the memo itself.
            MessControlPanelClick();
        } else if (watched == LeftControlPanel) {
            // The screen position goes along because SplitterDrag keeps the start of an edge drag
            // in screen coordinates.
            if (type == QEvent::MouseMove)
                LeftControlPanelMouseMove(pos.x(), me->buttons() & Qt::LeftButton,
                                          static_cast<int>(me->globalPosition().x()));
            else if (type == QEvent::MouseButtonRelease)
                LeftControlPanelMouseUp();
        } else if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
            // Only widgets matched by no branch above get here, so a formula label is found by
            // walking the whole array.
            for (QLabel* label : FormulaLabels)
                if (watched == label) {
                    CalAPanelClick(label);
                    break;
                }
        }
    } else if (type == QEvent::KeyRelease && watched == InfoBtn) {
        // Repeated releases from a held key are passed over, as for the formula edit.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            InfoBtnKeyUp();
    }
    return QWidget::eventFilter(watched, event);
}
