// F(x) = 0 and digital integration over plain functions of x.

#include <gtest/gtest.h>

#include <cmath>

#include "modules/GeneralEquation.h"

#if __has_include(<boost/math/quadrature/gauss_kronrod.hpp>)
#include <boost/math/quadrature/gauss_kronrod.hpp>
// The comparison with Gauss-Kronrod is compiled only when this is defined; the other integration
// tests need no Boost.
#define NUMEXA_HAVE_BOOST_QUADRATURE 1
#endif

namespace numexa {
namespace {

// Wraps a plain function of x so that an infinite or NaN value is reported as "no value" through
// the return value, with code 0. Only lambdas without captures convert to this pointer type, so
// tests that capture something or set a message code build their ModuleFunction by hand.
ModuleFunction Plain(double (*g)(double))
{
    return [g](double x, double& v, int& code) {
        v = g(x);
        code = 0;
        return std::isfinite(v);
    };
}

TEST(GeneralEquation, EquationTexts)
{
    // Rejected texts carry a null source, which is not read because the check below picks
    // "untouched" for them.
    const struct {
        const char* text;
        bool valid;
        const char* source;
    } cases[] = {
        {"x<2>-4", true, "A<2>-4"},
        {"x<2>-4=0", true, "A<2>-4"},
        {"x<2>-4 = 0 ", true, "A<2>-4 "},
        {"exp(x)", false, nullptr},
        {"2*x)", false, nullptr},
        {"x<2", false, nullptr},
        {"A*x", false, nullptr},
        {"sin(x)+cos(2x)", true, "sin(A)+cos(2A)"},
        {"2*pi", false, nullptr},
        {"x*pi", true, "A*pi"},
        {"x+e", true, "A+e"},
        {"x+", false, nullptr},
        {"(x+1]", false, nullptr},
        {"{x+[1]}", true, "{A+[1]}"},
        {"Sin(x)", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A rejected text must leave the caller's string as it was, and this marker shows whether
        // it did.
        std::string source = "untouched";
        EXPECT_EQ(CheckEquationText(c.text, source), c.valid);
        EXPECT_EQ(source, c.valid ? c.source : "untouched");
    }
}

TEST(GeneralEquation, RefineRootFindsACrossing)
{
    const ModuleFunction f = Plain([](double x) { return x * x - 2; });
    // The bracket is given with its upper end first: F(1.5) = 0.25 and F(1.3) = -0.31, so the sign
    // changes between them.
    EXPECT_NEAR(RefineRoot(f, 200, 0.01, 1.5, 1.3), std::sqrt(2.0), 1e-9);
    // Nothing near zero in the bracket.
    EXPECT_EQ(RefineRoot(f, 200, 0.01, 5.0, 4.0), -100000);
}

std::vector<double> Solve(const ModuleFunction& f)
{
    return SolveGeneralEquationScan(f, nullptr).roots;
}

TEST(GeneralEquation, SolutionsOfTheWorkedExamples)
{
    std::vector<double> r = Solve(Plain([](double x) { return x * x - 4; }));
    // The size is asserted before the elements are read, since indexing past the end of the vector
    // is undefined.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NEAR(r[0], -2, 1e-6);
    EXPECT_NEAR(r[1], 2, 1e-6);

    // A touching double root, found by the turn rule.
    r = Solve(Plain([](double x) { return x * x; }));
    ASSERT_EQ(r.size(), 1u);
    // F is flat where it touches zero: at x = 1e-4 it is only 1e-8. The place is therefore held to
    // 1e-4, where the crossings get 1e-6.
    EXPECT_NEAR(r[0], 0, 1e-4);

    // This parabola turns at x = 0 too, but at the value 1, so a turn alone must not count as a
    // solution.
    EXPECT_TRUE(Solve(Plain([](double x) { return x * x + 1; })).empty());

    // The whole range walked for a straight line far out.
    r = Solve(Plain([](double x) { return x - 1000.5; }));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0], 1000.5, 1e-6);
}

TEST(GeneralEquation, PeriodicFunctionEndsNearZero)
{
    const std::vector<double> r = Solve(Plain([](double x) { return std::sin(x); }));
    ASSERT_FALSE(r.empty());
    EXPECT_LE(r.size(), 9u);
    for (double x : r) {
        EXPECT_LT(std::fabs(x), 40.0);
        // The remainder is the signed distance to the nearest multiple of pi, so a root a hair
        // below 2 pi gives almost 0. With fmod it would give almost pi.
        EXPECT_NEAR(std::remainder(x, M_PI), 0.0, 1e-6);
    }
}

TEST(GeneralEquation, SolutionOnTheEdgeOfTheDomain)
{
    // acos(x): no value beyond 1, with the arc-cosine message code.
    const ModuleFunction f = [](double x, double& v, int& code) {
        // On failure v is left unset, so the solver has to go by the return value.
        if (x > 1 || x < -1) {
            code = 3;
            return false;
        }
        v = std::acos(x);
        return true;
    };
    const std::vector<double> r = Solve(f);
    ASSERT_EQ(r.size(), 1u);
    // The solution must lie inside the domain. Near 1 the arc cosine is steep: at 1 - 1e-4 it is
    // still about 0.0141, so the value itself is a poor measure of how close x is.
    EXPECT_LE(r[0], 1.0);
    EXPECT_GT(r[0], 1.0 - 1e-4);
}

TEST(GeneralEquation, ManyRootsKeepTheLastEight)
{
    // Ten real roots k + k^2 / 20, k = 0 .. 9, unevenly spaced (equal gaps
    // would read as a periodic F).
    auto root = [](int k) { return k + 0.05 * k * k; };
    // Both lambdas capture by reference and are used only while this test's locals are alive.
    const ModuleFunction f = [&](double x, double& v, int&) {
        // The factor scales down the product of ten terms without moving its roots.
        v = 1e-6;
        for (int k = 0; k < 10; ++k)
            v *= x - root(k);
        return std::isfinite(v);
    };
    const std::vector<double> r = Solve(f);
    // Ten roots exist but at most eight may come back, and the last must be root(9) = 9 + 0.05 *
    // 81 = 13.05, so the list gives up the early ones.
    EXPECT_LE(r.size(), 8u);
    ASSERT_FALSE(r.empty());
    for (double x : r) {
        // Which roots were kept is left open, so each solution is measured against the nearest of
        // all ten.
        double nearest = 1e9;
        for (int k = 0; k < 10; ++k)
            nearest = std::min(nearest, std::fabs(x - root(k)));
        EXPECT_LT(nearest, 1e-4) << x;
    }
    EXPECT_NEAR(r.back(), root(9), 1e-4);
}

TEST(Integration, TextOfTheIntegral)
{
    // The rows lie on both sides of the changes of form: -9e9 is written out while -2e10 takes a
    // power of ten, and -1e-13 becomes a bare 0 without a sign.
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {1.5e12, "1.5*10<12>"}, {-2e10, "-2.0*10<10>"}, {-1e-13, "0"},    {0.5, "0.5"},
        {1, "1"},               {2.0 / 3, "0.66666666667"}, {123.456, "123.456"}, {-9e9, "-9000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatIntegralText(c.v), c.text);
    }
}

TEST(Integration, ConstantAndLinearIntegrands)
{
    IntegrationResult r = IntegrateWalk(Plain([](double) { return 1.0; }), 0, 1, nullptr);
    EXPECT_NEAR(r.integral, 1.0, 1e-9);
    EXPECT_GT(r.steps, 100000);
    EXPECT_DOUBLE_EQ(r.ymin, 1.0);
    r = IntegrateWalk(Plain([](double x) { return 2 * x + 1; }), -1, 2, nullptr);
    // The antiderivative x^2 + x gives 6 at 2 and 0 at -1. The extremes of this line lie on the
    // limits, so ymin and ymax are right only if both ends are evaluated.
    EXPECT_NEAR(r.integral, 6.0, 1e-9);
    EXPECT_DOUBLE_EQ(r.ymin, -1.0);
    EXPECT_DOUBLE_EQ(r.ymax, 5.0);
}

TEST(Integration, LastStepEndsAtTheUpperLimit)
{
    // Holds the x of the latest call, which after the walk is the last point evaluated.
    double last = 0;
    const ModuleFunction f = [&](double x, double& v, int&) {
        last = x;
        v = x;
        return true;
    };
    IntegrateWalk(f, 0.25, 3.7, nullptr);
    // The comparison is exact on purpose: adding up steps in floating point could end a hair
    // beside 3.7, so the last point has to be the limit itself.
    EXPECT_EQ(last, 3.7);
}

TEST(Integration, PointsWithoutAValueAddNoArea)
{
    // 1/x over -1..1 fails only at 0; the walk steps over it.
    const ModuleFunction f = [](double x, double& v, int& code) {
        if (x == 0) {
            code = 2;
            return false;
        }
        // The value is just the sign of x, so the two halves have the areas -1 and 1 and cancel.
        v = x < 0 ? -1 : 1;
        return true;
    };
    const IntegrationResult r = IntegrateWalk(f, -1, 1, nullptr);
    EXPECT_NEAR(r.integral, 0.0, 1e-4);
}

#ifdef NUMEXA_HAVE_BOOST_QUADRATURE
TEST(Integration, AgreesWithGaussKronrodOnSmoothIntegrands)
{
    const struct {
        const char* name;
        double (*g)(double);
        double a, b;
    } cases[] = {
        {"x squared", [](double x) { return x * x; }, 0, 3},
        {"sine", [](double x) { return std::sin(x); }, 0, 2},
        {"exponential", [](double x) { return std::exp(x); }, -1, 1},
        {"gaussian", [](double x) { return std::exp(-x * x); }, -3, 3},
        {"rational", [](double x) { return 1 / (1 + x * x); }, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double reference =
            boost::math::quadrature::gauss_kronrod<double, 61>::integrate(c.g, c.a, c.b, 15, 1e-14);
        const double walk = IntegrateWalk(Plain(c.g), c.a, c.b, nullptr).integral;
        // The tolerance is relative to the reference, which works because none of these integrals
        // is 0; the first one, for example, is 9.
        EXPECT_NEAR(walk, reference, 1e-9 * std::fabs(reference));
    }
}
#endif

TEST(ModuleCurve, BreaksAndSubPoints)
{
    // 1/x from -1 to 1: broken at 0, and points added where the curve jumps.
    const ModuleFunction f = [](double x, double& v, int&) {
        if (x == 0)
            return false;
        v = 1 / x;
        return true;
    };
    CurveSampling how;
    how.start = -1;
    how.end = 1;
    // The steps from -1 fall on -0.75, -0.5, -0.25 and then exactly on 0, where f has no value and
    // the curve must break.
    how.step = 0.25;
    how.limit = 500;
    // One unit counts as one pixel, with the fraction cut off: from 1/-0.5 = -2 to 1/-0.25 = -4
    // makes 2.
    const auto pixels = [](double a, double b) { return static_cast<int>(std::fabs(a - b)); };
    const std::vector<CurveSegment> s = SampleModuleCurve(f, how, pixels);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].x.front(), -1);
    EXPECT_LT(s[0].x.back(), 0);
    EXPECT_GT(s[1].x.front(), 0);
    // -0.5 to -0.25 jumps 2 pixels: two points between them.
    const auto& x0 = s[0].x;
    // The plain steps give only four points before 0, so a larger count shows that points were
    // added. They must also be in order, which the loop checks.
    EXPECT_GT(x0.size(), 4u);
    for (std::size_t i = 1; i < x0.size(); ++i)
        EXPECT_GT(x0[i], x0[i - 1]);
    for (const CurveSegment& seg : s)
        for (double y : seg.y)
            EXPECT_LT(std::fabs(y), 500);
}

} // namespace
} // namespace numexa
