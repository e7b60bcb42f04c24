/*
 * Turns two text columns of a grid into F ratios for a family of polynomial fits and picks one
 * mode and order. RunFitDriver works in a fixed order: parse cells, gather pairs and ranges,
 * derive offsets, sort by x, shift the pairs, then fit. FitState carries the pairs and the header
 * record carries ranges, flags and F texts. Those texts link fitting to choice, since ChooseFit
 * reads its numbers back from them. FittingViewScan and StoredCurveOf pack state and header into
 * the structures used to evaluate a curve.
 */
#include "fitting/FitDriver.h"

#include "fitting/FitInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "formula/NumberText.h"
#include "table/GridModel.h"

namespace numexa {

namespace {

constexpr int XColumn = 1;
constexpr int YColumn = 2;
constexpr int FirstRow = GridModel::FirstDataRow;

// Only neighbours are compared, so equal values must already be adjacent: 1, 1, 2, 3, 3 gives 3.
int DistinctCount(const std::vector<double>& sorted)
{
    if (sorted.empty())
        return 0;
    int distinct = 1;
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i] != sorted[i - 1])
            ++distinct;
    return distinct;
}

} // namespace

const std::array<std::string, FitState::ModeCount>& FitModeNameTexts()
{
    static const std::array<std::string, FitState::ModeCount> names = {
        "Y = f(X)", "Y = f(logX)", "logY = f(X)", "logY = f(logX)",
        "X = f(Y)", "X = f(logY)", "logX = f(Y)", "logX = f(logY)"};
    return names;
}

// The coefficients come from the state here, while StoredCurveOf takes those kept in the header.
InverseScan FittingViewScan(const FitState& state, const TFitCurveHeaderRec& header, int mode)
{
    InverseScan s;
    s.mode = mode;
    s.coefficients = state.FitCoefficients;
    s.yMin = header.FitYMin;
    s.yMax = header.FitYMax;
    s.yOffset = header.FitYOffset;
    s.fittingView = true;
    // The clamp keeps a negative or too large PairCount from indexing beyond MaxPairs pairs; at 0,
    // firstY and lastY keep their default 0.
    const int count = std::clamp(static_cast<int>(header.PairCount), 0, FitState::MaxPairs);
    if (count > 0) {
        // After a complete run FitPairs is sorted by x and already offset, so these are y' values,
        // unlike yMin and yMax. The y' of pair i is at 2 * i + 1; with 4 pairs the last is at
        // index 7.
        s.firstY = state.FitPairs[1];
        s.lastY = state.FitPairs[2 * (count - 1) + 1];
    }
    s.yMonotonic = header.YMonotonic != 0;
    return s;
}

StoredFitCurve StoredCurveOf(const TFitCurveHeaderRec& header)
{
    StoredFitCurve c;
    c.mode = header.FitMode;
    c.coefficients = header.CurveCoefficients;
    c.xMin = header.FitXMin;
    c.xMax = header.FitXMax;
    c.xOffset = header.FitXOffset;
    c.yOffset = header.FitYOffset;
    c.yMin = header.FitYMin;
    c.yMax = header.FitYMax;
    return c;
}

std::string FRatioText(double f)
{
    // Rounding here affects the choice, because ChooseFit compares the texts: 11.6 and 12.4 both
    // become "12" and tie, while 15000000 becomes "1.50E+07".
    char buf[64];
    std::snprintf(buf, sizeof buf, f <= 1e7 ? "%.0f" : "%.2E", f);
    return buf;
}

void TransformFitPairs(int mode, int count, const double* pairs, double* out)
{
    // The swap comes before the logarithms, so logU and logV refer to the swapped pair: mode 6
    // puts y in u and log x in v.
    const bool swap = mode >= 4;
    const bool logU = mode == 1 || mode == 3 || mode == 5 || mode == 7;
    const bool logV = mode == 2 || mode == 3 || mode == 6 || mode == 7;
    for (int l = 0; l < count; ++l) {
        double u = pairs[2 * l], v = pairs[2 * l + 1];
        if (swap)
            std::swap(u, v);
        out[2 * l] = logU ? std::log10(u) : u;
        out[2 * l + 1] = logV ? std::log10(v) : v;
    }
}

double FitOffset(bool notPositive, double minimum, double maximum, double factor)
{
    // Positive data are also shifted when they lie far from 0 compared with their span: 100 to 110
    // with factor 0.33 gives 3.3 < 100, hence an offset of 1 - 100 = -99.0 and a new minimum of 1.
    if (!notPositive && !(minimum > 0.1 && (maximum - minimum) * factor < minimum))
        return 0.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", 0.1 * (maximum - minimum) - minimum);
    double offset = std::atof(buf);
    // Rounding to one decimal can lose the margin: for 0 to 0.3 the text is "0.0", which would
    // leave the minimum at 0, so 0.1 is added.
    if (!(minimum + offset > 0.0))
        offset += 0.1;
    return offset;
}

// The division is in integers: order 3 needs 6 / 5 = 1, plus 7, so 8 usable pairs.
bool OrderIsTried(int order, int usableCount) { return usableCount >= order * 2 / 5 + 2 * order + 1; }

const char* TooManyFitPairsText() { return "At most 2510 data points for fitting"; }

bool ChooseFit(const TFitCurveHeaderRec& header, FitChoice& choice)
{
    struct Cell {
        int mode = -1, order = 0;
        double value = -1.0;
    };
    // Finds the largest value outside one skipped cell; -1 and 0 skip nothing. The strict
    // comparison keeps the earlier cell on a tie, and the starting value -1 lets a ratio of 0 win.
    auto scan = [&header](int skipMode, int skipOrder) {
        Cell best;
        for (int m = 0; m < FitState::ModeCount; ++m)
            for (int k = 1; k <= TFitCurveHeaderRec::Orders; ++k) {
                if (m == skipMode && k == skipOrder)
                    continue;
                const std::string text = header.FRatioTexts[m][k - 1].text();
                if (text.empty())
                    continue;
                const double v = TextToNumber(text);
                if (best.value < 0.0 || v > best.value)
                    best = Cell{m, k, v};
            }
        return best;
    };
    const Cell best = scan(-1, 0);
    if (best.mode < 0)
        return false;
    const Cell second = scan(best.mode, best.order);
    // With a best of 200 at order 4, a second of 180 at order 2 is 10 % lower and replaces it; one
    // of 160 is 20 % lower and does not.
    Cell chosen = best;
    // A best of 0 leaves nothing to compare against: it is kept.
    if (second.mode >= 0 && best.value > 0.0 && (best.value - second.value) / best.value < 0.15
        && second.order < best.order)
        chosen = second;
    choice.mode = chosen.mode;
    choice.order = chosen.order;
    return true;
}

FitRunReport RunFitDriver(GridModel& grid, FitState& state, TFitCurveHeaderRec& header)
{
    FitRunReport report;
    const int rows = grid.rowCount();

    // Reading: twelve empty rows are bridged, the thirteenth ends it. A number
    // text is read whole, its exponent too, as the table's cells are.
    int emptyRun = 0, lastX = 0, lastY = 0, counted = 0;
    for (int r = FirstRow; r < rows; ++r) {
        const std::string& xt = grid.cell(XColumn, r);
        const std::string& yt = grid.cell(YColumn, r);
        if (xt.empty() && yt.empty()) {
            if (++emptyRun >= 13)
                break;
            continue;
        }
        // Any text in either cell ends the empty run, even one that is no number; such a cell is
        // stored as 0 and forms no pair.
        emptyRun = 0;
        const bool xNumber = IsNumberText(xt);
        grid.setValue(XColumn, r, xNumber ? TextToNumber(xt) : 0.0);
        if (xNumber)
            lastX = r;
        const bool yNumber = IsNumberText(yt);
        grid.setValue(YColumn, r, yNumber ? TextToNumber(yt) : 0.0);
        if (yNumber)
            lastY = r;
        if (xNumber && yNumber)
            ++counted;
    }
    header.LastDataRow = static_cast<std::int32_t>(MaxOf(lastX, lastY));
    if (counted < 3) {
        report.messageCodes.push_back(14);
        return report;
    }
    // This must precede the gathering loop, which stops at MaxPairs and would otherwise drop the
    // remaining pairs silently.
    if (counted > FitState::MaxPairs) {
        report.tooManyPairs = true;
        return report;
    }

    // Pairs, log-axis flags and ranges.
    header.NoXLogAxis = 0;
    header.NoYLogAxis = 0;
    int count = 0;
    for (int r = FirstRow; r <= header.LastDataRow && count < FitState::MaxPairs; ++r) {
        const std::string& xt = grid.cell(XColumn, r);
        const std::string& yt = grid.cell(YColumn, r);
        if (xt.empty() || yt.empty() || !IsNumberText(xt) || !IsNumberText(yt))
            continue;
        const double x = grid.value(XColumn, r), y = grid.value(YColumn, r);
        state.FitPairs[2 * count] = x;
        state.FitPairs[2 * count + 1] = y;
        if (!(x > 0.0))
            header.NoXLogAxis = 1;
        if (!(y > 0.0))
            header.NoYLogAxis = 1;
        // The first pair seeds the extremes, so ranges left in the header by an earlier run have
        // no influence.
        if (count == 0) {
            header.FitXMin = header.FitXMax = x;
            header.FitYMin = header.FitYMax = y;
        } else {
            header.FitXMin = MinOf(header.FitXMin, x);
            header.FitXMax = MaxOf(header.FitXMax, x);
            header.FitYMin = MinOf(header.FitYMin, y);
            header.FitYMax = MaxOf(header.FitYMax, y);
        }
        ++count;
    }
    // The raw values are tested before any offset is derived, and a refusal leaves the offsets and
    // PairCount as they were.
    report.rangeProblem = FitRangeProblem(state.FitPairs.data(), count);
    if (!report.rangeProblem.empty())
        return report;
    header.FitYOffset = FitOffset(header.NoYLogAxis == 1, header.FitYMin, header.FitYMax, 0.35);
    header.FitXOffset = FitOffset(header.NoXLogAxis == 1, header.FitXMin, header.FitXMax, 0.33);
    if (count < 3) {
        report.messageCodes.push_back(14);
        return report;
    }
    header.PairCount = count;

    // Sort by ascending x; pairs of equal x keep their table order.
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&state](int a, int b) { return state.FitPairs[2 * a] < state.FitPairs[2 * b]; });
    // The sorted values go through copies because writing straight into FitPairs would overwrite
    // pairs that order still refers to.
    std::vector<double> xs(static_cast<std::size_t>(count)), ys(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        xs[i] = state.FitPairs[2 * order[i]];
        ys[i] = state.FitPairs[2 * order[i] + 1];
    }
    for (int i = 0; i < count; ++i) {
        state.FitPairs[2 * i] = xs[i];
        state.FitPairs[2 * i + 1] = ys[i];
    }
    // Counting needs y sorted by value, while the monotony test below needs ys in x order, hence a
    // separate copy.
    std::vector<double> sortedY = ys;
    std::sort(sortedY.begin(), sortedY.end());
    const int distinctX = DistinctCount(xs);
    const int distinctY = DistinctCount(sortedY);
    // Repeated values add no support for a higher order: 4 distinct x and 9 distinct y give 4,
    // which admits order 1 only.
    header.UsableCount = static_cast<std::int32_t>(MinOf(distinctX, distinctY));
    if (header.UsableCount < 3) {
        report.messageCodes.push_back(14);
        return report;
    }

    header.FitXMin = xs.front();
    header.FitXMax = xs.back();
    if (header.FitXMin > 1 && (header.FitXMax - header.FitXMin) * 0.33 < header.FitXMin)
        header.NoXLogAxis = 1;

    // Monotony of y in x order.
    int net = 0;
    for (int i = 1; i < count; ++i) {
        if (ys[i] > ys[i - 1])
            ++net;
        else if (ys[i] < ys[i - 1])
            --net;
    }
    // A YMonotonic of 0 does not end the run: message 15 is queued and modes 4 to 7 are left out
    // below.
    if (distinctY - 1 > std::abs(net)) {
        report.messageCodes.push_back(15);
        header.YMonotonic = 0;
    } else {
        header.YMonotonic = 1;
    }

    // The shift comes last, so the header's ranges stay in table units while FitPairs holds x' and
    // y' from here on.
    for (int i = 0; i < count; ++i) {
        state.FitPairs[2 * i] += header.FitXOffset;
        state.FitPairs[2 * i + 1] += header.FitYOffset;
    }

    // Every mode and order the data allow.
    std::vector<double> work(static_cast<std::size_t>(2 * count));
    for (int m = 0; m < state.FitModeCount && m < FitState::ModeCount; ++m) {
        // The inverse modes are solved for Y by a scan that needs monotonic data. Emptying their
        // texts keeps ChooseFit from selecting them.
        if (m >= 4 && header.YMonotonic != 1) {
            for (int k = 1; k <= TFitCurveHeaderRec::Orders; ++k)
                header.FRatioTexts[m][k - 1].setText("");
            continue;
        }
        TransformFitPairs(m, count, state.FitPairs.data(), work.data());
        for (int k = 1; k <= TFitCurveHeaderRec::Orders; ++k) {
            if (!OrderIsTried(k, header.UsableCount))
                continue;
            // FitPolynomial stores k + 1 coefficients, three quality figures and then F, so order
            // 2 has F at index 6. Each fit overwrites LsqResult, which therefore ends with the
            // last fit tried, not the chosen one.
            if (FitPolynomial(count, work.data(), state.LsqResult.data(), k))
                header.FRatioTexts[m][k - 1].setText(FRatioText(state.LsqResult[k + 4]));
            else
                header.FRatioTexts[m][k - 1].setText("");
        }
    }
    report.fitted = true;

    FitChoice choice;
    // When every text is empty, FitMode and FitOrder keep their former values and chosen stays
    // false although fitted is true.
    if (ChooseFit(header, choice)) {
        header.FitMode = static_cast<std::uint8_t>(choice.mode);
        header.FitOrder = static_cast<std::uint8_t>(choice.order);
        report.chosen = true;
    }
    return report;
}

} // namespace numexa
