/*
 * Runs the maximum-loading calculation from typed texts to placed blocks and holds the outcome
 * against figures that can be worked out by hand. A request is built for boxes or for cylinders, a
 * test may then change its weight, side, mode or step-limit fields, and CalculateMaxLoading turns
 * it into one result with counts, texts, corners and, on a refusal, its kind. Box counts are also
 * added up again from the placed blocks, since the picture and the numbers have to agree. One test
 * resets a counter that lives outside it, so that its readings do not depend on the tests run
 * before.
 */
#include "loading/MaxLoading.h"

#include <gtest/gtest.h>

#include <string>

#include "formula/NumberText.h"

using namespace numexa;

namespace {

MaxLoadingRequest Boxes(std::string w, std::string l, std::string h, std::string uw, std::string ul, std::string uh,
                        int orientation = 0)
{
    MaxLoadingRequest q;
    q.texts.container = {w, l, h};
    q.texts.unit = {uw, ul, uh};
    q.unitKind = 1;
    q.orientation = orientation;
    return q;
}

// A cylinder needs two sizes, so the third unit text stays empty. The orientation has no default
// here because the expected count depends on it: 0 leaves the choice to the search.
MaxLoadingRequest Drums(std::string w, std::string l, std::string h, std::string d, std::string len, int orientation)
{
    MaxLoadingRequest q;
    q.texts.container = {w, l, h};
    q.texts.unit = {d, len, ""};
    q.unitKind = 0;
    q.orientation = orientation;
    return q;
}

// Adds up the product of the three counts of each block. Only the first BlockCount entries are
// read, so whatever stands behind them does not matter.
int PlacedBoxUnits(const MaxLoadingResult& r)
{
    int units = 0;
    for (int k = 0; k < r.blocks.BlockCount; ++k) {
        const auto& n = r.blocks.BlockUnitCounts[std::size_t(k)];
        units += n[0] * n[1] * n[2];
    }
    return units;
}

} // namespace

TEST(MaxLoadingTest, BoxVolumeRefusal)
{
    const MaxLoadingResult ok = CalculateMaxLoading(Boxes("1000", "1000", "1000", "100", "100", "100"));
    EXPECT_TRUE(ok.drawn);
    EXPECT_EQ(ok.LoadedUnitCount, 1000);
    EXPECT_EQ(ok.FillNumText, "1000");
    EXPECT_EQ(ok.EfficiencyText, "100.00");
    // 1000 / 40 = 25 units along each side, and 25 x 25 x 25 = 15625 is above the limit of 10000.
    const MaxLoadingResult refused = CalculateMaxLoading(Boxes("1000", "1000", "1000", "40", "40", "40"));
    EXPECT_FALSE(refused.drawn);
    EXPECT_EQ(refused.refusal, LoadingRefusal::TooManyBoxes);
    EXPECT_EQ(refused.message, "Too muny (>10000) boxes can be loaded. No calculation");
    EXPECT_TRUE(refused.viewCleared);
    EXPECT_EQ(refused.resultTexts, ResultTexts::Untouched);
    // A zero side is refused under its own kind with an empty message, so an empty message does
    // not mean that the calculation went through.
    const MaxLoadingResult flat = CalculateMaxLoading(Boxes("1000", "1000", "1000", "100", "0", "100"));
    EXPECT_EQ(flat.refusal, LoadingRefusal::UnitSize);
    EXPECT_EQ(flat.message, "");
}

TEST(MaxLoadingTest, CylinderVolumeRefusal)
{
    // One cylinder of D 10 and length 10 has a volume of about 785, so a container of 10^9 has the
    // volume of more than a million of them.
    const MaxLoadingResult r = CalculateMaxLoading(Drums("1000", "1000", "1000", "10", "10", 0));
    EXPECT_EQ(r.refusal, LoadingRefusal::TooManyCylinders);
    EXPECT_EQ(r.message, "Too many (>10000) cynlinders can be charged. No calculation (it takes too much time).");
    EXPECT_TRUE(r.viewCleared);
}

TEST(MaxLoadingTest, WeightLimitCutsTheCountAndTheEfficiency)
{
    // The container has 26.67 times the volume of a box, so the pattern of 26 is as full as it can
    // be. The weight allows 100 / 10 = 10 of them.
    MaxLoadingRequest q = Boxes("1000", "800", "200", "300", "200", "100", 1);
    q.texts.chargeLimit = "100";
    q.texts.unitWeight = "10";
    const MaxLoadingResult r = CalculateMaxLoading(q);
    ASSERT_TRUE(r.drawn);
    EXPECT_EQ(r.PatternUnitCount, 26);
    EXPECT_EQ(r.LoadedUnitCount, 10);
    EXPECT_EQ(r.FillNumText, "10");
    // The efficiency follows the 10 loaded units, not the pattern of 26: 10 x 6000000 / 160000000
    // gives 37.50 percent.
    EXPECT_EQ(r.EfficiencyText, FormatFixed(10 * 100.0 * 300 * 200 * 100 / (1000.0 * 800 * 200), 2));
    EXPECT_EQ(PlacedBoxUnits(r), 10);
    EXPECT_EQ(r.blocks.PlacedUnitTotal, 10);
}

TEST(MaxLoadingTest, WeightLimitZero)
{
    MaxLoadingRequest boxes = Boxes("1000", "800", "200", "300", "200", "100");
    // A typed 0 is a real limit that lets nothing in. It differs from a limit left unset, with
    // which the other tests load the full pattern.
    boxes.texts.chargeLimit = "0";
    boxes.texts.unitWeight = "10";
    const MaxLoadingResult b = CalculateMaxLoading(boxes);
    EXPECT_TRUE(b.drawn); // the empty container with its slabs
    EXPECT_EQ(b.PatternUnitCount, 26);
    EXPECT_EQ(b.FillNumText, "0");
    EXPECT_EQ(b.blocks.BlockCount, 0);

    MaxLoadingRequest drums = Drums("1000", "1000", "1000", "100", "500", 3);
    drums.texts.chargeLimit = "0";
    drums.texts.unitWeight = "10";
    const MaxLoadingResult d = CalculateMaxLoading(drums);
    // Unlike the boxes, cylinders with nothing to load end in a refusal and a cleared view, though
    // the count text is still filled in.
    EXPECT_FALSE(d.drawn);
    EXPECT_EQ(d.refusal, LoadingRefusal::NothingLoaded);
    EXPECT_EQ(d.FillNumText, "0");
    EXPECT_TRUE(d.viewCleared);
}

TEST(MaxLoadingTest, ContainerCornersRoundHalvesAwayFromZero)
{
    const MaxLoadingResult odd = CalculateMaxLoading(Boxes("101", "100", "99", "10", "10", "10"));
    // Half of 101 is 50.5, which goes to -51 on the low side. The high side is the low corner plus
    // the size, -51 + 101 = 50, so the drawn box keeps its exact length; likewise 99 runs from -50
    // to 49.
    EXPECT_EQ(odd.ContainerCorners[0], (Point3{-51, -50, -50}));
    EXPECT_EQ(odd.ContainerCorners[6], (Point3{50, 50, 49}));
    EXPECT_EQ(LowCorner(100), -50);
    EXPECT_EQ(LowCorner(101), -51);
}

TEST(MaxLoadingTest, SlabsOnlyForSidesAboveTheThreshold)
{
    MaxLoadingRequest q = Boxes("1000", "1000", "1000", "100", "100", "100");
    q.texts.sides[SideBottom] = "0.02"; // reads as 0 tenths
    q.texts.sides[SideRight] = "0.1";
    const MaxLoadingResult r = CalculateMaxLoading(q);
    ASSERT_TRUE(r.reading.accepted);
    EXPECT_EQ(r.reading.inputs.SideSlabs[SideBottom], 0);
    EXPECT_EQ(r.reading.inputs.SideSlabs[SideRight], 1);
    // The right slab is the container with its left face moved to X1 - t.
    const auto& slab = r.SlabCorners[SideRight];
    // The decimals make every size count in tenths: 1000 becomes 10000, its right face lies at
    // 5000, and a slab of 1 tenth starts at 4999.
    EXPECT_EQ(slab[0].x, 5000 - 1);
    EXPECT_EQ(slab[1].x, 5000);
    EXPECT_EQ(slab[0].y, -5000);
}

TEST(MaxLoadingTest, SlabBlocksStandOnTheStackAndThePatternIsCentred)
{
    // Two standing layers of 500 leave a slab of 150 that holds units lying flat.
    MaxLoadingRequest q = Boxes("1000", "1000", "1150", "300", "200", "500");
    const MaxLoadingResult r = CalculateMaxLoading(q);
    ASSERT_TRUE(r.drawn);
    // Must hold before the slab's first block is read: slab blocks follow the main blocks in the
    // same list, so index MainBlockCount is a slab block only if there is one.
    ASSERT_GT(r.SlabBlockCount, 0);
    EXPECT_EQ(PlacedBoxUnits(r), r.LoadedUnitCount);
    const auto& first = r.blocks.PlacedBlockCorners[0];
    const auto& slabFirst = r.blocks.PlacedBlockCorners[std::size_t(r.MainBlockCount)];
    // The main case tells along which axis the layers are stacked: up to 2 along z, 3 to 5 along
    // y, above that along x. The far face is then read from the corner that differs from corner 0
    // on that axis.
    const int axis = r.BoxMainCase <= 2 ? 2 : r.BoxMainCase <= 5 ? 1 : 0;
    const double farFace = axis == 2 ? first[3].z : axis == 1 ? first[4].y : first[1].x;
    const double slabStart = axis == 2 ? slabFirst[0].z : axis == 1 ? slabFirst[0].y : slabFirst[0].x;
    EXPECT_DOUBLE_EQ(slabStart, farFace);
    // The first block need not be the lowest one, so the low corners of all blocks are searched.
    double minZ = first[0].z;
    for (int k = 0; k < r.blocks.BlockCount; ++k)
        minZ = std::min(minZ, r.blocks.PlacedBlockCorners[std::size_t(k)][0].z);
    EXPECT_EQ(minZ, r.innerFloor.z); // standing on the floor
}

TEST(MaxLoadingTest, CylinderOrientationChoices)
{
    struct Case {
        const char* name;
        int orientation;
        int count;
    };
    // 1000 x 1000 x 1000, D 100, length 500: standing 106 per layer, 2 layers.
    const Case cases[] = {
        {"along the height", 3, 212}, {"along the width", 1, 212}, {"along the depth", 2, 212},
        {"other index: nothing", 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MaxLoadingResult r = CalculateMaxLoading(Drums("1000", "1000", "1000", "100", "500", c.orientation));
        EXPECT_EQ(r.LoadedUnitCount, c.count);
        EXPECT_EQ(r.drawn, c.count > 0);
    }
    // No limit: the standing single block against the three-block search;
    // the single block wins a tie and leaves the other two patterns empty.
    const MaxLoadingResult r = CalculateMaxLoading(Drums("1000", "1000", "1000", "100", "500", 0));
    ASSERT_TRUE(r.drawn);
    EXPECT_GE(r.LoadedUnitCount, 212);
    // A count above 212 would come from the three-block search, which may fill the other patterns,
    // so these checks apply to the tie alone.
    if (r.LoadedUnitCount == 212) {
        EXPECT_EQ(r.cylinders[1].UnitsPerLayer, 0);
        EXPECT_EQ(r.layout.GroupCount, 1);
    }
}

TEST(MaxLoadingTest, TwoBlockOrdersTieKeepsTheStripAlongTheLength)
{
    // A square container: both orders give the same count by symmetry.
    const MaxLoadingResult r = CalculateMaxLoading(Drums("1000", "1000", "600", "100", "300", 4));
    ASSERT_TRUE(r.drawn);
    // The integer division puts kinds 2 and 3 together, and 0 and 1, so the test fixes which pair
    // comes first but not which kind of the pair.
    EXPECT_EQ(r.cylinders[0].Kind / 2, 1);
    EXPECT_EQ(r.cylinders[1].Kind / 2, 0);
}

TEST(MaxLoadingTest, RefusedReadingsReportHowTheResultsAreLeft)
{
    const MaxLoadingResult missing = CalculateMaxLoading(Boxes("1000", "", "1000", "100", "100", "100"));
    EXPECT_EQ(missing.refusal, LoadingRefusal::Inputs);
    EXPECT_EQ(missing.resultTexts, ResultTexts::Cleared);
    MaxLoadingRequest thick = Boxes("1000", "1000", "1000", "100", "100", "100");
    // A top slab of 2000 in a height of 1000 leaves -1000 inside. The refusal kind is the same as
    // for a missing size, so only resultTexts tells whether the old results are to stay.
    thick.texts.sides[SideTop] = "2000";
    const MaxLoadingResult negative = CalculateMaxLoading(thick);
    EXPECT_EQ(negative.refusal, LoadingRefusal::Inputs);
    EXPECT_EQ(negative.resultTexts, ResultTexts::Untouched);
}

TEST(MaxLoadingTest, SearchesPastTheStepLimitAreRefused)
{
    // Both pass the volume and ratio refusals; as written they run for hours.
    const MaxLoadingResult drums = CalculateMaxLoading(Drums("88600", "88600", "100", "100", "10000", 0));
    EXPECT_FALSE(drums.drawn);
    EXPECT_EQ(drums.refusal, LoadingRefusal::TooManyArrangements);
    EXPECT_EQ(drums.message, "Too many arrangements to search. No calculation");
    EXPECT_TRUE(drums.viewCleared);
    EXPECT_EQ(drums.resultTexts, ResultTexts::Untouched);
    // The same refusal repeats: it counts steps, not time.
    EXPECT_EQ(CalculateMaxLoading(Drums("88600", "88600", "100", "100", "10000", 0)).steps, drums.steps);
    // The elongated box case is exact and quick.
    const MaxLoadingResult boxes = CalculateMaxLoading(Boxes("10000", "10000", "1", "10000", "1", "1"));
    EXPECT_TRUE(boxes.drawn);
    EXPECT_EQ(boxes.LoadedUnitCount, 10000);
    // A tight limit refuses an ordinary search too.
    MaxLoadingRequest small = Drums("1000", "1000", "1000", "100", "500", 0);
    // The same request with its default limit is drawn in the orientation test, so the refusal
    // here comes from the 50 steps alone.
    small.stepLimit = 50;
    EXPECT_EQ(CalculateMaxLoading(small).refusal, LoadingRefusal::TooManyArrangements);
}

TEST(MaxLoadingTest, WeightInputsChanged)
{
    DecimalCommaCount = 0;
    WeightInputMemory memory;
    EXPECT_TRUE(WeightInputsChanged(memory, "100", "30"));
    EXPECT_FALSE(WeightInputsChanged(memory, "100", "30"));
    // A difference of 0.001 counts as no change, yet the new value is remembered, so the next call
    // compares with 100.001 and not with 100.
    EXPECT_FALSE(WeightInputsChanged(memory, "100.001", "30"));
    EXPECT_TRUE(WeightInputsChanged(memory, "100.004", "30")); // against 100.001, remembered last time
    EXPECT_TRUE(WeightInputsChanged(memory, "100.004", "abc")); // not a number: -1
    EXPECT_FALSE(WeightInputsChanged(memory, "100.004", ""));
    DecimalCommaCount = 0;
}

TEST(MaxLoadingTest, MinimumSurfaceRowCapsTheDrawnLayer)
{
    // A design row of 10 x 9 applied to a 1000.0 x 1000.0 container (read in
    // tenths) that would hold 106 per layer standing.
    MaxLoadingRequest q = Drums("1000.0", "1000.0", "200.0", "100", "200", 3);
    // The cap needs this mode and a plain row of the form a x b; the checks below take away one
    // condition at a time. The cap counts units, so reading the sizes in tenths leaves it at 90.
    q.loadingMode = 1;
    q.capRowText = "10x9 = 90";
    const MaxLoadingResult capped = CalculateMaxLoading(q);
    ASSERT_TRUE(capped.drawn);
    EXPECT_EQ(capped.reading.inputs.InputScale, 10);
    EXPECT_EQ(capped.LoadedUnitCount, 90);
    EXPECT_EQ(capped.layout.groups[0].GroupPositionCount, 90);
    q.capRowText = "3x5+2x4 = 23"; // a staggered row caps nothing
    EXPECT_EQ(CalculateMaxLoading(q).LoadedUnitCount, 106);
    q.loadingMode = 0;
    q.capRowText = "10x9 = 90"; // nor does any row outside the minimum-surface mode
    EXPECT_EQ(CalculateMaxLoading(q).LoadedUnitCount, 106);
}
