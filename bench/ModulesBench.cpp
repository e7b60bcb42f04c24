// The equation modules and the digital integration: the integration walk of
// x<2> over 0..3, the F(x)=0 scan of sin(x) (it ends early) and of x-1000.5
// (it walks all of -10020..10020), each with the module expression reduced
// literally per point and replayed from its recording. Each line gives the
// time of one run and, as counters, the evaluations per run and the time of
// one evaluation (compare it with bench_formula's replayed cell).

#include <benchmark/benchmark.h>

#include <string>

#include "formula/ColumnProgram.h"
#include "formula/Evaluator.h"
#include "formula/Expression.h"
#include "modules/GeneralEquation.h"

using namespace numexa;

namespace {

struct ModuleContext {
    EvaluationContext ctx;
    ModuleProgram program;
    explicit ModuleContext(const char* equation)
    {
        *ctx.CalcMode = 10;
        ctx.ShowMessageCode = [](unsigned) {};
        std::string source;
        CheckEquationText(equation, source);
        *ctx.EquationSource = source;
        ctx.TempCount = 0;
        PrepareExpression(ctx, -2);
        *ctx.PreparedTempCount = ctx.TempCount;
        *ctx.PreparedEquation = ctx.WorkText;
        program.build(ctx);
    }
    ModuleFunction function(bool replayed, long& evaluations)
    {
        if (replayed)
            return [this, &evaluations](double x, double& v, int& code) {
                ++evaluations;
                return program.compute(ctx, x, v, code);
            };
        return [this, &evaluations](double x, double& v, int& code) {
            ++evaluations;
            ctx.FieldValues[0] = x;
            const FieldEvaluation r = EvaluateField(ctx, -2);
            v = *ctx.EquationValue;
            code = 0;
            return r.ok;
        };
    }
};

// Evaluations per run and the time of one evaluation.
void Report(benchmark::State& state, long evaluations)
{
    const double perRun = static_cast<double>(evaluations) / static_cast<double>(state.iterations());
    state.counters["evals"] = perRun;
    state.counters["per_eval"] = benchmark::Counter(perRun, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

void Integrate(benchmark::State& state, bool replayed)
{
    ModuleContext m("x<2>");
    long evaluations = 0;
    const ModuleFunction f = m.function(replayed, evaluations);
    for (auto _ : state) {
        const IntegrationResult r = IntegrateWalk(f, 0, 3, nullptr);
        benchmark::DoNotOptimize(r.integral);
    }
    Report(state, evaluations);
}

void Solve(benchmark::State& state, const char* equation, bool replayed)
{
    ModuleContext m(equation);
    long evaluations = 0;
    const ModuleFunction f = m.function(replayed, evaluations);
    for (auto _ : state) {
        const GeneralEquationResult r = SolveGeneralEquationScan(f, nullptr);
        benchmark::DoNotOptimize(r.roots.data());
    }
    Report(state, evaluations);
}

} // namespace

BENCHMARK_CAPTURE(Integrate, literal, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Integrate, replayed, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solve, sin_literal, "sin(x)", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solve, sin_replayed, "sin(x)", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solve, line_literal, "x-1000.5", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solve, line_replayed, "x-1000.5", true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
