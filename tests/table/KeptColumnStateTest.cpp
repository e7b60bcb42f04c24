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

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <span>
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

TEST(KeptColumnStateTest, ChangedRowsAreListedUntilTheyAreNoLongerAllKnown)
{
    GridModel g(4100);
    std::span<const int> rows;
    const std::uint64_t start = g.version(0);
    g.setCell(0, 2, "1");
    g.setValue(0, 5, 2.0);
    g.setCell(0, 2, "1"); // unchanged: no change listed
    g.setCell(1, 3, "x"); // another column
    ASSERT_TRUE(g.changedRowsSince(0, start, rows));
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), (std::vector<int>{2, 5}));
    ASSERT_TRUE(g.changedRowsSince(0, g.version(0), rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(g.changedRowsSince(0, g.version(0) + 1, rows)); // a version still to come

    // Rows written by the row writers are listed when they are taken in:
    // every row from the first changed to the last.
    {
        const std::uint64_t before = g.version(0);
        GridModel::RowWrites writes;
        g.setValue(writes, 0, 9, 4.0);
        g.assignCell(writes, 0, 6, "6");
        g.setValue(writes, 0, 1, 0.0); // unchanged
        g.commit(writes);
        ASSERT_TRUE(g.changedRowsSince(0, before, rows));
        EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), (std::vector<int>{6, 7, 8, 9}));
    }

    // A writer through the raw values, the emptying of the grid and a flood
    // of changes each leave the rows unknown.
    struct Case {
        const char* name;
        std::function<void(GridModel&)> change;
    };
    const Case cases[] = {
        {"raw values", [](GridModel& m) { m.columnValues(0); }},
        {"clear all", [](GridModel& m) { m.clearAll(); }},
        {"a long run of row writes",
         [](GridModel& m) {
             GridModel::RowWrites writes;
             m.setValue(writes, 0, 2, 7.0);
             m.setValue(writes, 0, 4000, 7.0);
             m.commit(writes);
         }},
        {"many changes",
         [](GridModel& m) {
             for (int k = 0; k < 5000; ++k)
                 m.setValue(0, 2 + k % 15, k + 1.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t before = g.version(0);
        c.change(g);
        EXPECT_FALSE(g.changedRowsSince(0, before, rows));
        g.setCell(0, 7, std::to_string(g.version(0))); // listed again from here
        ASSERT_TRUE(g.changedRowsSince(0, g.version(0) - 1, rows));
        EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), (std::vector<int>{7}));
    }
}

TEST(KeptColumnStateTest, KeptNumbersFollowRetypedCellsAndValueChanges)
{
    // The statistics keep each column's numbers and only re-read the cells
    // changed since: retyped numbers of other decimals, constants and
    // exponent forms, cells that stop or start being numbers, a comma for a
    // point, value changes under unchanged texts, a statistics block right
    // under the data (moved down) and a flood of changes in one go; after
    // each, the figures of a fresh grid.
    GridModel g(400);
    TCalcSheetHeaderRec header = TCalcSheetHeaderRec::Cleared();
    header.ColumnKinds[0] = 1;
    header.ColumnKinds[1] = 2;
    for (int r = 2; r <= 300; ++r) {
        g.setCell(0, r, std::to_string(r % 17) + ".25");
        g.setCell(1, r, std::to_string(r));
        g.setValue(1, r, r * 0.75);
    }
    g.setCell(0, 303, "Sum 1");
    g.setCell(1, 303, "Mean 1");
    std::mt19937 gen(77);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); };
    const char* const texts[] = {"4.5", "12.125", "3", "-2.75", "e", "1.5E+3", "2,5", "x7", "0.0001", "1E-300"};
    NumberDisplay limits;
    std::array<int, 16> decimals{};
    std::array<std::uint8_t, 16> exponent{};
    for (int step = 0; step < 120; ++step) {
        const int row = 2 + pick(299);
        switch (step % 6) {
        case 0: case 1: case 2:
            g.setCell(0, row, texts[pick(static_cast<int>(std::size(texts)))]);
            break;
        case 3:
            g.setValue(1, row, pick(1000) * 0.5 - 100.0);
            break;
        case 4:
            if (step % 24 == 4) { // the statistics rows right under the data
                g.setCell(0, 301, "RMS 2");
                g.setCell(1, 301, "Max 3");
            } else {
                g.setCell(0, row, std::to_string(pick(90)) + "." + std::to_string(pick(1000)));
            }
            break;
        default:
            if (step % 30 == 5) // more changes than are listed
                for (int k = 0; k < 5000; ++k)
                    g.setValue(1, 2 + k % 299, (k % 37) * 1.5);
            else
                g.setValue(1, row, -g.value(1, row));
            break;
        }
        for (int c = 0; c < 2; ++c)
            for (const bool current : {true, false}) {
                SCOPED_TRACE(testing::Message() << "step " << step << " column " << c << " current " << current);
                std::unique_ptr<GridModel> fresh = FreshCopy(g);
                TCalcSheetHeaderRec freshHeader = header;
                std::array<int, 16> freshDecimals = decimals;
                std::array<std::uint8_t, 16> freshExponent = exponent;
                DecimalCommaCount = 3;
                const ColumnStatisticsResult expected = ComputeColumnStatistics(
                    *fresh, freshHeader, c, current, limits, freshDecimals[c], freshExponent[c]);
                const int expectedCounter = DecimalCommaCount;
                DecimalCommaCount = 3;
                const ColumnStatisticsResult kept =
                    ComputeColumnStatistics(g, header, c, current, limits, decimals[c], exponent[c]);
                EXPECT_EQ(DecimalCommaCount, expectedCounter);
                ExpectSameResult(kept, expected);
                EXPECT_EQ(std::memcmp(&kept.sum, &expected.sum, sizeof(double)), 0);
                EXPECT_EQ(std::memcmp(&kept.stdDeviation, &expected.stdDeviation, sizeof(double)), 0);
                EXPECT_EQ(kept.minimumRow, expected.minimumRow);
                EXPECT_EQ(kept.maximumRow, expected.maximumRow);
                EXPECT_EQ(header.DataKinds, freshHeader.DataKinds);
                EXPECT_EQ(decimals[c], freshDecimals[c]);
                EXPECT_EQ(exponent[c], freshExponent[c]);
                for (int k = 0; k < 2; ++k)
                    ExpectSameColumn(g, *fresh, k);
                if (HasFailure())
                    return;
            }
    }
    DecimalCommaCount = 0;
}

TEST(KeptColumnStateTest, ClearingRowsAtOnceLeavesWhatClearingEachCellLeaves)
{
    struct Case {
        const char* name;
        int first, last;
    };
    const Case cases[] = {{"all", 1, 59}, {"the middle", 10, 30}, {"the end", 30, 79}, {"nothing there", 70, 79},
                          {"out of the grid", -5, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridModel a(60), b(60);
        for (GridModel* g : {&a, &b})
            for (int r = 1; r < 60; ++r) {
                g->setCell(0, r, r % 9 == 0 ? "Sum 4" : std::to_string(r));
                g->setValue(0, r, r * 0.5);
                if (r % 5 == 0)
                    g->setCell(16, r, "stamp");
            }
        std::vector<std::array<int, 3>> heard;
        b.setChangeListener([&](int col, int first, int last) { heard.push_back({col, first, last}); });
        const std::uint64_t version = b.version(0), layout = b.layoutVersion(0);
        {
            GridModel::ColumnBatch batch(a);
            for (int col : {0, 16})
                for (int r = c.first; r <= c.last; ++r) {
                    a.clearCell(col, r);
                    a.setValue(col, r, 0.0);
                }
        }
        b.clearRows(0, c.first, c.last);
        b.clearRows(16, c.first, c.last);
        for (int col : {0, 16}) {
            ExpectSameColumn(a, b, col);
            EXPECT_EQ(b.lastNonEmptyRow(col, 0), ScannedLastNonEmpty(b, col, 0));
            EXPECT_EQ(b.lastDataRow(col), ScannedLastDataRow(b, col));
        }
        const bool changed = c.first < 60 && c.last >= 1;
        EXPECT_EQ(b.version(0) != version, changed);
        EXPECT_EQ(b.layoutVersion(0) != layout, changed);
        if (changed) {
            ASSERT_FALSE(heard.empty());
            EXPECT_EQ(heard[0], (std::array<int, 3>{0, std::max(c.first, 1), std::min(c.last, 59)}));
        } else {
            EXPECT_TRUE(heard.empty());
        }
    }
}

TEST(KeptColumnStateTest, InputValuesParsedAheadGiveTheSameStatisticsAndCommaCount)
{
    // Several blocks of rows per column, so the parse runs on several threads:
    // A and B input columns (points, commas, text, a statistics row), C a
    // date-time input column (not parsed ahead), D calculated.
    GridModel g(5000);
    TCalcSheetHeaderRec header = TCalcSheetHeaderRec::Cleared();
    header.ColumnKinds = {1, 1, 1, 2};
    header.DataKinds[2] = 2;
    const char* const texts[] = {"1.25", "2,75", "3", "abc", "1E+5", "90\xB0", "12.5%", "-0", "2pi"};
    for (int r = 2; r < 4990; ++r) {
        g.setCell(0, r, texts[r % 9]);
        g.setCell(1, r, r % 11 == 0 ? "4,5" : std::to_string(r % 17) + ".5");
        g.setCell(2, r, "2024/01/02");
        g.setValue(2, r, 45000.0 + r);
        g.setCell(3, r, std::to_string(r));
        g.setValue(3, r, r);
    }
    g.setCell(1, 4993, "Sum 12");
    std::unique_ptr<GridModel> ahead = FreshCopy(g);
    ParseInputColumnsAhead(*ahead, header);
    EXPECT_EQ(DecimalCommaCount, 0) << "parsing ahead moves no counter";
    NumberDisplay limits;
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        TCalcSheetHeaderRec h1 = header, h2 = header;
        int d1 = 0, d2 = 0;
        std::uint8_t e1 = 0, e2 = 0;
        DecimalCommaCount = 3;
        const ColumnStatisticsResult plain = ComputeColumnStatistics(g, h1, c, true, limits, d1, e1);
        const int plainCounter = DecimalCommaCount;
        DecimalCommaCount = 3;
        const ColumnStatisticsResult parsed = ComputeColumnStatistics(*ahead, h2, c, true, limits, d2, e2);
        EXPECT_EQ(DecimalCommaCount, plainCounter);
        ExpectSameResult(parsed, plain);
        EXPECT_EQ(h2.DataKinds, h1.DataKinds);
        EXPECT_EQ(d2, d1);
        EXPECT_EQ(e2, e1);
        for (int k = 0; k < 4; ++k)
            ExpectSameColumn(*ahead, g, k);
    }
    DecimalCommaCount = 0;
}
