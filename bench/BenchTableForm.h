#pragma once
// The main window of the table benchmarks: mode 0, input column A of 8000
// rows of numbers, and fifteen calculated columns over it, every row
// computed and the statistics of A shown.

#include <QApplication>
#include <string>

#include "app/MainForm.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

namespace benchtable {

// Fields B..P over input column A: our spelling and muparser's.
struct ColumnFormula {
    const char* ours;
    const char* muparser;
};
inline const ColumnFormula kFormulas[15] = {
    {"A*2", "A*2"},
    {"sin(B)+A<2>", "sin(B)+A^2"},
    {"log(A)+ln(B)*3/C", "log10(A)+ln(B)*3/C"},
    {"(A+B)<1/2>-fabs(C)", "(A+B)^(1/2)-abs(C)"},
    {"D+E", "D+E"},
    {"cos(A)*F", "cos(A)*F"},
    {"G/2+1", "G/2+1"},
    {"H-A", "H-A"},
    {"tan(A/1000)", "tan(A/1000)"},
    {"I*J", "I*J"},
    {"K+1.5", "K+1.5"},
    {"atan(L)", "atan(L)"},
    {"M<2>+L", "M^2+L"},
    {"A<3>-N", "A^3-N"},
    {"O*2", "O*2"},
};

inline std::string CellText(int row) { return std::to_string(row % 97 + 1) + ".25"; }

inline TMainForm& Form()
{
    static TMainForm* form = [] {
        auto* f = new TMainForm();
        f->show();
        f->CalculationImageClick();
        f->LastFieldIndex = 15;
        f->CurrentField = 0;
        CalcSheetHeader.ColumnKinds[0] = 1;
        CalcSheetHeader.DataKinds[0] = 0;
        f->FormulaTexts[0] = "Column-A-Control";
        numexa::GridModel& grid = f->Grid();
        for (int row = 2; row < 2 + f->MaxRows; ++row) {
            grid.setCell(0, row, CellText(row));
            double v = 0;
            f->ParseCellValue(0, row, v);
        }
        for (int k = 0; k < 15; ++k)
            f->FormulaTexts[k + 1] = kFormulas[k].ours;
        f->RecalculateFields(1, 15, -1);
        f->UpdateColumnStatistics(0);
        QApplication::processEvents();
        return f;
    }();
    return *form;
}

} // namespace benchtable
