// The spectrum analysis on the main window: its set-up, the reading of the
// points from the table, the test spectrum, the Analysis button with the
// table and chart it fills, the two chart views and the zoom, the background
// edit by two clicks on the chart, and the table's typed and pasted input.

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QThread>

#include <algorithm>
#include <cmath>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "modules/SpectrumInput.h"
#include "platform/Chart.h"
#include "platform/Colors.h"
#include "platform/Latin1.h"
#include "platform/MessageBox.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/ColumnClassify.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

// Positions among the thirteen series of XYChart. The series 3 to 10 are not used by the spectrum,
// and SetupSpectrum switches them off.
constexpr int kMeasured = 0, kNet = 1, kBackground = 2, kBackgroundPoints = 11, kEditMarks = 12;
const QColor kOlive(128, 128, 0);

// Blocks the thread that draws the window, so nothing is painted or answered meanwhile. What the
// user is to see must be repainted before the call.
void Pause(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

// Sets an axis to new limits in the order that keeps its minimum below its maximum.
void SetAxisLimits(ChartAxis& axis, double minimum, double maximum)
{
    axis.setAutomatic(false);
    // Going from 0..10 to 20..30, setting the minimum first would give 20..10 for a moment, so the
    // maximum goes first. Going to -5..5, the minimum can go first because -5 lies below the old
    // maximum.
    if (minimum >= axis.maximum()) {
        axis.setMaximum(maximum);
        axis.setMinimum(minimum);
    } else {
        axis.setMinimum(minimum);
        axis.setMaximum(maximum);
    }
}

} // namespace

// ---- set-up ---------------------------------------------------------------

void TMainForm::CreateSpectrumComponents()
{
    // The button doubles as the mark that the components exist. Building them again would connect
    // the radio buttons a second time and run each click twice.
    if (AnalysisBtn)
        return;
    AnalysisBtn = new QPushButton(QStringLiteral("Analysis"), ExecutePanel);
    AnalysisBtn->setObjectName(QStringLiteral("AnalysisBtn"));
    AnalysisBtn->setGeometry(4, 4, 90, 26);
    AnalysisBtn->setEnabled(false);
    connect(AnalysisBtn, &QPushButton::clicked, this, [this] { AnalysisBtnClick(); });
    BGDPntUpDown = new QWidget(XYChart);
    BGDPntUpDown->setObjectName(QStringLiteral("BGDPntUpDown"));
    BGDPntUpDown->setToolTip(QStringLiteral("Change Y Range - L"));
    BGDPntUpDown->hide();
    // clicked is emitted for the user's clicks and not for setChecked, so code that changes a
    // radio button has to call the handler itself. Both zoom buttons share one handler, which
    // looks at which of them is checked.
    connect(AllSpectrumRadio, &QRadioButton::clicked, this, [this] { AllSpectrumRadioClick(); });
    connect(NetSpectrumRadio, &QRadioButton::clicked, this, [this] { NetSpectrumRadioClick(); });
    connect(EnlargeChartRadio, &QRadioButton::clicked, this, [this] { EnlargeChartRadioClick(); });
    connect(ResetChartRadio, &QRadioButton::clicked, this, [this] { EnlargeChartRadioClick(); });
    XYChart->onMouseRelease = [this](Qt::MouseButtons button, Qt::KeyboardModifiers, QPoint pixel) {
        XYChartMouseUp(static_cast<Qt::MouseButton>(button.toInt()), pixel);
    };
}

void TMainForm::SetupSpectrum()
{
    // Prepares the module in a fixed order: components, mode, layout, chart series, data,
    // headings, and last the clearing of old results. Called with the spectrum already open, it
    // starts over with no points.
    CreateSpectrumComponents();
    // A flag left at 1 would make AnalysisBtnClick or the chart click return at once, so both
    // start from 0.
    Spectrum.analysisRunning = 0;
    Spectrum.editRunning = 0;
    PrepareModuleFrame();
    Reparent(MessagePanel, TotMessagePanel);
    DragSelectCount = 0;
    EnlargeChartRadio->setChecked(false);
    ResetChartRadio->setChecked(true);
    Spectrum.backgroundEditLock = 0;
    Example1Panel->hide();
    EnlargeChartRadio->show();
    ResetChartRadio->show();
    // When the table already holds background and net values, AnalysisBtnClick skips the estimate
    // and searches for peaks only if this is true.
    Spectrum.analysis.backgroundFound = true;

    // ClearModuleResults at the end tests these two values to reset and lock the view buttons, so
    // they must be set before it runs.
    CalcMode = 10;
    SubMode = 1;
    CalcSheetHeader.SavedMode = 10;
    CalcSheetHeader.SavedSubMode = 1;
    ShowGuide(10);
    CalculatorPanel->hide();
    EdittingPanel->hide();

    // The table beside the guide at the top, the chart under both.
    const QRect screen = ScreenRect();
    // Taken before the panel is aligned to the top, because the width of the window is worked out
    // from it: a panel of 300 gives a window of 620.
    const int leftWidth = LeftControlPanel->width();
    SetAlign(LeftControlPanel, Align::Top);
    // On a screen 1000 high the top part takes 600 and the window 900, which leaves the chart
    // about 300.
    LeftControlPanel->resize(LeftControlPanel->width(), screen.height() * 3 / 5);
    const int formHeight = screen.height() * 9 / 10;
    resize(leftWidth * 2 + 20, formHeight);
    move((screen.width() - width()) / 2, std::max((screen.height() - formHeight) / 2, 1));
    // The guide's width rule, or its text's width where that is wider.
    SetAlign(TotMessagePanel, Align::Left);
    TotMessagePanel->resize(std::max(GuideUnitWidth * 39 + 2, MessagePanel->width() + 2), TotMessagePanel->height());
    Reparent(SaveReadControlPanel, TotMessagePanel);
    SetAlign(SaveReadControlPanel, Align::Bottom);
    // The button row spans the panel, so that Analysis and the view radios
    // at its right leave Clear and Read uncovered.
    SaveReadButtonPanel->resize(SaveReadControlPanel->width(), ClearBtn->height() * 2);
    SaveReadControlPanel->resize(SaveReadControlPanel->width(),
                                 FileMarkPanel->height() + SaveReadButtonPanel->height() + 6);
    SaveReadControlPanel->show();
    ClearBtn->show();
    // On a low screen the top part grows until the whole guide stands above
    // the sheet panel.
    const int guideRoom = MessagePanel->height() + SaveReadControlPanel->height() + 2 * TotMessagePanel->frameWidth() +
                          2 * LeftControlPanel->frameWidth();
    if (LeftControlPanel->height() < guideRoom)
        LeftControlPanel->resize(LeftControlPanel->width(), guideRoom);
    Reparent(TablePanel, LeftControlPanel);
    TablePanel->show();
    SetAlign(TablePanel, Align::Client);
    TableGrid->show();
    SetAlign(TableGrid, Align::Client);
    ShowResultChart(QStringLiteral("Y"), QStringLiteral("X"));
    Reparent(FitCurvePanel, this);
    SetAlign(FitCurvePanel, Align::Client);
    if (FitChart)
        FitChart->hide();
    Reparent(ExecutePanel, SaveReadButtonPanel);
    ExecutePanel->resize(100, ClearBtn->height() * 2);
    SetAlign(ExecutePanel, Align::Right);
    ExecutePanel->show();
    AnalysisBtn->show();
    ResetBtn->hide();
    // The two zoom buttons stand on either side of the middle of the bar. In a bar of 400 with
    // buttons 60 wide they start at 110 and 210.
    EnlargeChartRadio->move(GraphXUpDownPanel->width() / 2 - EnlargeChartRadio->width() - 30, EnlargeChartRadio->y());
    ResetChartRadio->move(GraphXUpDownPanel->width() / 2 + 10, ResetChartRadio->y());
    AllSpectrumRadio->show();
    NetSpectrumRadio->show();
    // The full height that the zoom returns to. It is stored after the panel has grown for the
    // guide; stored earlier, resetting the zoom would cut the guide off.
    Spectrum.leftPanelHeight = LeftControlPanel->height();
    FormWidthBeforeModule = width();

    XYChart->bottomAxis().setAutomatic(false);
    XYChart->leftAxis().setAutomatic(false);
    XYChart->setLegendVisible(false);
    for (int i = 0; i < 13 && i < XYChart->seriesCount(); ++i) {
        ChartSeries* s = XYChart->series(i);
        // The series of the spectrum are emptied and switched on. The others are only switched
        // off, so their points stay.
        const bool used = i <= kBackground || i == kBackgroundPoints || i == kEditMarks;
        if (used)
            s->clear();
        s->setActive(used);
    }
    XYChart->series(kMeasured)->setKind(ChartSeries::Kind::Point);
    XYChart->series(kNet)->setKind(ChartSeries::Kind::Point);
    XYChart->series(kBackground)->setKind(ChartSeries::Kind::Line);
    XYChart->series(kBackgroundPoints)->setKind(ChartSeries::Kind::Point);
    XYChart->series(kEditMarks)->setKind(ChartSeries::Kind::Point);
    XYChart->series(kMeasured)->setColor(colors::Red);
    XYChart->series(kNet)->setColor(colors::Red);
    XYChart->series(kBackground)->setColor(colors::Blue);
    XYChart->series(kBackgroundPoints)->setColor(colors::Blue);
    XYChart->series(kEditMarks)->setColor(colors::Red);

    // The peak curves are additional series made by an earlier analysis. They are removed from the
    // chart before the points they were computed from are dropped.
    FreePeakCurves();
    SpectrumPointCount = 0;
    Spectrum.analysis.setPoints({}, {});
    Spectrum.peakIndices.clear();
    PeakCount = 0;
    CalcSheetHeader.ColumnKinds[0] = CalcSheetHeader.ColumnKinds[1] = 1;
    CalcSheetHeader.DataKinds[0] = CalcSheetHeader.DataKinds[1] = 0;
    // Sheet columns by slot: x, y, background, net, label, height, position, half width, area.
    // Height and position are swapped against the order in the sheet, where position is 7 and
    // height 8. Column 3 has no slot and only parts the input from the results.
    Spectrum.columns = {1, 2, 4, 5, 6, 8, 7, 9, 10};
    GridModel& grid = Grid();
    {
        GridModel::ColumnBatch batch(grid);
        static const char* headings[] = {"Data N\xB0", "Xi", "Yi", "", "Background", "Net spectrum", "Peak label",
                                         "Peak position", "Peak height", "Half width", "Area"};
        for (int c = 0; c < 11; ++c)
            grid.setCell(c, 1, headings[c]);
    }
    const QFontMetrics fm(TableGrid->font());
    auto width = [&](const char* t) { return fm.horizontalAdvance(QString::fromLatin1(t)) + 8; };
    QHeaderView* header = TableGrid->horizontalHeader();
    header->resizeSection(0, width("Data N\xB0k"));
    // The widths come from sample texts a little longer than the expected contents, so the table
    // looks settled before it has data. FitSpectrumColumns replaces them after an analysis.
    for (int c : {1, 2, 4, 5, 7, 8, 10})
        header->resizeSection(c, width("01234567890"));
    header->resizeSection(6, width("Peak labelkk "));
    header->resizeSection(9, width("0123456 (32.66%)"));
    header->resizeSection(3, 2);
    for (int c = 11; c < GridModel::ColumnCount; ++c)
        header->resizeSection(c, 2);

    FileIDEdit->setText(FromLatin1(NewSheetID()));
    SpectrumHeader = TSpectrumHeaderRec();
    LoadedSpectrumHeader = TSpectrumHeaderRec();
    Spectrum.storedTexts.clear();
    // The first entry is the balance of left and right clicks, the other two are the point indexes
    // clicked, with -1 for none.
    Spectrum.backgroundClicks = {0, -1, -1};

    setWindowTitle(QStringLiteral("Advanced spectrum analysis"));
    SaveReadPanelWidth = SaveReadControlPanel->width();
    ClearModuleResults();
    TableGrid->scrollToTop();
    TableGrid->setFocus();
    TableGrid->setCurrentIndex(TableGrid->model()->index(2, 1));
}

void TMainForm::FitSpectrumColumns()
{
    // Each column of the points and the results takes the width of its
    // widest text (the heading letter at least); column D stays put aside.
    QTableView* grid = TableGrid;
    if (!grid->model())
        return;
    const QFontMetrics fm(TableGrid->font());
    const auto textWidth = [&fm](const std::string& t) { return fm.horizontalAdvance(FromLatin1(t)); };
    for (int c = 0; c <= Spectrum.columns[8]; ++c) {
        if (c == 3)
            continue;
        // The empty-column width acts as a lower bound, so a column without results does not
        // shrink to nothing.
        const int widest = std::max(WidestColumnText(Grid(), c, textWidth), EmptyColumnWidth(c));
        grid->setColumnWidth(c, widest + 10);
    }
    // Must follow the loop, since it measures the columns to see how far the window has to grow.
    ShowTableColumnsUpTo(Spectrum.columns[8]);
}

void TMainForm::ReleaseSpectrumResources()
{
    FreePeakCurves();
    Spectrum.analysis.setPoints({}, {});
    Spectrum.peakIndices.clear();
}

void TMainForm::FreePeakCurves()
{
    // Each series leaves the chart before the list is emptied, because the list holds the only
    // pointers this code keeps to them. The counts return to 0 with it.
    for (ChartSeries* s : Spectrum.peakSeries)
        XYChart->removeSeries(s);
    Spectrum.peakSeries.clear();
    Spectrum.peakSeriesShown = 0;
    PeakSeriesCount = 0;
}

// Empties the curves but keeps the series in the chart, so that the next analysis can fill them
// again. With deactivate they are switched off as well.
void TMainForm::ClearPeakCurves(bool deactivate)
{
    for (ChartSeries* s : Spectrum.peakSeries) {
        s->clear();
        if (deactivate)
            s->setActive(false);
    }
}

// ---- reading the points ---------------------------------------------------

void TMainForm::FillSpectrumSeries(int index, const std::vector<double>& ys, const QColor& color)
{
    ChartSeries* s = XYChart->series(index);
    s->clear();
    // The x values come from the analysis, so ys must belong to the same points and both must hold
    // at least SpectrumPointCount entries. Points are added in order, which makes a point's number
    // in the series equal to its data index; the peak labels rely on that.
    const std::vector<double>& xs = Spectrum.analysis.x;
    for (int i = 0; i < SpectrumPointCount; ++i)
        s->add(xs[i], ys[i], QString(), color);
}

void TMainForm::SetSpectrumAxes(double xFirst, double xLast, double dx)
{
    // The margin is two steps on each side: points from 0 to 100 with a step of 0.5 give an axis
    // from -1 to 101.
    SetAxisLimits(XYChart->bottomAxis(), xFirst - 2 * dx, xLast + 2 * dx);
    // A ResultYMax of 1000 gives -50 to 1100, so points at zero do not lie on the frame and the
    // highest one has room above it.
    SetAxisLimits(XYChart->leftAxis(), -0.05 * ResultYMax, 1.1 * ResultYMax);
}

void TMainForm::SetSpectrumAxisSteps()
{
    for (ChartAxis* axis : {&XYChart->bottomAxis(), &XYChart->leftAxis()}) {
        double step = 0.1;
        std::string format;
        // A tenth of the span is offered as the wish, such as 115 for an axis from -50 to 1100. If
        // no step is found, the axis keeps its former step and format.
        if (NiceAxisIncrement(step, format, (axis->maximum() - axis->minimum()) / 10)) {
            axis->setIncrement(step);
            axis->setValueFormat(format);
        }
    }
}

void TMainForm::LoadSpectrumPoints()
{
    // Reads the points from the table and makes them the current spectrum: counts, analysis data,
    // axes, measured series and noise estimate. The series of an earlier result are emptied in
    // each case, so no old background remains over new points.
    GridModel& grid = Grid();
    SpectrumPoints points = ReadSpectrumPoints(grid, MaxRows);
    Spectrum.xDecimals = points.xDecimals;
    Spectrum.yDecimals = points.yDecimals;
    SpectrumPointCount = static_cast<int>(points.x.size());
    ResultYMax = points.firstYMax;
    for (int i : {kMeasured, kNet, kBackground, kBackgroundPoints, kEditMarks})
        XYChart->series(i)->clear();
    Spectrum.analysis.setPoints(points.x, points.y);
    // With an incomplete reading the count and the analysis data are already renewed, but nothing
    // is drawn and the button is not enabled. Callers have to check SpectrumPointCount afterwards.
    if (!points.complete)
        return;
    if (points.rewrite)
        RewriteSpectrumTable(grid, points);
    const int n = SpectrumPointCount;
    // The mean distance between neighbours, since the points need not be evenly spaced: 512 points
    // from 0 to 1022 give 1022 / 511 = 2.
    SetSpectrumAxes(points.x.front(), points.x.back(), (points.x.back() - points.x.front()) / (n - 1));
    ChartSeries* measured = XYChart->series(kMeasured);
    measured->setActive(false);
    FillSpectrumSeries(kMeasured, points.y, colors::Red);
    measured->setActive(true);
    // The axes above were set with the first value; from now on the views scale with the largest y
    // of the points read.
    ResultYMax = *std::max_element(points.y.begin(), points.y.end());
    ProcessPendingMessages();
    SetSpectrumAxisSteps();
    Spectrum.analysis.noise = FirstNoiseEstimate(points.x, points.y);
    FileIDEdit->setText(FromLatin1(NewSheetID()));
    // The button opens from 32 points on. AnalysisBtnClick applies its own limit of 50 and says so
    // when there are fewer.
    if (n > 31)
        AnalysisBtn->setEnabled(true);
}

void TMainForm::GenerateTestSpectrum()
{
    // CalcMode 7 takes a spectrum of 256 points in columns 0 and 1. Otherwise it has 512 points in
    // columns 1 and 2, where the spectrum module expects x and y.
    const bool demonstration = CalcMode == 7;
    const TestSpectrum t = MakeTestSpectrum(demonstration ? 256 : 512, demonstration);
    const int xc = demonstration ? 0 : 1;
    GridModel& grid = Grid();
    {
        GridModel::ColumnBatch batch(grid);
        for (std::size_t i = 0; i < t.x.size(); ++i) {
            grid.setCell(xc, static_cast<int>(i) + 2, t.x[i]);
            grid.setCell(xc + 1, static_cast<int>(i) + 2, t.y[i]);
        }
    }
    if (!demonstration) {
        SpectrumPointCount = static_cast<int>(t.x.size());
        if (SpectrumPointCount > 31)
            AnalysisBtn->setEnabled(true);
    }
}

void TMainForm::LoadSpectrumClick()
{
    // The same click serves three modes: the spectrum replaces its data with the test spectrum,
    // mode 7 fills its first columns, and mode 4 fills the column of the label clicked.
    if (CalcMode == 10 && SubMode == 1) {
        // The old rows go first, because writing the test points would leave the end of a longer
        // spectrum below them.
        ClearModuleResults();
        if (ListFormShown == 1)
            CloseSheetListWindow();
        CloseSheetDataPanel(true);
        GenerateTestSpectrum();
        LoadSpectrumPoints();
    } else if (CalcMode == 7) {
        GenerateTestSpectrum();
        if (CurrentField == 1)
            PriorBtnClick();
        ProcessPendingMessages();
        if (CalcSheetHeader.ColumnKinds[static_cast<std::size_t>(CurrentField)] == 1)
            UpdateColumnStatistics(CurrentField);
    } else if (CalcMode == 4) {
        // The two "Click me" labels of the demonstration fill column C or F.
        const QObject* from = sender();
        // sender() is null when the method is called directly and not through a signal. Neither
        // label matches then, and nothing is filled.
        const bool first = from && from == static_cast<const QObject*>(ClickMe);
        const bool second = from && from == static_cast<const QObject*>(Sub_ClickMe);
        if (!first && !second)
            return;
        static const char* const cTexts[] = {"62", "87", "102", "75", "59", "83", "94", "72", "69", "112", "94", "78"};
        static const char* const fTexts[] = {"310.52", "446.87", "518.63", "350.42", "321.22", "401.39",
                                             "501.21", "360.25", "371.56", "513.92", "490.84", "377.42"};
        const int col = first ? 2 : 5;
        // Only a column of kind 1 is filled. Otherwise a message asks the user to activate it,
        // unless the message panel is already open.
        if (CalcSheetHeader.ColumnKinds[static_cast<std::size_t>(col)] == 1) {
            GridModel::ColumnBatch batch(Grid());
            for (int k = 0; k < 12; ++k)
                Grid().setCell(col, k + 2, first ? cTexts[k] : fTexts[k]);
        } else if (MessControlPanel->isHidden()) {
            FileMarkPanel->hide();
            SetAlign(MessControlPanel, Align::Client);
            MessControlPanel->show();
            SetAlign(ErrorMessDispPanel, Align::Client);
            ErrorMessDispPanel->show();
            ErrorMemo->show();
            ErrorMemo->setPlainText(first ? QStringLiteral("Please activate column C")
                                          : QStringLiteral("Please activate column F"));
        }
    }
}

void TMainForm::ClearSpectrumResults()
{
    // Removes the results but keeps the points. The rows to clear are found by their background
    // text, as the estimate fills that column for each point; x and y are outside the slots
    // cleared.
    GridModel& grid = Grid();
    int skipped = 0, cleared = 0;
    {
        GridModel::ColumnBatch batch(grid);
        const int bg = Spectrum.columns[2];
        for (int row = GridModel::FirstDataRow; row < grid.rowCount(); ++row) {
            if (grid.cell(bg, row).empty()) {
                // One or two rows without a background are stepped over, while the third in a row
                // ends the search.
                if (++skipped == 3)
                    break;
                continue;
            }
            skipped = 0;
            for (int slot = 2; slot < 9; ++slot)
                grid.clearCell(Spectrum.columns[static_cast<std::size_t>(slot)], row);
            ++cleared;
        }
    }
    // Without any background in the table there was no result to withdraw, so chart and button
    // stay as they are.
    if (cleared == 0)
        return;
    for (int i : {kNet, kBackground, kBackgroundPoints, kEditMarks})
        XYChart->series(i)->clear();
    if (BGDPntUpDown && !BGDPntUpDown->isHidden())
        BGDPntUpDown->hide();
    if (AnalysisBtn)
        AnalysisBtn->setEnabled(true);
    // The curves are emptied but stay switched on or off as they were, since the view on screen
    // does not change.
    ClearPeakCurves(false);
}

// ---- the views ------------------------------------------------------------

void TMainForm::AllSpectrumRadioClick()
{
    // Three points are the least, because the margin is taken from x[2].
    if (!AllSpectrumRadio->isChecked() || SpectrumPointCount < 3)
        return;
    const std::vector<double>& x = Spectrum.analysis.x;
    // Two steps at the start of the spectrum: x values 0, 0.5 and 1 give a margin of 1 on both
    // sides.
    const double margin = x[2] - x[0];
    SetAxisLimits(XYChart->bottomAxis(), x[0] - margin, x[SpectrumPointCount - 1] + margin);
    SetAxisLimits(XYChart->leftAxis(), -0.05 * ResultYMax, 1.1 * ResultYMax);
    for (int i : {kMeasured, kBackground, kBackgroundPoints, kEditMarks})
        XYChart->series(i)->setActive(true);
    XYChart->series(kNet)->setActive(false);
    // peakSeriesShown counts the curves of the latest analysis. The list may be longer, as series
    // from an earlier one with more curves are kept for reuse.
    for (int k = 0; k < Spectrum.peakSeriesShown && k < static_cast<int>(Spectrum.peakSeries.size()); ++k)
        Spectrum.peakSeries[static_cast<std::size_t>(k)]->setActive(false);
}

void TMainForm::NetSpectrumRadioClick()
{
    // The counterpart of AllSpectrumRadioClick: the net points and the peak curves come on, the
    // measured points and the background go off.
    if (!NetSpectrumRadio->isChecked() || SpectrumPointCount < 3)
        return;
    ChartSeries* net = XYChart->series(kNet);
    net->setActive(false);
    ProcessPendingMessages();
    const std::vector<double>& x = Spectrum.analysis.x;
    const double margin = x[2] - x[0];
    SetAxisLimits(XYChart->bottomAxis(), x[0] - margin, x[SpectrumPointCount - 1] + margin);
    SetAxisLimits(XYChart->leftAxis(), -0.05 * ResultYMax, 1.1 * ResultYMax);
    for (int i : {kMeasured, kBackground, kBackgroundPoints, kEditMarks})
        XYChart->series(i)->setActive(false);
    // Half-finished click marks of a background edit belong to the original view, so they are
    // wiped and not just hidden.
    XYChart->series(kEditMarks)->clear();
    if (BGDPntUpDown)
        BGDPntUpDown->hide();
    for (int k = 0; k < Spectrum.peakSeriesShown && k < static_cast<int>(Spectrum.peakSeries.size()); ++k)
        Spectrum.peakSeries[static_cast<std::size_t>(k)]->setActive(true);
    // The net series is filled afresh on each change of view, which also drops the labels of an
    // earlier analysis. The labels must therefore be set after this call.
    FillSpectrumSeries(kNet, Spectrum.analysis.net, colors::Red);
    const int labelled = std::min(PeakCount, static_cast<int>(Spectrum.peakIndices.size()));
    for (int k = 0; k < labelled; ++k) {
        const int i = Spectrum.peakIndices[static_cast<std::size_t>(k)];
        // An index outside the series gets no label. The number comes from the place in the list,
        // so it matches the P numbers in the table.
        if (i >= 0 && i < net->count())
            net->setPointLabel(i, QStringLiteral("P%1").arg(k + 1));
    }
    net->setActive(true);
}

void TMainForm::EnlargeChartRadioClick()
{
    // Both sizes start from the stored height and not from the present one, so clicking again does
    // not shrink the panel further. A stored 600 gives 200, and the chart below takes the room set
    // free.
    if (EnlargeChartRadio->isChecked())
        LeftControlPanel->resize(LeftControlPanel->width(), Spectrum.leftPanelHeight / 3);
    else if (ResetChartRadio->isChecked())
        LeftControlPanel->resize(LeftControlPanel->width(), Spectrum.leftPanelHeight);
}

// ---- the analysis ---------------------------------------------------------

void TMainForm::WriteSpectrumSummary(int firstRow, double net, double background, double total)
{
    GridModel& grid = Grid();
    // One decimal more than the finer of the two inputs: x with 1 and y with 0 decimals give areas
    // with 2.
    const int decimals = std::max(Spectrum.xDecimals, Spectrum.yDecimals) + 1;
    const int label = Spectrum.columns[4], area = Spectrum.columns[8];
    const char* names[] = {"Net", "Background", "Total"};
    const double values[] = {net, background, total};
    // Lines that would fall below the last grid row are left out.
    for (int k = 0; k < 3 && firstRow + k < grid.rowCount(); ++k) {
        grid.setCell(label, firstRow + k, names[k]);
        grid.setCell(area, firstRow + k, FormatFixed(values[k], decimals));
    }
}

void TMainForm::WriteSpectrumResults(const PeakSearch& search)
{
    // Writes a row for each peak, an empty row, the three summary lines, and clears what an
    // earlier analysis left below. It then fills the curves of overlapping peaks. It also sets
    // PeakCount and peakIndices, which the labels in the chart depend on.
    GridModel& grid = Grid();
    GridModel::ColumnBatch batch(grid);
    const SpectrumAnalysis& a = Spectrum.analysis;
    const std::array<int, 9>& col = Spectrum.columns;
    const int xd = Spectrum.xDecimals + 1, yd = Spectrum.yDecimals + 1;
    const int ad = std::max(Spectrum.xDecimals, Spectrum.yDecimals) + 1;
    const int lastRow = grid.rowCount() - 1;
    // Clears from the label column to the right edge, so background and net in the same row
    // survive. A row below the sheet is ignored.
    auto emptyFrom6 = [&](int row) {
        for (int c = col[4]; c < GridModel::ColumnCount && row <= lastRow; ++c)
            grid.clearCell(c, row);
    };
    // The table holds as many peaks as leave room for the summary below.
    const int rows = std::min(static_cast<int>(search.peaks.size()), std::max(lastRow - 6, 0));
    std::vector<double> positions;
    for (int k = 0; k < rows; ++k) {
        const FoundPeak& p = search.peaks[static_cast<std::size_t>(k)];
        const int row = k + 2;
        // Full width at half height of a curve exp(-d*d/w): it falls to a half where d*d = w * ln
        // 2. For w = 4 that is 2 * sqrt(2.7726), about 3.33. A negative w counts as 0, which keeps
        // the root defined.
        const double fwhm = 2 * std::sqrt(std::max(p.w, 0.0) * std::log(2.0));
        std::string width = FormatFixed(fwhm, xd);
        // The width in percent of the position: 0.5 at position 25 adds "(2.00%)". A peak at 0
        // gets no percentage, as the division would fail.
        if (p.showPercent && p.position != 0)
            width += " (" + FormatFixed(fwhm / p.position * 100, 2) + "%)";
        grid.setCell(col[4], row, "P" + std::to_string(k + 1));
        grid.setCell(col[6], row, FormatFixed(p.position, xd));
        grid.setCell(col[5], row, FormatFixed(p.height, yd));
        grid.setCell(col[7], row, width);
        grid.setCell(col[8], row, FormatFixed(p.area, ad));
        // Read back from the cell, so the index is looked up for the rounded position that the
        // table shows, as it would be for a sheet read from a file.
        positions.push_back(ParseLooseNumber(grid.cell(col[6], row)));
    }
    Spectrum.peakIndices = PeakIndicesOf(a, positions);
    PeakCount = static_cast<int>(Spectrum.peakIndices.size());
    Spectrum.netPeakArea = search.netArea;
    // Three peaks fill rows 2 to 4, so row 5 is left empty, the summary takes rows 6 to 8, and the
    // sweep for old texts starts at row 9.
    emptyFrom6(rows + 2);
    emptyFrom6(rows + 3);
    WriteSpectrumSummary(rows + 3, search.netArea, search.backgroundArea, search.totalArea);
    int blank = 0;
    for (int row = rows + 6; row <= lastRow; ++row) {
        if (grid.cell(col[4], row).empty() && grid.cell(col[8], row).empty() && ++blank == 11)
            break;
        emptyFrom6(row);
    }

    // The dotted curves of the peaks that share a run.
    Spectrum.peakSeriesShown = 0;
    // Goes through all peaks found, including those without room in the table. Peaks without a
    // curve take no series, so k counts curves and not peaks.
    for (const FoundPeak& p : search.peaks) {
        if (p.curve.empty())
            continue;
        const std::size_t k = static_cast<std::size_t>(Spectrum.peakSeriesShown);
        // Series are added only when those of earlier analyses do not suffice. New ones are listed
        // at once, so that FreePeakCurves can remove them.
        if (k >= Spectrum.peakSeries.size()) {
            ChartSeries* s = XYChart->addSeries(ChartSeries::Kind::FastLine);
            s->setPenStyle(Qt::DotLine);
            s->setPenWidth(1);
            s->setColor(colors::Black);
            s->setActive(false);
            Spectrum.peakSeries.push_back(s);
            PeakSeriesCount = static_cast<int>(Spectrum.peakSeries.size());
        }
        ChartSeries* s = Spectrum.peakSeries[k];
        // The curves stay off after filling, because they belong to the net view;
        // NetSpectrumRadioClick switches them on.
        s->setActive(false);
        s->clear();
        for (const auto& pt : p.curve)
            s->add(pt[0], pt[1], QString(), kOlive);
        ++Spectrum.peakSeriesShown;
    }
}

void TMainForm::AnalysisBtnClick()
{
    // Messages are handled while the analysis works, so a second click can arrive in the middle.
    // It is dropped here, before it can change shared data.
    if (Spectrum.analysisRunning == 1)
        return;
    Spectrum.analysisRunning = 1;
    if (BGDPntUpDown)
        BGDPntUpDown->hide();
    // A refused analysis gives the view radios back as they were: left
    // disabled they would lock the view of the spectrum on screen, and
    // enabled where they were not they would offer a net view of nothing.
    const bool allViewBefore = AllSpectrumRadio->isEnabled(), netViewBefore = NetSpectrumRadio->isEnabled();
    // The analysis redraws the original view, so a net view is left first. setChecked does not run
    // the handler, hence the direct call.
    if (NetSpectrumRadio->isEnabled() && NetSpectrumRadio->isChecked()) {
        NetSpectrumRadio->setChecked(false);
        AllSpectrumRadio->setChecked(true);
        AllSpectrumRadioClick();
    }
    AllSpectrumRadio->setEnabled(false);
    NetSpectrumRadio->setEnabled(false);
    ProcessPendingMessages();

    GridModel& grid = Grid();
    const std::array<int, 9>& col = Spectrum.columns;
    int counted = 0, uncounted = 0;
    bool complete = true;
    for (int row = GridModel::FirstDataRow; row < grid.rowCount(); ++row) {
        if (grid.cell(col[0], row).empty() || grid.cell(col[1], row).empty()) {
            // Counts the rows in a run that lack x or y. A gap of 800 rows is still crossed; one
            // row more ends the search.
            if (++uncounted == 801)
                break;
            continue;
        }
        uncounted = 0;
        ++counted;
        // A single point without background or net is enough to have the whole estimate made
        // again.
        if (grid.cell(col[2], row).empty() || grid.cell(col[3], row).empty())
            complete = false;
    }
    // A complete table keeps its background, and only the peaks are searched. This is how a
    // background changed by XYChartMouseUp survives the analysis it starts. The counts must agree
    // too, or table and analysis data would speak of different points.
    complete = complete && counted > 0 && counted == SpectrumPointCount &&
               static_cast<int>(Spectrum.analysis.background.size()) == SpectrumPointCount;
    // The normal end enables both views, since there is now a result to show; refuse puts back the
    // states found at the start.
    auto finish = [this] {
        AllSpectrumRadio->setEnabled(true);
        NetSpectrumRadio->setEnabled(true);
        Spectrum.analysisRunning = 0;
    };
    auto refuse = [&](const QString& notice) {
        AllSpectrumRadio->setEnabled(allViewBefore);
        NetSpectrumRadio->setEnabled(netViewBefore);
        Spectrum.analysisRunning = 0;
        ShowNotice(this, notice);
    };
    const QString tooFew = QStringLiteral("At least 50 data points are needed to do the analysis!");
    if (counted < 50) {
        refuse(tooFew);
        return;
    }
    SaveReadButtonPanel->show();
    // The bar stands in the button panel while the analysis runs and goes
    // back where the other modules place it.
    QWidget* const barParent = ProgressBar1->parentWidget();
    const QRect barPlace = ProgressBar1->geometry();
    struct BarBack {
        QProgressBar* bar;
        QWidget* parent;
        QRect place;
        // Runs on every way out of the method, so the early returns below need no code of their
        // own to bring the bar back.
        ~BarBack()
        {
            bar->hide();
            Reparent(bar, parent);
            bar->setGeometry(place);
        }
    } barBack{ProgressBar1, barParent, barPlace};
    Reparent(ProgressBar1, SaveReadButtonPanel);
    ProgressBar1->setGeometry(3, 1, SaveReadButtonPanel->width(), ProgressBar1->height());
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(2);
    ProgressBar1->show();
    ProgressBar1->raise();
    SpectrumAnalysis& a = Spectrum.analysis;
    a.progress = 2;
    // Moves the bar and lets the window answer while the calculation goes on. This is why clicks
    // can come in, and why the running flags are needed.
    a.onProgress = [this](int position) {
        ProgressBar1->setValue(position);
        ProcessPendingMessages();
    };

    if (!complete) {
        // Also empties the series and renews the analysis data, so the estimate starts from what
        // the table holds now.
        LoadSpectrumPoints();
        // The reading may leave fewer points than the rows counted (texts,
        // negative values, merged duplicates): those are refused too.
        if (SpectrumPointCount < 50) {
            ProgressBar1->hide();
            refuse(tooFew);
            return;
        }
        // Values whose sums would overflow are refused, saying why, before
        // anything is worked out or written.
        const std::string problem = SpectrumRangeProblem(a.x, a.y);
        if (!problem.empty()) {
            ProgressBar1->hide();
            refuse(FromLatin1(problem));
            return;
        }
        ProgressBar1->setValue(5);
        EstimateBackground(a);
        if (!a.backgroundFound) {
            // Without a background of its own the whole measurement counts as background and the
            // net is zero everywhere. Table and chart can then be filled by the same code as after
            // a successful estimate.
            a.background = a.y;
            a.net.assign(a.y.size(), 0.0);
            a.mask.assign(a.y.size(), 1);
        }
        {
            GridModel::ColumnBatch batch(grid);
            for (int i = 0; i < SpectrumPointCount; ++i) {
                // Point i stands in grid row i + 2. The results get one decimal more than the y
                // values read.
                grid.setCell(col[2], i + 2, FormatFixed(a.background[i], Spectrum.yDecimals + 1));
                grid.setCell(col[3], i + 2, FormatFixed(a.net[i], Spectrum.yDecimals + 1));
            }
        }
        if (!a.backgroundFound) {
            double total = 0, background = 0;
            SpectrumAreas(a, total, background);
            GridModel::ColumnBatch batch(grid);
            // The summary starts at row 3 as no peak rows come before it, so rows 2 and 3 are
            // cleared of an earlier peak list.
            for (int row : {2, 3})
                for (int c = col[4]; c < GridModel::ColumnCount; ++c)
                    grid.clearCell(c, row);
            Spectrum.netPeakArea = 0;
            WriteSpectrumSummary(3, 0, background, total);
            Spectrum.peakIndices.clear();
            PeakCount = 0;
        }
        // The background is drawn twice from the same values: as a line and as points.
        for (int i : {kBackground, kBackgroundPoints}) {
            FillSpectrumSeries(i, a.background, colors::Blue);
            XYChart->series(i)->setActive(true);
        }
        ProgressBar1->setValue(20);
        a.progress = 20;
    }
    // Reached with a new estimate or with the background kept from the table. When no background
    // was found, the summary has already been written and the search is left out.
    if (a.backgroundFound) {
        ProgressBar1->setValue(static_cast<int>(a.progress));
        PeakCount = 0;
        const PeakSearch search = FindSpectrumPeaks(a);
        WriteSpectrumResults(search);
        ChartSeries* measured = XYChart->series(kMeasured);
        measured->setActive(false);
        // Filling the series again removes the old peak labels before the new ones are set.
        FillSpectrumSeries(kMeasured, a.y, colors::Red);
        for (int k = 0; k < PeakCount; ++k) {
            const int i = Spectrum.peakIndices[static_cast<std::size_t>(k)];
            if (i >= 0 && i < measured->count())
                measured->setPointLabel(i, QStringLiteral("P%1").arg(k + 1));
        }
        measured->setActive(true);
    }
    // The callback is removed, so later work on the analysis data no longer moves the bar.
    a.onProgress = nullptr;
    FitSpectrumColumns();
    ProgressBar1->setValue(100);
    // repaint draws at once. An ordinary update would wait until after the pause, and the full bar
    // and new chart would not be seen together.
    XYChart->repaint();
    Pause(500);
    ProgressBar1->hide();
    finish();
    ProcessPendingMessages();
}

// ---- the background edit by chart clicks ----------------------------------

void TMainForm::XYChartMouseUp(Qt::MouseButton button, QPoint pixel)
{
    // Two clicks on background points mark a range and change the background between them: two
    // left clicks mark it as a peak, two right clicks as no peak. A left and a right click cancel
    // each other. It works only in the original view.
    if (Spectrum.backgroundEditLock == 1 || CalcMode != 10 || SubMode != 1 || !AllSpectrumRadio->isChecked())
        return;
    // A click while an edit or an analysis runs would run this again inside itself.
    if (Spectrum.editRunning == 1 || Spectrum.analysisRunning == 1)
        return;
    SpectrumAnalysis& a = Spectrum.analysis;
    const int n = SpectrumPointCount;
    // Without a background for each point there is nothing to hit, and the loop below would read
    // past the end.
    if (n < 2 || static_cast<int>(a.background.size()) < n)
        return;
    Spectrum.editRunning = 1;
    // Lowers the flag on each early return, of which there are several; a flag left up would block
    // all later clicks.
    struct Release {
        std::uint8_t& flag;
        ~Release() { flag = 0; }
    } release{Spectrum.editRunning};

    ChartAxis& left = XYChart->leftAxis();
    ChartAxis& bottom = XYChart->bottomAxis();
    // The limits are noted first and set again once automatic scaling is off, so the pixel test
    // uses the scale the user clicked on.
    const double lmin = left.minimum(), lmax = left.maximum(), bmin = bottom.minimum(), bmax = bottom.maximum();
    left.setAutomatic(false);
    bottom.setAutomatic(false);
    ProcessPendingMessages();
    left.setRange(lmin, lmax);
    bottom.setRange(bmin, bmax);
    ProcessPendingMessages();

    int hit = -1;
    // The search runs from the last point down. Where several points lie within 3 pixels of the
    // click, the one with the highest index wins.
    for (int i = n - 1; i >= 0; --i) {
        const double px = bottom.valueToPixel(a.x[i]), py = left.valueToPixel(a.background[i]);
        if (std::fabs(px - pixel.x()) <= 3 && std::fabs(py - pixel.y()) <= 3) {
            hit = i;
            break;
        }
    }
    if (hit < 0)
        return;
    std::array<int, 3>& clicks = Spectrum.backgroundClicks;
    // The slot follows from the balance before this click: 0 selects entry 1, while 1 or -1
    // selects entry 2. The index must therefore be stored before the count changes.
    clicks[static_cast<std::size_t>(1 + std::min(std::abs(clicks[0]), 1))] = hit;
    if (button == Qt::LeftButton)
        ++clicks[0];
    else if (button == Qt::RightButton)
        --clicks[0];
    ChartSeries* marks = XYChart->series(kEditMarks);
    const int balance = std::abs(clicks[0]);
    // The second click took back the first, so the mark goes and the next click starts a new pair.
    if (balance == 0) {
        marks->setActive(false);
        marks->clear();
        clicks = {0, -1, -1};
        ProcessPendingMessages();
        return;
    }
    // The first click of a pair: the point is marked in red and the range waits for its other end.
    if (balance == 1) {
        marks->setActive(false);
        marks->clear();
        marks->add(a.x[hit], a.background[hit], QString(), colors::Red);
        marks->setActive(true);
        ProcessPendingMessages();
        return;
    }
    const bool peak = clicks[0] > 0;
    if (!MessControlPanel->isHidden())
        MessControlPanelClick();
    CloseSheetDataPanel(true);

    GridModel& grid = Grid();
    const std::array<int, 9>& col = Spectrum.columns;
    {
        GridModel::ColumnBatch batch(grid);
        int blank = 0;
        for (int row = GridModel::FirstDataRow; row < grid.rowCount(); ++row) {
            // The empty row between peaks and summary must not end the clearing, so nine rows
            // without a label in a row are needed for that.
            if (grid.cell(col[4], row).empty() && ++blank == 9)
                break;
            if (!grid.cell(col[4], row).empty())
                blank = 0;
            for (int slot = 4; slot < 9; ++slot)
                grid.clearCell(col[static_cast<std::size_t>(slot)], row);
        }
    }
    PeakCount = 0;
    Spectrum.peakIndices.clear();
    ClearPeakCurves(true);
    // The user may click the right end first, so the indexes are put in order: clicks at 80 and 60
    // give the range 60 to 80.
    const int from = std::min(clicks[1], clicks[2]), to = std::max(clicks[1], clicks[2]);
    marks->clear();
    for (int i = std::max(from, 0); i <= to && i < n; ++i)
        marks->add(a.x[i], a.background[i], QString(), colors::Red);
    ProcessPendingMessages();
    // Draws the marked range at once and leaves it on screen for half a second before the change
    // removes it.
    XYChart->repaint();
    Pause(500);

    EditBackground(a, from, to, peak);
    {
        GridModel::ColumnBatch batch(grid);
        // Background and net go back to the table for each point. AnalysisBtnClick then finds a
        // complete table and does not replace the edited background by a new estimate.
        for (int i = 0; i < n; ++i) {
            grid.setCell(col[2], i + 2, FormatFixed(a.background[i], Spectrum.yDecimals + 1));
            grid.setCell(col[3], i + 2, FormatFixed(a.net[i], Spectrum.yDecimals + 1));
        }
    }
    marks->setActive(false);
    marks->clear();
    for (int i : {kBackground, kBackgroundPoints}) {
        FillSpectrumSeries(i, a.background, colors::Blue);
        XYChart->series(i)->setActive(true);
    }
    FillSpectrumSeries(kMeasured, a.y, colors::Red);
    XYChart->series(kMeasured)->setActive(true);
    clicks = {0, -1, -1};
    ProcessPendingMessages();
    // The chart gets more room after an edit. The handler is called by hand because setChecked
    // does not emit clicked.
    if (!EnlargeChartRadio->isChecked()) {
        EnlargeChartRadio->setChecked(true);
        EnlargeChartRadioClick();
    }
    ProcessPendingMessages();
    // The edit is over before the analysis begins; from then on analysisRunning holds off further
    // chart clicks.
    Spectrum.editRunning = 0;
    AnalysisBtnClick();
}

// ---- the table's input ----------------------------------------------------

void TMainForm::SpectrumCellPrepare(int col, int row)
{
    const std::array<int, 9>& c = Spectrum.columns;
    // Only the number, x and y cells from row 2 down can be typed in. The headings and the result
    // columns are closed to editing.
    SetCellEditing(row >= 2 && (col == 0 || col == c[0] || col == c[1]));
    if (row < 2)
        return;
    GridModel& grid = Grid();
    // A row with both x and y but no number gets one: grid row 2 becomes "1".
    if (grid.cell(0, row).empty() && !grid.cell(c[0], row).empty() && !grid.cell(c[1], row).empty())
        grid.setCell(0, row, std::to_string(row - 1));
}

void TMainForm::SpectrumBlockDelete(int left, int top, int right, int bottom)
{
    GridModel& grid = Grid();
    const int bg = Spectrum.columns[2];
    int empty = 0;
    for (int row = GridModel::FirstDataRow; row < grid.rowCount(); ++row) {
        if (!grid.cell(bg, row).empty())
            return; // results stand: the block stays
        // Results are looked for only until eleven rows have shown no background, which spares a
        // walk through the whole sheet.
        if (++empty == 11)
            break;
    }
    GridModel::ColumnBatch batch(grid);
    // Starting at row 2 keeps the headings even when the selected block includes them.
    for (int row = std::max(top, 2); row <= bottom && row < grid.rowCount(); ++row)
        for (int col = left; col <= right && col < GridModel::ColumnCount; ++col)
            grid.clearCell(col, row);
}

void TMainForm::ShowSpectrumNotice(const QStringList& lines)
{
    FileMarkPanel->hide();
    // The panel may still fill its parent from an earlier message. Taking the alignment off lets
    // the width of 100 take effect before it is docked at the right.
    SetAlign(MessControlPanel, Align::None);
    MessControlPanel->resize(100, MessControlPanel->height());
    MessControlPanel->show();
    ProcessPendingMessages();
    SetAlign(MessControlPanel, Align::Right);
    MessControlPanel->raise();
    ErrorMemo->setPlainText(lines.join(QLatin1Char('\n')));
    FileMarkPanel->show();
}

void TMainForm::SpectrumCellInput(int c, int r)
{
    GridModel& grid = Grid();
    const std::array<int, 9>& col = Spectrum.columns;
    // The results belong to the points before this key, so they go as soon as the input changes.
    ClearSpectrumResults();
    ChartSeries* measured = XYChart->series(kMeasured);
    measured->clear();
    measured->setActive(false);

    // At most one character comes out per key: a second separator, a minus
    // sign or any other character that is no digit.
    std::string text = grid.cell(c, r);
    bool separator = false, minus = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // A point or a comma passes once as the decimal separator. "1.2.3" becomes "1.23", "12a3"
        // becomes "123", and "-5" becomes "5" with a notice.
        if ((ch == '.' || ch == ',') && !separator) {
            separator = true;
            continue;
        }
        if (ch >= '0' && ch <= '9')
            continue;
        minus = ch == '-';
        text.erase(i, 1);
        grid.setCell(c, r, text);
        break;
    }

    int emptyY = 0, points = 0;
    double yMax = 0;
    for (int row = GridModel::FirstDataRow; row < grid.rowCount(); ++row) {
        // The whole series is built again on each input, since the change may have altered or
        // removed any point. Rows without a number in x or y are passed over.
        const std::string& yt = grid.cell(col[1], row);
        if (yt.empty()) {
            if (++emptyY == 11)
                break;
            continue;
        }
        const std::string& xt = grid.cell(col[0], row);
        if (!IsNumberText(xt) || !IsNumberText(yt))
            continue;
        const double x = TextToNumber(xt), y = TextToNumber(yt);
        grid.setValue(col[0], row, x);
        grid.setValue(col[1], row, y);
        // The numbers are stored in the grid first, but a point with a negative coordinate is
        // neither drawn nor counted.
        if (x < 0 || y < 0)
            continue;
        measured->add(x, y, QString(), colors::Red);
        yMax = std::max(yMax, y);
        ++points;
        // Only the row being edited gets a number, and only once both its cells hold valid values.
        if (row == r && grid.cell(0, r).empty())
            grid.setCell(0, r, std::to_string(r - 1));
    }
    if (minus)
        ShowSpectrumNotice({QStringLiteral("Negative value is not allowed here!")});
    if (points >= 50) {
        AnalysisBtn->setEnabled(true);
        // With 50 points the analysis can run, so a notice still open about too few points is
        // closed.
        MessControlPanelClick();
    } else if (points % 5 == 2 && MessControlPanel->isHidden()) {
        QStringList lines{QStringLiteral("At least 50 data points!")};
        if (c == col[0])
            lines << QStringLiteral("Xi values must be increasing.");
        ShowSpectrumNotice(lines);
    }
    SetAxisLimits(XYChart->leftAxis(), -0.05 * yMax, 1.1 * yMax);
    // The x range is not settled while points are still being typed, so this axis follows the
    // data. The next reading by LoadSpectrumPoints fixes it again.
    XYChart->bottomAxis().setAutomatic(true);
    measured->setActive(true);
    ProcessPendingMessages();
    SetSpectrumAxisSteps();
}

void TMainForm::SpectrumPasteFollowUp()
{
    GridModel& grid = Grid();
    const std::array<int, 9>& col = Spectrum.columns;
    const int current = GridCurrentColumn();
    // Pasting elsewhere changes no points, so numbering and chart are left alone.
    if (current != col[0] && current != col[1])
        return;
    {
        GridModel::ColumnBatch batch(grid);
        int run = 0;
        // Numbering starts at the current row, as rows above it were there before the paste. A gap
        // of up to ten rows empty in both columns is crossed.
        for (int row = std::max(GridCurrentRow(), 2); row < grid.rowCount(); ++row) {
            const std::string& xt = grid.cell(col[0], row);
            const std::string& yt = grid.cell(col[1], row);
            if (xt.empty() && yt.empty()) {
                if (++run > 10)
                    break;
                continue;
            }
            run = 0;
            if (IsNumberText(xt) && IsNumberText(yt)) {
                // The first data row starts the numbering with a fixed text; for the rows after it
                // FillSeriesCell fills the number column.
                if (row == 2)
                    grid.setCell(0, row, "001");
                else
                    FillSeriesCell(0, row);
            }
        }
    }
    ChartSeries* measured = XYChart->series(kMeasured);
    measured->clear();
    measured->setActive(false);
    double yMax = 0;
    int points = 0, run = 0;
    // The chart is drawn from the first data row and not from the pasted one, because the series
    // was emptied and must show all points.
    for (int row = GridModel::FirstDataRow; row < grid.rowCount(); ++row) {
        const std::string& yt = grid.cell(col[1], row);
        if (yt.empty()) {
            if (++run > 10)
                break;
            continue;
        }
        run = 0;
        const std::string& xt = grid.cell(col[0], row);
        if (!IsNumberText(xt) || !IsNumberText(yt))
            continue;
        const double x = TextToNumber(xt), y = TextToNumber(yt);
        grid.setValue(col[0], row, x);
        grid.setValue(col[1], row, y);
        // Negative values stay in the grid but do not count as points, just as with typed input.
        if (x >= 0 && y >= 0) {
            measured->add(x, y, QString(), colors::Red);
            yMax = std::max(yMax, y);
            ++points;
        }
    }
    SetAxisLimits(XYChart->leftAxis(), -0.05 * yMax, 1.1 * yMax);
    XYChart->bottomAxis().setAutomatic(true);
    measured->setActive(true);
    ProcessPendingMessages();
    SetSpectrumAxisSteps();
    // After a paste 32 points open the button, while typed input opens it at 50.
    if (points > 31) {
        AnalysisBtn->setEnabled(true);
        MessControlPanelClick();
    } else if (MessControlPanel->isHidden()) {
        ShowSpectrumNotice({QStringLiteral("At least 32 data points!")});
        // The notice is drawn now because the pause stops all painting; without this it could stay
        // blank for the two and a half seconds.
        MessControlPanel->repaint();
        Pause(2500);
    }
}
