// The determinant of the matrix input: the cofactor expansion (one minor
// buffer per level, n!/2 two-by-two determinants) for n = 8, 10 and 12,
// beside an LU decomposition of the same matrix as the reference. Each run
// reports both values and their difference; the counting variant that moves
// the progress bar is measured too.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "fitting/Determinant.h"

namespace {

// Cells as the matrix input's F7 makes them: multiples of 0.003 from 0 to 2.997.
std::vector<double> MatrixOf(int n)
{
    std::mt19937 gen(static_cast<unsigned>(1000 + n));
    std::uniform_int_distribution<int> cell(0, 999);
    std::vector<double> m(static_cast<std::size_t>(n * n));
    for (double& v : m)
        v = cell(gen) * 0.003;
    return m;
}

void ReportValues(benchmark::State& state, double expansion, double lu)
{
    state.counters["expansion"] = expansion;
    state.counters["lu"] = lu;
    state.counters["difference"] = expansion - lu;
    state.counters["relative_difference"] = lu != 0.0 ? std::fabs(expansion - lu) / std::fabs(lu) : 0.0;
}

void BM_Expansion(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> m = MatrixOf(n);
    double value = 0;
    for (auto _ : state) {
        value = numexa::Determinant(n, m.data());
        benchmark::DoNotOptimize(value);
    }
    ReportValues(state, value, numexa::DeterminantLU(n, m.data()));
}

void BM_ExpansionCounting(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> m = MatrixOf(n);
    double value = 0;
    long long ticks = 0;
    for (auto _ : state) {
        numexa::DeterminantCounter counter;
        counter.steps = 1;
        counter.reported = 2;
        counter.tick = [&ticks](long long) { ++ticks; };
        value = numexa::Determinant(n, m.data(), counter);
        benchmark::DoNotOptimize(value);
    }
    state.counters["ticks_per_run"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    ReportValues(state, value, numexa::DeterminantLU(n, m.data()));
}

void BM_LU(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> m = MatrixOf(n);
    double value = 0;
    for (auto _ : state) {
        value = numexa::DeterminantLU(n, m.data());
        benchmark::DoNotOptimize(value);
    }
    ReportValues(state, numexa::Determinant(n, m.data()), value);
}

} // namespace

BENCHMARK(BM_Expansion)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expansion)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExpansionCounting)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpansionCounting)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LU)->Arg(8)->Arg(10)->Arg(12)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
