/*
 * Shows a window that lists calculation sheets by year, month range, entry and operator, and hands
 * the row the user picks to the main window's edit boxes. A filter change goes through Relist to
 * RunList, which gathers the filters into a request, calls ListSheets, fills the grid model and
 * sets the current row. PushRow then copies that row into the owner. ListChangeGuard keeps the
 * grid's own row changes from being taken for a user's choice, while ListPushing tells the owner
 * that its boxes are being filled from here. Grid rows count from 1 in these calls, but Qt model
 * indexes count from 0.
 */
#include "sheets/DBlistForm.h"
#include "platform/Latin1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include "app/MainForm.h"
#include "platform/Chart.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "platform/WindowFrame.h"
#include "sheets/SheetNotices.h"
#include "sheets/SheetPaths.h"

using namespace numexa;

namespace {



QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    // The designed place; a caption wider than its designed width in our
    // font takes its own width (the filter row is laid out around it).
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(left, top, std::max(width, QFontMetrics(l->font()).horizontalAdvance(caption)), height);
    return l;
}

} // namespace

// ---------------------------------------------------------------------------
// The list grid's rows

SheetListGridModel::SheetListGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // The model starts with empty rows rather than none, and setRows keeps the same minimum, so an
    // unused row is one whose ID cell is empty.
    rows_.resize(MinListRows);
}

// Rows count from 1 and columns from 0. Outside the grid the answer is an empty string, so callers
// can treat a row past the end just like an empty padding row.
QString SheetListGridModel::cell(int row, int col) const
{
    if (row < 1 || row > static_cast<int>(rows_.size()) || col < 0 || col >= Columns)
        return QString();
    return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)];
}

void SheetListGridModel::setRows(const std::vector<SheetListRow>& rows)
{
    // The reset makes the view drop its current index and selection, so a caller that wants a
    // current row has to set it again afterwards, as RunList does.
    beginResetModel();
    // Rows beyond the result stay empty as padding; a result longer than MinListRows makes the
    // grid grow to its own size.
    rows_.assign(std::max<std::size_t>(MinListRows, rows.size()), {});
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows_[i] = {FromLatin1(rows[i].sheetId), FromLatin1(rows[i].entry), FromLatin1(rows[i].operatorName),
                    FromLatin1(rows[i].note)};
    endResetModel();
}

// The rows below move up by one and an empty row joins at the end, so the row count does not
// change. That is why a plain dataChanged from the removed row to the bottom is enough, and why
// the view's current index stays on the same row number, now showing the next sheet.
void SheetListGridModel::removeGridRow(int row)
{
    if (row < 1 || row > static_cast<int>(rows_.size()))
        return;
    rows_.erase(rows_.begin() + (row - 1));
    rows_.push_back({});
    emit dataChanged(index(row - 1, 0), index(static_cast<int>(rows_.size()) - 1, Columns - 1));
}

void SheetListGridModel::setCell(int row, int col, const QString& text)
{
    if (row < 1 || row > static_cast<int>(rows_.size()) || col < 0 || col >= Columns)
        return;
    rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)] = text;
    const QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i);
}

void SheetListGridModel::setHeadings(const std::array<QString, Columns>& headings)
{
    headings_ = headings;
    emit headerDataChanged(Qt::Horizontal, 0, Columns - 1);
}

int SheetListGridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gets 0, as Qt expects of a table model.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SheetListGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant SheetListGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    return cell(index.row() + 1, index.column());
}

QVariant SheetListGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Columns)
        return headings_[static_cast<std::size_t>(section)];
    return QVariant();
}

Qt::ItemFlags SheetListGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}

void numexa::SetupSheetListGrid(QTableView* grid, SheetListGridModel* model)
{
    // The model goes in first because setting it gives the view its selection model; the window
    // connects to that selection model only after this call.
    grid->setModel(model);
    grid->verticalHeader()->setDefaultSectionSize(19);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A column is resized by dragging its right edge in the heading row; it
    // keeps at least 3 pixels.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setMinimumSectionSize(3);
    // The current row is drawn in red type on the window colour.
    QPalette p = grid->palette();
    // The inactive group is set too, so the current row keeps its red type while another window,
    // such as the main window, has the focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, colors::Window);
        p.setColor(g, QPalette::HighlightedText, colors::Red);
    }
    grid->setPalette(p);
}

// Each column is made as wide as a sample text in the grid's own font, so the widths follow the
// font. The sum is returned for the caller to size the grid; a later font change needs another
// call.
int numexa::SetSheetListColumnWidths(QTableView* grid)
{
    const QFontMetrics fm(grid->font());
    const QString samples[4] = {QStringLiteral("2016/06/22 124569000"), QStringLiteral("Entry0000000"),
                                QStringLiteral("Anna Berg"), QStringLiteral("This is a note000")};
    int total = 0;
    for (int c = 0; c < 4; ++c) {
        const int w = fm.horizontalAdvance(samples[c]);
        grid->setColumnWidth(c, w);
        total += w;
    }
    return total;
}

// Without a current index the answer is row 1, not 0, so callers always get a row they can read;
// it may be an empty one.
int numexa::SheetListCurrentRow(const QTableView* grid)
{
    const QModelIndex i = grid->currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

void numexa::SetSheetListCurrentRow(QTableView* grid, int row)
{
    QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    // Values outside the grid go to the nearest row, for example 0 to row 1. The clamp needs a
    // model with at least one row.
    const int r = std::clamp(row, 1, model->rowCount());
    const QModelIndex i = model->index(r - 1, 0);
    // Moving to another row emits currentRowChanged at once, so a caller that does not want the
    // row handled as a user's choice must set its guard before this call.
    grid->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(i);
}

QComboBox* numexa::MakeListCombo(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    c->setGeometry(left, top, width, height);
    return c;
}

// Both boxes are refilled from the result and put on their first item, which RunList reads as no
// choice. An empty list leaves the box at index -1, which has the same effect there.
void numexa::FillListFilterCombos(QComboBox* entry, QComboBox* user, const SheetListResult& result)
{
    for (auto [box, items] : {std::pair{user, &result.operatorItems}, std::pair{entry, &result.entryItems}}) {
        box->clear();
        for (const std::string& item : *items)
            box->addItem(FromLatin1(item));
        box->setCurrentIndex(items->empty() ? -1 : 0);
    }
}

void numexa::AddMonthItems(QComboBox* combo)
{
    // Two digits, "01" to "12"; the item index is the month less 1, and RunList and FillYearRange
    // count on that.
    for (int m = 1; m <= 12; ++m)
        combo->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
}

QLabel* numexa::MakeListLabel(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(left, top);
    l->adjustSize();
    return l;
}

// ---------------------------------------------------------------------------
// The window

TDBlistForm::TDBlistForm(TMainForm* owner) : QWidget(owner, Qt::Window), Owner(owner)
{
    setObjectName(QStringLiteral("DBlistForm"));
    setWindowTitle(QStringLiteral("Numexa file list"));
    CreateComponents();
    FormCreate();
}

TDBlistForm::~TDBlistForm()
{
    // The shared pointer is cleared only while it still points to this window, so destroying an
    // older window does not lose a newer one.
    if (SheetListWindow == this)
        SheetListWindow = nullptr;
}

// The order matters: the filter row is fitted once all its captions and boxes exist with their
// final fonts, and the signals are connected after SetupSheetListGrid has given the grid its model
// and so its selection model.
void TDBlistForm::CreateComponents()
{
    setFont(DesignFont(11));
    SetColor(this, colors::BtnFace);

    AccessDBPanel = new Panel(this, QStringLiteral("AccessDBPanel"));
    AccessDBPanel->setGeometry(0, 0, 423, 400);
    FilterPanel = new Panel(AccessDBPanel, QStringLiteral("FilterPanel"));
    FilterPanel->setGeometry(0, 0, 423, 136);
    FilterPanel->setMouseTracking(true);
    FilterPanel->setCursor(Qt::ArrowCursor);

    YearLabel = MakeLabel(FilterPanel, "YearLabel", QStringLiteral("Year"), 16, 23, 22, 13);
    YearCombo = MakeListCombo(FilterPanel, "YearCombo", 0, 39, 57, 21);
    MonLabel = MakeLabel(FilterPanel, "MonLabel", QStringLiteral("Month (Begin)"), 57, 23, 66, 13);
    MonCombo = MakeListCombo(FilterPanel, "MonCombo", 126, 18, 40, 21);
    EndMonLabel = MakeLabel(FilterPanel, "EndMonLabel", QStringLiteral("Month (End)"), 65, 46, 58, 13);
    EndMonCombo = MakeListCombo(FilterPanel, "EndMonCombo", 126, 42, 40, 21);
    AddMonthItems(MonCombo);
    AddMonthItems(EndMonCombo);
    EntryLabel = MakeLabel(FilterPanel, "EntryLabel", QStringLiteral("Entry"), 214, 3, 24, 13);
    FilterDataNEdit = new QLineEdit(FilterPanel);
    FilterDataNEdit->setObjectName(QStringLiteral("FilterDataNEdit"));
    FilterDataNEdit->setGeometry(174, 19, 120, 21);
    FilterDataNEdit->setFrame(false);
    SetColor(FilterDataNEdit, colors::MoneyGreen);
    FilterDataNCombo = MakeListCombo(FilterPanel, "FilterDataNCombo", 173, 39, 122, 21);
    OperatorLabel = MakeLabel(FilterPanel, "OperatorLabel", QStringLiteral("Operator"), 330, 4, 41, 13);
    FilterUserCombo = MakeListCombo(FilterPanel, "FilterUserCombo", 303, 20, 120, 21);
    NumFilesLabel = MakeLabel(FilterPanel, "NumFilesLabel", QStringLiteral("num_files"), 307, 48, 56, 16);
    NumFilesLabel->setFont(DesignFont(13));
    NumFilesLabel->resize(NumFilesLabel->width(), QFontMetrics(NumFilesLabel->font()).height());
    Label1 = MakeLabel(FilterPanel, "Label1", QStringLiteral("sheeets"), 368, 48, 37, 13);
    for (QLabel* l : {YearLabel, MonLabel, EndMonLabel, EntryLabel, OperatorLabel, Label1})
        l->resize(l->width(), std::max(l->height(), QFontMetrics(l->font()).height()));
    FitFilterRow();

    dbGrid = new QTableView(AccessDBPanel);
    dbGrid->setObjectName(QStringLiteral("dbGrid"));
    listModel_ = new SheetListGridModel(dbGrid);
    SetupSheetListGrid(dbGrid, listModel_);
    dbGrid->verticalHeader()->hide();
    dbGrid->setMouseTracking(true);
    dbGrid->setCursor(Qt::ArrowCursor);
    dbGrid->horizontalHeader()->setStretchLastSection(false);
    dbGrid->horizontalHeader()->setHighlightSections(false);

    dbButtonPanel = new Panel(AccessDBPanel, QStringLiteral("dbButtonPanel"));
    dbButtonPanel->setGeometry(0, 374, 423, 26);
    DeleteSheetBtn = new QPushButton(QStringLiteral("Delete current sheet"), dbButtonPanel);
    DeleteSheetBtn->setObjectName(QStringLiteral("DeleteSheetBtn"));
    DeleteSheetBtn->setGeometry(63, 0, 133, 25);
    DeleteSheetBtn->setFont(DesignFont(11, true));
    SetFontColor(DeleteSheetBtn, colors::Red);

    SetAlign(AccessDBPanel, Align::Client);
    SetAlign(FilterPanel, Align::Top);
    SetAlign(dbButtonPanel, Align::Bottom);
    SetAlign(dbGrid, Align::Client);

    connect(dbGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid())
                    dbGridSelectCell(current.row() + 1);
            });
    // The activated signal comes only from a user's choice, not from setCurrentIndex. So filling
    // the boxes, or moving one month box to follow the other, does not list again.
    connect(YearCombo, &QComboBox::activated, this, [this] { YearComboSelect(); });
    connect(MonCombo, &QComboBox::activated, this, [this] { MonComboSelect(); });
    connect(EndMonCombo, &QComboBox::activated, this, [this] { EndMonComboSelect(); });
    connect(FilterDataNCombo, &QComboBox::activated, this, [this] { FilterDataNComboSelect(); });
    connect(FilterUserCombo, &QComboBox::activated, this, [this] { FilterDataNComboSelect(); });
    connect(DeleteSheetBtn, &QPushButton::clicked, this, [this] { DeleteSheetBtnClick(); });
    FilterDataNEdit->installEventFilter(this);
}

void TDBlistForm::FitFilterRow()
{
    // Captions wider than designed push the boxes after them to the right:
    // the month captions end before their boxes, each other caption stays
    // centred over its box.
    const int monthCaptions = std::max(RightOf(MonLabel), RightOf(EndMonLabel));
    // For example, captions ending at 140 with the month boxes at 126 give 140 + 3 - 126 = 17
    // pixels of shift; captions ending at 123 or before give 0 and keep the designed places.
    const int shift = std::max(0, monthCaptions + 3 - MonCombo->x());
    for (QWidget* w : std::initializer_list<QWidget*>{MonCombo, EndMonCombo, EntryLabel, FilterDataNEdit,
                                                      FilterDataNCombo, OperatorLabel, FilterUserCombo,
                                                      NumFilesLabel, Label1})
        w->move(w->x() + shift, w->y());
    auto centreOver = [](QLabel* caption, const QWidget* box) {
        // A caption of 22 over a box of 57 at 0 lands at 17. One wider than a box at the left edge
        // would start at a negative place, so it is held at 0.
        caption->move(std::max(0, box->x() + (box->width() - caption->width()) / 2), caption->y());
    };
    centreOver(YearLabel, YearCombo);
    centreOver(EntryLabel, FilterDataNEdit);
    centreOver(OperatorLabel, FilterUserCombo);
    // The month captions end 3 pixels before their boxes, right-aligned.
    for (QLabel* l : {MonLabel, EndMonLabel}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // MonCombo has already been shifted here, so the caption fills the whole space between the
        // year box and the month boxes. Doing this before the shift would use the old place.
        l->setGeometry(RightOf(YearCombo), l->y(), MonCombo->x() - 3 - RightOf(YearCombo), l->height());
    }
    // The entry list box under the entry filter box, not over its edge.
    FilterDataNCombo->move(FilterDataNCombo->x(), std::max(FilterDataNCombo->y(), BottomOf(FilterDataNEdit)));
}

int TDBlistForm::FilterRowWidth() const
{
    // The boxes' right edge inside both panels' frames.
    const int right = std::max(RightOf(FilterUserCombo), RightOf(OperatorLabel));
    return right + 2 * (FilterPanel->frameWidth() + AccessDBPanel->frameWidth()) + 1;
}

int TDBlistForm::FilterRowHeight() const
{
    // The designed height (the entry list box's bottom + 2), and room for
    // every box and caption whose font makes it reach lower.
    int bottom = BottomOf(FilterDataNCombo);
    // Only direct children are measured, since their positions are relative to FilterPanel, as the
    // height being worked out is.
    for (const QWidget* w : FilterPanel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            bottom = std::max(bottom, BottomOf(w));
    return bottom + 2 + 2 * FilterPanel->frameWidth();
}

// Needs the list window in its final place, since it compares frame rectangles on the screen;
// FormShow therefore calls it after PlaceWindow. Nothing moves when the chart is not visible, the
// two do not overlap, or both windows together are wider than the free screen area.
void TDBlistForm::PlaceOffTheResults()
{
    // Where the list would lie over the main window's result chart and the
    // screen has room for both side by side, the main window moves left of
    // the list.
    if (!Owner || !Owner->XYChart || !Owner->XYChart->isVisible())
        return;
    const QRect chart(Owner->XYChart->mapToGlobal(QPoint(0, 0)), Owner->XYChart->size());
    const QRect list = FrameGeometryOf(this);
    if (!list.intersects(chart))
        return;
    const QRect area = AvailableScreenRectOf(this);
    const QRect main = FrameGeometryOf(Owner);
    if (main.width() + list.width() > area.width())
        return;
    // With a main window 1200 wide and the list starting at 1480, the main window goes to 280; it
    // does not go past the left edge of the free area.
    const int left = std::max(area.left(), list.left() - main.width());
    Owner->move(left, main.top());
}

void TDBlistForm::FormCreate()
{
    ListReadLength = 3304;
    ListChangeGuard = 0;
    SetupSheetList();
}

void TDBlistForm::SetupSheetList()
{
    // These column numbers must match the order in which SheetListGridModel::setRows fills a row:
    // ID, entry, operator, note.
    ListIdCol = 0;
    ListEntryCol = 1;
    ListOperatorCol = 2;
    ListNoteCol = 3;
    listModel_->setHeadings({QStringLiteral("Sheet ID"), QStringLiteral("Entry"), QStringLiteral("Operator"),
                             QStringLiteral("Note")});
    dbGrid->resize(SetSheetListColumnWidths(dbGrid) + 20, dbGrid->height());
}

void TDBlistForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. They are passed over so that the filters and the list are not set up anew.
    if (!event->spontaneous())
        FormShow();
}

void TDBlistForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TDBlistForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Owner)
        Owner->FormDeactivate();
}

void TDBlistForm::PlaceCountLabel()
{
    // The count is as wide as its digits; "sheeets" follows 4 pixels after.
    NumFilesLabel->resize(QFontMetrics(NumFilesLabel->font()).horizontalAdvance(NumFilesLabel->text()) + 2,
                          NumFilesLabel->height());
    Label1->move(NumFilesLabel->x() + NumFilesLabel->width() + 4, Label1->y());
}

// Order counts here: the window is placed before the main window is moved aside, the panels are
// realigned after the filter row has its new height, and the year and month boxes are filled
// before ListCalcSheets reads them.
void TDBlistForm::FormShow()
{
    ListChangeGuard = 1;
    FilterDataNEdit->clear();
    NumFilesLabel->setText(QStringLiteral("0"));
    PlaceCountLabel();

    // At the screen's right edge, 4/5 of its height and centred; the frame
    // stays on the part left to windows.
    const QRect screen = ScreenRectOf(this);
    const QRect area = AvailableScreenRectOf(this);
    const QMargins border = FrameMarginsOf(this);
    const int frameWidth = border.left() + border.right(), frameHeight = border.top() + border.bottom();
    const int w = std::min(FilterRowWidth(), area.width() - frameWidth);
    const int h = std::min(screen.height() * 4 / 5, area.height() - frameHeight);
    // On a screen 1080 high the window gets a height of 864 and a top at 108, less half of the
    // frame's height. The width is cut to the free area when the filter row needs more.
    PlaceWindow(this,
                QPoint(screen.x() + screen.width() - w - frameWidth,
                       screen.y() + (screen.height() - h) / 2 - frameHeight / 2),
                QSize(w, h));
    PlaceOffTheResults();
    FilterPanel->resize(FilterPanel->width(), FilterRowHeight());
    RealignChildren(this);
    RealignChildren(AccessDBPanel);

    if (Owner)
        Owner->ListFormShown = 1;
    FillYearRange();
    // RunList hands this to TellListedFileProblems each time; it is emptied on showing and then
    // carried from one listing to the next while the window stays open.
    ToldListProblems.clear();
    ListCalcSheets();
    // Only the sheet ID is pushed on showing, whereas Relist pushes all four texts of the row.
    PushRow(CurrentRow(), false);
    ListChangeGuard = 0;
}

void TDBlistForm::FormClose()
{
    if (!Owner)
        return;
    Owner->ListFormShown = 0;
    // The field number is brought into range before it indexes FormulaTexts. The table button
    // comes back only when the current field has no formula.
    const int f = std::clamp(Owner->CurrentField, 0, TMainForm::FieldCount - 1);
    if (Owner->FormulaTexts[static_cast<std::size_t>(f)].empty())
        Owner->TableControlBtn->show();
}

// Offers every year of the period and selects the last one, then puts the month boxes on the
// period's first and last month. Item indexes are one less than the month, hence the subtractions.
int TDBlistForm::FillYearRange()
{
    const SheetListPeriod period = numexa::FillYearRange(SheetKind::Calc);
    YearCombo->clear();
    for (int y = period.firstYear; y <= period.lastYear; ++y)
        YearCombo->addItem(QString::number(y));
    YearCombo->setCurrentIndex(YearCombo->count() - 1);
    EndMonCombo->setCurrentIndex(period.lastMonth - 1);
    MonCombo->setCurrentIndex(period.firstMonth - 1);
    return period.firstYear;
}

// Both ways of listing come through here. CalcSheets uses only the typed entry filter and refills
// the two choice boxes from the result; CalcSheetsByCombos adds the choices made in those boxes
// and leaves them as they are. The number of listed sheets is returned.
int TDBlistForm::RunList(SheetListMember member)
{
    const bool byEdits = member == SheetListMember::CalcSheets;
    SheetListRequest req;
    req.member = member;
    req.yearText = ToLatin1(YearCombo->currentText());
    req.firstMonth = MonCombo->currentIndex() + 1;
    req.lastMonth = EndMonCombo->currentIndex() + 1;
    req.entryFilter = ToLatin1(FilterDataNEdit->text());
    req.listMode = ListMode;
    req.listSubMode = ListSubMode;
    req.listDamaged = true;
    if (!byEdits) {
        // Item 0 stands for no choice, so entryChoice then keeps its default; the same goes for
        // the operator below.
        if (FilterDataNCombo->currentIndex() > 0)
            req.entryChoice = ToLatin1(FilterDataNCombo->currentText());
        if (FilterUserCombo->currentIndex() > 0)
            req.operatorChoice = ToLatin1(FilterUserCombo->currentText());
    }
    // The texts of the row shown before are cleared first; the caller pushes those of the new
    // current row after the listing.
    if (Owner) {
        Owner->CalDataNEdit->clear();
        Owner->UserNameEdit->clear();
        Owner->NoteEdit->clear();
    }

    const SheetListResult result = ListSheets(req);
    listModel_->setRows(result.rows);
    // Refilling puts both boxes back on their first item, so doing it after a listing by combos
    // would wipe out the choice the user has just made.
    if (byEdits)
        FillListFilterCombos(FilterDataNCombo, FilterUserCombo, result);
    const int count = static_cast<int>(result.rows.size());
    NumFilesLabel->setText(QString::number(count));
    PlaceCountLabel();
    // Setting the row after the model reset emits currentRowChanged, which would push the row from
    // here; the guard stops that. It is 0 on return even when the caller had set it to 1, so a
    // caller cannot rely on its own guard after this.
    ListChangeGuard = 1;
    SetCurrentRow(result.currentRow);
    ListChangeGuard = 0;
    TellListedFileProblems(this, result.problems, "sheet", ToldListProblems);
    return count;
}

int TDBlistForm::ListCalcSheets()
{
    return RunList(SheetListMember::CalcSheets);
}

int TDBlistForm::ListCalcSheetsByCombos()
{
    return RunList(SheetListMember::CalcSheetsByCombos);
}

int TDBlistForm::CurrentRow() const
{
    return SheetListCurrentRow(dbGrid);
}

void TDBlistForm::SetCurrentRow(int row)
{
    SetSheetListCurrentRow(dbGrid, row);
}

QString TDBlistForm::CellText(int row, int col) const
{
    return listModel_->cell(row, col);
}

void TDBlistForm::SetCellText(int row, int col, const QString& text)
{
    listModel_->setCell(row, col, text);
}

// Does not look at ListChangeGuard, so it also works inside a guarded stretch. An empty row pushes
// empty texts. With allTexts false only the ID box is written.
void TDBlistForm::PushRow(int row, bool allTexts)
{
    if (!Owner)
        return;
    PushingRow = true;
    // setText runs connected handlers before it returns, so the flag has to be up before the first
    // text and down after the last one.
    Owner->ListPushing = 1;
    Owner->FileIDEdit->setText(CellText(row, ListIdCol));
    if (allTexts) {
        Owner->CalDataNEdit->setText(CellText(row, ListEntryCol));
        Owner->UserNameEdit->setText(CellText(row, ListOperatorCol));
        Owner->NoteEdit->setText(CellText(row, ListNoteCol));
    }
    Owner->ListPushing = 0;
    PushingRow = false;
}

void TDBlistForm::dbGridSelectCell(int row)
{
    if (ListChangeGuard == 1 || !Owner)
        return;
    // An empty ID marks a padding row: the owner's four boxes are emptied directly, with
    // ListPushing left as it is.
    if (CellText(row, ListIdCol).isEmpty()) {
        Owner->FileIDEdit->clear();
        Owner->CalDataNEdit->clear();
        Owner->UserNameEdit->clear();
        Owner->NoteEdit->clear();
        return;
    }
    PushRow(row, true);
}

// Lists again and pushes the whole new current row, because RunList has cleared the owner's boxes
// and kept the grid from pushing by itself.
void TDBlistForm::Relist(bool byCombos)
{
    ListChangeGuard = 1;
    if (byCombos)
        ListCalcSheetsByCombos();
    else
        ListCalcSheets();
    PushRow(CurrentRow(), true);
    ListChangeGuard = 0;
}

void TDBlistForm::YearComboSelect()
{
    Relist(false);
}

void TDBlistForm::MonComboSelect()
{
    // The range may not run backwards: choosing 09 as the first month with 05 as the last moves
    // the last to 09. EndMonComboSelect moves the first month in the same way.
    if (EndMonCombo->currentIndex() < MonCombo->currentIndex())
        EndMonCombo->setCurrentIndex(MonCombo->currentIndex());
    Relist(false);
}

void TDBlistForm::EndMonComboSelect()
{
    if (EndMonCombo->currentIndex() < MonCombo->currentIndex())
        MonCombo->setCurrentIndex(EndMonCombo->currentIndex());
    Relist(false);
}

// Serves both the entry and the operator box, since a listing by combos reads the two together.
void TDBlistForm::FilterDataNComboSelect()
{
    Relist(true);
}

void TDBlistForm::FilterDataNEditKeyDown()
{
    ListFilterTextBefore = FilterDataNEdit->text();
}

void TDBlistForm::FilterDataNEditKeyUp()
{
    // Comparing with the text from before the key press keeps arrow keys and other keys that
    // change nothing from listing again.
    if (FilterDataNEdit->text() != ListFilterTextBefore)
        Relist(false);
}

bool TDBlistForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FilterDataNEdit) {
        // The filter sees the key press before the edit box handles it, so the text stored is the
        // one without the new character. Releases made by auto-repeat are ignored, so a held key
        // does not list at each repeat.
        if (event->type() == QEvent::KeyPress)
            FilterDataNEditKeyDown();
        else if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            FilterDataNEditKeyUp();
    }
    return QWidget::eventFilter(watched, event);
}

// The deletion itself is left to the owner: the ID is put into its FileIDEdit while
// ListDeleteRequest is 1, and ListDeleteResult tells how it went. The list changes only when that
// result is 1.
void TDBlistForm::DeleteSheetBtnClick()
{
    if (!Owner)
        return;
    const int r = CurrentRow();
    const QString id = CellText(r, ListIdCol);
    if (id.isEmpty())
        return;
    // QLineEdit emits textChanged only for a different text, and the box often holds this very ID
    // already. Emptying it first makes the later setText count as a change, and doing so before
    // the request flag is raised keeps the empty text out of the request.
    Owner->FileIDEdit->clear();
    Owner->ListPushing = 0;
    Owner->ListDeleteResult = 0;
    Owner->ListDeleteRequest = 1;
    Owner->FileIDEdit->setText(id);
    Owner->ListDeleteRequest = 0;
    ProcessPendingMessages();
    if (Owner->ListDeleteResult != 1)
        return;

    listModel_->removeGridRow(r);
    // The next sheet has moved up into row r. Only when the last sheet was deleted is row r empty:
    // with 3 sheets, deleting row 3 makes row 2 current, while deleting row 2 stays on row 2 with
    // the former third sheet. The guard leaves the pushing to the code below.
    if (CellText(r, ListIdCol).isEmpty() && r > 1) {
        ListChangeGuard = 1;
        SetCurrentRow(r - 1);
        ListChangeGuard = 0;
    }
    NumFilesLabel->setText(QString::number(std::max(NumFilesLabel->text().toInt() - 1, 0)));
    PlaceCountLabel();
    // An empty current row here means that no sheet is left in the list, so the owner's work sheet
    // is cleared; otherwise the ID of the row now current is pushed.
    if (CellText(CurrentRow(), ListIdCol).isEmpty()) {
        Owner->FileIDEdit->clear();
        Owner->ClearWorkSheet();
    } else {
        PushRow(CurrentRow(), false);
    }
}
