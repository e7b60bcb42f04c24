#include "fitting/FitPolynomial.h"

#include <array>
#include <cmath>
#include <vector>

#include "fitting/Determinant.h"
#include "formula/NumberText.h"

namespace numexa {

namespace {

bool Finite(double v) { return std::isfinite(v); }

// Binomial coefficient for the small orders of the fit.
double Choose(int n, int k)
{
    double c = 1.0;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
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

    // Centred x, scaled y and the power table u^0 .. u^2m per pair.
    const int powers = 2 * m + 1;
    std::vector<double> ys(static_cast<std::size_t>(n));
    std::vector<double> power(static_cast<std::size_t>(n) * powers);
    for (int l = 0; l < n; ++l) {
        const double u = (pairs[2 * l] - centre) / half;
        ys[l] = pairs[2 * l + 1] / sy;
        if (!Finite(u) || !Finite(ys[l]))
            return false;
        double* p = &power[static_cast<std::size_t>(l) * powers];
        p[0] = 1.0;
        for (int j = 1; j < powers; ++j)
            p[j] = p[j - 1] * u;
    }

    // Normal matrix M[r][c] = sum u^(m - r + c), right side T[i] = sum ys u^i.
    std::array<double, 2 * MaxFitOrder + 1> sums{};
    std::array<double, MaxFitOrder + 1> rhs{};
    for (int l = 0; l < n; ++l) {
        const double* p = &power[static_cast<std::size_t>(l) * powers];
        for (int j = 0; j < powers; ++j)
            sums[j] += p[j];
        for (int i = 0; i < size; ++i)
            rhs[i] += ys[l] * p[i];
    }
    std::array<double, (MaxFitOrder + 1) * (MaxFitOrder + 1)> matrix{};
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
            matrix[r * size + c] = sums[m - r + c];

    // Row replacement: a[i], the coefficient of u^(m - i), is the determinant
    // with row i replaced by T over the determinant of M.
    std::array<double, MaxFitOrder + 1> a{};
    const double d = Determinant(size, matrix.data());
    if (d != 0.0) {
        for (int i = 0; i < size; ++i) {
            std::array<double, (MaxFitOrder + 1) * (MaxFitOrder + 1)> copy = matrix;
            for (int j = 0; j < size; ++j)
                copy[i * size + j] = rhs[j];
            a[i] = Determinant(size, copy.data()) / d;
            if (!Finite(a[i]))
                return false;
        }
    }

    // Residues in the centred, scaled form.
    double sumY = 0.0, ssRes = 0.0, sumRel = 0.0;
    for (int l = 0; l < n; ++l) {
        const double* p = &power[static_cast<std::size_t>(l) * powers];
        double yf = 0.0;
        for (int j = 0; j <= m; ++j)
            yf += p[j] * a[m - j];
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
