#pragma once
// Column services of the data table that need no window: the classification
// of a column by what its cells hold (its data kind, last row and caption),
// the grid headings, the clean-up of stale row stamps, clearing a column's
// cells, the column scans behind CountColumnData and the column fitting, and
// the row stamp text.

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace numexa {

class GridModel;
struct TCalcSheetHeaderRec;

// The heading of the stamp column, in cell (16, 1).
inline constexpr std::string_view StampHeading = "Last modification time";
// The widest row stamp, used to measure the stamp column.
inline constexpr std::string_view StampWidthSample = "2008/06/22-124506";
// The field letters.
inline constexpr std::string_view ColumnLetterString = "ABCDEFGHIJKLMNOP";

// The marker text of an input column: "Column-" + letter + "-Control".
std::string ColumnMarker(int col);
// The caption suffix of a data kind: " (data)" for 0, " (Info)" for 1,
// " (time)" for 2, nothing for any other kind.
std::string_view DataKindSuffix(int dataKind);

// The edit box text that activating field `field` as an input column shows:
// the marker outside mode 8; in the fitting mode "Data N\xB0" for A, "X data"
// for B, "Y data" for C and nothing for the others.
std::string ActivationEditText(int calcMode, int field);
// The hint shown when field `letter`'s column is activated: the long form
// for column A (with the number of data rows), the short one otherwise.
std::string ActivationHintLine(char letter, int maxRows);
// Whether a notes cell marks its column as a date-time column ("TIME").
bool NotesMarkDateTime(std::string_view notes);

// The classification of one column.
struct ColumnClassification {
    int column = -1;
    int dataKind = 255;  // 0 numbers, 1 text, 2 date-time, 255 nothing counted
    int lastRow = 0;     // the last row that took part (ColumnRowCounts), 0 when none
    int numbers = 0;     // cells counted as numbers, texts, date-times
    int texts = 0;
    int dateTimes = 0;
    bool inputColumn = false; // ColumnKinds 1: the edit box of the current field becomes read-only
    // Modes up to 7 and an input column: drawnCaption is drawn into the
    // field's display labels (ShowFieldFormula) and, when not empty,
    // storedFormula becomes the field's FormulaTexts entry.
    bool drawCaption = false;
    std::string drawnCaption;  // the marker with " (data)" or " (Info)"; the plain marker otherwise
    std::string storedFormula; // a date-time column: the marker with " (time)"; empty otherwise
};

// The caption texts of a column of the given kind (fills drawnCaption and
// storedFormula).
void SetClassificationCaption(ColumnClassification& c);

// The scan of one column from row 1 (the notes row counts): the scan stops at
// the 31st consecutive empty cell or at a statistics row; every other
// non-empty cell is read by the cell parser (its value is stored as the
// parser stores it) and counted. The tie goes to numbers, then to text.
ColumnClassification ClassifyColumnCells(GridModel& grid, int col, int columnKind, int dataKind);

// ClassifyColumns(col): col 0..15 classifies that column, -1 all of them.
// Nothing happens in modes above 7 other than 11; a date-time column and an
// unbound column are skipped. Writes header.DataKinds and
// header.ColumnRowCounts of each classified column and returns one entry
// per classified column. Any other col does nothing.
std::vector<ColumnClassification> ClassifyColumns(GridModel& grid, TCalcSheetHeaderRec& header, int col,
                                                  int calcMode);

// Row 0 gets the headings "A" to "Q", cell (16, 1) the stamp heading.
void WriteGridHeadings(GridModel& grid);

// Whether the 16 field cells of a row are all empty.
bool RowFieldsEmpty(const GridModel& grid, int row);

// Row 1's stamp cell keeps the stamp heading: when the notes row is empty and
// the cell holds anything else (a stamp of an edited note, or nothing), the
// heading is written back. Returns whether the cell changed.
bool RestoreStampHeading(GridModel& grid);

// The stamp clean-up after cells were emptied: every row from 2 to lastRow
// whose field cells are all empty loses its stamp, and row 1 keeps the stamp
// heading. Used by ClearColumn (lastRow = its last non-empty row) and by the
// block delete (lastRow = the grid's last row). Returns the stamps emptied.
int ClearStampsOfEmptyRows(GridModel& grid, int lastRow);

// Clear_DateTime_Col: from row 2 down, a row without a stamp lengthens a run
// and the scan stops when the run exceeds 200; a stamped row ends the run
// and loses its stamp when its field cells are all empty. Row 1 keeps the
// stamp heading. Returns the stamps emptied.
int ClearStaleStamps(GridModel& grid);

// The cell part of ClearColumn(col), col 0..15: every row from 2 down to
// the column's last non-empty row is emptied (text and value), a notes cell
// containing "TIME" is emptied, DataKinds[col] becomes 255 and the stamps of
// rows that became empty are cleaned up (ClearStampsOfEmptyRows up to the
// last non-empty row). Returns that last non-empty row (0 when none). The
// edit box part stays with the window.
int ClearColumnData(GridModel& grid, TCalcSheetHeaderRec& header, int col);

// CountColumnData(col): the non-empty cells from row 2, the count stopping at
// the 11th consecutive empty cell.
int CountColumnData(const GridModel& grid, int col);

// FitColumnWidth's need for row < 0: the largest textWidth of the column's
// non-empty cells from row 1, the scan stopping at the 8th consecutive empty
// cell; 0 when there is none.
int WidestColumnText(const GridModel& grid, int col, const std::function<int(const std::string&)>& textWidth);

// The column fitting after a font size change: the row of the cell with the
// most characters from row 1 (the first one on a tie), the scan stopping at
// the 51st consecutive empty cell; -1 when there is none.
int LongestColumnTextRow(const GridModel& grid, int col);

// The row stamp "%d/%02d/%02d-%02d%02d%02d", as 2008/06/22-124506.
std::string RowStampText(int year, int month, int day, int hour, int minute, int second);
std::string RowStampText(const std::tm& local);
// CurrentDateTimeText: the row stamp of the present local date and time.
std::string CurrentDateTimeText();

} // namespace numexa
