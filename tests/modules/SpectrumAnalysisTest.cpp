// The spectrum analysis without a window: reading the points from the grid,
// the test spectrum, the background, the measures of a peak, and an outside
// check of the whole analysis against Gaussians of known area.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formula/NumberText.h"
#include "modules/SpectrumAnalysis.h"
#include "modules/SpectrumInput.h"
#include "table/GridModel.h"

namespace numexa {
namespace {

// Checks the stages of the analysis one by one and then in sequence. Grid texts become points in
// ReadSpectrumPoints; setPoints hands them to a SpectrumAnalysis, which also needs a noise value
// before EstimateBackground can split the points into background and peaks. FindSpectrumPeaks
// comes last and works on that result. The stages pass their data on through the one
// SpectrumAnalysis object (mask, background, net, peakWidth, fit coefficients), so the order of
// calls matters. Tests of a single stage set the needed fields by hand.
constexpr double kPi = 3.14159265358979323846;

// Writes the x text to column 1 and the y text to column 2. Rows of points start at 2 by default;
// a later firstRow leaves a gap of empty rows behind the points already written.
void FillRows(GridModel& grid, const std::vector<std::pair<std::string, std::string>>& rows, int firstRow = 2)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        grid.setCell(1, firstRow + static_cast<int>(i), rows[i].first);
        grid.setCell(2, firstRow + static_cast<int>(i), rows[i].second);
    }
}

// Gives x in whole steps without decimals and y rising by 0.5 with one decimal. The number of
// decimals matters to the callers, because the reader takes its output format from the texts.
std::vector<std::pair<std::string, std::string>> Ramp(int count, double x0 = 0)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({FormatFixed(x0 + i, 0), FormatFixed(1 + 0.5 * i, 1)});
    return rows;
}

// ---- reading the points ---------------------------------------------------

TEST(SpectrumReading, EmptyRowsAreBridgedUpTo800)
{
    // The first 31 points fill rows 2 to 32, one more than the 30 at which the reader gives up.
    // The extra point goes to row 33 + gap: with a gap of 800 that is row 833, behind the empty
    // rows 33 to 832.
    struct Case {
        const char* name;
        int gap;
        int expectedPoints;
        bool rewrite;
    } cases[] = {{"800 empty rows are passed over", 800, 32, true}, {"the 801st ends the walk", 801, 31, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridModel grid(8000);
        FillRows(grid, Ramp(31));
        FillRows(grid, {{"100", "7"}}, 2 + 31 + c.gap);
        const SpectrumPoints p = ReadSpectrumPoints(grid, 8000);
        EXPECT_EQ(p.appended, c.expectedPoints);
        EXPECT_EQ(p.rewrite, c.rewrite); // a point read after empty rows moves up
    }
}

// Equal x values merge into the mean of all their y values, even when other rows lie between them:
// x = 5 has 1, 2 and 6, which gives 3, where averaging pair by pair would give 3.75. The 30 ramp
// points and the two merged ones make 32.
TEST(SpectrumReading, DuplicatesMergeAndPointsAreSortedAndRenumbered)
{
    GridModel grid(8000);
    auto rows = Ramp(30, 10);
    std::swap(rows[3], rows[20]); // out of order
    rows.push_back({"5", "1"});
    rows.push_back({"5", "2"});
    rows.push_back({"7", "4"});
    rows.push_back({"5", "6"});
    rows.push_back({"7", "8"});
    rows.push_back({"3.25", "-1"}); // negative: dropped
    rows.push_back({"abc", "1"});   // no number: dropped
    FillRows(grid, rows);
    SpectrumPoints p = ReadSpectrumPoints(grid, 8000);
    ASSERT_TRUE(p.complete);
    EXPECT_TRUE(p.rewrite);
    ASSERT_EQ(p.x.size(), 32u);
    EXPECT_EQ(p.x[0], 5);
    EXPECT_EQ(p.y[0], 3);
    EXPECT_EQ(p.x[1], 7);
    EXPECT_EQ(p.y[1], 6);
    EXPECT_TRUE(std::is_sorted(p.x.begin(), p.x.end()));
    EXPECT_EQ(p.xDecimals, 2); // from "3.25", even though its row was dropped
    EXPECT_EQ(p.yDecimals, 1);
    RewriteSpectrumTable(grid, p);
    EXPECT_EQ(grid.cell(0, 2), "1");
    EXPECT_EQ(grid.cell(1, 2), "5.00");
    EXPECT_EQ(grid.cell(2, 2), "3.0");
    EXPECT_EQ(grid.cell(1, 33), "39.00");
    EXPECT_EQ(grid.cell(0, 33), "32");
    // The input filled rows 2 to 38 and the merged table ends at row 33, so the old texts below it
    // have to be blanked or they would be read as points again.
    for (int row = 34; row < 40; ++row)
        EXPECT_TRUE(grid.cell(1, row).empty()) << row;
}

// Merging would leave 29 points. The size of 30 shows that the duplicate is still there, so the
// points of an incomplete result are neither merged nor ready for the analysis.
TEST(SpectrumReading, ThirtyPointsOrFewerStopBeforeMerging)
{
    GridModel grid(8000);
    auto rows = Ramp(29);
    rows.push_back({"3", "1"}); // a duplicate of x = 3
    FillRows(grid, rows);
    const SpectrumPoints p = ReadSpectrumPoints(grid, 8000);
    EXPECT_FALSE(p.complete);
    EXPECT_EQ(p.x.size(), 30u);
}

TEST(SpectrumReading, FirstNoiseFromTheLowPoints)
{
    // A zigzag of +-0.1 at the foot, a tall peak in the middle.
    std::vector<double> x, y;
    for (int i = 0; i < 60; ++i) {
        x.push_back(i);
        y.push_back((i % 2 ? 0.1 : -0.1) + 1 + (i >= 28 && i <= 32 ? 100 : 0));
    }
    // Neighbouring points at the foot alternate between 0.9 and 1.1, so they differ by 0.2. The
    // five points raised by 100 must not enter the estimate.
    EXPECT_NEAR(FirstNoiseEstimate(x, y), 0.2, 1e-12);
    // Nothing low but the ends: the share of the span.
    EXPECT_NEAR(FirstNoiseEstimate({0, 1, 2}, {0, 10, 10}), 0.2, 1e-12);
}

TEST(SpectrumTestData, RowsOfTheModuleAndTheDemonstration)
{
    // Restarts the random sequence so that the generated spectrum does not depend on which tests
    // ran before.
    RestartRandomBelow();
    const TestSpectrum module = MakeTestSpectrum(512, false);
    ASSERT_EQ(module.x.size(), 512u);
    EXPECT_EQ(module.x.front(), "12.000");
    // The points divide a span of 88 from 12 upwards and leave out the end at 100: 12 + 511 * 88 /
    // 512 = 99.828. With 256 points the last one is 12 + 255 * 88 / 256 = 99.656.
    EXPECT_EQ(module.x.back(), "99.828");
    const TestSpectrum demo = MakeTestSpectrum(256, true);
    ASSERT_EQ(demo.x.size(), 256u);
    EXPECT_EQ(demo.x.back(), "99.656");
    // At x = 50 the module's peak of 90 stands; the demonstration has none there.
    const int at50 = static_cast<int>((50 - 12) / (88.0 / 512));
    // The index is 38 / 0.171875 cut to 221, at x = 49.98. The demonstration has half as many
    // points over the same span, so half the index, 110, is at x = 49.81.
    EXPECT_GT(TextToNumber(module.y[at50]), 90);
    EXPECT_LT(TextToNumber(demo.y[at50 / 2]), 60);
}

// ---- background -----------------------------------------------------------

SpectrumAnalysis Points(const std::vector<double>& x, const std::vector<double>& y, double noise = 0, int width = 4)
{
    // Noise and peak width are given by hand, so that a test of one stage does not depend on the
    // estimates of another.
    SpectrumAnalysis s;
    s.setPoints(x, y);
    s.noise = noise;
    s.peakWidth = width;
    return s;
}

TEST(SpectrumBackground, BuildBackgroundAcrossPeaksAndAtTheEnds)
{
    const std::vector<double> x{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<double> y{1, 2, 3, 9, 9, 9, 7, 8, 9, 10};
    // In a mask 1 marks a background point and 0 a peak point. In the first case points 3 to 5 are
    // bridged from y = 3 at index 2 to y = 7 at index 6, a slope of 1 per point, which gives 4, 5
    // and 6. In the second case the background under the opening peak comes out equal to y, at 1,
    // 2 and 3.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> mask;
        std::vector<double> expected;
    } cases[] = {
        {"a line between the stretches", {1, 1, 1, 0, 0, 0, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"starting inside a peak: the slope of the following pairs",
         {0, 0, 0, 1, 1, 1, 1, 1, 1, 1},
         {1, 2, 3, 9, 9, 9, 7, 8, 9, 10}},
        {"ending inside a peak: the slope of the pairs before", {1, 1, 1, 1, 1, 1, 1, 0, 0, 0}, {1, 2, 3, 9, 9, 9, 7, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectrumAnalysis s = Points(x, y, 0, 4);
        BuildBackground(s, c.mask);
        // An expected value of 0 means that the point is not compared, as for the last three
        // points of the third case.
        for (int i = 0; i < 10; ++i)
            if (c.expected[i] != 0)
                EXPECT_NEAR(s.background[i], std::min(c.expected[i], y[i]), 1e-12) << i;
        EXPECT_EQ(s.mask, c.mask);
    }
}

TEST(SpectrumBackground, FloorOfAFifthOfTheNoise)
{
    SpectrumAnalysis s = Points({0, 1, 2, 3}, {0.01, 5, 5, 5}, 1.0, 2);
    BuildBackground(s, {1, 1, 1, 1});
    EXPECT_DOUBLE_EQ(s.background[0], 0.2); // above its y: the floor wins
    EXPECT_DOUBLE_EQ(s.background[1], 5);
}

TEST(SpectrumBackground, NoMaximumMeansNoBackground)
{
    std::vector<double> x, y;
    for (int i = 0; i < 200; ++i) {
        x.push_back(i);
        y.push_back(3 + 0.5 * i);
    }
    // A rising line without a maximum. EstimateBackground returns true here although it found
    // nothing, so callers have to look at backgroundFound and not at the return value.
    SpectrumAnalysis s = Points(x, y, 0.01);
    EXPECT_TRUE(EstimateBackground(s));
    EXPECT_FALSE(s.backgroundFound);
    EXPECT_EQ(s.y, y); // the smoothing of the slope test does not stay
}

TEST(SpectrumBackground, WindowStatistics)
{
    SpectrumAnalysis s = Points({0, 1, 2, 3, 4}, {0, 1, 0, 1, 0});
    // Starts at -1 so that the 0 expected for a window of two points must have been written by the
    // call.
    double ys = -1;
    EXPECT_DOUBLE_EQ(WindowRoughness(s, 0, 2, ys), 0);
    EXPECT_DOUBLE_EQ(ys, 0);
    // slopes 1, -1, 1, -1: mean 0, scatter sqrt(4 / 4)
    EXPECT_DOUBLE_EQ(WindowRoughness(s, 0, 5, ys), 1);
    // The mean of y is 0.4, so three points deviate by 0.4 and two by 0.6. That gives sqrt(1.2 /
    // 5), about 0.49.
    EXPECT_NEAR(ys, std::sqrt((3 * 0.16 + 2 * 0.36) / 5), 1e-12);
    // Two points have a roughness of 0 and still do not make a quiet window: there are too few of
    // them to judge.
    EXPECT_FALSE(IsQuietWindow(s, 0, 2, true, 1, 1));
    // The last argument, 1.01, is just above the roughness of 1 found for these five points. This
    // call and the next differ in the flag and the argument after it: with true a 0 there does not
    // refuse the window, with false a 0.1 does.
    EXPECT_TRUE(IsQuietWindow(s, 0, 5, true, 0, 1.01));
    EXPECT_FALSE(IsQuietWindow(s, 0, 5, false, 0.1, 1.01));
}

TEST(SpectrumBackground, TwoClicksReclassifyAStretch)
{
    std::vector<double> x, y;
    for (int i = 0; i < 200; ++i) {
        x.push_back(i);
        y.push_back(10 + (i > 100 && i < 140 ? 5 : 0));
    }
    SpectrumAnalysis s = Points(x, y, 0.1, 4);
    BuildBackground(s, std::vector<std::uint8_t>(200, 1));
    // The clicks come in descending order, so the two indices may be given either way round. The
    // clicked points 100 and 140 stay background and carry the line across the stretch; both have
    // y = 10, so point 120 gets a background of 10 and keeps 5 as net value.
    EditBackground(s, 140, 100, true);
    EXPECT_EQ(s.mask[100], 1);
    EXPECT_EQ(s.mask[140], 1);
    for (int i = 101; i < 140; ++i)
        EXPECT_EQ(s.mask[i], 0) << i;
    EXPECT_DOUBLE_EQ(s.background[120], 10);
    EXPECT_DOUBLE_EQ(s.net[120], 5);
    // Turning the stretch back into background makes the background follow the data again, so
    // nothing is left as net value.
    EditBackground(s, 100, 140, false);
    for (int i = 100; i <= 140; ++i)
        EXPECT_EQ(s.mask[i], 1) << i;
    EXPECT_DOUBLE_EQ(s.net[120], 0);
    // At the spectrum's ends the clicked point goes too.
    EditBackground(s, 0, 10, true);
    // There is no point beyond index 0 to carry a line, so the clicked end joins the peak, while
    // the inner click at 10 stays background.
    EXPECT_EQ(s.mask[0], 0);
    EXPECT_EQ(s.mask[10], 1);
}

// ---- peak measures --------------------------------------------------------

TEST(SpectrumPeakMeasures, LogParabolaOnExactGaussianSamples)
{
    // The logarithm of h * exp(-(x - x0)^2 / w) is a parabola with c2 = -1 / w and c1 = 2 * x0 /
    // w, so its top is at -c1 / (2 * c2). For x0 = 0.3 and w = 8 that is c2 = -0.125, c1 = 0.075
    // and a top at 0.3.
    struct Case {
        double h, x0, w;
    } cases[] = {{100, 0.3, 8}, {5, -1.25, 0.5}, {1e4, 2, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        SpectrumAnalysis s;
        // The narrow case falls to about 3e-9 at x = 2. A floor at a larger noise would lift such
        // samples and bend the parabola.
        s.noise = 1e-300; // no sample is floored
        for (int j = -5; j <= 5; ++j) {
            const double x = 0.4 * j;
            s.fitPairs.push_back(x);
            s.fitPairs.push_back(c.h * std::exp(-(x - c.x0) * (x - c.x0) / c.w));
        }
        // Counts pairs, not numbers: fitPairs holds x and y in turn, so 11 pairs are 22 entries.
        s.fitPairCount = 11;
        EXPECT_GT(FitLogParabola(s), 0);
        const double c1 = s.fitCoefficients[1], c2 = s.fitCoefficients[2];
        EXPECT_NEAR(c2, -1 / c.w, 1e-9 / c.w);
        EXPECT_NEAR(-c1 / (2 * c2), c.x0, 1e-9 * std::max(1.0, std::fabs(c.x0)));
    }
}

TEST(SpectrumPeakMeasures, LogParabolaFailureKeepsTheCoefficients)
{
    SpectrumAnalysis s;
    s.noise = 1;
    s.fitCoefficients = {1, 2, 3};
    s.fitPairs = {0, 5, 0, 5, 0, 5}; // x all equal
    s.fitPairCount = 3;
    // With one x value there is no parabola to solve for. The old coefficients stay in place, so a
    // caller has to test for -1 before it reads them.
    EXPECT_EQ(FitLogParabola(s), -1);
    EXPECT_EQ(s.fitCoefficients[2], 3);
}

TEST(SpectrumPeakMeasures, GaussianAreaCloseToTheTrueArea)
{
    for (double w : {0.5, 8.0, 200.0}) {
        SCOPED_TRACE(w);
        const double truth = 3 * std::sqrt(kPi * w);
        // The sum over both halves counts the centre twice (a step's share
        // above the truth); the tails beyond twice the half width are left out.
        const double step = 0.0025 * 2 * std::sqrt(w * std::log(2.0));
        // For w = 8 the full width at half height is 4.71 and the step 0.0118, so the centre
        // counted twice adds 3 * 0.0118 = 0.035 to a true area of 15.04.
        EXPECT_NEAR(GaussianArea(w, 3), truth + 3 * step, 1e-5 * truth);
        EXPECT_LT(GaussianArea(w, 3), truth + 3 * step);
    }
}

TEST(SpectrumPeakMeasures, LevelRegionsFlagABroadHumpAsBackground)
{
    // A narrow tall peak on a broad low hump.
    std::vector<double> x, y;
    for (int i = 0; i < 400; ++i) {
        x.push_back(i);
        y.push_back(1 + 0.2 * std::exp(-(i - 100.0) * (i - 100.0) / 4000) + 50 * std::exp(-(i - 300.0) * (i - 300.0) / 20));
    }
    SpectrumAnalysis s = Points(x, y, 0.1, 10);
    const std::vector<LevelRegion> regions = FindLevelRegions(s);
    ASSERT_FALSE(regions.empty());
    bool peakAt300 = false;
    // The index equals x here, so the peak is looked for within five points of 300. Its hump mark
    // must be 0, since a region marked as a hump counts as background.
    for (const LevelRegion& r : regions)
        if (r.peak >= 295 && r.peak <= 305) {
            peakAt300 = true;
            EXPECT_EQ(r.hump, 0);
            EXPECT_LT(r.start, 300);
            EXPECT_GT(r.end, 300);
        }
    EXPECT_TRUE(peakAt300);
    EXPECT_GT(s.spectrumMax, 40);
}

TEST(SpectrumPeakMeasures, LevelRegionsOfAnExactlySmoothSpectrum)
{
    std::vector<double> x, y;
    for (int i = 0; i < 100; ++i) {
        x.push_back(i);
        y.push_back(10 * std::exp(-(i - 50.0) * (i - 50.0) / 30));
    }
    // Many levels cut through the same bell, yet they must come out as one region with its peak at
    // the top point.
    SpectrumAnalysis s = Points(x, y, 0.0, 10);
    const std::vector<LevelRegion> regions = FindLevelRegions(s); // a noise of 0: the most levels
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].peak, 50);
}

TEST(SpectrumBackground, WidePeaksAreEstimatedOnACompressedCopy)
{
    // A peak of about 90 points on a noisy line, 1003 points: the estimate
    // works on blocks of points, and the last points lie beyond the last block.
    std::vector<double> x, y;
    for (int i = 0; i < 1003; ++i) {
        x.push_back(i);
        y.push_back(10 + 100 * std::exp(-(i - 500.0) * (i - 500.0) / 3000) + (i % 2 ? 0.5 : -0.5));
    }
    SpectrumAnalysis s = Points(x, y, 1.0);
    // The peak width is worked out by this call; above 24 shows that the wide peak was recognised.
    // Mask, background and n must afterwards be in terms of the 1003 original points again, not of
    // the blocks.
    EstimateBackground(s);
    ASSERT_TRUE(s.backgroundFound);
    EXPECT_GT(s.peakWidth, 24);
    ASSERT_EQ(s.mask.size(), 1003u);
    EXPECT_EQ(s.mask[500], 0);
    EXPECT_EQ(s.mask[100], 1);
    EXPECT_EQ(s.mask[1000], s.mask[1002]); // the tail takes one class
    for (int i = 0; i < 1003; ++i)
        ASSERT_TRUE(std::isfinite(s.background[i])) << i;
    EXPECT_NEAR(s.background[1002], 10, 1.5);
    EXPECT_LT(s.background[500], 20);
    EXPECT_EQ(s.n, 1003);
}

// ---- overlap separation ---------------------------------------------------

TEST(SpectrumSeparation, OneCleanGaussianIsStoredAtOnce)
{
    // The peak is found at 20.4 while the shape was estimated at 20, so the stored width is 8 *
    // 20.4 / 20 = 8.16. A shape position of 0 cannot be divided by, so the width of 8 is kept.
    struct Case {
        const char* name;
        double x0;       // position of the run's shape estimate
        double expectedW;
    } cases[] = {{"width scaled by the position", 20, 8 * 20.4 / 20}, {"a shape position of 0 keeps the width", 0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> x, d;
        for (int i = 0; i < 101; ++i) {
            x.push_back(10 + 0.2 * i);
            d.push_back(50 * std::exp(-(x.back() - 20.4) * (x.back() - 20.4) / 8));
        }
        SpectrumAnalysis s = Points(x, d, 0.01, 24);
        PeakList peaks;
        // The capacity limits how many peaks the list accepts and has to be set before the first
        // fit; a capacity of 0 takes none.
        peaks.capacity = 50;
        std::vector<double> residual;
        bool done = false;
        EXPECT_EQ(FitNextPeak(s, 0, 101, done, peaks, residual, 1.0, c.x0, 8, d.data()), 1);
        EXPECT_TRUE(done);
        ASSERT_EQ(peaks.position.size(), 1u);
        EXPECT_NEAR(peaks.position[0], 20.4, 1e-6);
        // The centre 20.4 is itself a sample, 10 + 0.2 * 52, so the height can be compared with
        // exactly 50.
        EXPECT_DOUBLE_EQ(peaks.height[0], 50);
        EXPECT_NEAR(peaks.width[0], c.expectedW, 1e-6);
        EXPECT_LT(*std::max_element(residual.begin(), residual.end()), 1e-4);
    }
}

TEST(SpectrumSeparation, TwoPeaksWithADeepValleyComeOneByOne)
{
    std::vector<double> x, d;
    for (int i = 0; i < 151; ++i) {
        x.push_back(0.2 * i);
        d.push_back(40 * std::exp(-(x.back() - 10) * (x.back() - 10) / 2) + 30 * std::exp(-(x.back() - 18) * (x.back() - 18) / 2));
    }
    SpectrumAnalysis s = Points(x, d, 0.01, 12);
    PeakList peaks;
    peaks.capacity = 10;
    // Each call takes one peak out and leaves the rest in residual, which becomes the input of the
    // next. The copy keeps input and output apart and leaves d unchanged for the check with the
    // full list.
    std::vector<double> residual, data = d;
    bool done = false;
    // The limit of five calls ends the loop even if done is not set; the check for exactly two
    // peaks then shows the failure.
    for (int call = 0; call < 5 && !done; ++call) {
        FitNextPeak(s, 0, 151, done, peaks, residual, 1.0, 10, 2, data.data());
        data = residual;
    }
    ASSERT_EQ(peaks.position.size(), 2u);
    EXPECT_NEAR(peaks.position[0], 10, 0.01);
    EXPECT_NEAR(peaks.position[1], 18, 0.01);
    EXPECT_NEAR(peaks.height[1], 30, 0.5);
    // A full peak list takes no more.
    PeakList full;
    full.capacity = 0;
    EXPECT_EQ(FitNextPeak(s, 0, 151, done, full, residual, 1.0, 10, 2, d.data()), 0);
    // done is set although a peak remains in the data, so a loop that waits for done also ends
    // when the list is full.
    EXPECT_TRUE(done);
}

// The position of the main peak moves only by a fit of the points around it
// whose parabola has a top: a notched top, whose fits open upwards, keeps
// the highest point, and the coefficients an earlier fit left play no part.
TEST(SpectrumSeparation, APositionFitWithoutATopKeepsTheHighestPoint)
{
    const double spacing = 0.2, w = 50 * spacing * spacing; // a FWHM of about 12 points
    const std::vector<double> top{49.9, 30, 50, 45, 49};     // the points p - 2 .. p + 2
    std::vector<double> x, d;
    for (int i = 0; i < 41; ++i) {
        x.push_back(spacing * i);
        const double t = x.back() - 20 * spacing;
        d.push_back(i >= 18 && i <= 22 ? top[static_cast<std::size_t>(i - 18)] : 50 * std::exp(-t * t / w));
    }
    SpectrumAnalysis s = Points(x, d, 0.01, 24);
    // Neither the first four points of the top nor all five give a parabola
    // with a top.
    for (int count : {4, 5}) {
        // Confirms what the test rests on: both fits succeed, so -1 is not what rejects them, but
        // c2 is not negative and the parabola has no top.
        SCOPED_TRACE(count);
        s.fitPairs.clear();
        for (int j = 18; j < 18 + count; ++j) {
            s.fitPairs.push_back(x[j] - x[20]);
            s.fitPairs.push_back(d[j]);
        }
        s.fitPairCount = count;
        ASSERT_NE(FitLogParabola(s), -1);
        ASSERT_GE(s.fitCoefficients[2], 0);
    }
    // These coefficients have their top at 200 / 50 = 4, which is 20 spacings of 0.2. Using them
    // by mistake would move the position from point 20 to point 40, the last one.
    s.fitCoefficients = {0, 40 / spacing, -1 / (spacing * spacing)}; // an earlier fit's top, 20 points on
    PeakList peaks;
    peaks.capacity = 10;
    std::vector<double> residual;
    bool done = false;
    ASSERT_EQ(FitNextPeak(s, 0, 41, done, peaks, residual, 1.0, x[20], w, d.data()), 1);
    ASSERT_GE(peaks.position.size(), 1u);
    EXPECT_EQ(peaks.position[0], x[20]);
    EXPECT_EQ(peaks.height[0], 50);
}

// The bump is 0.5 high, so a threshold of 0.6 hides it and one of 0.1 lets it through; the other
// arguments stay the same.
TEST(SpectrumSeparation, ResidualBelowTheThresholdHasNoPeaks)
{
    std::vector<double> x, d;
    for (int i = 0; i < 50; ++i) {
        x.push_back(i);
        d.push_back(0.5 * std::exp(-(i - 25.0) * (i - 25.0) / 20));
    }
    SpectrumAnalysis s = Points(x, d, 0.01, 10);
    EXPECT_EQ(FindResidualPeaks(s, 0, 50, 10, 3, 10, 0.6, d.data()).size(), 0);
    EXPECT_EQ(FindResidualPeaks(s, 0, 50, 10, 3, 10, 0.1, d.data()).size(), 1);
}

TEST(SpectrumPeakMeasures, EachPeakPositionLabelsItsNearestPoint)
{
    // The gap between 12 and 14 is uneven on purpose: 13 is halfway and goes left, 13.1 goes
    // right. Positions outside the points take the nearest end, and they are not in ascending
    // order, so each one is looked up on its own.
    SpectrumAnalysis s = Points({10, 11, 12, 14, 15}, {1, 1, 1, 1, 1});
    struct Case {
        const char* name;
        double position;
        int index;
    } cases[] = {
        {"on a point", 12, 2},           {"nearer the left point", 12.9, 2},  {"halfway: the left point", 13, 2},
        {"nearer the right point", 13.1, 3}, {"the first point", 10, 0},     {"the last point", 15, 4},
        {"before the first point", 9.2, 0},  {"beyond the last point", 15.7, 4},
    };
    std::vector<double> positions;
    for (const Case& c : cases)
        positions.push_back(c.position);
    // One index per peak, in the order of the table.
    const std::vector<int> indices = PeakIndicesOf(s, positions);
    ASSERT_EQ(indices.size(), std::size(cases));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].name);
        EXPECT_EQ(indices[k], cases[k].index);
    }
}

// ---- the whole analysis ---------------------------------------------------

struct OutsideSpectrum {
    std::vector<std::string> xText, yText;
    std::vector<double> x, y;
};

OutsideSpectrum TwoGaussiansOnALine()
{
    OutsideSpectrum o;
    for (int i = 0; i < 501; ++i) {
        const double x = 0.2 * i;
        // The noise comes from a formula and not from the random generator, so the spectrum is the
        // same in every run. The remainder less 5 runs from -5 to 5, which gives -0.1 to 0.1 in a
        // pattern that repeats after 11 points.
        const double noise = 0.1 * (((37 * i) % 11) - 5) / 5.0;
        const double y = 10 + 0.1 * x + 100 * std::exp(-(x - 30) * (x - 30) / 8) + 50 * std::exp(-(x - 70) * (x - 70) / 8) + noise;
        o.xText.push_back(FormatFixed(x, 1));
        o.yText.push_back(FormatFixed(y, 3));
    }
    return o;
}

TEST(SpectrumOutsideCheck, TwoGaussiansOnARisingLine)
{
    const OutsideSpectrum o = TwoGaussiansOnALine();
    GridModel grid(8000);
    for (std::size_t i = 0; i < o.xText.size(); ++i) {
        grid.setCell(1, static_cast<int>(i) + 2, o.xText[i]);
        grid.setCell(2, static_cast<int>(i) + 2, o.yText[i]);
    }
    const SpectrumPoints p = ReadSpectrumPoints(grid, 8000);
    ASSERT_TRUE(p.complete);
    // The points are already sorted and distinct, without gaps or dropped rows, so the table needs
    // no rewriting.
    EXPECT_FALSE(p.rewrite);
    SpectrumAnalysis s;
    s.setPoints(p.x, p.y);
    s.noise = FirstNoiseEstimate(p.x, p.y);
    EstimateBackground(s);
    ASSERT_TRUE(s.backgroundFound);
    const PeakSearch search = FindSpectrumPeaks(s);
    ASSERT_EQ(search.peaks.size(), 2u);
    // For w = 8 the full width at half height is 4.71. The measured width may be 8 percent below
    // it but only 2 percent above.
    const double trueHalfWidth = 2 * std::sqrt(8 * std::log(2.0));
    const struct {
        double x0, h;
    } truth[] = {{30, 100}, {70, 50}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const FoundPeak& f = search.peaks[static_cast<std::size_t>(k)];
        EXPECT_NEAR(f.position, truth[k].x0, 0.2);
        const double halfWidth = 2 * std::sqrt(f.w * std::log(2.0));
        EXPECT_GE(halfWidth, 0.92 * trueHalfWidth);
        EXPECT_LE(halfWidth, 1.02 * trueHalfWidth);
        // The true area is h * sqrt(pi * w), which is 501.3 for the first peak and 250.7 for the
        // second. The bounds leave more room below than above.
        const double area = truth[k].h * std::sqrt(kPi * 8);
        EXPECT_GE(f.area, 0.85 * area);
        EXPECT_LE(f.area, 1.01 * area);
    }
    double total = 0;
    for (int i = 0; i < s.n; ++i) {
        // Each inner point stands for half the distance between its two neighbours, an end point
        // for the whole gap beside it. With a spacing of 0.2 the ends therefore weigh 0.2 and not
        // 0.1, and totalArea has to use the same weights to match this closely.
        const double w = i == 0 ? s.x[1] - s.x[0] : i == s.n - 1 ? s.x[i] - s.x[i - 1] : (s.x[i + 1] - s.x[i - 1]) / 2;
        total += s.y[i] * w;
    }
    EXPECT_DOUBLE_EQ(search.totalArea, total);
    // Net and background areas are compared with a tolerance of 1.5 percent, since they need not
    // add up exactly to the total.
    EXPECT_NEAR(search.netArea + search.backgroundArea, search.totalArea, 0.015 * search.totalArea);
    EXPECT_EQ(s.n, 501); // the densified copy is put back
}

TEST(SpectrumOutsideCheck, TestSpectrumFindsItsPeaks)
{
    RestartRandomBelow();
    const TestSpectrum t = MakeTestSpectrum(512, false);
    std::vector<double> x, y;
    for (std::size_t i = 0; i < t.x.size(); ++i) {
        x.push_back(TextToNumber(t.x[i]));
        y.push_back(TextToNumber(t.y[i]));
    }
    SpectrumAnalysis s;
    s.setPoints(x, y);
    s.noise = FirstNoiseEstimate(x, y);
    EstimateBackground(s);
    ASSERT_TRUE(s.backgroundFound);
    const PeakSearch search = FindSpectrumPeaks(s);
    // The tall separate peaks are found near their centres.
    for (double centre : {30.0, 86.0}) {
        // Other peaks may lie anywhere in the list, so the search takes any one within 0.5 of the
        // centre.
        bool found = false;
        for (const FoundPeak& f : search.peaks)
            found = found || std::fabs(f.position - centre) < 0.5;
        EXPECT_TRUE(found) << centre;
    }
    EXPECT_GE(search.peaks.size(), 6u);
}

} // namespace
} // namespace numexa
