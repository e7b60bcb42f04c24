// The loading window's surface list: the design of the container of least
// surface, applying a row, the required-number filter, the list's cell
// drawing and the column resizing in its heading row.

#include <QComboBox>
#include <algorithm>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cmath>

#include "formula/NumberText.h"
#include "loading/MaxLoadingForm.h"
#include "platform/Latin1.h"
#include "platform/MessageBox.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"

using namespace numexa;

namespace {

std::string TextOf(const QLineEdit* e) { return ToLatin1(e->text()); }

// Row 0 of the list holds the headings; the view shows them in its header.
class AreaGridModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Row 0 has no items until SetAreaCell writes the headings; a missing item, the vertical
        // header and the other roles fall through to the base model.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && item(0, section))
            return item(0, section)->text();
        return QStandardItemModel::headerData(section, orientation, role);
    }
};

// The current row in red, the minimum's surface cell in green.
class AreaGridDelegate : public QStyledItemDelegate {
public:
    // The form is the parent and frees the delegate, since a view does not take ownership of the
    // delegate it is given.
    AreaGridDelegate(TMaxLoadingForm* form) : QStyledItemDelegate(form), form_(form) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        QColor fill;
        // The current row is tested first, so when the minimum is also the current row its surface
        // cell is red, not green.
        if (row == form_->AreaGridRow())
            fill = colors::Red;
        else if (row == form_->MinAreaRow && index.column() == 2)
            fill = colors::Green;
        // A default-constructed QColor is invalid, which here means that the cell needs no special
        // fill and gets the standard drawing.
        if (!fill.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The view paints its cells with one painter, so the white pen must not leak into the next
        // cell.
        painter->save();
        painter->fillRect(option.rect, fill);
        painter->setPen(colors::White);
        const QFontMetrics fm(option.font);
        // drawText takes the baseline of the text, not its top, hence the ascent added to the 2
        // pixel margin.
        painter->drawText(option.rect.left() + 2, option.rect.top() + 2 + fm.ascent(),
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    TMaxLoadingForm* form_;
};

} // namespace

// Expects AreaGrid to exist already. The model and the delegate come first, then the headings, and
// the column widths last, because these are measured from the headings.
void TMaxLoadingForm::BuildAreaGrid()
{
    AreaModel = new AreaGridModel(AreaGridRowCount, 3, this);
    AreaGrid->setModel(AreaModel);
    AreaGrid->setItemDelegate(new AreaGridDelegate(this));
    AreaGrid->setRowHidden(0, true);
    AreaGrid->verticalHeader()->hide();
    AreaGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    AreaGrid->verticalHeader()->setDefaultSectionSize(18);
    AreaGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    AreaGrid->horizontalHeader()->setSectionsClickable(false);
    // The same 3 pixels are the floor that GridHeadingMouseMove sets for a dragged column.
    AreaGrid->horizontalHeader()->setMinimumSectionSize(3);
    // The pointer's events go to the header's viewport, not to the header.
    AreaGrid->horizontalHeader()->viewport()->setMouseTracking(true);
    // The filter lets AreaGridEvent take the mouse events of the heading, so the header's own
    // handling does not compete with the resizing done here.
    AreaGrid->horizontalHeader()->viewport()->installEventFilter(this);
    AreaGrid->setSelectionMode(QAbstractItemView::NoSelection);
    AreaGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AreaGrid->setWordWrap(false);

    const char* headings[] = {"Number of layers", "Alignment per layer", "Container surface area (m\xB2)"};
    const char* samples[] = {"Number of Layers", "60x50+100x100 = 3", "Container surface area (m\xB2) "};
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
        // The heading must be in row 0 before the width is measured: FittedColumnWidth reads it
        // back through headerData.
        SetAreaCell(c, 0, headings[c]);
        const int w = FittedColumnWidth(AreaGrid, c, QString::fromLatin1(" ") + QString::fromLatin1(samples[c]));
        AreaGrid->setColumnWidth(c, w);
        sum += w;
    }
    // The 20 pixels leave room for the vertical scroll bar, and the frame is counted once for each
    // side.
    AreaGridWidth = sum + 20 + 2 * AreaGrid->frameWidth();
    AreaGrid->resize(AreaGridWidth, AreaGrid->height());
    // Row 1 becomes current before the signal is connected, so building the grid does not run
    // AreaGridSelectCell and, through it, a calculation.
    AreaGrid->setCurrentIndex(AreaModel->index(1, 0));
    connect(AreaGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                AreaGridSelectCell(current.row(), previous.row());
            });
}

// A column as wide as its sample text drawn in a cell (the item view keeps
// a margin on each side of a cell's text) and at least as wide as its
// heading drawn in the header: neither is cut.
int TMaxLoadingForm::FittedColumnWidth(const QTableView* grid, int column, const QString& sample)
{
    const int cell = CellTextWidth(grid, sample);
    const QHeaderView* header = grid->horizontalHeader();
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.section = column;
    opt.text = grid->model()->headerData(column, Qt::Horizontal).toString();
    opt.fontMetrics = header->fontMetrics();
    // The style is asked for the size of a whole header section, its own margins included, so the
    // heading fits under whichever style is active.
    const int heading = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header).width();
    return std::max(cell, heading);
}

// The item view keeps a margin on each side of a cell's text and shortens a
// text that is wider than the room left by as much as a fraction of a pixel.
int TMaxLoadingForm::CellTextWidth(const QTableView* grid, const QString& text)
{
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // The advance is rounded up before the margins are added: with an advance of 50.2 and a margin
    // of 3 the cell needs 51 + 6 = 57 pixels.
    return static_cast<int>(std::ceil(QFontMetricsF(grid->font()).horizontalAdvance(text))) + 2 * margin;
}

void TMaxLoadingForm::WidenColumnsToTexts(QTableView* grid)
{
    const QAbstractItemModel* model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        // A column whose cells are all empty keeps a need of 0 and so its present width; empty
        // texts are skipped because they would otherwise ask for two margins.
        int need = 0;
        for (int r = 1; r < model->rowCount(); ++r) {
            const QString text = model->index(r, c).data().toString();
            if (!text.isEmpty())
                need = std::max(need, CellTextWidth(grid, text));
        }
        if (grid->columnWidth(c) < need)
            grid->setColumnWidth(c, need);
    }
}

// A cell that was never written has no item and reads as an empty text, so callers can test for an
// unused row without touching the model.
std::string TMaxLoadingForm::AreaCell(int col, int row) const
{
    const QStandardItem* it = AreaModel->item(row, col);
    return it ? ToLatin1(it->text()) : std::string();
}

void TMaxLoadingForm::SetAreaCell(int col, int row, const std::string& text)
{
    // A cell outside the grid is ignored without a notice; the rows run from 0, the headings, to
    // AreaGridRowCount - 1.
    if (row < 0 || row >= AreaGridRowCount || col < 0 || col > 2)
        return;
    QStandardItem* it = AreaModel->item(row, col);
    // Items are created on the first write and reused afterwards, the model owning them.
    if (!it) {
        it = new QStandardItem;
        AreaModel->setItem(row, col, it);
    }
    it->setText(FromLatin1(text));
}

// Gives -1 when the grid has no current cell, which matches no row.
int TMaxLoadingForm::AreaGridRow() const { return AreaGrid->currentIndex().row(); }

// Empties the rows below the headings and forgets the minimum and the selected row. The sizes in
// AreaRowWidth, AreaRowLength and AreaRowHeight stay, but ApplyAreaRow does not reach them for a
// row without a layer text.
void TMaxLoadingForm::ClearAreaGrid()
{
    int emptyRun = 0;
    // The design fills the rows from 1 without gaps, so the sweep ends after six empty rows in a
    // run: with rows 1 to 10 filled it stops after row 16 instead of walking the whole grid.
    for (int row = 1; row < AreaGridRowCount && emptyRun <= 5; ++row) {
        // The layer cell must be read before the loop below empties it, or each row would count as
        // empty.
        emptyRun = AreaCell(0, row).empty() ? emptyRun + 1 : 0;
        for (int c = 0; c < 3; ++c)
            if (AreaModel->item(row, c))
                SetAreaCell(c, row, std::string());
    }
    MinAreaRow = -1;
    SelectedAreaRow = -1;
    AreaGrid->viewport()->update();
}

// Reads the edits afresh on each call, so a design and a row applied later both work with the
// texts of their own moment. Kind 1 is the cylinder, other kinds are boxes.
MinSurfaceInput TMaxLoadingForm::DesignInput(int kind) const
{
    MinSurfaceInput in;
    in.kind = kind;
    in.N = RequiredUnitCount(TextOf(RequiredNumBoxEdit));
    in.W = ParseLooseNumber(TextOf(CylinderDiameterEdit));
    // A cylinder takes its diameter as both width and length, and its height comes from
    // CylinderLenEdit. For a box that same edit is the length and BoxHeightEdit gives the height.
    in.L = kind == 1 ? in.W : ParseLooseNumber(TextOf(CylinderLenEdit));
    in.H = ParseLooseNumber(TextOf(kind == 1 ? CylinderLenEdit : BoxHeightEdit));
    // The two opposite sides are added into one clearance per direction: 5 on the left and 10 on
    // the right give 15.
    in.widthClearance = ParseLooseNumber(TextOf(LeftEdit)) + ParseLooseNumber(TextOf(RightEdit));
    in.lengthClearance = ParseLooseNumber(TextOf(FrontEdit)) + ParseLooseNumber(TextOf(BackEdit));
    in.heightClearance = ParseLooseNumber(TextOf(TopEdit)) + ParseLooseNumber(TextOf(BottomEdit));
    // Any text in the thickness edit makes it a carton, even "0"; only an empty edit means none.
    in.carton = !ContainerThickEdit->text().isEmpty();
    in.t = ParseLooseNumber(TextOf(ContainerThickEdit));
    return in;
}

// Lists the arrangements the core function finds, then makes the one of least surface current and
// applies it. Returns false, with the grid already emptied, when a needed edit is empty or the
// design did not run.
bool TMaxLoadingForm::DesignMinSurface(int kind)
{
    MinAreaRow = -1;
    ClearAreaGrid();
    // Lets the emptied grid be painted before the design starts.
    ProcessPendingMessages();
    if (RequiredNumBoxEdit->text().isEmpty() || CylinderDiameterEdit->text().isEmpty() ||
        CylinderLenEdit->text().isEmpty())
        return false;
    const MinSurfaceInput in = DesignInput(kind);
    // The qualifier picks the core function; the bare name would find this member.
    const MinSurfaceDesign design = numexa::DesignMinSurface(in);
    if (design.tooMany)
        ShowNotice(this, QStringLiteral("Maximum charged number of units is 20000"));
    if (!design.ran)
        return false;
    // Row 0 holds the headings. The same index is used for the cells and for the three size
    // arrays, which ApplyAreaRow relies on.
    int row = 1;
    for (const AreaRow& r : design.rows) {
        SetAreaCell(0, row, std::to_string(r.layers));
        SetAreaCell(1, row, r.arrangement);
        SetAreaCell(2, row, r.surfaceText);
        AreaRowWidth[std::size_t(row)] = r.width;
        AreaRowLength[std::size_t(row)] = r.length;
        AreaRowHeight[std::size_t(row)] = r.height;
        ++row;
    }
    MinAreaRow = design.MinAreaRow;
    ProcessPendingMessages();
    if (MinAreaRow > 0) {
        // The minimum becomes the current row and is applied once, also when
        // a stored design is read in.
        const unsigned char guard = AreaGridGuard;
        // Moving the current cell fires AreaGridSelectCell, which would apply the row a first
        // time; the guard holds it back. The former value is put back afterwards because a caller
        // may have set the guard itself.
        AreaGridGuard = 1;
        AreaGrid->setCurrentIndex(AreaModel->index(MinAreaRow, 0));
        AreaGridGuard = guard;
        // When the caller holds the guard the row is only marked, unless ListGuard is set too.
        if (!guard || ListGuard)
            ApplyAreaRow(MinAreaRow);
        // The prefix is added after the row is applied, because ApplyAreaRow reads this cell as a
        // number for the surface per unit.
        SetAreaCell(2, MinAreaRow, "Min " + AreaCell(2, MinAreaRow));
    }
    // Must follow the prefix, which makes the text of the minimum longer.
    WidenColumnsToTexts(AreaGrid);
    AreaGrid->viewport()->update();
    return true;
}

// Turns a listed row into the container edits, then runs the loading count on them. A row without
// a layer text becomes the selected row but changes no edit.
void TMaxLoadingForm::ApplyAreaRow(int row)
{
    if (row < 1 || row >= AreaGridRowCount)
        return;
    // The row is the selected one before its pattern runs, which reads it.
    SelectedAreaRow = row;
    const std::string layers = AreaCell(0, row);
    if (layers.empty())
        return;
    // The kind comes from the combo box, as a row can be applied by a click long after the design
    // ran.
    const int kind = ChargeNameCombo->currentIndex() == DrumUnitKind ? 1 : 0;
    const MinSurfaceInput in = DesignInput(kind);
    const AppliedContainer c = ApplyAreaRowSize(in, layers, AreaCell(1, row), AreaRowWidth[std::size_t(row)],
                                                AreaRowLength[std::size_t(row)], AreaRowHeight[std::size_t(row)]);
    if (!c.valid)
        return;
    WidEdit->setText(FromLatin1(FormatFixed(c.width, 1)));
    LenEdit->setText(FromLatin1(FormatFixed(c.length, 1)));
    HeigEdit->setText(FromLatin1(FormatFixed(c.height, 1)));
    if (in.carton) {
        // The wall counts on both sides of each direction: an inner width of 400.0 with a
        // thickness of 3 gives 406.0 outside.
        extWidEdit->setText(FromLatin1(FormatFixed(c.width + 2 * in.t, 1)));
        extLenEdit->setText(FromLatin1(FormatFixed(c.length + 2 * in.t, 1)));
        extHeigEdit->setText(FromLatin1(FormatFixed(c.height + 2 * in.t, 1)));
    }
    const double required = ParseLooseNumber(TextOf(RequiredNumBoxEdit));
    // An empty or zero count would divide by zero, so the edit then keeps its text. A surface of
    // 1.5 for 100 units gives 0.01500000.
    if (required > 0)
        AreaPerUnitEdit->setText(FromLatin1(FormatFixed(ParseLooseNumber(AreaCell(2, row)) / required, 8)));
    const std::string arrangement = AreaCell(1, row);
    // The search starts at the second character, so a '+' in front does not count as joining two
    // patterns.
    if (kind == 1 && arrangement.size() > 1 && arrangement.find('+', 1) != std::string::npos)
        ProcessPendingMessages();
    // Comes last because the count takes its container from the edits written above.
    RecalculateLoading();
}

void TMaxLoadingForm::RequiredNumBoxEditKeyUp(int key)
{
    const std::string typed = TextOf(RequiredNumBoxEdit);
    // A number of up to three digits cannot pass either limit, and a text with other characters is
    // left to the digit filter below.
    if (typed.size() > 3 && DigitsOnly(typed) == typed) {
        const int n = RequiredUnitCount(typed);
        if (TypeCylinderRadio->isChecked() && n > 1000) {
            ShowNotice(this, QStringLiteral("Maximum 1000 units can be calculated"));
            RequiredNumBoxEdit->setText(QStringLiteral("1000"));
        } else if (TypeBoxRadio->isChecked() && n > 3000) {
            ShowNotice(this, QStringLiteral("Maximum 3000 units can be calculated"));
            RequiredNumBoxEdit->setText(QStringLiteral("3000"));
        }
    }
    // Enter leaves the text as it is, without the digit filter.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return;
    const std::string text = TextOf(RequiredNumBoxEdit);
    const std::string digits = DigitsOnly(text);
    if (digits == text)
        return;
    // setText moves the caret to the end, so its place is taken first and moved back by the number
    // of characters dropped: "12a3" with the caret at 3 becomes "123" with the caret at 2.
    const int caret = RequiredNumBoxEdit->cursorPosition();
    RequiredNumBoxEdit->setText(FromLatin1(digits));
    RequiredNumBoxEdit->setCursorPosition(caret + int(digits.size()) - int(text.size()));
}

void TMaxLoadingForm::AreaGridSelectCell(int row, int previousRow)
{
    // A negative row means that the grid lost its current cell, and a set guard means that code,
    // not the user, moves it.
    if (AreaGridGuard || row == previousRow || row < 0)
        return;
    if (row == 0 || CalculationBusy) {
        // The heading row is not chosen, nor a row while a calculation runs.
        const unsigned char guard = AreaGridGuard;
        AreaGridGuard = 1;
        // The view has already moved, so the choice is undone by moving back, to row 1 if there
        // was no valid row before. The guard keeps this move from coming back here.
        AreaGrid->setCurrentIndex(AreaModel->index(previousRow < 1 ? 1 : previousRow, 0));
        AreaGridGuard = guard;
        return;
    }
    bool busy = CalculationBusy;
    // ApplyAreaRow can process pending messages, and a click handled there would enter this method
    // again; the flag sends it to the branch above, which moves the row back.
    CalculationBusy = true;
    SelectedAreaRow = row;
    ApplyAreaRow(row);
    CalculationBusy = busy;
    if (!AreaCell(1, row).empty()) {
        // Picking a filled row puts the record list away, except while ListGuard is set.
        if (!ListGuard && RecordListShown())
            HideRecordList();
        AreaGrid->viewport()->update();
    }
}

// ---- column resizing in the heading row ------------------------------------------

bool TMaxLoadingForm::AreaGridEvent(QObject* watched, QEvent* event)
{
    // The grid can still be null when an event arrives. Returning false lets the event go on to
    // its receiver, while true ends it here.
    if (!AreaGrid || watched != AreaGrid->horizontalHeader()->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        AreaGridMouseDown();
        return true;
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        const QPoint p = m->position().toPoint();
        // A move event reports the held buttons in buttons(); button() names none for a move.
        AreaGridMouseMove(p.x(), p.y(), (m->buttons() & Qt::LeftButton) != 0);
        return true;
    }
    case QEvent::MouseButtonRelease:
        AreaGridMouseUp();
        return true;
    default:
        return false;
    }
}

// The press only restarts the count; the column is chosen by the first move with the button held.
void TMaxLoadingForm::AreaGridMouseDown() { AreaResize.moveCount = 0; }

void TMaxLoadingForm::AreaGridMouseMove(int x, int y, bool leftButton)
{
    GridHeadingMouseMove(AreaGrid, x, y, leftButton);
}

void TMaxLoadingForm::AreaGridMouseUp() { GridHeadingMouseUp(AreaGrid); }

// Column resizing in the heading row of a grid (the area grid and the record
// list share the resizing state: one grid is resized at a time).
void TMaxLoadingForm::GridHeadingMouseMove(QTableView* grid, int x, int y, bool leftButton)
{
    QHeaderView* header = grid->horizontalHeader();
    const int columns = grid->model()->columnCount();
    const bool inHeading = y >= 0 && y < header->height();
    // Edges are in viewport coordinates, as x is, so they stay right when the grid is scrolled
    // sideways.
    auto rightEdge = [&](int c) { return header->sectionViewportPosition(c) + header->sectionSize(c); };
    auto visible = [&](int c) {
        const int left = header->sectionViewportPosition(c);
        return left < header->width() && left + header->sectionSize(c) > 0;
    };
    // Without the button only the pointer changes, to the split cursor within 2 pixels of a
    // visible column's right edge. These moves are not counted.
    if (!leftButton) {
        bool nearEdge = false;
        for (int c = 0; c < columns && inHeading; ++c)
            nearEdge = nearEdge || (visible(c) && std::abs(x - rightEdge(c)) < 3);
        header->viewport()->setCursor(nearEdge ? Qt::SplitHCursor : Qt::ArrowCursor);
        return;
    }
    ++AreaResize.moveCount;
    if (AreaResize.moveCount == 1) {
        if (AreaResize.resizing || !inHeading)
            return;
        // An edge can be taken from up to 3 pixels away. On a tie the later column wins: with
        // edges at 100 and 104 and the pointer at 102, both are 2 away and the second is taken.
        int best = -1, bestDistance = 4;
        for (int c = 0; c < columns; ++c) {
            const int d = std::abs(x - rightEdge(c));
            if (visible(c) && d < 4 && d <= bestDistance) {
                best = c;
                bestDistance = d;
            }
        }
        if (best < 0)
            return;
        AreaResize.column = best;
        AreaResize.startX = x;
        AreaResize.startWidth = header->sectionSize(best);
        // The state is complete before the pending messages run, since they may bring the next
        // move.
        AreaResize.resizing = true;
        ProcessPendingMessages();
        return;
    }
    // Only each second move sets a width, which halves the relayouts. A move outside the heading
    // is passed over, but the drag goes on when the pointer returns.
    if (AreaResize.resizing && AreaResize.moveCount % 2 == 0 && inHeading) {
        // The width is worked out from the start of the drag, so skipped moves add no error: start
        // width 120, start at 200 and pointer at 230 give 150.
        const int w = AreaResize.startWidth + (x - AreaResize.startX);
        grid->setColumnWidth(AreaResize.column, w < 3 ? 3 : w);
    }
}

void TMaxLoadingForm::GridHeadingMouseUp(QTableView* grid)
{
    grid->horizontalHeader()->viewport()->setCursor(Qt::ArrowCursor);
    // Ends the drag, so that the next press can choose a column again; a release without a drag
    // leaves the shared state alone.
    if (AreaResize.resizing) {
        AreaResize.resizing = false;
        AreaResize.moveCount = 0;
    }
}
