/*
 * Gives the fit chart and the residue chart matching axis titles and tick steps. Steps come from
 * the fit chart's current range, so that range has to be set before StepFitChartAxes runs.
 */
#include "fitting/FitChartAxes.h"

#include <string>

#include "formula/NumberText.h"
#include "platform/Chart.h"
#include "platform/Latin1.h"
#include "table/GridModel.h"

namespace numexa {

void TitleFitChartAxes(Chart& fit, Chart& residue, const GridModel& grid)
{
    fit.leftAxis().setTitle(FromLatin1(grid.cell(2, 1)));
    fit.bottomAxis().setTitle(FromLatin1(grid.cell(1, 1)));
    residue.bottomAxis().setTitle(FromLatin1(grid.cell(1, 1)));
}

namespace {

void StepAxis(ChartAxis& axis, ChartAxis& twin)
{
    double step = 0.1;
    std::string format;
    // A range of 0 to 50 asks for a step near 5. On failure both axes are left untouched.
    if (!NiceAxisIncrement(step, format, (axis.maximum() - axis.minimum()) * 0.1))
        return;
    axis.setIncrement(step);
    axis.setValueFormat(format);
    twin.setIncrement(step);
    twin.setValueFormat(format);
}

} // namespace

void StepFitChartAxes(Chart& fit, Chart& residue)
{
    StepAxis(fit.leftAxis(), residue.leftAxis());
    StepAxis(fit.bottomAxis(), residue.bottomAxis());
}

} // namespace numexa
