#pragma once
// Listing the stored sheets of one kind for a year and a range of months,
// filtered by entry and operator, and the choice of the years a list offers.
// The listing returns the texts the list grid shows; it fills no widget.

#include "sheets/MonthFile.h"
#include "sheets/SheetPaths.h"

#include <string>
#include <vector>

namespace numexa {

// The eight list procedures of the sheet lists.
enum class SheetListMember {
    CalcSheets,                    // ListCalcSheets (sheet list window)
    CalcSheetsByCombos,            // ListCalcSheetsByCombos
    SpectraByEdits,                // ListSpectraByEdits
    SpectraByCombos,               // ListSpectraByCombos
    FitCurvesByEdits,              // ListFitCurvesByEdits
    FitCurvesByCombos,             // ListFitCurvesByCombos
    CalByFitCurveSheetsByEdits,    // ListCalByFitCurveSheetsByEdits
    CalByFitCurveSheetsByCombos,   // ListCalByFitCurveSheetsByCombos
};

enum class TextTest { None, Substring, Exact };

struct SheetListMemberInfo {
    SheetKind kind;
    bool byEdits;             // tests the operator edit and rebuilds the combo boxes
    TextTest entryComboTest;  // by-combos members: how a chosen entry item is compared
    TextTest operatorComboTest;
    int comboStartItem;       // by-edits members: first item an equal text is looked for
};

const SheetListMemberInfo& ListMemberInfo(SheetListMember member);

struct SheetListRequest {
    SheetListMember member = SheetListMember::CalcSheets;
    std::string yearText;          // YearCombo text
    int firstMonth = 1;            // MonCombo item index + 1
    int lastMonth = 12;            // EndMonCombo item index + 1
    std::string entryFilter;       // FilterDataNEdit (substring)
    std::string operatorFilter;    // FilterUserEdit (substring, by-edits members)
    // By-combos members: the text of the chosen item of the entry and operator
    // combo boxes, or empty while a box shows item 0 ("All").
    std::string entryChoice;
    std::string operatorChoice;
    // Calculation sheets: only sheets of this mode (and, in modes 9 and 10,
    // of this sub-mode) are listed.
    int listMode = 0;
    int listSubMode = 0;
    // Sheets applying a fit curve: only those of this fit curve.
    std::string fitCurveId;
    // A header whose counts are out of bounds cannot be read; the sheet list
    // window lists it all the same (whatever its mode), so that the sheet can
    // be deleted. Other lists leave it out.
    bool listDamaged = false;
};

struct SheetListRow {
    std::string sheetId;
    std::string entry;
    std::string operatorName;
    std::string note;
};

struct SheetListResult {
    std::vector<SheetListRow> rows; // in listing order (grid rows 1, 2, ...)
    // By-edits members: the rebuilt items of the entry and operator combo
    // boxes, "All" first. Empty for by-combos members.
    std::vector<std::string> entryItems;
    std::vector<std::string> operatorItems;
    // The grid row to make current (1 for the first listed row).
    int currentRow = 1;
    // The application by-edits member refused a fit-curve ID that is not
    // valid: nothing was listed and the count label stays empty.
    bool refused = false;
    // The month files of the period that could not be read (a missing one
    // is none of them), and those holding headers of the kind that could not
    // be listed: counted but not found (cut short, a damaged ID), damaged
    // headers the list leaves out, headers of another month. The files are
    // not changed.
    std::vector<ListedFileProblem> problems;
};

// A header is listed only from the month file its ID names (a header copied
// into another month's file could not be opened from the list).
SheetListResult ListSheets(const SheetListRequest& request);

// The period a list offers.
struct SheetListPeriod {
    int firstYear;   // the earliest year offered
    int lastYear;    // today's year, selected
    int firstMonth;  // MonCombo: last month, January in January
    int lastMonth;   // EndMonCombo: this month
};

// The first year is the earliest of Y - 20 .. Y whose year folder holds a
// ".nmx" file, reaching further back while the years before Y - 20 hold
// files too; Y when none does.
SheetListPeriod FillYearRange(SheetKind kind, int todayYear, int todayMonth);
SheetListPeriod FillYearRange(SheetKind kind); // for today

// The number of application-sheet headers that use the fit curve, in the
// application month files from the fit curve's month up to (todayYear,
// todayMonth); 0 for an ID that is not a fit-curve ID. A damaged header
// counts as well: it keeps protecting its fit curve.
int CountFitCurveUses(std::string_view fitCurveId, int todayYear, int todayMonth);
int CountFitCurveUses(std::string_view fitCurveId); // up to today

} // namespace numexa
