#include "fitting/FitPolynomial.h"

#include <array>
#include <cmath>
#include <vector>

#include <Eigen/QR>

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
// power table and its factorised copy beside the scaled y (column-major, one
// column per power),
// the scaled y and the residues of the refinement.
struct Scratch {
    Eigen::MatrixXd power, factor;
    std::vector<double> ys;
    std::vector<long double> residue;
};

Scratch& ScratchFor(int n)
{
    thread_local Scratch scratch;
    if (scratch.power.rows() < n) {
        scratch.power.resize(n, MaxFitOrder + 1);
        scratch.factor.resize(n, MaxFitOrder + 2);
        scratch.ys.resize(static_cast<std::size_t>(n));
        scratch.residue.resize(static_cast<std::size_t>(n));
    }
    return scratch;
}

// out = V^T (ys - V b) for the n by Size table V (column j at v + j * stride),
// the residues and their sums worked in extended precision: the residues
// first, row by row, then each column's sum over them in four partial sums.
template <int Size>
void ProjectedResidueOf(const double* v, Eigen::Index stride, const double* ys, int n, const double* b,
                        long double* residue, double* out)
{
    for (int l = 0; l < n; ++l) {
        long double fitted = 0;
        for (int j = 0; j < Size; ++j)
            fitted += static_cast<long double>(v[l + j * stride]) * b[j];
        residue[l] = ys[l] - fitted;
    }
    for (int j = 0; j < Size; ++j) {
        const double* column = v + j * stride;
        long double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        int l = 0;
        for (; l + 3 < n; l += 4) {
            s0 += column[l] * residue[l];
            s1 += column[l + 1] * residue[l + 1];
            s2 += column[l + 2] * residue[l + 2];
            s3 += column[l + 3] * residue[l + 3];
        }
        for (; l < n; ++l)
            s0 += column[l] * residue[l];
        out[j] = static_cast<double>((s0 + s1) + (s2 + s3));
    }
}

void ProjectedResidue(int size, const double* v, Eigen::Index stride, const double* ys, int n, const double* b,
                      long double* residue, double* out)
{
    switch (size) {
    case 2: return ProjectedResidueOf<2>(v, stride, ys, n, b, residue, out);
    case 3: return ProjectedResidueOf<3>(v, stride, ys, n, b, residue, out);
    case 4: return ProjectedResidueOf<4>(v, stride, ys, n, b, residue, out);
    case 5: return ProjectedResidueOf<5>(v, stride, ys, n, b, residue, out);
    default: return ProjectedResidueOf<MaxFitOrder + 1>(v, stride, ys, n, b, residue, out);
    }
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

    // Centred x and scaled y; the Vandermonde matrix of u, one column per
    // power u^0 .. u^m, each power the previous one times u.
    Scratch& work = ScratchFor(n);
    double* const ys = work.ys.data();
    auto power = work.power.topLeftCorner(n, size);
    for (int l = 0; l < n; ++l) {
        const double u = (pairs[2 * l] - centre) / half;
        ys[l] = pairs[2 * l + 1] / sy;
        if (!Finite(u) || !Finite(ys[l]))
            return false;
        power(l, 0) = 1.0;
        power(l, 1) = u;
    }
    for (int j = 2; j < size; ++j)
        power.col(j) = power.col(j - 1).cwiseProduct(power.col(1));

    // Least squares of V b = ys by Householder QR of V with ys beside it as one
    // more column: the reflections that turn V into R carry ys along into
    // Q^T ys, whose first m + 1 entries c give b = R^-1 c. Then one step of
    // refinement: the residue ys - V b and its projection V^T (ys - V b) are
    // summed in extended precision, and the correction d solves
    // R^T R d = that projection. The refinement recovers the digits a large
    // residue costs the plain solve. a[i] is the coefficient of u^(m - i).
    // Fewer distinct u than coefficients (or a pivot of exactly 0) leaves every
    // coefficient 0, so that the fitted values are 0 and the residue test below
    // ends the call.
    std::array<double, MaxFitOrder + 1> a{};
    if (DistinctAtLeast(power.col(1).data(), n, size)) {
        auto factor = work.factor.topLeftCorner(n, size + 1);
        factor.leftCols(size) = power;
        factor.col(size) = Eigen::Map<const Eigen::VectorXd>(ys, n);
        const Eigen::HouseholderQR<Eigen::Ref<Eigen::MatrixXd>> qr(factor);
        bool fullRank = true;
        for (int i = 0; i < size; ++i)
            fullRank = fullRank && factor(i, i) != 0.0;
        if (fullRank) {
            const auto r = factor.topLeftCorner(size, size).template triangularView<Eigen::Upper>();
            Coefficients b = factor.col(size).head(size);
            r.solveInPlace(b);
            Coefficients d(size);
            ProjectedResidue(size, power.data(), work.power.outerStride(), ys, n, b.data(), work.residue.data(),
                             d.data());
            r.transpose().solveInPlace(d);
            r.solveInPlace(d);
            b += d;
            for (int k = 0; k < size; ++k) {
                a[m - k] = b[k];
                if (!Finite(b[k]))
                    return false;
            }
        }
    }

    // Residues in the centred, scaled form.
    double sumY = 0.0, ssRes = 0.0, sumRel = 0.0;
    for (int l = 0; l < n; ++l) {
        double yf = 0.0;
        for (int j = 0; j <= m; ++j)
            yf += power(l, j) * a[m - j];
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
