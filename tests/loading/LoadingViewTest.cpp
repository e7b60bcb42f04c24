/*
 * Pins the arithmetic behind the loading picture to numbers worked out by hand, from turning one
 * point up to choosing which faces, blocks and groups are drawn first. Tests of a whole view
 * follow one path: a calculated result goes in through Load, Turn fills the view coordinates from
 * the base ones, and SetFaceOrder or RebaseForHold then works on what was turned. The other tests
 * call free functions with plain numbers. Turned coordinates are compared within a tolerance, but
 * untouched copies, indexes and rounded values must match exactly. The tests share a constant and
 * a few helpers but no mutable state, so their order does not matter.
 */
#include "loading/LoadingView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "loading/MaxLoading.h"

namespace numexa {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(LoadingViewGeometry, PolarAngleOnQuadrantsAxesAndOrigin)
{
    // Points in the four quadrants have the same |y / x|, so one reference angle serves them all.
    // For (-2, 1) the answer is pi - a, about 2.678, which a bare atan(y / x) would give as
    // -0.464. The origin has no direction and must give 0.
    const double a = std::atan(0.5); // |y / x| = 0.5
    struct Case {
        const char* name;
        double x, y, angle;
    } cases[] = {
        {"first", 2, 1, a},           {"second", -2, 1, kPi - a},  {"third", -2, -1, kPi + a},
        {"fourth", 2, -1, 2 * kPi - a}, {"+x", 3, 0, 0},             {"-x", -3, 0, kPi},
        {"+y", 0, 3, 0.5 * kPi},      {"-y", 0, -3, 1.5 * kPi},    {"origin", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PolarAngle(c.x, c.y, kPi, 2 * kPi), c.angle, 1e-12);
    }
}

// One case for either direction of a quarter turn about an axis, so a swapped sign of the sine
// fails. The nonzero coordinate along the axis (5, 7 or 9) shows that it stays as it was.
TEST(LoadingViewGeometry, TurnsAreRightHanded)
{
    // A quarter turn: about X y goes to z, about Y z goes to x, about Z x goes to y.
    struct Case {
        const char* name;
        int axis;
        Point3 in, out;
    } cases[] = {
        {"X: +y to +z", 0, {5, 1, 0}, {5, 0, 1}},
        {"X: +z to -y", 0, {5, 0, 1}, {5, -1, 0}},
        {"Y: +z to +x", 1, {0, 7, 1}, {1, 7, 0}},
        {"Y: +x to -z", 1, {1, 7, 0}, {0, 7, -1}},
        {"Z: +x to +y", 2, {1, 0, 9}, {0, 1, 9}},
        {"Z: +y to -x", 2, {0, 1, 9}, {-1, 0, 9}},
        {"on the axis stays", 2, {0, 0, 4}, {0, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointSet<1> s;
        // The order matters: the base point comes first, then the angles cached from it for this
        // axis, and only then the turn that uses them. For (5, 1, 0) about X the cached angle is
        // 0, the turn makes it pi / 2, and the view is (5, 0, 1).
        s.SetBase(0, c.in);
        s.CacheAngles(c.axis, 0, 1);
        s.Turn(c.axis, kPi / 2, 0, 1);
        EXPECT_NEAR(s.ViewX[0], c.out.x, 1e-12);
        EXPECT_NEAR(s.ViewY[0], c.out.y, 1e-12);
        EXPECT_NEAR(s.ViewZ[0], c.out.z, 1e-12);
    }
}

TEST(LoadingViewGeometry, RoundingHalvesAwayFromZero)
{
    // The negative halves tell this rule from floor(x + 0.5), which would turn -1.5 into -1
    // instead of -2.
    const double in[] = {0.5, -0.5, 1.49, -1.5, 2.5, -2.51, 0};
    const int out[] = {1, -1, 1, -2, 3, -3, 0};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(in[i]);
        EXPECT_EQ(RoundHalfAway(in[i]), out[i]);
    }
}

// A box calculation of one container with bottom and left slabs.
MaxLoadingResult BoxResult()
{
    MaxLoadingRequest q;
    q.texts.container = {"6000", "5000", "1000"};
    q.texts.unit = {"600", "500", "250"};
    q.texts.sides[SideBottom] = "100";
    q.texts.sides[SideLeft] = "200";
    q.unitKind = 1;
    return CalculateMaxLoading(q);
}

// With zero angles the view must equal the base bit for bit, hence EXPECT_EQ on whole points. The
// turn by 0.4 first makes the view differ, so the later match proves a fresh copy and not values
// left over from Load.
TEST(LoadingViewTurn, ZeroAnglesCopyBaseToViewSlabsIncluded)
{
    const MaxLoadingResult r = BoxResult();
    ASSERT_TRUE(r.drawn);
    LoadingView v;
    v.Load(r, 1);
    v.Turn(0.4, 0, 0); // a turn about Z alone leaves the base as it was
    EXPECT_NE(v.ContainerCorners.View(0), r.ContainerCorners[0]);
    v.Turn(0, 0, 0);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(v.ContainerCorners.View(i), r.ContainerCorners[i]);
        // Slab corners lie in one flat set, eight to a side, so corner i of a side is at side * 8
        // + i.
        EXPECT_EQ(v.SlabCorners.View(std::size_t(SideBottom) * 8 + i), r.SlabCorners[SideBottom][i]);
        EXPECT_EQ(v.SlabCorners.View(std::size_t(SideLeft) * 8 + i), r.SlabCorners[SideLeft][i]);
        EXPECT_EQ(v.BlockCorners.View(i), r.blocks.PlacedBlockCorners[0][i]);
    }
}

// Rotation by z about Z then by x about X, written out for one point.
Point3 TurnedZX(Point3 p, double z, double x)
{
    // The second turn must read a.y, the result of the first. With p.y there, the two turns would
    // not compose.
    const Point3 a{p.x * std::cos(z) - p.y * std::sin(z), p.x * std::sin(z) + p.y * std::cos(z), p.z};
    return {a.x, a.y * std::cos(x) - a.z * std::sin(x), a.y * std::sin(x) + a.z * std::cos(x)};
}

TEST(LoadingViewTurn, FirstPictureTurnsAboutZThenXWithNearFrontLeftTop)
{
    const MaxLoadingResult r = BoxResult();
    LoadingView v;
    v.Load(r, 1);
    v.Turn(kPi / 6, kPi / 6, 0);
    for (std::size_t i = 0; i < 8; ++i) {
        const Point3 want = TurnedZX(r.ContainerCorners[i], kPi / 6, kPi / 6);
        SCOPED_TRACE(i);
        EXPECT_NEAR(v.ContainerCorners.ViewX[i], want.x, 1e-9);
        EXPECT_NEAR(v.ContainerCorners.ViewY[i], want.y, 1e-9);
        EXPECT_NEAR(v.ContainerCorners.ViewZ[i], want.z, 1e-9);
        const Point3 block = TurnedZX(r.blocks.PlacedBlockCorners[0][i], kPi / 6, kPi / 6);
        EXPECT_NEAR(v.BlockCorners.ViewY[i], block.y, 1e-9);
    }
    // Far: back, bottom, right; near: front, top, left.
    v.SetFaceOrder(true);
    // The first three entries are the far sides, by the numbers 0 front, 1 back, 2 top, 3 bottom,
    // 4 left and 5 right. The next two are 3 minus the first two, here 3 - 1 = 2 and 3 - 3 = 0,
    // and the last repeats the third. The near order below has the opposite side in every place.
    EXPECT_EQ(v.FaceOrder, (std::array<int, 6>{1, 3, 5, 2, 0, 5}));
    v.SetFaceOrder(false);
    EXPECT_EQ(v.FaceOrder, (std::array<int, 6>{0, 2, 4, 3, 1, 4}));
}

// Turn takes its angles in the order Z, X, Y. View a does the three turns at once; view b does Z
// and X, makes that view its new base and then turns about Y alone. Without the rebase the last
// call would start from the unturned base and lose the first two turns.
TEST(LoadingViewTurn, YTurnAfterZAndXRebasesOntoTheTurnedView)
{
    const MaxLoadingResult r = BoxResult();
    LoadingView a, b;
    a.Load(r, 1);
    b.Load(r, 1);
    a.Turn(0.3, 0.2, 0.4);
    b.Turn(0.3, 0.2, 0);
    b.RebaseForHold(1);
    b.Turn(0, 0, 0.4);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(a.ContainerCorners.ViewX[i], b.ContainerCorners.ViewX[i], 1e-9);
        EXPECT_NEAR(a.ContainerCorners.ViewZ[i], b.ContainerCorners.ViewZ[i], 1e-9);
    }
}

TEST(LoadingViewTurn, FarAndNearSidesWithTies)
{
    // Corner 0 is compared with its neighbours 4, 3 and 1, which decide front or back, bottom or
    // top, and left or right. A depth at least as large puts corner 0's side far, so ties go to
    // front, bottom and left. In the mixed case 1 >= 0 gives front, 1 < 2 gives top and 1 >= 0
    // gives left: 0, 2, 4.
    struct Case {
        const char* name;
        double d0, d1, d3, d4;
        std::array<int, 6> far;
    } cases[] = {
        {"all ties: front, bottom, left far", 5, 5, 5, 5, {0, 3, 4, 3, 0, 4}},
        {"corner 0 nearest: back, top, right far", 0, 1, 1, 1, {1, 2, 5, 2, 1, 5}},
        {"corner 0 deepest", 2, 1, 1, 1, {0, 3, 4, 3, 0, 4}},
        {"mixed", 1, 0, 2, 0, {0, 2, 4, 3, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double d[8] = {c.d0, c.d1, 0, c.d3, c.d4, 0, 0, 0};
        EXPECT_EQ(SideOrder(d, true), c.far);
        const auto near = SideOrder(d, false);
        // Near and far must differ in all six places, ties included; otherwise one side would be
        // drawn both behind and in front of the blocks.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NE(near[std::size_t(k)], c.far[std::size_t(k)]);
            EXPECT_NE(near[std::size_t(3 + k)], c.far[std::size_t(3 + k)]);
        }
    }
}

TEST(LoadingViewTurn, FitUsesTheShorterBoxSideAndTheLongestContainerSide)
{
    // The shorter side of the picture is 600 and the longest of the container 6000, so the scale
    // is 0.0575. The second line has the width as the shorter side and the height as the longest.
    EXPECT_DOUBLE_EQ(FitViewScale(800, 600, 6000, 5000, 1000), 600 * 0.575 / 6000);
    EXPECT_DOUBLE_EQ(FitViewScale(300, 600, 100, 200, 400), 300 * 0.575 / 400);
    LoadingView v;
    v.Load(BoxResult(), 1);
    // Odd sizes show that the centre is the half rounded down: 801 gives 400 and 601 gives 300.
    v.Frame(801, 601, true);
    EXPECT_EQ(v.ViewCentreX, 400);
    EXPECT_EQ(v.ViewCentreY, 300);
    EXPECT_DOUBLE_EQ(v.FitScale, v.ViewScale);
}

TEST(LoadingViewHold, StepSequences)
{
    // The base step about Y is half that about X and Z, but from the sixth frame on it grows
    // eightfold instead of fourfold. Eight frames about Z make 5 + 3 * 4 = 17 base steps; seven
    // about Y make 5 + 2 * 8 = 21 of its smaller ones.
    const double b = kPi / 1024, by = kPi / 2048;
    struct Case {
        const char* name;
        int axis, units, frames;
        bool left;
        double angle;
    } cases[] = {
        {"press and release: one base step", 0, 10, 1, true, b},
        {"five fine steps", 0, 10, 5, true, 5 * b},
        {"sixth step is four times larger", 0, 10, 6, true, 5 * b + 4 * b},
        {"eighth", 2, 1000, 8, true, 5 * b + 3 * 4 * b},
        {"Y grows eightfold", 1, 10, 7, true, 5 * by + 2 * 8 * by},
        {"right button turns back", 0, 10, 6, false, -(5 * b + 4 * b)},
        {"coarse above 1000 units, never growing", 0, 1001, 9, true, 9 * kPi / 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(TurnHoldAngle(c.axis, c.units, c.frames, c.left, kPi), c.angle, 1e-12);
    }
    // The limit itself still belongs to the fine steps: 1000 units pause 60 ms, and 1001 take the
    // coarse step with its longer pause.
    EXPECT_EQ(TurnHoldStep(b, 4, 1001).PauseMs(), 100);
    EXPECT_EQ(TurnHoldStep(b, 4, 1000).PauseMs(), 60);
}

// The change in scale is the ramp times the unit, with the ramp capped at 64, so 200 acts as 64 in
// both directions.
TEST(LoadingViewHold, ZoomRampIsBoundedBelowByOneStep)
{
    const double u = ZoomUnit(2.0);
    EXPECT_DOUBLE_EQ(u, 0.00008);
    EXPECT_DOUBLE_EQ(ZoomedScale(1, 0, u, true), 1); // the first frame changes nothing
    EXPECT_DOUBLE_EQ(ZoomedScale(1, 3.5, u, true), 1 + 3.5 * u);
    EXPECT_DOUBLE_EQ(ZoomedScale(1, 200, u, true), 1 + 64 * u);
    EXPECT_DOUBLE_EQ(ZoomedScale(1, 200, u, false), 1 - 64 * u);
    // A long zoom-out stops at one step instead of passing zero.
    double s = 0.01, ramp = 0;
    // The start, 0.01, is 125 units. After 22 frames the ramps 0 to 10.5 have taken 115.5 of them;
    // the next, 11, would pass zero from the 9.5 left, so the scale stops at one unit and stays
    // there for the remaining frames.
    for (int i = 0; i < 1000; ++i, ramp += 0.5)
        s = ZoomedScale(s, ramp, u, false);
    EXPECT_DOUBLE_EQ(s, u);
}

// Corners of a block from its low corner and size.
void Block(double (*X)[8], double (*Y)[8], double (*Z)[8], int i, Point3 o, Point3 s)
{
    // Fills row i of the three coordinate arrays, the layout PickNextBlock reads; the caller must
    // fill every row it counts.
    const auto c = BoxCorners(o, s.x, s.y, s.z);
    for (int k = 0; k < 8; ++k)
        X[i][k] = c[std::size_t(k)].x, Y[i][k] = c[std::size_t(k)].y, Z[i][k] = c[std::size_t(k)].z;
}

TEST(LoadingViewOrder, PickNextBlockCases)
{
    // Depths of container corners 0, 1, 3, 4 decide the direction of each test.
    const double fromAbove[8] = {1, 0, 0, 0, 2, 0, 0, 0}; // D0 >= D3, D4 >= D0, D0 >= D1
    // The comparisons of corner 0 with 3, 4 and 1 are all reversed against fromAbove, so the same
    // pair of blocks would be picked the other way round.
    const double fromBelow[8] = {0, 1, 0, 1, -1, 0, 0, 0};
    // Six cases expect block 1, so returning the first block regardless would fail. In the 0.04
    // case block 0 starts at 9.97 and block 1 ends at 10: the overlap of 0.03 is ignored and the
    // lower block goes first.
    struct Case {
        const char* name;
        Point3 o0, s0, o1, s1;
        const double* depth;
        int pick;
    } cases[] = {
        {"stacked, from above: lower first", {0, 0, 10}, {5, 5, 10}, {0, 0, 0}, {5, 5, 10}, fromAbove, 1},
        {"stacked, from below: upper first", {0, 0, 0}, {5, 5, 10}, {0, 0, 10}, {5, 5, 10}, fromBelow, 1},
        {"overlap below 0.04 counts as stacked", {0, 0, 9.97}, {5, 5, 10}, {0, 0, 0}, {5, 5, 10}, fromAbove, 1},
        {"side by side in length: back first", {0, 0, 0}, {5, 5, 10}, {0, 5, 0}, {5, 5, 10}, fromAbove, 1},
        {"overlapping in height and length: left first", {5, 0, 0}, {5, 5, 10}, {0, 0, 0}, {5, 5, 10}, fromAbove, 1},
        {"from the right: right first", {0, 0, 0}, {5, 5, 10}, {5, 0, 0}, {5, 5, 10}, fromBelow, 1},
        {"equal coordinates keep the earlier", {0, 0, 0}, {5, 5, 10}, {0, 0, 0}, {5, 5, 10}, fromAbove, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double X[2][8], Y[2][8], Z[2][8];
        Block(X, Y, Z, 0, c.o0, c.s0);
        Block(X, Y, Z, 1, c.o1, c.s1);
        EXPECT_EQ(PickNextBlock(2, X, Y, Z, c.depth), c.pick);
    }
    double X[1][8], Y[1][8], Z[1][8];
    Block(X, Y, Z, 0, {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(PickNextBlock(1, X, Y, Z, fromAbove), 0);
}

TEST(LoadingViewOrder, GroupOrderTable)
{
    // probe[i][j] >= probe[j][i] makes group i behind group j.
    auto probes = [](bool b01, bool b02, bool b12) {
        // A true flag puts the larger probe on the first group's side, so b01 means group 0 is
        // behind group 1, and a false one means the reverse. No pair is equal here; ties are
        // tested separately below.
        std::array<std::array<double, 3>, 3> p{};
        p[0][1] = b01 ? 1 : 0, p[1][0] = b01 ? 0 : 1;
        p[0][2] = b02 ? 1 : 0, p[2][0] = b02 ? 0 : 1;
        p[1][2] = b12 ? 1 : 0, p[2][1] = b12 ? 0 : 1;
        return p;
    };
    const std::array<unsigned char, 4> all{0, 1, 1, 1};
    // The order lists groups from the rearmost on. Six rows are consistent, such as 0 behind 1, 0
    // behind 2 and 2 behind 1, giving 0, 2, 1. The rows true, false, true and false, true, false
    // are cycles with no right answer; they must still give a full order, and both start with
    // group 2.
    struct Case {
        bool b01, b02, b12;
        std::array<int, 3> order;
    } cases[] = {
        {true, true, true, {0, 1, 2}},  {true, true, false, {0, 2, 1}},  {true, false, true, {2, 0, 1}},
        {true, false, false, {2, 0, 1}}, {false, true, true, {1, 0, 2}}, {false, false, true, {1, 2, 0}},
        {false, true, false, {2, 1, 0}}, {false, false, false, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b01 << c.b02 << c.b12);
        std::array<int, 3> order{};
        EXPECT_EQ(GroupDrawOrder(3, probes(c.b01, c.b02, c.b12), all, order), 3);
        EXPECT_EQ(order, c.order);
    }
    std::array<int, 3> order{};
    std::array<std::array<double, 3>, 3> tie{}; // equal probes: behind
    EXPECT_EQ(GroupDrawOrder(2, tie, all, order), 2);
    EXPECT_EQ(order[0], 0);
    const std::array<unsigned char, 4> unused{};
    GroupDrawOrder(2, tie, unused, order); // an unused pair is not behind
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(GroupDrawOrder(0, tie, all, order), 0);
}

// The larger value is divided by the smaller and rounded, with the 1 on the smaller one's side. An
// exact half goes down here, 2.5 to 2, unlike RoundHalfAway. A scale of zero or below cannot be
// divided by and gives 1:1.
TEST(LoadingViewIcon, RatioWithItsHalfCases)
{
    struct Case {
        double s0, scale, a, b;
    } cases[] = {
        {1, 1, 1, 1}, {2.4, 1, 2, 1}, {2.6, 1, 3, 1}, {2.5, 1, 2, 1}, {1, 3.7, 1, 4}, {1, 2.5, 1, 2},
        {1, 0, 1, 1}, {1, -2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s0 << " against " << c.scale);
        const auto r = IconRatio(c.s0, c.scale);
        EXPECT_EQ(r[0], c.a);
        EXPECT_EQ(r[1], c.b);
    }
}

TEST(LoadingViewIcon, CornersFacesAndColoursByOrientation)
{
    Point3 c[8];
    ASSERT_TRUE(UnitBoxCorners(2, 600, 400, 300, c, 0, 0, 0));
    EXPECT_EQ(c[1], (Point3{300, 0, 0})); // H along X
    EXPECT_EQ(c[3], (Point3{0, 0, 600})); // W along Z
    EXPECT_EQ(c[4], (Point3{0, 400, 0}));
    Point3 untouched[8];
    // Orientation 6 is out of range: the call must report failure and leave the caller's corners
    // alone.
    EXPECT_FALSE(UnitBoxCorners(6, 600, 400, 300, untouched, 1, 1, 1));
    EXPECT_EQ(untouched[1], Point3{});
    EXPECT_EQ(IconFaceColorIndexes(0), (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(IconFaceColorIndexes(2), (std::array<int, 3>{0, 2, 1}));
    EXPECT_EQ(IconFaceColorIndexes(4), (std::array<int, 3>{1, 0, 2}));

    // Seen from the front, the right and above: the first face is the front
    // (its top edge 2-3 horizontal on screen, higher than 0-1), the third the right.
    const UnitIconGeometry g = UnitIcon(0, 600, 400, 300, -kPi / 6, kPi / 6, 0.1, 800, 640, 711, 568);
    EXPECT_EQ(g.RatioA, 1);
    EXPECT_EQ(g.RatioB, 1); // s0 = 640 / 8 / 600 = 0.1333: 0.75 -> 1:1
    // Screen y grows downward, so the higher edge has the smaller value.
    EXPECT_LT(g.PointY[2], g.PointY[1]);
    EXPECT_GT(g.PointX[8], g.PointX[0]);       // right face starts at corner 1, right of corner 0
    EXPECT_NEAR(g.scale, 0.1, 1e-12);
}

TEST(LoadingViewPrint, PageFrameNumbers)
{
    const PrintPageFrame f = PrintFrame(4961, 7016);
    EXPECT_EQ(f.PrintLeft, 413);
    EXPECT_EQ(f.PrintRight, 4951);
    EXPECT_EQ(f.PrintTop, 779);
    EXPECT_EQ(f.PrintBottom, 6665);
    // The drawing keeps its 800 to 600 proportions across the printable width: 4538 * 600 / 800 is
    // 3403 in whole numbers, so it ends at 4403.
    EXPECT_EQ(PrintDrawBottom(f, 1000, 800, 600), 1000 + (4951 - 413) * 600 / 800);
}

} // namespace
} // namespace numexa
