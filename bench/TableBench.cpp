// The data table through the real main window, offscreen: typing one cell of
// an input column that fifteen calculated columns of 8000 rows depend on
// (the key-up path: stamp, value, the later columns of that row, the
// statistics), beside the recalculation of every row for comparison; and
// the statistics of an 8000-row column, in the core and on the window.

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QApplication>
#include <QTableView>
#include <cstdlib>
#include <string>

#include "app/Application.h"
#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "sheets/SheetRecords.h"
#include "sheets/WorkingSheet.h"
#include "table/ColumnStatistics.h"
#include "table/GridModel.h"

namespace {

const char* const kFormulas[15] = {
    "A*2", "sin(B)+A<2>", "log(A)+ln(B)*3/C", "(A+B)<1/2>-fabs(C)", "D+E", "cos(A)*F", "G/2+1", "H-A",
    "tan(A/1000)", "I*J", "K+1.5", "atan(L)", "M<2>+L", "A<3>-N", "O*2",
};

std::string CellText(int row) { return std::to_string(row % 97 + 1) + ".25"; }

// A window in mode 0 with input column A of 8000 rows and fifteen calculated
// columns over it, every row computed.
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
            grid.setCell(0, row, CellText(row));
            double v = 0;
            f->ParseCellValue(0, row, v);
        }
        for (int k = 0; k < 15; ++k)
            f->FormulaTexts[k + 1] = kFormulas[k];
        f->RecalculateFields(1, 15, -1);
        return f;
    }();
    return *form;
}

// One typed key that changes a cell of column A: key down, the editor's new
// text in the cell, key up.
void BM_TypeOneCell(benchmark::State& state)
{
    TMainForm& form = Form();
    numexa::GridModel& grid = form.Grid();
    int n = 0;
    for (auto _ : state) {
        const int row = 2 + (n * 37) % form.MaxRows;
        ++n;
        form.SetGridCurrentCell(0, row, true);
        form.TableGridKeyDown(Qt::Key_5, {});
        grid.setCell(0, row, grid.cell(0, row) + "5");
        form.TableGridKeyUp(Qt::Key_5, {});
        state.PauseTiming();
        grid.setCell(0, row, CellText(row));
        double v = 0;
        form.ParseCellValue(0, row, v);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypeOneCell)->Unit(benchmark::kMillisecond);

// The same fifteen columns recomputed over every row, for comparison.
void BM_RecalculateEveryRow(benchmark::State& state)
{
    TMainForm& form = Form();
    for (auto _ : state)
        form.RecalculateFields(1, 15, -1);
}
BENCHMARK(BM_RecalculateEveryRow)->Unit(benchmark::kMillisecond);

// The statistics of column A on the window (every bound column is scanned).
void BM_UpdateColumnStatistics(benchmark::State& state)
{
    TMainForm& form = Form();
    for (auto _ : state)
        form.UpdateColumnStatistics(0);
}
BENCHMARK(BM_UpdateColumnStatistics)->Unit(benchmark::kMillisecond);

// The core statistics of one 8000-row number column.
void BM_ColumnStatisticsCore(benchmark::State& state)
{
    numexa::GridModel grid(8000);
    numexa::TCalcSheetHeaderRec header = numexa::TCalcSheetHeaderRec::Cleared();
    header.ColumnKinds[0] = 1;
    header.DataKinds[0] = 0;
    for (int row = 2; row < 8002; ++row)
        grid.setCell(0, row, CellText(row));
    numexa::NumberDisplay limits;
    int decimals = 0;
    std::uint8_t exponent = 0;
    for (auto _ : state) {
        const numexa::ColumnStatisticsResult r =
            numexa::ComputeColumnStatistics(grid, header, 0, true, limits, decimals, exponent);
        benchmark::DoNotOptimize(r.sum);
    }
    state.counters["ns_per_row"] =
        benchmark::Counter(8000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ColumnStatisticsCore)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
