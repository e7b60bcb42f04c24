#pragma once
// Placed unit blocks: a box pattern (stacking case, one layer's four block
// counts, the number of layers) becomes rectangular blocks of equally turned
// units with their origin, size, unit counts, face colours and eight corners,
// cut exactly at the weight limit into whole levels, whole rows and one part
// row. The block list holds MaxPlacedBlocks blocks and is never written past.

#include <array>

#include "loading/LoadingTypes.h"

namespace numexa {

// The placed blocks of one calculation. Face colours are indexes into the
// window's BlockColors (0 green, 1 purple, 2 blue) of the faces across y,
// across z and across x. Corners in the corner numbering: 0 left-front-bottom,
// 1 right-front-bottom, 2 right-front-top, 3 left-front-top, 4 to 7 the same
// at the back.
struct PlacedBlocks {
    int BlockCount = 0;
    int PlacedUnitTotal = 0;
    std::array<std::array<double, 3>, MaxPlacedBlocks> BlockOrigin{};
    std::array<std::array<double, 3>, MaxPlacedBlocks> BlockSize{};
    std::array<std::array<int, 3>, MaxPlacedBlocks> BlockUnitCounts{};
    std::array<std::array<int, 3>, MaxPlacedBlocks> BlockFaceColors{};
    std::array<std::array<Point3, 8>, MaxPlacedBlocks> PlacedBlockCorners{};
};

// The unit sides and the weight limit the placer reads.
struct BoxUnit {
    double UnitWidth = 0, UnitLength = 0, UnitHeight = 0;
    int WeightLimitCount = -1; // below 0: no limit
};

// The 8 corners of a box with origin o and size (sx, sy, sz), in corner order.
std::array<Point3, 8> BoxCorners(const Point3& o, double sx, double sy, double sz);

// Writes the corners of block index from its origin and size.
void SetBlockCorners(PlacedBlocks& blocks, int index, const Point3& origin, double sx, double sy, double sz);

// Cuts a block of nx by ny units per level to the `remaining` units it may
// hold: whole levels along z, whole rows along y, one part row along x, made
// from index first on. Gives the blocks made (0 to 3; fewer when the list is full).
int PlaceCutBlock(PlacedBlocks& blocks, int nx, int ny, int remaining, int first, const Point3& origin, double ex,
                  double ey, double ez, const std::array<int, 3>& faceColors);

// Places the blocks of one layer pattern with `layers` units along the
// stacking axis of stackCase, in the space of the given size from origin;
// stops exactly at the weight limit. Raises BlockCount and PlacedUnitTotal.
void PlaceBoxBlocks(PlacedBlocks& blocks, const BoxUnit& unit, const std::array<double, 3>& space,
                    const Point3& origin, int stackCase, unsigned char rowsFirst, const std::array<int, 4>& counts,
                    int layers);

} // namespace numexa
