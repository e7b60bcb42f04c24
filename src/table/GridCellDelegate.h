#pragma once
// The cell drawing of the data table: the heading row, the notes row, the
// statistics rows in the colours of their labels, the red and green rows of
// the sheet header, bold text and the grey columns of the fitting module's
// application view. It also records the visible-column geometry of the last
// paint for the grid's mouse handlers.

#include <QStyledItemDelegate>

#include <array>
#include <functional>
#include <string>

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

class GridCellDelegate : public QStyledItemDelegate {
public:
    // header: the working sheet header (RedRows, GreenRows); it must outlive the delegate.
    explicit GridCellDelegate(const TCalcSheetHeaderRec* header, QObject* parent = nullptr);

    // Where the drawing reads the window's state; without one it draws as in mode 0.
    void setStateSource(std::function<GridDrawState()> source) { stateSource_ = std::move(source); }
    // Where the geometry of each painted cell is recorded (may be null).
    void setGeometry(TableGridGeometryRec* geometry) { geometry_ = geometry; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const TCalcSheetHeaderRec* header_;
    std::function<GridDrawState()> stateSource_;
    TableGridGeometryRec* geometry_ = nullptr;
};

} // namespace numexa
