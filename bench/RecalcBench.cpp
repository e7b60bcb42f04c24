// Recalculating a full table through the real main window, offscreen: one
// input column of 8000 rows and fifteen calculated columns over it, cell
// texts and stamps included. Goal: under 50 ms for the whole table.

#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "BenchTableForm.h"

#include <QApplication>
#include <QLineEdit>
#include <clocale>
#include <cstdlib>
#include <string>

#include "app/Application.h"
#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

namespace {

using benchtable::Form;

void BM_RecalculateAllRows(benchmark::State& state)
{
    TMainForm& form = Form();
    for (auto _ : state)
        form.RecalculateFields(1, 15, -1);
    const double cells = 15.0 * form.MaxRows;
    state.counters["ns_per_cell"] =
        benchmark::Counter(cells * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecalculateAllRows)->Unit(benchmark::kMillisecond);

void BM_RecalculateOneRow(benchmark::State& state)
{
    TMainForm& form = Form();
    for (auto _ : state)
        form.RecalculateFields(1, 15, 100);
}
BENCHMARK(BM_RecalculateOneRow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
