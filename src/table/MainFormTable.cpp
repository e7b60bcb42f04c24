// The main window's data table.
//
// The grid's layout and drawing and the column statistics come with the table
// work; until then those calls do nothing.

#include <QLineEdit>
#include <QPushButton>

#include "app/MainForm.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

using namespace numexa;

void TMainForm::CreateTableComponents() {}

bool TMainForm::TableEventFilter(QObject*, QEvent*)
{
    return false;
}

void TMainForm::SetupTableGrid() {}
void TMainForm::UpdateColumnStatistics(int) {}
void TMainForm::ClassifyColumns(int) {}
void TMainForm::FitColumnWidth(int, int, int) {}

void TMainForm::ClearColumn(int col)
{
    if (col < 0 || col >= FieldCount)
        return;
    GridModel& grid = Grid();
    int lastFilled = 0;
    {
        GridModel::ColumnBatch batch(grid);
        // Every data cell down to the last one in use: data below a gap of
        // empty rows would otherwise survive into the next work.
        const int last = grid.lastNonEmptyRow(col, GridModel::FirstDataRow);
        for (int row = GridModel::FirstDataRow; row <= last; ++row) {
            if (!grid.cell(col, row).empty())
                lastFilled = row;
            grid.clearCell(col, row);
            grid.setValue(col, row, 0.0);
        }
        if (grid.cell(col, 1).find("TIME") != std::string::npos)
            grid.clearCell(col, 1);
    }
    CalcSheetHeader.DataKinds[col] = 255;
    if (CalcSheetHeader.ColumnKinds[col] == 1) {
        ChangeGuard = 1;
        FormulaAEdit->setText(LetterButtons[col]->text());
        ShowFieldFormula(CurrentField, FormulaAEdit->text().toStdString());
        FormulaAEdit->setReadOnly(true);
        ChangeGuard = 0;
    }
    // Rows that are now empty lose their stamps (the stamp heading in row 1 stays).
    GridModel::ColumnBatch batch(grid);
    for (int row = GridModel::FirstDataRow; row <= lastFilled; ++row) {
        bool empty = true;
        for (int c = 0; c < GridModel::DataColumns && empty; ++c)
            empty = grid.cell(c, row).empty();
        if (empty)
            grid.clearCell(GridModel::StampColumn, row);
    }
}
