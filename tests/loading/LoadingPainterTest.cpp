#include "loading/LoadingPainter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

#include "loading/MaxLoading.h"

namespace numexa {
namespace {

constexpr double kPi = 3.14159265358979323846;
const QColor kSilver = FromTColor(viewcolors::PaintBox);

QImage Blank(int w = 400, int h = 300)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kSilver);
    return image;
}

// Whether a pixel of the colour lies within one pixel of p.
bool Near(const QImage& image, QPoint p, const QColor& c)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QPoint q = p + QPoint(dx, dy);
            if (image.rect().contains(q) && image.pixelColor(q) == c)
                return true;
        }
    return false;
}

template <typename Set>
QPoint At(const LoadingView& v, const Set& set, std::size_t i) { return ScreenPoint(v, set.ViewX[i], set.ViewZ[i]); }
template <typename Set>
QPoint Mid(const LoadingView& v, const Set& set, std::size_t a, std::size_t b)
{
    return ScreenPoint(v, (set.ViewX[a] + set.ViewX[b]) / 2, (set.ViewZ[a] + set.ViewZ[b]) / 2);
}

MaxLoadingResult Calculate(std::array<std::string, 3> container, std::array<std::string, 3> unit, int kind,
                           int bottomSlab = 0)
{
    MaxLoadingRequest q;
    q.texts.container = container;
    q.texts.unit = unit;
    if (bottomSlab)
        q.texts.sides[SideBottom] = std::to_string(bottomSlab);
    q.unitKind = kind;
    return CalculateMaxLoading(q);
}

// The first picture of a calculation on a 400 x 300 box.
LoadingView FirstView(const MaxLoadingResult& r, int kind)
{
    LoadingView v;
    v.Load(r, kind);
    v.Frame(400, 300, true);
    v.Turn(kPi / 6, kPi / 6, 0);
    return v;
}

TEST(LoadingPainter, TColorValuesAreBlueGreenRed)
{
    EXPECT_EQ(FromTColor(0xFFFF00), QColor(0, 255, 255));   // aqua
    EXPECT_EQ(FromTColor(0x0000FF), QColor(255, 0, 0));     // red
    EXPECT_EQ(FromTColor(0x800000), QColor(0, 0, 128));     // navy
    EXPECT_EQ(FromTColor(0x800080), QColor(128, 0, 128));   // purple
    EXPECT_EQ(FromTColor(0xC0C0C0), QColor(192, 192, 192)); // silver
}

TEST(LoadingPainter, ContainerEdgesInAxisColoursNearSolidFarDotted)
{
    const MaxLoadingResult r = Calculate({"6000", "5000", "3000"}, {"600", "500", "250"}, 1, 300);
    ASSERT_TRUE(r.drawn);
    LoadingView v = FirstView(r, -1); // no units: every edge stays visible
    QImage image = Blank();
    {
        QPainter p(&image);
        PaintPicture(p, v);
    }
    const auto& c = v.ContainerCorners;
    // Near edges (front, top and left faces are near).
    struct Edge {
        const char* name;
        std::size_t a, b;
        std::uint32_t colour;
    } nearEdges[] = {
        {"top front, width", 3, 2, viewcolors::AxisWidth},
        {"front left, height", 0, 3, viewcolors::AxisHeight},
        {"top left, length", 3, 7, viewcolors::AxisLength},
        {"bottom front, width", 0, 1, viewcolors::AxisWidth},
    };
    for (const Edge& e : nearEdges) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(Near(image, Mid(v, c, e.a, e.b), FromTColor(e.colour)));
    }
    // The far back-right vertical edge 5-6 is dotted: red pixels with gaps along it.
    int red = 0, gaps = 0;
    const QPoint a = At(v, c, 5), b = At(v, c, 6);
    for (int k = 10; k <= 90; ++k) {
        const QPoint q = a + (b - a) * (k / 100.0);
        image.pixelColor(q) == FromTColor(viewcolors::AxisHeight) ? ++red : ++gaps;
    }
    EXPECT_GT(red, 10);
    EXPECT_GT(gaps, 10);
    // The bottom slab is far from above: navy at its centre.
    double x = 0, z = 0;
    for (std::size_t i = 0; i < 8; ++i)
        x += v.SlabCorners.ViewX[i] / 8, z += v.SlabCorners.ViewZ[i] / 8;
    EXPECT_EQ(image.pixelColor(ScreenPoint(v, x, z)), FromTColor(viewcolors::Slab));
}

TEST(LoadingPainter, BlockFacesFilledAndRuledIntoUnits)
{
    // One block of 3 x 2 x 1 units.
    const MaxLoadingResult r = Calculate({"300", "200", "100"}, {"100", "100", "100"}, 1);
    ASSERT_TRUE(r.drawn);
    ASSERT_EQ(r.DrawnBlockCount, 1);
    LoadingView v = FirstView(r, 1);
    QImage image = Blank();
    {
        QPainter p(&image);
        v.SetFaceOrder(true);
        DrawBoxBlocks(p, v);
    }
    const auto& b = v.BlockCorners;
    const auto counts = r.blocks.BlockUnitCounts[0];
    const auto colours = r.blocks.BlockFaceColors[0];
    // Front face 0 1 2 3: filled in its colour away from the rulings, ruled at each unit along X.
    const double t = 0.5 / counts[0];
    const QPoint inside = ScreenPoint(v, b.ViewX[0] + t * (b.ViewX[1] - b.ViewX[0]) + 0.25 * (b.ViewX[3] - b.ViewX[0]),
                                      b.ViewZ[0] + t * (b.ViewZ[1] - b.ViewZ[0]) + 0.25 * (b.ViewZ[3] - b.ViewZ[0]));
    EXPECT_EQ(image.pixelColor(inside), FaceColor(colours[0]));
    const QColor white = FromTColor(viewcolors::Outline);
    for (int k = 1; k < counts[0]; ++k) {
        SCOPED_TRACE(k);
        const double s = double(k) / counts[0];
        const QPoint q = ScreenPoint(v, b.ViewX[0] + s * (b.ViewX[1] - b.ViewX[0]) + 0.5 * (b.ViewX[3] - b.ViewX[0]),
                                     b.ViewZ[0] + s * (b.ViewZ[1] - b.ViewZ[0]) + 0.5 * (b.ViewZ[3] - b.ViewZ[0]));
        EXPECT_TRUE(Near(image, q, white));
    }
    // Along Z there is one unit: no line across the middle of the height.
    const QPoint middle = ScreenPoint(v, (b.ViewX[0] + b.ViewX[3]) / 2 + 0.25 * (b.ViewX[1] - b.ViewX[0]) / counts[0],
                                      (b.ViewZ[0] + b.ViewZ[3]) / 2 + 0.25 * (b.ViewZ[1] - b.ViewZ[0]) / counts[0]);
    EXPECT_EQ(image.pixelColor(middle), FaceColor(colours[0]));
    // Top and left faces take their own colours.
    auto centre = [&](std::array<int, 4> f) {
        double x = 0, z = 0;
        for (int i : f) x += b.ViewX[std::size_t(i)] / 4, z += b.ViewZ[std::size_t(i)] / 4;
        return ScreenPoint(v, x, z);
    };
    EXPECT_TRUE(Near(image, centre({3, 2, 6, 7}), FaceColor(colours[1])));
    EXPECT_TRUE(Near(image, centre({0, 4, 7, 3}), FaceColor(colours[2])));
}

// One group of two positions of three cylinders (diameter 100, length 100
// each) with its axis along X, starting at (-150, y, 0).
MaxLoadingResult CylinderFixture(bool cutLast)
{
    MaxLoadingResult r;
    r.ContainerCorners = BoxCorners({-200, -200, -200}, 400, 400, 400);
    r.reading.inputs.ContainerWidth = r.reading.inputs.ContainerLength = r.reading.inputs.ContainerHeight = 400;
    r.reading.inputs.DrumDiameter = 100;
    CylinderLayout& l = r.layout;
    l.GroupCount = l.DrawnGroupCount = 1;
    CylinderGroup& g = l.groups[0];
    g.GroupKind = 0;
    g.GroupAxisCount = 3;
    g.GroupPositionCount = 2;
    g.GroupPartialLayer = cutLast ? 1 : -1;
    g.starts = {{-150, -50, 0}, {-150, 50, 120}};
    g.ends = {{150, -50, 0}, {150, 50, 120}};
    g.PositionHidden = {0, static_cast<unsigned char>(cutLast ? 1 : 0)};
    CircleOutline(0, 100, LoadingCirclePointCount, g.starts[0], kPi, g.circle.data());
    return r;
}

LoadingView CylinderView(const MaxLoadingResult& r, double zTurn, double xTurn)
{
    LoadingView v;
    v.Load(r, 0);
    v.Frame(400, 300, false);
    v.ViewScale = 0.5;
    if (zTurn != 0 || xTurn != 0)
        v.Turn(zTurn, xTurn, 0);
    return v;
}

QImage DrawCylinders(LoadingView& v)
{
    QImage image = Blank();
    QPainter p(&image);
    DrawCylinderGroups(p, v);
    return image;
}

TEST(LoadingPainter, CylindersInThePicturePlaneAreRuledRectangles)
{
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "last position cut to one cylinder" : "whole");
        const MaxLoadingResult r = CylinderFixture(cut);
        LoadingView v = CylinderView(r, 0, 0);
        const QImage image = DrawCylinders(v);
        const QColor green = FromTColor(viewcolors::CylinderSide), white = FromTColor(viewcolors::Outline);
        // Position 0 (z 0): green between separators, white separators at x -50 and 50.
        EXPECT_EQ(image.pixelColor(ScreenPoint(v, -100, 20)), green);
        EXPECT_TRUE(Near(image, ScreenPoint(v, -50, 20), white));
        EXPECT_TRUE(Near(image, ScreenPoint(v, 50, 20), white));
        // Position 1 (z 120): full, or ending after one cylinder.
        EXPECT_EQ(image.pixelColor(ScreenPoint(v, -100, 120)), green);
        EXPECT_EQ(image.pixelColor(ScreenPoint(v, 100, 120)), cut ? kSilver : green);
        EXPECT_EQ(Near(image, ScreenPoint(v, 50, 140), white), !cut);
    }
}

TEST(LoadingPainter, CylindersEndOnArePurpleCircles)
{
    const MaxLoadingResult r = CylinderFixture(false);
    LoadingView v = CylinderView(r, kPi / 2, 0); // axis X turned onto Y: pointing at the viewer
    const QImage image = DrawCylinders(v);
    const QPoint centre = At(v, v.AxisPoints, std::size_t(LoadingView::AxisIndex(0, 0, 0)));
    EXPECT_EQ(image.pixelColor(centre), FromTColor(viewcolors::CylinderEnd));
    EXPECT_TRUE(Near(image, centre + QPoint(25, 0), FromTColor(viewcolors::Outline))); // rim at r x scale
    EXPECT_EQ(image.pixelColor(centre + QPoint(40, 0)), kSilver);
}

TEST(LoadingPainter, ObliqueCylindersShowCapAndSide)
{
    const MaxLoadingResult r = CylinderFixture(false);
    LoadingView v = CylinderView(r, kPi / 6, kPi / 6);
    const QImage image = DrawCylinders(v);
    const std::size_t s0 = std::size_t(LoadingView::AxisIndex(0, 0, 0)), e0 = std::size_t(LoadingView::AxisIndex(0, 0, 1));
    // The cap is at the nearer end of the row.
    const bool capAtEnd = v.AxisPoints.ViewY[s0] > v.AxisPoints.ViewY[e0];
    const QPoint cap = At(v, v.AxisPoints, capAtEnd ? e0 : s0);
    EXPECT_EQ(image.pixelColor(cap), FromTColor(viewcolors::CylinderEnd));
    const QPoint side = Mid(v, v.AxisPoints, s0, e0) + QPoint(0, 0);
    EXPECT_TRUE(Near(image, side, FromTColor(viewcolors::CylinderSide)));
}

TEST(LoadingPainter, SixSlabsHideEveryCylinder)
{
    MaxLoadingResult r = CylinderFixture(false);
    r.reading.inputs.SideSlabs = {1, 1, 1, 1, 1, 1};
    LoadingView v = CylinderView(r, 0, 0);
    EXPECT_EQ(DrawCylinders(v), Blank());
    v.SideSlabsShown[3] = 0; // one slab not shown: the cylinders show
    EXPECT_NE(DrawCylinders(v), Blank());
}

TEST(LoadingPainter, IconLabelsStayInsideTheBox)
{
    UnitIconGeometry g;
    g.RatioA = 2, g.RatioB = 1;
    // First face 0-3 with its top edge 2-3 at the right edge; second face's edge 5-6 near it.
    const int xs[12] = {170, 196, 196, 170, 170, 196, 180, 160, 196, 196, 190, 190};
    const int ys[12] = {200, 200, 170, 170, 170, 170, 160, 160, 200, 170, 160, 190};
    for (int i = 0; i < 12; ++i)
        g.PointX[std::size_t(i)] = xs[i], g.PointY[std::size_t(i)] = ys[i];
    QImage image = Blank(300, 260);
    {
        QPainter p(&image);
        PaintUnitIcon(p, g, 0, {"600", "400", "300"}, 200, 260, 200, false);
    }
    int outside = 0, labelPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == kSilver) continue;
            x >= 200 ? ++outside : ++labelPixels;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(labelPixels, 100);
}

} // namespace
} // namespace numexa
