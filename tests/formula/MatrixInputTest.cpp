/*
 * Checks the path of a square matrix from cell texts to its determinant: mapping data kinds to
 * sizes, reading the texts, drawing random ones, keeping them in one field of a grid and counting
 * the steps of the expansion. Cells run row by row throughout, so the list of texts, the rows of a
 * kept field and the array given to Determinant share one order. The comma counter and the random
 * sequence live outside the tests, so the tests that read cells or draw random ones reset them
 * first.
 */
#include "formula/MatrixInput.h"

#include <gtest/gtest.h>

#include <random>

#include "fitting/Determinant.h"
#include "formula/NumberText.h"
#include "table/GridModel.h"

using namespace numexa;

TEST(MatrixInputTest, KindsCaptionsAndProgressScale)
{
    for (int n = MinMatrixSize; n <= MaxMatrixSize; ++n) {
        EXPECT_EQ(MatrixSizeOfKind(MatrixDataKind(n)), n);
        const std::string size = std::to_string(n);
        EXPECT_EQ(MatrixCaption(n), size + "X" + size + " Matrix");
    }
    for (int kind : {0, 1, 2, 11, 23, 255})
        EXPECT_EQ(MatrixSizeOfKind(kind), 0) << kind;

    EXPECT_EQ(MatrixProgressMaximum(9), 3665 * 50);  // 362880 / 99 = 3665
    // Here the division leaves no remainder: 12! = 479001600, and 479001600 / 99 = 4838400. Times
    // 50 that is 241920000, just above the 239500800 two-by-twos of a 12-by-12 expansion.
    EXPECT_EQ(MatrixProgressMaximum(12), 4838400 * 50);
    EXPECT_EQ(MatrixProgressMaximum(13), 0);
    EXPECT_EQ(TwoByTwoDeterminants(9), 181440);
    EXPECT_EQ(TwoByTwoDeterminants(12), 239500800);
    // The bar's maximum covers the count of the expansion.
    for (int n = ProgressMatrixSize; n <= MaxMatrixSize; ++n)
        EXPECT_GE(MatrixProgressMaximum(n), TwoByTwoDeterminants(n) + 1) << n;
}

TEST(MatrixInputTest, CellsAreReadWhenAllAreNumbers)
{
    DecimalCommaCount = 0;
    std::vector<double> values;
    ASSERT_TRUE(ReadMatrixCells({"2", "-1", "0", "1", "3", "2", "0", "1", "4"}, 3, values));
    EXPECT_EQ(values, (std::vector<double>{2, -1, 0, 1, 3, 2, 0, 1, 4}));
    // Expanding along the first row gives 2 * (3*4 - 2*1) + 1 * (1*4 - 2*0) = 20 + 4 = 24.
    EXPECT_EQ(Determinant(3, values.data()), 24.0);

    ASSERT_TRUE(ReadMatrixCells({"1", "2", "3", "4"}, 2, values));
    EXPECT_EQ(Determinant(2, values.data()), -2.0);

    // Four ways to be refused: an empty cell, a letter, too few cells, and a formula where a plain
    // number is needed. The vector still holds the four values read above on the first pass, so a
    // refusal has to clear it.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"1", "", "3", "4"}, std::vector<std::string>{"1", "x", "3", "4"},
          std::vector<std::string>{"1", "2", "3"}, std::vector<std::string>{"1", "2*3", "3", "4"}}) {
        EXPECT_FALSE(ReadMatrixCells(bad, 2, values));
        EXPECT_TRUE(values.empty());
    }
}

TEST(MatrixInputTest, RandomCellsAreMultiplesOfThreeThousandths)
{
    RestartRandomBelow();
    for (int k = 0; k < 500; ++k) {
        const std::string text = RandomMatrixCellText();
        ASSERT_TRUE(IsNumberText(text)) << text;
        const double v = TextToNumber(text);
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 3.0); // 2.997 shown with two decimals
        ASSERT_EQ(text.size(), 4u) << text; // "d.dd"
    }
}

TEST(MatrixInputTest, KeptCellsPerField)
{
    GridModel keep(MatrixKeepGridMaxRows());
    ASSERT_EQ(keep.rowCount(), MatrixKeepRows);

    // A 12-by-12 matrix fits from row 2 to row 145.
    std::vector<std::string> big;
    for (int k = 0; k < 144; ++k)
        big.push_back(std::to_string(k));
    StoreMatrixCells(keep, 15, 12, big);
    EXPECT_EQ(keep.cell(15, 2), "0");
    // Cell k lies in row 2 + k. Row 3, column 5, counted from 0, is k = 41 and so grid row 43.
    EXPECT_EQ(keep.cell(15, 2 + 12 * 3 + 5), std::to_string(12 * 3 + 5));
    EXPECT_EQ(keep.cell(15, 145), "143");
    EXPECT_EQ(LoadMatrixCells(keep, 15, 12), big);

    // A smaller matrix in the same field empties the rows after its cells.
    StoreMatrixCells(keep, 15, 2, {"1", "2", "3", "4"});
    EXPECT_EQ(keep.cell(15, 5), "4");
    EXPECT_EQ(keep.lastNonEmptyRow(15), 5);
    EXPECT_EQ(LoadMatrixCells(keep, 15, 2), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(keep.cell(14, 2).empty()); // other fields untouched

    ClearMatrixCells(keep, 15);
    EXPECT_EQ(keep.lastNonEmptyRow(15), -1);
    // Fields outside the grid change nothing.
    StoreMatrixCells(keep, 16, 2, {"1", "2", "3", "4"});
    StoreMatrixCells(keep, -1, 2, {"1", "2", "3", "4"});
    EXPECT_EQ(keep.lastNonEmptyRow(16), -1);
}

TEST(MatrixInputTest, CountingExpansionReportsEveryThousandTwoByTwos)
{
    std::mt19937 gen(9);
    std::uniform_real_distribution<double> entry(0.0, 3.0);
    for (int n : {2, 3, 7, 9}) {
        SCOPED_TRACE(n);
        std::vector<double> m(static_cast<std::size_t>(n * n));
        for (double& v : m)
            v = entry(gen);
        // The starting counts of the matrix input: one step done, the bar at 2.
        DeterminantCounter counter;
        // A report is due once steps exceeds reported by more than 1000, so the first one comes at
        // 1003. Sizes 2 and 3 end before that and give no ticks.
        counter.steps = 1;
        counter.reported = 2;
        std::vector<long long> ticks;
        counter.tick = [&](long long steps) { ticks.push_back(steps); };
        const double counted = Determinant(n, m.data(), counter);
        EXPECT_EQ(counted, Determinant(n, m.data())); // bit for bit
        EXPECT_EQ(counter.steps, 1 + TwoByTwoDeterminants(n));
        // Each report comes just after the count passed the last one by 1000.
        long long last = 2;
        for (long long t : ticks) {
            EXPECT_EQ(t, last + 1001);
            last = t;
        }
        EXPECT_LE(counter.steps - last, 1000);
        EXPECT_EQ(counter.reported, last);
    }
}
