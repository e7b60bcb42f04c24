#pragma once
// The polynomial equation C8 U^8 + ... + C1 U + C0 = 0: its two equation
// texts (in U, and in x through the chosen U = f(x)), the real roots U, the x
// of each root, and the curve drawn over the chart range. Coefficients are
// nine doubles C0 to C8; nothing here keeps state between calls.

#include <string>
#include <vector>

namespace numexa {

inline constexpr int PolynomialFunctionCount = 10;
// The list texts of the functions U = f(x), in list order.
extern const char* const PolynomialFunctionTexts[PolynomialFunctionCount];

// C0 + x (C1 + x (C2 + ... + x C_degree)) by Horner's rule; 0 for a degree
// outside 1 to 8.
double EvaluatePolynomial(const double* c, int degree, double x);

// The equation in U from the present coefficients ("C3 U<3>+C2 U<2>+C0"),
// empty when none is present.
std::string GenericEquationText(const bool present[9]);

// The equation in x for list item `function` (0 to 9), split into the texts
// of fields K and L as the window shows them.
struct SubstitutedEquationTexts {
    std::string first;  // field K
    std::string second; // field L
};
SubstitutedEquationTexts SubstitutedEquationText(const bool present[9], int function);

// The x of a root U for list item `function`: 0, 1 or 2 values into x (two
// only for U = chx above 1). A value that is not finite is no x.
int BackSubstituteRoot(double u, int function, double eValue, double x[2]);

// Reads the nine coefficient texts: an empty text is 0; false when a text is
// not a number (IsNumberText). degree is the highest k with Ck not 0.
bool ReadPolynomialCoefficients(const std::string texts[9], double c[9], int& degree);

// The real roots of a polynomial of degree 1 to 8 and the chart range that
// shows them. The roots are ascending, except roots the range balancing
// found, which follow them.
struct PolynomialRoots {
    std::vector<double> roots;
    double xmin = -1, xmax = 1;
};
PolynomialRoots SolvePolynomialRoots(const double c[9], int degree);

// The bracketing helpers of the numeric search (the roots go into out).
int NarrowRootInterval(const double* c, int degree, double* out, double left, double right);
int InterpolateRoots(const double* c, int degree, double* out, double left, double right);

// The curve over [xmin, xmax]: 1000 points xmin + k (xmax - xmin) / 1000.
struct PolynomialCurve {
    std::vector<double> x, y;
    double ymin = 0, ymax = 0;
};
PolynomialCurve SamplePolynomial(const double c[9], int degree, double xmin, double xmax);

} // namespace numexa
