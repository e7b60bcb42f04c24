// The peaks the whole analysis finds on the module's test spectrum and on two
// synthetic spectra, against a recorded run: the same peaks in the same
// order, with their positions, heights, half widths and areas, so that a
// change to the search that finds other peaks, or measures them otherwise,
// shows here. The recorded figures carry every digit of that run; they are
// compared to 1e-9 relative (the fits round differently from one solver to
// the next, never more than that).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "formula/NumberText.h"
#include "modules/SpectrumAnalysis.h"
#include "modules/SpectrumInput.h"
#include "support/SyntheticSpectra.h"

namespace numexa {
namespace {

// One row of a recorded table. The widths are full widths at half height, not the w that the
// search reports, so the test converts w before comparing.
struct RecordedPeak {
    double position, height, halfWidth, area;
};

struct RecordedRun {
    const char* name;
    std::vector<double> x, y;
    std::vector<RecordedPeak> peaks;
    // The sum of the areas listed in peaks: the ten Gaussians add up to 4769.48. A changed area
    // therefore shows twice, at its peak and here.
    double netArea;
};

// The module's test spectrum comes as texts, so the analysis gets the numbers those texts spell,
// with the digits they were written with.
std::vector<double> Numbers(const std::vector<std::string>& texts)
{
    std::vector<double> out;
    for (const std::string& t : texts)
        out.push_back(TextToNumber(t));
    return out;
}

// The tolerance scales with the size of the recorded figure: 713.57 may differ by about 7E-7. The
// floor of 1E-300 only keeps it above zero for a recorded 0, which still demands practically an
// exact 0.
void ExpectClose(double value, double recorded, const char* what)
{
    EXPECT_NEAR(value, recorded, 1e-9 * std::max(std::fabs(recorded), 1e-300)) << what;
}

TEST(SpectrumRecordedPeaks, TheAnalysisFindsTheRecordedPeaks)
{
    // Must come before MakeTestSpectrum: the figures below hold for one fixed spectrum, whatever
    // random numbers were drawn earlier in the same process.
    RestartRandomBelow();
    const TestSpectrum module = MakeTestSpectrum(512, false);
    const test::SyntheticSpectrum ten = test::TenGaussians8000();
    const test::SyntheticSpectrum overlapping = test::OverlappingPeaks2000();
    const RecordedRun runs[] = {
        {"the module's test spectrum of 512 points",
         Numbers(module.x),
         Numbers(module.y),
         {
             {17.542999999999999, 34.973925163924875, 1.1677452881054073, 43.575502555867715},
             {19.018827118365245, 49.630253968369168, 1.2177985149899881, 64.486950800158326},
             {30.0167774501951, 35.412500000000009, 1.6282989564463701, 61.523443704652053},
             {37.094000000000001, 5.8286648199445796, 1.386402031956196, 8.622003056927058},
             {46.503999999999998, 49.493647286404965, 1.7238037001137212, 91.030551138609979},
             {50.005698238059118, 89.175358317853238, 1.6699873486701877, 158.89416484712862},
             {52.476500000000001, 59.975189624703496, 1.8309936748172138, 117.16782774987425},
             {56, 39.779281209121905, 1.8907581206405257, 80.249587784183888},
             {86.078000000000003, 30.391427670922869, 2.3393642424250158, 75.857557318956893},
             {91.061999999999998, 4.1360500717631918, 0.83938887379659621, 3.7042381530815138},
             {91.921021699909645, 5.4782889757918731, 0.67467456158412054, 3.9435665781269678},
             {92.660842531586198, 4.9989214743392854, 0.84672569345625603, 4.5161562333838186},
         },
         713.57154992095491},
        {"ten separate Gaussians on 8000 points",
         ten.x,
         ten.y,
         {
             {20, 35.864246839447794, 1.610835424009476, 61.640022862991614},
             {57.985816115721086, 320.04634650552219, 2.0041381651294374, 684.36916998349261},
             {95.998663001748511, 199.98192457787437, 2.1810839015047185, 465.38568489413979},
             {133.92426654592083, 79.523116991096558, 2.362104255451519, 200.42060136585292},
             {171.99734922457182, 359.67707868366278, 1.8325035040528077, 703.24633986616061},
             {210.00060718820777, 238.68063391816835, 2.0081269492597307, 511.39708905090095},
             {247.9607779638286, 119.45912535757869, 2.1242671982440449, 270.75618003266152},
             {285.99146010563021, 399.38108786987306, 2.3186386564307244, 988.03077545062581},
             {324.00237808372441, 280.52025711234847, 1.822302418392433, 545.4244273753153},
             {362.02018363790825, 159.08195770752576, 1.9961109335928924, 338.80944207506093},
         },
         4769.479732957202},
        {"pairs, a shoulder and a triplet of overlapping peaks",
         overlapping.x,
         overlapping.y,
         {
             {19.97797342027992, 119.9265499757983, 2.8871826121464808, 369.43624234945094},
             {50.221862771248702, 204.1348062894327, 2.7392004291901388, 596.61034088626627},
             {52.600000000000001, 109.50135771348677, 2.8093943905572702, 328.23290732372391},
             {91.779516093480012, 178.96878218396407, 3.2478367883780228, 620.18518017333713},
             {130.01106497329303, 260.03703266595124, 2.7689992269640458, 768.2595023677178},
             {133.40000000000001, 63.772238929808026, 2.8058431347219415, 190.91715611286924},
             {164.90000000000001, 98.309705983766221, 2.6548786677949217, 278.47805673675288},
             {167.91196973764315, 140.34574171244756, 2.8601511122700289, 428.29018677312558},
             {171.10000000000002, 87.438029008419491, 2.705384110640634, 252.39410019166763},
         },
         3832.8036729149117},
    };
    for (const RecordedRun& run : runs) {
        SCOPED_TRACE(run.name);
        // A new analysis for each run, so nothing carries over. The order matters: the points
        // first, then the noise estimated from them, then the background, and the peak search
        // last, on top of all three.
        SpectrumAnalysis s;
        s.setPoints(run.x, run.y);
        s.noise = FirstNoiseEstimate(run.x, run.y);
        EstimateBackground(s);
        ASSERT_TRUE(s.backgroundFound);
        const PeakSearch search = FindSpectrumPeaks(s);
        // Fatal, because the loop below indexes the found peaks by the recorded count. A differing
        // count ends the whole test, and the later spectra are not tried.
        ASSERT_EQ(search.peaks.size(), run.peaks.size());
        for (std::size_t k = 0; k < run.peaks.size(); ++k) {
            SCOPED_TRACE(k + 1);
            const FoundPeak& f = search.peaks[k];
            const RecordedPeak& r = run.peaks[k];
            ExpectClose(f.position, r.position, "position");
            ExpectClose(f.height, r.height, "height");
            // A Gaussian exp(-d*d/w) falls to one half at d = sqrt(w ln 2), and the full width is
            // twice that: w = 0.936 gives about 1.611, as for the first of the ten Gaussians.
            ExpectClose(2 * std::sqrt(f.w * std::log(2.0)), r.halfWidth, "half width");
            ExpectClose(f.area, r.area, "area");
        }
        ExpectClose(search.netArea, run.netArea, "net area");
    }
}


// The run slicing as first written: every level scanned pair by pair for its
// crossing intervals (an upward crossing v[m] <= K <= v[m+1] opens one, the
// next downward crossing closes it), the peak of each its first highest
// point, tracked peaks appended after their level's scan.
RunPeaks ScannedRunPeaks(const std::vector<double>& v, double noise, int minWidth)
{
    RunPeaks out;
    const int count = static_cast<int>(v.size());
    // Needs at least one value, since the result of max_element is dereferenced.
    const double dmax = *std::max_element(v.begin(), v.end());
    // Levels stay above zero even where the curve dips below it. A flat curve has dmax equal to
    // dmin, so the level loop never starts and its step of 0 does no harm.
    const double dmin = std::max(*std::min_element(v.begin(), v.end()), 0.0);
    const double step = (dmax - dmin) / 300;
    // For each point, its peak's place in out, or -1 while the point is no tracked peak.
    std::vector<int> owner(v.size(), -1);
    for (double K = dmax; K > dmin; K -= step) {
        std::vector<std::array<int, 3>> fresh;
        bool open = false;
        int start = 0;
        for (int m = 0; m <= count - 2; ++m) {
            if (!open) {
                // Both comparisons include equality, so a plateau at the level splits: in 8, 16,
                // 16, 16, 12 at K = 16 one interval ends on the second 16 and the next starts
                // there. A curve that begins above the level opens nothing until it has come down
                // and risen again.
                if (v[m] <= K && K <= v[m + 1]) {
                    open = true;
                    start = m;
                }
                continue;
            }
            if (!(v[m] >= K && K >= v[m + 1]))
                continue;
            open = false;
            int peak = start;
            for (int i = start + 1; i <= m + 1; ++i)
                if (v[i] > v[peak])
                    peak = i;
            // The width limit is in whole numbers: minWidth 4 gives 8 / 3 = 2. The height must
            // exceed twice the noise, so at noise 0.25 a peak exactly 0.5 above the level is still
            // passed over.
            if (m + 1 - start < minWidth * 2 / 3 || !(v[peak] - K > 2 * noise))
                continue;
            if (owner[peak] < 0) {
                fresh.push_back({peak, start, m + 1});
            } else {
                // Each lower level overwrites the last, until a higger neighbour takes over the
                // interval. In the plateaus below, point 3 (16) ends with height 8 from point 1 to
                // 7, taken at K = 8; at 7.75 its interval joins that of the 32.
                out.height[owner[peak]] = v[peak] - K;
                out.left[owner[peak]] = start;
                out.right[owner[peak]] = m + 1;
            }
        }
        // At most half as many peaks as points are kept. A peak turned away here keeps owner -1
        // and is tried again at the next level.
        for (const auto& f : fresh)
            if (owner[f[0]] < 0 && out.index.size() < v.size() / 2) {
                // Taken before the pushes, while the size is still the new entry's place.
                owner[f[0]] = out.size();
                out.index.push_back(f[0]);
                out.left.push_back(f[1]);
                out.right.push_back(f[2]);
                out.height.push_back(v[f[0]] - K);
            }
    }
    return out;
}

TEST(SpectrumRecordedPeaks, RunSlicingFindsTheIntervalsOfThePairScan)
{
    // Whole values up to 75, so that the levels (75 / 300 apart) fall on the
    // values themselves, with plateaus and equal neighbours: the cases where
    // a point at the level opens or closes an interval.
    std::vector<double> plateaus{0, 4, 8, 16, 16, 16, 12, 8, 20, 32, 32, 24, 12, 4, 0,
                                 0, 8, 20, 36, 75, 36, 20, 8, 0, 4, 4, 12, 12, 4, 0};
    // The leading 75 sets the same level spacing as in the other curves but forms no peak, having
    // no rise before it.
    std::vector<double> steps{75}, comb;
    for (int i = 0; i < 200; ++i)
        steps.push_back((i * 37 % 17) * 3 + ((i / 20) % 3) * 9);
    // Gives a run still open at the end its downward crossing; without one it would be dropped.
    steps.push_back(0);
    // Teeth of a single point span two steps from foot to foot, exactly the least width accepted.
    for (int i = 0; i < 160; ++i)
        comb.push_back(i % 16 == 0 ? 75 : i % 8 == 0 ? 40 : i % 4 == 0 ? 20 : 0);
    for (const std::vector<double>* v : {&plateaus, &steps, &comb}) {
        SCOPED_TRACE(v->size());
        std::vector<double> x;
        for (std::size_t i = 0; i < v->size(); ++i)
            x.push_back(0.5 * static_cast<double>(i));
        SpectrumAnalysis s;
        s.setPoints(x, *v);
        // With 0.25, twice the noise is two level steps, so some heights fall exactly on the
        // limit.
        for (double noise : {0.0, 0.25}) {
            s.noise = noise;
            RunPeaks expected = ScannedRunPeaks(*v, noise, 4);
            const RunPeaks found = FindRunPeaks(s, 0, static_cast<int>(v->size()), 4, v->data());
            ASSERT_EQ(found.size(), expected.size());
            std::vector<int> order(expected.index.size());
            for (std::size_t k = 0; k < order.size(); ++k)
                order[k] = static_cast<int>(k);
            // The scan lists peaks by the level where they first appear, the search by point. For
            // the plateaus the scan gives points 19, 9, 3, 26, and order becomes 2, 1, 0, 3.
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return expected.index[a] < expected.index[b]; });
            for (int k = 0; k < found.size(); ++k) {
                const int e = order[static_cast<std::size_t>(k)];
                EXPECT_EQ(found.index[k], expected.index[e]);
                EXPECT_EQ(found.left[k], expected.left[e]);
                EXPECT_EQ(found.right[k], expected.right[e]);
                // Exact equality is fair here: whole values and levels in steps of 0.25 carry no
                // rounding.
                EXPECT_EQ(found.height[k], expected.height[e]);
            }
        }
    }
}

} // namespace
} // namespace numexa
