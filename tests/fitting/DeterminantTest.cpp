/*
 * Checks the determinant routines against each other and against values known by hand. Matrices
 * are flat row-major arrays, and the generators have fixed seeds, so a failing trial comes up
 * again on the next run. Integer matrices are compared exactly and real ones with a tolerance
 * against elimination, while the last tests require the same bits as the plain expansion and check
 * the progress reports and the step counter.
 */
#include "fitting/Determinant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <utility>
#include <vector>

using namespace numexa;

TEST(DeterminantTest, KnownSmallMatrices)
{
    struct Case {
        int n;
        std::vector<double> m;
        double expected;
    };
    // Cells run row by row. The third matrix expands along its first row to 1*(50-48) - 2*(40-42)
    // + 3*(32-35) = 2 + 4 - 9 = -3.
    const Case cases[] = {
        {1, {-4.5}, -4.5},
        {2, {3, 8, 4, 6}, -14},
        {3, {1, 2, 3, 4, 5, 6, 7, 8, 10}, -3},
        {3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
        {3, {2, 0, 0, 0, 3, 0, 0, 0, 4}, 24},
        {3, {0, 1, 0, 1, 0, 0, 0, 0, 1}, -1}, // one row swap
        {4, {1, 2, 3, 4, 0, 1, 2, 3, 0, 0, 1, 2, 0, 0, 0, 5}, 5},
        {4, {2, -1, 0, 0, -1, 2, -1, 0, 0, -1, 2, -1, 0, 0, -1, 2}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // A cell list of the wrong length must stop the test here, because the calls below get
        // only a pointer and the order.
        ASSERT_EQ(c.m.size(), static_cast<std::size_t>(c.n * c.n));
        EXPECT_EQ(Determinant(c.n, c.m.data()), c.expected);
        EXPECT_NEAR(DeterminantLU(c.n, c.m.data()), c.expected, 1e-12);
    }
}

TEST(DeterminantTest, NoMatrixGivesZero)
{
    // The one cell is not zero, so a result of 0 cannot come from reading it as a matrix of order
    // 1.
    const double m[1] = {7.0};
    EXPECT_EQ(Determinant(0, m), 0.0);
    EXPECT_EQ(Determinant(-3, m), 0.0);
    EXPECT_EQ(Determinant(3, nullptr), 0.0);
    EXPECT_EQ(DeterminantLU(0, m), 0.0);
}

TEST(DeterminantTest, AgreesWithEliminationOnRandomMatrices)
{
    std::mt19937 gen(20240611);
    std::uniform_real_distribution<double> entry(-10.0, 10.0);
    for (int n = 1; n <= 7; ++n) {
        for (int trial = 0; trial < 20; ++trial) {
            SCOPED_TRACE(testing::Message() << "n=" << n << " trial=" << trial);
            std::vector<double> m(static_cast<std::size_t>(n * n));
            for (double& v : m) v = entry(gen);
            const std::vector<double> copy = m;
            const double expansion = Determinant(n, m.data());
            const double lu = DeterminantLU(n, m.data());
            // Scale of the products summed: the largest |entry| to the n-th power.
            const double scale = std::pow(10.0, n);
            // The tolerance grows with the order: 1e-10 for n = 1, but 1e-4 for n = 7, where
            // products of seven entries can reach 1e7.
            EXPECT_NEAR(expansion, lu, 1e-11 * scale);
            EXPECT_EQ(m, copy); // the input is only read
        }
    }
}

TEST(DeterminantTest, IntegerMatricesAreExact)
{
    // Small integer entries keep every product exact in a double, so the
    // expansion gives the exact integer that rounded elimination approximates.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> entry(-9, 9);
    for (int n = 2; n <= 7; ++n) {
        for (int trial = 0; trial < 10; ++trial) {
            SCOPED_TRACE(testing::Message() << "n=" << n << " trial=" << trial);
            std::vector<double> m(static_cast<std::size_t>(n * n));
            for (double& v : m) v = entry(gen);
            const double expansion = Determinant(n, m.data());
            // Even 7! products of 9^7 sum to about 2.4e10, far below 2^53, so no rounding can
            // enter and the result must be a whole number. Elimination divides, so its result is
            // rounded before the comparison.
            EXPECT_EQ(expansion, std::round(expansion));
            EXPECT_EQ(expansion, std::round(DeterminantLU(n, m.data())));
        }
    }
}

TEST(DeterminantTest, RowSwapAndScalingRules)
{
    std::mt19937 gen(99);
    std::uniform_int_distribution<int> entry(-5, 5);
    const int n = 6;
    std::vector<double> m(n * n);
    for (double& v : m) v = entry(gen);
    const double d = Determinant(n, m.data());

    std::vector<double> swapped = m;
    // Rows are counted from 0, so this exchanges the second and fifth rows, cell by cell.
    for (int c = 0; c < n; ++c) std::swap(swapped[1 * n + c], swapped[4 * n + c]);
    EXPECT_EQ(Determinant(n, swapped.data()), -d);

    std::vector<double> scaled = m;
    for (int c = 0; c < n; ++c) scaled[2 * n + c] *= 3.0;
    EXPECT_EQ(Determinant(n, scaled.data()), 3.0 * d);

    std::vector<double> equalRows = m;
    for (int c = 0; c < n; ++c) equalRows[5 * n + c] = equalRows[0 * n + c];
    // Two equal rows make the terms cancel in pairs. With integer entries they cancel to exactly
    // 0, so no tolerance is needed.
    EXPECT_EQ(Determinant(n, equalRows.data()), 0.0);
}

TEST(DeterminantTest, LargestOrderOfTheMatrixInput)
{
    // A permutation matrix of order 10 made of a 3-cycle, a 2-cycle and fixed
    // points has the sign (+1)(-1) = -1; a diagonal one the product of its entries.
    const int n = 10;
    std::vector<double> p(n * n, 0.0);
    const int image[n] = {1, 2, 0, 4, 3, 5, 6, 7, 8, 9};
    // Row r has its single 1 in column image[r]; row 0, for example, has it in column 1.
    for (int r = 0; r < n; ++r) p[r * n + image[r]] = 1.0;
    EXPECT_EQ(Determinant(n, p.data()), -1.0);

    std::vector<double> diag(n * n, 0.0);
    double product = 1.0;
    for (int i = 0; i < n; ++i) {
        diag[i * n + i] = i + 1.0;
        product *= i + 1.0;
    }
    // The product is 10! = 3628800, which a double holds exactly.
    EXPECT_EQ(Determinant(n, diag.data()), product);
}

TEST(DeterminantTest, ProgressReportsEachFirstRowTerm)
{
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> entry(-1.0, 1.0);
    const int n = 6;
    std::vector<double> m(n * n);
    for (double& v : m) v = entry(gen);

    std::vector<std::pair<int, int>> calls;
    const double withProgress =
        Determinant(n, m.data(), [&](int done, int total) { calls.emplace_back(done, total); });
    EXPECT_EQ(withProgress, Determinant(n, m.data())); // same value, bit for bit
    // The size is asserted first because the loop below indexes calls up to n - 1. For n = 6 the
    // reports run from (1, 6) to (6, 6).
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) EXPECT_EQ(calls[i], std::make_pair(i + 1, n));

    // An empty callback is allowed.
    EXPECT_EQ(Determinant(n, m.data(), std::function<void(int, int)>()), withProgress);
}

namespace {

// Comparing bit patterns tells 0.0 from -0.0, which == treats as equal, and lets a NaN match an
// identical NaN, which == never does.
std::uint64_t Bits(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

} // namespace

TEST(DeterminantTest, KeptMinorsGiveTheExpansionsDoubleBitForBit)
{
    std::mt19937 gen(14);
    std::uniform_real_distribution<double> wide(-1e3, 1e3);
    std::uniform_int_distribution<int> cell(0, 999);
    std::uniform_int_distribution<int> pick(0, 9);
    const double specials[] = {0.0, -0.0, 1.0, -1.0, 5e-324, -2.2250738585072014e-308, 1e300, -1e300,
                               std::numeric_limits<double>::infinity(), 0.1, 1.0 / 3.0};
    // Entries of several kinds: any real, the matrix input's multiples of
    // 0.003, and one with zeros, signed zeros, subnormals, overflow and
    // infinities mixed in (cancellation and rounding show there first).
    enum Kind { Wide, Grid, Special };
    for (int n = 2; n <= 10; ++n) {
        // Twelve trials give each kind four turns. Orders 9 and 10 run only trials 0 and 1, so
        // they get Wide and Grid matrices but no Special ones.
        const int trials = n <= 8 ? 12 : 2;
        for (int trial = 0; trial < trials; ++trial) {
            const Kind kind = static_cast<Kind>(trial % 3);
            SCOPED_TRACE(testing::Message() << "n=" << n << " trial=" << trial << " kind=" << kind);
            std::vector<double> m(static_cast<std::size_t>(n * n));
            for (double& v : m) {
                // About six in ten Special entries come from the table and the rest are ordinary
                // reals. Infinities can turn the result into NaN, hence the comparison by bits.
                if (kind == Wide) v = wide(gen);
                else if (kind == Grid) v = cell(gen) * 0.003;
                else v = pick(gen) < 6 ? specials[static_cast<std::size_t>(cell(gen)) % std::size(specials)] : wide(gen);
            }
            const double expansion = DeterminantByExpansion(n, m.data());
            EXPECT_EQ(Bits(Determinant(n, m.data())), Bits(expansion)) << Determinant(n, m.data()) << " vs " << expansion;
            // A new counter for each matrix, since a call advances the counts it is given.
            DeterminantCounter counter;
            EXPECT_EQ(Bits(Determinant(n, m.data(), counter)), Bits(expansion));
            EXPECT_EQ(Bits(Determinant(n, m.data(), std::function<void(int, int)>())), Bits(expansion));
        }
    }
}

TEST(DeterminantTest, CountingFromAnyStartMatchesOneAtATime)
{
    // Whatever the starting counts and the interval, the reports come at the
    // counts the expansion's one-by-one counting gives: after every
    // interval + 1 two-by-twos past the last report, and the total is n!/2.
    struct Case {
        int n;
        long long steps, reported, interval;
    };
    // In the first case the first report comes at 1003, the first count above 2 + 1000, and the
    // next at 2004. In the third, 501 is already past 10 + 7, so the first step reports at once.
    // Interval 0 reports every step.
    const Case cases[] = {{8, 1, 2, 1000}, {8, 0, 0, 1}, {6, 500, 10, 7}, {9, 1, 2, 1000}, {4, 3, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " interval=" << c.interval);
        std::vector<double> m(static_cast<std::size_t>(c.n * c.n));
        for (int i = 0; i < c.n * c.n; ++i) m[static_cast<std::size_t>(i)] = (i * 7 % 11) - 5.0;
        std::vector<long long> expected;
        long long steps = c.steps, reported = c.reported, total = 1;
        // Starting at 3 leaves out the factor 2, which gives n!/2: 12 for n = 4 and 20160 for n =
        // 8.
        for (int i = 3; i <= c.n; ++i) total *= i;
        // This is the reference count: one step at a time, with each report becoming the base for
        // the next interval.
        for (long long k = 0; k < total; ++k)
            if (++steps > reported + c.interval) expected.push_back(reported = steps);
        DeterminantCounter counter;
        counter.steps = c.steps;
        counter.reported = c.reported;
        counter.interval = c.interval;
        std::vector<long long> ticks;
        counter.tick = [&](long long s) { ticks.push_back(s); };
        // The determinant itself is not needed here. The call updates the counter in place, and
        // its final counts are checked below along with the ticks.
        Determinant(c.n, m.data(), counter);
        EXPECT_EQ(ticks, expected);
        EXPECT_EQ(counter.steps, steps);
        EXPECT_EQ(counter.reported, reported);
    }
}
