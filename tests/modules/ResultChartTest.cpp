#include "modules/ResultChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace numexa {
namespace {

// Holds a control for up to maxPasses passes; returns the passes made before
// the hold ended by itself (maxPasses when it did not).
int Hold(int move, int divisor, double& min, double& max, int maxPasses)
{
    for (int n = 0; n < maxPasses; ++n)
        if (!AxisHoldPass(move, divisor, min, max))
            return n;
    return maxPasses;
}

TEST(ResultChartTest, DivisorsOfTheControls)
{
    EXPECT_EQ(AxisHoldDivisor(false, false, 0), 300);
    EXPECT_EQ(AxisHoldDivisor(true, false, 512), 200);
    // The spectrum module: 2000 / (points / 200 + 1), in integers, for both axes.
    EXPECT_EQ(AxisHoldDivisor(false, true, 512), 666);
    EXPECT_EQ(AxisHoldDivisor(true, true, 512), 666);
    EXPECT_EQ(AxisHoldDivisor(false, true, 199), 2000);
    EXPECT_EQ(AxisHoldDivisor(false, true, 8000), 48);
    EXPECT_EQ(AxisHoldDivisor(false, true, -5), 2000);
}

TEST(ResultChartTest, EachPassMovesALimitByTheRangeOverTheDivisor)
{
    struct Case {
        const char* name;
        int move;
        double min, max; // after one pass from 0 .. 10 with divisor 100
    } cases[] = {
        {"X max down", LowerXMax, 0, 9.9},   {"X max up", RaiseXMax, 0, 10.1},
        {"X min down", LowerXMin, -0.1, 10}, {"X min up", RaiseXMin, 0.1, 10},
        {"Y max down", LowerYMax, 0, 9.9},   {"Y max up", RaiseYMax, 0, 10.1},
        {"Y min down", LowerYMin, -0.1, 10}, {"Y min up", RaiseYMin, 0.1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double min = 0, max = 10;
        ASSERT_TRUE(AxisHoldPass(c.move, 100, min, max));
        EXPECT_DOUBLE_EQ(min, c.min);
        EXPECT_DOUBLE_EQ(max, c.max);
    }
    // The next step follows the new range: the movement is geometric.
    double min = 0, max = 10;
    AxisHoldPass(RaiseXMax, 100, min, max);
    AxisHoldPass(RaiseXMax, 100, min, max);
    EXPECT_DOUBLE_EQ(max, 10 * 1.01 * 1.01);
}

TEST(ResultChartTest, HoldingTheXMaximumDownStopsAtTheLeastRangeUntilRelease)
{
    double min = 0, max = 10;
    // The X controls never end by themselves: the maximum falls towards 0.1 and stays.
    EXPECT_EQ(Hold(LowerXMax, 300, min, max, 3000), 3000);
    EXPECT_EQ(min, 0);
    EXPECT_DOUBLE_EQ(max, 0.1);
    // Half way it was still above the limit and falling geometrically.
    double min2 = 0, max2 = 10;
    Hold(LowerXMax, 300, min2, max2, 300);
    EXPECT_NEAR(max2, 10 * std::pow(1 - 1.0 / 300, 300), 1e-9);
    // The minimum raised against the maximum stops at maximum - 0.1.
    double lo = 0, hi = 10;
    Hold(RaiseXMin, 300, lo, hi, 3000);
    EXPECT_DOUBLE_EQ(lo, 9.9);
    EXPECT_EQ(hi, 10);
}

TEST(ResultChartTest, HoldingTheYMaximumDownEndsByItselfBeforeTheLeastRange)
{
    double min = 0, max = 10;
    const int passes = Hold(LowerYMax, 200, min, max, 100000);
    EXPECT_LT(passes, 100000);
    EXPECT_GT(passes, 100);
    EXPECT_EQ(min, 0);
    EXPECT_GE(max - min, 0.1);                       // the last maximum written is kept
    EXPECT_LT(max - max / 200 - min, 0.1);           // the next step would have gone below
    const double kept = max;
    EXPECT_FALSE(AxisHoldPass(LowerYMax, 200, min, max)); // later passes change nothing
    EXPECT_EQ(max, kept);
    // The Y minimum raised: the same stop.
    double lo = 0, hi = 10;
    EXPECT_LT(Hold(RaiseYMin, 200, lo, hi, 100000), 100000);
    EXPECT_GE(hi - lo, 0.1);
    EXPECT_EQ(hi, 10);
}

TEST(ResultChartTest, ARaisedLimitEndsBeforeItRunsAway)
{
    // Without an end, raising a maximum reaches infinity in some seconds of passes.
    struct Case {
        const char* name;
        int move;
        double min, max;
    } cases[] = {
        {"X max up", RaiseXMax, 0, 10},
        {"Y max up", RaiseYMax, -5, 5},
        {"X min down", LowerXMin, 0, 10},
        {"Y min down", LowerYMin, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double min = c.min, max = c.max;
        const int passes = Hold(c.move, 300, min, max, 10000000);
        EXPECT_LT(passes, 10000000);
        EXPECT_TRUE(std::isfinite(min) && std::isfinite(max));
        EXPECT_LE(std::fabs(min), AxisHoldLimit);
        EXPECT_LE(std::fabs(max), AxisHoldLimit);
        EXPECT_LE(max - min, AxisHoldLimit);
        EXPECT_GT(max - min, AxisHoldLimit / 2); // it did get there
    }
    // A range that is not finite to begin with ends at once, untouched.
    double min = 0, max = INFINITY;
    EXPECT_FALSE(AxisHoldPass(LowerXMax, 300, min, max));
    EXPECT_EQ(max, INFINITY);
}

TEST(ResultChartTest, TheReleaseStepComesFromTheRoundedTenthOfTheRange)
{
    struct Case {
        double min, max;
        double increment;
        const char* format;
    } cases[] = {
        {0, 10, 1, "#,##0.###"},
        {0, 0.5, 0.05, "#,##0.00"},
        {-3, 4, 0.5, "#,##0.0"},
        {0, 3e5, 2e4, "#,##0.###"}, // a tenth of 3e5 rounds down to 2e4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max - c.min);
        double inc = 0;
        std::string format;
        ASSERT_TRUE(AxisReleaseStep(c.min, c.max, inc, format));
        EXPECT_DOUBLE_EQ(inc, c.increment);
        EXPECT_EQ(format, c.format);
    }
    // A range too small for a step leaves the axis as it is.
    double inc = 7;
    std::string format = "old";
    EXPECT_FALSE(AxisReleaseStep(1, 1 + 1e-8, inc, format));
    EXPECT_EQ(inc, 7);
    EXPECT_EQ(format, "old");
}

TEST(ResultChartTest, RowsAreEmptiedUpToARunOfEmptyRows)
{
    // Rows with text at 0..2, a gap of 3 empty rows, text at 6, a gap of 4, text at 11.
    std::vector<std::string> rows(20);
    for (int r : {0, 1, 2, 6, 11})
        rows[r] = "x";
    auto run = [&](int limit) {
        std::vector<std::string> copy = rows;
        const int last = ClearRowsUpToEmptyRun(
            0, static_cast<int>(copy.size()), limit, [&](int r) { return copy[r].empty(); },
            [&](int r) { copy[r].clear(); });
        return std::make_pair(last, copy);
    };
    {
        auto [last, after] = run(4); // the 4-row gap ends it: row 11 keeps its text
        EXPECT_EQ(last, 10);
        EXPECT_TRUE(after[6].empty());
        EXPECT_EQ(after[11], "x");
    }
    {
        auto [last, after] = run(3); // already the 3-row gap ends it
        EXPECT_EQ(last, 5);
        EXPECT_EQ(after[6], "x");
        EXPECT_TRUE(after[2].empty());
    }
    {
        auto [last, after] = run(5); // the rows after the last text make the run
        EXPECT_EQ(last, 16);
        EXPECT_TRUE(after[11].empty());
    }
    {
        auto [last, after] = run(50); // no run long enough: to the last row
        EXPECT_EQ(last, 19);
    }
}

TEST(ResultChartTest, RootMarksReachAQuarterOfTheLeftRange)
{
    EXPECT_DOUBLE_EQ(RootMarkHeight(-2, 6), 2);
    EXPECT_DOUBLE_EQ(RootMarkHeight(0, 0), 0);
}

} // namespace
} // namespace numexa
