#pragma once
// The least-squares polynomial of order 1 to 5 through (x, y) pairs and its
// goodness-of-fit figures. The pairs are count doubles pairs laid out x0, y0,
// x1, y1, ...; they are only read. The result is ten doubles: for order m,
// indices 0 .. m hold the coefficients of x to the powers m .. 0 (highest power
// first, index m the constant), m + 1 R squared, m + 2 the standard error in y
// units, m + 3 the relative RMS residue in percent (relative to the fitted
// value), m + 4 the F ratio (0 to 999999); every entry above is 0. The least
// squares are solved in u = (x - c) / h, c the midrange and h the half range
// of x, by an orthogonal (Householder QR) factorisation of the Vandermonde
// matrix of u, and the coefficients expanded back to powers of x; y is scaled
// by its largest magnitude. False, with no usable result, for fewer than 2
// pairs (the result is then left as it was), for x all equal, fewer distinct x
// than m + 1, y all zero or all equal, a fitted value of exactly 0 at a pair,
// or an overflow or invalid operation in a step that has no fallback.

namespace numexa {

inline constexpr int FitResultSize = 10;
inline constexpr int MaxFitOrder = 5;
inline constexpr double MaxFRatio = 999999.0;

bool FitPolynomial(int count, const double* pairs, double* result, int order);

} // namespace numexa
