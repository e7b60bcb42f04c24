// The main window's side of the sheet storage.
//
// Saving, reading and clearing the working sheet come with the sheet storage's
// window work; until it has landed these calls do nothing.

#include "app/MainForm.h"
#include "sheets/SheetId.h"

void TMainForm::SaveSheetIfChanged() {}

void TMainForm::SaveOnLeave() {}

std::uint8_t TMainForm::SaveSpectrumSheet()
{
    return 0;
}

void TMainForm::ClearWorkSheet() {}

std::string TMainForm::NewSheetID()
{
    return numexa::NewSheetID(numexa::SheetKindPrefixForMode(CalcMode, ApplicationMode, SubMode));
}
