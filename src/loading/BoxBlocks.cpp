/*
 * Fills a space with solid blocks of equal boxes and records them in the arrays of PlacedBlocks.
 * PlaceBoxBlocks turns four row counts into up to four blocks, appends them at BlockCount and adds
 * their units to PlacedUnitTotal, so a further call goes on where the last one stopped. A block
 * that would pass the weight limit goes through PlaceCutBlock, which splits the units still
 * allowed into smaller blocks.
 */
#include "loading/BoxBlocks.h"

#include <cmath>

namespace numexa {

namespace {

int Trunc(double v) { return TruncCount(v); }


// Colour of a face across an axis, from the unit side lying along that axis:
// the face is spanned by the other two sides (W-L purple, W-H green, L-H blue).
int FaceColorAcross(int sideAlong) { return sideAlong == 2 ? 1 : sideAlong == 1 ? 0 : 2; }

} // namespace

// Corners 0 to 3 go round the face at the origin's y and 4 to 7 repeat that order at y1, so
// corners i and i + 4 share an edge along y.
std::array<Point3, 8> BoxCorners(const Point3& o, double sx, double sy, double sz)
{
    const double x1 = o.x + sx, y1 = o.y + sy, z1 = o.z + sz;
    return {Point3{o.x, o.y, o.z}, Point3{x1, o.y, o.z}, Point3{x1, o.y, z1}, Point3{o.x, o.y, z1},
            Point3{o.x, y1, o.z},  Point3{x1, y1, o.z},  Point3{x1, y1, z1},  Point3{o.x, y1, z1}};
}

void SetBlockCorners(PlacedBlocks& blocks, int index, const Point3& origin, double sx, double sy, double sz)
{
    if (index < 0 || index >= MaxPlacedBlocks)
        return;
    blocks.PlacedBlockCorners[std::size_t(index)] = BoxCorners(origin, sx, sy, sz);
}

namespace {

// The index must lie from 0 to MaxPlacedBlocks - 1, as the first four stores don't test it; both
// callers compare theirs with the maximum first.
void StoreBlock(PlacedBlocks& blocks, int index, const Point3& origin, const std::array<int, 3>& n,
                const std::array<double, 3>& e, const std::array<int, 3>& colors)
{
    const std::size_t i = std::size_t(index);
    blocks.BlockOrigin[i] = {origin.x, origin.y, origin.z};
    blocks.BlockSize[i] = {n[0] * e[0], n[1] * e[1], n[2] * e[2]};
    blocks.BlockUnitCounts[i] = n;
    blocks.BlockFaceColors[i] = colors;
    SetBlockCorners(blocks, index, origin, blocks.BlockSize[i][0], blocks.BlockSize[i][1], blocks.BlockSize[i][2]);
}

} // namespace

// Splits the units into full levels, full rows on top and a last part row. With nx = 4, ny = 3 and
// 30 remaining, 30 / 12 gives 2 levels and rest 6, which makes 1 row and 2 units: blocks of 24, 4
// and 2. Levels run along z whatever the stacking axis. The caller must add the returned number of
// blocks to BlockCount.
int PlaceCutBlock(PlacedBlocks& blocks, int nx, int ny, int remaining, int first, const Point3& origin, double ex,
                  double ey, double ez, const std::array<int, 3>& faceColors)
{
    const int perLevel = nx * ny;
    if (perLevel <= 0 || remaining <= 0)
        return 0;
    const int c = remaining / perLevel, rest = remaining % perLevel;
    const int l = rest / nx, h = rest % nx;
    int made = 0;
    auto make = [&](const Point3& o, std::array<int, 3> n) {
        if (first + made >= MaxPlacedBlocks)
            return;
        StoreBlock(blocks, first + made, o, n, {ex, ey, ez}, faceColors);
        ++made;
    };
    if (c >= 1)
        make(origin, {nx, ny, c});
    if (l >= 1)
        make(Point3{origin.x, origin.y, origin.z + c * ez}, {nx, l, 1});
    if (h >= 1)
        make(Point3{origin.x, origin.y + l * ey, origin.z + c * ez}, {h, 1, 1});
    return made;
}

void PlaceBoxBlocks(PlacedBlocks& blocks, const BoxUnit& unit, const std::array<double, 3>& space,
                    const Point3& origin, int stackCase, unsigned char rowsFirst, const std::array<int, 4>& counts,
                    int layers)
{
    // A negative limit means no limit.
    const int limit = unit.WeightLimitCount;
    if (limit >= 0 && blocks.PlacedUnitTotal >= limit)
        return;
    // Frame: stacking axis and the layer plane's axes u, v.
    const int along = stackCase / 3, turn = stackCase % 3;
    // For stackCase 5, along is 1 and turn is 2: stacking runs along y with the unit's width, u is
    // x, v is z, p is the length and q the height.
    const int stackAxis = along == 0 ? 2 : along == 1 ? 1 : 0;
    const int uAxis = along == 2 ? 1 : 0;
    const int vAxis = along == 0 ? 1 : 2;
    // Unit sides (0 width, 1 length, 2 height) along u (p), v (q) and the stack (s).
    const int pSide = turn == 2 ? 1 : 0;
    const int qSide = turn == 0 ? 1 : 2;
    const int sSide = turn == 0 ? 2 : turn == 1 ? 1 : 0;
    const double sides[3] = {unit.UnitWidth, unit.UnitLength, unit.UnitHeight};
    const double p = sides[pSide], q = sides[qSide];
    const double a = space[std::size_t(uAxis)], b = space[std::size_t(vAxis)];
    const int r0 = counts[0], r1 = counts[1], r2 = counts[2], r3 = counts[3];

    struct Candidate {
        int count;
        int n;
        double du, dv;
        bool uCountIsN; // the count along u is n (else the block's own count)
        bool turned;
    };
    Candidate list[4];
    // The two branches mirror each other with u and v exchanged. Rows first, with a = 100, b = 80,
    // p = 30, q = 20 and counts 2, 1, 1, 0: block 0 is 3 by 2 units and ends at v = 40, block 1 is
    // turned and starts there, and block 2 stands beside it at u = 20 with 2 units along u.
    if (rowsFirst) {
        list[0] = {r0, Trunc(a / p), 0, 0, true, false};
        list[1] = {r1, Trunc((b - r0 * q) / p), 0, r0 * q, false, true};
        list[2] = {r2, Trunc((a - r1 * q) / p), r1 * q, r0 * q, true, false};
        list[3] = {r3, Trunc((b - (r0 + r2) * q) / p), r1 * q, (r0 + r2) * q, false, true};
    } else {
        list[0] = {r0, Trunc(b / p), 0, 0, false, true};
        list[1] = {r1, Trunc((a - r0 * q) / p), r0 * q, 0, true, false};
        list[2] = {r2, Trunc((b - r1 * q) / p), r0 * q, r1 * q, false, true};
        list[3] = {r3, Trunc((a - (r0 + r2) * q) / p), (r0 + r2) * q, r1 * q, true, false};
    }
    for (const Candidate& c : list) {
        if (c.count <= 0 || c.n <= 0)
            continue;
        if (blocks.BlockCount >= MaxPlacedBlocks)
            return;
        Point3 o = origin;
        AxisCoord(o, uAxis) += c.du;
        AxisCoord(o, vAxis) += c.dv;
        const int nu = c.uCountIsN ? c.n : c.count, nv = c.uCountIsN ? c.count : c.n;
        const int sideU = c.turned ? qSide : pSide, sideV = c.turned ? pSide : qSide;
        std::array<int, 3> n{}, side{};
        n[std::size_t(uAxis)] = nu;
        n[std::size_t(vAxis)] = nv;
        n[std::size_t(stackAxis)] = layers;
        side[std::size_t(uAxis)] = sideU;
        side[std::size_t(vAxis)] = sideV;
        side[std::size_t(stackAxis)] = sSide;
        const std::array<double, 3> e = {sides[side[0]], sides[side[1]], sides[side[2]]};
        // Ordered by the axis the face lies across: y, z, x.
        const std::array<int, 3> colors = {FaceColorAcross(side[1]), FaceColorAcross(side[2]),
                                           FaceColorAcross(side[0])};
        const int units = nu * nv * layers;
        // A block that just reaches the limit is stored whole; one that would pass it is cut, and
        // no later block is placed.
        if (limit >= 0 && blocks.PlacedUnitTotal + units > limit) {
            blocks.BlockCount += PlaceCutBlock(blocks, n[0], n[1], limit - blocks.PlacedUnitTotal, blocks.BlockCount, o,
                                               e[0], e[1], e[2], colors);
            blocks.PlacedUnitTotal = limit;
            return;
        }
        StoreBlock(blocks, blocks.BlockCount, o, n, e, colors);
        blocks.BlockCount += 1;
        blocks.PlacedUnitTotal += units;
        if (limit >= 0 && blocks.PlacedUnitTotal == limit)
            return;
    }
}

} // namespace numexa
