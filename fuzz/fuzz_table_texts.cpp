// Cell texts through the table: the cell parser, the column statistics, the
// number formats of the Format button and the series texts.
//
// The first bytes choose the column, its kinds, the format and the digit
// count; the rest are the column's cell texts, one per line. Nothing may
// crash or read outside a buffer; a cell read as a number never gets "nan"
// or "inf" from a format, and the statistics texts are written with a
// decimal point only.

#include "FuzzInput.h"

#include "formula/NumberText.h"
#include "sheets/SheetRecords.h"
#include "table/ColumnStatistics.h"
#include "table/GridModel.h"
#include "table/SeriesText.h"

#include <array>
#include <cmath>

using namespace numexa;
using numexa::fuzz::Check;
using numexa::fuzz::Contains;

namespace {

constexpr int kRows = 64;

bool WritesNoNan(const std::string& out, const std::string& cell)
{
    return (!Contains(out, "nan") || Contains(cell, "nan")) && (!Contains(out, "inf") || Contains(cell, "inf"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const int col = in.Byte() % 16;
    const std::uint8_t kinds = in.Byte();
    const int columnKind = 1 + (kinds & 1);
    const int dataKind = (kinds >> 1) % 3;
    const int formatKind = (kinds >> 3) % 3;
    const std::string digits = std::to_string(1 + in.Byte() % 12);
    const std::vector<std::string> cells = in.Texts('\n', kRows - 4);

    GridModel grid(kRows);
    const NumberDisplay display;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string& cell = cells[i];
        const int row = GridModel::FirstDataRow + static_cast<int>(i);
        grid.setCell(col, row, cell);
        double value = 0;
        const int code = ParseCellText(cell, columnKind, dataKind, value);
        Check(code >= -1 && code <= 2);
        if (code == 0) {
            Check(std::isfinite(value));
            grid.setValue(col, row, value);
            for (int kind = 0; kind < 3; ++kind)
                Check(WritesNoNan(FormatCellText(kind, digits, value, cell, display), cell));
        }
        // The series continued from the cells above.
        const std::string above = i > 0 ? cells[i - 1] : std::string();
        NextSeriesText(row, std::string(), "001", cell, above);
        NextSeriesText(row + 1, cell, "001", above, cell);
        TestStatisticsNumber(cell);
        IsStatisticsRowText(cell);
        IsNumberText(cell);
        TextToNumber(cell);
    }

    // The whole column: statistics (twice, as a second update finds its own
    // rows), the format, a series below the data.
    TCalcSheetHeaderRec header = TCalcSheetHeaderRec::Cleared();
    header.ColumnKinds[col] = static_cast<std::uint8_t>(columnKind);
    header.DataKinds[col] = static_cast<std::uint8_t>(dataKind);
    int decimals = 2;
    std::uint8_t exponent = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const ColumnStatisticsResult r =
            ComputeColumnStatistics(grid, header, col, true, display, decimals, exponent);
        // The computed figures (not the Min and Max rows, which quote a cell).
        for (int id : {StatisticSum, StatisticRms})
            Check(!Contains(r.texts[static_cast<std::size_t>(id)], ","));
    }
    FormatColumnTexts(grid, col, columnKind, dataKind, formatKind, digits, display);
    ClearStatisticsRows(grid, col);

    ArithmeticSeries series;
    series.prefix = cells.empty() ? std::string() : cells.front();
    series.endText = cells.size() > 1 ? cells[1] : std::string();
    series.first = cells.size() > 2 ? TextToNumber(cells[2]) : 0;
    series.increment = cells.size() > 3 ? TextToNumber(cells[3]) : 1;
    series.count = static_cast<int>(kinds % 40);
    const SeriesWriteResult written = WriteArithmeticSeries(grid, col, series, display, "2024/03/15-142530");
    Check(written.written >= 0 && written.written <= series.count);
    Check(written.firstRow == 0 || written.firstRow < grid.rowCount());
    return 0;
}
