#pragma once
// The F-ratio table: 9 rows by 6 columns over the fitting state. Row 0 holds
// the headings, column 0 the axis-mode names, the other cells the F-ratio
// texts of the working fit-curve header (mode = row - 1, order = column). The
// selected cell is drawn in red on the window colour.

#include <QAbstractTableModel>

#include "fitting/FitState.h"

namespace numexa {

class FRatioTableModel : public QAbstractTableModel {
public:
    FRatioTableModel(const FitState& state, const TFitCurveHeaderRec& header, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The cell's text ("" outside the table).
    std::string text(int col, int row) const;
    // Everything is drawn again (after the texts or the selection changed).
    void refresh();

private:
    const FitState& state_;
    const TFitCurveHeaderRec& header_;
};

} // namespace numexa
