/*
 * Checks FitPolynomial against small cases worked by hand and against reference sets with
 * certified results. Pairs go in as one array of alternating x and y, and a result array of fixed
 * size comes back. For order m it holds the m + 1 coefficients from the highest power down, then R
 * squared, the standard error, the relative standard error in percent and the F ratio, with zeros
 * after that. The tests find each figure by its distance from m, so a change of this layout breaks
 * them all.
 */
#include "fitting/FitPolynomial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include "data/NistPolynomialData.h"

using namespace numexa;

namespace {

// The length of x sets the number of pairs, so y must not be shorter.
std::vector<double> Interleave(const std::vector<double>& x, const std::vector<double>& y)
{
    std::vector<double> pairs;
    for (std::size_t i = 0; i < x.size(); ++i) {
        pairs.push_back(x[i]);
        pairs.push_back(y[i]);
    }
    return pairs;
}

// Correct digits of a value against its certified one (log relative error).
double Digits(double value, double certified)
{
    // Equal values would give the logarithm of 0, so they get the cap of 15 digits directly.
    if (value == certified)
        return 15.0;
    // A certified value of 0 allows no relative error, so the absolute one is taken. Otherwise
    // 1.001 against 1 gives 0.001, or 3 digits.
    const double rel = certified != 0.0 ? std::fabs(value - certified) / std::fabs(certified) : std::fabs(value);
    return std::min(15.0, -std::log10(rel));
}

} // namespace

TEST(FitPolynomialTest, SmallCasesAndTheirFigures)
{
    struct Case {
        const char* name;
        std::vector<double> pairs;
        int order;
        bool ok;
        std::vector<double> coefficients; // highest power first
        double rSquared, se, f;
    };
    // A refused fit has no usable figures. The line through (-1, -1), (0, 0), (1, 1) is exact, yet
    // its fitted value 0 leaves the relative error without a divisor. Equal y values leave no
    // variation to explain. Two pairs at order 1 leave no degrees of freedom, so the errors cannot
    // be divided by n - m - 1 = 0.
    const Case cases[] = {
        {"three exact points of 2x + 1", {1, 3, 2, 5, 3, 7}, 1, true, {2, 1}, 1, 0, 999999},
        {"two pairs: figures divided by n", {1, 1, 2, 3}, 1, true, {2, -1}, 1, 0, 999999},
        {"exact parabola", {-2, 9, -1, 3, 0, 1, 1, 3, 2, 9}, 2, true, {2, 0, 1}, 1, 0, 999999},
        {"fitted line through 0 at a pair", {-1, -1, 0, 0, 1, 1}, 1, false, {}, 0, 0, 0},
        {"all x equal to 0", {0, 1, 0, 2, 0, 3}, 1, false, {}, 0, 0, 0},
        {"all x equal", {4, 1, 4, 2, 4, 3}, 2, false, {}, 0, 0, 0},
        // Fewer distinct x than coefficients: no unique fit, however the rounding falls.
        {"three distinct x at order 3", {0.1, 1, 0.7, 2, 1.3, 4, 0.1, 1.5, 0.7, 2.5}, 3, false, {}, 0, 0, 0},
        {"three distinct x at order 4", {3.7, 1, 5.3, 2, 8.1, 3, 3.7, 2, 5.3, 5}, 4, false, {}, 0, 0, 0},
        {"all y equal", {1, 5, 2, 5, 3, 5}, 1, false, {}, 0, 0, 0},
        {"all y zero", {1, 0, 2, 0, 3, 0}, 1, false, {}, 0, 0, 0},
        {"one pair", {1, 2}, 1, false, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double result[FitResultSize];
        // The fill value makes it visible which entries the call writes: untouched ones stay 7,
        // and unused ones must be set to 0.
        std::fill(std::begin(result), std::end(result), 7.0);
        const int n = static_cast<int>(c.pairs.size() / 2);
        const bool ok = FitPolynomial(n, c.pairs.data(), result, c.order);
        ASSERT_EQ(ok, c.ok);
        // Only with fewer than two pairs is the array required to stay untouched; for other
        // refusals its content is left open.
        if (n < 2) {
            for (double v : result) EXPECT_EQ(v, 7.0); // left as it was
            continue;
        }
        if (!ok)
            continue;
        const int m = c.order;
        for (int i = 0; i <= m; ++i) EXPECT_NEAR(result[i], c.coefficients[i], 1e-12);
        EXPECT_NEAR(result[m + 1], c.rSquared, 1e-12);
        EXPECT_NEAR(result[m + 2], c.se, 1e-12);
        EXPECT_NEAR(result[m + 3], 0.0, 1e-10);
        // Exact equality is right here, because a perfect fit gets the fixed upper limit and not a
        // computed ratio.
        EXPECT_EQ(result[m + 4], c.f);
        for (int i = m + 5; i < FitResultSize; ++i) EXPECT_EQ(result[i], 0.0);
    }
}

TEST(FitPolynomialTest, FiguresOfAnInexactLine)
{
    // y = 1, 2, 2, 4 at x = 1 .. 4: slope 0.9, constant 0; residues 0.1, 0.2, -0.7, 0.4.
    const double pairs[] = {1, 1, 2, 2, 3, 2, 4, 4};
    double r[FitResultSize];
    ASSERT_TRUE(FitPolynomial(4, pairs, r, 1));
    EXPECT_NEAR(r[0], 0.9, 1e-12);
    EXPECT_NEAR(r[1], 0.0, 1e-12);
    // The mean of y is 2.25, so the total is 1.5625 + 0.0625 + 0.0625 + 3.0625 = 4.75. The
    // residues add up to 0.7, which makes R squared about 0.853.
    const double ssRes = 0.01 + 0.04 + 0.49 + 0.16, ssTot = 4.75;
    EXPECT_NEAR(r[2], 1 - ssRes / ssTot, 1e-12);
    // Four pairs less two coefficients leave 2 degrees of freedom, hence the divisor 2 here and in
    // the next two figures.
    EXPECT_NEAR(r[3], std::sqrt(ssRes / 2), 1e-12);
    // Relative to the fitted values 0.9, 1.8, 2.7, 3.6.
    const double rel = std::pow(0.1 / 0.9, 2) + std::pow(0.2 / 1.8, 2) + std::pow(0.7 / 2.7, 2) + std::pow(0.4 / 3.6, 2);
    EXPECT_NEAR(r[4], std::sqrt(rel / 2) * 100, 1e-10);
    // The explained part is 4.75 - 0.7 = 4.05, and 4.05 / 0.35 gives about 11.57.
    EXPECT_NEAR(r[5], ssTot * r[2] / (ssRes / 2), 1e-9);
}

TEST(FitPolynomialTest, FRatioClampsAndOrderFiveLayout)
{
    // Order 5 through exactly 6 pairs: the F ratio sits in the last entry.
    const double six[] = {1, 2, 2, 3, 3, 7, 4, 1, 5, 9, 6, 4};
    double r[FitResultSize];
    ASSERT_TRUE(FitPolynomial(6, six, r, 5));
    // Six coefficients pass through six pairs, so R squared is 1 and nothing is left over for the
    // error.
    EXPECT_NEAR(r[6], 1.0, 1e-9);
    EXPECT_EQ(r[9], MaxFRatio);

    // A decreasing cloud around a flat line: the F ratio is small but not negative.
    const double flat[] = {1, 5, 2, 3, 3, 5, 4, 3, 5, 5, 6, 3.1};
    ASSERT_TRUE(FitPolynomial(6, flat, r, 1));
    EXPECT_GE(r[5], 0.0);
    EXPECT_LT(r[5], 1.0);
    // The array still holds the order 5 results, so these zeros show that a fit of lower order
    // clears the entries it does not use.
    for (int i = 6; i < FitResultSize; ++i) EXPECT_EQ(r[i], 0.0);
}

TEST(FitPolynomialTest, CertifiedReferenceSets)
{
    for (const nist::PolynomialSet& set : nist::Sets()) {
        SCOPED_TRACE(set.name);
        const std::vector<double> pairs = Interleave(set.x, set.y);
        double r[FitResultSize];
        ASSERT_TRUE(FitPolynomial(static_cast<int>(set.x.size()), pairs.data(), r, set.order));
        const int m = set.order;
        double worst = 15.0;
        for (int j = 0; j <= m; ++j) {
            // The certified values start with the constant, the results with the highest power, so
            // the index runs backwards: at order 2, B0 is r[2].
            const double b = r[m - j];
            EXPECT_NEAR(b, set.certified[j], set.coefficientTolerance * std::fabs(set.certified[j])) << "B" << j;
            worst = std::min(worst, Digits(b, set.certified[j]));
        }
        // An exact set has a standard error of 0, which offers no scale for a relative tolerance,
        // so the largest size among the y values serves instead.
        const double maxY = std::max(std::fabs(*std::max_element(set.y.begin(), set.y.end())),
                                     std::fabs(*std::min_element(set.y.begin(), set.y.end())));
        // The figures the certificate gives, to ten digits at least.
        if (set.residualSD == 0.0) {
            EXPECT_LE(r[m + 2], 1e-9 * maxY);
        } else {
            EXPECT_NEAR(r[m + 2], set.residualSD, 1e-10 * set.residualSD);
        }
        EXPECT_NEAR(r[m + 1], set.rSquared, 1e-10 * set.rSquared);
        // In the reference data 0 stands for a ratio without a finite value, as in an exact fit,
        // where the upper limit is expected.
        if (set.fRatio != 0.0) {
            EXPECT_NEAR(r[m + 4], set.fRatio, 1e-10 * set.fRatio);
        } else {
            EXPECT_EQ(r[m + 4], MaxFRatio);
        }
        // The digits are printed for information only; the checks above decide whether the test
        // passes.
        std::cout << "[ digits   ] " << set.name << ": coefficients " << worst;
        if (set.residualSD != 0.0)
            std::cout << ", SE " << Digits(r[m + 2], set.residualSD);
        std::cout << ", R2 " << Digits(r[m + 1], set.rSquared);
        if (set.fRatio != 0.0)
            std::cout << ", F " << Digits(r[m + 4], set.fRatio);
        std::cout << "\n";
    }
}
