#pragma once
// Cylinder positions: one cylinder pattern and the corner where its block
// begins become the positions of one group (a position is a column of
// cylinders end to end along the block's axis, kept as the start and end of
// that column's axis) and a circle outline around the start of its first
// position. A group holds at most MaxGroupPositions positions and its outline
// at most MaxCirclePoints points; nothing is written past them.

#include <array>
#include <vector>

#include "loading/CylinderPatterns.h"
#include "loading/LoadingTypes.h"

namespace numexa {

// One placed group of cylinders.
struct CylinderGroup {
    int GroupKind = 0;          // pattern kind 0 to 5
    int GroupAxisCount = 0;     // cylinders end to end at each position
    int GroupPositionCount = 0; // positions (cylinders in one cross-section)
    int GroupPartialLayer = -1; // -1 whole; see the weight cut of the group layout
    std::vector<Point3> starts; // start of each position's axis
    std::vector<Point3> ends;   // end of each position's axis (only that of position 0 is kept up to date after the layout)
    std::vector<unsigned char> PositionHidden;
    std::array<Point3, MaxCirclePoints> circle{}; // PlacedCircleTemplates of the group
    bool overflow = false;      // the pattern asked for more than MaxGroupPositions positions
};

// The across and row coordinates and the axis of a pattern kind (0 x, 1 y, 2 z).
struct KindFrame {
    int axis, row, across;
};
KindFrame CylinderKindFrame(int kind);

// n points (n <= MaxCirclePoints) of the circle of diameter D around centre c
// in the plane across the kind's axis, starting on the first plane axis and
// turning by 2 halfTurn / n; points 0, n/4, n/2 and 3n/4 exact, the rest by
// symmetry of the first quarter. A kind outside 0 to 5 writes nothing.
void CircleOutline(int kind, double D, int n, const Point3& c, double halfTurn, Point3* points);

// Places the positions of one pattern from the block's corner `origin`
// nearest the container origin, and the group's circle outline.
void PlaceCylinderGroup(CylinderGroup& group, const CylinderPattern& pattern, double D, double drumLength,
                        const Point3& origin, int circlePointCount = LoadingCirclePointCount);

} // namespace numexa
