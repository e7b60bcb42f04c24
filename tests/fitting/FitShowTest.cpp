/*
 * Runs ComputeShowFit against an in-memory grid, with no window, and checks what it returns as
 * well as what it writes back into the table. The fit needs pairs and header values first: some
 * tests let RunFitDriver collect them from the typed rows, while others fill FitPairs, PairCount
 * and LastDataRow by hand to reach states that a normal read would not give. Show then fits one
 * mode and order, returns the formula, coefficients, curve and residue figures, and leaves the
 * per-row results in columns 3 to 5.
 */
#include "fitting/FitShow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fitting/FitDriver.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

// Holds the grid, fit state and header together because the driver and the display step share
// them: what RunFitDriver stores in state and header is what a later Show works from.
struct FitTable {
    GridModel grid{200};
    FitState state;
    TFitCurveHeaderRec header;
    NumberDisplay display;

    FitTable() { state.FitModeCount = FitState::ModeCount; }

    // The returned reader captures this, so it must not outlive the FitTable. It starts from the
    // cell's stored number, lets ParseCellText work on it, and writes the result back so that grid
    // text and number stay in step.
    FitCellReader Reader()
    {
        return [this](int col, int row, double& value) {
            value = grid.value(col, row);
            const int code = ParseCellText(grid.cell(col, row), 1, 0, value);
            grid.setValue(col, row, value);
            return code;
        };
    }
    // Data begins at grid row 2, with X in column 1 and Y in column 2. The loop runs over x and
    // indexes y unchecked, so y needs at least as many entries.
    void PutRows(const std::vector<std::string>& x, const std::vector<std::string>& y)
    {
        for (std::size_t i = 0; i < x.size(); ++i) {
            grid.setCell(1, 2 + static_cast<int>(i), x[i]);
            grid.setCell(2, 2 + static_cast<int>(i), y[i]);
        }
    }
    FitDisplay Show(int mode, int order) { return ComputeShowFit(grid, state, header, mode, order, Reader(), display); }
};

} // namespace

TEST(FitShowTest, FormulaTexts)
{
    const NumberDisplay d;
    const char* order2[8] = {
        "Y = C2*X<2>+C1*X+C0",           "Y = C2*(logX)<2>+C1*logX+C0",
        "logY = C2*X<2>+C1*X+C0",        "logY = C2*(logX)<2>+C1*logX+C0",
        "X = C2*Y<2>+C1*Y+C0",           "X = C2*(logY)<2>+C1*logY+C0",
        "logX = C2*Y<2>+C1*Y+C0",        "logX = C2*(logY)<2>+C1*logY+C0",
    };
    // Read as bits, the mode number explains the table: 1 takes the log of the right-hand
    // variable, 2 the log of the left-hand one, and 4 swaps X and Y. Mode 6 is 4 + 2, hence logX
    // as a polynomial in Y.
    for (int mode = 0; mode < 8; ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(FitFormulaText(mode, 2, 0, 0, d), order2[mode]);
    }
    // The last two numbers are the X and Y offsets. A zero offset leaves the plain variable, and a
    // negative one brings its own sign, so -99 gives (Y-99) and not (Y+-99).
    EXPECT_EQ(FitFormulaText(0, 1, 0, -99, d), "(Y-99) = C1*X+C0");
    EXPECT_EQ(FitFormulaText(1, 1, 0.5, 0, d), "Y = C1*log(X+0.5)+C0");
    EXPECT_EQ(FitFormulaText(7, 3, 2, 1.5, d), "log(X+2) = C3*(log(Y+1.5))<3>+C2*(log(Y+1.5))<2>+C1*log(Y+1.5)+C0");
    EXPECT_EQ(FitFormulaText(0, 5, 0, 0, d), "Y = C5*X<5>+C4*X<4>+C3*X<3>+C2*X<2>+C1*X+C0");
}

TEST(FitShowTest, ExactLineThroughTheTable)
{
    FitTable t;
    t.PutRows({"1", "2", "3", "4", "5"}, {"2", "4", "6", "8", "10"});
    ASSERT_TRUE(RunFitDriver(t.grid, t.state, t.header).chosen);
    const FitDisplay d = t.Show(0, 1);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.formula, "Y = C1*X+C0");
    EXPECT_NEAR(d.coefficients[0], 0, 1e-12);
    EXPECT_NEAR(d.coefficients[1], 2, 1e-12);
    for (int j = 2; j < 6; ++j) EXPECT_EQ(d.coefficients[j], 0.0);
    EXPECT_EQ(t.header.CurveCoefficients, d.coefficients);
    ASSERT_TRUE(d.rmsResidueShown);
    EXPECT_EQ(FormatFixed(d.rmsResidue, 3), "0.000");
    EXPECT_TRUE(d.rmsPercentShown);
    EXPECT_EQ(d.fittedRows, 5);
    // The X span of 4 is cut into steps of 0.04, and 102 points run one step past the data: 1 +
    // 101 * 0.04 = 5.04, where y = 2x gives 10.08.
    ASSERT_EQ(d.curve.size(), 102u);
    EXPECT_NEAR(d.curve.front().first, 1.0, 1e-12);
    EXPECT_NEAR(d.curve.back().first, 5.04, 1e-12);
    EXPECT_NEAR(d.curve.back().second, 10.08, 1e-9);
    EXPECT_EQ(d.measured.size(), 5u);
    EXPECT_EQ(t.grid.cell(3, 4), "6.0000");
    EXPECT_EQ(t.grid.cell(4, 4), "0.000");
    EXPECT_EQ(t.grid.cell(5, 4), "0.000");
    EXPECT_EQ(t.header.FitOrder, 1);
}

TEST(FitShowTest, ZeroYRowAndYOffset)
{
    // y = 0 in the first row: fitted and given a residue, but no percent.
    FitTable t;
    t.PutRows({"1", "2", "3", "4", "5"}, {"0", "2.5", "3.5", "6.5", "7.5"});
    ASSERT_TRUE(RunFitDriver(t.grid, t.state, t.header).fitted);
    // C0 belongs to the shifted data: with an offset of 0.8 it is -0.9, and taking the offset away
    // gives the -1.7 checked below.
    EXPECT_NEAR(t.header.FitYOffset, 0.8, 1e-12);
    const FitDisplay d = t.Show(0, 1);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.formula, "(Y+0.8) = C1*X+C0");
    EXPECT_EQ(d.fittedRows, 5);
    EXPECT_EQ(d.percentRows, 4);
    EXPECT_FALSE(t.grid.cell(3, 2).empty());
    EXPECT_FALSE(t.grid.cell(4, 2).empty());
    EXPECT_TRUE(t.grid.cell(5, 2).empty());
    EXPECT_EQ(t.grid.value(5, 2), 0.0);
    // The residue list is shorter than the fitted rows: its 4 entries match the rows that got a
    // percent, although the y = 0 row still has its residue cell.
    EXPECT_EQ(d.residues.size(), 4u);
    // The fitted line of the offset data, less the offset: y = 1.9x - 1.7.
    EXPECT_NEAR(t.grid.value(3, 2), 0.2, 1e-12);
    EXPECT_NEAR(d.coefficients[1], 1.9, 1e-12);
    EXPECT_NEAR(d.coefficients[0] - t.header.FitYOffset, -1.7, 1e-12);
}

TEST(FitShowTest, OneFittedRowShowsNoRms)
{
    // Pairs of an earlier read, but only one readable row left in the table.
    FitTable t;
    t.PutRows({"1", "2", "3"}, {"2", "x", ""});
    // FitPairs is a flat array of x, y, x, y, so these six numbers are the three points (1,2),
    // (2,4) and (3,7). They allow a fit although the table itself has one complete row.
    const double pairs[] = {1, 2, 2, 4, 3, 7};
    std::copy(std::begin(pairs), std::end(pairs), t.state.FitPairs.begin());
    t.header.PairCount = 3;
    t.header.LastDataRow = 4;
    const FitDisplay d = t.Show(0, 1);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.fittedRows, 1);
    EXPECT_FALSE(d.rmsResidueShown);
    EXPECT_FALSE(d.rmsPercentShown);
}

TEST(FitShowTest, PowerOfTenClampAtTheCurveEnd)
{
    // log y = 102x + 2 in mode 2: 10^310 at the last curve point (x = 3.02) is drawn at 1e308.
    FitTable t;
    const double pairs[] = {1, 1e104, 2, 1e206, 3, 1e308};
    std::copy(std::begin(pairs), std::end(pairs), t.state.FitPairs.begin());
    t.header.PairCount = 3;
    // Data rows start at 2, so a last row of 1 means an empty table, and the curve comes from the
    // pairs alone.
    t.header.LastDataRow = 1;
    t.header.FitYOffset = 0;
    const FitDisplay d = t.Show(2, 1);
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.curve.size(), 102u);
    EXPECT_EQ(d.curve.back().second, std::pow(10.0, 308.0));
    // Point 100 lies at x = 3, the last data point, where the exponent is 102 * 3 + 2 = 308 and
    // still fits in a double.
    EXPECT_TRUE(std::isfinite(d.curve[100].second));
}

TEST(FitShowTest, FailedFitOnlySetsTheFormula)
{
    FitTable t;
    t.PutRows({"1", "2", "3"}, {"2", "4", "7"});
    t.grid.setCell(3, 2, "kept");
    const double pairs[] = {0, 1, 0, 2, 0, 3}; // all x equal: no fit
    std::copy(std::begin(pairs), std::end(pairs), t.state.FitPairs.begin());
    t.header.PairCount = 3;
    t.header.LastDataRow = 4;
    // The header flag alone decides showXLog, even when the fit fails; the Y flag is left at its
    // default, so its box stays offered.
    t.header.NoXLogAxis = 1;
    const FitDisplay d = t.Show(0, 1);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.formula, "Y = C1*X+C0");
    EXPECT_FALSE(d.showXLog);
    EXPECT_TRUE(d.showYLog);
    EXPECT_EQ(t.grid.cell(3, 2), "kept");
    EXPECT_TRUE(d.curve.empty());
}

TEST(FitShowTest, InverseModeSolvesEachRow)
{
    // X = Y^2 data (Y rising with X): mode 4 order 2 solves Y from each X.
    FitTable t;
    t.PutRows({"1", "4", "9", "16", "25", "36"}, {"1", "2", "3", "4", "5", "6"});
    ASSERT_TRUE(RunFitDriver(t.grid, t.state, t.header).fitted);
    ASSERT_EQ(t.header.YMonotonic, 1);
    const FitDisplay d = t.Show(4, 2);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.fittedRows, 6);
    // Row r holds x = (r - 1) squared, so the solved Y must be r - 1; row 4, for instance, has x =
    // 9 and gives 3.
    for (int r = 2; r <= 7; ++r) EXPECT_NEAR(t.grid.value(3, r), r - 1, 1e-6) << r;
    EXPECT_FALSE(d.curve.empty());
    // An inverse curve may have fewer points than a direct one, so the test sets an upper bound
    // and checks that each point stays within the measured Y range, compared with the offset
    // added.
    EXPECT_LE(d.curve.size(), 101u);
    const double lowY = 1 + t.header.FitYOffset, highY = 6 + t.header.FitYOffset;
    for (const auto& p : d.curve) {
        EXPECT_GE(p.second + t.header.FitYOffset, lowY - 1e-12);
        EXPECT_LE(p.second + t.header.FitYOffset, highY + 1e-12);
    }
}
