#pragma once
// The cell drawing of the data table: the heading row, the notes row, the
// statistics rows in the colours of their labels, the red and green rows of
// the sheet header, bold text and the grey columns of the fitting module's
// application view. It also records the visible-column geometry of the last
// paint for the grid's mouse handlers.

#include <QHeaderView>
#include <QRect>
#include <QStyledItemDelegate>

#include <array>
#include <functional>
#include <string>

class QAbstractItemView;
class QPainter;

namespace numexa {

struct TCalcSheetHeaderRec;

// What the drawing reads of the window's state.
struct GridDrawState {
    int calcMode = 0;        // CalcMode
    int applicationMode = 0; // ApplicationMode (1: the fitting module's application view)
    bool bold = false;       // GboldCheck is checked
};

// TableGridGeometry: the visible-column geometry recorded while cells are drawn.
struct TableGridGeometryRec {
    int FirstVisibleColumn = 0; // the last drawn column whose left edge lay less than 6 pixels from the grid's left
    int LastFittingColumn = 16; // the first column at which the summed widths reach the grid's width
    std::array<int, 30> ColumnRightEdge{}; // right edge of the last cell drawn in each column
};

// Records one painted cell into a geometry record (a TableGridGeometryRec or
// any struct with the same fields): a cell whose left edge lies less than 6
// pixels from the grid's left edge makes its column the first visible one.
template <class Geometry>
void RecordCellGeometry(Geometry& g, int col, int left, int right, int lastFittingColumn)
{
    if (left < 6)
        g.FirstVisibleColumn = col;
    g.LastFittingColumn = lastFittingColumn;
    if (col >= 0 && col < static_cast<int>(g.ColumnRightEdge.size()))
        g.ColumnRightEdge[col] = right;
}

// The text colour a cell is drawn with.
enum class CellTextColour { Default, Black, Red, Blue, Green, Grey };

// The attributes of one cell.
struct CellLook {
    bool redraw = false;        // drawn with the attributes below; otherwise the plain look
    bool heading = false;       // the heading font (18 points, bold)
    bool bold = false;
    bool buttonFace = false;    // the cell is filled with the button face colour
    CellTextColour colour = CellTextColour::Default;
};

// The attributes of cell (col, row) holding `text`. currentColumn is the
// grid's current column; insideSelection whether the cell lies in the
// selection rectangle, multiCellSelection whether that spans more than one
// cell. header may be null (no red or green rows).
CellLook DecideCellLook(int col, int row, const std::string& text, const GridDrawState& state,
                        const TCalcSheetHeaderRec* header, int currentColumn, bool insideSelection,
                        bool multiCellSelection);

// LastFittingColumn: starting from s = 1, for i = 0 to 15 add the width of
// column i plus 1 to s; the first i at which s + 2 reaches gridWidth, else 16.
int LastFittingColumn(const std::function<int(int)>& columnWidth, int gridWidth);

// Draws a cell's text from 2 pixels right of and below the rect's corner, on
// one line, left aligned, clipped by the painter: the pixels of the text
// laid out in the rect (Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);
// a text of printable ASCII characters is drawn from its baseline without the
// layout.
void DrawCellText(QPainter& painter, const QRect& rect, const QString& text);

// The selection rectangle of a view in (column, row) cells: the union of its
// selected ranges, or the current cell when nothing is selected; null when
// there is neither.
QRect GridSelectionRect(const QAbstractItemView* view);

// What a cell editor may hold: one cell's text, as the cell stores it. The
// text ends before its first tab, CR or LF, a NUL is dropped and a character
// outside Latin-1 becomes one "?". A caret position, when given, follows.
QString OneCellText(const QString& text, int* cursor = nullptr);

class GridCellDelegate : public QStyledItemDelegate {
public:
    // header: the working sheet header (RedRows, GreenRows); it must outlive the delegate.
    explicit GridCellDelegate(const TCalcSheetHeaderRec* header, QObject* parent = nullptr);

    // Where the drawing reads the window's state; without one it draws as in mode 0.
    void setStateSource(std::function<GridDrawState()> source) { stateSource_ = std::move(source); }
    // Where the geometry of each painted cell is recorded (may be null).
    void setGeometry(TableGridGeometryRec* geometry);
    // Or a recorder of its own: (column, left edge, right edge, LastFittingColumn).
    using GeometryRecorder = std::function<void(int col, int left, int right, int lastFittingColumn)>;
    void setGeometryRecorder(GeometryRecorder recorder) { recorder_ = std::move(recorder); }
    // Told of every cell editor made, before the view shows it. Every line
    // editor made keeps one cell's text (OneCellText), however the text came.
    using EditorHook = std::function<void(QWidget* editor, const QModelIndex& index)>;
    void setEditorHook(EditorHook hook) { editorHook_ = std::move(hook); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // The editor keeps its text and caret when the cell already holds that
    // text (the editor writes every key into the cell itself).
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

protected:
    // Enter leaves the editor open: the grid moves it down a row itself.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    const TCalcSheetHeaderRec* header_;
    std::function<GridDrawState()> stateSource_;
    GeometryRecorder recorder_;
    EditorHook editorHook_;
};

// The heading row of the grid (grid row 0), kept in view above the cells: the
// texts of row 0 in the heading font, the current column red (every heading
// blue in mode 9), over the button face colour. Its sections are the grid's
// columns, so dragging a border sizes a column.
class GridHeadingView : public QHeaderView {
public:
    explicit GridHeadingView(QWidget* parent = nullptr);
    void setStateSource(std::function<GridDrawState()> source) { stateSource_ = std::move(source); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    std::function<GridDrawState()> stateSource_;
};

} // namespace numexa
