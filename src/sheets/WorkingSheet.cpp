/*
 * Defines the two calculation-sheet headers that the whole program shares.
 */
#include "sheets/WorkingSheet.h"

numexa::TCalcSheetHeaderRec CalcSheetHeader;
numexa::TCalcSheetHeaderRec LoadedCalcSheetHeader;
