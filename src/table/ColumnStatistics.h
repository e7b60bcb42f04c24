#pragma once
// The statistics of one table column: the re-reading of its cells into
// ColumnValues, the decision between a number and a text column, the decimals
// and exponent mark of its numbers, the six figures (Sum, Mean, Std, RMS, Min,
// Max) with their texts, and the labelled statistics rows under its data.
//
// Everything here works on a GridModel and the working sheet header and
// returns what the window has to show (value holder texts, boxes, the tools
// panel) as data; the window applies it.

#include "formula/NumberText.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace numexa {

class GridModel;
struct TCalcSheetHeaderRec;

// The six statistics, in the order their rows are handled.
enum StatisticId : int {
    StatisticMin = 0,
    StatisticMax,
    StatisticSum,
    StatisticMean,
    StatisticStd,
    StatisticRms,
};
inline constexpr int StatisticCount = 6;

// The row label of a statistic, with its trailing blank ("Sum ", "Mean ", ...).
std::string_view StatisticLabel(int id);
// The text measured, before the value, when a check box writes the row
// ("Sum ", "Mean (%)", "Std ", "RMS ", "Min (%)", "Max (%)").
std::string_view StatisticWidthLabel(int id);
// The statistic whose label a cell text begins with; -1 for none.
int StatisticOfText(std::string_view text);

// One column scan from grid row 2. Empty cells and statistics rows lengthen
// the run of empty cells, a data cell ends it; the scan stops at the row that
// makes the run longer than `stop`.
struct ColumnScan {
    int lastDataRow = 0; // L: the last data cell met, 0 when none
    int scanEnd = 0;     // E: the last row examined before the stopping row (or the grid's last row)
    int stopRow = -1;    // the row that stopped the scan, -1 when it reached the grid's end
    int dataCells = 0;   // D
};
ColumnScan ScanStatisticsColumn(const GridModel& grid, int col, int stop);

// The number test of a column's data cell.
struct StatisticsNumberTest {
    bool isNumber = false;
    int decimals = 0;          // digits after the separator
    bool constantForm = false; // ended in "e" or "pi"
    bool exponentPart = false; // a valid "E+"/"E-" part was found (marks the column, number or not)
};
StatisticsNumberTest TestStatisticsNumber(std::string_view text);

// A value printed with `decimals` decimals, "%.<d>f", or "%.<d>E" when x is not
// 0 and |x| >= largeLimit, or |x| <= smallLimit in an exponent column.
// Always with a decimal point.
std::string PrintStatisticValue(double x, int decimals, bool exponentColumn, const NumberDisplay& limits);
// " (12.34%)".
std::string PercentSuffix(double percent);

enum class StatisticsOutcome {
    NotBound,   // ColumnKinds 0: nothing was done
    TooFewData, // fewer than two data cells: no statistics, rows removed
    DateTime,   // a date-time column: no statistics, rows removed
    Text,       // a text column: no statistics, rows removed, DataKinds 1
    Numbers,    // a number column: DataKinds 0, the six figures and rows
};

// What the column tools panel of the current field becomes. Only meaningful
// when `update` is set (the column was the current field's).
struct StatisticsPanelState {
    bool update = false;
    // Moved into the current field's panel, aligned to its right edge, raised
    // and shown; hidden otherwise.
    bool show = false;
    // Series, Format and Chart take the states below (untouched otherwise).
    bool setButtons = false;
    bool seriesEnabled = false;
    bool formatEnabled = false;
    bool chartEnabled = false;
    // When set and the chart window exists and is showing, the plot is redone
    // (ColumnOperation(XColumnIndex, 3) for XColumnIndex >= 0) instead of
    // setting Chart; otherwise Chart takes chartEnabled.
    bool chartFollowsWindow = false;
    // The six check boxes become visible or hidden (untouched otherwise).
    bool setBoxes = false;
    bool boxesVisible = false;
};

struct ColumnStatisticsResult {
    StatisticsOutcome outcome = StatisticsOutcome::NotBound;
    int lastDataRow = 0;         // L
    int scanEnd = 0;             // E
    int dataCells = 0;           // D
    int firstStatisticsRow = -1; // S, as found (before the gap was restored)
    bool gapRestored = false;    // the statistics block was moved two rows down
    // Which labels the scan met: the checked state of the six boxes
    // (indexed by StatisticId).
    std::array<bool, StatisticCount> labelsMet{};
    int numberCount = 0; // P
    int decimals = -1;   // R: the most decimals of the column's numbers, -1 none
    bool positive = false;
    double sum = 0, mean = 0, stdDeviation = 0, rms = 0, minimum = 0, maximum = 0;
    int minimumRow = -1, maximumRow = -1;
    // The value holder texts (ColSumEdit ...), indexed by StatisticId; all
    // empty unless the outcome is Numbers. For a column that is not the
    // current one and has no statistics row to refresh (nothing shows its
    // figures) the six figures, their texts and rows are not worked out.
    std::array<std::string, StatisticCount> texts;
    // The grid row each statistic's row text went into (-1 none).
    std::array<int, StatisticCount> rows{-1, -1, -1, -1, -1, -1};
    // Row texts written for a checked box, in the order written: the column is
    // widened to the text width + 2 pixels when narrower.
    std::vector<std::string> writtenRowTexts;
    // Values (cells read as number or date-time) of the other bound columns;
    // 0 for this column and for unbound ones. Counted only for the current
    // column (they decide its Chart button); all 0 otherwise.
    std::array<int, 16> valueCounts{};
    StatisticsPanelState panel;
};

// UpdateColumnStatistics over the grid. `isCurrent`: col is the current
// field's column (its checked boxes write rows; the panel state is filled).
// Writes the column's cells, the ColumnValues of every bound column's data
// cells, header.DataKinds[col], and - for a number or text outcome -
// columnDecimals (R) and exponentColumn, the column's ColumnDecimals and
// ExponentColumns entries. All cell changes are reported as one batch.
// `limits` gives SmallLimit and LargeLimit. col outside 0..15 does nothing.
ColumnStatisticsResult ComputeColumnStatistics(GridModel& grid, TCalcSheetHeaderRec& header, int col,
                                               bool isCurrent, const NumberDisplay& limits,
                                               int& columnDecimals, std::uint8_t& exponentColumn);

// The input values of the bound input columns' data cells worked out ahead,
// side by side on the row pool, before passes that read many columns (a
// sheet just read in): each cell's parse is kept by the grid, so the passes
// only take it. Changes no text, value or DecimalCommaCount.
void ParseInputColumnsAhead(const GridModel& grid, const TCalcSheetHeaderRec& header);

// ClearStatisticsRows: empties every statistics row of the column from row 2
// (the pass stops after more than 60 consecutive empty cells; statistics rows
// end a run here). Returns the number of rows emptied.
int ClearStatisticsRows(GridModel& grid, int col);

// What a statistics check box did to the column.
struct StatisticBoxRow {
    int row = -1;            // the row written or emptied, -1 none
    bool written = false;    // a row text was written (box checked)
    std::string measureText; // width label + holder text: widen the column to its width + 2 when narrower
};

// The click of a statistics check box on column col: with `checked` the row
// "label + holderText" is written (the first row under the data with the
// label, else the first empty cell from the third row under the data);
// unchecked, the first such row is emptied. Scan stop 50.
StatisticBoxRow ApplyStatisticCheckBox(GridModel& grid, int col, int id, bool checked,
                                       std::string_view holderText);

// The hover hint of a statistics box: whether (x, y) lies in the inner zone
// of a box of width w and height h.
bool InStatisticHintZone(int w, int h, int x, int y);
// The memo lines of a statistic's hint for the field letter and holder text.
std::vector<std::string> StatisticHintLines(int id, char fieldLetter, std::string_view holderText);

} // namespace numexa
