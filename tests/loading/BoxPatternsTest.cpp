#include "loading/BoxPatterns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "LoadingTestScale.h"

using namespace numexa;

TEST(BoxPatternsTest, LayerExamples)
{
    struct Case {
        const char* name;
        double a, b, m, o;
        int units;
        LayerPattern pattern;
    };
    const Case cases[] = {
        {"100 x 70 by 30 x 20", 100, 70, 30, 20, 11, {{2, 5, 0, 0}, 1}},
        {"10 x 10 by 3 x 2", 10, 10, 3, 2, 16, {{2, 5, 0, 0}, 1}},
        {"52 x 40 by 10 x 7, columns first", 52, 40, 10, 7, 29, {{6, 5, 0, 0}, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool literal : {false, true}) {
            SCOPED_TRACE(literal ? "literal" : "shortcut");
            LayerPattern out;
            SearchBudget budget;
            const int units = literal ? BestLayerPatternLiteral(c.a, c.b, c.m, c.o, out)
                                      : BestLayerPattern(c.a, c.b, c.m, c.o, out, budget);
            EXPECT_EQ(units, c.units);
            EXPECT_EQ(out.Counts, c.pattern.Counts);
            EXPECT_EQ(out.RowsFirst, c.pattern.RowsFirst);
        }
    }
}

TEST(BoxPatternsTest, LayerGuards)
{
    struct Case {
        const char* name;
        double a, b, m, o;
        int units;
    };
    const Case cases[] = {
        {"longer side too long", 100, 50, 120, 10, 0},
        {"shorter side too wide", 100, 50, 60, 60, 0},
        {"other turn would fit one side only", 100, 20, 30, 25, 0},
        {"empty footprint", 100, 50, 0, 10, 0},
        {"empty layer", 0, 50, 10, 10, 0},
        {"more than 30000 footprints along", 30001, 10, 1, 5, -1},
        {"30000 footprints along is searched", 30000, 1, 1, 1, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerPattern out;
        out.Counts = {7, 7, 7, 7};
        SearchBudget budget;
        EXPECT_EQ(BestLayerPattern(c.a, c.b, c.m, c.o, out, budget), c.units);
        if (c.units <= 0) {
            EXPECT_EQ(out.Counts, (std::array<int, 4>{7, 7, 7, 7})) << "written without a search";
        }
    }
}

// The shortcut of whole-number layers against the literal loops: same count,
// same stored family and block counts, on many small random layers.
TEST(BoxPatternsTest, ShortcutMatchesLiteralLayerSearch)
{
    std::mt19937 gen(20231);
    std::uniform_int_distribution<int> side(1, 40), foot(1, 12);
    const int runs = 4000 / LoadingTestSlowdown;
    for (int n = 0; n < runs; ++n) {
        const double a = side(gen), b = side(gen), m = foot(gen), o = foot(gen);
        SCOPED_TRACE(std::to_string(a) + " x " + std::to_string(b) + " by " + std::to_string(m) + " x " +
                     std::to_string(o));
        LayerPattern fast, literal;
        SearchBudget budget;
        ASSERT_EQ(BestLayerPattern(a, b, m, o, fast, budget), BestLayerPatternLiteral(a, b, m, o, literal));
        ASSERT_EQ(fast.Counts, literal.Counts);
        ASSERT_EQ(fast.RowsFirst, literal.RowsFirst);
    }
}

TEST(BoxPatternsTest, NonWholeLayersRunTheLiteralSearch)
{
    LayerPattern fast, literal;
    SearchBudget budget;
    EXPECT_EQ(BestLayerPattern(100.5, 70.25, 30.5, 20.1, fast, budget),
              BestLayerPatternLiteral(100.5, 70.25, 30.5, 20.1, literal));
    EXPECT_EQ(fast.Counts, literal.Counts);
    EXPECT_GT(budget.steps, 0);
}

TEST(BoxPatternsTest, ElongatedLayerIsSearchedQuicklyAndExactly)
{
    // 10000 footprints of 10000 x 1 in a 10000 x 10000 layer: the literal
    // loops run about 10^12 combinations; the shortcut a few 10^4 steps.
    LayerPattern out;
    SearchBudget budget;
    EXPECT_EQ(BestLayerPattern(10000, 10000, 10000, 1, out, budget), 10000);
    EXPECT_LT(budget.steps, 1'000'000);
    EXPECT_EQ(out.RowsFirst, 1);
    EXPECT_EQ(out.Counts, (std::array<int, 4>{10000, 0, 0, 0}));
}

TEST(BoxPatternsTest, BestPatternCasesAndTies)
{
    struct Case {
        const char* name;
        BoxSearchInput in;
        int total;
        int mainCase;
        int slabUnits;
    };
    const Case cases[] = {
        // 1000 x 1000 x 1000 with 100-cubes: every case gives 1000, case 0 wins the tie.
        {"cube tie keeps case 0", {{1000, 1000, 1000}, 100, 100, 100, 0, -1}, 1000, 0, 0},
        {"height vertical only", {{1000, 800, 250}, 300, 200, 100, 1, -1}, 26, 0, 0},
        {"width vertical only", {{1000, 800, 350}, 300, 200, 100, 2, -1}, 40, 2, 0},
        {"depth vertical only", {{1000, 800, 250}, 300, 200, 100, 3, -1}, 26, 1, 0},
        {"unknown orientation", {{1000, 800, 250}, 300, 200, 100, 7, -1}, 0, 0, 0},
        // The slab of 50 left above two layers holds nothing; case 1 ties at 26.
        {"no limit keeps the earliest of equal cases", {{1000, 800, 250}, 300, 200, 100, 0, -1}, 26, 0, 0},
        // Standing units do not fit the height (case 0 holds 0); lying ones do.
        {"no limit finds the lying units", {{1000, 1000, 100}, 100, 100, 1000, 0, -1}, 10, 1, 0},
        {"weight limit 0 ends the search at the empty first case", {{1000, 1000, 100}, 100, 100, 1000, 0, 0}, 0, 0, 0},
        {"a limit ends at the first case reaching it", {{1000, 1000, 100}, 100, 100, 1000, 0, 5}, 10, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool literal : {false, true}) {
            SearchBudget budget;
            const BoxPatternChoice choice = FindBestBoxPattern(c.in, budget, literal);
            EXPECT_EQ(choice.Total, c.total);
            EXPECT_EQ(choice.MainCase, c.mainCase);
            EXPECT_EQ(choice.SlabUnits, c.slabUnits);
            EXPECT_EQ(choice.Total, choice.MainUnits + choice.SlabUnits);
        }
    }
}

TEST(BoxPatternsTest, LeftoverSlabAddsItsUnits)
{
    // 1000 x 1000 x 1150 with 300 x 200 x 500: two layers of 16 standing leave
    // 150 above, where boxes lie on their 300 x 500 side... only 200 x 300 x 500
    // turns fit: the slab holds what its best case gives.
    BoxSearchInput in{{1000, 1000, 1150}, 300, 200, 500, 0, -1};
    SearchBudget budget;
    const BoxPatternChoice c = FindBestBoxPattern(in, budget);
    EXPECT_EQ(c.Total, c.MainUnits + c.SlabUnits);
    EXPECT_GT(c.SlabUnits, 0);
    EXPECT_EQ(c.SlabSize[0] + c.SlabSize[1] + c.SlabSize[2] > 0, true);
    SearchBudget b2;
    EXPECT_TRUE(FindBestBoxPattern(in, b2, true) == c);
    // An exact multiple leaves a slab of 0 that holds nothing.
    BoxSearchInput exact{{1000, 1000, 1000}, 250, 200, 500, 0, -1};
    SearchBudget b3;
    const BoxPatternChoice e = FindBestBoxPattern(exact, b3);
    EXPECT_EQ(e.SlabUnits, 0);
    EXPECT_EQ(e.Total, 40);
}

// Whole searches, slabs included, against the literal reference.
TEST(BoxPatternsTest, ShortcutMatchesLiteralBoxSearch)
{
    std::mt19937 gen(777);
    std::uniform_int_distribution<int> inner(1, 30), unit(1, 12), orient(0, 3), limit(-3, 40);
    const int runs = 1500 / LoadingTestSlowdown;
    for (int n = 0; n < runs; ++n) {
        BoxSearchInput in;
        in.inner = {double(inner(gen)), double(inner(gen)), double(inner(gen))};
        in.UnitWidth = unit(gen);
        in.UnitLength = unit(gen);
        in.UnitHeight = unit(gen);
        in.orientation = orient(gen);
        in.WeightLimitCount = std::max(-1, limit(gen));
        SCOPED_TRACE(n);
        SearchBudget b1, b2;
        const BoxPatternChoice fast = FindBestBoxPattern(in, b1);
        const BoxPatternChoice literal = FindBestBoxPattern(in, b2, true);
        ASSERT_TRUE(fast == literal) << fast.Total << " " << literal.Total;
    }
}

TEST(BoxPatternsTest, ZeroLayerCasesCostNoSearch)
{
    // 30000 x 30000 x 1 with 1 x 1 x 100000 units: every case that could search
    // a huge layer has 0 layers.
    BoxSearchInput in{{30000, 30000, 1}, 1, 1, 100000, 0, -1};
    SearchBudget budget;
    const BoxPatternChoice c = FindBestBoxPattern(in, budget);
    EXPECT_EQ(c.Total, 0);
    EXPECT_LT(budget.steps, 1000);
}

TEST(BoxPatternsTest, BudgetStopsTheSearch)
{
    LayerPattern out;
    SearchBudget budget;
    budget.limit = 10;
    EXPECT_EQ(BestLayerPattern(300, 300, 1, 1, out, budget), -1);
    EXPECT_TRUE(budget.Exceeded());
}

TEST(BoxPatternsTest, CountsBeyondTheIntRangeSaturate)
{
    // A free call without the volume refusal: 10^12 layers of a one-unit layer.
    BoxSearchInput in{{1, 1, 1e12}, 1, 1, 1, 1, -1};
    SearchBudget budget;
    const BoxPatternChoice c = FindBestBoxPattern(in, budget);
    EXPECT_EQ(c.MainUnitsPerLayer, 1);
    EXPECT_EQ(c.MainLayers, 2147483647);
    EXPECT_EQ(c.Total, 2147483647);
}
