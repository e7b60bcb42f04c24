#pragma once
// The minimum-surface container design: for a required number N of boxes
// (W x L x H, standing on their base) or cylinders (diameter D, height H,
// standing on their end), every way of stacking exactly N units in d equal
// layers is laid out in a rectangular, a two-block (boxes) or a staggered
// (cylinders) arrangement, and the surface of the container that just holds
// each stack becomes one row of the window's surface list. The smallest
// surface marks the row applied first. Applying a row gives the inner
// container size the loading count then runs on. Lengths in millimetres,
// surfaces in square metres; pure functions, no window.

#include <string>
#include <string_view>
#include <vector>

namespace numexa {

// Rows of the surface list: a heading row and at most 499 candidate rows.
inline constexpr int AreaGridRowCount = 500;

// The largest number of units the design accepts.
inline constexpr int MaxDesignUnits = 20000;

struct MinSurfaceInput {
    int kind = 0;       // 0 boxes, 1 cylinders
    int N = 0;          // required number of units
    double W = 0;       // box width, or the cylinder's diameter
    double L = 0;       // box length (the diameter again for a cylinder)
    double H = 0;       // unit height
    double widthClearance = 0;  // left + right
    double lengthClearance = 0; // front + back
    double heightClearance = 0; // top + bottom
    bool carton = false;        // a carton thickness was given
    double t = 0;               // carton thickness
};

enum class AreaRowKind { Rectangular, TwoBlock, Staggered };

// One candidate row of the surface list.
struct AreaRow {
    AreaRowKind kind = AreaRowKind::Rectangular;
    int layers = 0;          // column 0
    std::string arrangement; // column 1: "4x5 = 20", "12+8 = 20", "3x5+2x4 = 23"
    double surface = 0;      // m2
    std::string surfaceText; // column 2, without the "Min " mark
    // Outer size (units + clearances + 2t) of a rectangular or two-block row;
    // 0 for a staggered row, whose size follows from its text.
    double width = 0, length = 0, height = 0;
};

struct MinSurfaceDesign {
    bool ran = false;      // 1 <= N <= MaxDesignUnits
    bool tooMany = false;  // N above MaxDesignUnits: the window shows its message
    std::vector<AreaRow> rows; // grid rows 1, 2, ...
    int MinAreaRow = -1;   // grid row (from 1) of the first smallest surface, -1 when none
};

struct RectangularLayer {
    double surface = 0; // m2
    double height = 0, width = 0, length = 0;
    int a = 0, b = 0;   // units across the width and along the length
    double width2 = 0, length2 = 0;
    int a2 = -1, b2 = -1; // an equally small second arrangement, -1 when none
};

struct TwoBlockLayer {
    double surface = -0.000001; // m2; 0 or less when no two-block layer fits
    int g1 = -1, g2 = -1;       // boxes of the block in their own turn, and of the turned block
    double height = 0, length = 0, width = 0;
};

struct StaggeredLayer {
    double surface = -0.000001; // m2; 0 or less when none exists
    int i = 0, j = 0, m = 0, k = 0; // j short rows of i, k long rows of m = i + 1
    double height = 0, length = 0, width = 0;
};

// The smallest rectangular layer of c units W x L in d layers of height H.
RectangularLayer RectangularLayerSurface(int layers, int c, double H, double L, double W, double widthClearance,
                                         double lengthClearance, double heightClearance);
// The best layer of c boxes in two blocks, the second turned by 90 degrees.
TwoBlockLayer TwoBlockLayerSurface(int layers, int c, double H, double L, double W, double widthClearance,
                                   double lengthClearance, double heightClearance);
// The best staggered layer of c cylinders of diameter D.
StaggeredLayer StaggeredLayerSurface(int layers, int c, double D, double H, double widthClearance,
                                     double lengthClearance, double heightClearance);

// Every candidate of the design, and its minimum.
MinSurfaceDesign DesignMinSurface(const MinSurfaceInput& input);

// The required number as typed: its digits read as a whole number, saturating
// above the int range (so a huge text counts as above every limit); 0 when it
// holds no digit.
int RequiredUnitCount(std::string_view text);
// The text with every character but the digits removed.
std::string DigitsOnly(std::string_view text);

// The inner container of a grid row, as applying the row writes it.
struct AppliedContainer {
    bool valid = false;
    double width = 0, length = 0, height = 0; // inner size, mm
};
// kind, the unit and the clearances (without the carton) as in MinSurfaceInput;
// layersText and arrangementText are the row's first two cells; the outer size
// is the row's stored one. A staggered row is read from its text and is 0.1 mm
// wider than the width its surface was computed with.
AppliedContainer ApplyAreaRowSize(const MinSurfaceInput& input, std::string_view layersText,
                                  std::string_view arrangementText, double outerWidth, double outerLength,
                                  double outerHeight);

} // namespace numexa
