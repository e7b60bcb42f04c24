/*
 * Turns the projected points of a LoadingView into QPainter calls. In view coordinates x and z
 * span the picture and y is depth, larger being farther; ScreenPoint makes pixels of x and z for
 * edges, slabs and units. PaintPicture drives the layers: it sets the view's face order to the far
 * sides, paints what lies behind the units, then the units, then switches to the near sides and
 * paints over them. Nothing is tested for depth, so the order of the calls alone hides the farther
 * parts. The unit icon stands apart and is drawn from geometry already in pixels.
 */
#include "loading/LoadingPainter.h"

#include <QFontMetrics>
#include <QPolygon>

#include <iterator>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Latin1.h"

namespace numexa {

// The lowest byte is red: 0x800000 gives red 0, green 0 and blue 128.
QColor FromTColor(std::uint32_t v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// An index other than 1 or 2 falls to green, so a face is painted whatever the index.
QColor FaceColor(int index)
{
    switch (index) {
    case 1: return FromTColor(viewcolors::Purple);
    case 2: return FromTColor(viewcolors::Blue);
    default: return FromTColor(viewcolors::Green);
    }
}

// View z grows upwards and screen y downwards, so z is subtracted. With centre (200, 150) and
// scale 0.5, the view point (101, 40) has the offsets 50.5, rounded to 51, and 20, and lands at
// (251, 130).
QPoint ScreenPoint(const LoadingView& v, double x, double z)
{
    return QPoint(v.ViewCentreX + RoundHalfAway(v.ViewScale * x), v.ViewCentreY - RoundHalfAway(v.ViewScale * z));
}

void PaintCleared(QPainter& p, QSize area)
{
    const QColor c = FromTColor(viewcolors::PaintBox);
    p.setPen(c);
    p.setBrush(c);
    p.drawRect(0, 0, area.width(), area.height());
}

namespace {

// Two parallel edges of a face, a0-b0 and a1-b1, as corner indexes 0 to 7. Corner 0 is joined to 1
// along the width, to 3 along the height and to 4 along the length. An edge shared by two faces
// has the same colour in both, so it does not matter which face draws it last.
struct EdgePair {
    int a0, b0, a1, b1;
    std::uint32_t colour;
};
// Per face: its two pairs of edges with their direction's colour.
const EdgePair kFaceEdges[6][2] = {
    {{0, 1, 2, 3, viewcolors::AxisWidth}, {0, 3, 2, 1, viewcolors::AxisHeight}},
    {{4, 5, 6, 7, viewcolors::AxisWidth}, {4, 7, 6, 5, viewcolors::AxisHeight}},
    {{3, 2, 6, 7, viewcolors::AxisWidth}, {3, 7, 6, 2, viewcolors::AxisLength}},
    {{0, 1, 5, 4, viewcolors::AxisWidth}, {0, 4, 5, 1, viewcolors::AxisLength}},
    {{0, 3, 7, 4, viewcolors::AxisHeight}, {4, 0, 3, 7, viewcolors::AxisLength}},
    {{1, 2, 6, 5, viewcolors::AxisHeight}, {5, 1, 2, 6, viewcolors::AxisLength}},
};
// The corners of a face follow each other around its border; any other order would fill a crossed
// shape.
const int kBoxFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {3, 2, 6, 7}, {0, 1, 5, 4}, {0, 4, 7, 3}, {1, 5, 6, 2}};

template <typename Set>
QPoint Screen(const LoadingView& v, const Set& set, std::size_t i)
{
    return ScreenPoint(v, set.ViewX[i], set.ViewZ[i]);
}

} // namespace

// FaceOrder must be set before the call: only its entries 0 to 2 are read, so one call draws three
// faces and a second call, after SetFaceOrder, draws the others.
void PaintContainerEdges(QPainter& p, const LoadingView& v, bool hidden, bool dotted)
{
    QPoint corner[8];
    for (std::size_t i = 0; i < 8; ++i)
        corner[i] = Screen(v, v.ContainerCorners, i);
    QPen pen;
    pen.setWidth(hidden ? 1 : 2);
    pen.setStyle(hidden && dotted ? Qt::DotLine : Qt::SolidLine);
    // A flat cap ends the line at its end point; Qt's default cap would run past the corner by
    // half the pen's width.
    pen.setCapStyle(Qt::FlatCap);
    for (int k = 0; k < 3; ++k) {
        const int f = v.FaceOrder[std::size_t(k)];
        if (f < 0 || f > 5)
            continue;
        for (const EdgePair& e : kFaceEdges[f]) {
            pen.setColor(FromTColor(e.colour));
            p.setPen(pen);
            p.drawLine(corner[e.a0], corner[e.b0]);
            p.drawLine(corner[e.a1], corner[e.b1]);
        }
    }
}

// Entries 3 to 5 of FaceOrder are used as slab numbers, while entries 0 to 2 are used as rows of
// kFaceEdges. One call paints at most three slabs, which is why PaintPicture calls it once per
// face order.
void PaintSlabs(QPainter& p, const LoadingView& v)
{
    bool any = false;
    for (int s = 0; s < 6; ++s)
        any = any || v.SlabDrawn(s);
    if (!any)
        return;
    p.setPen(QPen(FromTColor(viewcolors::Slab), 1));
    p.setBrush(FromTColor(viewcolors::Slab));
    for (int k = 0; k < 3; ++k) {
        const int s = v.FaceOrder[std::size_t(3 + k)];
        if (s < 0 || s > 5 || !v.SlabDrawn(s))
            continue;
        // Slab s has its eight corners from s * 8 on: slab 2 uses 16 to 23.
        QPoint c[8];
        for (std::size_t i = 0; i < 8; ++i)
            c[i] = Screen(v, v.SlabCorners, std::size_t(s) * 8 + i);
        // Fill and pen share one colour, so the six faces may be drawn in any order.
        for (const auto& face : kBoxFaces) {
            const QPoint poly[4] = {c[face[0]], c[face[1]], c[face[2]], c[face[3]]};
            p.drawPolygon(poly, 4);
        }
    }
}

// Paints by repeated picking: the blocks are copied to a working list, PickNextBlock chooses one
// of those left, its three near faces are filled and ruled, and it leaves the list. The copy is
// needed because the view is const and the list shrinks.
void DrawBoxBlocks(QPainter& p, const LoadingView& v)
{
    p.setBrush(Qt::SolidPattern);
    p.setPen(QPen(FromTColor(viewcolors::Outline), 1));
    // One block still to draw: X, Y and Z are its corners before projection, used to choose the
    // order; VX and VZ are the projected corners, used to draw.
    struct Pending {
        double X[8], Y[8], Z[8], VX[8], VZ[8];
        int counts[3];
        int colours[3];
    };
    std::array<Pending, MaxPlacedBlocks> pending{};
    // Keeps n within the fixed arrays: a negative count draws nothing.
    int n = std::clamp(v.DrawnBlockCount, 0, MaxPlacedBlocks);
    for (int b = 0; b < n; ++b) {
        Pending& e = pending[std::size_t(b)];
        for (std::size_t i = 0; i < 8; ++i) {
            const Point3& c = v.blocks.PlacedBlockCorners[std::size_t(b)][i];
            e.X[i] = c.x, e.Y[i] = c.y, e.Z[i] = c.z;
            e.VX[i] = v.BlockCorners.ViewX[std::size_t(b) * 8 + i];
            e.VZ[i] = v.BlockCorners.ViewZ[std::size_t(b) * 8 + i];
        }
        for (std::size_t a = 0; a < 3; ++a) {
            e.counts[a] = v.blocks.BlockUnitCounts[std::size_t(b)][a];
            e.colours[a] = v.blocks.BlockFaceColors[std::size_t(b)][a];
        }
    }
    const auto& D = v.ContainerCorners.ViewY;
    // Of each pair of opposite faces the less deep one is drawn. If corner 0 is deeper than corner
    // 4, the face 4, 5, 6, 7 is the nearer of its pair. The container's corners decide this once
    // for all blocks, which relies on the blocks standing parallel to its walls.
    const bool back = D[0] > D[4], top = D[0] > D[3], right = D[0] > D[1];
    const std::array<int, 4> faces[3] = {back ? std::array<int, 4>{4, 5, 6, 7} : std::array<int, 4>{0, 1, 2, 3},
                                         top ? std::array<int, 4>{3, 2, 6, 7} : std::array<int, 4>{0, 1, 5, 4},
                                         right ? std::array<int, 4>{1, 5, 6, 2} : std::array<int, 4>{0, 4, 7, 3}};
    // Rulings: (count across P0-P1 to P3-P2, count across P0-P3 to P1-P2) by face, as unit axes.
    const int rule[3][2] = {{0, 2}, {0, 1}, {1, 2}};
    double X[MaxPlacedBlocks][8], Y[MaxPlacedBlocks][8], Z[MaxPlacedBlocks][8];
    while (n > 0) {
        // Filled again on each pass, so that index i means the same block here as in pending after
        // a removal.
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 8; ++k)
                X[i][k] = pending[std::size_t(i)].X[k], Y[i][k] = pending[std::size_t(i)].Y[k],
                Z[i][k] = pending[std::size_t(i)].Z[k];
        const int b = PickNextBlock(n, X, Y, Z, D.data());
        const Pending& e = pending[std::size_t(b)];
        for (int f = 0; f < 3; ++f) {
            const auto& c = faces[f];
            double px[4], pz[4];
            for (int k = 0; k < 4; ++k)
                px[k] = e.VX[c[std::size_t(k)]], pz[k] = e.VZ[c[std::size_t(k)]];
            p.setBrush(FaceColor(e.colours[f]));
            const QPoint poly[4] = {ScreenPoint(v, px[0], pz[0]), ScreenPoint(v, px[1], pz[1]),
                                    ScreenPoint(v, px[2], pz[2]), ScreenPoint(v, px[3], pz[3])};
            p.drawPolygon(poly, 4);
            const int c1 = e.counts[rule[f][0]], c2 = e.counts[rule[f][1]];
            // A side of c1 units needs c1 - 1 inner lines: for c1 = 4, t is 0.25, 0.5 and 0.75. A
            // count of 1 or less draws none, so there is no division by 0.
            for (int k = 1; k < c1; ++k) {
                const double t = double(k) / c1;
                p.drawLine(ScreenPoint(v, px[0] + t * (px[1] - px[0]), pz[0] + t * (pz[1] - pz[0])),
                           ScreenPoint(v, px[3] + t * (px[2] - px[3]), pz[3] + t * (pz[2] - pz[3])));
            }
            for (int k = 1; k < c2; ++k) {
                const double t = double(k) / c2;
                p.drawLine(ScreenPoint(v, px[0] + t * (px[3] - px[0]), pz[0] + t * (pz[3] - pz[0])),
                           ScreenPoint(v, px[1] + t * (px[2] - px[1]), pz[1] + t * (pz[2] - pz[1])));
            }
        }
        // Closes the gap and keeps the rest in order. e refers to the slot overwritten here, so
        // this has to follow its last use.
        for (int i = b; i < n - 1; ++i)
            pending[std::size_t(i)] = pending[std::size_t(i + 1)];
        --n;
    }
}

namespace {

struct XZ {
    double x, z;
};
// The square is enough, since the results are only compared with each other.
double Dist2(XZ a, XZ b) { return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z); }

// Draws a shape shifted by `shift`, from a screen-point buffer on the stack.
void DrawShape(QPainter& p, const LoadingView& v, const std::vector<XZ>& shape, XZ shift, bool closed)
{
    // The longest shape is a cylinder's side, two half circles with two touching points each. That
    // is at most 5 points more than the circle has, so it fits; a longer shape would lose its
    // tail.
    QPoint points[2 * MaxCirclePoints + 8];
    const int n = static_cast<int>(std::min<std::size_t>(shape.size(), std::size(points)));
    for (int i = 0; i < n; ++i)
        points[i] = ScreenPoint(v, shape[std::size_t(i)].x + shift.x, shape[std::size_t(i)].z + shift.z);
    if (closed)
        p.drawPolygon(points, n);
    else
        p.drawPolyline(points, n);
}

} // namespace

// For each group one set of shapes is built at position 0 and shifted to the other positions. An
// axis pointing at the viewer gives plain circles, an axis lying flat in the picture gives
// rectangles, and any other gives an end cap and a curved side.
void DrawCylinderGroups(QPainter& p, const LoadingView& v)
{
    const int drawn = std::min(v.layout.DrawnGroupCount, v.layout.GroupCount);
    if (drawn <= 0)
        return;
    bool closed = true;
    for (int s = 0; s < 6; ++s)
        closed = closed && v.SlabDrawn(s);
    if (closed)
        return;
    p.setPen(QPen(FromTColor(viewcolors::Outline), 1));
    p.setBrush(Qt::SolidPattern);
    std::array<std::array<double, 3>, 3> probe{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            probe[i][j] = v.GroupOrderProbes.ViewY[i * 3 + j];
    std::array<int, 3> order{};
    const int count = GroupDrawOrder(drawn, probe, v.layout.ProbePairUsed, order);
    // At least 4 points make half at least 2, so the index V + 1 below stays inside the circle.
    const int nc = std::clamp(v.CirclePointCount, 4, MaxCirclePoints);
    const int half = nc / 2;
    const double r = 0.5 * v.DrumDiameter;
    const QColor endColour = FromTColor(viewcolors::CylinderEnd), sideColour = FromTColor(viewcolors::CylinderSide);
    for (int oi = 0; oi < count; ++oi) {
        const int g = order[std::size_t(oi)];
        const CylinderGroup& grp = v.layout.groups[std::size_t(g)];
        const int positions = std::clamp(grp.GroupPositionCount, 0, MaxGroupPositions);
        if (positions <= 0 || grp.GroupAxisCount <= 0)
            continue;
        const std::size_t i0 = std::size_t(LoadingView::AxisIndex(g, 0, 0)), i1 = std::size_t(LoadingView::AxisIndex(g, 0, 1));
        const XZ A0{v.AxisPoints.ViewX[i0], v.AxisPoints.ViewZ[i0]};
        const double dx = v.AxisPoints.ViewX[i1] - A0.x, dz = v.AxisPoints.ViewZ[i1] - A0.z;
        const double dy = v.AxisPoints.ViewY[i1] - v.AxisPoints.ViewY[i0];
        // The axis shrinks to a point in the picture. Taking this case apart also keeps the
        // division for R from becoming 0 / 0.
        const bool endOn = std::fabs(dx) < 0.01 && std::fabs(dz) < 0.01;
        // The flag of the last position tells whether the group has shortened cylinders at all.
        // With a partial layer of 2 out of 5 units, part is 0.4 and the flagged positions get 0.4
        // of the axis.
        const bool hasShort = std::size_t(positions) <= grp.PositionHidden.size() &&
                              grp.PositionHidden[std::size_t(positions - 1)] == 1 && grp.GroupPartialLayer >= 0;
        const double part = hasShort ? double(grp.GroupPartialLayer) / grp.GroupAxisCount : 1.0;
        const XZ axis{dx, dz}, shortAxis{dx * part, dz * part};
        auto shortened = [&](int pos) {
            return hasShort && std::size_t(pos) < grp.PositionHidden.size() && grp.PositionHidden[std::size_t(pos)] == 1;
        };
        auto startOf = [&](int pos) {
            const std::size_t i = std::size_t(LoadingView::AxisIndex(g, pos, 0));
            return XZ{v.AxisPoints.ViewX[i], v.AxisPoints.ViewZ[i]};
        };
        if (endOn) {
            p.setBrush(endColour);
            for (int pos = 0; pos < positions; ++pos) {
                const XZ s = startOf(pos);
                p.drawEllipse(QRect(ScreenPoint(v, s.x - r, s.z + r), ScreenPoint(v, s.x + r, s.z - r)));
            }
            continue;
        }
        std::vector<XZ> E(static_cast<std::size_t>(nc));
        std::vector<double> EY(static_cast<std::size_t>(nc));
        for (int k = 0; k < nc; ++k) {
            const std::size_t ci = std::size_t(LoadingView::CircleIndex(g, k));
            E[std::size_t(k)] = {v.CircleTemplates.ViewX[ci], v.CircleTemplates.ViewZ[ci]};
            EY[std::size_t(k)] = v.CircleTemplates.ViewY[ci];
        }
        // Looks for the place where the side's straight edges touch the rim, which is where the
        // projected circle is farthest from its centre. Half the points are enough, as the other
        // touching place lies opposite.
        int V = 0;
        for (int k = 1; k < half; ++k)
            if (Dist2(E[std::size_t(k)], A0) > Dist2(E[std::size_t(V)], A0))
                V = k;
        // The true extreme falls between two sample points. If the point before V is farther out
        // than the one after it, V steps back, so that the extreme lies between V and V + 1.
        const int prev = (V + nc - 1) % nc;
        if (Dist2(E[std::size_t(prev)], A0) > Dist2(E[std::size_t(V + 1)], A0))
            V = prev;
        // U is half a turn from V, and both stay valid indexes. With 12 points, V = 2 gives U = 8,
        // while V = 11 becomes V = 5 and U = 11.
        int U = V + half;
        if (V >= half)
            U = V, V = V - half;
        // M and O are the middles of the two arcs between V and U; V = 2 and U = 8 of 12 points
        // give 5 and 11. If M is the deeper, the swap makes the walk from V up to U follow the
        // near arc.
        const int M = (V + U) / 2;
        const int O = M < half ? M + half : M - half;
        if (EY[std::size_t(M)] > EY[std::size_t(O)])
            std::swap(V, U);
        // The exact touching points are A0 plus and minus a vector of length r at right angles to
        // the projected axis. For r = 5, dx = 3 and dz = 4, R is 4 and S is 3; the signs of dx and
        // dz agree, so T0 is A0 + (4, -3), and 3 * 4 - 4 * 3 = 0.
        const double R = r * std::sqrt(dz * dz / (dz * dz + dx * dx));
        // Rounding can leave the difference slightly below 0, which sqrt would turn into NaN.
        const double S = std::sqrt(std::max(0.0, r * r - R * R));
        XZ T0, T1;
        if (-dx * dz > 0)
            T0 = {A0.x + R, A0.z + S}, T1 = {A0.x - R, A0.z - S};
        else
            T0 = {A0.x + R, A0.z - S}, T1 = {A0.x - R, A0.z + S};
        // The outline has to start at the touching point beside V, or it would cut across the
        // circle.
        const bool t0First = Dist2(E[std::size_t(V)], T0) < Dist2(E[std::size_t(V)], T1);
        const XZ first = t0First ? T0 : T1, last = t0First ? T1 : T0;
        // Templates relative to position 0's start, in view coordinates.
        auto moved = [](XZ q, XZ d) { return XZ{q.x + d.x, q.z + d.z}; };
        auto halfOutline = [&](XZ d) {
            std::vector<XZ> h;
            h.push_back(moved(first, d));
            // V itself lies before the touching point just added, so the walk starts at V + 1; the
            // remainder carries it past nc - 1 to 0 until it meets U.
            for (int k = V + 1;; ++k) {
                const int kk = k % nc;
                h.push_back(moved(E[std::size_t(kk)], d));
                if (kk == U) break;
            }
            h.push_back(moved(last, d));
            return h;
        };
        auto circle = [&](XZ d) {
            std::vector<XZ> c;
            for (const XZ& q : E) c.push_back(moved(q, d));
            return c;
        };
        auto side = [&](XZ d) {
            std::vector<XZ> s = halfOutline(XZ{0, 0});
            std::vector<XZ> e = halfOutline(d);
            // The second arc is added backwards, so the outline goes along one rim and returns
            // along the other without crossing itself.
            s.insert(s.end(), e.rbegin(), e.rend());
            return s;
        };
        // Offsets of the joints between units along the axis, in steps of a full unit, so they
        // serve shortened cylinders too.
        std::vector<std::vector<XZ>> separators;
        if (grp.GroupAxisCount > 1)
            for (int k = 1; k < grp.GroupAxisCount; ++k)
                separators.push_back({XZ{k * dx / grp.GroupAxisCount, k * dz / grp.GroupAxisCount}});
        // Depth order: the deepest remaining position next, the earliest on a tie.
        std::vector<int> pendingPos(static_cast<std::size_t>(positions));
        std::vector<double> depth(static_cast<std::size_t>(positions));
        for (int pos = 0; pos < positions; ++pos) {
            pendingPos[std::size_t(pos)] = pos;
            depth[std::size_t(pos)] = v.AxisPoints.ViewY[std::size_t(LoadingView::AxisIndex(g, pos, 0))];
        }
        const bool planar = std::fabs(dy) < 0.01;
        const std::vector<XZ> quad = {T0, moved(T0, axis), moved(T1, axis), T1};
        const std::vector<XZ> quadShort = {T0, moved(T0, shortAxis), moved(T1, shortAxis), T1};
        const std::vector<XZ> sideFull = planar ? std::vector<XZ>{} : side(axis);
        const std::vector<XZ> sideShort = planar ? std::vector<XZ>{} : side(shortAxis);
        // The visible cap is the one at the less deep end of the axis.
        const bool capAtEnd = v.AxisPoints.ViewY[i0] > v.AxisPoints.ViewY[i1];
        const std::vector<XZ> capFull = circle(capAtEnd ? axis : XZ{0, 0});
        const std::vector<XZ> capShort = circle(capAtEnd ? shortAxis : XZ{0, 0});
        const std::vector<XZ> rim = planar ? std::vector<XZ>{} : halfOutline(XZ{0, 0});
        while (!pendingPos.empty()) {
            std::size_t best = 0;
            for (std::size_t i = 1; i < pendingPos.size(); ++i)
                if (depth[i] > depth[best]) best = i;
            const int pos = pendingPos[best];
            // Both lists lose the same entry, so depth[i] stays the depth of pendingPos[i].
            pendingPos.erase(pendingPos.begin() + std::ptrdiff_t(best));
            depth.erase(depth.begin() + std::ptrdiff_t(best));
            const XZ s = startOf(pos);
            const XZ shift{s.x - A0.x, s.z - A0.z};
            const bool sh = shortened(pos);
            // A cylinder of n units shows n - 1 joints: one shortened to 2 units is ruled only at
            // k = 1.
            const int cuts = sh ? grp.GroupPartialLayer : grp.GroupAxisCount;
            if (planar) {
                p.setBrush(sideColour);
                DrawShape(p, v, sh ? quadShort : quad, shift, true);
                for (int k = 1; k < cuts && k <= int(separators.size()); ++k) {
                    const XZ o = separators[std::size_t(k - 1)][0];
                    p.drawLine(ScreenPoint(v, T0.x + o.x + shift.x, T0.z + o.z + shift.z),
                               ScreenPoint(v, T1.x + o.x + shift.x, T1.z + o.z + shift.z));
                }
                continue;
            }
            p.setBrush(endColour);
            DrawShape(p, v, sh ? capShort : capFull, shift, true);
            p.setBrush(sideColour);
            DrawShape(p, v, sh ? sideShort : sideFull, shift, true);
            for (int k = 1; k < cuts && k <= int(separators.size()); ++k) {
                const XZ o = separators[std::size_t(k - 1)][0];
                DrawShape(p, v, rim, XZ{shift.x + o.x, shift.z + o.z}, false);
            }
        }
    }
}

// The view is not const because SetFaceOrder changes it. A negative unitKind paints the container
// and its slabs without units.
void PaintPicture(QPainter& p, LoadingView& v, bool dottedFarEdges)
{
    v.SetFaceOrder(true);
    PaintContainerEdges(p, v, true, dottedFarEdges);
    PaintSlabs(p, v);
    if (v.unitKind == 0)
        DrawCylinderGroups(p, v);
    else if (v.unitKind > 0)
        DrawBoxBlocks(p, v);
    v.SetFaceOrder(false);
    PaintSlabs(p, v);
    PaintContainerEdges(p, v, false);
}

// The last two arguments are fractions of the box cut to whole pixels: a width of 450 gives 400.
UnitIconGeometry ScreenUnitIcon(const LoadingView& v, int orientation, QSize box)
{
    const double pi = v.PiValue;
    return UnitIcon(orientation, v.UnitWidth, v.UnitLength, v.UnitHeight, -pi / 6, pi / 6, v.ViewScale, box.width(),
                    box.height(), static_cast<int>(box.width() * 8.0 / 9), static_cast<int>(box.height() * 7.1 / 8));
}

void PaintUnitIcon(QPainter& p, const UnitIconGeometry& icon, int orientation, const IconLabelTexts& labels,
                   int ratioRight, int ratioBottom, int limitRight, bool onPage)
{
    const auto colours = IconFaceColorIndexes(orientation);
    p.setPen(QPen(FromTColor(viewcolors::Outline), onPage ? 2 : 1));
    for (int f = 0; f < 3; ++f) {
        QColor c = FaceColor(colours[std::size_t(f)]);
        if (onPage && colours[std::size_t(f)] == 2)
            c = FromTColor(viewcolors::Aqua);
        p.setBrush(c);
        QPoint poly[4];
        for (int k = 0; k < 4; ++k)
            poly[k] = QPoint(icon.PointX[std::size_t(4 * f + k)], icon.PointY[std::size_t(4 * f + k)]);
        p.drawPolygon(poly, 4);
    }
    const QFontMetrics fm(p.font());
    // drawText takes the baseline, so adding the ascent lets callers give the top of the text.
    auto textOut = [&](int x, int y, const QString& s) { p.drawText(QPoint(x, y + fm.ascent()), s); };
    const int h = fm.height() + 1;
    const QString ratio = QString::number(qint64(icon.RatioA)) + ":" + QString::number(qint64(icon.RatioB));
    p.setBrush(Qt::NoBrush);
    p.setPen(FromTColor(viewcolors::Black));
    textOut(ratioRight - fm.horizontalAdvance("002") - 2, ratioBottom - h, ratio);
    // Letters of the X, Z and Y extents by orientation.
    const bool wide = orientation == 2 || orientation == 3, deep = orientation == 4 || orientation == 5;
    // Orientation 2 labels the x, z and y edges H, W and L; orientation 4 labels them W, L and H;
    // one outside 2 to 5 gives W, H and L.
    const char xLetter = wide ? 'H' : 'W', zLetter = wide ? 'W' : deep ? 'L' : 'H', yLetter = deep ? 'H' : 'L';
    auto labelText = [&](char letter) {
        const std::string& t = letter == 'W' ? labels.width : letter == 'L' ? labels.length : labels.height;
        return QString(QChar(letter)) + "-" + FromLatin1(t);
    };
    const QColor leader = FromTColor(onPage ? viewcolors::Black : viewcolors::Aqua);
    const QColor text = FromTColor(onPage ? viewcolors::Black : viewcolors::HighlightText);
    auto mid = [&](int a, int b) {
        return QPoint((icon.PointX[std::size_t(a)] + icon.PointX[std::size_t(b)]) / 2,
                      (icon.PointY[std::size_t(a)] + icon.PointY[std::size_t(b)]) / 2);
    };
    auto label = [&](QPoint m, QPoint leaderEnd, int x, int y, const QString& s) {
        p.setPen(leader);
        p.drawLine(m, leaderEnd);
        p.setPen(text);
        textOut(x, y, s);
    };
    {
        const QString s = labelText(xLetter);
        const int w = fm.horizontalAdvance(s);
        const QPoint m = mid(2, 3);
        // The text is centred on the edge's middle unless it would pass limitRight; then it moves
        // left to end there.
        label(m, QPoint(m.x(), m.y() + h / 2), std::min(m.x() - w / 2, limitRight - w), m.y() + h / 2, s);
    }
    {
        const QString s = labelText(zLetter);
        const int w = fm.horizontalAdvance(s);
        const QPoint m = mid(0, 3);
        label(m, QPoint(m.x() - 10, m.y()), std::min(m.x() - w - 10, limitRight - w), m.y() - h / 2, s);
    }
    {
        const QString s = labelText(yLetter);
        const int wL = fm.horizontalAdvance(labelText('L'));
        const QPoint m = mid(5, 6);
        label(m, QPoint(m.x() + 10, m.y() + h / 2), std::min(m.x() - wL / 5 + 10, limitRight - wL), m.y() + h / 2, s);
    }
}

} // namespace numexa
