#pragma once
// The axes of the fit chart and the residue chart once a fit is drawn: the
// fitting mode and the fit-curve reader set them alike.

namespace numexa {

class Chart;
class GridModel;

// The fit chart's left axis takes the text of table cell (2, 1) and the
// bottom axes of both charts that of cell (1, 1) (the headings "Yi" and "Xi").
void TitleFitChartAxes(Chart& fit, Chart& residue, const GridModel& grid);

// For the left and then the bottom axis of the fit chart, a 1-2-5 step from a
// tenth of its range, with its value format, on that axis of both charts; an
// axis whose step cannot be rounded keeps what it had.
void StepFitChartAxes(Chart& fit, Chart& residue);

} // namespace numexa
