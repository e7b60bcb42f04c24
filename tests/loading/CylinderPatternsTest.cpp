/*
 * Checks the searches that choose how cylinders are arranged, from one layer up to spaces split
 * into two or three blocks. BestCylinderLayer is tested alone on a plane; the single, two-block
 * and three-block searches run on a CylinderSearch, which holds the sizes, the mode, the row cap
 * text and a budget. Known counts come first, then random spaces compare the shortcuts with the
 * literal loops, and the last test covers the budget.
 */
#include "loading/CylinderPatterns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "LoadingTestScale.h"

using namespace numexa;

namespace {

// A standing layer of D = 100 in a width x length plane.
int StandingLayer(double width, double length, bool minimumSurface, CylinderPattern& p)
{
    // The pattern is cleared first so that no field of an earlier case can pass for a result of
    // this one.
    p = CylinderPattern{};
    return BestCylinderLayer({width, length, 1000}, 2, 100, minimumSurface, p);
}

} // namespace

TEST(CylinderPatternsTest, LayerExamples)
{
    struct Case {
        const char* name;
        double width, length;
        bool minimumSurface;
        int count, kind, rows, rowUnits, nested, nestedUnits;
        double pitch, spacing;
        int line, endTurned, hexagonal;
    };
    // A pitch or spacing of -1 is not checked. Zig-zag at width 186 has spacing 86 and pitch
    // sqrt(100^2 - 86^2) = 51.03, so 18 units fit in 1000. At spacing 90 the pitch would drop to
    // 43.59, and every second unit, only 87.18 further on, would overlap; the two-line arrangement
    // keeps 100 within each line instead. In the first case 7 full and 4 nested rows need 100 + 8
    // * 86.6 + 2 * 100 = 992.8 of the 1000 length.
    const Case cases[] = {
        {"square and nested rows", 1000, 1000, false, 106, 4, 7, 10, 4, 9, 86.60, 100, 0, 0, 0},
        {"hexagonal rows", 1050, 1000, false, 110, 4, 6, 10, 5, 10, 86.60, 100, 0, 0, 1},
        {"minimum surface: no hexagonal rows", 1050, 1000, true, 108, 5, 9, 10, 2, 9, -1, -1, 0, 0, 0},
        {"narrower than one cylinder", 99, 1000, false, 0, 4, 0, 0, 0, 0, -1, -1, 0, 0, 0},
        {"zig-zag straight", 100, 1000, false, 10, 4, 5, 1, 5, 1, 100, 0, 0, 0, 0},
        {"zig-zag", 186, 1000, false, 18, 4, 9, 1, 9, 1, 51.03, 86, 0, 0, 0},
        {"two lines", 190, 1000, false, 19, 4, 10, 1, 9, 1, -1, 90, 1, 0, 0},
        {"two lines, no room for a turned end", 195, 1097, false, 20, 4, 10, 1, 10, 1, -1, 95, 1, 0, 0},
        {"two lines with a turned end", 195, 1098, false, 21, 4, 11, 1, 10, 1, -1, 95, 1, 1, 0},
        {"three lines with turned ends", 290, 1098, false, 32, 4, 11, 2, 10, 1, -1, 95, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CylinderPattern p;
        EXPECT_EQ(StandingLayer(c.width, c.length, c.minimumSurface, p), c.count);
        EXPECT_EQ(p.Kind, c.kind);
        EXPECT_EQ(p.Rows, c.rows);
        EXPECT_EQ(p.RowUnits, c.rowUnits);
        EXPECT_EQ(p.NestedRows, c.nested);
        EXPECT_EQ(p.NestedRowUnits, c.nestedUnits);
        if (c.pitch >= 0) {
            EXPECT_NEAR(p.RowPitch, c.pitch, 0.005);
        }
        if (c.spacing >= 0) {
            EXPECT_NEAR(p.UnitSpacing, c.spacing, 1e-9);
        }
        EXPECT_EQ(p.LinePattern, c.line);
        EXPECT_EQ(p.EndTurned, c.endTurned);
        EXPECT_EQ(p.Hexagonal, c.hexagonal);
    }
    CylinderPattern p;
    StandingLayer(195, 1098, false, p);
    // The offsets fit an end that touches two neighbours. At spacing 95 the middle line runs
    // sqrt(100^2 - 95^2) = 31.22 ahead of the wall line, so the end lies 31.22 + 66.66 = 97.88
    // past the last straight wall unit and 20.46 across, again 100 away. Ten straight units and
    // this end need 1000 + 97.88 = 1097.88, which is why 1097 is too short and 1098 is enough.
    EXPECT_NEAR(p.EndOffsetAcross, 20.46, 0.005);
    EXPECT_NEAR(p.EndOffsetAlong, 66.66, 0.005);
}

TEST(CylinderPatternsTest, SingleBlockLayersAndZeroLayerBlock)
{
    CylinderSearch search = MakeCylinderSearch(100, 500, 0, "");
    CylinderPattern p;
    // 1200 / 500 gives 2 whole layers of 106. The second call reuses the filled pattern, so its
    // zeros show that an empty result overwrites the old one.
    EXPECT_EQ(SingleCylinderPattern(search, {1000, 1000, 1200}, 2, p), 212);
    EXPECT_EQ(p.Layers, 2);
    EXPECT_EQ(p.UnitsPerLayer, 106);
    // An axis extent below the cylinder length: 0 layers and a zero block.
    EXPECT_EQ(SingleCylinderPattern(search, {1000, 1000, 499}, 2, p), 0);
    EXPECT_EQ(p.Layers, 0);
    EXPECT_EQ(p.UnitsPerLayer, 0);
    EXPECT_EQ(p.Rows, 0);
    EXPECT_EQ(p.RowUnits, 0);
}

TEST(CylinderPatternsTest, MinimumSurfaceRowCap)
{
    struct Case {
        const char* text;
        bool reads;
        long long l, m;
    };
    // Only one whole-number product followed by its total reads as a row. Sums of products, a
    // missing factor, a fraction, a plain sum, a product without a total and empty text are
    // refused.
    const Case cases[] = {
        {"12x5 = 60", true, 12, 5}, {"3x5+2x4 = 23", false, 0, 0}, {"x5 = 5", false, 0, 0},
        {"2.5x4 = 10", false, 0, 0}, {"12+8 = 20", false, 0, 0},  {"4x5", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        long long l = 0, m = 0;
        // The two numbers are compared only when the text reads; nothing is asked of them after a
        // refusal.
        EXPECT_EQ(ReadRowCap(c.text, l, m), c.reads);
        if (c.reads) {
            EXPECT_EQ(l, c.l);
            EXPECT_EQ(m, c.m);
        }
    }
    // 1000 x 1000 standing holds 106 per layer in 10-wide rows; the row "10x9 = 90" caps it.
    CylinderSearch capped = MakeCylinderSearch(100, 100, 1, "10x9 = 90");
    CylinderPattern p;
    EXPECT_EQ(SingleCylinderPattern(capped, {1000, 1000, 100}, 2, p), 90);
    EXPECT_EQ(p.Rows, 9);
    EXPECT_EQ(p.RowUnits, 10);
    EXPECT_EQ(p.NestedRows, 0);
    // The same text outside the minimum-surface mode, or a row that does not read, caps nothing.
    CylinderSearch notMode1 = MakeCylinderSearch(100, 100, 0, "10x9 = 90");
    EXPECT_EQ(SingleCylinderPattern(notMode1, {1000, 1000, 100}, 2, p), 106);
    CylinderSearch unreadable = MakeCylinderSearch(100, 100, 1, "10x9.5 = 95");
    EXPECT_EQ(SingleCylinderPattern(unreadable, {1000, 1000, 100}, 2, p), 106);
}

TEST(CylinderPatternsTest, TwoBlockEmptyStripFirstAndStripNotFitting)
{
    // A plane that gains nothing from a strip keeps the remainder alone with a zero strip.
    CylinderSearch search = MakeCylinderSearch(100, 1000, 0, "");
    CylinderPattern strip, rest;
    // The strip lies along x and the remainder along y. Splitting must never do worse than the
    // remainder's axis alone, because an empty strip is one of the choices.
    const int total = TwoBlockCylinderPattern(search, {1000, 1000, 1000}, 0, 1, strip, rest);
    CylinderPattern single;
    CylinderSearch s2 = MakeCylinderSearch(100, 1000, 0, "");
    EXPECT_GE(total, SingleCylinderPattern(s2, {1000, 1000, 1000}, 1, single));
    // Kind / 2 gives the axis, so each block must keep the axis asked for, whether or not it holds
    // units.
    EXPECT_EQ(strip.Kind / 2, 0);
    EXPECT_EQ(rest.Kind / 2, 1);
    // A strip plane smaller than D: the remainder block alone.
    CylinderSearch s3 = MakeCylinderSearch(100, 50, 0, "");
    // A strip along x needs room in y and z, and y = 90 is below D = 100. s2 was made for length
    // 1000, so it is rebuilt for length 50 inside the argument list before the comparison.
    EXPECT_EQ(TwoBlockCylinderPattern(s3, {1000, 90, 1000}, 0, 2, strip, rest),
              SingleCylinderPattern(s2 = MakeCylinderSearch(100, 50, 0, ""), {1000, 90, 1000}, 2, single));
    EXPECT_EQ(strip.UnitsPerLayer, 0);
    EXPECT_EQ(strip.Kind, 0);
}

namespace {

void ExpectSameAsRead(const CylinderPatterns& a, const CylinderPatterns& b)
{
    // A two-block result fills only the first two entries; the third stays zero-initialised on
    // both sides and compares equal.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SamePatternAsRead(a[std::size_t(i)], b[std::size_t(i)]))
            << a[std::size_t(i)].UnitsPerLayer << " " << b[std::size_t(i)].UnitsPerLayer;
    }
}

} // namespace

// The remembered layers and the fixed-plane shortcut against the searches as
// written: equal counts and equal patterns in every field their readers use.
TEST(CylinderPatternsTest, ShortcutsMatchLiteralSearches)
{
    // The fixed seed repeats the same spaces on each run with the same library, so a failing trace
    // can be found again. The extents start at 60 and the diameters reach 160, so spaces too small
    // for one cylinder occur too.
    std::mt19937 gen(4242);
    std::uniform_int_distribution<int> extent(60, 700), diameter(50, 160), length(40, 400), mode(0, 1);
    const int runs = 600 / LoadingTestSlowdown;
    for (int n = 0; n < runs; ++n) {
        const std::array<double, 3> size = {double(extent(gen)), double(extent(gen)), double(extent(gen))};
        const double D = diameter(gen), DL = length(gen);
        const int loadingMode = mode(gen);
        SCOPED_TRACE(std::to_string(size[0]) + " " + std::to_string(size[1]) + " " + std::to_string(size[2]) + " D " +
                     std::to_string(D) + " L " + std::to_string(DL) + " mode " + std::to_string(loadingMode));
        CylinderSearch fast = MakeCylinderSearch(D, DL, loadingMode, "");
        // The last argument selects the literal search. Both objects serve all the searches of
        // this run, so whatever the fast one remembers from one call is in use during the next.
        CylinderSearch literal = MakeCylinderSearch(D, DL, loadingMode, "", true);
        CylinderPatterns pf{}, pl{};
        ASSERT_EQ(ThreeBlockCylinderPattern(fast, size, 2, 1, 0, pf), ThreeBlockCylinderPattern(literal, size, 2, 1, 0, pl));
        ExpectSameAsRead(pf, pl);
        for (int strip = 0; strip < 3; ++strip) {
            // Pairs each strip axis with the next one: 0 with 1, 1 with 2 and 2 with 0.
            const int rest = (strip + 1) % 3;
            CylinderPatterns qf{}, ql{};
            ASSERT_EQ(TwoBlockCylinderPattern(fast, size, strip, rest, qf[0], qf[1]),
                      TwoBlockCylinderPattern(literal, size, strip, rest, ql[0], ql[1]));
            ExpectSameAsRead(qf, ql);
        }
    }
}

TEST(CylinderPatternsTest, ThreeBlockSearchPastTheBudgetIsRefusedBeforeItRuns)
{
    // 88600 x 88600 x 100 with D 100 x 10000: some 10^11 evaluations as written.
    CylinderSearch search = MakeCylinderSearch(100, 10000, 0, "");
    CylinderPatterns p{};
    // A refusal returns 0, the same as a space that holds nothing, so a caller has to look at the
    // budget to tell them apart.
    EXPECT_EQ(ThreeBlockCylinderPattern(search, {88600, 88600, 100}, 2, 1, 0, p), 0);
    EXPECT_TRUE(search.budget.Exceeded());
    // A small space is searched within the budget.
    CylinderSearch small = MakeCylinderSearch(100, 500, 0, "");
    EXPECT_GT(ThreeBlockCylinderPattern(small, {1000, 1000, 1000}, 2, 1, 0, p), 0);
    EXPECT_FALSE(small.budget.Exceeded());
}
