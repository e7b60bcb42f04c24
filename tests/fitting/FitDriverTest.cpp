/*
 * Checks how a fitting run turns the X and Y cells of a grid into offsets, F ratio texts, a chosen
 * mode and order, and messages. The first three tests call the rule functions directly with small
 * tables of cases. The later ones fill a FitTable, pass its grid, state and header to
 * RunFitDriver, and read the outcome from the returned report and from those same three objects. A
 * FitTable serves one run only, so nothing left in the state or header by one case can reach the
 * next.
 */
#include "fitting/FitDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/NumberText.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

// A fitting table with the given X, Y texts from grid row 2 on.
struct FitTable {
    GridModel grid;
    FitState state;
    TFitCurveHeaderRec header;

    // The mode count is set here because the run takes the state as an argument and the tests set
    // nothing else in it first, apart from one marker value. 300 rows are enough for the short
    // tables; a longer one must ask for more.
    explicit FitTable(int rows = 300) : grid(rows) { state.FitModeCount = FitState::ModeCount; }

    // Column 1 takes X and column 2 takes Y, both as text, so a test can also enter what is no
    // number, such as "abc".
    void Put(int row, const std::string& x, const std::string& y)
    {
        grid.setCell(1, row, x);
        grid.setCell(2, row, y);
    }
    // The length of x sets the number of rows, so y must be at least as long.
    void PutRows(int firstRow, const std::vector<double>& x, const std::vector<double>& y)
    {
        for (std::size_t i = 0; i < x.size(); ++i)
            Put(firstRow + static_cast<int>(i), FormatNumber(x[i], NumberDisplay{}), FormatNumber(y[i], NumberDisplay{}));
    }
    // Orders count from 1 but the texts are stored from 0, so F(0, 1) reads FRatioTexts[0][0]. An
    // empty text means that no fit was made for that mode and order.
    std::string F(int mode, int order) const { return header.FRatioTexts[mode][order - 1].text(); }
};

} // namespace

TEST(FitDriverTest, OffsetRule)
{
    struct Case {
        const char* name;
        bool notPositive;
        double min, max, factor, offset;
    };
    // Where a shift is expected, the lowest value lands a tenth of the range above 0: for 100 to
    // 110 that is 1, hence 1 - 100 = -99, and for -5 to 5 it is 1 + 5 = 6. With 0 to 0.4 the tenth
    // is 0.04, which rounds away, so 0.1 is used instead.
    const Case cases[] = {
        {"positive, far enough from 0", false, 2, 10, 0.35, 0},
        {"y 100 to 110", false, 100, 110, 0.35, -99},
        {"a zero value", true, 0, 10, 0.35, 1},
        {"rounding leaves 0: plus 0.1", true, 0, 0.4, 0.35, 0.1},
        {"negative values", true, -5, 5, 0.35, 6},
        {"x 10 to 12", false, 10, 12, 0.33, -9.8},
        {"min not above 0.1", false, 0.1, 0.11, 0.35, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(FitOffset(c.notPositive, c.min, c.max, c.factor), c.offset, 1e-12);
    }
}

TEST(FitDriverTest, OrdersTriedAndFRatioTexts)
{
    // The fewest usable pairs for orders 1 to 5. Each limit is tested from both sides: order 3 is
    // tried with 8 pairs and not with 7.
    const int needed[] = {3, 5, 8, 10, 13};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(OrderIsTried(k, needed[k - 1]));
        EXPECT_FALSE(OrderIsTried(k, needed[k - 1] - 1));
    }
    EXPECT_EQ(FRatioText(999999), "999999");
    EXPECT_EQ(FRatioText(12.5), "12");
    // Large ratios stay in whole digits up to at least 1e7; 12345678.9 is already past the change
    // to the exponent form.
    EXPECT_EQ(FRatioText(1e7), "10000000");
    EXPECT_EQ(FRatioText(12345678.9), "1.23E+07");
}

TEST(FitDriverTest, ChoiceRules)
{
    struct Cell {
        int mode, order;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        bool chosen;
        int mode, order;
    };
    // The choice works on the printed texts. A later cell wins over the highest ratio only if it
    // is within 15 % of it and has a lower order: 90 against 100 at order 1 instead of 3 wins, 80
    // does not. A best ratio of 0 is exempt, so order 2 stays although order 1 also shows 0.
    const Case cases[] = {
        {"printed alike: the first in scan order", {{0, 2, "12"}, {1, 2, "12"}}, true, 0, 2},
        {"printed alike, lower order later: the 15 % rule", {{0, 2, "12"}, {1, 1, "12"}}, true, 1, 1},
        {"second within 15 % and lower order", {{0, 3, "100"}, {2, 1, "90"}}, true, 2, 1},
        {"second 20 % below stays", {{0, 3, "100"}, {2, 1, "80"}}, true, 0, 3},
        {"second within 15 % but higher order", {{0, 1, "100"}, {0, 3, "90"}}, true, 0, 1},
        {"best of 0 is kept", {{0, 2, "0"}, {1, 1, "0"}}, true, 0, 2},
        {"a single cell", {{5, 4, "7"}}, true, 5, 4},
        {"nothing fitted", {}, false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFitCurveHeaderRec h;
        // Cells not named in the case stay empty in the new header and so count as not fitted.
        for (const Cell& cell : c.cells) h.FRatioTexts[cell.mode][cell.order - 1].setText(cell.text);
        FitChoice choice;
        ASSERT_EQ(ChooseFit(h, choice), c.chosen);
        EXPECT_EQ(choice.mode, c.mode);
        EXPECT_EQ(choice.order, c.order);
    }
}

TEST(FitDriverTest, ExactLineNeedsNoOffsets)
{
    FitTable t;
    t.PutRows(2, {1, 2, 3, 4, 5}, {2, 4, 6, 8, 10});
    const FitRunReport report = RunFitDriver(t.grid, t.state, t.header);
    EXPECT_TRUE(report.messageCodes.empty());
    ASSERT_TRUE(report.chosen);
    EXPECT_EQ(t.header.FitXOffset, 0.0);
    EXPECT_EQ(t.header.FitYOffset, 0.0);
    EXPECT_EQ(t.header.PairCount, 5);
    EXPECT_EQ(t.header.UsableCount, 5);
    // Five pairs from row 2 on end at row 6.
    EXPECT_EQ(t.header.LastDataRow, 6);
    EXPECT_EQ(t.header.YMonotonic, 1);
    EXPECT_EQ(t.F(0, 1), "999999");
    // Order 2 needs 5 usable pairs, just what this table has, so it is fitted too; the straight
    // line must still be the one chosen.
    EXPECT_FALSE(t.F(0, 2).empty());
    EXPECT_TRUE(t.F(0, 3).empty()); // order 3 needs 8 usable pairs
    EXPECT_EQ(t.header.FitMode, 0);
    EXPECT_EQ(t.header.FitOrder, 1);
    EXPECT_EQ(t.grid.value(2, 6), 10.0); // the cells' values are stored
}

TEST(FitDriverTest, OffsetsAreAddedSortedByX)
{
    FitTable t;
    // Unsorted x; y from 100 to 110 gives the Y offset -99; equal x keep their order.
    t.PutRows(2, {3, 1, 2, 2, 5}, {104, 100, 102, 103, 110});
    const FitRunReport report = RunFitDriver(t.grid, t.state, t.header);
    ASSERT_TRUE(report.fitted);
    EXPECT_NEAR(t.header.FitYOffset, -99, 1e-12);
    EXPECT_EQ(t.header.FitXOffset, 0.0);
    // The limits are those of the values as entered, before the offset is added.
    EXPECT_EQ(t.header.FitYMin, 100);
    EXPECT_EQ(t.header.FitYMax, 110);
    // Pairs lie as x, y, x, y. With -99 added, (1, 100) becomes (1, 1) and (5, 110) becomes (5,
    // 11). The two pairs at x = 2 come out as 3 then 4, the order of their rows, which an unstable
    // sort would not ensure.
    const double expected[] = {1, 1, 2, 3, 2, 4, 3, 5, 5, 11};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(t.state.FitPairs[i], expected[i], 1e-12) << i;
    EXPECT_EQ(t.header.UsableCount, 4); // four distinct x
}

TEST(FitDriverTest, ZeroYGivesNoLogAxisAndPositiveOffset)
{
    FitTable t;
    t.PutRows(2, {1, 2, 3, 4, 5}, {0, 1, 4, 9, 10});
    RunFitDriver(t.grid, t.state, t.header);
    EXPECT_EQ(t.header.NoYLogAxis, 1);
    EXPECT_EQ(t.header.NoXLogAxis, 0);
    EXPECT_NEAR(t.header.FitYOffset, 1.0, 1e-12);
    // Entry 1 is the Y of the first pair: 0 plus the offset 1, a tenth of the range 0 to 10.
    EXPECT_NEAR(t.state.FitPairs[1], 1.0, 1e-12);
}

TEST(FitDriverTest, EmptyRowsBridgedUpToTwelve)
{
    for (int gap : {12, 13}) {
        SCOPED_TRACE(gap);
        FitTable t;
        t.PutRows(2, {1, 2, 3}, {1, 4, 9});
        // The first block fills rows 2 to 4, so starting at 5 + gap leaves exactly that many empty
        // rows. With 12 the second block is rows 17 to 19 and all six pairs count; with 13 reading
        // ends at row 4.
        t.PutRows(5 + gap, {4, 5, 6}, {16, 25, 36});
        RunFitDriver(t.grid, t.state, t.header);
        EXPECT_EQ(t.header.PairCount, gap == 12 ? 6 : 3);
        EXPECT_EQ(t.header.LastDataRow, gap == 12 ? 7 + gap : 4);
    }
}

TEST(FitDriverTest, TooFewPointsGiveMessage14)
{
    struct Case {
        const char* name;
        std::vector<double> x, y;
    };
    // Three pairs are not enough by themselves: there must also be three distinct x and three
    // distinct y. The last two cases have four pairs each and still fail.
    const Case cases[] = {
        {"two pairs", {1, 2}, {1, 2}},
        {"two distinct x", {1, 1, 2, 2}, {1, 2, 3, 4}},
        {"two distinct y", {1, 2, 3, 4}, {5, 5, 6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FitTable t;
        t.PutRows(2, c.x, c.y);
        const FitRunReport report = RunFitDriver(t.grid, t.state, t.header);
        EXPECT_EQ(report.messageCodes, std::vector<unsigned>{14});
        EXPECT_FALSE(report.fitted);
        EXPECT_FALSE(report.chosen);
        EXPECT_TRUE(t.F(0, 1).empty());
    }
    // A text in a Y cell does not make a pair.
    FitTable t;
    // The middle row has a valid X, but without a number in Y it leaves at most two pairs.
    t.Put(2, "1", "1");
    t.Put(3, "2", "abc");
    t.Put(4, "3", "3");
    EXPECT_EQ(RunFitDriver(t.grid, t.state, t.header).messageCodes, std::vector<unsigned>{14});
}

TEST(FitDriverTest, NotMonotonicLeavesOutTheInverseModes)
{
    FitTable t;
    t.PutRows(2, {1, 2, 3, 4}, {1, 3, 2, 4});
    const FitRunReport report = RunFitDriver(t.grid, t.state, t.header);
    // Message 15 is a notice and does not stop the run: modes 0 to 3 are still fitted and one of
    // them is chosen.
    EXPECT_EQ(report.messageCodes, std::vector<unsigned>{15});
    EXPECT_EQ(t.header.YMonotonic, 0);
    for (int m = 0; m < 4; ++m) EXPECT_FALSE(t.F(m, 1).empty()) << m;
    for (int m = 4; m < 8; ++m) EXPECT_TRUE(t.F(m, 1).empty()) << m;
    ASSERT_TRUE(report.chosen);
    EXPECT_LT(t.header.FitMode, 4);
}

TEST(FitDriverTest, AtMostFitPairsPairs)
{
    // The limit itself must be accepted and one pair more refused. The grid gets 3000 rows so that
    // the table is not cut short before the limit is reached.
    for (int n : {FitState::MaxPairs, FitState::MaxPairs + 1}) {
        SCOPED_TRACE(n);
        FitTable t(3000);
        for (int i = 0; i < n; ++i) t.Put(2 + i, std::to_string(i + 1), std::to_string(3 * (i + 1) + 2));
        // The marker shows whether a refused run wrote to the pairs: it must still be -7
        // afterwards. A run with exactly the maximum number of pairs uses this slot for its last
        // Y.
        t.state.FitPairs[2 * FitState::MaxPairs - 1] = -7; // the last slot
        const FitRunReport report = RunFitDriver(t.grid, t.state, t.header);
        if (n > FitState::MaxPairs) {
            EXPECT_TRUE(report.tooManyPairs);
            EXPECT_FALSE(report.fitted);
            EXPECT_TRUE(t.F(0, 1).empty());
            EXPECT_EQ(t.state.FitPairs[2 * FitState::MaxPairs - 1], -7);
            EXPECT_STREQ(TooManyFitPairsText(), "At most 2510 data points for fitting");
        } else {
            EXPECT_FALSE(report.tooManyPairs);
            EXPECT_TRUE(report.chosen);
            EXPECT_EQ(t.header.PairCount, n);
        }
    }
}

TEST(FitDriverTest, ValuesOutOfTheFitsRangeOfNumbersAreRefusedAndExponentsReadWhole)
{
    struct Case {
        const char* name;
        const char* x;  // the texts of the third pair; the others are (1, 2), (2, 4), (4, 8), (5, 10)
        const char* y;
        const char* refused; // the value the message names, or "" when the fit runs
    };
    // An X must be 0 or have a size from 1E-60 to 1E60, both ends included and the sign ignored. Y
    // has a wider range: 1E150 passes and 1E308 does not. The message gives the number in its own
    // notation, so 1.5E60 is named as 1.5E+60.
    const Case cases[] = {
        {"an x below the normal numbers", "3E-320", "6", "Xi = 3E-320"},
        {"an x just under the smallest size", "9.9E-61", "6", "Xi = 9.9E-61"},
        {"an x at the smallest size", "1E-60", "6", ""},
        {"an x of 0", "0", "6", ""},
        {"an x at the largest size", "-1E60", "6", ""},
        {"an x beyond it", "1.5E60", "6", "Xi = 1.5E+60"},
        {"an x near the largest number", "3E307", "6", "Xi = 3E+307"},
        {"an x written beyond the largest number", "1E999", "6", "Xi = INF"},
        {"a y at the largest size", "3", "-1E150", ""},
        {"a y of 1E308", "3", "1E308", "Yi = 1E+308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FitTable t;
        t.Put(2, "1", "2");
        t.Put(3, "2", "4");
        t.Put(4, c.x, c.y);
        t.Put(5, "4", "8");
        t.Put(6, "5", "10");
        const FitRunReport report = RunFitDriver(t.grid, t.state, t.header);
        // The cell's value is that of its whole text, exponent and all.
        EXPECT_EQ(t.grid.value(1, 4), TextToNumber(c.x));
        EXPECT_EQ(t.grid.value(2, 4), TextToNumber(c.y));
        if (*c.refused) {
            EXPECT_FALSE(report.fitted);
            // Searching from position 0 only makes this a test that the message starts with the
            // refused value.
            EXPECT_EQ(report.rangeProblem.rfind(c.refused, 0), 0u) << report.rangeProblem;
            EXPECT_NE(report.rangeProblem.find("range of numbers"), std::string::npos);
            for (int m = 0; m < FitState::ModeCount; ++m)
                EXPECT_TRUE(t.F(m, 1).empty()) << m;
        } else {
            EXPECT_TRUE(report.rangeProblem.empty()) << report.rangeProblem;
            EXPECT_TRUE(report.fitted);
        }
    }
}
