#include "table/ColumnStatistics.h"

#include "sheets/SheetRecords.h"
#include "table/GridModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale.h>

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
// stopping row included.
template <class OnData, class OnStatistics>
ColumnScan ScanColumn(const GridModel& grid, int col, int stop, OnData&& onData, OnStatistics&& onStatistics)
{
    ColumnScan scan;
    const int lastRow = grid.rowCount() - 1;
    int run = 0;
    scan.scanEnd = lastRow;
    for (int r = GridModel::FirstDataRow; r <= lastRow; ++r) {
        const std::string& text = grid.cell(col, r);
        if (text.empty()) {
            ++run;
        } else if (const int id = StatisticOfText(text); id >= 0) {
            onStatistics(r, id);
            ++run;
        } else {
            run = 0;
            scan.lastDataRow = r;
            ++scan.dataCells;
            onData(r, text);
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

// The first row in [first, last] whose text begins with the label; -1 none.
int FindLabelRow(const GridModel& grid, int col, std::string_view label, int first, int last)
{
    first = std::max(first, GridModel::FirstDataRow); // the notes row is never a statistics row
    last = std::min(last, grid.rowCount() - 1);
    for (int r = first; r <= last; ++r)
        if (StartsWith(grid.cell(col, r), label))
            return r;
    return -1;
}

int FindEmptyRow(const GridModel& grid, int col, int first, int last)
{
    first = std::max(first, GridModel::FirstDataRow);
    last = std::min(last, grid.rowCount() - 1);
    for (int r = first; r <= last; ++r)
        if (grid.cell(col, r).empty())
            return r;
    return -1;
}

// printf in the "C" numeric locale, as every number text of the program is
// written, whatever the process locale is.
std::string Printf(const char* format, int decimals, double x)
{
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    const locale_t before = cLocale ? uselocale(cLocale) : static_cast<locale_t>(0);
    const int n = std::snprintf(nullptr, 0, format, decimals, x);
    std::string out(n > 0 ? static_cast<std::size_t>(n) + 1 : 0, '\0');
    if (n > 0) {
        std::snprintf(out.data(), out.size(), format, decimals, x);
        out.resize(static_cast<std::size_t>(n));
    }
    if (cLocale)
        uselocale(before);
    return out;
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
    return ScanColumn(grid, col, stop, [](int, const std::string&) {}, [](int, int) {});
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
    return Printf(exponentForm ? "%.*E" : "%.*f", decimals, x);
}

std::string PercentSuffix(double percent)
{
    if (!std::isfinite(percent))
        return " (?%)";
    return " (" + Printf("%.*f", 2, percent) + "%)";
}

int ClearStatisticsRows(GridModel& grid, int col)
{
    if (col < 0 || col >= GridModel::DataColumns)
        return 0;
    GridModel::ColumnBatch batch(grid);
    const int lastRow = grid.rowCount() - 1;
    int run = 0;
    int cleared = 0;
    for (int r = GridModel::FirstDataRow; r <= lastRow; ++r) {
        const std::string& text = grid.cell(col, r);
        if (text.empty()) {
            if (++run > kStatisticsStop)
                break;
            continue;
        }
        run = 0;
        if (StatisticOfText(text) >= 0) {
            grid.clearCell(col, r);
            ++cleared;
        }
    }
    return cleared;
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
        const int dataKind = header.DataKinds[k];
        int count = 0;
        ScanColumn(
            grid, k, kStatisticsStop,
            [&](int r, const std::string& text) {
                double v = grid.value(k, r);
                const int status = ParseCellText(text, kind, dataKind, v);
                grid.setValue(k, r, v);
                if (status == 0 || status == 2)
                    ++count;
            },
            [](int, int) {});
        res.valueCounts[k] = count;
    }

    // The column itself.
    const int kind = header.ColumnKinds[col];
    const ColumnScan scan = ScanColumn(
        grid, col, kStatisticsStop,
        [&](int r, const std::string& text) {
            double v = grid.value(col, r);
            const int status = ParseCellText(text, kind, header.DataKinds[col], v);
            grid.setValue(col, r, (status == 0 || status == 2) ? v : 0.0);
        },
        [&](int r, int id) {
            res.labelsMet[id] = true;
            if (res.firstStatisticsRow < 0)
                res.firstStatisticsRow = r;
        });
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
        ClearStatisticsRows(grid, col);
        res.outcome = StatisticsOutcome::DateTime;
        return res;
    }

    // The numbers of the column, in row order.
    struct Listed {
        double value;
        int row;
    };
    std::vector<Listed> numbers;
    numbers.reserve(static_cast<std::size_t>(std::max(0, L - 1)));
    int R = -1;
    exponentColumn = 0;
    for (int r = GridModel::FirstDataRow; r <= L; ++r) {
        const std::string& text = grid.cell(col, r);
        if (text.empty() || StatisticOfText(text) >= 0)
            continue;
        const StatisticsNumberTest test = TestStatisticsNumber(text);
        if (test.exponentPart)
            exponentColumn = 1;
        if (!test.isNumber)
            continue;
        numbers.push_back({grid.value(col, r), r});
        R = std::max(R, test.decimals);
        if (test.constantForm)
            R = std::max(R, 6);
    }
    const int P = static_cast<int>(numbers.size());
    res.numberCount = P;
    res.decimals = R;
    columnDecimals = R;

    // More than two cells that are no number make a text column.
    if (P < 2 || P < scan.dataCells - 2) {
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

    // The six figures, accumulated in row order.
    int minIndex = 0, maxIndex = 0;
    double sum = 0.0, squares = 0.0;
    for (int i = 0; i < P; ++i) {
        const double x = numbers[i].value;
        if (x < numbers[minIndex].value)
            minIndex = i;
        if (x > numbers[maxIndex].value)
            maxIndex = i;
        sum += x;
        squares += x * x;
    }
    const double mean = sum / P;
    double deviations = 0.0;
    for (const Listed& n : numbers)
        deviations += (n.value - mean) * (n.value - mean);
    res.sum = sum;
    res.mean = mean;
    res.stdDeviation = std::sqrt(deviations / (P - 1));
    res.rms = std::sqrt(squares / P);
    res.minimum = numbers[minIndex].value;
    res.maximum = numbers[maxIndex].value;
    res.minimumRow = numbers[minIndex].row;
    res.maximumRow = numbers[maxIndex].row;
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
