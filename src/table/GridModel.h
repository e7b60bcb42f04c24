#pragma once
// The data table's contents: the cell texts of 17 columns (A to P and the row
// stamp column) by MaxRows + 20 grid rows, and the numeric value of every cell
// of columns A to P (ColumnValues). Grid row 0 holds the headings, row 1 the
// notes, data rows run from 2 to MaxRows + 1.
//
// This is the single owner of the table's texts; the grid widget is a view over
// it. Writers that change many cells of a column wrap them in a ColumnBatch so
// that the view hears of one change per column, not one per cell.
//
// Beside the texts it keeps, as cells are written, what the column scans ask
// of every cell: per column a version that moves with every change of a text
// or value, the last row in use, and per cell whether it is empty, a
// statistics row or data, with the input value and number test of its text
// worked out on first demand and kept until the text changes.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace numexa {

class GridModel {
public:
    static constexpr int ColumnCount = 17;  // A..P and the stamp column
    static constexpr int DataColumns = 16;  // A..P
    static constexpr int StampColumn = 16;
    static constexpr int FirstDataRow = 2;

    explicit GridModel(int maxRows = 8000);
    // Tells the destroy listener, so that a view over the grid lets go of it.
    ~GridModel();
    GridModel(const GridModel&) = delete;
    GridModel& operator=(const GridModel&) = delete;

    int maxRows() const { return maxRows_; }
    int rowCount() const { return rowCount_; } // maxRows + 20

    bool validCell(int col, int row) const
    {
        return col >= 0 && col < ColumnCount && row >= 0 && row < rowCount_;
    }

    // Cell text; an empty text outside the grid.
    const std::string& cell(int col, int row) const { return validCell(col, row) ? texts_[col][row] : emptyText_; }
    // Sets a cell text; outside the grid nothing happens. Notifies unless unchanged.
    void setCell(int col, int row, std::string text);
    void clearCell(int col, int row) { setCell(col, row, std::string()); }
    // The same for a text that is not a string of its own yet: copied only
    // when it differs from the cell's.
    void assignCell(int col, int row, std::string_view text);

    // ColumnValues: 0.0 and no effect outside columns 0..15 or the rows.
    double value(int col, int row) const;
    void setValue(int col, int row, double v);
    // Raw access to one column's values (rowCount() doubles), for fast loops.
    double* columnValues(int col);
    const double* columnValues(int col) const;

    // The last row at or below fromRow whose text in col is not empty; -1 when none.
    int lastNonEmptyRow(int col, int fromRow = 0) const;

    // Moves whenever a text or a value of the column changes (columns 0..16).
    std::uint64_t version(int col) const { return col >= 0 && col < ColumnCount ? versions_[col] : 0; }
    // The rows whose text or value changed while the column's version moved
    // from `since` to now, in the order of the changes (a row may come more
    // than once). False when they are not all known any more (too many
    // changes since, or a change of the whole column): the caller then reads
    // the column afresh. The rows stay valid until the column changes again.
    bool changedRowsSince(int col, std::uint64_t since, std::span<const int>& rows) const;
    // Moves only when a cell of the column becomes empty, data or a
    // statistics row where it was another, or a statistics row's text changes.
    std::uint64_t layoutVersion(int col) const { return col >= 0 && col < ColumnCount ? layoutVersions_[col] : 0; }

    // What is kept of a cell beside its text.
    enum CellKind : std::uint8_t { CellEmpty = 0, CellData = 1, CellStatistics = 2 };
    enum KeptFlag : std::uint8_t {
        KeptParse = 1,    // status, parsed and comma hold the text's input value
        KeptTest = 2,     // the number test bits and decimals hold
        TestNumber = 4,
        TestConstant = 8,
        TestExponent = 16,
    };
    struct KeptCell {
        double parsed = 0.0;       // ParseCellText's value for an input column
        std::int32_t decimals = 0; // the statistics number test's decimals
        std::uint8_t kind = CellEmpty;
        std::uint8_t flags = 0;
        std::int8_t status = 0;    // ParseCellText's result for an input column
        std::int8_t comma = 0;     // its move of DecimalCommaCount: -1 a point, +1 a comma, 0 none
    };
    // One column's kept cells (rowCount() of them); the lazily filled parts
    // may be filled through it. nullptr outside columns 0..16.
    KeptCell* keptCells(int col) const { return col >= 0 && col < ColumnCount ? kept_[col].data() : nullptr; }

    // ParseCellText of the cell's text for an input column of a data kind
    // other than date-time (whose result does not depend on the stored value),
    // worked out once per text: the same status and value, and the same move
    // of DecimalCommaCount, made again on every call.
    int parseInputCell(int col, int row, double& value) const;
    // The same without the move of DecimalCommaCount, which is returned in
    // move (-1, 0 or +1) for the caller to make: safe beside other threads
    // that read cells of other rows.
    int parseInputCell(int col, int row, double& value, int& move) const;

    // Cell writes from several threads at once, each row written by one
    // thread only. What the grid keeps column-wide (versions, the last row
    // in use, the changed rows) is gathered in the writer's own RowWrites and
    // taken in by commit(), on the grid's thread, once the writers are done.
    struct RowWrites {
        struct Column {
            std::uint64_t versionMoves = 0;
            std::uint64_t layoutMoves = 0;
            int first = -1;      // the changed texts' rows, -1 none
            int last = -1;
            int lastFilled = -1; // the last row given a text that is not empty
            int firstChanged = -1; // the rows whose text or value changed, -1 none
            int lastChanged = -1;
        };
        std::array<Column, ColumnCount> columns{};
    };
    void assignCell(RowWrites& writes, int col, int row, std::string_view text);
    void setValue(RowWrites& writes, int col, int row, double v);
    // Takes the writes in (inside a ColumnBatch the changes wait for its end)
    // and empties them.
    void commit(RowWrites& writes);

    // The last data row of the column as the row recalculation takes it: rows
    // from 2 down, ending after more than 20 empty cells or at the first
    // statistics row; 0 when none. Kept until the column changes.
    int lastDataRow(int col) const;

    // A column scan's findings, kept by the scan's owner while the column's
    // version (or, for a scan that reads no text, its layout version) is
    // the one noted in it.
    struct ScanMemo {
        std::uint64_t version = ~std::uint64_t(0);
        std::uint64_t layout = ~std::uint64_t(0);
        int columnKind = -1;
        int dataKind = -1;
        int lastDataRow = 0;
        int scanEnd = 0;
        int stopRow = -1;
        int dataCells = 0;
        int firstStatisticsRow = -1;
        int valueCount = 0;
        std::array<bool, 6> labelsMet{};
        // The DecimalCommaCount moves of the scan's cells in row order, as
        // runs of equal moves (move, count).
        std::vector<std::pair<int, int>> commaRuns;
        // Per row, what the scan took of a data cell's text: its move of
        // DecimalCommaCount and whether it counted as a value, so that a
        // changed cell is read again alone.
        std::vector<std::int8_t> rowComma;
        std::vector<std::uint8_t> rowCounted;

        // The column's numbers as the statistics take them (data cells up
        // to lastDataRow that pass the number test), in row order: kept while
        // the layout stays and updated cell by cell as cells change.
        struct Numbers {
            std::uint64_t version = ~std::uint64_t(0);
            std::uint64_t layout = ~std::uint64_t(0);
            int lastRow = -1;
            std::vector<double> values;
            std::vector<int> rows;
            std::vector<int> slot;              // per grid row: its index in values, -1 none
            std::vector<int> decimals;          // per grid row: the decimals it gives the column
            std::vector<std::uint8_t> exponent; // per grid row: a data cell with an exponent part
            std::vector<int> decimalsCounts;    // how many numbers give each count of decimals
            int exponentCells = 0;
            // The figures of the values as they stand (sums in row order).
            bool figuresKept = false;
            double sum = 0, squares = 0, deviations = 0, minimum = 0, maximum = 0;
            int minimumIndex = 0, maximumIndex = 0;
        } numbers;
    };
    ScanMemo& scanMemo(int col) const { return memos_[static_cast<std::size_t>(col)]; }

    // Empties every text and value.
    void clearAll();
    // Empties the texts and values of rows firstRow..lastRow of one column,
    // as clearCell and setValue(0.0) on each would, with one change noted.
    void clearRows(int col, int firstRow, int lastRow);

    // A changed range of one column (rows first..last, inclusive); col -1 means everything.
    using ChangeListener = std::function<void(int col, int firstRow, int lastRow)>;
    void setChangeListener(ChangeListener listener) { listener_ = std::move(listener); }
    // Called once when the grid is destroyed.
    void setDestroyListener(std::function<void()> listener) { destroyListener_ = std::move(listener); }

    // While one exists, cell changes are gathered and reported per column when
    // the outermost batch ends.
    class ColumnBatch {
    public:
        explicit ColumnBatch(GridModel& model);
        ~ColumnBatch();
        ColumnBatch(const ColumnBatch&) = delete;
        ColumnBatch& operator=(const ColumnBatch&) = delete;
    private:
        GridModel& model_;
    };

private:
    void noteChange(int col, int row);
    void flushChanges();
    void keepText(int col, int row, const std::string& text);
    bool keepKind(int col, int row, const std::string& text);
    bool replaceText(int col, int row, std::string_view text);
    // One change of the column's text or value at row (-1: anything may have changed).
    void noteVersion(int col, int row);

    static inline const std::string emptyText_;
    int maxRows_;
    int rowCount_;
    std::vector<std::vector<std::string>> texts_; // [col][row]
    std::vector<std::vector<double>> values_;     // [col][row], 16 columns
    mutable std::vector<std::vector<KeptCell>> kept_; // [col][row]
    std::array<std::uint64_t, ColumnCount> versions_{};
    std::array<std::uint64_t, ColumnCount> layoutVersions_{};
    // The rows of the column's latest changes, one per step of its version
    // from changeLogStart_ on.
    std::array<std::vector<int>, ColumnCount> changeLog_{};
    std::array<std::uint64_t, ColumnCount> changeLogStart_{};
    std::array<int, ColumnCount> lastInUse_{};    // the last row with a text, -1 none
    mutable std::array<std::pair<std::uint64_t, int>, ColumnCount> lastData_{};
    mutable std::array<ScanMemo, ColumnCount> memos_{};
    ChangeListener listener_;
    std::function<void()> destroyListener_;
    int batchDepth_ = 0;
    std::array<int, ColumnCount> pendingFirst_{};
    std::array<int, ColumnCount> pendingLast_{};
    bool allChanged_ = false;
};

} // namespace numexa
