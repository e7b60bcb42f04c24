// The analysis of the 512-point test spectrum: first the whole Analysis
// button on the real window, table texts and chart included (its closing
// 500 ms pause included too, as the user sees it); then the core analysis
// (background estimate and peak search from the points read) of the test
// spectrum, of 8000 points with ten separate Gaussians and of 2000 points
// with overlapping peaks; then stage by stage: reading the points from the
// table's texts, the background estimate, the peak search (with its overlap
// separation), and the trial search of the separation on one run of two
// overlapping peaks. Goals: the core analysis of the test spectrum within
// about 75 ms, the 8000 points within about 47 ms.

#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchMain.h"
#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "modules/SpectrumAnalysis.h"
#include "modules/SpectrumInput.h"
#include "support/SyntheticSpectra.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

GridModel& TestGrid()
{
    static GridModel* grid = [] {
        auto* g = new GridModel(8000);
        RestartRandomBelow();
        const TestSpectrum t = MakeTestSpectrum(512, false);
        for (std::size_t i = 0; i < t.x.size(); ++i) {
            g->setCell(1, static_cast<int>(i) + 2, t.x[i]);
            g->setCell(2, static_cast<int>(i) + 2, t.y[i]);
        }
        return g;
    }();
    return *grid;
}

SpectrumAnalysis ReadState()
{
    const SpectrumPoints p = ReadSpectrumPoints(TestGrid(), 8000);
    SpectrumAnalysis s;
    s.setPoints(p.x, p.y);
    s.noise = FirstNoiseEstimate(p.x, p.y);
    return s;
}

TMainForm& Form()
{
    static TMainForm* form = [] {
        auto* f = new TMainForm();
        f->show();
        f->SpectrumBtnClick();
        return f;
    }();
    return *form;
}

void BM_SpectrumAnalysisButton(benchmark::State& state)
{
    TMainForm& form = Form();
    for (auto _ : state) {
        state.PauseTiming();
        RestartRandomBelow();
        form.LoadSpectrumClick();
        state.ResumeTiming();
        form.AnalysisBtnClick();
    }
    state.counters["peaks"] = form.PeakCount;
}
BENCHMARK(BM_SpectrumAnalysisButton)->Unit(benchmark::kMillisecond)->Iterations(3);

// Background and peaks from the points as read, as the Analysis button runs them.
std::size_t CoreAnalysis(const std::vector<double>& x, const std::vector<double>& y)
{
    SpectrumAnalysis s;
    s.setPoints(x, y);
    s.noise = FirstNoiseEstimate(x, y);
    EstimateBackground(s);
    return FindSpectrumPeaks(s).peaks.size();
}

void RunCoreAnalysis(benchmark::State& state, const std::vector<double>& x, const std::vector<double>& y)
{
    std::size_t peaks = 0;
    for (auto _ : state)
        peaks = CoreAnalysis(x, y);
    state.counters["peaks"] = static_cast<double>(peaks);
}

void BM_SpectrumCoreAnalysis512(benchmark::State& state)
{
    const SpectrumAnalysis read = ReadState();
    RunCoreAnalysis(state, read.x, read.y);
}
BENCHMARK(BM_SpectrumCoreAnalysis512)->Unit(benchmark::kMillisecond);

void BM_SpectrumCoreAnalysis8000TenPeaks(benchmark::State& state)
{
    const test::SyntheticSpectrum t = test::TenGaussians8000();
    RunCoreAnalysis(state, t.x, t.y);
}
BENCHMARK(BM_SpectrumCoreAnalysis8000TenPeaks)->Unit(benchmark::kMillisecond);

void BM_SpectrumCoreAnalysis2000Overlapping(benchmark::State& state)
{
    const test::SyntheticSpectrum t = test::OverlappingPeaks2000();
    RunCoreAnalysis(state, t.x, t.y);
}
BENCHMARK(BM_SpectrumCoreAnalysis2000Overlapping)->Unit(benchmark::kMillisecond);

void BM_SpectrumReading(benchmark::State& state)
{
    for (auto _ : state) {
        SpectrumAnalysis s = ReadState();
        benchmark::DoNotOptimize(s.noise);
    }
}
BENCHMARK(BM_SpectrumReading)->Unit(benchmark::kMillisecond);

void BM_SpectrumBackground(benchmark::State& state)
{
    const SpectrumAnalysis read = ReadState();
    for (auto _ : state) {
        SpectrumAnalysis s = read;
        EstimateBackground(s);
        benchmark::DoNotOptimize(s.background.data());
    }
}
BENCHMARK(BM_SpectrumBackground)->Unit(benchmark::kMillisecond);

void BM_SpectrumPeakSearch(benchmark::State& state)
{
    SpectrumAnalysis ready = ReadState();
    EstimateBackground(ready);
    std::size_t peaks = 0;
    for (auto _ : state) {
        SpectrumAnalysis s = ready;
        peaks = FindSpectrumPeaks(s).peaks.size();
    }
    state.counters["peaks"] = static_cast<double>(peaks);
}
BENCHMARK(BM_SpectrumPeakSearch)->Unit(benchmark::kMillisecond);

// Two peaks 1.5 apart, widths 8 and 6, on a spacing of 0.2: one body too wide
// to stand alone (a typical width of 16 points), so the separation runs its
// search of trial widths and heights.
void BM_SpectrumTrialSearch(benchmark::State& state)
{
    std::vector<double> x, y;
    for (int i = 0; i < 200; ++i) {
        x.push_back(10 + 0.2 * i);
        y.push_back(100 * std::exp(-std::pow(x.back() - 28, 2) / 8) + 60 * std::exp(-std::pow(x.back() - 29.5, 2) / 6));
    }
    SpectrumAnalysis s;
    s.setPoints(x, y);
    s.noise = 0.05;
    s.peakWidth = 16;
    std::vector<double> residual;
    int stored = 0;
    for (auto _ : state) {
        PeakList peaks;
        peaks.capacity = 100;
        bool done = false;
        stored = FitNextPeak(s, 0, 200, done, peaks, residual, 5, 28, 8, y.data());
        benchmark::DoNotOptimize(residual.data());
    }
    state.counters["stored"] = stored;
}
BENCHMARK(BM_SpectrumTrialSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
