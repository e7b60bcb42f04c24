// The main window's data table.
//
// The grid's layout and drawing and the column statistics come with the table
// work; until then these calls do nothing.

#include "app/MainForm.h"

void TMainForm::SetupTableGrid() {}
void TMainForm::UpdateColumnStatistics(int) {}
void TMainForm::ClearColumn(int) {}
