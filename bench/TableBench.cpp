// The data table through the real main window, offscreen: typing one cell of
// an input column that fifteen calculated columns of 8000 rows depend on
// (the key-up path: stamp, value, the later columns of that row, the
// statistics), beside the recalculation of every row for comparison; and
// the statistics of an 8000-row column, in the core and on the window.

#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "BenchTableForm.h"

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

using benchtable::CellText;
using benchtable::Form;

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
