/*
 * Evaluates fifth-degree polynomial fits, with optional logarithms on either side, and applies a
 * stored fit to an x value. Modes 0 to 3 give y directly from the shifted x. Modes 4 to 7 hold the
 * curve the other way round, x as a function of y, so SolveInverseFit chooses a y range and a
 * direction and Scan searches it for the y that yields the wanted x. NaN marks a value that cannot
 * be computed, and since comparisons with NaN are false, such a sample never counts as a crossing.
 */
#include "fitting/FitCurve.h"

#include <cmath>
#include <limits>

namespace numexa {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Odd modes take log10 of the argument, and bit 1 raises ten to the polynomial's value: mode 4
// does neither, 5 the first, 6 the second and 7 both.
bool LogMode(int mode) { return mode % 2 == 1; }
bool PowerMode(int mode) { return (mode & 2) != 0; }

double ModeValue(int mode, const FitCoefficientArray& c, double v)
{
    if (LogMode(mode)) {
        // Written as a negation so that a NaN argument is caught along with zero and negative
        // ones.
        if (!(v > 0.0))
            return NaN;
        v = std::log10(v);
    }
    const double p = EvaluateFitPolynomial(c, v);
    return PowerMode(mode) ? ClampedPowerOfTen(p) : p;
}

// The scan of one direction. falling: the crossing needs K >= N >= J after a
// run of at least three falls, and the first one ends the scan; rising:
// K <= N <= J after at least two rises, and the last one counts.
bool Scan(const InverseScan& s, bool falling, double start, double end, double target, double& solution)
{
    // A range of 10 with 100 steps gives a coarse step of 0.1 and a fine step of 0.001.
    const double coarse = std::fabs(s.yMax - s.yMin) / s.steps;
    const double fine = coarse / s.steps;
    if (!(coarse > 0.0) || !std::isfinite(coarse) || !std::isfinite(start) || !std::isfinite(end))
        return false;
    const int needRun = falling ? 3 : 2;
    auto moved = [falling](double from, double to) { return falling ? to < from : to > from; };
    auto crosses = [falling, target](double k, double j) {
        return falling ? (k >= target && target >= j) : (k <= target && target <= j);
    };
    bool found = false;
    bool first = true;
    int run = 0;
    double k = 0.0;
    double h = start;
    while (h < end) {
        double j = InverseFitValue(s.mode, s.coefficients, h);
        // run counts only the moves before the current one, so a falling scan can take a crossing
        // at the fifth sample at the earliest, a rising one at the fourth.
        if (!first && run >= needRun && crosses(k, j)) {
            bool hit = true;
            if (target == k) {
                solution = h - coarse;
            } else if (target == j) {
                solution = h;
            } else {
                // Fine search over the last coarse step.
                hit = false;
                double fh = h - coarse;
                double fk = 0.0;
                double fj = 0.0;
                // Runs to steps inclusive, so that both ends of the coarse interval are sampled.
                for (int i = 0; i <= s.steps; ++i) {
                    fj = InverseFitValue(s.mode, s.coefficients, fh);
                    if (i > 0 && crosses(fk, fj)) {
                        if (target == fk)
                            solution = fh - fine;
                        else if (target == fj)
                            solution = fh;
                        else if (fj == fk)
                            solution = fh - 0.5 * fine;
                        else
                            solution = (target - fk) * fine / (fj - fk) + (fh - fine);
                        hit = true;
                        break;
                    }
                    fk = fj;
                    fh += fine;
                }
                // A rising scan goes on from where the fine search stopped.
                h = fh;
                j = fj;
                k = fk;
            }
            // A falling scan ends here even when the fine search found nothing; in a rising scan a
            // later hit overwrites solution.
            if (falling)
                return hit;
            found = found || hit;
        }
        if (!first) {
            if (moved(k, j))
                ++run;
            else
                run = 0;
        }
        first = false;
        k = j;
        const double next = h + coarse;
        if (!(next > h))
            return found; // the step no longer moves H
        h = next;
    }
    return found;
}

} // namespace

double EvaluateFitPolynomial(const FitCoefficientArray& c, double v)
{
    // Horner's scheme, from the highest coefficient down to the constant c[0].
    double p = c[5];
    for (int j = 4; j >= 0; --j)
        p = p * v + c[j];
    return p;
}

double ClampedPowerOfTen(double e)
{
    // Keeps the power finite: an exponent of 400 gives 1e308 and one of -400 gives 0, while NaN
    // passes through both tests.
    if (e < -308.0)
        return 0.0;
    if (e > 308.0)
        e = 308.0;
    return std::pow(10.0, e);
}

double ForwardFitValue(int mode, const FitCoefficientArray& c, double xPrime)
{
    if (mode < 0 || mode > 3)
        return NaN;
    return ModeValue(mode, c, xPrime);
}

double InverseFitValue(int mode, const FitCoefficientArray& c, double h)
{
    if (mode < 4 || mode > 7)
        return NaN;
    return ModeValue(mode, c, h);
}

bool SolveInverseFit(const InverseScan& s, double target, double& result)
{
    // A forward mode leaves result untouched, whereas later failures leave it at 0.
    if (s.mode < 4)
        return false;
    result = 0.0;
    if (s.mode > 7 || s.steps < 1 || !std::isfinite(target))
        return false;
    double solution = 0.0;
    bool found = false;
    if (s.fittingView) {
        if (!s.yMonotonic || s.firstY == s.lastY)
            return false;
        // The scan always runs upward in y, so a falling one starts from lastY, the smaller end:
        // firstY 10 and lastY 2 scan from 1.7 to 12.
        if (!(s.firstY < s.lastY))
            found = Scan(s, true, 0.85 * s.lastY, 1.2 * s.firstY, target, solution);
        else
            found = Scan(s, false, 0.8 * s.firstY, 1.2 * s.lastY, target, solution);
    } else {
        const double start = 0.8 * (s.yMin + s.yOffset);
        const double end = 1.2 * (s.yMax + s.yOffset);
        const double atStart = InverseFitValue(s.mode, s.coefficients, start);
        const double atEnd = InverseFitValue(s.mode, s.coefficients, end);
        // The direction comes from the values at the two ends; if either is NaN the test is false
        // and the scan is a rising one.
        found = Scan(s, atEnd < atStart, start, end, target, solution);
    }
    if (!found)
        return false;
    result = solution;
    return true;
}

InverseScan StoredCurveScan(const StoredFitCurve& curve)
{
    InverseScan s;
    s.mode = curve.mode;
    s.coefficients = curve.coefficients;
    s.yMin = curve.yMin;
    s.yMax = curve.yMax;
    s.yOffset = curve.yOffset;
    return s;
}

bool ApplyStoredFitCurve(const StoredFitCurve& curve, double x, double& y)
{
    const double span = curve.xMax - curve.xMin;
    const double xPrime = x + curve.xOffset;
    // Limits apply to the unshifted x, but the sign test to the shifted one. For xMin 10 and xMax
    // 110, x may run from -5 to 130 provided x + xOffset is positive.
    if (!(x >= curve.xMin - 0.15 * span && x <= curve.xMax + 0.2 * span) || !(xPrime > 0.0))
        return false;
    double value;
    if (curve.mode >= 4) {
        if (!SolveInverseFit(StoredCurveScan(curve), xPrime, value))
            return false;
    } else {
        value = ForwardFitValue(curve.mode, curve.coefficients, xPrime);
        if (std::isnan(value))
            return false;
    }
    // The curve works in shifted y, so the offset is taken off again; y is written only on
    // success.
    y = value - curve.yOffset;
    return true;
}

bool InFittingViewRange(double xPrime, double firstX, double lastX)
{
    // Margins scale with the end values, not the span: 10 and 100 allow 8.5 to 120.
    return xPrime >= 0.85 * firstX && xPrime <= 1.2 * lastX && xPrime > 0.0;
}

} // namespace numexa
