// Search and replace in the table: the tool strip's search box, Search and
// "Replac with" (left button: this cell; right button: every later cell too).

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include "app/MainForm.h"
#include "platform/Latin1.h"
#include "platform/MessageBox.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"
#include "table/GridSearch.h"
#include "formula/NumberText.h"

using namespace numexa;


// Lays the four controls side by side with gaps of 2 pixels: the search box from x 262 to 358,
// Search from 360 to 450, the replacement box from 452 to 548 and its button from 550 to 640. A
// change of one width means shifting the offsets after it.
void TMainForm::CreateSearchComponents()
{
    // Beside the row-height, font and bold controls on the strip's first row.
    const int left = 262;
    SearchEdit = new QLineEdit(TableBtnPanel);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setGeometry(left, 4, 96, 22);
    FindBtn = new QPushButton(QStringLiteral("Search"), TableBtnPanel);
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    FindBtn->setGeometry(left + 98, 3, 90, 24);
    ReplaceEdit = new QLineEdit(TableBtnPanel);
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    ReplaceEdit->setGeometry(left + 190, 4, 96, 22);
    ReplaceBtn = new QPushButton(QStringLiteral("Replac with"), TableBtnPanel);
    ReplaceBtn->setObjectName(QStringLiteral("ReplaceBtn"));
    ReplaceBtn->setGeometry(left + 288, 3, 90, 24);
    connect(FindBtn, &QPushButton::clicked, this, [this] { FindBtnClick(); });
    // The replace button has no clicked connection because that signal comes for the left mouse
    // button only. The event filter sees both buttons, and it also catches the key releases of the
    // two boxes.
    for (QWidget* w : {static_cast<QWidget*>(ReplaceBtn), static_cast<QWidget*>(SearchEdit),
                       static_cast<QWidget*>(ReplaceEdit)})
        w->installEventFilter(this);
}

// Observes and never consumes: every path returns false, so the widgets still handle their own
// events.
bool TMainForm::SearchEventFilter(QObject* watched, QEvent* event)
{
    if (watched == ReplaceBtn && event->type() == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(event);
        // A release outside the button's area does not count, so a press can be called off by
        // dragging away.
        if (ReplaceBtn->rect().contains(me->position().toPoint()))
            ReplaceBtnMouseUp(me->button() == Qt::RightButton);
        return false;
    }
    if ((watched == SearchEdit || watched == ReplaceEdit) && event->type() == QEvent::KeyRelease) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        // A held key also sends repeated releases; skipping them makes a held Enter search once,
        // when it is let go.
        if (!ke->isAutoRepeat())
            SearchEditKeyUp(watched, ke->key());
    }
    return false;
}

// Puts the message panel in the place of the file panel and replaces the memo's text. An empty
// list leaves the panel showing an empty memo. SearchEditKeyUp swaps the panels back.
void TMainForm::ShowSearchLines(const QStringList& lines)
{
    FileMarkPanel->hide();
    SetAlign(MessControlPanel, Align::Client);
    MessControlPanel->show();
    MessControlPanel->raise();
    ErrorMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TMainForm::FindBtnClick()
{
    const std::string s = ToLatin1(SearchEdit->text());
    if (s.empty()) {
        ShowNotice(this, QStringLiteral("Search string box is empty !"), QString());
        return;
    }
    const QModelIndex current = TableGrid->currentIndex();
    // The search begins one cell past the current one, so repeated clicks go from hit to hit.
    // Without a current cell it counts from column 0, row 0.
    const GridCell start = CellAfter(GridCell{current.isValid() ? current.column() : 0,
                                              current.isValid() ? current.row() : 0});
    const QRect screenRect = ScreenRect();
    // The window is widened, never narrowed, to a quarter of the screen plus the left panel. On a
    // screen 1920 wide that is 480 plus the panel's width.
    const int wanted = screenRect.width() / 4 + LeftControlPanel->width();
    if (width() < wanted)
        resize(wanted, height());

    // The grid leaves its cell editor and takes no typing until a cell is
    // chosen again: the cell found may be one the user must not type over.
    // Entering the grid prepares the cell it holds for typing, so the
    // editing goes off once more after the focus has come.
    ChangeGuard = 1;
    SetCellEditing(false);
    TableGrid->setFocus();
    ProcessPendingMessages();
    SetCellEditing(false);
    // The guard goes down before the second round of messages, so the events handled there run
    // unguarded.
    ChangeGuard = 0;
    ProcessPendingMessages();

    const auto found = FindInGrid(Grid(), s, start);
    if (found && TableGrid->model()) {
        ChangeGuard = 1;
        // GridCell holds the column first, while the model's index takes the row first.
        TableGrid->setCurrentIndex(TableGrid->model()->index(found->row, found->col));
        ChangeGuard = 0;
        // With a replacement typed, the empty list wipes the hint that SearchEditKeyUp put into
        // the memo.
        if (!ReplaceEdit->text().isEmpty())
            ShowSearchLines({});
        return;
    }
    if (found)
        return;
    ShowSearchLines({QStringLiteral("Search string:"), QStringLiteral("   "), SearchEdit->text(),
                     QStringLiteral("   "), QStringLiteral("not found")});
}

// Brings what depends on a replaced cell up to date: its time stamp, the calculated fields and, if
// the cell lies in the current field, the statistics. Rows 0 and 1 and columns beyond the fields
// are left alone.
void TMainForm::AfterCellReplaced(int col, int row)
{
    if (col < 0 || col >= FieldCount || row < 2)
        return;
    double value = 0;
    ParseCellValue(col, row, value);
    // A cell that the replacement emptied loses its row's stamp; any other text gets the current
    // time.
    Grid().setCell(GridModel::StampColumn, row, Grid().cell(col, row).empty() ? std::string() : CurrentDateTimeText());
    RecalculateFields(col, 15, row);
    if (col == CurrentField && CalcSheetHeader.ColumnKinds[col] == 1)
        UpdateColumnStatistics(col);
}

// Replaces in the current cell if it contains the search text, otherwise in the next one found.
// The right button then goes on through the later cells.
void TMainForm::ReplaceBtnMouseUp(bool rightButton)
{
    const std::string s = ToLatin1(SearchEdit->text());
    if (s.empty()) {
        ShowNotice(this, QStringLiteral("Search string box is empty !"), QString());
        return;
    }
    GridModel& grid = Grid();
    auto currentCell = [this] {
        const QModelIndex i = TableGrid->currentIndex();
        return GridCell{i.isValid() ? i.column() : 0, i.isValid() ? i.row() : 0};
    };
    GridCell cell = currentCell();
    // FindBtnClick moves the current cell, so the position is read again after it. If the text is
    // still not there, nothing is replaced.
    if (grid.cell(cell.col, cell.row).find(s) == std::string::npos) {
        FindBtnClick();
        ProcessPendingMessages();
        cell = currentCell();
        if (grid.cell(cell.col, cell.row).find(s) == std::string::npos)
            return;
    }
    HoverClock = RunClockMs();
    const std::string t = ToLatin1(ReplaceEdit->text());
    // An empty replacement deletes the found text, so it needs the user's consent. The question is
    // asked once and covers the later cells of a right click too.
    if (t.empty() &&
        !AskOkCancel(this, QStringLiteral("Replace with box is empty. The string found will be deleted!"), QString()))
        return;

    // Calculated cells and statistics rows hold what the program wrote: they
    // are never replaced.
    auto replaceable = [&grid](const GridCell& c) {
        // The column test must stay first, since it guards the index into ColumnKinds.
        return c.col < FieldCount && CalcSheetHeader.ColumnKinds[c.col] != 2 &&
               !IsStatisticsRowText(grid.cell(c.col, c.row));
    };
    // A cell that may not be replaced is passed over without a message, and a right click still
    // goes on to the later cells.
    if (replaceable(cell)) {
        grid.setCell(cell.col, cell.row, ReplaceFirst(grid.cell(cell.col, cell.row), s, t));
        AfterCellReplaced(cell.col, cell.row);
    }
    TableGrid->setFocus();
    if (!rightButton)
        return;
    // Starting after the first cell keeps its new text out of this pass: when "1" becomes "11",
    // that cell is not changed a second time.
    const std::vector<GridCell> replaced = ReplaceInGrid(grid, s, t, CellAfter(cell), replaceable);
    // The follow-up runs once all the texts are written, so each recalculation already sees every
    // replacement.
    for (const GridCell& c : replaced)
        AfterCellReplaced(c.col, c.row);
    if (!replaced.empty() && TableGrid->model()) {
        ChangeGuard = 1;
        TableGrid->setCurrentIndex(TableGrid->model()->index(replaced.back().row, replaced.back().col));
        ChangeGuard = 0;
    }
}

// Any key release in either box first takes down a message still showing. This has to precede the
// calls below, which may put up a new one. In the replacement box the hint therefore returns with
// each key, and Enter starts a search only from the search box.
void TMainForm::SearchEditKeyUp(QObject* sender, int key)
{
    if (!MessControlPanel->isHidden()) {
        MessControlPanel->hide();
        FileMarkPanel->show();
        ErrorMemo->clear();
        HoverClock = RunClockMs();
    }
    if (sender == ReplaceEdit)
        ShowSearchLines({QStringLiteral("'Replace with' button will be enabled after clicking 'Search' button and the "
                                        "search string found.")});
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && sender == SearchEdit)
        FindBtnClick();
}
