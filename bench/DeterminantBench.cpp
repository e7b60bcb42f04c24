// The determinant of the matrix input: the minors kept by column set (what
// the matrix input uses) for n = 8, 10 and 12, against the literal cofactor
// expansion (n!/2 two-by-two determinants) and an LU decomposition of the
// same matrix. Each run reports whether the kept minors give the
// expansion's double bit for bit, and the difference to LU; the counting
// variant that moves the progress bar is measured too, with the matrix
// input's reporting interval.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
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

struct Reference {
    double value;
    double seconds;
};

// The literal expansion of MatrixOf(n), worked out once per order (seconds at n = 12).
const Reference& ExpansionOf(int n)
{
    static std::map<int, Reference> done;
    auto it = done.find(n);
    if (it == done.end()) {
        const std::vector<double> m = MatrixOf(n);
        const auto start = std::chrono::steady_clock::now();
        const double value = numexa::DeterminantByExpansion(n, m.data());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        it = done.emplace(n, Reference{value, took.count()}).first;
    }
    return it->second;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ReportValues(benchmark::State& state, int n, double value)
{
    const std::vector<double> m = MatrixOf(n);
    const double lu = numexa::DeterminantLU(n, m.data());
    const Reference& expansion = ExpansionOf(n);
    state.counters["value"] = value;
    state.counters["identical_to_expansion"] = SameBits(value, expansion.value) ? 1 : 0;
    state.counters["expansion_ms"] = expansion.seconds * 1e3;
    state.counters["relative_difference_lu"] = lu != 0.0 ? std::fabs(value - lu) / std::fabs(lu) : 0.0;
}

void BM_KeptMinors(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> m = MatrixOf(n);
    double value = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        value = numexa::Determinant(n, m.data());
        benchmark::DoNotOptimize(value);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    ReportValues(state, n, value);
    const double perRun = took.count() / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["kept_ms"] = perRun * 1e3;
    state.counters["expansion_over_kept"] = ExpansionOf(n).seconds / perRun;
}

void BM_KeptMinorsCounting(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> m = MatrixOf(n);
    double value = 0;
    long long ticks = 0;
    for (auto _ : state) {
        numexa::DeterminantCounter counter;
        counter.steps = 1;
        counter.reported = 2;
        counter.interval = state.range(1);
        counter.tick = [&ticks](long long) { ++ticks; };
        value = numexa::Determinant(n, m.data(), counter);
        benchmark::DoNotOptimize(value);
    }
    state.counters["ticks_per_run"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    ReportValues(state, n, value);
}

void BM_Expansion(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> m = MatrixOf(n);
    double value = 0;
    for (auto _ : state) {
        value = numexa::DeterminantByExpansion(n, m.data());
        benchmark::DoNotOptimize(value);
    }
    ReportValues(state, n, value);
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
    state.counters["value"] = value;
}

} // namespace

BENCHMARK(BM_KeptMinors)->Arg(8)->Arg(10)->Arg(12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeptMinorsCounting)->Args({12, 100000})->Args({12, 1000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Expansion)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expansion)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LU)->Arg(8)->Arg(10)->Arg(12)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
