// What the user waits for on the data table, through the real main window
// offscreen (cell texts, stamps, widths, statistics and drawing included),
// beside the inner figures it is judged against, all from one run:
//
//   TypeOneCell       one typed key in a cell of input column A in view, with
//                     fifteen calculated columns over 8000 rows and the
//                     statistics of every column
//   WholeTable        RecalculateFields over every row of the fifteen columns
//                     (the programs' rows on the row pool's threads)
//   Replayed/Literal  the same fifteen columns in the core, by the column
//                     program (its rows on the row pool's threads, as the
//                     window runs them) and by the text reduction per row
//                     (one thread), cell texts, stamps and widths included
//   MuparserValues    an outside expression parser on the rows' values only
//   OpenFullSheet     reading a stored sheet of 16 input columns by 8000 rows
//                     into the window (texts, values, widths, statistics)
//   ReadSheetRecords  reading the same sheet's records from its month file
//   ListMonth         listing a month of 100 sheets of 1000 rows (54 MB,
//                     349 KB of headers), with the bytes it reads
//   ReplayedOneThread Replayed with every row on the calling thread
//
// The ratios are printed at the end.

#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "BenchRatios.h"
#include "BenchTableForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <cstdlib>
#include <filesystem>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifdef NUMEXA_BENCH_MUPARSER
#include <muParser.h>
#endif

#include "app/Application.h"
#include "app/MainForm.h"
#include "formula/ColumnProgram.h"
#include "formula/Evaluator.h"
#include "formula/NumberText.h"
#include "sheets/MonthFile.h"
#include "sheets/SheetId.h"
#include "sheets/SheetList.h"
#include "sheets/SheetPaths.h"
#include "sheets/SheetStore.h"
#include "sheets/WorkingSheet.h"
#include "table/ColumnClassify.h"
#include "table/GridModel.h"

namespace {

constexpr int kRows = 8000;
double bytesOverHeaders = 0;

using benchtable::CellText;
using benchtable::Form;
using benchtable::kFormulas;

// A key typed in a cell of column A the grid shows (rows 2 to 13 in turn):
// key down, the editor's new text in the cell, key up with everything it
// sets off, and the drawing of what changed.
void BM_TypeOneCell(benchmark::State& state)
{
    TMainForm& form = Form();
    numexa::GridModel& grid = form.Grid();
    int n = 0;
    for (auto _ : state) {
        const int row = 2 + n % 12;
        ++n;
        state.PauseTiming();
        form.SetGridCurrentCell(0, row, true);
        QApplication::processEvents();
        state.ResumeTiming();
        form.TableGridKeyDown(Qt::Key_5, {});
        grid.setCell(0, row, grid.cell(0, row) + "5");
        form.TableGridKeyUp(Qt::Key_5, {});
        QApplication::processEvents();
        state.PauseTiming();
        grid.setCell(0, row, CellText(row));
        double v = 0;
        form.ParseCellValue(0, row, v);
        form.RecalculateFields(0, 15, row);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypeOneCell)->Unit(benchmark::kMicrosecond);

void BM_WholeTable(benchmark::State& state)
{
    TMainForm& form = Form();
    for (auto _ : state) {
        form.RecalculateFields(1, 15, -1);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_WholeTable)->Unit(benchmark::kMillisecond);

// The fifteen columns in the core, with what a table row costs around them.
struct Workspace {
    numexa::GridModel grid{kRows};
    numexa::EvaluationContext ctx;
    std::array<int, 256> advance{};

    Workspace()
    {
        ctx.Grid = &grid;
        ctx.ColumnKinds[0] = 1;
        ctx.DataKinds[0] = 0;
        for (int r = 2; r < 2 + kRows; ++r)
            grid.setCell(0, r, CellText(r));
        for (int f = 1; f < 16; ++f)
            ctx.FormulaTexts[f] = kFormulas[f - 1].ours;
        for (int c = 0; c < 256; ++c)
            advance[static_cast<std::size_t>(c)] = 5 + c % 3; // a fixed width table, as the window's
    }

    void recalculate(bool literal, int threads = 0)
    {
        numexa::ColumnRunOptions opt;
        opt.literal = literal;
        opt.threads = threads;
        opt.charWidths = advance.data();
        std::string stamp;
        opt.stampText = [&stamp]() -> const std::string& {
            if (stamp.empty())
                stamp = numexa::CurrentDateTimeText();
            return stamp;
        };
        *ctx.ForceExponent = 0;
        for (int f = 1; f < 16; ++f)
            numexa::RecalculateColumnRows(ctx, f, 0, -1, opt);
    }
};

Workspace& Shared()
{
    static Workspace w;
    return w;
}

void BM_Replayed(benchmark::State& state)
{
    Workspace& w = Shared();
    for (auto _ : state)
        w.recalculate(false);
}
BENCHMARK(BM_Replayed)->Unit(benchmark::kMillisecond);

void BM_Literal(benchmark::State& state)
{
    Workspace& w = Shared();
    for (auto _ : state)
        w.recalculate(true);
}
BENCHMARK(BM_Literal)->Unit(benchmark::kMillisecond);

#ifdef NUMEXA_BENCH_MUPARSER
double Fmod(double a, double b) { return std::fmod(a, b); }

void BM_MuparserValues(benchmark::State& state)
{
    Workspace& w = Shared();
    w.recalculate(false);
    std::vector<std::array<double, 16>> rows(kRows);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 16; ++c)
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = w.grid.value(c, 2 + r);
    std::array<double, 16> vars{};
    std::vector<std::unique_ptr<mu::Parser>> parsers;
    for (int f = 1; f < 16; ++f) {
        auto p = std::make_unique<mu::Parser>();
        for (int k = 0; k < 16; ++k)
            p->DefineVar(std::string(1, static_cast<char>('A' + k)), &vars[static_cast<std::size_t>(k)]);
        p->DefineFun("fmod", Fmod);
        p->SetExpr(kFormulas[f - 1].muparser);
        p->Eval();
        parsers.push_back(std::move(p));
    }
    for (auto _ : state) {
        for (int f = 1; f < 16; ++f) {
            mu::Parser& p = *parsers[static_cast<std::size_t>(f - 1)];
            for (auto& row : rows) {
                for (int k = 0; k < f; ++k)
                    vars[static_cast<std::size_t>(k)] = row[static_cast<std::size_t>(k)];
                row[static_cast<std::size_t>(f)] = p.Eval();
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MuparserValues)->Unit(benchmark::kMillisecond);
#endif

// A full sheet (16 input columns of 8000 numbers) stored from the window once.
const std::string& FullSheetId()
{
    static const std::string id = [] {
        TMainForm& form = Form();
        form.ClearWorkSheet();
        form.LastFieldIndex = 15;
        numexa::GridModel& grid = form.Grid();
        for (int c = 0; c < 16; ++c) {
            CalcSheetHeader.ColumnKinds[c] = 1;
            CalcSheetHeader.DataKinds[c] = 0;
            form.FormulaTexts[c] = "Column-" + std::string(1, static_cast<char>('A' + c)) + "-Control";
            for (int row = 2; row < 2 + kRows; ++row) {
                grid.setCell(c, row, std::to_string((row * (c + 3)) % 9973) + "." + std::to_string(row % 100));
                double v = 0;
                form.ParseCellValue(c, row, v);
            }
        }
        const std::string sheet = form.NewSheetID();
        form.FileIDEdit->setText(QString::fromLatin1(sheet.c_str()));
        if (form.SaveCalcSheet() != 1)
            std::fprintf(stderr, "the full sheet was not stored\n");
        return sheet;
    }();
    return id;
}

void BM_OpenFullSheet(benchmark::State& state)
{
    TMainForm& form = Form();
    const std::string id = FullSheetId();
    for (auto _ : state) {
        form.ReadCalcSheet(id);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenFullSheet)->Unit(benchmark::kMillisecond);

void BM_ReadSheetRecords(benchmark::State& state)
{
    const std::string id = FullSheetId();
    std::size_t rows = 0;
    for (auto _ : state) {
        const numexa::StoredCalcSheet sheet = numexa::ReadCalcSheetRecords(id);
        rows = sheet.rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ReadSheetRecords)->Unit(benchmark::kMillisecond);

// March 2024 of calculation sheets: 100 sheets of 1000 rows, written as one file.
std::size_t MonthOfSheets()
{
    static const std::size_t headerBytes = [] {
        const numexa::SheetKindInfo& kind = numexa::KindInfo(numexa::SheetKind::Calc);
        std::vector<std::vector<std::uint8_t>> headers, rows;
        for (int s = 0; s < 100; ++s) {
            char id[24];
            std::snprintf(id, sizeof id, "CL2024/03/%02d-%06d", 1 + s % 28, 100000 + s);
            numexa::TCalcSheetHeaderRec h = numexa::TCalcSheetHeaderRec::Cleared();
            h.SheetID.setText(id);
            h.Entry.setText("entry " + std::to_string(s));
            h.Operator.setText("operator");
            h.TableRowCount = 1000;
            headers.push_back(std::vector<std::uint8_t>(numexa::TCalcSheetHeaderRec::Size));
            h.encode(numexa::ByteSpan(headers.back()));
            for (int r = 0; r < 1000; ++r) {
                numexa::TCalcSheetRowRec row;
                row.RowID.setText(numexa::RowSheetID(id));
                row.RowNumber = static_cast<std::uint8_t>(r % 250);
                std::array<std::string, 16> cells{std::to_string(r) + ".5", std::to_string(r * 2)};
                row.PackedCellTexts.pack(cells);
                rows.push_back(row.image());
            }
        }
        std::vector<numexa::ConstByteSpan> hs, rs;
        for (const auto& h : headers)
            hs.emplace_back(h);
        for (const auto& r : rows)
            rs.emplace_back(r);
        const std::string path = numexa::SheetFilePath(numexa::SheetKind::Calc, "2024", "03");
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        numexa::WriteWholeFile(path, numexa::BuildMonthFile(hs, rs));
        return 8 + 100 * kind.headerLength;
    }();
    return headerBytes;
}

void BM_ListMonth(benchmark::State& state)
{
    const std::size_t headerBytes = MonthOfSheets();
    numexa::SheetListRequest req;
    req.member = numexa::SheetListMember::CalcSheets;
    req.yearText = "2024";
    req.firstMonth = 3;
    req.lastMonth = 3;
    std::size_t listed = 0;
    for (auto _ : state) {
        const numexa::SheetListResult r = numexa::ListSheets(req);
        listed = r.rows.size();
        benchmark::DoNotOptimize(listed);
    }
    const numexa::MonthFileHeaders f = numexa::ReadMonthFileHeaders(
        numexa::SheetFilePath(numexa::SheetKind::Calc, "2024", "03"), numexa::KindInfo(numexa::SheetKind::Calc));
    state.counters["sheets"] = static_cast<double>(listed);
    state.counters["header_bytes"] = static_cast<double>(headerBytes);
    state.counters["bytes_read"] = static_cast<double>(f.bytesRead);
    state.counters["read_over_headers"] = static_cast<double>(f.bytesRead) / static_cast<double>(headerBytes);
    std::error_code ec;
    bytesOverHeaders = static_cast<double>(f.bytesRead) / static_cast<double>(headerBytes);
}
BENCHMARK(BM_ListMonth)->Unit(benchmark::kMillisecond);

// BM_Replayed with the rows on the calling thread only.
void BM_ReplayedOneThread(benchmark::State& state)
{
    Workspace& w = Shared();
    for (auto _ : state)
        w.recalculate(false, 1);
}
BENCHMARK(BM_ReplayedOneThread)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The sheets go into a home folder of the run's own.
    char home[] = "/tmp/numexa-bench-XXXXXX";
    if (mkdtemp(home))
        setenv("HOME", home, 1);
    NumexaApplication app(argc, argv);
    numexa::CreateSheetDataRoot();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);

    // The figures by wall-clock time (what the user waits for), then by the
    // CPU time of the run (steadier on a busy machine).
    for (int pass = 0; pass < 2; ++pass) {
        auto& t = pass == 0 ? reporter.nsPerRun : reporter.cpuNsPerRun;
        std::printf(pass == 0 ? "\nBy wall-clock time:\n" : "\nBy CPU time:\n");
        auto has = [&](const char* n) { return t.count(n) != 0; };
        if (has("BM_TypeOneCell")) {
            std::printf("one typed cell:                      %9.1f us  (goal: under 1000)\n", t["BM_TypeOneCell"] / 1e3);
            if (has("BM_WholeTable"))
                std::printf("one typed cell in whole-table rows:  %9.1f     (goal: at most 100)\n",
                            t["BM_TypeOneCell"] / (t["BM_WholeTable"] / kRows));
        }
        if (has("BM_WholeTable") && has("BM_MuparserValues"))
            std::printf("whole table / muparser values:       %9.2f     (goal: at most 3)\n",
                        t["BM_WholeTable"] / t["BM_MuparserValues"]);
        if (has("BM_Replayed") && has("BM_MuparserValues"))
            std::printf("replayed in the core / muparser:     %9.2f\n", t["BM_Replayed"] / t["BM_MuparserValues"]);
        if (has("BM_OpenFullSheet") && has("BM_ReadSheetRecords"))
            std::printf("opening a full sheet / its records:  %9.2f     (goal: at most 3; %.1f ms against %.1f ms)\n",
                        t["BM_OpenFullSheet"] / t["BM_ReadSheetRecords"], t["BM_OpenFullSheet"] / 1e6,
                        t["BM_ReadSheetRecords"] / 1e6);
        if (has("BM_ListMonth"))
            std::printf("listing 100 sheets of 1000 rows:     %9.2f ms  (goal: under 5), bytes read / header bytes %.2f "
                        "(goal: at most 2)\n",
                        t["BM_ListMonth"] / 1e6, bytesOverHeaders);
        if (has("BM_Literal") && has("BM_Replayed"))
            std::printf("literal / replayed, texts included:  %9.1f     (goal: at least 50)\n",
                        t["BM_Literal"] / t["BM_Replayed"]);
        if (has("BM_Literal") && has("BM_ReplayedOneThread"))
            std::printf("literal / replayed on one thread:    %9.1f\n", t["BM_Literal"] / t["BM_ReplayedOneThread"]);
    }
    return 0;
}
