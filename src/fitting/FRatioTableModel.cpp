/*
 * Serves the F-ratio grid to a Qt view straight from the fitting state and the working header.
 * Both are held by reference, so they must outlive the model. text() picks the string of a cell,
 * and data() wraps it for display and adds the colours of the selected cell. Nothing here notices
 * a change in that data, so whoever changes it has to call refresh() before attached views redraw.
 */
#include "fitting/FRatioTableModel.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include "platform/Colors.h"
#include "platform/Latin1.h"

namespace numexa {

namespace {
const char* const Headings[6] = {"Fitting-mode", "Order-1", "Order-2", "Order-3", "Order-4", "Order-5"};
} // namespace

FRatioTableModel::FRatioTableModel(const FitState& state, const TFitCurveHeaderRec& header, QObject* parent)
    : QAbstractTableModel(parent), state_(state), header_(header)
{
}

int FRatioTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 9; }

int FRatioTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 6; }

std::string FRatioTableModel::text(int col, int row) const
{
    if (col < 0 || col > 5 || row < 0 || row > 8)
        return std::string();
    if (row == 0)
        return Headings[col];
    // With a FitModeCount of 4, rows 5 to 8 get an empty name and FitModeNames is not read past
    // the count.
    if (col == 0)
        return row - 1 < state_.FitModeCount ? state_.FitModeNames[row - 1] : std::string();
    return header_.FRatioTexts[row - 1][col - 1].text();
}

QVariant FRatioTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Headings are ruled out first, so a SelectedColumn or SelectedRow of 0 highlights nothing.
    const bool selected = index.column() > 0 && index.row() > 0 && index.column() == state_.SelectedColumn
                          && index.row() == state_.SelectedRow;
    switch (role) {
    case Qt::DisplayRole:
        return FromLatin1(text(index.column(), index.row()));
    case Qt::ForegroundRole:
        return selected ? QVariant(QColor(colors::Red)) : QVariant();
    case Qt::BackgroundRole:
        return selected ? QVariant(QGuiApplication::palette().color(QPalette::Base)) : QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags FRatioTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void FRatioTableModel::refresh()
{
    emit dataChanged(index(0, 0), index(8, 5));
}

} // namespace numexa
