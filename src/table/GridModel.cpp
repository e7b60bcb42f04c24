#include "table/GridModel.h"

#include <algorithm>

namespace numexa {

namespace {
const std::string kEmpty;
}

GridModel::GridModel(int maxRows)
    : maxRows_(std::max(1, maxRows)),
      rowCount_(maxRows_ + 20),
      texts_(ColumnCount, std::vector<std::string>(rowCount_)),
      values_(DataColumns, std::vector<double>(rowCount_, 0.0))
{
    pendingFirst_.fill(-1);
    pendingLast_.fill(-1);
}

GridModel::~GridModel()
{
    listener_ = nullptr;
    if (auto goodbye = std::move(destroyListener_))
        goodbye();
}

const std::string& GridModel::cell(int col, int row) const
{
    if (!validCell(col, row))
        return kEmpty;
    return texts_[col][row];
}

void GridModel::setCell(int col, int row, std::string text)
{
    if (!validCell(col, row))
        return;
    std::string& slot = texts_[col][row];
    if (slot == text)
        return;
    slot = std::move(text);
    noteChange(col, row);
}

double GridModel::value(int col, int row) const
{
    if (col < 0 || col >= DataColumns || row < 0 || row >= rowCount_)
        return 0.0;
    return values_[col][row];
}

void GridModel::setValue(int col, int row, double v)
{
    if (col < 0 || col >= DataColumns || row < 0 || row >= rowCount_)
        return;
    values_[col][row] = v;
}

double* GridModel::columnValues(int col)
{
    return (col >= 0 && col < DataColumns) ? values_[col].data() : nullptr;
}

const double* GridModel::columnValues(int col) const
{
    return (col >= 0 && col < DataColumns) ? values_[col].data() : nullptr;
}

int GridModel::lastNonEmptyRow(int col, int fromRow) const
{
    if (col < 0 || col >= ColumnCount)
        return -1;
    const auto& column = texts_[col];
    for (int row = rowCount_ - 1; row >= std::max(0, fromRow); --row)
        if (!column[row].empty())
            return row;
    return -1;
}

void GridModel::clearAll()
{
    for (auto& column : texts_)
        for (auto& t : column)
            t.clear();
    for (auto& column : values_)
        std::fill(column.begin(), column.end(), 0.0);
    if (batchDepth_ > 0) {
        allChanged_ = true;
    } else if (listener_) {
        listener_(-1, 0, rowCount_ - 1);
    }
}

void GridModel::noteChange(int col, int row)
{
    if (batchDepth_ == 0) {
        if (listener_)
            listener_(col, row, row);
        return;
    }
    if (pendingFirst_[col] < 0 || row < pendingFirst_[col])
        pendingFirst_[col] = row;
    if (row > pendingLast_[col])
        pendingLast_[col] = row;
}

void GridModel::flushChanges()
{
    if (allChanged_) {
        allChanged_ = false;
        pendingFirst_.fill(-1);
        pendingLast_.fill(-1);
        if (listener_)
            listener_(-1, 0, rowCount_ - 1);
        return;
    }
    for (int col = 0; col < ColumnCount; ++col) {
        if (pendingFirst_[col] < 0)
            continue;
        const int first = pendingFirst_[col];
        const int last = pendingLast_[col];
        pendingFirst_[col] = -1;
        pendingLast_[col] = -1;
        if (listener_)
            listener_(col, first, last);
    }
}

GridModel::ColumnBatch::ColumnBatch(GridModel& model) : model_(model)
{
    ++model_.batchDepth_;
}

GridModel::ColumnBatch::~ColumnBatch()
{
    if (--model_.batchDepth_ == 0)
        model_.flushChanges();
}

} // namespace numexa
