#include "fitting/Determinant.h"

#include <cmath>
#include <utility>
#include <vector>

namespace numexa {

namespace {

double Det2(const double* m) { return m[0] * m[3] - m[1] * m[2]; }

// Expansion of the size-by-size matrix a. scratch[k] has room for a k-by-k
// minor; the minor of this level goes into scratch[size - 1], and only one
// minor of each size is alive at a time, so nothing is allocated here.
double Expand(int size, const double* a, std::vector<double>* scratch,
              const std::function<void(int, int)>* progress)
{
    if (size <= 2) return Det2(a);
    const int sub = size - 1;
    double* minor = scratch[sub].data();
    double sum = 0.0;
    for (int i = 0; i < size; ++i) {
        // Rows 1 .. size - 1; columns before i in place, after i one to the left.
        double* out = minor;
        for (int r = 1; r < size; ++r) {
            const double* row = a + r * size;
            for (int c = 0; c < i; ++c) *out++ = row[c];
            for (int c = i + 1; c < size; ++c) *out++ = row[c];
        }
        const double term = a[i] * Expand(sub, minor, scratch, nullptr);
        if (i % 2 == 0) sum += term;
        else sum -= term;
        if (progress && *progress) (*progress)(i + 1, size);
    }
    return sum;
}

double DeterminantImpl(int n, const double* m, const std::function<void(int, int)>* progress)
{
    if (n <= 0 || m == nullptr) return 0.0;
    if (n == 1) return m[0];
    if (n == 2) return Det2(m);
    std::vector<std::vector<double>> scratch(static_cast<std::size_t>(n));
    for (int k = 2; k < n; ++k) scratch[static_cast<std::size_t>(k)].resize(static_cast<std::size_t>(k * k));
    return Expand(n, m, scratch.data(), progress);
}

} // namespace

double Determinant(int n, const double* m)
{
    return DeterminantImpl(n, m, nullptr);
}

double Determinant(int n, const double* m, const std::function<void(int done, int total)>& progress)
{
    return DeterminantImpl(n, m, &progress);
}

double DeterminantLU(int n, const double* m)
{
    if (n <= 0 || m == nullptr) return 0.0;
    std::vector<double> a(m, m + static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    double det = 1.0;
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(a[r * n + col]) > std::fabs(a[pivot * n + col])) pivot = r;
        if (a[pivot * n + col] == 0.0) return 0.0;
        if (pivot != col) {
            for (int c = 0; c < n; ++c) std::swap(a[col * n + c], a[pivot * n + c]);
            det = -det;
        }
        const double p = a[col * n + col];
        det *= p;
        for (int r = col + 1; r < n; ++r) {
            const double f = a[r * n + col] / p;
            if (f == 0.0) continue;
            for (int c = col + 1; c < n; ++c) a[r * n + c] -= f * a[col * n + c];
        }
    }
    return det;
}

} // namespace numexa
