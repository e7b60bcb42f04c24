#pragma once
// Number text rules: how every number is shown and read.
// Texts are byte strings whose characters are Latin-1 (the degree sign is 0xB0).
// None of these follow the user's locale.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Program-wide decimal-comma counter: above 4 numbers are written with a comma.
// Moved by IsNumberText, the expression preparation and the row recalculation;
// stored with each calculation sheet.
extern int DecimalCommaCount;

namespace numexa {

inline constexpr unsigned char DegreeSign = 0xB0;

// What the display rule needs of the main window's state.
struct NumberDisplay {
    double smallLimit = 1e-10; // SmallLimit
    double largeLimit = 1e10;  // LargeLimit
    bool forceExponent = false; // ForceExponent
    int calcMode = -1;          // CalcMode
};

// Pi and e as the main window computes them (2 asin(1), exp(1)).
double PiConstant();
double EConstant();

// The display text of a value (12 significant places, exponent form, comma).
std::string FormatNumber(double x, const NumberDisplay& display);

// The same text written into buf, which has room for NumberTextCapacity
// characters (the longest text, a double's whole integer part, takes 310);
// returns its length. Nothing is allocated.
inline constexpr std::size_t NumberTextCapacity = 400;
std::size_t FormatNumberInto(char* buf, double x, const NumberDisplay& display);
// The same with the decimal comma given (DecimalCommaCount > 4 above) in
// place of read: DecimalCommaCount is not touched.
std::size_t FormatNumberInto(char* buf, double x, const NumberDisplay& display, bool comma);
// Whether the text of a finite x takes the exponent form only when
// ForceExponent is set (and not without it).
bool ExponentFormForced(double x, const NumberDisplay& display);

// "%.<decimals>f" of x; "?" for an x that is not finite.
std::string FormatFixed(double x, int decimals);

// atof of the text with its first "," read as ".".
double TextToNumber(std::string_view text);

// Whether the text is a number; moves DecimalCommaCount as the rules say.
bool IsNumberText(std::string_view text);
// The same without moving DecimalCommaCount, so that threads may ask: the
// move it would make (-1, 0 or +1, for ApplyDecimalCommaMove(commaMove, 1))
// is returned in commaMove (0 for a text that is no number).
bool IsNumberText(std::string_view text, int& commaMove);

// The move of DecimalCommaCount IsNumberText makes for a number with a point
// (move -1) or a comma (move +1), made `count` times over.
void ApplyDecimalCommaMove(int move, int count);

// The digits of the text and only the first "." or "," met.
std::string KeepDigitsAndSeparator(std::string_view text);

// atof of the digits, points, commas (as points) and minus signs of the text.
double ParseLooseNumber(std::string_view text);

// Whether a cell text is a statistics row ("Sum ", "Mean ", "Std ", "RMS ", "Min ", "Max ").
bool IsStatisticsRowText(std::string_view text);

// The value of a table cell's text. columnKind and dataKind are the column's
// ColumnKinds and DataKinds entries; value holds the cell's stored value on entry
// (returned unchanged for calculated and date-time columns) and the result on exit.
// Result: -1 empty or statistics row (value 0), 0 number, 1 no number (value 0),
// 2 date-time column (stored value).
int ParseCellText(std::string_view text, int columnKind, int dataKind, double& value);
// The same without moving DecimalCommaCount: the move it would make (-1, 0
// or +1, for ApplyDecimalCommaMove(commaMove, 1)) is returned in commaMove.
int ParseCellText(std::string_view text, int columnKind, int dataKind, double& value, int& commaMove);

// A cell re-formatted to significant digits (kind 1) or decimals (kind 2).
std::string FormatDigits(int kind, std::string_view digitsText, double x, std::string_view cellText);

// A short bounded format for the loading window.
std::string FormatBoundedNumber(double x, int decimals, std::string_view lowText, std::string_view highText);

// A chart axis step rounded to one significant digit in 1-2-5 steps, and its
// value format. False, outputs untouched, when the raw step is below 1e-6.
bool NiceAxisIncrement(double& step, std::string& valueFormat, double rawStep);

// The larger and the smaller of two values (a when they compare equal or
// either is not a number); inline, as the fits call them once per pair.
inline double MaxOf(double a, double b) { return !(a < b) ? a : b; }
inline double MinOf(double a, double b) { return !(a > b) ? a : b; }

// 0 to n - 1 from the program's own generator (fixed start, so runs repeat); 0 for n == 0.
int RandomBelow(int n);

// Puts the generator of RandomBelow back to its fixed start (for tests).
void RestartRandomBelow();

} // namespace numexa
