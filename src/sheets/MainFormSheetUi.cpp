// The sheet controls of the main window.

#include "app/MainForm.h"

void TMainForm::CreateSheetComponents() {}

bool TMainForm::SheetEventFilter(QObject*, QEvent*)
{
    return false;
}
