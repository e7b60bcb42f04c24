/*
 * Checks a typed equation, searches a function for roots over a wide range of x, and integrates,
 * samples and formats. The numeric routines see F only as a ModuleFunction, whose false return
 * means no value at that x. SolveGeneralEquationScan walks upward in steps fitted to the curve and
 * calls RefineRoot where F crosses or nearly touches zero; RefineRoot closes in through
 * RefinePass. No state outlives a call, but within a walk the previous value, slope and step size
 * decide what happens next.
 */
#include "modules/GeneralEquation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "formula/FormulaEditRules.h"
#include "formula/NumberText.h"

namespace numexa {

namespace {

// The variable x is missing because the check splits words at it: "exp" breaks into "e" and "p",
// and "p" is refused.
constexpr const char* kWords[] = {"e",    "pi",   "log",  "ln",   "sin",  "cos",  "tan",
                                  "asin", "acos", "atan", "sinh", "cosh", "tanh", "fabs"};

bool IsLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

std::size_t LastNonBlank(const std::string& t, std::size_t before)
{
    while (before > 0) {
        --before;
        if (t[before] != ' ')
            return before;
    }
    return std::string::npos;
}

} // namespace

bool CheckEquationText(const std::string& joined, std::string& source)
{
    std::string t = joined;
    // A trailing "= 0" is no part of F.
    const std::size_t zero = LastNonBlank(t, t.size());
    // "x-4 = 0" loses everything from the "=" on, while "x-10" is kept because a 1 stands before
    // the 0.
    if (zero != std::string::npos && t[zero] == '0') {
        const std::size_t eq = LastNonBlank(t, zero);
        if (eq != std::string::npos && t[eq] == '=')
            t.erase(eq);
    }
    if (t.find('x') == std::string::npos)
        return false;

    // Runs of letters, the variable apart, are the words the evaluator knows.
    for (std::size_t i = 0; i < t.size();) {
        if (!IsLetter(t[i]) || t[i] == 'x') {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < t.size() && IsLetter(t[j]) && t[j] != 'x')
            ++j;
        const std::string word = t.substr(i, j - i);
        if (std::none_of(std::begin(kWords), std::end(kWords), [&](const char* w) { return word == w; }))
            return false;
        i = j;
    }

    const BracketBalance brackets = CountBrackets(t);
    if (brackets.closedUnopened || !brackets.balanced())
        return false;

    const std::size_t last = LastNonBlank(t, t.size());
    if (last == std::string::npos)
        return false;
    const char c = t[last];
    // A text ending in an operator, such as "x+", is refused. A final 'e' has passed the word
    // check already, so it is the constant.
    const bool goodEnd = c == 'x' || c == ')' || c == ']' || c == '}' || c == '<' || c == '>' ||
                         std::isdigit(static_cast<unsigned char>(c)) || (c == 'e' && last > 0) ||
                         (c == 'i' && last > 0 && t[last - 1] == 'p');
    if (!goodEnd)
        return false;
    // No known word contains x, and a typed capital A was refused above, so afterwards each A
    // stands for the variable.
    std::replace(t.begin(), t.end(), 'x', 'A');
    source = t;
    return true;
}

namespace {

// One pass of the refinement: from `from` towards `to` in `steps` steps of
// size s, keeping the point of smallest |F|; failed evaluations are passed
// over, the second miss in a row ends it. Returns the last improving x.
double RefinePass(const ModuleFunction& f, double from, double to, int steps, double& best, double& bestX,
                  bool restart)
{
    double v = 0;
    int code = 0;
    if (restart && f(from, v, code)) {
        best = std::fabs(v);
        bestX = from;
    }
    double improved = from;
    const double s = (to - from) / steps;
    int misses = 0;
    for (int k = 1; k <= steps; ++k) {
        const double x = from + k * s;
        if (!f(x, v, code))
            continue;
        // An equal |F| counts as a miss, so a level stretch ends the pass after two steps. Failed
        // points leave the count as it is.
        if (std::fabs(v) < best) {
            best = std::fabs(v);
            bestX = x;
            improved = x;
            misses = 0;
        } else if (++misses == 2) {
            break;
        }
    }
    return improved;
}

} // namespace

// Narrows the interval in three grids of n steps, each set around the points where passes from
// both ends stopped improving. With n = 200 and a width of 0.002 the first step is 1e-5; if both
// passes meet at one point, the next bracket is 2e-5 wide with steps of 1e-7. Failure returns
// -100000, which callers recognise by testing r >= -10000.
double RefineRoot(const ModuleFunction& f, int n, double tolerance, double high, double low)
{
    constexpr double kNone = -100000;
    double v = 0;
    int code = 0;
    if (n <= 0 || !f(low, v, code))
        return kNone;
    double best = std::fabs(v);
    double bx = low;
    const double s = (high - low) / n;
    const double xa = RefinePass(f, low, high, n, best, bx, false);
    const double xb = RefinePass(f, high, low, n, best, bx, true);

    double lo = xb - xa < s ? xa - s : xa - s / 2;
    double hi = xb - xa < s ? xb + s : xb + s / 2;
    const double s2 = (hi - lo) / n;
    const double xc = RefinePass(f, lo, hi, n, best, bx, true);
    const double xd = RefinePass(f, hi, lo, n, best, bx, true);

    lo = xc - s2;
    hi = xd + s2;
    const double s3 = (hi - lo) / n;
    double fp = 0;
    bool havePrevious = false;
    if (f(lo, v, code)) {
        fp = v;
        best = std::fabs(v);
        bx = lo;
        havePrevious = true;
    }
    double crossings[2];
    int crossingCount = 0, interpolated = 0;
    for (int k = 1; k <= n && interpolated < 2; ++k) {
        const double x = lo + k * s3;
        double fc = 0;
        if (!f(x, fc, code))
            continue;
        if (std::fabs(fc) < best) {
            best = std::fabs(fc);
            bx = x;
        }
        if (havePrevious) {
            // Zero at both ends of a cell counts its midpoint but leaves interpolated alone, so a
            // flat zero stretch does not stop the loop.
            if (fp == 0 && fc == 0) {
                if (crossingCount < 2)
                    crossings[crossingCount] = x - s3 / 2;
                ++crossingCount;
            } else if ((fp <= 0 && 0 <= fc) || (fp >= 0 && 0 >= fc)) {
                // Straight-line interpolation: fp = -1 at 0.6 and fc = 3 at x = 1, with s3 = 0.4,
                // give 0.7. A zero right on a grid point is found by the cells on both sides, and
                // the mean taken at the end leaves it there.
                const double at = fp == 0 ? x - s3 : fc == 0 ? x : (x - s3) - fp * s3 / (fc - fp);
                if (crossingCount < 2)
                    crossings[crossingCount] = at;
                ++crossingCount;
                ++interpolated;
            }
        }
        fp = fc;
        havePrevious = true;
    }
    // Without a sign change the curve may touch zero from one side, so the lowest |F| is sought in
    // 3000 steps around bx.
    if (crossingCount == 0) {
        const double from = bx - s3;
        const double to = bx + 1.4 * s3;
        RefinePass(f, from, to, 3000, best, bx, true);
    }
    // A sign change alone is not enough: 1/x changes sign at 0, but |F| stays huge there, so it
    // fails this test. The negated form also refuses NaN.
    if (!(best <= tolerance))
        return kNone;
    if (crossingCount == 0)
        return bx;
    if (crossingCount == 1)
        return crossings[0];
    return (crossings[0] + crossings[1]) / 2;
}

// Walks from -10020 towards 10020 and stops sooner for a periodic or runaway F. Each step
// evaluates F, looks for a root behind x, updates the stopping tests and then picks the next h.
GeneralEquationResult SolveGeneralEquationScan(const ModuleFunction& f, const std::function<void(int)>& progress)
{
    GeneralEquationResult out;
    std::vector<double>& roots = out.roots;
    double x = -10020, h = 0.001;
    double value = 0;
    int code = 0;
    bool ok = f(x, value, code);
    double fprev = 0, fcur = 0, fmin = 0, fmax = 0, dF = 0, slope = 0, previousSlope = 0;
    long failures = 0;
    if (ok) {
        fprev = fmin = fmax = value;
    } else {
        failures = 1;
    }
    bool previousGood = ok;
    int position = 500;
    if (progress)
        progress(position);

    bool haveLevel = false, converging = false, jumped = false;
    double level = 0, levelAt = 0;
    int crossings = 0;
    double crossingAt[14];
    long risingRun = 0, fallingRun = 0;
    int turns = 0;

    // At most 9 solutions: a tenth drops the oldest.
    auto addRoot = [&](double r) {
        if (roots.size() == 9)
            roots.erase(roots.begin());
        roots.push_back(r);
    };

    while (x < 10020) {
        const int reached = static_cast<int>(x + 10020);
        if (reached > position) {
            position = reached;
            if (progress)
                progress(position);
        }
        x = x + h;
        ok = f(x, value, code);
        // F has a value again after a long gap crossed in steps of 0.1, so the walk goes back once
        // and covers that stretch in steps of 0.0001 to meet the start of the domain closely.
        if (ok && failures > 1000) {
            x = x - h;
            ok = f(x, value, code);
            failures = 0;
            h = 0.0001;
        }
        if (!ok) {
            // A root right at the edge need not show a sign change. The last step is therefore
            // split into about 100000 parts, and the first |F| below 0.0001 is taken.
            if (previousGood && code == 3) {
                // The edge of F's domain: walk up to it finely.
                const double fine = h * 0.00001;
                double v = 0;
                int c = 0;
                for (double xe = x - h; xe <= x && f(xe, v, c); xe += fine)
                    if (std::fabs(v) < 0.0001) {
                        addRoot(xe);
                        break;
                    }
            }
            if (++failures > 1000)
                h = 0.1;
        } else {
            failures = 0;
            fcur = value;
            fmin = std::min(fmin, fcur);
            fmax = std::max(fmax, fcur);
            if (previousGood) {
                if (roots.size() < 9) {
                    const std::size_t before = roots.size();
                    if (fcur == 0 && fprev == 0) {
                        // a flat stretch on zero
                    } else if (fcur != fprev && ((fcur >= 0 && 0 >= fprev) || (fcur <= 0 && 0 <= fprev)) &&
                               (fcur - fprev) * dF > 0) {
                        // dF holds the change of the step before. The same direction now means
                        // that the curve runs on through zero in the last step; the bracket adds
                        // another h before it.
                        const double r = RefineRoot(f, 200, 0.01, x, x - 2 * h);
                        if (r >= -10000)
                            addRoot(r);
                    } else if (std::fabs(fcur) < 0.4 && (fcur - fprev) * dF < 0) {
                        // The curve turned back near zero and may touch it without crossing. The
                        // closer the value, the stricter the tolerance: |F| = 0.05 demands 0.0001,
                        // while 0.3 accepts 0.004.
                        const double tol = std::fabs(fcur) < 0.02 ? 1e-9 : std::fabs(fcur) < 0.1 ? 0.0001 : 0.004;
                        const double r = RefineRoot(f, 400, tol, x + 2 * h, x - 3.6 * h);
                        // A turn just after a crossing could give the same root again, so a result
                        // less than 5h beyond the last root, or below it, is dropped.
                        if (r >= -10000 && !(!roots.empty() && r <= roots.back() + 5 * h))
                            addRoot(r);
                    }
                    // Nine roots are cut to the latest eight, the number the period test further
                    // down needs.
                    if (roots.size() == 9 && before < 9)
                        roots.erase(roots.begin());
                }

                // A reference level whose crossings tell a periodic F.
                if (!haveLevel) {
                    haveLevel = true;
                    level = fcur;
                    levelAt = x;
                } else if (x > levelAt + 4 * h && ((fcur >= level && level >= fprev) || (fcur <= level && level <= fprev)) &&
                           (fcur - fprev) * dF > 0) {
                    levelAt = x - h / 2;
                    if (crossings < 14)
                        crossingAt[crossings] = levelAt;
                    ++crossings;
                    if (crossings == 12) {
                        // Twelve crossings give eleven gaps. When each is smaller than the one
                        // before and the last is below 5% of the first, the oscillation is
                        // speeding up, not repeating, and must not count as periodic.
                        bool shrinking = true;
                        for (int k = 1; k < 11; ++k)
                            shrinking = shrinking &&
                                        (crossingAt[k + 1] - crossingAt[k]) < (crossingAt[k] - crossingAt[k - 1]);
                        converging = shrinking &&
                                     (crossingAt[11] - crossingAt[10]) < 0.05 * (crossingAt[1] - crossingAt[0]);
                    }
                    // More than twenty level crossings count as periodic. Beyond 1 the scan ends;
                    // left of -1 it jumps closer to 0: crossings 0 and 2 lying 6.28 apart give x =
                    // -15.8. The roots found far out are discarded, and jumped allows this once,
                    // so the walk cannot be thrown back repeatedly.
                    if (crossings > 20 && !converging) {
                        if (x > 1)
                            break;
                        if (x < -1 && !jumped) {
                            x = 2.5 * (crossingAt[0] - crossingAt[2]) - 0.1;
                            crossings = 0;
                            roots.clear();
                            jumped = true;
                        }
                    }
                }

                // A curve running away.
                slope = (fcur - fprev) / h;
                // The runs follow the slope, not F: risingRun grows while the curve bends upward,
                // and turns counts the changes of bending.
                if (slope > previousSlope) {
                    if (fallingRun > 0) {
                        ++turns;
                        fallingRun = 0;
                    }
                    ++risingRun;
                } else if (slope < previousSlope) {
                    if (risingRun > 0) {
                        ++turns;
                        risingRun = 0;
                    }
                    ++fallingRun;
                }
                if (x > 1 && ((risingRun > 50000 && fcur > 100) || (fallingRun > 50000 && fcur < -100)))
                    break;

                // The next step from the curvature.
                if (x < -5 && ((risingRun > 30000 && fcur > 100) || (fallingRun > 30000 && fcur < -100))) {
                    h = 0.1;
                } else {
                    // The change of slope per unit of x picks the step, and the first matching
                    // test wins: about 1 gives h = 0.005, 10 gives 0.0004 and 100 gives 0.0001.
                    const double change = std::fabs(slope - previousSlope);
                    const double curvature = change > 5000 ? 5000 / h : change / h;
                    if (curvature < 1e-6)
                        h = 0.1;
                    else if (crossings < 4 && turns > 20 && std::fabs(fcur) > 100)
                        h = 0.04;
                    else if (curvature < 0.01)
                        h = 0.01;
                    else if (curvature < 2)
                        h = 0.005;
                    else if (curvature < 20)
                        h = 0.0004;
                    else
                        h = 0.0001;
                }
                dF = fcur - fprev;
            }
            fprev = fcur;
            previousSlope = slope;
        }
        previousGood = ok;

        // Solutions repeating with a period.
        if (roots.size() == 8) {
            const auto& r = roots;
            // Every second gap is compared, because roots may alternate: sin(x) = 0.5 has gaps of
            // 2.09 and 4.19 in turn. The last condition keeps near-duplicates from passing as a
            // period.
            const double tol = 0.01 * h;
            if (std::fabs((r[7] - r[6]) - (r[5] - r[4])) < tol && std::fabs((r[5] - r[4]) - (r[3] - r[2])) < tol &&
                std::fabs((r[3] - r[2]) - (r[1] - r[0])) < tol && r[1] - r[0] > 3 * h) {
                if (x > 1)
                    break;
                if (x < -1 && !jumped) {
                    // With r[2] - r[0] as one period, the walk resumes two periods before 0, at
                    // -12.67 for a period of 6.283.
                    x = 2 * (r[0] - r[2]) - 0.1;
                    roots.clear();
                    crossings = 0;
                    jumped = true;
                }
            }
        }
        if (roots.size() == 9 && x > 1)
            break;
    }
    out.fmin = fmin;
    out.fmax = fmax;
    return out;
}

// Expects the roots in ascending order. Roots 1 and 3 span 2, so the curve runs from -3 to 7 and
// the axis from 0.6 to 3.4. A single root has no span and gets fixed margins.
EquationPlotRange GeneralEquationPlotRange(const double* roots, int count)
{
    EquationPlotRange r;
    if (count == 1) {
        r.from = roots[0] - 50;
        r.to = roots[0] + 50;
        r.axisFrom = roots[0] - 10;
        r.axisTo = roots[0] + 10;
    } else if (count >= 2) {
        const double first = roots[0], last = roots[count - 1];
        const double span = last - first;
        r.from = first - 2 * span;
        r.to = last + 2 * span;
        r.axisFrom = first - 0.2 * span;
        r.axisTo = last + 0.2 * span;
    }
    return r;
}

// Sums trapezoids with a step refitted to the bending after each good pair of points. When b <= a
// nothing is walked and the integral stays 0.
IntegrationResult IntegrateWalk(const ModuleFunction& f, double a, double b, const std::function<void(int)>& progress)
{
    IntegrationResult out;
    const double w = b - a;
    // For w = 1, hmin is 5e-9 and hmax 5e-6, so a walk over a fully defined F takes roughly 200000
    // steps or more.
    const double hmin = w * 1e-4 * 5e-5;
    const double hmax = w * 0.1 * 5e-5;
    double h = 10 * hmin;
    double sum = 0, ymin = 0, ymax = 0;
    double x = a;
    double value = 0, previous = 0, slope = 0, previousSlope = 0;
    int code = 0;
    bool ok = f(x, value, code);
    long failures = 0;
    if (ok) {
        previous = value;
        ymin = ymax = value;
    } else {
        failures = 1;
    }
    bool previousOk = ok;
    long rising = 0, falling = 0;
    bool lastStep = false;
    while (x < b && !lastStep && w > 0) {
        if (progress)
            progress(static_cast<int>((x - a) * 100 / w));
        if (x + h > b) {
            h = b - x;
            lastStep = true;
        }
        x = x + h;
        ok = f(x, value, code);
        ++out.steps;
        if (ok && failures > 1000) {
            // Back into F's domain finely; the walk still ends at b.
            x = x - h;
            ok = f(x, value, code);
            failures = 0;
            h = hmin;
            // The step back moved x away from b, so the loop has to go on even if this step was
            // meant to be the last.
            lastStep = false;
        }
        if (ok) {
            failures = 0;
            ymin = std::min(ymin, value);
            ymax = std::max(ymax, value);
            if (previousOk) {
                // A strip counts when both its ends have a value; gaps in the domain add nothing.
                sum = sum + h * (value + previous) / 2;
                slope = (value - previous) / h;
                if (slope > previousSlope) {
                    if (rising > 2)
                        falling = 0;
                    ++rising;
                } else if (slope < previousSlope) {
                    if (falling > 2)
                        rising = 0;
                    ++falling;
                }
                const double measure = h < 1e-4 ? 1e-4 : h;
                const double change = std::min(std::fabs(slope - previousSlope), 5000.0);
                // Sharper bending shortens the step: k = 0 gives hmax + hmin and k = 9 gives hmax
                // / 4 + hmin, so h cannot fall to zero.
                const double k = std::fabs(change / measure);
                if ((rising > 30000 || falling > 30000) && std::fabs(value) > 100)
                    h = hmax * 0.1;
                else
                    h = hmax / (std::sqrt(k) + 1) + hmin;
                previousSlope = slope;
            }
            previous = value;
        } else if (++failures > 1000) {
            h = hmax * 0.1;
        }
        previousOk = ok;
    }
    if (progress)
        progress(100);
    out.integral = sum;
    out.ymin = ymin;
    out.ymax = ymax;
    return out;
}

std::string FormatIntegralText(double v)
{
    // 1.5e12 is printed as 1.500000000000E+12 and ends as "1.5*10<12>"; 1e10 keeps one zero and
    // becomes "1.0*10<10>".
    if (std::fabs(v) >= 1e10) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%2.12E", v);
        std::string text = buf;
        const std::size_t e = text.find('E');
        std::string mantissa = text.substr(0, e);
        std::string exponent = e == std::string::npos ? std::string() : text.substr(e + 1);
        if (mantissa.find('.') != std::string::npos) {
            while (!mantissa.empty() && mantissa.back() == '0')
                mantissa.pop_back();
            if (!mantissa.empty() && mantissa.back() == '.')
                mantissa += '0';
        }
        if (!exponent.empty() && exponent[0] == '+')
            exponent.erase(0, 1);
        return mantissa + "*10<" + exponent + ">";
    }
    const double a = std::fabs(v);
    // Counts the digits before the point so that whole digits and decimals make twelve: 123.456
    // has three and is formatted with nine decimals, whose trailing zeros are then cut.
    int digits = 1;
    for (double p = 10; a >= p && digits < 10; p *= 10)
        ++digits;
    std::string text = FormatFixed(v, 12 - digits);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return text;
}

std::vector<CurveSegment> SampleModuleCurve(const ModuleFunction& f, const CurveSampling& how,
                                            const std::function<int(double previous, double current)>& pixelsApart)
{
    std::vector<CurveSegment> segments;
    if (!(how.step > 0) || !(how.end > how.start))
        return segments;
    int code = 0;
    bool inSegment = false;
    double previousX = 0, previousValue = 0;
    const long count = static_cast<long>(std::ceil((how.end - how.start) / how.step));
    for (long i = 0; i <= count; ++i) {
        // x is computed from i instead of being summed, so rounding errors do not pile up. The end
        // itself is left out.
        const double x = how.start + i * how.step;
        if (!(x < how.end))
            break;
        double v = 0;
        if (!f(x, v, code) || !(std::fabs(v) < how.limit)) {
            inSegment = false; // the line is broken here
            continue;
        }
        double lastEvaluated = v;
        if (!inSegment) {
            segments.emplace_back();
            inSegment = true;
        } else {
            // Samples two or more pixels apart get d extra points between them: d = 4 splits the
            // step into fifths. The cap of 500 bounds the work at steep places.
            const int d = std::min(pixelsApart(previousValue, v), 500);
            if (d >= 2) {
                const int m = d + 1;
                for (int k = 1; k < m; ++k) {
                    const double xs = previousX + k * how.step / m;
                    double vs = 0;
                    if (!f(xs, vs, code))
                        continue;
                    lastEvaluated = vs;
                    if (std::fabs(vs) < how.limit) {
                        segments.back().x.push_back(xs);
                        segments.back().y.push_back(vs);
                    }
                }
            }
        }
        segments.back().x.push_back(x);
        segments.back().y.push_back(v);
        previousX = x;
        // With the flag set, the next pixel distance is measured from the last extra point
        // evaluated, even one beyond the limit, instead of from the sample at x.
        previousValue = how.lastEvaluatedIsPrevious ? lastEvaluated : v;
    }
    return segments;
}

} // namespace numexa
