// The chart analysis window through the real main window, offscreen: a click
// on Chart with sixteen columns of 8000 rows (an input column and fifteen
// calculated ones), up to the drawn window: the column formats, the hand-over
// of every column, the sort of fifteen curves, the lines and their break
// search, and the paint of the whole window. Goal: under 0.5 s. Beside it a
// check-box click that brings one more curve in and replots, drawing
// included. Goal: under 0.1 s.

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QApplication>
#include <QCheckBox>
#include <string>

#include "app/MainForm.h"
#include "chartwin/X_YChartForm.h"
#include "platform/Chart.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

namespace {

const char* const kFormulas[15] = {
    "A*2", "sin(A/300)*50", "1/(A-2000.5)", "A<1/2>", "B+C", "cos(A/700)*D", "ln(A)", "F-A",
    "tan(A/3000)", "I*J", "K+1.5", "atan(L)", "M<2>+L", "A<3>-N", "O*2",
};

// A window in mode 0 with input column A of 8000 rows (1 to 8000 out of
// order, so that every curve must be sorted) and fifteen calculated columns
// over it, every row computed.
TMainForm& Form()
{
    static TMainForm* form = [] {
        auto* f = new TMainForm();
        f->show();
        f->CalculationImageClick();
        f->LastFieldIndex = 15;
        f->CurrentField = 0;
        CalcSheetHeader.ColumnKinds[0] = 1;
        CalcSheetHeader.DataKinds[0] = 0;
        f->FormulaTexts[0] = "Column-A-Control";
        numexa::GridModel& grid = f->Grid();
        for (int row = 2; row < 2 + f->MaxRows; ++row) {
            grid.setCell(0, row, std::to_string((row - 2) * 37 % 8000 + 1));
            double v = 0;
            f->ParseCellValue(0, row, v);
        }
        for (int k = 0; k < 15; ++k) {
            f->FormulaTexts[static_cast<std::size_t>(k + 1)] = kFormulas[k];
            CalcSheetHeader.ColumnKinds[static_cast<std::size_t>(k + 1)] = 2;
        }
        f->RecalculateFields(1, 15, -1);
        return f;
    }();
    return *form;
}

void Drawn()
{
    ChartWindow->repaint();
    QCoreApplication::processEvents();
}

void BM_ChartClickUpToTheDrawnWindow(benchmark::State& state)
{
    TMainForm& form = Form();
    for (auto _ : state) {
        form.CurrentField = 0;
        form.ChartBtnClick();
        Drawn();
    }
    state.counters["curves"] = ChartWindow->SeriesPoints[1] > 0 ? 15 : 0;
    state.counters["points"] = ChartWindow->SeriesPoints[1];
}
BENCHMARK(BM_ChartClickUpToTheDrawnWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckBoxReplot(benchmark::State& state)
{
    TMainForm& form = Form();
    form.CurrentField = 0;
    form.ChartBtnClick();
    Drawn();
    QCheckBox* box = ChartWindow->ColumnChecks[5];
    for (auto _ : state) {
        box->setChecked(!box->isChecked());
        Drawn();
    }
}
BENCHMARK(BM_CheckBoxReplot)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
