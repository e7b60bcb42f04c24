// The main window's side of the number text rules: they read the window's
// display state and the table's cells.

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

using namespace numexa;

std::string TMainForm::FormatNumber(double x) const
{
    NumberDisplay display;
    display.smallLimit = SmallLimit;
    display.largeLimit = LargeLimit;
    display.forceExponent = ForceExponent != 0;
    display.calcMode = CalcMode;
    return numexa::FormatNumber(x, display);
}

int TMainForm::ParseCellValue(int col, int row, double& value)
{
    value = 0.0;
    if (col < 0 || col >= GridModel::DataColumns || row < 0 || row >= gridModel_->rowCount())
        return -1;
    double v = gridModel_->value(col, row);
    const int code = ParseCellText(gridModel_->cell(col, row), CalcSheetHeader.ColumnKinds[col],
                                   CalcSheetHeader.DataKinds[col], v);
    // Calculated and date-time columns keep their stored value; every other
    // reading is stored.
    const bool keepsStored = code == 2 || (code == 0 && CalcSheetHeader.ColumnKinds[col] == 2);
    if (!keepsStored)
        gridModel_->setValue(col, row, v);
    value = v;
    return code;
}

std::string TMainForm::FormatDigits(int kind, const std::string& digits, double x, const std::string& cellText) const
{
    return numexa::FormatDigits(kind, digits, x, cellText);
}

bool TMainForm::NiceAxisIncrement(double& step, std::string& valueFormat, double rawStep) const
{
    return numexa::NiceAxisIncrement(step, valueFormat, rawStep);
}
