#pragma once
// The chart analysis window ("Advanced Chart Analysis"): the columns of the
// main window's table plotted against one of them, as points and lines with
// breaks at the poles of formula curves, or an item column as a pie or bars.
//
// There is one at a time (the global ChartWindow); the main window's Chart
// button creates it, the table's hand-over fills series 0 to 15 of XYChart,
// the check boxes and the members below, then calls ExecuteButtonClick. The
// window never reads the table itself, except the item plot, which reads
// its column at every selection. Closing hides it; the main window frees it.

#include <QColor>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chartwin/RoiAnalysis.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TMainForm;

namespace numexa {
class Chart;
class ChartSeries;
class Panel;
} // namespace numexa

class TX_YChartForm : public QWidget {
    Q_OBJECT
public:
    explicit TX_YChartForm(TMainForm* owner);
    ~TX_YChartForm() override;

    // ---- events --------------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormActivate() {}
    void FormResize() {}
    // Draws what the table's hand-over prepared (the form's Execute button is never shown).
    void ExecuteButtonClick();
    void ACheckClick(QCheckBox* sender);
    void XLogCheckBoxClick();
    void YLogCheckBoxClick();
    void LineShapeComboSelect();
    void PieChartSelectComboSelect();
    void PieChartRadioClick();
    void BarChartRadioClick();
    // Hints: the axis buttons, the chart panel and the selection panels.
    void XminChangeMouseMove(QWidget* sender);
    void XYChartPanelMouseMove();
    void YselectionPanelMouseMove();
    void InputXEditKeyUp();
    // ---- region of interest (X_YChartFormRoi.cpp) ------------------------------
    // Takes the one shown curve over for the analysis, or shows the
    // introduction when there is none.
    void PrepareRoiAnalysis();
    // The boundary lines, the default region when none is set, the analysis.
    void ROIImageClick();
    void HomoCheckClick();
    void PeakCheckClick();
    void FitCheckClick();
    void YscanCheckClick();
    void XYChartMouseDown(Qt::MouseButtons button, QPoint pixel);
    void XYChartMouseMove(Qt::MouseButtons buttons, QPoint pixel);
    void XYChartMouseUp(Qt::MouseButtons button, QPoint pixel);
    // Redraws the region and runs the checked analysis.
    void AnalyseRoi(int yDec);
    void AnalyseAreaAndPeak(int peakIndex, int xDec, bool evenSpacing, int yDec);
    void FitRoiPolynomial(bool selectedOrder);
    void ShowFitEquation(const std::string& text);
    void FitOrderComboSelect();
    void InputXEditChange();
    // The four axis buttons: a held half moves one bound of its axis.
    void AxisChangeMouseDown(numexa::Panel* button, Qt::MouseButton mouse, Qt::KeyboardModifiers shift, QPoint at);
    void AxisChangeMouseUp(numexa::Panel* button);

    // ---- value texts -----------------------------------------------------------
    // A value with fixed decimals in the form of a table column (-1: none).
    std::string FormatColumnValue(int decimals, int column, double x) const;
    std::string FormatFullPrecision(double x) const;

    // ---- components ----------------------------------------------------------
    numexa::Panel* XYChartPanel = nullptr;
    numexa::Chart* XYChart = nullptr; // series by index, see SeriesCount
    numexa::Chart* PieChart = nullptr;
    numexa::Chart* BarChart = nullptr;
    numexa::ChartSeries* PieSeries1 = nullptr;
    numexa::ChartSeries* BarSeries1 = nullptr;
    numexa::Panel* GraphXUpDownPanel = nullptr;
    numexa::Panel* XminChange = nullptr;
    QComboBox* LineShapeCombo = nullptr;
    numexa::Panel* XmaxChangePanel = nullptr;
    QCheckBox* XLogCheckBox = nullptr;
    numexa::Panel* XmaxChange = nullptr;
    numexa::Panel* GraphYUpDownPanel = nullptr;
    numexa::Panel* YmaxChange = nullptr;
    numexa::Panel* YminChangePanel = nullptr;
    numexa::Panel* YminChange = nullptr;
    numexa::Panel* ChartTopPanel = nullptr;
    QCheckBox* YLogCheckBox = nullptr;
    numexa::Panel* ControlPanel = nullptr;
    numexa::Panel* YselectionPanel = nullptr;
    numexa::Panel* AnalysisPanel = nullptr;
    numexa::Panel* ROI_InitPanel = nullptr;
    numexa::Panel* ROIPanel = nullptr;
    numexa::Panel* SumMeanStdPanel = nullptr;
    numexa::Panel* AreaPeakPanel = nullptr;
    numexa::Panel* RoiFitPanel = nullptr;
    QComboBox* ROImodeCombo = nullptr;
    QCheckBox* HomoCheck = nullptr;
    QCheckBox* PeakCheck = nullptr;
    QCheckBox* FitCheck = nullptr;
    QCheckBox* YscanCheck = nullptr;
    QLabel* RegionLabel = nullptr;
    QLabel* ROIwidLabel = nullptr;
    QLabel* ROIcentreLabel = nullptr;
    QLabel* MeanLabel = nullptr;
    QLabel* MaxLabel = nullptr;
    QLabel* MinLabel = nullptr;
    QLabel* STDLabel = nullptr;
    QLabel* AreaLabel = nullptr;
    QLabel* PeakHLabel = nullptr;
    QLabel* PosLabel = nullptr;
    QLabel* HalfWLabel = nullptr;
    QLabel* PeakAreaLabel = nullptr;
    std::array<QLabel*, 6> CLabels{}; // C0Label to C5Label
    std::array<QLabel*, 4> FFLabels{}; // FF0Label to FF3Label
    QLabel* FratioLabel = nullptr;
    QLabel* ResidueLabel = nullptr;
    QComboBox* FitOrderCombo = nullptr;
    QLineEdit* InputXEdit = nullptr;
    QLineEdit* CalYEdit = nullptr;
    numexa::Panel* MessagePanel = nullptr;
    QRadioButton* PieChartRadio = nullptr;
    QRadioButton* BarChartRadio = nullptr;
    QLabel* PieModeImage = nullptr;
    QLabel* BarModeImage = nullptr;
    QComboBox* PieChartSelectCombo = nullptr;
    QPushButton* ExecuteButton = nullptr;
    QLabel* MessageText = nullptr;
    numexa::Panel* MessPanel = nullptr;
    numexa::Panel* ErrorMessDispPanel = nullptr;
    QPlainTextEdit* MessMemo = nullptr;
    numexa::Panel* ROIGridPanel = nullptr;
    std::array<QCheckBox*, 16> ColumnChecks{}; // ACheck to PCheck
    std::array<QLabel*, 16> ColumnLabels{};    // ALabel to PLabel

    // ---- state ---------------------------------------------------------------
    static constexpr int SeriesCount = 33;     // 0-15 curves, 16 fit, 17 point, 18-32 lines
    static constexpr int MaxSegmentLines = 64;
    TMainForm* Owner = nullptr;
    std::array<int, 16> PlotColumnKind{};
    std::array<std::string, 16> PlotFormula;
    std::array<std::string, 2> AxisTitleTexts; // stay empty
    std::uint8_t ChecksLocked = 0;
    std::uint8_t CommaOutput = 0;
    std::uint8_t WindowShown = 0;
    int YPanelWidth = 0;
    std::array<int, 16> SeriesPoints{};
    int XColumnIndex = -1;
    int LastPlotRow = 0;
    int ItemPlotMode = 0;
    int PlotKind = 0;
    // Points of the analysis, the item plot and the break search, sized to the curve.
    int RoiPointCount = 0;
    std::vector<double> RoiX, RoiY;
    int MessageShown = -1;
    std::array<double, 16> MaxAbsY{};
    std::array<std::uint8_t, 16> NonPositiveValues{};
    std::array<QColor, 18> CurveColours;
    std::array<QColor, 16> SliceColours;
    std::vector<numexa::ChartSeries*> SegmentLines; // SegmentLineCount of them made
    int SegmentLineCount = 0;
    int SegmentLinesUsed = 0;
    int BreakRedrawSpan = 1;
    std::vector<std::uint8_t> BreakFlags;
    std::vector<std::string> ItemTexts;
    std::array<std::uint8_t, 8> AxisHoldFlags{};
    double SmallLimit = 1e-10;
    double LargeLimit = 1e10;
    numexa::RoiState Roi; // the region of interest and the fit shown last
    // The axis hold buttons: the last press's passes and whether it ended by itself.
    int AxisHoldPasses = 0;
    bool AxisHoldEndedByItself = false;
    bool AxisHoldReleased = false;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateComponents();
    void ConnectHandlers();
    // Whether column c's curve can be plotted, and whether it is shown.
    bool Usable(int c) const;
    bool Shown(int c) const;
    // The rank of each usable curve in column order (-1 for the others).
    std::array<int, 16> Ranks() const;
    int LabelStep() const;
    void SetCurveMarks(numexa::ChartSeries* s, const QColor& colour);
    // The one shown curve's name as the chart title, plain.
    void ShowSingleCurveTitle(int c);
    void ShowRangeWarning();
    void SetAxisStep(bool bottom);
    void ClearSegmentLines();
    numexa::ChartSeries* TakeSegmentLine();
    void ApplyLogBox(bool bottom, bool checked);
    void ShowItemChart(numexa::Chart* chart);
    // Region of interest helpers.
    void CreateRoiComponents();
    void ConnectRoiHandlers();
    int VisibleCurve() const;       // the first shown column curve, -1 none
    int YDecimals() const;          // its decimals, 2 when none
    int XDecimals() const;          // the X column's decimals + 1
    numexa::ColumnValueForm FormOf(int column) const;
    void ClearSeries(int i);
    void DrawBoundaryLine(bool left);
    void DrawScanLine(bool left, int yDec);
    void ShowNote(numexa::Panel* panel, bool peakNote);
    // Sizes the captions and results of the three result panels to their
    // texts and lines their columns up after them.
    void LayOutRoiResults();
    static constexpr int kRoiNoteWidth = 330;    // the notes' width where there is room
    static constexpr int kRoiNoteMinWidth = 240; // narrower, they go over the chart
    void SetRoiCheck(QCheckBox* box);
    void RunHomogeneity(int yDec, int xDec, double low, double high);
    int CheckedRoiAnalysis() const;
    bool OnBoundary(int px, bool left) const;
};

extern TX_YChartForm* ChartWindow;
