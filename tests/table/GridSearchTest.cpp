/*
 * Tests search and replace over a grid. The search goes along each row before the next, starting
 * with the given cell itself, so continuing from a hit means passing its CellAfter. Replacing
 * walks on from its start in the same way, and a callback may refuse cells.
 */
#include <gtest/gtest.h>

#include "table/GridModel.h"
#include "table/GridSearch.h"

using namespace numexa;

TEST(GridSearch, FindsFromTheCellAfterTheCurrentOne)
{
    GridModel grid(1000);
    grid.setCell(3, 3, "xabcx");
    grid.setCell(5, 3, "abc");
    grid.setCell(0, 4, "ABC");
    grid.setCell(16, 5, "abc"); // the stamp column is never searched

    EXPECT_EQ(FindInGrid(grid, "abc", CellAfter({3, 3})), (GridCell{5, 3}));
    EXPECT_EQ(FindInGrid(grid, "abc", {0, 2}), (GridCell{3, 3}));
    EXPECT_FALSE(FindInGrid(grid, "abc", CellAfter({5, 3})).has_value()); // case-sensitive
    EXPECT_EQ(CellAfter({15, 7}), (GridCell{0, 8}));
    EXPECT_EQ(CellAfter({16, 7}), (GridCell{0, 8}));
    EXPECT_FALSE(FindInGrid(grid, "", {0, 2}).has_value());
}

TEST(GridSearch, LongRunsOfEmptyCellsCutTheRowsShort)
{
    GridModel grid(1000);
    for (int row = 2; row <= 10; ++row)
        grid.setCell(0, row, "1");
    // Rows 11 to 99 are empty. After such a gap column 3 is no longer reached, while the same text
    // in column 0 still is.
    grid.setCell(3, 100, "needle");
    EXPECT_FALSE(FindInGrid(grid, "needle", {0, 2}).has_value());
    grid.setCell(0, 100, "needle");
    EXPECT_EQ(FindInGrid(grid, "needle", {0, 2}), (GridCell{0, 100}));
}

TEST(GridSearch, ReplaceTakesTheFirstOccurrenceOfEachCell)
{
    EXPECT_EQ(ReplaceFirst("aXbX", "X", "Y"), "aYbX");
    GridModel grid(100);
    grid.setCell(0, 2, "aXbX");
    grid.setCell(1, 2, "X");   // refused below (a calculated column, say)
    grid.setCell(2, 9, "zzX");
    // Refused cells keep their text and are missing from the result, yet the walk goes on past
    // them. A changed cell is listed once, even if it still holds an X.
    const auto replaced =
        ReplaceInGrid(grid, "X", "Y", {0, 2}, [](const GridCell& c) { return c.col != 1; });
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced.back(), (GridCell{2, 9}));
    EXPECT_EQ(grid.cell(0, 2), "aYbX");
    EXPECT_EQ(grid.cell(1, 2), "X");
    EXPECT_EQ(grid.cell(2, 9), "zzY");
}
