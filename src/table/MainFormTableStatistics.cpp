// The statistics of a table column on the main window: the column's derived
// state and statistics rows come from the core; for the current field's
// column the six value holders, the check boxes, the Series, Format and Chart
// buttons and the column tools panel follow. The boxes write or remove their
// rows, and resting the pointer on a box shows its statistic in the error
// panel.

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "app/MainForm.h"
#include "platform/Latin1.h"
#include "formula/NumberText.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/ColumnStatistics.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

constexpr std::int64_t kHintDelayMs = 200;



} // namespace

void TMainForm::BeginStatisticsBatch()
{
    ++StatisticsBatchDepth;
}

void TMainForm::EndStatisticsBatch()
{
    if (StatisticsBatchDepth <= 0 || --StatisticsBatchDepth > 0)
        return;
    const unsigned pending = StatisticsPending;
    StatisticsPending = 0;
    for (int col = 0; col < FieldCount; ++col)
        if (pending & (1u << col))
            UpdateColumnStatistics(col);
}

namespace {

NumberDisplay LimitsOf(double smallLimit, double largeLimit, int calcMode)
{
    NumberDisplay limits;
    limits.smallLimit = smallLimit;
    limits.largeLimit = largeLimit;
    limits.calcMode = calcMode;
    return limits;
}

// The buttons, boxes and tools panel a statistics pass decided.
void ApplyStatisticsPanel(TMainForm& f, int col, const StatisticsPanelState& panel)
{
    if (panel.setBoxes)
        for (QCheckBox* box : f.StatisticBoxes)
            box->setVisible(panel.boxesVisible);
    if (panel.setButtons) {
        f.IASBtn->setEnabled(panel.seriesEnabled);
        f.FormatBtn->setEnabled(panel.formatEnabled);
        f.ChartBtn->setEnabled(panel.chartEnabled);
    }
    if (panel.show) {
        Reparent(f.ColManagePanel, f.FieldPanels[col]);
        SetAlign(f.ColManagePanel, Align::Right);
        f.ColManagePanel->show();
        f.ColManagePanel->raise();
        ProcessPendingMessages();
        // A chart window that is showing plots the columns again.
        if (panel.chartFollowsWindow && f.ChartFormCreated == 1 && f.ChartWindowShowing())
            f.ReplotChartWindow();
    } else {
        f.ColManagePanel->hide();
    }
}

} // namespace

void TMainForm::UpdateColumnStatistics(int col)
{
    if (col < 0 || col >= FieldCount || CalcSheetHeader.ColumnKinds[col] == 0)
        return;
    if (StatisticsBatchDepth > 0) {
        StatisticsPending |= 1u << col;
        return;
    }
    const bool current = col == CurrentField;

    const ColumnStatisticsResult res =
        ComputeColumnStatistics(Grid(), CalcSheetHeader, col, current, LimitsOf(SmallLimit, LargeLimit, CalcMode),
                                ColumnDecimals[col], ExponentColumns[col]);
    if (!current || res.outcome == StatisticsOutcome::NotBound)
        return;

    // The boxes tell which statistics rows the column has; their click
    // action stays out of it (the rows are already as they must be).
    StatisticBoxesLocked = 1;
    for (int id = 0; id < StatisticCount; ++id)
        StatisticBoxes[id]->setChecked(res.labelsMet[id]);
    StatisticBoxesLocked = 0;
    ProcessPendingMessages();

    // The holders (hidden, read only) take the pass's texts, empty where it
    // worked out none; a holder already showing its text is left as it is.
    for (int id = 0; id < StatisticCount; ++id) {
        const QString text = FromLatin1(res.texts[id]);
        if (StatisticHolders[id]->text() != text)
            StatisticHolders[id]->setText(text);
    }
    if (TableGrid->model()) {
        for (const std::string& rowText : res.writtenRowTexts) {
            const int w = GridTextWidth(rowText);
            if (TableGrid->columnWidth(col) < w + 2)
                TableGrid->setColumnWidth(col, w + 2);
            ProcessPendingMessages();
        }
    }
    ApplyStatisticsPanel(*this, col, res.panel);
    ProcessPendingMessages();
}

void TMainForm::RefreshColumnStatisticsPanel(int col)
{
    if (col < 0 || col >= FieldCount || CalcSheetHeader.ColumnKinds[col] == 0)
        return;
    if (StatisticsBatchDepth > 0 || col != CurrentField) {
        UpdateColumnStatistics(col);
        return;
    }
    // The column's texts are those the last pass showed: its figures, rows
    // and boxes come out the same, and the holders already show them.
    const ColumnStatisticsResult res =
        ComputeColumnStatistics(Grid(), CalcSheetHeader, col, true, LimitsOf(SmallLimit, LargeLimit, CalcMode),
                                ColumnDecimals[col], ExponentColumns[col]);
    if (res.outcome == StatisticsOutcome::NotBound)
        return;
    ApplyStatisticsPanel(*this, col, res.panel);
}

void TMainForm::ClearStatisticsRows(int col)
{
    numexa::ClearStatisticsRows(Grid(), col);
}

void TMainForm::StatisticCheckBoxClick(int statistic)
{
    if (StatisticBoxesLocked == 1 || statistic < 0 || statistic >= StatisticCount)
        return;
    HoverClock = RunClockMs();
    MessControlPanel->hide();
    FileMarkPanel->show();
    const int c = CurrentField;
    const StatisticBoxRow row = ApplyStatisticCheckBox(Grid(), c, statistic, StatisticBoxes[statistic]->isChecked(),
                                                       ToLatin1(StatisticHolders[statistic]->text()));
    if (row.written && TableGrid->model()) {
        const int w = GridTextWidth(row.measureText);
        if (TableGrid->columnWidth(c) < w + 2) {
            TableGrid->setColumnWidth(c, w + 2);
            ProcessPendingMessages();
        }
    }
}

void TMainForm::StatisticCheckBoxMouseMove(int statistic, int x, int y)
{
    if (statistic < 0 || statistic >= StatisticCount)
        return;
    const QCheckBox* box = StatisticBoxes[statistic];
    if (!InStatisticHintZone(box->width(), box->height(), x, y)) {
        HoverClock = RunClockMs();
        MessControlPanel->hide();
        FileMarkPanel->show();
        return;
    }
    if (RunClockMs() - HoverClock <= kHintDelayMs || !MessControlPanel->isHidden())
        return;
    const int f = std::clamp(CurrentField, 0, FieldCount - 1);
    QStringList lines;
    for (const std::string& line :
         StatisticHintLines(statistic, ColumnLetters[f], ToLatin1(StatisticHolders[statistic]->text())))
        lines << FromLatin1(line);
    ShowErrorLines(lines);
}

void TMainForm::SumCheckBoxClick() { StatisticCheckBoxClick(StatisticSum); }
void TMainForm::MeanCheckBoxClick() { StatisticCheckBoxClick(StatisticMean); }
void TMainForm::StdCheckBoxClick() { StatisticCheckBoxClick(StatisticStd); }
void TMainForm::RMSCheckBoxClick() { StatisticCheckBoxClick(StatisticRms); }
void TMainForm::MinCheckBoxClick() { StatisticCheckBoxClick(StatisticMin); }
void TMainForm::MaxCheckBoxClick() { StatisticCheckBoxClick(StatisticMax); }
void TMainForm::SumCheckBoxMouseMove(int x, int y) { StatisticCheckBoxMouseMove(StatisticSum, x, y); }
void TMainForm::MeanCheckBoxMouseMove(int x, int y) { StatisticCheckBoxMouseMove(StatisticMean, x, y); }
void TMainForm::StdCheckBoxMouseMove(int x, int y) { StatisticCheckBoxMouseMove(StatisticStd, x, y); }
void TMainForm::RMSCheckBoxMouseMove(int x, int y) { StatisticCheckBoxMouseMove(StatisticRms, x, y); }
void TMainForm::MinCheckBoxMouseMove(int x, int y) { StatisticCheckBoxMouseMove(StatisticMin, x, y); }
void TMainForm::MaxCheckBoxMouseMove(int x, int y) { StatisticCheckBoxMouseMove(StatisticMax, x, y); }
