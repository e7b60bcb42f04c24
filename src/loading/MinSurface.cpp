/*
 * Sizes the smallest container around N units stacked in equal layers, and turns a chosen list row
 * back into an inner size. DesignMinSurface tries each layer count that divides N, passes the
 * units per layer to the layer searches and keeps their results as rows. ApplyAreaRowSize goes the
 * opposite way, and for staggered rows it depends on the exact text DesignMinSurface wrote. The
 * functions share no state; StaggeredWidth serves both directions, so they use one formula.
 */
#include "loading/MinSurface.h"

#include <climits>
#include <cmath>

#include "formula/NumberText.h"

namespace numexa {

namespace {

double Surface(double width, double length, double height)
{
    return 2 * (width * length + width * height + length * height);
}

// Three touching circles form an equilateral triangle of side D, and its height is the distance
// between two staggered rows: D = 100 gives 86.6.
double RowPitch(double D) { return std::sqrt(3.0) * D / 2; }

// Width of a staggered layer of j short and k long rows.
double StaggeredWidth(int j, int k, double D, double widthClearance)
{
    const double p = RowPitch(D);
    // With equal counts the 2j rows alternate throughout, which makes 2j - 1 pitches and one
    // diameter: j = k = 2 and D = 100 give 359.8. The formula below would lose D - p here.
    if (k == j)
        return D + p * (2 * j - 1) + widthClearance;
    // The first long row beyond j closes the alternating pattern and further ones stand straight
    // behind it, each adding a full D: j = 1, k = 3, D = 100 give 173.2 + 200 = 373.2.
    return 2 * j * p + D * (k - j) + widthClearance;
}

std::string SurfaceText(double surface) { return FormatBoundedNumber(surface, 5, "", ""); }

} // namespace

RectangularLayer RectangularLayerSurface(int layers, int c, double H, double L, double W, double widthClearance,
                                         double lengthClearance, double heightClearance)
{
    RectangularLayer r;
    r.height = layers * H + heightClearance;
    const double h = r.height;
    // The smallest surface over the arrangements n x c/n, n from `from` by
    // `step`; the first found stays on equal surfaces.
    auto bestOf = [&](int from, int step, int& a, int& b, double& width, double& length) {
        double best = 0;
        bool found = false;
        for (int n = from; n >= 1 && n <= c; n += step) {
            if (c % n != 0)
                continue;
            const double w = widthClearance + W * n, l = lengthClearance + L * (c / n);
            const double s = Surface(w, l, h);
            if (!found || s < best) {
                found = true;
                best = s;
                a = n;
                b = c / n;
                width = w;
                length = l;
            }
        }
        return best;
    };
    const double best = bestOf(1, 1, r.a, r.b, r.width, r.length);
    if (L != W) {
        // Scanning down from c finds the last of several equal minima. For c = 4, W = 1, L = 2 and
        // no clearances, the upward scan keeps 2x2 (2 by 4) and this one 4x1 (4 by 2). Meeting the
        // same pair again means there is no second one.
        bestOf(c, -1, r.a2, r.b2, r.width2, r.length2);
        if (r.a2 == r.a && r.b2 == r.b)
            r.a2 = r.b2 = -1;
    }
    r.surface = best * 0.000001;
    return r;
}

TwoBlockLayer TwoBlockLayerSurface(int layers, int c, double H, double L, double W, double widthClearance,
                                   double lengthClearance, double heightClearance)
{
    TwoBlockLayer r;
    const double tol = 0.95 * (L < W ? L : W);
    const double h = layers * H + heightClearance;
    double best = -1;
    bool found = false;
    auto consider = [&](double width, double length, int g1, int g2) {
        const double s = Surface(width, length, h);
        if (!found || s < best) {
            found = true;
            best = s;
            r.g1 = g1;
            r.g2 = g2;
            r.width = width;
            r.length = length;
            r.height = h;
        }
    };
    // The divisors of every block size, ascending.
    std::vector<std::vector<int>> divisors(static_cast<std::size_t>(c > 0 ? c : 0));
    // Each d is entered under its multiples, which spares trial divisions for every block size.
    // Index c is not needed because neither block may be empty.
    for (int d = 1; d < c; ++d)
        for (int n = d; n < c; n += d)
            divisors[std::size_t(n)].push_back(d);
    for (int g1 = 1; g1 <= c - 1; ++g1) {
        const int g2 = c - g1;
        for (int j : divisors[std::size_t(g1)]) {
            const double A1 = W * j, B1 = L * (g1 / j);
            for (int k : divisors[std::size_t(g2)]) {
                const double A2 = L * k, B2 = W * (g2 / k);
                // Take 300 x 200 boxes, where tol is 190. g1 = 3 with j = 1 is a block 200 by 900,
                // and the turned g2 = 4 with k = 1 is 300 by 800. The lengths differ by 100, so
                // the pair is accepted and needs 500 by 900.
                if (std::fabs(B1 - B2) <= tol) // side by side
                    consider(A1 + A2 + widthClearance, (B1 > B2 ? B1 : B2) + lengthClearance, g1, g2);
                if (std::fabs(A1 - A2) <= tol) // one behind the other
                    consider((A1 > A2 ? A1 : A2) + widthClearance, B1 + B2 + lengthClearance, g1, g2);
            }
        }
    }
    // Without a fitting pair best is still -1, so the surface comes out negative, which
    // DesignMinSurface reads as no result.
    r.surface = best * 0.000001;
    return r;
}

StaggeredLayer StaggeredLayerSurface(int layers, int c, double D, double H, double widthClearance,
                                     double lengthClearance, double heightClearance)
{
    StaggeredLayer r;
    const double h = layers * H + heightClearance;
    double best = -1;
    bool found = false;
    // j short rows of i and k long rows of i + 1 make c; k follows from i and j.
    for (int i = 1; i <= c - 1; ++i) {
        const int m = i + 1;
        for (int j = 1; j <= c - 1; ++j) {
            // For c = 23, i = 4 and j = 2, 15 units are left for rows of 5, so k = 3 and the layer
            // is 3x5+2x4. A larger j only shrinks the rest, hence the break.
            const long long rest = static_cast<long long>(c) - static_cast<long long>(i) * j;
            if (rest <= 0)
                break;
            if (rest % m != 0)
                continue;
            const int k = static_cast<int>(rest / m);
            // Short rows lie between long ones, so there must be at least as many long rows;
            // StaggeredWidth relies on k >= j.
            if (k < j || k > c - 1)
                continue;
            const double length = D * m + lengthClearance;
            const double width = StaggeredWidth(j, k, D, widthClearance);
            const double s = Surface(width, length, h);
            if (!found || s < best) {
                found = true;
                best = s;
                r.i = i;
                r.j = j;
                r.m = m;
                r.k = k;
                r.length = length;
                r.width = width;
                r.height = h;
            }
        }
    }
    r.surface = best * 0.000001;
    return r;
}

// Anything but a digit is skipped, so "1,200" reads as 1200 and "2.5" as 25.
int RequiredUnitCount(std::string_view text)
{
    long long n = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            continue;
        n = n * 10 + (ch - '0');
        // Testing after each digit keeps n below 2.2e10, so long long cannot overflow however long
        // the text is.
        if (n > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(n);
}

std::string DigitsOnly(std::string_view text)
{
    std::string out;
    for (char ch : text)
        if (ch >= '0' && ch <= '9')
            out += ch;
    return out;
}

MinSurfaceDesign DesignMinSurface(const MinSurfaceInput& in)
{
    MinSurfaceDesign d;
    if (in.N > MaxDesignUnits) {
        d.tooMany = true;
        return d;
    }
    if (in.N < 1)
        return d;
    d.ran = true;
    // The carton wraps both sides, so 2t joins each clearance and the row sizes become outer
    // sizes; ApplyAreaRowSize takes the same 2t off again.
    const double carton = in.carton ? 2 * in.t : 0;
    const double cw = in.widthClearance + carton, cl = in.lengthClearance + carton, ch = in.heightClearance + carton;
    // A cylinder has one diameter, so L is replaced by W; RectangularLayerSurface then also skips
    // its second arrangement.
    const double W = in.W, L = in.kind == 1 ? in.W : in.L, H = in.H;
    auto add = [&](AreaRow row) {
        if (static_cast<int>(d.rows.size()) < AreaGridRowCount - 1)
            d.rows.push_back(std::move(row));
    };
    for (int layers = 1; layers <= in.N; ++layers) {
        if (in.N % layers != 0)
            continue;
        const int c = in.N / layers;
        const std::string units = " = " + std::to_string(c);
        const RectangularLayer rect = RectangularLayerSurface(layers, c, H, L, W, cw, cl, ch);
        AreaRow row;
        row.layers = layers;
        row.arrangement = std::to_string(rect.a) + "x" + std::to_string(rect.b) + units;
        row.surface = rect.surface;
        row.surfaceText = SurfaceText(rect.surface);
        row.width = rect.width;
        row.length = rect.length;
        row.height = rect.height;
        add(row);
        double toBeat = rect.surface;
        if (rect.a2 >= 0) {
            AreaRow second;
            second.layers = layers;
            second.arrangement = std::to_string(rect.a2) + "x" + std::to_string(rect.b2) + units;
            second.width = rect.a2 * W + cw;
            second.length = rect.b2 * L + cl;
            second.height = layers * H + ch;
            second.surface = Surface(second.width, second.length, second.height) * 0.000001;
            second.surfaceText = SurfaceText(second.surface);
            toBeat = second.surface;
            add(second);
        }
        if (in.kind == 0) {
            const TwoBlockLayer two = TwoBlockLayerSurface(layers, c, H, L, W, cw, cl, ch);
            // A two-block row has to beat the rectangular surface strictly; the test above zero
            // shuts out the negative "none found" value.
            if (two.surface > 0 && two.surface < toBeat) {
                AreaRow r;
                r.kind = AreaRowKind::TwoBlock;
                r.layers = layers;
                r.arrangement = std::to_string(two.g1) + "+" + std::to_string(two.g2) + units;
                r.surface = two.surface;
                r.surfaceText = SurfaceText(two.surface);
                r.width = two.width;
                r.length = two.length;
                r.height = two.height;
                add(r);
            }
        } else {
            const StaggeredLayer st = StaggeredLayerSurface(layers, c, W, H, cw, cl, ch);
            if (st.surface > 0) {
                AreaRow r;
                r.kind = AreaRowKind::Staggered;
                r.layers = layers;
                // ApplyAreaRowSize reads k, m and j from this text in this order, so both places
                // must change together.
                r.arrangement = std::to_string(st.k) + "x" + std::to_string(st.m) + "+" + std::to_string(st.j) + "x" +
                                std::to_string(st.i) + units;
                r.surface = st.surface;
                r.surfaceText = SurfaceText(st.surface);
                add(r);
            }
        }
    }
    // The first smallest surface as shown; ">9999" reads as 9999.
    double least = 0;
    for (std::size_t k = 0; k < d.rows.size(); ++k) {
        // Comparing the shown text instead of the stored surface makes rows that look equal tie,
        // and the earlier one wins. The + 1 below steps over the heading row.
        const double v = ParseLooseNumber(d.rows[k].surfaceText);
        if (d.MinAreaRow < 0 || v < least) {
            least = v;
            d.MinAreaRow = static_cast<int>(k) + 1;
        }
    }
    return d;
}

AppliedContainer ApplyAreaRowSize(const MinSurfaceInput& in, std::string_view layersText,
                                  std::string_view arrangementText, double outerWidth, double outerLength,
                                  double outerHeight)
{
    AppliedContainer a;
    if (layersText.empty())
        return a;
    const int layers = RequiredUnitCount(layersText);
    const std::string_view text = arrangementText;
    const bool plus = text.size() > 1 && text.find('+', 1) != std::string_view::npos;
    if (in.kind == 1 && plus) {
        // "k x m + j x i = c": the numbers before the first blank or "=".
        std::vector<int> numbers;
        int value = 0;
        bool digits = false;
        for (char ch : text) {
            // "3x5+2x4 = 23" yields 3, 5, 2 and 4; stopping at the blank keeps the total out of
            // the list.
            if (ch == ' ' || ch == '=')
                break;
            if (ch >= '0' && ch <= '9') {
                value = value * 10 + (ch - '0');
                digits = true;
                // The cap is tested after each digit, so value * 10 + 9 stays near 1.0e9 and
                // inside int.
                if (value > 100000000)
                    return a;
            } else if (ch == 'x' || ch == '+') {
                numbers.push_back(digits ? value : 0);
                value = 0;
                digits = false;
            }
        }
        numbers.push_back(digits ? value : 0);
        // Three numbers are enough, since the short row length is m - 1 and does not affect the
        // size.
        if (numbers.size() < 3)
            return a;
        const int k = numbers[0], m = numbers[1], j = numbers[2];
        const double D = in.W;
        a.width = StaggeredWidth(j, k, D, in.widthClearance) + 0.1;
        a.length = D * m + in.lengthClearance;
        a.height = layers * in.H + in.heightClearance;
        a.valid = true;
        return a;
    }
    const double carton = in.carton ? 2 * in.t : 0;
    a.width = outerWidth - carton;
    a.length = outerLength - carton;
    a.height = outerHeight - carton;
    a.valid = true;
    return a;
}

} // namespace numexa
