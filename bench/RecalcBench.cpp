// Recalculating a full table through the real main window, offscreen: one
// input column of 8000 rows and fifteen calculated columns over it, cell
// texts and stamps included. Goal: under 50 ms for the whole table.

#include <benchmark/benchmark.h>

#include "BenchMain.h"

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

const char* const kFormulas[15] = {
    "A*2", "sin(B)+A<2>", "log(A)+ln(B)*3/C", "(A+B)<1/2>-fabs(C)", "D+E", "cos(A)*F", "G/2+1", "H-A",
    "tan(A/1000)", "I*J", "K+1.5", "atan(L)", "M<2>+L", "A<3>-N", "O*2",
};

TMainForm& Form()
{
    static TMainForm* form = [] {
        auto* f = new TMainForm();
        f->show();
        f->CalculationImageClick();
        f->LastFieldIndex = 15;
        CalcSheetHeader.ColumnKinds[0] = 1;
        CalcSheetHeader.DataKinds[0] = 0;
        f->FormulaTexts[0] = "Column-A-Control";
        numexa::GridModel& grid = f->Grid();
        for (int row = 2; row < 2 + f->MaxRows; ++row) {
            grid.setCell(0, row, std::to_string(row % 97 + 1) + ".25");
            double v = 0;
            f->ParseCellValue(0, row, v);
        }
        for (int k = 0; k < 15; ++k)
            f->FormulaTexts[k + 1] = kFormulas[k];
        return f;
    }();
    return *form;
}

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
