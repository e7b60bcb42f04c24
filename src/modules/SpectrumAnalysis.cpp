/*
 * Separates a measured spectrum into a background and Gaussian peaks of the form h * exp(-(x -
 * p)^2 / w). EstimateBackground sorts the points into background and peak, draws a background line
 * and leaves the difference in net; FindSpectrumPeaks then cuts net into runs, and FitNextPeak
 * takes one peak at a time out of a run. Both stages share one SpectrumAnalysis and swap its
 * points and peak width for a working copy for a time, so the order of saving, using and restoring
 * matters. The search needs the net, background and peak width left by the background stage. Peak
 * widths, regions and candidates come from level slicing, done by CrossingSweep.
 */
#include "modules/SpectrumAnalysis.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>

#include "fitting/FitPolynomial.h"

namespace numexa {

namespace {

constexpr double kLn2 = 0.69314718055994530942;
// Limits the pairs FitNextPeak hands to one fit. The list holds two values per pair, so its size
// is tested against twice this number.
constexpr int kMaxFitPairs = 2510;
constexpr int kMaxWorkingPoints = 25000;

// The Gaussian exp(-t^2 / w) falls to one half at t = sqrt(w * ln 2), and the full width is twice
// that: w = 1 gives 1.665. A negative w counts as 0, which keeps the root from yielding a NaN.
double Fwhm(double w)
{
    return 2 * std::sqrt(std::max(w, 0.0) * kLn2);
}

// Walks the crossing intervals of the level K over the pairs (m, m + 1) for
// m = from .. to: an upward crossing (v[m] <= K <= v[m+1]) opens an interval
// at m, the next downward crossing (v[m] >= K >= v[m+1]) closes it at m + 1;
// the interval's peak is the first point of its largest value.
template <typename F>
void ForEachCrossingInterval(const double* v, int from, int to, double K, F&& use)
{
    // Reads v[to + 1], so the array must reach one point past the last pair. One pair cannot both
    // open and close an interval, and an interval still open after the last pair is dropped. With
    // v = 0, 3, 5, 1 and K = 2 the pair at 0 opens, the pair at 2 closes, and the call is use(0,
    // 3, 2).
    bool open = false;
    int start = 0;
    for (int m = from; m <= to; ++m) {
        if (!open) {
            if (v[m] <= K && K <= v[m + 1]) {
                open = true;
                start = m;
            }
        } else if (v[m] >= K && K >= v[m + 1]) {
            open = false;
            const int end = m + 1;
            int peak = start;
            for (int i = start + 1; i <= end; ++i)
                if (v[i] > v[peak])
                    peak = i;
            use(start, end, peak);
        }
    }
}

// The crossing intervals of ForEachCrossingInterval at each of a descending
// series of levels, found by adding the points in the order of their values
// instead of scanning every pair at every level. Between two crossings the
// points of an interval are those above the level, so the intervals of a
// level are the stretches of points above it that a point below it bounds
// on each side (within the pairs scanned); they are kept as the points come
// in, each with its first highest point. A level that some point equals
// exactly is scanned pair by pair as before, and so is every level when a
// value is not a number. use(start, end, peak) is called for each interval
// of a level in the order of the scan, then levelDone().
class CrossingSweep {
public:
    // atOrAbove: a point at the level counts as above it (for the stretches of
    // runStretches); otherwise only points over it do.
    CrossingSweep(const double* v, int from, int to, const std::vector<double>& levels, bool atOrAbove = false)
        : v_(v), from_(from), to_(to), levels_(levels)
    {
        const int count = to - from + 2;
        // No pair to scan: swept_ stays false and run() falls back to the pair scan, which then
        // makes no pass at all.
        if (count < 2)
            return;
        // A NaN makes both comparisons of a pair false, so the scan finds no crossing there, while
        // the sweep would treat the point as one below the level. The two would disagree, hence
        // the fallback.
        bool finite = true;
        for (int i = from; i <= to + 1 && finite; ++i)
            finite = !std::isnan(v[i]);
        if (!finite)
            return;
        swept_ = true;
        const int levelCount = static_cast<int>(levels.size());
        tie_.assign(static_cast<std::size_t>(levelCount), 0);
        // The first level each point stands above, levels descending.
        std::vector<int>& entry = b_.entry;
        std::vector<int>& bucketSize = b_.fill;
        entry.resize(static_cast<std::size_t>(count));
        bucketSize.assign(static_cast<std::size_t>(levelCount + 1), 0);
        // The levels are close to evenly spaced: a guess from the spacing,
        // then moved by the levels themselves to the first one below value.
        const double spacing = levelCount > 1 ? (levels.front() - levels.back()) / (levelCount - 1) : 0;
        // entry[k] becomes the index of the first level below the point, or levelCount when none
        // is. With levels 10, 8, 6 and value 7 the spacing is 2 and the guess 1.5, cut to 1; level
        // 8 is not below 7, so lo moves on to 2. The two loops correct the guess in either
        // direction, so rounding in the levels cannot spoil the result.
        for (int k = 0; k < count; ++k) {
            const double value = v[from + k];
            auto below = [&](int level) { return levels[level] < value || (atOrAbove && levels[level] == value); };
            int lo = 0;
            if (spacing > 0) {
                const double guess = (levels.front() - value) / spacing;
                lo = guess <= 0 ? 0 : guess >= levelCount ? levelCount : static_cast<int>(guess);
            }
            while (lo > 0 && below(lo - 1))
                --lo;
            while (lo < levelCount && !below(lo))
                ++lo;
            entry[k] = lo;
            // The level just above the entry level is the one the value can equal. It is flagged
            // because the pair scan counts a point on the level as a crossing from both sides,
            // which stretches of points strictly above cannot reproduce.
            if (!atOrAbove && lo > 0 && levels[lo - 1] == value)
                tie_[lo - 1] = 1;
            ++bucketSize[lo];
        }
        // A counting sort by entry level: order_ from bucketStart_[k] up to bucketStart_[k + 1]
        // holds the points that first stand above level k. The last bucket holds the points above
        // no level, which are not added by either run.
        bucketStart_.assign(static_cast<std::size_t>(levelCount + 2), 0);
        for (int k = 0; k <= levelCount; ++k)
            bucketStart_[k + 1] = bucketStart_[k] + bucketSize[k];
        order_.resize(static_cast<std::size_t>(count));
        // This is the array that held the bucket sizes; they are used up once bucketStart_ is
        // complete, so it can now serve as the write position of each bucket.
        std::vector<int>& fill = b_.fill;
        fill.assign(bucketStart_.begin(), bucketStart_.end() - 1);
        for (int k = 0; k < count; ++k)
            order_[fill[entry[k]]++] = k;
        // The arrays may come from an earlier sweep of this thread, so they are reset here and not
        // merely resized.
        added_.assign(static_cast<std::size_t>(count), 0);
        otherEnd_.assign(static_cast<std::size_t>(count), 0);
        peak_.assign(static_cast<std::size_t>(count), 0);
        starts_.assign(static_cast<std::size_t>((count + 63) / 64), 0);
    }

    template <typename Use, typename Done>
    void run(Use&& use, Done&& levelDone)
    {
        // A sweep is good for one run: points once added stay added, and each level builds on the
        // stretches left by the level before it.
        const int levelCount = static_cast<int>(levels_.size());
        for (int k = 0; k < levelCount; ++k) {
            if (!swept_) {
                ForEachCrossingInterval(v_, from_, to_, levels_[k], use);
                levelDone();
                continue;
            }
            // The points join before the tie test, because a tied level reports through the scan
            // but the levels after it still need these points in their stretches.
            for (int b = bucketStart_[k]; b < bucketStart_[k + 1]; ++b)
                add(order_[b]);
            if (tie_[k]) {
                ForEachCrossingInterval(v_, from_, to_, levels_[k], use);
            } else {
                // The scan opens an interval at the last point below the level and closes it at
                // the next point below, one step outside the stretch on either side. A stretch 4
                // .. 6 is therefore reported as 3 .. 7.
                forEachStretch([&](int first, int last, int peak) { use(first - 1, last + 1, peak); });
            }
            levelDone();
        }
    }

    // Whether the levels can be swept (no value is not a number).
    bool swept() const { return swept_; }

    // For each level while more() holds: use(first, last, peak) for each
    // stretch of points above the level that a point below it bounds on each
    // side within the points scanned, in the order of the points, then
    // levelDone(). Only for a sweep that can be swept.
    template <typename Use, typename Done, typename More>
    void runStretches(Use&& use, Done&& levelDone, More&& more)
    {
        const int levelCount = static_cast<int>(levels_.size());
        // more() is asked between levels, so a level once begun is reported to its end. Ties get
        // no special treatment here; a sweep made with atOrAbove already has the points on the
        // level inside its stretches.
        for (int k = 0; k < levelCount && more(); ++k) {
            for (int b = bucketStart_[k]; b < bucketStart_[k + 1]; ++b)
                add(order_[b]);
            forEachStretch(use);
            levelDone();
        }
    }

private:
    // use(first, last, peak) for each stretch of points above the level with a
    // point below it on each side within the points scanned (so that the scan
    // closes it by the last pair), in the order of the points.
    template <typename Use>
    void forEachStretch(Use&& use) const
    {
        // The last point scanned has the index last + 1. A stretch that starts at 0 or ends at
        // last + 1 has no lower point on that side and is skipped, just as the scan would leave it
        // unopened or unclosed.
        const int last = to_ - from_;
        for (std::size_t w = 0; w < starts_.size(); ++w) {
            std::uint64_t bits = starts_[w];
            while (bits) {
                // Taking the lowest set bit and then clearing it walks the stretches by rising
                // first point, which gives callers the same order as the scan.
                const int l = static_cast<int>(w * 64) + std::countr_zero(bits);
                bits &= bits - 1;
                const int r = otherEnd_[l];
                if (l >= 1 && r <= last)
                    use(from_ + l, from_ + r, from_ + peak_[l]);
            }
        }
    }

    // Point k (from the first point scanned) joins the stretches above.
    void add(int k)
    {
        // otherEnd_ is kept right at the two ends of a stretch and peak_ at its first point; the
        // entries inside go stale and are not read. Adding point 5 between the stretches 3 .. 4
        // and 6 .. 7 reads otherEnd_[4] = 3 and otherEnd_[6] = 7, drops the start bits of 3 and 6,
        // and leaves one stretch 3 .. 7 with the bit of 3 set again.
        const int count = static_cast<int>(added_.size());
        added_[k] = 1;
        int l = k, r = k, peak = k;
        if (k > 0 && added_[k - 1]) {
            l = otherEnd_[k - 1];
            peak = better(peak_[l], peak);
            clearStart(l);
        }
        if (k + 1 < count && added_[k + 1]) {
            r = otherEnd_[k + 1];
            // better() must get the left point first, since it keeps its first argument on equal
            // values. That makes the peak the first highest point, as in the scan.
            peak = better(peak, peak_[k + 1]);
            clearStart(k + 1);
        }
        otherEnd_[l] = r;
        otherEnd_[r] = l;
        peak_[l] = peak;
        starts_[static_cast<std::size_t>(l / 64)] |= std::uint64_t(1) << (l % 64);
    }
    void clearStart(int l) { starts_[static_cast<std::size_t>(l / 64)] &= ~(std::uint64_t(1) << (l % 64)); }
    // The higher of two points, the first (a < b) on equal values.
    int better(int a, int b) const { return v_[from_ + b] > v_[from_ + a] ? b : a; }

    // The working arrays, kept by the thread from one sweep to the next (a
    // sweep made while another is alive has arrays of its own).
    struct Buffers {
        std::vector<std::uint8_t> tie, added;
        std::vector<int> bucketStart, order, otherEnd, peak, entry, fill;
        std::vector<std::uint64_t> starts;
        bool inUse = false;
    };
    static Buffers& Pool()
    {
        thread_local Buffers pool;
        return pool;
    }
    // Takes the thread's arrays when they are free and its own otherwise, and gives them back when
    // the sweep ends. Copying is forbidden because two holders would then clear the same inUse
    // flag, and the references in the sweep would point at the wrong arrays.
    struct Lease {
        Buffers own;
        Buffers* held;
        Lease() : held(Pool().inUse ? &own : &Pool()) { held->inUse = true; }
        ~Lease() { held->inUse = false; }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
    };

    // The values and the levels are not copied. Both must outlive the sweep and stay unchanged
    // until its run is over.
    const double* v_;
    int from_, to_;
    const std::vector<double>& levels_;
    bool swept_ = false;
    // Members are set up in the order they are declared: the lease must come before b_, and b_
    // before the references into it.
    Lease lease_;
    Buffers& b_ = *lease_.held;
    std::vector<std::uint8_t>&tie_ = b_.tie, &added_ = b_.added;
    std::vector<int>&bucketStart_ = b_.bucketStart, &order_ = b_.order, &otherEnd_ = b_.otherEnd, &peak_ = b_.peak;
    std::vector<std::uint64_t>& starts_ = b_.starts; // one bit per stretch, at its first point
};

// The levels from top downward by step while above bottom (ending early
// should the step be lost in rounding).
std::vector<double> DescendingLevels(double top, double bottom, double step, long most = -1)
{
    std::vector<double> levels;
    // Written as a negation so that a NaN step is refused along with zero and negative ones. An
    // empty list makes the callers report nothing.
    if (!(step > 0))
        return levels;
    // Serves to reserve memory and does not limit the list. From 10 down to 0 by 2.5 it gives 6,
    // while the levels are 10, 7.5, 5 and 2.5; the bottom itself is left out.
    const double expected = (top - bottom) / step + 2;
    if (expected > 0 && expected < 1e6)
        levels.reserve(static_cast<std::size_t>(most >= 0 ? std::min<double>(expected, most) : expected));
    for (double K = top; K > bottom && (most < 0 || static_cast<long>(levels.size()) < most); K -= step) {
        levels.push_back(K);
        // A step too small to change K would otherwise repeat the same level without end.
        if (K - step == K)
            break;
    }
    return levels;
}

// The product is 0 or negative when the two values lie on opposite sides of K, and also when one
// of them equals K. The point a + 1 must exist.
bool CrossedBetween(const double* v, int a, double K)
{
    return (v[a] - K) * (v[a + 1] - K) <= 0;
}

// The width parameter of a peak at xPeak scaled in proportion to the position
// of the shape estimate; a position at or below 0 keeps it unscaled.
double ScaledWidth(double w0, double xPeak, double x0)
{
    // With w0 = 4 found at x0 = 100, a peak at 150 gets 6. Since w goes with the square of the
    // width, the peak itself widens by the root of 1.5.
    return x0 > 0 ? w0 * xPeak / x0 : w0;
}

double MeanSpacing(const SpectrumAnalysis& s)
{
    return s.n > 1 ? (s.x[s.n - 1] - s.x[0]) / (s.n - 1) : 0;
}

// Each interval of (x, v) replaced by inserted + 1 points at the fractions
// k / (inserted + 1), linear in both, and the last point appended.
void Densify(const std::vector<double>& x, const std::vector<double>& v, int n, int inserted,
             std::vector<double>& outX, std::vector<double>& outV)
{
    // n points, at least one, become (n - 1) * (inserted + 1) + 1, and point i lands at i *
    // (inserted + 1): three points with one inserted give five, the measured ones at 0, 2 and 4.
    // EstimateBackground relies on these places when it carries the classes back.
    outX.clear();
    outV.clear();
    for (int i = 0; i + 1 < n; ++i)
        for (int k = 0; k <= inserted; ++k) {
            const double f = static_cast<double>(k) / (inserted + 1);
            outX.push_back(x[i] + f * (x[i + 1] - x[i]));
            outV.push_back(v[i] + f * (v[i + 1] - v[i]));
        }
    outX.push_back(x[n - 1]);
    outV.push_back(v[n - 1]);
}

} // namespace

void SpectrumAnalysis::setPoints(const std::vector<double>& xs, const std::vector<double>& ys)
{
    // The shorter list sets the number of points. The arrays start as if the spectrum had no
    // peaks: mask 1 means background. The noise and the peak width are left as they were.
    n = static_cast<int>(std::min(xs.size(), ys.size()));
    x.assign(xs.begin(), xs.begin() + n);
    y.assign(ys.begin(), ys.begin() + n);
    background.assign(static_cast<std::size_t>(n), 0.0);
    net.assign(static_cast<std::size_t>(n), 0.0);
    mask.assign(static_cast<std::size_t>(n), 1);
}

void SpectrumAnalysis::reportProgress(double position)
{
    // The exact position is stored and the callback gets its whole part, so steps smaller than 1
    // still add up between calls.
    progress = position;
    if (onProgress)
        onProgress(static_cast<int>(position));
}

// ---- window statistics ----------------------------------------------------

namespace {

double SlopeScatter(const SpectrumAnalysis& s, int start, int count)
{
    double mean = 0;
    for (int j = start; j <= start + count - 2; ++j)
        mean += (s.y[j + 1] - s.y[j]) / (s.x[j + 1] - s.x[j]);
    mean /= count - 1;
    double sum = 0;
    for (int j = start; j <= start + count - 2; ++j) {
        const double d = (s.y[j + 1] - s.y[j]) / (s.x[j + 1] - s.x[j]) - mean;
        sum += d * d;
    }
    return std::sqrt(sum / (count - 1));
}

double MeanY(const SpectrumAnalysis& s, int start, int count)
{
    double mean = 0;
    for (int j = start; j < start + count; ++j)
        mean += s.y[j];
    return mean / count;
}

} // namespace

double WindowRoughness(const SpectrumAnalysis& s, int start, int count, double& yScatter)
{
    yScatter = 0;
    // A window that is too short or runs past the data gives 0 for both measures.
    if (count < 3 || start < 0 || start + count > s.n)
        return 0;
    const double mean = MeanY(s, start, count);
    double sum = 0;
    for (int j = start; j < start + count; ++j)
        sum += (s.y[j] - mean) * (s.y[j] - mean);
    yScatter = std::sqrt(sum / count);
    return SlopeScatter(s, start, count);
}

bool IsQuietWindow(const SpectrumAnalysis& s, int start, int count, bool slopeOnly, double yLimit, double slopeLimit)
{
    if (count <= 2 || start < 0 || start + count > s.n)
        return false;
    const double slope = SlopeScatter(s, start, count);
    // The comparison is strict, so with a limit of 0 not even an exactly straight window passes.
    if (slopeOnly)
        return slope < slopeLimit;
    const double mean = MeanY(s, start, count);
    double sum = 0;
    for (int j = start; j < start + count - 1; ++j)
        sum += (s.y[j] - mean) * (s.y[j] - mean);
    return slope < slopeLimit && std::sqrt(sum / count) < yLimit;
}

// ---- background -----------------------------------------------------------

void BuildBackground(SpectrumAnalysis& s, const std::vector<std::uint8_t>& mask)
{
    // r counts the peak points just behind i, so i - r - 1 is the last background point before
    // them. A gap between two background points gets the chord of their y; a gap at the start or
    // the end has an anchor on one side alone and is extended with the mean slope of the
    // background beyond that anchor.
    const int n = s.n;
    s.background.resize(static_cast<std::size_t>(n));
    auto line = [&](int a, int b, int from, int to) {
        const double g = (s.x[b] != s.x[a]) ? (s.y[b] - s.y[a]) / (s.x[b] - s.x[a]) : 0;
        for (int k = from; k <= to; ++k)
            s.background[k] = s.y[a] + g * (s.x[k] - s.x[a]);
    };
    // The noise is a stand-by value for peak points until the spans below overwrite it; the first
    // point keeps it when no background point exists at all.
    for (int i = 0; i < n; ++i)
        s.background[i] = mask[i] ? s.y[i] : s.noise;
    int r = 0;
    for (int i = 0; i < n; ++i) {
        if (mask[i]) {
            const int j = std::max(i - r - 1, 0);
            if (mask[j]) {
                if (i - j > 1)
                    line(j, i, j + 1, i - 1);
            } else {
                // Reached when the spectrum opens with peak points: j was held at 0 and is itself
                // one of them. The line runs backwards from point i with the mean slope of at most
                // peakWidth / 2 + 1 pairs that follow it.
                double sum = 0;
                int pairs = 0;
                for (int k = i; k + 1 < n && mask[k + 1] && pairs < s.peakWidth / 2 + 1; ++k, ++pairs)
                    sum += (s.y[k + 1] - s.y[k]) / (s.x[k + 1] - s.x[k]);
                if (pairs > 0) {
                    const double g = sum / pairs;
                    for (int k = j; k < i; ++k)
                        s.background[k] = s.y[i] + g * (s.x[k] - s.x[i]);
                } else if (i - j > 1) {
                    line(j, i, j + 1, i - 1);
                }
            }
            r = 0;
        } else {
            ++r;
            if (i == n - 1) {
                // The gap reaches the last point, so no later background point would close it.
                // Point a is the anchor before it, and the slope comes from at most peakWidth + 1
                // pairs leading up to a.
                const int a = std::max(i - r - 1, 0);
                double sum = 0;
                int pairs = 0;
                for (int k = a; k - 1 >= 0 && mask[k - 1] && pairs < s.peakWidth + 1; --k, ++pairs)
                    sum += (s.y[k] - s.y[k - 1]) / (s.x[k] - s.x[k - 1]);
                if (pairs > 0) {
                    const double g = sum / pairs;
                    for (int k = a + 1; k < n; ++k)
                        s.background[k] = s.y[a] + g * (s.x[k] - s.x[a]);
                } else {
                    // No background pair ends at a: the chord to the last measured point is used,
                    // even though that point belongs to a peak.
                    line(a, n - 1, a + 1, n - 1);
                }
            }
        }
    }
    // The order of the two limits matters: the floor of 0.2 * noise comes last and wins. With
    // noise 5 a point of y = 0.4 gets the background 1, above its own value, and
    // EstimateBackground then leaves a net of -0.6 there.
    for (int i = 0; i < n; ++i) {
        s.background[i] = std::min(s.background[i], s.y[i]);
        s.background[i] = std::max(s.background[i], 0.2 * s.noise);
    }
    // The classes are kept with the background so that EditBackground can change a part of them
    // later.
    s.mask.assign(mask.begin(), mask.begin() + n);
}

// Looks for broad humps that the background line still follows. From each start the chord with the
// largest mean excess of the background above it is picked, and the stretch turns into peak when
// that excess is high enough. With a peak width of 20 the chords end 12 to 30 points after their
// start. The background is not redrawn here; the caller does that from the changed mask.
void MarkBackgroundBumps(SpectrumAnalysis& s, std::vector<std::uint8_t>& mask)
{
    const int n = s.n;
    const int pw = std::max(s.peakWidth, 1);
    const int h = pw / 2 + 2;
    const int span = pw * 3 / 2 + 1;
    const double T = std::max(2 * s.noise, 0.02 * s.spectrumMax);
    const double G = s.spectrumMax / (pw * 30.0);
    // The starts share 15 units of progress between them; the end then sets 20 outright, so
    // rounding and an empty loop leave no difference.
    const double step = n - h - 1 > 0 ? 15.0 / (n - h - 1) : 0;
    const std::vector<double>& b = s.background;
    // Sums of b and x from the first point, in extended precision: they bound
    // each chord's mean excess without the sum over its points. A start whose
    // every chord stays clearly at or below T (by more than any rounding of
    // the sums below) changes no mask point and is passed over.
    std::vector<long double> sumB(static_cast<std::size_t>(n) + 1, 0), sumX(static_cast<std::size_t>(n) + 1, 0);
    double largestB = 0;
    for (int t = 0; t < n; ++t) {
        sumB[t + 1] = sumB[t] + b[t];
        sumX[t + 1] = sumX[t] + s.x[t];
        largestB = std::max(largestB, std::fabs(b[t]));
    }
    const long double margin = 64.0L * span * std::numeric_limits<double>::epsilon() * largestB;
    auto clearlyFlat = [&](int j) {
        for (int k = j + h; k < std::min(n, j + span); ++k) {
            const long double g = (static_cast<long double>(b[k]) - b[j]) / (static_cast<long double>(s.x[k]) - s.x[j]);
            const long double points = k - j;
            // The sum over the points j .. k - 1 of b minus the chord, written out so that
            // differences of the running sums give it in constant time.
            const long double excess =
                (sumB[k] - sumB[j]) - points * b[j] - g * ((sumX[k] - sumX[j]) - points * s.x[j]);
            // Negated so that a NaN counts as not flat and the start goes through the full search.
            if (!(excess / points + margin <= T))
                return false;
        }
        return true;
    };
    for (int j = 0; j <= n - h - 2; ++j) {
        if (s.onProgress)
            s.onProgress(static_cast<int>(s.progress));
        if (clearlyFlat(j)) {
            s.progress += step;
            continue;
        }
        int chosen = -1;
        double bestMean = 0, bestMax = 0;
        for (int k = j + h; k < std::min(n, j + span); ++k) {
            const double g = (b[k] - b[j]) / (s.x[k] - s.x[j]);
            double sum = 0, largest = -1e300;
            for (int t = j; t < k; ++t) {
                const double d = b[t] - (b[j] + g * (s.x[t] - s.x[j]));
                sum += d;
                largest = std::max(largest, d);
            }
            const double mean = sum / (k - j);
            // A strict comparison keeps the shortest chord among equally good ones.
            if (chosen < 0 || mean > bestMean) {
                chosen = k;
                bestMean = mean;
                bestMax = largest;
            }
        }
        // The second test divides the largest excess by the length, so a long and shallow rise
        // stays background. The marks go to the mask while b stays as it was, hence one marked
        // stretch does not influence the starts that follow.
        if (chosen >= 0 && bestMean > T && bestMax / (chosen - j + 1) > G)
            std::fill(mask.begin() + j, mask.begin() + chosen + 1, std::uint8_t(0));
        s.progress += step;
    }
    s.progress = 20;
}

// Makes two estimates in points: one from the steepest flanks, one from slicing y by levels. The
// smaller is returned, the flank estimate alone when the slicing yields nothing, and -1 when the
// flanks yield nothing; EstimateBackground raises that to 1.
int EstimatePeakWidth(SpectrumAnalysis& s, const std::vector<double>& slopes, int first, int last)
{
    const int n = s.n;
    int flank = -1;
    last = std::min(last, n - 1);
    first = std::max(first, 0);
    if (first <= last && n >= 3) {
        int pMin = first, pMax = first;
        for (int i = first; i <= last; ++i) {
            if (slopes[i] < slopes[pMin])
                pMin = i;
            if (slopes[i] > slopes[pMax])
                pMax = i;
        }
        const int t = n < 800 ? 1 : n < 1600 ? 2 : 4;
        auto m3 = [&](int l) { return (slopes[l - 1] + slopes[l] + slopes[l + 1]) / 3; };
        auto flankWidth = [&](int p, bool rising) {
            // Keeps the extreme away from the ends, so that the three-point mean has its
            // neighbours at the start of both walks.
            if (!(p > 5 && p < n - 5))
                return -1;
            // The flank counts as ended where the smoothed slope drops under 12 % of its extreme.
            // On a falling flank both numbers are negative, which is why the comparison turns
            // round.
            const double e = 0.12 * m3(p);
            auto counts = [&](int l) { return rising ? m3(l) < e : m3(l) > e; };
            int l = p, k = 0;
            // More than t weak points in a row are needed to stop, so one noisy slope does not cut
            // the flank short; a strong point sets the count back to 0.
            while (l < n - 1) {
                if (counts(l)) {
                    if (++k > t)
                        break;
                } else {
                    k = 0;
                }
                ++l;
            }
            int j = p, c = 0;
            while (j > 1) {
                if (counts(j)) {
                    if (++c > t)
                        break;
                } else {
                    c = 0;
                }
                --j;
            }
            // The weak points at both ends are taken off again. With p = 50, t = 1, weak slopes at
            // 56 and 57 and at 44 and 43, the walks stop at 57 and 43 with counts of 2: (57 - 43 -
            // 4 + 1) * 2 = 22. The doubling turns one flank into a whole peak.
            return (l - j - k - c + 1) * 2;
        };
        const int d1 = flankWidth(pMax, true);
        const int d2 = flankWidth(pMin, false);
        if (d1 > 0 && d2 > 0)
            flank = std::max(d1, d2);
        else if (d1 > 0)
            flank = d1;
        else if (d2 > 0)
            flank = d2;
    }
    if (n < 3)
        return flank;

    // Level slicing of y (dithered on a copy when the steps are coarse against the noise).
    std::vector<double> y = s.y;
    // The iterators point into the copy, so the two values are taken out before the dither below
    // alters it; the levels then span the range of the undithered data.
    const auto [mn, mx] = std::minmax_element(y.begin(), y.begin() + n);
    const double ymin = *mn, ymax = *mx;
    const double H = (ymax - ymin) / 300;
    if (!(H > 0))
        return flank;
    // A peak must rise above the level by twice the noise and by a tenth of the whole range before
    // it is followed.
    const double I = std::max(2 * s.noise, 30 * H);
    if (6 * H > s.noise)
        for (int i = 0; i < n; ++i)
            y[i] = i % 2 == 0 ? y[i] + 3 * H : std::max(y[i] - 3 * H, 0.0);
    // B is the height above the lowest level at which this point was still the top of its
    // interval. A depth of -1 means that no neighbouring crossing has been met on that side yet.
    struct Tracked {
        int peak, left, right;
        double B = 0, leftDepth = -1, rightDepth = -1;
    };
    std::vector<Tracked> tracked;
    std::vector<int> owner(static_cast<std::size_t>(n), -1);
    const std::size_t capacity = static_cast<std::size_t>(n / 2);
    std::vector<Tracked> fresh;
    const std::vector<double> levels = DescendingLevels(ymax, ymin, H);
    std::size_t level = 0;
    CrossingSweep sweep(y.data(), 0, n - 2, levels);
    sweep.run(
        [&](int start, int end, int peak) {
            const double K = levels[level];
            if (end - start < 2 || !(y[peak] - K > I))
                return;
            const int o = owner[peak];
            if (o >= 0) {
                Tracked& P = tracked[static_cast<std::size_t>(o)];
                // Until a side has its depth, its bound follows the interval down. A second
                // crossing within a few points outside the bound shows that the next structure has
                // come near; the side is then fixed with the height over the level before, which
                // is one H less than the present one.
                if (P.leftDepth < 0) {
                    P.left = start + 1;
                    if (start >= 4)
                        for (int a = start - 4; a <= start - 1; ++a)
                            if (CrossedBetween(y.data(), a, K)) {
                                P.leftDepth = y[peak] - K - H;
                                break;
                            }
                }
                if (P.rightDepth < 0) {
                    P.right = end - 1;
                    // Keeps the pairs examined, up to end + 5, inside the data.
                    if (end + 5 < n - 1)
                        for (int a = end + 1; a <= end + 5; ++a)
                            if (CrossedBetween(y.data(), a, K)) {
                                P.rightDepth = y[peak] - K - H;
                                break;
                            }
                }
                P.B = y[peak] - K;
            } else {
                fresh.push_back(Tracked{peak, start, end});
            }
        },
        [&]() {
            // New peaks wait until the level is done, so the scan of a level sees the list as the
            // level above left it. The owner test drops a peak already taken in.
            for (const Tracked& t : fresh) {
                if (tracked.size() >= capacity || owner[t.peak] >= 0)
                    continue;
                owner[t.peak] = static_cast<int>(tracked.size());
                tracked.push_back(t);
            }
            fresh.clear();
            // The interval callback reads levels[level], so this count must advance once per
            // level, also when nothing was found.
            ++level;
        });
    if (tracked.empty())
        return flank;
    std::size_t best = 0;
    for (std::size_t i = 1; i < tracked.size(); ++i)
        if (tracked[i].B > tracked[best].B)
            best = i;
    const Tracked& P = tracked[best];
    // An unset depth counts as 0; a divisor at or below 0 leaves the flank result.
    const double Dl = std::max(P.leftDepth, 0.0), Dr = std::max(P.rightDepth, 0.0);
    // Each side is extended towards the foot by 1.2 * B / (0.2 * B + depth). A side followed over
    // the full height keeps its length, since the factor is 1; one followed over half of it is
    // stretched by 1.2 / 0.7 = 1.71.
    const double dl = 0.2 * P.B + Dl, dr = 0.2 * P.B + Dr;
    if (!(dl > 0) || !(dr > 0))
        return flank;
    const double right = (P.right - P.peak) * 1.2 * P.B / dr;
    const double left = P.B * (P.peak - P.left) * 1.2 / dl;
    // The narrower side counts, doubled: the wider one may include a neighbour.
    const int width = static_cast<int>(2 * std::min(left, right));
    return std::min(width, flank);
}

std::vector<LevelRegion> FindLevelRegions(SpectrumAnalysis& s)
{
    const int n = s.n;
    std::vector<LevelRegion> out;
    if (n < 4)
        return out;
    // Works on the state's own y and raises its low values, and also sets spectrumMax anew.
    // EstimateBackground calls this on the working copy and puts the measured y back later.
    std::vector<double>& y = s.y;
    for (int i = 0; i < n; ++i)
        y[i] = std::max(y[i], 0.1 * s.noise);
    const auto [mn, mx] = std::minmax_element(y.begin(), y.begin() + n);
    const double ymin = *mn, ymax = *mx;
    // A noise of 0 gives the most levels; two levels at least.
    long levels = 10000;
    // The level step is about a twentieth of the noise: a range of 1000 with noise 10 gives 2000
    // levels. The upper bound of 10000 limits the work, and the lower one of 2 keeps the division
    // below from being by 0.
    if (s.noise > 0)
        levels = static_cast<long>(std::min((ymax - ymin) * 20 / s.noise, 10000.0));
    levels = std::max(levels, 2L);
    const double step = (ymax - ymin) / static_cast<double>(levels - 1);
    const int F = std::max(s.peakWidth, 1) / 4 + 1;
    double A = 3 * s.noise;
    s.spectrumMax = 0;

    struct Region {
        int peak, start, end;
        double gl, gr;
        bool updated = false;
    };
    std::vector<Region> regions;
    std::vector<int> owner(static_cast<std::size_t>(n), -1);
    auto meanSlope = [&](int from, int to) {
        double sum = 0;
        int count = 0;
        for (int h = from; h <= to; ++h, ++count)
            sum += (y[h + 1] - y[h]) / (s.x[h + 1] - s.x[h]);
        return count > 0 ? sum / count : 0.0;
    };
    std::vector<Region> fresh;
    {
        const std::vector<double> heights = DescendingLevels(ymax, ymin, step, levels + 1);
        std::size_t level = 0;
        // The first and the last point stay outside the scan.
        CrossingSweep sweep(y.data(), 1, n - 3, heights);
        sweep.run([&](int start, int end, int peak) {
                const double K = heights[level];
                if (end - start < 2 || !(y[peak] - K > A))
                    return;
                // The largest rise of an accepted peak above a level becomes the scale for the
                // hump test here and for MarkBackgroundBumps later.
                s.spectrumMax = std::max(s.spectrumMax, y[peak] - K);
                const double gl = meanSlope(std::max(0, start - F), start - 1);
                const double gr = meanSlope(end, std::min(end + F, n - 1) - 1);
                const int o = owner[peak];
                if (o < 0) {
                    fresh.push_back(Region{peak, std::max(start - F, 0), std::min(end + F, n - 1), gl, gr});
                    return;
                }
                Region& r = regions[static_cast<std::size_t>(o)];
                // The first lower level replaces the bounds taken at the top of the peak. After
                // that a bound moves when the mean slope just outside it is steeper than the best
                // so far, greater on the left and more negative on the right, so each settles
                // where its flank is steepest, F points further out.
                if (!r.updated) {
                    r.updated = true;
                    r.start = std::max(start - F, 0);
                    r.end = std::min(end + F, n - 1);
                    r.gl = gl;
                    r.gr = gr;
                } else {
                    if (gl > r.gl) {
                        r.start = std::max(start - F, 0);
                        r.gl = gl;
                    }
                    if (gr < r.gr) {
                        r.end = std::min(end + F, n - 1);
                        r.gr = gr;
                    }
                }
            },
            [&]() {
                for (const Region& r : fresh) {
                    if (static_cast<int>(regions.size()) >= n || owner[r.peak] >= 0)
                        continue;
                    owner[r.peak] = static_cast<int>(regions.size());
                    regions.push_back(r);
                }
                fresh.clear();
                ++level;
            });
    }
    // The regions were found from the highest peak down; the caller applies them from left to
    // right, with later ones overriding earlier ones where they overlap.
    std::stable_sort(regions.begin(), regions.end(), [](const Region& a, const Region& b) { return a.peak < b.peak; });

    // From here A is the least height of a real peak in the hump test. With spectrumMax 900 and
    // noise 5 it is 30.
    A = std::max(3 * s.noise, s.spectrumMax / 30);
    const int pw = std::max(s.peakWidth, 1);
    std::vector<double> D, next;
    for (const Region& r : regions) {
        LevelRegion out1{r.peak, r.start, r.end, 0};
        // A region of ordinary width passes as a peak without the test. For a peak width of 30
        // those over 40 points are examined.
        if (r.end - r.start > pw * 4 / 3) {
            const int a = std::clamp(r.start, 0, n - 1), e = std::clamp(r.end, 0, n - 1);
            if (e - a < 2) {
                out1.hump = 1;
            } else {
                const int len = e - a;
                D.assign(static_cast<std::size_t>(len + 1), 0.0);
                // D is the height above the chord between the region's ends. It is 0 at both ends
                // and the smoothing leaves them alone, so noise is damped without shifting the
                // base.
                const double g = (y[e] - y[a]) / (s.x[e] - s.x[a]);
                for (int i = 0; i <= len; ++i)
                    D[i] = y[a + i] - (y[a] + g * (s.x[a + i] - s.x[a]));
                for (int pass = 0; pass < 5; ++pass) {
                    next = D;
                    for (int i = 1; i <= len - 1; ++i)
                        next[i] = (D[i - 1] + 3 * D[i] + D[i + 1]) / 5;
                    D.swap(next);
                }
                const double dmax = *std::max_element(D.begin(), D.begin() + len);
                // The wider the region, the higher it must stand: at three times the peak width
                // and A = 30 it needs 90 above its chord, or it is classed as a hump and handed
                // back to the background.
                const double ratio = std::max(1.0, static_cast<double>(r.end - r.start) / pw);
                out1.hump = ratio * A > dmax ? 1 : 0;
            }
        }
        out.push_back(out1);
    }
    return out;
}

// Finds the class of the points on a working copy scaled to a handy peak width, carries the
// classes back to the measured points, and then refines them there: noise, bumps and the feet of
// the peaks in turn, with the background redrawn as the mask changes.
bool EstimateBackground(SpectrumAnalysis& s)
{
    const int n = s.n;
    if (n < 3) {
        s.backgroundFound = false;
        return true;
    }
    const std::vector<double> x0 = s.x, y0 = s.y;
    const auto [mn, mx] = std::minmax_element(s.y.begin(), s.y.begin() + n);
    const double ymin = *mn, ymax = *mx;

    // With noise above a hundredth of the range, y is smoothed by twenty light passes. Each pass
    // reads a copy, so a point does not pick up values already changed in that pass; the two ends
    // stay.
    if (100 * s.noise > ymax - ymin) {
        std::vector<double> c;
        for (int pass = 0; pass < 20; ++pass) {
            c = s.y;
            for (int i = 1; i < n - 1; ++i)
                s.y[i] = (8 * c[i] + c[i - 1] + c[i + 1]) * 0.1;
        }
    }
    std::vector<double> slopes(static_cast<std::size_t>(n), 0.0);
    slopes[0] = (s.y[1] - s.y[0]) / (s.x[1] - s.x[0]);
    for (int i = 1; i < n - 1; ++i)
        slopes[i] = ((s.y[i] - s.y[i - 1]) / (s.x[i] - s.x[i - 1]) + (s.y[i + 1] - s.y[i]) / (s.x[i + 1] - s.x[i])) / 2;
    slopes[n - 1] = (s.y[n - 1] - s.y[n - 2]) / (s.x[n - 1] - s.x[n - 2]);
    const double smin = *std::min_element(slopes.begin(), slopes.begin() + n - 1);
    const double smax = *std::max_element(slopes.begin(), slopes.begin() + n - 1);
    double mean = 0;
    for (int i = 1; i <= n - 2; ++i)
        mean += slopes[i];
    mean = n > 2 ? mean / (n - 2) : 0;
    // A spectrum with peaks has slopes of both signs whose spread exceeds twice the mean slope.
    // One that merely rises or falls fails this, and no background is set.
    if (!(smin < 0) || !(smax > 0) || !(smax - smin > 2 * std::fabs(mean))) {
        // The smoothing served the slope test only: the measured y stay.
        s.y = y0;
        s.backgroundFound = false;
        return true;
    }
    s.backgroundFound = true;
    // The estimate reads the smoothed y that belongs to these slopes, so the measured values may
    // return after it and not before. A width below 1 would break the divisions that follow.
    const int W = std::max(EstimatePeakWidth(s, slopes, 10, n - 10), 1);
    s.y = y0;

    // Working resolution: compressed for wide peaks, densified for narrow ones.
    int R = 100;
    if (s.noise > 0)
        R = static_cast<int>(std::min((ymax - ymin) * 0.15 / s.noise, 100.0));
    int A = 0, q = 0;
    std::vector<double> wx, wy;
    if (W > R && W > 24 && W / 16 >= 2) {
        A = W / 16;
        // An odd block has a middle point, so the mean of its values belongs exactly to x0[c]. For
        // W = 64 the block grows from 4 to 5, with centres at 2, 7 and 12, and the peak width
        // becomes 64 / 5 + 1 = 13.
        if (A % 2 == 0)
            ++A;
        for (int c = A / 2; c < n; c += A) {
            double sum = 0;
            int count = 0;
            for (int k = c - A / 2; k <= c + A / 2 && k < n; ++k, ++count)
                sum += y0[k];
            wx.push_back(x0[c]);
            wy.push_back(sum / count);
        }
        s.peakWidth = W / A + 1;
    } else if (W < 16 && !(W > R && W > 24)) {
        // Narrow peaks get enough points for the windows below: W = 5 inserts 3 and makes the
        // width 20. The cap comes first when the spectrum is long: with 10000 points one point is
        // inserted, giving a width of 10. A q of 0 leaves a plain copy.
        q = 16 / W;
        if (static_cast<long>(q + 1) * n > kMaxWorkingPoints)
            q = std::max(kMaxWorkingPoints / n - 1, 0);
        Densify(x0, y0, n, q, wx, wy);
        s.peakWidth = (q + 1) * W;
    } else {
        wx = x0;
        wy = y0;
        s.peakWidth = W;
    }
    // The helpers read the state, so it holds the working copy from here until n, peakWidth, x and
    // y are put back before the background is drawn.
    s.x = wx;
    s.y = wy;
    s.n = static_cast<int>(wx.size());
    const int nw = s.n;

    // Window statistics and the smoothing of the quiet windows.
    const int m = s.peakWidth * 3 / 5;
    double minS = 0, maxS = 0, maxY = 0;
    bool any = false;
    std::vector<double> S(static_cast<std::size_t>(std::max(nw, 1)), 0.0);
    // Records the roughness of the window at p and widens the overall extremes; the first window
    // sets them, because starting from 0 would spoil the minimum.
    auto window = [&](int p) {
        double ys = 0;
        S[p] = WindowRoughness(s, p, m, ys);
        if (!any) {
            minS = maxS = S[p];
            maxY = ys;
            any = true;
        } else {
            minS = std::min(minS, S[p]);
            maxS = std::max(maxS, S[p]);
            maxY = std::max(maxY, ys);
        }
    };
    if (1 + m <= nw)
        window(1);
    for (int p = 2; p <= nw - m - 3; ++p)
        window(p);
    double F = 0;
    int fCount = 0;
    std::vector<int> marked;
    // Windows up to twice the least roughness define the typical quiet level F; those under four
    // times it are smoothed. With a least value of 0.5, a window of 0.8 does both and one of 1.5
    // is smoothed without entering F.
    for (int p = 2; p <= nw - m - 3; ++p) {
        if (S[p] <= 2 * minS) {
            F += S[p];
            ++fCount;
        }
        if (S[p] < 4 * minS)
            marked.push_back(p);
    }
    F = fCount > 0 ? F / fCount : 0; // no window qualifies: the slope limit below decides
    // The windows were chosen beforehand, so the smoothing cannot change the choice. It works in
    // place and the windows overlap, so points in long quiet stretches are smoothed several times.
    for (int p : marked)
        for (int k = p + 1; k <= p + m - 2 && k + 1 < nw; ++k)
            s.y[k] = (s.y[k - 1] + 2 * s.y[k] + s.y[k + 1]) / 4;
    const double yLimit = maxY / 9;
    double slopeLimit = 3 * F;
    bool slopeOnly = false;
    // When F is tiny beside the roughest window, or no window defined it, three times F would let
    // almost nothing pass. The limit then comes from the roughest window and the test on y is
    // dropped.
    if (F < 0.01 * maxS || fCount == 0) {
        slopeLimit = 0.01 * maxS;
        slopeOnly = true;
    }
    std::vector<std::uint8_t> work(static_cast<std::size_t>(nw), 0);
    for (int p = 1; p <= nw - m - 2; ++p)
        if (IsQuietWindow(s, p, m, slopeOnly, yLimit, slopeLimit))
            std::fill(work.begin() + p, work.begin() + std::min(p + m, nw - 1) + 1, std::uint8_t(1));
    // The regions come after the quiet windows and override them. FindLevelRegions also raises low
    // values of s.y, which would disturb the window tests if it ran first. A region 10 .. 30
    // clears exactly those points, while a hump sets 9 .. 31.
    for (const LevelRegion& r : FindLevelRegions(s)) {
        const int a = std::max(r.start - 1, 0), e = std::min(r.end + 1, nw - 1);
        if (r.hump)
            std::fill(work.begin() + a, work.begin() + e + 1, std::uint8_t(1));
        else
            for (int k = a + 1; k <= e - 1; ++k)
                work[k] = 0;
    }

    // The mask of the measured points.
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(n), 1);
    if (q > 0) {
        // Measured point j stands at j * (q + 1) in the denser copy, as Densify laid it out.
        for (int j = 0; j < n; ++j)
            mask[j] = work[std::min(j * (q + 1), nw - 1)];
        mask[n - 1] = work[nw - 1];
    } else if (A >= 2) {
        // Each block's class goes to its A points, bounded to the points that
        // exist; a tail beyond the last block takes the last block's class.
        for (int j = 0; j < n; ++j)
            mask[j] = work[std::min(j / A, nw - 1)];
        mask[n - 1] = work[nw - 1];
    } else {
        mask = work;
    }
    // Lone peak points are filled before lone background points are removed. The classes 0 1 0 1 0
    // become 0 1 1 1 0 and stay so; in the opposite order the stretch would vanish.
    for (int i = 1; i <= n - 2; ++i)
        if (!mask[i] && mask[i - 1] && mask[i + 1])
            mask[i] = 1;
    for (int i = 1; i <= n - 2; ++i)
        if (mask[i] && !mask[i - 1] && !mask[i + 1])
            mask[i] = 0;

    s.n = n;
    s.peakWidth = W;
    s.x = x0;
    s.y = y0;
    BuildBackground(s, mask);

    // The noise is measured anew as the scatter of a point about the mean of its neighbours,
    // within background alone, so slow trends hardly count. With fewer than three such points the
    // earlier value stays. The bump search and the redrawn background below already use the new
    // one.
    double sum = 0;
    int count = 0;
    for (int i = 1; i <= n - 2; ++i)
        if (mask[i - 1] && mask[i] && mask[i + 1]) {
            const double d = s.y[i] - (s.y[i - 1] + s.y[i + 1]) / 2;
            sum += d * d;
            ++count;
        }
    if (count > 2)
        s.noise = std::sqrt(sum / count);
    if (W * 14 < n) {
        MarkBackgroundBumps(s, mask);
        BuildBackground(s, mask);
    }

    // At the last background point before a peak the class may reach too far up the flank. The
    // lowest of the L points before it is taken as the foot and the rise after it goes to the
    // peak. For W = 36, L is 4; with y = 5, 3, 6, 8 up to the edge, the points with 6 and 8
    // change.
    const int L = std::max(2, W / 12 + 1);
    for (int i = 2; i <= n - 2; ++i) {
        if (!(mask[i - 1] && mask[i] && !mask[i + 1]))
            continue;
        int low = -1;
        for (int k = i - 1; k >= i - L && k >= 0 && mask[k]; --k)
            if (low < 0 || s.y[k] < s.y[low])
                low = k;
        if (low >= 0 && s.y[low] < s.y[i])
            for (int k = low + 1; k <= i; ++k)
                mask[k] = 0;
    }
    // The same for the right flanks, running downwards. In both loops the trimmed edge lies behind
    // the direction of travel, so an edge is moved once and does not creep on.
    for (int i = n - 2; i >= 2; --i) {
        if (!(mask[i] && mask[i + 1] && !mask[i - 1]))
            continue;
        int low = -1;
        for (int k = i + 1; k <= i + L && k <= n - 1 && mask[k]; ++k)
            if (low < 0 || s.y[k] < s.y[low])
                low = k;
        if (low >= 0 && s.y[low] < s.y[i])
            for (int k = i; k < low; ++k)
                mask[k] = 0;
    }
    BuildBackground(s, mask);
    s.net.resize(static_cast<std::size_t>(n));
    // Values may be negative where the background floor lies above y; FindSpectrumPeaks counts
    // them as background.
    for (int i = 0; i < n; ++i)
        s.net[i] = std::min(s.y[i] - s.background[i], s.y[i]);
    return true;
}

void EditBackground(SpectrumAnalysis& s, int a, int b, bool peak)
{
    if (a > b)
        std::swap(a, b);
    a = std::clamp(a, 0, s.n - 1);
    b = std::clamp(b, 0, s.n - 1);
    std::vector<std::uint8_t> mask = s.mask;
    mask.resize(static_cast<std::size_t>(s.n), 1);
    // Marking a peak leaves the two limits as background, for they anchor the new line: 10 to 20
    // changes 11 .. 19. At an end of the spectrum nothing lies beyond to anchor it, so the end
    // point itself joins the peak.
    if (peak) {
        for (int k = a + 1; k < b; ++k)
            mask[k] = 0;
        if (a == 0)
            mask[a] = 0;
        if (b == s.n - 1)
            mask[b] = 0;
    } else {
        for (int k = a; k <= b; ++k)
            mask[k] = 1;
    }
    BuildBackground(s, mask);
    s.net.resize(static_cast<std::size_t>(s.n));
    for (int i = 0; i < s.n; ++i)
        s.net[i] = std::max(s.y[i] - s.background[i], 0.0);
}

// ---- peak measures --------------------------------------------------------

namespace {

// The parabola through (x, ln y) pairs already taken to the logarithm: the F
// ratio, with C0, C1, C2 in the state, or -1 when the fit fails (the
// coefficients then keep their values).
double FitParabolaOfLogs(SpectrumAnalysis& s, const double* pairs, int count)
{
    double result[FitResultSize] = {};
    if (count < 3 || !FitPolynomial(count, pairs, result, 2))
        return -1;
    for (double v : result)
        if (!std::isfinite(v))
            return -1;
    // The fit delivers the quadratic term first and the state keeps the constant first, so index 2
    // is the one the callers test for a parabola that opens downwards.
    s.fitCoefficients = {result[2], result[1], result[0]};
    return result[6];
}

} // namespace

double FitLogParabola(SpectrumAnalysis& s)
{
    // The logarithm of a Gaussian is a parabola with C2 = -1 / w and its top at -C1 / (2 * C2),
    // which is how the callers get width and position. Small values are raised in the state's own
    // list before the logarithm, so one at or below 0 does not upset the fit while the noise is
    // positive.
    const int count = std::min(s.fitPairCount, static_cast<int>(s.fitPairs.size() / 2));
    std::vector<double> pairs(static_cast<std::size_t>(2 * count));
    for (int j = 0; j < count; ++j) {
        double& y = s.fitPairs[2 * j + 1];
        y = std::max(y, 0.05 * s.noise);
        pairs[2 * j] = s.fitPairs[2 * j];
        pairs[2 * j + 1] = std::log(y);
    }
    return FitParabolaOfLogs(s, pairs.data(), count);
}

double EstimatePeakShape(SpectrumAnalysis& s, int start, int count, double& position, double& w, const double* data)
{
    int a = 0;
    for (int j = 1; j < count; ++j)
        if (data[j] > data[a])
            a = j;
    // The fallback result stands at the highest point and takes half the peak width as its full
    // width at half height. With 24 points at spacing 0.5 that is 6, so w = 36 / 2.773 = 12.98.
    const int pw = s.peakWidth;
    const double e = MeanSpacing(s);
    position = s.x[start + a];
    w = (e * pw / 2) * (e * pw / 2) / (4 * kLn2);
    if (pw * 2 / 3 < 5)
        return 0;
    // Windows run from a third to two thirds of the peak width, in about sixteen sizes, and slide
    // by the same step. A width of 60 in a run of 100 points gives sizes from 20 to 40 in steps of
    // 2.
    const int f = std::max(pw / 3, 5);
    const int d = std::min(pw * 2 / 3, count - 2);
    const int stepLen = (d - f) / 16 + 1;
    // The logarithm of each value, floored at 0.05 * noise as the fit floors it.
    std::vector<double> logs(static_cast<std::size_t>(std::max(count, 0)));
    for (int j = 0; j < count; ++j)
        logs[j] = std::log(std::max(data[j], 0.05 * s.noise));
    const double* x = s.x.data() + start;
    std::vector<double> pairs;
    double best = -1, bestW = 0, bestPos = 0;
    for (int m = f; m <= d; m += stepLen) {
        pairs.resize(static_cast<std::size_t>(2 * m));
        for (int o = 0; o < count - m - 1; o += stepLen) {
            // One fit per window, x taken from its first point: the parabola
            // does not depend on the reference point, only the vertex's offset
            // from each reference point i = o .. o + m does, and the fit counts
            // when that offset is at most the spacing for one of them.
            for (int j = 0; j < m; ++j) {
                pairs[2 * j] = x[o + j] - x[o];
                pairs[2 * j + 1] = logs[o + j];
            }
            const double F = FitParabolaOfLogs(s, pairs.data(), m);
            if (F == -1)
                continue; // a failed fit leaves no coefficients of its own
            const double c1 = s.fitCoefficients[1], c2 = s.fitCoefficients[2];
            // A width needs a negative C2, and a better fit than the best so far is required
            // before the vertex is worth locating.
            if (!(c2 < 0) || !(F > best))
                continue;
            const double vertex = -c1 / (2 * c2) + x[o];
            bool near = false;
            for (int i = o; i <= o + m && !near; ++i)
                near = std::fabs(vertex - x[i]) <= e;
            if (near) {
                best = F;
                bestW = -1 / c2;
                bestPos = vertex;
            }
        }
    }
    // Position and width come from the best window, while the coefficients in the state belong to
    // the last fit that succeeded; use the returned values. The caller accepts the shape when the
    // returned ratio exceeds 100.
    if (best > 0) {
        w = bestW;
        position = bestPos;
        return best;
    }
    return best < 0 ? -1 : 0;
}

double GaussianArea(double w, double h)
{
    // Sums one half out to twice the full width, 800 steps of 0.0025 of it, and doubles the
    // result. At that distance the curve has dropped to 2^-16 of its height, so the cut-off tail
    // does not matter.
    const double fwhm = Fwhm(w);
    const double dt = 0.0025 * fwhm;
    double sum = 0;
    for (int k = 0; k < 800; ++k) {
        const double t = k * dt;
        sum += h * std::exp(-t * t / w) * dt;
    }
    return 2 * sum;
}

// ---- overlap separation ---------------------------------------------------

namespace {

// The smallest and the largest of count values in one pass (the values
// std::min_element and std::max_element give).
void Extremes(const double* v, int count, double& smallest, double& largest)
{
    // The first value is read without a test; both callers return before this when fewer than two
    // points exist.
    smallest = largest = v[0];
    for (int i = 1; i < count; ++i) {
        if (v[i] < smallest)
            smallest = v[i];
        if (largest < v[i])
            largest = v[i];
    }
}

// Level slicing of a run's data from its largest value down by step while
// above dmin: an interval that accept() takes and whose peak rises more than
// twice the noise above the level is tracked by its peak (at most capacity
// peaks, new ones appended after their level's scan); a tracked peak's height
// follows every lower level, its bounds while keepBounds() allows.
template <typename Accept, typename Keep>
RunPeaks SliceRun(const SpectrumAnalysis& s, int count, const double* data, double dmax, double dmin, double step,
                  std::size_t capacity, Accept accept, Keep keepBounds)
{
    RunPeaks out;
    const double limit = 2 * s.noise;
    // A run whose values are all equal gives a step of 0 and no peaks.
    if (!(step > 0))
        return out;
    std::vector<int> owner(static_cast<std::size_t>(count), -1);
    struct Fresh {
        int peak, left, right;
        double height;
    };
    std::vector<Fresh> fresh;
    const std::vector<double> levels = DescendingLevels(dmax, dmin, step);
    std::size_t level = 0;
    CrossingSweep sweep(data, 0, count - 2, levels);
    sweep.run(
        [&](int start, int end, int peak) {
            const double K = levels[level];
            if (!accept(start, end) || !(data[peak] - K > limit))
                return;
            const int o = owner[peak];
            if (o < 0) {
                fresh.push_back({peak, start, end, data[peak] - K});
                return;
            }
            // The height grows while this point remains the top of its interval. Once the level
            // sinks below the saddle to a higher neighbour, the interval reports that neighbour
            // and the height here stops: a peak of 6 beside one of 10 with a valley at 4 ends near
            // 2.
            out.height[o] = data[peak] - K;
            if (keepBounds(start, end)) {
                out.left[o] = start;
                out.right[o] = end;
            }
        },
        [&]() {
            for (const Fresh& f : fresh) {
                if (out.index.size() >= capacity || owner[f.peak] >= 0)
                    continue;
                owner[f.peak] = out.size();
                out.index.push_back(f.peak);
                out.left.push_back(f.left);
                out.right.push_back(f.right);
                out.height.push_back(f.height);
            }
            fresh.clear();
            ++level;
        });
    return out;
}

// The peaks of `order` sorted by peak index.
RunPeaks SortedByIndex(const RunPeaks& in, std::vector<int> order)
{
    // The order may name a part of the peaks, so this also serves as the filter of
    // FindResidualPeaks.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return in.index[a] < in.index[b]; });
    RunPeaks out;
    out.nearMain = in.nearMain;
    for (int o : order) {
        out.index.push_back(in.index[o]);
        out.left.push_back(in.left[o]);
        out.right.push_back(in.right[o]);
        out.height.push_back(in.height[o]);
    }
    return out;
}

} // namespace

RunPeaks FindRunPeaks(const SpectrumAnalysis& s, int, int count, int minWidth, const double* data)
{
    if (count < 2)
        return {};
    double dmax, dmin;
    Extremes(data, count, dmin, dmax);
    // Levels do not go below 0, so negative data left by a subtraction forms no intervals of its
    // own.
    dmin = std::max(dmin, 0.0);
    const RunPeaks found = SliceRun(
        s, count, data, dmax, dmin, (dmax - dmin) / 300, static_cast<std::size_t>(count / 2),
        [&](int start, int end) { return end - start >= minWidth * 2 / 3; }, [](int, int) { return true; });
    std::vector<int> order(found.index.size());
    std::iota(order.begin(), order.end(), 0);
    return SortedByIndex(found, order);
}

RunPeaks FindResidualPeaks(const SpectrumAnalysis& s, int, int count, int mainIndex, int minWidth, int expectedWidth,
                           double threshold, const double* data)
{
    if (count < 2)
        return {};
    double dmax, dmin;
    Extremes(data, count, dmin, dmax);
    if (!(dmax > threshold))
        return {};
    dmin = std::max(dmin, 0.0);
    RunPeaks found = SliceRun(
        s, count, data, dmax, dmin, (dmax - dmin) / 160, static_cast<std::size_t>(count),
        [](int start, int end) { return end - start >= 3; },
        [&](int start, int end) { return end - start <= expectedWidth; });
    // Judged on the tracked peaks before the filter, so that a small remainder near the main peak
    // counts too. With an expected width of 24 it must lie less than 4 points away. FitNextPeak
    // reads this as a sign that too little was subtracted.
    for (int i : found.index)
        if (std::abs(i - mainIndex) < expectedWidth / 8 + 1)
            found.nearMain = true;
    std::vector<int> order;
    // A remaining peak counts when it is high enough, wide enough and clear of the main one; for a
    // least width of 13 the distance must be 3 points or more.
    for (int k = 0; k < found.size(); ++k)
        if (!(found.height[k] < threshold) && found.right[k] - found.left[k] >= minWidth &&
            std::abs(found.index[k] - mainIndex) >= minWidth / 5 + 1)
            order.push_back(k);
    return SortedByIndex(found, order);
}

void PeakList::add(double p, double h, double w)
{
    // Beyond the capacity a peak is dropped without a sign, and the three lists keep equal
    // lengths. Callers that need to know ask full() first.
    if (full())
        return;
    position.push_back(p);
    height.push_back(h);
    width.push_back(w);
}

int FitNextPeak(SpectrumAnalysis& s, int start, int count, bool& done, PeakList& peaks, std::vector<double>& residual,
                double threshold, double x0, double w0, const double* d)
{
    // Takes at most one peak out of the run and leaves the rest in residual for the next call.
    // Returns the number taken, and sets done when the run has nothing more to give. The residual
    // is cleared right here, so d must not point into it.
    const int r = count;
    residual.assign(static_cast<std::size_t>(r), 0.0);
    done = false;
    if (r < 2 || peaks.full()) {
        done = true;
        return 0;
    }
    const double* x = s.x.data() + start;
    const double dx = MeanSpacing(s);
    auto gauss = [&](int j, double pos, double h, double w) {
        return w > 0 ? h * std::exp(-(x[j] - pos) * (x[j] - pos) / w) : 0.0;
    };
    int p = 0;
    for (int j = 1; j < r; ++j)
        if (d[j] > d[p])
            p = j;
    const double xm = x[p];
    double xp = xm;
    s.fitPairCount = 0;
    s.fitPairs.clear();
    // At most five points around the highest one enter, so there are at most two fits, with four
    // pairs and then with five. Positions are relative to xm, which makes the vertex an offset
    // from it.
    for (int j = std::max(p - 2, 0); j <= std::min(p + 2, r - 1); ++j) {
        if (!(d[j] > s.noise))
            continue;
        s.fitPairs.push_back(x[j] - xm);
        s.fitPairs.push_back(d[j]);
        s.fitPairCount = static_cast<int>(s.fitPairs.size() / 2);
        if (s.fitPairCount >= 4) {
            // Only a fit of these points moves the position: a failed fit
            // leaves the coefficients of some earlier fit (another stretch,
            // another peak), and a parabola that opens upwards has no top.
            // The position then stays where the last sound fit, or the
            // highest point, put it.
            const double F = FitLogParabola(s);
            if (F != -1 && s.fitCoefficients[2] < 0)
                xp = xm - s.fitCoefficients[1] / (2 * s.fitCoefficients[2]);
        }
    }
    const double wl = ScaledWidth(w0, xm, x0);
    const double fwhm = Fwhm(wl);
    // The expected width in points keeps its fraction: the tests below
    // compare with it as it is, and only the widths handed to the level
    // slicing are whole points.
    double wpts = dx > 0 ? 2 * fwhm / dx + 1 : 1;
    // The expected width is twice the full width at half height in points, plus one, held between
    // 1 and one and a half peak widths. A full width of 5 at spacing 0.5 gives 21; with a peak
    // width of 12 it is cut to 18.
    if (wpts > s.peakWidth * 3 / 2)
        wpts = s.peakWidth * 3 / 2;
    if (!(wpts >= 1))
        wpts = 1;
    const int sliceWidth = static_cast<int>(wpts / 2 + 1); // the least width of a sliced peak
    const int expectedPoints = static_cast<int>(wpts);

    const RunPeaks runPeaks = FindRunPeaks(s, start, r, sliceWidth, d);
    const int k = runPeaks.size();
    if (k == 0) {
        done = true;
        return 0;
    }
    auto subtractedFrom = [&](double pos, double h, double w, bool clampZero) {
        for (int j = 0; j < r; ++j) {
            residual[j] = d[j] - gauss(j, pos, h, w);
            if (clampZero && residual[j] < 0)
                residual[j] = 0;
        }
    };
    // Decides whether the run goes on: a remainder without an acceptable peak ends it.
    auto noResidualPeak = [&]() {
        return FindResidualPeaks(s, start, r, p, sliceWidth, expectedPoints, threshold, residual.data()).size() == 0;
    };
    bool toBody = false;
    if (k == 1) {
        // A single peak much narrower than expected is taken for noise and ends the run without a
        // result.
        if (runPeaks.right[0] - runPeaks.left[0] < 0.6 * wpts) {
            done = true;
            return 0;
        }
        // The run is hardly longer than one peak, so nothing else can hide in it. The height is
        // the one measured by the slicing, and the residual stays at 0.
        if (wpts > r * 3 / 4) {
            peaks.add(x[runPeaks.index[0]], runPeaks.height[0], wl);
            done = true;
            return 1;
        }
        toBody = true;
    } else {
        // A peak at the left edge that stands free is taken directly, without a search for
        // overlap. Free means that the valley towards the next peak lies under half its height and
        // its bounds are narrower than expected: height 10 needs a valley below 5. Everything up
        // to its top is then cleared.
        const int q0 = runPeaks.index[0], q1 = runPeaks.index[1];
        const double low01 = *std::min_element(d + q0, d + std::max(q1, q0 + 1));
        if (low01 < 0.5 * d[q0] && runPeaks.right[0] - runPeaks.left[0] < wpts) {
            const double w = ScaledWidth(w0, x[q0], x0);
            peaks.add(x[q0], d[q0], w);
            for (int j = 0; j < r; ++j)
                residual[j] = j <= q0 ? 0 : d[j] - gauss(j, x[q0], d[q0], w);
            return 1;
        }
        // The same test for the last peak of the run, with everything from its top to the right
        // cleared.
        const int qa = runPeaks.index[k - 2], qb = runPeaks.index[k - 1];
        const double lowLast = *std::min_element(d + qa, d + std::max(qb, qa + 1));
        if (lowLast < 0.5 * d[qb] && runPeaks.right[k - 1] - runPeaks.left[k - 1] < wpts) {
            const double w = ScaledWidth(w0, x[qb], x0);
            peaks.add(x[qb], d[qb], w);
            for (int j = 0; j < r; ++j)
                residual[j] = j < qb ? std::max(d[j] - gauss(j, x[qb], d[qb], w), 0.0) : 0;
            return 1;
        }
        toBody = true;
    }
    (void)toBody;

    // The body is the unbroken stretch around the highest point that stays above a tenth of it and
    // above twice the noise. If the highest point itself is below the threshold, both walks stop
    // at once, body becomes -1 and the run ends at the bottom of this method.
    const double T = std::max(2 * s.noise, 0.1 * d[p]);
    int i = p;
    while (i > 0 && d[i] >= T)
        --i;
    const int a = i + 1;
    i = p;
    while (i < r && d[i] >= T)
        ++i;
    const int body = i - a;

    // The body is wider than one peak should be, so an overlap is assumed. Widths and heights for
    // the main peak are tried out, and the pair kept is the one whose subtraction leaves the
    // cleanest Gaussian flank beside it.
    if (body >= 4 * wpts / 3) {
        const double hmax = d[p];
        if (wpts + 2 >= r) {
            peaks.add(xp, hmax, wl);
            done = true;
            return 1;
        }
        std::vector<double> e(static_cast<std::size_t>(r));
        double bestScore = 0, bestW = 0, bestH = 0;
        bool haveBest = false;
        // This makes about fifty widths from 1.42 down to 0.64 times the expected one, each with
        // up to 69 heights, every one 2 % below the last.
        const double wStep = 0.02 * (1.42 - 0.64) * wl;
        std::vector<double> shape(static_cast<std::size_t>(r));
        for (double wt = 1.42 * wl; wt > 0.64 * wl && wStep > 0; wt -= wStep) {
            // The Gaussian of this width, scaled by each trial height below.
            for (int j = 0; j < r; ++j)
                shape[j] = std::exp(-(x[j] - xp) * (x[j] - xp) / wt);
            for (double ht = hmax; ht > 0.25 * hmax; ht *= 0.98) {
                for (int j = 0; j < r; ++j)
                    e[j] = d[j] - ht * shape[j];
                const RunPeaks rp = FindResidualPeaks(s, start, r, p, sliceWidth, expectedPoints, threshold, e.data());
                // A remainder near the main peak means the trial height was too low. Lower ones
                // would leave still more, so the search goes on with the next width.
                if (rp.nearMain)
                    break;
                int q = -1, qk = -1;
                for (int t = 0; t < rp.size(); ++t) {
                    const int dist = std::abs(rp.index[t] - p);
                    // The neighbour must lie at a plausible distance, for an expected width of 18
                    // from 3 to 13 points, and the highest such one is chosen.
                    if (dist >= wpts / 6 && dist <= 2 * wpts / 3 + 1 && (q < 0 || e[rp.index[t]] > e[q])) {
                        q = rp.index[t];
                        qk = t;
                    }
                }
                if (q < 0)
                    continue;
                s.fitPairs.clear();
                // Fits the flank that faces the main peak, since that is where a wrong subtraction
                // shows. The top of the neighbour is the origin of x, so a good fit has its vertex
                // close to 0.
                if (q < p) {
                    for (int j = q + 1; j <= std::min(rp.right[qk], r - 1); ++j)
                        if (e[j] > 0 && s.fitPairs.size() < 2 * kMaxFitPairs) {
                            s.fitPairs.push_back(x[j] - x[q]);
                            s.fitPairs.push_back(e[j]);
                        }
                } else {
                    for (int j = std::max(rp.left[qk], 0); j <= q - 1; ++j)
                        if (e[j] > 0 && s.fitPairs.size() < 2 * kMaxFitPairs) {
                            s.fitPairs.push_back(x[j] - x[q]);
                            s.fitPairs.push_back(e[j]);
                        }
                }
                s.fitPairCount = static_cast<int>(s.fitPairs.size() / 2);
                const double score = s.fitPairCount >= 4 ? FitLogParabola(s) : 0;
                if (score > 0) {
                    const double c1 = s.fitCoefficients[1], c2 = s.fitCoefficients[2];
                    // The score counts when the parabola opens downwards and its top falls within
                    // two spacings of the neighbour's highest point.
                    if (c2 < 0 && std::fabs(c1 / (2 * c2)) < 2 * dx && (!haveBest || score > bestScore)) {
                        haveBest = true;
                        bestScore = score;
                        bestW = wt;
                        bestH = ht;
                    }
                }
            }
        }
        if (haveBest) {
            peaks.add(xp, bestH, bestW);
            subtractedFrom(xp, bestH, bestW, false);
        } else {
            peaks.add(xp, hmax, wl);
            subtractedFrom(xm, hmax, wl, false);
        }
        // Clears the middle of the peak just taken, so that what the subtraction leaves there is
        // not found again as a peak. With p = 50 and an expected width of 18 these are the points
        // 44 to 55.
        const int from = static_cast<int>(p - 1 - wpts / 4), to = static_cast<int>(p + 1 + wpts / 4);
        for (int j = std::max(from, 0); j <= std::min(to, r - 1); ++j)
            residual[j] = 0;
        for (double& v : residual)
            v = std::max(v, 0.0);
        done = noResidualPeak();
        return 1;
    }
    // The body fits one peak, so its full height is taken as it stands. Three points or fewer
    // count as a spike and end the run.
    if (body > 3) {
        const double w = ScaledWidth(w0, xp, x0);
        peaks.add(xp, d[p], w);
        subtractedFrom(xp, d[p], w, true);
        done = noResidualPeak();
        return 1;
    }
    done = true;
    return 0;
}

// ---- the peak search ------------------------------------------------------

void SpectrumAreas(const SpectrumAnalysis& s, double& total, double& background)
{
    total = background = 0;
    const int n = s.n;
    if (n < 2)
        return;
    for (int i = 0; i < n; ++i) {
        // An inner point stands for half the distance between its neighbours, an end point for the
        // whole interval beside it. With x = 0, 1, 3 the weights are 1, 1.5 and 2.
        const double w = i == 0 ? s.x[1] - s.x[0] : i == n - 1 ? s.x[n - 1] - s.x[n - 2] : (s.x[i + 1] - s.x[i - 1]) / 2;
        total += s.y[i] * w;
        background += s.background[i] * w;
    }
}

std::vector<std::array<double, 2>> PeakCurvePoints(const SpectrumAnalysis& s, double& position, double w, double h)
{
    std::vector<std::array<double, 2>> out;
    const int n = s.n;
    const double fwhm = Fwhm(w);
    if (n < 2 || !(fwhm > 0))
        return out;
    // The index of the point closest to v, the left one when both are equally close, and -1 when v
    // lies beyond the last point.
    auto nearest = [&](double v) {
        const int at = static_cast<int>(std::lower_bound(s.x.begin(), s.x.begin() + n, v) - s.x.begin());
        if (at >= n)
            return -1;
        if (at > 0 && std::fabs(s.x[at - 1] - v) <= std::fabs(s.x[at] - v))
            return at - 1;
        return at;
    };
    auto model = [&](int i) { return h * std::exp(-(s.x[i] - position) * (s.x[i] - position) / w); };
    // Shifts the position by one point at a time while the model rises above the data on one side
    // at more than flagAt points. With a peak width of 40 that is more than 5 points, in at most
    // 20 passes. The limit on passes also ends a search that swings to and fro.
    const int passes = std::max(s.peakWidth / 2, 7);
    const int flagAt = std::max(s.peakWidth / 8, 1);
    for (int pass = 0; pass < passes; ++pass) {
        const int a = nearest(position - fwhm), b = nearest(position + fwhm);
        if (a < 0 || b < 0)
            break;
        int c = (a + b) / 2;
        int left = 0, right = 0;
        for (int i = c - 1; i >= a + 1; --i)
            if (model(i) > s.net[i])
                ++left;
        for (int i = c + 1; i <= b - 1; ++i)
            if (model(i) > s.net[i])
                ++right;
        if (left > flagAt)
            c = std::min(c + 1, n - 1);
        else if (right > flagAt)
            c = std::max(c - 1, 1);
        else
            break;
        // position is an output as well: the caller keeps the shifted value for its peak. It stays
        // untouched when the model already fits in the first pass.
        position = s.x[c];
    }
    // About 120 points over twice the full width on either side, cut to the inside of the measured
    // range.
    for (double t = position - 2 * fwhm; t < position + 2 * fwhm; t += fwhm / 30)
        if (t > s.x[0] && t < s.x[n - 1])
            out.push_back({t, h * std::exp(-(t - position) * (t - position) / w)});
    return out;
}

std::vector<int> PeakIndicesOf(const SpectrumAnalysis& s, const std::vector<double>& positions)
{
    std::vector<int> out;
    const int n = s.n;
    if (n < 2)
        return out;
    for (double v : positions) {
        if (static_cast<int>(out.size()) >= MaxPeakIndices)
            break;
        // The last point at or before v, held at n - 2 so that a right neighbour exists for the
        // comparison. Halfway between two points the left one wins: x = 0, 1, 2 and v = 1.5 give
        // 1.
        int u = static_cast<int>(std::upper_bound(s.x.begin(), s.x.begin() + n, v) - s.x.begin()) - 1;
        u = std::clamp(u, 0, n - 2);
        if (v <= s.x[0])
            out.push_back(0);
        else if (v >= s.x[n - 1])
            out.push_back(n - 1);
        else
            out.push_back(s.x[u + 1] - v >= v - s.x[u] ? u : u + 1);
    }
    return out;
}

PeakSearch FindSpectrumPeaks(SpectrumAnalysis& s)
{
    PeakSearch result;
    s.reportProgress(s.progress);
    const int n0 = s.n;
    if (n0 < 3)
        return result;
    {
        double sum = 0;
        int count = 0;
        for (int i = 1; i <= n0 - 2; ++i)
            if (s.net[i - 1] <= 0 && s.net[i] <= 0 && s.net[i + 1] <= 0) {
                const double d = s.y[i] - (s.y[i - 1] + s.y[i + 1]) / 2;
                sum += d * d;
                ++count;
            }
        // Needs two points at least, otherwise the noise from the background step remains in use.
        if (count > 1)
            s.noise = std::sqrt(sum / count);
    }
    s.mask.assign(static_cast<std::size_t>(n0), 0);
    // An exact comparison works because BuildBackground copies y at background points and limits
    // the line to y elsewhere.
    for (int i = 0; i < n0; ++i)
        s.mask[i] = s.y[i] == s.background[i] ? 1 : 0;
    const int pw0 = s.peakWidth;
    const double noise0 = s.noise;
    const std::vector<double> x0 = s.x, net0 = s.net;

    double netmax = 0;
    for (int i = 0; i < n0; ++i)
        netmax = std::max(netmax, s.net[i]);

    // Narrow peaks are searched on a denser copy.
    if (s.peakWidth < 36) {
        // x, net, n and peakWidth change to the denser copy, while y, background and mask keep the
        // measured length. Until restore() runs, the index range of n does not apply to those
        // three.
        const int inserted = s.peakWidth >= 16 ? 1 : 3;
        std::vector<double> x, net;
        Densify(x0, net0, n0, inserted, x, net);
        s.x = std::move(x);
        s.net = std::move(net);
        s.n = static_cast<int>(s.x.size());
        s.peakWidth = inserted == 1 ? s.peakWidth * 2 : 3 * s.peakWidth * 7 / 4 + 1;
    }
    const int n = s.n;
    std::vector<double>& net = s.net;
    if (120 * s.noise > netmax) {
        std::vector<double> c;
        for (int pass = 0; pass < 10; ++pass) {
            c = net;
            // A point at or below 0 becomes 0 and is not filled from its neighbours, which keeps
            // the gaps that separate the runs.
            for (int i = 1; i < n - 1; ++i)
                net[i] = c[i] > 0 ? (8 * c[i] + c[i - 1] + c[i + 1]) * 0.1 : 0;
        }
    }

    // Candidates by level descent.
    const double stepK = std::max(0.05 * s.noise, 0.0002 * netmax);
    // A candidate must rise this far above a level that still separates it from the others. With
    // noise 3 and a maximum of 1000 it is 10, while the levels are 0.2 apart.
    const double hmin = std::max(2 * s.noise, 0.01 * netmax);
    const std::size_t maxCandidates = static_cast<std::size_t>(n / 2);
    std::vector<int> candidates;
    // Interpolates the x at which net passes K: from 2 at x = 4 to 6 at x = 5 the level 3 is met
    // at 4.25. A nearly flat pair gives its middle, for the division would be unstable.
    auto crossingX = [&](int j, double K) {
        const double d = net[j + 1] - net[j];
        if (std::fabs(d) < 0.01 * stepK)
            return (s.x[j] + s.x[j + 1]) / 2;
        return s.x[j] + (K - net[j]) / d * (s.x[j + 1] - s.x[j]);
    };
    auto descend = [&](bool strict) {
        if (!(stepK > 0))
            return;
        // An interval between an upward crossing after a and the next
        // downward crossing after b: its x bounds, the test of its width and
        // of the candidates already inside it, and its highest point.
        auto examine = [&](int a, int b, int top, double K) {
            const double xa = crossingX(a, K), xb = crossingX(b, K);
            const double spacing = s.x[b + 1] - s.x[b];
            if (strict ? !(xb - xa > spacing) : !(xb - xa >= 2 * spacing))
                return;
            // A candidate already inside means the interval now belongs to a higher peak, or to
            // one found at an earlier level. This leaves one candidate per summit, although the
            // same interval returns at the lower levels.
            for (int t : candidates)
                if (t >= a && t <= b + 1 && s.x[t] > xa && s.x[t] < xb)
                    return;
            const double rise = net[top] - K;
            if ((strict ? rise > hmin : rise >= hmin) && candidates.size() < maxCandidates)
                candidates.push_back(top);
        };
        const std::vector<double> levels = DescendingLevels(netmax, 0, stepK);
        // The points at or above a level are the stretches of the crossings.
        CrossingSweep sweep(net.data(), 0, n - 2, levels, true);
        if (sweep.swept()) {
            std::size_t level = 0;
            sweep.runStretches([&](int first, int last, int top) { examine(first - 1, last, top, levels[level]); },
                               [&]() { ++level; }, [&]() { return candidates.size() < maxCandidates; });
            return;
        }
        // Used when a value is not a number and the sweep cannot run. It opens and closes
        // intervals by the same rule, with points on the level counted as above, so examine()
        // receives the same kind of bounds.
        for (double K = netmax; K > 0 && candidates.size() < maxCandidates; K -= stepK) {
            bool open = false;
            int a = 0;
            for (int j = 0; j + 1 < n; ++j) {
                if (!open) {
                    if (net[j] < K && net[j + 1] >= K) {
                        open = true;
                        a = j;
                    }
                    continue;
                }
                if (!(net[j] >= K && net[j + 1] < K))
                    continue;
                open = false;
                int top = a + 1;
                for (int t = a + 2; t <= j; ++t)
                    if (net[t] > net[top])
                        top = t;
                examine(a, j, top, K);
            }
        }
    };
    // The second form asks for at least two spacings of width but accepts a rise equal to hmin. It
    // runs when the first finds nothing.
    descend(true);
    if (candidates.empty())
        descend(false);
    std::sort(candidates.begin(), candidates.end());

    auto restore = [&]() {
        s.n = n0;
        s.peakWidth = pw0;
        s.noise = noise0;
        s.x = x0;
        s.net = net0;
    };
    // The areas are taken from y and background, which fit the measured x alone, so the state is
    // restored first.
    if (candidates.empty()) {
        restore();
        SpectrumAreas(s, result.totalArea, result.backgroundArea);
        return result;
    }

    // Runs of positive net values.
    struct Run {
        int start, end;
    };
    std::vector<Run> runs;
    for (int i = 1; i <= n - 2; ++i) {
        if (!(net[i] > 0))
            continue;
        // A run includes the point before its first positive value and the first point at or below
        // 0 after it, so the slicing has a lower point on both sides to close its intervals.
        const int start = i - 1;
        int end = i;
        while (end < n - 1 && net[end] > 0)
            ++end;
        i = end;
        int above = 0;
        for (int t = start; t <= end; ++t)
            if (net[t] > hmin)
                ++above;
        // Drops runs that are too short or barely rise: one spanning 20 intervals needs at least 6
        // points above hmin.
        if (end - start < s.peakWidth / 7 || above <= (end - start) / 5 + 1)
            continue;
        runs.push_back({start, end});
    }
    const double dx = MeanSpacing(s);
    s.reportProgress(s.progress + 2);
    PeakList all;
    all.capacity = static_cast<std::size_t>(n / 2);
    int curvesUsed = 0;
    std::vector<double> data, residual;
    for (const Run& run : runs) {
        std::vector<int> inside;
        for (int c : candidates)
            if (c > run.start && c < run.end)
                inside.push_back(c);
        if (inside.empty() || all.full())
            continue;
        double cmin = net[inside[0]];
        for (int c : inside)
            cmin = std::min(cmin, net[c]);
        // What still counts as a peak in the remainder is measured by the lowest candidate of the
        // run. With candidates of 100 and 40 and hmin = 3 it is max(6, 8) = 8.
        const double threshold = std::max(2 * hmin, (inside.size() == 1 ? 0.12 : 0.2) * cmin);
        const int r = run.end - run.start + 1;
        data.assign(net.begin() + run.start, net.begin() + run.end + 1);
        double x0Shape = 0, w0Shape = 0;
        const double F = EstimatePeakShape(s, run.start, r, x0Shape, w0Shape, data.data());
        // A weak fit is no guide to the width, so the shape falls back on the first candidate and
        // the general peak width.
        if (F <= 100) {
            x0Shape = s.x[inside[0]];
            w0Shape = (dx * s.peakWidth / 2) * (dx * s.peakWidth / 2) / (4 * kLn2);
        }
        PeakList runList;
        runList.capacity = all.capacity - all.position.size();
        bool done = false;
        // Each call takes one peak out or ends the run; the run's length bounds the calls.
        for (int call = 0; call <= r && !done && !runList.full(); ++call) {
            FitNextPeak(s, run.start, r, done, runList, residual, threshold, x0Shape, w0Shape, data.data());
            // The next call works on what this one left over.
            data = residual;
            s.reportProgress(s.progress + (100 - s.progress) / (10.0 * runs.size()));
        }
        // The subtractions have used up data, but the heights below must be measured against the
        // full net values again.
        data.assign(net.begin() + run.start, net.begin() + run.end + 1);
        // A run with a candidate yields at least one peak: if the separation took none, its
        // highest point stands in.
        if (runList.position.empty()) {
            int top = 0;
            for (int j = 1; j < r; ++j)
                if (data[j] > data[top])
                    top = j;
            runList.add(s.x[run.start + top], data[top], w0Shape);
        }
        std::vector<double>& P = runList.position;
        std::vector<double>& H = runList.height;
        std::vector<double>& Wd = runList.width;
        if (P.size() >= 2) {
            std::vector<std::uint8_t> removed(P.size(), 0);
            for (std::size_t a = 0; a < P.size(); ++a) {
                if (removed[a])
                    continue;
                // A peak is removed when another one, drawn with twice its w, covers it. At a
                // squared distance of 2 * w a peak of 100 still reaches 36.8, so a neighbour below
                // 40 goes. Removed peaks do not remove others, hence the order in which they were
                // found matters.
                for (std::size_t b = 0; b < P.size(); ++b)
                    if (b != a && !removed[b] &&
                        H[b] * 0.92 < H[a] * std::exp(-(P[b] - P[a]) * (P[b] - P[a]) / (2 * Wd[a])))
                        removed[b] = 1;
            }
            PeakList kept;
            kept.capacity = P.size();
            for (std::size_t a = 0; a < P.size(); ++a)
                if (!removed[a])
                    kept.add(P[a], H[a], Wd[a]);
            // P, H and Wd refer to these lists, so the code below sees the peaks that were kept.
            runList.position = kept.position;
            runList.height = kept.height;
            runList.width = kept.width;
        }
        if (P.size() >= 2) {
            for (double& w : Wd)
                w *= 0.8;
            // Overlapping peaks add up, so each height is reset to the data at its position less
            // the share of the others: 100 with 20 from a neighbour becomes 80. The new heights
            // are used at once by the peaks that follow, and three rounds let them settle.
            for (int round = 0; round < 3; ++round)
                for (std::size_t a = 0; a < P.size(); ++a) {
                    if (P[a] < s.x[0] || P[a] > s.x[n - 1])
                        continue;
                    int at = static_cast<int>(std::lower_bound(s.x.begin(), s.x.begin() + n, P[a]) - s.x.begin());
                    // Chooses the nearer of the two points around the position, then turns the
                    // index into one within the run, because data begins at run.start.
                    if (at > 0 && P[a] - s.x[at - 1] < s.x[at] - P[a])
                        --at;
                    at = std::clamp(at - run.start, 0, r - 1);
                    double others = 0;
                    for (std::size_t b = 0; b < P.size(); ++b)
                        if (b != a)
                            others += H[b] * std::exp(-(P[a] - P[b]) * (P[a] - P[b]) / Wd[b]);
                    H[a] = data[at] - others;
                }
        }
        // Indices are sorted in place of the values, which keeps position, height and width of a
        // peak together.
        std::vector<std::size_t> order(P.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return P[a] < P[b]; });
        const bool several = P.size() >= 2;
        for (std::size_t o : order) {
            FoundPeak peak;
            peak.position = P[o];
            peak.height = H[o];
            peak.w = Wd[o];
            if (several && curvesUsed < MaxPeakCurves) {
                // This may shift the position, so it comes before the peak is stored and reads the
                // working net, which restore() takes away later.
                peak.curve = PeakCurvePoints(s, peak.position, peak.w, peak.height);
                ++curvesUsed;
            }
            peak.area = GaussianArea(peak.w, peak.height);
            peak.showPercent = !(peak.position <= (s.x[n - 1] - s.x[0]) / (10.0 * n));
            result.netArea += peak.area;
            // This list limits the total: the next run may add no more peaks than it has room for.
            all.add(peak.position, peak.height, peak.w);
            result.peaks.push_back(std::move(peak));
        }
    }
    const double noiseFound = s.noise;
    // Puts the measured points back for the areas and for the caller; the noise is set again
    // afterwards so that the value used in the search is the one that stays.
    restore();
    s.noise = noiseFound;
    SpectrumAreas(s, result.totalArea, result.backgroundArea);
    return result;
}

} // namespace numexa
