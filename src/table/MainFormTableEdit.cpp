// Editing the grid in place: whether a cell may be typed in, the editing
// switch with its always-shown cell editor, the cell selection, and the
// grid's keys (F4, Enter, Delete over a block, and a typed key that changed a
// cell: the row's stamp, the cell's value and the recalculation of the later
// fields for that row).

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/ColumnClassify.h"
#include "table/ColumnStatistics.h"
#include "table/GridCellDelegate.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

// The X input column ("Xm") of the fitting module's application view.
constexpr int kApplicationXColumn = 10;

// The keys whose code is a control character (below 32): they change no cell
// by themselves.
bool IsControlKey(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Pause:
    case Qt::Key_CapsLock:
    case Qt::Key_Escape:
    case Qt::Key_Clear:
        return true;
    default:
        return false;
    }
}

bool IsMoveKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

void TMainForm::SetCellEditing(bool on)
{
    if (!TableGrid->model())
        return;
    CellEditingOn = on;
    const QModelIndex current = TableGrid->currentIndex();
    if (on) {
        TableGrid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed |
                                   QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                   QAbstractItemView::EditKeyPressed);
        // The editor shows on the current cell while the grid has the focus;
        // otherwise it opens when the focus comes back.
        const QWidget* focus = QApplication::focusWidget();
        const bool focused = focus && (focus == TableGrid || TableGrid->isAncestorOf(focus));
        if (focused && current.isValid() && !TableGrid->isRowHidden(current.row()) && !TableGrid->indexWidget(current))
            TableGrid->edit(current);
        return;
    }
    TableGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (!current.isValid())
        return;
    if (QWidget* editor = TableGrid->indexWidget(current)) {
        QAbstractItemDelegate* delegate = TableGrid->itemDelegate();
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TMainForm::PrepareCellEditing(int col, int row)
{
    if (col < 0 || row < 0 || col >= GridModel::ColumnCount || col == GridModel::StampColumn)
        return;
    const GridModel& grid = Grid();
    CellTextBefore = grid.cell(col, row);

    if (CalcMode <= 7) {
        if (row == 0) {
            SetCellEditing(false);
        } else if (row == 1) {
            SetCellEditing(!NotesMarkDateTime(grid.cell(col, 1)));
        } else if (CalcSheetHeader.ColumnKinds[col] == 1) {
            if (IsStatisticsRowText(grid.cell(col, row)) || NotesMarkDateTime(grid.cell(col, 1))) {
                SetCellEditing(false);
                return;
            }
            bool target = false;
            for (int k = 0; k < FieldCount && !target; ++k)
                target = TargetColumns[k] == col && TargetRows[k] == row;
            if (target) {
                SetCellEditing(false);
                if (MessControlPanel->isHidden()) {
                    ShowErrorLines({QStringLiteral("This cell cantains the calculated data!")});
                    CalculatedCellNotice = 1;
                }
            } else {
                SetCellEditing(true);
            }
        } else {
            SetCellEditing(false);
        }
        return;
    }
    switch (CalcMode) {
    case 9:
        SetCellEditing(false);
        FormulaAEdit->setFocus();
        break;
    case 10:
        if (SubMode == 1)
            ModuleCellEditing(col, row);
        break;
    case 11:
        SetCellEditing(row == 1);
        // The headings of the current column and of col are drawn again.
        TableGrid->horizontalHeader()->viewport()->update();
        break;
    case 8:
        ModuleCellEditing(col, row);
        break;
    default:
        break;
    }
}

void TMainForm::TableGridSelectCell(int col, int row)
{
    if (ChangeGuard == 1 || col == GridModel::StampColumn || col < 0)
        return;
    // The field of a table column follows the selection, by Next or Prior
    // steps; a field that cannot be left ends the stepping.
    if (CalcMode >= 0 && CalcMode <= 7 && col < FieldCount && CalcSheetHeader.ColumnKinds[col] > 0 &&
        col != CurrentField) {
        FocusEditOnNext = 0;
        PanelNavigation = 1;
        while (CurrentField != col) {
            const int before = CurrentField;
            if (col > CurrentField)
                NextBtnClick();
            else
                PriorBtnClick();
            if (CurrentField == before)
                break;
        }
        PanelNavigation = 0;
        FocusEditOnNext = 1;
    }
    CalculatedCellNotice = 0;
    PrepareCellEditing(col, row);
    TableGrid->horizontalHeader()->viewport()->update();
    ShowCellSelectionNotices(col, row);
}

void TMainForm::TableGridKeyDown(int key, Qt::KeyboardModifiers)
{
    const int col = GridCurrentColumn();
    if (col < 0 || col == GridModel::StampColumn || key == Qt::Key_Return || key == Qt::Key_Enter)
        return;
    KeyCell = {GridCurrentRow(), col};
    EditTextBefore = Grid().cell(col, GridCurrentRow());
}

bool TMainForm::TableGridKeyPress(int character)
{
    if (character == 13)
        return false;
    // A copy's own key-ups are counted away as a paste's are, so the key
    // typed after it is processed.
    if (character == 3) {
        ClipboardKey = 1;
        CopyMemo->resize(width(), CopyMemo->height());
        CopySelectionToClipboard();
        return true;
    }
    if (character == 22) {
        ClipboardKey = 1;
        PasteClick();
        return true;
    }
    return false;
}

void TMainForm::TableGridKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    if (!TableGrid->model())
        return;
    GridModel& grid = Grid();

    // 1. F4 ends the editing.
    if (key == Qt::Key_F4) {
        SetCellEditing(false);
        ProcessPendingMessages();
        MessControlPanel->hide();
        ErrorMemo->clear();
        FileMarkPanel->show();
        return;
    }
    const int c = GridCurrentColumn();
    const int r = GridCurrentRow();
    // The key-ups of a keystroke with Ctrl held are counted away first, in
    // every column and mode: they close no message of the paste, and the next
    // key is typing again. At the count's end the fitting gets its Fitting
    // button back (not the application view, which does not fit).
    if (ClipboardKey > 0) {
        ClipboardKey = static_cast<std::uint8_t>(ClipboardKey + 1);
        if (ClipboardKey > 2) {
            ClipboardKey = 0;
            if (CalcMode == 8 && ApplicationMode == 0 && FitBtn && c >= 0 && c <= 2)
                FitBtn->setEnabled(true);
        }
        return;
    }
    // 2. The stamp column.
    if (c < 0 || c == GridModel::StampColumn)
        return;
    // 3. Enter moves down a row in an input column, without preparing the new cell.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const bool input = (CalcMode <= 7 && c < FieldCount && CalcSheetHeader.ColumnKinds[c] == 1) ||
                           (CalcMode == 8 && (c <= 2 || c == kApplicationXColumn)) ||
                           (CalcMode == 10 && c <= 2);
        if (input && r + 1 < grid.rowCount())
            SetGridCurrentCell(c, r + 1, true);
        return;
    }
    // 4. Moves.
    if (IsMoveKey(key))
        return;
    // 5. The error panel closes; search and replace come back.
    if (!MessControlPanel->isHidden())
        MessControlPanelClick();
    if (FindBtn && ReplaceBtn && !FindBtn->isEnabled()) {
        FindBtn->setEnabled(true);
        ReplaceBtn->setEnabled(true);
    }

    // 6. Columns whose typing is not processed.
    if (CalcMode <= 7 && (NotesMarkDateTime(grid.cell(c, 1)) || CalcSheetHeader.DataKinds[c] == 2))
        return;
    if (CalcMode == 11)
        return;
    if (CalcMode == 8 && c > 2 && c != kApplicationXColumn)
        return;

    // 7. Any other key with Ctrl held is counted as a clipboard keystroke is
    // after its own key-up, so that the Ctrl key's release ends the count; the
    // change it made (an undo or a cut in the cell editor) is taken in here.
    const bool ctrlKeystroke = (modifiers & Qt::ControlModifier) && key != Qt::Key_Control;
    if (ctrlKeystroke)
        ClipboardKey = 2;

    // 8. Delete over a block.
    const QRect block = GridSelectionRect(TableGrid);
    if (!ctrlKeystroke && key == Qt::Key_Delete && block.width() * block.height() > 1) {
        const int left = block.left(), right = block.right(), top = block.top(), bottom = block.bottom();
        if (CalcMode <= 7) {
            ColManagePanel->hide();
            BeginStatisticsBatch();
            for (int col = left; col <= right && col < FieldCount; ++col) {
                if (CalcSheetHeader.ColumnKinds[col] != 1)
                    continue;
                for (int row = std::max(top, 1); row <= bottom; ++row) {
                    if (grid.cell(col, row).empty())
                        continue;
                    grid.clearCell(col, row);
                    grid.setValue(col, row, 0.0);
                    RecalculateFields(col + 1, 15, row);
                }
            }
            EndStatisticsBatch();
            UpdateColumnStatistics(CurrentField);
            ClearStampsOfEmptyRows(grid, grid.rowCount() - 1);
        } else if (CalcMode == 8 || (CalcMode == 10 && SubMode == 1)) {
            ModuleBlockDelete(left, top, right, bottom);
        }
        TableGrid->selectionModel()->clearSelection();
        SetGridCurrentCell(left, top, true);
        return;
    }

    // 9. The changed-cell path.
    const std::string text = grid.cell(c, r);
    const bool changed = KeyCell[0] == r && KeyCell[1] == c && text != EditTextBefore;
    if (changed && CalcMode <= 7) {
        if (text.empty()) {
            grid.clearCell(GridModel::StampColumn, r);
            // An emptied note gives the stamp column its heading back.
            if (r == 1)
                RestoreStampHeading(grid);
        } else {
            grid.setCell(GridModel::StampColumn, r, CurrentDateTimeText());
            // The text stands 2 pixels in from the cell's edge.
            const int stampWidth = GridTextWidth(std::string(StampWidthSample)) + 4;
            if (TableGrid->columnWidth(GridModel::StampColumn) < stampWidth)
                TableGrid->setColumnWidth(GridModel::StampColumn, stampWidth);
        }
    }
    if (!changed && (ctrlKeystroke || IsControlKey(key) || key == 127))
        return;
    if (CalcMode <= 7 && c < FieldCount && CalcSheetHeader.ColumnKinds[c] == 2) {
        if (r > 1)
            ShowMessageCode(21);
        return;
    }
    if (!changed)
        return;

    CloseChartWindow();
    FitColumnWidth(c, r, 1);
    if (ListFormShown == 1) {
        CloseSheetListWindow();
        ListFormShown = 0;
    }
    if (!AccessDBPanel->isHidden()) {
        AccessDBPanel->hide();
        if (CalcMode == 10 && SubMode == 1) {
            MessagePanel->show();
        } else {
            TotMessagePanel->show();
            resize(width(), CalcFormHeight);
        }
        ProcessPendingMessages();
    }
    if (r <= 1)
        return;

    if (CalcMode == 10 && SubMode == 1 && (c == 1 || c == 2)) {
        SpectrumCellInput(c, r);
    } else if (CalcMode == 8) {
        if (ApplicationMode == 1)
            ApplicationCellInput(c, r);
        else
            FittingCellInput(c, r);
    }

    if (CalcMode < 8) {
        double value = 0;
        const int status = ParseCellValue(c, r, value);
        grid.setValue(c, r, (status == 0 || status == 2) ? value : 0.0);
        // The recalculation starts with this column: an input column with a
        // formula text has its statistics shown there already.
        const bool shown = c < FieldCount && CalcSheetHeader.ColumnKinds[c] == 1 && !FormulaTexts[c].empty() &&
                           StatisticsBatchDepth == 0;
        RecalculateFields(c, 15, r);
        ProcessPendingMessages();
        CellTextBefore = grid.cell(c, r);
        if (c == CurrentField && r > 1 && CalcSheetHeader.ColumnKinds[c] == 1) {
            if (shown)
                RefreshColumnStatisticsPanel(c);
            else
                UpdateColumnStatistics(c);
        }
    } else {
        CellTextBefore = grid.cell(c, r);
    }
}
