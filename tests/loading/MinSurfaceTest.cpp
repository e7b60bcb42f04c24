// The minimum-surface design: its rows, their order and surfaces, the
// minimum, the three layer routines and the container a row applies.

#include "loading/MinSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

using namespace numexa;

namespace {

// Sizes are in mm while the surfaces come out in m2. Clearances and carton keep their defaults, so
// a test that needs them sets them afterwards.
MinSurfaceInput Boxes(int n, double w, double l, double h)
{
    MinSurfaceInput in;
    in.kind = 0;
    in.N = n;
    in.W = w;
    in.L = l;
    in.H = h;
    return in;
}

// The diameter stands for both width and length, so a cylinder takes the square of its diameter in
// a rectangular arrangement.
MinSurfaceInput Cylinders(int n, double d, double h)
{
    MinSurfaceInput in = Boxes(n, d, d, h);
    in.kind = 1;
    return in;
}

// The surface is held as the shown text, so a change in rounding or in the number of digits fails
// the test as well as a wrong value.
struct ExpectedRow {
    int layers;
    const char* arrangement;
    const char* surface;
};

// Rows are compared in their listed order, and minRow counts from 1. The size check comes before
// the loop because an ASSERT leaves this helper at once, which keeps the indexing within both
// lists.
void ExpectRows(const MinSurfaceDesign& d, const std::vector<ExpectedRow>& rows, int minRow)
{
    ASSERT_TRUE(d.ran);
    ASSERT_EQ(d.rows.size(), rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(d.rows[k].layers, rows[k].layers);
        EXPECT_EQ(d.rows[k].arrangement, rows[k].arrangement);
        EXPECT_EQ(d.rows[k].surfaceText, rows[k].surface);
    }
    EXPECT_EQ(d.MinAreaRow, minRow);
}

} // namespace

TEST(MinSurfaceTest, DesignExamples)
{
    {
        SCOPED_TRACE("20 boxes 300 x 200 x 150");
        // The layer counts are the divisors of 20. Four layers of 2+3 measure 600 x 500 x 600,
        // which gives 2 x (0.30 + 0.36 + 0.30) = 1.92, less than the 2.16 of the plain 1x5 layer.
        ExpectRows(DesignMinSurface(Boxes(20, 300, 200, 150)),
                   {{1, "4x5 = 20", "3.0600"},
                    {2, "2x5 = 10", "2.1600"},
                    {4, "1x5 = 5", "2.1600"},
                    {4, "2+3 = 5", "1.9200"},
                    {5, "2x2 = 4", "1.9800"},
                    {10, "1x2 = 2", "2.3400"},
                    {20, "1x1 = 1", "3.1200"}},
                   4);
    }
    {
        SCOPED_TRACE("7 cylinders D 100 H 200");
        // 7 is prime, so there is either one layer or seven. The staggered layer is 373.2 wide and
        // 200 long, against 700 x 100 for the single row.
        ExpectRows(DesignMinSurface(Cylinders(7, 100, 200)),
                   {{1, "1x7 = 7", "0.46000"}, {1, "3x2+1x1 = 7", "0.37856"}, {7, "1x1 = 1", "0.58000"}}, 2);
    }
    {
        SCOPED_TRACE("3 cylinders D 100 H 100: the larger staggered row is listed, the first tie is the minimum");
        const MinSurfaceDesign d = DesignMinSurface(Cylinders(3, 100, 100));
        // One row of three measures 300 x 100 x 100 and a stack of three 100 x 100 x 300, the same
        // box turned, hence the tie at 0.14. The staggered layer of 186.6 x 200 comes to about
        // 0.152.
        ASSERT_EQ(d.rows.size(), 3u);
        EXPECT_EQ(d.rows[0].arrangement, "1x3 = 3");
        EXPECT_EQ(d.rows[0].surfaceText, "0.14000");
        EXPECT_EQ(d.rows[1].arrangement, "1x2+1x1 = 3");
        EXPECT_GT(d.rows[1].surface, d.rows[0].surface);
        EXPECT_EQ(d.rows[2].layers, 3);
        EXPECT_EQ(d.rows[2].surfaceText, "0.14000");
        EXPECT_EQ(d.MinAreaRow, 1);
    }
    {
        SCOPED_TRACE("one box");
        ExpectRows(DesignMinSurface(Boxes(1, 300, 200, 150)), {{1, "1x1 = 1", "0.27000"}}, 1);
    }
}

TEST(MinSurfaceTest, EqualRectangularArrangementsGiveASecondRow)
{
    // 1x8 measures 400 x 800 and 2x4 measures 800 x 400: the same outline turned, with equal
    // surfaces, and both are listed.
    const MinSurfaceDesign d = DesignMinSurface(Boxes(8, 400, 100, 100));
    ASSERT_GE(d.rows.size(), 2u);
    EXPECT_EQ(d.rows[0].arrangement, "1x8 = 8");
    EXPECT_EQ(d.rows[1].arrangement, "2x4 = 8");
    EXPECT_EQ(d.rows[0].surfaceText, "0.88000");
    EXPECT_EQ(d.rows[1].surfaceText, "0.88000");
    EXPECT_DOUBLE_EQ(d.rows[1].width, 800);
    EXPECT_DOUBLE_EQ(d.rows[1].length, 400);
    int twoLayers = -1, fourLayers = -1;
    for (std::size_t k = 0; k < d.rows.size(); ++k) {
        if (d.rows[k].arrangement == "1x4 = 4")
            twoLayers = int(k) + 1;
        if (d.rows[k].arrangement == "1x2 = 2")
            fourLayers = int(k) + 1;
    }
    // Both rows must have been found before their numbers are used as indexes; -1 would reach
    // outside the list.
    ASSERT_GT(twoLayers, 0);
    ASSERT_GT(fourLayers, twoLayers);
    EXPECT_EQ(d.rows[std::size_t(twoLayers - 1)].surfaceText, "0.64000");
    EXPECT_EQ(d.rows[std::size_t(fourLayers - 1)].surfaceText, "0.64000");
    EXPECT_EQ(d.MinAreaRow, twoLayers); // the earlier of the equal minima
    EXPECT_EQ(d.rows.back().arrangement, "1x1 = 1");
    EXPECT_EQ(d.rows.back().surfaceText, "0.88000");

    // A square footprint never has a second arrangement.
    for (int n : {4, 6, 12, 36}) {
        SCOPED_TRACE(n);
        const RectangularLayer r = RectangularLayerSurface(1, n, 100, 250, 250, 0, 0, 0);
        // With equal sides a x b and b x a give the same outline turned, so the exchange is not
        // reported and both fields stay at -1.
        EXPECT_EQ(r.a2, -1);
        EXPECT_EQ(r.b2, -1);
    }
}

TEST(MinSurfaceTest, ClearancesAndCartonWidenEveryRow)
{
    MinSurfaceInput in = Boxes(20, 300, 200, 150);
    in.widthClearance = 10;  // left + right
    in.lengthClearance = 6;  // front + back
    in.heightClearance = 4;  // top + bottom
    // A thickness of 5 stands at both ends of each axis and adds 10, while a clearance is already
    // the total for its axis.
    in.carton = true;
    in.t = 5;
    const MinSurfaceDesign d = DesignMinSurface(in);
    ASSERT_FALSE(d.rows.empty());
    const AreaRow& first = d.rows[0]; // 1 layer 4 x 5
    EXPECT_EQ(first.arrangement, "4x5 = 20");
    EXPECT_DOUBLE_EQ(first.width, 1200 + 10 + 10);
    EXPECT_DOUBLE_EQ(first.length, 1000 + 6 + 10);
    EXPECT_DOUBLE_EQ(first.height, 150 + 4 + 10);
    EXPECT_NEAR(first.surface, 2 * (1220.0 * 1016 + 1220.0 * 164 + 1016.0 * 164) * 1e-6, 1e-12);

    // Applying it gives the inner size: the carton comes off again.
    const AppliedContainer a = ApplyAreaRowSize(in, "1", first.arrangement, first.width, first.length, first.height);
    ASSERT_TRUE(a.valid);
    // The row holds the outer size, so twice the thickness is taken off and the clearance stays:
    // 1220 - 10 = 1210.
    EXPECT_DOUBLE_EQ(a.width, 1210);
    EXPECT_DOUBLE_EQ(a.length, 1006);
    EXPECT_DOUBLE_EQ(a.height, 154);
}

TEST(MinSurfaceTest, AppliedStaggeredRowIsATenthWider)
{
    MinSurfaceInput in = Cylinders(7, 100, 200);
    in.widthClearance = 4;
    const StaggeredLayer s = StaggeredLayerSurface(1, 7, 100, 200, 4, 0, 0);
    // The row reads k x m + j x i: three rows of 2 and one row of 1 make 7.
    EXPECT_EQ(s.k, 3);
    EXPECT_EQ(s.m, 2);
    EXPECT_EQ(s.j, 1);
    EXPECT_EQ(s.i, 1);
    const AppliedContainer a = ApplyAreaRowSize(in, "1", "3x2+1x1 = 7", 0, 0, 0);
    // The sizes handed over were 0, so a staggered row gets its container from the arrangement
    // text, the layer count and the input's unit size and clearances.
    ASSERT_TRUE(a.valid);
    EXPECT_NEAR(a.width, s.width + 0.1, 1e-9);
    EXPECT_NEAR(a.width, 2 * std::sqrt(3.0) * 50 + 200 + 4 + 0.1, 1e-9);
    EXPECT_DOUBLE_EQ(a.length, 200);
    EXPECT_DOUBLE_EQ(a.height, 200);
    // Equal numbers of long and short rows: they all alternate.
    const AppliedContainer even = ApplyAreaRowSize(in, "2", "2x3+2x2 = 10", 0, 0, 0);
    EXPECT_NEAR(even.width, 4 + 100 + std::sqrt(3.0) * 50 * 3 + 0.1, 1e-9);
    // The height comes from the layer text, 2 x 200. The row's 10 units need not match the 7 of
    // the input.
    EXPECT_DOUBLE_EQ(even.height, 400);
    // An empty row applies nothing.
    EXPECT_FALSE(ApplyAreaRowSize(in, "", "", 0, 0, 0).valid);
}

// The triple loop is the reference: StaggeredLayerSurface must pick the same i, j and k, not just
// an equal surface. Only a strictly smaller surface replaces the best, so among ties the first in
// the order of i, j, k stays.
TEST(MinSurfaceTest, StaggeredSearchMatchesTheFullSearch)
{
    // Every i, j and k below c, as the layer was first searched.
    auto full = [](int c, double D, double H, double cw, double cl, double ch) {
        StaggeredLayer r;
        const double p = std::sqrt(3.0) * D / 2, h = H + ch;
        double best = -1;
        for (int i = 1; i < c; ++i)
            for (int j = 1; j < c; ++j)
                for (int k = 1; k < c; ++k) {
                    const int m = i + 1;
                    // There must be at least as many long rows as short ones, and the units must
                    // come to exactly c, with none left over.
                    if (k < j || i * j + m * k != c)
                        continue;
                    const double length = D * m + cl;
                    // With equal numbers the 2j rows alternate and have 2j - 1 staggered gaps.
                    // Otherwise each short row lies between two long ones, giving 2j staggered
                    // gaps, and the remaining long rows stand a full D apart: k = 3, j = 1, D =
                    // 100 gives 173.2 + 200.
                    const double width = k == j ? D + p * (2 * j - 1) + cw : 2 * j * p + D * (k - j) + cw;
                    const double s = 2 * (length * width + length * h + width * h);
                    if (best < 0 || s < best) {
                        best = s;
                        r.i = i, r.j = j, r.m = m, r.k = k, r.width = width, r.length = length;
                    }
                }
        // If no arrangement was found, best is still -1 and the surface comes out just below zero.
        // A surface that is not positive therefore means no result, as for c = 2.
        r.surface = best * 0.000001;
        return r;
    };
    for (int c = 1; c <= 60; ++c) {
        for (double D : {100.0, 37.5}) {
            SCOPED_TRACE(std::to_string(c) + " of " + std::to_string(D));
            // The three clearances differ, so exchanging two of them inside the routine would
            // show.
            const StaggeredLayer a = StaggeredLayerSurface(1, c, D, 80, 3, 7, 2);
            const StaggeredLayer b = full(c, D, 80, 3, 7, 2);
            EXPECT_EQ(a.i, b.i);
            EXPECT_EQ(a.j, b.j);
            EXPECT_EQ(a.k, b.k);
            EXPECT_DOUBLE_EQ(a.surface, b.surface);
        }
    }
    EXPECT_LE(StaggeredLayerSurface(1, 2, 100, 100, 0, 0, 0).surface, 0); // too few for two kinds of row
}

TEST(MinSurfaceTest, TwoBlockLayers)
{
    // 5 boxes 300 x 200: two across and three turned behind them.
    const TwoBlockLayer t = TwoBlockLayerSurface(4, 5, 150, 200, 300, 0, 0, 0);
    EXPECT_EQ(t.g1, 2);
    EXPECT_EQ(t.g2, 3);
    // Two boxes across make 2 x 300 and three turned ones 3 x 200, both 600 wide; the depths of
    // 200 and 300 add up to 500.
    EXPECT_DOUBLE_EQ(t.width, 600);
    EXPECT_DOUBLE_EQ(t.length, 500);
    EXPECT_DOUBLE_EQ(t.height, 600);
    EXPECT_NEAR(t.surface, 1.92, 1e-12);
    // Every split with every pair of divisors, as the layer was first searched.
    auto full = [](int c, double H, double L, double W) {
        TwoBlockLayer r;
        // Two blocks may be joined although their touching sides differ, but by no more than 0.95
        // of the shorter box side, here 190.
        const double tol = 0.95 * (L < W ? L : W);
        double best = -1;
        auto consider = [&](double width, double length, int g1, int g2) {
            const double s = 2 * (width * length + width * H + length * H);
            if (best < 0 || s < best)
                best = s, r.g1 = g1, r.g2 = g2, r.width = width, r.length = length;
        };
        for (int g1 = 1; g1 < c; ++g1)
            for (int j = 1; j <= g1; ++j)
                for (int k = 1; k <= c - g1; ++k) {
                    if (g1 % j || (c - g1) % k)
                        continue;
                    // The first block has j boxes across with W along the width, the second k
                    // boxes turned by a right angle. Side by side the widths add and the deeper
                    // block sets the length; one behind the other it is the reverse.
                    const double A1 = W * j, B1 = L * (g1 / j), A2 = L * k, B2 = W * ((c - g1) / k);
                    if (std::fabs(B1 - B2) <= tol)
                        consider(A1 + A2, std::max(B1, B2), g1, c - g1);
                    if (std::fabs(A1 - A2) <= tol)
                        consider(std::max(A1, A2), B1 + B2, g1, c - g1);
                }
        r.surface = best * 0.000001;
        return r;
    };
    for (int c = 2; c <= 40; ++c) {
        SCOPED_TRACE(c);
        const TwoBlockLayer a = TwoBlockLayerSurface(1, c, 150, 200, 300, 0, 0, 0);
        const TwoBlockLayer b = full(c, 150, 200, 300);
        EXPECT_EQ(a.g1, b.g1);
        EXPECT_DOUBLE_EQ(a.width, b.width);
        EXPECT_DOUBLE_EQ(a.length, b.length);
        EXPECT_DOUBLE_EQ(a.surface, b.surface);
    }
    // One box cannot be split; blocks that never line up within the tolerance do not fit.
    EXPECT_LE(TwoBlockLayerSurface(1, 1, 150, 200, 300, 0, 0, 0).surface, 0);
    // The tolerance is 9.5 but the sides differ by 1000 - 10 = 990 in both ways of joining, so no
    // split is accepted.
    EXPECT_LE(TwoBlockLayerSurface(1, 2, 10, 10, 1000, 0, 0, 0).surface, 0);
}

TEST(MinSurfaceTest, LimitsAndHugeSurfaces)
{
    const MinSurfaceDesign over = DesignMinSurface(Boxes(20001, 10, 10, 10));
    EXPECT_TRUE(over.tooMany);
    EXPECT_FALSE(over.ran);
    EXPECT_TRUE(over.rows.empty());
    // No units means no run but also no tooMany, so a caller has to look at ran and cannot rely on
    // tooMany alone.
    EXPECT_FALSE(DesignMinSurface(Boxes(0, 10, 10, 10)).ran);
    EXPECT_FALSE(DesignMinSurface(Boxes(0, 10, 10, 10)).tooMany);

    // Both rows are above 9999 m2: shown as ">9999", they compare equal, so
    // the first stays the minimum although the second is really smaller.
    const MinSurfaceDesign huge = DesignMinSurface(Boxes(2, 100000, 100000, 10000));
    ASSERT_EQ(huge.rows.size(), 2u);
    EXPECT_EQ(huge.rows[0].surfaceText, ">9999");
    EXPECT_EQ(huge.rows[1].surfaceText, ">9999");
    // One layer of two comes to 46000 m2 and two layers of one to 28000 m2.
    EXPECT_LT(huge.rows[1].surface, huge.rows[0].surface);
    EXPECT_EQ(huge.MinAreaRow, 1);

    // The rows never pass the list's room.
    const MinSurfaceDesign many = DesignMinSurface(Boxes(20000, 10, 20, 10));
    // 20000 has 30 divisors and so 30 possible layer counts, each of which may give more than one
    // row.
    EXPECT_LT(int(many.rows.size()), AreaGridRowCount);
}

TEST(MinSurfaceTest, RequiredNumberText)
{
    struct Case {
        const char* text;
        int count;
        const char* digits;
    } cases[] = {{"", 0, ""},           {"20", 20, "20"},          {"12a3", 123, "123"},
                 {"3001", 3001, "3001"}, {"99999999999999", INT_MAX, "99999999999999"},
                 {"-5", 5, "5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Characters other than digits are dropped before reading, so 12a3 gives 123 and a minus
        // sign is lost. A number too large for an int stops at INT_MAX, while the digit text keeps
        // its full length.
        EXPECT_EQ(RequiredUnitCount(c.text), c.count);
        EXPECT_EQ(DigitsOnly(c.text), c.digits);
    }
}
