#pragma once
// The curves of the chart window's X-Y plot, worked out without a window:
// the window's place on the screen, a curve's name and the point that shows
// it, the sort by X, the figures that decide the log boxes and the Y-range
// warning, the line shape, the log axis bounds, the breaks of a formula curve
// at its poles and the plan of a curve's line with its break pieces.
//
// Points come as two arrays of equal length (xs, ys); a curve's rank is its
// position among the plotted curves in column order, from 0.

#include <cstdint>
#include <string>
#include <vector>

namespace numexa {

// The chart window flush with the right edge: 4/7 of the screen wide, 2/3 high, centred vertically.
struct ChartWindowPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
ChartWindowPlace ChartWindowPlacement(int screenWidth, int screenHeight);

// The name a curve shows at one of its points, from its series title: "B-data"
// for a title holding "column data", else the text between the first "(" and
// the last ")" when there is one, else the whole title.
std::string CurveName(const std::string& title);

// Points between the names of consecutive curves: count / 16, at least 1.
int CurveLabelStep(int firstCurveCount);

// The point that carries the curve's name: count - 1 - rank * step for the
// points, count - 2 - rank * step for the line; -1 when that falls outside.
int CurveNameIndex(int count, int rank, int step, bool onLine);

// Sorts the points by X ascending; equal X keep their order, Y moves with X.
void SortCurvePoints(std::vector<double>& xs, std::vector<double>& ys);

// What the log boxes and the Y-range warning need of a curve.
struct CurveFigures {
    double maxAbsY = 0;         // largest |y|, 0 for no point
    bool xNotPositive = false;  // some x <= 0
    bool yNotPositive = false;  // some y <= 0
};
CurveFigures FiguresOfCurve(const std::vector<double>& xs, const std::vector<double>& ys);

// The warning that a shown curve's Y range is small beside another's: both
// extremes above 0 and the largest more than 20 times the smallest.
bool YRangeWarning(double largestMaxAbsY, double smallestMaxAbsY);

// The line shape chosen for a plot: 1 ("Line") when the chart is narrower
// than twice the most points of a shown curve, else 2 ("Points + Line").
int ChooseLineShape(int chartWidth, int mostPoints);

// A log axis switched on over a range that reaches 0 or below: the maximum is
// raised to 0.1 when below it and the minimum becomes 0.001. Other ranges stay.
void LogAxisBounds(double& minimum, double& maximum);

// The text of the chart title for one shown curve, from its box caption and
// label: "B (column data)" for a label holding "column data", the label
// without its brackets when it is "(...)" of more than 3 characters, else the label.
std::string SingleCurveTitle(const std::string& caption, const std::string& label);

// The points redrawn before a break: 2 * points / (chartWidth + 10) + 1.
int BreakRedrawSpan(int points, int chartWidth);

// Flags the points of a formula curve that follow a jump (a pole of the
// formula), so that the stroke into them is not drawn. Only a calculated
// column (columnKind 2) whose formula holds the X column's capital letter is
// examined. flags gets count bytes; true when a spike was found.
bool FindCurveBreaks(int columnKind, const std::string& formula, int xColumn, int count,
                     std::vector<std::uint8_t>& flags, const double* ys, const double* xs);

// The line of one curve with its breaks: hidden[k] is 1 for a point whose
// incoming stroke is hidden; each break takes one segment line holding the
// points before it back to the span (from the last earlier break on).
// segmentsLeft is how many segment lines may still be used; once none is
// left the drawing stops after that point (stopped: no later curve is drawn).
struct CurveLinePlan {
    int drawn = 0;
    std::vector<std::uint8_t> hidden;
    struct Segment {
        int first = 0;
        int last = -1; // empty when last < first
    };
    std::vector<Segment> segments;
    bool stopped = false;
};
CurveLinePlan PlanCurveLine(const std::vector<std::uint8_t>& flags, int count, int span, int segmentsLeft);

} // namespace numexa
