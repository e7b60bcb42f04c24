#pragma once
// Determinant of a small square matrix of doubles stored row by row
// (element of row r and column c at index r * n + c). The input is only read.

#include <functional>

namespace numexa {

// Cofactor expansion along the first row, recursively down to 2 by 2 minors,
// each minor worked out once and kept by its set of columns: n 2^(n-1)
// products (a 12-by-12 matrix of the matrix input in well under a
// millisecond), with the products and sums of the literal expansion in its
// order, so the value is bit for bit that of DeterminantByExpansion.
// n == 1 gives m[0], n <= 0 gives 0. A singular matrix gives 0 (or a
// rounding residue of it).
double Determinant(int n, const double* m);

// The literal expansion, minor by minor, n!/2 two-by-two determinants: the
// reference the kept minors are checked against.
double DeterminantByExpansion(int n, const double* m);

// The same, calling progress(done, n) after each of the n terms of the first
// row (only for n >= 3). The value is bit for bit that of Determinant(n, m).
double Determinant(int n, const double* m, const std::function<void(int done, int total)>& progress);

// The expansion counting the 2-by-2 determinants of the literal expansion,
// for a progress display: steps grows by one with each of them (n!/2 in all
// for n >= 2, handed out in proportion to the work done); whenever it has
// passed reported + interval, reported becomes steps and tick(steps) is
// called, with the same counts the literal expansion would give. The caller
// sets the starting counts. The value is bit for bit that of Determinant(n, m).
struct DeterminantCounter {
    long long steps = 0;
    long long reported = 0;
    long long interval = 1000;
    std::function<void(long long steps)> tick;
};
double Determinant(int n, const double* m, DeterminantCounter& counter);

// Gaussian elimination with partial pivoting, n^3: a reference for the
// expansion above (it rounds differently, so results agree only to rounding).
double DeterminantLU(int n, const double* m);

} // namespace numexa
