/*
 * Turns the X and Y texts of a grid into numeric points that an analysis can use, and puts cleaned
 * points back into the grid. Reading filters the rows, merges equal x values and sorts, and it
 * notes in the rewrite flag when the points no longer match the rows they came from. The same
 * SpectrumPoints object then carries the decimals needed to write the table again. The range check
 * and the noise estimate work on plain x and y lists and do not touch the grid. The test spectrum
 * is produced as texts, so it can enter by the same path as typed data.
 */
#include "modules/SpectrumInput.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "formula/NumberText.h"
#include "table/GridModel.h"

namespace numexa {

// Counting stops at the first character that is no digit, so an exponent does not count: "1.50E3"
// gives 2, "12." and "12" give 0.
int DecimalsOf(const std::string& text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos)
        return 0;
    int count = 0;
    for (std::size_t i = dot + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        ++count;
    return count;
}

SpectrumPoints ReadSpectrumPoints(GridModel& grid, int maxRows)
{
    SpectrumPoints out;
    GridModel::ColumnBatch batch(grid);
    int empty = 0;
    bool sawEmpty = false;
    for (int row = GridModel::FirstDataRow; row < grid.rowCount(); ++row) {
        const std::string& xt = grid.cell(1, row);
        if (xt.empty()) {
            sawEmpty = true;
            if (++empty == 801)
                break;
            continue;
        }
        empty = 0;
        // A gap matters only once a filled row follows it. Blank rows after the last point leave
        // the flag as it was.
        if (sawEmpty)
            out.rewrite = true;
        const std::string yt = grid.cell(2, row);
        if (!IsNumberText(xt) || !IsNumberText(yt)) {
            out.rewrite = true;
            continue;
        }
        out.xDecimals = std::max(out.xDecimals, DecimalsOf(xt));
        out.yDecimals = std::max(out.yDecimals, DecimalsOf(yt));
        const double x = TextToNumber(xt), y = TextToNumber(yt);
        grid.setValue(1, row, x);
        grid.setValue(2, row, y);
        // Both values are already stored in the grid by now, even for a negative row that is then
        // dropped. The number in column 0 counts accepted points, so it falls behind the row
        // position after each dropped row.
        if (x >= 0 && y >= 0) {
            out.x.push_back(x);
            out.y.push_back(y);
            grid.setCell(0, row, std::to_string(out.x.size()));
        } else {
            out.rewrite = true;
        }
    }
    out.appended = static_cast<int>(out.x.size());
    for (double y : out.y)
        out.firstYMax = std::max(out.firstYMax, y);
    // With 30 points or fewer the points go back unmerged and unsorted, and complete stays false.
    if (out.appended <= 30)
        return out;

    // Points of the same x become one, the first of them, with the mean y.
    std::unordered_map<double, std::size_t> first;
    std::vector<double> sum, count, xs;
    for (std::size_t i = 0; i < out.x.size(); ++i) {
        // The map gives each x its slot in xs, sum and count; emplace leaves an existing slot
        // alone. For x 5, 7, 5 with y 1, 4, 3, slot 0 ends with sum 4 and count 2, giving the
        // points (5, 2) and (7, 4).
        const auto [it, fresh] = first.emplace(out.x[i], xs.size());
        if (fresh) {
            xs.push_back(out.x[i]);
            sum.push_back(out.y[i]);
            count.push_back(1);
        } else {
            sum[it->second] += out.y[i];
            count[it->second] += 1;
            out.rewrite = true;
        }
    }
    out.x = xs;
    out.y.resize(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i)
        out.y[i] = sum[i] / count[i];
    // Merging can bring the count down to the limit: 31 rows with one repeated x leave 30 points,
    // merged but in table order, with complete still false.
    if (out.x.size() <= 30)
        return out;

    if (!std::is_sorted(out.x.begin(), out.x.end())) {
        // An index list is sorted so that each y moves with its x. The x values are distinct after
        // merging, so the unstable sort has no ties to reorder.
        std::vector<std::size_t> order(out.x.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return out.x[a] < out.x[b]; });
        std::vector<double> x2, y2;
        for (std::size_t o : order) {
            x2.push_back(out.x[o]);
            y2.push_back(out.y[o]);
        }
        out.x.swap(x2);
        out.y.swap(y2);
        out.rewrite = true;
    }
    // Cutting after the sort drops the largest x values.
    if (static_cast<int>(out.x.size()) > maxRows) {
        out.x.resize(static_cast<std::size_t>(maxRows));
        out.y.resize(static_cast<std::size_t>(maxRows));
    }
    out.complete = true;
    return out;
}

void RewriteSpectrumTable(GridModel& grid, const SpectrumPoints& points)
{
    GridModel::ColumnBatch batch(grid);
    const int n = static_cast<int>(points.x.size());
    for (int i = 0; i < n && i + 2 < grid.rowCount(); ++i) {
        grid.setCell(0, i + 2, std::to_string(i + 1));
        grid.setCell(1, i + 2, FormatFixed(points.x[i], points.xDecimals));
        grid.setCell(2, i + 2, FormatFixed(points.y[i], points.yDecimals));
        // The texts are rounded to the decimals found while reading; the numbers stored beside
        // them keep full precision, which matters for a merged mean.
        grid.setValue(1, i + 2, points.x[i]);
        grid.setValue(2, i + 2, points.y[i]);
    }
    int emptyX = 0;
    for (int row = n + 2; row < grid.rowCount(); ++row) {
        // The empty X cells are counted in total, not in a row, and the 13th ends the walk before
        // its own row is cleared.
        if (grid.cell(1, row).empty() && ++emptyX == 13)
            break;
        for (int c = 0; c < GridModel::ColumnCount; ++c)
            grid.clearCell(c, row);
    }
}

std::string SpectrumRangeProblem(const std::vector<double>& x, const std::vector<double>& y)
{
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]))
            return "A value of the spectrum is beyond the range of numbers: the analysis is not done.";
    double area = 0, squares = 0;
    for (std::size_t i = 0; i < n && n >= 2; ++i) {
        // An inner point weighs half the distance between its neighbours, an end point its whole
        // adjoining step: x = 0, 1, 3 gives 1, 1.5 and 2. The n >= 2 in the loop condition keeps
        // x[1] and x[n - 2] in bounds.
        const double w = i == 0 ? x[1] - x[0] : i == n - 1 ? x[n - 1] - x[n - 2] : (x[i + 1] - x[i - 1]) / 2;
        area += std::fabs(y[i]) * std::fabs(w);
        if (i >= 1 && i + 1 < n) {
            const double d = y[i] - (y[i - 1] + y[i + 1]) / 2;
            squares += d * d;
        }
    }
    if (!std::isfinite(area) || !std::isfinite(squares))
        return "The Y values are too large for the analysis: its areas and squares would pass the range of "
               "numbers (about 1.8E308). Scale the spectrum down and analyse it again.";
    return std::string();
}

double FirstNoiseEstimate(const std::vector<double>& x, const std::vector<double>& y)
{
    const int n = static_cast<int>(std::min(x.size(), y.size()));
    if (n == 0)
        return 0;
    const auto [mn, mx] = std::minmax_element(y.begin(), y.begin() + n);
    // The limit lies a sixteenth of the height above the minimum: y from 10 to 170 gives 20.
    const double t = *mn + (*mx - *mn) * 0.0625;
    // The first pass wants a point and both neighbours below the limit, which keeps out the feet
    // of peaks. The second asks this of the point alone and runs only when the first found
    // nothing.
    for (int pass = 0; pass < 2; ++pass) {
        double sum = 0;
        int count = 0;
        for (int i = 1; i <= n - 2; ++i) {
            const bool low = pass == 0 ? (y[i] < t && y[i - 1] < t && y[i + 1] < t) : y[i] < t;
            if (!low)
                continue;
            const double d = y[i] - (y[i - 1] + y[i + 1]) / 2;
            sum += d * d;
            ++count;
        }
        if (count > 0)
            return std::sqrt(sum / count);
    }
    // No low inner point was found, so 2 percent of the height stands in; for a flat spectrum that
    // is 0.
    return (*mx - *mn) * 0.02;
}

TestSpectrum MakeTestSpectrum(int count, bool demonstration)
{
    struct Peak {
        double c, k, module, demo;
    };
    static const Peak peaks[] = {
        {17.5, 17, 35, 3}, {19, 19, 50, 0},   {30, 30, 35, 35}, {37, 36, 5, 5},  {46.5, 38, 50, 60}, {50, 41, 90, 0},
        {52.5, 44, 60, 0}, {56, 46, 40, 40}, {65, 60, 4, 4},   {86, 60, 30, 30}, {92, 60, 6, 6},
    };
    TestSpectrum out;
    const double step = 88.0 / count;
    // For 512 and 256 points the step (0.171875 and 0.34375) is exact in binary, so the repeated
    // addition reaches 100 after exactly that many points.
    for (double x = 12; x < 100; x += step) {
        double y = 30 * std::exp(-0.002 * (x - 30) * (x - 30));
        for (const Peak& p : peaks) {
            const double a = demonstration ? p.demo : p.module;
            if (a != 0)
                y += a * std::exp(-(x - p.c) * (x - p.c) / (0.03 * p.k));
        }
        y += RandomBelow(100) * 1.5 * 0.01;
        out.x.push_back(FormatFixed(x, 3));
        out.y.push_back(FormatFixed(y, 3));
    }
    return out;
}

} // namespace numexa
