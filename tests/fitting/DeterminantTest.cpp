#include "fitting/Determinant.h"

#include <gtest/gtest.h>

#include <cmath>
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
        ASSERT_EQ(c.m.size(), static_cast<std::size_t>(c.n * c.n));
        EXPECT_EQ(Determinant(c.n, c.m.data()), c.expected);
        EXPECT_NEAR(DeterminantLU(c.n, c.m.data()), c.expected, 1e-12);
    }
}

TEST(DeterminantTest, NoMatrixGivesZero)
{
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
    for (int c = 0; c < n; ++c) std::swap(swapped[1 * n + c], swapped[4 * n + c]);
    EXPECT_EQ(Determinant(n, swapped.data()), -d);

    std::vector<double> scaled = m;
    for (int c = 0; c < n; ++c) scaled[2 * n + c] *= 3.0;
    EXPECT_EQ(Determinant(n, scaled.data()), 3.0 * d);

    std::vector<double> equalRows = m;
    for (int c = 0; c < n; ++c) equalRows[5 * n + c] = equalRows[0 * n + c];
    EXPECT_EQ(Determinant(n, equalRows.data()), 0.0);
}

TEST(DeterminantTest, LargestOrderOfTheMatrixInput)
{
    // A permutation matrix of order 10 made of a 3-cycle, a 2-cycle and fixed
    // points has the sign (+1)(-1) = -1; a diagonal one the product of its entries.
    const int n = 10;
    std::vector<double> p(n * n, 0.0);
    const int image[n] = {1, 2, 0, 4, 3, 5, 6, 7, 8, 9};
    for (int r = 0; r < n; ++r) p[r * n + image[r]] = 1.0;
    EXPECT_EQ(Determinant(n, p.data()), -1.0);

    std::vector<double> diag(n * n, 0.0);
    double product = 1.0;
    for (int i = 0; i < n; ++i) {
        diag[i * n + i] = i + 1.0;
        product *= i + 1.0;
    }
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
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) EXPECT_EQ(calls[i], std::make_pair(i + 1, n));

    // An empty callback is allowed.
    EXPECT_EQ(Determinant(n, m.data(), std::function<void(int, int)>()), withProgress);
}
