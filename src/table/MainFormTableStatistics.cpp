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

void TMainForm::UpdateColumnStatistics(int col)
{
    if (col < 0 || col >= FieldCount || CalcSheetHeader.ColumnKinds[col] == 0)
        return;
    if (StatisticsBatchDepth > 0) {
        StatisticsPending |= 1u << col;
        return;
    }
    const bool current = col == CurrentField;
    if (current)
        for (QLineEdit* holder : StatisticHolders)
            holder->clear();

    NumberDisplay limits;
    limits.smallLimit = SmallLimit;
    limits.largeLimit = LargeLimit;
    limits.calcMode = CalcMode;
    const ColumnStatisticsResult res = ComputeColumnStatistics(Grid(), CalcSheetHeader, col, current, limits,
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

    for (int id = 0; id < StatisticCount; ++id)
        StatisticHolders[id]->setText(FromLatin1(res.texts[id]));
    if (TableGrid->model()) {
        for (const std::string& rowText : res.writtenRowTexts) {
            const int w = GridTextWidth(rowText);
            if (TableGrid->columnWidth(col) < w + 2)
                TableGrid->setColumnWidth(col, w + 2);
            ProcessPendingMessages();
        }
    }

    const StatisticsPanelState& panel = res.panel;
    if (panel.setBoxes)
        for (QCheckBox* box : StatisticBoxes)
            box->setVisible(panel.boxesVisible);
    if (panel.setButtons) {
        IASBtn->setEnabled(panel.seriesEnabled);
        FormatBtn->setEnabled(panel.formatEnabled);
        ChartBtn->setEnabled(panel.chartEnabled);
    }
    if (panel.show) {
        Reparent(ColManagePanel, FieldPanels[col]);
        SetAlign(ColManagePanel, Align::Right);
        ColManagePanel->show();
        ColManagePanel->raise();
        ProcessPendingMessages();
        // A chart window that is showing plots the columns again.
        if (panel.chartFollowsWindow && ChartFormCreated == 1 && ChartWindowShowing())
            ReplotChartWindow();
    } else {
        ColManagePanel->hide();
    }
    ProcessPendingMessages();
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
