#pragma once
// Box layer patterns: the most boxes W x L x H that fit an inner space when
// they are stacked in equal layers along one axis, each layer a mixture of up
// to four blocks of units in both turns of the footprint, and (with no
// orientation limit) the leftover slab above the last layer filled by its own
// best stacking. Every count is a quotient of two lengths truncated toward
// zero; the earliest stacking case wins a tie. Pure functions; the searches
// spend steps from a SearchBudget and stop when it is exhausted.

#include <array>

#include "loading/LoadingTypes.h"

namespace numexa {

// The two families of a layer: RowsFirst 1 keeps (rows of block 1, columns of
// block 2, rows of block 3, units per row of block 4); RowsFirst 0 keeps
// (columns of block 1, rows of block 2, columns of block 3, rows of block 4).
struct LayerPattern {
    std::array<int, 4> Counts{};
    unsigned char RowsFirst = 1;
};

inline bool operator==(const LayerPattern& a, const LayerPattern& b)
{
    return a.Counts == b.Counts && a.RowsFirst == b.RowsFirst;
}

// One stacking case (StackCase 0 to 8) applied to a space: the stacking axis
// (0 x, 1 y, 2 z), the unit side along it, the layer plane (a, b) and the
// footprint (m, o).
struct StackFrame {
    int stackAxis = 2;
    double side = 0;
    double a = 0, b = 0;
    double m = 0, o = 0;
};
StackFrame StackCaseFrame(int stackCase, const std::array<double, 3>& space, double unitWidth, double unitLength,
                          double unitHeight);

// What FindBestBoxPattern chose. Main part and leftover slab.
struct BoxPatternChoice {
    int Total = 0;
    int MainCase = 0;
    int MainLayers = 0;
    int MainUnitsPerLayer = 0;
    int MainUnits = 0;
    LayerPattern MainPattern;
    std::array<double, 3> SlabSize{}; // extents along width, length, height
    int SlabCase = 0;
    int SlabLayers = 0;
    int SlabUnitsPerLayer = 0;
    int SlabUnits = 0;
    LayerPattern SlabPattern;
};

bool operator==(const BoxPatternChoice& a, const BoxPatternChoice& b);

// The most units of footprint m x o in an a x b layer, both turns allowed: 0
// when the footprint does not fit, -1 when max(a, b) / min(m, o) is above
// 30000 (too large to search) or the budget ran out. out is written only when
// the search ran. Whole-number sizes take an exact shortcut; other sizes run
// the literal search.
int BestLayerPattern(double a, double b, double m, double o, LayerPattern& out, SearchBudget& budget);

// The literal exhaustive search of every block combination (the reference of
// the shortcut; its work grows with the cube of the units along a side).
int BestLayerPatternLiteral(double a, double b, double m, double o, LayerPattern& out);

// The best of the nine stacking cases in a slab (earliest wins a tie); writes
// the slab fields of choice and gives their units.
int FillLeftoverSlab(const std::array<double, 3>& slab, double unitWidth, double unitLength, double unitHeight,
                     BoxPatternChoice& choice, SearchBudget& budget, bool literal = false);

// The inputs of a box search.
struct BoxSearchInput {
    std::array<double, 3> inner{}; // InnerWidth, InnerLength, InnerHeight
    double UnitWidth = 0, UnitLength = 0, UnitHeight = 0;
    int orientation = 0;           // OrientComboBox index: 0 none, 1 height, 2 width, 3 depth vertical
    int WeightLimitCount = -1;
};

// The best total over the cases the orientation allows, stopping at the first
// case that reaches a weight limit of 0 or more. literal runs the searches as
// written (every case and every block combination), for tests.
BoxPatternChoice FindBestBoxPattern(const BoxSearchInput& in, SearchBudget& budget, bool literal = false);

} // namespace numexa
