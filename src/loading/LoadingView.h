#pragma once
// The geometry of the loading view: every drawn point is kept twice, as base
// coordinates and as turned (view) coordinates, with its polar angles about
// the three axes cached from the base. A turn is always computed from the base
// with the cached angle, so a hold turning by a growing total adds no rounding
// from frame to frame. LoadingView holds the point sets of one calculation
// (container corners, slabs, blocks, cylinder axis points and circles, group
// probes), turns them in the order Z, X, Y with the rebasing between turns,
// fits the scale, chooses the far and near sides, and keeps the scale and
// centre the painters project with. The press-and-hold step and zoom
// sequences, the painter's order of the blocks and groups, the unit icon's
// geometry and the print page's layout numbers are free functions here too.
// Nothing is allocated while turning.

#include <array>
#include <cstddef>
#include <cstdint>

#include "loading/BoxBlocks.h"
#include "loading/CylinderGroups.h"
#include "loading/LoadingTypes.h"

namespace numexa {

struct MaxLoadingResult;

// The angle of (x, y) from the positive x axis towards the positive y axis,
// in [0, 2 pi): on the axes 0, pi / 2, pi, 3 pi / 2; 0 at the origin.
double PolarAngle(double x, double y, double pi, double twoPi);

// Turns n points about one axis by theta from their cached polar angles
// (right-handed: about X turns y towards z, about Y z towards x, about Z x
// towards y). The coordinate along the axis is copied.
void TurnAboutX(int n, const double* X, const double* Y, const double* Z, double* outX, double* outY, double* outZ,
                const double* angles, double theta);
void TurnAboutY(int n, const double* X, const double* Y, const double* Z, double* outX, double* outY, double* outZ,
                const double* angles, double theta);
void TurnAboutZ(int n, const double* X, const double* Y, const double* Z, double* outX, double* outY, double* outZ,
                const double* angles, double theta);

// [v]: v rounded to the nearest integer, halves away from zero.
int RoundHalfAway(double v);

// Nine parallel arrays of N points.
template <std::size_t N>
struct PointSet {
    std::array<double, N> BaseX{}, BaseY{}, BaseZ{};
    std::array<double, N> ViewX{}, ViewY{}, ViewZ{};
    std::array<double, N> AngleX{}, AngleY{}, AngleZ{};

    void SetBase(std::size_t i, const Point3& p) { BaseX[i] = p.x, BaseY[i] = p.y, BaseZ[i] = p.z; }
    Point3 View(std::size_t i) const { return {ViewX[i], ViewY[i], ViewZ[i]}; }
    // The angle caches of entries [first, first + n) about one axis (0 X, 1 Y, 2 Z).
    void CacheAngles(int axis, std::size_t first, std::size_t n);
    // Turns entries [first, first + n) from base into view about one axis.
    void Turn(int axis, double angle, std::size_t first, std::size_t n);
    void ViewFromBase(std::size_t first, std::size_t n);
    void BaseFromView(std::size_t first, std::size_t n);
};

// Slab numbers (index of SideSlabs): 0 bottom, 1 top, 2 back, 3 front, 4 left, 5 right.
// Face numbers: 0 front, 1 back, 2 top, 3 bottom, 4 left, 5 right.
// FaceOrder of the far (far = true) or near sides from the depths of the
// container's corners 0, 1, 3 and 4: entries 0-2 the faces of the
// front/back, bottom/top and left/right pairs, 3-5 their slabs. The side
// holding corner 0 is far when its depth is at least that of the other corner.
std::array<int, 6> SideOrder(const double* cornerDepth, bool far);

// The fitted scale: min(height, width) x 0.575 / the largest container side.
double FitViewScale(int width, int height, double containerWidth, double containerLength, double containerHeight);

// The turn of one press-and-hold: base step and the factor it grows by after
// the fifth step; above 1000 loaded units a coarse pi / 90 that never grows.
struct TurnHoldStep {
    double step = 0;
    double factor = 1;
    bool coarse = false;
    int counter = 0;
    TurnHoldStep(double baseStep, double growth, int loadedUnits);
    int PauseMs() const { return coarse ? 100 : 60; }
    // The angle after one more frame: + step for the left button, - step for any other.
    double Next(double angle, bool leftButton);
};
// Base steps and factors of the three turn buttons (axis 0 X, 1 Y, 2 Z).
double TurnBaseStep(int axis, double pi);
double TurnStepGrowth(int axis);
// The hold angle after `frames` frames of a hold (one step per frame).
double TurnHoldAngle(int axis, int loadedUnits, int frames, bool leftButton, double pi);

// Zoom of one frame: min(64, ramp) x unit; the ramp grows by 0.5 a frame.
// The scale never goes below one unit step, so it cannot reach 0 and turn
// the picture over.
double ZoomedScale(double scale, double ramp, double unit, bool leftButton);
inline double ZoomUnit(double fitScale) { return fitScale * 0.00004; }

// The block to draw next among count candidate blocks (corners 0 their low
// corner, 3 above it, 4 behind it, 1 to its right), from the depths of the
// container's corners: the farthest by height when stacked, else by length,
// else by width; the earlier entry wins a tie.
int PickNextBlock(int count, const double (*X)[8], const double (*Y)[8], const double (*Z)[8], const double* depth);

// The order in which the cylinder groups are drawn, farthest first, from the
// probe depths: behind(i, j) when the pair is used and probe[i][j] is at
// least as deep as probe[j][i]. Gives the number of groups in the order.
int GroupDrawOrder(int drawnGroups, const std::array<std::array<double, 3>, 3>& probeDepth,
                   const std::array<unsigned char, 4>& pairUsed, std::array<int, 3>& order);

// The unit icon: extents along X, Y, Z by orientation (0 W L H, 2 H L W, 4 W H L;
// 1, 3, 5 as 0, 2, 4), the eight corners from (x0, y0, z0); an orientation
// outside 0-5 writes nothing.
bool UnitBoxCorners(int orientation, double unitW, double unitL, double unitH, Point3* out, double x0, double y0,
                    double z0);
// The icon's scale ratio a:b of s0 against the drawing's scale: a whole
// multiple (b = 1) or a whole fraction (a = 1), a fraction of exactly one
// half dropped. A scale of 0 or less gives 1:1.
std::array<double, 2> IconRatio(double s0, double viewScale);
// The icon's face colours by orientation and face as indexes 0 green, 1 purple, 2 blue.
std::array<int, 3> IconFaceColorIndexes(int orientation);

struct UnitIconGeometry {
    std::array<int, 12> PointX{}, PointY{}; // the three visible faces, four points each
    double RatioA = 1, RatioB = 1;
    int OriginX = 0, OriginY = 0;
    double scale = 0;
};
// The icon turned zAngle about Z and xAngle about X, drawn at the origin with
// s0 from the paint box's height: scale = viewScale x a / b, and on the page
// (printWidth > 0) that times printWidth / paintWidth.
UnitIconGeometry UnitIcon(int orientation, double unitW, double unitL, double unitH, double zAngle, double xAngle,
                          double viewScale, int paintWidth, int paintHeight, int originX, int originY,
                          int printWidth = 0);

// The print page's margins (device pixels), from its size.
struct PrintPageFrame {
    int PageWidth = 0, PageHeight = 0, PrintLeft = 0, PrintRight = 0, PrintTop = 0, PrintBottom = 0;
};
PrintPageFrame PrintFrame(int pageWidth, int pageHeight);
// The bottom of the drawing area: it keeps the paint box's shape across the printable width.
int PrintDrawBottom(const PrintPageFrame& frame, int drawTop, int paintWidth, int paintHeight);

// The view of one calculation.
class LoadingView {
public:
    static constexpr int AxisPointRoom = MaxCylinderGroups * MaxGroupPositions * 2;

    PointSet<8> ContainerCorners;
    PointSet<6 * 8> SlabCorners;
    PointSet<MaxPlacedBlocks * 8> BlockCorners;
    PointSet<AxisPointRoom> AxisPoints; // [group][position][end]
    PointSet<MaxCylinderGroups * MaxCirclePoints> CircleTemplates;
    PointSet<9> GroupOrderProbes;       // [i][j]

    std::array<std::uint8_t, 6> SideSlabs{}, SideSlabsShown{};
    int unitKind = -1; // ChargeNameCombo's index: 0 cylinders, above 0 boxes, -1 none
    double ContainerWidth = 0, ContainerLength = 0, ContainerHeight = 0;
    double UnitWidth = 0, UnitLength = 0, UnitHeight = 0;
    int LoadedUnitCount = 0;
    PlacedBlocks blocks;     // blocks as placed (painter's order, unit counts, colours)
    int DrawnBlockCount = 0;
    CylinderLayout layout;   // groups as laid out (flags, counts)
    int CirclePointCount = LoadingCirclePointCount;
    double DrumDiameter = 0;

    double PiValue = 3.14159265358979323846, TwoPiValue = 2 * 3.14159265358979323846;
    double ViewScale = 1, FitScale = 1;
    int ViewCentreX = 0, ViewCentreY = 0;
    std::array<int, 6> FaceOrder{};
    bool loaded = false;

    static int AxisIndex(int g, int p, int end) { return (g * MaxGroupPositions + p) * 2 + end; }
    static int CircleIndex(int g, int k) { return g * MaxCirclePoints + k; }

    // Takes the base coordinates of a drawn calculation and caches all angles.
    void Load(const MaxLoadingResult& result, int unitKindIndex);

    // The geometry of TurnView: turns about Z, then X, then Y, rebasing between them.
    void Turn(double zAngle, double xAngle, double yAngle);
    // The start of a hold: view to base and the angle cache of one axis.
    void RebaseForHold(int axis);
    // Centre from the paint box's size; with fit also the scale.
    void Frame(int width, int height, bool fit);
    void SetFaceOrder(bool far) { FaceOrder = SideOrder(ContainerCorners.ViewY.data(), far); }
    bool SlabDrawn(int s) const { return SideSlabs[s] && SideSlabsShown[s]; }

private:
    template <typename F>
    void ForEachRange(F f);   // every point range in use
    void CacheAll(int axis);
    void TurnAll(int axis, double angle);
    void ViewFromBaseAll();
    void BaseFromViewAll();
};

} // namespace numexa
