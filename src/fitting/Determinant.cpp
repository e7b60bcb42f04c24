#include "fitting/Determinant.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace numexa {

namespace {

// Beyond this order the kept minors would take more memory than is sensible
// (2^n doubles), and the literal expansion is used (it would not finish either).
constexpr int MaxKeptMinorsOrder = 20;

double Det2(const double* m) { return m[0] * m[3] - m[1] * m[2]; }

// What the expansion reports: nothing, the terms of the first row, or every
// 2-by-2 determinant.
struct NoReport {
    static constexpr bool CountsLeaves = false;
    void leaf() {}
    void leaves(long long) {}
    void term(int, int) {}
};

struct TermReport {
    static constexpr bool CountsLeaves = false;
    const std::function<void(int, int)>* progress;
    void leaf() {}
    void leaves(long long) {}
    void term(int done, int total)
    {
        if (progress && *progress)
            (*progress)(done, total);
    }
};

struct StepReport {
    static constexpr bool CountsLeaves = true;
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
    // k two-by-twos at once, with the reports one at a time would make.
    void leaves(long long k)
    {
        DeterminantCounter& c = *counter;
        while (k > 0 && c.steps + k > c.reported + c.interval) {
            const long long step = std::max(1LL, c.reported + c.interval + 1 - c.steps);
            c.steps += step;
            k -= step;
            c.reported = c.steps;
            if (c.tick)
                c.tick(c.steps);
        }
        c.steps += k;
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

// The expansion's minors kept by their set of columns. A minor of size s
// always takes the last s rows and a set of columns in ascending order, so
// its value depends on that set only: the expansion meets it (n - s)! times
// and works it out the same way each time. Here each is worked out once,
// the sets of size 2 first, each from its one-smaller minors, with the
// products and sums of the expansion in its order, so the value is the same
// double bit for bit in n 2^(n-1) steps in place of n!/2 two-by-twos.
// Only the last level (the whole matrix) reports its terms, and the
// two-by-twos of the expansion are handed to report.leaves() in proportion
// to the work done.
template <class Report>
double KeptMinors(int n, const double* a, Report& report)
{
    const unsigned full = (1u << n) - 1u;
    std::vector<double> minor(static_cast<std::size_t>(full) + 1u, 0.0);
    long long leavesAll = 1;
    for (int i = 3; i <= n; ++i) leavesAll *= i;
    long long workAll = 0;
    long long subsets = 1; // n choose size
    for (int size = 1; size <= n; ++size) {
        subsets = subsets * (n - size + 1) / size;
        if (size >= 2) workAll += subsets * size;
    }
    long long work = 0;
    long long leavesDone = 0;
    const auto account = [&](int size) {
        if constexpr (Report::CountsLeaves) {
            work += size;
            const auto target = static_cast<long long>(static_cast<unsigned __int128>(leavesAll) * work / workAll);
            if (target > leavesDone) {
                report.leaves(target - leavesDone);
                leavesDone = target;
            }
        }
    };
    // Sets of one size in ascending order of their bits (the next larger
    // number with as many bits set).
    for (int size = 2; size <= n; ++size) {
        const double* row = a + (n - size) * n;
        for (unsigned set = (1u << size) - 1u; set <= full;) {
            double value;
            if (size == 2) {
                const int c0 = __builtin_ctz(set);
                const int c1 = __builtin_ctz(set & (set - 1u));
                value = row[c0] * row[n + c1] - row[c1] * row[n + c0];
            } else {
                double sum = 0.0;
                int i = 0;
                for (unsigned rest = set; rest != 0; rest &= rest - 1u, ++i) {
                    const unsigned bit = rest & (0u - rest);
                    const double term = row[__builtin_ctz(bit)] * minor[set & ~bit];
                    if (i % 2 == 0) sum += term;
                    else sum -= term;
                    if (size == n) report.term(i + 1, size);
                }
                value = sum;
            }
            minor[set] = value;
            account(size);
            if (set == full) break;
            const unsigned low = set & (0u - set);
            const unsigned ripple = set + low;
            set = ripple | (((set ^ ripple) >> 2) / low);
        }
    }
    return minor[full];
}

// The literal expansion, minor by minor.
template <class Report>
double ExpandWhole(int n, const double* m, Report& report)
{
    // One minor buffer per level of the expansion, made before it starts.
    std::vector<std::vector<double>> scratch(static_cast<std::size_t>(n));
    for (int k = 2; k < n; ++k) scratch[static_cast<std::size_t>(k)].resize(static_cast<std::size_t>(k * k));
    return Expand(n, m, scratch.data(), report, true);
}

template <class Report>
double DeterminantImpl(int n, const double* m, Report& report)
{
    if (n <= 0 || m == nullptr) return 0.0;
    if (n == 1) return m[0];
    if (n > MaxKeptMinorsOrder) return ExpandWhole(n, m, report);
    return KeptMinors(n, m, report);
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

double DeterminantByExpansion(int n, const double* m)
{
    if (n <= 0 || m == nullptr) return 0.0;
    if (n == 1) return m[0];
    NoReport report;
    return ExpandWhole(n, m, report);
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
