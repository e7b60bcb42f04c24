#include "table/ColumnStatistics.h"

#include "formula/NumberText.h"
#include "sheets/SheetRecords.h"
#include "table/GridModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

using namespace numexa;

namespace {

class ColumnStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DecimalCommaCount = 0;
        header = TCalcSheetHeaderRec::Cleared();
        header.ColumnKinds[0] = 1;
        decimals.fill(-7);
        exponent.fill(9);
    }
    void TearDown() override { DecimalCommaCount = 0; }

    void Fill(int col, int firstRow, std::initializer_list<const char*> texts)
    {
        int r = firstRow;
        for (const char* t : texts)
            grid.setCell(col, r++, t);
    }

    ColumnStatisticsResult Run(int col = 0, bool current = true)
    {
        return ComputeColumnStatistics(grid, header, col, current, limits, decimals[col], exponent[col]);
    }

    GridModel grid{200};
    TCalcSheetHeaderRec header;
    NumberDisplay limits;
    std::array<int, 16> decimals{};
    std::array<std::uint8_t, 16> exponent{};
};

} // namespace

TEST_F(ColumnStatisticsTest, TwoFourSixGivesTheFiguresAndTexts)
{
    Fill(0, 2, {"2", "4", "6"});
    const ColumnStatisticsResult r = Run();
    ASSERT_EQ(r.outcome, StatisticsOutcome::Numbers);
    EXPECT_EQ(r.lastDataRow, 4);
    EXPECT_EQ(r.scanEnd, 64); // the 61st row of the run (row 65) stops the scan
    EXPECT_EQ(r.numberCount, 3);
    EXPECT_EQ(r.decimals, 0);
    EXPECT_EQ(decimals[0], 0);
    EXPECT_EQ(exponent[0], 0);
    EXPECT_EQ(header.DataKinds[0], 0);
    EXPECT_TRUE(r.positive);
    EXPECT_DOUBLE_EQ(r.sum, 12);
    EXPECT_DOUBLE_EQ(r.mean, 4);
    EXPECT_DOUBLE_EQ(r.stdDeviation, 2);
    EXPECT_DOUBLE_EQ(r.rms, std::sqrt(56.0 / 3.0));
    EXPECT_EQ(r.texts[StatisticSum], "12");
    EXPECT_EQ(r.texts[StatisticMean], "4.00 (100%)");
    EXPECT_EQ(r.texts[StatisticStd], "2.00 (50.00%)");
    EXPECT_EQ(r.texts[StatisticRms], "4.32");
    EXPECT_EQ(r.texts[StatisticMin], "2 (50.00%)");
    EXPECT_EQ(r.texts[StatisticMax], "6 (150.00%)");
    // The cells were read into ColumnValues.
    EXPECT_DOUBLE_EQ(grid.value(0, 3), 4);
    // No box was checked: nothing is written under the data.
    EXPECT_TRUE(r.writtenRowTexts.empty());
    for (int row = 5; row < 70; ++row)
        EXPECT_TRUE(grid.cell(0, row).empty()) << row;
    // The panel of the current column.
    EXPECT_TRUE(r.panel.update);
    EXPECT_TRUE(r.panel.show);
    EXPECT_TRUE(r.panel.boxesVisible);
    EXPECT_FALSE(r.panel.seriesEnabled);
    EXPECT_TRUE(r.panel.formatEnabled);
    EXPECT_FALSE(r.panel.chartEnabled); // no other bound column with values
}

TEST_F(ColumnStatisticsTest, SuffixesDecimalsAndExponentForms)
{
    struct Case {
        std::vector<const char*> cells;
        const char* sum;
        const char* mean;
        const char* std;
        const char* rms;
        const char* min;
        const char* max;
    };
    const Case cases[] = {
        // A negative value: no percentages at all.
        {{"-1", "4", "6"}, "9", "3.00", "3.61", "4.20", "-1", "6"},
        // Exactly two numbers: Std divides by 1.
        {{"1", "3"}, "4", "2.00 (100%)", "1.41 (70.71%)", "2.24", "1 (50.00%)", "3 (150.00%)"},
        // The most decimals of the column set the places; a comma counts as separator.
        {{"1.5", "2,25"}, "3.75", "1.8750 (100%)", "0.5303 (28.28%)", "1.9121", "1.5 (80.00%)",
         "2,25 (120.00%)"},
        // One constant form raises the places to six and eight; Min keeps the cell's text.
        {{"2pi", "7"}, "13.283185", "6.64159265 (100%)", "0.50686453 (7.63%)", "6.65125618",
         "2pi (94.60%)", "7 (105.40%)"},
        // A zero minimum is still positive.
        {{"0", "2"}, "2", "1.00 (100%)", "1.41 (141.42%)", "1.41", "0 (0.00%)", "2 (200.00%)"},
        // A sum of 1e10 or more is printed in exponent form.
        {{"6000000000", "5000000000"}, "1E+10", "5500000000.00 (100%)", "707106781.19 (12.86%)",
         "5522680508.59", "5000000000 (90.91%)", "6000000000 (109.09%)"},
        // A tiny mean stays fixed in a column without "E+"/"E-" ...
        {{"0.00000000001", "0.00000000001"}, "0.00000000002", "0.0000000000100 (100%)",
         "0.0000000000000 (0.00%)", "0.0000000000100", "0.00000000001 (100.00%)",
         "0.00000000001 (100.00%)"},
        // ... and takes exponent form in one that has them.
        {{"1.0E-11", "0.00000000001"}, "2.00000000000E-11", "1.0000000000000E-11 (100%)",
         "0.0000000000000 (0.00%)", "1.0000000000000E-11", "1.0E-11 (100.00%)",
         "1.0E-11 (100.00%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cells[0]) + " " + c.cells[1]);
        grid.clearAll();
        int row = 2;
        for (const char* t : c.cells)
            grid.setCell(0, row++, t);
        const ColumnStatisticsResult r = Run();
        ASSERT_EQ(r.outcome, StatisticsOutcome::Numbers);
        EXPECT_EQ(r.texts[StatisticSum], c.sum);
        EXPECT_EQ(r.texts[StatisticMean], c.mean);
        EXPECT_EQ(r.texts[StatisticStd], c.std);
        EXPECT_EQ(r.texts[StatisticRms], c.rms);
        EXPECT_EQ(r.texts[StatisticMin], c.min);
        EXPECT_EQ(r.texts[StatisticMax], c.max);
    }
}

TEST_F(ColumnStatisticsTest, EqualExtremesReportTheFirstRow)
{
    Fill(0, 2, {"5", "3.0", "9", "3", "9.0"});
    const ColumnStatisticsResult r = Run();
    EXPECT_EQ(r.minimumRow, 3);
    EXPECT_EQ(r.maximumRow, 4);
    EXPECT_EQ(r.texts[StatisticMin].substr(0, 4), "3.0 ");
    EXPECT_EQ(r.texts[StatisticMax].substr(0, 2), "9 ");
}

TEST_F(ColumnStatisticsTest, NumberTestCases)
{
    const std::string degree = "45\xB0";
    struct Case {
        std::string text;
        bool number;
        int decimals;
        bool constant;
        bool exponentPart;
    };
    const Case cases[] = {
        {"12", true, 0, false, false},         {"-3.5", true, 1, false, false},
        {"4,25", true, 2, false, false},       {"2pi", true, 0, true, false},
        {"pi", true, 0, true, false},          {"e", true, 0, true, false},
        {degree, true, 0, false, false},       {"1.5E+03", true, 1, false, true},
        {".5", false, 0, false, false},        {"-pi", false, 0, true, false},
        {"-e", false, 0, true, false},         {"1E5", false, 0, false, false},
        {"1.5e+3", false, 0, false, false},    {"50%", false, 0, false, false},
        {"1,234.5", false, 0, false, false},   {"E+5", false, 0, false, true},
        {"\xB0", false, 0, false, false},      {"1E+", false, 0, false, false},
        {"1E+5x", false, 0, false, false},     {"2.5e", true, 1, true, false},
        {"-", false, 0, false, false},         {" 1", false, 0, false, false},
        {"3.125E-7", true, 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const StatisticsNumberTest t = TestStatisticsNumber(c.text);
        EXPECT_EQ(t.isNumber, c.number);
        if (c.number) {
            EXPECT_EQ(t.decimals, c.decimals);
            EXPECT_EQ(t.constantForm, c.constant);
        }
        EXPECT_EQ(t.exponentPart, c.exponentPart);
    }
}

TEST_F(ColumnStatisticsTest, TextColumnRuleAllowsTwoFailures)
{
    // Ten data cells with a Sum row under them; eight pass -> numbers, seven -> text.
    for (int numbers : {8, 7}) {
        SCOPED_TRACE(numbers);
        grid.clearAll();
        for (int i = 0; i < 10; ++i)
            grid.setCell(0, 2 + i, i < numbers ? std::to_string(i + 1) : "word");
        grid.setCell(0, 14, "Sum old");
        const ColumnStatisticsResult r = Run();
        EXPECT_EQ(r.dataCells, 10);
        EXPECT_EQ(r.numberCount, numbers);
        if (numbers == 8) {
            EXPECT_EQ(r.outcome, StatisticsOutcome::Numbers);
            EXPECT_EQ(header.DataKinds[0], 0);
            EXPECT_EQ(grid.cell(0, 14), "Sum 36"); // the checked Sum box keeps its row, refreshed
            EXPECT_TRUE(r.labelsMet[StatisticSum]);
        } else {
            EXPECT_EQ(r.outcome, StatisticsOutcome::Text);
            EXPECT_EQ(header.DataKinds[0], 1);
            EXPECT_TRUE(grid.cell(0, 14).empty());
            EXPECT_TRUE(r.panel.setBoxes);
            EXPECT_FALSE(r.panel.boxesVisible);
            EXPECT_FALSE(r.panel.show); // no other column to chart
            for (const std::string& t : r.texts)
                EXPECT_TRUE(t.empty());
        }
        EXPECT_EQ(decimals[0], 0); // set in both cases
    }
}

TEST_F(ColumnStatisticsTest, OneNumberAmongTwoCellsIsText)
{
    Fill(0, 2, {"1", "abc"});
    const ColumnStatisticsResult r = Run();
    EXPECT_EQ(r.outcome, StatisticsOutcome::Text); // P < 2
    EXPECT_EQ(header.DataKinds[0], 1);
}

TEST_F(ColumnStatisticsTest, AnExponentPartMarksTheColumnEvenWhenItFails)
{
    Fill(0, 2, {"1", "2", "E+5"});
    const ColumnStatisticsResult r = Run();
    EXPECT_EQ(r.outcome, StatisticsOutcome::Numbers); // 2 numbers of 3 cells
    EXPECT_EQ(exponent[0], 1);
}

TEST_F(ColumnStatisticsTest, FewerThanTwoDataCellsGiveNoStatistics)
{
    // An empty column, and one value with a Sum row left under it.
    for (bool oneValue : {false, true}) {
        SCOPED_TRACE(oneValue);
        grid.clearAll();
        if (oneValue) {
            grid.setCell(0, 2, "5");
            grid.setCell(0, 5, "Sum 5");
        }
        for (int kind : {1, 2}) {
            header.ColumnKinds[0] = static_cast<std::uint8_t>(kind);
            const ColumnStatisticsResult r = Run();
            EXPECT_EQ(r.outcome, StatisticsOutcome::TooFewData);
            EXPECT_TRUE(grid.cell(0, 5).empty());
            EXPECT_EQ(decimals[0], -7); // untouched
            EXPECT_TRUE(r.texts[StatisticStd].empty());
            if (kind == 1) {
                EXPECT_TRUE(r.panel.show);
                EXPECT_TRUE(r.panel.seriesEnabled);
                EXPECT_FALSE(r.panel.chartEnabled);
                EXPECT_FALSE(r.panel.formatEnabled);
                EXPECT_FALSE(r.panel.boxesVisible);
            } else {
                EXPECT_FALSE(r.panel.show); // a calculated column hides the panel
                EXPECT_FALSE(r.panel.setButtons);
            }
        }
    }
}

TEST_F(ColumnStatisticsTest, DateTimeColumnKeepsItsKindAndGetsNoRows)
{
    header.DataKinds[0] = 2;
    Fill(0, 1, {"TIME", "2016/05/03 14:05:09  42493.5", "2016/05/04 14:05:09  42494.5"});
    grid.setCell(0, 6, "Sum 3");
    // A number column B with two values lets the Chart button work.
    header.ColumnKinds[1] = 1;
    header.DataKinds[1] = 0;
    Fill(1, 2, {"1", "2"});
    for (bool current : {true, false}) {
        const ColumnStatisticsResult r = Run(0, current);
        EXPECT_EQ(r.outcome, StatisticsOutcome::DateTime);
        EXPECT_EQ(header.DataKinds[0], 2);
        EXPECT_EQ(decimals[0], -7);
        EXPECT_EQ(exponent[0], 9);
        EXPECT_TRUE(grid.cell(0, 6).empty());
        // The other columns are counted for the current column's tools only.
        EXPECT_EQ(r.valueCounts[1], current ? 2 : 0);
        EXPECT_EQ(r.panel.update, current);
        if (current) {
            EXPECT_TRUE(r.panel.show);
            EXPECT_TRUE(r.panel.chartEnabled);
            EXPECT_FALSE(r.panel.seriesEnabled);
        }
    }
}

TEST_F(ColumnStatisticsTest, ChartDependsOnTheOtherColumns)
{
    Fill(0, 2, {"1", "2"});
    header.ColumnKinds[3] = 2; // a calculated column with two values
    header.DataKinds[3] = 2;   // a date-time column
    Fill(3, 2, {"x", "y"});
    grid.setValue(3, 2, 41000.5);
    EXPECT_TRUE(Run().panel.chartEnabled); // numbers chart against kinds 0 or 2
    EXPECT_DOUBLE_EQ(grid.value(3, 2), 41000.5); // the stored value of a calculated column stays

    Fill(0, 2, {"a", "b"});
    const ColumnStatisticsResult text = Run();
    EXPECT_EQ(text.outcome, StatisticsOutcome::Text);
    EXPECT_FALSE(text.panel.chartEnabled); // text charts only against kind 0
    EXPECT_FALSE(text.panel.show);
}

TEST_F(ColumnStatisticsTest, CheckedRowsAreRewrittenOrAddedAndOthersOnlyRefreshed)
{
    Fill(0, 2, {"2", "4", "6"});
    grid.setCell(0, 7, "Mean old");   // L + 3
    grid.setCell(0, 9, "RMS old");    // a hand-typed RMS row further down
    const ColumnStatisticsResult r = Run();
    EXPECT_TRUE(r.labelsMet[StatisticMean]);
    EXPECT_TRUE(r.labelsMet[StatisticRms]);
    EXPECT_FALSE(r.labelsMet[StatisticSum]);
    EXPECT_EQ(r.rows[StatisticMean], 7);
    EXPECT_EQ(r.rows[StatisticRms], 9);
    EXPECT_EQ(r.rows[StatisticSum], -1);
    EXPECT_EQ(grid.cell(0, 7), "Mean 4.00 (100%)");
    EXPECT_EQ(grid.cell(0, 9), "RMS 4.32");
    EXPECT_EQ(r.writtenRowTexts, (std::vector<std::string>{"Mean 4.00 (100%)", "RMS 4.32"}));
    for (int row : {5, 6, 8, 10, 11})
        EXPECT_TRUE(grid.cell(0, row).empty()) << row;
}

TEST_F(ColumnStatisticsTest, ACheckedRowFoundOnlyAtTheStopIsWrittenAgainUnderTheData)
{
    // Data in rows 2 and 3; rows 4..63 are a run of 60, and the Max row at 64
    // stops the scan and is met there.
    Fill(0, 1, {"note", "1", "3"});
    grid.setCell(0, 64, "Max old");
    const ColumnStatisticsResult r = Run();
    EXPECT_EQ(r.scanEnd, 63);
    EXPECT_TRUE(r.labelsMet[StatisticMax]);
    EXPECT_EQ(r.rows[StatisticMax], 6); // the first empty cell from L + 3
    EXPECT_EQ(grid.cell(0, 6), "Max 3 (150.00%)");
}

TEST_F(ColumnStatisticsTest, NotCurrentColumnOnlyRefreshes)
{
    Fill(0, 2, {"2", "4", "6"});
    grid.setCell(0, 9, "Sum old");
    grid.setCell(0, 70, "Max old"); // past E + 3: left alone
    const ColumnStatisticsResult r = Run(0, false);
    EXPECT_FALSE(r.panel.update);
    EXPECT_EQ(grid.cell(0, 9), "Sum 12");
    EXPECT_EQ(grid.cell(0, 70), "Max old");
    EXPECT_TRUE(r.writtenRowTexts.empty());
}

TEST_F(ColumnStatisticsTest, StatisticsRightUnderTheDataMoveTwoRowsDown)
{
    // Rows as the Sum and Mean boxes left them: data 2..4, rows at 7 and 8.
    Fill(0, 2, {"2", "4", "6"});
    Fill(0, 7, {"Sum 12", "Mean 4.00 (100%)"});
    // Typing into row 5 (two rows above the block) leaves it in place.
    grid.setCell(0, 5, "8");
    ColumnStatisticsResult r = Run();
    EXPECT_FALSE(r.gapRestored);
    EXPECT_EQ(grid.cell(0, 7), "Sum 20");
    // Typing into row 6, right above it, moves the block two rows down.
    grid.setCell(0, 6, "10");
    r = Run();
    EXPECT_TRUE(r.gapRestored);
    EXPECT_EQ(r.firstStatisticsRow, 7);
    EXPECT_TRUE(grid.cell(0, 7).empty());
    EXPECT_TRUE(grid.cell(0, 8).empty());
    EXPECT_EQ(grid.cell(0, 9), "Sum 30");
    EXPECT_EQ(grid.cell(0, 10), "Mean 6.00 (100%)");
}

TEST_F(ColumnStatisticsTest, TheGridsEndIsNeverPassed)
{
    GridModel small(10); // 30 rows: data rows 2..11, spare rows up to 29
    auto run = [&] { return ComputeColumnStatistics(small, header, 0, true, limits, decimals[0], exponent[0]); };
    // A block right under the data near the end: only rows up to 29 are written.
    for (int row = 2; row <= 25; ++row)
        small.setCell(0, row, "1");
    small.setCell(0, 26, "Sum 0");
    small.setCell(0, 27, "Mean 0");
    ColumnStatisticsResult r = run();
    EXPECT_TRUE(r.gapRestored);
    EXPECT_EQ(r.scanEnd, 29);
    EXPECT_TRUE(small.cell(0, 26).empty());
    EXPECT_TRUE(small.cell(0, 27).empty());
    EXPECT_EQ(small.cell(0, 28), "Sum 24");
    EXPECT_EQ(small.cell(0, 29), "Mean 1.00 (100%)");

    // A Sum row left above later data is no longer found, and with no empty
    // cell from L + 3 on nothing new is written.
    small.clearAll();
    for (int row = 2; row <= 28; ++row)
        small.setCell(0, row, row == 10 ? "Sum 0" : "1");
    r = run();
    EXPECT_EQ(r.lastDataRow, 28);
    EXPECT_TRUE(r.labelsMet[StatisticSum]);
    EXPECT_EQ(r.rows[StatisticSum], -1);
    EXPECT_EQ(small.cell(0, 10), "Sum 0");
    EXPECT_TRUE(small.cell(0, 29).empty());
}

TEST_F(ColumnStatisticsTest, UnboundColumnIsLeftAlone)
{
    header.ColumnKinds[0] = 0;
    Fill(0, 2, {"1", "2", "Sum 3"});
    const ColumnStatisticsResult r = Run();
    EXPECT_EQ(r.outcome, StatisticsOutcome::NotBound);
    EXPECT_EQ(grid.cell(0, 4), "Sum 3");
    EXPECT_EQ(header.DataKinds[0], 255);
}

TEST_F(ColumnStatisticsTest, ChangesReachTheListenerAsOneBatch)
{
    Fill(0, 2, {"2", "4", "6"});
    Fill(0, 5, {"Sum 1", "Mean 1"});
    std::vector<std::array<int, 3>> notices;
    grid.setChangeListener([&](int col, int first, int last) { notices.push_back({col, first, last}); });
    Run();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0][0], 0);
    EXPECT_EQ(notices[0][1], 5);
}

TEST_F(ColumnStatisticsTest, ClearStatisticsRowsStopsAfterSixtyEmptyCells)
{
    Fill(0, 2, {"1", "Sum 1", "x"});
    grid.setCell(0, 65, "Max 1"); // rows 5..64 empty: 60, still scanned
    grid.setCell(0, 127, "Min 1"); // rows 66..126 empty: 61, past the stop
    grid.setCell(0, 6, "Sum1");   // no blank: not a statistics row
    EXPECT_EQ(ClearStatisticsRows(grid, 0), 2);
    EXPECT_TRUE(grid.cell(0, 3).empty());
    EXPECT_TRUE(grid.cell(0, 65).empty());
    EXPECT_EQ(grid.cell(0, 127), "Min 1");
    EXPECT_EQ(grid.cell(0, 6), "Sum1");
}

TEST_F(ColumnStatisticsTest, CheckBoxWritesAndRemovesItsRow)
{
    Fill(0, 1, {"Sum note", "2", "4", "6"});
    StatisticBoxRow w = ApplyStatisticCheckBox(grid, 0, StatisticMean, true, "4.00 (100%)");
    EXPECT_TRUE(w.written);
    EXPECT_EQ(w.row, 7);
    EXPECT_EQ(grid.cell(0, 7), "Mean 4.00 (100%)");
    EXPECT_EQ(w.measureText, "Mean (%)4.00 (100%)");
    w = ApplyStatisticCheckBox(grid, 0, StatisticSum, true, "12");
    EXPECT_EQ(w.row, 8);
    EXPECT_EQ(w.measureText, "Sum 12");
    // Checking again rewrites the row in place.
    w = ApplyStatisticCheckBox(grid, 0, StatisticSum, true, "13");
    EXPECT_EQ(w.row, 8);
    EXPECT_EQ(grid.cell(0, 8), "Sum 13");
    // Unchecking empties only the first Sum row under the data; the note stays.
    grid.setCell(0, 10, "Sum 99");
    const StatisticBoxRow u = ApplyStatisticCheckBox(grid, 0, StatisticSum, false, "13");
    EXPECT_FALSE(u.written);
    EXPECT_EQ(u.row, 8);
    EXPECT_TRUE(grid.cell(0, 8).empty());
    EXPECT_EQ(grid.cell(0, 10), "Sum 99");
    EXPECT_EQ(grid.cell(0, 1), "Sum note");
    // Without data the notes row is not taken for a statistics row either.
    grid.clearAll();
    grid.setCell(0, 1, "Max note");
    EXPECT_EQ(ApplyStatisticCheckBox(grid, 0, StatisticMax, false, "").row, -1);
    EXPECT_EQ(grid.cell(0, 1), "Max note");
}

TEST_F(ColumnStatisticsTest, HintZoneAndLines)
{
    // A 60 by 18 box: inner zone 10 < x < 50, 3 < y < 15.
    EXPECT_TRUE(InStatisticHintZone(60, 18, 11, 4));
    EXPECT_FALSE(InStatisticHintZone(60, 18, 10, 9));
    EXPECT_FALSE(InStatisticHintZone(60, 18, 50, 9));
    EXPECT_FALSE(InStatisticHintZone(60, 18, 30, 15));
    EXPECT_EQ(StatisticHintLines(StatisticSum, 'B', "12"),
              (std::vector<std::string>{"Sum of column B data: ", "12", "   ",
                                        "Check me to save it into the table"}));
    EXPECT_EQ(StatisticHintLines(StatisticStd, 'A', "2.00"),
              (std::vector<std::string>{"Standard deviation of column A data: ", "2.00",
                                        "Check me to save it into the table"}));
    EXPECT_EQ(StatisticOfText("Mean 3"), StatisticMean);
    EXPECT_EQ(StatisticOfText("Mean"), -1);
    EXPECT_EQ(StatisticOfText("sum 3"), -1);
}
