// The main window's data table: the grid's layout and look, its tool strip
// (row height, font size, bold), focus and scroll events, the activation of a
// field's column as an input column, the classification of the columns by
// what they hold, and the column services (counting, clearing, fitting).

#include <QApplication>
#include <QFontMetricsF>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include "app/MainForm.h"
#include "platform/Latin1.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/DBlistForm.h"
#include "sheets/WorkingSheet.h"
#include "table/ColumnClassify.h"
#include "table/ColumnStatistics.h"
#include "table/GridCellDelegate.h"
#include "table/GridModel.h"
#include "table/GridTableModel.h"
#include "table/UpDownButton.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>

using namespace numexa;

namespace {

// The width of a cell text in the grid's font, as horizontalAdvance gives
// it. A text made only of the characters of numbers is summed from a table
// of their advances (in the 64ths of a pixel the layout works in, rounded
// at the end as the layout rounds its width) when the font lays them out
// without kerning (checked once per font, on every pair); any other text is
// measured whole.
class CellTextMeasure {
public:
    // Each of the 16 number characters is measured alone, then each of the 256 ordered pairs, and
    // a pair has to equal the sum of its two halves. One failure ends the measuring, because
    // additive short-circuits the remaining calls, and it also discards the widths already stored.
    explicit CellTextMeasure(const QFont& font) : metrics_(font)
    {
        static constexpr std::string_view kNumberCharacters = "0123456789.,-+E ";
        const QFontMetricsF exact(font);
        // Multiplying by 64 is exact in binary floating point, so the comparison with the rounded
        // value really asks whether the width is a whole number of 64ths. A width of 7.5 gives 480
        // and passes; 7.51 gives 480.64 and fails.
        auto in64ths = [&exact](const QString& t, long long& out) {
            const qreal w = exact.horizontalAdvance(t) * 64.0;
            out = std::llround(w);
            return static_cast<qreal>(out) == w && out >= 0;
        };
        bool additive = true;
        for (char a : kNumberCharacters) {
            long long w = 0;
            additive = additive && in64ths(QString(QChar::fromLatin1(a)), w);
            advance_[static_cast<unsigned char>(a)] = static_cast<int>(w);
        }
        for (char a : kNumberCharacters)
            for (char b : kNumberCharacters) {
                const char pair[2] = {a, b};
                long long w = 0;
                additive = additive && in64ths(QString::fromLatin1(pair, 2), w) &&
                           w == advance_[static_cast<unsigned char>(a)] + advance_[static_cast<unsigned char>(b)];
            }
        // With the table filled with -1, the first character of any text sends operator() to the
        // whole-text measurement, so no partly additive font is ever summed.
        if (!additive)
            advance_.fill(-1);
    }

    int operator()(const std::string& text) const
    {
        long long w = 0;
        // The byte is taken as unsigned so that Latin-1 characters above 127 index entries 128 to
        // 255 instead of going negative. One character outside the table drops the sum so far and
        // measures the text whole. An empty text gives 0.
        for (unsigned char ch : text) {
            const int a = advance_[ch];
            if (a < 0)
                return metrics_.horizontalAdvance(FromLatin1(text));
            w += a;
        }
        // Adding 32 before the shift rounds to the nearest pixel, with halves going up. Three
        // digits of 480 make 1440, which is 22.5 pixels; 1440 + 32 = 1472, and 1472 >> 6 = 23.
        return static_cast<int>((w + 32) >> 6);
    }

    // The measure of a font, made once.
    static const CellTextMeasure& Of(const QFont& font)
    {
        // Entries are keyed by the font's full description, so a changed size or weight gets a
        // measure of its own, and none is removed. The objects sit behind unique_ptr, so a
        // reference handed out stays good while the map grows.
        static std::map<QString, std::unique_ptr<CellTextMeasure>> made;
        std::unique_ptr<CellTextMeasure>& m = made[font.key()];
        if (!m)
            m = std::make_unique<CellTextMeasure>(font);
        return *m;
    }

private:
    QFontMetrics metrics_;
    // -1 means the character has no usable width of its own. The array is filled before the
    // constructor body runs, which then overwrites only the number characters.
    std::array<int, 256> advance_ = [] {
        std::array<int, 256> a;
        a.fill(-1);
        return a;
    }();
};

// This is only the starting height. Later steps read the height back from the grid's vertical
// header, which is where the present value is kept.
constexpr int kDesignRowHeight = 18;
constexpr int kHeadingRowHeight = 30;
constexpr int kHeadingPointSize = 18;
// A cell's text stands 2 pixels in from its left edge: a column measured to
// a text gets this much more so that the text shows whole.
constexpr int kTextMargin = 4;



// A box takes no focus, so clicking it while a cell is being edited does not count as leaving the
// grid. Mouse tracking makes move events arrive with no button pressed, which the hover handling
// in TableEventFilter depends on.
QCheckBox* MakeBox(QWidget* parent, const char* name, const char* caption, int left, int top, const QColor& colour)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(left, top, 48, 15);
    box->setFont(DesignFont(10));
    box->setFocusPolicy(Qt::NoFocus);
    SetFontColor(box, colour);
    box->setMouseTracking(true);
    return box;
}

QPushButton* MakeToolButton(QWidget* parent, const char* name, const char* caption, int top, const QColor& colour)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(100, top, 60, 15);
    b->setFont(DesignFont(10, true));
    // The button can be reached with Tab, but a click on it does not take the focus from the grid
    // or its cell editor.
    b->setFocusPolicy(Qt::TabFocus);
    SetFontColor(b, colour);
    return b;
}

// The width a tool strip needs to show every one of its tools, those that
// come and go with the shapes included.
int ToolStripWidth(const QFrame* strip)
{
    // Starting from 0 leaves an empty strip with just its frame. A rightmost edge at 254 and a
    // frame of 1 give 256.
    int right = 0;
    for (const QObject* o : strip->children())
        if (const auto* w = qobject_cast<const QWidget*>(o))
            right = std::max(right, RightOf(w));
    return right + 2 * strip->frameWidth();
}

} // namespace

// ---------------------------------------------------------------------------
// Components

void TMainForm::CreateTableComponents()
{
    // The tool strip's look controls.
    Label6 = new QLabel(QStringLiteral("Row height"), TableBtnPanel);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setGeometry(4, 7, 62, 16);
    auto* rowHeight = new UpDownButton(TableBtnPanel);
    rowHeight->setObjectName(QStringLiteral("Growheight"));
    rowHeight->setGeometry(66, 6, 34, 17);
    rowHeight->setRange(2, 100);
    rowHeight->setPosition(kDesignRowHeight);
    // The handler is told only the direction. GrowheightClick works out the new height from the
    // grid's present one, not from the button's position.
    rowHeight->setStepHandler([this](bool up) { GrowheightClick(up); });
    Growheight = rowHeight;

    Label12 = new QLabel(QStringLiteral("Font size"), TableBtnPanel);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setGeometry(108, 7, 52, 16);
    auto* fontSize = new UpDownButton(TableBtnPanel);
    fontSize->setObjectName(QStringLiteral("Gfontsize"));
    fontSize->setGeometry(160, 6, 34, 17);
    fontSize->setRange(0, 8);
    fontSize->setPosition(0);
    fontSize->setStepHandler([this](bool up) { GfontsizeClick(up); });
    Gfontsize = fontSize;

    GboldCheck = new QCheckBox(QStringLiteral("Bold"), TableBtnPanel);
    GboldCheck->setObjectName(QStringLiteral("GboldCheck"));
    GboldCheck->setGeometry(202, 5, 52, 20);
    GboldCheck->setFocusPolicy(Qt::NoFocus);
    // The toggled signal fires only when the state really changes, also when code sets it.
    // GboldCheckClick relies on this: its one-pixel step up is matched by a step down.
    connect(GboldCheck, &QCheckBox::toggled, this, [this] { GboldCheckClick(); });

    // The column tools panel: the six statistics boxes, Series, Format and
    // Chart, and the six value holders that are never shown.
    ColManagePanel->resize(162, 46);
    SumCheckBox = MakeBox(ColManagePanel, "SumCheckBox", "Sum", 2, 1, colors::Red);
    StdCheckBox = MakeBox(ColManagePanel, "StdCheckBox", "Std", 2, 15, colors::Green);
    RMSCheckBox = MakeBox(ColManagePanel, "RMSCheckBox", "Rms", 2, 29, palette().color(QPalette::WindowText));
    MinCheckBox = MakeBox(ColManagePanel, "MinCheckBox", "Min.", 50, 1, colors::Black);
    MeanCheckBox = MakeBox(ColManagePanel, "MeanCheckBox", "Mean", 50, 15, colors::Blue);
    MaxCheckBox = MakeBox(ColManagePanel, "MaxCheckBox", "Max.", 50, 29, colors::Black);
    IASBtn = MakeToolButton(ColManagePanel, "IASBtn", "Series", 1, colors::Blue);
    FormatBtn = MakeToolButton(ColManagePanel, "FormatBtn", "Format", 16, colors::Purple);
    ChartBtn = MakeToolButton(ColManagePanel, "ChartBtn", "Chart", 31, colors::Teal);
    auto holder = [this](const char* name) {
        auto* e = new QLineEdit(ColManagePanel);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setGeometry(0, 0, 60, 15);
        e->hide();
        e->setMouseTracking(true);
        return e;
    };
    ColSumEdit = holder("ColSumEdit");
    ColMeanEdit = holder("ColMeanEdit");
    ColStdEdit = holder("ColStdEdit");
    ColRmsEdit = holder("ColRmsEdit");
    ColMinEdit = holder("ColMinEdit");
    ColMaxEdit = holder("ColMaxEdit");
    // The position in these two arrays is the statistic's id, handed to the click and mouse move
    // handlers, so both must keep the same order. Id 2, for instance, is the Sum box and the Sum
    // holder.
    StatisticBoxes = {MinCheckBox, MaxCheckBox, SumCheckBox, MeanCheckBox, StdCheckBox, RMSCheckBox};
    StatisticHolders = {ColMinEdit, ColMaxEdit, ColSumEdit, ColMeanEdit, ColStdEdit, ColRmsEdit};
    for (int id = 0; id < StatisticCount; ++id) {
        StatisticBoxes[id]->installEventFilter(this);
        StatisticHolders[id]->installEventFilter(this);
        connect(StatisticBoxes[id], &QCheckBox::toggled, this, [this, id] { StatisticCheckBoxClick(id); });
    }
    connect(IASBtn, &QPushButton::clicked, this, [this] { IASBtnClick(); });
    connect(FormatBtn, &QPushButton::clicked, this, [this] { FormatBtnClick(); });
    connect(ChartBtn, &QPushButton::clicked, this, [this] { ChartBtnClick(); });

    connect(TableControlBtn, &QPushButton::clicked, this, [this] { TableControlBtnClick(); });

    // The grid: its keys, and the focus entering or leaving it or its cell editor.
    TableGrid->installEventFilter(this);
}

// Returning true stops the event here. Focus changes and mouse moves are only observed and go on
// to their widget; keys are stopped when they were used up or their editor is gone, and context
// menu events when they belong to the table.
bool TMainForm::TableEventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const bool gridPart = watched == TableGrid || watched->property("tableCellEditor").toBool();
        if (!gridPart)
            return false;
        // The cell editor counts as the grid; leaving the window is no exit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (type == QEvent::FocusIn && !GridFocused) {
            GridFocused = true;
            TableGridEnter();
        } else if (type == QEvent::FocusOut && GridFocused && reason != Qt::ActiveWindowFocusReason &&
                   reason != Qt::PopupFocusReason) {
            // Qt has already recorded the new focus widget when it sends FocusOut. A move between
            // the grid and its own editor is therefore seen as staying inside, and GridFocused
            // keeps TableGridEnter and TableGridExit paired.
            const QWidget* now = QApplication::focusWidget();
            if (!now || (now != TableGrid && !TableGrid->isAncestorOf(now))) {
                GridFocused = false;
                TableGridExit();
            }
        }
        return false;
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const bool fromEditor = watched->property("tableCellEditor").toBool();
        // A key the editor leaves alone travels on to the grid: it is handled once.
        if (!fromEditor && (watched != TableGrid || !TableGrid->hasFocus()))
            return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        // The handlers may close the cell editor the key came to; a closed
        // editor is not handed the key any further.
        const QPointer<QObject> alive(watched);
        if (type == QEvent::KeyRelease) {
            // X11 repeats releases while a key is held; a held key acts once.
            if (!ke->isAutoRepeat())
                TableGridKeyUp(ke->key(), ke->modifiers());
            return !alive;
        }
        // This has to run before the key reaches the editor. It records the current cell and its
        // text, and TableGridKeyUp later compares the cell with that record to decide whether the
        // keystroke changed anything.
        TableGridKeyDown(ke->key(), ke->modifiers());
        // The key is turned into the character code that TableGridKeyPress expects. Ctrl with a
        // letter gives 1 to 26 by its place in the alphabet: Ctrl+C is 3 and Ctrl+V is 22. Zero
        // means there is no character, and the handler is not called.
        int character = 0;
        // Only Ctrl and Shift are compared, so the Insert key of the numeric pad, which carries
        // the keypad modifier, matches too.
        const Qt::KeyboardModifiers held = ke->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
        if ((ke->modifiers() & Qt::ControlModifier) && ke->key() >= Qt::Key_A && ke->key() <= Qt::Key_Z)
            character = ke->key() - Qt::Key_A + 1;
        else if (ke->key() == Qt::Key_Insert && held == Qt::ShiftModifier)
            character = 22; // Shift+Insert pastes as ctrl-V does
        else if (ke->key() == Qt::Key_Insert && held == Qt::ControlModifier)
            character = 3; // Ctrl+Insert copies as ctrl-C does
        else if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            character = 13;
        else if (!ke->text().isEmpty())
            character = ke->text().at(0).unicode();
        const bool used = character != 0 && TableGridKeyPress(character);
        if (!alive)
            return true;
        // With editing off a typed character does nothing (the view would
        // otherwise jump to a cell beginning with it).
        const bool printable = !ke->text().isEmpty() && ke->text().at(0).isPrint();
        return used || (!fromEditor && printable && !CellEditingOn);
    }
    if (type == QEvent::ContextMenu) {
        // A right click anywhere in the table, over the cell editor too,
        // opens the table's menu, never the editor's own.
        const bool gridPart = watched->property("tableCellEditor").toBool() ||
                              (TableGrid->model() && (watched == TableGrid->viewport() ||
                                                      watched == TableGrid->horizontalHeader()->viewport()));
        if (!gridPart)
            return false;
        // The widget goes along with the event because the event's position is in that widget's
        // coordinates.
        TableGridContextMenu(static_cast<QWidget*>(watched), *static_cast<QContextMenuEvent*>(event));
        return true;
    }
    if (type == QEvent::MouseMove) {
        // The widget's index in the arrays gives the statistic's id. The event is let through
        // afterwards so that the box still reacts to the pointer.
        for (int id = 0; id < StatisticCount; ++id) {
            if (watched == StatisticBoxes[id] || watched == StatisticHolders[id]) {
                const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
                StatisticCheckBoxMouseMove(id, pos.x(), pos.y());
                return false;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Layout and look

void TMainForm::SetupTableGrid()
{
    // The model's presence marks the one-time part as done: the view, delegate, connections and
    // first selection are made once. The headings, column widths, heading height and strip layout
    // below are set again on each call.
    if (!TableGrid->model()) {
        auto* model = new GridTableModel(Grid(), TableGrid);
        auto* heading = new GridHeadingView(TableGrid);
        heading->setObjectName(QStringLiteral("TableGridHeading"));
        // The heading and the cells share this function, which builds the state from the form's
        // present values whenever it is called. A change of mode or of the Bold box therefore
        // needs only a repaint, not a new copy of the state.
        auto state = [this] {
            GridDrawState s;
            s.calcMode = CalcMode;
            s.applicationMode = ApplicationMode;
            s.bold = GboldCheck->isChecked();
            return s;
        };
        heading->setStateSource(state);
        TableGrid->setHorizontalHeader(heading);
        TableGrid->setModel(model);
        // A widget added to a parent that is already on screen stays hidden until it is shown.
        heading->show();

        // The delegate is given the address of the sheet header, not a snapshot, so the header has
        // to stay in place as long as the grid lives.
        auto* delegate = new GridCellDelegate(&CalcSheetHeader, TableGrid);
        delegate->setStateSource(state);
        delegate->setGeometryRecorder([this](int col, int left, int right, int lastFitting) {
            RecordCellGeometry(TableGridGeometry, col, left, right, lastFitting);
        });
        // Every cell editor writes each key's text into its cell at once, so
        // the key handlers read the cell as it now stands.
        delegate->setEditorHook([this](QWidget* editor, const QModelIndex& index) {
            // TableEventFilter recognises a cell editor by this property alone, for focus, keys
            // and the context menu. An editor without it would count as a widget outside the grid.
            editor->setProperty("tableCellEditor", true);
            editor->installEventFilter(this);
            CellEditor = editor;
            // Qt deletes a closed editor later, possibly after the next one has opened. The
            // comparison keeps the late deletion of an old editor from clearing the pointer to the
            // new one.
            connect(editor, &QObject::destroyed, this, [this, editor] {
                if (CellEditor == editor)
                    CellEditor = nullptr;
            });
            if (auto* line = qobject_cast<QLineEdit*>(editor)) {
                // The column and row are copied because the index is only meant for use during
                // this call, while the connection lasts as long as the editor.
                const int col = index.column();
                const int row = index.row();
                connect(line, &QLineEdit::textChanged, this,
                        [this, col, row](const QString& text) { Grid().setCell(col, row, ToLatin1(text)); });
            }
        });
        TableGrid->setItemDelegate(delegate);

        QHeaderView* rows = TableGrid->verticalHeader();
        rows->hide();
        // The hidden vertical header still decides the row heights. Without this minimum the
        // style's own limit would stop SetDefaultRowHeight from reaching small values.
        rows->setMinimumSectionSize(1);
        rows->setSectionResizeMode(QHeaderView::Fixed);
        rows->setDefaultSectionSize(kDesignRowHeight);
        // Grid row 0 is shown by the heading above the cells.
        TableGrid->setRowHidden(0, true);
        // A contiguous selection is a single rectangle, which is the form the block delete in
        // TableGridKeyUp works on.
        TableGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
        TableGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
        TableGrid->setShowGrid(true);
        TableGrid->setWordWrap(false);
        // Editing starts switched off; SetCellEditing installs and removes the triggers as cells
        // are selected.
        TableGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        TableGrid->setTabKeyNavigation(false);

        // Setting a model gives the view a new selection model, so this connection has to come
        // after setModel. The view gets its model only once, so the connection holds.
        connect(TableGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, heading](const QModelIndex& current, const QModelIndex&) {
                    heading->viewport()->update();
                    if (current.isValid())
                        TableGridSelectCell(current.column(), current.row());
                });
        connect(TableGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { TableGridTopLeftChanged(); });
        connect(TableGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { TableGridTopLeftChanged(); });
        // The first data cell becomes current under the guard, so TableGridSelectCell returns at
        // once and neither steps the field nor opens an editor during setup.
        SetGridCurrentCell(0, GridModel::FirstDataRow, true);
    }

    WriteGridHeadings(Grid());
    int sum = 0;
    for (int i = 0; i < GridModel::ColumnCount; ++i) {
        const int w = EmptyColumnWidth(i);
        TableGrid->setColumnWidth(i, w);
        sum += w;
    }
    TableGrid->resize(30 + sum, TableGrid->height());
    SetHeadingRowHeight(kHeadingRowHeight);
    // The tool strip runs along the top of the table panel, the grid below it.
    SetAlign(TableBtnPanel, Align::Top);
    InstallTableMouseHandlers();
}

int TMainForm::DefaultRowHeight() const
{
    return TableGrid->verticalHeader()->defaultSectionSize();
}

int TMainForm::HeadingRowHeight() const
{
    return TableGrid->horizontalHeader()->height();
}

void TMainForm::SetDefaultRowHeight(int height)
{
    // The floor of 1 matters for the Bold box, which takes a pixel off with no lower limit of its
    // own.
    TableGrid->verticalHeader()->setDefaultSectionSize(std::max(1, height));
}

void TMainForm::SetHeadingRowHeight(int height)
{
    QHeaderView* heading = TableGrid->horizontalHeader();
    // A fixed height keeps the header from sizing itself to its font. The look handlers call this
    // after their changes to bring the heading back to its height.
    heading->setFixedHeight(height);
    heading->viewport()->update();
    TableGrid->viewport()->update();
}

int TMainForm::EmptyColumnWidth(int col) const
{
    QFont headingFont = TableGrid->font();
    headingFont.setPointSize(kHeadingPointSize);
    headingFont.setBold(true);
    static const char* const letters = "ABCDEFGHIJKLMNOPQ";
    // The letters are indexed by column, so the string needs at least one letter for each grid
    // column. A column outside the grid is measured as two spaces.
    const char letter = col >= 0 && col < GridModel::ColumnCount ? letters[col] : ' ';
    return QFontMetrics(headingFont).horizontalAdvance(QString(QChar::fromLatin1(letter)) + QLatin1Char(' '));
}

int TMainForm::GridTextWidth(const std::string& text) const
{
    // The result is the bare text width in the present font; callers add whatever margin they
    // need.
    return QFontMetrics(TableGrid->font()).horizontalAdvance(FromLatin1(text));
}

void TMainForm::GrowheightClick(bool up)
{
    // A step down is taken only from 4 or more, so the lowest height reached here is 3.
    const int h = DefaultRowHeight();
    if (up)
        SetDefaultRowHeight(h + 1);
    else if (h >= 4)
        SetDefaultRowHeight(h - 1);
    SetHeadingRowHeight(kHeadingRowHeight);
}

void TMainForm::GfontsizeClick(bool up)
{
    QFont font = TableGrid->font();
    // pointSize is -1 for a font set in pixels; QFontInfo then supplies the size actually in use.
    const int size = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    // The size moves by 2 points and stops at 1: from 9 up gives 11, from 2 down gives 1 instead
    // of 0.
    font.setPointSize(std::max(1, size + (up ? 2 : -2)));
    TableGrid->setFont(font);
    // Every field column is widened to its longest text.
    const QFontMetrics metrics(font);
    for (int col = 0; col < GridModel::DataColumns; ++col) {
        // A negative row means there is no text to measure, and the column keeps its width.
        // Otherwise the width is set outright from the new font plus 16 pixels, so a column can
        // also get narrower.
        const int row = LongestColumnTextRow(Grid(), col);
        if (row >= 0)
            TableGrid->setColumnWidth(col, metrics.horizontalAdvance(FromLatin1(Grid().cell(col, row))) + 16);
    }
    SetHeadingRowHeight(kHeadingRowHeight);
}

void TMainForm::GboldCheckClick()
{
    SetDefaultRowHeight(DefaultRowHeight() + (GboldCheck->isChecked() ? 1 : -1));
    SetHeadingRowHeight(kHeadingRowHeight);
}

void TMainForm::TableGridTopLeftChanged()
{
    SuppressShapeRedraw = 1;
}

// The point is in the grid widget's own coordinates, heading included. A hit on the heading gives
// row 0, which is hidden among the cells below; a point on no cell gives -1 for both column and
// row.
std::array<int, 2> TMainForm::GridCellAt(int x, int y) const
{
    const QPoint p(x, y);
    const QHeaderView* heading = TableGrid->horizontalHeader();
    if (!heading->isHidden() && heading->geometry().contains(p)) {
        const int col = heading->logicalIndexAt(p.x() - heading->x());
        if (col < 0)
            return {-1, -1};
        return {col, 0};
    }
    const QWidget* viewport = TableGrid->viewport();
    const QPoint v = viewport->mapFrom(TableGrid, p);
    if (!viewport->rect().contains(v))
        return {-1, -1};
    const QModelIndex index = TableGrid->indexAt(v);
    if (!index.isValid())
        return {-1, -1};
    return {index.column(), index.row()};
}

int TMainForm::BottomVisibleRow()
{
    // The point lies about one row above the bottom of the panel, measured from the top of the
    // grid. A panel of 400, a strip of 30 and rows of 18 give y = 351. The result is -1 when the
    // rows end above that point.
    const int y = TablePanel->height() - TableBtnPanel->height() - DefaultRowHeight() - 1;
    return GridCellAt(17, y)[1];
}

int TMainForm::GridCurrentColumn() const
{
    const QModelIndex index = TableGrid->currentIndex();
    return index.isValid() ? index.column() : -1;
}

int TMainForm::GridCurrentRow() const
{
    const QModelIndex index = TableGrid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// A cell outside the model is ignored. When guarded, the cell becomes current without the work of
// TableGridSelectCell: no field stepping, no change of editing and no notices.
void TMainForm::SetGridCurrentCell(int col, int row, bool guarded)
{
    QAbstractItemModel* model = TableGrid->model();
    if (!model || col < 0 || col >= model->columnCount() || row < 0 || row >= model->rowCount())
        return;
    // The current-cell signal is handled inside setCurrentIndex, so the guard needs to be up only
    // around that call. Putting the earlier value back lets this run inside a section that already
    // holds the guard.
    const std::uint8_t before = ChangeGuard;
    if (guarded)
        ChangeGuard = 1;
    // The model takes the row first, the reverse of this method's own order.
    TableGrid->setCurrentIndex(model->index(row, col));
    if (guarded)
        ChangeGuard = before;
}

void TMainForm::TableGridEnter()
{
    // The focus that reading a sheet pushed by the list window gives the grid
    // (on a desktop where the main window is the active one) is the list's
    // own doing, not the user going on in the table: the list stays.
    const bool listPushing = ListFormCreated == 1 && SheetListWindow && SheetListWindow->PushingRow;
    if (ListFormShown == 1 && !listPushing) {
        CloseSheetListWindow();
        ListFormShown = 0;
        ProcessPendingMessages();
    }
    // An open message gives its place back to the file panel, and the save and read panel returns
    // to its stored width.
    if (!MessControlPanel->isHidden()) {
        MessControlPanel->hide();
        SaveReadControlPanel->resize(SaveReadPanelWidth, SaveReadControlPanel->height());
        FileMarkPanel->show();
        ProcessPendingMessages();
    }
    if (ChartFormCreated == 1 && ChartWindowShowing()) {
        CloseChartWindow();
        ProcessPendingMessages();
    }
    CloseSheetDataPanel(true);
    // This comes last so that a notice it raises for a calculated cell is not closed by the steps
    // above.
    if (GridCurrentColumn() >= 0)
        PrepareCellEditing(GridCurrentColumn(), GridCurrentRow());
}

void TMainForm::TableGridExit()
{
    // With no message showing, editing is left switched on, so coming back to the grid can carry
    // on in the same cell.
    if (MessControlPanel->isHidden())
        return;
    // Switching editing off also commits and closes an editor open on the current cell, so its
    // text is kept.
    SetCellEditing(false);
    ProcessPendingMessages();
    MessControlPanel->hide();
    FileMarkPanel->show();
}

// ---------------------------------------------------------------------------
// Column activation and kinds

int TMainForm::TableToolsWidth() const
{
    return ToolStripWidth(TableBtnPanel) + 2 * TablePanel->frameWidth();
}

void TMainForm::ShowTableControlFor(int f)
{
    if (f < 0 || f >= FieldCount)
        return;
    if (FormulaTexts[f].empty()) {
        // The column letter has to stay the last character of the caption, because
        // TableControlBtnClick reads it back from there for its hint.
        TableControlBtn->setText(QStringLiteral("Activate table column ") + QChar::fromLatin1(ColumnLetters[f]));
        TableControlBtn->show();
    } else {
        TableControlBtn->hide();
    }
}

// Turns the current field's column into an input column. Both refusals come before anything is
// changed; then the field's texts, kind and values are switched, the column is selected and
// classified, the window is enlarged to show the table, and the statistics are updated last.
void TMainForm::TableControlBtnClick()
{
    const int f = CurrentField;
    if (f < 0 || f >= FieldCount)
        return;
    if (CalcSheetHeader.ColumnKinds[f] == 1) {
        ShowMessageCode(19);
        return;
    }
    // The formula line must be empty, since activation is about to write its own text there.
    if (!FormulaAEdit->text().isEmpty()) {
        ShowMessageCode(11);
        return;
    }
    if (GuideId >= FirstButtonGuide || GuideId == -1)
        ShowGuide(CalcMode);
    HoverClock = RunClockMs();

    const std::string marker = ColumnMarker(f);
    ChangeGuard = 1;
    const std::string editText = ActivationEditText(CalcMode, f);
    FormulaAEdit->setText(FromLatin1(editText));
    // The cursor goes behind the first character, or to 0 when the text is empty.
    FormulaAEdit->setCursorPosition(std::min<int>(1, static_cast<int>(editText.size())));
    ShowFieldFormula(f, editText);
    FormulaTexts[f].clear();
    CalcSheetHeader.ColumnKinds[f] = 1;
    SetFontColor(ResultLabels[f], colors::Green);
    SetFontColor(SubResultLabels[f], colors::Green);
    ResultLabels[f]->setText(QString(QChar::fromLatin1(ColumnLetters[f])));
    // ShowTableControlFor goes by this text: once it is not empty, the activation button is hidden
    // for the field.
    FormulaTexts[f] = marker;
    ChangeGuard = 0;

    if (CalcMode <= 7) {
        ResultPanels[f]->hide();
        ResultLabels[f]->setText(QStringLiteral("?"));
        FieldValues[f] = 0;
        SubResultLabels[f]->clear();
        SubResultLabels[f]->hide();
        // The label sits 2 pixels from the panel's right edge and is centred in the row. A panel
        // of 200 with a label of 30 by 16 in a row of 24 puts it at x = 168, y = 4.
        auto place = [this](QLabel* label, int field) {
            label->move(FieldPanels[field]->width() - label->width() - 2, (FieldRowHeight - label->height()) / 2);
            label->show();
        };
        place(InputColumnLabels[f], f);
        int list[16];
        const int count = CollectDependentFields(f, list);
        // Entry 0 is passed over; the entries after it get the calculated-column label and start
        // again from 0.
        for (int n = 1; n < count; ++n) {
            const int j = list[n];
            place(CalcColumnLabels[j], j);
            FieldValues[j] = 0;
        }
        if (CalcMode == 0)
            ShowGuide(0);
    }

    // The grid's current column becomes the field's, on its notes row.
    const int minimum = GridTextWidth("2000.33");
    if (TableGrid->columnWidth(f) < minimum)
        TableGrid->setColumnWidth(f, minimum);
    // The guard is needed because the field is already the right one and the column is not yet
    // classified; the selection handler would act too early.
    SetGridCurrentCell(f, 1, true);

    ClassifyColumns(-1);

    Grid().setCell(GridModel::StampColumn, 1, std::string(StampHeading));
    TableGrid->setColumnWidth(GridModel::StampColumn, GridTextWidth(std::string(StampHeading)) + kTextMargin);
    int w = 80;
    for (int c = 0; c < GridModel::ColumnCount; ++c)
        w += TableGrid->columnWidth(c);
    if (GColorCombo)
        w = std::max(w, GColorCombo->x() + GColorCombo->width());
    // The whole tool strip shows, where the screen allows.
    w = std::max(w, TableToolsWidth());
    const QRect screenRect = ScreenRect();
    // The window is only ever widened here, then centred. With a left panel of 300, w = 900 and a
    // screen of 1280 it becomes 1200 wide at x = 40; on a screen of 1100 it is held to 1095.
    if (width() < LeftControlPanel->width() + w) {
        const int newWidth = std::min(LeftControlPanel->width() + w, screenRect.width() - 5);
        setGeometry((screenRect.width() - newWidth) / 2, y(), newWidth, height());
    }
    // The window is raised to at least two thirds of the screen: 720 on a screen of 1080, placed
    // at y = 180.
    if (height() < screenRect.height() * 2 / 3) {
        const int newHeight = screenRect.height() * 2 / 3;
        setGeometry(x(), (screenRect.height() - newHeight) / 2, width(), newHeight);
    }

    SetAlign(TableGrid, Align::Client);
    ProcessPendingMessages();
    UpdateColumnStatistics(f);

    if (MessControlPanel->isHidden()) {
        const QString caption = TableControlBtn->text();
        const char letter = caption.isEmpty() ? 'A' : caption.back().toLatin1();
        ShowErrorLines({FromLatin1(ActivationHintLine(letter, MaxRows))});
    }
}

void TMainForm::ClassifyColumns(int col)
{
    // The namespace has to be spelled out, because this method hides the free function of the same
    // name. That function decides; the loop below carries its results over to the form.
    const std::vector<ColumnClassification> list = numexa::ClassifyColumns(Grid(), CalcSheetHeader, col, CalcMode);
    for (const ColumnClassification& c : list) {
        if (c.drawCaption) {
            // An empty stored formula leaves the field's present text alone, and only the caption
            // is drawn.
            if (!c.storedFormula.empty())
                FormulaTexts[c.column] = c.storedFormula;
            ShowFieldFormula(c.column, c.drawnCaption);
        }
        // In the calculator modes the formula line is locked while the current field's column
        // holds input. If that column is not in the list, the line stays as it was.
        if (CalcMode <= 7 && c.column == CurrentField)
            FormulaAEdit->setReadOnly(c.inputColumn);
    }
}

void TMainForm::Clear_DateTime_Col()
{
    ClearStaleStamps(Grid());
}

// ---------------------------------------------------------------------------
// Column services

int TMainForm::CountColumnData(int col)
{
    return numexa::CountColumnData(Grid(), col);
}

void TMainForm::ClearColumn(int col)
{
    if (col < 0 || col >= FieldCount)
        return;
    // Every data cell down to the last one in use is emptied (data below a
    // gap of empty rows would otherwise survive into the next work), and the
    // rows left empty lose their stamps; the stamp heading stays.
    ClearColumnData(Grid(), CalcSheetHeader, col);
    if (CalcSheetHeader.ColumnKinds[col] == 1) {
        // The earlier value is kept so that a caller already holding the guard still holds it
        // afterwards.
        const std::uint8_t before = ChangeGuard;
        ChangeGuard = 1;
        FormulaAEdit->setText(LetterButtons[col]->text());
        ShowFieldFormula(CurrentField, ToLatin1(FormulaAEdit->text()));
        FormulaAEdit->setReadOnly(true);
        ChangeGuard = before;
    }
}

// Widens a column to one cell's text, or to the widest text of the whole column when row is
// negative. It never narrows a column.
void TMainForm::FitColumnWidth(int col, int row, int widenWindow)
{
    if (col < 0 || col >= GridModel::ColumnCount || !TableGrid->model())
        return;
    const CellTextMeasure& measure = CellTextMeasure::Of(TableGrid->font());
    auto textWidth = [&measure](const std::string& t) { return measure(t); };
    const int needed = row < 0 ? WidestColumnText(Grid(), col, textWidth) : textWidth(Grid().cell(col, row));
    const int current = TableGrid->columnWidth(col);
    if (current >= needed + 10)
        return;
    // With a text of 60 and a column of 50, the column becomes 70 and grow is 20, which the window
    // gains as well.
    const int grow = needed + 10 - current;
    TableGrid->setColumnWidth(col, needed + 10);
    if (widenWindow == 1 && AlignOf(this) == Align::None) {
        const QRect screenRect = ScreenRect();
        const int newWidth = width() + grow;
        // If the wider window would not fit on the screen, only the column grows and the window
        // keeps its size and place.
        if (newWidth < screenRect.width())
            setGeometry((screenRect.width() - newWidth) / 2, y(), newWidth, height());
    }
}
