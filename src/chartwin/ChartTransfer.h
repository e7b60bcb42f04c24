#pragma once
// The hand-over of the data table to the chart window: which rows of the X
// column hold data, which cells are skipped (empty or a statistics row), how
// every column is classed against the X column (numbers, text items,
// date-times or not plottable), whether it may be drawn as a pie, the titles
// and labels of its curve, and where its check box stands.
//
// Everything here reads a GridModel and the column kinds passed in; nothing
// touches a window. The main window owns the CellSkip table and the
// DataKinds that ClassifyChartColumns rewrites for input columns.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace numexa {

class GridModel;

inline constexpr int ChartColumnCount = 16;

// The class of a column against the X column.
inline constexpr int ChartUnplottable = -1;
inline constexpr int ChartNumbers = 0;
inline constexpr int ChartTextItems = 1;
inline constexpr int ChartDateTimes = 2;

// One byte per column and grid row: 1 for a cell that is empty or a statistics row.
class CellSkipTable {
public:
    explicit CellSkipTable(int rowCount = 0) { resize(rowCount); }
    void resize(int rowCount);
    int rowCount() const { return rows_; }
    // 1 outside the table, so that an unknown cell is never read.
    std::uint8_t at(int col, int row) const;
    void set(int col, int row, std::uint8_t skip);

private:
    int rows_ = 0;
    std::vector<std::uint8_t> bytes_;
};

// Whether a cell is skipped by the chart: empty, or beginning with "Sum ",
// "Mean ", "Std ", "RMS ", "Min " or "Max ".
bool IsChartSkippedText(std::string_view text);

// The X column from grid row 2 down, until the grid ends or more than 50
// skipped cells in a row: lastRow the last row with data (0 when none),
// counted the data cells, allDegrees whether each of them ends in the degree
// sign (true when none was counted).
struct ChartXScan {
    int lastRow = 0;
    int counted = 0;
    bool allDegrees = true;
};
ChartXScan ScanChartXColumn(const GridModel& grid, int x);

// Writes skip for every column and the rows 2 to lastRow (the table grows to
// the grid's rows when it is smaller).
void MarkCellSkip(const GridModel& grid, int lastRow, CellSkipTable& skip);

// The number test of one paired cell of an input column: a trailing "e" or
// degree sign, or a trailing "pi", is dropped; an "E+" or "E-" part must be
// followed by digits only; the mantissa starts with a digit (or "-" and one
// more character) and holds digits and at most one "." or ",". An empty rest
// passes. mantissaSigned is set when the mantissa is checked and starts with
// "-"; mantissaChecked tells whether it was.
struct ChartNumberTest {
    bool passes = false;
    bool mantissaChecked = false;
    bool mantissaSigned = false;
};
ChartNumberTest TestChartNumberText(std::string_view text);

// Classes of all sixteen columns against the X column x. pairs counts the
// rows 2 to lastRow where neither the X cell nor the column's cell is skipped.
// Input columns that are not date-times get DataKinds 0 (all paired cells pass
// the number test) or 1. pieOk: a calculated column always; an input column of
// numbers when none of its paired numbers is negative and at most one of their
// stored values is 0.
struct ChartColumnClasses {
    std::array<int, ChartColumnCount> kind{};
    std::array<int, ChartColumnCount> pairs{};
    std::array<bool, ChartColumnCount> pieOk{};
};
ChartColumnClasses ClassifyChartColumns(const GridModel& grid, int x, int lastRow, const CellSkipTable& skip,
                                        const std::array<std::uint8_t, 16>& columnKinds,
                                        std::array<std::uint8_t, 16>& dataKinds);

// What the titles of a column are made of: its letter, whether it is
// calculated, its formula and the text of its notes row (grid row 1).
struct ChartColumnText {
    int column = 0;
    bool calculated = false;
    std::string formula;
    std::string note;
};
char ChartColumnLetter(int column);

// Title of the X column's series: "A (note)", "A (formula)", "A angle(°)" or "A (column data)".
std::string ChartXSeriesTitle(const ChartColumnText& c, bool allDegrees);
// Title of a curve's series ("B(column data)") and the label beside its box ("(column data)").
struct ChartCurveTitle {
    std::string title;
    std::string label;
};
ChartCurveTitle ChartCurveTitles(const ChartColumnText& c);
// The bottom axis title of the item charts: "note (A)", "A (=formula)" or "Column (A) item name".
std::string ChartItemAxisTitle(const ChartColumnText& x);
// An entry of the item column list: "note (B)", "B = formula" or "Column (B) data".
std::string ChartItemEntry(const ChartColumnText& c);

// Places the check boxes of the plotted columns in groups of six rows: for
// each box (in column order) its box and label widths in; out its top and left,
// the label's left, whether it starts checked (the first three), and the
// width of the panel that holds them all (YPanelWidth).
struct ChartCheckSize {
    int boxWidth = 0;
    int labelWidth = 0;
};
struct ChartCheckPlace {
    int top = 0;
    int left = 0;
    int labelLeft = 0;
    bool checked = false;
};
struct ChartCheckLayout {
    std::vector<ChartCheckPlace> places;
    int panelWidth = 0;
};
ChartCheckLayout LayOutChartChecks(const std::vector<ChartCheckSize>& sizes, int rowStep);

} // namespace numexa
