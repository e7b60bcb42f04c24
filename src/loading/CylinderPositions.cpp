/*
 * Turns a block's pattern into column positions and an outline for drawing one of them.
 * PlaceCylinderGroup resets the group, maps the pattern's kind to container axes, then walks the
 * rows in one of three ways: hexagonal, line pattern, or square and nested rows. Each way feeds
 * the same capped helper, so starts and ends stay parallel. The outline comes last because it is
 * centred on the first position placed.
 */
#include "loading/CylinderPositions.h"

#include <cmath>

namespace numexa {

namespace {


} // namespace

// The axis is kind / 2, and the odd kind of each pair swaps row and across. Kinds outside 0 to 5
// fall back to the frame of kind 0, so the index stays inside the table.
KindFrame CylinderKindFrame(int kind)
{
    static constexpr KindFrame frames[6] = {{0, 2, 1}, {0, 1, 2}, {1, 2, 0}, {1, 0, 2}, {2, 1, 0}, {2, 0, 1}};
    return frames[kind >= 0 && kind < 6 ? kind : 0];
}

void CircleOutline(int kind, double D, int n, const Point3& c, double halfTurn, Point3* points)
{
    if (kind < 0 || kind > 5 || n <= 0 || n > MaxCirclePoints)
        return;
    const int axis = kind / 2;
    const int firstAxis = axis == 0 ? 1 : 0;
    const int secondAxis = axis == 2 ? 1 : 2;
    const double r = D / 2, step = 2 * halfTurn / n;
    const double c1 = AxisCoord(c, firstAxis), c2 = AxisCoord(c, secondAxis);
    std::array<double, MaxCirclePoints> f{}, s{};
    std::array<bool, MaxCirclePoints> set{};
    auto put = [&](int m, double a, double b) {
        if (m < 0 || m >= n)
            return;
        f[std::size_t(m)] = a;
        s[std::size_t(m)] = b;
        set[std::size_t(m)] = true;
    };
    const int q = n / 4, h = n / 2, e = 3 * n / 4;
    put(0, c1 + r, c2);
    put(q, c1, c2 + r);
    put(h, c1 - r, c2);
    put(e, c1, c2 - r);
    double angle = 0;
    for (int m = 1; m < q; ++m) {
        angle += step;
        put(m, c1 + r * std::cos(angle), c2 + r * std::sin(angle));
    }
    // Fills the other three quarters by mirroring the first, so it must run after the loop above.
    // With n = 16 and d = 1, point 5 mirrors point 3 across the first axis, point 9 is point 1
    // turned half a circle, and point 13 takes its offsets from point 3.
    for (int d = 1; d < q; ++d) {
        put(q + d, 2 * c1 - f[std::size_t(q - d)], s[std::size_t(q - d)]);
        put(h + d, 2 * c1 - f[std::size_t(d)], 2 * c2 - s[std::size_t(d)]);
        put(e + d, f[std::size_t(q - d)], 2 * c2 - s[std::size_t(q - d)]);
    }
    for (int m = 0; m < n; ++m) { // point counts that are not a multiple of 4
        if (!set[std::size_t(m)])
            put(m, c1 + r * std::cos(m * step), c2 + r * std::sin(m * step));
    }
    for (int m = 0; m < n; ++m) {
        Point3 p = c;
        AxisCoord(p, firstAxis) = f[std::size_t(m)];
        AxisCoord(p, secondAxis) = s[std::size_t(m)];
        points[m] = p;
    }
}

void PlaceCylinderGroup(CylinderGroup& group, const CylinderPattern& pattern, double D, double drumLength,
                        const Point3& origin, int circlePointCount)
{
    group.GroupKind = pattern.Kind;
    group.GroupAxisCount = pattern.Layers;
    group.GroupPartialLayer = -1;
    group.starts.clear();
    group.ends.clear();
    group.overflow = false;
    const KindFrame fr = CylinderKindFrame(pattern.Kind);
    const double a0 = AxisCoord(origin, fr.across), b0 = AxisCoord(origin, fr.row);
    const double axisStart = AxisCoord(origin, fr.axis);
    const double axisEnd = axisStart + pattern.Layers * drumLength;
    auto place = [&](double across, double row) {
        // Past the cap nothing is added and only the flag is raised, so the positions already
        // placed stay valid.
        if (int(group.starts.size()) >= MaxGroupPositions) {
            group.overflow = true;
            return;
        }
        Point3 p;
        AxisCoord(p, fr.axis) = axisStart;
        AxisCoord(p, fr.across) = across;
        AxisCoord(p, fr.row) = row;
        group.starts.push_back(p);
        AxisCoord(p, fr.axis) = axisEnd;
        group.ends.push_back(p);
    };
    const int rows = pattern.Rows, nested = pattern.NestedRows;
    double row = b0 + D / 2;
    if (pattern.Hexagonal == 1) {
        for (int k = 0; k < rows; ++k) {
            for (int t = 0; t < pattern.RowUnits; ++t)
                place(a0 + D / 2 + t * D, row);
            row += pattern.RowPitch;
            // Nested rows sit half a diameter further across and alternate with the full rows.
            // Rows 3 and NestedRows 2 give full, nested, full, nested, full.
            if (k < nested) {
                for (int t = 0; t < pattern.NestedRowUnits; ++t)
                    place(a0 + D + t * D, row);
                row += pattern.RowPitch;
            }
        }
    } else if (pattern.LinePattern == 1) {
        for (int k = 0; k < rows; ++k) {
            const bool endRow = pattern.EndTurned == 1 && k == rows - 1;
            const double across = a0 + D / 2 + (endRow ? pattern.EndOffsetAcross : 0);
            // A turned end row moves in from both walls by EndOffsetAcross. With UnitSpacing 8 and
            // an offset of 3, two wall lines normally stand at 0 and 16 from the first centre, but
            // in the end row at 3 and 13.
            const double step = endRow ? 2 * (pattern.UnitSpacing - pattern.EndOffsetAcross) : 2 * pattern.UnitSpacing;
            for (int t = 0; t < pattern.RowUnits; ++t)
                place(across + t * step, row);
            if (k < nested) {
                // The middle line is placed relative to the current row without advancing it,
                // because the wall lines keep their own spacing.
                for (int t = 0; t < pattern.NestedRowUnits; ++t)
                    place(a0 + D / 2 + pattern.UnitSpacing + t * pattern.UnitSpacing, row + pattern.RowPitch);
            }
            // Only the step into a turned end row differs from D, so the test is on the last row
            // but one.
            row += (k == rows - 2 && pattern.EndTurned == 1) ? pattern.RowPitch + pattern.EndOffsetAlong : D;
        }
    } else {
        const bool packedSquare = pattern.Kind % 2 == 1;
        for (int k = 0; k < rows; ++k) {
            // Nested rows are gathered at the far end of the block. With 4 rows and 2 nested, rows
            // 1 and 2 are followed by a nested row, while row 0 is followed by a plain step of D.
            // When both counts are equal, the last row also gets one.
            const bool followed = (k >= rows - nested - 1 && k < rows - 1) || (rows == nested && k == rows - 1);
            // Odd kinds keep the rows before the nested part packed at D; even kinds spread every
            // row once there is any nesting.
            const bool spread = nested > 0 && (!packedSquare || k >= rows - nested - 1);
            const double step = spread ? pattern.UnitSpacing : D;
            for (int t = 0; t < pattern.RowUnits; ++t)
                place(a0 + D / 2 + t * step, row);
            row += followed ? pattern.RowPitch : D;
            if (followed) {
                // Nested cylinders normally start midway between the first two of the row before.
                // With a single cylinder in each row there is no such gap, so the nested one
                // stands a full UnitSpacing across.
                const double start = (pattern.RowUnits == 1 && pattern.NestedRowUnits == 1)
                                         ? a0 + D / 2 + pattern.UnitSpacing
                                         : a0 + (D + pattern.UnitSpacing) / 2;
                for (int t = 0; t < pattern.NestedRowUnits; ++t)
                    place(start + t * pattern.UnitSpacing, row);
                row += pattern.RowPitch;
            }
        }
    }
    group.GroupPositionCount = static_cast<int>(group.starts.size());
    group.PositionHidden.assign(group.starts.size(), 0);
    group.circle = {};
    // The point count is clamped first because CircleOutline writes nothing for a larger one. A
    // group without positions keeps the cleared circle.
    if (!group.starts.empty())
        CircleOutline(pattern.Kind, D, std::min(circlePointCount, MaxCirclePoints), group.starts[0],
                      std::acos(-1.0), group.circle.data());
}

} // namespace numexa
