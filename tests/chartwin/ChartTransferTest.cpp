// The table's hand-over to the chart window without a window: the column
// formats the Chart button works out, the scan of the X column, the skipped
// cells, the classes of the columns, the titles and the check-box layout.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "chartwin/ChartCurves.h"
#include "chartwin/ChartTransfer.h"
#include "formula/NumberText.h"
#include "sheets/CalcSheetTable.h"
#include "table/GridModel.h"

namespace numexa {
namespace {

// Checks the chart hand-over on small grids built in memory, comparing results with values worked
// out by hand. Cells go in as text with a matching number, starting at row 2 unless told
// otherwise. The classification tests share one helper that chains three calls: the X scan finds
// the last row, the skip marks are made up to that row, and the classes are worked out from both.
// The other tests call a single function directly and need no such order.
void FillColumn(GridModel& grid, int col, const std::vector<std::string>& texts, int firstRow = 2)
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int r = firstRow + static_cast<int>(i);
        grid.setCell(col, r, texts[i]);
        grid.setValue(col, r, TextToNumber(texts[i]));
    }
}

TEST(ChartColumnFormatsTest, DecimalsAndExponentFormFromTheCells)
{
    struct Case {
        const char* name;
        std::vector<std::string> cells;
        std::uint8_t flagBefore;
        int decimals;
        std::uint8_t exponent;
    };
    // The order of the cells matters: 1.5, 7, 3.25 ends at 2 decimals because 3.25 follows the 7,
    // while 1.25, 7 ends at 0. A column without numbers gets 2 decimals and loses a flag set
    // earlier.
    const Case cases[] = {
        {"no number at all", {"abc", "x"}, 1, 2, 0},
        {"the largest count wins", {"1.5", "7", "3.25"}, 0, 2, 0},
        {"a plain number sets the count back", {"1.25", "7"}, 0, 0, 0},
        {"a comma counts when there is no point", {"2,125"}, 0, 3, 0},
        {"digits of the mantissa only", {"1.25E3"}, 0, 2, 0},
        {"two exponent numbers", {"1.5E+01", "2.5E+02"}, 0, 1, 1},
        {"one exponent number alone", {"1.5E+01"}, 0, 1, 0},
        {"the flag stays once plain numbers replace them", {"1.5", "2.5"}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This counter is a global outside the grid, so it is set to zero before each case;
        // otherwise the result could depend on what ran earlier.
        DecimalCommaCount = 0;
        GridModel grid(100);
        FillColumn(grid, 3, c.cells);
        std::array<int, 17> decimals{};
        std::array<std::uint8_t, 16> exponents{};
        // The flag is input as well as output: with 1 beforehand, 1.5 and 2.5 leave it at 1,
        // whereas 1.25 and 7 starting from 0 leave it at 0.
        exponents[3] = c.flagBefore;
        ColumnNumberFormats(grid, decimals, exponents);
        EXPECT_EQ(decimals[3], c.decimals);
        EXPECT_EQ(exponents[3], c.exponent);
    }
}

TEST(ChartColumnFormatsTest, ScanStopsAtTheSixtyFirstEmptyCell)
{
    DecimalCommaCount = 0;
    GridModel grid(200);
    // Only texts are set here, no values, so the expected decimals must come from the cell's text.
    // Row 63 has the empty rows 3 to 62 before it, which is 60; row 64 has 61.
    grid.setCell(0, 2, "1.5");
    grid.setCell(0, 2 + 61, "1.12345"); // behind 60 empty cells: still read
    grid.setCell(1, 2, "1.5");
    grid.setCell(1, 2 + 62, "1.12345"); // behind 61: not read
    std::array<int, 17> decimals{};
    std::array<std::uint8_t, 16> exponents{};
    ColumnNumberFormats(grid, decimals, exponents);
    EXPECT_EQ(decimals[0], 5);
    EXPECT_EQ(decimals[1], 1);
}

TEST(ChartWindowPlacementTest, FlushRightFourSeventhsWideTwoThirdsHigh)
{
    struct Case {
        int w, h;
        ChartWindowPlace want;
    };
    // Divisions round down. For 1366 x 768 the width is 1366 * 4 / 7 = 780, the left edge 1366 -
    // 780 = 586, the height 512 and the top 768 / 6 = 128. The 7 x 3 screen shows the top rounding
    // to 0.
    const Case cases[] = {
        {1920, 1080, {823, 180, 1097, 720}},
        {1366, 768, {586, 128, 780, 512}},
        {7, 3, {3, 0, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const ChartWindowPlace p = ChartWindowPlacement(c.w, c.h);
        EXPECT_EQ(p.left, c.want.left);
        EXPECT_EQ(p.top, c.want.top);
        EXPECT_EQ(p.width, c.want.width);
        EXPECT_EQ(p.height, c.want.height);
        // The left edge has to be the remainder after the width. Rounding three sevenths of 1920
        // down by itself would give 822 and leave a gap of one pixel at the right.
        EXPECT_EQ(p.left + p.width, c.w);
    }
}

TEST(ChartXScanTest, LastRowDegreesAndTheStopAfterFiftySkippedCells)
{
    GridModel grid(400);
    // Rows 2..4 data, 5 a statistics row, 6..55 empty (51 skipped in all), 56 data.
    FillColumn(grid, 0, {"1", "2", "3", "Sum 6"});
    grid.setCell(0, 56, "4");
    EXPECT_EQ(ScanChartXColumn(grid, 0).lastRow, 4);
    // The statistics row is left out of the count and adds to the run of skipped cells just as an
    // empty cell does.
    EXPECT_EQ(ScanChartXColumn(grid, 0).counted, 3);
    // One cell higher: 50 skipped cells in a row, so row 55 is still met.
    grid.clearCell(0, 56);
    grid.setCell(0, 55, "4");
    EXPECT_EQ(ScanChartXColumn(grid, 0).lastRow, 55);

    const std::string deg(1, static_cast<char>(DegreeSign));
    FillColumn(grid, 1, {"0" + deg, "30" + deg, "60" + deg});
    EXPECT_TRUE(ScanChartXColumn(grid, 1).allDegrees);
    // One plain number directly below the three angles is enough to clear the result for the whole
    // column.
    grid.setCell(1, 5, "90");
    EXPECT_FALSE(ScanChartXColumn(grid, 1).allDegrees);
    // An empty column still reports all degrees, since no cell speaks against it. Code that uses
    // this flag must therefore also look at the last row or the count.
    const ChartXScan empty = ScanChartXColumn(grid, 5);
    EXPECT_EQ(empty.lastRow, 0);
    EXPECT_TRUE(empty.allDegrees);
}

TEST(ChartNumberTextTest, TheTransferNumberTest)
{
    const std::string deg(1, static_cast<char>(DegreeSign));
    struct Case {
        std::string text;
        bool passes;
        bool signedMantissa;
    };
    // An exponent needs both a sign and digits, so 1.2E+03 passes but 1.2E3 and 1.2E+ do not. The
    // second result concerns the sign of the mantissa alone: 1.2E+03 gives false. A lone minus
    // fails and is not reported as signed either.
    const Case cases[] = {
        {"12", true, false},       {"-3.5", true, true},     {"1,5", true, false},
        {"1.2E+03", true, false},  {"-1.2E-03", true, true}, {"1.2E+", false, false},
        {"1.2E+0a", false, false}, {"1.2E3", false, false},  {"30" + deg, true, false},
        {"2pi", true, false},      {"pi", true, false},      {"e", true, false},
        {"3e", true, false},       {"abc", false, false},    {"-", false, false},
        {"1.2.3", false, false},   {"1.2,3", false, false},  {"12%", false, false},
        {".5", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ChartNumberTest t = TestChartNumberText(c.text);
        EXPECT_EQ(t.passes, c.passes);
        EXPECT_EQ(t.mantissaSigned, c.signedMantissa);
    }
}

// Keeps the inputs and the arrays the classification may change together, so a test can set the
// kinds before the call and read them afterwards.
struct TransferTable {
    GridModel grid{200};
    CellSkipTable skip{220};
    std::array<std::uint8_t, 16> columnKinds{};
    std::array<std::uint8_t, 16> dataKinds{};
    int lastRow = 0;

    ChartColumnClasses Classify(int x)
    {
        // The scan must come first, because both later calls take its last row, and the marks must
        // be made before the classes that read them.
        lastRow = ScanChartXColumn(grid, x).lastRow;
        MarkCellSkip(grid, lastRow, skip);
        return ClassifyChartColumns(grid, x, lastRow, skip, columnKinds, dataKinds);
    }
};

TEST(ChartClassifyTest, NumbersTextItemsAndFormulaColumnsAgainstX)
{
    TransferTable t;
    t.columnKinds = {1, 1, 0, 1, 2};
    FillColumn(t.grid, 0, {"1", "2", "3"});
    FillColumn(t.grid, 1, {"4", "5", "6"});
    // One word among numbers turns the whole column into text items, and the classification writes
    // that back by changing its data kind from 0 to 1.
    FillColumn(t.grid, 3, {"7", "eight", "9"});
    FillColumn(t.grid, 4, {"2", "4", "6"});
    FillColumn(t.grid, 2, {"1", "2", "3"}); // not a table column
    t.dataKinds[3] = 0;
    const ChartColumnClasses k = t.Classify(0);
    EXPECT_EQ(t.lastRow, 4);
    EXPECT_EQ(k.kind[1], ChartNumbers);
    EXPECT_EQ(k.kind[2], ChartUnplottable);
    EXPECT_EQ(k.kind[3], ChartTextItems);
    EXPECT_EQ(t.dataKinds[3], 1);
    EXPECT_EQ(k.kind[4], ChartNumbers);
    EXPECT_TRUE(k.pieOk[4]);
    EXPECT_EQ(k.kind[5], ChartUnplottable); // no pairs
    EXPECT_EQ(k.pairs[1], 3);
}

TEST(ChartClassifyTest, SkippedCellsPairsAndDateTimes)
{
    TransferTable t;
    t.columnKinds = {1, 1, 1, 1};
    FillColumn(t.grid, 0, {"1", "2", "", "4", "Mean 2"});
    FillColumn(t.grid, 1, {"5", "", "7", "8", ""});
    FillColumn(t.grid, 2, {"1", "", "", "", ""});
    FillColumn(t.grid, 3, {"2008/06/22", "2008/06/23", "", "2008/06/25"});
    t.dataKinds[3] = 2;
    const ChartColumnClasses k = t.Classify(0);
    EXPECT_EQ(t.lastRow, 5);
    EXPECT_EQ(t.skip.at(0, 4), 1);
    EXPECT_EQ(t.skip.at(1, 3), 1);
    EXPECT_EQ(t.skip.at(1, 2), 0);
    EXPECT_EQ(t.skip.at(0, 6), 1); // beyond the last row: never marked as data
    // A pair needs both cells: row 3 drops out because B is empty there, row 4 because A is,
    // although B holds 7.
    EXPECT_EQ(k.pairs[1], 2);      // rows 2 and 5
    EXPECT_EQ(k.kind[1], ChartNumbers);
    EXPECT_EQ(k.kind[2], ChartUnplottable); // one pair only
    EXPECT_EQ(k.kind[3], ChartDateTimes);
    EXPECT_EQ(t.dataKinds[3], 2);
}

TEST(ChartClassifyTest, PieNeedsNoNegativeAndAtMostOneZero)
{
    struct Case {
        const char* name;
        std::vector<std::string> cells;
        bool pieOk;
    };
    const Case cases[] = {
        {"plain positive numbers", {"1", "2", "3"}, true},
        {"one zero", {"0", "2", "3"}, true},
        {"two zeros", {"0", "0", "5"}, false},
        {"a negative value", {"1", "-2", "3"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferTable t;
        t.columnKinds = {1, 1};
        // The X column holds words, so this also shows that a text X still yields a last row and
        // that B is classed as numbers whether or not it suits a pie.
        FillColumn(t.grid, 0, {"apple", "pear", "plum"});
        FillColumn(t.grid, 1, c.cells);
        const ChartColumnClasses k = t.Classify(0);
        EXPECT_EQ(k.kind[0], ChartTextItems);
        EXPECT_EQ(k.kind[1], ChartNumbers);
        EXPECT_EQ(k.pieOk[1], c.pieOk);
    }
}

TEST(ChartTitlesTest, SeriesLabelsAxisTitlesAndItemEntries)
{
    const std::string deg(1, static_cast<char>(DegreeSign));
    // The fields are the column index (0 gives A), whether it is a formula column, the formula and
    // the note.
    const ChartColumnText input{0, false, "", ""};
    const ChartColumnText noted{0, false, "", "Month"};
    const ChartColumnText formula{2, true, "A*2", ""};
    EXPECT_EQ(ChartXSeriesTitle(input, false), "A (column data)");
    EXPECT_EQ(ChartXSeriesTitle(input, true), "A angle(" + deg + ")");
    // A note takes precedence over the angle wording, even when the column is all degrees.
    EXPECT_EQ(ChartXSeriesTitle(noted, true), "A (Month)");
    EXPECT_EQ(ChartXSeriesTitle(formula, false), "C (A*2)");

    // The curve title has no space before the bracket, unlike the X series title of the same
    // column, so the two texts are not interchangeable.
    EXPECT_EQ(ChartCurveTitles(input).title, "A(column data)");
    EXPECT_EQ(ChartCurveTitles(input).label, "(column data)");
    EXPECT_EQ(ChartCurveTitles(formula).title, "C(A*2)");
    EXPECT_EQ(ChartCurveTitles(noted).label, "(Month)");

    EXPECT_EQ(ChartItemAxisTitle(noted), "Month (A)");
    EXPECT_EQ(ChartItemAxisTitle(input), "Column (A) item name");
    EXPECT_EQ(ChartItemAxisTitle(formula), "C (=A*2)");
    EXPECT_EQ(ChartItemEntry(ChartColumnText{1, false, "", ""}), "Column (B) data");
    EXPECT_EQ(ChartItemEntry(formula), "C = A*2");
    EXPECT_EQ(ChartItemEntry(ChartColumnText{3, false, "", "Sales"}), "Sales (D)");
}

TEST(ChartCheckLayoutTest, GroupsOfSixAndTheFirstThreeChecked)
{
    // Eight boxes: a first group of six, a second of two to its right.
    std::vector<ChartCheckSize> sizes(8, ChartCheckSize{20, 60});
    sizes[4].labelWidth = 90; // the widest of the first group
    const ChartCheckLayout l = LayOutChartChecks(sizes, 19);
    ASSERT_EQ(l.places.size(), 8u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.places[static_cast<std::size_t>(i)].left, 10);
        EXPECT_EQ(l.places[static_cast<std::size_t>(i)].top, i * 19 + 1);
        EXPECT_EQ(l.places[static_cast<std::size_t>(i)].checked, i < 3);
    }
    // The widest label sets the width of the whole group: 20 + 90 + 22 = 132, which puts the
    // second group at 142. Using the label of 60 instead would let the fifth label run into the
    // next group.
    const int firstGroup = 20 + 90 + 22;
    EXPECT_EQ(l.places[6].left, 10 + firstGroup);
    EXPECT_EQ(l.places[6].top, 1);
    EXPECT_EQ(l.places[7].top, 20);
    EXPECT_EQ(l.places[7].labelLeft, 10 + firstGroup + 21);
    // The first three are counted over the whole list, not per group, so the top box of the second
    // group starts unchecked.
    EXPECT_FALSE(l.places[6].checked);
    EXPECT_EQ(l.panelWidth, 10 + firstGroup + 20 + 60 + 22);
}

} // namespace
} // namespace numexa
