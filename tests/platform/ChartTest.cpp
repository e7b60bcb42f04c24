/*
 * Checks the chart by rendering it into an image and looking at single pixels, and by asking its
 * axes and series for their state. A drawing test sets the axis ranges, adds points to a series,
 * renders, and then looks for the colour at the pixel that the axes' own conversion gives for a
 * value. Drawing and conversion are thus held against each other, so ranges must not change
 * between rendering and looking up. Other tests cover automatic ranges, ticks, extreme numbers,
 * PDF output, mouse handlers and the removal of a series.
 */
#include "platform/Chart.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

#include "platform/Colors.h"
#include "support/TestEnvironment.h"

namespace numexa {
namespace {

using Kind = ChartSeries::Kind;

// A chart of a fixed size, not shown: the image it renders has the layout its
// value-to-pixel conversion uses.
class ChartTest : public ::testing::Test {
protected:
    // A legend would show series colours of its own, which could be mistaken for drawn points, so
    // it is off before a test adds anything.
    void SetUp() override
    {
        chart.resize(400, 300);
        chart.setLegendVisible(false);
    }
    QImage Render() { return chart.renderImage(); }
    // Fixed ranges 0 .. xmax and 0 .. ymax, and a first series in a colour.
    ChartSeries* Plot(Kind kind, const QColor& color, double xmax = 10, double ymax = 10)
    {
        chart.bottomAxis().setRange(0, xmax);
        chart.leftAxis().setRange(0, ymax);
        ChartSeries* s = chart.addSeries(kind, QStringLiteral("series"));
        s->setColor(color);
        return s;
    }
    // Asks the axes at the time of the call, so the result fits an image only while the ranges are
    // those it was rendered with. A position of 123.5 rounds to pixel 124.
    QPoint PixelOf(double x, double y)
    {
        return QPoint(static_cast<int>(std::lround(chart.bottomAxis().valueToPixel(x))),
                      static_cast<int>(std::lround(chart.leftAxis().valueToPixel(y))));
    }
    // Compares red, green and blue exactly and ignores alpha, since rgb() gives an opaque value on
    // both sides. A pixel blended at a smoothed edge therefore does not match; the point asked for
    // has to lie inside the drawn shape and inside the image.
    static bool IsColor(const QImage& img, QPoint p, const QColor& c)
    {
        return QColor(img.pixel(p)).rgb() == c.rgb();
    }
    // Pixels within a box that differ from the background colour.
    int InkIn(const QImage& img, const QRect& box)
    {
        int n = 0;
        // The box is clipped to the image, so a caller may pass one that hangs over an edge.
        // QRect's right and bottom are the last pixels inside, hence the inclusive bounds.
        for (int y = std::max(0, box.top()); y <= std::min(img.height() - 1, box.bottom()); ++y)
            for (int x = std::max(0, box.left()); x <= std::min(img.width() - 1, box.right()); ++x)
                if (QColor(img.pixel(x, y)).rgb() != chart.background().rgb()) ++n;
        return n;
    }
    // The framework builds a new fixture for each test, so series, ranges and handlers do not
    // carry over from one test to the next.
    Chart chart;
};

TEST_F(ChartTest, APointLandsOnThePixelItsValueGives)
{
    chart.bottomAxis().setRange(0, 10);
    chart.leftAxis().setRange(-5, 5);
    ChartSeries* s = chart.addSeries(Kind::Point, "points");
    s->setColor(colors::Red);
    // Two opposite corners, the centre and two uneven places. On these ranges (2.5, 1.25) lies 25%
    // across and 62.5% up, so a swapped axis or a wrong offset would show.
    const QPointF points[] = {{0, -5}, {10, 5}, {2.5, 1.25}, {7.3, -4.1}, {5, 0}};
    for (QPointF p : points)
        s->add(p.x(), p.y());
    const QImage img = Render();
    for (QPointF p : points) {
        SCOPED_TRACE(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()).toStdString());
        EXPECT_TRUE(IsColor(img, PixelOf(p.x(), p.y()), colors::Red));
    }
    // The ends of the range lie on the plot's edges.
    const QRect plot = chart.plotRect(chart.rect());
    // Pixel rows count downwards, so the lowest value belongs to the bottom row. The upper limit
    // falls on the last pixel inside the plot, not on the one after it.
    EXPECT_EQ(PixelOf(0, -5), plot.bottomLeft());
    EXPECT_EQ(PixelOf(10, 5), plot.topRight());
}

TEST_F(ChartTest, AScaledPainterDrawsTheSamePicture)
{
    // A printer page maps the chart onto more pixels; the dots then go through
    // the painter and still land where the values say.
    ChartSeries* s = Plot(Kind::Point, colors::Red);
    s->add(3, 7);
    ChartSeries* line = chart.addSeries(Kind::Line, "line");
    line->setColor(colors::Blue);
    line->add(0, 2.37);
    // The colour given with a point paints the segment that leads to it. This one makes the level
    // stretch at 2.37 invisible, while the next point draws a blue upright from 2.37 to 5.37 at x
    // = 10.
    line->add(10, 2.37, QString(), chart.background());
    line->add(10, 5.37);
    // Twice 400 by 300, to match the scale of 2. The image starts with undefined pixels, so the
    // background checks below count on paint() filling the background itself.
    QImage big(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&big);
    p.scale(2, 2);
    chart.paint(p, chart.rect());
    p.end();
    const QPoint at = PixelOf(3, 7);
    // One chart pixel (x, y) covers the image pixels 2x to 2x + 1 and 2y to 2y + 1; adding (1, 1)
    // tests the far corner of that block. An offset of 12 is 6 chart pixels away on both axes,
    // outside the dot.
    EXPECT_TRUE(IsColor(big, at * 2 + QPoint(1, 1), colors::Red));
    EXPECT_TRUE(IsColor(big, at * 2 + QPoint(12, 12), chart.background()));
    // The hidden segment stays hidden, the next one shows.
    const QPoint hidden = PixelOf(5.37, 2.37) * 2;
    EXPECT_TRUE(IsColor(big, hidden, chart.background()) && IsColor(big, hidden + QPoint(1, 1), chart.background()));
    const QPoint shown = PixelOf(10, 4.37) * 2;
    // After scaling, the upright may lie a little to either side of the doubled position, so five
    // neighbouring pixels are searched and one blue pixel is enough.
    int blue = 0;
    for (int dx = -2; dx <= 2; ++dx)
        blue += IsColor(big, shown + QPoint(dx, 0), colors::Blue);
    EXPECT_GE(blue, 1);
}

TEST_F(ChartTest, ASegmentTakesTheColourOfThePointItEndsIn)
{
    ChartSeries* s = Plot(Kind::Line, colors::Blue, 30);
    s->add(0, 5);
    s->add(10, 5, QString(), chart.background()); // hides the segment 0..10
    s->add(20, 5);                                // blue again, 10..20
    s->add(30, 5, QString(), colors::Red);        // red, 20..30
    const QImage img = Render();
    // The middles of the three segments are tested because two colours meet at the points 10 and
    // 20.
    EXPECT_TRUE(IsColor(img, PixelOf(5, 5), chart.background()));
    EXPECT_TRUE(IsColor(img, PixelOf(15, 5), colors::Blue));
    EXPECT_TRUE(IsColor(img, PixelOf(25, 5), colors::Red));
}

TEST_F(ChartTest, ALineBreaksAtAPointThatIsNotANumber)
{
    ChartSeries* s = Plot(Kind::Line, colors::Blue, 20);
    // Off the grid lines: levels and places that are no tick.
    s->add(0, 5.37);
    // If the point were merely skipped, a line would run from 0 to 20 at 5.37 and cross the place
    // tested at 7.37. The series has to pick up again after the gap, which the upright from 5.37
    // to 9 at x = 20 shows.
    s->add(10, std::numeric_limits<double>::quiet_NaN());
    s->add(20, 5.37);
    s->add(20, 9);
    const QImage img = Render();
    EXPECT_TRUE(IsColor(img, PixelOf(7.37, 5.37), chart.background()));
    EXPECT_TRUE(IsColor(img, PixelOf(20, 7.37), colors::Blue));
}

TEST_F(ChartTest, ABlankMarkDrawsNothingAndALabelDrawsAboveItsPoint)
{
    ChartSeries* s = Plot(Kind::Point, colors::Red);
    s->marks().visible = true;
    // With no fill, frame or arrow, the text is the one part of a mark that could leave ink. A
    // label of a single space must then give an image equal in every pixel to one without marks.
    s->marks().transparent = true;
    s->marks().frame = false;
    s->marks().arrowLength = 0;
    s->add(5, 5, QStringLiteral(" "));
    const QImage withBlank = Render();
    s->marks().visible = false;
    const QImage withoutMarks = Render();
    EXPECT_EQ(withBlank, withoutMarks);

    s->marks().visible = true;
    s->setPointLabel(0, QStringLiteral("P1"));
    const QImage withLabel = Render();
    const QPoint at = PixelOf(5, 5);
    // The boxes are 41 pixels wide and centred on the point, covering rows -30 to -5 above it and
    // +4 to +29 below. The rows between are left out because the dot sits there. Grid lines in a
    // box count in both images, so the comparison cancels them, and the margin of 10 asks for more
    // than a stray pixel.
    const QRect above(at.x() - 20, at.y() - 30, 41, 26);
    const QRect below(at.x() - 20, at.y() + 4, 41, 26);
    EXPECT_GT(InkIn(withLabel, above), InkIn(withoutMarks, above) + 10);
    EXPECT_EQ(InkIn(withLabel, below), InkIn(withoutMarks, below));
}

TEST_F(ChartTest, ValueMarksUseTheSeriesFormat)
{
    // A value mark shows in place of the label; its text differs with the format.
    chart.bottomAxis().setRange(0, 10);
    chart.leftAxis().setRange(0, 10);
    ChartSeries* s = chart.addSeries(Kind::Bar, "bars");
    s->marks().visible = true;
    s->marks().style = ChartMarks::Style::Value;
    s->add(5, 3.14159);
    // With no decimal place the text is "3", with five it is "3.14159". The second needs more ink,
    // which shows that the format reaches the mark without having to read text from an image.
    s->setValueFormat("0.");
    const QImage shortText = Render();
    s->setValueFormat("0.00000");
    const QImage longText = Render();
    const QPoint at = PixelOf(5, 3.14159);
    const QRect box(at.x() - 60, at.y() - 40, 121, 36);
    EXPECT_GT(InkIn(longText, box), InkIn(shortText, box));
}

TEST_F(ChartTest, BarsAndPieSlicesShowTheirColours)
{
    chart.bottomAxis().setAutomatic(true);
    chart.leftAxis().setAutomatic(true);
    ChartSeries* bars = chart.addSeries(Kind::Bar, "bars");
    const QColor green(0, 128, 0), purple(128, 0, 128), silver(192, 192, 192);
    bars->add(1, 4, "a", silver);
    bars->add(2, 2, "b", green);
    bars->add(3, 9, "c", purple);
    const QImage img = Render();
    // Each probe lies inside its bar at about half its height: 2 of 4, 1 of 2 and 5 of 9.
    EXPECT_TRUE(IsColor(img, PixelOf(1, 2), silver));
    EXPECT_TRUE(IsColor(img, PixelOf(2, 1), green));
    EXPECT_TRUE(IsColor(img, PixelOf(3, 5), purple));
    EXPECT_TRUE(IsColor(img, PixelOf(2.13, 3.37), chart.background())); // above the short bar
    // Bars stand on 0 and the outer bars are whole.
    EXPECT_LE(chart.leftAxis().minimum(), 0);
    // A bar is centred on its x value, so an automatic range of exactly 1 to 3 would cut the outer
    // bars in half. The limits must lie beyond 0.7 and 3.3.
    EXPECT_LT(chart.bottomAxis().minimum(), 1 - 0.3);
    EXPECT_GT(chart.bottomAxis().maximum(), 3 + 0.3);

    Chart pie;
    pie.resize(300, 300);
    pie.setLegendVisible(false);
    ChartSeries* p = pie.addSeries(Kind::Pie, "pie");
    p->add(1, 1, "first", colors::Red);  // the right half, clockwise from the top
    p->add(2, 1, "second", colors::Blue); // the left half
    const QImage pieImg = pie.renderImage();
    // The middle of the 300 by 300 chart. Two equal values take 1 / (1 + 1) of the circle each, so
    // 40 pixels to the right and to the left are well within separate slices.
    const QPoint c(150, 150);
    EXPECT_TRUE(IsColor(pieImg, c + QPoint(40, 0), colors::Red));
    EXPECT_TRUE(IsColor(pieImg, c + QPoint(-40, 0), colors::Blue));
}

TEST_F(ChartTest, LogarithmicTicksFallOnDecades)
{
    chart.leftAxis().setRange(1, 1e6);
    chart.leftAxis().setLogarithmic(true);
    const QRect plot = chart.plotRect(chart.rect());
    const std::vector<double> ticks = chart.leftAxis().tickValues(plot.height(), QFont());
    // Without this the loop would pass on an empty list.
    ASSERT_GE(ticks.size(), 3u);
    for (double t : ticks) {
        SCOPED_TRACE(t);
        // The logarithm of a decade is a whole number: 1000 gives 3, while 2000 would give about
        // 3.3 and fail.
        const double lg = std::log10(t);
        EXPECT_NEAR(lg, std::round(lg), 1e-9);
    }
    // Decades lie equally spaced.
    const double d1 = chart.leftAxis().valueToPixel(10) - chart.leftAxis().valueToPixel(100);
    const double d2 = chart.leftAxis().valueToPixel(1e4) - chart.leftAxis().valueToPixel(1e5);
    EXPECT_NEAR(d1, d2, 1e-6);
    EXPECT_GT(d1, 0);
}

TEST_F(ChartTest, PixelToValueToPixelHoldsWithinAPixel)
{
    // The cases include limits in falling order, spans near the ends of what is usual for a
    // double, and a log range that starts at 0, where no logarithm exists and the axis has to put
    // another lower end in place.
    struct Case {
        const char* name;
        double lo, hi;
        bool log;
    } cases[] = {
        {"linear", -3, 7, false},
        {"reversed", 10, 0, false},
        {"tiny", 1e-9, 2e-9, false},
        {"huge", -1e300, 1e300, false},
        {"log", 0.01, 1e5, true},
        {"log from zero", 0, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart.bottomAxis().setRange(c.lo, c.hi);
        chart.bottomAxis().setLogarithmic(c.log);
        chart.leftAxis().setRange(c.lo, c.hi);
        chart.leftAxis().setLogarithmic(c.log);
        const QRect plot = chart.plotRect(chart.rect());
        // The steps of 37 and 29 pixels take samples across the plot, starting at its edge. Going
        // from pixel to value and back may lose at most one pixel, whatever the scale of the
        // values.
        for (int px = plot.left(); px <= plot.right(); px += 37) {
            const double v = chart.bottomAxis().pixelToValue(px);
            EXPECT_NEAR(chart.bottomAxis().valueToPixel(v), px, 1.0);
        }
        for (int py = plot.top(); py <= plot.bottom(); py += 29) {
            const double v = chart.leftAxis().pixelToValue(py);
            EXPECT_NEAR(chart.leftAxis().valueToPixel(v), py, 1.0);
        }
    }
}

TEST_F(ChartTest, InactiveSeriesDoNotWidenAnAutomaticRange)
{
    ChartSeries* shown = chart.addSeries(Kind::Line, "shown");
    ChartSeries* hidden = chart.addSeries(Kind::Point, "hidden");
    shown->add(1, 2);
    shown->add(3, 4);
    hidden->add(-100, 500);
    hidden->setActive(false);
    EXPECT_TRUE(chart.bottomAxis().automatic());
    // Nothing is rendered before these checks, so an automatic range has to be up to date as soon
    // as it is asked for. The hidden point at (-100, 500) must not count until its series is
    // active.
    EXPECT_EQ(chart.bottomAxis().minimum(), 1);
    EXPECT_EQ(chart.bottomAxis().maximum(), 3);
    EXPECT_EQ(chart.leftAxis().minimum(), 2);
    EXPECT_EQ(chart.leftAxis().maximum(), 4);
    hidden->setActive(true);
    EXPECT_EQ(chart.bottomAxis().minimum(), -100);
    EXPECT_EQ(chart.leftAxis().maximum(), 500);
    // Values at or below 0 do not count on a log axis.
    chart.leftAxis().setLogarithmic(true);
    // The y values are now 2, 4, 500 and -7. The smallest positive one, 2, stays the minimum.
    shown->add(2, -7);
    EXPECT_EQ(chart.leftAxis().minimum(), 2);
}

TEST_F(ChartTest, SettingALimitEndsTheAutomaticRangeAndLeavingItKeepsTheRange)
{
    ChartSeries* s = chart.addSeries(Kind::Line, "line");
    s->add(0, 0);
    s->add(8, 6);
    // Switching off freezes the range found from the data, 0 to 8, so the point added at 20 leaves
    // it alone.
    chart.bottomAxis().setAutomatic(false);
    EXPECT_EQ(chart.bottomAxis().minimum(), 0);
    EXPECT_EQ(chart.bottomAxis().maximum(), 8);
    s->add(20, 1);
    EXPECT_EQ(chart.bottomAxis().maximum(), 8);
    chart.leftAxis().setMaximum(50);
    EXPECT_FALSE(chart.leftAxis().automatic());
    EXPECT_EQ(chart.leftAxis().maximum(), 50);
    EXPECT_EQ(chart.leftAxis().minimum(), 0); // the other limit stays as it was on screen
    // Back to automatic, the limit of 50 is dropped and the data decide again: the y values 0, 6
    // and 1 give a maximum of 6.
    chart.leftAxis().setAutomatic(true);
    EXPECT_EQ(chart.leftAxis().maximum(), 6);
}

TEST_F(ChartTest, DegenerateAxesStillDrawCleanly)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Ranges that break plain arithmetic: a zero span divides by zero, and in the widest case
    // 1.7e308 minus -1.7e308 exceeds the largest double, about 1.8e308, and becomes infinite.
    struct Case {
        const char* name;
        double lo, hi;
        bool log;
    } cases[] = {
        {"zero span", 5, 5, false},
        {"zero span at 0", 0, 0, false},
        {"reversed", 10, -10, false},
        {"not a number", nan, nan, false},
        {"infinite", -inf, inf, false},
        {"one end infinite", 0, inf, false},
        {"widest", -1.7e308, 1.7e308, false},
        {"log all negative", -10, -1, true},
        {"log zero span", 100, 100, true},
        {"log reversed", 1000, 1, true},
    };
    ChartSeries* s = chart.addSeries(Kind::Line, "line");
    s->setShowPoints(true);
    s->setColor(colors::Red);
    // The points are extreme as well: the distance from -1e308 to 1e308 overflows, and the last
    // point has no finite coordinate at all.
    for (double x : {-1e308, -1.0, 0.0, 1.0, 5.0, 1e308})
        s->add(x, x, QStringLiteral("m"));
    s->add(nan, inf);
    s->marks().visible = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (ChartAxis* a : {&chart.bottomAxis(), &chart.leftAxis()}) {
            a->setRange(c.lo, c.hi);
            a->setLogarithmic(c.log);
            // Taken literally, a step this small would ask for about 2e301 ticks on a range of 20.
            // The axis must widen it or rendering would not end.
            a->setIncrement(1e-300);
        }
        const QImage img = Render();
        EXPECT_FALSE(img.isNull());
        EXPECT_TRUE(std::isfinite(chart.bottomAxis().valueToPixel(5)));
        EXPECT_TRUE(std::isfinite(chart.leftAxis().pixelToValue(100)));
        // Some tick is drawn, and never an absurd number of them.
        const auto ticks = chart.leftAxis().tickValues(200, QFont());
        EXPECT_LE(ticks.size(), 50u);
    }
}

TEST_F(ChartTest, TicksSpreadFromTheIncrementUntilTheirLabelsFit)
{
    chart.bottomAxis().setRange(0, 1000);
    chart.bottomAxis().setIncrement(0.1);
    const QRect plot = chart.plotRect(chart.rect());
    const auto ticks = chart.bottomAxis().tickValues(plot.width(), QFont());
    ASSERT_GE(ticks.size(), 2u);
    const double step = ticks[1] - ticks[0];
    // A step of 0.1 times 1, 2 or 5 times a power of ten.
    const double ratio = step / 0.1;
    // Divides out the power of ten: a step of 200 gives a ratio of 2000, whose logarithm of 3.3 is
    // floored to 3, and 2000 / 1000 leaves 2. The 1e-9 keeps a ratio a hair below 1000 from being
    // floored to 2, which would leave almost 10 instead of 1.
    const double mantissa = ratio / std::pow(10.0, std::floor(std::log10(ratio) + 1e-9));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 || std::fabs(mantissa - 5) < 1e-6) << step;
    // Labels of 4 characters need more room than a 0.1 step gives.
    EXPECT_GT(step, 10);
    EXPECT_LE(step, 500);
    // A step that fits is kept as it is.
    chart.bottomAxis().setRange(0, 10);
    chart.bottomAxis().setIncrement(2);
    const auto kept = chart.bottomAxis().tickValues(plot.width(), QFont());
    // Both ends carry a tick: 0, 2, 4, 6, 8 and 10.
    ASSERT_EQ(kept.size(), 6u);
    EXPECT_EQ(kept[1], 2);
}

TEST_F(ChartTest, APdfPrintGivesOnePageWithTheChart)
{
    ChartSeries* s = chart.addSeries(Kind::Line, "line");
    for (int i = 0; i < 100; ++i)
        s->add(i, std::sin(i / 10.0));
    chart.setTitle(QStringLiteral("A title"));
    const QString file = QString::fromStdString(test::MakeTempDir("chartpdf")) + QStringLiteral("/chart.pdf");
    QString error;
    ASSERT_TRUE(chart.printPdf(file, &error)) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The character after "/Page" is part of each pattern so that the page tree's "/Type /Pages"
    // is not counted as a page.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/") +
                  pdf.count("/Type /Page "),
              1);
    EXPECT_GT(pdf.size(), 2000);

    EXPECT_FALSE(chart.printPdf(QStringLiteral("/no/such/folder/chart.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ChartTest, MouseHandlersGetTheButtonTheModifiersAndThePixel)
{
    chart.show();
    // The window must be on screen before the simulated mouse events are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    std::vector<std::tuple<char, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint>> seen;
    chart.onMousePress = [&](Qt::MouseButtons b, Qt::KeyboardModifiers m, QPoint p) { seen.emplace_back('p', b, m, p); };
    chart.onMouseMove = [&](Qt::MouseButtons b, Qt::KeyboardModifiers m, QPoint p) { seen.emplace_back('m', b, m, p); };
    chart.onMouseRelease = [&](Qt::MouseButtons b, Qt::KeyboardModifiers m, QPoint p) { seen.emplace_back('r', b, m, p); };
    QTest::mousePress(&chart, Qt::RightButton, Qt::ShiftModifier, QPoint(40, 50));
    // The modifier and the place differ from those of the press, so values remembered from the
    // press would be noticed. Qt no longer lists a released button among those held down, so the
    // handler has to be given the button that was let go.
    QTest::mouseRelease(&chart, Qt::RightButton, Qt::ControlModifier, QPoint(60, 70));
    ASSERT_GE(seen.size(), 2u);
    // Moves may be reported in between, so the first and the last entry are compared and not fixed
    // positions.
    EXPECT_EQ(seen.front(), std::make_tuple('p', Qt::MouseButtons(Qt::RightButton), Qt::KeyboardModifiers(Qt::ShiftModifier), QPoint(40, 50)));
    EXPECT_EQ(seen.back(), std::make_tuple('r', Qt::MouseButtons(Qt::RightButton), Qt::KeyboardModifiers(Qt::ControlModifier), QPoint(60, 70)));
}

TEST_F(ChartTest, SeriesMadeAtRunTimeAreDrawnAndCanBeRemoved)
{
    ChartSeries* extra = Plot(Kind::FastLine, colors::Blue);
    extra->add(0, 3.37);
    extra->add(10, 3.37);
    EXPECT_EQ(chart.seriesCount(), 1);
    EXPECT_TRUE(IsColor(Render(), PixelOf(5.37, 3.37), colors::Blue));
    // The pointer is not used after this call; the count and a new image show that the series is
    // gone.
    chart.removeSeries(extra);
    EXPECT_EQ(chart.seriesCount(), 0);
    EXPECT_TRUE(IsColor(Render(), PixelOf(5.37, 3.37), chart.background()));
}

} // namespace
} // namespace numexa
