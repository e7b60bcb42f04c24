#pragma once
// The program-wide calculation-sheet headers: the working sheet's header,
// which also holds the per-column state of the table (column kinds, data
// kinds, last data rows, shapes, the fit curve a field uses), and the header
// of the sheet read last, against which a change is detected.

#include <array>
#include <string>

#include "sheets/SheetRecords.h"

extern numexa::TCalcSheetHeaderRec CalcSheetHeader;
extern numexa::TCalcSheetHeaderRec LoadedCalcSheetHeader;

namespace numexa {
// The sixteen field formulas among the window's twenty formula texts.
inline std::array<std::string, 16> FieldFormulas(const std::array<std::string, 20>& texts)
{
    std::array<std::string, 16> f;
    for (std::size_t i = 0; i < 16; ++i)
        f[i] = texts[i];
    return f;
}
} // namespace numexa
