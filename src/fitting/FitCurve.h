#pragma once
// Applying a fit curve to one value. A curve is the polynomial P of six
// coefficients C0 .. C5 (ascending powers) under one of eight axis modes:
// 0 Y = P(X), 1 Y = P(log X), 2 log Y = P(X), 3 log Y = P(log X) (forward,
// evaluated directly) and 4 X = P(Y), 5 X = P(log Y), 6 log X = P(Y),
// 7 log X = P(log Y) (inverse, solved for Y by a scan). All values here are
// offset values (x' = x + XOffset, y' = y + YOffset); logarithms are decimal;
// a power of ten below -308 gives 0 and above 308 is taken at 308.

#include <array>

namespace numexa {

using FitCoefficientArray = std::array<double, 6>;

// P(v) by Horner's rule from C5 down.
double EvaluateFitPolynomial(const FitCoefficientArray& c, double v);

// 10 to the power e with the -308 and 308 rules.
double ClampedPowerOfTen(double e);

// The forward value of modes 0 to 3 at x'; NaN for another mode or a log of a
// value not above 0.
double ForwardFitValue(int mode, const FitCoefficientArray& c, double xPrime);

// The fitted x' of an inverse mode (4 to 7) at the candidate y' = h.
double InverseFitValue(int mode, const FitCoefficientArray& c, double h);

// What the inverse scan needs to know of the curve and of the data it was
// fitted on.
struct InverseScan {
    int mode = 4;
    FitCoefficientArray coefficients{};
    double yMin = 0, yMax = 0;   // FitYMin, FitYMax (before the offset)
    double yOffset = 0;          // FitYOffset
    // The fitting mode itself: the scan runs over the y' of the first and last
    // fitted pair and needs monotonic data.
    bool fittingView = false;
    double firstY = 0, lastY = 0; // y' of the first and last pair sorted by x
    bool yMonotonic = false;
    int steps = 1000;            // coarse steps, and fine steps per coarse step
};

// The y' whose fitted x' is target, by a coarse scan over y' with a fine
// search at a crossing. A falling curve is scanned falling (runs of at least
// three falls, the first crossing counts), a rising one rising (runs of at
// least two rises, the last crossing counts); in the fitting view the
// direction follows the first and last y', elsewhere the fitted x' at the two
// ends of the scan. NaN values never count as a crossing, and the scan always
// ends (a range of zero width or a step too small to move y' gives no
// solution). False, result 0, when nothing is found; false, result untouched,
// for a mode below 4.
bool SolveInverseFit(const InverseScan& scan, double target, double& result);

// A stored fit curve as a field of modes 0 to 7 uses it.
struct StoredFitCurve {
    int mode = 0;
    FitCoefficientArray coefficients{};
    double xMin = 0, xMax = 0, xOffset = 0, yOffset = 0, yMin = 0, yMax = 0;
};

// The inverse scan of a stored curve (over its Y range and offset).
InverseScan StoredCurveScan(const StoredFitCurve& curve);

// Y for X through a stored curve: false when X lies outside XMin - 15 % to
// XMax + 20 % of the range, when x' is not above 0, or when the inverse scan
// finds nothing. Y is the value less the Y offset.
bool ApplyStoredFitCurve(const StoredFitCurve& curve, double x, double& y);

// The range test of the fitting view: x' from 0.85 times the first x' to 1.2
// times the last, and above 0.
bool InFittingViewRange(double xPrime, double firstX, double lastX);

} // namespace numexa
