/*
 * Searches for the fullest way to stack equal boxes in a space, layer by layer, and to fill the
 * slab left beyond the last layer. FindBestBoxPattern walks the stacking cases; StackCaseFrame
 * turns a case number into lengths, LayerUnits finds the best single layer, and FillLeftoverSlab
 * runs the nine cases again in the remainder. A layer is searched in two families, rows first and
 * columns first, and StoreFamilies keeps the better one. The searches share one SearchBudget, so a
 * caller must look at Exceeded before using a result: a 0 or a half-filled choice can also mean
 * that the search stopped early.
 */
#include "loading/BoxPatterns.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace numexa {

namespace {

int Trunc(double v) { return TruncCount(v); }

// Whole numbers up to 2^40 divide exactly in integers as they do in doubles.
bool AsWhole(double v, long long& out)
{
    // Written as a negated range test so that NaN, for which comparisons are false, is refused
    // together with negative and too large values.
    if (!(v >= 0 && v <= 1099511627776.0) || v != std::floor(v))
        return false;
    out = static_cast<long long>(v);
    return true;
}

// Guards common to both searches: 0 when the footprint does not fit, -1 when
// the layer is too large, 1 to search.
int LayerGuard(double a, double b, double m, double o)
{
    // The tests compare longer side with longer side and shorter with shorter: a 12 x 5 unit fails
    // here in a 10 x 10 layer, and a 6 x 5 unit fails the next test in a 20 x 4 layer.
    if (std::max(a, b) < std::max(m, o))
        return 0;
    // The zero tests must stay ahead of the division below.
    if (std::min(a, b) < std::min(m, o) || !(std::min(m, o) > 0) || !(std::min(a, b) > 0))
        return 0;
    if (Trunc(std::max(a, b) / std::min(m, o)) > 30000)
        return -1;
    return 1;
}

// The best layer of one family. A count whose block holds no units is stored as 0, even if the
// loops reached the total with another value.
struct FamilyBest {
    long long total = 0;
    std::array<int, 4> counts{};
};

// Rows first, exactly as the literal search chooses (the last of the equal
// totals in the order i, j, k). The columns-first family is the same search
// on the layer turned by a quarter: RowsFirstWhole(b, a, ...) gives its
// total and its four counts (j, k, l, R) in the same places. With t = i + k the total splits into
// phi(i) + psi(t) over t >= i, and within a run of equal K the total does not
// fall as j grows, so only the last j of each run can win.
bool RowsFirstWhole(long long a, long long b, long long m, long long o, FamilyBest& best, SearchBudget& budget)
{
    // For a 10 x 7 layer and a 3 x 2 unit, A = 3, Ca = 5, Nb = 3 and rowsLeft is 2, 1, 1, 0. The
    // totals for j = 0, 2, 3 and 5 tie at 11 with i = 2; the last j wins and the counts become 2,
    // 5, 0, 0: two rows of 3 and five columns of 1.
    const long long A = a / m, Ca = a / o, Nb = b / o;
    // No row of depth o fits, so this family holds nothing; best keeps its total of 0 and the
    // other family may still win.
    if (Nb < 1)
        return true;
    std::vector<long long> rowsLeft(static_cast<std::size_t>(Nb + 1)); // trunc((b - t o) / m)
    for (long long t = 0; t <= Nb; ++t)
        rowsLeft[static_cast<std::size_t>(t)] = (b - t * o) / m;
    long long bestTotal = -1, bestI = -1, bestJ = -1, bestT = -1;
    for (long long j = 0; j <= Ca; ++j) {
        const long long K = (a - j * o) / m;
        if (j < Ca && (a - (j + 1) * o) / m == K)
            continue; // not the last j of its run
        // One step for each i below, charged before the work is done.
        if (!budget.Spend(Nb))
            return false;
        const long long L = (a - j * o) / o;
        long long suffix = -1, suffixT = -1, totalJ = -1, iJ = -1, tJ = -1;
        // i runs downward so that suffix already holds the best psi(t) for t >= i. This replaces
        // the loop over k, and the strict comparisons keep the largest t and the largest i among
        // equal totals.
        for (long long i = Nb; i >= 1; --i) {
            const long long psi = i * K + L * rowsLeft[static_cast<std::size_t>(i)];
            if (psi > suffix) {
                suffix = psi;
                suffixT = i;
            }
            // K is taken off A because psi(t) = t * K + L * rowsLeft[t] already counts K units for
            // the rows of block 1 as well as block 3.
            const long long total = i * (A - K) + j * rowsLeft[static_cast<std::size_t>(i)] + suffix;
            if (total > totalJ) {
                totalJ = total;
                iJ = i;
                tJ = suffixT;
            }
        }
        // Equal totals go to the larger i and then to the larger j, the combination the literal
        // loops would meet last.
        if (totalJ > bestTotal || (totalJ == bestTotal && (iJ > bestI || (iJ == bestI && j > bestJ)))) {
            bestTotal = totalJ;
            bestI = iJ;
            bestJ = j;
            bestT = tJ;
        }
    }
    const long long k = bestT - bestI;
    const long long K = (a - bestJ * o) / m, L = (a - bestJ * o) / o;
    best.total = bestTotal;
    // The narrowing to int holds because LayerGuard keeps these quotients at 30000 or below.
    best.counts = {A ? int(bestI) : 0, rowsLeft[std::size_t(bestI)] ? int(bestJ) : 0, K ? int(k) : 0,
                   rowsLeft[std::size_t(bestT)] ? int(L) : 0};
    return true;
}

// The literal loops; with a budget they stop (false) once it runs out.
bool LiteralFamilies(double a, double b, double m, double o, FamilyBest& rows, FamilyBest& cols,
                     SearchBudget* budget)
{
    const int A = Trunc(a / m), Ca = Trunc(a / o), Nb = Trunc(b / o);
    double best = 0;
    bool any = false;
    // Block 1 has i rows of A units. In the depth left, block 2 has j columns of F; beside it,
    // over the length H, block 3 has k rows of K, and block 4 fills the corner with L columns of
    // O.
    for (int i = 1; i <= Nb; ++i) {
        const int F = Trunc((b - i * o) / m);
        for (int j = 0; j <= Ca; ++j) {
            const double H = a - j * o;
            const int K = Trunc(H / m), L = Trunc(H / o);
            const int kEnd = Trunc((b - i * o) / o);
            // kEnd + 1 is the exact length of the k loop, so the budget counts the combinations
            // tried.
            if (budget && !budget->Spend(kEnd + 1))
                return false;
            for (int k = 0; k <= kEnd; ++k) {
                const int O = Trunc((b - i * o - k * o) / m);
                const double total = double(i) * A + double(j) * F + double(k) * K + double(L) * O;
                // Accepting equality lets the last of equal totals win. RowsFirstWhole reproduces
                // this tie order, so the two must change together.
                if (total >= best) {
                    best = total;
                    any = true;
                    rows.counts = {A ? i : 0, F ? j : 0, K ? k : 0, O ? L : 0};
                }
            }
        }
    }
    rows.total = any ? static_cast<long long>(best) : 0;
    const int B = Trunc(b / m);
    best = 0;
    any = false;
    // The same four blocks with the sides exchanged: j columns of B units, then k rows of T, l
    // columns of P, and R rows of Q in the corner.
    for (int j = 1; j <= Ca; ++j) {
        const double W2 = a - j * o;
        const int T = Trunc(W2 / m);
        for (int k = 0; k <= Nb; ++k) {
            const int P = Trunc((b - k * o) / m), R = Trunc((b - k * o) / o);
            const int lEnd = Trunc(W2 / o);
            if (budget && !budget->Spend(lEnd + 1))
                return false;
            for (int l = 0; l <= lEnd; ++l) {
                const int Q = Trunc((W2 - l * o) / m);
                const double total = double(j) * B + double(k) * T + double(l) * P + double(Q) * R;
                if (total >= best) {
                    best = total;
                    any = true;
                    cols.counts = {B ? j : 0, T ? k : 0, P ? l : 0, Q ? R : 0};
                }
            }
        }
    }
    cols.total = any ? static_cast<long long>(best) : 0;
    return true;
}

int StoreFamilies(const FamilyBest& rows, const FamilyBest& cols, LayerPattern& out)
{
    // Columns first must hold strictly more, so a tie goes to rows first. The layer searches write
    // out through this function alone, which leaves it untouched after a refused or broken-off
    // search.
    if (cols.total > rows.total) {
        out.Counts = cols.counts;
        out.RowsFirst = 0;
        return static_cast<int>(cols.total);
    }
    out.Counts = rows.counts;
    out.RowsFirst = 1;
    return static_cast<int>(rows.total);
}

} // namespace

// The doubles in SlabSize are compared without a tolerance, so equal choices need slab sizes that
// come from the same arithmetic.
bool operator==(const BoxPatternChoice& a, const BoxPatternChoice& b)
{
    return a.Total == b.Total && a.MainCase == b.MainCase && a.MainLayers == b.MainLayers &&
           a.MainUnitsPerLayer == b.MainUnitsPerLayer && a.MainUnits == b.MainUnits && a.MainPattern == b.MainPattern &&
           a.SlabSize == b.SlabSize && a.SlabCase == b.SlabCase && a.SlabLayers == b.SlabLayers &&
           a.SlabUnitsPerLayer == b.SlabUnitsPerLayer && a.SlabUnits == b.SlabUnits && a.SlabPattern == b.SlabPattern;
}

// The case number splits into axis and turn: case 5 gives along = 1 and turn = 2, so layers stack
// along the length with unitWidth as side, a footprint of unitLength x unitHeight and a plane of
// width x height.
StackFrame StackCaseFrame(int stackCase, const std::array<double, 3>& space, double unitWidth, double unitLength,
                          double unitHeight)
{
    StackFrame f;
    const int along = stackCase / 3, turn = stackCase % 3;
    const double W = unitWidth, L = unitLength, H = unitHeight;
    f.side = turn == 0 ? H : turn == 1 ? L : W;
    f.m = turn == 2 ? L : W;
    f.o = turn == 0 ? L : H;
    if (along == 0) { // layers along the height
        f.stackAxis = 2;
        f.a = space[0];
        f.b = space[1];
    } else if (along == 1) { // along the length
        f.stackAxis = 1;
        f.a = space[0];
        f.b = space[2];
    } else { // along the width
        f.stackAxis = 0;
        f.a = space[1];
        f.b = space[2];
    }
    return f;
}

int BestLayerPatternLiteral(double a, double b, double m, double o, LayerPattern& out)
{
    const int guard = LayerGuard(a, b, m, o);
    if (guard < 1)
        return guard;
    FamilyBest rows, cols;
    // Without a budget the loops cannot stop early, so the result needs no check.
    LiteralFamilies(a, b, m, o, rows, cols, nullptr);
    return StoreFamilies(rows, cols, out);
}

int BestLayerPattern(double a, double b, double m, double o, LayerPattern& out, SearchBudget& budget)
{
    const int guard = LayerGuard(a, b, m, o);
    if (guard < 1)
        return guard;
    FamilyBest rows, cols;
    long long wa, wb, wm, wo;
    // One fractional length is enough to send the layer to the literal loops, because the integer
    // search would lose the fraction.
    if (AsWhole(a, wa) && AsWhole(b, wb) && AsWhole(m, wm) && AsWhole(o, wo)) {
        if (!RowsFirstWhole(wa, wb, wm, wo, rows, budget) || !RowsFirstWhole(wb, wa, wm, wo, cols, budget))
            return -1;
    } else if (!LiteralFamilies(a, b, m, o, rows, cols, &budget)) {
        return -1;
    }
    return StoreFamilies(rows, cols, out);
}

namespace {

int LayerUnits(const StackFrame& f, LayerPattern& out, SearchBudget& budget, bool literal)
{
    return literal ? BestLayerPatternLiteral(f.a, f.b, f.m, f.o, out) : BestLayerPattern(f.a, f.b, f.m, f.o, out, budget);
}

} // namespace

// Fills case, layers, units per layer and pattern in choice; SlabUnits and SlabSize are left for
// the caller to set.
int FillLeftoverSlab(const std::array<double, 3>& slab, double unitWidth, double unitLength, double unitHeight,
                     BoxPatternChoice& choice, SearchBudget& budget, bool literal)
{
    int best = 0;
    for (int c = 0; c < 9; ++c) {
        const StackFrame f = StackCaseFrame(c, slab, unitWidth, unitLength, unitHeight);
        const int layers = Trunc(slab[std::size_t(f.stackAxis)] / f.side);
        if (layers == 0 && !literal)
            continue; // no layer, no units, whatever the layer would hold
        LayerPattern pattern;
        const int perLayer = LayerUnits(f, pattern, budget, literal);
        // The cases are no longer fully compared, so 0 is returned even if an earlier one has
        // already filled choice.
        if (budget.Exceeded())
            return 0;
        const int units = SaturatingProduct(perLayer, layers);
        // Strictly more, so a slab that holds nothing leaves the defaults in choice.
        if (units > best) {
            best = units;
            choice.SlabCase = c;
            choice.SlabLayers = layers;
            choice.SlabUnitsPerLayer = perLayer;
            choice.SlabPattern = pattern;
        }
    }
    return best;
}

BoxPatternChoice FindBestBoxPattern(const BoxSearchInput& in, SearchBudget& budget, bool literal)
{
    BoxPatternChoice choice;
    int first = 0, last = -1;
    // The limited orientations all stack along the height: case 0 has the unit height upright,
    // case 2 the width and case 1 the length. An unknown index gives the empty choice.
    switch (in.orientation) {
    case 0: first = 0; last = 8; break;
    case 1: first = last = 0; break;
    case 2: first = last = 2; break;
    case 3: first = last = 1; break;
    default: return choice;
    }
    for (int c = first; c <= last; ++c) {
        const StackFrame f = StackCaseFrame(c, in.inner, in.UnitWidth, in.UnitLength, in.UnitHeight);
        const double extent = in.inner[std::size_t(f.stackAxis)];
        const int layers = Trunc(extent / f.side);
        std::array<double, 3> slab = in.inner;
        // The slab keeps the full layer plane and is as thick as the remainder: an extent of 10
        // with side 3 gives three layers and a slab of 1.
        slab[std::size_t(f.stackAxis)] = std::fmod(extent, f.side);
        LayerPattern pattern;
        int perLayer = 0;
        if (layers != 0 || literal) {
            perLayer = LayerUnits(f, pattern, budget, literal);
            // This returns the best of the cases finished so far, not a full answer.
            if (budget.Exceeded())
                return choice;
        }
        const int mainUnits = SaturatingProduct(perLayer, layers);
        int total = mainUnits;
        // A fresh slab choice for each case keeps the slab fields of one case from reaching the
        // result of another.
        BoxPatternChoice slabChoice;
        int slabUnits = 0;
        // The slab search turns units freely, so it runs only when no orientation is demanded.
        if (in.orientation == 0 && mainUnits > 0) {
            slabUnits = FillLeftoverSlab(slab, in.UnitWidth, in.UnitLength, in.UnitHeight, slabChoice, budget, literal);
            if (budget.Exceeded())
                return choice;
            if (slabUnits > 0)
                total += slabUnits;
        }
        if (total > choice.Total) {
            choice.Total = total;
            choice.MainCase = c;
            choice.MainLayers = layers;
            choice.MainUnitsPerLayer = perLayer;
            choice.MainUnits = mainUnits;
            choice.MainPattern = pattern;
            choice.SlabSize = slab;
            choice.SlabCase = slabChoice.SlabCase;
            choice.SlabLayers = slabChoice.SlabLayers;
            choice.SlabUnitsPerLayer = slabChoice.SlabUnitsPerLayer;
            choice.SlabUnits = slabUnits;
            choice.SlabPattern = slabChoice.SlabPattern;
        }
        if (in.WeightLimitCount >= 0 && total >= in.WeightLimitCount) {
            // No earlier case reached the limit, so this one is also the best.
            return choice;
        }
    }
    return choice;
}

} // namespace numexa
