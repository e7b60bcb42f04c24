#include "loading/BoxBlocks.h"

#include <gtest/gtest.h>

using namespace numexa;

namespace {

const BoxUnit Unit{300, 200, 100, -1};

BoxUnit Limited(int limit)
{
    BoxUnit u = Unit;
    u.WeightLimitCount = limit;
    return u;
}

} // namespace

TEST(BoxBlocksTest, OneBlockOfRows)
{
    PlacedBlocks b;
    PlaceBoxBlocks(b, Unit, {1000, 800, 500}, Point3{0, 0, 0}, 0, 1, {3, 0, 0, 0}, 2);
    ASSERT_EQ(b.BlockCount, 1);
    EXPECT_EQ(b.PlacedUnitTotal, 18);
    EXPECT_EQ(b.BlockUnitCounts[0], (std::array<int, 3>{3, 3, 2}));
    EXPECT_EQ(b.BlockSize[0], (std::array<double, 3>{900, 600, 200}));
    EXPECT_EQ(b.PlacedBlockCorners[0][0], (Point3{0, 0, 0}));
    EXPECT_EQ(b.PlacedBlockCorners[0][6], (Point3{900, 600, 200}));
    EXPECT_EQ(b.PlacedBlockCorners[0][3], (Point3{0, 0, 200}));
    EXPECT_EQ(b.PlacedBlockCorners[0][4], (Point3{0, 600, 0}));
}

TEST(BoxBlocksTest, WeightLimitCutsWholeLevelsRowsAndAPartRow)
{
    struct Case {
        const char* name;
        int limit;
        int blocks;
        int total;
    };
    const Case cases[] = {
        {"one level and one unit", 10, 2, 10},
        {"one level, one row and two units", 14, 3, 14},
        {"exactly the whole block", 18, 1, 18},
        {"nothing allowed", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacedBlocks b;
        PlaceBoxBlocks(b, Limited(c.limit), {1000, 800, 500}, Point3{0, 0, 0}, 0, 1, {3, 0, 0, 0}, 2);
        EXPECT_EQ(b.BlockCount, c.blocks);
        EXPECT_EQ(b.PlacedUnitTotal, c.total);
        int units = 0;
        for (int k = 0; k < b.BlockCount; ++k) {
            const auto& n = b.BlockUnitCounts[std::size_t(k)];
            units += n[0] * n[1] * n[2];
        }
        EXPECT_EQ(units, c.total);
    }
    PlacedBlocks b;
    PlaceBoxBlocks(b, Limited(10), {1000, 800, 500}, Point3{0, 0, 0}, 0, 1, {3, 0, 0, 0}, 2);
    EXPECT_EQ(b.BlockUnitCounts[0], (std::array<int, 3>{3, 3, 1}));
    EXPECT_EQ(b.BlockUnitCounts[1], (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(b.PlacedBlockCorners[1][0], (Point3{0, 0, 100}));
    // A second call once the limit is reached adds nothing.
    PlaceBoxBlocks(b, Limited(10), {1000, 800, 500}, Point3{0, 0, 200}, 0, 1, {3, 0, 0, 0}, 1);
    EXPECT_EQ(b.BlockCount, 2);
}

TEST(BoxBlocksTest, LimitReachedByAWholeBlockStopsBeforeTheNext)
{
    // Rows first (2, 5, 0, 0) in 1000 x 700: 6 units in block 1, 5 turned in block 2.
    PlacedBlocks b;
    PlaceBoxBlocks(b, Limited(6), {1000, 700, 100}, Point3{0, 0, 0}, 0, 1, {2, 5, 0, 0}, 1);
    EXPECT_EQ(b.BlockCount, 1);
    EXPECT_EQ(b.PlacedUnitTotal, 6);
    PlacedBlocks all;
    PlaceBoxBlocks(all, Unit, {1000, 700, 100}, Point3{0, 0, 0}, 0, 1, {2, 5, 0, 0}, 1);
    EXPECT_EQ(all.BlockCount, 2);
    EXPECT_EQ(all.PlacedUnitTotal, 11);
}

TEST(BoxBlocksTest, FaceColoursFollowTheUnitTurn)
{
    PlacedBlocks b;
    PlaceBoxBlocks(b, Unit, {1000, 700, 100}, Point3{0, 0, 0}, 0, 1, {2, 5, 0, 0}, 1);
    ASSERT_EQ(b.BlockCount, 2);
    // Unturned: width-height faces across y green, width-length across z purple, length-height across x blue.
    EXPECT_EQ(b.BlockFaceColors[0], (std::array<int, 3>{0, 1, 2}));
    // Turned (length along x): across y blue, across z purple, across x green.
    EXPECT_EQ(b.BlockFaceColors[1], (std::array<int, 3>{2, 1, 0}));
    EXPECT_EQ(b.BlockSize[1][0], 5 * 200.0);
    EXPECT_EQ(b.PlacedBlockCorners[1][0], (Point3{0, 400, 0}));
}

TEST(BoxBlocksTest, CutFillsXFirstWhateverTheStackingAxis)
{
    // Case 6: layers along x (unit height along x), footprint width x length in the length-height plane.
    PlacedBlocks b;
    PlaceBoxBlocks(b, Limited(5), {400, 600, 600}, Point3{0, 0, 0}, 6, 1, {2, 0, 0, 0}, 4);
    ASSERT_GE(b.BlockCount, 1);
    EXPECT_EQ(b.PlacedUnitTotal, 5);
    // The block is 4 along x, 2 along y, 3 along z: one level of x by y is 8 > 5,
    // so the cut makes 1 whole row of 4 along x and a part row of 1.
    EXPECT_EQ(b.BlockUnitCounts[0], (std::array<int, 3>{4, 1, 1}));
    EXPECT_EQ(b.BlockUnitCounts[1], (std::array<int, 3>{1, 1, 1}));
}

TEST(BoxBlocksTest, NeverMoreThanTwelveBlocks)
{
    PlacedBlocks b;
    for (int call = 0; call < 5; ++call)
        PlaceBoxBlocks(b, Unit, {1000, 700, 100}, Point3{0, 0, 0}, 0, 1, {1, 1, 1, 1}, 1);
    EXPECT_LE(b.BlockCount, MaxPlacedBlocks);
}
