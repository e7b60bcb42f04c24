// Column operations and the clipboard: an arithmetical series below a
// column's data, a column's numbers in a chosen format, the next text of a
// numbering column, and copy and paste of the table as tab-separated text.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "app/MainForm.h"
#include "platform/Latin1.h"
#include "dialogs/YesNoOkMessForm.h"
#include "formula/NumberText.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/ClipboardText.h"
#include "table/GridModel.h"
#include "table/SeriesText.h"

using namespace numexa;

namespace {



// The leading decimal integer of a text (0 when it starts with no digit).
int LeadingInteger(const std::string& s)
{
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        // The cap at every step keeps n at or below 2^30, so n * 10 + 9 stays far inside a long
        // long and the final cast fits an int. "12a" gives 12. "-5" and " 5" give 0, since the
        // sign or the space ends the loop before a digit is read.
        n = std::min<long long>(n * 10 + (c - '0'), 1LL << 30);
    }
    return static_cast<int>(n);
}

} // namespace

// Builds the grid's context menu and wires each entry to its click method. The entries are made
// once; which of them show is decided anew by GridPopupMenuPopup each time the menu is about to
// open.
void TMainForm::CreateColumnOpsComponents()
{
    GridPopupMenu = new QMenu(this);
    GridPopupMenu->setObjectName(QStringLiteral("GridPopupMenu"));
    SelectAll = GridPopupMenu->addAction(QStringLiteral("Select all"));
    Copy = GridPopupMenu->addAction(QStringLiteral("Copy"));
    Paste = GridPopupMenu->addAction(QStringLiteral("Paste"));
    LoadSpectrum = GridPopupMenu->addAction(QStringLiteral("Load test data"));
    ArithmeticalSeries = GridPopupMenu->addAction(QStringLiteral("Arithmetical series"));
    connect(SelectAll, &QAction::triggered, this, [this] { SelectAllClick(); });
    connect(Copy, &QAction::triggered, this, [this] { CopyClick(); });
    connect(Paste, &QAction::triggered, this, [this] { PasteClick(); });
    connect(LoadSpectrum, &QAction::triggered, this, [this] { LoadSpectrumClick(); });
    connect(ArithmeticalSeries, &QAction::triggered, this, [this] { ArithmeticalSeriesClick(); });
    connect(GridPopupMenu, &QMenu::aboutToShow, this, [this] { GridPopupMenuPopup(); });

    // With this policy the view emits customContextMenuRequested instead of handling the event
    // itself. For a scroll area such as the table view the point comes in viewport coordinates, so
    // it must be mapped from the viewport and not from the grid.
    TableGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TableGrid, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { GridPopupMenu->popup(TableGrid->viewport()->mapToGlobal(at)); });
}

// Runs one of three operations: 3 hands the column to the chart, 1 writes a series, anything else
// formats a column. Only op 3 reads col; the other two pick their column from the grid or from
// CurrentField after the dialog closes.
void TMainForm::ColumnOperation(int col, int op)
{
    if (op == 3) {
        TransferColumnsToChart(col);
        return;
    }
    GridModel& grid = Grid();
    NumberDisplay display;
    display.smallLimit = SmallLimit;
    display.largeLimit = LargeLimit;
    display.forceExponent = ForceExponent != 0;
    display.calcMode = CalcMode;

    TYesNoOkMessForm dialog(this);
    if (op == 1) {
        // The row limit and the mode must be set before ShowModal, which runs the dialog to its
        // end.
        dialog.SeriesMaxItems = MaxRows;
        dialog.DialogMode = 2;
        // An empty count is treated like Cancel: nothing is written.
        if (dialog.ShowModal() != TYesNoOkMessForm::Ok || dialog.NumItemsEdit->text().isEmpty())
            return;
        ArithmeticSeries series;
        series.prefix = ToLatin1(dialog.PrefixEdit->text());
        series.endText = ToLatin1(dialog.EndStrEdit->text());
        series.increment = TextToNumber(ToLatin1(dialog.EqdEdit->text()));
        series.first = TextToNumber(ToLatin1(dialog.FirstItemEdit->text()));
        // The count as the dialog shows it; the writing stops at the table's end.
        series.count = LeadingInteger(ToLatin1(dialog.NumItemsEdit->text()));
        // The series goes to the grid's current column, except in mode 10 with SubMode 1, where it
        // is always column 1.
        int c = GridCurrentColumn();
        if (CalcMode == 10 && SubMode == 1)
            c = 1;
        if (c < 0 || c >= FieldCount)
            return;
        // Rows go unstamped only when the dialog reports OneToNUsed as 1 and the target is column
        // 0. With OneToNUsed 1 and column 3 the rows are still stamped.
        series.stampRows = !(dialog.OneToNUsed == 1 && c == 0);
        const SeriesWriteResult result = WriteArithmeticSeries(grid, c, series, display, CurrentDateTimeText());
        // The sample text stands for the widest stamp in the current font. The column is only ever
        // widened, so a width the user has enlarged stays.
        if (series.stampRows && result.written > 0) {
            const int w = QFontMetrics(TableGrid->font()).horizontalAdvance(QStringLiteral("2008/06/22-124506"));
            if (TableGrid->columnWidth(GridModel::StampColumn) < w)
                TableGrid->setColumnWidth(GridModel::StampColumn, w);
        }
        // The column widens to its widest text, as a typed cell widens it.
        for (int i = 0; i < result.written; ++i)
            FitColumnWidth(c, result.firstRow + i, 0);
        if (result.tableFull)
            ShowMessageCode(9);
        // The dependent fields are recalculated only once all the cells are in place, and the
        // columns are classified after that.
        RecalculateFields(c, 15, -1);
        ClassifyColumns(-1);
        return;
    }

    dialog.DialogMode = 1;
    if (dialog.ShowModal() != TYesNoOkMessForm::Ok)
        return;
    // The guard marks the cell changes below as the program's own. It is a flag and not a counter:
    // it ends at 0 whatever it held on entry, so a caller that needs it raised must set it again.
    ChangeGuard = 1;
    const int kind = dialog.ChosenFormat();
    const std::string digits = ToLatin1(dialog.NumDigitsCombo->currentText());
    // Modes 8 and 11 format the column the grid stands on; the others format CurrentField.
    int c = CurrentField;
    if (CalcMode == 8 || CalcMode == 11)
        c = GridCurrentColumn();
    // The range check comes first because c indexes both ColumnKinds and DataKinds.
    if (c >= 0 && c < FieldCount)
        FormatColumnTexts(grid, c, CalcSheetHeader.ColumnKinds[c], CalcSheetHeader.DataKinds[c], kind, digits,
                          display);
    ChangeGuard = 0;
}

// Refreshes the guide if needed, runs the series dialog, then updates the statistics so that they
// take in the new numbers. The update also runs after a cancelled dialog. It is limited to modes
// up to 7 and to fields whose kind is at least 1.
void TMainForm::IASBtnClick()
{
    HoverClock = RunClockMs();
    if (GuideId >= FirstButtonGuide || GuideId == -1)
        ShowGuide(CalcMode);
    ColumnOperation(CurrentField, 1);
    if (CalcMode <= 7 && CalcSheetHeader.ColumnKinds[CurrentField] >= 1)
        UpdateColumnStatistics(CurrentField);
}

// Same sequence as IASBtnClick, but op 2 takes the format branch of ColumnOperation. Pending
// messages are handled before the statistics are brought up to date.
void TMainForm::FormatBtnClick()
{
    HoverClock = RunClockMs();
    if (GuideId >= FirstButtonGuide || GuideId == -1)
        ShowGuide(CalcMode);
    ColumnOperation(CurrentField, 2);
    ProcessPendingMessages();
    UpdateColumnStatistics(CurrentField);
}

// The column passed here has no effect on op 1. The menu entry shows only in mode 10 with SubMode
// 1, and there ColumnOperation settles on column 1 by itself.
void TMainForm::ArithmeticalSeriesClick()
{
    ColumnOperation(1, 1);
}

// Fills a single empty cell and never overwrites text. Row 0 is refused and row 1 always gets
// "001". The validCell test stands first, so cell is not asked about a position outside the grid.
void TMainForm::FillSeriesCell(int col, int row)
{
    GridModel& grid = Grid();
    if (!grid.validCell(col, row) || !grid.cell(col, row).empty() || row == 0)
        return;
    if (row == 1) {
        grid.setCell(col, row, "001");
        return;
    }
    // Only rows from 2 on serve as patterns. Row 2 passes two empty texts, row 3 passes row 2 and
    // an empty text, and row 4 passes rows 3 and 2.
    const std::string above = row > 2 ? grid.cell(col, row - 1) : std::string();
    const std::string above2 = row > 3 ? grid.cell(col, row - 2) : std::string();
    grid.setCell(col, row, NextSeriesText(row, "", "001", above, above2));
}

// Selects the used block of the columns that belong to the current mode: 0 to 6 or 9 to 12 in mode
// 8, depending on ApplicationMode, otherwise 0 to 16.
void TMainForm::SelectAllClick()
{
    ChangeGuard = 1;
    SetCellEditing(false);
    int first = 0, last = 16;
    if (CalcMode == 8 && ApplicationMode == 0) {
        last = 6;
    } else if (CalcMode == 8 && ApplicationMode == 1) {
        first = 9;
        last = 12;
    }
    GridBlock block = UsedBlock(Grid(), first, last);
    // The block is held to the mode's columns once more, whatever bounds UsedBlock returned.
    if (CalcMode == 8 && ApplicationMode == 1)
        block.left = std::max(block.left, 9);
    if (CalcMode == 8 && ApplicationMode == 0)
        block.right = std::min(block.right, 6);
    if (QAbstractItemModel* model = TableGrid->model()) {
        // The selection starts at row 1, so row 0 is left out whatever the block's top is.
        const QItemSelection selection(model->index(1, block.left), model->index(block.bottom, block.right));
        TableGrid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    ChangeGuard = 0;
}

void TMainForm::CopyClick()
{
    CopySelectionToClipboard();
}

// Copies the smallest rectangle that holds every selected cell. With (row 2, column 1) and (row 5,
// column 3) picked, rows 2 to 5 of columns 1 to 3 are copied, unselected cells between them
// included. Without a selection the current cell is copied; without a current cell the clipboard
// keeps its content.
void TMainForm::CopySelectionToClipboard()
{
    GridBlock selection;
    const QModelIndexList selected = TableGrid->selectionModel() ? TableGrid->selectionModel()->selectedIndexes()
                                                                 : QModelIndexList();
    if (selected.isEmpty()) {
        const QModelIndex current = TableGrid->currentIndex();
        if (!current.isValid())
            return;
        selection = GridBlock{current.row(), current.column(), current.row(), current.column()};
    } else {
        selection = GridBlock{selected.first().row(), selected.first().column(), selected.first().row(),
                              selected.first().column()};
        for (const QModelIndex& i : selected) {
            selection.top = std::min(selection.top, i.row());
            selection.bottom = std::max(selection.bottom, i.row());
            selection.left = std::min(selection.left, i.column());
            selection.right = std::max(selection.right, i.column());
        }
    }
    QApplication::clipboard()->setText(FromLatin1(CopyText(Grid(), selection)));
}

void TMainForm::PasteFromClipboard()
{
    // All targets start as false, so a mode that none of the branches below names offers no column
    // to the paste.
    PasteTargets targets{};
    if (CalcMode >= 0 && CalcMode <= 7) {
        // In the table modes only columns of kind 1 take pasted text.
        for (int c = 0; c < FieldCount; ++c)
            targets[c] = CalcSheetHeader.ColumnKinds[c] == 1;
    } else if (CalcMode == 8 && ApplicationMode == 0) {
        targets[1] = targets[2] = true;
    } else if (CalcMode == 8 && ApplicationMode == 1) {
        constexpr int kXmColumn = 10;
        // Column 10 is a target only while the grid stands on it.
        targets[kXmColumn] = GridCurrentColumn() == kXmColumn;
    } else if (CalcMode == 10 && SubMode == 1) {
        targets[1] = targets[2] = true;
    }
    // Typing refuses the cells of date-time columns; a paste does too.
    PasteTargets timeColumns{};
    for (int c = 0; c < FieldCount; ++c)
        timeColumns[c] = CalcSheetHeader.DataKinds[c] == 2;

    // The stamp doubles as a mode flag: outside modes 0 to 7 it is empty, and the widening of the
    // stamp column below is then skipped.
    const std::string stamp = CalcMode >= 0 && CalcMode <= 7 ? CurrentDateTimeText() : std::string();
    int replaced = 0;
    // This overload also reports through replaced how many replacements the conversion made; the
    // number goes into the notices.
    const std::string text = ToLatin1(QApplication::clipboard()->text(), replaced);
    const PasteResult result =
        PasteText(Grid(), text, GridCurrentColumn(), GridCurrentRow(), targets, timeColumns, stamp);
    if (!stamp.empty() && result.firstRow >= 0) {
        const int w = QFontMetrics(TableGrid->font()).horizontalAdvance(QStringLiteral("2008/06/22-12"));
        if (TableGrid->columnWidth(GridModel::StampColumn) < w)
            TableGrid->setColumnWidth(GridModel::StampColumn, w);
    }
    // The notices stand under message 18 when it shows.
    QStringList lines;
    if (result.fieldsPasted == 0) {
        ShowMessageCode(18);
        // Message 18 is read back from the memo so that it can be shown again together with the
        // notices. Without notices it simply stays as ShowMessageCode left it.
        lines = ErrorMemo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    const std::vector<std::string> notices = PasteNoticeLines(result, replaced, Grid().maxRows());
    for (const std::string& notice : notices)
        lines << FromLatin1(notice);
    if (!notices.empty())
        ShowErrorLines(lines);
}

// Does nothing in modes 9 and 11 and in mode 10 with SubMode 0. Otherwise it ends cell editing,
// pastes, and runs the follow-up of the mode: spectrum, fitting, or recalculation with statistics.
void TMainForm::PasteClick()
{
    if (CalcMode == 11 || CalcMode == 9 || (CalcMode == 10 && SubMode == 0))
        return;
    SetCellEditing(false);
    ProcessPendingMessages();
    // The spectrum case has its own follow-up and returns early, so neither the recalculation nor
    // the statistics below run for it.
    if (CalcMode == 10 && SubMode == 1) {
        PasteFromClipboard();
        ClearSpectrumResults();
        SpectrumPasteFollowUp();
        return;
    }
    PasteFromClipboard();
    // The clamp turns a current column outside the fields into the nearest valid one: -1 becomes
    // 0, and FieldCount becomes FieldCount - 1.
    if (CalcMode != 8)
        RecalculateFields(std::clamp(GridCurrentColumn(), 0, FieldCount - 1), 15, -1);
    if (CalcMode == 8)
        FittingPasteFollowUp(GridCurrentRow());
    if (CalcMode >= 0 && CalcMode <= 7 && CalcSheetHeader.ColumnKinds[CurrentField] >= 1) {
        // Pending messages are handled before the guard goes up, so that it covers only the
        // statistics update.
        ProcessPendingMessages();
        ChangeGuard = 1;
        UpdateColumnStatistics(CurrentField);
        ChangeGuard = 0;
    }
}

// Runs on aboutToShow, so the entries reflect the mode and column kinds of that moment.
void TMainForm::GridPopupMenuPopup()
{
    const bool spectrum = CalcMode == 10 && SubMode == 1;
    LoadSpectrum->setVisible(spectrum || CalcMode == 4 || CalcMode == 7);
    // In modes 4 and 7 the entry can be visible but grey. Mode 4 needs column 1 to be of kind 1;
    // mode 7 needs both columns 0 and 1 to be.
    LoadSpectrum->setEnabled(spectrum || (CalcMode == 4 && CalcSheetHeader.ColumnKinds[1] == 1) ||
                             (CalcMode == 7 && CalcSheetHeader.ColumnKinds[0] == 1 && CalcSheetHeader.ColumnKinds[1] == 1));
    ArithmeticalSeries->setVisible(spectrum);
}
