// The polynomial equation: its texts, the back-substitution and the roots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "modules/PolynomialEquation.h"

#if __has_include(<eigen3/unsupported/Eigen/Polynomials>)
#include <eigen3/unsupported/Eigen/Polynomials>
// Checks the polynomial equation without a window: the texts that show it, the reading of its
// coefficients, its real roots, the way back from U to x, and the sampled curve. Polynomials are
// arrays of nine coefficients with C0 first, and the degree is the highest index that is not zero.
// Roots pads and measures a short list before solving, and ExpectRoots compares the answer place
// by place, so expected roots are listed in ascending order. The comparison with an eigenvalue
// solver is compiled only where Eigen's polynomial header is found.
#define NUMEXA_HAVE_EIGEN 1
#endif

namespace numexa {
namespace {

// Flags for the coefficients C0 to C8, built from the list of those present: {3, 2, 0} sets p[3],
// p[2] and p[0]. The numbers index p directly, so they must lie in 0 to 8. The constructor is not
// explicit, which lets the case table write plain braces.
struct Present {
    bool p[9] = {};
    Present(std::initializer_list<int> ks)
    {
        for (int k : ks)
            p[k] = true;
    }
};

// A long equation is split by moving its last two terms to the second text, as with nine terms in
// sinx or eight in chx, while eight in lnx stay whole. An unsplit equation has a single blank as
// its second text, and an empty one has "".
TEST(PolynomialEquation, EquationTexts)
{
    const struct {
        const char* name;
        Present present;
        int function;
        const char *generic, *first, *second;
    } cases[] = {
        {"nothing present", {}, 0, "", "", ""},
        {"only C0", {0}, 0, "C0", "C0 = 0", " "},
        {"C3, C2 and C0", {3, 2, 0}, 0, "C3 U<3>+C2 U<2>+C0", "C3 x<3>+C2 x<2>+C0 = 0", " "},
        {"e<x> form", {2, 1, 0}, 6, "C2 U<2>+C1 U+C0", "C2 (e<x>)<2>+C1 e<x>+C0 = 0", " "},
        {"all nine with sinx are split", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 3,
         "C8 U<8>+C7 U<7>+C6 U<6>+C5 U<5>+C4 U<4>+C3 U<3>+C2 U<2>+C1 U+C0",
         "C8 sin<8>x+C7 sin<7>x+C6 sin<6>x+C5 sin<5>x+C4 sin<4>x+C3 sin<3>x+C2 sin<2>x", " +C1 sinx+C0 = 0"},
        {"eight with lnx stay whole", {1, 2, 3, 4, 5, 6, 7, 8}, 1,
         "C8 U<8>+C7 U<7>+C6 U<6>+C5 U<5>+C4 U<4>+C3 U<3>+C2 U<2>+C1 U",
         "C8 ln<8>x+C7 ln<7>x+C6 ln<6>x+C5 ln<5>x+C4 ln<4>x+C3 ln<3>x+C2 ln<2>x+C1 lnx = 0", " "},
        {"eight with chx are split", {0, 2, 3, 4, 5, 6, 7, 8}, 8, nullptr,
         "C8 ch<8>x+C7 ch<7>x+C6 ch<6>x+C5 ch<5>x+C4 ch<4>x+C3 ch<3>x", " +C2 ch<2>x+C0 = 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null generic text means that the case looks only at the substituted texts.
        if (c.generic)
            EXPECT_EQ(GenericEquationText(c.present.p), c.generic);
        const SubstitutedEquationTexts t = SubstitutedEquationText(c.present.p, c.function);
        EXPECT_EQ(t.first, c.first);
        EXPECT_EQ(t.second, c.second);
    }
}

// Solves f(x) = U for x. The count is 0 where no real or finite x exists: sinx = 1.5, e<x> = -3,
// thx = 1, or lnx = 1000, where e^1000 overflows. For chx = 2 there are two, the negative one
// first. The large values guard against cancellation: at 1e8, U^2 - 1 rounds to U^2, so U -
// sqrt(U^2 - 1) would be 0 and its logarithm infinite.
TEST(PolynomialEquation, BackSubstitution)
{
    const double e = std::exp(1.0);
    const struct {
        const char* name;
        double u;
        int function;
        int count;
        double x0, x1;
    } cases[] = {
        {"U = x", -2.5, 0, 1, -2.5, 0},
        {"chx of 2 gives two x", 2, 8, 2, -1.31695789692482, 1.31695789692482},
        {"chx of 1 gives 0", 1, 8, 1, 0, 0},
        {"chx of 0.5 gives none", 0.5, 8, 0, 0, 0},
        {"chx of 1e4 keeps its digits", 1e4, 8, 2, -9.90348755003613, 9.90348755003613},
        {"chx of 1e8 is finite", 1e8, 8, 2, -19.1138279245, 19.1138279245},
        {"shx of -1e4 keeps its digits", -1e4, 7, 1, -9.90348755503613, 0},
        {"thx of 0 is exactly 0", 0, 9, 1, 0, 0},
        {"thx of 1 gives none", 1, 9, 0, 0, 0},
        {"sinx of 1.5 gives none", 1.5, 3, 0, 0, 0},
        {"cosx of 1.5 gives none", 1.5, 4, 0, 0, 0},
        {"e<x> of -3 gives none", -3, 6, 0, 0, 0},
        {"lnx overflowing gives none", 1000, 1, 0, 0, 0},
        {"logx of 2", 2, 2, 1, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double x[2] = {};
        ASSERT_EQ(BackSubstituteRoot(c.u, c.function, e, x), c.count);
        // Only as many places as the count says are compared; the zeros in the other columns of
        // the table are fillers. The tolerance is relative above 1 and absolute below it.
        if (c.count >= 1)
            EXPECT_NEAR(x[0], c.x0, 1e-9 * std::max(1.0, std::fabs(c.x0)));
        if (c.count == 2)
            EXPECT_NEAR(x[1], c.x1, 1e-9 * std::max(1.0, std::fabs(c.x1)));
    }
}

TEST(PolynomialEquation, CoefficientTexts)
{
    double c[9];
    // Starts at a value no polynomial has, so the 3 below must come from the call.
    int degree = -1;
    // Empty texts are accepted as absent coefficients, and the last filled one, C3, sets the
    // degree.
    const std::string plain[9] = {"-6", "11", "-6", "1", "", "", "", "", ""};
    ASSERT_TRUE(ReadPolynomialCoefficients(plain, c, degree));
    EXPECT_EQ(degree, 3);
    EXPECT_EQ(c[1], 11);
    // Only plain numbers are read here; a formula such as "2+3" is refused rather than worked out.
    const std::string formula[9] = {"2+3", "1", "", "", "", "", "", "", ""};
    EXPECT_FALSE(ReadPolynomialCoefficients(formula, c, degree));
}

// Takes its list by value because it pads it to the nine places of the coefficient array. Zeros at
// the top do not raise the degree, and a list of nothing but zeros gives degree 0.
std::vector<double> Roots(std::vector<double> c)
{
    c.resize(9, 0.0);
    int degree = 0;
    for (int k = 0; k < 9; ++k)
        if (c[k] != 0)
            degree = k;
    return SolvePolynomialRoots(c.data(), degree).roots;
}

void ExpectRoots(const std::vector<double>& found, const std::vector<double>& expected, double tol)
{
    // Must be fatal, since the loop indexes both lists by the length of found.
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_NEAR(found[i], expected[i], tol * std::max(1.0, std::fabs(expected[i]))) << "root " << i;
}

TEST(PolynomialEquation, RootsOfTheWorkedExamples)
{
    // In the cases that give a range, it reaches one unit beyond the outermost roots, so roots -1
    // and 1 give -2 to 2, and without real roots it is -1 to 1. NAN marks cases where the range
    // merely has to enclose the roots.
    const struct {
        const char* name;
        std::vector<double> c;
        std::vector<double> roots;
        double xmin, xmax;
    } cases[] = {
        {"U - 1", {-1, 1}, {1}, 0, 2},
        {"U^2 - 1", {-1, 0, 1}, {-1, 1}, -2, 2},
        {"U^2 + 1", {1, 0, 1}, {}, -1, 1},
        {"U^3 - 8", {-8, 0, 0, 1}, {2}, 1, 3},
        {"U^3 + 8", {8, 0, 0, 1}, {-2}, -3, -1},
        {"U^4 + 16", {16, 0, 0, 0, 1}, {}, -1, 1},
        {"U^3 - U", {0, -1, 0, 1}, {-1, 0, 1}, NAN, NAN},
        {"(U-1)(U-2)(U-3)", {-6, 11, -6, 1}, {1, 2, 3}, NAN, NAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> coeffs = c.c;
        coeffs.resize(9, 0.0);
        int degree = 0;
        for (int k = 0; k < 9; ++k)
            if (coeffs[k] != 0)
                degree = k;
        const PolynomialRoots r = SolvePolynomialRoots(coeffs.data(), degree);
        ExpectRoots(r.roots, c.roots, 1e-7);
        if (!std::isnan(c.xmin)) {
            EXPECT_NEAR(r.xmin, c.xmin, 1e-12);
            EXPECT_NEAR(r.xmax, c.xmax, 1e-12);
        } else {
            EXPECT_LT(r.xmin, r.roots.front());
            EXPECT_GT(r.xmax, r.roots.back());
        }
    }
    // The middle root of U^3 - U is exactly 0.
    EXPECT_EQ(Roots({0, -1, 0, 1})[1], 0.0);
}

// The signs change only once from C0 to C4, so 3 is the sole positive root and the other three
// must be found on the negative side.
TEST(PolynomialEquation, RootsWhereTheMiddleTermsChangeSign)
{
    // (U+6)(U+5)(U+4)(U-3): the leading term outweighs the others early on
    // the positive side, which must not hide -6 and -5.
    ExpectRoots(Roots({-360, -102, 29, 12, 1}), {-6, -5, -4, 3}, 1e-7);
}

// In -b + sqrt(b^2 - 4ac) two numbers near 1e8 nearly cancel, which spoils the small root. Getting
// it from the product of the roots avoids this: 1 / -1e8 = -1e-8. The tolerance is absolute for
// that root, 1e-12, or one part in 10000.
TEST(PolynomialEquation, QuadraticWithoutCancellation)
{
    ExpectRoots(Roots({1, 1e8, 1}), {-1e8, -1e-8}, 1e-12);
}

TEST(PolynomialEquation, ATripleRootIsListedOnce)
{
    // (U - 1)^3 (U + 2)
    const std::vector<double> r = Roots({-2, 5, -3, -1, 1});
    ASSERT_FALSE(r.empty());
    // A gap above 1e-3 rules out the triple root being listed twice and also demands ascending
    // order.
    for (std::size_t i = 1; i < r.size(); ++i)
        EXPECT_GT(r[i] - r[i - 1], 1e-3);
    // Around 1 the curve is very flat: a shift of 1e-3 changes it by only about 3e-9. That is why
    // the triple root gets a far wider tolerance than the simple one at -2.
    for (double x : r)
        EXPECT_TRUE(std::fabs(x - 1) < 1e-3 || std::fabs(x + 2) < 1e-7) << x;
}

TEST(PolynomialEquation, CurveOverTheRange)
{
    const double c[9] = {-1, 0, 1};
    const PolynomialCurve curve = SamplePolynomial(c, 2, -2, 2);
    ASSERT_EQ(curve.x.size(), 1000u);
    EXPECT_DOUBLE_EQ(curve.x[0], -2);
    // The maximum lies at the ends, 2^2 - 1 = 3. The minimum at 0 may fall between two samples
    // about 0.004 apart, which costs some 4e-6 and explains the tolerance below.
    EXPECT_DOUBLE_EQ(curve.ymax, 3);
    EXPECT_NEAR(curve.ymin, -1, 1e-5);
}

#ifdef NUMEXA_HAVE_EIGEN
// The real roots of c (C0 first) as an eigenvalue solver finds them.
std::vector<double> EigenRealRoots(const std::vector<double>& c)
{
    Eigen::VectorXd coeffs(static_cast<Eigen::Index>(c.size()));
    for (std::size_t k = 0; k < c.size(); ++k)
        coeffs[static_cast<Eigen::Index>(k)] = c[k];
    Eigen::PolynomialSolver<double, Eigen::Dynamic> solver;
    solver.compute(coeffs);
    std::vector<double> real;
    // A root counts as real when its imaginary part is below 1e-6. They come in no promised order,
    // hence the sort.
    solver.realRoots(real, 1e-6);
    std::sort(real.begin(), real.end());
    return real;
}

// Multiplies lead by (U - r) for one root after another: the old coefficients move up one place,
// and r times them is taken off in their own place. Roots 1 and 2 with lead 1 go from {1} to {-1,
// 1} to {2, -3, 1}.
std::vector<double> FromRoots(const std::vector<double>& roots, double lead)
{
    std::vector<double> c{lead};
    for (double r : roots) {
        std::vector<double> next(c.size() + 1, 0.0);
        for (std::size_t k = 0; k < c.size(); ++k) {
            next[k + 1] += c[k];
            next[k] -= r * c[k];
        }
        c = next;
    }
    return c;
}

TEST(PolynomialEquation, RootsAgreeWithAnEigenvalueSolver)
{
    // A fixed seed repeats the same generator sequence, so a failing trial can be run again.
    std::mt19937 gen(20261226);
    std::uniform_real_distribution<double> where(-10, 10), lead(0.5, 3);
    std::uniform_int_distribution<int> degreeOf(3, 8);
    for (int trial = 0; trial < 200; ++trial) {
        const int degree = degreeOf(gen);
        std::vector<double> roots;
        while (static_cast<int>(roots.size()) < degree) {
            const double r = where(gen);
            // Roots closer than 1 are drawn again, as near neighbours would be too sensitive for
            // 1e-7. The loop can end: seven roots block at most 14 of the 20 units.
            if (std::all_of(roots.begin(), roots.end(), [&](double s) { return std::fabs(s - r) >= 1; }))
                roots.push_back(r);
        }
        std::sort(roots.begin(), roots.end());
        const std::vector<double> c = FromRoots(roots, lead(gen));
        SCOPED_TRACE(testing::Message() << "trial " << trial << ", degree " << degree);
        ExpectRoots(Roots(c), roots, 1e-7);
    }
    // prod (U - k), k = 1..8, and the same with C7 = -36.001 (a complex pair).
    std::vector<double> c = FromRoots({1, 2, 3, 4, 5, 6, 7, 8}, 1);
    ExpectRoots(Roots(c), EigenRealRoots(c), 1e-7);
    // A change of 0.001 in C7 is enough to turn two of the real roots into a complex pair.
    c[7] = -36.001;
    const std::vector<double> expected = EigenRealRoots(c);
    // Makes sure that roots have really been lost, so that the last comparison tests what it is
    // meant to.
    EXPECT_LT(expected.size(), 8u);
    ExpectRoots(Roots(c), expected, 1e-7);
}
#endif

} // namespace
} // namespace numexa
