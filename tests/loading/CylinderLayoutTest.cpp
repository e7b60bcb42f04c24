/*
 * Checks how cylinder patterns become coordinates, first for one group and then for a whole
 * layout. The position tests hand a pattern to PlaceCylinderGroup and read back the start and end
 * points and the circle outline. The group tests fill a CylinderLayoutInput with up to three
 * patterns, run LayOutCylinderGroups and check the weight cut, the envelopes and the probe points.
 * Kind links both halves: Kind / 2 is the axis the cylinders point along (0 is x, 1 is y, 2 is z),
 * and an odd kind swaps the two directions of the layer.
 */
#include "loading/CylinderGroups.h"
#include "loading/CylinderPositions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace numexa;

namespace {

// Builds a pattern by hand, without a search. Fields it does not take, such as the turned ends and
// their offsets, keep their defaults, so the test that needs them gets its pattern from
// BestCylinderLayer.
CylinderPattern Pattern(int kind, int rows, int rowUnits, int nested, int nestedUnits, double pitch, double spacing,
                        int layers)
{
    CylinderPattern p;
    p.Kind = kind;
    p.Rows = rows;
    p.RowUnits = rowUnits;
    p.NestedRows = nested;
    p.NestedRowUnits = nestedUnits;
    p.RowPitch = pitch;
    p.UnitSpacing = spacing;
    p.Layers = layers;
    // Full and nested rows can differ in length: 3 rows of 3 with 1 nested row of 2 make 9 + 2 =
    // 11.
    p.UnitsPerLayer = rows * rowUnits + nested * nestedUnits;
    return p;
}

} // namespace

TEST(CylinderPositionsTest, ZigZagAlternatesBetweenTheWalls)
{
    CylinderGroup g;
    // Rows of a single unit: 9 full and 9 nested rows alternate, so unit k sits k row pitches
    // along y and x jumps by the spacing, from 50 to 50 + 86 = 136.
    PlaceCylinderGroup(g, Pattern(4, 9, 1, 9, 1, 51.03, 86, 2), 100, 300, Point3{0, 0, 0});
    ASSERT_EQ(g.GroupPositionCount, 18);
    for (int k = 0; k < 18; ++k) {
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(g.starts[std::size_t(k)].x, k % 2 == 0 ? 50 : 136);
        EXPECT_NEAR(g.starts[std::size_t(k)].y, 50 + k * 51.03, 1e-9);
        EXPECT_EQ(g.starts[std::size_t(k)].z, 0);
        // Stacked layers share one position whose end covers them all: 2 layers of length 300 end
        // at z = 600, which is why 18 positions are expected and not 36.
        EXPECT_EQ(g.ends[std::size_t(k)].z, 600);
    }
    EXPECT_NEAR(g.starts[17].y, 917.51, 1e-9);
}

TEST(CylinderPositionsTest, HexagonalRowsShiftEveryOtherRow)
{
    CylinderGroup g;
    // 6 full and 5 nested rows of 10 give 60 + 50 = 110 positions. They are stored in row order,
    // so index 10 opens the first nested row and index 20 the next full one, at y = 50 + 2 * 86.6
    // = 223.2.
    PlaceCylinderGroup(g, Pattern(4, 6, 10, 5, 10, 86.6, 100, 1), 100, 100, Point3{0, 0, 0});
    ASSERT_EQ(g.GroupPositionCount, 110);
    EXPECT_EQ(g.starts[0].x, 50);
    EXPECT_EQ(g.starts[10].x, 100); // the first shifted row starts at a0 + D
    EXPECT_NEAR(g.starts[10].y, 136.6, 1e-9);
    EXPECT_NEAR(g.starts[20].y, 223.2, 1e-9);
}

TEST(CylinderPositionsTest, ThreeLinesReachTheFarWallAndTurnTheirEnds)
{
    // 290 x 1098 standing, D 100: wall lines of 11 (the last turned in), middle line of 10.
    CylinderPattern p;
    // The search fills in the spacing and end offsets read below. The spacing is (290 - 100) / 2 =
    // 95, putting the lines at x = 50, 145 and 240, and the count is 2 * 11 + 10 = 32.
    ASSERT_EQ(BestCylinderLayer({290, 1098, 100}, 2, 100, false, p), 32);
    // The layer search covers one plane only, so the number of layers is set here before placing.
    p.Layers = 1;
    CylinderGroup g;
    PlaceCylinderGroup(g, p, 100, 100, Point3{0, 0, 0});
    ASSERT_EQ(g.GroupPositionCount, 32);
    EXPECT_DOUBLE_EQ(g.starts[0].x, 50);
    EXPECT_DOUBLE_EQ(g.starts[1].x, 50 + 2 * p.UnitSpacing);
    EXPECT_DOUBLE_EQ(g.starts[1].x, 290 - 50); // D/2 from the far wall
    EXPECT_DOUBLE_EQ(g.starts[2].x, 50 + p.UnitSpacing);
    // The two turned ends are stored last, after the 30 straight units. They move inwards from
    // their walls by the same offset and stay level along y.
    const Point3& endLeft = g.starts[30];
    const Point3& endRight = g.starts[31];
    EXPECT_NEAR(endLeft.x, 50 + p.EndOffsetAcross, 1e-9);
    EXPECT_NEAR(endRight.x, 290 - 50 - p.EndOffsetAcross, 1e-9);
    EXPECT_DOUBLE_EQ(endLeft.y, endRight.y);
}

TEST(CylinderPositionsTest, SquarePartSpreadForEvenKindsPackedForOddKinds)
{
    // 3 full rows of 3 and 1 nested row of 2, spacing 120.
    CylinderGroup even, odd;
    PlaceCylinderGroup(even, Pattern(4, 3, 3, 1, 2, 90, 120, 1), 100, 100, Point3{0, 0, 0});
    PlaceCylinderGroup(odd, Pattern(5, 3, 3, 1, 2, 90, 120, 1), 100, 100, Point3{0, 0, 0});
    ASSERT_EQ(even.GroupPositionCount, 11);
    ASSERT_EQ(odd.GroupPositionCount, 11);
    EXPECT_DOUBLE_EQ(even.starts[1].x, 170); // square row spread to the spacing, across x
    EXPECT_DOUBLE_EQ(odd.starts[1].y, 150);  // square row packed D apart, across y
    // Indexes 0 to 2 are the square row, where the spacing differs (120 against 100), so their
    // coordinate along the row is left out of the comparison. The coordinate across the rows must
    // match for all 11.
    for (int k = 0; k < 11; ++k) { // otherwise the same layer with x and y swapped
        SCOPED_TRACE(k);
        if (k >= 3) {
            EXPECT_DOUBLE_EQ(even.starts[std::size_t(k)].x, odd.starts[std::size_t(k)].y);
        }
        EXPECT_DOUBLE_EQ(even.starts[std::size_t(k)].y, odd.starts[std::size_t(k)].x);
    }
}

TEST(CylinderPositionsTest, CircleOutlineAroundTheFirstPosition)
{
    CylinderGroup g;
    PlaceCylinderGroup(g, Pattern(4, 2, 3, 0, 2, 86.6, 100, 1), 100, 100, Point3{10, 20, 30});
    // The origin is the corner of the group, so the first centre lies D / 2 = 50 further along x
    // and y: (10 + 50, 20 + 50, 30).
    const Point3 c = g.starts[0];
    EXPECT_EQ(c, (Point3{60, 70, 30}));
    EXPECT_EQ(g.circle[0], (Point3{110, 70, 30}));
    EXPECT_EQ(g.circle[9], (Point3{60, 120, 30}));
    EXPECT_EQ(g.circle[18], (Point3{10, 70, 30}));
    EXPECT_EQ(g.circle[27], (Point3{60, 20, 30}));
    // 36 points stand 10 degrees apart, starting on the +x side, so indexes 9, 18 and 27 above are
    // the quarter turns.
    for (int m = 0; m < 36; ++m) {
        SCOPED_TRACE(m);
        const double a = m * 10 * std::acos(-1.0) / 180;
        EXPECT_NEAR(g.circle[std::size_t(m)].x, 60 + 50 * std::cos(a), 1e-9);
        EXPECT_NEAR(g.circle[std::size_t(m)].y, 70 + 50 * std::sin(a), 1e-9);
        EXPECT_EQ(g.circle[std::size_t(m)].z, 30);
    }
    // A lying kind turns the circle into the plane across its axis; a bad kind writes nothing.
    Point3 pts[36];
    // Kind 1 points along x, so its outline lies in y and z, and the quarter turn at index 9 is D
    // / 2 = 50 up z.
    CircleOutline(1, 100, 36, Point3{0, 0, 0}, std::acos(-1.0), pts);
    EXPECT_EQ(pts[9], (Point3{0, 0, 50}));
    Point3 untouched[4] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    CircleOutline(6, 100, 4, Point3{0, 0, 0}, std::acos(-1.0), untouched);
    EXPECT_EQ(untouched[0], (Point3{1, 1, 1}));
}

TEST(CylinderPositionsTest, NeverMoreThanTheGroupRoom)
{
    CylinderGroup g;
    // 50 rows of 50 ask for 2500 positions. Placing must stop at the room of the group and report
    // it through the overflow flag.
    PlaceCylinderGroup(g, Pattern(4, 50, 50, 0, 0, 0, 100, 1), 100, 100, Point3{0, 0, 0});
    EXPECT_EQ(g.GroupPositionCount, MaxGroupPositions);
    EXPECT_TRUE(g.overflow);
}

namespace {

// Input with one pattern on a floor of 2000 x 2000. The search count is the full, uncut count of
// that pattern, so the limit alone decides how much is dropped.
CylinderLayoutInput OneGroup(const CylinderPattern& p, int limit)
{
    CylinderLayoutInput in;
    in.patterns[0] = p;
    in.orientation = 1;
    in.searchCount = p.UnitsPerLayer * p.Layers;
    in.D = 100;
    in.DrumLength = 100;
    in.WeightLimitCount = limit;
    in.InnerWidth = 2000;
    in.InnerLength = 2000;
    return in;
}

} // namespace

TEST(CylinderGroupsTest, WeightCutOfOneGroup)
{
    struct Case {
        const char* name;
        CylinderPattern pattern;
        int limit;
        int positions, axisCount, partial;
        std::vector<int> hidden;
    };
    // Standing groups are cut by layers: 23 = 2 * 10 + 3 needs 3 layers, and layer index 2 shows 3
    // units and hides positions 3 to 9. Lying groups are cut by positions: 23 = 5 * 4 + 3 needs 6
    // positions, the last one short by one unit. Below one full layer or position the group itself
    // shrinks. With nothing left over, standing cases expect a partial layer of -1, the lying one
    // 0.
    const Case cases[] = {
        {"standing, 23 of 10 x 5", Pattern(4, 1, 10, 0, 0, 0, 100, 5), 23, 10, 3, 2, {3, 4, 5, 6, 7, 8, 9}},
        {"standing, 7 of 10", Pattern(4, 1, 10, 0, 0, 0, 100, 5), 7, 7, 1, -1, {}},
        {"standing, whole layers", Pattern(4, 1, 10, 0, 0, 0, 100, 5), 30, 10, 3, -1, {}},
        {"lying, 23 of 10 x 4", Pattern(0, 10, 1, 0, 0, 0, 100, 4), 23, 6, 4, 3, {5}},
        {"lying, 3 of 4 per position", Pattern(0, 10, 1, 0, 0, 0, 100, 4), 3, 1, 3, -1, {}},
        {"lying, whole positions", Pattern(0, 10, 1, 0, 0, 0, 100, 4), 8, 2, 4, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CylinderLayout layout;
        ASSERT_TRUE(LayOutCylinderGroups(layout, OneGroup(c.pattern, c.limit)));
        const CylinderGroup& g = layout.groups[0];
        EXPECT_EQ(g.GroupPositionCount, c.positions);
        EXPECT_EQ(g.GroupAxisCount, c.axisCount);
        EXPECT_EQ(g.GroupPartialLayer, c.partial);
        std::vector<int> hidden;
        for (int k = 0; k < g.GroupPositionCount; ++k)
            if (g.PositionHidden[std::size_t(k)])
                hidden.push_back(k);
        EXPECT_EQ(hidden, c.hidden);
        // The table holds kinds 0 and 4 only, so the axis is x or z and y needs no branch.
        const int axis = g.GroupKind / 2;
        const double along = axis == 0 ? g.ends[0].x - g.starts[0].x : g.ends[0].z - g.starts[0].z;
        EXPECT_DOUBLE_EQ(along, c.axisCount * 100.0);
    }
}

TEST(CylinderGroupsTest, LimitEqualToTheLowestGroupDropsTheOthers)
{
    CylinderLayoutInput in;
    in.patterns[0] = Pattern(4, 2, 5, 0, 0, 0, 100, 2); // 20 standing, on the floor
    in.patterns[1] = Pattern(3, 2, 3, 0, 0, 0, 100, 3); // 18 lying along y
    in.orientation = 4;
    // 20 standing plus 18 lying units. The limit of 20 is used up exactly by the group on the
    // floor, so the second group must vanish rather than stay with no units.
    in.searchCount = 38;
    in.D = 100;
    in.DrumLength = 100;
    in.WeightLimitCount = 20;
    in.InnerWidth = 3000;
    in.InnerLength = 3000;
    CylinderLayout layout;
    ASSERT_TRUE(LayOutCylinderGroups(layout, in));
    EXPECT_EQ(layout.GroupCount, 1);
    EXPECT_EQ(layout.groups[0].GroupPositionCount * layout.groups[0].GroupAxisCount, 20);
    EXPECT_EQ(layout.groups[0].GroupPartialLayer, -1);
}

TEST(CylinderGroupsTest, SideBySideGroupsAreProbedAcrossX)
{
    // Two lying blocks along y, the second set beside the first along x.
    CylinderLayoutInput in;
    in.patterns[0] = Pattern(3, 2, 2, 0, 0, 0, 100, 3); // rows along x, units across z
    in.patterns[1] = Pattern(3, 3, 2, 0, 0, 0, 100, 3);
    in.orientation = 4;
    // 2 * 2 * 3 = 12 units and 3 * 2 * 3 = 18 units.
    in.searchCount = 30;
    in.D = 100;
    in.DrumLength = 100;
    in.InnerWidth = 1000;
    in.InnerLength = 1000;
    CylinderLayout layout;
    ASSERT_TRUE(LayOutCylinderGroups(layout, in));
    ASSERT_EQ(layout.GroupCount, 2);
    EXPECT_EQ(layout.ProbePairUsed[1], 1);
    const auto& e0 = layout.envelopes[0];
    const auto& e1 = layout.envelopes[1];
    // The blocks are 200 and 300 wide, 500 together, so on the 1000 floor they span 250 to 450 and
    // 450 to 750.
    EXPECT_DOUBLE_EQ(e0[1].x, e1[0].x); // they touch along x
    const Point3& p01 = layout.GroupOrderProbes[0][1];
    const Point3& p10 = layout.GroupOrderProbes[1][0];
    // Each probe lies one diameter inside its own block from the shared face at x = 450, giving
    // 350 and 550, with y and z equal so that the pair differs along x only.
    EXPECT_DOUBLE_EQ(p01.x, e0[1].x - 100);
    EXPECT_DOUBLE_EQ(p10.x, e1[0].x + 100);
    EXPECT_DOUBLE_EQ(p01.y, p10.y);
    EXPECT_DOUBLE_EQ(p01.z, 100 + in.innerFloor.z);
    // Centred across the floor: the pattern of 500 wide sits 250 from each side.
    EXPECT_DOUBLE_EQ(e0[0].x, 250);
    EXPECT_DOUBLE_EQ(e1[1].x, 750);
}

TEST(CylinderGroupsTest, SingleGroupHasNoProbesAndEmptyPatternsPlaceNothing)
{
    CylinderLayout layout;
    ASSERT_TRUE(LayOutCylinderGroups(layout, OneGroup(Pattern(4, 2, 2, 0, 0, 0, 100, 1), -1)));
    EXPECT_EQ(layout.ProbePairUsed, (std::array<unsigned char, 4>{}));
    // The same layout object is used again, so a drawn count of 0 also shows that nothing of the
    // first call remains.
    EXPECT_FALSE(LayOutCylinderGroups(layout, OneGroup(Pattern(4, 0, 2, 0, 0, 0, 100, 1), -1)));
    EXPECT_EQ(layout.DrawnGroupCount, 0);
}

TEST(CylinderGroupsTest, RangeOverlapNeedsMoreThanATouch)
{
    struct Case {
        double s1, e1, s2, e2;
        bool overlap;
    };
    // An overlap of 0.005 still counts as a touch and one of 0.02 does not. One range lying inside
    // the other is an overlap, whichever comes first.
    const Case cases[] = {{0, 10, 10, 20, false}, {0, 10, 9.995, 20, false}, {0, 10, 9.98, 20, true},
                          {0, 10, 2, 3, true},    {2, 3, 0, 10, true},       {5, 6, 0, 5.005, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s2);
        EXPECT_EQ(RangesOverlap(c.s1, c.e1, c.s2, c.e2), c.overlap);
    }
}

TEST(CylinderGroupsTest, AnEmptySecondBlockDoesNotMoveTheThird)
{
    // The second strip of a three-block pattern holds nothing (its candidate 0
    // won) but keeps a row pitch; the third block starts where the first ends.
    CylinderLayoutInput in;
    in.patterns[0] = Pattern(4, 2, 3, 0, 0, 0, 100, 1);   // standing, 200 along y
    in.patterns[1] = Pattern(2, 0, 3, 0, 0, 86.6, 100, 2); // lying along y, empty
    in.patterns[2] = Pattern(0, 2, 3, 0, 0, 0, 100, 3);   // lying along x
    in.orientation = 0;
    // 2 * 3 * 1 standing units, none in the empty block, and 2 * 3 * 3 lying along x make 6 + 18 =
    // 24.
    in.searchCount = 24;
    in.D = 100;
    in.DrumLength = 100;
    in.InnerWidth = 300;
    in.InnerLength = 500;
    CylinderLayout layout;
    ASSERT_TRUE(LayOutCylinderGroups(layout, in));
    // Groups are numbered without the empty pattern, so envelope 1 belongs to the third pattern.
    ASSERT_EQ(layout.GroupCount, 2);
    EXPECT_DOUBLE_EQ(layout.envelopes[0][0].y, 0);
    EXPECT_DOUBLE_EQ(layout.envelopes[1][0].y, layout.envelopes[0][1].y);
    // The third block has 3 units side by side along y, so it runs from 200 to 200 + 3 * 100 =
    // 500, the full inner length.
    EXPECT_DOUBLE_EQ(layout.envelopes[1][1].y, 500);
    EXPECT_DOUBLE_EQ(layout.envelopes[1][0].z, 0); // not lifted by the empty block's extent
}
