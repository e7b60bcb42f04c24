#pragma once
// One fit of the fitting mode in full, over the table: the formula text, the
// coefficients C0 .. C5, the fitted Y, the residue and the residue in percent
// of every table row (columns 3, 4 and 5), the RMS of both, and the points of
// the fit chart (fitted curve, measured points) and of the residue chart. The
// window puts the figures into its fields and charts.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fitting/FitState.h"
#include "formula/NumberText.h"

namespace numexa {

class GridModel;

// The formula text of a fit: "Y = C2*X<2>+C1*X+C0", "(Y-99) = C1*X+C0",
// "Y = C1*log(X+0.5)+C0", ...; offsets are written by FormatNumber.
std::string FitFormulaText(int mode, int order, double xOffset, double yOffset, const NumberDisplay& display);

// Reads a table cell as the window's cell parser does: 0 for a number.
using FitCellReader = std::function<int(int col, int row, double& value)>;

// Computes and writes the fit of (mode, order) on the state's pairs: LsqResult,
// FitCoefficients, the header's CurveCoefficients and the table columns 3 to 5
// from grid row 2 to LastDataRow. On a failed fit only the formula text and the
// log-box flags are given; nothing else changes.
FitDisplay ComputeShowFit(GridModel& grid, FitState& state, TFitCurveHeaderRec& header, int mode, int order,
                          const FitCellReader& readCell, const NumberDisplay& display);

} // namespace numexa
