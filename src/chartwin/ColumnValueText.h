#pragma once
// The chart window's value texts: a value with a fixed number of decimals in
// its column's form (fixed or exponent, point or comma), and a value with
// fifteen significant characters and its trailing zeros cut.

#include <string>

namespace numexa {

struct ColumnValueForm {
    bool exponentColumn = false; // the column's ExponentColumns flag (false for no column)
    bool commaOutput = false;    // CommaOutput: the first "." becomes ","
    double smallLimit = 1e-10;   // SmallLimit
    double largeLimit = 1e10;    // LargeLimit
};

// x with decimals (taken within 0 to 16) in exponent form when x is not 0 and
// |x| >= largeLimit, or |x| <= smallLimit in an exponent column; else fixed.
std::string FormatColumnValue(int decimals, double x, const ColumnValueForm& form);

// x with 15 significant characters, trailing zeros and a trailing separator
// cut ("-0" becomes "0"); outside 1e-10 < |x| < 1e10 the exponent form of
// "%2.14e" with its mantissa's zeros cut to one decimal.
std::string FormatFullPrecision(double x, bool commaOutput);

} // namespace numexa
