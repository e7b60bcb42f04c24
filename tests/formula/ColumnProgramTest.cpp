// The replayed column program against the literal text reduction: the same
// cells, values (bit for bit), field values, counters and flags, on many
// generated formulas and tables.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "formula/ColumnProgram.h"
#include "formula/Evaluator.h"
#include "formula/NumberText.h"
#include "formula/EngineTestWorld.h"

using namespace numexa;
using numexa::test::EngineWorld;

namespace {

constexpr int kRows = 40; // data rows in use, grid rows 2..41

class FormulaGenerator {
public:
    FormulaGenerator(std::mt19937& rng, int field) : rng_(rng), field_(field) {}

    std::string formula()
    {
        std::string f = expression(0);
        if (pick(25) == 0)
            f = "aR2=" + f; // a target prefix never works in a column
        if (pick(12) == 0) {
            static const char junk[] = "?&#=!,. x()<>-+*/%R";
            const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(f.size()) + 1));
            f.insert(at, 1, junk[pick(sizeof junk - 1)]);
        }
        return f;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string letter() { return std::string(1, static_cast<char>('A' + pick(field_))); }

    std::string number()
    {
        static const char* numbers[] = {"0", "1", "2", "3", "3.5", "0.5", "10", "2,5", "100", "0.001", "007",
                                        "1.5.2", "45", "7", "1000", "0.1"};
        return numbers[pick(sizeof numbers / sizeof *numbers)];
    }

    std::string function(int depth)
    {
        static const char* names[] = {"log", "ln", "sin", "cos", "tan", "asin", "acos", "atan",
                                      "sinh", "cosh", "tanh", "fabs"};
        const std::string name = names[pick(12)];
        switch (pick(6)) {
        case 0: return name + number();  // bare argument
        case 1: return name + letter();
        case 2: return name + "<2>(" + expression(depth + 1) + ")";
        case 3: return "fmod(" + expression(depth + 1) + "," + expression(depth + 1) + ")";
        case 4: return (pick(2) ? "log(" : "ln(") + atom(depth + 1) + "<" + atom(depth + 1) + ">)";
        default: return name + "(" + expression(depth + 1) + ")";
        }
    }

    std::string atom(int depth)
    {
        const int r = depth > 3 ? pick(6) : pick(14);
        switch (r) {
        case 0:
        case 1:
        case 2: return letter();
        case 3: return number();
        case 4: return pick(2) ? "pi" : "e";
        case 5: return number() + (pick(2) ? "%" : "\xB0");
        case 6: {
            // a cell reference, now and then into the column being computed
            const char col = pick(4) == 0 ? static_cast<char>('a' + field_) : static_cast<char>('a' + pick(16));
            return std::string(1, col) + "R" + std::to_string(pick(kRows + 2));
        }
        case 7: return "(" + expression(depth + 1) + ")";
        case 8: return "[" + expression(depth + 1) + "]";
        case 9: return "{" + expression(depth + 1) + "}";
        case 10: return "-" + atom(depth + 1);
        case 11: return atom(depth + 1) + "<" + atom(depth + 1) + ">";
        case 12: return std::to_string(pick(5)) + "!";
        default: return function(depth);
        }
    }

    std::string expression(int depth)
    {
        static const char ops[] = "+-*/";
        std::string e = atom(depth);
        const int terms = depth > 2 ? 0 : pick(4);
        for (int i = 0; i < terms; ++i) {
            if (pick(8) == 0)
                e += atom(depth); // an implied product
            else
                e += std::string(1, ops[pick(4)]) + atom(depth);
        }
        return e;
    }

    std::mt19937& rng_;
    int field_;
};

const char* CellText(std::mt19937& rng)
{
    static const char* texts[] = {"1", "2.5", "-3", "0", "1,5", "1E5", "1.5E+12", "abc", "", "", "Sum 3",
                                  "45\xB0", "50%", "2e", "pi", "3pi", "1E999", "0.001", "100", "-0.5",
                                  "7", "12", "0.25", "-2", "1e-5", "99999", "5", "1.0E-12"};
    return texts[std::uniform_int_distribution<int>(0, sizeof texts / sizeof *texts - 1)(rng)];
}

// A table and fields made from a seed, identically each time (rows data
// rows; with dateTimes some input columns are date-time columns).
std::unique_ptr<EngineWorld> MakeWorld(std::uint32_t seed, int firstField, int rows = kRows, bool dateTimes = false)
{
    std::mt19937 rng(seed);
    auto w = std::make_unique<EngineWorld>(rows + 10);
    DecimalCommaCount = std::uniform_int_distribution<int>(0, 8)(rng);
    for (int k = 0; k < firstField; ++k) {
        const int kind = k == 0 ? 1 : std::uniform_int_distribution<int>(0, 2)(rng);
        w->ctx.ColumnKinds[k] = static_cast<std::uint8_t>(kind);
        w->ctx.DataKinds[k] = dateTimes && kind == 1 && std::uniform_int_distribution<int>(0, 2)(rng) == 0 ? 2 : 0;
        if (kind == 0) {
            w->ctx.FieldValues[k] = std::uniform_real_distribution<double>(-5, 5)(rng);
            w->labels[k] = std::uniform_int_distribution<int>(0, 4)(rng) ? "1" : "?";
            continue;
        }
        for (int r = 2; r < 2 + rows; ++r) {
            if (kind == 1) {
                w->setCell(k, r, CellText(rng));
                if (w->ctx.DataKinds[k] == 2)
                    w->grid->setValue(k, r, std::uniform_real_distribution<double>(4e4, 5e4)(rng));
            } else {
                const bool filled = std::uniform_int_distribution<int>(0, 5)(rng) != 0;
                w->setCell(k, r, filled ? "x" : "");
                w->grid->setValue(k, r, filled ? std::uniform_real_distribution<double>(-50, 50)(rng) : 0.0);
            }
        }
    }
    return w;
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

struct Snapshot {
    std::vector<std::string> cells;
    std::vector<std::uint64_t> values;
    std::vector<std::uint64_t> fieldValues;
    int comma;
    int force;
    std::vector<unsigned> messages;
};

Snapshot Take(const EngineWorld& w)
{
    Snapshot s;
    for (int col = 0; col < 17; ++col)
        for (int r = 0; r < w.grid->rowCount(); ++r) {
            s.cells.push_back(w.grid->cell(col, r));
            if (col < 16) s.values.push_back(Bits(w.grid->value(col, r)));
        }
    for (int i = 0; i < 50; ++i) s.fieldValues.push_back(Bits(w.ctx.FieldValues[i]));
    s.comma = DecimalCommaCount;
    s.force = *w.ctx.ForceExponent;
    s.messages = w.messages;
    return s;
}

void ExpectSame(const Snapshot& a, const Snapshot& b)
{
    EXPECT_EQ(a.cells, b.cells);
    EXPECT_EQ(a.values, b.values);
    EXPECT_EQ(a.fieldValues, b.fieldValues);
    EXPECT_EQ(a.comma, b.comma);
    EXPECT_EQ(a.force, b.force);
    EXPECT_EQ(a.messages, b.messages);
}

// Runs three calculated columns, one after the other, by one path.
Snapshot RunColumns(std::uint32_t seed, const std::vector<std::string>& formulas, int firstField, bool literal,
                    int& replayed, int& withValues)
{
    auto w = MakeWorld(seed, firstField);
    ColumnRunOptions opt;
    opt.literal = literal;
    opt.stampText = []() -> const std::string& {
        static const std::string stamp = "2024/01/15-120000";
        return stamp;
    };
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        const int f = firstField + static_cast<int>(i);
        w->ctx.FormulaTexts[f] = formulas[i];
        const ColumnRunResult r = RecalculateColumnRows(w->ctx, f, 0, -1, opt);
        replayed += r.replayed ? 1 : 0;
        for (int row = 2; row <= r.lastDataRow; ++row)
            withValues += w->cell(f, row).empty() ? 0 : 1;
    }
    return Take(*w);
}

TEST(ColumnProgram, ReplayEqualsTheLiteralReduction)
{
    std::mt19937 rng(20240115);
    int replayed = 0;
    int cellsWithValues = 0;
    const int trials = 1500;
    for (int trial = 0; trial < trials; ++trial) {
        const std::uint32_t seed = rng();
        const int firstField = std::uniform_int_distribution<int>(1, 6)(rng);
        std::vector<std::string> formulas;
        for (int i = 0; i < 3; ++i) {
            FormulaGenerator gen(rng, firstField + i);
            formulas.push_back(gen.formula());
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + formulas[0] + " | " + formulas[1] + " | " +
                     formulas[2]);
        int r1 = 0, v1 = 0, r2 = 0, v2 = 0;
        const Snapshot literal = RunColumns(seed, formulas, firstField, true, r1, v1);
        const Snapshot replay = RunColumns(seed, formulas, firstField, false, r2, v2);
        ExpectSame(literal, replay);
        EXPECT_EQ(v1, v2);
        replayed += r2;
        cellsWithValues += v2;
        if (::testing::Test::HasFailure())
            break;
    }
    // The generated formulas must exercise the program, and give values.
    EXPECT_GT(replayed, trials * 3 * 2 / 3);
    EXPECT_GT(cellsWithValues, trials * 3 * kRows / 10);
}

TEST(ColumnProgram, WhatIsRecorded)
{
    EngineWorld w(20);
    w.ctx.ColumnKinds[0] = 1;
    w.setCell(2, 5, "4");
    struct Case {
        std::string formula;
        bool valid;
    } cases[] = {
        {"A*2", true},
        {"A+cR4", true},   // another column's cell is a constant of the program
        {"A+bR4", false},  // a cell of its own column changes while it is computed
        {"FT2024/01/15-123456--Fitting-curve:B = A", false},
    };
    for (const Case& c : cases) {
        w.ctx.FormulaTexts[1] = c.formula;
        ColumnProgram p;
        EXPECT_EQ(p.build(w.ctx, 1), c.valid) << c.formula;
    }

    // The input and one product; pi*2 is worked out when the program is made.
    ColumnProgram p;
    w.ctx.FormulaTexts[1] = "A*(pi*2)";
    ASSERT_TRUE(p.build(w.ctx, 1));
    int inputs = 0, operations = 0;
    for (const auto& in : p.instructions()) {
        inputs += in.code == ColumnProgram::Code::Input;
        operations += in.code >= ColumnProgram::Code::Mul && in.code <= ColumnProgram::Code::Func;
    }
    EXPECT_EQ(inputs, 1);
    EXPECT_EQ(operations, 1);
    const double values[16] = {3.0};
    double v = 0;
    ASSERT_TRUE(p.compute(w.ctx, values, v));
    EXPECT_EQ(v, 3.0 * (PiConstant() * 2.0));
}

TEST(ColumnProgram, OwnColumnCellsAreReadRowByRow)
{
    // bR1 is the column's first data row: each row reads its new value.
    EngineWorld w(20);
    w.ctx.ColumnKinds[0] = 1;
    for (int r = 2; r <= 6; ++r) w.setCell(0, r, "1");
    w.setCell(1, 2, "5");
    w.ctx.FormulaTexts[1] = "A+bR1";
    const ColumnRunResult r = RecalculateColumnRows(w.ctx, 1, 0, -1);
    EXPECT_FALSE(r.replayed);
    EXPECT_EQ(w.cell(1, 2), "6");
    EXPECT_EQ(w.cell(1, 6), "7"); // bR1 is 6 from row 3 on
}

// The same columns by the column program on the row pool's threads, in
// parts of chunkRows rows (0: as the run chooses), or on one thread.
struct PartRun {
    Snapshot snapshot;
    std::vector<int> widths;
    std::vector<int> lastRows;
    // Per column: the last row in use, the last data row.
    std::vector<int> kept;
    // What the grid told its listener per pass: column, first row, last row.
    std::array<std::vector<int>, 2> changes;
};

PartRun RunInParts(std::uint32_t seed, const std::vector<std::string>& formulas, int firstField, int rows,
                   int start, int force, bool literal, int threads, int chunkRows)
{
    auto w = MakeWorld(seed, firstField, rows, true);
    DecimalCommaCount = start;
    *w->ctx.ForceExponent = static_cast<std::uint8_t>(force);
    static const std::array<int, 256> widths = [] {
        std::array<int, 256> a{};
        for (int c = 0; c < 256; ++c) a[static_cast<std::size_t>(c)] = 3 + c % 5;
        return a;
    }();
    ColumnRunOptions opt;
    opt.literal = literal;
    opt.threads = threads;
    opt.chunkRows = chunkRows;
    opt.charWidths = widths.data();
    opt.stampText = []() -> const std::string& {
        static const std::string stamp = "2024/01/15-120000";
        return stamp;
    };
    PartRun out;
    int pass = 0;
    w->grid->setChangeListener([&out, &pass](int col, int first, int last) {
        out.changes[static_cast<std::size_t>(pass)].insert(out.changes[static_cast<std::size_t>(pass)].end(),
                                                           {col, first, last});
    });
    // Twice: the second time over changed inputs, so that cells that had
    // texts lose them (down to the last ones in use) or change.
    std::mt19937 edits(seed);
    for (pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            for (int e = 0; e < rows / 10; ++e) {
                const int r = std::uniform_int_distribution<int>(rows / 2, rows + 1)(edits);
                w->setCell(0, r, e % 3 == 0 ? std::string() : CellText(edits));
            }
        }
        for (std::size_t i = 0; i < formulas.size(); ++i) {
            const int f = firstField + static_cast<int>(i);
            w->ctx.FormulaTexts[f] = formulas[i];
            const ColumnRunResult r = RecalculateColumnRows(w->ctx, f, 0, -1, opt);
            out.widths.push_back(r.maxTextWidth);
            out.lastRows.push_back(r.lastDataRow);
        }
    }
    w->grid->setChangeListener(nullptr);
    for (int col = 0; col < GridModel::ColumnCount; ++col)
        out.kept.insert(out.kept.end(), {w->grid->lastNonEmptyRow(col), w->grid->lastDataRow(col)});
    out.snapshot = Take(*w);
    return out;
}

TEST(ColumnProgram, RowsInPartsEqualOneRunInOrder)
{
    // Comma counts about the threshold of 4 (and one above 100), both
    // ForceExponent states, parts of one row up to the run's own choice: the
    // parts and threads must leave exactly what one run in order leaves.
    std::mt19937 rng(20240116);
    const int trials = 120;
    for (int trial = 0; trial < trials; ++trial) {
        const std::uint32_t seed = rng();
        const int firstField = std::uniform_int_distribution<int>(1, 6)(rng);
        const int rows = std::uniform_int_distribution<int>(1, 4) (rng) == 1 ? 1200 : 300;
        static const int starts[] = {0, 3, 4, 5, 6, 9, 95, 100, 150};
        const int start = starts[std::uniform_int_distribution<int>(0, 8)(rng)];
        const int force = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? 1 : 0;
        static const int chunks[] = {1, 2, 7, 33, 128, 0};
        const int chunkRows = chunks[std::uniform_int_distribution<int>(0, 5)(rng)];
        std::vector<std::string> formulas;
        for (int i = 0; i < 3; ++i) {
            FormulaGenerator gen(rng, firstField + i);
            formulas.push_back(gen.formula());
        }
        if (trial % 3 == 0) {
            // Small values whose exponent form hangs on an earlier row's power.
            static const char* small[] = {"A<2>*0.000000000001", "A<3>/10000000000000", "(A<-1>)*0,00000000001",
                                          "A*0.0000000000001+A<2>"};
            formulas[static_cast<std::size_t>(trial / 3 % 3)] = small[trial / 9 % 4];
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + " start " + std::to_string(start) + " force " +
                     std::to_string(force) + " parts of " + std::to_string(chunkRows) + ": " + formulas[0] + " | " +
                     formulas[1] + " | " + formulas[2]);
        const PartRun one = RunInParts(seed, formulas, firstField, rows, start, force, false, 1, 0);
        for (int threads : {0, 1}) {
            const PartRun parts = RunInParts(seed, formulas, firstField, rows, start, force, false, threads, chunkRows);
            ExpectSame(one.snapshot, parts.snapshot);
            EXPECT_EQ(one.widths, parts.widths);
            EXPECT_EQ(one.lastRows, parts.lastRows);
            EXPECT_EQ(one.kept, parts.kept);
            // A part that ran again for its comma may have written texts
            // back as they were: the view may hear of more rows, never fewer.
            EXPECT_EQ(one.changes[0], parts.changes[0]);
            auto spans = [](const std::vector<int>& changes) {
                std::vector<std::pair<int, int>> s(GridModel::ColumnCount, {1 << 30, -1});
                for (std::size_t c = 0; c < changes.size(); c += 3) {
                    auto& span = s[static_cast<std::size_t>(changes[c])];
                    span = {std::min(span.first, changes[c + 1]), std::max(span.second, changes[c + 2])};
                }
                return s;
            };
            const auto seen = spans(one.changes[1]);
            const auto told = spans(parts.changes[1]);
            for (std::size_t col = 0; col < seen.size(); ++col) {
                if (seen[col].second < 0)
                    continue;
                EXPECT_LE(told[col].first, seen[col].first) << col;
                EXPECT_GE(told[col].second, seen[col].second) << col;
            }
        }
        if (trial % 10 == 0) {
            // The text reduction stays the reference of the whole.
            const PartRun literal = RunInParts(seed, formulas, firstField, rows, start, force, true, 1, 0);
            ExpectSame(literal.snapshot, one.snapshot);
            EXPECT_EQ(literal.widths, one.widths);
        }
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST(ColumnProgram, PartsMendTheCommaAndExponentOfLaterRows)
{
    // The first row's power is tiny (ForceExponent is set) and its input
    // has a decimal comma (the count goes from 0 to 6) or a point (it stays
    // 0); the later rows move neither. Every later part, started from a
    // count of 0 and no exponent form, must take both from the rows before.
    struct Case {
        const char* firstInput;
        const char* firstText;
        const char* laterText;
        int count;
    } cases[] = {
        {"0,0000001", "1,0E-26", "9,0E-12", 6},
        {"0.0000001", "1.0E-26", "9.0E-12", 0},
    };
    EngineWorld w(400);
    w.ctx.ColumnKinds[0] = 1;
    w.ctx.DataKinds[0] = 0;
    w.ctx.FormulaTexts[1] = "A<2>*0.000000000001";
    for (const Case& c : cases) {
        for (int threads : {0, 1}) {
            SCOPED_TRACE(std::string(c.firstInput) + " threads " + std::to_string(threads));
            w.grid->clearAll();
            for (int r = 2; r < 402; ++r) w.setCell(0, r, r == 2 ? c.firstInput : "3");
            ColumnRunOptions opt;
            opt.threads = threads;
            opt.chunkRows = 16;
            DecimalCommaCount = 0;
            *w.ctx.ForceExponent = 0;
            RecalculateColumnRows(w.ctx, 1, 0, -1, opt);
            EXPECT_EQ(*w.ctx.ForceExponent, 1);
            EXPECT_EQ(DecimalCommaCount, c.count);
            EXPECT_EQ(w.cell(1, 2), c.firstText);
            for (int r : {3, 17, 18, 200, 401})
                EXPECT_EQ(w.cell(1, r), c.laterText) << r;
        }
    }
}

} // namespace
