/*
 * Turns up to three cylinder patterns into placed groups of drums. LayOutCylinderGroups places
 * them one after another from a moving origin, trims them to the weight limit, bounds each with an
 * envelope, shifts the load to the middle of the floor and sets probe points for pairs of groups.
 * The order matters: the envelopes read the starts and ends that CutGroup may have changed, the
 * centring reads the envelopes, and the probes read them after the shift.
 */
#include "loading/CylinderGroups.h"

#include <algorithm>
#include <numeric>

namespace numexa {

namespace {


bool Placeable(const CylinderPattern& p) { return p.Layers > 0 && p.Rows > 0 && p.RowUnits > 0; }

// Reduces a group to R units, where R is at least 1 and below the group's present count.
// GroupPartialLayer has two meanings afterwards: in upright groups (kinds 4 and 5) it is the index
// of the incomplete layer, in lying groups the number of units in the last position.
void CutGroup(CylinderGroup& g, int R, double drumLength)
{
    int n = g.GroupPositionCount, m = g.GroupAxisCount;
    const int kind = g.GroupKind;
    if (kind == 4 || kind == 5) {
        // With 6 positions and R = 20, U = 3 and Q = 2: four layers remain and positions 2 to 5
        // are marked hidden for layer 3, which leaves 6 * 3 + 2 = 20.
        const int U = R / n, Q = R % n;
        if (Q > 0 && U > 0) {
            m = U + 1;
            for (int k = Q; k < n; ++k)
                g.PositionHidden[std::size_t(k)] = 1;
            g.GroupPartialLayer = U;
        } else if (Q > 0) {
            // Less than one full layer: a single layer of Q positions is complete in itself and
            // needs no hidden marks.
            m = 1;
            n = Q;
        } else {
            m = U;
        }
        g.ends[0].z = g.starts[0].z + m * drumLength;
    } else {
        const int axis = kind / 2;
        // Lowest positions first (a stable order, as neighbour swaps of strictly higher ones give).
        std::stable_sort(g.starts.begin(), g.starts.begin() + n,
                         [](const Point3& a, const Point3& b) { return a.z < b.z; });
        // The sort may have brought another position to the front, so ends[0] is rebuilt from it;
        // the envelope reads this end later.
        g.ends[0] = g.starts[0];
        AxisCoord(g.ends[0], axis) = AxisCoord(g.starts[0], axis) + m * drumLength;
        // With m = 4 and R = 10, two positions stay full and a third holds 2 units. When not even
        // one position is full, the one left is shortened to the remainder and counts as complete.
        g.GroupPartialLayer = R % m;
        n = R / m;
        if (g.GroupPartialLayer > 0) {
            n += 1;
            if (n == 1) {
                m = g.GroupPartialLayer;
                AxisCoord(g.ends[0], axis) = AxisCoord(g.starts[0], axis) + m * drumLength;
                g.GroupPartialLayer = -1;
            } else {
                g.PositionHidden[std::size_t(n - 1)] = 1;
            }
        }
    }
    g.GroupPositionCount = n;
    g.GroupAxisCount = m;
    g.starts.resize(std::size_t(n));
    g.ends.resize(std::size_t(n));
    g.PositionHidden.resize(std::size_t(n));
}

} // namespace

// In a line pattern S - F + 1 is 1 when both lines are equally long and 0 when the first has one
// more, so the shift P counts only if the second line sticks out. In the other patterns 3 plain
// and 2 nested rows alternate and give D + 4P, and further plain rows add D apiece.
double CylinderBlockExtent(const CylinderPattern& p, double D)
{
    const double F = p.Rows, S = p.NestedRows, P = p.RowPitch, e = p.EndOffsetAlong;
    if (p.LinePattern == 1)
        return p.EndTurned == 1 ? S * D + P + e : F * D + (S - F + 1) * P;
    return F > S ? D + 2 * S * P + (F - S - 1) * D : D + (2 * S - 1) * P;
}

// The 0.01 margin keeps faces that merely touch from counting: 0 to 10 and 10 to 20 do not
// overlap, while 0 to 10 and 9.9 to 20 do.
bool RangesOverlap(double s1, double e1, double s2, double e2)
{
    return (s1 >= s2 && s1 < e2 - 0.01) || (e1 > s2 + 0.01 && e2 >= e1) || (s1 <= s2 && s2 < e1 - 0.01) ||
           (e2 > s1 + 0.01 && e1 >= e2);
}

bool LayOutCylinderGroups(CylinderLayout& layout, const CylinderLayoutInput& in)
{
    layout = CylinderLayout{};
    Point3 origin = in.innerFloor;
    const double D = in.D;
    auto place = [&](const CylinderPattern& p) {
        PlaceCylinderGroup(layout.groups[std::size_t(layout.GroupCount)], p, D, in.DrumLength, origin);
        layout.GroupCount += 1;
    };
    auto advance = [&](const CylinderPattern& p) {
        AxisCoord(origin, CylinderKindFrame(p.Kind).row) += CylinderBlockExtent(p, D);
    };
    const CylinderPattern& first = in.patterns[0];
    const CylinderPattern& second = in.patterns[1];
    const CylinderPattern& third = in.patterns[2];
    if (Placeable(first)) {
        place(first);
        advance(first);
    }
    // If the first block was empty, the origin has not moved and the second starts at the floor
    // corner. The origin passes the second only when a third will follow.
    if ((in.orientation == 0 || in.orientation == 4) && Placeable(second)) {
        place(second);
        if (in.orientation == 0 && Placeable(third))
            advance(second);
    }
    if (in.orientation == 0 && Placeable(third))
        place(third);

    // Groups start out uncut, with -1 for no partial layer; CutGroup changes these marks for one
    // group at most.
    for (int g = 0; g < layout.GroupCount; ++g) {
        CylinderGroup& grp = layout.groups[std::size_t(g)];
        grp.GroupPartialLayer = -1;
        std::fill(grp.PositionHidden.begin(), grp.PositionHidden.end(), 0);
    }

    const int limit = in.WeightLimitCount;
    if (limit > 0 && limit < in.searchCount && layout.GroupCount > 0) {
        // Lower groups are loaded first, so the limit takes units off the later, higher ones.
        std::stable_sort(layout.groups.begin(), layout.groups.begin() + layout.GroupCount,
                         [](const CylinderGroup& a, const CylinderGroup& b) {
                             return a.starts[0].z < b.starts[0].z;
                         });
        long long T = 0;
        for (int g = 0; g < layout.GroupCount; ++g) {
            CylinderGroup& grp = layout.groups[std::size_t(g)];
            const long long units = (long long)grp.GroupPositionCount * grp.GroupAxisCount;
            T += units;
            // Groups of 20 and 12 units under a limit of 25 give T = 32 at the second, which is
            // cut to 25 - 20 = 5. The earlier total was below the limit, so at least 1 unit
            // remains.
            if (T >= limit) {
                layout.GroupCount = g + 1;
                if (T > limit)
                    CutGroup(grp, static_cast<int>(limit - (T - units)), in.DrumLength);
                break;
            }
        }
    }

    layout.DrawnGroupCount = layout.GroupCount;
    if (layout.GroupCount < 1)
        return false;

    const double r = D / 2;
    for (int g = 0; g < layout.GroupCount; ++g) {
        const CylinderGroup& grp = layout.groups[std::size_t(g)];
        const int axis = grp.GroupKind / 2;
        // Starts lie on the drum axes, so the box grows by the radius across the axis; along it
        // the first start and end give the extent.
        Point3 lo = grp.starts[0], hi = grp.starts[0];
        for (int k = 0; k < grp.GroupPositionCount; ++k) {
            const Point3& s = grp.starts[std::size_t(k)];
            lo = {std::min(lo.x, s.x), std::min(lo.y, s.y), std::min(lo.z, s.z)};
            hi = {std::max(hi.x, s.x), std::max(hi.y, s.y), std::max(hi.z, s.z)};
        }
        for (int c = 0; c < 3; ++c) {
            if (c == axis) {
                AxisCoord(lo, c) = AxisCoord(grp.starts[0], c);
                AxisCoord(hi, c) = AxisCoord(grp.ends[0], c);
            } else {
                AxisCoord(lo, c) -= r;
                AxisCoord(hi, c) += r;
            }
        }
        layout.envelopes[std::size_t(g)] = {lo, hi};
    }

    const Point3 d = FloorCentringShift(
        layout.GroupCount,
        [&](int g) {
            const auto& e = layout.envelopes[std::size_t(g)];
            return std::pair<Point3, Point3>{e[0], e[1]};
        },
        in.InnerWidth, in.InnerLength);
    // The z part of the shift is not used, so heights stay as placed.
    const double dx = d.x, dy = d.y;
    auto shift = [&](Point3& p) {
        p.x += dx;
        p.y += dy;
    };
    for (int g = 0; g < layout.GroupCount; ++g) {
        CylinderGroup& grp = layout.groups[std::size_t(g)];
        for (Point3& p : grp.starts) shift(p);
        for (Point3& p : grp.ends) shift(p);
        for (Point3& p : layout.envelopes[std::size_t(g)]) shift(p);
        for (Point3& p : grp.circle) shift(p);
    }

    if (layout.GroupCount >= 2) {
        for (int i = 0; i < layout.GroupCount; ++i) {
            for (int j = i + 1; j < layout.GroupCount; ++j) {
                const auto& ei = layout.envelopes[std::size_t(i)];
                const auto& ej = layout.envelopes[std::size_t(j)];
                // Two groups get probes when they overlap along two axes and can be told apart
                // along the third. With at most three groups, i + j is 1, 2 or 3 and names one
                // pair.
                bool over[3];
                for (int c = 0; c < 3; ++c)
                    over[c] = RangesOverlap(AxisCoord(ei[0], c), AxisCoord(ei[1], c), AxisCoord(ej[0], c), AxisCoord(ej[1], c));
                int sep = -1;
                if (over[1] && over[2]) sep = 0;
                else if (over[0] && over[2]) sep = 1;
                else if (over[0] && over[1]) sep = 2;
                if (sep < 0)
                    continue;
                layout.ProbePairUsed[std::size_t(i + j)] = 1;
                Point3& pij = layout.GroupOrderProbes[std::size_t(i)][std::size_t(j)];
                Point3& pji = layout.GroupOrderProbes[std::size_t(j)][std::size_t(i)];
                for (int c = 0; c < 3; ++c) {
                    const double s1 = AxisCoord(ei[0], c), e1 = AxisCoord(ei[1], c);
                    const double s2 = AxisCoord(ej[0], c), e2 = AxisCoord(ej[1], c);
                    // On the other two axes both probes share the middle of the overlap: ranges 0
                    // to 10 and 4 to 20 sort to 0, 4, 10, 20 and give 7.
                    if (c != sep) {
                        double v[4] = {s1, e1, s2, e2};
                        std::sort(v, v + 4);
                        AxisCoord(pij, c) = AxisCoord(pji, c) = (v[1] + v[2]) / 2;
                    } else if (s1 >= e2) {
                        AxisCoord(pij, c) = s1 + D;
                        AxisCoord(pji, c) = e2 - D;
                    } else {
                        AxisCoord(pij, c) = e1 - D;
                        AxisCoord(pji, c) = s2 + D;
                    }
                }
            }
        }
    }
    return true;
}

} // namespace numexa
