// The keypad's "fitC": a stored fit curve bound to the current calculator
// field, computed from the field before it.

#include "app/MainForm.h"

void TMainForm::LoadFitCBtnClick()
{
}
