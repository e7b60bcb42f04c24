#pragma once
// The container loading window, opened modally by the main window for one
// use and freed when it closes. Mode 1 designs the container of least
// surface for a required number of boxes or cylinders and lists every layer
// arrangement in AreaGrid; mode 0 counts how many units fit a given
// container. Both draw the loading pattern of the container in the edits
// through the 3-D view of MainPaintBox. The computations are the core
// functions of this folder; the handlers read the edits and write the texts.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "loading/LoadingRecords.h"
#include "loading/MaxLoading.h"
#include "loading/MinSurface.h"
#include "platform/PaintBox.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace numexa {
class Panel;
class LoadingViewDriver;
}
class QPrinter;

class TMaxLoadingForm : public QDialog {
    Q_OBJECT
public:
    explicit TMaxLoadingForm(QWidget* owner = nullptr);
    ~TMaxLoadingForm() override;

    // Shows the window modally (or lets the installed responder act in place
    // of the user) and returns when it closes.
    void ShowModal();
    using Responder = std::function<void(TMaxLoadingForm&)>;
    static Responder SetResponder(Responder responder);

    // ---- frame ---------------------------------------------------------------
    void FormCreate();
    void FormShow();
    bool FormCloseQuery() { return true; }
    void FormClose();
    void WriteBackEditedTexts();

    // ---- inputs --------------------------------------------------------------
    numexa::LoadingTexts DimensionTexts() const;
    void ClearLoadingResults();
    void ClearLoadingInputs();
    void ChargeNameComboSelect();
    void TypeBoxRadioClick();
    void NoLimitRadioClick();
    void StandRadioClick();
    void LyingRadioClick();
    void OrientComboBoxSelect() {} // the list is never shown
    void WidEditEnter(QObject* sender);
    void WidEditExit(QObject* sender);
    void ChargeLimitEditExit();
    void UserEditEnter(QObject* sender);
    void UserEditExit(QObject* sender);
    void WidEditKeyUp(QLineEdit* edit, int key);
    void ChargeLimitEditKeyUp(int key);
    void ChargeUnitWeightEditKeyUp(int key);
    void WidEditChange();
    void CylinderDiameterEditChange();
    void ChargeLimitEditChange();
    void AreaGridEnter() { UserEditEnter(this); }

    // ---- commands ------------------------------------------------------------
    void ExecuteBtnClick();
    // Runs the loading count on the container in the edits and shows it.
    bool RecalculateLoading();
    bool CalculateMaxLoading();

    // ---- minimum-surface design ------------------------------------------------
    numexa::MinSurfaceInput DesignInput(int kind) const;
    bool DesignMinSurface(int kind);
    void ApplyAreaRow(int row);
    void RequiredNumBoxEditKeyUp(int key);
    // The grid's current row moved from previousRow to row.
    void AreaGridSelectCell(int row, int previousRow);
    void AreaGridMouseDown();
    void AreaGridMouseMove(int x, int y, bool leftButton);
    void AreaGridMouseUp();
    void GridHeadingMouseMove(QTableView* grid, int x, int y, bool leftButton);
    void GridHeadingMouseUp(QTableView* grid);
    void ClearAreaGrid();
    static int FittedColumnWidth(const QTableView* grid, int column, const QString& sample);
    // The width a column needs to show a text of its cells whole.
    static int CellTextWidth(const QTableView* grid, const QString& text);
    // Widens each column that is narrower than a text it holds (from row 1
    // on) to that text; no column gets narrower.
    static void WidenColumnsToTexts(QTableView* grid);
    std::string AreaCell(int col, int row) const;
    void SetAreaCell(int col, int row, const std::string& text);
    int AreaGridRow() const; // the grid's current row

    // ---- the 3-D view (drawn by the view's painters) ---------------------------
    void ClearLoadingView(); // PaintMode 0 and a paint: the view is cleared
    // Sets up and draws the first picture of the pattern just calculated
    // (angle caches, the first turn, the unit icon).
    void RedrawLoadingView();
    void MainPaintBoxPaint(); // draws the layer PaintMode names
    void FormPaint();         // rebuilds the picture when the window is repainted
    void FillStepBtnMouseUp(); // the button stays hidden: nothing to do
    void PrintBtnClick();
    // Prints the pattern and its data on one page; false when the printer cannot start.
    bool PrintLoadingPattern(QPrinter& printer, QString* error = nullptr);
    std::unique_ptr<numexa::LoadingViewDriver> View; // turns, paints and prints the picture

    // ---- records (kept in the monthly loading record files) --------------------
    bool IsValidLoadingID(const std::string& id) const;
    bool MinSurfaceInputsUnchanged() const;
    void BuildMinSurfaceRec();
    void BuildMaxLoadingRec();
    bool SaveMinSurfaceRec();
    bool SaveMaxLoadingRec();
    void ReportLoadingSaveFailure(const numexa::StoreResult& r, const std::string& storedID);
    bool DeleteMinSurfaceRec();
    bool DeleteMaxLoadingRec();
    void RewriteMinSurfaceTexts(const std::string& id);
    void RewriteMaxLoadingTexts(const std::string& id);
    void ReadMinSurfaceRec(const std::string& id);
    void ReadMaxLoadingRec(const std::string& id);
    int FindFirstLoadingYear(std::string& currentYear);
    int ListMinSurfaceRecs(const std::string& year, int fill);
    int ListMaxLoadingRecs(const std::string& year, int fill);
    int ListMinSurfaceRecsByFilter(const std::string& year);
    // Tells, in one notice, the month files the lists met since the last
    // notice that could not be read or hold records they could not list;
    // each problem once for the life of the window.
    void TellListProblems();
    int ListMaxLoadingRecsByFilter(const std::string& year);
    bool ListedRowHolds(const std::string& id) const;
    void NoteOrientationInRecord(int index, const char* word);
    void SetUpRecordList();
    bool RecordListShown() const;
    void HideRecordList();

    // ---- the record list and its handlers ----------------------------------------
    void YearSelectComboSelect();
    void ReadBtnClick();
    void dbGridSelectCell(int row, int previousRow); // the list's current row moved
    void FilterDataNComboSelect();
    void FilterDataNComboKeyUp() { FilterDataNComboSelect(); }
    void DeleteBtnClick();
    void ClearBtnClick();
    void TaskEditChange();
    void TaskEditKeyUp(QObject* sender);
    void SaveBtnImageClick();
    void dbGridMouseDown() { AreaResize.moveCount = 0; }
    void dbGridMouseMove(int x, int y, bool leftButton) { GridHeadingMouseMove(dbGrid, x, y, leftButton); }
    void dbGridMouseUp() { GridHeadingMouseUp(dbGrid); }
    std::string ListCell(int col, int row) const; // row 0 holds the headings
    int ListRow() const;                          // the list's current row
    int ListRowCount() const;                     // rows of the list, headings included
    void SelectListRow(int row);

    // A new record ID of the kind for the present moment (LoadingClock).
    static std::string NewLoadingID(const char* prefix);
    // The clock of the record IDs; tests install their own. Returns the one before.
    using LoadingClock = std::function<numexa::SheetDateTime()>;
    static LoadingClock SetLoadingClock(LoadingClock clock);

    numexa::TMinSurfaceRec CurMinSurfaceRec, SavedMinSurfaceRec;
    numexa::TMaxLoadingRec CurMaxLoadingRec, SavedMaxLoadingRec;
    std::size_t MinSurfaceRecSize = numexa::TMinSurfaceRec::Size;
    std::size_t MaxLoadingRecSize = numexa::TMaxLoadingRec::Size;
    QTableView* dbGrid = nullptr;
    QStandardItemModel* dbModel = nullptr;
    QComboBox *MonCombo = nullptr, *FilterDataNCombo = nullptr, *FilterUserCombo = nullptr;

    // ---- state ---------------------------------------------------------------
    int LoadingMode = 0;
    std::string UnitText = "mm";
    std::string EditTextOnEnter;
    std::string LoadingRootPath, LoadingFolderWord, LoadingFileWord;
    // The last loading count: the inputs as read (InputScale, container, inner
    // size, unit, sides, weight limit), the pattern, the placed blocks or
    // cylinder groups and the base coordinates of the container and slabs.
    numexa::MaxLoadingResult Loading;
    std::array<unsigned char, 6> SideSlabsShown{};
    numexa::WeightInputMemory WeightMemory;
    int PaintMode = 0;
    unsigned char ViewDrawn = 0;
    unsigned char ListGuard = 0;
    std::vector<numexa::ListedFileProblem> PendingListProblems;
    std::set<std::string> ToldListProblems;
    unsigned char AreaGridGuard = 0;
    unsigned char ShowInProgress = 1;
    unsigned char OrientReady = 0;
    unsigned char RotateButtonsShown = 0;
    bool CalculationBusy = false; // a calculation runs: commands wait for it
    int StoredRecCount = 0, LargestYearCount = -1;
    double PiValue = 0, TwoPiValue = 0;
    int CirclePointCount = 36;
    int MinAreaRow = -1, SelectedAreaRow = -1;
    std::array<double, numexa::AreaGridRowCount> AreaRowWidth{}, AreaRowLength{}, AreaRowHeight{};

    // Column resizing of AreaGrid with the mouse in its heading row.
    struct ColumnResizing {
        int moveCount = 0;
        int column = -1;
        int startX = 0, startWidth = 0;
        bool resizing = false;
    } AreaResize;

    // Colours the painters read.
    QColor AxisColorWidth, AxisColorLength, AxisColorHeight, CylinderColorA, CylinderColorB, OutlineColor, SlabColor,
        SlabEdgeColor;
    std::array<QColor, 3> BlockColors;
    std::array<std::array<QColor, 3>, 6> IconFaceColors;

    // ---- components ----------------------------------------------------------
    numexa::Panel *TextPanel = nullptr, *GraphPanel = nullptr, *GridsAndGraphPanel = nullptr, *BotPanel = nullptr,
                  *DBmessPanel = nullptr, *MessPanel = nullptr, *TopPanel = nullptr, *BoxParamPanel = nullptr,
                  *InnerSidePanel = nullptr, *ContThickPanel = nullptr, *ExecutePanel = nullptr,
                  *CalResultMessPanel = nullptr, *ContainerPanel = nullptr, *BoxOrientPanel = nullptr,
                  *MaxlResultPanel = nullptr, *ChargeLimitPanel = nullptr, *InnerSideMessPanel = nullptr,
                  *PrintSavePanel = nullptr, *AccessDBPanel = nullptr, *FilterPanel = nullptr;
    QLineEdit *LoadingArgIDEdit = nullptr, *TaskEdit = nullptr, *UserEdit = nullptr, *NoteEdit = nullptr;
    QLineEdit *WidEdit = nullptr, *LenEdit = nullptr, *HeigEdit = nullptr;
    QLineEdit *extWidEdit = nullptr, *extLenEdit = nullptr, *extHeigEdit = nullptr, *AreaPerUnitEdit = nullptr;
    QLineEdit *BottomEdit = nullptr, *TopEdit = nullptr, *BackEdit = nullptr, *FrontEdit = nullptr,
              *LeftEdit = nullptr, *RightEdit = nullptr, *ContainerThickEdit = nullptr;
    QLineEdit *CylinderDiameterEdit = nullptr, *CylinderLenEdit = nullptr, *BoxHeightEdit = nullptr;
    QLineEdit *ChargeLimitEdit = nullptr, *ChargeUnitWeightEdit = nullptr, *RequiredNumBoxEdit = nullptr;
    QLineEdit *FillNumEdit = nullptr, *EfficiencyEdit = nullptr;
    QLabel *LabelWidth = nullptr, *LabelLength = nullptr, *LabelHeight = nullptr, *LabelDiameter = nullptr,
           *CynderLenLabel = nullptr, *BoxHeightLabel = nullptr, *LabelOrient = nullptr, *Labelcylinder = nullptr,
           *UnitWeightImage = nullptr, *BoxWeightLabel = nullptr, *SaveBtnImage = nullptr, *SaveOkImage = nullptr,
           *Label21 = nullptr, *Label22 = nullptr, *Label29 = nullptr, *Label31 = nullptr,
           *CntrChargeLabel = nullptr;
    // The two lines beside the rotate buttons that tell how to hold them.
    QLabel* RotateHelpLabel = nullptr;
    QRadioButton *TypeBoxRadio = nullptr, *TypeCylinderRadio = nullptr, *NoLimitRadio = nullptr,
                 *StandRadio = nullptr, *LyingRadio = nullptr;
    QComboBox *ChargeNameCombo = nullptr, *OrientComboBox = nullptr, *YearSelectCombo = nullptr;
    QPushButton *ExecuteBtn = nullptr, *ReadBtn = nullptr, *ClearBtn = nullptr, *DeleteBtn = nullptr,
                *PrintBtn = nullptr, *XRotateBtn = nullptr, *YRotateBtn = nullptr, *ZRotateBtn = nullptr,
                *ScaleBtn = nullptr, *FillStepBtn = nullptr;
    QTableView* AreaGrid = nullptr;
    QStandardItemModel* AreaModel = nullptr;
    int AreaGridWidth = 0; // the columns and room for the scroll bar
    numexa::PaintBox* MainPaintBox = nullptr; // the 3-D view's paint box

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The frame, title bar included, on the screen's work area; the client fills what it leaves.
    void FillAvailableArea();
    void BuildComponents();
    void BuildAreaGrid();
    void BuildRecordList();
    void FillRecordList(const numexa::LoadingListing& listing);
    // The event filter of the record controls; it goes with the window's own
    // members, before the widgets it watches can send their last events.
    std::unique_ptr<QObject> recordFilter_;
    void ClearResultsAndInputs();
    bool AreaGridEvent(QObject* watched, QEvent* event);
    void LayOutMode();
    bool IsSideEdit(const QObject* o) const;
    bool IsUnitEdit(const QObject* o) const;
    void WeightEditKeyUp(QLineEdit* edit, int key);
    void WriteResultTexts(const numexa::MaxLoadingResult& r);
    bool shown_ = false;
};
