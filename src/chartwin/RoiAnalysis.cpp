// The region-of-interest analysis of a chart curve (see RoiAnalysis.h).

#include "chartwin/RoiAnalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fitting/FitPolynomial.h"
#include "modules/ResultChart.h"

namespace numexa {

namespace {

// Computes the figures of a region on one curve, and the steps by which a held button moves an
// axis bound. The functions keep no state between calls: results travel in returned structs and in
// the AxisHold that AxisHoldStep updates. Points with left <= X <= right count as inside, and
// values between points come from straight-line interpolation in Between. RoiHomogeneity supplies
// HomogeneityTextsOf, while RoiPeakIndex, EvenSpacing and RoiNoiseLevel yield what
// AnalyseAreaAndPeak takes. FitRoi fits shifted data, so its result must be read through
// RoiFitValue, which undoes the shifts.
int Count(const Values& x, const Values& y) { return static_cast<int>(std::min(x.size(), y.size())); }
double At(const Values& v, int i) { return v[static_cast<std::size_t>(i)]; }

// The value at `at` on the line through points i and j (Y(j) for equal X).
double Between(const Values& x, const Values& y, int i, int j, double at)
{
    const double dx = At(x, j) - At(x, i);
    if (dx == 0)
        return At(y, j);
    // For points (2, 10) and (4, 20), at = 3 gives 10 + 1 * 10 / 2 = 15. Nothing is clamped, so an
    // `at` outside the two points is extrapolated.
    return At(y, i) + (at - At(x, i)) * (At(y, j) - At(y, i)) / dx;
}

// The curve's value at a boundary, never read outside the curve.
double ValueAt(const Values& x, const Values& y, double at)
{
    // Needs at least one point. Beyond either end the curve continues flat at its end value, and a
    // curve of one point is answered by these two tests.
    const int n = Count(x, y);
    if (at <= At(x, 0))
        return At(y, 0);
    if (at >= At(x, n - 1))
        return At(y, n - 1);
    int j = 1;
    while (j < n - 1 && At(x, j) < at)
        ++j;
    return Between(x, y, j - 1, j, at);
}

// Cuts towards zero, so -3.7 gives -3. Values that are not finite or too large give 0, because
// converting them to a 64-bit integer would be undefined.
std::int64_t WholePart(double v)
{
    constexpr double limit = 9.2e18; // within the 64-bit range
    if (!std::isfinite(v) || std::fabs(v) >= limit)
        return 0;
    return static_cast<std::int64_t>(std::trunc(v));
}

} // namespace

double RoiNoiseLevel(const Values& y)
{
    const int n = static_cast<int>(y.size());
    if (n < 3)
        return 0;
    std::vector<double> d(static_cast<std::size_t>(n - 2));
    double dmax = 0, dmin = 0;
    for (int i = 1; i <= n - 2; ++i) {
        // The distance from the midpoint of the neighbours is 0 on a straight slope, so a steady
        // rise does not count as noise; the values 0, 4, 0 give 4.
        const double v = At(y, i) - (At(y, i - 1) + At(y, i + 1)) / 2;
        d[static_cast<std::size_t>(i - 1)] = v;
        const double a = std::fabs(v);
        dmax = std::max(dmax, a);
        if (dmin == 0 || a < dmin)
            dmin = a;
    }
    // Only the lowest fifth of the deviation range counts, which keeps sharp peaks and edges out.
    // Deviations 1, 2 and 11 give a threshold of 3, so 1 and 2 remain and the level is sqrt(5 /
    // 2), about 1.58. With all magnitudes equal none lies below the threshold and the result is 0.
    const double threshold = dmin + 0.2 * (dmax - dmin);
    double sum = 0;
    int count = 0;
    for (double v : d)
        if (std::fabs(v) < threshold) {
            sum += v * v;
            ++count;
        }
    return count ? std::sqrt(sum / count) : 0;
}

RoiBounds DefaultRoi(const Values& x, double axisMin, double axisMax)
{
    RoiBounds b;
    const int n = static_cast<int>(x.size());
    if (n < 2) {
        b.analyse = false;
        return b;
    }
    // With 12 points q is 3: the region holds points 3 to 8, and its boundaries lie halfway
    // between points 2 and 3 and between points 8 and 9.
    const int q = n / 4;
    b.leftIndex = q;
    b.rightIndex = n - 1 - q;
    b.leftX = q > 0 ? (At(x, q - 1) + At(x, q)) / 2 : At(x, 0);
    b.rightX = q > 0 ? (At(x, b.rightIndex) + At(x, b.rightIndex + 1)) / 2 : At(x, n - 1);
    const double d = 0.2 * (axisMax - axisMin);
    // A boundary exactly on the axis end is moved too. For an axis from 0 to 10 the left one goes
    // to 2 and the right one to 8, and the index is then searched again to match.
    if (!(b.leftX > axisMin)) {
        b.leftX = axisMin + d;
        const auto it = std::lower_bound(x.begin(), x.end(), b.leftX);
        if (it == x.end())
            b.analyse = false;
        b.leftIndex = static_cast<int>(it - x.begin());
    }
    if (!(b.rightX < axisMax)) {
        b.rightX = axisMax - d;
        const auto it = std::upper_bound(x.begin(), x.end(), b.rightX);
        if (it == x.end())
            b.analyse = false;
        b.rightIndex = static_cast<int>(it - x.begin()) - 1;
    }
    return b;
}

double ReleasedLeftX(const Values& x, double at, double rightX)
{
    const double dx = At(x, 1) - At(x, 0);
    double v = at;
    if (v < At(x, 0) - 0.5 * dx)
        v = At(x, 0) - 0.5 * dx;
    if (!(v < rightX - 1.2 * dx))
        v = rightX - 1.2 * dx;
    return v;
}

double ReleasedRightX(const Values& x, double at, double leftX)
{
    const int n = static_cast<int>(x.size());
    const double dx = At(x, 1) - At(x, 0);
    // The stop past the end uses the last spacing, whereas the minimum width below uses the first.
    // The width rule comes last and may push the boundary beyond this stop.
    const double end = At(x, n - 1) + 0.5 * (At(x, n - 1) - At(x, n - 2));
    double v = at;
    if (v > end)
        v = end;
    if (v - 1.2 * dx < leftX)
        v = leftX + 1.2 * dx;
    return v;
}

int FirstIndexAtOrAbove(const Values& x, double v)
{
    const auto it = std::lower_bound(x.begin(), x.end(), v);
    return it == x.end() ? 0 : static_cast<int>(it - x.begin());
}

int LastIndexAtOrBelow(const Values& x, double v)
{
    // Among equal X values this finds the last one and FirstIndexAtOrAbove the first, so together
    // they enclose all points lying on a boundary.
    const auto it = std::upper_bound(x.begin(), x.end(), v);
    return it == x.begin() ? static_cast<int>(x.size()) - 1 : static_cast<int>(it - x.begin()) - 1;
}

bool RoiOnCurve(const Values& x, double leftX, double rightX)
{
    const int n = static_cast<int>(x.size());
    if (n < 2)
        return false;
    // The margin of 0.51 is slightly wider than the 0.5 spacings allowed on release, so a boundary
    // resting at that stop still passes despite rounding.
    return At(x, 0) - 0.51 * (At(x, 1) - At(x, 0)) <= leftX &&
           rightX <= At(x, n - 1) + 0.51 * (At(x, n - 1) - At(x, n - 2)) && rightX > leftX;
}

bool RoiNegative(const Values& x, const Values& y, double leftX, double rightX)
{
    for (int i = 0; i < Count(x, y); ++i)
        if (At(x, i) >= leftX && At(x, i) <= rightX && At(y, i) < 0)
            return true;
    return false;
}

std::string RegionText(double leftX, double rightX, int xDec, const ColumnValueForm& xForm)
{
    return FormatColumnValue(xDec, leftX, xForm) + " -> " + FormatColumnValue(xDec, rightX, xForm);
}

bool ScanValue(const Values& x, const Values& y, double at, double& value)
{
    for (int i = 0; i + 1 < Count(x, y); ++i) {
        // Intervals of zero width are passed over, so Between never divides by zero here. At a
        // point shared by two intervals the left one answers, and value stays untouched when none
        // does.
        if (At(x, i + 1) - At(x, i) > 0 && At(x, i) <= at && at <= At(x, i + 1)) {
            value = Between(x, y, i, i + 1, at);
            return true;
        }
    }
    return false;
}

// The extremes include interpolated values at the boundaries, but count, mean and deviation use
// only points inside. For points (0, 0) and (10, 10) and the region 4 to 6, the minimum is 4 and
// the maximum 6 while count is 0.
Homogeneity RoiHomogeneity(const Values& x, const Values& y, double leftX, double rightX)
{
    Homogeneity h;
    const int n = Count(x, y);
    auto take = [&h](double v, double at) {
        if (v < h.min) {
            h.min = v;
            h.minAt = at;
        }
        if (v > h.max) {
            h.max = v;
            h.maxAt = at;
        }
    };
    // i becomes the first point strictly right of the left boundary. A point exactly on the
    // boundary still counts, since Between returns its value there. With i at 0 the region starts
    // before the curve, and the first point stands in for the boundary.
    int i = 0;
    while (i < n && !(At(x, i) > leftX))
        ++i;
    if (i < n) {
        h.extremes = true;
        h.min = h.max = i == 0 ? At(y, 0) : Between(x, y, i - 1, i, leftX);
        h.minAt = h.maxAt = i == 0 ? At(x, 0) : leftX;
        // Both boundaries lie in the same interval, or before the first point, so no further point
        // is visited.
        if (rightX <= At(x, i)) {
            take(i == 0 ? At(y, 0) : Between(x, y, i - 1, i, rightX), rightX);
        } else {
            int j = i;
            for (; j < n && At(x, j) < rightX; ++j)
                take(At(y, j), At(x, j));
            // When the right boundary lies past the last point there is no next point to
            // interpolate towards, and the last point ends the search.
            if (j < n)
                take(Between(x, y, j - 1, j, rightX), rightX);
        }
    }

    double sumW = 0, sumWY = 0, sumY = 0;
    for (int k = 0; k < n; ++k) {
        if (At(x, k) < leftX || At(x, k) > rightX)
            continue;
        // An inner point weighs half the distance between its neighbours, even when these lie
        // outside the region; an end point weighs its one full gap. X = 0, 1, 3 gives the weights
        // 1, 1.5 and 2, so crowded points do not dominate the mean.
        const double w = n < 2         ? 1
                         : k == 0      ? At(x, 1) - At(x, 0)
                         : k == n - 1 ? At(x, n - 1) - At(x, n - 2)
                                       : (At(x, k + 1) - At(x, k - 1)) / 2;
        sumW += w;
        sumWY += w * At(y, k);
        sumY += At(y, k);
        ++h.count;
    }
    // The weights add up to 0 when all X values are equal; the plain mean then avoids a division
    // by zero.
    if (h.count > 0)
        h.mean = sumW > 0 ? sumWY / sumW : sumY / h.count;
    if (h.count >= 2) {
        // The squares are not weighted, although they are taken around the weighted mean.
        double ss = 0;
        for (int k = 0; k < n; ++k)
            if (At(x, k) >= leftX && At(x, k) <= rightX)
                ss += (At(y, k) - h.mean) * (At(y, k) - h.mean);
        h.std = std::sqrt(ss / (h.count - 1));
    }
    return h;
}

HomogeneityTexts HomogeneityTextsOf(const Homogeneity& h, double leftX, double rightX, int xDec, int yDec,
                                    char xLetter, const ColumnValueForm& xForm, const ColumnValueForm& yForm,
                                    bool commaOutput, double low, double high)
{
    HomogeneityTexts t;
    // Percentages are not column values, so they use a form without the exponent column flag but
    // with the same limits and separator.
    ColumnValueForm none;
    none.commaOutput = commaOutput;
    none.smallLimit = xForm.smallLimit;
    none.largeLimit = xForm.largeLimit;
    // Percentages are relative to the mean, so with a mean of 0 or less they are left out instead
    // of dividing by 0 or changing sign.
    const bool positive = h.mean > 0;
    auto pos = [&](double v) { return "  (" + std::string(1, xLetter) + "=" + FormatColumnValue(3, v, xForm) + ")"; };
    auto share = [&](double v, int dec) { return FormatColumnValue(dec, 100 * v / h.mean, none); };

    t.width = FormatColumnValue(xDec, rightX - leftX, xForm);
    t.centre = FormatColumnValue(xDec, (rightX + leftX) / 2, xForm);
    t.mean = FormatColumnValue(yDec + 1, h.mean, yForm) + (positive ? " (100%)" : "");
    if (h.count >= 2)
        t.std = FormatColumnValue(yDec + 1, h.std, yForm) + (positive ? " (" + share(h.std, 2) + "%)" : "");
    if (h.extremes) {
        t.min = FormatColumnValue(yDec, h.min, yForm) + (positive ? " (" + share(h.min, 1) + "%)" : "") + pos(h.minAt);
        t.max = FormatColumnValue(yDec, h.max, yForm) + (positive ? " (" + share(h.max, 1) + "%)" : "") + pos(h.maxAt);
    }
    // With comma output the left labels are empty. Otherwise the text is cut at the first bracket,
    // which drops both the percentage and the position; a text without a bracket is kept whole.
    auto beforeBracket = [commaOutput](const std::string& s) {
        return commaOutput ? std::string() : s.substr(0, s.find('('));
    };
    t.minLeft = beforeBracket(t.min);
    t.maxLeft = beforeBracket(t.max);
    t.meanLeft = beforeBracket(t.mean);
    t.minRight = positive ? "Min(" + share(h.min, 1) + " %)" : "";
    t.maxRight = positive ? "Max(" + share(h.max, 1) + " %)" : "";
    const double span = high - low;
    if (h.extremes && span > 0 && std::isfinite(span)) {
        // An extreme's line is drawn only if it is more than 1 percent of the reference span away
        // from the mean. With low = 0 and high = 200, a minimum 1.5 below the mean gets no line.
        t.minLine = (h.mean - h.min) / span > 0.01;
        t.maxLine = (h.max - h.mean) / span > 0.01;
    }
    return t;
}

bool EvenSpacing(const Values& x)
{
    if (x.size() < 2)
        return true;
    double lo = At(x, 1) - At(x, 0), hi = lo;
    for (std::size_t i = 1; i + 1 < x.size(); ++i) {
        const double d = x[i + 1] - x[i];
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // The largest gap may be up to five times the smallest: gaps of 1, 1 and 4 count as even, 1
    // and 6 do not. A repeated X beside a positive gap makes the spacing uneven.
    return !(hi > 5 * lo);
}

int RoiPeakIndex(const Values& x, const Values& y, double leftX, double rightX)
{
    int best = -1;
    for (int i = 0; i < Count(x, y); ++i)
        if (At(x, i) >= leftX && At(x, i) <= rightX && (best < 0 || At(y, i) > At(y, best)))
            best = i;
    return best;
}

// The area uses the region only, but the peak search scans the whole curve, so slices can extend
// past the boundaries. Each early return leaves peak false and keeps the area already found.
AreaAndPeak AnalyseAreaAndPeak(const Values& x, const Values& y, double leftX, double rightX, int peakIndex,
                               bool evenSpacing, double noiseLevel)
{
    AreaAndPeak r;
    const int n = Count(x, y);
    if (n < 1)
        return r;
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i) {
        if (At(x, i) < leftX || At(x, i) > rightX)
            continue;
        if (first < 0) {
            // The first strip runs from the left boundary to the first inside point. For points
            // (0, 0) and (2, 4) and the region 1 to 2 it is (2 + 4) / 2 * 1 = 3. Before the
            // curve's start the first Y is taken as constant.
            first = i;
            r.area += i == 0 ? At(y, 0) * (At(x, 0) - leftX)
                             : (Between(x, y, i - 1, i, leftX) + At(y, i)) / 2 * (At(x, i) - leftX);
        } else {
            r.area += (At(y, i - 1) + At(y, i)) / 2 * (At(x, i) - At(x, i - 1));
        }
        last = i;
    }
    if (first < 0) {
        // No point inside: the trapezoid between the values at the boundaries.
        r.area = (ValueAt(x, y, leftX) + ValueAt(x, y, rightX)) / 2 * (rightX - leftX);
    } else {
        // The closing strip reaches the right boundary, with the last Y held constant when the
        // curve has ended.
        r.area += last == n - 1 ? At(y, last) * (rightX - At(x, last))
                                : (At(y, last) + Between(x, y, last, last + 1, rightX)) / 2 * (rightX - At(x, last));
    }
    if (!(r.area > 0) || !evenSpacing || peakIndex < 0 || peakIndex >= n || first < 0)
        return r;

    const double top = At(y, peakIndex);
    // The base is the lowest Y of the whole curve, not of the region. A peak rising less than 2.82
    // noise levels above it is not analysed.
    const double base = *std::min_element(y.begin(), y.begin() + n);
    const double rise = top - base;
    if (!(rise > 0) || 2.82 * noiseLevel > rise)
        return r;
    const double step = rise / PeakLevels;
    const double tolerance = 0.01 * step;
    // This is the number of slices that fit into 2.82 noise levels. With a rise of 100 and noise
    // of 0.5 it is 3600 * 1.41 / 100 = 50.76, so 50 slices are the minimum; it never falls below
    // 20.
    const double wanted = PeakLevels * 2.82 * noiseLevel / rise;
    r.minSlices = wanted > 20 ? static_cast<int>(wanted) : 20;

    std::vector<double> widths(PeakLevels + 1);
    double centre = At(x, peakIndex), widthSum = 0, centreSum = 0, height = 0;
    double leftEdge = centre, rightEdge = centre;
    bool symmetric = false;
    int L = 0;
    // Finds the X where segment i crosses the level. A segment nearly flat compared with a slice
    // gives its middle, because dividing by a tiny difference would be unstable.
    auto cross = [&](int i, double level) {
        const double dy = At(y, i + 1) - At(y, i);
        if (std::fabs(dy) < tolerance)
            return (At(x, i) + At(x, i + 1)) / 2;
        return At(x, i) + (At(x, i + 1) - At(x, i)) * (level - At(y, i)) / dy;
    };
    bool done = false;
    // Levels go down from the top. L counts accepted slices and can lag behind k, since a level
    // without a matching pair of crossings adds none.
    for (int k = 0; k <= PeakLevels && !done && L <= PeakLevels; ++k) {
        const double level = top - k * step;
        if (level < base)
            break;
        bool rising = false;
        double left = 0;
        int from = 0;
        // A rising crossing is paired with the next falling one, and points from to i lie between
        // them. A peak at either end of the curve lacks one crossing and yields no slice there.
        for (int i = 0; i + 1 < n; ++i) {
            if (!rising) {
                if (At(y, i) <= level && level <= At(y, i + 1)) {
                    left = cross(i, level);
                    rising = true;
                    from = i + 1;
                }
                continue;
            }
            if (!(At(y, i) >= level && level >= At(y, i + 1)))
                continue;
            const double right = cross(i, level);
            int highest = from;
            for (int j = from + 1; j <= i; ++j)
                if (At(y, j) > At(y, highest))
                    highest = j;
            // The stretch above the level belongs to another peak when its highest point is not
            // peakIndex; the scan then goes on to the next rising crossing.
            if (highest != peakIndex) {
                rising = false;
                continue;
            }
            double width;
            // At first the centre is the running mean of the slice middles. Once symmetric is set
            // it stays fixed and the narrower half is doubled, so a neighbour merging on one side
            // does not widen the slice: centre 5, left 2 and right 6 give a width of 2.
            if (!symmetric) {
                width = right - left;
                centreSum += (left + right) / 2;
                centre = centreSum / (L + 1);
            } else {
                width = 2 * std::min(centre - left, right - centre);
            }
            widthSum += width;
            // L has not yet been raised for this slice, hence L + 1.
            const double meanWidth = widthSum / (L + 1);
            widths[static_cast<std::size_t>(L)] = width;
            // After enough slices, a sudden widening means the level has reached the foot of the
            // peak. The count drops this slice and the two before it, and the search ends.
            if (width > 3.6 * meanWidth && L > 2 * r.minSlices) {
                L -= 2;
                done = true;
                break;
            }
            if (!symmetric) {
                leftEdge = left;
                rightEdge = right;
                // A slice middle more than a tenth of the mean width off the centre shows a
                // lopsided foot; from the next slice on the symmetric rule applies.
                if (L > r.minSlices && std::fabs((left + right) / 2 - centre) > 0.1 * meanWidth)
                    symmetric = true;
            } else if (centre - left > right - centre) {
                leftEdge = centre - (right - centre);
                rightEdge = right;
            } else {
                leftEdge = left;
                rightEdge = centre + (centre - left);
            }
            height = top - level;
            ++L;
            break;
        }
    }
    r.slices = L;
    if (L <= r.minSlices)
        return r;
    r.peak = true;
    r.top = top;
    r.height = height;
    r.centre = centre;
    // Each slice is a strip of its width and one step of height.
    r.peakArea = widthSum * step;
    double sum = 0;
    int count = 0;
    // The half width averages five slices around the middle of the count: with 100 slices, numbers
    // 48 to 52. This smooths the noise of a single slice.
    for (int s = L / 2 - 2; s <= L / 2 + 2; ++s)
        if (s >= 0 && s < L) {
            sum += widths[static_cast<std::size_t>(s)];
            ++count;
        }
    r.halfWidth = count ? sum / count : 0;
    r.leftEdge = leftEdge;
    r.rightEdge = rightEdge;
    return r;
}

int RoiOrderCount(int m)
{
    if (m > 6)
        return MaxFitOrder;
    return m >= 2 ? m - 1 : 0;
}

// A left boundary at or below 0 is shifted so that X starts above 0: -3.5 gives 4, and 0 gives 1.
// One far from 0 compared with the region's width is brought near it: 100.7 to 110 gives -100,
// which keeps the powers of X small.
std::int64_t RoiFitXShift(double leftX, double rightX)
{
    if (leftX <= 0)
        return WholePart(-leftX) + 1;
    if (leftX > 1 && leftX > 0.33 * (rightX - leftX))
        return WholePart(-leftX);
    return 0;
}

std::int64_t RoiFitYShift(double yMin)
{
    // The smallest Y ends above 0: -2.5 gets a shift of 3 and becomes 0.5.
    return yMin <= 0 ? WholePart(-yMin) + 1 : 0;
}

std::string RoiEquationText(int order, std::int64_t xShift, std::int64_t yShift)
{
    // A negative shift brings its own minus sign from to_string, so only the positive case writes
    // a sign.
    const std::string xt = xShift == 0 ? "X" : xShift > 0 ? "(X+" + std::to_string(xShift) + ")"
                                                          : "(X" + std::to_string(xShift) + ")";
    const std::string yt = yShift == 0 ? "Y" : "Y+" + std::to_string(yShift);
    std::string text = yt + " =";
    for (int p = order; p >= 1; --p) {
        text += (p == order ? " C" : " + C") + std::to_string(p) + xt;
        if (p > 1)
            text += "<" + std::to_string(p) + ">";
    }
    return text + " + C0";
}

RoiFit FitRoi(const Values& x, const Values& y, double leftX, double rightX, int firstOrder, int lastOrder)
{
    RoiFit fit;
    std::vector<double> pairs;
    double ymin = 0;
    for (int i = 0; i < Count(x, y); ++i)
        if (At(x, i) >= leftX && At(x, i) <= rightX) {
            // The first inside point sets the minimum; starting from 0 would hide a minimum above
            // 0.
            ymin = fit.points == 0 ? At(y, i) : std::min(ymin, At(y, i));
            pairs.push_back(At(x, i));
            pairs.push_back(At(y, i));
            ++fit.points;
        }
    if (fit.points < 2)
        return fit;
    fit.xShift = RoiFitXShift(leftX, rightX);
    fit.yShift = RoiFitYShift(ymin);
    for (std::size_t k = 0; k < pairs.size(); k += 2) {
        pairs[k] += static_cast<double>(fit.xShift);
        pairs[k + 1] += static_cast<double>(fit.yShift);
    }
    double best = -1;
    std::array<double, 10> result{};
    // The number of points does not limit the orders here; RoiOrderCount holds that limit. An
    // order whose fit fails is skipped, and if none succeeds order stays 0.
    for (int k = std::max(firstOrder, 1); k <= std::min(lastOrder, MaxFitOrder); ++k) {
        result.fill(0);
        if (!FitPolynomial(fit.points, pairs.data(), result.data(), k))
            continue;
        // The result holds the coefficients from the highest power down in places 0 to k and the F
        // ratio in place k + 4, which for order 5 is the last of the ten.
        const double f = result[static_cast<std::size_t>(k + 4)];
        if (f > best) {
            best = f;
            fit.order = k;
            fit.fRatio = f;
            fit.lsq = result;
            fit.c.fill(0);
            // The order is reversed so that c[s] belongs to power s: for order 2, c[0] comes from
            // result[2]. Clearing c first matters because RoiFitValue evaluates all six powers.
            for (int s = 0; s <= k; ++s)
                fit.c[static_cast<std::size_t>(s)] = result[static_cast<std::size_t>(k - s)];
        }
    }
    return fit;
}

double RoiFitValue(const RoiFit& fit, double x)
{
    const double t = x + static_cast<double>(fit.xShift);
    // Evaluates from the highest coefficient down by repeated multiplication, then takes the Y
    // shift off again.
    double v = 0;
    for (int s = 5; s >= 0; --s)
        v = v * t + fit.c[static_cast<std::size_t>(s)];
    return v - static_cast<double>(fit.yShift);
}

bool RoiFitResidue(const RoiFit& fit, const Values& x, const Values& y, double leftX, double rightX,
                   double& residue)
{
    double sum = 0;
    int count = 0;
    for (int i = 0; i < Count(x, y); ++i) {
        if (At(x, i) < leftX || At(x, i) > rightX)
            continue;
        const double f = RoiFitValue(fit, At(x, i));
        // The deviation is relative to the fitted value, so a fitted 0 cannot be used. A fitted 10
        // against a measured 9 alone gives 10 percent.
        if (f == 0)
            continue;
        sum += ((f - At(y, i)) / f) * ((f - At(y, i)) / f);
        ++count;
    }
    if (!count)
        return false;
    residue = 100 * std::sqrt(sum / count);
    return true;
}

int AxisHoldStartDivisor(AxisBound bound, bool logarithmic, int points, bool rightButton)
{
    if (rightButton)
        return 50;
    const bool logMin = logarithmic && (bound == AxisBound::XMin || bound == AxisBound::YMin);
    // A smaller divisor means larger steps, so long curves move faster per step: 1000 points give
    // 2000 / 5 = 400. Below 400 points the whole-number division gives 1 and changes nothing.
    if (points > 200) {
        const int b = !logMin ? 2000 : bound == AxisBound::XMin ? 1000 : 10000;
        return std::max(1, b / (points / 200));
    }
    return logMin ? 10000 : 2000;
}

AxisHold StartAxisHold(AxisBound bound, bool widen, bool logarithmic, int divisor, double min, double max)
{
    AxisHold h;
    h.bound = bound;
    h.widen = widen;
    h.logarithmic = logarithmic;
    // At least 1, since both this function and each later step divide by it.
    h.divisor = std::max(divisor, 1);
    h.range0 = max - min;
    h.step = (max - min) / h.divisor;
    return h;
}

HoldStep AxisHoldStep(AxisHold& h, double& min, double& max)
{
    constexpr double limit = AxisHoldLimit;
    const bool movesMax = h.bound == AxisBound::XMax || h.bound == AxisBound::YMax;
    const bool logMin = h.logarithmic && !movesMax;
    // The new bounds are tried on copies, so a Stopped result leaves min and max as they were.
    double lo = min, hi = max;
    if (!h.widen && hi - lo < 0.002 * h.range0)
        return HoldStep::Stopped;
    // Widening raises a maximum and lowers a minimum; a negative s reverses both.
    const double s = h.widen ? h.step : -h.step;
    if (movesMax)
        hi += s;
    else
        lo -= s;
    if (!std::isfinite(lo) || !std::isfinite(hi) || std::fabs(lo) > limit || std::fabs(hi) > limit ||
        !std::isfinite(hi - lo) || (logMin && !(lo > 0)))
        return HoldStep::Stopped;
    min = lo;
    max = hi;
    // The step follows the new range, and the divisor shrinks by 10 per step until it is 60 or
    // less, so a held button speeds up. A right-button press starting at 50 keeps its divisor.
    h.step = (hi - lo) / h.divisor;
    if (h.divisor > 60)
        h.divisor -= 10;
    // The move that takes the range past ten times, or below a tenth of, its starting size is
    // still applied, but is reported as the last.
    if (h.widen ? hi - lo > 10 * h.range0 : hi - lo < 0.1 * h.range0)
        return HoldStep::MovedLast;
    return HoldStep::Moved;
}

} // namespace numexa
