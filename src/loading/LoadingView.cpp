/*
 * Turns the points of a calculated loading for drawing and works out the scales, steps, face
 * choices and draw orders that go with them. Load fills the base arrays, caches polar angles and
 * seeds the view arrays, so it comes before Turn, RebaseForHold and Frame. A turn reads base
 * coordinates and cached angles but writes only view coordinates; chaining two turns therefore
 * needs the view copied back to base and the angles cached again. ForEachRange picks the entries
 * that take part. The free functions share no state, and UnitIcon runs the same sequence on eight
 * local points.
 */
#include "loading/LoadingView.h"

#include <algorithm>
#include <cmath>

#include "loading/MaxLoading.h"

namespace numexa {

double PolarAngle(double x, double y, double pi, double twoPi)
{
    // The axes are answered before the division below, which keeps x = 0 out of the divisor and
    // gives exact multiples of pi / 2.
    if (x == 0) {
        if (y > 0) return 0.5 * pi;
        if (y < 0) return 1.5 * pi;
        return 0;
    }
    if (y == 0)
        return x > 0 ? 0 : pi;
    // First-quadrant angle, then mirrored by the signs: (-1, 1) gives a = pi / 4 and returns 3 pi
    // / 4.
    const double a = std::atan(std::fabs(y / x));
    if (x > 0)
        return y > 0 ? a : twoPi - a;
    return y > 0 ? pi - a : pi + a;
}

void TurnAboutX(int n, const double* X, const double* Y, const double* Z, double* outX, double* outY, double* outZ,
                const double* angles, double theta)
{
    for (int i = 0; i < n; ++i) {
        // The radius comes from the same two base coordinates as the cached angle; if the base
        // changes without a new CacheAngles, radius and angle no longer describe one point.
        const double r = std::sqrt(Y[i] * Y[i] + Z[i] * Z[i]);
        outX[i] = X[i];
        outY[i] = r * std::cos(angles[i] + theta);
        outZ[i] = r * std::sin(angles[i] + theta);
    }
}

void TurnAboutY(int n, const double* X, const double* Y, const double* Z, double* outX, double* outY, double* outZ,
                const double* angles, double theta)
{
    for (int i = 0; i < n; ++i) {
        const double r = std::sqrt(Z[i] * Z[i] + X[i] * X[i]);
        outY[i] = Y[i];
        // Angles about Y are measured from z towards x, so the cosine gives z and the sine gives
        // x, matching the argument order in CacheAngles.
        outZ[i] = r * std::cos(angles[i] + theta);
        outX[i] = r * std::sin(angles[i] + theta);
    }
}

void TurnAboutZ(int n, const double* X, const double* Y, const double* Z, double* outX, double* outY, double* outZ,
                const double* angles, double theta)
{
    for (int i = 0; i < n; ++i) {
        const double r = std::sqrt(X[i] * X[i] + Y[i] * Y[i]);
        outZ[i] = Z[i];
        outX[i] = r * std::cos(angles[i] + theta);
        outY[i] = r * std::sin(angles[i] + theta);
    }
}

int RoundHalfAway(double v)
{
    // Works on the magnitude so that halves go outwards on both sides: -2.5 gives a = 2.5, t = 2,
    // then 3, and returns -3.
    const double a = std::fabs(v);
    double t = std::floor(a);
    if (a - t >= 0.5)
        t += 1;
    // The negated test also catches a not-a-number, which gives 2147483647; larger magnitudes
    // saturate there too, keeping the cast in range.
    if (!(t < 2147483647.0))
        t = 2147483647.0;
    return v < 0 ? -static_cast<int>(t) : static_cast<int>(t);
}

template <std::size_t N>
void PointSet<N>::CacheAngles(int axis, std::size_t first, std::size_t n)
{
    constexpr double pi = 3.14159265358979323846;
    for (std::size_t i = first; i < first + n && i < N; ++i) {
        if (axis == 0)
            AngleX[i] = PolarAngle(BaseY[i], BaseZ[i], pi, 2 * pi);
        else if (axis == 1)
            AngleY[i] = PolarAngle(BaseZ[i], BaseX[i], pi, 2 * pi);
        else
            AngleZ[i] = PolarAngle(BaseX[i], BaseY[i], pi, 2 * pi);
    }
}

template <std::size_t N>
void PointSet<N>::Turn(int axis, double angle, std::size_t first, std::size_t n)
{
    // Without this return, N - first would wrap around for a start beyond the end and the element
    // addresses below would be invalid.
    if (first >= N)
        return;
    const int count = static_cast<int>(std::min(n, N - first));
    const std::size_t f = first;
    // The view is overwritten, not added to: a second Turn without BaseFromView in between
    // discards the first.
    if (axis == 0)
        TurnAboutX(count, &BaseX[f], &BaseY[f], &BaseZ[f], &ViewX[f], &ViewY[f], &ViewZ[f], &AngleX[f], angle);
    else if (axis == 1)
        TurnAboutY(count, &BaseX[f], &BaseY[f], &BaseZ[f], &ViewX[f], &ViewY[f], &ViewZ[f], &AngleY[f], angle);
    else
        TurnAboutZ(count, &BaseX[f], &BaseY[f], &BaseZ[f], &ViewX[f], &ViewY[f], &ViewZ[f], &AngleZ[f], angle);
}

template <std::size_t N>
void PointSet<N>::ViewFromBase(std::size_t first, std::size_t n)
{
    for (std::size_t i = first; i < first + n && i < N; ++i)
        ViewX[i] = BaseX[i], ViewY[i] = BaseY[i], ViewZ[i] = BaseZ[i];
}

template <std::size_t N>
void PointSet<N>::BaseFromView(std::size_t first, std::size_t n)
{
    for (std::size_t i = first; i < first + n && i < N; ++i)
        BaseX[i] = ViewX[i], BaseY[i] = ViewY[i], BaseZ[i] = ViewZ[i];
}

// The member templates are defined in this source file, so each size whose CacheAngles, Turn or
// copy functions are called from elsewhere must be instantiated here, or linking fails.
template struct PointSet<1>;
template struct PointSet<8>;
template struct PointSet<48>;
template struct PointSet<MaxPlacedBlocks * 8>;
template struct PointSet<LoadingView::AxisPointRoom>;
template struct PointSet<MaxCylinderGroups * MaxCirclePoints>;
template struct PointSet<9>;

std::array<int, 6> SideOrder(const double* d, bool far)
{
    // Each pair: (face holding corner 0, its opposite face, slab of the first, slab of the second).
    const bool frontFar = d[0] >= d[4];
    const bool bottomFar = d[0] >= d[3];
    const bool leftFar = d[0] >= d[1];
    const bool frontPick = far ? frontFar : !frontFar;
    const bool bottomPick = far ? bottomFar : !bottomFar;
    const bool leftPick = far ? leftFar : !leftFar;
    // Faces and slabs are numbered differently: the front is face 0 but slab 3, the bottom face 3
    // but slab 0. With depths d[0] = 5 and d[4] = 2, the far call gives face 0 and slab 3, the
    // near call face 1 and slab 2. The near choice is the complement of the far one, ties
    // included, so the two calls together cover all six sides.
    return {frontPick ? 0 : 1, bottomPick ? 3 : 2, leftPick ? 4 : 5,
            frontPick ? 3 : 2, bottomPick ? 0 : 1, leftPick ? 4 : 5};
}

double FitViewScale(int width, int height, double w, double l, double h)
{
    const double longest = std::max({w, l, h});
    if (!(longest > 0))
        return 1;
    // A 800 x 600 box and a longest side of 12000 give 600 x 0.575 / 12000 = 0.02875.
    return std::min(height, width) * 0.575 / longest;
}

TurnHoldStep::TurnHoldStep(double baseStep, double growth, int loadedUnits)
    : step(baseStep), factor(growth), coarse(loadedUnits > 1000)
{
    if (coarse)
        step = 3.14159265358979323846 / 90;
}

double TurnHoldStep::Next(double angle, bool leftButton)
{
    // The angle is taken before the step grows, so the fifth call still uses the base step and the
    // sixth is the first larger one. The counter stops at 6, so growth happens once.
    const double next = leftButton ? angle + step : angle - step;
    if (!coarse) {
        if (counter == 4)
            step *= factor;
        if (counter < 6)
            ++counter;
    }
    return next;
}

// Both base steps grow to the same pi / 256: pi / 2048 x 8 about Y, pi / 1024 x 4 about the other
// axes.
double TurnBaseStep(int axis, double pi) { return axis == 1 ? pi / 2048 : pi / 1024; }
double TurnStepGrowth(int axis) { return axis == 1 ? 8 : 4; }

double TurnHoldAngle(int axis, int loadedUnits, int frames, bool leftButton, double pi)
{
    // Replays the hold from angle 0. Seven frames about X with few units give 5 x pi / 1024 + 2 x
    // pi / 256 = 13 pi / 1024.
    TurnHoldStep s(TurnBaseStep(axis, pi), TurnStepGrowth(axis), loadedUnits);
    double angle = 0;
    for (int i = 0; i < frames; ++i)
        angle = s.Next(angle, leftButton);
    return angle;
}

double ZoomedScale(double scale, double ramp, double unit, bool leftButton)
{
    // The cap bounds the speed of a long zoom: with the unit from ZoomUnit, one frame changes the
    // scale by at most 0.00256 of the fitted scale.
    const double d = std::min(64.0, ramp) * unit;
    const double next = leftButton ? scale + d : scale - d;
    return std::max(next, unit);
}

int PickNextBlock(int count, const double (*X)[8], const double (*Y)[8], const double (*Z)[8], const double* D)
{
    // A running best is compared with each later entry. The comparisons are strict, which leaves
    // ties with the earlier entry; a count of 0 or less also returns 0.
    int best = 0;
    for (int i = 1; i < count; ++i) {
        // Overlap of the two height ranges. Boxes at 0-10 and 10-20 give 0, below the 0.04
        // tolerance, and count as stacked; then the lower is drawn first if the container's bottom
        // is the deeper side, else the higher.
        const double zo = std::min(Z[best][3], Z[i][3]) - std::max(Z[best][0], Z[i][0]);
        if (zo < 0.04) {
            if (D[0] >= D[3]) {
                if (Z[i][0] < Z[best][0]) best = i;
            } else if (Z[i][0] > Z[best][0]) {
                best = i;
            }
            continue;
        }
        // Reached when the heights overlap. The same test along the length: if corner 4 is at
        // least as deep as corner 0, the box with the greater y goes first.
        const double yo = std::min(Y[best][4], Y[i][4]) - std::max(Y[best][0], Y[i][0]);
        if (yo < 0.04) {
            if (D[4] >= D[0]) {
                if (Y[i][0] > Y[best][0]) best = i;
            } else if (Y[i][0] < Y[best][0]) {
                best = i;
            }
            continue;
        }
        // Boxes overlapping in both height and length are ordered by width alone, starting from
        // the deeper side.
        if (D[0] >= D[1]) {
            if (X[i][0] < X[best][0]) best = i;
        } else if (X[i][0] > X[best][0]) {
            best = i;
        }
    }
    return best;
}

int GroupDrawOrder(int drawn, const std::array<std::array<double, 3>, 3>& p, const std::array<unsigned char, 4>& used,
                   std::array<int, 3>& order)
{
    // The sum i + j identifies the pair: 1 for groups 0 and 1, 2 for 0 and 2, 3 for 1 and 2. An
    // unused pair answers false, which puts the higher-numbered group first when that pair
    // decides.
    auto behind = [&](int i, int j) { return used[i + j] == 1 && p[i][j] >= p[j][i]; };
    if (drawn <= 0)
        return 0;
    if (drawn == 1) {
        order = {0, 0, 0};
        return 1;
    }
    if (drawn == 2) {
        order = behind(0, 1) ? std::array<int, 3>{0, 1, 0} : std::array<int, 3>{1, 0, 0};
        return 2;
    }
    // Three pairwise answers can contradict each other in a circle; the branches still give one
    // fixed order. For example b01 and b12 true with b02 false ends in 2, 0, 1.
    const bool b01 = behind(0, 1), b02 = behind(0, 2), b12 = behind(1, 2);
    if (b01 && b02)
        order = b12 ? std::array<int, 3>{0, 1, 2} : std::array<int, 3>{0, 2, 1};
    else if (b01)
        order = {2, 0, 1};
    else if (b12)
        order = b02 ? std::array<int, 3>{1, 0, 2} : std::array<int, 3>{1, 2, 0};
    else
        order = {2, 1, 0};
    return 3;
}

namespace {
// The unit's extents along X, Y and Z and their letters for an orientation 0-5.
bool IconExtents(int orientation, double w, double l, double h, double& ex, double& ey, double& ez)
{
    // An orientation outside 0-5 leaves the extents unassigned, so callers must check the result
    // before using them.
    switch (orientation) {
    case 0: case 1: ex = w, ey = l, ez = h; return true;
    case 2: case 3: ex = h, ey = l, ez = w; return true;
    case 4: case 5: ex = w, ey = h, ez = l; return true;
    default: return false;
    }
}
} // namespace

bool UnitBoxCorners(int orientation, double w, double l, double h, Point3* out, double x0, double y0, double z0)
{
    double ex, ey, ez;
    if (!IconExtents(orientation, w, l, h, ex, ey, ez))
        return false;
    // The extents are set only once IconExtents has succeeded; out must have room for all eight
    // corners.
    const auto c = BoxCorners(Point3{x0, y0, z0}, ex, ey, ez);
    std::copy(c.begin(), c.end(), out);
    return true;
}

std::array<double, 2> IconRatio(double s0, double viewScale)
{
    if (!(viewScale > 0) || !(s0 > 0))
        return {1, 1};
    const double q = s0 / viewScale;
    if (q == 1)
        return {1, 1};
    // Whole multiples: q = 2.6 gives 3:1, while q = 2.5 stays at 2:1 because the half is not above
    // 0.5. Below 1 the inverse is treated alike, so q = 0.3 gives 1:3.
    if (q > 1) {
        double a = std::trunc(q);
        if (q - a > 0.5) a += 1;
        return {a, 1};
    }
    double b = std::trunc(1 / q);
    if (1 / q - b > 0.5) b += 1;
    return {1, b};
}

std::array<int, 3> IconFaceColorIndexes(int orientation)
{
    // 0 green (W x H), 1 purple (W x L), 2 blue (L x H).
    static const std::array<std::array<int, 3>, 6> table{{{0, 1, 2}, {2, 1, 0}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}}};
    return orientation >= 0 && orientation < 6 ? table[std::size_t(orientation)] : table[0];
}

UnitIconGeometry UnitIcon(int orientation, double w, double l, double h, double zAngle, double xAngle,
                          double viewScale, int paintWidth, int paintHeight, int originX, int originY, int printWidth)
{
    UnitIconGeometry g;
    g.OriginX = originX, g.OriginY = originY;
    double ex, ey, ez;
    if (!IconExtents(orientation, w, l, h, ex, ey, ez))
        IconExtents(0, w, l, h, ex, ey, ez);
    Point3 c[8];
    // Starting at minus half the extents puts the unit's middle at the origin, so the turns below
    // spin it in place instead of swinging it around.
    UnitBoxCorners(orientation >= 0 && orientation < 6 ? orientation : 0, w, l, h, c, -0.5 * ex, -0.5 * ey, -0.5 * ez);
    PointSet<8> set;
    for (std::size_t i = 0; i < 8; ++i)
        set.SetBase(i, c[i]);
    // Gives the view valid coordinates even when both angles are 0 and neither turn runs.
    set.ViewFromBase(0, 8);
    if (zAngle != 0) {
        set.CacheAngles(2, 0, 8);
        set.Turn(2, zAngle, 0, 8);
        // Makes the Z-turned points the base, so the X turn and its freshly cached angles build on
        // them.
        set.BaseFromView(0, 8);
    }
    if (xAngle != 0) {
        set.CacheAngles(0, 0, 8);
        set.Turn(0, xAngle, 0, 8);
    }
    const double longest = std::max({w, l, h});
    // At s0 the longest side takes an eighth of the paint box's height. A viewScale of 0.1 with s0
    // = 0.26 gives the ratio 3:1 and a scale of 0.3.
    const double s0 = longest > 0 ? paintHeight * 0.125 / longest : 0;
    const auto ratio = IconRatio(s0, viewScale);
    g.RatioA = ratio[0], g.RatioB = ratio[1];
    double s = (viewScale > 0 ? viewScale : s0) * g.RatioA / g.RatioB;
    if (printWidth > 0 && paintWidth > 0)
        s = printWidth * s / paintWidth;
    g.scale = s;
    const auto& Y = set.ViewY;
    // A greater view y is deeper, so each pair yields the face on the nearer side; on a tie the
    // face holding corner 0 is kept.
    const std::array<int, 4> first = Y[0] > Y[4] ? std::array<int, 4>{4, 5, 6, 7} : std::array<int, 4>{0, 1, 2, 3};
    const std::array<int, 4> second = Y[0] > Y[3] ? std::array<int, 4>{3, 2, 6, 7} : std::array<int, 4>{0, 1, 5, 4};
    const std::array<int, 4> third = Y[0] > Y[1] ? std::array<int, 4>{1, 5, 6, 2} : std::array<int, 4>{0, 4, 7, 3};
    int k = 0;
    for (const auto& face : {first, second, third})
        for (int corner : face) {
            g.PointX[std::size_t(k)] = originX + RoundHalfAway(s * set.ViewX[std::size_t(corner)]);
            // Pixel rows count downwards while z points up, hence the subtraction. Depth does not
            // enter the projection.
            g.PointY[std::size_t(k)] = originY - RoundHalfAway(s * set.ViewZ[std::size_t(corner)]);
            ++k;
        }
    return g;
}

PrintPageFrame PrintFrame(int pageWidth, int pageHeight)
{
    PrintPageFrame f;
    f.PageWidth = pageWidth, f.PageHeight = pageHeight;
    f.PrintLeft = pageWidth / 12;
    f.PrintRight = pageWidth - 10;
    f.PrintTop = pageHeight / 9;
    // Multiplied in 64 bits before dividing, so a large page height cannot overflow: 3300 gives
    // 3135.
    f.PrintBottom = static_cast<int>(static_cast<long long>(pageHeight) * 19 / 20);
    return f;
}

int PrintDrawBottom(const PrintPageFrame& f, int drawTop, int paintWidth, int paintHeight)
{
    if (paintWidth <= 0)
        return drawTop;
    // A printable width of 2190 and a paint box of 800 x 600 add 1642 pixels. A paint box without
    // width returns drawTop above, avoiding a division by zero.
    return drawTop + static_cast<int>(static_cast<long long>(f.PrintRight - f.PrintLeft) * paintHeight / paintWidth);
}

// ---- LoadingView

template <typename F>
void LoadingView::ForEachRange(F f)
{
    // The callback receives point sets of different sizes, so it must be generic. SideSlabsShown
    // is not consulted: a hidden slab keeps turning with the rest and is up to date when shown
    // again.
    f(ContainerCorners, 0, 8);
    for (int s = 0; s < 6; ++s)
        if (SideSlabs[std::size_t(s)])
            f(SlabCorners, std::size_t(s) * 8, 8);
    if (unitKind > 0) {
        f(BlockCorners, 0, std::size_t(std::clamp(blocks.BlockCount, 0, MaxPlacedBlocks)) * 8);
    } else if (unitKind == 0) {
        for (int g = 0; g < layout.GroupCount && g < MaxCylinderGroups; ++g) {
            const int count = std::clamp(layout.groups[std::size_t(g)].GroupPositionCount, 0, MaxGroupPositions);
            if (count <= 0)
                continue;
            // The two ends of a position are neighbours in the array, so the first ends are
            // visited one at a time. The other end is kept for position 0 only; Load fills no
            // others, and they must not be read as points.
            for (int p = 0; p < count; ++p)
                f(AxisPoints, std::size_t(AxisIndex(g, p, 0)), 1);
            f(AxisPoints, std::size_t(AxisIndex(g, 0, 1)), 1);
            f(CircleTemplates, std::size_t(CircleIndex(g, 0)), std::size_t(CirclePointCount));
        }
        // Only the two mirrored probes of a used pair are visited, [i][j] and [j][i], since
        // GroupDrawOrder compares just those.
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j)
                if (j < layout.GroupCount && layout.ProbePairUsed[std::size_t(i + j)] == 1) {
                    f(GroupOrderProbes, std::size_t(i * 3 + j), 1);
                    f(GroupOrderProbes, std::size_t(j * 3 + i), 1);
                }
    }
}

void LoadingView::CacheAll(int axis)
{
    ForEachRange([axis](auto& set, std::size_t first, std::size_t n) { set.CacheAngles(axis, first, n); });
}

void LoadingView::TurnAll(int axis, double angle)
{
    ForEachRange([axis, angle](auto& set, std::size_t first, std::size_t n) { set.Turn(axis, angle, first, n); });
}

void LoadingView::ViewFromBaseAll()
{
    ForEachRange([](auto& set, std::size_t first, std::size_t n) { set.ViewFromBase(first, n); });
    // ForEachRange skips the diagonal and unused pairs; copying all nine gives those entries their
    // base values in the view as well.
    if (unitKind == 0)
        GroupOrderProbes.ViewFromBase(0, 9); // all nine probe entries
}

void LoadingView::BaseFromViewAll()
{
    // This replaces the loaded coordinates, and the cached angles go stale until CacheAll runs for
    // the axes still to be turned.
    ForEachRange([](auto& set, std::size_t first, std::size_t n) { set.BaseFromView(first, n); });
}

void LoadingView::Load(const MaxLoadingResult& r, int kind)
{
    unitKind = kind;
    DrumDiameter = r.reading.inputs.DrumDiameter;
    for (std::size_t i = 0; i < 8; ++i)
        ContainerCorners.SetBase(i, r.ContainerCorners[i]);
    const LoadingInputs& in = r.reading.inputs;
    ContainerWidth = in.ContainerWidth, ContainerLength = in.ContainerLength, ContainerHeight = in.ContainerHeight;
    UnitWidth = in.UnitWidth, UnitLength = in.UnitLength, UnitHeight = in.UnitHeight;
    for (int s = 0; s < 6; ++s) {
        SideSlabs[std::size_t(s)] = SideSlabsShown[std::size_t(s)] = in.SideSlabs[std::size_t(s)] ? 1 : 0;
        for (std::size_t i = 0; i < 8; ++i)
            SlabCorners.SetBase(std::size_t(s) * 8 + i, r.SlabCorners[std::size_t(s)][i]);
    }
    LoadedUnitCount = r.LoadedUnitCount;
    blocks = r.blocks;
    // Counts are clamped to the fixed storage here, so the index arithmetic in the loops stays
    // within the point sets.
    DrawnBlockCount = std::clamp(r.DrawnBlockCount, 0, MaxPlacedBlocks);
    blocks.BlockCount = std::clamp(blocks.BlockCount, 0, MaxPlacedBlocks);
    for (int b = 0; b < blocks.BlockCount; ++b)
        for (std::size_t i = 0; i < 8; ++i)
            BlockCorners.SetBase(std::size_t(b) * 8 + i, r.blocks.PlacedBlockCorners[std::size_t(b)][i]);
    layout = r.layout;
    layout.GroupCount = std::clamp(layout.GroupCount, 0, MaxCylinderGroups);
    for (int g = 0; g < layout.GroupCount; ++g) {
        auto& grp = layout.groups[std::size_t(g)];
        // Limited by the number of starts as well, because the loop below reads one start per
        // position.
        grp.GroupPositionCount = std::clamp(grp.GroupPositionCount, 0,
                                            std::min<int>(MaxGroupPositions, static_cast<int>(grp.starts.size())));
        for (int p = 0; p < grp.GroupPositionCount; ++p)
            AxisPoints.SetBase(std::size_t(AxisIndex(g, p, 0)), grp.starts[std::size_t(p)]);
        if (!grp.ends.empty())
            AxisPoints.SetBase(std::size_t(AxisIndex(g, 0, 1)), grp.ends[0]);
        for (int k = 0; k < CirclePointCount; ++k)
            CircleTemplates.SetBase(std::size_t(CircleIndex(g, k)), grp.circle[std::size_t(k)]);
    }
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            GroupOrderProbes.SetBase(i * 3 + j, layout.GroupOrderProbes[i][j]);
    // Comes after the kind, slab flags, blocks and layout are set, since ForEachRange reads them
    // to choose the ranges.
    for (int axis = 0; axis < 3; ++axis)
        CacheAll(axis);
    ViewFromBaseAll();
    loaded = true;
}

void LoadingView::Turn(double zAngle, double xAngle, double yAngle)
{
    if (zAngle == 0 && xAngle == 0 && yAngle == 0)
        ViewFromBaseAll();
    if (zAngle != 0)
        TurnAll(2, zAngle);
    if (xAngle != 0) {
        if (zAngle != 0) {
            // The Z-turned view becomes the base of the X turn. Angles about Z simply grow by
            // zAngle, possibly past 2 pi, which sine and cosine accept; those about X and Y must
            // be computed anew because x and y have moved.
            BaseFromViewAll();
            ForEachRange([zAngle](auto& set, std::size_t first, std::size_t n) {
                for (std::size_t i = first; i < first + n; ++i)
                    set.AngleZ[i] += zAngle;
            });
            CacheAll(0);
            CacheAll(1);
        }
        TurnAll(0, xAngle);
    }
    if (yAngle != 0) {
        // Rebases whichever earlier turn wrote the view last. After a chained call the base holds
        // a partly turned state, and the next call starts from there.
        if (zAngle != 0 || xAngle != 0) {
            BaseFromViewAll();
            for (int axis = 0; axis < 3; ++axis)
                CacheAll(axis);
        }
        TurnAll(1, yAngle);
    }
}

void LoadingView::RebaseForHold(int axis)
{
    // Freezes the current picture as the base, so each frame can pass the hold's total angle for
    // this axis. The caches of the other two axes are not refreshed.
    BaseFromViewAll();
    CacheAll(axis);
}

void LoadingView::Frame(int width, int height, bool fit)
{
    ViewCentreX = width / 2;
    ViewCentreY = height / 2;
    // Without fit a zoomed ViewScale survives a resize; only the centre moves.
    if (fit) {
        ViewScale = FitViewScale(width, height, ContainerWidth, ContainerLength, ContainerHeight);
        FitScale = ViewScale;
    }
}

} // namespace numexa
