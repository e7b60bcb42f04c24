// The region-of-interest analysis without a window: the noise level, the
// default region and the release rules, the value at a boundary, the
// homogeneity figures and texts, the area and the peak slicing, the region's
// polynomial fit with its shifts, order list and equation, and the axis hold
// buttons' steps.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chartwin/RoiAnalysis.h"

namespace numexa {
namespace {

// Each value is computed from its index instead of by repeated adding, so rounding does not build
// up over long ranges. The last value is first + (n - 1) * step: Range(201, -50, 0.5) ends at 50.
// n must not be negative, since the cast would turn it into a huge size.
Values Range(int n, double first = 0, double step = 1)
{
    Values v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = first + i * step;
    return v;
}

// Keeps the order of x, so the result pairs with x index by index. f is a plain function pointer,
// which means a lambda passed here can't capture anything.
Values Map(const Values& x, double (*f)(double))
{
    Values y;
    for (double v : x)
        y.push_back(f(v));
    return y;
}

TEST(RoiNoiseLevelTest, RmsOfTheSmallDeviations)
{
    struct Case {
        const char* name;
        Values y;
        double noise;
    };
    // A deviation is an inner point minus the mean of its two neighbours, so n points give n - 2
    // of them. Only sizes strictly below the threshold enter the RMS. In the spike case the
    // threshold is 0.24, which keeps 0.05, 0.1 and 0.05: (0.0025 + 0.01 + 0.0025) / 3 = 0.005. In
    // the last case the threshold is 0.5 + 0.2 * 0.5 = 0.6, and the zero deviation still counts in
    // the mean: (0 + 0.25) / 2 = 0.125.
    const Case cases[] = {
        {"a straight line", {1, 2, 3, 4, 5}, 0},
        {"all deviations equal: none below the threshold", {0, 1, 0, 1, 0}, 0},
        // d = -0.05, 0.1, -0.05, -0.5, 1, -0.5; threshold 0.05 + 0.2 * 0.95.
        {"the spike left out", {0, 0, 0.1, 0, 0, 1, 0, 0}, std::sqrt(0.005)},
        // The running minimum starts at 0 and is replaced while it is 0: 0.5.
        {"a zero deviation first", {0, 0, 0, 1, 0}, std::sqrt(0.125)},
        {"too few points", {1, 9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(RoiNoiseLevel(c.y), c.noise, 1e-12);
    }
}

TEST(DefaultRoiTest, AQuarterInFromEachEnd)
{
    struct Case {
        const char* name;
        int n;
        double axisMin, axisMax;
        double leftX, rightX;
        int leftIndex, rightIndex;
        bool analyse;
    };
    // With 100 points the quarter is 25 points, and each boundary lies half a spacing outside its
    // point: 25 - 0.5 and 74 + 0.5. A boundary beyond its own end of the axis moves to a fifth of
    // the axis length inside that end: 30 + 0.2 * 90 = 48, and 70 - 0.2 * 80 = 54. In the last
    // case the right boundary stays at 74.5 although the axis starts at 200, and the left index
    // equals the point count, so it must not be used as an index while analyse is false.
    const Case cases[] = {
        {"100 points", 100, -9.9, 108.9, 24.5, 74.5, 25, 74, true},
        {"3 points take the first and the last themselves", 3, -0.2, 2.2, 0, 2, 0, 2, true},
        {"left boundary outside the axis", 100, 30, 120, 48, 74.5, 48, 74, true},
        {"right boundary outside the axis", 100, -10, 70, 24.5, 54, 25, 54, true},
        {"no point at the boundary the axis rule gives", 100, 200, 300, 220, 74.5, 100, 74, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RoiBounds b = DefaultRoi(Range(c.n), c.axisMin, c.axisMax);
        EXPECT_DOUBLE_EQ(b.leftX, c.leftX);
        EXPECT_DOUBLE_EQ(b.rightX, c.rightX);
        EXPECT_EQ(b.leftIndex, c.leftIndex);
        EXPECT_EQ(b.rightIndex, c.rightIndex);
        EXPECT_EQ(b.analyse, c.analyse);
    }
}

TEST(RoiReleaseTest, BoundariesAreClampedOnRelease)
{
    // The spacing of 1 lets the limits be read directly off the table: at most half a spacing
    // outside the curve, and at least 1.2 spacings between the boundaries. A left boundary dropped
    // at 8 with the right one at 6.5 lands on 6.5 - 1.2 = 5.3, and a right one dropped at 2 with
    // the left one at 3 lands on 4.2.
    const Values x = Range(10); // 0 .. 9, spacing 1
    struct Case {
        const char* name;
        bool left;
        double at, other, result;
        int index;
    };
    const Case cases[] = {
        {"left before the curve", true, -5, 6.5, -0.5, 0},
        {"left past the right boundary", true, 8, 6.5, 5.3, 6},
        {"left exactly 1.2 spacings before the right", true, 5.3, 6.5, 5.3, 6},
        {"left inside", true, 3, 6.5, 3, 3},
        {"right far beyond the last point", false, 50, 2.5, 9.5, 9},
        {"right past the left boundary", false, 2, 3, 4.2, 4},
        {"right inside", false, 6, 2.5, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double v = c.left ? ReleasedLeftX(x, c.at, c.other) : ReleasedRightX(x, c.at, c.other);
        EXPECT_NEAR(v, c.result, 1e-12);
        // The index is looked up from the clamped value, not from the drop position: 5.3 gives
        // point 6 as the first inside, 4.2 gives point 4 as the last inside.
        EXPECT_EQ(c.left ? FirstIndexAtOrAbove(x, v) : LastIndexAtOrBelow(x, v), c.index);
    }
    // When no point qualifies, the lookups fall back to the first and the last index respectively.
    // Both are valid indices, so a caller can't recognise the miss from the result.
    EXPECT_EQ(FirstIndexAtOrAbove(x, 100), 0);
    EXPECT_EQ(LastIndexAtOrBelow(x, -3), 9);
}

TEST(RoiRangeTest, OnTheCurveWithHalfASpacingOfMargin)
{
    const Values x = Range(10);
    // The accepted margin is slightly wider than half a spacing: 0.51 passes and 0.52 fails. A
    // boundary clamped to exactly half a spacing on release therefore still passes despite
    // rounding. A region of zero width is refused even in the middle of the curve.
    EXPECT_TRUE(RoiOnCurve(x, -0.5, 9.5));
    EXPECT_TRUE(RoiOnCurve(x, -0.51, 9.51));
    EXPECT_FALSE(RoiOnCurve(x, -0.52, 5));
    EXPECT_FALSE(RoiOnCurve(x, 2, 9.52));
    EXPECT_FALSE(RoiOnCurve(x, 4, 4));
    // The only negative value sits at X = 2, so the result depends on whether the region covers
    // that point, not on the curve as a whole.
    const Values y = {1, 2, -1, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_TRUE(RoiNegative(x, y, 1.5, 4));
    EXPECT_FALSE(RoiNegative(x, y, 2.5, 9));
}

TEST(ScanValueTest, TheFirstIntervalOfPositiveWidth)
{
    // X = 1 occurs twice. A lookup at 1 is answered by the interval 0 to 1 and gives 10; the
    // zero-width interval is passed over, so there is no division by 0. A lookup at 1.5 uses the
    // second of the two points: 20 + 0.5 * 10 = 25.
    const Values x = {0, 1, 1, 2};
    const Values y = {0, 10, 20, 30};
    struct Case {
        double at;
        bool found;
        double value;
    };
    const Case cases[] = {{0, true, 0}, {0.25, true, 2.5}, {1, true, 10}, {1.5, true, 25},
                          {2, true, 30}, {-0.1, false, 0}, {2.5, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // No expected value equals -99, so a successful lookup that failed to write its output
        // would be noticed. After a failed lookup the output is deliberately not compared.
        double v = -99;
        EXPECT_EQ(ScanValue(x, y, c.at, v), c.found);
        if (c.found)
            EXPECT_DOUBLE_EQ(v, c.value);
    }
}

TEST(RoiHomogeneityTest, ExtremesMeanAndStd)
{
    struct Case {
        const char* name;
        Values x, y;
        double left, right;
        bool extremes;
        double min, minAt, max, maxAt, mean;
        int count;
        double std;
    };
    // The interpolated boundary values take part in the extremes but not in the mean, count or
    // STD, which is why a region between two points has extremes and a count of 0. The mean
    // weights points by spacing: X 0, 1, 3, 4 get 1, 1.5, 1.5 and 1, so the single 6 gives 6 * 1.5
    // / 5 = 1.8. The STD is unweighted about that mean and divides by count - 1: (3 * 3.24 +
    // 17.64) / 3 = 9.12.
    const Case cases[] = {
        {"flat", Range(10), Values(10, 5), 2.5, 6.5, true, 5, 2.5, 5, 2.5, 5, 4, 0},
        {"interpolated ends, first of equal values kept", Range(5), {0, 10, 20, 10, 0}, 0.5, 3.5, true, 5, 0.5, 20, 2,
         (10 + 20 + 10) / 3.0, 3, 5.773502691896258},
        {"both boundaries between two points", Range(5), {0, 10, 20, 10, 0}, 1.2, 1.8, true, 12, 1.2, 18, 1.8, 0, 0,
         0},
        {"one point", Range(10), Range(10, 1), 4.5, 5.5, true, 5.5, 4.5, 6.5, 5.5, 6, 1, 0},
        {"left before the first point: Y(0) and its full spacing", {0, 1, 3, 4}, {0, 6, 0, 0}, -0.5, 4, true, 0,
         0, 6, 1, 1.8, 4, std::sqrt(9.12)},
        {"no point right of the left boundary", {0, 1, 10}, {1, 2, 3}, 11, 12, false, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Homogeneity h = RoiHomogeneity(c.x, c.y, c.left, c.right);
        EXPECT_EQ(h.extremes, c.extremes);
        // Without extremes the four values carry no meaning, so only the flag is checked.
        if (c.extremes) {
            EXPECT_NEAR(h.min, c.min, 1e-12);
            EXPECT_NEAR(h.minAt, c.minAt, 1e-12);
            EXPECT_NEAR(h.max, c.max, 1e-12);
            EXPECT_NEAR(h.maxAt, c.maxAt, 1e-12);
        }
        EXPECT_NEAR(h.mean, c.mean, 1e-12);
        EXPECT_EQ(h.count, c.count);
        // A sample deviation needs two points; the 0 listed in the table for smaller counts is a
        // placeholder and is not compared.
        if (c.count >= 2)
            EXPECT_NEAR(h.std, c.std, 1e-12);
    }
}

TEST(RoiHomogeneityTest, TextsAndLines)
{
    ColumnValueForm plain;
    ColumnValueForm comma;
    comma.commaOutput = true;
    {
        SCOPED_TRACE("flat above 0: percentages, only the mean line");
        const Homogeneity h = RoiHomogeneity(Range(10), Values(10, 5), 2.5, 6.5);
        // The two numbers after the boundaries are the decimals for X and Y. The mean and STD show
        // one decimal more than Y, and the position of an extreme one more than X, hence "5.000"
        // and "A=2.500" from 2 and 2. The final pair are the reference heights used to decide on
        // the lines.
        const HomogeneityTexts t = HomogeneityTextsOf(h, 2.5, 6.5, 2, 2, 'A', plain, plain, false, -5, 10);
        EXPECT_EQ(t.width, "4.00");
        EXPECT_EQ(t.centre, "4.50");
        EXPECT_EQ(t.mean, "5.000 (100%)");
        EXPECT_EQ(t.std, "0.000 (0.00%)");
        EXPECT_EQ(t.min, "5.00 (100.0%)  (A=2.500)");
        EXPECT_EQ(t.max, "5.00 (100.0%)  (A=2.500)");
        EXPECT_EQ(t.minLeft, "5.00 ");
        EXPECT_EQ(t.meanLeft, "5.000 ");
        EXPECT_EQ(t.minRight, "Min(100.0 %)");
        EXPECT_FALSE(t.minLine);
        EXPECT_FALSE(t.maxLine);
    }
    {
        SCOPED_TRACE("all below 0: no percentages, empty right labels");
        const Values x = Range(10);
        // The region holds the points -4, -5, -6 and -7: the mean is -5.5 and the STD is the root
        // of 5 / 3, or 1.29. The extremes come from the interpolated boundaries, -3.5 at 2.5 and
        // -7.5 at 6.5.
        const Values y = Map(x, [](double v) { return -v - 1; });
        const Homogeneity h = RoiHomogeneity(x, y, 2.5, 6.5);
        const HomogeneityTexts t = HomogeneityTextsOf(h, 2.5, 6.5, 2, 1, 'A', plain, plain, false, -20, 0);
        EXPECT_EQ(t.mean, "-5.50");
        EXPECT_EQ(t.min, "-7.5  (A=6.500)");
        EXPECT_EQ(t.max, "-3.5  (A=2.500)");
        EXPECT_EQ(t.std, "1.29");
        EXPECT_EQ(t.minRight, "");
        EXPECT_EQ(t.maxRight, "");
        EXPECT_TRUE(t.minLine);
        EXPECT_TRUE(t.maxLine);
    }
    {
        SCOPED_TRACE("one point: no STD; a zero span of the reference heights draws no line");
        const Homogeneity h = RoiHomogeneity(Range(10), Range(10, 1), 4.5, 5.5);
        // The extremes 5.5 and 6.5 do differ here, so the equal reference heights are what this
        // case exercises.
        const HomogeneityTexts t = HomogeneityTextsOf(h, 4.5, 5.5, 2, 2, 'A', plain, plain, false, 3, 3);
        EXPECT_EQ(t.std, "");
        EXPECT_EQ(t.mean, "6.000 (100%)");
        EXPECT_FALSE(t.minLine);
        EXPECT_FALSE(t.maxLine);
    }
    {
        SCOPED_TRACE("no point right of the left boundary: extremes empty");
        // The left boundary 11 lies beyond the last X of 10, so the extremes flag is false and the
        // texts must be left empty instead of showing zeros.
        const Homogeneity h = RoiHomogeneity({0, 1, 10}, {1, 2, 3}, 11, 12);
        const HomogeneityTexts t = HomogeneityTextsOf(h, 11, 12, 2, 2, 'A', plain, plain, false, 0, 10);
        EXPECT_EQ(t.min, "");
        EXPECT_EQ(t.max, "");
        EXPECT_FALSE(t.minLine);
        EXPECT_FALSE(t.maxLine);
    }
    {
        SCOPED_TRACE("decimal comma: empty left labels, commas in the region text");
        const Homogeneity h = RoiHomogeneity(Range(5), {0, 10, 20, 10, 0}, 1.5, 3.25);
        const HomogeneityTexts t = HomogeneityTextsOf(h, 1.5, 3.25, 2, 2, 'A', comma, comma, true, -30, 30);
        EXPECT_EQ(t.minLeft, "");
        EXPECT_EQ(t.maxLeft, "");
        EXPECT_EQ(t.meanLeft, "");
        EXPECT_EQ(t.width, "1,75");
        EXPECT_EQ(RegionText(1.5, 3.25, 2, comma), "1,50 -> 3,25");
        EXPECT_EQ(RegionText(1.5, 3.25, 2, plain), "1.50 -> 3.25");
    }
}

TEST(EvenSpacingTest, LargestAtMostFiveTimesTheSmallest)
{
    // The limit is inclusive: gaps of 1 and 6 fail, gaps of 1 and 5 pass. The outcome matters to
    // the peak analysis, which takes an even-spacing flag and gives only the area when it is
    // false.
    EXPECT_FALSE(EvenSpacing({0, 1, 2, 3, 9}));
    EXPECT_TRUE(EvenSpacing({0, 1, 2, 3, 8}));
    EXPECT_TRUE(EvenSpacing(Range(100)));
}

// The divisor 50 is 2 * sigma * sigma. Height 100 and sigma 5 fix the half width and the total
// area that the peak test works out in closed form.
double Gaussian(double x) { return 100 * std::exp(-x * x / 50); } // sigma 5

TEST(AreaAndPeakTest, AreaCases)
{
    struct Case {
        const char* name;
        Values x, y;
        double left, right, area;
    };
    // Outside the curve the end value is continued as a rectangle: 0.5 * 2 + 10 * 2 = 21. Inside,
    // the boundary values are interpolated: for Y = X from 2.5 to 7.5, (2.5 + 7.5) / 2 * 5 = 25.
    // With no point between 2 and 4, the values 20 and 40 give 30 * 2 = 60.
    const Case cases[] = {
        {"rectangle before the first point", Range(11), Values(11, 2), -0.5, 10, 21},
        {"interpolated ends", Range(11), Range(11), 2.5, 7.5, 25},
        {"rectangle after the last point", Range(11), Values(11, 2), 5, 10.5, 11},
        {"no point inside: the trapezoid of the boundary values", {0, 1, 10}, {0, 10, 100}, 2, 4, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int peak = RoiPeakIndex(c.x, c.y, c.left, c.right);
        // Even spacing and a noise level of 0 switch off those two reasons for rejecting a peak,
        // so the shape of the data alone has to do it.
        const AreaAndPeak r = AnalyseAreaAndPeak(c.x, c.y, c.left, c.right, peak, true, 0);
        EXPECT_NEAR(r.area, c.area, 1e-9);
        EXPECT_FALSE(r.peak); // flat, linear or empty: no peak
    }
}

TEST(AreaAndPeakTest, PeakCases)
{
    const Values x = Range(201, -50, 0.5);
    const Values gauss = Map(x, Gaussian);
    // Full width at half height, about 11.77, and the area under the whole curve, about 1253.3.
    // The region of -40 to 40 reaches 8 sigma each way, so the tails cut off are negligible
    // against the tolerances.
    const double fwhm = 2 * 5 * std::sqrt(2 * std::log(2.0));
    const double total = 100 * 5 * std::sqrt(2 * M_PI);
    {
        SCOPED_TRACE("a clean Gaussian on a base of 0");
        const AreaAndPeak r = AnalyseAreaAndPeak(x, gauss, -40, 40, RoiPeakIndex(x, gauss, -40, 40), true, 0);
        EXPECT_NEAR(r.area, total, 0.01 * total);
        // The fatal form ends the test here, because the peak figures below are only meaningful
        // when a peak was found.
        ASSERT_TRUE(r.peak);
        EXPECT_EQ(r.minSlices, 20);
        EXPECT_NEAR(r.centre, 0, 1e-6);
        EXPECT_NEAR(r.halfWidth, fwhm, 0.02 * fwhm);
        EXPECT_NEAR(r.peakArea, r.area, 0.03 * r.area);
        EXPECT_NEAR(r.height, 100, 1);
        EXPECT_LT(r.leftEdge, -fwhm);
        EXPECT_GT(r.rightEdge, fwhm);
    }
    {
        SCOPED_TRACE("a peak off 0 on a raised base");
        Values y = gauss;
        // The heights are reused on an X range moved by 50, so the top at index 100 now lies at X
        // = 50. The half width must not change with the base: measured from 0 instead of from the
        // base, half of 120 would be crossed about 13.5 apart, well outside the 2 % tolerance.
        Values xs = Range(201, 0, 0.5);
        for (double& v : y)
            v += 20;
        const AreaAndPeak r = AnalyseAreaAndPeak(xs, y, 10, 90, RoiPeakIndex(xs, y, 10, 90), true, 0);
        ASSERT_TRUE(r.peak);
        EXPECT_NEAR(r.centre, 50, 1e-6);
        EXPECT_NEAR(r.halfWidth, fwhm, 0.02 * fwhm);
    }
    {
        SCOPED_TRACE("a peak twice the noise: area only");
        // Height 10 against a noise level of 5. The shape and spacing are those of the accepted
        // Gaussian, so the noise level is what rejects the peak.
        const Values small = Map(x, [](double v) { return 10 * std::exp(-v * v / 50); });
        const AreaAndPeak r = AnalyseAreaAndPeak(x, small, -40, 40, RoiPeakIndex(x, small, -40, 40), true, 5);
        EXPECT_GT(r.area, 0);
        EXPECT_FALSE(r.peak);
    }
    {
        SCOPED_TRACE("uneven spacing: area only");
        const AreaAndPeak r = AnalyseAreaAndPeak(x, gauss, -40, 40, RoiPeakIndex(x, gauss, -40, 40), false, 0);
        EXPECT_GT(r.area, 0);
        EXPECT_FALSE(r.peak);
    }
    {
        SCOPED_TRACE("a curve rising beyond the region: no slice");
        // Y = X rises on past the right boundary, so the highest point of the region has no
        // falling side to slice. The area is still complete: (5 + 10) / 2 * 5 = 37.5.
        const Values xr = Range(21);
        const AreaAndPeak r = AnalyseAreaAndPeak(xr, xr, 5, 10, RoiPeakIndex(xr, xr, 5, 10), true, 0);
        EXPECT_NEAR(r.area, 37.5, 1e-12);
        EXPECT_FALSE(r.peak);
        EXPECT_EQ(r.slices, 0);
    }
    {
        SCOPED_TRACE("an area of 0 or below skips the peak");
        // Lowered by 200, the whole curve lies between -200 and about -100. The shape is still a
        // Gaussian, so it is the sign of the area that prevents the peak.
        Values y = gauss;
        for (double& v : y)
            v -= 200;
        const AreaAndPeak r = AnalyseAreaAndPeak(x, y, -40, 40, RoiPeakIndex(x, y, -40, 40), true, 0);
        EXPECT_LT(r.area, 0);
        EXPECT_FALSE(r.peak);
    }
}

TEST(RoiFitTest, ShiftsOrderListAndEquation)
{
    struct ShiftCase {
        double left, right;
        std::int64_t shift;
    };
    // The shift is added to X. A left boundary at or below 0 is lifted just above it: -2.5 + 3 =
    // 0.5, and 0 needs 1. A region that is narrow for its distance from 0 is moved down to start
    // there, as with 10 to 20, while 2 to 100 stays. The 3e9 cases need more than 32 bits, and
    // 1e300 doesn't fit 64 bits either, so it gets no shift.
    const ShiftCase xs[] = {{-2.5, 5, 3}, {0, 5, 1}, {0.5, 5, 0}, {2, 3, -2}, {2, 100, 0}, {10, 20, -10},
                            {3e9, 3e9 + 10, -3000000000LL}, {-3e9, 0, 3000000001LL}, {1e300, 2e300, 0}};
    for (const ShiftCase& c : xs) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(RoiFitXShift(c.left, c.right), c.shift);
    }
    // The argument is the smallest Y. It is lifted above 0 in the same way, -2.5 by 3, but a
    // positive one is never moved down.
    EXPECT_EQ(RoiFitYShift(-0.4), 1);
    EXPECT_EQ(RoiFitYShift(0), 1);
    EXPECT_EQ(RoiFitYShift(-2.5), 3);
    EXPECT_EQ(RoiFitYShift(3), 0);

    // An order needs at least one point more than its number, and the list ends at 5: 5 points
    // offer orders 1 to 4, and 7 or 100 points offer 5.
    const std::pair<int, int> orders[] = {{1, 0}, {2, 1}, {5, 4}, {6, 5}, {7, 5}, {100, 5}};
    for (const auto& [m, count] : orders) {
        SCOPED_TRACE(m);
        EXPECT_EQ(RoiOrderCount(m), count);
    }

    // The shift is printed with its own sign, so -10 reads as X-10. A shift of 0 drops the
    // brackets altogether, and powers from 2 up are written in angle brackets.
    EXPECT_EQ(RoiEquationText(1, -10, 0), "Y = C1(X-10) + C0");
    EXPECT_EQ(RoiEquationText(1, 3, 0), "Y = C1(X+3) + C0");
    EXPECT_EQ(RoiEquationText(2, 1, 1), "Y+1 = C2(X+1)<2> + C1(X+1) + C0");
    EXPECT_EQ(RoiEquationText(5, 0, 0), "Y = C5X<5> + C4X<4> + C3X<3> + C2X<2> + C1X + C0");
    EXPECT_EQ(RoiEquationText(1, -3000000000LL, 0), "Y = C1(X-3000000000) + C0");
}

TEST(RoiFitTest, FitsTheRegionThroughTheShifts)
{
    {
        SCOPED_TRACE("Y = 2X + 1 on X 10 to 20");
        const Values x = Range(11, 10);
        const Values y = Map(x, [](double v) { return 2 * v + 1; });
        // The coefficients belong to the shifted X: with X' = X - 10 the line becomes 2X' + 21,
        // hence c[0] is 21 and not 1. RoiFitValue takes the original X and applies the shift
        // itself: 2 * 5 + 21 = 31.
        const RoiFit f = FitRoi(x, y, 10, 20, 1, 1);
        ASSERT_EQ(f.order, 1);
        EXPECT_EQ(f.xShift, -10);
        EXPECT_EQ(f.yShift, 0);
        EXPECT_NEAR(f.c[1], 2, 1e-9);
        EXPECT_NEAR(f.c[0], 21, 1e-9);
        EXPECT_NEAR(RoiFitValue(f, 15), 31, 1e-9);
        // Starts at a value outside the tolerance, so a residue that was never written can't pass
        // for 0.
        double residue = -1;
        ASSERT_TRUE(RoiFitResidue(f, x, y, 10, 20, residue));
        EXPECT_NEAR(residue, 0, 1e-9);
    }
    {
        SCOPED_TRACE("a smallest Y of -0.4 and a left boundary of -2.5");
        const Values x = {-2, -1, 0, 1, 2, 3};
        const Values y = {-0.4, 0.6, 1.6, 2.6, 3.6, 4.6};
        // The data is Y = X + 1.6, which every order reproduces, so the chosen order is only
        // required to exist. The value 2.1 at 0.5 shows that the Y shift of 1 is taken off again.
        const RoiFit f = FitRoi(x, y, -2.5, 3, 1, 5);
        EXPECT_EQ(f.xShift, 3);
        EXPECT_EQ(f.yShift, 1);
        ASSERT_GE(f.order, 1);
        EXPECT_NEAR(RoiFitValue(f, 0.5), 2.1, 1e-6);
    }
    {
        SCOPED_TRACE("only the selected order, the lower order kept on equal F ratios");
        const Values x = Range(12, 1);
        const Values y = Map(x, [](double v) { return v * v * v - 4 * v + 7; });
        // Equal lower and upper orders force that order even though a cubic would fit exactly.
        // Coefficients above the fitted order must be exactly 0.
        const RoiFit two = FitRoi(x, y, 1, 12, 2, 2);
        EXPECT_EQ(two.order, 2);
        EXPECT_EQ(two.c[3], 0);
        const RoiFit best = FitRoi(x, y, 1, 12, 1, 5);
        EXPECT_EQ(best.order, 3); // 3, 4 and 5 fit exactly; the capped ratios tie
        EXPECT_NEAR(RoiFitValue(best, 2.5), 2.5 * 2.5 * 2.5 - 10 + 7, 1e-6);
    }
    {
        SCOPED_TRACE("fewer than 2 points: no fit");
        // The region lies between the points 4 and 5 and contains neither. Order 0 is the sign
        // that there is no fit, so it has to be checked before the coefficients are used.
        const RoiFit f = FitRoi(Range(10), Range(10), 4.2, 4.8, 1, 5);
        EXPECT_EQ(f.order, 0);
        EXPECT_EQ(f.points, 0);
    }
}

TEST(AxisHoldTest, StartDivisors)
{
    struct Case {
        const char* name;
        AxisBound bound;
        bool log;
        int points;
        bool right;
        int divisor;
    };
    // A larger divisor means a smaller step. The log rule applies to the minimum buttons only: a
    // log maximum with 1000 points gets the same 400 as a linear one. The right mouse button
    // overrides the point count and the log rule.
    const Case cases[] = {
        {"up to 200 points", AxisBound::XMax, false, 150, false, 2000},
        {"1000 points", AxisBound::XMax, false, 1000, false, 400},
        {"log X minimum, 1000 points", AxisBound::XMin, true, 1000, false, 200},
        {"log Y minimum, 1000 points", AxisBound::YMin, true, 1000, false, 2000},
        {"log X minimum, few points", AxisBound::XMin, true, 100, false, 10000},
        {"log axis, maximum button", AxisBound::YMax, true, 1000, false, 400},
        {"right mouse button", AxisBound::YMin, true, 1000, true, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AxisHoldStartDivisor(c.bound, c.log, c.points, c.right), c.divisor);
    }
}

TEST(AxisHoldTest, StepSequencesAndStops)
{
    {
        SCOPED_TRACE("widening the X maximum of 0..100 speeds up and stops past 10 times");
        double lo = 0, hi = 100;
        // A step adds the current maximum divided by the divisor, so steps grow with the bound:
        // 100 / 2000 = 0.05, then 100.05 / 2000. With the minimum at 0, the maximum and the axis
        // length are the same number here.
        AxisHold h = StartAxisHold(AxisBound::XMax, true, false, 2000, lo, hi);
        ASSERT_EQ(AxisHoldStep(h, lo, hi), HoldStep::Moved);
        EXPECT_DOUBLE_EQ(hi, 100.05);
        ASSERT_EQ(AxisHoldStep(h, lo, hi), HoldStep::Moved);
        EXPECT_DOUBLE_EQ(hi, 100.05 + 100.05 / 2000);
        // Worked out before the call because the step changes hi in place. The divisor has dropped
        // by 10 after two steps, which is the speeding up.
        const double third = hi + hi / 1990;
        ASSERT_EQ(AxisHoldStep(h, lo, hi), HoldStep::Moved);
        EXPECT_DOUBLE_EQ(hi, third);
        double before = hi;
        HoldStep s;
        // before keeps the last bound that allowed another step. MovedLast means the bound has
        // already moved past the limit, so the limit of 1000 lies between before and hi.
        while ((s = AxisHoldStep(h, lo, hi)) == HoldStep::Moved)
            before = hi;
        EXPECT_EQ(s, HoldStep::MovedLast);
        EXPECT_LE(before, 1000);
        EXPECT_GT(hi, 1000);
        EXPECT_EQ(lo, 0);
        EXPECT_LE(h.divisor, 60);
        EXPECT_GT(h.divisor, 50);
    }
    {
        SCOPED_TRACE("the right button keeps 50");
        double lo = 0, hi = 100;
        // A start divisor of 50 is not lowered further, so the steps grow only with the bound
        // itself: 100 / 50 = 2, then 102 / 50 = 2.04.
        AxisHold h = StartAxisHold(AxisBound::XMax, true, false, 50, lo, hi);
        AxisHoldStep(h, lo, hi);
        EXPECT_DOUBLE_EQ(hi, 102);
        AxisHoldStep(h, lo, hi);
        EXPECT_DOUBLE_EQ(hi, 102 + 102.0 / 50);
        EXPECT_EQ(h.divisor, 50);
    }
    {
        SCOPED_TRACE("narrowing stops at the first step below a tenth");
        double lo = 0, hi = 100, before = hi;
        AxisHold h = StartAxisHold(AxisBound::XMax, false, false, 50, lo, hi);
        HoldStep s;
        // The limit is a tenth of the starting 100. As with widening, the step that crosses it is
        // still carried out and reported as MovedLast.
        while ((s = AxisHoldStep(h, lo, hi)) == HoldStep::Moved)
            before = hi;
        EXPECT_EQ(s, HoldStep::MovedLast);
        EXPECT_GE(before, 10);
        EXPECT_LT(hi, 10);
    }
    {
        SCOPED_TRACE("a log minimum stays above 0");
        double lo = 0.5, hi = 1000;
        AxisHold h = StartAxisHold(AxisBound::XMin, true, true, 50, lo, hi);
        HoldStep s;
        int steps = 0;
        // Widening lowers a minimum, and a log axis can't show 0 or less. The hold therefore ends
        // with Stopped, with lo still positive, instead of carrying out a last step across the
        // limit.
        while ((s = AxisHoldStep(h, lo, hi)) == HoldStep::Moved)
            ++steps;
        EXPECT_EQ(s, HoldStep::Stopped);
        EXPECT_GT(lo, 0);
        EXPECT_EQ(hi, 1000);
    }
    {
        SCOPED_TRACE("a widened bound stays finite, at most 1e300");
        // Ten times the start would be 5e300, so the cap of 1e300 is reached first. It ends the
        // hold with Stopped and, unlike the tenfold limit, is not overstepped.
        double lo = 0, hi = 5e299;
        AxisHold h = StartAxisHold(AxisBound::YMax, true, false, 50, lo, hi);
        HoldStep s;
        while ((s = AxisHoldStep(h, lo, hi)) == HoldStep::Moved) {
        }
        EXPECT_EQ(s, HoldStep::Stopped);
        EXPECT_TRUE(std::isfinite(hi));
        EXPECT_LE(hi, 1e300);
    }
}

} // namespace
} // namespace numexa
