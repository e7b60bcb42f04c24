#pragma once
// The rules of the result chart of the special modules, without a window.
// Its axis controls are held down to move one limit of an axis: every pass
// moves the limit by the axis range divided by a divisor (so the movement is
// geometric), the limits keep a least range of 0.1, and the release gives the
// axis a rounded step. The moves are numbered as the bytes of the main
// window's hold flags. Beside them: the height of the vertical root marks,
// and the emptying of grid rows up to a run of empty rows.

#include <functional>
#include <string>

namespace numexa {

enum AxisHoldMove {
    LowerXMax = 0, // XmaxChange, left half
    RaiseXMax = 1, // XmaxChange, right half
    LowerXMin = 2, // XminChange, left half
    RaiseXMin = 3, // XminChange, right half
    LowerYMax = 4, // YmaxChange, lower half
    RaiseYMax = 5, // YmaxChange, upper half
    LowerYMin = 6, // YminChange, lower half
    RaiseYMin = 7, // YminChange, upper half
};

// The least range the controls leave an axis.
constexpr double AxisLeastRange = 0.1;
// Beyond this a limit or the range counts as runaway and the hold ends.
constexpr double AxisHoldLimit = 1e300;
// The pause from the start of one pass of a held control to the next.
constexpr int AxisHoldPaceMs = 10;

// The divisor of a pass: 300 for the X controls, 200 for the Y controls; in
// the spectrum module 2000 / (points / 200 + 1) for both, in integers.
int AxisHoldDivisor(bool yControl, bool spectrumModule, int spectrumPointCount);

// One pass of a held control on the limits min and max. False when the hold
// ends here, the limits untouched: a Y control that would leave less than the
// least range, or a limit or range that would not be finite or would pass
// AxisHoldLimit. The X controls hold a limit at the least range instead and go on.
bool AxisHoldPass(int move, int divisor, double& min, double& max);

// The axis step set on release: NiceAxisIncrement from a start of 0.1 for a
// tenth of the range. False, outputs untouched, when it finds none.
bool AxisReleaseStep(double min, double max, double& increment, std::string& valueFormat);

// Half the height of a root mark: a quarter of the left axis's range.
inline double RootMarkHeight(double leftMin, double leftMax) { return (leftMax - leftMin) * 0.25; }

// Empties rows from firstRow on (below rowCount) until the emptyRunLimit-th
// row in a row that was already empty; every row visited is cleared. A row is
// empty when rowEmpty says so. Returns the last row visited (firstRow - 1 when none).
int ClearRowsUpToEmptyRun(int firstRow, int rowCount, int emptyRunLimit, const std::function<bool(int row)>& rowEmpty,
                          const std::function<void(int row)>& clearRow);

} // namespace numexa
