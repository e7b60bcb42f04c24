#pragma once
// Sheet IDs: the 19-character key of every stored sheet.
//
//   CL2024/03/15-142530     header ID (character 12 is '-')
//   CL2024/03/15@142530     row ID    (character 12 is '@')
//
// Characters 0-1 are the kind prefix, 2-5 the year, 7-8 the month,
// 10-11 the day and 13-18 hour, minute and second.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace numexa {

// Length of a sheet ID and the width of the ID field at offset 0 of every
// stored record (the ID, its NUL and two bytes without meaning).
inline constexpr int SheetIDLength = 19;
inline constexpr int SheetIDFieldWidth = 22;

// Kind prefixes.
inline constexpr std::string_view CalcSheetPrefix = "CL";
inline constexpr std::string_view FitCurvePrefix = "FT";
inline constexpr std::string_view CalByFitCurvePrefix = "MS";
inline constexpr std::string_view SpectrumPrefix = "SP";

// True when text is exactly 19 characters long, contains prefix, has '/' at
// positions 6 and 9, at position 12 '-' (variant 0, a header ID) or '@'
// (variant 1, a row ID) or any character (any other variant), and a decimal
// digit at every other position from 2 to 18. The date and time are not
// range-checked.
bool IsValidSheetID(std::string_view prefix, std::string_view text, int variant);

// The row ID of a sheet: its ID with character 12 replaced by '@'.
// A text shorter than 13 characters is returned unchanged.
std::string RowSheetID(std::string_view sheetId);

// The kind prefix picked by the main window's modes: "MS" in mode 8 while a
// fit curve is applied, "FT" in mode 8 otherwise, "SP" in mode 10 sub-mode 1,
// "CL" in every other mode.
std::string SheetKindPrefixForMode(int calcMode, int applicationMode, int subMode);

// A local date and time, to the second.
struct SheetDateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The present local date and time.
SheetDateTime LocalSheetDateTime();

// The same moment one second later (calendar carries included).
SheetDateTime NextSecond(const SheetDateTime& t);

// prefix + "%d/%02d/%02d-" (year, month, day) + "%02d%02d%02d" (hour,
// minute, second).
std::string FormatSheetID(std::string_view prefix, const SheetDateTime& t);

// The moment written in a sheet ID (header or row form); nothing for a text
// that is no sheet ID.
std::optional<SheetDateTime> SheetIDDateTime(std::string_view sheetId);

// The first ID from `id` on, one second at a time, that `taken` does not
// hold, looked for within the month of `id` (its characters 2-8): inMonth
// is false when the month ran out, and id is then the first ID of the next
// month. Nothing when `id` is no sheet ID. The month-file saves of new
// records call it under the month file's lock with the IDs stored there.
struct FreeSheetID {
    std::string id;
    bool inMonth = false;
};
std::optional<FreeSheetID> NextFreeIDInMonth(std::string_view prefix, const std::string& id,
                                             const std::function<bool(const std::string&)>& taken);

// Notes an ID as handed out in this run (the save of a new sheet that took
// another ID than the one proposed to it).
void NoteSheetIDIssued(const std::string& sheetId);

// Forgets every ID handed out so far, as a new run of the program starts
// (tests that start from empty month files in one process).
void ForgetIssuedSheetIDs();

// A new sheet ID of the kind for the moment `now`. Two calls within one
// second must not give one ID (the second save would replace the first
// sheet), so an ID is never handed out twice in a run: when the ID of `now`
// was handed out before, or isStored says it is already in use, the next
// free second is taken instead. isStored may be empty.
std::string NewSheetID(std::string_view prefix, const SheetDateTime& now,
                       const std::function<bool(const std::string&)>& isStored);

// A new sheet ID of the kind (by its prefix) for the moment `now` that is
// neither handed out before in this run nor stored as a header in the month
// file of the kind where it would go. (Defined with the month files.)
std::string NewSheetID(std::string_view prefix, const SheetDateTime& now);

// The same for the present local time.
std::string NewSheetID(std::string_view prefix);

} // namespace numexa
