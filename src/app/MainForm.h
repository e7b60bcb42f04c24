#pragma once
// The main window. One class hosts the calculator, the data table, the sheet
// storage, the fitting and the special modules; its members are defined in the
// folders of the subsystems they belong to (app/, formula/, table/, sheets/,
// fitting/, modules/, guide/).

#include <QWidget>
#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chartwin/ChartTransfer.h"
#include "fitting/FitState.h"
#include "sheets/FitCurveSheets.h"
#include "sheets/SheetList.h"
#include "guide/HoverGuides.h"
#include "modules/GeneralEquation.h"
#include "modules/ResultChartState.h"
#include "modules/SpectrumState.h"
#include "sheets/SheetRecords.h"
#include "sheets/MonthFile.h"

class QCheckBox;
class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace numexa {
class Chart;
class ClickLabel;
class EvaluationContext;
class FRatioTableModel;
struct FieldEvaluation;
struct LoanInputs;
struct LoanMonth;
class GridModel;
class Panel;
class SheetListGridModel;
} // namespace numexa

class TInputDateTimeForm;
class TX_YChartForm;
class TDBlistForm;
class TReadFitCurveForm;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    // ---- life cycle (app/) -------------------------------------------------
    void FormCreate();
    void FormShow();
    bool FormCanResize(int& newWidth, int& newHeight);
    void FormResize();
    bool FormCloseQuery();   // true: the close may go ahead
    void FormClose();

    // The window's own placement, hiding QWidget's functions of these names so
    // that every layout goes through them: left and top are those of the
    // window's frame, and the frame is kept inside the screen's available area
    // (its top and left first when it is larger than the area).
    void setGeometry(int left, int top, int width, int height);
    void setGeometry(const QRect& r) { setGeometry(r.x(), r.y(), r.width(), r.height()); }
    void move(int left, int top);
    void move(const QPoint& p) { move(p.x(), p.y()); }
    void resize(int width, int height);
    void resize(const QSize& s) { resize(s.width(), s.height()); }

    // ---- main menu (app/) --------------------------------------------------
    void CalculationImageMouseMove(int x, int y);
    void SpecialCalImageMouseMove(int x, int y);
    void FitRoutineBtnMouseMove(QObject* sender, int x, int y);
    void CalculationImageMouseDown();
    void FitRoutineBtnMouseDown();
    void InfoBtnMouseUp();
    void InfoBtnClick() {}
    void InfoBtnKeyUp() {}
    void CalculationImageClick();
    void EnterCalculatorMode();
    void LeaveHoverZone();
    void ArrangeFieldPanels(int lastField, int recolour);
    // The result panels at their designed place, or further right at `left`
    // where captions need the room.
    void PlaceResultPanels(int left = -1);
    int DesignedResultPanelLeft() const;
    int DesignedResultPanelWidth() const;
    // Widens the left column and the window by up to `wider` pixels, within
    // the screen; returns the pixels gained.
    int WidenLeftColumn(int wider);
    // The calculator's result panel of a field moved right of its drawn formula.
    void PlaceResultBesideFormula(int field);
    // A result label as wide as its text, and its result panel as wide as
    // the label, in the calculator placed and given room in the field row.
    void FitResultLabelToText(int field);
    // The same, in the calculator and the demonstrations only.
    void FitCalculatorResult(int field);
    // The result label's and sub-result label's font sizes for the length of the value.
    void SetResultFontSizes(int field);
    void SetKeypadVisible(int visible, int keepBasic);

    // ---- formula display and editing (formula/) ---------------------------
    int ShowFieldFormula(int field, const std::string& text);
    void ResetFormulaSet();
    void FormulaAEditChange();
    // The current field's curves taken off a chart window that shows again.
    void DropFieldFromChart(int field);
    void FormulaAEditKeyUp(int key);
    void FormulaAEditMouseDown();
    void FormulaAEditEnter();

    // ---- evaluation and recalculation (formula/) --------------------------
    bool EvaluateField(int source);
    void RecalculateFields(int first, int last, int row);
    std::string EvaluateFieldFormula(int field, int row);
    int CollectDependentFields(int field, int* list);
    void ResetWorkspace();
    // The field panels B to P stacked under A, unaligned.
    void StackFieldPanels();
    // A field without formula, value or column: "?" and the start colours.
    void EmptyField(int field);
    // Drops a field's target cell, emptying the cell when it lies in an input column.
    void DropFieldTarget(int field);
    // Shows "?" for the later single-value fields that use this one and empties
    // the columns of the later calculated ones.
    void ForgetDependants(int field);

    // ---- navigation (formula/) ---------------------------------------------
    void NextBtnClick();
    void PriorBtnClick();
    void CalAPanelClick(QObject* sender);
    void LeftControlPanelMouseMove(int x, bool leftButton, int screenX);
    void LeftControlPanelMouseUp();
    void SetFieldHighlight(int field, bool on);
    void MoveEditOutOf(int field);
    void MoveEditInto(int field);
    void PutCaretAtEnd();
    // The steps Next and Prior share.
    void ClosePanelsOverFields(bool showMessagePanel);
    void SelectGridColumnOfField(int field);
    void EnterFieldByKind(int field, bool readOnlyOtherwise);
    void ApplyFieldReadOnlyRules(int field);
    void FinishFieldMove(int field);
    void LoanStep();
    void ConvertResultsToComma();

    // ---- keypad (formula/) --------------------------------------------------
    void InsertAtCaret(const std::string& s);
    void InsertTokenAtCaret(const std::string& s);
    void KeypadButtonClick(QPushButton* button);
    void LetterButtonClick(int field);
    void DecimalBtnClick();
    void PowerBtnClick();
    void RootBtnClick();
    void CursorLeftBtnClick();
    void CursorRightBtnClick();
    void FontBtnClick();
    void ArrangeKeypad();
    void ArrangeEditingPanel();
    void ResetFieldPanels();

    // ---- reset, clear and demonstrations (app/) ----------------------------
    void NormalUseRadioClick();
    void DemostrationLabelClick();
    void CheckModeRadio(); // checks the radio of the mode in force again, running nothing
    void PlaceFieldA();

    // ---- other windows, later steps ----------------------------------------
    void CloseSheetListWindow() { CloseSheetList(); }


    // ---- modes (app/), later steps ----------------------------------------
    void ResetBtnClick();
    void ClearBtnClick();
    void FitRoutineBtnClick();
    void PolyEquationBtnClick();
    void GeneralEquationBtnClick();
    void SpectrumBtnClick();
    void IntegrationBtnClick();
    void BankLoanBtnClick();
    void MinSurfaceBtnClick();
    void MaxLoadingBtnClick();
    // Sets up a special module (mode, sub-mode) after the calculator is open.
    void SetupModule(int mode, int subMode);
    // Hides the sheet-data panel when it is shown, bringing the guide panel
    // (and the guide text) back at the calculator's height.
    void CloseSheetDataPanel(bool showMessagePanel);

    // ---- messages (formula/) ----------------------------------------------
    void ShowMessageCode(unsigned code);
    void MessControlPanelClick();
    // Shows the error panel with the given lines, as a message does.
    void ShowErrorLines(const QStringList& lines);

    // ---- number text (formula/) -------------------------------------------
    std::string FormatNumber(double x) const;
    int ParseCellValue(int col, int row, double& value);
    std::string FormatDigits(int kind, const std::string& digits, double x, const std::string& cellText) const;
    bool NiceAxisIncrement(double& step, std::string& valueFormat, double rawStep) const;

    // ---- sheet storage services (sheets/) ---------------------------------
    bool SaveSheetIfChanged(); // false: a save failed and the work is kept
    void SaveOnLeave();
    std::string NewSheetID();
    void ClearWorkSheet();

    // ---- guide services (guide/) ------------------------------------------
    void ShowGuide(int id);
    void ShowMainMenuGuide(int id);
    void HideGuides();
    // Lays the shown guide page out again where the window has left it cut.
    void RefitGuide();

    // ---- the table's data ---------------------------------------------------
    numexa::GridModel& Grid() { return *gridModel_; }
    // The evaluator's working state (WorkText, TempValues, TempCount) and its
    // view of the window's members.
    numexa::EvaluationContext& Evaluation() { return *evaluation_; }
    std::string CurrentDateTimeText() const;
    // Shows what an evaluation gave in the field's result labels.
    void ShowFieldEvaluation(const numexa::FieldEvaluation& result);

    // ---- members declared with the subsystems they belong to --------------
    // Each file lists its members inside this class; the subsystem's sources
    // define them.
#include "guide/MainFormGuideMembers.inc"
#include "table/MainFormTableMembers.inc"
#include "dialogs/MainFormDialogMembers.inc"
#include "sheets/MainFormSheetMembers.inc"
#include "table/MainFormSearchMembers.inc"
#include "table/MainFormShapeMembers.inc"
#include "table/MainFormColumnOpsMembers.inc"
#include "table/MainFormTableMouseMembers.inc"
#include "fitting/MainFormFitMembers.inc"
#include "fitting/MainFormFitSheetMembers.inc"
#include "modules/MainFormResultChartMembers.inc"
#include "modules/MainFormLoanMembers.inc"
#include "modules/MainFormEquationMembers.inc"
#include "chartwin/MainFormChartWindowMembers.inc"
#include "modules/MainFormSpectrumMembers.inc"

    // ======================= state ==========================================
    static constexpr int FieldCount = 16;

    QString FormCaption;
    int CalcMode = 0;
    std::uint8_t SubMode = 0;
    int CurrentField = 0;
    int LastFieldIndex = 0;
    int MaxRows = 0;
    std::array<std::string, 20> FormulaTexts;
    std::array<double, 50> FieldValues{};
    std::array<std::string, FieldCount> FieldNames;
    std::string LetterString;
    std::string ColumnLetters;
    int LabelsPerField = 0;
    int FormulaLabelCount = 0;

    double SmallLimit = 0;
    double LargeLimit = 0;
    double PiValue = 0;
    double EValue = 0;
    int SignificantDigits = 0;
    std::array<int, 17> ColumnDecimals{};
    std::array<std::uint8_t, 16> ExponentColumns{};
    std::array<int, 16> TargetColumns{};
    std::array<int, 16> TargetRows{};

    std::string CellTextBefore;
    std::string EditTextBefore;
    std::string PreparedEquation;
    std::string EquationSource;
    int PreparedTempCount = 0;
    double EquationValue = 0;
    unsigned MessageCode = 0;

    int CurrentShape = 0;
    int MainMenuGuideId = -1;
    int GuideId = -1;
    int GuideUnitWidth = 0;
    int FirstButtonGuide = 0;
    int LeftPanelWidth = 0;
    int ImageBtnPanelHeight = 0;
    int FieldRowHeight = 0;
    int SaveReadPanelStartWidth = 0;
    // Where the sheet panel, its button strip and the result labels stand as
    // the window is made; leaving a mode puts them back there.
    QRect SaveReadPanelStartGeometry;
    int SaveReadButtonPanelStartHeight = 0;
    QRect ResultLabelStartGeometry;
    int SaveReadPanelWidth = 0;
    std::array<int, 4> GridMouseState{};   // [3]: the sheet-list row entry
    std::array<int, 4> MainMenuBounds{};   // height, width, left, top
    std::array<int, 2> CalcLayoutSize{};
    int CalcFormWidth = 0;
    int CalcFormHeight = 0;
    int LetterButtonWidth = 0;
    std::int64_t HoverClock = 0;
    int RecordedWidth = 0;
    int RecordedHeight = 0;
    int CalculatorPanelHeight = 0;
    struct SplitterDragState {
        int startPosition = -1; // screen x where the edge drag started, -1 none
        int startWidth = 0;     // LeftControlPanel's width then
        int moveCount = 0;
        int previousPosition = -1;
    } SplitterDrag;

    int FitHeaderSize = 0, FitRowSize = 0;
    int CalByFitCurveHeaderSize = 0, CalByFitCurveRowSize = 0;
    int CalcSheetHeaderSize = 0, CalcSheetRowSize = 0;

    numexa::TFitCurveHeaderRec FitHeader;
    numexa::TFitCurveHeaderRec LoadedFitHeader;

    std::uint8_t DragSelectCount = 0, ShapesChanged = 0, CommaConverted = 0, ChartFormCreated = 0,
                 ChartFormShown = 0, GridButtonDown = 0, ForceExponent = 0, ChangeGuard = 0,
                 SheetListReady = 0, ApplicationChanged = 0, ClipboardKey = 0, ListFormCreated = 0,
                 ListFormShown = 0, ListPushing = 0, ListDeleteRequest = 0, ListQuietWrite = 0,
                 PanelNavigation = 0, FocusEditOnNext = 0, SuppressShapeRedraw = 0, TwoTermLoan = 0,
                 ApplicationMode = 0;

    // ======================= components =====================================
    // Main menu.
    numexa::Panel* MainMenuPanel = nullptr;
    QPushButton* InfoBtn = nullptr;
    numexa::Panel* CalculationPanel = nullptr;
    numexa::ClickLabel* CalculationImage = nullptr;
    numexa::Panel* SpecialCalPanel = nullptr;
    numexa::ClickLabel* SpecialCalImage = nullptr;
    numexa::Panel* SubMenuPanel = nullptr;
    QPushButton* FitRoutineBtn = nullptr;
    QPushButton* PolyEquationBtn = nullptr;
    QPushButton* GeneralEquationBtn = nullptr;
    QPushButton* SpectrumBtn = nullptr;
    QPushButton* IntegrationBtn = nullptr;
    QPushButton* MaxLoadingBtn = nullptr;
    QPushButton* MinSurfaceBtn = nullptr;
    QPushButton* BankLoanBtn = nullptr;
    numexa::Panel* MainMenuMessPanel = nullptr;
    QLabel* LogoPictureImage = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;

    // Calculator.
    numexa::Panel* LeftControlPanel = nullptr;
    numexa::Panel* TotMessagePanel = nullptr;
    numexa::Panel* MessagePanel = nullptr;
    numexa::Panel* CalculatorPanel = nullptr;
    QLineEdit* FormulaAEdit = nullptr;
    std::array<numexa::Panel*, 16> FieldPanels{};
    std::array<numexa::Panel*, 16> ResultPanels{};
    std::array<QLabel*, 16> ResultLabels{};
    std::array<QLabel*, 16> SubResultLabels{};
    std::array<QPushButton*, 16> EqualButtons{};
    std::array<QPushButton*, 16> LetterButtons{};
    std::array<QLabel*, 96> FormulaLabels{};
    std::array<QLabel*, 16> InputColumnLabels{}; // A18 .. P18
    std::array<QLabel*, 16> CalcColumnLabels{};  // A19 .. P19
    std::array<QLabel*, 4> DExtraLabels{};         // D6 .. D9
    std::array<QLabel*, 7> LoanLabels{};           // A20 .. G20
    QPushButton* XBtn = nullptr;

    numexa::Panel* AccessDBPanel = nullptr;
    numexa::Panel* FilterPanel = nullptr;
    QTableView* dbGrid = nullptr;
    numexa::Panel* EdittingPanel = nullptr;
    numexa::Panel* ControlPanel = nullptr;
    numexa::Panel* SymbolPanel = nullptr;
    numexa::Panel* Example1Panel = nullptr;
    QTableView* FratioGrid = nullptr;
    numexa::Panel* SaveReadControlPanel = nullptr;
    numexa::Panel* FileMarkPanel = nullptr;
    QLineEdit* FileIDEdit = nullptr;
    QLineEdit* CalDataNEdit = nullptr; // the sheet's entry
    QLineEdit* UserNameEdit = nullptr; // the operator
    QLineEdit* NoteEdit = nullptr;
    numexa::Panel* SaveReadButtonPanel = nullptr;
    QPushButton* ClearBtn = nullptr;
    QPushButton* ResetBtn = nullptr;
    QPushButton* AccessDBBtn = nullptr;
    numexa::Panel* MessControlPanel = nullptr;
    numexa::Panel* ErrorMessPanel = nullptr;
    numexa::Panel* ErrorMessDispPanel = nullptr;
    QPlainTextEdit* ErrorMemo = nullptr;
    numexa::Panel* ImageBtnPanel = nullptr;
    numexa::Panel* BtnPanel = nullptr;
    QPushButton* TableControlBtn = nullptr;
    QPushButton* NextBtn = nullptr;
    QPushButton* PriorBtn = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* TwiDebitBtn = nullptr;
    QPushButton* FontBtn = nullptr;
    QLabel* Label13 = nullptr;
    QRadioButton* NormalUseRadio = nullptr;
    std::array<QRadioButton*, 7> ExampleRadios{}; // Example1Radio .. Example7Radio
    numexa::ClickLabel* DemostrationLabel = nullptr;
    QLineEdit* FilterDataNEdit = nullptr;
    // The keypad: the basic group (digits, point, comma, back, caret moves,
    // round brackets, percent) and the group always shown in the calculator.
    std::array<QPushButton*, 10> DigitButtons{}; // d0Btn .. d9Btn
    QPushButton *DecimalBtn = nullptr, *ComaBtn = nullptr, *BackBtn = nullptr, *CursorLeftBtn = nullptr,
                *CursorRightBtn = nullptr, *LeftP0Btn = nullptr, *RightP0Btn = nullptr, *PercentBtn = nullptr;
    QPushButton *StairMultiBtn = nullptr, *LeftP1Btn = nullptr, *MatrixBtn = nullptr, *LoadFitCBtn = nullptr,
                *RightP1Btn = nullptr, *FabsBtn = nullptr, *FmodBtn = nullptr, *PiBtn = nullptr,
                *DegreeBtn = nullptr, *SinBtn = nullptr, *AsinBtn = nullptr, *SinhBtn = nullptr, *CosBtn = nullptr,
                *AcosBtn = nullptr, *CoshBtn = nullptr, *TanBtn = nullptr, *AtanBtn = nullptr, *TanhBtn = nullptr,
                *LogBtn = nullptr, *LnBtn = nullptr, *ExpBtn = nullptr, *PlusBtn = nullptr, *MinusBtn = nullptr,
                *MultiBtn = nullptr, *DivBtn = nullptr, *ConstantTimeBtn = nullptr, *BegPowBtn = nullptr,
                *EndPowBtn = nullptr, *PowerBtn = nullptr, *RootBtn = nullptr;
    std::vector<QPushButton*> BasicKeypadButtons;
    std::vector<QPushButton*> MainKeypadButtons;

    // Table and the other panels.
    numexa::Panel* TablePanel = nullptr;
    QTableView* TableGrid = nullptr;
    QTableView* dbTableGrid = nullptr;
    numexa::Panel* TableBtnPanel = nullptr;
    numexa::Panel* ColManagePanel = nullptr;
    numexa::Panel* MatrixPanel = nullptr;
    numexa::Panel* FitCurvePanel = nullptr;
    numexa::Panel* FitPrmsPanel = nullptr;
    QLabel* FratioLabel = nullptr;
    numexa::Panel* ExecuteFitBtnPanel = nullptr;
    QCheckBox* XLogCheckBox = nullptr;
    QCheckBox* YLogCheckBox = nullptr;
    numexa::Panel* ExecutePanel = nullptr;
    numexa::Panel* TotalTopPanel = nullptr;
    QRadioButton* EnlargeChartRadio = nullptr;
    QRadioButton* ResetChartRadio = nullptr;
    QPlainTextEdit* CopyMemo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void CreateComponents();
    void CreateMainMenu();
    void CreateCalculator();
    void CreateEditingPanel();
    void CreateTablePanels();
    void CreateKeypad();
    void ConnectHandlers();
    bool IsAtFullScreenWidth() const;
    QRect ScreenRect() const;
    void KeepTableOutOfSliver();

    void ConnectEvaluation();

    std::unique_ptr<numexa::GridModel> gridModel_;
    std::unique_ptr<numexa::EvaluationContext> evaluation_;
    bool shownOnce_ = false;
    bool destroying_ = false;
};

// The program-wide objects.
extern TMainForm* MainForm;
extern TInputDateTimeForm* InputDateTimeForm;
extern TX_YChartForm* ChartWindow;
extern TDBlistForm* SheetListWindow;
