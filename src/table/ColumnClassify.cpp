/*
 * Classifies table columns by their cells and keeps the sheet header, captions and row stamps in
 * step with them. ClassifyColumns runs ClassifyColumnCells on each eligible column, stores the
 * kind and last row in the header and has SetClassificationCaption word the captions. Row 0 holds
 * the headings, row 1 the notes and the data follow below; the last column holds the stamps. Most
 * scans stop at a run of empty cells whose length differs by purpose, while ClearColumnData goes
 * down to the last filled cell. It must empty the cells before the stamp clean-up, which looks for
 * rows without field text.
 */
#include "table/ColumnClassify.h"

#include "formula/NumberText.h"
#include "sheets/SheetRecords.h"
#include "table/GridModel.h"

#include <algorithm>
#include <cstdio>

namespace numexa {

namespace {

// One letter more than ColumnLetterString, because the stamp column has a heading too.
constexpr std::string_view kHeadingLetters = "ABCDEFGHIJKLMNOPQ";
constexpr int kClassifyEmptyStop = 31; // the scan stops at this many consecutive empty cells
constexpr int kCountEmptyStop = 11;
constexpr int kWidthEmptyStop = 8;
constexpr int kFitEmptyStop = 51;
constexpr int kStaleStampRun = 200; // the stamp scan stops when a run of empty stamps exceeds this

// Accepts the field columns only; the stamp column is refused.
bool ValidDataColumn(int col) { return col >= 0 && col < GridModel::DataColumns; }

} // namespace

std::string ColumnMarker(int col)
{
    if (!ValidDataColumn(col))
        return std::string();
    return "Column-" + std::string(1, ColumnLetterString[col]) + "-Control";
}

std::string_view DataKindSuffix(int dataKind)
{
    switch (dataKind) {
    case 0: return " (data)";
    case 1: return " (Info)";
    case 2: return " (time)";
    default: return std::string_view();
    }
}

std::string ActivationEditText(int calcMode, int field)
{
    if (!ValidDataColumn(field))
        return std::string();
    // Mode 8 alone has its own texts; all other modes show the plain marker.
    if (calcMode != 8)
        return ColumnMarker(field);
    switch (field) {
    case 0: return "Data N\xB0";
    case 1: return "X data";
    case 2: return "Y data";
    default: return std::string();
    }
}

std::string ActivationHintLine(char letter, int maxRows)
{
    if (letter == 'A')
        return std::string("Input column ") + "A" + " data by the PC keyboard, " +
               "copying from another Application (ctrl-c, ctrl-v), or loading 1-" + std::to_string(maxRows) +
               " series as row number";
    return std::string("Input column ") + letter +
           " data by the PC keyboard, or copying from another Application (ctrl-c, ctrl-v), or loading an "
           "arithmetical Series";
}

bool NotesMarkDateTime(std::string_view notes)
{
    return notes.find("TIME") != std::string_view::npos;
}

void SetClassificationCaption(ColumnClassification& c)
{
    const std::string marker = ColumnMarker(c.column);
    // Emptied first so that a record used before doesn't keep the stored text of an earlier kind.
    c.storedFormula.clear();
    if (c.dataKind == 0 || c.dataKind == 1) {
        c.drawnCaption = marker + std::string(DataKindSuffix(c.dataKind));
    } else {
        // A date-time column is drawn without its suffix, which goes only into the stored text:
        // column 2 is drawn as "Column-C-Control" and stored as "Column-C-Control (time)".
        c.drawnCaption = marker;
        if (c.dataKind == 2)
            c.storedFormula = marker + std::string(DataKindSuffix(2));
    }
}

ColumnClassification ClassifyColumnCells(GridModel& grid, int col, int columnKind, int dataKind)
{
    ColumnClassification c;
    c.column = col;
    c.inputColumn = columnKind == 1;
    if (!ValidDataColumn(col))
        return c;
    const int lastRow = grid.rowCount() - 1;
    int run = 0;
    for (int r = 1; r <= lastRow; ++r) {
        const std::string& text = grid.cell(col, r);
        if (text.empty()) {
            // Thirty empty cells are bridged; at the 31st the scan ends and cells further down are
            // not counted.
            if (++run >= kClassifyEmptyStop)
                break;
            continue;
        }
        run = 0;
        // Tested before the parser runs, so a statistics row is neither counted nor has its value
        // rewritten.
        if (IsStatisticsRowText(text))
            break;
        // Starts from the stored value, so that a parser call which leaves v alone writes the same
        // value back.
        double v = grid.value(col, r);
        const int status = ParseCellText(text, columnKind, dataKind, v);
        grid.setValue(col, r, v);
        if (status == 0)
            ++c.numbers;
        else if (status == 1)
            ++c.texts;
        else if (status == 2)
            ++c.dateTimes;
        else
            continue;
        c.lastRow = r;
    }
    // Date-times win only when they outnumber both others: 2 numbers, 2 texts and 3 date-times
    // give kind 2, while 3 of each give kind 0.
    if (c.numbers + c.texts + c.dateTimes == 0)
        c.dataKind = 255;
    else if (c.numbers >= c.texts && c.numbers >= c.dateTimes)
        c.dataKind = 0;
    else if (c.texts >= c.numbers && c.texts >= c.dateTimes)
        c.dataKind = 1;
    else
        c.dataKind = 2;
    return c;
}

std::vector<ColumnClassification> ClassifyColumns(GridModel& grid, TCalcSheetHeaderRec& header, int col,
                                                  int calcMode)
{
    std::vector<ColumnClassification> out;
    // Modes up to 7 and mode 11 go on; the others return an empty list and leave the header as it
    // is.
    if (calcMode > 7 && calcMode != 11)
        return out;
    if (col != -1 && !ValidDataColumn(col))
        return out;
    const int first = col < 0 ? 0 : col;
    const int last = col < 0 ? GridModel::DataColumns - 1 : col;
    for (int c = first; c <= last; ++c) {
        // A date-time column keeps its kind until the column is cleared.
        if (header.DataKinds[c] == 2 || header.ColumnKinds[c] == 0)
            continue;
        ColumnClassification cls = ClassifyColumnCells(grid, c, header.ColumnKinds[c], header.DataKinds[c]);
        // The kind is 0, 1, 2 or 255, so it fits the byte.
        header.DataKinds[c] = static_cast<std::uint8_t>(cls.dataKind);
        header.ColumnRowCounts[c] = cls.lastRow;
        // Mode 11 updates the header like the lower modes but asks for no caption to be drawn.
        cls.drawCaption = calcMode <= 7 && cls.inputColumn;
        SetClassificationCaption(cls);
        out.push_back(std::move(cls));
    }
    return out;
}

void WriteGridHeadings(GridModel& grid)
{
    GridModel::ColumnBatch batch(grid);
    for (int c = 0; c < GridModel::ColumnCount; ++c)
        grid.setCell(c, 0, std::string(1, kHeadingLetters[c]));
    grid.setCell(GridModel::StampColumn, 1, std::string(StampHeading));
}

bool RowFieldsEmpty(const GridModel& grid, int row)
{
    for (int c = 0; c < GridModel::DataColumns; ++c)
        if (!grid.cell(c, row).empty())
            return false;
    return true;
}

bool RestoreStampHeading(GridModel& grid)
{
    // A notes row with text keeps whatever its stamp cell holds, since that may be the stamp of
    // the edited note.
    if (!RowFieldsEmpty(grid, 1) || grid.cell(GridModel::StampColumn, 1) == StampHeading)
        return false;
    grid.setCell(GridModel::StampColumn, 1, std::string(StampHeading));
    return true;
}

int ClearStampsOfEmptyRows(GridModel& grid, int lastRow)
{
    GridModel::ColumnBatch batch(grid);
    // Limits the caller's row to the grid. With 0, as ClearColumnData passes for a column without
    // data, not even row 1 is touched.
    lastRow = std::min(lastRow, grid.rowCount() - 1);
    if (lastRow >= 1)
        RestoreStampHeading(grid);
    int cleared = 0;
    for (int r = GridModel::FirstDataRow; r <= lastRow; ++r) {
        // The stamp is tested first, which spares rows without one the look at all their field
        // cells.
        if (grid.cell(GridModel::StampColumn, r).empty() || !RowFieldsEmpty(grid, r))
            continue;
        grid.clearCell(GridModel::StampColumn, r);
        ++cleared;
    }
    return cleared;
}

int ClearStaleStamps(GridModel& grid)
{
    GridModel::ColumnBatch batch(grid);
    RestoreStampHeading(grid);
    const int lastRow = grid.rowCount() - 1;
    int run = 0;
    int cleared = 0;
    for (int r = GridModel::FirstDataRow; r <= lastRow; ++r) {
        if (grid.cell(GridModel::StampColumn, r).empty()) {
            // 200 rows without a stamp are bridged and the 201st ends the scan. The run counts
            // missing stamps, not empty fields.
            if (++run > kStaleStampRun)
                break;
            continue;
        }
        run = 0;
        // Any text in one of the field cells is enough for the row to keep its stamp.
        if (RowFieldsEmpty(grid, r)) {
            grid.clearCell(GridModel::StampColumn, r);
            ++cleared;
        }
    }
    return cleared;
}

int ClearColumnData(GridModel& grid, TCalcSheetHeaderRec& header, int col)
{
    if (!ValidDataColumn(col))
        return 0;
    GridModel::ColumnBatch batch(grid);
    // Every data cell down to the last one in use: stopping at a run of empty
    // cells would let data below such a gap survive into the next work.
    const int last = grid.lastNonEmptyRow(col, GridModel::FirstDataRow);
    int lastFilled = 0;
    for (int r = GridModel::FirstDataRow; r <= last; ++r) {
        if (!grid.cell(col, r).empty())
            lastFilled = r;
        // Text and value are held apart in the grid, so both are reset; clearing the text alone is
        // not relied on to remove the number.
        grid.clearCell(col, r);
        grid.setValue(col, r, 0.0);
    }
    // The find is case-sensitive and matches anywhere in the note; a note without "TIME" stays.
    if (grid.cell(col, 1).find("TIME") != std::string::npos)
        grid.clearCell(col, 1);
    // Giving up kind 2 here lets ClassifyColumns take the column again, as it skips date-time
    // columns.
    header.DataKinds[col] = 255;
    // Comes after the loop because a row counts as empty only once this column's cell is gone;
    // rows with text in other columns keep their stamps.
    ClearStampsOfEmptyRows(grid, lastFilled);
    return lastFilled;
}

int CountColumnData(const GridModel& grid, int col)
{
    if (!ValidDataColumn(col))
        return 0;
    const int lastRow = grid.rowCount() - 1;
    int run = 0;
    int count = 0;
    for (int r = GridModel::FirstDataRow; r <= lastRow; ++r) {
        if (grid.cell(col, r).empty()) {
            // Gaps of up to ten cells are bridged: data in rows 2 to 5 and again from row 16 are
            // all counted, but not if they resume at row 17.
            if (++run >= kCountEmptyStop)
                break;
        } else {
            run = 0;
            ++count;
        }
    }
    return count;
}

int WidestColumnText(const GridModel& grid, int col, const std::function<int(const std::string&)>& textWidth)
{
    // Calling an empty std::function would throw, so a missing measure gives 0.
    if (!grid.validCell(col, 1) || !textWidth)
        return 0;
    const int lastRow = grid.rowCount() - 1;
    int run = 0;
    int widest = 0;
    for (int r = 1; r <= lastRow; ++r) {
        const std::string& text = grid.cell(col, r);
        if (text.empty()) {
            if (++run >= kWidthEmptyStop)
                break;
            continue;
        }
        run = 0;
        widest = std::max(widest, textWidth(text));
    }
    return widest;
}

int LongestColumnTextRow(const GridModel& grid, int col)
{
    if (!grid.validCell(col, 1))
        return -1;
    const int lastRow = grid.rowCount() - 1;
    int run = 0;
    int best = -1;
    std::size_t bestLength = 0;
    for (int r = 1; r <= lastRow; ++r) {
        const std::string& text = grid.cell(col, r);
        if (text.empty()) {
            if (++run >= kFitEmptyStop)
                break;
            continue;
        }
        run = 0;
        // The strict comparison keeps the first of equally long texts. Length is the string's
        // size, not its drawn width.
        if (best < 0 || text.size() > bestLength) {
            best = r;
            bestLength = text.size();
        }
    }
    return best;
}

std::string RowStampText(int year, int month, int day, int hour, int minute, int second)
{
    char buffer[64];
    // Month, day and time are padded to two digits, so stamps of four-digit years have equal
    // length.
    std::snprintf(buffer, sizeof buffer, "%d/%02d/%02d-%02d%02d%02d", year, month, day, hour, minute, second);
    return buffer;
}

std::string RowStampText(const std::tm& local)
{
    // std::tm counts years from 1900 and months from 0: 108 and 5 become 2008 and 06.
    return RowStampText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec);
}

std::string CurrentDateTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the local struct instead of the static buffer that std::localtime shares
    // between callers.
    localtime_r(&now, &local);
    return RowStampText(local);
}

} // namespace numexa
