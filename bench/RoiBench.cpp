// The chart window's area-and-peak analysis of one curve of 8000 points with
// a peak in its region: up to 3601 slice levels, each scanning the whole
// curve. What the user waits for is the analysis after a boundary drop in the
// real window, labels, marks and the repainted window included; beside it the
// slicing alone. Goal: under 100 ms.

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>

#include <cmath>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "chartwin/RoiAnalysis.h"
#include "chartwin/X_YChartForm.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

namespace {

constexpr int Points = 8000;

double PeakAt(int i)
{
    const double d = i - 4000.0;
    return 5 + 1000 * std::exp(-d * d / (2 * 300.0 * 300.0)) + ((i * 7919) % 13) * 0.1;
}

// A calculator with A = 1 .. 8000 and the peak typed into input column B,
// plotted against A with "Area and peak" checked.
TX_YChartForm& Window()
{
    static TX_YChartForm* window = [] {
        auto* f = new TMainForm();
        f->show();
        f->CalculationImageClick();
        f->LastFieldIndex = 1;
        f->CurrentField = 0;
        numexa::GridModel& grid = f->Grid();
        for (int c = 0; c < 2; ++c) {
            CalcSheetHeader.ColumnKinds[static_cast<std::size_t>(c)] = 1;
            CalcSheetHeader.DataKinds[static_cast<std::size_t>(c)] = 0;
            f->FormulaTexts[static_cast<std::size_t>(c)] = c == 0 ? "Column-A-Control" : "Column-B-Control";
        }
        for (int i = 0; i < Points; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "%.4f", PeakAt(i));
            grid.setCell(0, 2 + i, std::to_string(i + 1));
            grid.setCell(1, 2 + i, text);
            double v = 0;
            f->ParseCellValue(0, 2 + i, v);
            f->ParseCellValue(1, 2 + i, v);
        }
        f->ChartBtnClick();
        ChartWindow->Roi.RoiLeftX = 2000.5;
        ChartWindow->Roi.RoiRightX = 6000.5;
        ChartWindow->PeakCheck->setChecked(true);
        return ChartWindow;
    }();
    return *window;
}

void BM_AnalysisAfterADrop(benchmark::State& state)
{
    TX_YChartForm& w = Window();
    for (auto _ : state) {
        w.AnalyseRoi(4);
        w.repaint();
        QCoreApplication::processEvents();
    }
    state.counters["points"] = w.RoiPointCount;
    state.counters["peak"] = w.PeakHLabel->text().isEmpty() ? 0 : 1;
}
BENCHMARK(BM_AnalysisAfterADrop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AreaAndPeakSlicing(benchmark::State& state)
{
    std::vector<double> x(Points), y(Points);
    for (int i = 0; i < Points; ++i) {
        x[static_cast<std::size_t>(i)] = i + 1;
        y[static_cast<std::size_t>(i)] = PeakAt(i);
    }
    const double noise = numexa::RoiNoiseLevel(y);
    const int peak = numexa::RoiPeakIndex(x, y, 2000.5, 6000.5);
    int slices = 0;
    for (auto _ : state) {
        const numexa::AreaAndPeak r = numexa::AnalyseAreaAndPeak(x, y, 2000.5, 6000.5, peak, true, noise);
        slices = r.slices;
        benchmark::DoNotOptimize(r.peakArea);
    }
    state.counters["slices"] = slices;
}
BENCHMARK(BM_AreaAndPeakSlicing)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
