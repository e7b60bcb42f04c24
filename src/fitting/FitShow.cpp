/*
 * Turns one choice of axis mode and order into all that the fitting view shows. The formula text
 * comes first and needs no data; then the pairs are transformed for the mode and fitted, and the
 * coefficients go to the state and the header. One evaluator, a direct formula or an inverse scan,
 * serves both the table rows and the chart curve, so its coefficients must be stored before it
 * runs. Later passes over the rows add the residue chart, which needs the finished mean
 * percentage, and the residue texts.
 */
#include "fitting/FitShow.h"

#include <algorithm>
#include <cmath>

#include "fitting/FitDriver.h"
#include "table/GridModel.h"

namespace numexa {

namespace {

std::string OffsetTerm(const char* name, double offset, const NumberDisplay& display)
{
    if (offset == 0.0)
        return name;
    const std::string number = FormatNumber(offset, display);
    return std::string("(") + name + (offset > 0.0 ? "+" : "") + number + ")";
}

} // namespace

std::string FitFormulaText(int mode, int order, double xOffset, double yOffset, const NumberDisplay& display)
{
    const std::string yTerm = OffsetTerm("Y", yOffset, display);
    const std::string xTerm = OffsetTerm("X", xOffset, display);
    // Modes 4 to 7 give X as a function of Y, and odd modes take the logarithm of the variable: 3
    // is logY over logX, 5 is X over logY.
    const bool inverse = mode >= 4;
    const bool logVariable = mode % 2 == 1;
    const std::string& v = inverse ? yTerm : xTerm;
    std::string right = logVariable ? "C1*log" + v + "+C0" : "C1*" + v + "+C0";
    // Each higher power goes in front, so order 3 in mode 1 reads
    // C3*(logX)<3>+C2*(logX)<2>+C1*logX+C0.
    for (int h = 2; h <= order; ++h) {
        const std::string hs = std::to_string(h);
        const std::string term = logVariable ? "C" + hs + "*(log" + v + ")<" + hs + ">+"
                                             : "C" + hs + "*" + v + "<" + hs + ">+";
        right = term + right;
    }
    std::string left;
    switch (mode) {
    case 0: case 1: left = yTerm; break;
    case 2: case 3: left = "log" + yTerm; break;
    case 4: case 5: left = xTerm; break;
    default: left = "log" + xTerm; break;
    }
    return left + " = " + right;
}

FitDisplay ComputeShowFit(GridModel& grid, FitState& state, TFitCurveHeaderRec& header, int mode, int order,
                          const FitCellReader& readCell, const NumberDisplay& display)
{
    FitDisplay out;
    out.formula = FitFormulaText(mode, order, header.FitXOffset, header.FitYOffset, display);
    out.showYLog = header.NoYLogAxis != 1;
    out.showXLog = header.NoXLogAxis != 1;

    // The stored count is held to the array's capacity, as it bounds every read of FitPairs below.
    const int count = std::clamp(static_cast<int>(header.PairCount), 0, FitState::MaxPairs);
    if (mode < 0 || mode >= FitState::ModeCount || order < 1 || order > MaxFitOrder || count < 2)
        return out;
    std::vector<double> work(static_cast<std::size_t>(2 * count));
    TransformFitPairs(mode, count, state.FitPairs.data(), work.data());
    if (!FitPolynomial(count, work.data(), state.LsqResult.data(), order))
        return out;
    out.ok = true;

    // LsqResult has the highest power first, so the order is turned round: for order 2, C0 is
    // entry 2, C2 is entry 0, and C3 to C5 become 0.
    for (int j = 0; j < 6; ++j)
        state.FitCoefficients[j] = j <= order ? state.LsqResult[order - j] : 0.0;
    header.CurveCoefficients = state.FitCoefficients;
    out.coefficients = state.FitCoefficients;

    const bool inverse = mode >= 4;
    InverseScan scan = FittingViewScan(state, header, mode);
    scan.steps = 1000;
    state.InverseScanSteps = scan.steps;
    const double xOffset = header.FitXOffset, yOffset = header.FitYOffset;
    // Takes x with its offset added and gives the fitted value with the Y offset still in it;
    // callers do the adding and subtracting.
    auto valueAt = [&](double xPrime, double& value) {
        if (inverse)
            return SolveInverseFit(scan, xPrime, value);
        value = ForwardFitValue(mode, state.FitCoefficients, xPrime);
        return !std::isnan(value);
    };

    // Rows of the table.
    const int last = std::min(static_cast<int>(header.LastDataRow), grid.rowCount() - 1);
    constexpr int FittedY = 3, Residue = 4, Percent = 5;
    // Indexed by grid row itself, so the entries before FirstDataRow stay unused.
    std::vector<char> fitted(static_cast<std::size_t>(std::max(last + 1, 0)), 0);
    std::vector<char> hasPercent(fitted.size(), 0);
    std::vector<double> rowX(fitted.size(), 0.0);
    double sumSquares = 0.0, sumPercent = 0.0, sumPercentSquares = 0.0;
    GridModel::ColumnBatch batch(grid);
    for (int r = GridModel::FirstDataRow; r <= last; ++r) {
        if (grid.cell(1, r).empty() || grid.cell(2, r).empty())
            continue;
        double x = 0.0, y = 0.0;
        if (readCell(1, r, x) != 0 || readCell(2, r, y) != 0)
            continue;
        rowX[r] = x;
        double value = 0.0;
        if (valueAt(x + xOffset, value)) {
            const double fittedY = value - yOffset;
            grid.setValue(FittedY, r, fittedY);
            grid.setCell(FittedY, r, FormatFixed(fittedY, 4));
            const double residue = y - fittedY;
            grid.setValue(Residue, r, residue);
            sumSquares += residue * residue;
            // The percentage is relative to the fitted value: 103 measured against 100 fitted
            // gives 3. A zero on either side leaves the row out of the percentage sums.
            if (y != 0.0 && fittedY != 0.0) {
                const double percent = residue / fittedY * 100.0;
                grid.setValue(Percent, r, percent);
                sumPercent += percent;
                sumPercentSquares += percent * percent;
                ++out.percentRows;
                hasPercent[r] = 1;
            } else {
                grid.setValue(Percent, r, 0.0);
            }
            fitted[r] = 1;
            ++out.fittedRows;
        } else {
            for (int c : {FittedY, Residue, Percent}) {
                grid.clearCell(c, r);
                grid.setValue(c, r, 0.0);
            }
        }
        // The measured point is charted even where no fitted value was found.
        out.measured.emplace_back(x, y);
    }
    if (out.percentRows > 0)
        out.meanPercent = sumPercent / out.percentRows;
    if (out.fittedRows >= 2) {
        out.rmsResidueShown = true;
        // Divides by one less than the row count: residues 1, -1 and 2 give the root of 6 / 2,
        // about 1.73.
        out.rmsResidue = std::sqrt(sumSquares / (out.fittedRows - 1));
        if (out.percentRows >= 2) {
            out.rmsPercentShown = true;
            out.rmsPercent = std::sqrt(sumPercentSquares / (out.percentRows - 1));
        }
    }
    for (int r = GridModel::FirstDataRow; r <= last; ++r)
        if (hasPercent[r]) {
            out.meanResidue.emplace_back(rowX[r], out.meanPercent);
            out.residues.emplace_back(rowX[r], grid.value(Percent, r));
        }

    // The fitted curve: 1 % past the last point forward, up to it inverse.
    const double firstX = state.FitPairs[0];
    const double lastX = state.FitPairs[2 * (count - 1)];
    const double step = (lastX - firstX) * 0.01;
    const double firstY = state.FitPairs[1], lastY = state.FitPairs[2 * (count - 1) + 1];
    const double lowY = std::min(firstY, lastY), highY = std::max(firstY, lastY);
    // For x from 0 to 50 the step is 0.5, so 102 points end at 50.5 and 101 points at 50.
    const int points = inverse ? 101 : 102;
    for (int i = 0; i < points; ++i) {
        const double x = firstX + i * step;
        double value = 0.0;
        if (!valueAt(x, value))
            continue;
        // An inverse solution outside the Y values of the first and last pair is not drawn; the
        // negated test would drop a NaN too.
        if (inverse && !(value >= lowY && value <= highY))
            continue;
        out.curve.emplace_back(x - xOffset, value - yOffset);
    }

    // Texts of the residues.
    for (int r = GridModel::FirstDataRow; r <= last; ++r) {
        if (!fitted[r])
            continue;
        grid.setCell(Residue, r, FormatFixed(grid.value(Residue, r), 3));
        if (hasPercent[r])
            grid.setCell(Percent, r, FormatFixed(grid.value(Percent, r), 3));
        else
            grid.clearCell(Percent, r);
    }
    return out;
}

} // namespace numexa
