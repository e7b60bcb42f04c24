// The polynomial fitting through the real main window, offscreen, on 2510
// (X, Y) rows: the Fitting button's whole work (reading the table, every mode
// and order, the F-ratio table, the chosen fit's fields, table columns and
// charts), with the chosen fit in a forward mode, and the same followed by
// the display of an inverse-mode fit (each row solved by the inverse scan).
// Goals: under 0.1 s forward, under 0.5 s with the inverse display. The
// widget-free driver and display are measured beside them, and one least-
// squares fit of the 2510 pairs per order (goal: at most 1.5 times the
// 62-95 us per fit of the cofactor solve it replaced).

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "fitting/FitDriver.h"
#include "fitting/FitPolynomial.h"
#include "fitting/FitShow.h"
#include "formula/NumberText.h"
#include "table/GridModel.h"

namespace {

constexpr int kPairs = 2510;

// A smooth rising curve with a scatter small enough to keep Y rising, so
// that the inverse modes are tried too.
void FillTable(numexa::GridModel& grid)
{
    for (int i = 0; i < kPairs; ++i) {
        const double x = 1.0 + i * 0.01;
        const double y = 3.0 + 2.0 * std::sqrt(x) + 0.0009 * std::sin(i * 1.7);
        grid.setCell(1, 2 + i, numexa::FormatFixed(x, 2));
        grid.setCell(2, 2 + i, numexa::FormatFixed(y, 5));
    }
}

TMainForm& Form()
{
    static TMainForm* form = [] {
        auto* f = new TMainForm();
        f->show();
        f->FitRoutineBtnClick();
        FillTable(f->Grid());
        return f;
    }();
    return *form;
}

void BM_FittingForward(benchmark::State& state)
{
    TMainForm& form = Form();
    for (auto _ : state)
        form.RunPolynomialFit();
    state.counters["chosen_mode"] = form.FitHeader.FitMode;
    state.counters["chosen_order"] = form.FitHeader.FitOrder;
    state.counters["curve_points"] = form.Fit.Shown.curve.size();
}
BENCHMARK(BM_FittingForward)->Unit(benchmark::kMillisecond);

void BM_FittingThenInverseDisplay(benchmark::State& state)
{
    TMainForm& form = Form();
    bool shown = false;
    for (auto _ : state) {
        form.RunPolynomialFit();
        shown = form.ShowFit(4, 2);
    }
    state.counters["inverse_shown"] = shown;
    state.counters["fitted_rows"] = form.Fit.Shown.fittedRows;
    state.counters["curve_points"] = form.Fit.Shown.curve.size();
}
BENCHMARK(BM_FittingThenInverseDisplay)->Unit(benchmark::kMillisecond);

// Widget-free: the driver's steps over the cell texts, and one display.
struct CoreTable {
    numexa::GridModel grid{3000};
    numexa::FitState state;
    numexa::TFitCurveHeaderRec header;
    CoreTable()
    {
        state.FitModeCount = numexa::FitState::ModeCount;
        FillTable(grid);
    }
    numexa::FitDisplay Show(int mode, int order)
    {
        return numexa::ComputeShowFit(
            grid, state, header, mode, order,
            [this](int col, int row, double& v) { return numexa::ParseCellText(grid.cell(col, row), 1, 0, v); },
            numexa::NumberDisplay{});
    }
};

void BM_CoreDriver(benchmark::State& state)
{
    CoreTable t;
    for (auto _ : state)
        benchmark::DoNotOptimize(numexa::RunFitDriver(t.grid, t.state, t.header).chosen);
}
BENCHMARK(BM_CoreDriver)->Unit(benchmark::kMillisecond);

void BM_CoreDisplay(benchmark::State& state)
{
    CoreTable t;
    numexa::RunFitDriver(t.grid, t.state, t.header);
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(t.Show(mode, 2).ok);
}
BENCHMARK(BM_CoreDisplay)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_CoreFitPolynomial2510(benchmark::State& state)
{
    std::vector<double> pairs;
    for (int i = 0; i < kPairs; ++i) {
        const double x = 1.0 + i * 0.01;
        pairs.push_back(x);
        pairs.push_back(3.0 + 2.0 * std::sqrt(x) + 0.0009 * std::sin(i * 1.7));
    }
    const int order = static_cast<int>(state.range(0));
    double result[numexa::FitResultSize];
    for (auto _ : state)
        benchmark::DoNotOptimize(numexa::FitPolynomial(kPairs, pairs.data(), result, order));
    state.counters["r_squared"] = result[order + 1];
}
BENCHMARK(BM_CoreFitPolynomial2510)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
