#pragma once
// Cylinder layer patterns: how many cylinders of diameter D and length
// DrumLength fit an inner space, with every cylinder of one block lying along
// the same container axis (0 width, 1 length, 2 height) in equal layers, each
// layer square rows, nested rows, hexagonal rows, a zig-zag, two lines or three
// lines. A space is filled by one block, by a strip and a remainder block, or
// by two strips and a remainder. The searches keep no state between
// calculations: a CylinderSearch holds what one calculation may reuse (the
// layers already computed) and the step budget that bounds it.

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "loading/LoadingTypes.h"

namespace numexa {

// One block of parallel cylinders. Kind is 2 x axis + row choice (0 to 5).
// For a line pattern Rows is the cylinders of each wall line, RowUnits the
// wall lines (1 or 2), NestedRows the cylinders of the second (middle) line,
// RowPitch that line's offset along the lines and UnitSpacing its distance
// across. Every field a search does not set is 0.
struct CylinderPattern {
    int UnitsPerLayer = 0;
    int Layers = 0;
    int Kind = 0;
    int Rows = 0;
    int RowUnits = 0;
    int NestedRows = 0;
    int NestedRowUnits = 0;
    double RowPitch = 0;
    double UnitSpacing = 0;
    unsigned char LinePattern = 0;
    unsigned char EndTurned = 0;
    double EndOffsetAcross = 0;
    double EndOffsetAlong = 0;
    unsigned char Hexagonal = 0;
};

// The first, second and third block.
using CylinderPatterns = std::array<CylinderPattern, 3>;

// Whether two patterns agree in every field their readers use: the counts and
// kind always; the rest only for a block that is placed (Layers, Rows and
// RowUnits above 0), the end offsets only with LinePattern and EndTurned.
bool SamePatternAsRead(const CylinderPattern& a, const CylinderPattern& b);

// The row cap of the minimum-surface design: the chosen AreaGrid row text
// "l" + "x" + "m" + " = " + c (no "+"). False when the text does not read as
// two whole numbers (no cap).
bool ReadRowCap(std::string_view rowText, long long& l, long long& m);

// What one calculation's cylinder search reads and reuses.
struct CylinderSearch {
    double D = 0;             // DrumDiameter
    double DrumLength = 0;
    bool minimumSurface = false; // LoadingMode 1: no hexagonal layers, the row cap applies
    bool hasRowCap = false;
    long long capRows = 0, capUnits = 0; // l and m of the row text
    bool literal = false;     // the reference path: every layer computed afresh, no shortcut
    SearchBudget budget;
    // Layers already computed in this calculation, by plane extents and axis.
    struct LayerKey {
        std::uint64_t p, q;
        int axis;
        bool operator==(const LayerKey&) const = default;
    };
    struct LayerKeyHash {
        std::size_t operator()(const LayerKey& k) const
        {
            return std::size_t(k.p * 0x9E3779B97F4A7C15ull ^ (k.q + 0x632BE59BD9B4E019ull) * 31 ^ std::uint64_t(k.axis));
        }
    };
    struct LayerResult {
        int count;
        CylinderPattern pattern;
    };
    std::unordered_map<LayerKey, LayerResult, LayerKeyHash> layers;
};

// A search for one calculation: D and DrumLength as read, LoadingMode, and the
// chosen AreaGrid row text of the minimum-surface design (empty: no cap).
CylinderSearch MakeCylinderSearch(double D, double drumLength, int loadingMode, std::string_view capRowText,
                                  bool literal = false);

// The most cylinders in one layer across `axis` of the size; writes every
// field of the pattern but UnitsPerLayer and Layers. 0 (kind 2 x axis, zero
// counts) when D is larger than the plane.
int BestCylinderLayer(const std::array<double, 3>& size, int axis, double D, bool minimumSurface,
                      CylinderPattern& pattern);

// The cylinders of one block along `axis` filling the size; fills the pattern.
int SingleCylinderPattern(CylinderSearch& search, const std::array<double, 3>& size, int axis,
                          CylinderPattern& pattern);

// The best strip along stripAxis with the remainder filled by a single block
// along restAxis; fills both patterns. Earlier candidates win ties.
int TwoBlockCylinderPattern(CylinderSearch& search, const std::array<double, 3>& size, int stripAxis, int restAxis,
                            CylinderPattern& strip, CylinderPattern& rest);

// The best strip along firstAxis with the remainder filled by the best
// two-block filling (strip along secondAxis, remainder along restAxis); writes
// all three patterns. Refuses (budget exceeded, result 0) before searching
// when the candidates to evaluate pass the budget.
int ThreeBlockCylinderPattern(CylinderSearch& search, const std::array<double, 3>& size, int firstAxis,
                              int secondAxis, int restAxis, CylinderPatterns& patterns);

} // namespace numexa
