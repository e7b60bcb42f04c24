// The maximum loading calculation as the loading window runs it: from the
// typed texts to the placed, centred units (the view is not built yet, so
// drawing is not included). Each run reports the units loaded, the search
// steps spent and whether the calculation was refused.

#include <benchmark/benchmark.h>

#include <string>

#include "loading/BoxPatterns.h"
#include "formula/NumberText.h"
#include "loading/MaxLoading.h"
#include "loading/MinSurface.h"

namespace {

using namespace numexa;

MaxLoadingRequest Request(int unitKind, int orientation, int loadingMode, std::array<std::string, 3> container,
                          std::array<std::string, 3> unit)
{
    MaxLoadingRequest q;
    q.unitKind = unitKind;
    q.orientation = orientation;
    q.loadingMode = loadingMode;
    q.texts.container = std::move(container);
    q.texts.unit = std::move(unit);
    return q;
}

void Run(benchmark::State& state, const MaxLoadingRequest& q)
{
    MaxLoadingResult r;
    for (auto _ : state) {
        r = CalculateMaxLoading(q);
        benchmark::DoNotOptimize(r.LoadedUnitCount);
    }
    state.counters["units"] = r.LoadedUnitCount;
    state.counters["steps"] = static_cast<double>(r.steps);
    // 0 none, 1 inputs, 2 unit size, 3 boxes, 4 cylinders by volume, 5 step
    // limit, 6 nothing loaded, 7 layer too large to draw, 8 no group.
    state.counters["refusal"] = static_cast<int>(r.refusal);
    state.counters["drawn"] = r.drawn ? 1 : 0;
}

// Minimum-surface rows: standing units, read in tenths as the design writes them.
void BM_Mode1StandingCylinders(benchmark::State& state)
{
    Run(state, Request(0, 3, 1, {"1400.0", "1300.0", "1000.0"}, {"100", "200", ""}));
}

void BM_Mode1StandingBoxes(benchmark::State& state)
{
    Run(state, Request(1, 1, 1, {"3000.0", "3000.0", "3000.0"}, {"300", "200", "150"}));
}

// No orientation limit: the single standing block against the three-block
// search, some 4 million single-block evaluations as written. The count is
// shown; the pattern (over 1000 cylinders in a layer) is not drawn.
void BM_NonLimitCylinders8000(benchmark::State& state)
{
    Run(state, Request(0, 0, 0, {"8000", "8000", "500"}, {"100", "500", ""}));
}

// The same as the searches are written (every layer computed afresh), for comparison.
void BM_NonLimitCylinders8000Literal(benchmark::State& state)
{
    MaxLoadingRequest q = Request(0, 0, 0, {"8000", "8000", "500"}, {"100", "500", ""});
    q.literal = true;
    Run(state, q);
}

// 30000 x 30000 x 1 with 1 x 1 x 100000 boxes: the large layers all have 0
// layers, so nothing fits and nothing is searched.
void BM_BoxesZeroLayerCases(benchmark::State& state)
{
    Run(state, Request(1, 0, 0, {"30000", "30000", "1"}, {"1", "1", "100000"}));
}

// 10000 x 10000 x 1 with 10000 x 1 x 1 boxes: about 10^12 block combinations as written.
void BM_BoxesElongatedLayer(benchmark::State& state)
{
    Run(state, Request(1, 0, 0, {"10000", "10000", "1"}, {"10000", "1", "1"}));
}

// 88600 x 88600 x 100 with cylinders D 100 x 10000: some 10^11 evaluations as
// written; refused by the step count before the search.
void BM_CylindersPastTheStepLimit(benchmark::State& state)
{
    Run(state, Request(0, 0, 0, {"88600", "88600", "100"}, {"100", "10000", ""}));
}

// Inner loop: the layer search of the elongated case alone.
void BM_LayerSearchElongated(benchmark::State& state)
{
    for (auto _ : state) {
        LayerPattern p;
        SearchBudget budget;
        benchmark::DoNotOptimize(BestLayerPattern(10000, 10000, 10000, 1, p, budget));
    }
}

// The minimum-surface design and the loading count of its applied minimum
// row, as Calculating runs them (the grid's cell texts are in the window
// bench). Goal: under 1 s each.
void RunDesign(benchmark::State& state, const MinSurfaceInput& in, int orientation)
{
    MinSurfaceDesign d;
    MaxLoadingResult r;
    for (auto _ : state) {
        d = DesignMinSurface(in);
        const AreaRow& row = d.rows[std::size_t(d.MinAreaRow - 1)];
        const AppliedContainer c =
            ApplyAreaRowSize(in, std::to_string(row.layers), row.arrangement, row.width, row.length, row.height);
        MaxLoadingRequest q = Request(in.kind == 1 ? 0 : 1, orientation, 1,
                                      {FormatFixed(c.width, 1), FormatFixed(c.length, 1), FormatFixed(c.height, 1)},
                                      {FormatFixed(in.W, 0), FormatFixed(in.kind == 1 ? in.H : in.L, 0),
                                       in.kind == 1 ? std::string() : FormatFixed(in.H, 0)});
        q.capRowText = row.arrangement;
        r = CalculateMaxLoading(q);
        benchmark::DoNotOptimize(r.LoadedUnitCount);
    }
    state.counters["rows"] = static_cast<double>(d.rows.size());
    state.counters["minRow"] = d.MinAreaRow;
    state.counters["units"] = r.LoadedUnitCount;
}

void BM_DesignThousandCylinders(benchmark::State& state)
{
    MinSurfaceInput in;
    in.kind = 1;
    in.N = 1000;
    in.W = in.L = 100;
    in.H = 200;
    RunDesign(state, in, 3);
}

void BM_DesignThreeThousandBoxes(benchmark::State& state)
{
    MinSurfaceInput in;
    in.kind = 0;
    in.N = 3000;
    in.W = 300;
    in.L = 200;
    in.H = 150;
    RunDesign(state, in, 1);
}

} // namespace

BENCHMARK(BM_DesignThousandCylinders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignThreeThousandBoxes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mode1StandingCylinders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mode1StandingBoxes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NonLimitCylinders8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NonLimitCylinders8000Literal)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BoxesZeroLayerCases)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxesElongatedLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CylindersPastTheStepLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerSearchElongated)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
