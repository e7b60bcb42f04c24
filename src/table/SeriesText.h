#pragma once
// Column operations on the table's texts: the next text of a numbering or
// letter series, an arithmetical series written below a column's data, and a
// column's numbers rewritten in a chosen format.

#include <functional>
#include <string>
#include <string_view>

#include "formula/NumberText.h"

namespace numexa {

class GridModel;

// The text the cell in grid row `row` gets: its own text when it has one,
// `first` in rows 1 and 2, else the series of the two texts above continued
// ("007" after "005", "007" gives "009"; "b" gives "c"; "A99" gives "A100").
std::string NextSeriesText(int row, std::string_view text, std::string_view first, std::string_view above,
                           std::string_view above2);

struct ArithmeticSeries {
    std::string prefix;
    std::string endText;
    double first = 0;
    double increment = 0;
    int count = 0;          // the items asked for; the table's end stops them
    bool stampRows = true;  // write the row stamps
};

struct SeriesWriteResult {
    int firstRow = 0;       // where the first item went (0 when none)
    int written = 0;
    bool tableFull = false; // message 9: the table's last row was reached
};

// Writes the series below the last data row of col (statistics rows in the
// way are emptied), each item prefix + FormatNumber(v) + end text with its
// value in ColumnValues, and the stamps. Stops after the item in row
// MaxRows + 4.
SeriesWriteResult WriteArithmeticSeries(GridModel& grid, int col, const ArithmeticSeries& series,
                                        const NumberDisplay& display, const std::string& stamp);

// The new text of one cell under a number format: kind 0 the display rule,
// 1 significant digits, 2 decimals (digits "1" to "12"); x is the cell's value.
// A text written with an exponent ("1.2345678E-05") keeps its exponent part;
// one whose value cannot be scaled by its exponent keeps its whole text.
std::string FormatCellText(int kind, std::string_view digits, double x, std::string_view cellText,
                           const NumberDisplay& display);

// Rewrites the numbers of column col in the format; texts that are no number
// keep their text. columnKind and dataKind are the column's kinds. Returns the
// count of cells rewritten.
int FormatColumnTexts(GridModel& grid, int col, int columnKind, int dataKind, int kind, std::string_view digits,
                      const NumberDisplay& display);

} // namespace numexa
