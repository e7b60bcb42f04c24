/*
 * Finds the real roots of polynomials up to degree 8, writes their equations as text and samples
 * their curves. ReadPolynomialCoefficients supplies the coefficients and degree that
 * SolvePolynomialRoots needs. Degrees 1 and 2 and equations without middle terms are solved in
 * closed form; for the others Walk steps over an interval from both ends and hands each sign
 * change to NarrowRootInterval, which finishes with InterpolateRoots. Each root U can then go
 * through BackSubstituteRoot to give x, and the chart range found with the roots fits
 * SamplePolynomial.
 */
#include "modules/PolynomialEquation.h"

#include <algorithm>
#include <cmath>

#include "formula/NumberText.h"

namespace numexa {

// The position in this list is the function number used by SubstitutedEquationText and
// BackSubstituteRoot, so a change of order must be made in their cases too. Each text has to begin
// with "U = ", because four characters are skipped to get the name.
const char* const PolynomialFunctionTexts[PolynomialFunctionCount] = {
    "U = x", "U = lnx", "U = logx", "U = sinx", "U = cosx", "U = tanx", "U = e<x>", "U = shx", "U = chx", "U = thx"};

double EvaluatePolynomial(const double* c, int degree, double x)
{
    // Also keeps c[degree] within the nine coefficients. With c = {1, 2, 3} and x = 2 the steps
    // below give 3, then 2 + 2 * 3 = 8, then 1 + 2 * 8 = 17.
    if (degree < 1 || degree > 8)
        return 0.0;
    double v = c[degree];
    for (int k = degree - 1; k >= 0; --k)
        v = c[k] + x * v;
    return v;
}

namespace {

std::string CoefficientName(int k)
{
    return "C" + std::to_string(k) + " ";
}

int PresentCount(const bool present[9])
{
    return static_cast<int>(std::count(present, present + 9, true));
}

} // namespace

std::string GenericEquationText(const bool present[9])
{
    std::string t;
    for (int k = 8; k >= 0; --k) {
        if (!present[k])
            continue;
        if (!t.empty())
            t += '+';
        if (k >= 2)
            t += CoefficientName(k) + "U<" + std::to_string(k) + ">";
        else if (k == 1)
            t += "C1 U";
        else
            t += "C0";
    }
    return t;
}

SubstitutedEquationTexts SubstitutedEquationText(const bool present[9], int function)
{
    SubstitutedEquationTexts out;
    // Keeps the index within the list; a number outside 0 to 9 takes the nearest end.
    function = std::clamp(function, 0, PolynomialFunctionCount - 1);
    // The function's name: the list text after "U = " without its last "x".
    std::string name = PolynomialFunctionTexts[function] + 4;
    // "U = sinx" becomes "sin". Functions 0 and 6 do not use the shortened name, as their branches
    // below write their own text.
    name.pop_back();
    std::string t;
    for (int k = 8; k >= 0; --k) {
        if (!present[k])
            continue;
        if (!t.empty())
            t += '+';
        const std::string power = "<" + std::to_string(k) + ">";
        if (k == 0) {
            t += "C0";
        } else if (function == 0) {
            t += k >= 2 ? CoefficientName(k) + "x" + power : std::string("C1 x");
        } else if (function == 6) {
            t += k >= 2 ? CoefficientName(k) + "(e<x>)" + power : std::string("C1 e<x>");
        } else {
            // The power stands between name and x: for the sine, k = 2 gives "C2 sin<2>x" and k =
            // 1 gives "C1 sinx".
            t += k >= 2 ? CoefficientName(k) + name + power + "x" : "C1 " + name + "x";
        }
    }
    const int count = PresentCount(present);
    if (count == 0)
        return out;
    // With all nine terms of the sine, the second text becomes " +C1 sinx+C0 = 0" and the first
    // ends with the C2 term.
    if (count >= 8 && function != 0 && function != 1) {
        // Split before the second "+" from the end.
        const std::size_t last = t.rfind('+');
        const std::size_t split = last == std::string::npos || last == 0 ? std::string::npos : t.rfind('+', last - 1);
        if (split != std::string::npos) {
            out.first = t.substr(0, split);
            out.second = " " + t.substr(split) + " = 0";
            return out;
        }
    }
    out.first = t + " = 0";
    out.second = " ";
    return out;
}

int BackSubstituteRoot(double u, int function, double eValue, double x[2])
{
    int n = 0;
    // Drops overflowed results: 10 to the power 400 is infinite as a double, so such a root yields
    // no x.
    auto put = [&](double v) {
        if (std::isfinite(v))
            x[n++] = v;
    };
    switch (function) {
    case 0: put(u); break;
    case 1: put(std::pow(eValue, u)); break;
    case 2: put(std::pow(10.0, u)); break;
    case 3:
        // Outside -1 to 1 the arcsine has no real value. Inside, only the principal value from
        // -pi/2 to pi/2 is given, not the periodic repeats.
        if (u <= 1 && u >= -1)
            put(std::asin(u));
        break;
    case 4:
        if (u <= 1 && u >= -1)
            put(std::acos(u));
        break;
    case 5: put(std::atan(u)); break;
    case 6:
        if (u > 0)
            put(std::log(u));
        break;
    case 7: put(std::asinh(u)); break; // ln(U + sqrt(U U + 1)) without its cancellation
    case 8:
        // Around U = 1 the two solutions of chx fall together, so a single x close to 0 is
        // returned instead of a pair.
        if (u > 0 && std::fabs(u - 1) < 1e-14) {
            put(std::log(u));
        } else if (u > 1) {
            // ln(U -+ sqrt(U U - 1)), the first one without its cancellation.
            const double a = std::acosh(u);
            // Both signs are stored, the negative one first: U = 2 gives about -1.317 and 1.317.
            if (std::isfinite(a)) {
                put(-a);
                put(a);
            }
        }
        break;
    case 9:
        if (std::fabs(u) < 1e-14)
            put(0.0);
        else if (u > -1 && u < 1)
            put(std::log(std::sqrt((1 + u) / (1 - u))));
        break;
    default: break;
    }
    return n;
}

bool ReadPolynomialCoefficients(const std::string texts[9], double c[9], int& degree)
{
    degree = 0;
    for (int k = 0; k < 9; ++k) {
        c[k] = 0;
        if (texts[k].empty())
            continue;
        // On false the coefficients above k are not written and degree covers only the texts
        // before k, so the caller must not use either.
        if (!IsNumberText(texts[k]))
            return false;
        c[k] = TextToNumber(texts[k]);
        // k ascends, so the last nonzero coefficient sets the degree. A typed "0" does not raise
        // it, which keeps c[degree] nonzero as SolvePolynomialRoots demands.
        if (c[k] != 0)
            degree = k;
    }
    return true;
}

// Scans 1000 equal steps for a sign change and places the root by a straight line between the two
// ends. out needs room for two roots, and any found after the second are ignored.
int InterpolateRoots(const double* c, int degree, double* out, double left, double right)
{
    const double d = (right - left) / 1000;
    double x = left;
    double u = EvaluatePolynomial(c, degree, left);
    double found[2];
    int n = 0;
    for (int k = 1; k <= 1000; ++k) {
        x = x + d;
        const double v = EvaluatePolynomial(c, degree, x);
        double root = 0;
        bool hit = false;
        // p is 0 at both ends, where the line formula would divide 0 by 0, so the middle of the
        // step is taken.
        if (v == 0 && u == 0) {
            root = x - d / 2;
            hit = true;
        } else if ((u <= 0 && v >= 0) || (u >= 0 && v <= 0)) {
            // An end that is exactly 0 is the root itself. Otherwise the signs differ and v - u is
            // not 0: u = -1 at 2 and v = 3 at 3 give 2 + 1 / 4 = 2.25.
            root = u == 0 ? x - d : v == 0 ? x : (x - d) - u * d / (v - u);
            hit = true;
        }
        if (hit && n < 2)
            found[n++] = root;
        u = v;
    }
    // A root exactly on a step point is hit twice, as the right end of one step and the left end
    // of the next. Two hits closer than two steps are therefore averaged into one.
    if (n == 2 && std::fabs(found[1] - found[0]) < 2 * d) {
        out[0] = (found[0] + found[1]) / 2;
        return 1;
    }
    for (int i = 0; i < n; ++i)
        out[i] = found[i];
    return n;
}

namespace {

// The point of smallest |p| walking from `from` towards `to` in steps of e,
// ended by the second point in a row that is no improvement.
double BestPointTowards(const double* c, int degree, double from, double to, double e)
{
    double best = from;
    double bestValue = std::fabs(EvaluatePolynomial(c, degree, from));
    int misses = 0;
    const double dir = to >= from ? 1.0 : -1.0;
    for (int k = 1;; ++k) {
        // Computed from k rather than summed up, so rounding errors do not accumulate along the
        // walk.
        const double x = from + dir * k * e;
        if ((dir > 0 && x >= to) || (dir < 0 && x <= to))
            break;
        const double v = std::fabs(EvaluatePolynomial(c, degree, x));
        // An equal value counts as a miss. For |p| = 4, 3, 3, 2 the single miss is forgiven and
        // the walk goes on to 2.
        if (v < bestValue) {
            bestValue = v;
            best = x;
            misses = 0;
        } else if (++misses == 2) {
            break;
        }
    }
    return best;
}

} // namespace

// Each of two passes looks for the smallest |p| from both ends and keeps a narrow interval around
// what it finds. For one root inside a width of 1, e is 0.002 and the interval shrinks to about
// 0.004, then to about 0.000016. The padding may reach slightly beyond left and right.
int NarrowRootInterval(const double* c, int degree, double* out, double left, double right)
{
    double a = left, b = right;
    for (int pass = 0; pass < 2; ++pass) {
        const double e = (b - a) / 500;
        // Written as a negation so that NaN ends the narrowing as well as an empty or reversed
        // interval.
        if (!(e > 0))
            break;
        double l = BestPointTowards(c, degree, a, b, e);
        double r = BestPointTowards(c, degree, b, a, e);
        // Both walks ended at practically the same point, so a full step is added on each side to
        // keep the root inside. If they ended apart, everything between them is kept, as it may
        // hold two roots.
        if (r - l < e) {
            l -= e;
            r += e;
        } else {
            l -= e / 2;
            r += e / 2;
        }
        a = l;
        b = r;
    }
    return InterpolateRoots(c, degree, out, a, b);
}

namespace {

// 2 max(|Ck/Cn|^(1/(n-k)), |C0/(2 Cn)|^(1/n)): every root lies within it.
double FujiwaraBound(const double* c, int n)
{
    // Needs c[n] not 0, which SolvePolynomialRoots checks. For U^3 - 6 U^2 + 11 U - 6 the terms
    // are about 1.44, 3.32 and 6, so the bound is 12 for the roots 1, 2 and 3.
    double m = std::pow(std::fabs(c[0] / (2 * c[n])), 1.0 / n);
    for (int k = 1; k < n; ++k)
        m = std::max(m, std::pow(std::fabs(c[k] / c[n]), 1.0 / (n - k)));
    return 2 * m;
}

// Where the leading term first outweighs the middle terms tenfold, walking
// from 0.02 in steps of 0.01 (towards negative x for sign -1).
double LeadingTermBound(const double* c, int n, double sign, double cap)
{
    double x = 0.02 * sign;
    for (long step = 0; step < 20000000; ++step) {
        const double lead = c[n] * std::pow(x, n);
        double middle = 0;
        double p = x;
        // The sum leaves out C0; the caller makes up for a bound that comes out too small by
        // raising it to the Fujiwara bound.
        for (int k = 1; k < n; ++k) {
            middle += c[k] * p;
            p *= x;
        }
        // x moves on before the test, so the value returned lies one step beyond the point
        // compared.
        x += 0.01 * sign;
        if (std::fabs(lead) >= 10 * std::fabs(middle) || std::fabs(x) > cap)
            return x;
    }
    return x;
}

// Holds a reference, so the vector must outlive the list. Roots beyond the capacity are dropped
// silently.
struct WalkList {
    std::vector<double>& roots;
    std::size_t capacity;
    void add(const double* r, int n)
    {
        for (int i = 0; i < n && roots.size() < capacity; ++i)
            roots.push_back(r[i]);
    }
};

// A step counts when it leaves zero, not when it arrives there. For the falling values 2, 0, -1
// only the second step is a crossing, so a root on a step point is bracketed once.
bool Crosses(bool falling, double prev, double cur)
{
    return falling ? (prev >= 0 && cur < 0) : (prev <= 0 && cur > 0);
}

// A walk over [-R, R] from one end, in stretches of falling and rising values.
// dir -1 walks from R to the left, +1 from -R to the right.
void Walk(const double* c, int n, double R, double h, int dir, WalkList& list, bool nearZeroChecks)
{
    auto p = [&](double x) { return EvaluatePolynomial(c, n, x); };
    auto bracket = [&](double a, double b) {
        double r[2];
        const int k = NarrowRootInterval(c, n, r, std::min(a, b), std::max(a, b));
        list.add(r, k);
    };
    const double end = -dir * R; // the starting end
    double prev = p(end);
    double x = end + dir * h;
    double cur = p(x);
    const double endValue = prev;
    bool falling;

    // The start, and the walk outside the interval when p heads for zero there.
    auto extend = [&](bool rising) {
        // Steps away from the interval and brackets the first sign change. It gives up as soon as
        // p turns away from zero, so it does not look behind an extreme out there.
        double xo = end;
        double vo = endValue;
        for (int k = 0; k < 10000000; ++k) {
            const double xn = xo - dir * h;
            const double vn = p(xn);
            if (rising ? vn < vo : vn > vo)
                return;
            if (rising ? (vo < 0 && vn >= 0) : (vo > 0 && vn <= 0)) {
                bracket(xo, xn);
                return;
            }
            xo = xn;
            vo = vn;
        }
    };
    // "Falling" is meant in walking direction, so for dir -1 it describes values that drop towards
    // the left.
    if (cur < prev) {
        if (cur < 0 && prev >= 0)
            bracket(x, end);
        else if (endValue < 0)
            extend(true);
        falling = true;
    } else {
        if (prev <= 0 && cur > 0)
            bracket(x, end);
        else if (endValue > 0)
            extend(false);
        falling = false;
    }

    int stretches = 0;
    for (;;) {
        prev = cur;
        x += dir * h;
        if ((dir < 0 && x < -R) || (dir > 0 && x > R))
            break;
        cur = p(x);
        const bool goesOn = falling ? cur <= prev : cur >= prev;
        if (!goesOn) {
            // The direction is switched before the crossing test below, so a step that turns and
            // crosses at once is judged by its new direction.
            falling = !falling;
            // A root where p only touches zero has no sign change, so Crosses cannot see it; this
            // search covers one step on either side of x.
            if (nearZeroChecks && std::fabs(cur) < 1e-4) {
                // An extreme that nearly touches zero: the middle of the fine
                // points where |p| is below 1e-20, when there are any.
                const double s = 2 * h / 6000;
                const double base = x - h;
                const double tiny = 1.0 / 1e20;
                int first = -1, last = -1;
                for (int k = 0; k <= 6000; ++k)
                    if (std::fabs(p(base + k * s)) < tiny) {
                        if (first < 0)
                            first = k;
                        last = k;
                    }
                if (first >= 0) {
                    const double mid = ((base + first * s) + (base + last * s)) / 2;
                    list.add(&mid, 1);
                }
            }
            // The walk ends at its sixth turn. A polynomial of degree 8 can turn seven times, and
            // the walk from the other end then covers what lies beyond.
            if (++stretches == 6)
                break;
        }
        if (Crosses(falling, prev, cur))
            bracket(x - dir * h, x);
    }
}

} // namespace

PolynomialRoots SolvePolynomialRoots(const double c[9], int n)
{
    PolynomialRoots out;
    // The degree must match a nonzero leading coefficient, since every method below divides by
    // c[n]. Otherwise there are no roots and the range stays -1 to 1.
    if (n < 1 || n > 8 || c[n] == 0)
        return out;
    auto rangeAround = [&](double r) {
        out.xmin = r - 1;
        out.xmax = r + 1;
    };

    if (n == 1) {
        const double r = -c[0] / c[1];
        out.roots.push_back(r);
        rangeAround(r);
        return out;
    }
    if (n == 2) {
        const double d = c[1] * c[1] - 4 * c[0] * c[2];
        if (d == 0) {
            const double r = -c[1] / (2 * c[2]);
            out.roots.push_back(r);
            rangeAround(r);
        } else if (d > 0) {
            // Without the cancellation of -C1 + sqrt(D) when C1 dominates.
            const double q = -0.5 * (c[1] + std::copysign(std::sqrt(d), c[1]));
            double r0 = q / c[2], r1 = c[0] / q;
            if (r1 < r0)
                std::swap(r0, r1);
            out.roots = {r0, r1};
            const double half = (r1 - r0) / 2;
            out.xmin = r0 - half;
            out.xmax = r1 + half;
        } else {
            // Without real roots the range is laid around the vertex v and reaches to zero: v = 3
            // gives 0 to 6, v = -3 gives -6 to 0.
            const double v = -c[1] / (2 * c[2]);
            if (v > 0.1) {
                out.xmin = 0;
                out.xmax = 2 * v;
            } else if (v >= -0.1) {
                rangeAround(v);
            } else {
                out.xmin = 2 * v;
                out.xmax = 0;
            }
        }
        return out;
    }
    bool middle = false;
    for (int k = 1; k < n; ++k)
        middle = middle || c[k] != 0;
    if (!middle) {
        if (c[0] == 0) {
            out.roots.push_back(0);
            return out;
        }
        const double b = -c[0] / c[n];
        if (b > 0) {
            out.roots.push_back(std::pow(b, 1.0 / n));
            rangeAround(out.roots[0]);
        } else if (n % 2 == 1) {
            // pow gives NaN for a negative base with a fractional exponent, so the sign is taken
            // out first: U^3 + 8 has b = -8 and the root -2.
            out.roots.push_back(-std::pow(-b, 1.0 / n));
            rangeAround(out.roots[0]);
        }
        return out;
    }

    // The numeric case. The bound where the leading term dominates can stop
    // short of roots where the middle terms change sign: it is raised to the
    // Fujiwara bound, which holds every root.
    // Beyond six times that bound the leading term always outweighs the
    // others tenfold, so the walk towards it stops there at the latest.
    const double fujiwara = FujiwaraBound(c, n);
    if (!std::isfinite(fujiwara))
        return out;
    const double cap = 6 * fujiwara + 0.02;
    const double rpos = LeadingTermBound(c, n, 1, cap);
    const double rneg = LeadingTermBound(c, n, -1, cap);
    double R = MaxOf(rpos, std::fabs(rneg));
    if (R < fujiwara)
        R = fujiwara;
    // The interval from -R to R is cut into 10000 steps: R = 12 gives h = 0.0024.
    const double h = (R - (-R)) * 1e-4;
    if (!(h > 0) || !std::isfinite(h))
        return out;

    std::vector<double> first, second;
    WalkList firstList{first, 100};
    WalkList secondList{second, 10};
    Walk(c, n, R, h, -1, firstList, false);
    // Only this walk looks for roots that touch zero, and its results are the ones kept when both
    // walks find the same root.
    Walk(c, n, R, h, +1, secondList, true);

    // Merge: a root of the first walk that the second found too is dropped.
    std::vector<double> list = second;
    for (double r : first) {
        bool near = false;
        for (double s : second)
            near = near || std::fabs(r - s) < 0.2 * h;
        if (!near)
            list.push_back(r);
    }
    // Without C0 zero is an exact root. A found value within 2 h of it is set to exactly 0,
    // otherwise 0 is added.
    if (c[0] == 0) {
        auto zero = std::find_if(list.begin(), list.end(), [&](double r) { return std::fabs(r) < 2 * h; });
        if (zero != list.end())
            *zero = 0;
        else
            list.push_back(0);
    }
    // The merge below compares each root only with the last one kept, so the list has to be in
    // order first.
    std::stable_sort(list.begin(), list.end());
    // No root listed twice: neighbours closer than 0.2 h are one root, the one
    // of smaller |p|.
    std::vector<double> merged;
    for (double r : list) {
        if (!merged.empty() && r - merged.back() < 0.2 * h) {
            if (std::fabs(EvaluatePolynomial(c, n, r)) < std::fabs(EvaluatePolynomial(c, n, merged.back())))
                merged.back() = r;
            continue;
        }
        merged.push_back(r);
    }
    out.roots = merged;

    // The chart range.
    if (out.roots.empty())
        return out;
    if (out.roots.size() == 1) {
        rangeAround(out.roots[0]);
        return out;
    }
    // The margin of 100 h on each side is 2 percent of R.
    out.xmin = out.roots.front() - 100 * h;
    out.xmax = out.roots.back() + 100 * h;
    double ymin = 0, ymax = 0;
    int imin = 0, imax = 0;
    // Both edges are sampled, so index 0 or 1000 means that the lowest or highest value lies on
    // the edge of the range.
    for (int k = 0; k <= 1000; ++k) {
        const double v = EvaluatePolynomial(c, n, out.xmin + k * 0.001 * (out.xmax - out.xmin));
        if (k == 0 || v < ymin) {
            ymin = v;
            imin = k;
        }
        if (k == 0 || v > ymax) {
            ymax = v;
            imax = k;
        }
    }
    // Moves an edge outwards until |p| there reaches the reference or a million steps are done.
    // Roots passed on the way are appended, so the list may no longer be ascending afterwards.
    auto widen = [&](double& edge, double step, double reference) {
        double x = edge;
        double old = EvaluatePolynomial(c, n, x);
        for (long k = 0; std::fabs(old) < reference && k < 1000000; ++k) {
            const double xn = x + step;
            const double v = EvaluatePolynomial(c, n, xn);
            if ((v >= 0 && old <= 0) || (v <= 0 && old >= 0)) {
                double r[2];
                const int found = NarrowRootInterval(c, n, r, std::min(x, xn), std::max(x, xn));
                for (int i = 0; i < found; ++i)
                    out.roots.push_back(r[i]);
            }
            x = xn;
            old = v;
        }
        edge = x;
    };
    // An extreme on the left edge moves the right edge, and the reverse: if the lowest value is
    // -50 at the left, xmax grows until |p| is at least 50 there.
    if (imin == 0 || imax == 0)
        widen(out.xmax, h, imin == 0 ? std::fabs(ymin) : std::fabs(ymax));
    else if (imin == 1000 || imax == 1000)
        widen(out.xmin, -h, imin == 1000 ? std::fabs(ymin) : std::fabs(ymax));
    return out;
}

PolynomialCurve SamplePolynomial(const double c[9], int degree, double xmin, double xmax)
{
    PolynomialCurve curve;
    const double step = 0.001 * (xmax - xmin);
    curve.x.resize(1000);
    curve.y.resize(1000);
    // The last point is xmin + 999 steps, one step short of xmax: a range of 0 to 10 ends at 9.99.
    for (int k = 0; k < 1000; ++k) {
        const double x = xmin + k * step;
        const double y = EvaluatePolynomial(c, degree, x);
        curve.x[k] = x;
        curve.y[k] = y;
        // The first point sets both limits, so the zeros they start with do not widen the range of
        // a curve that stays away from zero.
        if (k == 0 || y < curve.ymin)
            curve.ymin = y;
        if (k == 0 || y > curve.ymax)
            curve.ymax = y;
    }
    return curve;
}

} // namespace numexa
