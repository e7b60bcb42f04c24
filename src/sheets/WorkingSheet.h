#pragma once
// The program-wide calculation-sheet headers: the working sheet's header,
// which also holds the per-column state of the table (column kinds, data
// kinds, last data rows, shapes, the fit curve a field uses), and the header
// of the sheet read last, against which a change is detected.

#include "sheets/SheetRecords.h"

extern numexa::TCalcSheetHeaderRec CalcSheetHeader;
extern numexa::TCalcSheetHeaderRec LoadedCalcSheetHeader;
