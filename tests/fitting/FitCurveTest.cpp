#include "fitting/FitCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace numexa;

TEST(FitCurveTest, FittingViewRange)
{
    struct Case {
        double x;
        bool in;
    };
    const Case cases[] = {{8.5, true}, {8.4, false}, {30, true}, {60, true}, {60.1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(InFittingViewRange(c.x, 10, 50), c.in);
    }
    EXPECT_FALSE(InFittingViewRange(0.0, -10, 50)); // x' must be above 0
}

TEST(FitCurveTest, StoredCurveRangeAndForwardModes)
{
    StoredFitCurve line; // Y = 3X + 1
    line.mode = 0;
    line.coefficients = {1, 3, 0, 0, 0, 0};
    line.xMin = 2;
    line.xMax = 12;
    struct Case {
        double xMin, xMax, x;
        bool computed;
    };
    const Case cases[] = {
        {2, 12, 0.5, true}, {2, 12, 14, true}, {2, 12, 0.49, false}, {2, 12, 14.01, false},
        {2.3, 2.9, 2.5, true}, {2.3, 2.9, 2.21, true}, {2.3, 2.9, 3.02, true},
        {2.3, 2.9, 2.2, false}, {2.3, 2.9, 3.03, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xMin << ".." << c.xMax << " x=" << c.x);
        StoredFitCurve curve = line;
        curve.xMin = c.xMin;
        curve.xMax = c.xMax;
        double y = -1;
        ASSERT_EQ(ApplyStoredFitCurve(curve, c.x, y), c.computed);
        if (c.computed) {
            EXPECT_NEAR(y, 3 * c.x + 1, 1e-12);
        }
    }

    // Offsets: x' = x + XOffset goes in, Y = value - YOffset comes out; x' not above 0 is refused.
    StoredFitCurve shifted = line;
    shifted.xOffset = 0.5;
    shifted.yOffset = 10;
    double y = 0;
    ASSERT_TRUE(ApplyStoredFitCurve(shifted, 4, y));
    EXPECT_NEAR(y, 3 * 4.5 + 1 - 10, 1e-12);
    shifted.xOffset = -3;
    EXPECT_FALSE(ApplyStoredFitCurve(shifted, 2.5, y));

    // Mode 2 with an exponent of 400: 1e308 less the Y offset.
    StoredFitCurve steep = line;
    steep.mode = 2;
    steep.coefficients = {0, 100, 0, 0, 0, 0};
    steep.yOffset = 5;
    ASSERT_TRUE(ApplyStoredFitCurve(steep, 4, y));
    EXPECT_EQ(y, std::pow(10.0, 308.0) - 5);
    EXPECT_EQ(ClampedPowerOfTen(-309), 0.0);

    // Modes 1 and 3 take decimal logarithms of x'.
    StoredFitCurve logCurve = line;
    logCurve.mode = 3; // log Y = 2 log X
    logCurve.coefficients = {0, 2, 0, 0, 0, 0};
    ASSERT_TRUE(ApplyStoredFitCurve(logCurve, 10, y));
    EXPECT_NEAR(y, 100, 1e-10);
}

TEST(FitCurveTest, InverseScanFindsTheCrossing)
{
    // Rising X = 2Y in the fitting view over y' 1 .. 10.
    InverseScan s;
    s.mode = 4;
    s.coefficients = {0, 2, 0, 0, 0, 0};
    s.yMin = 1;
    s.yMax = 10;
    s.fittingView = true;
    s.firstY = 1;
    s.lastY = 10;
    s.yMonotonic = true;
    double y = -1;
    ASSERT_TRUE(SolveInverseFit(s, 10, y));
    EXPECT_NEAR(y, 5, 1e-9);

    // The same line falling (X = 30 - 2Y, first y' above the last) is scanned falling.
    s.coefficients = {30, -2, 0, 0, 0, 0};
    s.firstY = 10;
    s.lastY = 1;
    ASSERT_TRUE(SolveInverseFit(s, 20, y));
    EXPECT_NEAR(y, 5, 1e-9);

    // Not monotonic, or first and last y' equal: no solution.
    s.yMonotonic = false;
    EXPECT_FALSE(SolveInverseFit(s, 20, y));
    EXPECT_EQ(y, 0.0);
    s.yMonotonic = true;
    s.lastY = s.firstY;
    EXPECT_FALSE(SolveInverseFit(s, 20, y));

    // Modes below 4 leave the result untouched.
    s.mode = 2;
    y = 42;
    EXPECT_FALSE(SolveInverseFit(s, 20, y));
    EXPECT_EQ(y, 42);
}

TEST(FitCurveTest, InverseScanExactCoarseHit)
{
    // Coarse steps of exactly 1 from 0.8 * 1.25 = 1: X = Y reaches 7 at a coarse point.
    InverseScan s;
    s.mode = 4;
    s.coefficients = {0, 1, 0, 0, 0, 0};
    s.yMin = 0;
    s.yMax = 1000;
    s.fittingView = true;
    s.firstY = 1.25;
    s.lastY = 1000;
    s.yMonotonic = true;
    double y = 0;
    ASSERT_TRUE(SolveInverseFit(s, 7, y));
    EXPECT_EQ(y, 7.0);
}

TEST(FitCurveTest, InverseScanEndsWithoutSolution)
{
    InverseScan s;
    s.mode = 4;
    s.coefficients = {0, 1, 0, 0, 0, 0};
    double y = 3;
    // FitYMax = FitYMin: a zero step, no solution (and no endless scan).
    s.yMin = s.yMax = 5;
    EXPECT_FALSE(SolveInverseFit(s, 5, y));
    EXPECT_EQ(y, 0.0);
    // A step too small to move y' ends the scan too.
    s.yMin = 1e15;
    s.yMax = 1e15 + 0.125;
    EXPECT_FALSE(SolveInverseFit(s, 1e15, y));

    // log of y' not above 0 is NaN over the whole scan: never a crossing.
    s.mode = 5;
    s.yMin = -10;
    s.yMax = -1;
    EXPECT_FALSE(SolveInverseFit(s, 0.5, y));
    s.mode = 4;
    s.coefficients = {std::numeric_limits<double>::quiet_NaN(), 1, 0, 0, 0, 0};
    s.yMin = 1;
    s.yMax = 10;
    EXPECT_FALSE(SolveInverseFit(s, 5, y));
}

TEST(FitCurveTest, RisingScanKeepsTheLastCrossing)
{
    // X = Y^3 - 6Y^2 + 11Y rises, falls between 1.42 and 2.58, rises again:
    // X = 6.2 is crossed rising twice; the later one counts.
    InverseScan s;
    s.mode = 4;
    s.coefficients = {0, 11, -6, 1, 0, 0};
    s.yMin = 0.5;
    s.yMax = 4;
    double y = 0;
    ASSERT_TRUE(SolveInverseFit(s, 6.2, y));
    EXPECT_GT(y, 2.58);
    EXPECT_NEAR(InverseFitValue(4, s.coefficients, y), 6.2, 1e-6);

    // The falling scan of the fitting view keeps the first crossing of a falling curve.
    InverseScan f;
    f.mode = 4;
    f.coefficients = {0, -11, 6, -1, 0, 0}; // the mirror image, falling overall
    f.yMin = 0.5;
    f.yMax = 4;
    f.fittingView = true;
    f.yMonotonic = true;
    f.firstY = 4;
    f.lastY = 0.5;
    ASSERT_TRUE(SolveInverseFit(f, -6.2, y));
    EXPECT_LT(y, 1.42);
    EXPECT_NEAR(InverseFitValue(4, f.coefficients, y), -6.2, 1e-6);
}

TEST(FitCurveTest, StoredFallingInverseCurveIsApplied)
{
    // X = 20 - Y fitted over Y 1 .. 10 (X 10 .. 19): falling, found by a falling scan.
    StoredFitCurve c;
    c.mode = 4;
    c.coefficients = {20, -1, 0, 0, 0, 0};
    c.xMin = 10;
    c.xMax = 19;
    c.yMin = 1;
    c.yMax = 10;
    double y = 0;
    ASSERT_TRUE(ApplyStoredFitCurve(c, 15, y));
    EXPECT_NEAR(y, 5, 1e-9);
    // Rising stays rising: X = 2Y.
    c.coefficients = {0, 2, 0, 0, 0, 0};
    c.xMin = 2;
    c.xMax = 20;
    ASSERT_TRUE(ApplyStoredFitCurve(c, 8, y));
    EXPECT_NEAR(y, 4, 1e-9);
}
