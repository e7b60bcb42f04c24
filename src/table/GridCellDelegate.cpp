/*
 * Turns a cell's position, text and window state into a look, then paints that look, and keeps
 * line editors to text one cell can hold. Painting starts by recording the cell's edges, then asks
 * the state source, the selection and the current column. DecideCellLook works from those plain
 * values alone and touches no widget, and the painters translate its answer into brush, font and
 * pen before DrawCellText runs. The heading view takes the same path with the row fixed at 0, so
 * both places agree on heading colours. State is fetched anew for every painted cell, so a mode
 * change shows at the next repaint.
 */
#include "table/GridCellDelegate.h"

#include "formula/NumberText.h"
#include "platform/Colors.h"
#include "sheets/SheetRecords.h"
#include "table/GridModel.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetricsF>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>
#include <QValidator>

namespace numexa {

namespace {

constexpr int kHeadingPointSize = 18;
constexpr int kTextInset = 2; // the text stands this far right of and below the cell's corner

// Each label is matched with its trailing blank at position 0, so "Summary" is not taken for "Sum
// ". The last return is also reached by a text without any label, so callers test with
// IsStatisticsRowText first.
CellTextColour StatisticsColour(const std::string& text)
{
    if (text.rfind("Sum ", 0) == 0)
        return CellTextColour::Red;
    if (text.rfind("Mean ", 0) == 0)
        return CellTextColour::Blue;
    if (text.rfind("Std ", 0) == 0)
        return CellTextColour::Green;
    return CellTextColour::Black; // "RMS ", "Min ", "Max "
}

// The highlight matters for Default alone: a fixed colour stays the same on a selected cell.
QColor TextColour(CellTextColour colour, const QPalette& palette, bool highlighted)
{
    switch (colour) {
    case CellTextColour::Black: return colors::Black;
    case CellTextColour::Red: return colors::Red;
    case CellTextColour::Blue: return colors::Blue;
    case CellTextColour::Green: return colors::Green;
    case CellTextColour::Grey: return colors::Gray;
    case CellTextColour::Default: break;
    }
    return palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text);
}

// Keeps a cell editor's text to one cell's text whatever puts it there
// (typing, the editor's own paste, a drop, the program).
class OneCellValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Cuts the input in place and accepts the result, so no key or paste is refused; it just loses
    // what a cell cannot hold.
    State validate(QString& input, int& pos) const override
    {
        input = OneCellText(input, &pos);
        return Acceptable;
    }
};

} // namespace

QString OneCellText(const QString& text, int* cursor)
{
    QString out;
    out.reserve(text.size());
    const qsizetype caretBefore = cursor ? *cursor : 0;
    // Caret and text are tracked separately because dropped characters shift later positions. For
    // "a", NUL, "b" with the caret at 2, the loop reaches index 2 when the output holds one
    // character, so the result is "ab" with the caret at 1. A caret past the cut stays -1 here and
    // ends up behind the last kept character.
    qsizetype caret = -1; // where the caret lands in the new text
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (caret < 0 && i >= caretBefore)
            caret = out.size();
        const char16_t u = text[i].unicode();
        if (u == u'\t' || u == u'\r' || u == u'\n')
            break;
        if (u == 0)
            continue;
        out += u <= 0xFF ? QChar(u) : QChar(u'?');
        // A character of two UTF-16 units is one "?".
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
    }
    if (cursor)
        *cursor = static_cast<int>(caret < 0 ? out.size() : caret);
    return out;
}

void DrawCellText(QPainter& painter, const QRect& rect, const QString& text)
{
    // Only the left and top edges move in; text may run up to the cell's right and bottom edges.
    const QRect inner = rect.adjusted(kTextInset, kTextInset, 0, 0);
    // The line layout only matters for control characters (and fonts other
    // than the cell's own for characters beyond ASCII): a plain text takes
    // the same place from its baseline.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7F;
    });
    if (!plain) {
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        return;
    }
    if (text.isEmpty())
        return;
    // Drawing at a point places the baseline there, not the top of the text, so the font's ascent
    // is added to keep the line in the same place as the laid-out branch.
    painter.drawText(QPointF(inner.left(), inner.top() + QFontMetricsF(painter.font()).ascent()), text);
}

QRect GridSelectionRect(const QAbstractItemView* view)
{
    if (!view || !view->selectionModel())
        return QRect();
    QRect rect;
    const QItemSelection selection = view->selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        // Both corners are inclusive: columns 2 to 4 of row 3 give a width of 3 and a height of 1,
        // so width times height counts cells.
        const QRect r(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
        // The union also takes in unselected cells between ranges. Cells (1, 2) and (3, 5)
        // selected alone give a 3 by 4 rectangle, and its 12 cells all count as inside.
        rect = rect.isNull() ? r : rect.united(r);
    }
    if (rect.isNull()) {
        const QModelIndex current = view->currentIndex();
        if (current.isValid())
            rect = QRect(current.column(), current.row(), 1, 1);
    }
    return rect;
}

// The tests run from the most specific row to the general case, and the first that applies
// returns. A look returned with redraw false makes paint ignore its colour and bold, which leaves
// the plain palette drawing.
CellLook DecideCellLook(int col, int row, const std::string& text, const GridDrawState& state,
                        const TCalcSheetHeaderRec* header, int currentColumn, bool insideSelection,
                        bool multiCellSelection)
{
    CellLook look;
    const bool greyedColumn = state.calcMode == 8 && state.applicationMode == 1 && col >= 0 && col <= 6;
    if (row == 0) {
        look.redraw = true;
        look.heading = true;
        look.bold = true;
        look.buttonFace = true;
        if (state.calcMode == 9)
            look.colour = CellTextColour::Blue;
        else
            look.colour = col == currentColumn ? CellTextColour::Red : CellTextColour::Black;
        return look;
    }
    if (row == 1) {
        // Here being inside is enough, even for a single current cell: without the button face,
        // paint can show the highlight. Data rows below give up their look only in a selection of
        // several cells.
        if (insideSelection)
            return look;
        look.redraw = true;
        look.bold = state.bold;
        look.buttonFace = true;
        look.colour = greyedColumn ? CellTextColour::Grey : CellTextColour::Black;
        return look;
    }
    if (multiCellSelection && insideSelection)
        return look;
    if (state.calcMode <= 7) {
        if (col < 0 || col >= GridModel::ColumnCount)
            return look;
        look.bold = state.bold;
        // A statistics label outranks the header's marked rows, and green is tested before red, so
        // a row named in both is green.
        if (IsStatisticsRowText(text)) {
            look.colour = StatisticsColour(text);
        } else if (header && col < GridModel::DataColumns) {
            // The stamp column has no red or green rows.
            if (row == header->GreenRows[col])
                look.colour = CellTextColour::Green;
            else if (row == header->RedRows[col])
                look.colour = CellTextColour::Red;
        }
        // A cell with neither bold nor a colour of its own is left to the plain look.
        look.redraw = look.bold || look.colour != CellTextColour::Default;
        return look;
    }
    if (greyedColumn) {
        look.redraw = true;
        look.colour = CellTextColour::Grey;
    }
    return look;
}

// The column returned is the one that reaches the edge, so it may be partly cut off. With 64 pixel
// columns and a grid of 200, s is 66, 131, 196 and 261; 198 is still short and 263 is not, so the
// result is 3.
int LastFittingColumn(const std::function<int(int)>& columnWidth, int gridWidth)
{
    int s = 1;
    for (int i = 0; i <= 15; ++i) {
        s += columnWidth(i) + 1;
        if (s + 2 >= gridWidth)
            return i;
    }
    return 16;
}

GridCellDelegate::GridCellDelegate(const TCalcSheetHeaderRec* header, QObject* parent)
    : QStyledItemDelegate(parent), header_(header)
{
}

// Shares recorder_ with setGeometryRecorder, so the later call of the two wins. The lambda keeps
// the bare pointer: the record must live as long as painting goes on, or be withdrawn with null.
void GridCellDelegate::setGeometry(TableGridGeometryRec* geometry)
{
    if (!geometry) {
        recorder_ = nullptr;
        return;
    }
    recorder_ = [geometry](int col, int left, int right, int lastFitting) {
        RecordCellGeometry(*geometry, col, left, right, lastFitting);
    };
}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setFrame(false);
        // The line editor is the validator's parent and deletes it along with itself.
        line->setValidator(new OneCellValidator(line));
    }
    if (editor && editorHook_)
        editorHook_(editor, index);
    return editor;
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const QString text = index.data(Qt::EditRole).toString();
        // setText would move the caret to the end and clear the undo history, so it is skipped
        // when nothing differs.
        if (line->text() != text)
            line->setText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

// Returning false for Enter lets the key go on to the editor without reaching the base class,
// which would commit the text and close the editor.
bool GridCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int col = index.column();
    const int row = index.row();
    const QRect& rect = option.rect;

    if (recorder_) {
        int lastFitting = 16;
        if (const auto* table = qobject_cast<const QTableView*>(option.widget))
            lastFitting = LastFittingColumn([table](int i) { return table->columnWidth(i); }, table->width());
        // The right edge is left plus width, one more than rect.right(): a cell at 0 with width 64
        // records 64, not 63.
        recorder_(col, rect.left(), rect.left() + rect.width(), lastFitting);
    }

    const GridDrawState state = stateSource_ ? stateSource_() : GridDrawState{};
    const QRect selection = GridSelectionRect(view);
    const bool inside = selection.contains(col, row);
    const bool multi = selection.width() * selection.height() > 1;
    const int currentColumn = view && view->currentIndex().isValid() ? view->currentIndex().column() : -1;
    const QString qtext = index.data(Qt::DisplayRole).toString();
    // The label tests compare bytes, so they get a Latin-1 copy; the drawing below still uses the
    // original text.
    const std::string text = qtext.toLatin1().toStdString();
    const CellLook look = DecideCellLook(col, row, text, state, header_, currentColumn, inside, multi);

    // The grid draws the focused cell as selected.
    const bool highlighted = row > 0 && !look.buttonFace &&
                             ((option.state & QStyle::State_Selected) || (view && view->currentIndex() == index));
    QColor brush;
    if (row == 0 || look.buttonFace)
        brush = colors::BtnFace;
    else if (highlighted)
        brush = option.palette.color(QPalette::Highlight);
    else
        brush = option.palette.color(QPalette::Base);

    QFont font = option.font;
    // Bold is set both ways here, so a redrawn cell whose look is not bold loses any bold of the
    // option's font.
    if (look.redraw) {
        if (look.heading)
            font.setPointSize(kHeadingPointSize);
        font.setBold(look.bold);
    }

    painter->save();
    // Without the clip a long text would run over the neighbouring cell.
    painter->setClipRect(rect);
    painter->fillRect(rect, brush);
    painter->setFont(font);
    painter->setPen(TextColour(look.redraw ? look.colour : CellTextColour::Default, option.palette, highlighted));
    DrawCellText(*painter, rect, qtext);
    painter->restore();
}

GridHeadingView::GridHeadingView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    // Lets a column be dragged down to a single pixel instead of stopping at the style's minimum.
    setMinimumSectionSize(1);
    setSectionResizeMode(QHeaderView::Interactive);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void GridHeadingView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    // The current column comes from the parent view; under any other parent it stays -1 and no
    // heading turns red.
    const auto* view = qobject_cast<const QAbstractItemView*>(parentWidget());
    const GridDrawState state = stateSource_ ? stateSource_() : GridDrawState{};
    const int currentColumn = view && view->currentIndex().isValid() ? view->currentIndex().column() : -1;
    QString text;
    if (model())
        text = model()->index(0, logicalIndex).data(Qt::DisplayRole).toString();
    // The null header and the false selection flags have no effect, because row 0 returns before
    // they are read. That branch also sets redraw in every case, so the look is applied below
    // without testing it.
    const CellLook look = DecideCellLook(logicalIndex, 0, text.toLatin1().toStdString(), state, nullptr,
                                         currentColumn, false, false);
    QFont font = this->font();
    font.setPointSize(kHeadingPointSize);
    font.setBold(look.bold);

    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, colors::BtnFace);
    // The border lines come after the fill, which would otherwise cover them.
    painter->setPen(colors::Gray);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setFont(font);
    painter->setPen(TextColour(look.colour, palette(), false));
    DrawCellText(*painter, rect, text);
    painter->restore();
}

} // namespace numexa
