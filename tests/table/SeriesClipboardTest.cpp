#include <gtest/gtest.h>

#include "formula/NumberText.h"
#include "table/ClipboardText.h"
#include "table/GridModel.h"
#include "table/SeriesText.h"

using namespace numexa;

TEST(SeriesText, NextTextContinuesTheSeriesAbove)
{
    struct Case {
        int row;
        const char* above;
        const char* above2;
        const char* next;
    };
    const Case cases[] = {
        {2, "", "", "001"},      {1, "x", "", "001"},     {3, "007", "", "008"},   {3, "b", "", "c"},
        {3, "ab", "", "ab"},     {3, "", "", ""},         {4, "", "005", ""},      {4, "007", "005", "009"},
        {4, "007", "A005", "008"}, {4, "A99", "A98", "A100"}, {4, "Xz", "Xy", "Xa"}, {4, "ZZ", "ZY", "ZA"},
        {4, "ab", "xy", "ab"},   {4, "A1", "A1", "A1"},   {4, "003", "005", "001"}, {4, "001", "003", "0-1"},
        {4, "9999999", "", "91000000"}, // at most six trailing digits count: the stem is "9"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.above) + " / " + c.above2);
        EXPECT_EQ(NextSeriesText(c.row, "", "001", c.above, c.above2), c.next);
    }
    EXPECT_EQ(NextSeriesText(5, "keep", "001", "007", "005"), "keep");
}

TEST(SeriesText, ArithmeticSeriesGoesBelowTheData)
{
    GridModel grid(8000);
    NumberDisplay display;
    ArithmeticSeries s{"No.", " kg", 1, 0.5, 4, true};
    SeriesWriteResult r = WriteArithmeticSeries(grid, 0, s, display, "2026/12/21-101500");
    EXPECT_EQ(r.written, 4);
    EXPECT_FALSE(r.tableFull);
    const char* texts[] = {"No.1 kg", "No.1.5 kg", "No.2 kg", "No.2.5 kg"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(grid.cell(0, 2 + i), texts[i]);
        EXPECT_EQ(grid.value(0, 2 + i), 1 + 0.5 * i);
        EXPECT_EQ(grid.cell(16, 2 + i), "2026/12/21-101500");
    }

    // A statistics row in the way is emptied and the series starts after the data.
    GridModel g2(8000);
    for (int row = 2; row <= 10; ++row)
        g2.setCell(1, row, "5");
    g2.setCell(1, 12, "Sum 45");
    r = WriteArithmeticSeries(g2, 1, ArithmeticSeries{"", "", 7, 1, 2, false}, display, "");
    EXPECT_EQ(r.firstRow, 11);
    EXPECT_EQ(g2.cell(1, 11), "7");
    EXPECT_EQ(g2.cell(1, 12), "8");
    EXPECT_EQ(g2.cell(16, 11), "");

    // The table's end: the item in row MaxRows + 4 is the last one.
    GridModel g3(8000);
    for (int row = 2; row <= 8003; ++row)
        g3.setCell(2, row, "1");
    r = WriteArithmeticSeries(g3, 2, ArithmeticSeries{"", "", 1, 1, 5, false}, display, "");
    EXPECT_EQ(r.written, 1);
    EXPECT_TRUE(r.tableFull);
    EXPECT_EQ(g3.cell(2, 8004), "1");
    EXPECT_EQ(g3.cell(2, 8005), "");

    // A count beyond the table is bounded, never overflows.
    GridModel g4(100);
    r = WriteArithmeticSeries(g4, 0, ArithmeticSeries{"", "", 1, 1, 2147483647, false}, display, "");
    EXPECT_EQ(r.written, 100);
    EXPECT_EQ(g4.cell(0, 101), "100");
}

TEST(SeriesText, NumberFormatRewritesNumbersOnly)
{
    NumberDisplay display;
    EXPECT_EQ(FormatCellText(2, "3", 1.2345678e-05, "1.2345678E-05", display), "1.235E-05");
    EXPECT_EQ(FormatCellText(1, "3", 12.3456, "12.3456", display), "12.3");
    EXPECT_EQ(FormatCellText(0, "3", 2.5, "2.50", display), "2.5");

    GridModel grid(100);
    grid.setCell(0, 2, "1.23456");
    grid.setValue(0, 2, 1.23456);
    grid.setCell(0, 3, "word");
    grid.setCell(0, 4, "Sum 1");
    EXPECT_EQ(FormatColumnTexts(grid, 0, 1, 0, 2, "2", display), 1);
    EXPECT_EQ(grid.cell(0, 2), "1.23");
    EXPECT_EQ(grid.cell(0, 3), "word");
    EXPECT_EQ(grid.cell(0, 4), "Sum 1");

    DecimalCommaCount = 6;
    EXPECT_EQ(FormatCellText(2, "2", 1.5, "1.5", display), "1,50");
    DecimalCommaCount = 0;
}

TEST(ClipboardText, CopyTakesTheUsedColumnsOfTheSelection)
{
    GridModel grid(100);
    grid.setCell(3, 2, "d");
    grid.setCell(5, 2, "12.5*");
    grid.setCell(3, 3, "d2");
    EXPECT_EQ(CopyText(grid, GridBlock{2, 3, 3, 5}), "d\t12.5\r\nd2\t\r\n");

    const GridBlock all = UsedBlock(grid, 0, 16);
    EXPECT_EQ(all.left, 3);
    EXPECT_EQ(all.right, 5);
    EXPECT_EQ(all.bottom, 3);
}

TEST(ClipboardText, PasteFillsTheTargetsOnly)
{
    GridModel grid(100);
    PasteTargets targets{};
    targets[0] = true; // A is an input column, B is not
    PasteTargets time{};
    PasteResult r = PasteText(grid, "1\t2\r\n3\t4\r\n", 0, 5, targets, time, "stamp");
    EXPECT_EQ(r.fieldsPasted, 2);
    EXPECT_EQ(grid.cell(0, 5), "1");
    EXPECT_EQ(grid.cell(0, 6), "3");
    EXPECT_EQ(grid.cell(1, 5), "");
    EXPECT_EQ(grid.cell(16, 5), "stamp");
    EXPECT_EQ(r.firstRow, 5);
    EXPECT_EQ(r.lastRow, 6);

    // An empty first field empties the cell and the row loses its stamp.
    r = PasteText(grid, "\t9\n", 0, 5, targets, time, "stamp");
    EXPECT_EQ(grid.cell(0, 5), "");
    EXPECT_EQ(grid.cell(16, 5), "");

    // Nothing lands outside the targets; date-time columns are counted, not written.
    PasteTargets none{};
    EXPECT_EQ(PasteText(grid, "7\n", 16, 2, none, time, "s").fieldsPasted, 0);
    time[0] = true;
    r = PasteText(grid, "7\n8\n", 0, 2, targets, time, "s");
    EXPECT_EQ(r.fieldsPasted, 0);
    EXPECT_EQ(r.skippedTimeCells, 2);
    EXPECT_EQ(grid.cell(0, 2), "");

    // A line longer than the table is cut at the last column.
    PasteTargets allTargets{};
    allTargets.fill(true);
    PasteTargets noTime{};
    r = PasteText(grid, std::string(30, '\t') + "\n", 0, 2, allTargets, noTime, "");
    EXPECT_EQ(r.fieldsPasted, 17);
}
