/*
 * Checks how ClassifyColumns judges from a grid's cells whether a column holds numbers (kind 0),
 * texts (1) or nothing (255), and how the cleanup, scan and caption functions treat the same
 * columns. Each test on the fixture starts from a fresh grid with headings and a cleared header,
 * fills cells, marks columns in ColumnKinds where needed, and checks the results along with the
 * grid and header that the calls change. Columns count from 0 for A; row 0 holds the headings, row
 * 1 the notes, and column 16 the row stamps.
 */
#include "table/ColumnClassify.h"

#include "formula/NumberText.h"
#include "sheets/SheetRecords.h"
#include "table/GridModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string>

using namespace numexa;

namespace {

class ColumnClassifyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This counter lives outside the fixture, so it is reset before and after each test to
        // keep one test's value from reaching the next.
        DecimalCommaCount = 0;
        header = TCalcSheetHeaderRec::Cleared();
        WriteGridHeadings(grid);
    }
    void TearDown() override { DecimalCommaCount = 0; }

    // Writes the texts down one column from firstRow. An empty text still takes its row: {"", "1"}
    // from row 1 puts "1" in row 2.
    void Fill(int col, int firstRow, std::initializer_list<const char*> texts)
    {
        int r = firstRow;
        for (const char* t : texts)
            grid.setCell(col, r++, t);
    }

    GridModel grid{500};
    TCalcSheetHeaderRec header;
};

} // namespace

TEST_F(ColumnClassifyTest, KindsTiesAndCaptions)
{
    struct Case {
        const char* name;
        std::initializer_list<const char*> cells; // from row 1 (the notes row)
        int kind;
        // Last filled row the scan reads, 0 when it finds none.
        int lastRow;
        const char* caption;
    };
    // The note in row 1 is counted like any other cell: "word" and "12" make one text against one
    // number, and the tie gives kind 0. In the statistics case the scan ends at "Sum 5" in row 3;
    // had it gone on, three numbers would have outvoted the single text "abc".
    const Case cases[] = {
        {"note and one number tie to numbers", {"word", "12"}, 0, 2, "Column-A-Control (data)"},
        {"note and a text", {"word", "abc"}, 1, 2, "Column-A-Control (Info)"},
        {"texts outnumber numbers", {"", "1", "x", "y"}, 1, 4, "Column-A-Control (Info)"},
        {"empty column", {}, 255, 0, "Column-A-Control"},
        {"a statistics row stops the scan", {"", "abc", "Sum 5", "1", "2", "3"}, 1, 2,
         "Column-A-Control (Info)"},
        {"degree, percent and pi forms are numbers", {"", "45\xB0", "50%", "3pi", "x"}, 0, 5,
         "Column-A-Control (data)"},
    };
    // 1 marks an input column. Left at 0, the column would be skipped and the result would be
    // empty.
    header.ColumnKinds[0] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int r = 1; r < grid.rowCount(); ++r)
            grid.clearCell(0, r);
        Fill(0, 1, c.cells);
        // Wipes the kind stored by the case before, so that no case starts from its neighbour's
        // result.
        header.DataKinds[0] = 255;
        const auto out = ClassifyColumns(grid, header, 0, 0);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].dataKind, c.kind);
        EXPECT_EQ(header.DataKinds[0], c.kind);
        EXPECT_EQ(header.ColumnRowCounts[0], c.lastRow);
        EXPECT_TRUE(out[0].drawCaption);
        EXPECT_EQ(out[0].drawnCaption, c.caption);
        EXPECT_TRUE(out[0].storedFormula.empty());
    }
}

TEST_F(ColumnClassifyTest, ScanStopsAtTheThirtyFirstEmptyCell)
{
    header.ColumnKinds[0] = 1;
    grid.setCell(0, 2, "1");
    grid.setCell(0, 33, "a"); // rows 3..32: 30 empty cells, still read
    grid.setCell(0, 65, "b"); // rows 34..64: 31 empty cells, past the stop
    grid.setCell(0, 66, "c");
    // Both texts past the stop matter: had "b" and "c" been read, three texts against one number
    // would have turned the kind to 1.
    const auto out = ClassifyColumns(grid, header, 0, 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].numbers, 1);
    EXPECT_EQ(out[0].texts, 1);
    EXPECT_EQ(out[0].dataKind, 0); // the tie goes to numbers
    EXPECT_EQ(out[0].lastRow, 33);
}

TEST_F(ColumnClassifyTest, DateTimeKindPersistsAndUnboundColumnsAreSkipped)
{
    // A stored kind 2 outlasts a new scan: the column is left out of the results and keeps its row
    // count of 7, although its cells now hold three plain numbers.
    header.ColumnKinds[0] = 1;
    header.DataKinds[0] = 2;
    header.ColumnRowCounts[0] = 7;
    Fill(0, 2, {"1", "2", "3"}); // overwritten with numbers
    header.ColumnKinds[1] = 0;
    Fill(1, 2, {"x"});
    header.ColumnKinds[2] = 2; // a calculated column: every cell reads as its stored value
    Fill(2, 2, {"?", "x"});
    grid.setValue(2, 3, 8.5);

    EXPECT_TRUE(ClassifyColumns(grid, header, 0, 0).empty());
    // Column -1 asks for all columns. Column 0 is held back by its kind 2 and column 1 by its
    // ColumnKinds of 0, which leaves column 2.
    const auto all = ClassifyColumns(grid, header, -1, 0);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].column, 2);
    // Judged by its texts "?" and "x" this column would be kind 1.
    EXPECT_EQ(all[0].dataKind, 0);
    EXPECT_FALSE(all[0].drawCaption); // captions are drawn for input columns only
    EXPECT_DOUBLE_EQ(grid.value(2, 3), 8.5);
    EXPECT_EQ(header.DataKinds[0], 2);
    EXPECT_EQ(header.ColumnRowCounts[0], 7);
    EXPECT_EQ(header.DataKinds[1], 255);

    // The caption of a date-time column: the plain marker is drawn, the
    // suffixed one is stored as the field's expression.
    ColumnClassification c;
    c.column = 3;
    c.dataKind = 2;
    SetClassificationCaption(c);
    EXPECT_EQ(c.drawnCaption, "Column-D-Control");
    EXPECT_EQ(c.storedFormula, "Column-D-Control (time)");
}

TEST_F(ColumnClassifyTest, ModesDecideWhetherAnythingHappens)
{
    header.ColumnKinds[4] = 1;
    Fill(4, 2, {"1", "2"});
    for (int mode : {8, 9, 10}) {
        SCOPED_TRACE(mode);
        EXPECT_TRUE(ClassifyColumns(grid, header, -1, mode).empty());
        // The kind is still 255, so these modes leave the header alone as well as returning
        // nothing.
        EXPECT_EQ(header.DataKinds[4], 255);
    }
    const auto loan = ClassifyColumns(grid, header, 4, 11);
    ASSERT_EQ(loan.size(), 1u);
    EXPECT_FALSE(loan[0].drawCaption); // the bank loan mode updates kinds but draws no caption
    EXPECT_EQ(header.DataKinds[4], 0);
    // The count is the last filled row, not the number of cells: two numbers in rows 2 and 3 give
    // 3.
    EXPECT_EQ(header.ColumnRowCounts[4], 3);
    // Field columns run from 0 to 15, with -1 for all of them; 16 and -2 fall just outside and
    // give an empty result.
    EXPECT_TRUE(ClassifyColumns(grid, header, 16, 0).empty());
    EXPECT_TRUE(ClassifyColumns(grid, header, -2, 0).empty());
}

TEST_F(ColumnClassifyTest, HeadingsAndTheStampHeadingSurviveTheCleanups)
{
    EXPECT_EQ(grid.cell(0, 0), "A");
    EXPECT_EQ(grid.cell(16, 0), "Q");
    EXPECT_EQ(grid.cell(16, 1), "Last modification time");

    header.ColumnKinds[0] = 1;
    header.DataKinds[0] = 0;
    Fill(0, 2, {"1", "2", "3"});
    Fill(1, 3, {"keep"});
    for (int r = 2; r <= 4; ++r)
        grid.setCell(16, r, "2008/06/22-124506");
    grid.setValue(0, 2, 1.0);

    // Returns the last row that held data, here 4 for three cells. Stamps go only from rows left
    // with no data in any column, so rows 2 and 4 lose theirs.
    EXPECT_EQ(ClearColumnData(grid, header, 0), 4);
    EXPECT_EQ(header.DataKinds[0], 255);
    EXPECT_TRUE(grid.cell(0, 2).empty());
    EXPECT_DOUBLE_EQ(grid.value(0, 2), 0.0);
    EXPECT_TRUE(grid.cell(16, 2).empty());
    EXPECT_EQ(grid.cell(16, 3), "2008/06/22-124506"); // row 3 still holds data in B
    EXPECT_TRUE(grid.cell(16, 4).empty());
    EXPECT_EQ(grid.cell(16, 1), "Last modification time");

    // A note's stamp over the heading: once the notes are gone the heading comes back.
    grid.setCell(16, 1, "2008/06/22-124506");
    grid.setCell(16, 3, "2008/06/22-124506");
    grid.clearCell(1, 3);
    // Two cells change but the result is 1: the stamp cleared in row 3 counts, the heading put
    // back in row 1 does not.
    EXPECT_EQ(ClearStaleStamps(grid), 1);
    EXPECT_EQ(grid.cell(16, 1), "Last modification time");
    EXPECT_TRUE(grid.cell(16, 3).empty());
    // With a note present its stamp stays.
    grid.setCell(5, 1, "note");
    grid.setCell(16, 1, "2008/06/22-124506");
    EXPECT_EQ(ClearStampsOfEmptyRows(grid, grid.rowCount() - 1), 0);
    EXPECT_EQ(grid.cell(16, 1), "2008/06/22-124506");
}

TEST_F(ColumnClassifyTest, ClearColumnEmptiesDataBelowGapsAndATimeNote)
{
    header.ColumnKinds[0] = 1;
    header.DataKinds[0] = 2;
    grid.setCell(0, 1, "TIME");
    grid.setCell(0, 2, "a");
    grid.setCell(0, 300, "b"); // far below a gap: still part of the column
    grid.setValue(0, 300, 4.0);
    grid.setCell(1, 300, "other column");
    grid.setCell(16, 300, "2008/06/22-124506");
    // Clearing reaches far past the 31 empty cells that end a classification scan. It also takes
    // the note in row 1 and resets the date-time kind, which ClassifyColumns by itself would keep.
    EXPECT_EQ(ClearColumnData(grid, header, 0), 300);
    EXPECT_TRUE(grid.cell(0, 1).empty());
    EXPECT_TRUE(grid.cell(0, 300).empty());
    EXPECT_DOUBLE_EQ(grid.value(0, 300), 0.0);
    EXPECT_EQ(grid.cell(16, 300), "2008/06/22-124506"); // row 300 still holds data in B
    EXPECT_EQ(header.DataKinds[0], 255);
    EXPECT_EQ(ClearColumnData(grid, header, 0), 0); // nothing left
    EXPECT_EQ(ClearColumnData(grid, header, 16), 0); // not a field column
}

TEST_F(ColumnClassifyTest, StaleStampScanStopsAfterTwoHundredEmptyStamps)
{
    grid.setCell(16, 2, "s");
    grid.setCell(16, 203, "s"); // rows 3..202: 200 empty stamps, still scanned
    grid.setCell(16, 405, "s"); // rows 204..404: 201 empty stamps, past the stop
    grid.setCell(16, 406, "s");
    // No column holds data, so each "s" is stale and the reach of the scan alone decides: rows 2
    // and 203 are cleared, which makes 2.
    EXPECT_EQ(ClearStaleStamps(grid), 2);
    EXPECT_TRUE(grid.cell(16, 203).empty());
    EXPECT_EQ(grid.cell(16, 405), "s");
}

TEST_F(ColumnClassifyTest, ColumnScans)
{
    for (int r = 2; r < 102; ++r)
        grid.setCell(0, r, "7");
    EXPECT_EQ(CountColumnData(grid, 0), 100);
    grid.setCell(1, 13, "x"); // rows 2..12: eleven empty cells end the count
    EXPECT_EQ(CountColumnData(grid, 1), 0);
    // Rows 2..11 are ten empty cells, one fewer than ends the count, so row 12 is still found.
    grid.setCell(2, 12, "x");
    EXPECT_EQ(CountColumnData(grid, 2), 1);

    // Font-size fitting: the longest text, found up to the 51st empty cell.
    grid.setCell(3, 40, "12345678901");
    EXPECT_EQ(LongestColumnTextRow(grid, 3), 40);
    // Rows 2..52 alone hold 51 empty cells, so the search ends before row 53 and -1 reports that
    // no text was found.
    grid.setCell(4, 53, "12345678901");
    EXPECT_EQ(LongestColumnTextRow(grid, 4), -1);
    Fill(5, 1, {"ab", "abcd", "wxyz", "a"});
    EXPECT_EQ(LongestColumnTextRow(grid, 5), 2); // a later cell replaces only when longer

    // FitColumnWidth: widest text from row 1, up to the 8th empty cell.
    auto width = [](const std::string& t) { return static_cast<int>(t.size()) * 10; };
    Fill(6, 1, {"abc", "", "", "", "", "", "", "", "abcdefgh"}); // 7 empty, then read
    grid.setCell(6, 18, "much longer text");                    // after 8 empty: not read
    // At ten pixels a character, "abcdefgh" in row 9 gives 80; the 16 characters in row 18 would
    // have given 160.
    EXPECT_EQ(WidestColumnText(grid, 6, width), 80);
}

TEST_F(ColumnClassifyTest, RowStampText)
{
    EXPECT_EQ(RowStampText(2008, 6, 22, 12, 45, 6), "2008/06/22-124506");
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so month 4 is May and must print as 05.
    t.tm_year = 2016 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 3;
    t.tm_hour = 4;
    t.tm_min = 5;
    t.tm_sec = 9;
    EXPECT_EQ(RowStampText(t), "2016/05/03-040509");
    // The clock's value changes from run to run, so just the length and two separators are
    // checked.
    const std::string now = CurrentDateTimeText();
    ASSERT_EQ(now.size(), StampWidthSample.size());
    EXPECT_EQ(now[4], '/');
    EXPECT_EQ(now[10], '-');
    EXPECT_EQ(ColumnMarker(15), "Column-P-Control");
    EXPECT_EQ(DataKindSuffix(255), "");
}

// The first argument is the mode, the second the column. Mode 8 names its first three columns
// itself and gives the fourth no text; column 16 is no field column and gets none either.
TEST(ColumnActivationTest, EditTextsHintsAndTheTimeNote)
{
    EXPECT_EQ(ActivationEditText(0, 0), "Column-A-Control");
    EXPECT_EQ(ActivationEditText(7, 15), "Column-P-Control");
    // The degree sign is the single Latin-1 byte B0, not its two-byte UTF-8 form.
    EXPECT_EQ(ActivationEditText(8, 0), "Data N\xB0");
    EXPECT_EQ(ActivationEditText(8, 1), "X data");
    EXPECT_EQ(ActivationEditText(8, 2), "Y data");
    EXPECT_EQ(ActivationEditText(8, 3), "");
    EXPECT_EQ(ActivationEditText(0, 16), "");

    // Column A is offered a series of row numbers up to the second argument, column B an
    // arithmetical series instead.
    EXPECT_EQ(ActivationHintLine('A', 8000),
              "Input column A data by the PC keyboard, copying from another Application (ctrl-c, ctrl-v), or "
              "loading 1-8000 series as row number");
    EXPECT_EQ(ActivationHintLine('B', 8000),
              "Input column B data by the PC keyboard, or copying from another Application (ctrl-c, ctrl-v), or "
              "loading an arithmetical Series");

    // The word may stand anywhere in the note but must be in capitals.
    EXPECT_TRUE(NotesMarkDateTime("TIME"));
    EXPECT_TRUE(NotesMarkDateTime("start TIME of run"));
    EXPECT_FALSE(NotesMarkDateTime("Time"));
    EXPECT_FALSE(NotesMarkDateTime(""));
}
