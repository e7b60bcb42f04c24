#include "table/ColumnStatistics.h"

#include "formula/RowPool.h"
#include "sheets/SheetRecords.h"
#include "table/GridModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

namespace numexa {

namespace {

constexpr std::string_view kLabels[StatisticCount] = {"Min ", "Max ", "Sum ", "Mean ", "Std ", "RMS "};
constexpr std::string_view kWidthLabels[StatisticCount] = {"Min (%)", "Max (%)", "Sum ",
                                                           "Mean (%)", "Std ", "RMS "};
constexpr std::string_view kHintPrefixes[StatisticCount] = {
    "Minimum of column ", "Maximum of column ", "Sum of column ",
    "Mean of column ",    "Standard deviation of column ", "Root mean square of column "};
constexpr bool kHintBlankLine[StatisticCount] = {true, true, true, true, false, false};

// The stop lengths of the scans.
constexpr int kStatisticsStop = 60;
constexpr int kCheckBoxStop = 50;

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool ValidStatistic(int id) { return id >= 0 && id < StatisticCount; }

// A column scan from row 2 (see ColumnScan). onData(row, text) runs for each
// data cell, onStatistics(row, id) for each statistics row examined, the
// stopping row included. The kinds of the cells are the grid's kept ones.
template <class OnData, class OnStatistics>
ColumnScan ScanColumn(const GridModel& grid, int col, int stop, OnData&& onData, OnStatistics&& onStatistics)
{
    ColumnScan scan;
    const int lastRow = grid.rowCount() - 1;
    const GridModel::KeptCell* kept = grid.keptCells(col);
    int run = 0;
    scan.scanEnd = lastRow;
    for (int r = GridModel::FirstDataRow; r <= lastRow; ++r) {
        const std::uint8_t kind = kept[r].kind;
        if (kind == GridModel::CellEmpty) {
            ++run;
        } else if (kind == GridModel::CellStatistics) {
            onStatistics(r, StatisticOfText(grid.cell(col, r)));
            ++run;
        } else {
            run = 0;
            scan.lastDataRow = r;
            ++scan.dataCells;
            onData(r);
            continue;
        }
        if (run > stop) {
            scan.stopRow = r;
            scan.scanEnd = r - 1;
            break;
        }
    }
    return scan;
}

// The changed data cells of a parsed column read again alone, into the
// memo of its last scan (the layout the same). False when the changes are
// not all known or a cell's move of DecimalCommaCount changed: the column is
// then scanned afresh.
bool RereadChangedCells(GridModel& grid, int col, GridModel::ScanMemo& memo)
{
    std::span<const int> changed;
    if (!grid.changedRowsSince(col, memo.version, changed))
        return false;
    // The reads write values, which the grid notes as changes too.
    thread_local std::vector<int> rows;
    rows.assign(changed.begin(), changed.end());
    const GridModel::KeptCell* kept = grid.keptCells(col);
    for (const int r : rows) {
        if (r < GridModel::FirstDataRow || r > memo.lastDataRow || kept[r].kind != GridModel::CellData)
            continue;
        // The scan's moves of the counter are made once, in row order, below.
        double v = 0.0;
        int move = 0;
        const int status = grid.parseInputCell(col, r, v, move);
        grid.setValue(col, r, v);
        if (kept[r].comma != memo.rowComma[static_cast<std::size_t>(r)])
            return false;
        const std::uint8_t counted = status == 0 ? 1 : 0;
        memo.valueCount += counted - memo.rowCounted[static_cast<std::size_t>(r)];
        memo.rowCounted[static_cast<std::size_t>(r)] = counted;
    }
    memo.version = grid.version(col);
    return true;
}

// The statistics scan of a bound column (stop 60) with the reading of each
// data cell into ColumnValues, as ParseCellText does it (input cells move
// DecimalCommaCount; calculated and date-time cells keep their stored
// value). What it finds is kept in the grid's memo of the column and given
// again, with the same moves of DecimalCommaCount, while the column's
// layout, its kind and its data kind stay as they are; the cells changed
// since are read again alone.
const GridModel::ScanMemo& ReadColumn(GridModel& grid, int col, int columnKind, int dataKind)
{
    GridModel::ScanMemo& memo = grid.scanMemo(col);
    // Calculated and date-time cells keep their values: only where the
    // column's empty, data and statistics cells are matters then.
    const bool parsed = columnKind != 2 && dataKind != 2;
    if (memo.layout == grid.layoutVersion(col) && memo.columnKind == columnKind && memo.dataKind == dataKind &&
        (!parsed || memo.version == grid.version(col) || RereadChangedCells(grid, col, memo))) {
        for (const auto& [move, count] : memo.commaRuns)
            ApplyDecimalCommaMove(move, count);
        return memo;
    }
    // Afresh; the kept numbers follow the changes by themselves.
    memo.lastDataRow = 0;
    memo.scanEnd = 0;
    memo.stopRow = -1;
    memo.dataCells = 0;
    memo.firstStatisticsRow = -1;
    memo.valueCount = 0;
    memo.labelsMet = {};
    memo.commaRuns.clear();
    const std::size_t rowCount = static_cast<std::size_t>(grid.rowCount());
    memo.rowComma.assign(parsed ? rowCount : 0, 0);
    memo.rowCounted.assign(parsed ? rowCount : 0, 0);
    const ColumnScan scan = ScanColumn(
        grid, col, kStatisticsStop,
        [&](int r) {
            if (!parsed) {
                ++memo.valueCount; // the stored value, kept
                return;
            }
            double v = 0.0;
            const GridModel::KeptCell& kept = grid.keptCells(col)[r];
            const int status = grid.parseInputCell(col, r, v);
            grid.setValue(col, r, v);
            if (status == 0)
                ++memo.valueCount;
            memo.rowCounted[static_cast<std::size_t>(r)] = status == 0 ? 1 : 0;
            memo.rowComma[static_cast<std::size_t>(r)] = kept.comma;
            if (kept.comma != 0) {
                if (!memo.commaRuns.empty() && memo.commaRuns.back().first == kept.comma)
                    ++memo.commaRuns.back().second;
                else
                    memo.commaRuns.emplace_back(kept.comma, 1);
            }
        },
        [&](int r, int id) {
            memo.labelsMet[static_cast<std::size_t>(id)] = true;
            if (memo.firstStatisticsRow < 0)
                memo.firstStatisticsRow = r;
        });
    memo.lastDataRow = scan.lastDataRow;
    memo.scanEnd = scan.scanEnd;
    memo.stopRow = scan.stopRow;
    memo.dataCells = scan.dataCells;
    memo.columnKind = columnKind;
    memo.dataKind = dataKind;
    memo.layout = grid.layoutVersion(col);
    memo.version = grid.version(col); // after the values it wrote
    return memo;
}

// The number test of a data cell, worked out once per text.
StatisticsNumberTest KeptNumberTest(const GridModel& grid, int col, int row)
{
    GridModel::KeptCell& kept = grid.keptCells(col)[row];
    if (!(kept.flags & GridModel::KeptTest)) {
        const StatisticsNumberTest t = TestStatisticsNumber(grid.cell(col, row));
        kept.decimals = t.decimals;
        kept.flags = static_cast<std::uint8_t>(
            (kept.flags & ~(GridModel::TestNumber | GridModel::TestConstant | GridModel::TestExponent)) |
            GridModel::KeptTest | (t.isNumber ? GridModel::TestNumber : 0) |
            (t.constantForm ? GridModel::TestConstant : 0) | (t.exponentPart ? GridModel::TestExponent : 0));
    }
    StatisticsNumberTest t;
    t.isNumber = (kept.flags & GridModel::TestNumber) != 0;
    t.constantForm = (kept.flags & GridModel::TestConstant) != 0;
    t.exponentPart = (kept.flags & GridModel::TestExponent) != 0;
    t.decimals = kept.decimals;
    return t;
}

using KeptNumbers = GridModel::ScanMemo::Numbers;

// The decimals a number gives its column: a constant form shows six at least.
int NumberDecimals(const StatisticsNumberTest& t) { return t.constantForm ? std::max(t.decimals, 6) : t.decimals; }

void CountDecimals(KeptNumbers& n, int decimals, int by)
{
    const std::size_t d = static_cast<std::size_t>(decimals);
    if (n.decimalsCounts.size() <= d)
        n.decimalsCounts.resize(d + 1, 0);
    n.decimalsCounts[d] += by;
}

// The numbers of the column read afresh from its data cells up to lastRow.
void ReadNumbers(const GridModel& grid, int col, int lastRow, KeptNumbers& n)
{
    const std::size_t rowCount = static_cast<std::size_t>(grid.rowCount());
    n.values.clear();
    n.rows.clear();
    n.slot.assign(rowCount, -1);
    n.decimals.assign(rowCount, 0);
    n.exponent.assign(rowCount, 0);
    n.decimalsCounts.clear();
    n.exponentCells = 0;
    n.figuresKept = false;
    const GridModel::KeptCell* kept = grid.keptCells(col);
    const double* values = grid.columnValues(col);
    for (int r = GridModel::FirstDataRow; r <= lastRow; ++r) {
        if (kept[r].kind != GridModel::CellData)
            continue;
        const StatisticsNumberTest t = KeptNumberTest(grid, col, r);
        const std::size_t row = static_cast<std::size_t>(r);
        n.exponent[row] = t.exponentPart ? 1 : 0;
        n.exponentCells += t.exponentPart ? 1 : 0;
        if (!t.isNumber)
            continue;
        n.slot[row] = static_cast<int>(n.values.size());
        n.decimals[row] = NumberDecimals(t);
        CountDecimals(n, n.decimals[row], 1);
        n.values.push_back(values[r]);
        n.rows.push_back(r);
    }
    n.lastRow = lastRow;
    n.layout = grid.layoutVersion(col);
    n.version = grid.version(col);
}

// The kept numbers brought up to the cells changed since (the layout the
// same). False when the changes are not all known or a cell became a number
// or stopped being one: they are then read afresh.
bool UpdateNumbers(const GridModel& grid, int col, KeptNumbers& n)
{
    std::span<const int> changed;
    if (!grid.changedRowsSince(col, n.version, changed))
        return false;
    const GridModel::KeptCell* kept = grid.keptCells(col);
    const double* values = grid.columnValues(col);
    for (const int r : changed) {
        if (r < GridModel::FirstDataRow || r > n.lastRow || kept[r].kind != GridModel::CellData)
            continue;
        const StatisticsNumberTest t = KeptNumberTest(grid, col, r);
        const std::size_t row = static_cast<std::size_t>(r);
        const int slot = n.slot[row];
        if (t.isNumber != (slot >= 0))
            return false;
        const std::uint8_t exponent = t.exponentPart ? 1 : 0;
        n.exponentCells += exponent - n.exponent[row];
        n.exponent[row] = exponent;
        if (slot >= 0) {
            const int d = NumberDecimals(t);
            if (d != n.decimals[row]) {
                CountDecimals(n, n.decimals[row], -1);
                CountDecimals(n, d, 1);
                n.decimals[row] = d;
            }
            n.values[static_cast<std::size_t>(slot)] = values[r];
        }
        n.figuresKept = false;
    }
    n.version = grid.version(col);
    return true;
}

// The column's numbers (data cells up to lastRow that pass the number test)
// as they stand now.
const KeptNumbers& ColumnNumbers(const GridModel& grid, int col, int lastRow)
{
    KeptNumbers& n = grid.scanMemo(col).numbers;
    const bool sameLayout = n.layout == grid.layoutVersion(col) && n.lastRow == lastRow;
    if (!sameLayout || (n.version != grid.version(col) && !UpdateNumbers(grid, col, n)))
        ReadNumbers(grid, col, lastRow, n);
    return n;
}

// The figures of the numbers, summed in row order: the sum, the sum of
// squares, the least and the greatest (the first met of each), and the sum
// of the squared deviations from the mean.
void WorkOutFigures(KeptNumbers& n)
{
    if (n.figuresKept)
        return;
    const double* x = n.values.data();
    const std::size_t count = n.values.size();
    double sum = 0.0, squares = 0.0;
    double minimum = count ? x[0] : 0.0, maximum = minimum;
    int minIndex = 0, maxIndex = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const double v = x[k];
        if (v < minimum) {
            minimum = v;
            minIndex = static_cast<int>(k);
        }
        if (v > maximum) {
            maximum = v;
            maxIndex = static_cast<int>(k);
        }
        sum += v;
        squares += v * v;
    }
    const double mean = sum / static_cast<double>(count);
    double deviations = 0.0;
    for (std::size_t k = 0; k < count; ++k)
        deviations += (x[k] - mean) * (x[k] - mean);
    n.sum = sum;
    n.squares = squares;
    n.deviations = deviations;
    n.minimum = minimum;
    n.maximum = maximum;
    n.minimumIndex = minIndex;
    n.maximumIndex = maxIndex;
    n.figuresKept = true;
}

// The first row in [first, last] whose text begins with the label; -1 none.
// Only a statistics row can begin with one.
int FindLabelRow(const GridModel& grid, int col, std::string_view label, int first, int last)
{
    first = std::max(first, GridModel::FirstDataRow); // the notes row is never a statistics row
    last = std::min(last, grid.rowCount() - 1);
    const GridModel::KeptCell* kept = grid.keptCells(col);
    for (int r = first; r <= last; ++r)
        if (kept[r].kind == GridModel::CellStatistics && StartsWith(grid.cell(col, r), label))
            return r;
    return -1;
}

int FindEmptyRow(const GridModel& grid, int col, int first, int last)
{
    first = std::max(first, GridModel::FirstDataRow);
    last = std::min(last, grid.rowCount() - 1);
    const GridModel::KeptCell* kept = grid.keptCells(col);
    for (int r = first; r <= last; ++r)
        if (kept[r].kind == GridModel::CellEmpty)
            return r;
    return -1;
}

// "%.*f" or "%.*E" of a finite x, digit for digit as printf writes them in
// the "C" numeric locale (both round the exact value of x), written by
// to_chars whatever the process locale is.
std::string PrintDecimals(double x, int decimals, bool exponentForm)
{
    const std::size_t need = static_cast<std::size_t>(decimals) + (exponentForm ? 16 : 330);
    char small[128];
    std::string big;
    char* first = small;
    if (need > sizeof small) {
        big.resize(need);
        first = big.data();
    }
    const auto res = std::to_chars(first, first + need, x,
                                   exponentForm ? std::chars_format::scientific : std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return std::string();
    if (exponentForm)
        std::replace(first, res.ptr, 'e', 'E');
    return std::string(first, res.ptr);
}
// Whether some bound column other than col has at least two values and a data
// kind accepted by `accept`.
template <class Accept>
bool OtherColumnCharts(const TCalcSheetHeaderRec& header, const std::array<int, 16>& counts, int col, Accept&& accept)
{
    for (int k = 0; k < GridModel::DataColumns; ++k)
        if (k != col && counts[k] >= 2 && accept(header.DataKinds[k]))
            return true;
    return false;
}

} // namespace

std::string_view StatisticLabel(int id) { return ValidStatistic(id) ? kLabels[id] : std::string_view(); }

std::string_view StatisticWidthLabel(int id)
{
    return ValidStatistic(id) ? kWidthLabels[id] : std::string_view();
}

int StatisticOfText(std::string_view text)
{
    if (!IsStatisticsRowText(text)) // the quick test, asked of every cell
        return -1;
    for (int id = 0; id < StatisticCount; ++id)
        if (StartsWith(text, kLabels[id]))
            return id;
    return -1;
}

ColumnScan ScanStatisticsColumn(const GridModel& grid, int col, int stop)
{
    return ScanColumn(grid, col, stop, [](int) {}, [](int, int) {});
}

StatisticsNumberTest TestStatisticsNumber(std::string_view text)
{
    StatisticsNumberTest result;
    std::string_view rest = text;
    bool degreeForm = false;
    if (!rest.empty() && rest.back() == 'e') {
        rest.remove_suffix(1);
        result.constantForm = true;
    } else if (rest.size() >= 2 && rest.substr(rest.size() - 2) == "pi") {
        rest.remove_suffix(2);
        result.constantForm = true;
    } else if (!rest.empty() && static_cast<unsigned char>(rest.back()) == DegreeSign) {
        rest.remove_suffix(1);
        degreeForm = true;
    }
    if (rest.empty()) {
        // A lone "e" or "pi" is a number; a lone degree sign is not.
        result.isNumber = result.constantForm && !degreeForm;
        return result;
    }

    std::string_view mantissa = rest;
    std::size_t e = rest.find("E+");
    if (e == std::string_view::npos)
        e = rest.find("E-");
    if (e != std::string_view::npos) {
        const std::string_view exponent = rest.substr(e + 2);
        if (exponent.empty() || !std::all_of(exponent.begin(), exponent.end(), IsDigitChar))
            return result;
        result.exponentPart = true;
        mantissa = rest.substr(0, e);
    }
    if (mantissa.empty())
        return result;

    std::size_t start = 0;
    if (IsDigitChar(mantissa[0]))
        start = 0;
    else if (mantissa[0] == '-' && mantissa.size() >= 2)
        start = 1;
    else
        return result;

    std::size_t separator = std::string_view::npos;
    for (std::size_t i = mantissa.size(); i-- > start;) {
        const char c = mantissa[i];
        if (IsDigitChar(c))
            continue;
        if ((c == '.' || c == ',') && separator == std::string_view::npos) {
            separator = i;
            continue;
        }
        return result;
    }
    result.decimals =
        separator == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - 1 - separator);
    result.isNumber = true;
    return result;
}

std::string PrintStatisticValue(double x, int decimals, bool exponentColumn, const NumberDisplay& limits)
{
    // A sum past the range of a double is no figure to show.
    if (!std::isfinite(x))
        return "?";
    decimals = std::max(decimals, 0);
    const double ax = std::fabs(x);
    const bool exponentForm =
        x != 0.0 && (ax >= limits.largeLimit || (ax <= limits.smallLimit && exponentColumn));
    return PrintDecimals(x, decimals, exponentForm);
}

std::string PercentSuffix(double percent)
{
    if (!std::isfinite(percent))
        return " (?%)";
    return " (" + PrintDecimals(percent, 2, false) + "%)";
}

int ClearStatisticsRows(GridModel& grid, int col)
{
    if (col < 0 || col >= GridModel::DataColumns)
        return 0;
    GridModel::ColumnBatch batch(grid);
    const int lastRow = grid.rowCount() - 1;
    const GridModel::KeptCell* kept = grid.keptCells(col);
    int run = 0;
    int cleared = 0;
    for (int r = GridModel::FirstDataRow; r <= lastRow; ++r) {
        const std::uint8_t kind = kept[r].kind;
        if (kind == GridModel::CellEmpty) {
            if (++run > kStatisticsStop)
                break;
            continue;
        }
        run = 0;
        if (kind == GridModel::CellStatistics) {
            grid.clearCell(col, r);
            ++cleared;
        }
    }
    return cleared;
}

void ParseInputColumnsAhead(const GridModel& grid, const TCalcSheetHeaderRec& header)
{
    // Blocks of rows of the columns the passes parse (input columns whose
    // data kind is not date-time); each cell is written by one block only.
    constexpr int BlockRows = 1024;
    struct Block {
        int col, first, last;
    };
    std::vector<Block> blocks;
    for (int col = 0; col < GridModel::DataColumns; ++col) {
        if (header.ColumnKinds[col] != 1 || header.DataKinds[col] == 2)
            continue;
        const int last = grid.lastNonEmptyRow(col, GridModel::FirstDataRow);
        for (int r = GridModel::FirstDataRow; r <= last; r += BlockRows)
            blocks.push_back({col, r, std::min(last, r + BlockRows - 1)});
    }
    RowPool::Shared().run(static_cast<int>(blocks.size()), [&](int i) {
        const Block& b = blocks[static_cast<std::size_t>(i)];
        const GridModel::KeptCell* kept = grid.keptCells(b.col);
        double v = 0.0;
        int move = 0;
        for (int r = b.first; r <= b.last; ++r)
            if (kept[r].kind == GridModel::CellData && !(kept[r].flags & GridModel::KeptParse))
                grid.parseInputCell(b.col, r, v, move);
    });
}

ColumnStatisticsResult ComputeColumnStatistics(GridModel& grid, TCalcSheetHeaderRec& header, int col,
                                               bool isCurrent, const NumberDisplay& limits,
                                               int& columnDecimals, std::uint8_t& exponentColumn)
{
    ColumnStatisticsResult res;
    if (col < 0 || col >= GridModel::DataColumns || header.ColumnKinds[col] == 0)
        return res;

    GridModel::ColumnBatch batch(grid);
    StatisticsPanelState& panel = res.panel;
    panel.update = isCurrent;
    const int lastRow = grid.rowCount() - 1;

    // The values of the other bound columns (each read also refreshes the
    // cell's stored value). Only the current column's tools use the counts,
    // so the other columns are read for the current column alone: a typed
    // cell then costs one scan of each recalculated column, not sixteen.
    for (int k = 0; k < GridModel::DataColumns && isCurrent; ++k) {
        const int kind = header.ColumnKinds[k];
        if (k == col || (kind != 1 && kind != 2))
            continue;
        res.valueCounts[k] = ReadColumn(grid, k, kind, header.DataKinds[k]).valueCount;
    }

    // The column itself.
    const int kind = header.ColumnKinds[col];
    const GridModel::ScanMemo& own = ReadColumn(grid, col, kind, header.DataKinds[col]);
    ColumnScan scan;
    scan.lastDataRow = own.lastDataRow;
    scan.scanEnd = own.scanEnd;
    scan.stopRow = own.stopRow;
    scan.dataCells = own.dataCells;
    for (int id = 0; id < StatisticCount; ++id)
        res.labelsMet[id] = own.labelsMet[static_cast<std::size_t>(id)];
    res.firstStatisticsRow = own.firstStatisticsRow;
    const int L = scan.lastDataRow;
    const int E = scan.scanEnd;
    res.lastDataRow = L;
    res.scanEnd = E;
    res.dataCells = scan.dataCells;

    // Statistics right under the data: move the block two rows down so that
    // two empty rows separate it from the data again.
    const int S = res.firstStatisticsRow;
    if (S >= 0 && S == L + 1) {
        for (int r = S + 6; r >= S; --r)
            if (r + 2 <= lastRow)
                grid.setCell(col, r + 2, grid.cell(col, r));
        grid.clearCell(col, S);
        grid.clearCell(col, S + 1);
        res.gapRestored = true;
    }

    // Without a statistics row met by the scan there is none for
    // ClearStatisticsRows to empty either: it walks the same cells.
    const bool hasStatisticsRows = S >= 0;

    // Fewer than two data cells: no statistics.
    if (scan.dataCells < 2) {
        if (isCurrent) {
            if (kind == 1) {
                panel.show = true;
                panel.setButtons = true;
                panel.seriesEnabled = header.DataKinds[col] != 2;
                panel.formatEnabled = false;
                panel.chartEnabled = false;
                panel.setBoxes = true;
                panel.boxesVisible = false;
            } else {
                panel.show = false;
            }
        }
        if (hasStatisticsRows)
            ClearStatisticsRows(grid, col);
        res.outcome = StatisticsOutcome::TooFewData;
        return res;
    }

    // A date-time column keeps its kind, decimals and exponent mark.
    if (header.DataKinds[col] == 2) {
        if (isCurrent) {
            panel.show = true;
            panel.setButtons = true;
            panel.seriesEnabled = false;
            panel.formatEnabled = false;
            panel.chartEnabled =
                OtherColumnCharts(header, res.valueCounts, col, [](int dk) { return dk == 0; });
            panel.setBoxes = true;
            panel.boxesVisible = false;
        }
        if (hasStatisticsRows)
            ClearStatisticsRows(grid, col);
        res.outcome = StatisticsOutcome::DateTime;
        return res;
    }

    // The numbers of the column, in row order, kept from pass to pass and
    // brought up to the cells changed since.
    KeptNumbers& numbers = grid.scanMemo(col).numbers;
    ColumnNumbers(grid, col, L);
    int R = -1;
    for (int d = static_cast<int>(numbers.decimalsCounts.size()) - 1; d >= 0 && R < 0; --d)
        if (numbers.decimalsCounts[static_cast<std::size_t>(d)] > 0)
            R = d;
    const bool exponentMet = numbers.exponentCells > 0;
    const std::size_t count = numbers.values.size();
    exponentColumn = exponentMet ? 1 : 0;
    const int P = static_cast<int>(count);
    res.numberCount = P;
    res.decimals = R;
    columnDecimals = R;

    // More than two cells that are no number make a text column.
    if (P < 2 || P < scan.dataCells - 2) {
        if (hasStatisticsRows)
            ClearStatisticsRows(grid, col);
        header.DataKinds[col] = 1;
        if (isCurrent) {
            panel.setButtons = true;
            panel.seriesEnabled = false;
            panel.formatEnabled = false;
            panel.chartEnabled =
                OtherColumnCharts(header, res.valueCounts, col, [](int dk) { return dk == 0; });
            panel.chartFollowsWindow = true;
            panel.show = panel.chartEnabled;
            panel.setBoxes = true;
            panel.boxesVisible = false;
        }
        res.outcome = StatisticsOutcome::Text;
        return res;
    }

    header.DataKinds[col] = 0;
    res.outcome = StatisticsOutcome::Numbers;
    if (isCurrent) {
        panel.show = true;
        panel.setButtons = true;
        panel.seriesEnabled = false;
        panel.formatEnabled = true;
        panel.chartEnabled =
            OtherColumnCharts(header, res.valueCounts, col, [](int dk) { return dk == 0 || dk == 2; });
        panel.chartFollowsWindow = true;
        panel.setBoxes = true;
        panel.boxesVisible = true;
    }

    // Of a column that is not the current one the figures show only in its
    // statistics rows: without any, nothing shows them.
    if (!isCurrent) {
        const GridModel::KeptCell* kept = grid.keptCells(col);
        bool rowsToRefresh = false;
        for (int r = std::max(L + 1, GridModel::FirstDataRow); r <= std::min(E + 3, lastRow) && !rowsToRefresh; ++r)
            rowsToRefresh = kept[r].kind == GridModel::CellStatistics;
        if (!rowsToRefresh)
            return res;
    }

    // The six figures (the sums in row order).
    WorkOutFigures(numbers);
    const double sum = numbers.sum;
    const double mean = sum / P;
    res.sum = sum;
    res.mean = mean;
    res.stdDeviation = std::sqrt(numbers.deviations / (P - 1));
    res.rms = std::sqrt(numbers.squares / P);
    res.minimum = numbers.minimum;
    res.maximum = numbers.maximum;
    res.minimumRow = numbers.rows[static_cast<std::size_t>(numbers.minimumIndex)];
    res.maximumRow = numbers.rows[static_cast<std::size_t>(numbers.maximumIndex)];
    res.positive = res.minimum >= 0 && res.maximum > 0 && mean > 0;

    // The texts.
    const bool exponent = exponentColumn != 0;
    auto suffix = [&](double x) { return res.positive ? PercentSuffix(x * 100.0 / mean) : std::string(); };
    res.texts[StatisticMin] = grid.cell(col, res.minimumRow) + suffix(res.minimum);
    res.texts[StatisticMax] = grid.cell(col, res.maximumRow) + suffix(res.maximum);
    res.texts[StatisticSum] = PrintStatisticValue(sum, R, exponent, limits);
    res.texts[StatisticMean] =
        PrintStatisticValue(mean, R + 2, exponent, limits) + (res.positive ? " (100%)" : "");
    res.texts[StatisticStd] = PrintStatisticValue(res.stdDeviation, R + 2, exponent, limits) + suffix(res.stdDeviation);
    res.texts[StatisticRms] = PrintStatisticValue(res.rms, R + 2, exponent, limits);

    // The rows: a checked box of the current column writes its row, any other
    // statistic only refreshes a row that is already there.
    for (int id = 0; id < StatisticCount; ++id) {
        const std::string rowText = std::string(kLabels[id]) + res.texts[id];
        int row = -1;
        if (isCurrent && res.labelsMet[id]) {
            row = FindLabelRow(grid, col, kLabels[id], L + 1, E);
            if (row < 0)
                row = FindEmptyRow(grid, col, L + 3, E);
            if (row >= 0)
                res.writtenRowTexts.push_back(rowText);
        } else {
            row = FindLabelRow(grid, col, kLabels[id], L + 1, E + 3);
        }
        if (row >= 0)
            grid.setCell(col, row, rowText);
        res.rows[id] = row;
    }
    return res;
}

StatisticBoxRow ApplyStatisticCheckBox(GridModel& grid, int col, int id, bool checked,
                                       std::string_view holderText)
{
    StatisticBoxRow out;
    if (col < 0 || col >= GridModel::DataColumns || !ValidStatistic(id))
        return out;
    GridModel::ColumnBatch batch(grid);
    const ColumnScan scan = ScanStatisticsColumn(grid, col, kCheckBoxStop);
    const int L = scan.lastDataRow;
    const int E = scan.scanEnd;
    const std::string_view label = kLabels[id];
    int row = FindLabelRow(grid, col, label, L + 1, E);
    if (!checked) {
        if (row >= 0)
            grid.clearCell(col, row);
        out.row = row;
        return out;
    }
    if (row < 0)
        row = FindEmptyRow(grid, col, L + 3, E);
    if (row < 0)
        return out;
    grid.setCell(col, row, std::string(label) + std::string(holderText));
    out.row = row;
    out.written = true;
    out.measureText = std::string(kWidthLabels[id]) + std::string(holderText);
    return out;
}

bool InStatisticHintZone(int w, int h, int x, int y)
{
    return w / 6 < x && x < w - w / 6 && h / 6 < y && y < h - h / 6;
}

std::vector<std::string> StatisticHintLines(int id, char fieldLetter, std::string_view holderText)
{
    std::vector<std::string> lines;
    if (!ValidStatistic(id))
        return lines;
    lines.push_back(std::string(kHintPrefixes[id]) + fieldLetter + " data: ");
    lines.emplace_back(holderText);
    if (kHintBlankLine[id])
        lines.emplace_back("   ");
    lines.emplace_back("Check me to save it into the table");
    return lines;
}

} // namespace numexa
