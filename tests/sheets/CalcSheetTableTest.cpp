// The table side of a calculation sheet: counting and storing the grid rows,
// the change decision of a sheet read back, and putting rows back.

#include "sheets/CalcSheetTable.h"

#include "formula/NumberText.h"
#include "table/GridModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace numexa {
namespace {

// Shared by the tests whose data lies in the table grid alone.
const KeptMatrices kNoMatrices{};

// The last row is the lowest one with a text or a stamp, and gaps do not end the search: rows 2
// and 23 give 23. Column counts take texts alone, so a stamp in row 40 moves the last row to 40
// but leaves column B's count at 1.
TEST(CalcSheetTableTest, EveryRowDownToTheLastOneInUseIsCounted)
{
    struct Case {
        const char* name;
        std::vector<int> rows; // grid rows holding a text in column B
        int stampRow;          // a stamp alone in this row (0 none)
        int expectedLast;
    };
    const Case cases[] = {
        {"no data", {}, 0, 0},
        {"headings only", {1}, 0, 1},
        {"rows 2 to 10 and 30", {2, 3, 4, 5, 6, 7, 8, 9, 10, 30}, 0, 30},
        {"a value below 20 empty rows", {2, 23}, 0, 23},
        {"a stamp counts as data", {2}, 40, 40},
        {"the last grid row", {2, 8019}, 0, 8019},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case writes row 8019 to a grid made with 8000 and expects it counted, so the
        // search must not stop at 8000.
        GridModel grid(8000);
        for (int r : c.rows)
            grid.setCell(1, r, "x" + std::to_string(r));
        if (c.stampRow > 0)
            grid.setCell(GridModel::StampColumn, c.stampRow, "2024/03/01-101010");
        const CalcSheetTableCount count = CountCalcSheetTable(grid, kNoMatrices, 0);
        EXPECT_EQ(count.lastRow, c.expectedLast);
        EXPECT_EQ(count.columnCounts[1], static_cast<int>(c.rows.size()));
        EXPECT_EQ(count.columnCounts[0], 0);
    }
}

// Column A counts as numbering when row r holds the text of r - 1. It is then left out, since
// otherwise a numbered grid would seem full of data down to its last numbered row.
TEST(CalcSheetTableTest, ANumberingColumnIsNotCounted)
{
    GridModel grid(40);
    for (int r = 2; r <= 39; ++r)
        grid.setCell(0, r, std::to_string(r - 1));
    // Rows 2 to 39 hold 1 to 38 and row 40 is empty, yet the answer is true: with 40 given, the
    // check does not require a number in row 40.
    EXPECT_TRUE(IsRowNumberedColumnA(grid, 40));
    grid.setCell(2, 5, "data");
    // With 1 as the last argument, column A's 38 numbers are ignored, so the single text in C5
    // sets the last row to 5.
    CalcSheetTableCount numbered = CountCalcSheetTable(grid, kNoMatrices, 1);
    EXPECT_EQ(numbered.lastRow, 5);
    EXPECT_EQ(numbered.columnCounts[0], 0);
    EXPECT_EQ(numbered.columnCounts[2], 1);

    // The comparison is by text, not by value: "16.0" in row 17 equals 16 as a number but breaks
    // the numbering.
    grid.setCell(0, 17, "16.0");
    EXPECT_FALSE(IsRowNumberedColumnA(grid, 40));
    grid.setCell(0, 17, "16");
    // One empty cell at the end of the numbered range is enough to make column A ordinary data
    // again.
    grid.setCell(0, 39, "");
    EXPECT_FALSE(IsRowNumberedColumnA(grid, 40));
}

// Record k stands for grid row k + 1, and rows without data still get a record, so 300 rows give
// 300 records although only three rows are filled.
TEST(CalcSheetTableTest, RowRecordsCarryTextsValuesAndStamps)
{
    GridModel grid(8000);
    grid.setCell(3, 1, "heading D");
    grid.setCell(0, 2, "1.5");
    grid.setValue(0, 2, 1.5);
    grid.setCell(GridModel::StampColumn, 2, "2024/03/01-101010");
    grid.setCell(15, 300, "far");
    grid.setValue(15, 300, 7.0);
    const std::string rowId = "CL2024/03/01@101010";
    const std::vector<TCalcSheetRowRec> rows = BuildCalcSheetRows(grid, kNoMatrices, 300, rowId);
    ASSERT_EQ(rows.size(), 300u);

    // Record 0 is grid row 1: only its ID and number (the headings go into the header).
    EXPECT_EQ(rows[0].RowID.text(), rowId);
    EXPECT_EQ(rows[0].RowNumber, 1);
    EXPECT_EQ(rows[0].PackedCellTexts.unpack()[3], "");
    EXPECT_EQ(GridHeadings(grid)[3], "heading D");

    EXPECT_EQ(rows[1].PackedCellTexts.unpack()[0], "1.5");
    EXPECT_EQ(rows[1].CellValues[0], 1.5);
    EXPECT_EQ(rows[1].RowStamp.text(), "2024/03/01-101010");
    // Grid row 300 is record 299, numbered 300 modulo 256.
    EXPECT_EQ(rows[299].PackedCellTexts.unpack()[15], "far");
    EXPECT_EQ(rows[299].CellValues[15], 7.0);
    // 300 % 256 is 44, so beyond row 255 the stored number no longer identifies the row; the
    // record's position does.
    EXPECT_EQ(rows[299].RowNumber, 300 % 256);
}

// Follows a matrix through a whole round: from the keep grid into the row records, back into the
// table, and from there into a keep grid again.
TEST(CalcSheetTableTest, KeptMatrixCellsAreStoredWithTheRows)
{
    GridModel grid(8000);
    GridModel keep(150);
    KeptMatrices m;
    m.keep = &keep;
    // 255 in every other column marks it as having no data kind, so column D alone has a matrix
    // here.
    m.dataKinds.fill(255);
    m.dataKinds[3] = 13; // column D: a 3 x 3 matrix
    // The nine cells of the 3 x 3 matrix fill rows 2 to 10 of the keep grid; the cell set next, in
    // row 11, is outside it.
    for (int i = 0; i < 9; ++i)
        keep.setCell(3, 2 + i, std::to_string(i + 1));
    keep.setCell(3, 11, "beyond the matrix");
    grid.setCell(3, 20, "table text of D");

    const CalcSheetTableCount count = CountCalcSheetTable(grid, m, 0);
    EXPECT_EQ(count.lastRow, 20);
    // Nine matrix cells from the keep grid plus the one table text in row 20 make 10. The text in
    // row 11 of the keep grid is not counted.
    EXPECT_EQ(count.columnCounts[3], 10);
    const std::vector<TCalcSheetRowRec> rows = BuildCalcSheetRows(grid, m, count.lastRow, "CL2024/03/01@101010");
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rows[static_cast<std::size_t>(1 + i)].PackedCellTexts.unpack()[3], std::to_string(i + 1));
    // Record 10 is grid row 11, the first row after the matrix, so the extra keep text must not
    // have been stored.
    EXPECT_EQ(rows[10].PackedCellTexts.unpack()[3], "");

    // Read back: the cells return to the keep grid and leave the table.
    GridModel back(8000);
    StoredSheetTexts stored;
    TCalcSheetHeaderRec h = TCalcSheetHeaderRec::Cleared();
    // Restoring puts every stored text into the table first, matrix cells included; row 5 then
    // holds the fourth value. Only the next step separates them, using the data kinds.
    RestoreCalcSheetRows(back, stored, h, rows);
    EXPECT_EQ(back.cell(3, 5), "4");
    GridModel backKeep(150);
    // Column F has kind 255, so a matrix left there from an earlier sheet must be cleared rather
    // than kept beside the new one.
    backKeep.setCell(5, 2, "old matrix of F");
    MoveMatricesToKeep(back, backKeep, m.dataKinds);
    EXPECT_EQ(backKeep.cell(3, 10), "9");
    EXPECT_EQ(backKeep.cell(5, 2), "");
    EXPECT_EQ(back.cell(3, 5), "");
    // Only the matrix's nine rows leave the table; text further down in the same column stays.
    EXPECT_EQ(back.cell(3, 20), "table text of D");
}

// Formulas count up to and including `lastField`: field 3 is ignored when the last field is 2.
// Input data counts from row 2 to row 4, so a value in row 5 alone is no content.
TEST(CalcSheetTableTest, ContentIsAFormulaOrInputDataInRowsTwoToFour)
{
    struct Case {
        const char* name;
        int formulaField; // -1 none
        int dataRow;      // a cell of input column C (0 none)
        int lastField;
        bool expected;
    };
    const Case cases[] = {
        {"empty", -1, 0, 15, false},
        {"formula in A", 0, 0, 0, true},
        {"formula beyond the last field", 3, 0, 2, false},
        {"input data in row 4", -1, 4, 2, true},
        {"input data in row 5 only", -1, 5, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridModel grid(100);
        std::array<std::string, 16> formulas;
        TCalcSheetHeaderRec h = TCalcSheetHeaderRec::Cleared();
        // Kind 1 makes C an input column, which is what lets the cell set below count as input
        // data.
        h.ColumnKinds[2] = 1;
        if (c.formulaField >= 0)
            formulas[static_cast<std::size_t>(c.formulaField)] = "1+1";
        if (c.dataRow > 0)
            grid.setCell(2, c.dataRow, "5");
        EXPECT_EQ(CalcSheetHasContent(formulas, h, grid, c.lastField), c.expected);
    }
}

// Holds a sheet as it was read back (`loaded`, `stored`, `texts`) next to the present state
// (`formulas`, `grid`). A test alters one side and asks for the decision.
class ChangeDecisionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts with both sides equal: A is an input column, B is calculated, and field 1 is the
        // last stored one. The grid is not touched here.
        loaded = TCalcSheetHeaderRec::Cleared();
        loaded.SheetID.setText("CL2024/03/01-101010");
        loaded.SavedLastField = 1;
        stored = {"Column-A-Control", "A*2"};
        loaded.PackedFormulas.pack(stored);
        loaded.ColumnKinds[0] = 1;
        loaded.ColumnKinds[1] = 2;
        formulas = stored;
        texts.assign(40, {});
    }

    // Column A holds n stored cells in grid rows 2 .. n + 1, also in the grid.
    void StoreColumnA(int n)
    {
        // The row count includes the heading row, so 9 stored cells give 10.
        loaded.TableRowCount = n + 1;
        for (int r = 2; r <= n + 1; ++r) {
            texts[static_cast<std::size_t>(r)][0] = std::to_string(r);
            grid.setCell(0, r, std::to_string(r));
        }
    }

    // Passes pointers to the fixture's members, so each call judges their state at that moment.
    // The defaults mean mode 0, no shape change and function 0.
    CalcSheetChangeResult Decide(int mode = 0, bool shapes = false, int functionIndex = 0)
    {
        CalcSheetChangeInput in;
        in.calcMode = mode;
        in.loaded = &loaded;
        in.formulas = &formulas;
        in.functionIndex = functionIndex;
        in.grid = &grid;
        in.stored = &texts;
        in.shapesChanged = shapes;
        return DecideCalcSheetChanged(in);
    }

    TCalcSheetHeaderRec loaded;
    std::array<std::string, 16> stored;
    std::array<std::string, 16> formulas;
    GridModel grid{100};
    // Indexed by grid row first, then by column, with the row numbers used unshifted.
    StoredSheetTexts texts;
};

// The sheet has no table rows here, so formulas and the function index alone decide. Mode 9
// differs from mode 0 in that an emptied formula counts and the function index is compared.
TEST_F(ChangeDecisionTest, FormulasDecideOutsideTheTable)
{
    EXPECT_FALSE(Decide().changed);
    formulas[1] = "A*3";
    EXPECT_TRUE(Decide().changed);
    formulas[1] = "";
    EXPECT_FALSE(Decide().changed) << "an emptied formula does not count";
    EXPECT_TRUE(Decide(9).changed) << "in the equation modules it does";
    formulas[1] = "A*2";
    // `SavedLastField` is 1, so the comparison ends at field B and this text in field C is not
    // looked at.
    formulas[2] = "B+1";
    EXPECT_FALSE(Decide().changed) << "a new field beyond the stored ones does not count";

    formulas = stored;
    // The index is stored as one byte, in which -1 becomes 255; the two must compare as equal or a
    // sheet without a selection would seem changed each time.
    loaded.FunctionIndex = 255;
    EXPECT_FALSE(Decide(9, false, -1).changed) << "item -1 equals a stored 255";
    EXPECT_TRUE(Decide(9, false, 2).changed);

    TCalcSheetHeaderRec never = TCalcSheetHeaderRec::Cleared();
    loaded = never;
    EXPECT_TRUE(Decide().changed) << "a sheet never read is new";
}

// The limit is strict: of 9 stored cells, 3 retyped are exactly a third and do not count as a
// change, while 4 do. With 2 stored, 1 is already more than a third. Emptied cells are not retyped
// ones, so clearing all 9 leaves the sheet unchanged.
TEST_F(ChangeDecisionTest, MoreThanAThirdOfTheStoredCellsRetyped)
{
    struct Case {
        int stored;
        int retyped;
        int emptied;
        bool expected;
    };
    const Case cases[] = {
        {9, 3, 0, false}, {9, 4, 0, true}, {2, 1, 0, true}, {9, 0, 9, false}, {1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " stored, " + std::to_string(c.retyped) + " retyped");
        // Resets the header and stored texts between cases. The grid needs its own clearing, as
        // SetUp does not reset it and cells of a longer case would remain.
        SetUp();
        grid.clearAll();
        StoreColumnA(c.stored);
        for (int i = 0; i < c.retyped; ++i)
            grid.setCell(0, 2 + i, "new");
        for (int i = 0; i < c.emptied; ++i)
            grid.setCell(0, 2 + i, "");
        EXPECT_EQ(Decide().changed, c.expected);
        // The bank loan and the integration compare the formulas only.
        EXPECT_FALSE(Decide(11).changed);
    }
}

// `shapesConsumed` tells the caller whether the shape change was used in the decision. It must
// stay false when the sheet has no table column.
TEST_F(ChangeDecisionTest, AShapeChangeCountsOnlyForASheetWithATableColumn)
{
    StoreColumnA(3);
    CalcSheetChangeResult r = Decide(0, true);
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(r.shapesConsumed);

    loaded.ColumnKinds.fill(0);
    r = Decide(0, true);
    EXPECT_FALSE(r.changed);
    EXPECT_FALSE(r.shapesConsumed);

    loaded.ColumnKinds[0] = 1;
    // A row count of 1 covers the headings alone, so there is no table data and the shape change
    // is ignored even with an input column.
    loaded.TableRowCount = 1;
    EXPECT_FALSE(Decide(0, true).changed);
}

// Headings come from the header record and go to grid row 1; record 0 is left empty here. Record k
// fills row k + 1 with its texts, values and stamp.
TEST(CalcSheetTableTest, RowsComeBackWithTheirStoredTexts)
{
    GridModel grid(8000);
    TCalcSheetHeaderRec h = TCalcSheetHeaderRec::Cleared();
    std::array<std::string, 16> headings{"x", "y"};
    h.PackedHeadings.pack(headings);
    std::vector<TCalcSheetRowRec> rows(4);
    for (int k = 1; k < 4; ++k) {
        std::array<std::string, 16> t{std::to_string(k), std::to_string(2 * k)};
        rows[static_cast<std::size_t>(k)].PackedCellTexts.pack(t);
        rows[static_cast<std::size_t>(k)].CellValues[1] = 2.0 * k;
        rows[static_cast<std::size_t>(k)].RowStamp.setText("stamp " + std::to_string(k));
    }
    StoredSheetTexts stored;
    RestoreCalcSheetRows(grid, stored, h, rows);
    EXPECT_EQ(grid.cell(0, 1), "x");
    EXPECT_EQ(grid.cell(1, 1), "y");
    for (int k = 1; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(grid.cell(1, k + 1), std::to_string(2 * k));
        EXPECT_EQ(grid.value(1, k + 1), 2.0 * k);
        EXPECT_EQ(grid.cell(GridModel::StampColumn, k + 1), "stamp " + std::to_string(k));
        EXPECT_EQ(StoredText(stored, 1, k + 1), std::to_string(2 * k));
    }
    // The stored texts reach at least 20 rows past the four restored ones.
    EXPECT_GE(stored.size(), 4u + 20u);
    EXPECT_EQ(StoredText(stored, 1, 1), "") << "the headings are not compared";
    // A row far beyond the stored texts reads as empty instead of failing.
    EXPECT_EQ(StoredText(stored, 1, 100000), "");

    // Overwrites the restored texts of column A with r - 1 in row r. The row given is included:
    // row 8000 gets 7999.
    NumberColumnA(grid, 8000);
    EXPECT_EQ(grid.cell(0, 2), "1");
    EXPECT_EQ(grid.cell(0, 8000), "7999");
}

// Input columns get a suffix for their data kind: 0 adds "(data)", 1 adds "(Info)", while 2 and
// 255 leave the caption alone. In mode 11 the captions of fields 3, 7 and 8 are shown empty, but
// the same caption in mode 0 is kept.
TEST(CalcSheetTableTest, AFieldReadBackShowsWhatTheWorkingScreenShowed)
{
    struct Case {
        const char* name;
        int calcMode, field, columnKind, dataKind;
        std::string formula, shown;
    };
    const Case cases[] = {
        {"an input column of numbers", 0, 0, 1, 0, "Column-A-Control", "Column-A-Control (data)"},
        {"an input column of texts", 3, 2, 1, 1, "Column-C-Control", "Column-C-Control (Info)"},
        {"a date-time column keeps its stored caption", 0, 1, 1, 2, "Column-B-Control (time)",
         "Column-B-Control (time)"},
        {"an input column before any data", 0, 0, 1, 255, "Column-A-Control", "Column-A-Control"},
        {"a calculated column", 0, 1, 2, 0, "A*2", "A*2"},
        {"a marker typed into a plain field", 0, 1, 0, 255, "Column-B-Control", "Column-B-Control"},
        {"the loan's monthly debit", 11, 3, 0, 255, "Monthly debit (single term amortization)", ""},
        {"the loan's second debit", 11, 7, 0, 255, "Monthly debit in the second partial term", ""},
        {"the loan's total interest", 11, 8, 0, 255, "Gross interests", ""},
        {"the loan's gross interests formula", 11, 4, 0, 255, "BD-A", "BD-A"},
        {"field D outside the loan", 0, 3, 0, 255, "Monthly debit (single term amortization)",
         "Monthly debit (single term amortization)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownFieldFormula(c.calcMode, c.field, c.columnKind, c.dataKind, c.formula), c.shown);
    }
}

TEST(CalcSheetTableTest, NumberFormatsOfTheColumns)
{
    // The counter is global and is moved by number recognition, so it starts from a known value
    // here.
    DecimalCommaCount = 0;
    GridModel grid(200);
    // A: decimals 3 at most; B: exponent numbers; C: text only; D: a number
    // after more than 60 empty cells is not seen; E: a plain integer last.
    grid.setCell(0, 2, "1.5");
    grid.setCell(0, 3, "2.125");
    grid.setCell(0, 4, "3.25");
    grid.setCell(1, 2, "1.5E+03");
    grid.setCell(1, 3, "2.25E+01");
    grid.setCell(1, 4, "3.0E+00");
    grid.setCell(2, 2, "text");
    grid.setCell(3, 70, "1.23456");
    grid.setCell(4, 2, "1.25");
    grid.setCell(4, 3, "7");
    std::array<int, 17> decimals{};
    // 9 and the preset exponent flag of column C are values the call must overwrite, so a column
    // it skipped would show.
    decimals.fill(9);
    std::array<std::uint8_t, 16> exponents{};
    exponents[2] = 1;
    ColumnNumberFormats(grid, decimals, exponents);
    // Column A has 1, 3 and 2 decimals, and the largest wins.
    EXPECT_EQ(decimals[0], 3);
    EXPECT_EQ(exponents[0], 0);
    // In exponent numbers the decimals before the E count: 1, 2 and 1 give 2.
    EXPECT_EQ(decimals[1], 2);
    EXPECT_EQ(exponents[1], 1);
    // Without a number in sight, a column gets 2 decimals and no exponent, as C and D do. D's
    // number in row 70 follows 68 empty cells.
    EXPECT_EQ(decimals[2], 2);
    EXPECT_EQ(exponents[2], 0);
    EXPECT_EQ(decimals[3], 2);
    // The integer 7 after 1.25 brings the column down to 0 decimals, although an earlier cell has
    // two.
    EXPECT_EQ(decimals[4], 0);
}

// The expected counts fit a comma adding 6 up to a ceiling of 100 and a point taking 1 away down
// to 0. The limits make the order matter: a comma then three points gives 6 - 3 = 3, while three
// points then a comma stays at 0 and ends at 6.
TEST(CalcSheetTableTest, NumberFormatsMoveTheCommaCountAsOneWalkOverTheColumnsInOrder)
{
    // Puts the same text into `rows` successive cells of one column.
    struct Run {
        int column;
        const char* text;
        int rows;
    };
    struct Case {
        const char* name;
        int start;
        std::vector<Run> runs; // from grid row 2 of each column
        int count;             // DecimalCommaCount after the walk
    };
    const Case cases[] = {
        {"a comma in A, three points in B", 0, {{0, "2,5", 1}, {1, "1.5", 3}}, 3},
        {"three points in A, a comma in B", 0, {{0, "1.5", 3}, {1, "2,5", 1}}, 6},
        {"commas up to 100, then points in P", 0, {{0, "1,5", 120}, {15, "1.5", 2}}, 98},
        {"points down to 0, then a comma in P", 10, {{0, "1.5", 20}, {15, "1,5", 1}}, 6},
        {"long columns side by side", 0, {{0, "1,5", 3000}, {1, "1.5", 3000}, {2, "2,5", 1500}, {3, "3.5", 50}}, 50},
        {"texts and integers move nothing", 7, {{0, "abc", 500}, {1, "12", 500}, {2, "1E5", 500}}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridModel grid(4000);
        for (const Run& r : c.runs)
            for (int row = 2; row < 2 + r.rows; ++row)
                grid.setCell(r.column, row, r.text);
        // The count the columns' numbers give one after the other, in order.
        DecimalCommaCount = c.start;
        // Builds the reference by calling the recognition for its effect on the counter alone,
        // column by column. The assertion after it checks the table's own number before the
        // function under test is judged by it.
        for (int col = 0; col < 16; ++col)
            for (const Run& r : c.runs)
                if (r.column == col)
                    for (int k = 0; k < r.rows; ++k)
                        IsNumberText(r.text);
        ASSERT_EQ(DecimalCommaCount, c.count);
        // The same on every run, however the threads met the columns.
        for (int round = 0; round < 20; ++round) {
            // The call moves the global counter, so each round must begin again from the case's
            // start value.
            DecimalCommaCount = c.start;
            std::array<int, 17> decimals{};
            std::array<std::uint8_t, 16> exponents{};
            ColumnNumberFormats(grid, decimals, exponents);
            ASSERT_EQ(DecimalCommaCount, c.count) << "round " << round;
        }
    }
    // Leaves the shared counter at 0 for tests that run later in the same program.
    DecimalCommaCount = 0;
}

} // namespace
} // namespace numexa
