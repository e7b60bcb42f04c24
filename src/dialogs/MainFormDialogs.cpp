// The main window's side of the dialogs and the matrix input.

#include "app/MainForm.h"

void TMainForm::CreateDialogComponents() {}

bool TMainForm::DialogEventFilter(QObject*, QEvent*)
{
    return false;
}
