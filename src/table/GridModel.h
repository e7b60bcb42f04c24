#pragma once
// The data table's contents: the cell texts of 17 columns (A to P and the row
// stamp column) by MaxRows + 20 grid rows, and the numeric value of every cell
// of columns A to P (ColumnValues). Grid row 0 holds the headings, row 1 the
// notes, data rows run from 2 to MaxRows + 1.
//
// This is the single owner of the table's texts; the grid widget is a view over
// it. Writers that change many cells of a column wrap them in a ColumnBatch so
// that the view hears of one change per column, not one per cell.

#include <array>
#include <functional>
#include <string>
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
    const std::string& cell(int col, int row) const;
    // Sets a cell text; outside the grid nothing happens. Notifies unless unchanged.
    void setCell(int col, int row, std::string text);
    void clearCell(int col, int row) { setCell(col, row, std::string()); }

    // ColumnValues: 0.0 and no effect outside columns 0..15 or the rows.
    double value(int col, int row) const;
    void setValue(int col, int row, double v);
    // Raw access to one column's values (rowCount() doubles), for fast loops.
    double* columnValues(int col);
    const double* columnValues(int col) const;

    // The last row at or below fromRow whose text in col is not empty; -1 when none.
    int lastNonEmptyRow(int col, int fromRow = 0) const;

    // Empties every text and value.
    void clearAll();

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

    int maxRows_;
    int rowCount_;
    std::vector<std::vector<std::string>> texts_; // [col][row]
    std::vector<std::vector<double>> values_;     // [col][row], 16 columns
    ChangeListener listener_;
    std::function<void()> destroyListener_;
    int batchDepth_ = 0;
    std::array<int, ColumnCount> pendingFirst_{};
    std::array<int, ColumnCount> pendingLast_{};
    bool allChanged_ = false;
};

} // namespace numexa
