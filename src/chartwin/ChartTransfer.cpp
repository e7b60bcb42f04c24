/*
 * Prepares the data table for charting, in steps that build on each other. ScanChartXColumn finds
 * the last data row of the X column, MarkCellSkip records up to that row which cells hold no data,
 * and ClassifyChartColumns reads these marks to pair each column with X and judge its texts
 * through TestChartNumberText. Classifying before marking would find no pairs, since a fresh
 * CellSkipTable counts every cell as skipped. The remaining functions build titles from a column's
 * note or formula and lay out the check boxes.
 */
#include "chartwin/ChartTransfer.h"

#include <algorithm>

#include "formula/NumberText.h"
#include "table/GridModel.h"

namespace numexa {

void CellSkipTable::resize(int rowCount)
{
    rows_ = std::max(rowCount, 0);
    // Every cell starts as skipped and earlier marks are lost, so a resize must be followed by
    // marking. Bytes lie row by row: column 2 of row 3 is at 3 * 16 + 2 = 50.
    bytes_.assign(static_cast<std::size_t>(rows_) * ChartColumnCount, 1);
}

std::uint8_t CellSkipTable::at(int col, int row) const
{
    if (col < 0 || col >= ChartColumnCount || row < 0 || row >= rows_)
        return 1;
    return bytes_[static_cast<std::size_t>(row) * ChartColumnCount + static_cast<std::size_t>(col)];
}

void CellSkipTable::set(int col, int row, std::uint8_t skip)
{
    if (col < 0 || col >= ChartColumnCount || row < 0 || row >= rows_)
        return;
    bytes_[static_cast<std::size_t>(row) * ChartColumnCount + static_cast<std::size_t>(col)] = skip;
}

bool IsChartSkippedText(std::string_view text)
{
    return text.empty() || IsStatisticsRowText(text);
}

ChartXScan ScanChartXColumn(const GridModel& grid, int x)
{
    ChartXScan scan;
    int run = 0;
    for (int r = GridModel::FirstDataRow; r < grid.rowCount(); ++r) {
        const std::string& t = grid.cell(x, r);
        if (IsChartSkippedText(t)) {
            // Gaps of up to 50 skipped cells are bridged; the 51st in a row ends the scan, and
            // data below it is not seen.
            if (++run > 50)
                break;
            continue;
        }
        run = 0;
        ++scan.counted;
        // back() needs a non-empty text, which the skip test above ensures. The cast avoids a
        // negative value where char is signed.
        if (static_cast<unsigned char>(t.back()) != DegreeSign)
            scan.allDegrees = false;
        scan.lastRow = r;
    }
    return scan;
}

void MarkCellSkip(const GridModel& grid, int lastRow, CellSkipTable& skip)
{
    // A table that is large enough is not cleared, so its rows after lastRow keep their former
    // marks. Readers should stay within the same lastRow.
    if (skip.rowCount() < grid.rowCount())
        skip.resize(grid.rowCount());
    const int last = std::min(lastRow, grid.rowCount() - 1);
    for (int c = 0; c < ChartColumnCount; ++c)
        for (int r = GridModel::FirstDataRow; r <= last; ++r)
            skip.set(c, r, IsChartSkippedText(grid.cell(c, r)) ? 1 : 0);
}

namespace {

bool EndsWith(std::string_view t, std::string_view end)
{
    return t.size() >= end.size() && t.substr(t.size() - end.size()) == end;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

ChartNumberTest TestChartNumberText(std::string_view t)
{
    ChartNumberTest result;
    // Only one suffix is dropped: "2e" and "3pi" leave "2" and "3", while "pi" alone leaves
    // nothing and passes.
    if (!t.empty() && (t.back() == 'e' || static_cast<unsigned char>(t.back()) == DegreeSign))
        t.remove_suffix(1);
    else if (t.size() >= 2 && EndsWith(t, "pi"))
        t.remove_suffix(2);
    if (t.empty()) {
        result.passes = true;
        return result;
    }
    std::size_t e = t.find("E+");
    if (e == std::string_view::npos)
        e = t.find("E-");
    std::string_view mantissa = t;
    // The exponent is split off before the mantissa is checked: "1.5E+03" gives the digits "03"
    // and the mantissa "1.5", while "1.5E+" fails for want of digits.
    if (e != std::string_view::npos) {
        const std::string_view exponent = t.substr(e + 2);
        if (exponent.empty() || !std::all_of(exponent.begin(), exponent.end(), IsDigit))
            return result;
        mantissa = t.substr(0, e);
    }
    const bool signedStart = !mantissa.empty() && mantissa[0] == '-' && mantissa.size() >= 2;
    if (mantissa.empty() || !(IsDigit(mantissa[0]) || signedStart))
        return result;
    // Set before the characters are tested, so a text that fails below, such as "1,234.5" with its
    // two separators, still reports its mantissa as checked.
    result.mantissaChecked = true;
    result.mantissaSigned = mantissa[0] == '-';
    int separators = 0;
    for (std::size_t i = result.mantissaSigned ? 1 : 0; i < mantissa.size(); ++i) {
        const char c = mantissa[i];
        if (c == '.' || c == ',') {
            if (++separators > 1)
                return result;
        } else if (!IsDigit(c)) {
            return result;
        }
    }
    result.passes = true;
    return result;
}

ChartColumnClasses ClassifyChartColumns(const GridModel& grid, int x, int lastRow, const CellSkipTable& skip,
                                        const std::array<std::uint8_t, 16>& columnKinds,
                                        std::array<std::uint8_t, 16>& dataKinds)
{
    ChartColumnClasses out;
    const int last = std::min(lastRow, grid.rowCount() - 1);
    for (int c = 0; c < ChartColumnCount; ++c) {
        const auto ci = static_cast<std::size_t>(c);
        int pairs = 0;
        for (int r = GridModel::FirstDataRow; r <= last; ++r)
            if (skip.at(x, r) == 0 && skip.at(c, r) == 0)
                ++pairs;
        out.pairs[ci] = pairs;
        out.pieOk[ci] = false;
        // The order of these cases matters: too few pairs outranks everything, calculated columns
        // are numbers without a look at their texts, and date-times must already be set in
        // dataKinds. None of the three changes dataKinds.
        if (pairs < 2 || columnKinds[ci] == 0) {
            out.kind[ci] = ChartUnplottable;
            continue;
        }
        if (columnKinds[ci] == 2) {
            out.kind[ci] = ChartNumbers;
            out.pieOk[ci] = true;
            continue;
        }
        if (dataKinds[ci] == 2) {
            out.kind[ci] = ChartDateTimes;
            continue;
        }
        bool allPass = true;
        bool pieOk = true;
        int zeros = 0;
        // The first text that is no number settles the class, so the loop ends there.
        for (int r = GridModel::FirstDataRow; r <= last && allPass; ++r) {
            if (skip.at(x, r) != 0 || skip.at(c, r) != 0)
                continue;
            if (grid.value(c, r) == 0.0)
                ++zeros;
            const ChartNumberTest test = TestChartNumberText(grid.cell(c, r));
            // One zero is tolerated, a second is not: 0, 5, 0 still classes as numbers but clears
            // pieOk at the third cell. A bare "e" or "pi" has no checked mantissa and cannot clear
            // it.
            if (test.mantissaChecked && (test.mantissaSigned || zeros > 1))
                pieOk = false;
            allPass = test.passes;
        }
        out.kind[ci] = allPass ? ChartNumbers : ChartTextItems;
        out.pieOk[ci] = allPass && pieOk;
        // Rewritten on every call that gets this far, so a column once classed as text returns to
        // 0 when its cells become numbers.
        dataKinds[ci] = allPass ? 0 : 1;
    }
    return out;
}

char ChartColumnLetter(int column)
{
    return column >= 0 && column < ChartColumnCount ? static_cast<char>('A' + column) : '?';
}

std::string ChartXSeriesTitle(const ChartColumnText& c, bool allDegrees)
{
    const std::string letter(1, ChartColumnLetter(c.column));
    // A note outranks the formula, and the formula outranks the degree sign.
    if (!c.note.empty())
        return letter + " (" + c.note + ")";
    if (c.calculated)
        return letter + " (" + c.formula + ")";
    if (allDegrees)
        return letter + " angle(" + std::string(1, static_cast<char>(DegreeSign)) + ")";
    return letter + " (column data)";
}

ChartCurveTitle ChartCurveTitles(const ChartColumnText& c)
{
    const std::string inner = !c.note.empty() ? c.note : c.calculated ? c.formula : std::string("column data");
    ChartCurveTitle t;
    // CurveName relies on this form: it takes the text between the brackets, and turns "B(column
    // data)" into "B-data".
    t.label = "(" + inner + ")";
    t.title = std::string(1, ChartColumnLetter(c.column)) + t.label;
    return t;
}

std::string ChartItemAxisTitle(const ChartColumnText& x)
{
    const std::string letter(1, ChartColumnLetter(x.column));
    if (!x.note.empty())
        return x.note + " (" + letter + ")";
    if (x.calculated)
        return letter + " (=" + x.formula + ")";
    return "Column (" + letter + ") item name";
}

std::string ChartItemEntry(const ChartColumnText& c)
{
    // ItemEntryColumn finds the column again from these texts, by "(B)" or by a leading "B ", so a
    // change of wording must suit both.
    const std::string letter(1, ChartColumnLetter(c.column));
    if (!c.note.empty())
        return c.note + " (" + letter + ")";
    if (c.calculated)
        return letter + " = " + c.formula;
    return "Column (" + letter + ") data";
}

ChartCheckLayout LayOutChartChecks(const std::vector<ChartCheckSize>& sizes, int rowStep)
{
    ChartCheckLayout layout;
    std::array<int, 4> groupWidth{};
    int left = 10;
    int placed = 0;
    for (const ChartCheckSize& s : sizes) {
        const int w = s.boxWidth + s.labelWidth + 22;
        // Sixteen columns less the X column make three groups at most.
        const auto g = static_cast<std::size_t>(std::min(placed / 6, 3));
        // Boxes of 15 with labels of 60 need 97 each, so the first group starts at 10, the panel
        // grows to 107 and the seventh box starts at left 107, back in the top row.
        groupWidth[g] = std::max(groupWidth[g], w);
        layout.panelWidth = std::max(layout.panelWidth, groupWidth[g] + left);
        ChartCheckPlace p;
        p.top = (placed % 6) * rowStep + 1;
        p.left = left;
        p.labelLeft = left + s.boxWidth + 1;
        p.checked = placed < 3;
        layout.places.push_back(p);
        ++placed;
        // The next group starts only once all six widths are known, so its left edge clears the
        // widest box of this group.
        if (placed % 6 == 0)
            left += groupWidth[g];
    }
    return layout;
}

} // namespace numexa
