/*
 * Turns the shape records of a sheet header into screen positions, fills in new ones and moves
 * their edges pixel by pixel. Stored coordinates belong to the bottom visible row noted at
 * placement, and drawing derives the scrolled position without changing them. An edge step takes
 * two calls: EdgeMoveAllowed tests the limits, then MoveEdge moves without testing them again.
 */
#include "table/GridShapes.h"

#include <algorithm>

#include "formula/NumberText.h"
#include "sheets/SheetRecords.h"

namespace numexa {

namespace {
bool ValidShape(const TCalcSheetHeaderRec& h, int i)
{
    return i >= 0 && i < TCalcSheetHeaderRec::MaxShapes;
}
} // namespace

std::optional<ShapeGeometry> ShapeOnScreen(const TCalcSheetHeaderRec& h, int i, int bottomVisibleRow,
                                           int defaultRowHeight, int headingHeight)
{
    if (!ValidShape(h, i))
        return std::nullopt;
    // With anchor row 20, bottom visible row 30 and rows 18 high, the shift is 180, so a stored
    // bottom of 300 is drawn at 120. Scrolling above the anchor makes the shift negative and moves
    // the shape down.
    const int shift = (bottomVisibleRow - h.ShapeAnchorRows[i]) * defaultRowHeight;
    ShapeGeometry g;
    g.kind = static_cast<ShapeKind>(std::min<int>(h.ShapeKinds[i], 2));
    g.colour = std::min<int>(h.ShapeColours[i], 3);
    g.pen = std::clamp<int>(h.ShapePens[i], 1, 12);
    g.x1 = h.ShapeLeft[i];
    g.x2 = h.ShapeRight[i];
    g.y1 = std::max(h.ShapeTop[i] - shift, headingHeight + 2);
    g.y2 = h.ShapeBottom[i] - shift;
    if (g.y2 <= headingHeight + 4)
        return std::nullopt;
    return g;
}

void PlaceNewShape(TCalcSheetHeaderRec& h, int i, int kind, int colour, int pen, int columnsWidth, int gridHeight,
                   int bottomVisibleRow)
{
    if (!ValidShape(h, i))
        return;
    h.ShapeAnchorRows[i] = bottomVisibleRow;
    // The draws go to left, top, right and bottom in this order; swapping them would place shapes
    // differently for the same random sequence.
    const int r1 = RandomBelow(80);
    const int r2 = RandomBelow(80);
    const int r3 = RandomBelow(80);
    const int r4 = RandomBelow(80);
    h.ShapeLeft[i] = std::max(columnsWidth / 2 - 10 - r1, 2);
    h.ShapeTop[i] = gridHeight / 2 - 20 - r2;
    int right = columnsWidth / 2 + 10 + r3;
    // At a width of 100 and a draw of 60, right would be 120 and becomes 98.
    if (right > columnsWidth - 3)
        right = columnsWidth - 2;
    h.ShapeRight[i] = right;
    h.ShapeBottom[i] = gridHeight / 2 + 20 + r4;
    h.ShapeColours[i] = static_cast<std::uint8_t>(std::clamp(colour, 0, 3));
    h.ShapeKinds[i] = static_cast<std::uint8_t>(std::clamp(kind, 0, 2));
    h.ShapePens[i] = static_cast<std::uint8_t>(std::clamp(pen, 1, 12));
}

bool EdgeMoveAllowed(const TCalcSheetHeaderRec& h, int i, int move, int columnsWidth, int headingHeight)
{
    if (!ValidShape(h, i))
        return false;
    // Rectangles and ellipses keep at least 3 pixels between opposite edges: left 10 and right 14
    // allow one step to 13, then no more. A line's ends may pass each other, so its moves are
    // tested against the grid's borders or not at all.
    const bool line = h.ShapeKinds[i] == 2;
    const int left = h.ShapeLeft[i], right = h.ShapeRight[i], top = h.ShapeTop[i], bottom = h.ShapeBottom[i];
    switch (move) {
    case 0: return line ? !(right < 1) : !(left + 3 >= right);
    case 1: return !(right >= columnsWidth);
    case 2: return !(left <= 0);
    case 3: return line ? !(left >= columnsWidth) : !(left >= right - 3);
    case 4: return line ? !(headingHeight + 3 >= bottom) : !(top + 3 >= bottom);
    case 5: return true;
    case 6: return !(headingHeight + 3 >= top);
    case 7: return line ? true : !(top >= bottom - 3);
    default: return false;
    }
}

void MoveEdge(TCalcSheetHeaderRec& h, int i, int move)
{
    if (!ValidShape(h, i))
        return;
    switch (move) {
    case 0: --h.ShapeRight[i]; break;
    case 1: ++h.ShapeRight[i]; break;
    case 2: --h.ShapeLeft[i]; break;
    case 3: ++h.ShapeLeft[i]; break;
    case 4: --h.ShapeBottom[i]; break;
    case 5: ++h.ShapeBottom[i]; break;
    case 6: --h.ShapeTop[i]; break;
    case 7: ++h.ShapeTop[i]; break;
    default: break;
    }
}

int EdgeStepPauseMs(int step)
{
    if (step <= 1)
        return 550;
    // Step 2 gives 49, and from step 48 on the pause stays at 3.
    return std::max(3, 50 - (step - 1));
}

} // namespace numexa
