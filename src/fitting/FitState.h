#pragma once
// The polynomial fitting module's working state, held by the main window as
// one member. The working fit-curve header (offsets, ranges, mode, order, the
// F-ratio texts) lives beside it as FitHeader, since the sheet storage reads
// and writes it too.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "fitting/FitCurve.h"
#include "fitting/FitPolynomial.h"
#include "sheets/SheetRecords.h"

namespace numexa {

using ChartPoints = std::vector<std::pair<double, double>>;

// The figures and chart points of the fit on show (ShowFit).
struct FitDisplay {
    bool ok = false;             // the least-squares fit succeeded
    std::string formula;         // field A
    bool showXLog = false, showYLog = false;
    FitCoefficientArray coefficients{};
    int fittedRows = 0;
    int percentRows = 0;
    bool rmsResidueShown = false; // field H, else "?" and 0
    double rmsResidue = 0;
    bool rmsPercentShown = false; // field I, else "?" and 0
    double rmsPercent = 0;
    double meanPercent = 0;
    ChartPoints curve;        // the fit chart's line
    ChartPoints measured;     // the fit chart's points
    ChartPoints meanResidue;  // the residue chart's line
    ChartPoints residues;     // the residue chart's points
};

struct FitState {
    static constexpr int MaxPairs = TFitCurveHeaderRec::MaxPairCount;
    static constexpr int ModeCount = TFitCurveHeaderRec::AxisModes;

    // The pairs of the current fit, sorted by x, offsets added: x0, y0, x1, y1, ...
    // Only the first FitHeader.PairCount pairs are meaningful.
    std::array<double, 2 * MaxPairs> FitPairs{};
    std::array<double, FitResultSize> LsqResult{};
    FitCoefficientArray FitCoefficients{}; // C0 .. C5
    int FitModeCount = 0;
    std::array<std::string, ModeCount> FitModeNames;
    int InverseScanSteps = 0;
    // The F-ratio table's selected cell: column (order 1 to 5) and row
    // (mode + 1); 0 when none is selected.
    int SelectedColumn = 0;
    int SelectedRow = 0;
    // The application view's columns: X input "Xm", result "Ym", numbering, time.
    std::array<int, 4> ApplicationColumns{10, 11, 9, 12};
    FitDisplay Shown;
};

// The eight axis-mode names ("Y = f(X)" .. "logX = f(logY)").
const std::array<std::string, FitState::ModeCount>& FitModeNameTexts();

// The inverse scan of the fitting view for the shown fit of an inverse mode.
InverseScan FittingViewScan(const FitState& state, const TFitCurveHeaderRec& header, int mode);

// The stored curve a field of modes 0 to 7 applies: FitMode, CurveCoefficients,
// the ranges and the offsets of the header.
StoredFitCurve StoredCurveOf(const TFitCurveHeaderRec& header);

} // namespace numexa
