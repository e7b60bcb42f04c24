// The fitting mode of the main window: its set-up, the Fitting button, the
// F-ratio table and the display of one fit in the fields, the table and the
// two charts. The computations live in FitDriver and FitShow.

#include <cmath>

#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>

#include "app/MainForm.h"
#include "fitting/FRatioTableModel.h"
#include "fitting/FitChartAxes.h"
#include "fitting/FitDriver.h"
#include "fitting/FitShow.h"
#include "formula/Evaluator.h"
#include "platform/Chart.h"
#include "platform/Colors.h"
#include "platform/Latin1.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

// Headings of table columns 0 to 6; ComputeShowFit fills the columns headed by entries 3, 4 and 5.
const char* const FitColumnHeadings[7] = {"  i", "Xi", "Yi", "Y", "Yi-Y (residue)", "(Yi-Y)/Y (%)", "time"};

// Pixel width in the widget's own font, so column widths follow the font; sample texts with
// trailing X letters leave some margin.
int TextWidth(const QWidget* w, const char* text) { return QFontMetrics(w->font()).horizontalAdvance(QLatin1String(text)); }

} // namespace

// Builds the charts, buttons and F-ratio model once. FitBtn doubles as the mark that this has been
// done; without that test, entering the mode again would add second charts and connect each signal
// twice.
void TMainForm::CreateFitComponents()
{
    if (FitBtn)
        return;
    FitChart = new Chart(FitCurvePanel);
    FitChart->setObjectName(QStringLiteral("FitChart"));
    // The order of the addSeries calls matters, because DrawFitChart reaches the series by index:
    // 0 is the fitted curve, 1 the measured points.
    ChartSeries* curve = FitChart->addSeries(ChartSeries::Kind::Line, QStringLiteral("ContinueCurve"));
    curve->setColor(colors::Red);
    ChartSeries* points = FitChart->addSeries(ChartSeries::Kind::Point, QStringLiteral("PointCurve"));
    points->setColor(colors::Green);
    FitChart->leftAxis().setTitle(QStringLiteral("Y"));
    FitChart->bottomAxis().setTitle(QStringLiteral("X"));
    FitChart->setLegendVisible(false);

    ResidueChart = new Chart(FitPrmsPanel);
    ResidueChart->setObjectName(QStringLiteral("ResidueChart"));
    // DrawResidueChart relies on this order too: series 0 is the mean line, series 1 the residues,
    // whose point size PadResidueAxes also reads.
    ResidueChart->addSeries(ChartSeries::Kind::Line, QStringLiteral("MeanReidue"))->setColor(colors::Blue);
    ResidueChart->addSeries(ChartSeries::Kind::Point)->setColor(colors::Green);
    ResidueChart->addSeries(ChartSeries::Kind::Line, QStringLiteral("ZeroLine"))->setColor(colors::Black);
    ResidueChart->setLegendVisible(false);

    SelectFitRadio = new QRadioButton(QStringLiteral("Fitting"), ExecuteFitBtnPanel);
    SelectFitRadio->setObjectName(QStringLiteral("SelectFitRadio"));
    SelectFitRadio->setGeometry(2, 4, 70, 22);
    FitBtn = new QPushButton(QStringLiteral("Fitting"), ExecuteFitBtnPanel);
    FitBtn->setObjectName(QStringLiteral("FitBtn"));
    FitBtn->setGeometry(76, 2, 80, 26);
    SelectUseFitRadio = new QRadioButton(QStringLiteral("Application"), ExecuteFitBtnPanel);
    SelectUseFitRadio->setObjectName(QStringLiteral("SelectUseFitRadio"));
    SelectUseFitRadio->setGeometry(162, 4, 100, 22);

    Reparent(FratioGrid, FitCurvePanel);
    FratioModel = new FRatioTableModel(Fit, FitHeader, FratioGrid);
    FratioGrid->setModel(FratioModel);
    FratioGrid->horizontalHeader()->hide();
    FratioGrid->verticalHeader()->hide();
    FratioGrid->setSelectionMode(QAbstractItemView::NoSelection);
    FratioGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(FitBtn, &QPushButton::clicked, this, [this] { FitBtnClick(); });
    // A model index names row and column separately; the handler takes the column first, as the
    // grid cells do.
    connect(FratioGrid, &QTableView::clicked, this,
            [this](const QModelIndex& i) { FratioGridSelectCell(i.column(), i.row()); });
    // The clicked signal comes from the user alone, so the setChecked(false) in LogBoxClick does
    // not call the handler again.
    connect(XLogCheckBox, &QCheckBox::clicked, this, [this] { XLogCheckBoxClick(); });
    // A radio button also reports toggled when it goes off, so the handler runs just for the
    // button that was switched on.
    connect(SelectUseFitRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SelectUseFitRadioClick();
    });
    connect(SelectFitRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SelectFitRadioClick();
    });
    connect(YLogCheckBox, &QCheckBox::clicked, this, [this] { YLogCheckBoxClick(); });
}

// The null test lets this be called before CreateFitComponents has run, when there is no fit chart
// yet.
void TMainForm::HideFitViews()
{
    // The fit chart and the buttons exist from the first fitting on; the
    // F-ratio label and table and the residue panel from the start.
    for (QWidget* w : {static_cast<QWidget*>(FitChart), static_cast<QWidget*>(FratioLabel),
                       static_cast<QWidget*>(FratioGrid), static_cast<QWidget*>(ExecuteFitBtnPanel),
                       static_cast<QWidget*>(FitPrmsPanel), static_cast<QWidget*>(XLogCheckBox),
                       static_cast<QWidget*>(YLogCheckBox)})
        if (w)
            w->hide();
}

// The order of the steps matters: the components are created before anything uses them, the
// columns get their widths before the window width is worked out from them, and the panel is laid
// out after the window has its size.
void TMainForm::SetupFittingMode()
{
    CreateFitComponents();
    // 1. The fitting view, the F table, a disabled Fitting button, the guides.
    ApplicationMode = 0;
    DragSelectCount = 0;
    // If the radio was off, this fires its toggled signal, so SelectFitRadioClick runs to its end
    // before the next line.
    SelectFitRadio->setChecked(true);
    FratioGrid->setEnabled(true);
    FratioGrid->show();
    FitBtn->setEnabled(false);
    HideGuides();
    Reparent(MessagePanel, TotMessagePanel);
    TableBtnPanel->hide();

    // 3. The table: 12 rows high at the top, its column widths and headings.
    GridModel& grid = Grid();
    const int rowHeight = DefaultRowHeight();
    const int calculated = TextWidth(TableGrid, "Calculated") + 8;
    SetAlign(TableGrid, Align::Top);
    TableGrid->resize(TableGrid->width(), HeadingRowHeight() + 12 * rowHeight);
    for (int c = 0; c <= 5; ++c)
        TableGrid->setColumnWidth(c, calculated);
    TableGrid->setColumnWidth(6, 2 * calculated);
    // Columns 7 to 15 stay in the table at 2 pixels each; the application view's default columns 9
    // to 12 are among them.
    for (int c = 7; c <= 15; ++c)
        TableGrid->setColumnWidth(c, 2);
    {
        GridModel::ColumnBatch batch(grid);
        for (int c = 0; c < 7; ++c)
            grid.setCell(c, 1, FitColumnHeadings[c]);
    }
    for (QPushButton* b : LetterButtons)
        b->hide();

    // 4. The fit panel under the table: fit chart, F table, buttons, residue chart.
    Reparent(FitCurvePanel, TablePanel);
    SetAlign(FitCurvePanel, Align::Client);
    FitCurvePanel->show();
    HideResultChartViews(); // the fit chart stands in the result chart's place
    // These sample texts must match those in FratioGridWidth, or the room reserved for the grid no
    // longer fits its columns.
    FratioGrid->setColumnWidth(0, TextWidth(FratioGrid, "logY=f(logX)XXXXX"));
    for (int c = 1; c <= 5; ++c)
        FratioGrid->setColumnWidth(c, TextWidth(FratioGrid, "Order 11XX"));
    // One heading row and a row for each of the eight axis modes.
    for (int r = 0; r < 9; ++r)
        FratioGrid->setRowHeight(r, rowHeight);
    // A child widget created under a parent that is already on screen stays hidden until shown,
    // and HideFitViews may have hidden the chart since.
    FitChart->show();
    FratioLabel->setText(QStringLiteral("F-ratio table"));
    FratioLabel->show();
    ExecuteFitBtnPanel->show();
    FitPrmsPanel->show();
    ResidueChart->show();
    FitChart->leftAxis().setTitle(QStringLiteral("Y"));
    FitChart->bottomAxis().setTitle(QStringLiteral("X"));

    // 5. The keypad and the buttons the mode does not use.
    SetKeypadVisible(0, 0);
    for (QWidget* w : {static_cast<QWidget*>(Example1Panel), static_cast<QWidget*>(TwiDebitBtn),
                       static_cast<QWidget*>(ResetBtn), static_cast<QWidget*>(NextBtn),
                       static_cast<QWidget*>(PriorBtn), static_cast<QWidget*>(TableControlBtn)})
        w->hide();
    for (QPushButton* b : {ConstantTimeBtn, PercentBtn, FmodBtn, DegreeBtn})
        if (b)
            b->hide();
    ClearBtn->show();
    FormulaAEdit->clear();
    FormulaAEdit->setReadOnly(true);
    FormulaAEdit->hide();

    // 6. Mode, application columns, input columns.
    CalcMode = 8;
    // Columns 1 and 2 take X and Y; column 10 is the default X input of the application view.
    CalcSheetHeader.ColumnKinds[1] = CalcSheetHeader.ColumnKinds[2] = CalcSheetHeader.ColumnKinds[10] = 1;

    // 7. Field A shows the formula in green; B to I the coefficients and the
    // RMS figures, in the colours of fields that are not current, whatever
    // field the mode before left marked.
    FormulaTexts[0].clear();
    ResultPanels[0]->hide();
    for (int i = 0; i < LabelsPerField; ++i)
        SetFontColor(FormulaLabels[i], colors::Green);
    static const char* const fieldTexts[8] = {"C0", "C1", "C2", "C3", "C4", "C5", "RMS of Yi-Y (residue)",
                                              "RMS of (Yi-Y)/Y (%)"};
    // Field 1 holds C0, so the heading index is one less than the field number. ShowFit relies on
    // the same order: coefficients in fields 1 to 6, the two RMS figures in 7 and 8. Until a fit
    // succeeds each field reads "?" with the value 0.
    for (int i = 1; i <= 8; ++i) {
        SetFieldHighlight(i, false);
        FieldPanels[i]->show();
        ResultLabels[i]->setText(QStringLiteral("?"));
        SetFontColor(ResultLabels[i], colors::Black);
        SubResultLabels[i]->clear();
        SubResultLabels[i]->hide();
        FieldValues[i] = 0;
        FormulaTexts[i] = fieldTexts[i - 1];
        ShowFieldFormula(i, FormulaTexts[i]);
    }
    ShowFieldFormula(0, std::string());
    LastFieldIndex = 8;
    CurrentField = 0;
    ArrangeFieldPanels(LastFieldIndex, 1);
    // Fields A to I stand whole from the start, before any data.
    FitCalculatorPanelToFields(LastFieldIndex);

    // 8. The axis modes and the F-ratio table.
    Fit.FitModeNames = FitModeNameTexts();
    Fit.FitModeCount = FitState::ModeCount;
    // Column and row 0 mean no selected cell; this is set before the refresh so that the table is
    // redrawn without a mark.
    Fit.SelectedColumn = Fit.SelectedRow = 0;
    FratioModel->refresh();

    // 9. The window.
    const QRect screen = ScreenRect();
    int tableWidth = 0;
    for (int c = 0; c <= 6; ++c)
        tableWidth += TableGrid->columnWidth(c);
    // Wide enough for the table, and for the F-ratio table beside a fit chart
    // of some room; a narrower screen keeps the window inside it.
    const int fitPanelWidth = FratioGridWidth() + 320;
    // With a left panel of 300 pixels, a table of 700 and an F-ratio table of 500, the largest
    // need is 500 + 320 = 820, which makes the window 1120 wide unless the screen is narrower.
    const int windowWidth =
        std::min(LeftControlPanel->width() + std::max({tableWidth + 40, 620, fitPanelWidth}), screen.width());
    // The multiplication comes first because 26 / 27 in integers would be 0; a screen 1080 high
    // gives 1040.
    const int windowHeight = screen.height() * 26 / 27;
    setGeometry((screen.width() - windowWidth) / 2, 1, windowWidth, windowHeight);
    // Read after setGeometry, so the width remembered is that of the fitting window.
    FormWidthBeforeModule = width();
    setWindowTitle(QStringLiteral("Advanced polynomial curve fitting"));
    SaveReadPanelWidth = SaveReadControlPanel->width();
    ShowGuide(8);
    XLogCheckBox->show();
    YLogCheckBox->show();
    // The panels must have their new sizes first, since LayoutFitPanel works from the contents
    // rectangle of FitCurvePanel.
    RealignChildren(TablePanel);
    LayoutFitPanel();

    // 10. The cursor in row 2 of the numbering column.
    ChangeGuard = 1;
    SetGridCurrentCell(0, 2, true);
    grid.setCell(0, 2, "001");
    TableGrid->scrollToTop();
    ChangeGuard = 0;
    TableGrid->setFocus();
}

// Worked out from the sample texts and not from the grid's columns, so it does not depend on their
// widths being set. With texts 130 and 80 pixels wide it gives 130 + 5 * 80 + 4 = 534.
int TMainForm::FratioGridWidth() const
{
    return TextWidth(FratioGrid, "logY=f(logX)XXXXX") + 5 * TextWidth(FratioGrid, "Order 11XX") + 4;
}

// Places the charts, the F-ratio table and the buttons by plain arithmetic. With rows 20 high, a
// grid width of 534 and a panel of 900 by 600, the fit chart is 900 - 534 - 8 = 358 wide, the
// residue chart 200 high and the fit chart 600 - 200 - 26 = 374 high.
void TMainForm::LayoutFitPanel()
{
    // Everything inside the panel: the fit chart gives up width to the
    // F-ratio table, the residue chart spans the panel below.
    const int rowHeight = DefaultRowHeight();
    const int gridWidth = FratioGridWidth();
    const QRect room = FitCurvePanel->contentsRect();
    const int panelWidth = room.width();
    // The least height keeps room for the nine grid rows and the buttons; in a lower panel the
    // layout runs past the bottom edge instead of overlapping.
    const int panelHeight = std::max(room.height(), 9 * rowHeight + 200);
    const int chartWidth = std::max(panelWidth - gridWidth - 8, 60);
    const int residueHeight = std::max(panelHeight / 3, 100);
    // The 26 pixels between the two charts hold the log boxes, which are 20 high and start 2 below
    // the fit chart.
    const int chartHeight = panelHeight - residueHeight - 26;
    const int x = room.left(), y = room.top();
    FitChart->setGeometry(x, y, chartWidth, chartHeight);
    XLogCheckBox->setGeometry(x + 4, y + chartHeight + 2, 60, 20);
    YLogCheckBox->setGeometry(x + 70, y + chartHeight + 2, 60, 20);
    FratioLabel->setGeometry(x + chartWidth + 4, y, gridWidth, 16);
    FratioGrid->setGeometry(x + chartWidth + 4, y + 18, gridWidth, 9 * rowHeight + 4);
    // Starts 4 pixels below the end of the grid: with rows 20 high the grid ends at y + 202 and
    // the buttons start at y + 206.
    ExecuteFitBtnPanel->setGeometry(x + chartWidth + 4, y + 22 + 9 * rowHeight + 4, gridWidth, 30);
    FitPrmsPanel->setGeometry(x, y + panelHeight - residueHeight, panelWidth, residueHeight);
    // Counted from the corner of FitPrmsPanel, the chart's parent, and therefore from 0, 0.
    ResidueChart->setGeometry(0, 0, panelWidth, residueHeight);
}

// The file mark panel appears if the F-ratio table has an entry for order 1 of mode 0 and no
// message panel is up; otherwise it is hidden.
void TMainForm::FitBtnClick()
{
    RunPolynomialFit();
    if (FratioModel->text(1, 1).empty() || !MessControlPanel->isHidden()) {
        FileMarkPanel->hide();
    } else {
        SaveReadControlPanel->resize(SaveReadPanelStartWidth, SaveReadControlPanel->height());
        FileMarkPanel->show();
    }
}

// Runs the driver over the table and shows its choice. Too many pairs or a range problem ends the
// run with an error text, before the F-ratio table is refreshed.
void TMainForm::RunPolynomialFit()
{
    const FitRunReport report = RunFitDriver(Grid(), Fit, FitHeader);
    if (report.tooManyPairs) {
        ShowErrorLines({QString::fromLatin1(TooManyFitPairsText())});
        return;
    }
    if (!report.rangeProblem.empty()) {
        ShowErrorLines({QString::fromLatin1(report.rangeProblem.c_str())});
        return;
    }
    // Message codes do not end the run: a fit that came with messages is still shown below. The
    // panel is raised so that its siblings do not cover it.
    for (unsigned code : report.messageCodes) {
        ShowMessageCode(code);
        MessControlPanel->raise();
    }
    if (!report.fitted)
        return;
    FratioModel->refresh();
    // The F-ratio table can be filled without a fit being chosen; then the mark is cleared and the
    // fields and charts are left as they were.
    if (!report.chosen) {
        SelectFratioCell(0, 0);
        return;
    }
    // Row 0 holds the headings, so mode 3 stands in row 4.
    SelectFratioCell(FitHeader.FitOrder, FitHeader.FitMode + 1);
    ShowFit(FitHeader.FitMode, FitHeader.FitOrder);
    // A sheet ID that already contains FT is kept, so fitting the same sheet again does not rename
    // it.
    if (!FileIDEdit->text().contains(QStringLiteral("FT")))
        FileIDEdit->setText(FromLatin1(NewSheetID()));
    SaveReadControlPanel->show();
}

// Moves the mark of the F-ratio table without showing a fit; callers follow with ShowFit where one
// is wanted. Passing 0, 0 clears the mark.
void TMainForm::SelectFratioCell(int col, int row)
{
    ChangeGuard = 1;
    Fit.SelectedColumn = col;
    Fit.SelectedRow = row;
    // With no cell to select, the grid's current index stays where it is and only the stored mark
    // changes. The model index takes the row first, the reverse of this method.
    if (col > 0 && row > 0)
        FratioGrid->setCurrentIndex(FratioModel->index(row, col));
    FratioModel->refresh();
    ChangeGuard = 0;
}

// Puts one fit into the fields and both charts. The formula and the log boxes change even when the
// fit fails, but Fit.Shown, the figures and the charts then keep the last successful fit, and the
// result is false.
bool TMainForm::ShowFit(int mode, int order)
{
    FitDisplay shown = ComputeShowFit(
        Grid(), Fit, FitHeader, mode, order,
        [this](int col, int row, double& value) { return ParseCellValue(col, row, value); }, Evaluation().Display());
    FormulaTexts[0] = shown.formula;
    ShowFieldFormula(0, shown.formula);
    YLogCheckBox->setVisible(shown.showYLog);
    XLogCheckBox->setVisible(shown.showXLog);
    if (!shown.ok)
        return false;
    // The local result is moved from here, so everything below reads Fit.Shown, as the two drawing
    // methods do.
    Fit.Shown = std::move(shown);
    for (int j = 0; j < 6; ++j) {
        FieldValues[1 + j] = Fit.Shown.coefficients[j];
        ResultLabels[1 + j]->setText(FromLatin1(FormatNumber(Fit.Shown.coefficients[j])));
    }
    // The field keeps the unrounded figure; just the label is cut to three decimals.
    FieldValues[7] = Fit.Shown.rmsResidueShown ? Fit.Shown.rmsResidue : 0.0;
    ResultLabels[7]->setText(Fit.Shown.rmsResidueShown ? FromLatin1(FormatFixed(Fit.Shown.rmsResidue, 3))
                                                      : QStringLiteral("?"));
    FieldValues[8] = Fit.Shown.rmsPercentShown ? Fit.Shown.rmsPercent : 0.0;
    ResultLabels[8]->setText(Fit.Shown.rmsPercentShown ? FromLatin1(FormatFixed(Fit.Shown.rmsPercent, 2) + "%")
                                                      : QStringLiteral("?"));
    for (int f = 1; f <= 8; ++f)
        FitResultLabelToText(f);
    DrawFitChart();
    DrawResidueChart();
    return true;
}

namespace {

// Clears the series first, or the points of the last fit would stay under the new ones.
void FillSeries(ChartSeries* s, const ChartPoints& points)
{
    s->clear();
    for (const auto& p : points)
        s->add(p.first, p.second);
    s->setActive(true);
}

} // namespace

void TMainForm::DrawFitChart()
{
    if (!FitChart)
        return;
    // ResidueChart is used without a test of its own because CreateFitComponents makes both charts
    // together.
    TitleFitChartAxes(*FitChart, *ResidueChart, Grid());
    FillSeries(FitChart->series(0), Fit.Shown.curve);
    FillSeries(FitChart->series(1), Fit.Shown.measured);
    // Automatic ranges are restored before the axes are stepped, so a range left from an earlier
    // fit does not carry over.
    FitChart->leftAxis().setAutomatic(true);
    FitChart->bottomAxis().setAutomatic(true);
    StepFitChartAxes(*FitChart, *ResidueChart);
}

void TMainForm::DrawResidueChart()
{
    if (!ResidueChart)
        return;
    FillSeries(ResidueChart->series(0), Fit.Shown.meanResidue);
    FillSeries(ResidueChart->series(1), Fit.Shown.residues);
    PadResidueAxes();
}

// Fits both residue axes to the points in Fit.Shown, so it has to run after ShowFit has stored the
// new fit.
void TMainForm::PadResidueAxes()
{
    // The extreme residues are drawn whole inside the frame: each axis runs
    // past its extreme points by a point's size and a pixel.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool any = false;
    for (const ChartPoints* points : {&Fit.Shown.meanResidue, &Fit.Shown.residues})
        for (const auto& [x, y] : *points) {
            // A single infinite or NaN value would spoil the range of the whole axis, so such
            // points do not count.
            if (!std::isfinite(x) || !std::isfinite(y))
                continue;
            // The first finite point sets all four bounds; starting from 0 would force the origin
            // into each range.
            if (!any) {
                x0 = x1 = x;
                y0 = y1 = y;
                any = true;
            }
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    if (!any)
        return;
    // The margin is fixed in pixels while the axes count in data units, so the size of the plot
    // area is needed to convert it.
    const QRect plot = ResidueChart->plotRect(ResidueChart->rect());
    const int reach = ResidueChart->series(1)->pointSize() + 1;
    auto pad = [reach](ChartAxis& axis, double lo, double hi, int pixels) {
        // Equal bounds would give an axis of no length. The span is then taken from the value's
        // size, at least 1, so a lone residue of 0 still gets a range around it.
        const double span = hi > lo ? hi - lo : std::max(std::fabs(lo), 1.0);
        // With a reach of 5 and a plot 300 wide the share is 5 / 290. An axis from 0 to 10 grows
        // by 0.172 at each end, which is 5 pixels on the new scale. On a plot of 4 reaches or
        // less, where the divisor could reach 0 or below, a flat 5 % is used.
        const double share = pixels > 4 * reach ? double(reach) / (pixels - 2 * reach) : 0.05;
        axis.setRange(lo - span * share, hi + span * share);
    };
    pad(ResidueChart->bottomAxis(), x0, x1, plot.width());
    pad(ResidueChart->leftAxis(), y0, y1, plot.height());
}

// Handles a click on the F-ratio table: closes whatever panels are in the way, moves the mark and
// shows that fit. Row 0 has the headings and column 0 the mode names, so neither can be chosen.
void TMainForm::FratioGridSelectCell(int col, int row)
{
    if (ChangeGuard || col < 1 || row < 1)
        return;
    if (FratioModel->text(col, row).empty()) {
        // An empty cell cannot be selected: the mark stays where it was.
        SelectFratioCell(Fit.SelectedColumn, Fit.SelectedRow);
        return;
    }
    if (ListFormShown == 1)
        CloseSheetListWindow();
    if (!AccessDBPanel->isHidden()) {
        AccessDBPanel->hide();
        TotMessagePanel->show();
        resize(width(), CalcFormHeight);
    }
    // Closing the message gives the save and read panel back the width held in SaveReadPanelWidth,
    // which SetupFittingMode recorded.
    if (!MessControlPanel->isHidden()) {
        MessControlPanel->hide();
        SaveReadControlPanel->resize(SaveReadPanelWidth, SaveReadControlPanel->height());
        FileMarkPanel->show();
    }
    SelectFratioCell(col, row);
    // Column 2 in row 4 picks order 2 of mode 3. The choice goes into the header before ShowFit
    // runs and stays there even if that fit fails.
    FitHeader.FitMode = static_cast<std::uint8_t>(row - 1);
    FitHeader.FitOrder = static_cast<std::uint8_t>(col);
    ShowFit(row - 1, col);
}

namespace {

// The log box of one axis of the fit chart: logarithmic only over positive values.
void LogBoxClick(QCheckBox* box, ChartAxis& axis, double smallest)
{
    // Written as a negated test so that a NaN is refused along with zero and negative values; the
    // box is unticked to match the linear axis.
    if (!(smallest > 0.0)) {
        axis.setLogarithmic(false);
        box->setChecked(false);
        return;
    }
    if (box->isChecked()) {
        // Positive pairs are not enough: they carry the offsets, which the chart's points do not,
        // and the axis may start below its smallest point. A logarithmic axis cannot begin at 0 or
        // less.
        if (axis.minimum() > 0.0) {
            axis.setLogarithmic(true);
        } else {
            axis.setLogarithmic(false);
            box->setChecked(false);
        }
    } else {
        axis.setLogarithmic(false);
    }
}

// Offset 0 picks the x values and 1 the y values. All pairs are searched, since they are sorted by
// x and the smallest y can be anywhere. No pairs gives 0, which LogBoxClick refuses as not
// positive.
double SmallestOf(const FitState& state, int count, int offset)
{
    double smallest = 0.0;
    for (int i = 0; i < count; ++i) {
        const double v = state.FitPairs[2 * i + offset];
        if (i == 0 || v < smallest)
            smallest = v;
    }
    return smallest;
}

} // namespace

void TMainForm::XLogCheckBoxClick()
{
    if (!FitChart)
        return;
    // The header's count is clamped so that SmallestOf cannot read past the end of FitPairs.
    const int count = std::clamp(static_cast<int>(FitHeader.PairCount), 0, FitState::MaxPairs);
    LogBoxClick(XLogCheckBox, FitChart->bottomAxis(), SmallestOf(Fit, count, 0));
}

// The Y counterpart of XLogCheckBoxClick: it tests the second number of each pair and switches the
// left axis.
void TMainForm::YLogCheckBoxClick()
{
    if (!FitChart)
        return;
    const int count = std::clamp(static_cast<int>(FitHeader.PairCount), 0, FitState::MaxPairs);
    LogBoxClick(YLogCheckBox, FitChart->leftAxis(), SmallestOf(Fit, count, 1));
}
