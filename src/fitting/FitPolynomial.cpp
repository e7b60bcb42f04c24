#include "fitting/FitPolynomial.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <Eigen/Core>

#include "formula/NumberText.h"

namespace numexa {

namespace {

bool Finite(double v) { return std::isfinite(v); }

using Coefficients = Eigen::Matrix<double, Eigen::Dynamic, 1, Eigen::ColMajor, MaxFitOrder + 1, 1>;

// Binomial coefficient for the small orders of the fit.
double Choose(int n, int k)
{
    double c = 1.0;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
}

// Whether the n values hold at least wanted different ones.
bool DistinctAtLeast(const double* v, int n, int wanted)
{
    std::array<double, MaxFitOrder + 1> seen{};
    int found = 0;
    for (int l = 0; l < n && found < wanted; ++l) {
        bool known = false;
        for (int k = 0; k < found && !known; ++k)
            known = seen[k] == v[l];
        if (!known)
            seen[found++] = v[l];
    }
    return found >= wanted;
}

// Buffers of one thread's fits, grown to the largest pair count seen: the
// scaled y, the power table and the table being factorised (column-major with
// contiguous columns of n entries: the powers u^0 .. u^m, then the scaled y),
// and the two parts of the residues of the refinement.
struct Scratch {
    std::vector<double> ys, power, factor, residue, low;
};

Scratch& ScratchFor(int n)
{
    thread_local Scratch scratch;
    const auto rows = static_cast<std::size_t>(n);
    if (scratch.ys.size() < rows) {
        scratch.ys.resize(rows);
        scratch.power.resize(rows * (MaxFitOrder + 1));
        scratch.factor.resize(rows * (MaxFitOrder + 2));
        scratch.residue.resize(rows);
        scratch.low.resize(rows);
    }
    return scratch;
}

// Householder QR in place of the n by Cols table f (column j at f + j * n),
// reflecting the first Cols - 1 columns into R and carrying the last one
// along: afterwards r(i, j) = f[i + j * n] for i <= j. False at a column
// whose remaining part is all 0 (rank below Cols - 1).
template <int Cols>
bool HouseholderInPlace(double* f, int n)
{
    for (int k = 0; k + 1 < Cols; ++k) {
        double* v = f + k * n + k;
        const int len = n - k;
        const double norm2 = Eigen::Map<const Eigen::VectorXd>(v, len).squaredNorm();
        if (!(norm2 > 0.0))
            return false;
        const double x0 = v[0];
        const double alpha = x0 >= 0.0 ? -std::sqrt(norm2) : std::sqrt(norm2);
        v[0] = x0 - alpha;
        const double tau = -1.0 / (alpha * v[0]);
        const Eigen::Map<const Eigen::VectorXd> reflector(v, len);
        for (int j = k + 1; j < Cols; ++j) {
            Eigen::Map<Eigen::VectorXd> column(f + j * n + k, len);
            column -= (tau * reflector.dot(column)) * reflector;
        }
        v[0] = alpha;
    }
    return true;
}

bool Householder(int size, double* f, int n)
{
    switch (size) {
    case 2: return HouseholderInPlace<3>(f, n);
    case 3: return HouseholderInPlace<4>(f, n);
    case 4: return HouseholderInPlace<5>(f, n);
    case 5: return HouseholderInPlace<6>(f, n);
    default: return HouseholderInPlace<MaxFitOrder + 2>(f, n);
    }
}

// s + e = a + b exactly.
inline void TwoSum(double a, double b, double& s, double& e)
{
    s = a + b;
    const double bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// out[j] = sum over l of v_lj (ys_l - sum over k of v_lk b_k) for the n by
// Size table v (column j at v + j * n), the residues and sums compensated
// (error-free products and sums), so that they hold about twice the digits
// of a double before the final rounding; residue and low receive each
// residue's leading and trailing part.
template <int Size>
__attribute__((always_inline)) inline void ProjectedResidueOf(const double* v, const double* ys, int n,
                                                              const double* b, double* residue, double* low,
                                                              double* out)
{
    // The running sums s and their carried errors c, one column at a time.
    double* __restrict const s = residue;
    double* __restrict const c = low;
    std::copy(ys, ys + n, s);
    std::fill(c, c + n, 0.0);
    for (int j = 0; j < Size; ++j) {
        const double* __restrict column = v + j * n;
        const double bj = b[j];
        const auto step = [&](int l) {
            const double p = column[l] * bj;
            double e;
            TwoSum(s[l], -p, s[l], e);
            c[l] += e + std::fma(-column[l], bj, p);
        };
        int l = 0;
        for (; l + 3 < n; l += 4)
            for (int q = 0; q < 4; ++q)
                step(l + q);
        for (; l < n; ++l)
            step(l);
    }
    for (int l = 0; l < n; ++l) {
        const double r = s[l] + c[l];
        c[l] -= r - s[l];
        s[l] = r;
    }
    for (int j = 0; j < Size; ++j) {
        const double* column = v + j * n;
        std::array<double, 4> sum{}, carry{};
        int l = 0;
        for (; l + 3 < n; l += 4)
            for (int q = 0; q < 4; ++q) {
                const double p = column[l + q] * residue[l + q];
                double e;
                TwoSum(sum[q], p, sum[q], e);
                carry[q] += e + std::fma(column[l + q], residue[l + q], -p) + column[l + q] * low[l + q];
            }
        for (; l < n; ++l) {
            const double p = column[l] * residue[l];
            double e;
            TwoSum(sum[0], p, sum[0], e);
            carry[0] += e + std::fma(column[l], residue[l], -p) + column[l] * low[l];
        }
        double total = sum[0], rest = (carry[0] + carry[1]) + (carry[2] + carry[3]);
        for (int q = 1; q < 4; ++q) {
            double e;
            TwoSum(total, sum[q], total, e);
            rest += e;
        }
        out[j] = total + rest;
    }
}

// The same sums built for processors with fused multiply-add and for those
// without; std::fma is exactly rounded either way, so both give the same bits.
// The choice is made by a plain test at the first call, not by a resolver the
// loader runs before the program (and a sanitizer's run-time) has started.
__attribute__((always_inline)) inline void ProjectedResidueSwitch(int size, const double* v, const double* ys, int n,
                                                                  const double* b, double* residue, double* low,
                                                                  double* out)
{
    switch (size) {
    case 2: return ProjectedResidueOf<2>(v, ys, n, b, residue, low, out);
    case 3: return ProjectedResidueOf<3>(v, ys, n, b, residue, low, out);
    case 4: return ProjectedResidueOf<4>(v, ys, n, b, residue, low, out);
    case 5: return ProjectedResidueOf<5>(v, ys, n, b, residue, low, out);
    default: return ProjectedResidueOf<MaxFitOrder + 1>(v, ys, n, b, residue, low, out);
    }
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("fma"))) void ProjectedResidueFma(int size, const double* v, const double* ys, int n,
                                                        const double* b, double* residue, double* low, double* out)
{
    ProjectedResidueSwitch(size, v, ys, n, b, residue, low, out);
}
#endif

void ProjectedResiduePlain(int size, const double* v, const double* ys, int n, const double* b, double* residue,
                           double* low, double* out)
{
    ProjectedResidueSwitch(size, v, ys, n, b, residue, low, out);
}

void ProjectedResidue(int size, const double* v, const double* ys, int n, const double* b, double* residue,
                      double* low, double* out)
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool fused = __builtin_cpu_supports("fma");
    if (fused)
        return ProjectedResidueFma(size, v, ys, n, b, residue, low, out);
#endif
    ProjectedResiduePlain(size, v, ys, n, b, residue, low, out);
}

} // namespace

bool FitPolynomial(int count, const double* pairs, double* result, int order)
{
    if (count < 2 || pairs == nullptr || result == nullptr || order < 1 || order > MaxFitOrder)
        return false;
    const int n = count;
    const int m = order;
    const int size = m + 1;
    for (int i = 0; i < FitResultSize; ++i)
        result[i] = 0.0;

    // Extremes and scales.
    double xMin = pairs[0], xMax = pairs[0], yMin = pairs[1], yMax = pairs[1];
    for (int l = 1; l < n; ++l) {
        const double x = pairs[2 * l], y = pairs[2 * l + 1];
        xMin = MinOf(xMin, x);
        xMax = MaxOf(xMax, x);
        yMin = MinOf(yMin, y);
        yMax = MaxOf(yMax, y);
    }
    const double sy = MaxOf(std::fabs(yMax), std::fabs(yMin));
    const double centre = 0.5 * (xMax + xMin);
    const double half = 0.5 * (xMax - xMin);
    if (!(half > 0.0) || !(sy > 0.0) || !Finite(half) || !Finite(sy) || !Finite(centre))
        return false;

    // Centred x and scaled y; the Vandermonde matrix V of u, one column per
    // power u^0 .. u^m, each power the previous one times u; the table to
    // factorise is V with ys as its last column.
    Scratch& work = ScratchFor(n);
    double* const ys = work.ys.data();
    double* const power = work.power.data();
    double* const us = power + n;
    for (int l = 0; l < n; ++l) {
        const double u = (pairs[2 * l] - centre) / half;
        ys[l] = pairs[2 * l + 1] / sy;
        if (!Finite(u) || !Finite(ys[l]))
            return false;
        power[l] = 1.0;
        us[l] = u;
    }
    for (int j = 2; j < size; ++j)
        for (int l = 0; l < n; ++l)
            power[j * n + l] = power[(j - 1) * n + l] * us[l];
    double* const factor = work.factor.data();
    std::copy(power, power + size * n, factor);
    std::copy(ys, ys + n, factor + size * n);

    // Least squares of V b = ys by Householder QR of V with ys beside it as one
    // more column: the reflections that turn V into R carry ys along into
    // Q^T ys, whose first m + 1 entries c give b = R^-1 c. Then one step of
    // refinement: the residue ys - V b and its projection V^T (ys - V b) are
    // summed with compensation, and the correction d solves
    // R^T R d = that projection. The refinement recovers the digits a large
    // residue costs the plain solve. a[i] is the coefficient of u^(m - i).
    // Fewer distinct u than coefficients (or a pivot of exactly 0) leaves every
    // coefficient 0, so that the fitted values are 0 and the residue test below
    // ends the call.
    std::array<double, MaxFitOrder + 1> a{};
    if (DistinctAtLeast(us, n, size) && Householder(size, factor, n)) {
        const Eigen::Map<const Eigen::MatrixXd, 0, Eigen::OuterStride<>> table(factor, size, size,
                                                                                Eigen::OuterStride<>(n));
        const auto r = table.template triangularView<Eigen::Upper>();
        Coefficients b = Eigen::Map<const Eigen::VectorXd>(factor + size * n, size);
        r.solveInPlace(b);
        Coefficients d(size);
        ProjectedResidue(size, power, ys, n, b.data(), work.residue.data(), work.low.data(), d.data());
        r.transpose().solveInPlace(d);
        r.solveInPlace(d);
        b += d;
        for (int k = 0; k < size; ++k) {
            a[m - k] = b[k];
            if (!Finite(b[k]))
                return false;
        }
    }

    // Residues in the centred, scaled form.
    double sumY = 0.0, ssRes = 0.0, sumRel = 0.0;
    for (int l = 0; l < n; ++l) {
        double yf = 0.0;
        for (int j = 0; j <= m; ++j)
            yf += power[j * n + l] * a[m - j];
        if (yf == 0.0 || !Finite(yf))
            return false;
        const double dev = ys[l] - yf;
        sumY += ys[l];
        ssRes += dev * dev;
        const double rel = dev / yf;
        sumRel += rel * rel;
    }
    if (!Finite(sumRel) || !Finite(ssRes))
        return false;
    const bool spare = size < n;
    const double relRms = std::sqrt(sumRel / (spare ? n - m - 1 : n));

    const double meanY = sumY / n;
    double ssTot = 0.0;
    for (int l = 0; l < n; ++l)
        ssTot += (ys[l] - meanY) * (ys[l] - meanY);
    if (!(ssTot > 0.0) || !Finite(ssTot))
        return false;
    const double r2 = 1.0 - ssRes / ssTot;

    // Expansion back to powers of x: coefficient of x^j is
    // Sy * sum over k >= j of a(u^k) C(k, j) (-c)^(k - j) / h^k.
    for (int j = 0; j <= m; ++j) {
        double coefficient = 0.0;
        for (int k = j; k <= m; ++k)
            coefficient += a[m - k] * Choose(k, j) * std::pow(-centre, k - j) / std::pow(half, k);
        coefficient *= sy;
        if (!Finite(coefficient))
            return false;
        result[m - j] = coefficient;
    }
    result[m + 1] = r2;

    double se = std::sqrt(ssRes / (spare ? n - m - 1 : n)) * sy;
    if (!Finite(se))
        se = std::sqrt(ssRes / n) * sy;
    result[m + 2] = se;
    result[m + 3] = relRms * 100.0;

    // F ratio on the unscaled data.
    double sumRaw = 0.0;
    for (int l = 0; l < n; ++l)
        sumRaw += pairs[2 * l + 1];
    const double meanRaw = sumRaw / n;
    double ssTotRaw = 0.0;
    for (int l = 0; l < n; ++l) {
        const double dev = pairs[2 * l + 1] - meanRaw;
        ssTotRaw += dev * dev;
    }
    double f;
    const double se2 = se * se;
    if (se2 == 0.0) {
        f = MaxFRatio;
    } else {
        f = ssTotRaw * r2 / (m * se2);
        if (!Finite(f) || f > MaxFRatio)
            f = MaxFRatio;
        else if (f < 0.0)
            f = 0.0;
    }
    result[m + 4] = f;
    return true;
}

} // namespace numexa
