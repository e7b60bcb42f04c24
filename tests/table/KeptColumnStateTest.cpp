// What the grid keeps of its columns as cells are written (versions, cell
// kinds, the last row in use, the last data row, the input values and number
// tests) and the statistics worked from it: after every edit, delete, paste
// and value change the kept answers must be those of a grid that never kept
// anything, texts, rows, counts and decimal-comma counter included.

#include "table/ColumnStatistics.h"

#include "formula/Evaluator.h"
#include "formula/NumberText.h"
#include "sheets/SheetRecords.h"
#include "table/GridModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace numexa;

namespace {

// A grid with the same texts and values, written in one go: nothing of its
// kept state comes from the grid it copies.
std::unique_ptr<GridModel> FreshCopy(const GridModel& g)
{
    auto copy = std::make_unique<GridModel>(g.maxRows());
    for (int c = 0; c < GridModel::ColumnCount; ++c)
        for (int r = 0; r < g.rowCount(); ++r) {
            if (!g.cell(c, r).empty())
                copy->setCell(c, r, g.cell(c, r));
            if (c < GridModel::DataColumns)
                copy->setValue(c, r, g.value(c, r));
        }
    return copy;
}

// The last row in use and the last data row as a plain scan of the texts finds them.
int ScannedLastNonEmpty(const GridModel& g, int col, int from)
{
    for (int r = g.rowCount() - 1; r >= std::max(0, from); --r)
        if (!g.cell(col, r).empty())
            return r;
    return -1;
}

int ScannedLastDataRow(const GridModel& g, int col)
{
    int last = 0, run = 0;
    for (int r = GridModel::FirstDataRow; r < g.rowCount(); ++r) {
        const std::string& s = g.cell(col, r);
        if (s.empty()) {
            if (++run > 20)
                break;
            continue;
        }
        run = 0;
        if (IsStatisticsRowText(s))
            break;
        last = r;
    }
    return last;
}

void ExpectSameColumn(const GridModel& a, const GridModel& b, int col)
{
    for (int r = 0; r < a.rowCount(); ++r) {
        ASSERT_EQ(a.cell(col, r), b.cell(col, r)) << "row " << r;
        if (col < GridModel::DataColumns)
            ASSERT_EQ(a.value(col, r), b.value(col, r)) << "row " << r;
    }
}

void ExpectSameResult(const ColumnStatisticsResult& kept, const ColumnStatisticsResult& fresh)
{
    EXPECT_EQ(kept.outcome, fresh.outcome);
    EXPECT_EQ(kept.lastDataRow, fresh.lastDataRow);
    EXPECT_EQ(kept.scanEnd, fresh.scanEnd);
    EXPECT_EQ(kept.dataCells, fresh.dataCells);
    EXPECT_EQ(kept.firstStatisticsRow, fresh.firstStatisticsRow);
    EXPECT_EQ(kept.gapRestored, fresh.gapRestored);
    EXPECT_EQ(kept.labelsMet, fresh.labelsMet);
    EXPECT_EQ(kept.numberCount, fresh.numberCount);
    EXPECT_EQ(kept.decimals, fresh.decimals);
    EXPECT_EQ(kept.texts, fresh.texts);
    EXPECT_EQ(kept.rows, fresh.rows);
    EXPECT_EQ(kept.writtenRowTexts, fresh.writtenRowTexts);
    EXPECT_EQ(kept.valueCounts, fresh.valueCounts);
    EXPECT_EQ(kept.panel.show, fresh.panel.show);
    EXPECT_EQ(kept.panel.chartEnabled, fresh.panel.chartEnabled);
    EXPECT_EQ(kept.panel.boxesVisible, fresh.panel.boxesVisible);
}

} // namespace

TEST(KeptColumnStateTest, LastRowsFollowWritesAndClears)
{
    GridModel g(60);
    struct Step {
        int row;
        const char* text;
    };
    // Data, a statistics row, a gap of more than 20 empty cells, clears of
    // the last row and of rows above it.
    const Step steps[] = {{2, "1"}, {3, "2"}, {10, "Sum 3"}, {12, "4"}, {40, "x"}, {40, ""}, {12, ""},
                          {10, ""}, {5, "7"}, {30, "8"},    {3, ""},  {2, ""},  {5, ""},  {30, ""}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "row " << s.row << " '" << s.text << "'");
        g.setCell(0, s.row, s.text);
        for (int from : {0, 2, 11, 31})
            EXPECT_EQ(g.lastNonEmptyRow(0, from), ScannedLastNonEmpty(g, 0, from));
        EXPECT_EQ(g.lastDataRow(0), ScannedLastDataRow(g, 0));
        EXPECT_EQ(LastDataRow(g, 0), ScannedLastDataRow(g, 0));
    }
    g.setCell(0, 7, "5");
    g.clearAll();
    EXPECT_EQ(g.lastNonEmptyRow(0), -1);
    EXPECT_EQ(g.lastDataRow(0), 0);
}

TEST(KeptColumnStateTest, VersionsMoveWithEveryChangeOfTheColumnOnly)
{
    GridModel g(20);
    const std::uint64_t a = g.version(0), b = g.version(1);
    g.setCell(0, 2, "1");
    EXPECT_NE(g.version(0), a);
    EXPECT_EQ(g.version(1), b);
    std::uint64_t now = g.version(0);
    g.setCell(0, 2, "1"); // unchanged text
    g.setValue(0, 2, 0.0); // unchanged value
    EXPECT_EQ(g.version(0), now);
    g.setValue(0, 2, 1.0);
    EXPECT_NE(g.version(0), now);
    now = g.version(0);
    g.setValue(0, 2, -1.0);
    g.setValue(0, 2, 1.0);
    EXPECT_NE(g.version(0), now);
    now = g.version(0);
    g.setValue(0, 3, -0.0); // a signed zero is another value
    EXPECT_NE(g.version(0), now);
    now = g.version(0);
    g.columnValues(0); // a writer may change anything through it
    EXPECT_NE(g.version(0), now);
    EXPECT_EQ(g.version(1), b);
}

TEST(KeptColumnStateTest, KeptInputValuesMoveTheCommaCounterOnEveryRead)
{
    GridModel g(20);
    struct Case {
        const char* text;
        int status;
        int from, after; // DecimalCommaCount before and after one read
    };
    const Case cases[] = {
        {"1.5", 0, 3, 2},     {"1.5", 0, 0, 0},    {"2,5", 0, 3, 6},   {"2,5", 0, 7, 8},  {"2,5", 0, 100, 100},
        {"2,5", 0, 150, 150}, {"3", 0, 9, 9},      {"abc", 1, 9, 9},   {"45,5\xB0", 0, 1, 6},
        {"1.5e", 0, 8, 7},    {"pi", 0, 8, 8},     {"2.5%", 0, 5, 4},  {"Sum 4", -1, 5, 5}, {"1E+400", 1, 4, 4},
    };
    int row = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g.setCell(0, row, c.text);
        for (int read = 0; read < 2; ++read) { // the first read works it out, the second takes it kept
            DecimalCommaCount = c.from;
            double kept = -1;
            const int status = g.parseInputCell(0, row, kept);
            const int keptCount = DecimalCommaCount;
            DecimalCommaCount = c.from;
            double direct = -1;
            EXPECT_EQ(status, ParseCellText(c.text, 1, 0, direct));
            EXPECT_EQ(status, c.status);
            EXPECT_EQ(kept, direct);
            EXPECT_EQ(keptCount, DecimalCommaCount);
            EXPECT_EQ(keptCount, c.after);
        }
        ++row;
    }
    DecimalCommaCount = 0;
}

TEST(KeptColumnStateTest, StatisticsFromKeptStateMatchAFullRecomputationAfterRandomEdits)
{
    // Four bound columns of 600 rows (the scans' stops and gaps matter, not
    // the size): A and B input columns (points, commas,
    // constants, degree and percent forms, text), C calculated (values set
    // beside the texts), D a date-time column. Random typing, deletes,
    // pastes of blocks, statistics rows and value changes; after each the
    // statistics of every column, current or not, must come out as on a
    // fresh grid from the same counter.
    GridModel g(600);
    TCalcSheetHeaderRec header = TCalcSheetHeaderRec::Cleared();
    header.ColumnKinds[0] = 1;
    header.ColumnKinds[1] = 1;
    header.ColumnKinds[2] = 2;
    header.ColumnKinds[3] = 1;
    header.DataKinds[3] = 2;
    std::mt19937 gen(1414);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); };
    const char* const texts[] = {"1.25", "3", "-7.5", "2,75", "0.001", "1E+5", "2.5E-3", "e", "2pi", "90\xB0",
                                 "12.5%", "abc", "x1", "-0", "1E+400", "Sum 3", "Mean 2"};
    auto randomText = [&] { return std::string(texts[pick(static_cast<int>(std::size(texts)))]); };
    for (int r = 2; r < 590; ++r) {
        g.setCell(0, r, std::to_string(r % 89) + ".5");
        g.setCell(1, r, r % 7 == 0 ? "2,5" : std::to_string(r % 13));
        g.setCell(2, r, std::to_string(r * 3));
        g.setValue(2, r, r * 3.0);
        g.setCell(3, r, "2024/01/02");
        g.setValue(3, r, 45000.0 + r);
    }
    NumberDisplay limits;
    std::array<int, 16> decimals{};
    std::array<std::uint8_t, 16> exponent{};
    const int firstEdits = 300;
    for (int step = 0; step < firstEdits; ++step) {
        const int col = pick(4);
        const int kind = pick(10);
        if (kind < 5) { // a typed cell, mostly near the data's end and the statistics rows
            const int row = pick(3) == 0 ? 2 + pick(600) : 570 + pick(40);
            g.setCell(col, row, pick(6) == 0 ? std::string() : randomText());
            if (col == 2)
                g.setValue(2, row, pick(100) * 0.5);
        } else if (kind < 7) { // a deleted block
            const int top = 2 + pick(600), bottom = std::min(601, top + pick(40));
            GridModel::ColumnBatch batch(g);
            for (int c = col; c <= std::min(3, col + pick(2)); ++c)
                for (int r = top; r <= bottom; ++r) {
                    g.clearCell(c, r);
                    g.setValue(c, r, 0.0);
                }
        } else if (kind < 9) { // a pasted block
            const int top = 2 + pick(610), height = 1 + pick(30);
            GridModel::ColumnBatch batch(g);
            for (int r = top; r < top + height && r < g.rowCount(); ++r)
                g.setCell(col, r, randomText());
        } else { // a statistics box
            ApplyStatisticCheckBox(g, col, pick(StatisticCount), pick(2) == 0, "12.5");
        }
        // Sometimes the column changes kind between two passes.
        if (pick(25) == 0)
            header.DataKinds[1] = static_cast<std::uint8_t>(header.DataKinds[1] == 0 ? 1 : 0);

        for (int c = 0; c < 4; ++c) {
            const bool current = ((step + c) % 2) == 0;
            SCOPED_TRACE(testing::Message() << "step " << step << " column " << c << " current " << current);
            const int counter = pick(12);
            std::unique_ptr<GridModel> fresh = FreshCopy(g);
            TCalcSheetHeaderRec freshHeader = header;
            std::array<int, 16> freshDecimals = decimals;
            std::array<std::uint8_t, 16> freshExponent = exponent;
            DecimalCommaCount = counter;
            const ColumnStatisticsResult expected = ComputeColumnStatistics(
                *fresh, freshHeader, c, current, limits, freshDecimals[c], freshExponent[c]);
            const int expectedCounter = DecimalCommaCount;
            DecimalCommaCount = counter;
            const ColumnStatisticsResult kept =
                ComputeColumnStatistics(g, header, c, current, limits, decimals[c], exponent[c]);
            EXPECT_EQ(DecimalCommaCount, expectedCounter);
            ExpectSameResult(kept, expected);
            EXPECT_EQ(header.DataKinds, freshHeader.DataKinds);
            EXPECT_EQ(decimals[c], freshDecimals[c]);
            EXPECT_EQ(exponent[c], freshExponent[c]);
            for (int k = 0; k < 4; ++k)
                ExpectSameColumn(g, *fresh, k);
            EXPECT_EQ(g.lastDataRow(c), ScannedLastDataRow(g, c));
            EXPECT_EQ(g.lastNonEmptyRow(c, 2), ScannedLastNonEmpty(g, c, 2));
            if (HasFailure())
                return;
        }
    }
    DecimalCommaCount = 0;
}
