/*
 * Plain calculations for an X-Y plot, made on points in two parallel arrays without any drawing.
 * Short functions settle window placement, names, titles, point order and axis bounds; the larger
 * part keeps a calculated curve from being stroked across a pole. For that, FindCurveBreaks
 * gathers slopes and the Y range, ScanSpikes collects narrow spikes from them, and ClassifySpikes
 * marks points in a byte array. PlanCurveLine takes such bytes and a span in points, as
 * BreakRedrawSpan computes it, and returns hidden strokes and redraw segments.
 */
#include "chartwin/ChartCurves.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace numexa {

ChartWindowPlace ChartWindowPlacement(int screenWidth, int screenHeight)
{
    ChartWindowPlace p;
    // Integer division rounds down, so top and left are taken from the finished size: 1920 x 1080
    // gives width 1097, height 720, top 180 and left 823, ending exactly at the right edge.
    p.width = screenWidth * 4 / 7;
    p.height = screenHeight * 2 / 3;
    p.top = (screenHeight - p.height) / 2;
    p.left = screenWidth - p.width;
    return p;
}

std::string CurveName(const std::string& title)
{
    if (title.find("column data") != std::string::npos)
        return title.substr(0, 1) + "-data";
    // The first opening and the last closing bracket keep nested ones whole: "B(sin(A))" gives
    // "sin(A)". An empty "()" falls through to the whole title.
    const auto open = title.find('(');
    const auto close = title.rfind(')');
    if (open != std::string::npos && close != std::string::npos && close > open + 1)
        return title.substr(open + 1, close - open - 1);
    return title;
}

int CurveLabelStep(int firstCurveCount)
{
    return std::max(firstCurveCount / 16, 1);
}

int CurveNameIndex(int count, int rank, int step, bool onLine)
{
    // Worked in long long because rank * step could overflow an int. With 100 points, rank 2 and
    // step 6, the index is 87 for the points and 86 for the line.
    const long long k = static_cast<long long>(count) - (onLine ? 2 : 1) - static_cast<long long>(rank) * step;
    return k >= 0 && k < count ? static_cast<int>(k) : -1;
}

void SortCurvePoints(std::vector<double>& xs, std::vector<double>& ys)
{
    const std::size_t n = std::min(xs.size(), ys.size());
    if (std::is_sorted(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(n)))
        return;
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorting indices instead of values lets one order be applied to both arrays, so each Y stays
    // with its X.
    std::stable_sort(order.begin(), order.end(), [&xs](std::size_t a, std::size_t b) { return xs[a] < xs[b]; });
    std::vector<double> sx(n), sy(n);
    for (std::size_t i = 0; i < n; ++i) {
        sx[i] = xs[order[i]];
        sy[i] = ys[order[i]];
    }
    std::copy(sx.begin(), sx.end(), xs.begin());
    std::copy(sy.begin(), sy.end(), ys.begin());
}

CurveFigures FiguresOfCurve(const std::vector<double>& xs, const std::vector<double>& ys)
{
    CurveFigures f;
    const std::size_t n = std::min(xs.size(), ys.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!(xs[i] > 0))
            f.xNotPositive = true;
        if (!(ys[i] > 0))
            f.yNotPositive = true;
        f.maxAbsY = std::max(f.maxAbsY, std::fabs(ys[i]));
    }
    return f;
}

bool YRangeWarning(double largestMaxAbsY, double smallestMaxAbsY)
{
    return largestMaxAbsY > 0 && smallestMaxAbsY > 0 && largestMaxAbsY > 20 * smallestMaxAbsY;
}

int ChooseLineShape(int chartWidth, int mostPoints)
{
    return chartWidth < 2 * mostPoints ? 1 : 2;
}

void LogAxisBounds(double& minimum, double& maximum)
{
    if (minimum > 0)
        return;
    // Both changes together keep the maximum above the minimum: -5 to 0.05 becomes 0.001 to 0.1,
    // and -5 to 40 becomes 0.001 to 40.
    if (maximum < 0.1)
        maximum = 0.1;
    minimum = 0.001;
}

std::string SingleCurveTitle(const std::string& caption, const std::string& label)
{
    if (label.find("column data") != std::string::npos)
        return caption + " " + label;
    if (label.size() > 3 && label.front() == '(' && label.back() == ')')
        return label.substr(1, label.size() - 2);
    return label;
}

int BreakRedrawSpan(int points, int chartWidth)
{
    // The floor of 1 rules out a zero or negative divisor. 5000 points on a width of 990 give
    // 10000 / 1000 + 1 = 11.
    const int div = std::max(chartWidth + 10, 1);
    return 2 * points / div + 1;
}

namespace {

// Point indices of a narrow excursion: centre is its extreme, start and end are the outer points
// of the two segments crossing a level, so start < centre < end.
struct Spike {
    int centre;
    int start;
    int end;
};

// The slope of segment a -> b, false when its dx is not positive.
bool SlopeOf(const double* xs, const double* ys, int a, int b, double& slope)
{
    const double dx = xs[b] - xs[a];
    if (!(dx > 0))
        return false;
    slope = (ys[b] - ys[a]) / dx;
    return true;
}

// One scan over the levels: peaks (downward from ymax) or troughs (upward from ymin).
void ScanSpikes(const double* ys, int n, double ymin, double ymax, double step, double threshold, bool peaks,
                std::vector<Spike>& spikes)
{
    // The levels are 200 at most; the cap only guards against rounding.
    int levels = 0;
    // Starting at the extreme meets a tip where it is narrowest; later levels cut the same spike
    // lower down, where it is usually wider.
    for (double m = peaks ? ymax : ymin; (peaks ? m > ymin : m < ymax) && levels < 1000;
         m += peaks ? -step : step, ++levels) {
        bool open = false;
        int o = 0;
        for (int k = 0; k + 1 < n; ++k) {
            const double a = ys[k];
            const double b = ys[k + 1];
            const bool rises = a <= m && m <= b;
            const bool falls = b <= m && m <= a;
            if (!open && (peaks ? rises : falls)) {
                o = k;
                open = true;
            }
            // A flat segment at the level opens and closes at once.
            if (open && (peaks ? falls : rises)) {
                const int nEnd = k + 1;
                open = false;
                // A crossing pair around a known centre is the same spike at another level. Its
                // bounds are replaced while it spans at most 5 segments, and no second entry is
                // added.
                auto inside = std::find_if(spikes.begin(), spikes.end(),
                                           [&](const Spike& s) { return s.centre > o && s.centre < nEnd; });
                if (inside != spikes.end()) {
                    if (nEnd - o <= 5) {
                        inside->start = o;
                        inside->end = nEnd;
                    }
                    continue;
                }
                // A spike without an inner point has no centre.
                if (nEnd - o < 2)
                    continue;
                int q = o + 1;
                for (int j = o + 2; j <= nEnd - 1; ++j)
                    if (peaks ? ys[j] > ys[q] : ys[j] < ys[q])
                        q = j;
                const double height = peaks ? ys[q] - m : m - ys[q];
                if (height > threshold && nEnd - o <= 5)
                    spikes.push_back(Spike{q, o, nEnd});
            }
        }
    }
}

void ClassifySpikes(const double* xs, const double* ys, const std::vector<Spike>& spikes, double s, bool peaks,
                    std::vector<std::uint8_t>& flags)
{
    for (const Spike& sp : spikes) {
        const int q = sp.centre;
        double slope = 0;
        if (sp.end - q == 1) {
            if (SlopeOf(xs, ys, q, sp.end, slope) && std::fabs(slope) > 0.5 * s)
                flags[static_cast<std::size_t>(sp.end)] = 1;
        } else if (q - sp.start == 1) {
            if (SlopeOf(xs, ys, sp.start, q, slope) && std::fabs(slope) > 0.75 * s)
                flags[static_cast<std::size_t>(q)] = 1;
        } else {
            const double sign = peaks ? 1.0 : -1.0;
            if (SlopeOf(xs, ys, q - 1, q, slope) && sign * slope > 0.75 * s)
                flags[static_cast<std::size_t>(q + 1)] = 1;
            else if (SlopeOf(xs, ys, q, q + 1, slope) && -sign * slope > 0.8 * s)
                flags[static_cast<std::size_t>(q)] = 1;
        }
    }
}

} // namespace

bool FindCurveBreaks(int columnKind, const std::string& formula, int xColumn, int count,
                     std::vector<std::uint8_t>& flags, const double* ys, const double* xs)
{
    const int n = std::max(count, 0);
    // Cleared before the early returns, so a caller finds count zero bytes even when nothing is
    // examined.
    flags.assign(static_cast<std::size_t>(n), 0);
    if (columnKind != 2 || xColumn < 0 || xColumn > 15 || n < 2)
        return false;
    if (formula.find(static_cast<char>('A' + xColumn)) == std::string::npos)
        return false;

    double s = 0;
    double ymin = ys[n - 1];
    double ymax = ys[n - 1];
    std::vector<double> slopes;
    slopes.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k + 1 < n; ++k) {
        double slope = 0;
        if (!SlopeOf(xs, ys, k, k + 1, slope))
            continue;
        slopes.push_back(std::fabs(slope));
        s = std::max(s, std::fabs(slope));
        ymin = std::min(ymin, ys[k]);
        ymax = std::max(ymax, ys[k]);
    }
    // A curve with points that are no finite numbers is drawn unbroken.
    if (s == 0 || !std::isfinite(s) || !std::isfinite(ymin) || !std::isfinite(ymax))
        return false;

    double sum = 0;
    int ordinary = 0;
    // Slopes below half the steepest represent the ordinary course of the curve. The search goes
    // on only with at least four of them and a mean of at most a tenth of s: for s = 100 a mean of
    // 3 continues, a mean of 11 ends it.
    for (double a : slopes)
        if (a < s / 2) {
            sum += a;
            ++ordinary;
        }
    if (ordinary < 4 || 10 * (sum / ordinary) > s)
        return false;

    // One hundredth of half the range: y from -50 to 150 gives step 1 and threshold 2, hence about
    // 200 levels in each scan.
    const double step = (ymax - (ymax + ymin) / 2) * 0.01;
    const double threshold = 2 * step;
    if (!(step > 0))
        return false;

    std::vector<Spike> spikes;
    ScanSpikes(ys, n, ymin, ymax, step, threshold, true, spikes);
    ClassifySpikes(xs, ys, spikes, s, true, flags);
    // The list is carried over, so the trough scan recognises centres already found as peaks.
    // ClassifySpikes only sets flags, so earlier marks stay.
    ScanSpikes(ys, n, ymin, ymax, step, threshold, false, spikes);
    ClassifySpikes(xs, ys, spikes, s, false, flags);
    // Going forward, only the last of several adjacent flags survives: flags on 3, 4 and 5 leave
    // just 5.
    for (int k = 0; k + 1 < n; ++k)
        if (flags[static_cast<std::size_t>(k + 1)] == 1)
            flags[static_cast<std::size_t>(k)] = 0;
    // This reports spikes, not flags: when no slope reaches its limit, the result is true with all
    // flags 0.
    return !spikes.empty();
}

CurveLinePlan PlanCurveLine(const std::vector<std::uint8_t>& flags, int count, int span, int segmentsLeft)
{
    CurveLinePlan plan;
    const int n = std::min(count, static_cast<int>(flags.size()));
    plan.hidden.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
    int left = segmentsLeft;
    for (int k = 0; k < n; ++k) {
        plan.drawn = k + 1;
        if (flags[static_cast<std::size_t>(k)] == 1 && left > 0) {
            plan.hidden[static_cast<std::size_t>(k)] = 1;
            CurveLinePlan::Segment seg;
            // For k = 10 and span 3 the segment covers points 6 to 9; a flag on 8 moves its start
            // to 8, so it does not redraw across that earlier break.
            seg.first = std::max(0, k - 1 - span);
            seg.last = k - 1;
            for (int j = seg.first; j <= seg.last; ++j)
                if (flags[static_cast<std::size_t>(j)] == 1)
                    seg.first = j;
            plan.segments.push_back(seg);
            --left;
        }
        // Tested after the point is handled, so segmentsLeft 0 still yields one drawn point, and
        // using the last segment sets stopped even at the final point.
        if (left <= 0) {
            plan.stopped = true;
            break;
        }
    }
    plan.hidden.resize(static_cast<std::size_t>(plan.drawn));
    return plan;
}

} // namespace numexa
