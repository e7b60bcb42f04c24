/*
 * Finds how cylinders of one diameter fill a space as one, two or three blocks. A single block is
 * the best layer across an axis times the layers along it. The larger searches cut a strip off the
 * space and hand the remainder down: ThreeBlockCylinderPattern to TwoBlockCylinderPattern, and
 * that one to the single block. The CylinderSearch passed through them carries the sizes, the
 * layer cache and the budget. Once the budget is exceeded, neither the returned count nor the
 * patterns are an answer, so callers check it first.
 */
#include "loading/CylinderPatterns.h"

#include <bit>
#include <cmath>
#include <string>

#include "formula/NumberText.h"

namespace numexa {

namespace {

// Distance between hexagonal rows in diameters: rows of touching cylinders shifted by half a
// diameter lie this far apart.
constexpr double HalfRoot3 = 0.86602540378443864676; // sqrt(3) / 2
constexpr double Root3 = 1.73205080756887729353;

int Trunc(double v) { return TruncCount(v); }

// The plane axes of a block along `axis`: first and second.
void PlaneAxes(int axis, int& first, int& second)
{
    // The order is ascending, so axis 1 gives 0 and 2. Kind depends on it: its lowest bit tells
    // which of the two axes lies across the rows.
    first = axis == 0 ? 1 : 0;
    second = axis == 2 ? 1 : 2;
}

// Line pattern end rule: one more wall cylinder turned in beside the last of
// the second line.
void LineEnd(CylinderPattern& f, int& k1, int k2, double x, double p, double D, double B)
{
    // The extra cylinder forms an equilateral triangle with the last ones of both lines, at
    // distance D from each. EndOffsetAcross is measured from the wall line, EndOffsetAlong from
    // the last of the second line. With D = 10, x = 9.9 and B = 59.5, p is about 1.41, both lines
    // hold 5, and 50 + 7.87 + 1.41 = 59.28 fits, so k1 becomes 6.
    f.EndTurned = 0;
    if (k1 == k2 && k2 * D + (Root3 * x - p) / 2 + p <= B) {
        f.EndTurned = 1;
        k1 += 1;
        f.EndOffsetAcross = (x - Root3 * p) / 2;
        f.EndOffsetAlong = (Root3 * x - p) / 2;
    }
}

// Two lines (one wall line) or three lines (two wall lines and a middle line)
// along B, the second (middle) line x across from the wall and shifted p along.
int LineLayer(double B, double D, double x, int wallLines, CylinderPattern& f)
{
    // x must not exceed D, or the root has no real value. LayerChoice ensures this with a width
    // below 2D for one wall line and below 3D for two.
    const double p = std::sqrt(D * D - x * x);
    int k1 = Trunc(B / D);
    const int k2 = Trunc((B - p) / D);
    // LineEnd may raise k1, so the counts are stored after it.
    LineEnd(f, k1, k2, x, p, D, B);
    f.Rows = k1;
    f.RowUnits = wallLines;
    f.NestedRows = k2;
    f.NestedRowUnits = 1;
    f.RowPitch = p;
    f.UnitSpacing = x;
    f.LinePattern = 1;
    return wallLines * k1 + k2;
}

// Rows of E cylinders across A: spread to the spacing u over the whole width,
// with rows nested in their gaps p apart (D and the hexagonal pitch when
// nothing is left across).
void SpreadRows(double A, double D, int E, double& u, double& p)
{
    // E must be at least 2, as the leftover is shared among E - 1 gaps. For A = 35 and D = 10, E
    // is 3, r = 5 and u = 12.5, and p falls from 8.66 to about 7.81 because wider gaps let nested
    // rows sink deeper. u stays below 2D, which keeps the root real.
    const double r = std::fmod(A, D);
    if (r == 0) {
        u = D;
        p = HalfRoot3 * D;
    } else {
        u = D + r / (E - 1);
        p = std::sqrt(D * D - u * u / 4);
    }
}

// One row choice of a layer: A across, B along the rows.
int LayerChoice(double A, double B, double D, bool minimumSurface, CylinderPattern& f)
{
    // D must fit into both A and B, as BestCylinderLayer has checked, so E is at least 1.
    const int E = Trunc(A / D);
    if (E == 1) {
        const double x = A - D, p = std::sqrt(D * D - x * x);
        // Up to this width p is at least D / 2, so two cylinders at the same wall, 2p apart, do
        // not collide. For D = 10, A = 16 and B = 50, x = 6 and p = 8 give H = 6, against 5 in a
        // straight line. In wider spaces the walls get lines of touching cylinders instead.
        if (A <= (1 + HalfRoot3) * D) { // zig-zag
            const int H = Trunc((B - D) / p + 1);
            f.Rows = H - H / 2;
            f.NestedRows = H / 2;
            f.RowUnits = 1;
            f.NestedRowUnits = 1;
            f.RowPitch = p;
            f.UnitSpacing = x;
            return H;
        }
        return LineLayer(B, D, x, 1, f);
    }
    if (E == 2 && A > (1 + Root3) * D) // three lines
        return LineLayer(B, D, (A - D) / 2, 2, f);
    // Rows: a mixture of square and nested rows, or hexagonal rows.
    const double r = std::fmod(A, D);
    // Hexagonal rows hold E cylinders each but are shifted by D / 2, so that much width must be
    // left over.
    const int hex = r >= D / 2 ? E * Trunc((B - D) / (HalfRoot3 * D) + 1) : 0;
    double u, p;
    SpreadRows(A, D, E, u, p);
    int H = Trunc((B - D) / p + 1);
    // A nested row widens the distance between its two plain neighbours from D to 2p, so it costs
    // 2p - D of length and brings E - 1 units.
    const double step = 2 * p - D;
    int best = 0;
    // For A = 35, B = 55 and D = 10 the mixture peaks at k = 2 with 4 * 3 + 2 * 2 = 16, while six
    // hexagonal rows hold 18. Among equal mixtures the one with the fewest nested rows stays.
    for (int k = 0; k <= H / 2; ++k) {
        const double L = k == 0 ? B : B - k * step;
        // The length is truncated to a whole number before the division: with D = 9.9 a length of
        // 49.9 counts as 49 and gives 4 rows.
        const int n = Trunc(std::trunc(L) / D);
        const int c = n * E + k * (E - 1);
        if (c > best) {
            best = c;
            f.Rows = n;
            f.NestedRows = k;
        }
    }
    int count;
    // Hexagonal rows must hold strictly more than the mixture. Pitch, spacing and row count are
    // computed anew, since u, p and H described the spread rows until here.
    if (!minimumSurface && hex > best) {
        count = hex;
        f.Hexagonal = 1;
        u = D;
        p = HalfRoot3 * D;
        H = Trunc((B - D) / p + 1);
        f.NestedRows = H / 2;
        f.Rows = H - H / 2;
        f.NestedRowUnits = E;
    } else {
        count = best;
        f.Hexagonal = 0;
        f.NestedRowUnits = E - 1;
    }
    f.RowUnits = E;
    f.RowPitch = p;
    f.UnitSpacing = u;
    return count;
}

// Steps of one layer computation (its mixture loop).
long long LayerSteps(const std::array<double, 3>& size, int axis, double D)
{
    // The longer plane side bounds the rows of either row choice, so the charge can be made before
    // the layer is computed.
    int a1, a2;
    PlaneAxes(axis, a1, a2);
    const double longest = std::max(size[std::size_t(a1)], size[std::size_t(a2)]);
    return 2 + static_cast<long long>(longest / D);
}

// The row cap and the zero-layer rule of a single block, on a computed layer.
int FinishSingle(const CylinderSearch& search, CylinderPattern& pattern, int perLayer, double axisExtent)
{
    pattern.Layers = Trunc(axisExtent / search.DrumLength);
    // The cap applies only when it is below the count found, so its product fits into an int. The
    // capped layer is a plain grid, which is why nested rows and line ends are cleared.
    if (search.minimumSurface && search.hasRowCap && search.capRows * search.capUnits < perLayer) {
        if (pattern.RowUnits == search.capUnits)
            pattern.Rows = static_cast<int>(search.capRows);
        else if (pattern.RowUnits == search.capRows)
            pattern.Rows = static_cast<int>(search.capUnits);
        perLayer = static_cast<int>(search.capRows * search.capUnits);
        pattern.NestedRows = 0;
        pattern.LinePattern = 0;
        pattern.EndTurned = 0;
    }
    // No layer fits along the axis. The counts are cleared so that the block reads as empty.
    if (pattern.Layers == 0) {
        perLayer = 0;
        pattern.Rows = pattern.RowUnits = pattern.NestedRows = pattern.NestedRowUnits = 0;
    }
    pattern.UnitsPerLayer = perLayer;
    return SaturatingProduct(perLayer, pattern.Layers);
}

// The layer across `axis`, computed once per calculation.
int CachedLayer(CylinderSearch& search, const std::array<double, 3>& size, int axis, CylinderPattern& pattern)
{
    if (search.literal) {
        pattern = CylinderPattern{};
        return BestCylinderLayer(size, axis, search.D, search.minimumSurface, pattern);
    }
    int a1, a2;
    PlaneAxes(axis, a1, a2);
    // The key holds the exact bits of the two plane sizes and the axis. D and minimumSurface are
    // not part of it, so they must not change while the search object is in use. Sizes that differ
    // in the last bit are computed again.
    const CylinderSearch::LayerKey key{std::bit_cast<std::uint64_t>(size[std::size_t(a1)]),
                                       std::bit_cast<std::uint64_t>(size[std::size_t(a2)]), axis};
    const auto found = search.layers.find(key);
    if (found != search.layers.end()) {
        pattern = found->second.pattern;
        return found->second.count;
    }
    // The result of Spend is not tested: the layer is still finished, and StripSearch notices the
    // exceeded budget afterwards.
    search.budget.Spend(LayerSteps(size, axis, search.D));
    pattern = CylinderPattern{};
    const int count = BestCylinderLayer(size, axis, search.D, search.minimumSurface, pattern);
    // Stored before FinishSingle sets Layers and applies the cap, so one entry serves blocks of
    // different extents along the axis.
    search.layers.emplace(key, CylinderSearch::LayerResult{count, pattern});
    return count;
}

// A strip candidate: its length along the row direction, its layer fields and
// its units per layer.
struct StripCandidate {
    double len;
    int units;
    CylinderPattern fields;
};

// The strip candidates of one row choice, in the search order; visit gives
// false to stop.
template <typename Visit>
bool ForEachStripCandidate(double A, double B, double D, Visit&& visit)
{
    // Both A and B must be at least D, so Y is 1 or more.
    const int Y = Trunc(A / D);
    auto lines = [&](double x, int wallLines) {
        const double p = std::sqrt(D * D - x * x);
        // i grows the wall line and the second line in turn. Lengths rise with i, so the first one
        // beyond B ends the walk normally. i = 0 is the empty strip, through which the rest block
        // alone takes part in the search.
        for (int i = 0;; ++i) {
            // Odd i from 3 on use the turned end cylinder: (Root3 * x + p) / 2 is p plus
            // EndOffsetAlong, so len reaches its far side. With two wall lines, i = 5 stands for 2
            // * 3 + 2 = 8 cylinders.
            double len;
            if (i == 0)
                len = 0;
            else if (i == 1)
                len = D;
            else if (i % 2 == 0)
                len = (i / 2) * D + p;
            else
                len = (i / 2) * D + (Root3 * x + p) / 2;
            if (len > B)
                return true;
            StripCandidate c{len, wallLines * (i - i / 2) + i / 2, CylinderPattern{}};
            CylinderPattern& f = c.fields;
            f.Rows = i - i / 2;
            f.NestedRows = i / 2;
            f.RowUnits = wallLines;
            f.NestedRowUnits = 1;
            f.RowPitch = p;
            f.UnitSpacing = x;
            f.LinePattern = 1;
            if (i >= 3 && i % 2 == 1) {
                f.EndTurned = 1;
                f.EndOffsetAcross = (x - Root3 * p) / 2;
                f.EndOffsetAlong = (Root3 * x - p) / 2;
            }
            if (!visit(c))
                return false;
        }
    };
    // These width limits match those in LayerChoice, so a given width takes the same arrangement
    // in a strip as in a full layer.
    if (Y == 1 && A > (1 + HalfRoot3) * D)
        return lines(A - D, 1);
    if (Y == 2 && A > (1 + Root3) * D)
        return lines((A - D) / 2, 2);
    double u, p;
    int nested;
    if (Y == 1) {
        // With one cylinder per row, u is the sideways shift of the zig-zag, and a nested row
        // holds 1 rather than Y - 1 = 0.
        u = A - D;
        p = std::sqrt(D * D - u * u);
        nested = 1;
    } else {
        nested = Y - 1;
        SpreadRows(A, D, Y, u, p);
    }
    const int H = Trunc((B - D) / p + 1);
    const double step = 2 * p - D;
    for (int i = 0; i <= H; ++i) {
        for (int j = 0; j <= i / 2; ++j) {
            const int n = i - j;
            // With as many nested as plain rows, the i rows alternate to the end and span (i - 1)
            // * p + D. Otherwise a nested row costs step: for D = 10 and p = 7.81, 3 plain and 2
            // nested rows need 30 + 2 * 5.62 = 41.2.
            const double len = (n == j && j > 0) ? (i - 1) * p + D : n * D + j * step;
            // The loop goes on because a larger j at the same i trades plain rows for shorter
            // nested ones and may still fit.
            if (len > B)
                continue;
            StripCandidate c{len, n * Y + j * nested, CylinderPattern{}};
            CylinderPattern& f = c.fields;
            f.Rows = n;
            f.RowUnits = Y;
            f.NestedRows = j;
            f.NestedRowUnits = nested;
            f.RowPitch = p;
            f.UnitSpacing = u;
            if (!visit(c))
                return false;
        }
    }
    if (Y > 1 && std::fmod(A, D) >= D / 2) {
        const double ph = HalfRoot3 * D;
        const int Hh = Trunc((B - D) / ph + 1);
        // Starts at 1, since the empty strip was already visited above.
        for (int i = 1; i <= Hh; ++i) {
            StripCandidate c{(i - 1) * ph + D, i * Y, CylinderPattern{}};
            CylinderPattern& f = c.fields;
            f.Rows = i - i / 2;
            f.NestedRows = i / 2;
            f.RowUnits = Y;
            f.NestedRowUnits = Y;
            f.RowPitch = ph;
            f.UnitSpacing = D;
            f.Hexagonal = 1;
            if (!visit(c))
                return false;
        }
    }
    return true;
}

// Candidates a strip search along stripAxis evaluates (both row choices), as
// counted ahead of a three-block search.
long long StripCandidateCount(const std::array<double, 3>& size, int stripAxis, double D)
{
    int a1, a2;
    PlaneAxes(stripAxis, a1, a2);
    const double P = size[std::size_t(a1)], Q = size[std::size_t(a2)];
    // No strip fits, so the two-block search falls back to a single block: one evaluation.
    if (D > P || D > Q)
        return 1;
    long long count = 0;
    for (int s = 0; s < 2; ++s) {
        const double A = s == 0 ? P : Q, B = s == 0 ? Q : P;
        const int Y = Trunc(A / D);
        if ((Y == 1 && A > (1 + HalfRoot3) * D) || (Y == 2 && A > (1 + Root3) * D)) {
            // The two lines grow in turn, so about two candidates fall on each diameter of length.
            count += 2 + 2 * static_cast<long long>(B / D);
            continue;
        }
        double u, p;
        if (Y == 1) {
            u = A - D;
            p = std::sqrt(D * D - u * u);
        } else {
            SpreadRows(A, D, Y, u, p);
        }
        const long long H = static_cast<long long>(std::trunc((B - D) / p + 1));
        const long long q = H / 2;
        // The sum of i / 2 + 1 for i = 0 to H: 5 + 4 = 9 for H = 4 and 6 + 6 = 12 for H = 5.
        // Candidates longer than B are counted too, so the figure errs upward.
        count += (H + 1) + (H % 2 == 0 ? q * q : q * (q + 1));
        if (Y > 1 && std::fmod(A, D) >= D / 2)
            count += static_cast<long long>(std::trunc((B - D) / (HalfRoot3 * D) + 1));
    }
    return count;
}

// A strip search: for each row choice and candidate, the remainder (the size
// with the row direction shortened by the strip) is filled by fill(remainder,
// candidate); the strictly best total is kept through keep(candidate, s).
template <typename Fill, typename Keep>
int StripSearch(CylinderSearch& search, const std::array<double, 3>& size, int stripAxis, Fill&& fill, Keep&& keep)
{
    int a1, a2;
    PlaneAxes(stripAxis, a1, a2);
    const double P = size[std::size_t(a1)], Q = size[std::size_t(a2)];
    const int V = Trunc(size[std::size_t(stripAxis)] / search.DrumLength);
    const double D = search.D;
    int best = 0;
    for (int s = 0; s < 2; ++s) {
        const double A = s == 0 ? P : Q, B = s == 0 ? Q : P;
        const int rowAxis = s == 0 ? a2 : a1;
        std::array<double, 3> remainder = size;
        const bool ok = ForEachStripCandidate(A, B, D, [&](const StripCandidate& c) {
            if (!search.literal && !search.budget.Spend(1))
                return false;
            // Set from B for each candidate, so strips do not add up; the other two sizes stay
            // whole.
            remainder[std::size_t(rowAxis)] = B - c.len;
            // Added in 64 bits and then held at the int maximum, so that two large blocks cannot
            // wrap to a negative total.
            const long long sum = static_cast<long long>(SaturatingProduct(V, c.units)) + fill(remainder, rowAxis, s);
            const int total = sum > 2147483647LL ? 2147483647 : static_cast<int>(sum);
            // A fill that ran out of steps gives an unfinished number, so it is dropped before the
            // comparison.
            if (search.budget.Exceeded())
                return false;
            // keep must run right after its own fill, because it copies the patterns that fill
            // left in the scratch variables.
            if (total > best) {
                best = total;
                CylinderPattern f = c.fields;
                f.Kind = 2 * stripAxis + s;
                f.UnitsPerLayer = c.units;
                f.Layers = V;
                keep(f);
            }
            return true;
        });
        // The search was broken off; keep may already have written patterns by then.
        if (!ok)
            return 0;
    }
    return best;
}

} // namespace

// Compares what matters for placing. Once the counts agree, an empty block needs nothing more; the
// end fields are tested only for line patterns, and the offsets only with a turned end.
bool SamePatternAsRead(const CylinderPattern& a, const CylinderPattern& b)
{
    if (a.UnitsPerLayer != b.UnitsPerLayer || a.Layers != b.Layers || a.Kind != b.Kind || a.Rows != b.Rows ||
        a.RowUnits != b.RowUnits || a.NestedRows != b.NestedRows || a.NestedRowUnits != b.NestedRowUnits)
        return false;
    if (!(a.Layers > 0 && a.Rows > 0 && a.RowUnits > 0))
        return true;
    if (a.RowPitch != b.RowPitch || a.UnitSpacing != b.UnitSpacing || a.LinePattern != b.LinePattern ||
        a.Hexagonal != b.Hexagonal)
        return false;
    if (a.LinePattern && a.EndTurned != b.EndTurned)
        return false;
    if (a.LinePattern && a.EndTurned &&
        (a.EndOffsetAcross != b.EndOffsetAcross || a.EndOffsetAlong != b.EndOffsetAlong))
        return false;
    return true;
}

// From "4 x 6 = 24" the part before the x gives l = 4 and the part up to " =" gives m = 6; the
// rest is ignored. A plus sign, a missing mark or a part that is not a plain number gives false,
// with l possibly already written.
bool ReadRowCap(std::string_view text, long long& l, long long& m)
{
    if (text.find('+') != std::string_view::npos)
        return false;
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos || x == 0)
        return false;
    const std::size_t eq = text.find(" =", x);
    if (eq == std::string_view::npos)
        return false;
    auto whole = [](std::string_view t, long long& v) {
        while (!t.empty() && t.front() == ' ')
            t.remove_prefix(1);
        while (!t.empty() && t.back() == ' ')
            t.remove_suffix(1);
        // Nine digits at most keep v below 10^9, so the product of both numbers also fits into a
        // long long.
        if (t.empty() || t.size() > 9)
            return false;
        v = 0;
        for (char c : t) {
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c - '0');
        }
        return true;
    };
    return whole(text.substr(0, x), l) && whole(text.substr(x + 1, eq - x - 1), m);
}

CylinderSearch MakeCylinderSearch(double D, double drumLength, int loadingMode, std::string_view capRowText,
                                  bool literal)
{
    CylinderSearch s;
    s.D = D;
    s.DrumLength = drumLength;
    s.minimumSurface = loadingMode == 1;
    // capRows and capUnits have a meaning only when hasRowCap is true, as a failed read may leave
    // one of them set.
    s.hasRowCap = s.minimumSurface && ReadRowCap(capRowText, s.capRows, s.capUnits);
    s.literal = literal;
    return s;
}

int BestCylinderLayer(const std::array<double, 3>& size, int axis, double D, bool minimumSurface,
                      CylinderPattern& pattern)
{
    int a1, a2;
    PlaneAxes(axis, a1, a2);
    const double P = size[std::size_t(a1)], Q = size[std::size_t(a2)];
    // Set before the early return, so a layer that holds nothing still names its axis.
    pattern.Kind = 2 * axis;
    if (D > P || D > Q) {
        pattern.Rows = pattern.RowUnits = pattern.NestedRows = pattern.NestedRowUnits = 0;
        return 0;
    }
    // Both row choices work on cleared copies, because LayerChoice writes only the fields its
    // branch uses and an old EndTurned or Hexagonal would survive.
    CylinderPattern first = pattern, second = pattern;
    for (CylinderPattern* f : {&first, &second}) {
        f->Rows = f->RowUnits = f->NestedRows = f->NestedRowUnits = 0;
        f->RowPitch = f->UnitSpacing = f->EndOffsetAcross = f->EndOffsetAlong = 0;
        f->LinePattern = f->EndTurned = f->Hexagonal = 0;
    }
    const int c0 = LayerChoice(P, Q, D, minimumSurface, first);
    const int c1 = LayerChoice(Q, P, D, minimumSurface, second);
    const int up = pattern.UnitsPerLayer, layers = pattern.Layers;
    // A tie stays with the first choice; an odd Kind marks the turned one.
    if (c1 > c0) {
        pattern = second;
        pattern.Kind = 2 * axis + 1;
    } else {
        pattern = first;
    }
    pattern.UnitsPerLayer = up;
    pattern.Layers = layers;
    return static_cast<int>(MaxOf(c0, c1));
}

int SingleCylinderPattern(CylinderSearch& search, const std::array<double, 3>& size, int axis,
                          CylinderPattern& pattern)
{
    const int perLayer = CachedLayer(search, size, axis, pattern);
    return FinishSingle(search, pattern, perLayer, size[std::size_t(axis)]);
}

int TwoBlockCylinderPattern(CylinderSearch& search, const std::array<double, 3>& size, int stripAxis, int restAxis,
                            CylinderPattern& strip, CylinderPattern& rest)
{
    strip = CylinderPattern{};
    strip.Kind = 2 * stripAxis;
    rest = CylinderPattern{};
    rest.Kind = 2 * restAxis;
    int a1, a2;
    PlaneAxes(stripAxis, a1, a2);
    // The strip has no room for even one cylinder, so the rest block gets the whole space and
    // strip stays empty.
    if (search.D > size[std::size_t(a1)] || search.D > size[std::size_t(a2)])
        return SingleCylinderPattern(search, size, restAxis, rest);

    // When the strip shortens the rest block's own axis, the rest's layer is
    // the same for every candidate of that row choice: compute it once.
    CylinderPattern restLayer[2];
    // -1 marks a layer not computed yet, because 0 is a valid count.
    int restLayerCount[2] = {-1, -1};
    CylinderPattern scratch;
    auto fill = [&](const std::array<double, 3>& remainder, int rowAxis, int s) {
        // On the other row choice the strip narrows the rest's plane, so the layer changes with
        // the candidate.
        if (search.literal || rowAxis != restAxis)
            return SingleCylinderPattern(search, remainder, restAxis, scratch);
        if (restLayerCount[s] < 0)
            restLayerCount[s] = CachedLayer(search, remainder, restAxis, restLayer[s]);
        // Copied afresh each time, because FinishSingle can cap the rows or clear the counts for
        // one remainder while the next needs the untouched layer.
        scratch = restLayer[s];
        return FinishSingle(search, scratch, restLayerCount[s], remainder[std::size_t(restAxis)]);
    };
    return StripSearch(search, size, stripAxis, fill, [&](const CylinderPattern& f) {
        strip = f;
        rest = scratch;
    });
}

int ThreeBlockCylinderPattern(CylinderSearch& search, const std::array<double, 3>& size, int firstAxis,
                              int secondAxis, int restAxis, CylinderPatterns& patterns)
{
    patterns[0] = CylinderPattern{};
    patterns[0].Kind = 2 * firstAxis;
    patterns[1] = CylinderPattern{};
    patterns[1].Kind = 2 * secondAxis;
    patterns[2] = CylinderPattern{};
    patterns[2].Kind = 2 * restAxis;
    int a1, a2;
    PlaneAxes(firstAxis, a1, a2);
    // Without room for the first block this becomes a two-block search; patterns[0] stays empty
    // and the others keep their places.
    if (search.D > size[std::size_t(a1)] || search.D > size[std::size_t(a2)])
        return TwoBlockCylinderPattern(search, size, secondAxis, restAxis, patterns[1], patterns[2]);

    if (!search.literal) {
        // Count the evaluations ahead: a search past the budget is refused
        // before it starts.
        long long ahead = 0;
        bool over = false;
        for (int s = 0; s < 2 && !over; ++s) {
            const double A = s == 0 ? size[std::size_t(a1)] : size[std::size_t(a2)];
            const double B = s == 0 ? size[std::size_t(a2)] : size[std::size_t(a1)];
            const int rowAxis = s == 0 ? a2 : a1;
            std::array<double, 3> remainder = size;
            // A dry run over the candidates StripSearch would visit: each adds one step plus the
            // inner strip count, and the walk stops once the sum passes the limit.
            ForEachStripCandidate(A, B, search.D, [&](const StripCandidate& c) {
                remainder[std::size_t(rowAxis)] = B - c.len;
                ahead += 1 + StripCandidateCount(remainder, secondAxis, search.D);
                over = search.budget.steps + ahead > search.budget.limit;
                return !over;
            });
        }
        if (over) {
            // Charging the counted steps lets the caller tell this refusal from a space that holds
            // nothing, as both return 0.
            search.budget.Spend(ahead);
            return 0;
        }
    }

    // The inner search overwrites these for each candidate; they are copied out when the total is
    // the best so far.
    CylinderPattern scratchStrip, scratchRest;
    return StripSearch(
        search, size, firstAxis,
        [&](const std::array<double, 3>& remainder, int, int) {
            return TwoBlockCylinderPattern(search, remainder, secondAxis, restAxis, scratchStrip, scratchRest);
        },
        [&](const CylinderPattern& f) {
            patterns[0] = f;
            patterns[1] = scratchStrip;
            patterns[2] = scratchRest;
        });
}

} // namespace numexa
