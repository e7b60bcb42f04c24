// The grid's mouse selection and its link to the fields: a press switches
// the in-place editing off while the grid takes the press, a drag over the
// cells selects a range, a drag along the heading selects whole columns, a
// drag at a heading border sizes a column, a click on a table column's
// heading makes its field current, and a short click prepares the clicked
// cell for editing. The cell selection shows two kinds of notices.

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableView>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/MainForm.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/GridCellDelegate.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

// Moves with the left button held that turn a press into a drag: over the
// heading a column drag selects from this many moves on, over the cells the
// editing goes off from this many.
constexpr int kDragMoves = 7;
// A release after fewer moves than these is a click (heading, cells).
constexpr int kHeadingClickMoves = 6;
constexpr int kCellClickMoves = 4;
// Closer than this to a column border, a press on the heading sizes the column.
constexpr int kBorderZone = 6;
// The F4 hint counts the cell selections up to this many.
constexpr int kMaxDragSelectCount = 20;

} // namespace

// ---------------------------------------------------------------------------
// Events

void TMainForm::InstallTableMouseHandlers()
{
    if (TableMouseInstalled || !TableGrid->model())
        return;
    TableMouseInstalled = true;
    GridMouseState[0] = 0;
    GridMouseState[1] = -1;
    GridMouseState[2] = -1;
    QWidget* cells = TableGrid->viewport();
    QWidget* heading = TableGrid->horizontalHeader()->viewport();
    for (QWidget* w : {cells, heading}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

bool TMainForm::TableMouseEventFilter(QObject* watched, QEvent* event)
{
    if (TableMouseForwarding || !TableMouseInstalled || !TableGrid->model())
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != TableGrid->viewport() && w != TableGrid->horizontalHeader()->viewport()))
        return false;

    // The grid does its own part first (the current cell, a range, a column
    // sizing), as a grid control does before it reports the mouse event.
    const std::unique_ptr<QEvent> own(event->clone());
    TableMouseForwarding = true;
    QCoreApplication::sendEvent(w, own.get());
    TableMouseForwarding = false;

    const auto* me = static_cast<QMouseEvent*>(event);
    const QPoint p = w->mapTo(TableGrid, me->position().toPoint());
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        TableGridMouseDown(me->button(), me->modifiers(), p.x(), p.y());
        break;
    case QEvent::MouseMove:
        TableGridMouseMove(me->buttons(), me->modifiers(), p.x(), p.y());
        break;
    default:
        TableGridMouseUp(me->button(), me->modifiers(), p.x(), p.y());
        break;
    }
    event->setAccepted(own->isAccepted());
    return true;
}

// ---------------------------------------------------------------------------
// Press, move, release

void TMainForm::TableGridMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    // The grid's own selection changes until the release link no field.
    ChangeGuard = 1;
    if (ListFormShown == 1) {
        CloseSheetListWindow();
        ListFormShown = 0;
        ProcessPendingMessages();
    }
    if (ChartFormCreated == 1 && ChartWindowShowing()) {
        ChartFormShown = 0;
        CloseChartWindow();
        ProcessPendingMessages();
    }
    CloseSheetDataPanel(true);
    if (x > TableColumnsWidth() + 2)
        return;
    SetCellEditing(false);
    ProcessPendingMessages();
    const std::array<int, 2> cell = GridCellAt(x, y);
    GridMouseState[0] = 0;
    GridMouseState[1] = cell[0];
    GridMouseState[2] = cell[1];
}

void TMainForm::TableGridMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y)
{
    // The cells show the arrow (the heading keeps its sizing cursor at a border).
    TableGrid->viewport()->setCursor(Qt::ArrowCursor);
    if (x > TableColumnsWidth() + 1)
        return;
    if (SuppressShapeRedraw == 1) {
        RepaintGridAfterScroll();
        SuppressShapeRedraw = 0;
        return;
    }
    const std::array<int, 2> cell = GridCellAt(x, y);
    const int c = cell[0];
    const int r = cell[1];
    const bool left = buttons & Qt::LeftButton;
    int& moveCount = GridMouseState[0];
    const int pressColumn = GridMouseState[1];
    const int pressRow = GridMouseState[2];

    if (r == 0) {
        if (left) {
            ++moveCount;
            // A drag along the heading selects the columns' data so far.
            if (pressRow == 0 && pressColumn >= 0 && c >= 0 && moveCount >= kDragMoves && GridColumnDrag == 1) {
                int last = GridColumnLastRow(c);
                const QRect selection = GridSelectionRect(TableGrid);
                if (!selection.isNull() && selection.bottom() > last)
                    last = selection.bottom();
                SelectGridBlock(pressColumn, 1, c, last);
                ProcessPendingMessages();
            }
            return;
        }
        // Without a button: is the pointer near a column border?
        GridColumnDrag = 1;
        const TableGridGeometryRec& g = TableGridGeometry;
        const int edgeOffset = TableGrid->viewport()->x();
        const int first = std::max(0, g.FirstVisibleColumn);
        const int last = std::min(static_cast<int>(g.ColumnRightEdge.size()) - 1, g.LastFittingColumn);
        for (int k = first; k <= last; ++k) {
            if (std::abs(x - (g.ColumnRightEdge[k] + edgeOffset)) < kBorderZone) {
                GridColumnDrag = 0;
                break;
            }
        }
        return;
    }
    if (left) {
        ++moveCount;
        // A drag over the cells: the editing goes off so that the grid's
        // range selection works.
        if (moveCount >= kDragMoves) {
            ChangeGuard = 1;
            ProcessPendingMessages();
            SetCellEditing(false);
            ProcessPendingMessages();
        }
    }
}

void TMainForm::TableGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (SuppressShapeRedraw == 1) {
        RepaintGridAfterScroll();
        SuppressShapeRedraw = 0;
    }
    ChangeGuard = 0;
    const std::array<int, 2> cell = GridCellAt(x, y);
    const int c = cell[0];
    const int r = cell[1];
    int& moveCount = GridMouseState[0];
    const int pressColumn = GridMouseState[1];
    const int pressRow = GridMouseState[2];

    // A press at a heading border sized a column: nothing else. Only a press
    // on the heading can have done that; a click on a cell after the pointer
    // passed a border is still a click.
    if (GridColumnDrag == 0 && pressRow == 0) {
        GridColumnDrag = 1;
        return;
    }
    if (x > TableColumnsWidth() + 1)
        return;

    if (r == 0) {
        if (moveCount < kHeadingClickMoves) {
            // A click on a table column's heading: its notes cell becomes
            // current, and the selection links the field.
            if (button == Qt::LeftButton && CalcMode <= 7 && c >= 0 && c < FieldCount &&
                CalcSheetHeader.ColumnKinds[c] > 0 && c != CurrentField) {
                SetGridCurrentCell(c, 1, false);
                ProcessPendingMessages();
            }
        } else if (pressRow == 0 && pressColumn >= 0 && c >= 0) {
            // The end of a drag along the heading: the columns' data down to
            // the table's last row.
            SetGridCurrentCell(c, GridModel::FirstDataRow, false);
            SetCellEditing(false);
            ProcessPendingMessages();
            const int last = GridTableLastRow();
            if (last >= 1)
                SelectGridBlock(pressColumn, 1, c, last);
            else
                SelectGridBlock(c, 1, c, 1);
        }
        moveCount = 0;
        return;
    }
    if (moveCount < kCellClickMoves)
        PrepareCellEditing(c, r);
    else
        SetCellEditing(false);
    moveCount = 0;
}

void TMainForm::TableGridContextMenu(QWidget* w, const QContextMenuEvent& event)
{
    // The menu opens while the right button is still down and then takes its
    // release; the release's steps of a press on the cells or the heading run
    // first, as when a menu opens after the release (the press's guard ends).
    const bool cells = w == TableGrid->viewport() || w == TableGrid->horizontalHeader()->viewport();
    if (cells && event.reason() == QContextMenuEvent::Mouse && (QGuiApplication::mouseButtons() & Qt::RightButton)) {
        const QPoint p = w->mapTo(TableGrid, event.pos());
        TableGridMouseUp(Qt::RightButton, event.modifiers(), p.x(), p.y());
    }
    GridPopupMenu->popup(event.globalPos());
}

// ---------------------------------------------------------------------------
// Services of the handlers

void TMainForm::ShowCellSelectionNotices(int col, int row)
{
    // The notice of a target cell, just shown by the cell's preparation,
    // stays open: closing it here would only flash it.
    bool shown = CalculatedCellNotice == 1;
    if (CellEditingOn) {
        if (MessControlPanel->isHidden() && TableHoldsSelectableData() && DragSelectCount < kMaxDragSelectCount) {
            ++DragSelectCount;
            if (DragSelectCount == 2) {
                ShowErrorLines({QStringLiteral("If you want to start selecting the table data, type F4 key to stop the editing"),
                                QStringLiteral("Drag cursor on the top label row to select all column data")});
                ProcessPendingMessages();
                shown = true;
            }
        }
        if (!shown && CalcMode <= 7 && col < FieldCount && row == 1) {
            ShowErrorLines({QStringLiteral("Write in the first row a note for the column data."),
                            QStringLiteral("The first row is not used for the calculations.")});
            ProcessPendingMessages();
            shown = true;
        }
    }
    if (!shown && !MessControlPanel->isHidden())
        MessControlPanelClick();
}

bool TMainForm::TableHoldsSelectableData()
{
    const GridModel& grid = Grid();
    int count = 0;
    for (int row = GridModel::FirstDataRow; row <= 29 && row < grid.rowCount(); ++row) {
        for (int col = 0; col < GridModel::DataColumns; ++col)
            if (!grid.cell(col, row).empty())
                ++count;
        if (count > 16)
            break;
    }
    return count >= 16;
}

int TMainForm::GridColumnLastRow(int col)
{
    const GridModel& grid = Grid();
    int last = 1;
    if (col < 0 || col >= GridModel::ColumnCount)
        return last;
    int empty = 0;
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (grid.cell(col, row).empty()) {
            if (++empty >= 11)
                break;
        } else {
            empty = 0;
            last = row;
        }
    }
    return last;
}

int TMainForm::GridTableLastRow()
{
    const GridModel& grid = Grid();
    int last = -1;
    int empty = 0;
    for (int row = 1; row < grid.rowCount(); ++row) {
        bool filled = false;
        for (int col = 0; col < GridModel::ColumnCount && !filled; ++col)
            filled = !grid.cell(col, row).empty();
        if (filled) {
            empty = 0;
            last = row;
        } else if (++empty >= 21) {
            break;
        }
    }
    return last;
}

void TMainForm::SelectGridBlock(int c1, int r1, int c2, int r2)
{
    QAbstractItemModel* model = TableGrid->model();
    if (!model || !TableGrid->selectionModel())
        return;
    const int left = std::clamp(std::min(c1, c2), 0, model->columnCount() - 1);
    const int right = std::clamp(std::max(c1, c2), 0, model->columnCount() - 1);
    const int top = std::clamp(std::min(r1, r2), 0, model->rowCount() - 1);
    const int bottom = std::clamp(std::max(r1, r2), 0, model->rowCount() - 1);
    const QItemSelection block(model->index(top, left), model->index(bottom, right));
    TableGrid->selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
    TableGrid->viewport()->update();
}

void TMainForm::RepaintGridAfterScroll()
{
    if (CalcMode > 7 || CalcSheetHeader.ShapeCount <= 0)
        return;
    // Every cell and the shapes over them are painted again.
    RepaintGrid();
}
