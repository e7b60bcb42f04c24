/*
 * Checks the text side of the table without a window: filling a column with a series, formatting
 * numbers, and copying and pasting tab-separated text. The grid tests build a GridModel of their
 * own, addressed as cell(column, row) with data from row 2, then read back both the cells and the
 * returned result. Column 16 takes the stamp of the rows written, so several tests look there too.
 * The last tests cover the notices built from a PasteResult and the conversion to Latin-1, whose
 * count of replaced characters those notices report. One test changes the global DecimalCommaCount
 * and has to put it back.
 */
#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

#include "formula/NumberText.h"
#include "platform/Latin1.h"
#include "table/ClipboardText.h"
#include "table/GridModel.h"
#include "table/SeriesText.h"

using namespace numexa;

// The step is the difference of the two texts above if their stems agree, otherwise 1: "007" after
// "005" gives 7 + 2 = "009", but "007" after "A005" gives "008". Rows 1 and 2 take the start text
// "001", whatever stands above them.
TEST(SeriesText, NextTextContinuesTheSeriesAbove)
{
    struct Case {
        int row;
        const char* above;
        const char* above2;
        const char* next;
    };
    // A single last letter wraps within its case: "Xz" goes on to "Xa", "ZZ" to "ZA". Numbers are
    // padded to the old width, negative ones too: 1 - 2 = -1 in three places is "0-1". They may
    // also grow, as "A99" does to "A100".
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
    // A cell that already holds text keeps it; an empty one below the same two texts would get
    // "009".
    EXPECT_EQ(NextSeriesText(5, "keep", "001", "007", "005"), "keep");
}

TEST(SeriesText, ArithmeticSeriesGoesBelowTheData)
{
    GridModel grid(8000);
    NumberDisplay display;
    // In order: prefix, end text, first number, increment, count, and whether column 16 is
    // stamped.
    ArithmeticSeries s{"No.", " kg", 1, 0.5, 4, true};
    SeriesWriteResult r = WriteArithmeticSeries(grid, 0, s, display, "2026/12/21-101500");
    EXPECT_EQ(r.written, 4);
    EXPECT_FALSE(r.tableFull);
    const char* texts[] = {"No.1 kg", "No.1.5 kg", "No.2 kg", "No.2.5 kg"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(grid.cell(0, 2 + i), texts[i]);
        // Halves are exact in binary, so the doubles can be compared for equality.
        EXPECT_EQ(grid.value(0, 2 + i), 1 + 0.5 * i);
        EXPECT_EQ(grid.cell(16, 2 + i), "2026/12/21-101500");
    }

    // A statistics row in the way is emptied and the series starts after the data.
    GridModel g2(8000);
    for (int row = 2; row <= 10; ++row)
        g2.setCell(1, row, "5");
    g2.setCell(1, 12, "Sum 45");
    // A statistics text does not count as data: the series starts in row 11, not 13, and its
    // second item lands in row 12 where "Sum 45" stood.
    r = WriteArithmeticSeries(g2, 1, ArithmeticSeries{"", "", 7, 1, 2, false}, display, "");
    EXPECT_EQ(r.firstRow, 11);
    EXPECT_EQ(g2.cell(1, 11), "7");
    EXPECT_EQ(g2.cell(1, 12), "8");
    EXPECT_EQ(g2.cell(16, 11), "");

    // The table's end: the item in row MaxRows + 4 is the last one.
    GridModel g3(8000);
    for (int row = 2; row <= 8003; ++row)
        g3.setCell(2, row, "1");
    // Data down to row 8003 leaves only row 8004 for the five items, so one is written and
    // tableFull tells of the cut.
    r = WriteArithmeticSeries(g3, 2, ArithmeticSeries{"", "", 1, 1, 5, false}, display, "");
    EXPECT_EQ(r.written, 1);
    EXPECT_TRUE(r.tableFull);
    EXPECT_EQ(g3.cell(2, 8004), "1");
    EXPECT_EQ(g3.cell(2, 8005), "");

    // A count beyond the table, up to the largest int, stops at its end
    // (the item in row MaxRows + 4) and never overflows.
    struct Beyond {
        const char* name;
        int count;
    };
    for (const Beyond& b : {Beyond{"one more than reaches the end", 104}, Beyond{"the largest int", 2147483647}}) {
        SCOPED_TRACE(b.name);
        GridModel g4(100);
        r = WriteArithmeticSeries(g4, 0, ArithmeticSeries{"", "", 1, 1, b.count, false}, display, "");
        // Rows 2 to 104 hold 103 items, which makes 104 the smallest count that does not fit. With
        // the largest int, adding the count to the first row would already overflow.
        EXPECT_EQ(r.written, 103);
        EXPECT_TRUE(r.tableFull);
        EXPECT_EQ(g4.cell(0, 104), "103");
        EXPECT_EQ(g4.cell(0, 105), "");
    }
}

TEST(SeriesText, NumberFormatRewritesNumbersOnly)
{
    NumberDisplay display;
    // The first argument picks the form, the second the digits: 2 gives that many decimals (three
    // in 1.235E-05), 1 gives significant digits (12.3456 becomes 12.3), and 0 turns "2.50" into
    // the plain 2.5.
    EXPECT_EQ(FormatCellText(2, "3", 1.2345678e-05, "1.2345678E-05", display), "1.235E-05");
    EXPECT_EQ(FormatCellText(1, "3", 12.3456, "12.3456", display), "12.3");
    EXPECT_EQ(FormatCellText(0, "3", 2.5, "2.50", display), "2.5");

    GridModel grid(100);
    grid.setCell(0, 2, "1.23456");
    grid.setValue(0, 2, 1.23456);
    grid.setCell(0, 3, "word");
    grid.setCell(0, 4, "Sum 1");
    // The result counts the cells rewritten: just the number in row 2, since a word and a
    // statistics text are left alone.
    EXPECT_EQ(FormatColumnTexts(grid, 0, 1, 0, 2, "2", display), 1);
    EXPECT_EQ(grid.cell(0, 2), "1.23");
    EXPECT_EQ(grid.cell(0, 3), "word");
    EXPECT_EQ(grid.cell(0, 4), "Sum 1");

    DecimalCommaCount = 6;
    EXPECT_EQ(FormatCellText(2, "2", 1.5, "1.5", display), "1,50");
    // The setting is global, so without this reset later tests in the same process would get
    // decimal commas. EXPECT instead of ASSERT above lets the reset run even after a mismatch.
    DecimalCommaCount = 0;
}

TEST(ClipboardText, CopyTakesTheUsedColumnsOfTheSelection)
{
    GridModel grid(100);
    grid.setCell(3, 2, "d");
    grid.setCell(5, 2, "12.5*");
    grid.setCell(3, 3, "d2");
    // The block is rows 2 to 3 of columns 3 to 5. Column 4 is empty and gets no field, hence the
    // single tab between "d" and "12.5". The asterisk is not copied, and the empty cell below
    // "12.5*" still yields its tab, which keeps the columns aligned.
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
    // "2" and "4" fall on column B and are dropped, not moved to another column, so two of the
    // four fields count.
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
    // Column 0 is still a target here, but its date-time mark wins: both lines go into
    // skippedTimeCells.
    r = PasteText(grid, "7\n8\n", 0, 2, targets, time, "s");
    EXPECT_EQ(r.fieldsPasted, 0);
    EXPECT_EQ(r.skippedTimeCells, 2);
    EXPECT_EQ(grid.cell(0, 2), "");

    // A line longer than the table is cut at the last column.
    PasteTargets allTargets{};
    allTargets.fill(true);
    PasteTargets noTime{};
    // Thirty tabs make 31 empty fields; the 17 that fall on columns 0 to 16 count as pasted
    // although they carry no text.
    r = PasteText(grid, std::string(30, '\t') + "\n", 0, 2, allTargets, noTime, "");
    EXPECT_EQ(r.fieldsPasted, 17);
}

TEST(ClipboardText, PasteWritesDataRowsOnlyAndCountsTheLinesLeftOver)
{
    // 100 data rows: grid rows 2 to 101 of 120.
    struct Case {
        const char* name;
        int startRow;
        int lines;
        int lastRow;     // the last row written, -1 for none
        int notPasted;
    };
    // From row 90, 101 - 90 + 1 = 12 lines fit; from row 2, 9000 lines fill 100 rows and leave
    // 8900. A start in the heading row pastes nothing, yet reports no lines left over.
    const Case cases[] = {
        {"ends on the last data row", 90, 12, 101, 0},
        {"one line too many", 90, 13, 101, 1},
        {"far more lines than rows", 2, 9000, 101, 8900},
        {"from the last data row", 101, 3, 101, 2},
        {"below the last data row", 105, 4, -1, 4},
        {"the notes row takes a line", 1, 2, 2, 0},
        {"the heading row takes none", 0, 2, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridModel grid(100);
        for (int col = 0; col < GridModel::ColumnCount; ++col)
            grid.setCell(col, 0, "H");
        PasteTargets targets{};
        targets[0] = true;
        std::string text;
        for (int i = 0; i < c.lines; ++i)
            text += std::to_string(i + 1) + "\r\n";
        const PasteResult r = PasteText(grid, text, 0, c.startRow, targets, PasteTargets{}, "stamp");
        EXPECT_EQ(r.lastRow, c.lastRow);
        EXPECT_EQ(r.linesNotPasted, c.notPasted);
        EXPECT_EQ(r.fieldsPasted, c.lastRow < 0 ? 0 : c.lastRow - c.startRow + 1);
        // Line n carries the number n, so the last cell shows whether the lines kept their places:
        // from row 90, row 101 must hold "12".
        if (c.lastRow >= 0)
            EXPECT_EQ(grid.cell(0, c.lastRow), std::to_string(c.lastRow - c.startRow + 1));
        // Nothing below the last data row, and the headings stay.
        for (int row = 102; row < grid.rowCount(); ++row) {
            EXPECT_EQ(grid.cell(0, row), "") << row;
            EXPECT_EQ(grid.cell(16, row), "") << row;
        }
        EXPECT_EQ(grid.cell(0, 0), "H");
    }
}

TEST(ClipboardText, PasteDropsNulBytesFromTheCells)
{
    GridModel grid(100);
    PasteTargets targets{};
    targets[0] = targets[1] = true;
    using namespace std::string_literals;
    // The s suffix keeps the NULs inside the string; a plain literal would end at the first one,
    // after "ab". The two fields of NULs alone still count, which makes four.
    PasteResult r = PasteText(grid, "ab\0cd\tx\r\n\0\t\0\r\n"s, 0, 2, targets, PasteTargets{}, "stamp");
    EXPECT_EQ(r.fieldsPasted, 4);
    EXPECT_EQ(grid.cell(0, 2), "abcd");
    EXPECT_EQ(grid.cell(1, 2), "x"); // the next column keeps its own text
    EXPECT_EQ(grid.cell(16, 2), "stamp");
    // A field of NULs alone is an empty field: the row holds nothing and loses its stamp.
    EXPECT_EQ(grid.cell(0, 3), "");
    EXPECT_EQ(grid.cell(1, 3), "");
    EXPECT_EQ(grid.cell(16, 3), "");
}

TEST(ClipboardText, PasteNoticesTellWhatWasNotPastedAsItCame)
{
    struct Case {
        const char* name;
        PasteResult result;
        int replaced;
        std::vector<std::string> lines;
    };
    const char* const timeLine =
        "2 cell(s) of date-time columns were not pasted: please click Time button to input or modify Date/Time";
    const char* const rowsLine = "983 line(s) did not fit into the 8000 data rows of the table and were not pasted";
    const char* const charsLine = "3 character(s) that the table cannot hold were pasted as \"?\"";
    // The five numbers are fieldsPasted, skippedTimeCells, linesNotPasted, firstRow and lastRow,
    // with -1 for the rows when nothing was written.
    const Case cases[] = {
        {"all pasted", {5, 0, 0, 2, 6}, 0, {}},
        {"date-time cells", {5, 2, 0, 2, 6}, 0, {timeLine}},
        {"lines left over", {8000, 0, 983, 2, 8001}, 0, {rowsLine}},
        {"characters replaced", {5, 0, 0, 2, 6}, 3, {charsLine}},
        {"all three", {5, 2, 983, 2, 6}, 3, {timeLine, rowsLine, charsLine}},
        // Replaced characters of a paste that wrote nothing are not told.
        {"nothing pasted", {0, 0, 983, -1, -1}, 3, {rowsLine}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PasteNoticeLines(c.result, c.replaced, 8000), c.lines);
    }
}

TEST(ClipboardText, CharactersOutsideLatin1BecomeOneQuestionMarkEachAndAreCounted)
{
    struct Case {
        const char* name;
        QString text;
        std::string latin1;
        int replaced;
    };
    // Latin-1 holds code points up to 0xFF in one byte each, so the accented letter and the degree
    // sign pass unchanged, while the euro sign and the curly quotes lie above that range.
    const Case cases[] = {
        {"euro sign", QStringLiteral("\u20AC5"), "?5", 1},
        {"low and high quotes", QStringLiteral("\u201Ehi\u201C"), "?hi?", 2},
        {"Latin-1 letters and the degree sign", QStringLiteral("\u00E9\u00B0"), "\xE9\xB0", 0},
        {"a character of two UTF-16 units", QString::fromUtf8("a\xF0\x9F\x98\x80z"), "a?z", 1},
        {"empty", QString(), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -1 shows that ToLatin1 sets the count itself, also to 0 for an empty text.
        int replaced = -1;
        EXPECT_EQ(ToLatin1(c.text, replaced), c.latin1);
        EXPECT_EQ(replaced, c.replaced);
    }
}
