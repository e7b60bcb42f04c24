// Seeded random containers, boxes and cylinders in every orientation, with
// and without a weight limit: the placed units add up to the count shown, no
// two units overlap, every unit lies inside the inner space; and the searches
// with their shortcuts give what the searches as written give.

#include "loading/MaxLoading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "LoadingTestScale.h"

using namespace numexa;

namespace {

// An axis-aligned box given by its lowest and highest corners, with x along the width, y along the
// length and z along the height.
struct InnerBox {
    Point3 lo, hi;
};

// The inner sizes are added to the floor corner without conversion, so placed coordinates and
// inputs must share one scale, tenths included.
InnerBox InnerSpace(const MaxLoadingResult& r)
{
    const LoadingInputs& in = r.reading.inputs;
    return {r.innerFloor, Point3{r.innerFloor.x + in.InnerWidth, r.innerFloor.y + in.InnerLength,
                                 r.innerFloor.z + in.InnerHeight}};
}

std::string Text(int v) { return std::to_string(v); }

// Random request texts: sizes in millimetres, sometimes one side with a decimal.
MaxLoadingRequest RandomRequest(std::mt19937& gen, bool drum, int containerMax, int unitMin, int unitMax)
{
    // Both ends are included: a containerMax of 1500 gives sizes from 300 to 1500. Units can come
    // out larger than the container, so some requests load nothing and callers must test drawn.
    std::uniform_int_distribution<int> container(containerMax / 5, containerMax), unit(unitMin, unitMax);
    // The coin has four values, so a comparison with 0 holds about one time in four.
    std::uniform_int_distribution<int> side(0, 60), coin(0, 3), limit(0, 60);
    MaxLoadingRequest q;
    q.unitKind = drum ? 0 : 1 + coin(gen);
    // Half the runs have no orientation limit, the case with the most blocks.
    q.orientation = coin(gen) < 2 ? 0 : std::uniform_int_distribution<int>(1, drum ? 4 : 3)(gen);
    // Braced lists are evaluated left to right, which fixes the order of the draws. Adding,
    // removing or moving a draw changes the later requests of the same seed.
    q.texts.container = {Text(container(gen)), Text(container(gen)), Text(container(gen))};
    q.texts.unit = {Text(unit(gen)), Text(unit(gen)), drum ? "" : Text(unit(gen))};
    for (std::string& s : q.texts.sides)
        s = coin(gen) == 0 ? Text(side(gen)) : "";
    // Overwrites one of the first four sides and thereby puts the whole request into tenths.
    if (coin(gen) == 0)
        q.texts.sides[std::size_t(coin(gen))] = "0.5";
    if (coin(gen) == 0) {
        // The limit is a multiple of the weight of 10, so the permitted count is the drawn number
        // itself, from 0 to 60.
        q.texts.chargeLimit = Text(limit(gen) * 10);
        q.texts.unitWeight = "10";
    }
    return q;
}

// Corners 0 and 6 are taken as the lowest and highest corners of a block. The checks do not stop
// at a failure, so the caller has to ask HasFailure afterwards.
void CheckBoxes(const MaxLoadingResult& r)
{
    const PlacedBlocks& b = r.blocks;
    const double eps = 1e-6;
    const InnerBox space = InnerSpace(r);
    int units = 0;
    for (int k = 0; k < b.BlockCount; ++k) {
        const auto& n = b.BlockUnitCounts[std::size_t(k)];
        units += n[0] * n[1] * n[2];
        const Point3& lo = b.PlacedBlockCorners[std::size_t(k)][0];
        const Point3& hi = b.PlacedBlockCorners[std::size_t(k)][6];
        EXPECT_GE(lo.x, space.lo.x - eps);
        EXPECT_GE(lo.y, space.lo.y - eps);
        EXPECT_GE(lo.z, space.lo.z - eps);
        EXPECT_LE(hi.x, space.hi.x + eps);
        EXPECT_LE(hi.y, space.hi.y + eps);
        EXPECT_LE(hi.z, space.hi.z + eps);
        for (int j = 0; j < k; ++j) {
            const Point3& lo2 = b.PlacedBlockCorners[std::size_t(j)][0];
            const Point3& hi2 = b.PlacedBlockCorners[std::size_t(j)][6];
            // Two boxes overlap when their ranges cross on all three axes. The eps lets faces
            // touch: for x ranges 0 to 100 and 100 to 200, 100 < 100 - eps is false, so they count
            // as apart.
            const bool overlap = lo.x < hi2.x - eps && lo2.x < hi.x - eps && lo.y < hi2.y - eps &&
                                 lo2.y < hi.y - eps && lo.z < hi2.z - eps && lo2.z < hi.z - eps;
            EXPECT_FALSE(overlap) << "blocks " << j << " and " << k;
        }
    }
    EXPECT_EQ(units, r.LoadedUnitCount);
}

// Counts the cylinders of a group from its positions, the cylinders along each axis, and the cut
// that a partial load leaves.
int GroupUnits(const CylinderGroup& g)
{
    const int n = g.GroupPositionCount, m = g.GroupAxisCount;
    int hidden = 0;
    for (int k = 0; k < n; ++k)
        hidden += g.PositionHidden[std::size_t(k)];
    // An uncut group has to leave here, because the lying formula below would otherwise put
    // GroupPartialLayer in place of a full last row.
    if (hidden == 0)
        return n * m;
    // Each hidden position lacks one cylinder: 5 positions of 3 with 2 hidden hold 15 - 2 = 13.
    if (g.GroupKind >= 4) // standing: the top layer misses the hidden positions
        return n * m - hidden;
    // With 2 positions of 3 and a partial layer of 1 this gives 3 + 1 = 4.
    return (n - 1) * m + g.GroupPartialLayer; // lying: the last position holds the partial row
}

void CheckCylinders(const MaxLoadingResult& r)
{
    const CylinderLayout& layout = r.layout;
    // The tolerance grows with the diameter, so it stays in proportion whether sizes are read in
    // units or tenths.
    const double D = r.reading.inputs.DrumDiameter, eps = 1e-6 * D;
    const InnerBox space = InnerSpace(r);
    int units = 0;
    for (int g = 0; g < layout.GroupCount; ++g) {
        const CylinderGroup& grp = layout.groups[std::size_t(g)];
        units += GroupUnits(grp);
        // Gives the coordinate index of the cylinder axis and of the two directions across it, so
        // one set of checks serves lying and standing groups.
        const KindFrame f = CylinderKindFrame(grp.GroupKind);
        auto coord = [](const Point3& p, int a) { return a == 0 ? p.x : a == 1 ? p.y : p.z; };
        const double lo[3] = {space.lo.x, space.lo.y, space.lo.z}, hi[3] = {space.hi.x, space.hi.y, space.hi.z};
        // The first position speaks for the whole group along the axis; the loop below confirms
        // that the others start at the same coordinate.
        const double axisStart = coord(grp.starts[0], f.axis);
        const double axisEnd = axisStart + grp.GroupAxisCount * r.reading.inputs.DrumLength;
        EXPECT_GE(axisStart, lo[f.axis] - eps);
        EXPECT_LE(axisEnd, hi[f.axis] + eps);
        for (int k = 0; k < grp.GroupPositionCount; ++k) {
            const Point3& p = grp.starts[std::size_t(k)];
            EXPECT_NEAR(coord(p, f.axis), axisStart, eps);
            // The start points lie on the cylinder axes, so half a diameter must fit on both sides
            // of each.
            for (int a : {f.row, f.across}) {
                EXPECT_GE(coord(p, a) - D / 2, lo[a] - eps) << "group " << g << " position " << k;
                EXPECT_LE(coord(p, a) + D / 2, hi[a] + eps) << "group " << g << " position " << k;
            }
            for (int j = 0; j < k; ++j) {
                const Point3& q = grp.starts[std::size_t(j)];
                // Parallel cylinders of one diameter are clear of each other when their axes are
                // at least D apart. With D = 100, a staggered neighbour offset by 50 and 86.6 is
                // about 100 away and just touches.
                const double d = std::hypot(coord(p, f.row) - coord(q, f.row), coord(p, f.across) - coord(q, f.across));
                EXPECT_GE(d, D - eps) << "group " << g << " positions " << j << " and " << k;
            }
        }
        // Groups may have different axis directions, so they are compared by their bounding
        // envelopes instead of by axis distance.
        for (int h = 0; h < g; ++h) {
            const auto& a = layout.envelopes[std::size_t(g)];
            const auto& b = layout.envelopes[std::size_t(h)];
            const bool overlap = a[0].x < b[1].x - eps && b[0].x < a[1].x - eps && a[0].y < b[1].y - eps &&
                                 b[0].y < a[1].y - eps && a[0].z < b[1].z - eps && b[0].z < a[1].z - eps;
            EXPECT_FALSE(overlap) << "groups " << h << " and " << g;
        }
    }
    EXPECT_EQ(units, r.LoadedUnitCount);
}

} // namespace

TEST(LoadingPropertyTest, PlacedBoxesAddUpFitAndDoNotOverlap)
{
    std::mt19937 gen(1001);
    // The fixed seed repeats the same requests, so the run number in a failure message identifies
    // the request. The slowdown divisor lowers the number of runs, and the threshold at the end
    // falls with it.
    const int runs = 4000 / LoadingTestSlowdown;
    int drawn = 0;
    for (int n = 0; n < runs; ++n) {
        const MaxLoadingRequest q = RandomRequest(gen, false, 1500, 60, 600);
        SCOPED_TRACE(n);
        const MaxLoadingResult r = CalculateMaxLoading(q);
        if (!r.drawn)
            continue;
        ++drawn;
        CheckBoxes(r);
        // Stops after the first bad request, so that its messages are not buried under those of
        // later runs.
        if (HasFailure())
            return;
    }
    // Without this the test would pass even if nearly all requests were refused and nothing had
    // been checked.
    EXPECT_GT(drawn, runs / 4);
}

TEST(LoadingPropertyTest, PlacedCylindersAddUpFitAndDoNotOverlap)
{
    std::mt19937 gen(2002);
    const int runs = 3000 / LoadingTestSlowdown;
    int drawn = 0;
    for (int n = 0; n < runs; ++n) {
        const MaxLoadingRequest q = RandomRequest(gen, true, 1500, 80, 500);
        // In the trace D and L are the first two unit texts. Sides and weight limit are not
        // printed and have to be regenerated from the seed and the run number.
        SCOPED_TRACE(std::to_string(n) + ": " + q.texts.container[0] + " " + q.texts.container[1] + " " +
                     q.texts.container[2] + " D " + q.texts.unit[0] + " L " + q.texts.unit[1] + " orientation " +
                     std::to_string(q.orientation));
        const MaxLoadingResult r = CalculateMaxLoading(q);
        if (!r.drawn)
            continue;
        ++drawn;
        CheckCylinders(r);
        if (HasFailure())
            return;
    }
    EXPECT_GT(drawn, runs / 4);
}

// The shortcuts (whole-number layer search, skipped empty cases, remembered
// cylinder layers, fixed-plane remainders) against the literal searches, on
// whole calculations: equal counts, texts, patterns and placed units.
TEST(LoadingPropertyTest, ShortcutsGiveTheLiteralResults)
{
    std::mt19937 gen(3003);
    const int runs = 3000 / LoadingTestSlowdown;
    for (int n = 0; n < runs; ++n) {
        // Odd runs take cylinders and even runs boxes, both from one generator.
        const bool drum = n % 2 == 1;
        MaxLoadingRequest q = RandomRequest(gen, drum, drum ? 900 : 400, drum ? 90 : 30, drum ? 400 : 200);
        SCOPED_TRACE(n);
        const MaxLoadingResult fast = CalculateMaxLoading(q);
        // The same request is calculated again with nothing but this flag changed, so a difference
        // in the results comes from the choice of search.
        q.literal = true;
        const MaxLoadingResult literal = CalculateMaxLoading(q);
        // Refusal and drawn state are compared before anything else and undrawn results are not
        // skipped, so both searches must also agree on when nothing is loaded.
        ASSERT_EQ(fast.refusal, literal.refusal);
        ASSERT_EQ(fast.drawn, literal.drawn);
        ASSERT_EQ(fast.LoadedUnitCount, literal.LoadedUnitCount);
        ASSERT_EQ(fast.FillNumText, literal.FillNumText);
        ASSERT_EQ(fast.EfficiencyText, literal.EfficiencyText);
        if (!drum) {
            ASSERT_TRUE(fast.box == literal.box);
            // Equal counts must be asserted before the loop, which indexes both results by the
            // fast one's count. The corners are then compared without a tolerance.
            ASSERT_EQ(fast.blocks.BlockCount, literal.blocks.BlockCount);
            for (int k = 0; k < fast.blocks.BlockCount; ++k)
                ASSERT_EQ(fast.blocks.PlacedBlockCorners[std::size_t(k)], literal.blocks.PlacedBlockCorners[std::size_t(k)]);
            // Boxes have no cylinder patterns or groups to compare.
            continue;
        }
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(SamePatternAsRead(fast.cylinders[std::size_t(i)], literal.cylinders[std::size_t(i)])) << i;
        ASSERT_EQ(fast.layout.GroupCount, literal.layout.GroupCount);
        for (int g = 0; g < fast.layout.GroupCount; ++g) {
            // Start points must match exactly and in the same order, so a shortcut that finds an
            // equally good but different arrangement fails here.
            ASSERT_EQ(fast.layout.groups[std::size_t(g)].starts, literal.layout.groups[std::size_t(g)].starts);
            ASSERT_EQ(fast.layout.groups[std::size_t(g)].GroupAxisCount, literal.layout.groups[std::size_t(g)].GroupAxisCount);
        }
    }
}
