#pragma once
// The region-of-interest analysis of one chart curve, without widgets: the
// noise level, the default region and the release rules of its boundaries,
// the value at a boundary, the homogeneity figures and texts, the area and
// the highest peak, and the polynomial fit of the region through the one
// least-squares fit of the program. Every function takes the whole curve (x
// ascending, x and y of the same length) and reads nothing outside it; the
// region is left <= X <= right. Also the step rule of the chart window's four
// axis hold buttons.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chartwin/ColumnValueText.h"

namespace numexa {

using Values = std::vector<double>;

// The region's state in the chart window: the boundaries, the line series,
// the dragging, the curve's figures and the fit shown last.
struct RoiState {
    double RoiLeftX = -1.0, RoiRightX = -1.0;  // -1.0: none
    int RoiLeftIndex = -1, RoiRightIndex = -1; // -1: none
    int RoiLineFirst = 20, ScanLineFirst = 30, RoiLineCount = 16;
    std::uint8_t LeftBoundaryGrabbed = 0, RightBoundaryGrabbed = 0;
    double RoiYMin = 0, RoiYMax = 0, RoiXFirst = 0, RoiXLast = 0;
    double RoiNoiseLevel = 0;
    std::int64_t FitXShift = 0, FitYShift = 0;
    std::array<double, 6> RoiCoefficients{}; // C0 .. C5 in powers of the shifted X
    std::array<double, 10> RoiLsqResult{};
};

// ---- the region -------------------------------------------------------------

// The rms of the deviations Y(i) - (Y(i-1) + Y(i+1)) / 2 below the threshold
// dmin + 0.2 (dmax - dmin) (dmin: a running minimum that replaces 0); 0 with
// none.
double RoiNoiseLevel(const Values& y);

struct RoiBounds {
    double leftX = -1, rightX = -1;
    int leftIndex = -1, rightIndex = -1;
    bool analyse = true; // false: the axis rule found no point for a boundary
};
// The region a quarter in from each end, halfway to the outer neighbours (the
// first and the last point themselves when q = n / 4 is 0), moved 0.2 of the
// axis range inside the axis when it does not lie within it.
RoiBounds DefaultRoi(const Values& x, double axisMin, double axisMax);

// The boundaries set on release, and the points at them.
double ReleasedLeftX(const Values& x, double at, double rightX);
double ReleasedRightX(const Values& x, double at, double leftX);
int FirstIndexAtOrAbove(const Values& x, double v);  // 0 when none
int LastIndexAtOrBelow(const Values& x, double v);   // n - 1 when none

// Whether the region lies on the curve (0.51 spacings of margin at each end)
// and is not empty; whether a point inside it is below 0.
bool RoiOnCurve(const Values& x, double leftX, double rightX);
bool RoiNegative(const Values& x, const Values& y, double leftX, double rightX);

// "XL -> XR".
std::string RegionText(double leftX, double rightX, int xDec, const ColumnValueForm& xForm);

// ---- Y scan -------------------------------------------------------------------

// The curve's value at x in the first interval of positive width holding it;
// false when there is none.
bool ScanValue(const Values& x, const Values& y, double at, double& value);

// ---- homogeneity --------------------------------------------------------------

struct Homogeneity {
    bool extremes = false; // false when no point lies right of the left boundary
    double min = 0, max = 0, minAt = 0, maxAt = 0;
    int count = 0;         // points inside the region
    double mean = 0;       // weighted by half the neighbours' distance
    double std = 0;        // over count points, meaningful for count >= 2
};
Homogeneity RoiHomogeneity(const Values& x, const Values& y, double leftX, double rightX);

struct HomogeneityTexts {
    std::string width, centre, mean, max, min, std;
    // The line marks: left labels and the right labels of the minimum and
    // maximum lines; whether those two lines are drawn.
    std::string minLeft, maxLeft, meanLeft, minRight, maxRight;
    bool minLine = false, maxLine = false;
};
// xLetter the X column's letter; low and high the reference heights L and H.
HomogeneityTexts HomogeneityTextsOf(const Homogeneity& h, double leftX, double rightX, int xDec, int yDec,
                                    char xLetter, const ColumnValueForm& xForm, const ColumnValueForm& yForm,
                                    bool commaOutput, double low, double high);

// ---- area and peak ------------------------------------------------------------

bool EvenSpacing(const Values& x);
// The first point of largest Y inside the region; -1 when none.
int RoiPeakIndex(const Values& x, const Values& y, double leftX, double rightX);

inline constexpr int PeakLevels = 3600;

struct AreaAndPeak {
    double area = 0;
    bool peak = false;
    double top = 0, height = 0, centre = 0, halfWidth = 0, peakArea = 0;
    double leftEdge = 0, rightEdge = 0;
    int slices = 0, minSlices = 0;
};
// The trapezoid area between the boundaries and, for evenly spaced X and an
// area above 0, the peak at peakIndex cut into up to 3601 slices.
AreaAndPeak AnalyseAreaAndPeak(const Values& x, const Values& y, double leftX, double rightX, int peakIndex,
                               bool evenSpacing, double noiseLevel);

// ---- polynomial fit -------------------------------------------------------------

// The orders offered for m points: 5 above 6, m - 1 for 2 to 6, else 0.
int RoiOrderCount(int m);
// The integer shifts of X and Y before the fit (0 when not representable).
std::int64_t RoiFitXShift(double leftX, double rightX);
std::int64_t RoiFitYShift(double yMin);
// "Y+1 = C2(X-10)<2> + C1(X-10) + C0" with the exponents between < and >.
std::string RoiEquationText(int order, std::int64_t xShift, std::int64_t yShift);

struct RoiFit {
    int order = 0; // 0: no fit
    std::int64_t xShift = 0, yShift = 0;
    std::array<double, 6> c{};
    std::array<double, 10> lsq{};
    double fRatio = 0;
    int points = 0;
};
// Fits the region's points for orders first to last, keeping the largest F
// ratio (the lower order on ties); lsq holds the chosen order's result.
RoiFit FitRoi(const Values& x, const Values& y, double leftX, double rightX, int firstOrder, int lastOrder);
// Y = P(X + xShift) - yShift.
double RoiFitValue(const RoiFit& fit, double x);
// The relative rms residue in percent over the points with a fitted value
// other than 0; false when none.
bool RoiFitResidue(const RoiFit& fit, const Values& x, const Values& y, double leftX, double rightX,
                   double& residue);

// ---- axis hold buttons ----------------------------------------------------------

enum class AxisBound { XMin, XMax, YMin, YMax };
// The starting divisor of a press.
int AxisHoldStartDivisor(AxisBound bound, bool logarithmic, int points, bool rightButton);

struct AxisHold {
    AxisBound bound = AxisBound::XMax;
    bool widen = true;
    bool logarithmic = false;
    double range0 = 0;
    double step = 0;
    int divisor = 2000;
};
AxisHold StartAxisHold(AxisBound bound, bool widen, bool logarithmic, int divisor, double min, double max);
enum class HoldStep { Moved, MovedLast, Stopped };
// One step of a held button on the bounds: Moved, MovedLast (applied, then
// the loop ends) or Stopped (nothing applied). Bounds stay finite within
// 1e300 and a logarithmic minimum above 0.
HoldStep AxisHoldStep(AxisHold& hold, double& min, double& max);

} // namespace numexa
