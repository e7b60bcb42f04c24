/*
 * Continues a series typed into a column, appends an arithmetic series below the data and rewrites
 * a column's numbers in a chosen format. NextSeriesText works on texts alone, splitting them into
 * a stem and trailing digits. The two column functions change the grid passed in: they refuse a
 * column outside the data columns, hold a ColumnBatch while they work, and stop walking the rows
 * after a long enough run of empty ones. FormatColumnTexts parses a cell, stores its value where
 * needed, then lets FormatCellText build the new text from the value and the old text.
 */
#include "table/SeriesText.h"

#include <algorithm>
#include <cmath>

#include "table/GridModel.h"

namespace numexa {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The trailing digit run of a text, at most 6 digits; its start in the text.
std::size_t DigitRunStart(std::string_view s)
{
    // Walks back from the end: "A0099" gives 1, and "abc" gives 3, its own size, which callers
    // read as no digits.
    std::size_t start = s.size();
    while (start > 0 && IsDigit(s[start - 1]) && s.size() - start < 6)
        --start;
    return start;
}

long long DigitValue(std::string_view digits)
{
    // Callers pass runs from DigitRunStart, so six digits at most reach this loop and v cannot
    // overflow.
    long long v = 0;
    for (char c : digits)
        v = v * 10 + (c - '0');
    return v;
}

} // namespace

std::string NextSeriesText(int row, std::string_view text, std::string_view first, std::string_view above,
                           std::string_view above2)
{
    if (!text.empty())
        return std::string(text);
    if (row <= 2)
        return std::string(first);
    // Two equal texts repeat instead of counting on. The empty check also guards the code below,
    // which takes the last character of above.
    if (above == above2 || above.empty())
        return std::string(above);

    const std::size_t runStart = DigitRunStart(above);
    if (runStart == above.size()) {
        // A letter series: the last character moves on when the stems agree.
        const std::string_view stemA = above.substr(0, above.size() - 1);
        // With nothing two rows up the stem is empty, so a lone "b" still moves on to "c" while
        // "ab" is repeated.
        const std::string_view stemB = above2.empty() ? std::string_view() : above2.substr(0, above2.size() - 1);
        if (stemA != stemB)
            return std::string(above);
        char last = above.back();
        // The letter wraps within its case and carries nothing into the stem: "Az" gives "Aa".
        if (last == 'z')
            last = 'a';
        else if (last == 'Z')
            last = 'A';
        else
            last = static_cast<char>(static_cast<unsigned char>(last) + 1);
        return std::string(stemA) + last;
    }

    const std::string_view stem = above.substr(0, runStart);
    const std::string_view run = above.substr(runStart);
    const long long k = DigitValue(run);
    long long next = k + 1;
    if (!above2.empty()) {
        const std::size_t start2 = DigitRunStart(above2);
        // The step is taken from two rows only when their stems match: "A7" then "A5" gives 2 * 5
        // - 7 = 3, so "A3". Otherwise the number grows by 1.
        if (start2 < above2.size() && above2.substr(0, start2) == stem)
            next = 2 * k - DigitValue(above2.substr(start2));
    }
    std::string number = std::to_string(next);
    // Zeros restore the width of the run above, so "009" gives "010"; a longer number such as 100
    // after "99" stays as it is.
    if (number.size() < run.size())
        number.insert(0, run.size() - number.size(), '0');
    return std::string(stem) + number;
}

SeriesWriteResult WriteArithmeticSeries(GridModel& grid, int col, const ArithmeticSeries& series,
                                        const NumberDisplay& display, const std::string& stamp)
{
    SeriesWriteResult result;
    if (col < 0 || col >= GridModel::DataColumns)
        return result;
    GridModel::ColumnBatch batch(grid);

    // Starting at 1 puts the first item in row 2 when the column holds no data.
    int last = 1;
    int run = 0;
    for (int row = GridModel::FirstDataRow; row < grid.rowCount(); ++row) {
        const std::string& text = grid.cell(col, row);
        if (text.empty()) {
            // Gaps of up to 20 empty rows are bridged; the 21st ends the search, and data further
            // down is not seen.
            if (++run > 20)
                break;
            continue;
        }
        run = 0;
        // A cleared statistics row does not move last, so the series may be written over it.
        if (IsStatisticsRowText(text)) {
            grid.clearCell(col, row);
            continue;
        }
        last = row;
    }

    const int limitRow = grid.maxRows() + 4;
    const int lastGridRow = grid.rowCount() - 1;
    if (last + 1 > lastGridRow) {
        result.tableFull = true;
        return result;
    }
    const int count = std::max(series.count, 0);
    for (int i = 0; i < count; ++i) {
        const int row = last + 1 + i;
        if (row > lastGridRow) {
            result.tableFull = true;
            break;
        }
        // Computed from the first value each time, so rounding errors do not add up along the
        // series.
        const double v = series.first + i * series.increment;
        grid.setCell(col, row, series.prefix + FormatNumber(v, display) + series.endText);
        grid.setValue(col, row, v);
        if (series.stampRows)
            grid.setCell(GridModel::StampColumn, row, stamp);
        if (result.written == 0)
            result.firstRow = row;
        ++result.written;
        // Tested after writing, so the item in limitRow itself is kept: a maxRows() of 8000 allows
        // row 8004.
        if (row >= limitRow) {
            result.tableFull = true;
            break;
        }
    }
    return result;
}

std::string FormatCellText(int kind, std::string_view digits, double x, std::string_view cellText,
                           const NumberDisplay& display)
{
    if (kind == 0)
        return FormatNumber(x, display);
    std::string tail;
    std::string mantissaText(cellText);
    double m = x;
    // "1.5E-05" with x = 0.000015 splits into mantissa "1.5" and tail "E-05", and m becomes 1.5.
    // An 'E' in first place, or without a sign and one more character after it, is not treated as
    // an exponent.
    const std::size_t e = cellText.find('E');
    // Positions of the text count from 1: p = e + 1.
    if (e != std::string_view::npos && e + 1 > 1 && e + 2 < cellText.size()) {
        const char sign = cellText[e + 1];
        if (sign == '-' || sign == '+') {
            int exponent = 0;
            // The bound ends the loop once the exponent reaches 10000, so a long digit run cannot
            // overflow the int.
            for (std::size_t i = e + 2; i < cellText.size() && IsDigit(cellText[i]) && exponent < 10000; ++i)
                exponent = exponent * 10 + (cellText[i] - '0');
            tail = std::string(cellText.substr(e));
            mantissaText = std::string(cellText.substr(0, e));
            m = sign == '-' ? x * std::pow(10.0, exponent) : x * std::pow(10.0, -exponent);
        }
    }
    // A value that cannot be scaled (1E-400 reads as 0, and 0 * 10^400 is no
    // number; 4E-320 * 10^320 overflows) keeps its text.
    if (!std::isfinite(m))
        return std::string(cellText);
    std::string out = FormatDigits(kind, digits, m, mantissaText) + tail;
    // Kind 0 has returned earlier, so this swap of the first point does not touch its text.
    if (DecimalCommaCount > 4) {
        const auto dot = out.find('.');
        if (dot != std::string::npos)
            out[dot] = ',';
    }
    return out;
}

int FormatColumnTexts(GridModel& grid, int col, int columnKind, int dataKind, int kind, std::string_view digits,
                      const NumberDisplay& display)
{
    if (col < 0 || col >= GridModel::DataColumns)
        return 0;
    GridModel::ColumnBatch batch(grid);
    int changed = 0;
    int run = 0;
    for (int row = GridModel::FirstDataRow; row < grid.rowCount(); ++row) {
        const std::string text = grid.cell(col, row);
        if (text.empty() || IsStatisticsRowText(text)) {
            // Statistics rows count towards the run here, together with empty ones; the 51st in a
            // row ends the walk.
            if (++run > 50)
                break;
            continue;
        }
        run = 0;
        double value = grid.value(col, row);
        const int code = ParseCellText(text, columnKind, dataKind, value);
        if (code == 1)
            continue;
        // Stored before the next call, which reads the value back from the grid. A column of kind
        // 2 is formatted from the value it already holds.
        if (code == 0 && columnKind != 2)
            grid.setValue(col, row, value);
        grid.setCell(col, row, FormatCellText(kind, digits, grid.value(col, row), text, display));
        ++changed;
    }
    return changed;
}

} // namespace numexa
