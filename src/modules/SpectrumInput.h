#pragma once
// The spectrum's points as the table holds them: reading X and Y from table
// columns 1 and 2 (texts that are no numbers and negative values dropped,
// points of equal x merged into their mean y, sorted by x), the rewrite of a
// table that had to be cleaned, the decimals of the X and Y texts, the first
// noise estimate, and the synthetic test spectrum. Point i sits in grid row
// i + 2; column 0 holds the point number.

#include <string>
#include <vector>

namespace numexa {

class GridModel;

struct SpectrumPoints {
    std::vector<double> x, y;
    int xDecimals = 0, yDecimals = 0;
    int appended = 0;        // points taken from the table before merging
    double firstYMax = 0;    // the largest y taken, before merging
    bool rewrite = false;    // the table was not clean and is to be rewritten
    bool complete = false;   // more than 30 points after merging: merged, sorted, ready
};

// Reads the points (the walk ends at the 801st empty X cell in a row), storing
// the values of columns 1 and 2 and numbering the rows taken. With more than
// 30 points taken, duplicates are merged and, with more than 30 left, the
// points sorted; at most maxRows points.
SpectrumPoints ReadSpectrumPoints(GridModel& grid, int maxRows);
// Writes the points back into rows 2 on and clears the rows below until the
// 13th row with an empty X cell.
void RewriteSpectrumTable(GridModel& grid, const SpectrumPoints& points);
// Root mean square of the second difference over the low points of the spectrum.
double FirstNoiseEstimate(const std::vector<double>& x, const std::vector<double>& y);
// Empty when the analysis can work the points out inside the range of
// numbers; otherwise the message that refuses it: a value that is no finite
// number, or Y values so large that the areas (Y times the X steps, summed)
// or the squares of their second differences, summed, pass the largest
// number there is.
std::string SpectrumRangeProblem(const std::vector<double>& x, const std::vector<double>& y);
// Digits after a "." in a number text (0 for a decimal comma).
int DecimalsOf(const std::string& text);

// The test spectrum of `count` points (512 in the module, 256 in the
// demonstration, whose peaks at 19, 50 and 52.5 are absent) as "%.3f" texts.
struct TestSpectrum {
    std::vector<std::string> x, y;
};
TestSpectrum MakeTestSpectrum(int count, bool demonstration);

} // namespace numexa
