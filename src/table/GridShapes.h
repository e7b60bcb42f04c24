#pragma once
// Outline shapes over the table (rectangles, ellipses, lines): where each is
// drawn as the grid scrolls, where a new one is placed, and how far an edge
// may be moved. The shapes themselves live in the working sheet's header.

#include <optional>

namespace numexa {

struct TCalcSheetHeaderRec;

enum class ShapeKind { Rectangle = 0, Ellipse = 1, Line = 2 };

struct ShapeGeometry {
    ShapeKind kind = ShapeKind::Rectangle;
    int colour = 0; // 0 black, 1 red, 2 green, 3 blue
    int pen = 1;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Shape i as drawn now: shifted up by the rows scrolled since it was placed,
// its top held below the heading row; nothing when its bottom lies within 4
// pixels below the heading row or above.
std::optional<ShapeGeometry> ShapeOnScreen(const TCalcSheetHeaderRec& h, int i, int bottomVisibleRow,
                                           int defaultRowHeight, int headingHeight);

// Places a new shape i (i < 7) in the middle of the grid area w x h, with four
// draws of RandomBelow(80).
void PlaceNewShape(TCalcSheetHeaderRec& h, int i, int kind, int colour, int pen, int columnsWidth, int gridHeight,
                   int bottomVisibleRow);

// The eight edge moves: 0 right edge left, 1 right edge right, 2 left edge
// left, 3 left edge right, 4 bottom edge up, 5 bottom edge down, 6 top edge
// up, 7 top edge down.
// Whether the move may take another step (tested before each step).
bool EdgeMoveAllowed(const TCalcSheetHeaderRec& h, int i, int move, int columnsWidth, int headingHeight);
// One step of the move by one pixel.
void MoveEdge(TCalcSheetHeaderRec& h, int i, int move);

// The pause after step n (n from 1): 550 ms after the first, then 49, 48 ...
// down to 3 ms.
int EdgeStepPauseMs(int step);

} // namespace numexa
