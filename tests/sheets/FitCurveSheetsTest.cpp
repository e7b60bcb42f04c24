// The fit-curve and application sheets without a window: the rows a save
// writes and their bytes on disk, the comparison with the fit read last, the
// leave-time decision, the stamps that tie a table to the sheet read last,
// the row read after a delete and the binding of a curve to a field.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sheets/FitCurveSheets.h"
#include "sheets/SheetId.h"
#include "sheets/SheetList.h"
#include "sheets/SheetPaths.h"
#include "sheets/SheetStore.h"
#include "table/GridModel.h"
#include "SheetTestFiles.h"

using namespace numexa;

namespace {

// The year and month inside an ID pick the month file a sheet is stored in, so these two sheets
// land in different months, March and May 2026.
constexpr const char* FtId = "FT2026/03/14-101500";
constexpr const char* MsId = "MS2026/05/02-090000";

// The baseline that the comparison, leave and file tests start from. Each call builds an equal,
// independent header, so a test can change one copy and keep another as the sheet read earlier.
// The numbers agree with each other: table data starts at row 2, so LastDataRow 6 gives five rows
// for the five pairs. The text "7" in FRatioTexts[5][1] is there so that a case can change it to
// "8".
TFitCurveHeaderRec AFit()
{
    TFitCurveHeaderRec h;
    h.SheetID.setText(FtId);
    h.Entry.setText("lamp");
    h.Operator.setText("Ann");
    h.Note.setText("first");
    h.FitMode = 2;
    h.FitOrder = 2;
    h.LastDataRow = 6;
    h.PairCount = 5;
    h.UsableCount = 5;
    h.CurveCoefficients = {1, 2, 3, 0, 0, 0};
    h.FRatioTexts[0][0].setText("120");
    h.FRatioTexts[5][1].setText("7");
    return h;
}

// The size is that of the whole month file, so an expected byte count holds only while the month
// contains a single sheet. This overload of file_size throws when the file is missing, which fails
// the test instead of returning a size.
std::uintmax_t MonthFileSize(SheetKind kind, const std::string& id)
{
    return std::filesystem::file_size(SheetFilePathOfID(kind, id));
}

// Only the test that writes month files needs this fixture; the others work on records and grids
// in memory and use plain TEST.
class FitCurveSheetFilesTest : public test::SheetFilesTest {};

} // namespace

TEST(FitCurveSheets, CompareFitHeaders)
{
    // The change is a plain function pointer, so the lambdas in the table must not capture
    // anything. Expected results are 0 for no difference that counts, 1 when only the note or
    // operator differs, and -1 when the fit itself differs.
    struct Case {
        const char* name;
        void (*change)(TFitCurveHeaderRec&);
        bool applicationMode;
        int expected;
    };
    const Case cases[] = {
        {"same fit", [](TFitCurveHeaderRec&) {}, false, 0},
        {"the F text of axis mode 5 is not compared", [](TFitCurveHeaderRec& h) { h.FRatioTexts[5][1].setText("8"); },
         false, 0},
        {"the ID and the reserved bytes are not compared",
         [](TFitCurveHeaderRec& h) {
             h.SheetID.setText("FT2026/03/14-101501");
             h.Reserved2[3] = 9;
         },
         false, 0},
        {"the note alone", [](TFitCurveHeaderRec& h) { h.Note.setText("second"); }, false, 1},
        {"the operator alone", [](TFitCurveHeaderRec& h) { h.Operator.setText("Bo"); }, false, 1},
        {"a C2 change", [](TFitCurveHeaderRec& h) { h.CurveCoefficients[2] = 3.0000001; }, false, -1},
        {"a C2 change beats a note change",
         [](TFitCurveHeaderRec& h) {
             // Both kinds of difference are present at once: the note alone would give 1, so -1
             // shows that the changed fit takes precedence.
             h.Note.setText("x");
             h.CurveCoefficients[2] = 4;
         },
         false, -1},
        {"the F text of axis mode 3", [](TFitCurveHeaderRec& h) { h.FRatioTexts[3][4].setText("1"); }, false, -1},
        {"the X offset", [](TFitCurveHeaderRec& h) { h.FitXOffset = 0.5; }, false, -1},
        {"LastDataRow", [](TFitCurveHeaderRec& h) { h.LastDataRow = 7; }, false, -1},
        {"while applying a curve nothing counts",
         [](TFitCurveHeaderRec& h) { h.CurveCoefficients[2] = 9; }, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both headers come from AFit, which leaves the case's change as the only possible cause
        // of a difference.
        const TFitCurveHeaderRec loaded = AFit();
        TFitCurveHeaderRec current = AFit();
        c.change(current);
        EXPECT_EQ(CompareFitHeaders(loaded, current, c.applicationMode), c.expected);
    }
}

TEST(FitCurveSheets, LeaveDecisions)
{
    // The action says whether leaving writes nothing, saves under the present ID or saves under a
    // new one. clearChanged is expected true only where the table was edited but the fit came out
    // the same.
    struct Case {
        const char* name;
        bool loadedValid;
        void (*change)(TFitCurveHeaderRec&);
        bool applicationChanged;
        FitLeaveAction action;
        bool clearChanged;
    };
    auto none = [](TFitCurveHeaderRec&) {};
    const Case cases[] = {
        {"a read sheet left unchanged writes nothing", true, none, false, FitLeaveAction::Nothing, false},
        {"an edited table fitted to the same result", true, none, true, FitLeaveAction::SameID, true},
        {"only the note changed", true, [](TFitCurveHeaderRec& h) { h.Note.setText("n"); }, false,
         FitLeaveAction::SameID, false},
        {"a coefficient changed", true, [](TFitCurveHeaderRec& h) { h.CurveCoefficients[0] = 5; }, true,
         FitLeaveAction::NewID, false},
        {"a fit never read", false, none, false, FitLeaveAction::SameID, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFitCurveHeaderRec loaded = AFit();
        // A default header stands for "no sheet was read". The current fit then differs from it in
        // every filled field, yet the decision must be SameID and not NewID.
        if (!c.loadedValid)
            loaded = TFitCurveHeaderRec();
        TFitCurveHeaderRec current = AFit();
        c.change(current);
        const FitLeaveDecision d = DecideFitCurveLeave(loaded, current, c.applicationChanged);
        EXPECT_EQ(d.action, c.action);
        EXPECT_EQ(d.clearChanged, c.clearChanged);
    }
    // An empty first text or a "?" as the second keeps a fit from being stored; a negative number
    // is a valid second text.
    EXPECT_FALSE(FitIsStorable("", "1.5"));
    EXPECT_FALSE(FitIsStorable("120", "?"));
    EXPECT_TRUE(FitIsStorable("120", "-0.25"));
}

TEST(FitCurveSheets, FitRowsCarryTheSortedPairsBesideTheTableTexts)
{
    // Cells are addressed as column, row. The table texts stay in the order they were typed, x 5
    // before x 1, while the pairs below are sorted by x.
    GridModel grid(100);
    grid.setCell(0, 2, "001");
    grid.setCell(1, 2, "5");
    grid.setCell(2, 2, "50");
    grid.setCell(6, 2, "2026/03/14-101500");
    grid.setCell(1, 3, "1");
    grid.setCell(2, 3, "10");
    grid.setCell(1, 9, "9"); // rows 4 to 8 empty
    TFitCurveHeaderRec h;
    h.LastDataRow = 9;
    h.PairCount = 2;
    // Sorted by x, offset 0.5 added to x and 2 to y.
    const double pairs[] = {1.5, 12, 5.5, 52};
    // Rows 2 to 9 give eight records, record i coming from table row i + 2. Texts and numbers in
    // one record need not belong to the same point: record 0 has the text "5" from row 2 beside
    // 1.5, which is the x of row 3 (1 + 0.5).
    const std::vector<TFitCurveRowRec> rows = BuildFitCurveRows(grid, h, pairs, 2);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].NumberCell.text(), "001");
    EXPECT_EQ(rows[0].XCell.text(), "5");
    EXPECT_EQ(rows[0].TimeCell.text(), "2026/03/14-101500");
    EXPECT_EQ(rows[0].X, 1.5);
    EXPECT_EQ(rows[0].Y, 12);
    EXPECT_EQ(rows[1].X, 5.5);
    EXPECT_EQ(rows[2].XCell.text(), "");
    EXPECT_EQ(rows[2].X, 0.0); // beyond PairCount
    EXPECT_EQ(rows[7].XCell.text(), "9");
    EXPECT_EQ(rows[7].Y, 0.0);

    // The first data row is 2, so a last row of 1 leaves no rows and the result must be empty,
    // even though pairs are passed in.
    h.LastDataRow = 1;
    EXPECT_TRUE(BuildFitCurveRows(grid, h, pairs, 2).empty());
}

TEST(FitCurveSheets, ApplicationExtentReachesTheLastRowInUse)
{
    const ApplicationColumnSet a;
    GridModel grid(100);
    EXPECT_EQ(CalByFitCurveExtent(grid, a), 0);
    // Row 4 is left out on purpose. The extent counts from row 2 to the last used row, so rows 2
    // to 5 give 4 and the gap becomes an empty record at index 2.
    for (int r : {2, 3, 5}) {
        grid.setCell(a.x, r, std::to_string(r));
        grid.setValue(a.x, r, r);
        grid.setCell(a.y, r, std::to_string(2 * r));
        grid.setValue(a.y, r, 2 * r);
    }
    EXPECT_EQ(CalByFitCurveExtent(grid, a), 4);
    const std::vector<TCalByFitCurveRowRec> rows = BuildCalByFitCurveRows(grid, a, 4);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].XCell.text(), "");
    EXPECT_EQ(rows[3].XCell.text(), "5");
    EXPECT_EQ(rows[3].Y, 10.0);
    // Rows below a gap of 14 empty rows are stored too.
    grid.setCell(a.y, 20, "7");
    // Row 20 is the 19th data row. A text in the y column alone is enough to extend the table.
    EXPECT_EQ(CalByFitCurveExtent(grid, a), 19);
}

TEST(FitCurveSheets, StampsTieTheTableToTheSheetReadLast)
{
    const ApplicationColumnSet a;
    GridModel grid(100);
    TCalByFitCurveHeaderRec loaded;
    loaded.SheetID.setText(MsId);
    // Only the first two of the three stamps below count as belonging to the sheet, which the
    // third stamp is later used to check.
    loaded.RowCount = 2;
    const std::vector<std::string> stamps{"2026/05/02-090000", "2026/05/02-090010", "2026/05/02-090020"};
    grid.setCell(a.time, 2, "2026/05/03-110000"); // a new row
    EXPECT_FALSE(HoldsRowsOfLoadedSheet(loaded, stamps, grid, a.time));
    grid.setCell(a.time, 14, "2026/05/02-090010"); // 11 empty cells above it
    EXPECT_TRUE(HoldsRowsOfLoadedSheet(loaded, stamps, grid, a.time));
    grid.setCell(a.time, 14, "2026/05/02-090020"); // beyond the header's row count
    EXPECT_FALSE(HoldsRowsOfLoadedSheet(loaded, stamps, grid, a.time));
    grid.setCell(a.time, 14, "");
    // Rows 3 to 15 are now empty, and a gap this long ends the search before row 16, although the
    // stamp there is one of the sheet's own.
    grid.setCell(a.time, 16, "2026/05/02-090000"); // after 13 empty cells
    EXPECT_FALSE(HoldsRowsOfLoadedSheet(loaded, stamps, grid, a.time));
    grid.setCell(a.time, 3, "2026/05/02-090000");
    EXPECT_TRUE(HoldsRowsOfLoadedSheet(loaded, stamps, grid, a.time));
    // The stamps and table still match; only the start of the ID changes from MS to FT, and that
    // alone makes the answer false.
    loaded.SheetID.setText("FT2026/05/02-090000");
    EXPECT_FALSE(HoldsRowsOfLoadedSheet(loaded, stamps, grid, a.time));

    // Here the search starts with empty cells: a first stamp in row 13 is not found, one in row 12
    // is.
    GridModel empty(100);
    empty.setCell(a.time, 13, "2026/05/02-090000"); // rows 2 to 12 empty
    EXPECT_FALSE(ApplicationTableHasData(empty, a.time));
    empty.setCell(a.time, 12, "2026/05/02-090000");
    EXPECT_TRUE(ApplicationTableHasData(empty, a.time));
}

TEST(FitCurveSheets, RowReadAfterADelete)
{
    struct Case {
        const char* name;
        int row;
        std::vector<std::string> idsAfter; // list rows 1, 2, ... after the relist
        int expected;
    };
    const Case cases[] = {
        {"the first row shows the sheet moved up", 1, {"b", "c"}, 1},
        {"the first and only row: row 1 is read, empty", 1, {}, 1},
        {"the last of three: row 2 becomes current", 3, {"a", "b"}, 2},
        {"a middle row keeps its place", 2, {"a", "c"}, 2},
        {"the only sheet of row 2 left nothing", 2, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stands in for the relisted sheet list, with rows counted from 1. A row outside the list
        // gives an empty ID, which is how RowAfterDelete can tell that nothing is there.
        const auto ids = [&](int r) {
            return r >= 1 && r <= static_cast<int>(c.idsAfter.size()) ? c.idsAfter[static_cast<std::size_t>(r - 1)]
                                                                       : std::string();
        };
        // For row 3 with two sheets left, row 3 is empty and the result is 2. Row 1 is returned
        // even when the list is empty, whereas row 2 with an empty list gives 0.
        EXPECT_EQ(RowAfterDelete(c.row, ids), c.expected);
    }
}

TEST(FitCurveSheets, BindingACurveToAField)
{
    // The first letter replaces X and the second replaces Y, wherever they stand in the text, and
    // the "log" prefix is kept.
    EXPECT_EQ(FitCurveModeText("logX = f(Y)", 'D', 'E'), "logD = f(E)");
    EXPECT_EQ(FitCurveModeText("Y = f(X)", 'A', 'B'), "B = f(A)");
    EXPECT_EQ(FitCurveReferenceFormula(FtId, "B = f(A)"), std::string(FtId) + "--Fitting-curve:B = f(A)");

    std::array<std::string, 16> formulas{};
    // Results are 0 for allowed, 1 for field index 0, 2 when another field already refers to a
    // fitting curve, and 3 when the chosen field has a formula of its own.
    EXPECT_EQ(FitCurveBindingRefusal(0, formulas), 1);
    EXPECT_EQ(FitCurveBindingRefusal(5, formulas), 0);
    formulas[3] = std::string(FtId) + "--Fitting-curve:D = f(C)";
    EXPECT_EQ(FitCurveBindingRefusal(5, formulas), 2);
    EXPECT_EQ(FitCurveBindingRefusal(3, formulas), 0); // the same field chooses again
    // The reference has to go first, or the next check could be refused for the other field's
    // curve instead of for the formula in field 5.
    formulas[3].clear();
    formulas[5] = "2";
    EXPECT_EQ(FitCurveBindingRefusal(5, formulas), 3);

    const UsedFitCurveRec u = UsedFitCurveOf(AFit());
    EXPECT_EQ(u.FitMode, 2);
    EXPECT_EQ(u.CurveCoefficients[2], 3.0);
}

TEST_F(FitCurveSheetFilesTest, StoredBytesOfBothKinds)
{
    GridModel grid(100);
    TFitCurveHeaderRec h = AFit();
    h.LastDataRow = 9;
    h.PairCount = 2;
    h.UsableCount = 2;
    const double pairs[] = {1, 2, 3, 4};
    // The grid is still empty, so the stored texts are blank and only the sorted numbers fill the
    // rows; record 1 reads back y 4 from the second pair.
    ASSERT_TRUE(WriteFitCurveSheet(h, BuildFitCurveRows(grid, h, pairs, 2)).ok());
    EXPECT_EQ(MonthFileSize(SheetKind::FitCurve, FtId), 3184u);
    // Saving again under the ID keeps one header and one set of rows.
    ASSERT_TRUE(WriteFitCurveSheet(h, BuildFitCurveRows(grid, h, pairs, 2)).ok());
    EXPECT_EQ(MonthFileSize(SheetKind::FitCurve, FtId), 3184u);
    const StoredFitCurveSheet back = ReadFitCurveSheetRecords(FtId);
    ASSERT_TRUE(back.status.ok());
    EXPECT_EQ(back.rows.size(), 8u);
    EXPECT_EQ(back.rows[1].Y, 4.0);

    const ApplicationColumnSet a;
    for (int r : {2, 3, 5}) {
        grid.setCell(a.x, r, "1");
        grid.setCell(a.y, r, "2");
    }
    TCalByFitCurveHeaderRec m;
    m.SheetID.setText(MsId);
    m.FitCurveID.setText(FtId);
    // The row count must be in the header before the write, and the same count builds the rows:
    // rows 2 to 5, gap included, make 4.
    m.RowCount = CalByFitCurveExtent(grid, a);
    ASSERT_TRUE(WriteCalByFitCurveSheet(m, BuildCalByFitCurveRows(grid, a, m.RowCount)).ok());
    EXPECT_EQ(MonthFileSize(SheetKind::CalByFitCurve, MsId), 1444u);
    // The application sheet just written in May names FtId as its curve, so asking with 2026 and 6
    // must find one use.
    EXPECT_EQ(CountFitCurveUses(FtId, 2026, 6), 1);
}
