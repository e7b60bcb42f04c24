// The main window's side of the chart window: the Chart button, the
// hand-over of the table's columns, the re-plot, and closing and freeing.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

#include "app/MainForm.h"
#include "chartwin/ChartCurves.h"
#include "chartwin/ChartTransfer.h"
#include "chartwin/X_YChartForm.h"
#include "formula/NumberText.h"
#include "platform/Chart.h"
#include "platform/Latin1.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "platform/WindowFrame.h"
#include "sheets/CalcSheetTable.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

using namespace numexa;

// Opens the chart window, plots the table's columns against one X column, and later replots,
// closes and frees the window. The button click creates the window on first use, places it, copies
// column kinds and formulas into it, clears the region and calls ColumnOperation with code 3, as a
// replot does. Setting ChartFormShown to 1 is a pending request to show the window;
// TransferColumnsToChart carries it out once and resets it. The transfer sorts the columns into
// classes, then fills either the curves for a numeric X column or the item choice for a text one,
// and ends with ExecuteButtonClick.
void TMainForm::ChartBtnClick()
{
    if (ListFormShown == 1) {
        CloseSheetListWindow();
        ListFormShown = 0;
    }
    HoverClock = RunClockMs();
    if (GuideId == -1 || GuideId >= FirstButtonGuide)
        ShowGuide(CalcMode);
    // The flag and the pointer are both tested, so a window whose pointer has been cleared is
    // created again even if the flag still says 1.
    if (ChartFormCreated == 0 || !ChartWindow) {
        ChartWindow = new TX_YChartForm(this);
        ChartWindow->CommaOutput = DecimalCommaCount > 4 ? 1 : 0;
        ChartFormCreated = 1;
    }
    ColumnNumberFormats(Grid(), ColumnDecimals, ExponentColumns);

    const QRect screen = ScreenRect();
    const ChartWindowPlace place = ChartWindowPlacement(screen.width(), screen.height());
    // Flush with the screen's right edge, its frame kept on the part left to
    // windows (the screen wins over the width rule).
    PlaceWindow(ChartWindow, QPoint(screen.x() + place.left, screen.y() + place.top),
                QSize(place.width, place.height));
    ChartFormShown = 1;
    // These are the window's own copies for 16 columns. TransferColumnsToChart does not refresh
    // them; it reads the header and the formulas directly.
    for (int i = 0; i < 16; ++i) {
        ChartWindow->PlotColumnKind[static_cast<std::size_t>(i)] = CalcSheetHeader.ColumnKinds[static_cast<std::size_t>(i)];
        ChartWindow->PlotFormula[static_cast<std::size_t>(i)] = FormulaTexts[static_cast<std::size_t>(i)];
    }
    if (!FormulaAEdit->isHidden())
        FormulaAEdit->setFocus();
    // With -1 here ReplotChartWindow does nothing until a transfer has stored a valid X column.
    ChartWindow->XColumnIndex = -1;
    ChartWindow->Roi.RoiLeftIndex = ChartWindow->Roi.RoiRightIndex = -1;
    ChartWindow->Roi.RoiLeftX = ChartWindow->Roi.RoiRightX = -1.0;
    ColumnOperation(CurrentField, 3);
}

// Hands the columns to the window with x as the X column, counted from 0. Without a window, or
// with x outside the table's fields, nothing changes.
void TMainForm::TransferColumnsToChart(int x)
{
    TX_YChartForm* w = ChartWindow;
    if (ChartFormCreated == 0 || !w || x < 0 || x >= FieldCount)
        return;
    GridModel& grid = Grid();
    w->CommaOutput = DecimalCommaCount > 4 ? 1 : 0;
    // The boxes stay disabled unless the numeric branch below enables those that get a curve.
    for (QCheckBox* box : w->ColumnChecks)
        box->setEnabled(false);

    // The order matters: the scan finds the last row, the skip marks are made up to that row, and
    // the classification needs both.
    const ChartXScan scan = ScanChartXColumn(grid, x);
    MarkCellSkip(grid, scan.lastRow, CellSkip);
    const ChartColumnClasses classes =
        ClassifyChartColumns(grid, x, scan.lastRow, CellSkip, CalcSheetHeader.ColumnKinds, CalcSheetHeader.DataKinds);
    auto columnText = [&](int c) {
        ChartColumnText t;
        t.column = c;
        t.calculated = CalcSheetHeader.ColumnKinds[static_cast<std::size_t>(c)] == 2;
        t.formula = FormulaTexts[static_cast<std::size_t>(c)];
        t.note = grid.cell(c, 1);
        return t;
    };
    w->XYChart->series(x)->setTitle(FromLatin1(ChartXSeriesTitle(columnText(x), scan.allDegrees)));

    // Only a pending request raises or shows the window, so a replot without one leaves the window
    // order and the focus alone.
    if (ChartFormShown == 1) {
        ChartFormShown = 0;
        if (w->WindowShown == 1) {
            w->raise();
            w->activateWindow();
            w->setFocus();
        } else {
            w->show();
        }
    }
    ProcessPendingMessages();

    const int xClass = classes.kind[static_cast<std::size_t>(x)];
    if (xClass == ChartNumbers) {
        w->ItemPlotMode = 0;
        w->PlotKind = 0;
        for (QWidget* c : {static_cast<QWidget*>(w->PieChartRadio), static_cast<QWidget*>(w->PieModeImage),
                           static_cast<QWidget*>(w->BarChartRadio), static_cast<QWidget*>(w->BarModeImage),
                           static_cast<QWidget*>(w->BarChart), static_cast<QWidget*>(w->PieChart)})
            c->hide();
        w->XYChart->show();
        w->YPanelWidth = 0;
        // setChecked emits signals when it changes a box. The lock covers all those calls and the
        // point loading, and is lifted just before ExecuteButtonClick.
        w->ChecksLocked = 1;

        std::vector<int> plotted;
        std::vector<ChartCheckSize> sizes;
        // The first pass resets every column, the X column included, so no curve of an earlier
        // plot survives. Only the other numeric columns are collected for the layout.
        for (int c = 0; c < FieldCount; ++c) {
            const auto ci = static_cast<std::size_t>(c);
            QCheckBox* box = w->ColumnChecks[ci];
            QLabel* label = w->ColumnLabels[ci];
            box->setEnabled(false);
            box->hide();
            box->setChecked(false);
            label->hide();
            ChartSeries* s = w->XYChart->series(c);
            s->setActive(false);
            s->clear();
            w->SeriesPoints[ci] = 0;
            if (c == x || classes.kind[ci] != ChartNumbers)
                continue;
            const ChartCurveTitle t = ChartCurveTitles(columnText(c));
            s->setTitle(FromLatin1(t.title));
            label->setText(FromLatin1(t.label));
            // The label must take its new size before its width is measured for the layout.
            label->adjustSize();
            plotted.push_back(c);
            sizes.push_back(ChartCheckSize{box->width(), label->width()});
        }
        ProcessPendingMessages();
        const int rowStep = w->ColumnChecks[0]->height() + 2;
        const ChartCheckLayout layout = LayOutChartChecks(sizes, rowStep);
        w->YPanelWidth = layout.panelWidth;
        const int last = std::min(scan.lastRow, grid.rowCount() - 1);
        // Places are numbered by position among the plotted columns, not by column: with columns 0
        // and 3 plotted, places[1] belongs to column 3.
        for (std::size_t i = 0; i < plotted.size(); ++i) {
            const int c = plotted[i];
            const auto ci = static_cast<std::size_t>(c);
            const ChartCheckPlace& p = layout.places[i];
            QCheckBox* box = w->ColumnChecks[ci];
            QLabel* label = w->ColumnLabels[ci];
            box->move(p.left, p.top);
            label->move(p.labelLeft, p.top);
            box->setEnabled(true);
            box->show();
            box->setChecked(p.checked);
            label->show();

            ChartSeries* s = w->XYChart->series(c);
            int points = 0;
            for (int r = GridModel::FirstDataRow; r <= last; ++r) {
                if (CellSkip.at(x, r) != 0 || CellSkip.at(c, r) != 0)
                    continue;
                double xv = 0, yv = 0;
                // An X cell is accepted with status 0 or 2, a Y cell only with 0. The parsed value
                // goes back into the grid, with 0.0 for a rejected cell, but a point is added only
                // when both are accepted.
                const int xs = ParseCellValue(x, r, xv);
                const bool xOk = xs == 0 || xs == 2;
                grid.setValue(x, r, xOk ? xv : 0.0);
                const bool yOk = ParseCellValue(c, r, yv) == 0;
                grid.setValue(c, r, yOk ? yv : 0.0);
                if (xOk && yOk) {
                    s->add(xv, yv, QString(), colors::Teal);
                    ++points;
                }
            }
            w->SeriesPoints[ci] = points;
        }
        w->XColumnIndex = x;
        w->LastPlotRow = scan.lastRow;
        ProcessPendingMessages();
        w->ChecksLocked = 0;
        w->ExecuteButtonClick();
        return;
    }
    // A column of neither class ends here: XColumnIndex and LastPlotRow keep their values and the
    // check boxes stay disabled.
    if (xClass != ChartTextItems)
        return;

    w->ItemPlotMode = 1;
    w->PlotKind = 1;
    for (QWidget* c : {static_cast<QWidget*>(w->PieChartRadio), static_cast<QWidget*>(w->PieModeImage),
                       static_cast<QWidget*>(w->BarChartRadio), static_cast<QWidget*>(w->BarModeImage)})
        c->show();
    w->XYChart->hide();
    w->BarChart->show();
    w->PieChart->hide();
    // The item series are only emptied here; this method adds no points to them, just the choices
    // in the combo box.
    for (ChartSeries* s : {w->PieSeries1, w->BarSeries1}) {
        s->setActive(false);
        s->clear();
    }
    w->RoiPointCount = 0;
    w->PieChartSelectCombo->clear();
    const QString axisTitle = FromLatin1(ChartItemAxisTitle(columnText(x)));
    w->PieChart->bottomAxis().setTitle(axisTitle);
    w->BarChart->bottomAxis().setTitle(axisTitle);
    ProcessPendingMessages();
    // A choice must be numeric, differ from the X column and have passed the pieOk test.
    for (int c = 0; c < FieldCount; ++c) {
        const auto ci = static_cast<std::size_t>(c);
        if (c != x && classes.kind[ci] == ChartNumbers && classes.pieOk[ci])
            w->PieChartSelectCombo->addItem(FromLatin1(ChartItemEntry(columnText(c))));
    }
    ProcessPendingMessages();
    w->PieChartSelectCombo->setCurrentIndex(w->PieChartSelectCombo->count() > 0 ? 0 : -1);
    ProcessPendingMessages();
    // The X column and the last row are stored before ExecuteButtonClick, as in the numeric
    // branch.
    w->XColumnIndex = x;
    w->LastPlotRow = scan.lastRow;
    w->ExecuteButtonClick();
}

bool TMainForm::ChartWindowShowing() const
{
    return ChartWindow && ChartWindow->WindowShown == 1;
}

void TMainForm::ReplotChartWindow()
{
    if (ChartFormCreated == 1 && ChartWindow && ChartWindow->XColumnIndex >= 0)
        ColumnOperation(ChartWindow->XColumnIndex, 3);
}

void TMainForm::CloseChartWindow()
{
    if (ChartFormCreated == 1 && ChartWindowShowing())
        ChartWindow->close();
}

// Can be called without a window. Closing comes before deletion, and resetting the flags drops a
// pending show request and lets the next click create a new window.
void TMainForm::FreeChartWindow()
{
    if (ChartFormCreated == 1 && ChartWindow) {
        CloseChartWindow();
        delete ChartWindow; // clears ChartWindow
    }
    ChartWindow = nullptr;
    ChartFormCreated = 0;
    ChartFormShown = 0;
}

void TMainForm::FreeOtherWindows()
{
    FreeSheetList();
    FreeChartWindow();
}
