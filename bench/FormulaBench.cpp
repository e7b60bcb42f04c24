// Calculated columns: 15 columns over 8000 rows of input, by the literal text
// reduction, by the replayed column program, and by an outside expression
// parser (muparser) on the same formulas and rows.
//
//   Literal          RecalculateColumnRows, text reduction per row
//   Replayed         RecalculateColumnRows, column program per row
//   LiteralValues    the text reduction on the rows' values only (the fields
//                    as single values, so no cell is read or written)
//   ReplayValues     the column programs on the rows' values only
//   Muparser         muparser on the rows' values only
//   MuparserTable    muparser with the same table work as a replayed row
//                    (reading the input cell, formatting and writing the
//                    result and the row stamp)
//
// The ratios are printed at the end.

#include <benchmark/benchmark.h>
#include <muParser.h>

#include "BenchRatios.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "formula/ColumnProgram.h"
#include "formula/Evaluator.h"
#include "formula/ExpressionInternal.h"
#include "formula/NumberText.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

// Data rows run from kFirstRow to kFirstRow + kRows - 1. The vectors of row values below count
// from 0 instead, so index r there stands for table row kFirstRow + r.
constexpr int kRows = 8000;
constexpr int kFirstRow = GridModel::FirstDataRow;

// One formula in two spellings that must mean the same, or the ratios would compare different
// work. Entry f - 1 belongs to field f, and a formula may name only fields before its own, because
// the columns are computed in ascending order.
struct ColumnFormula {
    const char* ours;
    const char* muparser;
};

// Fields B..P; A is the input column.
const ColumnFormula kFormulas[15] = {
    {"A*2", "A*2"},
    {"sin(B)+A<2>", "sin(B)+A^2"},
    {"log(A)+ln(B)*3/C", "log10(A)+ln(B)*3/C"},
    {"(A+B)<1/2>-fabs(C)", "(A+B)^(1/2)-abs(C)"},
    {"A*B+C*D", "A*B+C*D"},
    {"cos(A)*E-F/2", "cos(A)*E-F/2"},
    {"(A-50)<3>+tan(B/100)", "(A-50)^3+tan(B/100)"},
    {"fmod(A,7)+G", "fmod(A,7)+G"},
    {"atan(H)*2+I<2>", "atan(H)*2+I^2"},
    {"A<0.5>+B<1/3>", "A^0.5+B^(1/3)"},
    {"e<A/50>-1", "exp(A/50)-1"},
    {"(A+B+C+D)/4", "(A+B+C+D)/4"},
    {"tanh(A/10)+cosh(A/100)", "tanh(A/10)+cosh(A/100)"},
    {"log(A<2>)+J", "log10(A^2)+J"},
    {"fabs(N-O)*3%", "abs(N-O)*3*0.01"},
};

// Cells computed in one pass: 15 calculated columns times 8000 rows, 120000.
constexpr double kCells = 15.0 * kRows;

// std::fmod is overloaded, so its bare name would not tell DefineFun which function to take. This
// wrapper has one signature.
double Fmod(double a, double b) { return std::fmod(a, b); }

// ctx holds the address of the grid member beside it, so a Workspace must stay where it was built.
struct Workspace {
    GridModel grid{kRows};
    EvaluationContext ctx;

    Workspace()
    {
        ctx.Grid = &grid;
        // The fixed seed gives the same inputs on each run. Inputs from 2 upwards keep the
        // logarithms defined and the divisor C away from zero: at A = 2, C is sin(B) + 4, at least
        // 3.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> dist(2.0, 100.0);
        ctx.ColumnKinds[0] = 1;
        ctx.DataKinds[0] = 0;
        for (int r = kFirstRow; r < kFirstRow + kRows; ++r)
            grid.setCell(0, r, FormatFixed(dist(rng), 3));
        for (int f = 1; f < 16; ++f)
            ctx.FormulaTexts[f] = kFormulas[f - 1].ours;
    }

    // Computes B to P in order over all rows, so that C, for example, finds the B of this same
    // pass. Both evaluation methods go through this one path and differ only in opt.literal.
    void recalculate(bool literal)
    {
        ColumnRunOptions opt;
        opt.literal = literal;
        // The callback returns a reference, so the text must outlive the call, hence the static. A
        // constant stamp also keeps the clock out of the measurement.
        opt.stampText = []() -> const std::string& {
            static const std::string stamp = "2024/01/15-120000";
            return stamp;
        };
        *ctx.ForceExponent = 0;
        DecimalCommaCount = 0;
        for (int f = 1; f < 16; ++f)
            RecalculateColumnRows(ctx, f, 0, -1, opt);
    }
};

// Built on the first call, which the benchmarks make before their timed loops. The table is
// shared, so each benchmark starts from the cells the previous one left.
Workspace& Shared()
{
    static Workspace w;
    return w;
}

void BM_Literal(benchmark::State& state)
{
    Workspace& w = Shared();
    for (auto _ : state)
        w.recalculate(true);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCells));
}

void BM_Replayed(benchmark::State& state)
{
    Workspace& w = Shared();
    for (auto _ : state)
        w.recalculate(false);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCells));
}

// The rows' values, column by column, as the table holds them after a run.
std::vector<std::array<double, 16>> RowValues(Workspace& w)
{
    // The calculated columns must hold numbers before they are copied out. Callers do this ahead
    // of their timed loops, so the pass is not measured.
    w.recalculate(false);
    std::vector<std::array<double, 16>> rows(kRows);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 16; ++c)
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = w.grid.value(c, kFirstRow + r);
    return rows;
}

void BM_ReplayValues(benchmark::State& state)
{
    Workspace& w = Shared();
    std::vector<std::array<double, 16>> rows = RowValues(w);
    // Sized 16 so that the index is the field number; element 0, the input column, stays unbuilt.
    // Building happens before the loop, so only the computing is timed.
    std::vector<ColumnProgram> programs(16);
    for (int f = 1; f < 16; ++f)
        programs[static_cast<std::size_t>(f)].build(w.ctx, f);
    for (auto _ : state) {
        for (int f = 1; f < 16; ++f) {
            const ColumnProgram& p = programs[static_cast<std::size_t>(f)];
            for (auto& row : rows) {
                double v = 0.0;
                // The program reads its operands straight from the row, where the earlier fields
                // already hold this pass's results.
                p.compute(w.ctx, row.data(), v);
                row[static_cast<std::size_t>(f)] = v;
            }
        }
        // Makes the compiler treat the stored results as observed, so it cannot drop the writes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCells));
}

void BM_LiteralValues(benchmark::State& state)
{
    Workspace& w = Shared();
    std::vector<std::array<double, 16>> rows = RowValues(w);
    // A separate context whose fields are single values: the row evaluation
    // then takes FieldValues as they are.
    EvaluationContext ctx;
    for (int f = 1; f < 16; ++f)
        ctx.FormulaTexts[f] = kFormulas[f - 1].ours;
    for (auto _ : state) {
        for (int f = 1; f < 16; ++f) {
            for (auto& row : rows) {
                // Copies only the fields before f: for D (f = 3) these are A, B and C. The copying
                // is part of the measured time.
                for (int k = 0; k < f; ++k)
                    ctx.FieldValues[k] = row[static_cast<std::size_t>(k)];
                double v = 0.0;
                // The row number is the same for each row because the operands come from
                // FieldValues, not from table cells.
                EvaluateRowText(ctx, f, kFirstRow, v);
                row[static_cast<std::size_t>(f)] = v;
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCells));
}

// Each parser keeps pointers into vars, so moving this object after construction would leave them
// pointing at the old array. The parser of field f is parsers[f - 1].
struct MuparserColumns {
    std::array<double, 16> vars{};
    std::vector<std::unique_ptr<mu::Parser>> parsers;

    MuparserColumns()
    {
        for (int f = 1; f < 16; ++f) {
            auto p = std::make_unique<mu::Parser>();
            // Binds the letters A to P to vars[0] to vars[15]. Eval reads through these pointers,
            // so a new row needs only new values in vars, not a new SetExpr.
            for (int k = 0; k < 16; ++k)
                p->DefineVar(std::string(1, static_cast<char>('A' + k)), &vars[static_cast<std::size_t>(k)]);
            p->DefineFun("fmod", Fmod);
            p->SetExpr(kFormulas[f - 1].muparser);
            p->Eval(); // compiles to its byte code
            parsers.push_back(std::move(p));
        }
    }
};

void BM_Muparser(benchmark::State& state)
{
    Workspace& w = Shared();
    std::vector<std::array<double, 16>> rows = RowValues(w);
    MuparserColumns mp;
    for (auto _ : state) {
        for (int f = 1; f < 16; ++f) {
            mu::Parser& p = *mp.parsers[static_cast<std::size_t>(f - 1)];
            for (auto& row : rows) {
                for (int k = 0; k < f; ++k)
                    mp.vars[static_cast<std::size_t>(k)] = row[static_cast<std::size_t>(k)];
                row[static_cast<std::size_t>(f)] = p.Eval();
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCells));
}

// muparser with what a table row costs around the evaluation.
void BM_MuparserTable(benchmark::State& state)
{
    Workspace& w = Shared();
    // Fills the result cells first, so the first timed pass overwrites filled cells just as later
    // passes do.
    w.recalculate(false);
    MuparserColumns mp;
    GridModel& g = w.grid;
    const NumberDisplay display = w.ctx.Display();
    // The fields each formula reads, found by letter. This works because function names are in
    // lower case: "log(A)+ln(B)*3/C" gives 0, 1 and 2.
    std::array<std::vector<int>, 16> uses;
    for (int f = 1; f < 16; ++f)
        for (int k = 0; k < f; ++k)
            if (std::string(kFormulas[f - 1].ours).find(static_cast<char>('A' + k)) != std::string::npos)
                uses[static_cast<std::size_t>(f)].push_back(k);
    for (auto _ : state) {
        // Lives for one pass, so its construction and destruction are both inside the measured
        // time.
        GridModel::ColumnBatch batch(g);
        for (int f = 1; f < 16; ++f) {
            mu::Parser& p = *mp.parsers[static_cast<std::size_t>(f - 1)];
            for (int r = kFirstRow; r < kFirstRow + kRows; ++r) {
                bool ok = true;
                for (int k : uses[static_cast<std::size_t>(f)]) {
                    const std::string& text = g.cell(k, r);
                    // An empty operand blanks the result, and that blank cell in turn blanks the
                    // later fields that read it.
                    if (text.empty()) {
                        ok = false;
                        break;
                    }
                    double v = g.value(k, r);
                    // Only the input column is parsed from its text. Calculated operands use the
                    // stored number, which keeps the digits that formatting may drop.
                    if (k == 0) {
                        if (ParseCellText(text, 1, 0, v) != 0) {
                            ok = false;
                            break;
                        }
                        g.setValue(k, r, v);
                    }
                    mp.vars[static_cast<std::size_t>(k)] = v;
                }
                const double v = ok ? p.Eval() : 0.0;
                g.setValue(f, r, v);
                g.setCell(f, r, ok ? FormatNumber(v, display) : std::string());
                static const std::string stamp = "2024/01/15-120000";
                static const std::string none;
                const std::string& st = ok ? stamp : none;
                // All fifteen fields share one stamp cell per row, so the last field computed
                // decides its text. Comparing first avoids rewriting an unchanged stamp.
                if (g.cell(GridModel::StampColumn, r) != st)
                    g.setCell(GridModel::StampColumn, r, st);
            }
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCells));
}

// The function names are also the keys main looks up, so renaming a benchmark means changing the
// strings there too.
BENCHMARK(BM_Literal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Replayed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Muparser)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuparserTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::map<std::string, double> t;
    // Real time per pass becomes time per cell: a pass of 12 ms is 12,000,000 ns / 120000 = 100
    // ns.
    for (const auto& [name, ns] : reporter.nsPerRun)
        t[name] = ns / kCells;
    // A filtered-out or failed benchmark has no entry, and t[...] would insert a zero for it. Each
    // ratio is therefore printed only when both of its times exist.
    auto has = [&](const char* n) { return t.count(n) != 0; };
    std::printf("\nTime per cell (ns):");
    for (const auto& [name, ns] : t)
        std::printf("  %s %.1f", name.c_str(), ns);
    std::printf("\n");
    if (has("BM_Literal") && has("BM_Replayed"))
        std::printf("literal / replayed, with the table: %7.1f  (goal: at least 50)\n",
                    t["BM_Literal"] / t["BM_Replayed"]);
    if (has("BM_LiteralValues") && has("BM_ReplayValues"))
        std::printf("literal / replayed, values only:   %8.1f  (goal: at least 50)\n",
                    t["BM_LiteralValues"] / t["BM_ReplayValues"]);
    // Here a smaller figure is better, unlike the two ratios above, where the replayed time is the
    // divisor.
    if (has("BM_Replayed") && has("BM_MuparserTable"))
        std::printf("replayed / muparser with the table: %7.2f  (goal: at most 3)\n",
                    t["BM_Replayed"] / t["BM_MuparserTable"]);
    if (has("BM_ReplayValues") && has("BM_Muparser"))
        std::printf("replay values / muparser values:   %8.2f  (goal: at most 3)\n",
                    t["BM_ReplayValues"] / t["BM_Muparser"]);
    return 0;
}
