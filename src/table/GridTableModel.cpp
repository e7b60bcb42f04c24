/*
 * Presents the grid to Qt views by reading its texts on demand, without a copy of its own. Edits
 * go into the grid, whose change listener leads back to gridChanged, and that emits the Qt
 * signals. Either side may be destroyed first: the grid's destroy listener clears the pointer, and
 * the model's destructor removes both listeners from a grid that still exists.
 */
#include "table/GridTableModel.h"

#include <algorithm>

namespace numexa {

GridTableModel::GridTableModel(GridModel& grid, QObject* parent) : QAbstractTableModel(parent), grid_(&grid)
{
    grid_->setChangeListener([this](int col, int firstRow, int lastRow) { gridChanged(col, firstRow, lastRow); });
    grid_->setDestroyListener([this] {
        // The pointer is cleared inside the reset, so views that ask again at its end find 0 rows
        // and columns.
        beginResetModel();
        grid_ = nullptr;
        endResetModel();
    });
}

GridTableModel::~GridTableModel()
{
    if (grid_) {
        grid_->setChangeListener({});
        grid_->setDestroyListener({});
    }
}

int GridTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !grid_ ? 0 : grid_->rowCount();
}

int GridTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !grid_ ? 0 : GridModel::ColumnCount;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const
{
    if (!grid_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const std::string& text = grid_->cell(index.column(), index.row());
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The grid ignores writes outside its range without a word, so the cell is tested here to
    // report failure to the view.
    if (!grid_ || !index.isValid() || !grid_->validCell(index.column(), index.row()) ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    // The grid reports the change, which tells the view.
    grid_->setCell(index.column(), index.row(), value.toString().toLatin1().toStdString());
    // Also true when the text was the same and the grid therefore sent no notice.
    return true;
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Whether a cell may really be typed in is decided by the window, which
    // switches the view's editing on and off cell by cell.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !grid_)
        return QVariant();
    // For the vertical header the section is a row number, so this comes before the column range
    // test.
    if (orientation == Qt::Vertical)
        return section;
    if (section < 0 || section >= GridModel::ColumnCount)
        return QVariant();
    const std::string& text = grid_->cell(section, 0);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void GridTableModel::gridChanged(int col, int firstRow, int lastRow)
{
    if (!grid_)
        return;
    const int rows = grid_->rowCount();
    if (col < 0) {
        emit dataChanged(index(0, 0), index(rows - 1, GridModel::ColumnCount - 1));
        emit headerDataChanged(Qt::Horizontal, 0, GridModel::ColumnCount - 1);
    } else if (col < GridModel::ColumnCount) {
        firstRow = std::clamp(firstRow, 0, rows - 1);
        // Clamped against the already clamped first row, so the range cannot turn round: with 8020
        // rows, 8010 to 9000 becomes 8010 to 8019.
        lastRow = std::clamp(lastRow, firstRow, rows - 1);
        emit dataChanged(index(firstRow, col), index(lastRow, col));
        if (firstRow == 0)
            emit headerDataChanged(Qt::Horizontal, col, col);
    }
    // The chained listener gets the clamped rows for a single column, but the rows as reported
    // when col is -1.
    if (chained_)
        chained_(col, firstRow, lastRow);
}

} // namespace numexa
