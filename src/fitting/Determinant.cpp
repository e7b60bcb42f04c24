#include "fitting/Determinant.h"

#include <cmath>
#include <utility>
#include <vector>

namespace numexa {

namespace {

double Det2(const double* m) { return m[0] * m[3] - m[1] * m[2]; }

// What the expansion reports: nothing, the terms of the first row, or every
// 2-by-2 determinant.
struct NoReport {
    void leaf() {}
    void term(int, int) {}
};

struct TermReport {
    const std::function<void(int, int)>* progress;
    void leaf() {}
    void term(int done, int total)
    {
        if (progress && *progress)
            (*progress)(done, total);
    }
};

struct StepReport {
    DeterminantCounter* counter;
    void leaf()
    {
        DeterminantCounter& c = *counter;
        ++c.steps;
        if (c.steps > c.reported + c.interval) {
            c.reported = c.steps;
            if (c.tick)
                c.tick(c.steps);
        }
    }
    void term(int, int) {}
};

// Expansion of the size-by-size matrix a. scratch[k] has room for a k-by-k
// minor; the minor of this level goes into scratch[size - 1], and only one
// minor of each size is alive at a time, so nothing is allocated here.
// Only the outermost level (top) reports its terms.
template <class Report>
double Expand(int size, const double* a, std::vector<double>* scratch, Report& report, bool top)
{
    if (size <= 2) {
        report.leaf();
        return Det2(a);
    }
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
        const double term = a[i] * Expand(sub, minor, scratch, report, false);
        if (i % 2 == 0) sum += term;
        else sum -= term;
        if (top) report.term(i + 1, size);
    }
    return sum;
}

template <class Report>
double DeterminantImpl(int n, const double* m, Report& report)
{
    if (n <= 0 || m == nullptr) return 0.0;
    if (n == 1) return m[0];
    // One minor buffer per level of the expansion, made before it starts.
    std::vector<std::vector<double>> scratch(static_cast<std::size_t>(n));
    for (int k = 2; k < n; ++k) scratch[static_cast<std::size_t>(k)].resize(static_cast<std::size_t>(k * k));
    return Expand(n, m, scratch.data(), report, true);
}

} // namespace

double Determinant(int n, const double* m)
{
    NoReport report;
    return DeterminantImpl(n, m, report);
}

double Determinant(int n, const double* m, const std::function<void(int done, int total)>& progress)
{
    TermReport report{&progress};
    return DeterminantImpl(n, m, report);
}

double Determinant(int n, const double* m, DeterminantCounter& counter)
{
    StepReport report{&counter};
    return DeterminantImpl(n, m, report);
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
