#pragma once
// The general equation F(x) = 0 and the digital integration of F: the check
// of the equation text, the solver's scan from -10020 to 10020 with its root
// refinement, the integration walk with the text of its result, and the
// sampling of F for the chart. F is handed in as a function that evaluates
// the module expression at x and reports a failure with its message code.

#include <functional>
#include <string>
#include <vector>

namespace numexa {

// F at x: true with its value, or false with the message code of the failure
// (3: an arc sine or arc cosine argument outside -1 to 1).
using ModuleFunction = std::function<bool(double x, double& value, int& code)>;

// Whether the joined text of fields A and B is an equation in x; on success
// source is the text as the evaluator reads it (a trailing "= 0" removed,
// every "x" replaced by "A").
bool CheckEquationText(const std::string& joined, std::string& source);

// A solution between low and high in `steps` steps, or -100000 when none
// comes within tolerance.
double RefineRoot(const ModuleFunction& f, int steps, double tolerance, double high, double low);

// The scan for the solutions of F(x) = 0 (at most 9, in the order found) and
// the range of F it met. progress(position) reports 500 to 20040 as the
// scan goes.
struct GeneralEquationResult {
    std::vector<double> roots;
    double fmin = 0, fmax = 0;
};
GeneralEquationResult SolveGeneralEquationScan(const ModuleFunction& f, const std::function<void(int)>& progress);

// Where F(x)=0's curve is plotted and the part the bottom axis shows: around
// the solutions, or -100 .. 100 (axis -10 .. 10) without one.
struct EquationPlotRange {
    double from = -100, to = 100;
    double axisFrom = -10, axisTo = 10;
};
EquationPlotRange GeneralEquationPlotRange(const double* roots, int count);

// The integral of F from a to b by the adaptive trapezoid walk, and the range
// of F it met. progress(percent) reports 0 to 100.
struct IntegrationResult {
    double integral = 0;
    double ymin = 0, ymax = 0;
    long steps = 0;
};
IntegrationResult IntegrateWalk(const ModuleFunction& f, double a, double b, const std::function<void(int)>& progress);

// The text of an integral: 12 significant digits, or "m*10<e>" at 1e10 and above.
std::string FormatIntegralText(double v);

// F sampled for the chart from start while x < end in steps of step, broken
// where F fails or reaches the limit in size; where two neighbours lie
// pixelsApart(previous F, F) >= 2 pixels apart (at most 500), as many
// points between them are added. With lastEvaluatedIsPrevious the next
// comparison starts from the value of the last evaluation made (sub-points
// included); otherwise from the point's own value.
struct CurveSegment {
    std::vector<double> x, y;
};
struct CurveSampling {
    double start = 0, end = 0, step = 1;
    double limit = 500;
    bool lastEvaluatedIsPrevious = true;
};
std::vector<CurveSegment> SampleModuleCurve(const ModuleFunction& f, const CurveSampling& how,
                                            const std::function<int(double previous, double current)>& pixelsApart);

} // namespace numexa
