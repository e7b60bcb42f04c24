// The chart window's curves and value texts without a window: names and the
// points that carry them, the sort by X against the plain adjacent-pair sort,
// the Y-range warning, the line shape, the log bounds, the breaks of a
// formula curve, the line plan with its segment lines, the item plots and the
// two value texts.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "chartwin/ChartCurves.h"
#include "chartwin/ChartItems.h"
#include "chartwin/ColumnValueText.h"
#include "formula/NumberText.h"

namespace numexa {
namespace {

// The name is what stands between the outer parentheses, so the inner pair of "sin(A)+1" survives.
// "(column data)" gives the column letter with "-data" instead. With nothing between the
// parentheses, none at all, or the closing one first, the whole title is the name.
TEST(CurveNameTest, FromTheSeriesTitle)
{
    struct Case {
        const char* title;
        const char* name;
    };
    const Case cases[] = {
        {"B(column data)", "B-data"},
        {"C(A*2)", "A*2"},
        {"D(sin(A)+1)", "sin(A)+1"},
        {"E(Weight)", "Weight"},
        {"F()", "F()"},
        {"plain", "plain"},
        {"G)x(", "G)x("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(CurveName(c.title), c.name);
    }
}

TEST(CurveNameTest, LabelStepAndTheNamedPoints)
{
    // Three curves of 160 points: step 10, names at 159, 149 and 139 of the
    // points and at 158, 148 and 138 of the lines.
    const int step = CurveLabelStep(160);
    EXPECT_EQ(step, 10);
    for (int rank = 0; rank < 3; ++rank) {
        SCOPED_TRACE(rank);
        // Counted back from the last point: 160 - 1 - 10 * rank. Each later curve thus carries its
        // name one step further left, and on a line the name sits one point earlier still.
        EXPECT_EQ(CurveNameIndex(160, rank, step, false), 159 - 10 * rank);
        EXPECT_EQ(CurveNameIndex(160, rank, step, true), 158 - 10 * rank);
    }
    // The step never falls to 0 for a short or empty curve, which would put all names at the same
    // distance from the end.
    EXPECT_EQ(CurveLabelStep(15), 1);
    EXPECT_EQ(CurveLabelStep(0), 1);
    // A short later curve has no point for its name.
    EXPECT_EQ(CurveNameIndex(5, 3, 10, false), -1);
    // One point drawn as a line: the last index 0 less one gives -1, which also stands for "no
    // point". In the case before, 4 - 30 = -26 is reported as -1 as well.
    EXPECT_EQ(CurveNameIndex(1, 0, 1, true), -1);
}

// The plain sort of the plotting step: n - 1 passes over all adjacent pairs,
// a pair swapped when the second X is below the first.
void AdjacentPairSort(std::vector<double>& xs, std::vector<double>& ys)
{
    const std::size_t n = xs.size();
    // Starting at pass 1 and testing k + 1 < n keeps the unsigned arithmetic from wrapping when n
    // is 0.
    for (std::size_t pass = 1; pass < n; ++pass)
        for (std::size_t k = 0; k + 1 < n; ++k)
            if (!(xs[k + 1] >= xs[k])) {
                // Equal X are left alone, so points with the same X keep their row order; each Y
                // moves with its X.
                std::swap(xs[k], xs[k + 1]);
                std::swap(ys[k], ys[k + 1]);
            }
}

TEST(SortCurvePointsTest, SameOrderAsTheAdjacentPairSortOnRandomCurves)
{
    // The fixed seed repeats the same 200 curves on every run, so a failing trial number can be
    // reproduced.
    std::mt19937 gen(7);
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        // Lengths run from 0 to 59, so empty and one-point curves are among the trials.
        const int n = static_cast<int>(gen() % 60);
        std::vector<double> xs, ys;
        for (int i = 0; i < n; ++i) {
            // The remainder is unsigned; it becomes a double before 4 is taken off, giving -4 to
            // 7. Subtracting first would wrap to a huge number.
            xs.push_back(static_cast<double>(gen() % 12) - 4); // many equal X
            ys.push_back(i);                                   // row order
        }
        // Both sorts work in place, so the reference needs its own copies of the unsorted points.
        std::vector<double> wantX = xs, wantY = ys;
        AdjacentPairSort(wantX, wantY);
        SortCurvePoints(xs, ys);
        EXPECT_EQ(xs, wantX);
        // Y holds the original row number, so this comparison shows whether equal X kept their
        // order; the X values alone could not.
        EXPECT_EQ(ys, wantY);
    }
}

TEST(CurveFiguresTest, LogPermissionsAndLargestY)
{
    // The largest Y is taken without its sign: -7 outweighs 5. Zero counts as not positive, as the
    // curves below show, because it has no logarithm.
    const CurveFigures f = FiguresOfCurve({1, 2, 3}, {-7, 2, 5});
    EXPECT_EQ(f.maxAbsY, 7);
    EXPECT_FALSE(f.xNotPositive);
    EXPECT_TRUE(f.yNotPositive);
    const CurveFigures g = FiguresOfCurve({0, 2}, {1, 2});
    EXPECT_TRUE(g.xNotPositive);
    EXPECT_FALSE(g.yNotPositive);
    EXPECT_TRUE(FiguresOfCurve({1}, {0}).yNotPositive);
    EXPECT_EQ(FiguresOfCurve({}, {}).maxAbsY, 0);
}

TEST(ChartPlotRulesTest, WarningLineShapeAndLogBounds)
{
    // The two figures warn when the first is more than 20 times the second: 41 against 2 is 20.5
    // times, while 40 against 2 is exactly 20 and passes.
    EXPECT_TRUE(YRangeWarning(41, 2));
    EXPECT_FALSE(YRangeWarning(40, 2));
    EXPECT_FALSE(YRangeWarning(41, 0)); // a curve of zeros never triggers it
    EXPECT_FALSE(YRangeWarning(0, 0));

    // The plain line needs more than half: 160 exceeds 300 / 2, but exactly 150 still keeps the
    // points.
    EXPECT_EQ(ChooseLineShape(300, 160), 1); // "Line"
    EXPECT_EQ(ChooseLineShape(300, 150), 2); // "Points + Line"
    EXPECT_EQ(ChooseLineShape(300, 0), 2);

    struct Case {
        double min, max, wantMin, wantMax;
    };
    // A minimum of zero or below is lifted to 0.001. In the first case the maximum of 0.05 is also
    // raised, to 0.1; bounds that are already positive, as in the last case, stay as they are.
    const Case cases[] = {{-5, 0.05, 0.001, 0.1}, {-5, 8, 0.001, 8}, {0, 0.5, 0.001, 0.5}, {0.5, 8, 0.5, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + " .. " + std::to_string(c.max));
        double lo = c.min, hi = c.max;
        LogAxisBounds(lo, hi);
        EXPECT_EQ(lo, c.wantMin);
        EXPECT_EQ(hi, c.wantMax);
    }

    // Column data is joined to its letter, while a formula stands alone without its outer
    // parentheses. A formula of a single letter keeps them.
    EXPECT_EQ(SingleCurveTitle("B", "(column data)"), "B (column data)");
    EXPECT_EQ(SingleCurveTitle("C", "(A*2)"), "A*2");
    EXPECT_EQ(SingleCurveTitle("C", "(A)"), "(A)");
    EXPECT_EQ(BreakRedrawSpan(8000, 990), 17);
    EXPECT_EQ(BreakRedrawSpan(100, 990), 1);
}

// 1/(A-2) for A from 0 to 4 in steps of 0.1, the row of 2 left out (no number).
void PoleCurve(std::vector<double>& xs, std::vector<double>& ys)
{
    for (int i = 0; i <= 40; ++i) {
        if (i == 20)
            continue;
        // X is computed from the integer each time, so no rounding error builds up. With i = 20
        // skipped, index 19 holds 1.9 with Y near -10 and index 20 holds 2.1 with Y near +10.
        const double x = i * 0.1;
        xs.push_back(x);
        ys.push_back(1 / (x - 2));
    }
}

TEST(FindCurveBreaksTest, TheFormulaCurveBreaksAtItsPoleOnly)
{
    std::vector<double> xs, ys;
    PoleCurve(xs, ys);
    const int n = static_cast<int>(xs.size());
    std::vector<std::uint8_t> flags;
    ASSERT_TRUE(FindCurveBreaks(2, "1/(A-2)", 0, n, flags, ys.data(), xs.data()));
    ASSERT_EQ(flags.size(), xs.size());
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(xs[static_cast<std::size_t>(k)]);
        // The flag belongs to the point that ends the steep segment: from 1.9 to 2.1 Y climbs by
        // 20, a slope of about 100, against about -50 just before it. The tolerance is needed
        // because 21 * 0.1 is not exactly 2.1.
        EXPECT_EQ(flags[static_cast<std::size_t>(k)], std::fabs(xs[static_cast<std::size_t>(k)] - 2.1) < 1e-9 ? 1 : 0);
    }

    struct Case {
        const char* name;
        int kind;
        const char* formula;
        int x;
    };
    const Case unbroken[] = {
        {"the same values typed in", 1, "1/(A-2)", 0},
        {"a formula without the X letter", 2, "1/(B-2)", 0},
        {"a formula of another X column", 2, "1/(A-2)", 3},
    };
    for (const Case& c : unbroken) {
        SCOPED_TRACE(c.name);
        // The flags still hold the break found above, so the count below also proves that a call
        // finding nothing leaves no old flag behind.
        EXPECT_FALSE(FindCurveBreaks(c.kind, c.formula, c.x, n, flags, ys.data(), xs.data()));
        EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), 0);
    }
}

TEST(FindCurveBreaksTest, SmoothShortAndFlatTopCurvesStayWhole)
{
    std::vector<std::uint8_t> flags;
    // A straight line: every slope is the largest one.
    std::vector<double> xs{0, 1, 2, 3, 4, 5}, ys{0, 2, 4, 6, 8, 10};
    EXPECT_FALSE(FindCurveBreaks(2, "A*2", 0, 6, flags, ys.data(), xs.data()));
    // Too few ordinary segments beside the steep one.
    std::vector<double> x3{0, 1, 2, 3}, y3{0, 0.1, 50, 50.1};
    EXPECT_FALSE(FindCurveBreaks(2, "A", 0, 4, flags, y3.data(), x3.data()));
    // A flat top at the highest level: the first level opens and closes on
    // the same segment, a spike with no inner point, which is passed over.
    std::vector<double> xf, yf;
    for (int i = 0; i < 30; ++i) {
        xf.push_back(i);
        // The rise into point 14 has a slope of 98.7 and the fall after point 15 one of -98.4,
        // with a level segment between them.
        yf.push_back(i == 14 || i == 15 ? 100 : i * 0.1);
    }
    FindCurveBreaks(2, "A", 0, 30, flags, yf.data(), xf.data());
    EXPECT_EQ(flags.size(), 30u);
    EXPECT_EQ(flags[15], 0);
    // Equal X: the zero-width segment counts for no slope.
    std::vector<double> xe{1, 1, 1}, ye{1, 5, 9};
    EXPECT_FALSE(FindCurveBreaks(2, "A", 0, 3, flags, ye.data(), xe.data()));
}

TEST(PlanCurveLineTest, BreaksHideTheirStrokeAndTakeSegmentLines)
{
    // Breaks at 5 and 8 with a span of 4.
    std::vector<std::uint8_t> flags(12, 0);
    flags[5] = flags[8] = 1;
    // The arguments after the flags are the number of points, the span redrawn before a break, and
    // the number of segment lines available.
    const CurveLinePlan plan = PlanCurveLine(flags, 12, 4, 64);
    EXPECT_EQ(plan.drawn, 12);
    EXPECT_FALSE(plan.stopped);
    ASSERT_EQ(plan.segments.size(), 2u);
    EXPECT_EQ(plan.segments[0].first, 0); // 5 - 1 - 4
    EXPECT_EQ(plan.segments[0].last, 4);
    // The span alone would start at 8 - 1 - 4 = 3, which lies before the break at 5; starting
    // there would draw across the gap.
    EXPECT_EQ(plan.segments[1].first, 5); // from the earlier break on
    EXPECT_EQ(plan.segments[1].last, 7);
    EXPECT_EQ(plan.hidden, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0}));

    // The last segment line in use ends the drawing after its point.
    const CurveLinePlan tight = PlanCurveLine(flags, 12, 4, 1);
    // The break at 5 takes the only segment line, so points 0 to 5 are drawn and the break at 8 is
    // never reached.
    EXPECT_EQ(tight.drawn, 6);
    EXPECT_TRUE(tight.stopped);
    EXPECT_EQ(tight.segments.size(), 1u);
    const CurveLinePlan none = PlanCurveLine(std::vector<std::uint8_t>(3, 0), 3, 4, 64);
    EXPECT_EQ(none.drawn, 3);
    EXPECT_TRUE(none.segments.empty());
}

TEST(ParseItemValueTest, CellTextsOfAnItemColumn)
{
    const std::string deg(1, static_cast<char>(DegreeSign));
    struct Case {
        std::string text;
        int status;
        double value;
    };
    // Status 0 is a number, 1 a text and 255 an empty cell. A degree sign converts to radians, so
    // 30 degrees is pi / 6, and "2e" is twice Euler's number, not an unfinished exponent.
    const Case cases[] = {
        {"", 255, 0},
        {"12.5", 0, 12.5},
        {"3,5", 0, 3.5},
        {"30" + deg, 0, 0.5235987755982988},
        {"12%", 0, 0.12},
        {"2pi", 0, 6.283185307179586},
        {"pi2", 0, 6.283185307179586},
        {"pi", 0, 3.141592653589793},
        {"e", 0, 2.718281828459045},
        {"2e", 0, 5.43656365691809},
        {"e2", 0, 5.43656365691809},
        {"apple", 1, 0},
        {"x", 1, 0},
        {"Sum 12", 1, 0},
        {"epi", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from -1 shows that the value is set to 0 even when the cell holds no number.
        double v = -1;
        EXPECT_EQ(ParseItemValue(c.text, v), c.status);
        EXPECT_NEAR(v, c.value, 1e-12);
    }
}

TEST(ItemPlotTest, PieLabelsWithThreeDigitPercentages)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        std::vector<std::string> labels;
    };
    // Three significant digits, not three decimals: 1 of 20 is 5.00% and 19 of 20 is 95.0%. 9996
    // of 10000 is 99.96%, which rounds to 100%. A total of zero leaves the bare names, as no share
    // can be computed.
    const Case cases[] = {
        {"three equal items", {1, 1, 1}, {"a  33.3%", "b  33.3%", "c  33.3%"}},
        {"one and nineteen", {1, 19}, {"a  5.00%", "b  95.0%"}},
        {"a share that rounds up to a hundred", {9996, 4}, {"a  100%", "b  0.0400%"}},
        {"a zero item", {0, 5}, {"a  0.00%", "b  100%"}},
        {"a total of zero", {0, 0}, {"a", "b"}},
    };
    const std::vector<std::string> texts{"a", "b", "c"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> t(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(c.values.size()));
        EXPECT_EQ(PieItemLabels(t, c.values, false), c.labels);
    }
}

TEST(ItemPlotTest, BarColoursEntriesAndTitles)
{
    using B = BarColour;
    // Only the first of equal smallest values is coloured. When all values are equal, the first
    // bar is both smallest and largest, and smallest wins.
    EXPECT_EQ(BarItemColours({4, 2, 9, 2}), (std::vector<B>{B::Silver, B::Smallest, B::Largest, B::Silver}));
    EXPECT_EQ(BarItemColours({3, 3}), (std::vector<B>{B::Smallest, B::Silver}));
    EXPECT_TRUE(BarItemColours({}).empty());

    struct Case {
        const char* entry;
        int x;
        int column;
    };
    // The column comes from the letter in parentheses or the one before the equals sign, so "A =
    // B+1" gives 0, not 1. The X column itself and an empty entry give -1.
    const Case cases[] = {
        {"Column (B) data", 0, 1}, {"C = A*2", 0, 2}, {"Sales (D)", 0, 3},
        {"Month (A)", 0, -1},      {"", 0, -1},       {"A = B+1", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(ItemEntryColumn(c.entry, c.x), c.column);
    }
    // Only the parenthesised letter is cut off, so the blank before it remains.
    EXPECT_EQ(ItemChartTitle("Sales (D)"), "Sales ");
    EXPECT_EQ(ItemChartTitle("Column (B) data"), "Column (B) data");
    EXPECT_EQ(ItemChartTitle("(D)"), "(D)");
    EXPECT_EQ(ItemValueAxisTitle("kg / day (D)"), "kg");
    EXPECT_EQ(ItemValueAxisTitle("Sales (D)"), "");
    EXPECT_EQ(ItemText(std::string(60, 'x')).size(), 49u);
}

TEST(ColumnValueTextTest, FormatColumnValue)
{
    struct Case {
        const char* name;
        int decimals;
        double x;
        bool exponentColumn;
        bool comma;
        const char* text;
    };
    // Zero has no useful exponent and stays fixed even in an exponent column. 2.5 lies exactly
    // halfway, and with no decimals it rounds to the even digit, 2.
    const Case cases[] = {
        {"three decimals", 3, 1234.5678, false, false, "1234.568"},
        {"with comma output", 3, 1234.5678, false, true, "1234,568"},
        {"tiny in an exponent column", 3, 5e-12, true, false, "5.000E-12"},
        {"tiny in a plain column", 3, 5e-12, false, false, "0.000"},
        {"large always in exponent form", 2, 2.5e12, false, false, "2.50E+12"},
        {"zero stays fixed", 2, 0, true, false, "0.00"},
        {"decimals above 16 are 16", 40, 0.5, false, false, "0.5000000000000000"},
        {"negative decimals are 0", -3, 2.5, false, false, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnValueForm form;
        form.exponentColumn = c.exponentColumn;
        form.commaOutput = c.comma;
        EXPECT_EQ(FormatColumnValue(c.decimals, c.x, form), c.text);
    }
}

TEST(ColumnValueTextTest, FormatFullPrecision)
{
    struct Case {
        double x;
        bool comma;
        const char* text;
    };
    // Negative zero loses its sign, a whole mantissa still gets one decimal (3.0e+12), and comma
    // output changes nothing in a number without a decimal point.
    const Case cases[] = {
        {0.1, false, "0.1"},         {123.456, false, "123.456"},     {0, false, "0"},
        {-0.0, false, "0"},          {2.5e12, false, "2.5e+12"},      {3e12, false, "3.0e+12"},
        {-1.25e-11, false, "-1.25e-11"}, {5, false, "5"},             {5, true, "5"},
        {-0.5, false, "-0.5"},       {0.25, true, "0,25"},            {1234567.125, false, "1234567.125"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFullPrecision(c.x, c.comma), c.text);
    }
}

} // namespace
} // namespace numexa
