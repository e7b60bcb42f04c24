/*
 * Computes what a held axis control does to a chart axis. AxisHoldDivisor picks the divisor that
 * AxisHoldPass turns into a step of the present range, and AxisReleaseStep then picks a rounded
 * increment for the range left. ClearRowsUpToEmptyRun works apart from these, on grid rows reached
 * through two callbacks.
 */
#include "modules/ResultChart.h"

#include <cmath>

#include "formula/NumberText.h"

namespace numexa {

int AxisHoldDivisor(bool yControl, bool spectrumModule, int spectrumPointCount)
{
    // With 400 points this gives 2000 / 3 = 666. From 400000 points on the quotient is 0, which
    // AxisHoldPass refuses.
    if (spectrumModule)
        return 2000 / (std::max(0, spectrumPointCount) / 200 + 1);
    return yControl ? 200 : 300;
}

bool AxisHoldPass(int move, int divisor, double& min, double& max)
{
    if (divisor <= 0)
        return false;
    const double step = (max - min) / divisor;
    double lo = min, hi = max;
    switch (move) {
    case LowerXMax: hi = std::max(hi - step, lo + AxisLeastRange); break;
    case RaiseXMax: hi += step; break;
    case LowerXMin: lo -= step; break;
    case RaiseXMin: lo = std::min(lo + step, hi - AxisLeastRange); break;
    case RaiseYMax: hi += step; break;
    case LowerYMax:
        hi -= step;
        if (hi - lo < AxisLeastRange) return false;
        break;
    case RaiseYMin:
        lo += step;
        if (hi - lo < AxisLeastRange) return false;
        break;
    case LowerYMin: lo -= step; break;
    default: return false;
    }
    const double range = hi - lo;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(range) || std::fabs(lo) > AxisHoldLimit ||
        std::fabs(hi) > AxisHoldLimit || std::fabs(range) > AxisHoldLimit)
        return false;
    min = lo;
    max = hi;
    return true;
}

bool AxisReleaseStep(double min, double max, double& increment, std::string& valueFormat)
{
    double step = 0.1;
    std::string format;
    if (!NiceAxisIncrement(step, format, (max - min) * 0.1))
        return false;
    increment = step;
    valueFormat = format;
    return true;
}

int ClearRowsUpToEmptyRun(int firstRow, int rowCount, int emptyRunLimit, const std::function<bool(int)>& rowEmpty,
                          const std::function<void(int)>& clearRow)
{
    int run = 0;
    int row = firstRow;
    for (; row < rowCount; ++row) {
        // Emptiness is read before the row is cleared; afterwards a filled row could no longer be
        // told apart.
        const bool empty = rowEmpty(row);
        clearRow(row);
        run = empty ? run + 1 : 0;
        if (run >= emptyRunLimit)
            break;
    }
    // When the loop runs out, row equals rowCount, so the last row is returned.
    return std::min(row, rowCount - 1);
}

} // namespace numexa
