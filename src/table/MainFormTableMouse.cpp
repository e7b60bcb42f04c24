// The grid's mouse selection and its link to the fields.

#include "app/MainForm.h"

bool TMainForm::TableMouseEventFilter(QObject*, QEvent*)
{
    return false;
}
