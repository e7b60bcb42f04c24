#pragma once
// What the user sees of a grid cell's text: the text, as the grid's font
// lays it out from its 2-pixel inset, inside its cell, and the cell inside
// the grid's viewport and every parent up to the window, so that a column too
// narrow for its text or a cell cut by the grid's edge or a panel is caught.

#include <QFontMetrics>
#include <QModelIndex>
#include <QRect>
#include <QTableView>
#include <QWidget>
#include <string>

namespace numexa::test {

// Empty when the cell's text shows whole; otherwise what cuts it. The cell
// is scrolled into view first, as the user would scroll to it.
inline std::string HowCellTextCut(QTableView* grid, int col, int row)
{
    const QModelIndex index = grid->model()->index(row, col);
    const QString text = index.data(Qt::DisplayRole).toString();
    const std::string name = "cell (" + std::to_string(col) + ", " + std::to_string(row) + ") \"" +
                             text.toStdString() + "\"";
    if (!grid->isVisible())
        return name + ": the grid is not visible";
    grid->scrollTo(index);
    const QRect cell = grid->visualRect(index);
    constexpr int kInset = 2; // where the grid starts a cell's text
    const int need = QFontMetrics(grid->font()).horizontalAdvance(text) + kInset;
    if (need > cell.width())
        return name + " is cut by its column (" + std::to_string(need) + " > " + std::to_string(cell.width()) +
               " pixels)";
    // The text's part of the cell, through the viewport and each parent.
    QRect r(cell.topLeft(), QSize(need, cell.height()));
    const QWidget* child = grid->viewport();
    if (!child->rect().contains(r))
        return name + " is cut by the grid's edge";
    for (const QWidget* parent = child->parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
        r.translate(child->pos());
        if (!parent->rect().contains(r))
            return name + " is cut by " + parent->objectName().toStdString();
        if (parent->isWindow())
            break;
    }
    return std::string();
}

} // namespace numexa::test
