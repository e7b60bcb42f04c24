#pragma once
// The item model through which the table view shows a GridModel: 17 columns
// by the grid's rows, the cell texts as display and edit data (Latin-1), and
// one change notice per changed column range as the GridModel reports it.
// Model row 0 is grid row 0 (the headings); its texts are also the model's
// horizontal header data, so a heading view over the cells can show them.

#include "table/GridModel.h"

#include <QAbstractTableModel>

namespace numexa {

class GridTableModel : public QAbstractTableModel {
public:
    // Takes over the grid's change listener for as long as it lives.
    explicit GridTableModel(GridModel& grid, QObject* parent = nullptr);
    ~GridTableModel() override;

    // The grid shown; it may go before the model does (the model is then empty).
    GridModel* grid() { return grid_; }
    const GridModel* grid() const { return grid_; }

    // A further listener that hears every change after the view was told.
    void setChainedListener(GridModel::ChangeListener listener) { chained_ = std::move(listener); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Writes the text, as Latin-1, into the grid (display or edit role).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Horizontal: the text of grid row 0; vertical: the grid row number.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void gridChanged(int col, int firstRow, int lastRow);

    GridModel* grid_;
    GridModel::ChangeListener chained_;
};

} // namespace numexa
