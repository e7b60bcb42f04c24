#pragma once
// The spectrum analysis without a window: one analysis state holds the points
// (x, measured y, background, net), the noise, the typical peak width in
// points, the background mask and the largest peak height seen by the level
// slicing; every routine works on the state passed in. The arrays are sized
// from the points (a working copy may be densified up to 25,000 points or to
// four times the points for the peak search). A peak is the Gaussian
// h * exp(-(x - x0)^2 / w); its half width is the full width at half maximum
// 2 * sqrt(w * ln 2). Progress is reported through a callback with the bar's
// position (0 to 100); the window processes its messages there.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace numexa {

struct SpectrumAnalysis {
    std::vector<double> x, y, background, net;
    int n = 0;
    double noise = 0;
    int peakWidth = 1;
    std::vector<std::uint8_t> mask; // 1 background point, 0 peak point
    double spectrumMax = 0;
    bool backgroundFound = true;
    double progress = 0;
    std::function<void(int position)> onProgress;
    // The pairs of the next log-parabola fit (x, y) and the last good fit's C0, C1, C2.
    std::vector<double> fitPairs;
    int fitPairCount = 0;
    std::array<double, 3> fitCoefficients{};

    // Sets the points (x and y); background and net empty, mask all 1.
    void setPoints(const std::vector<double>& xs, const std::vector<double>& ys);
    void reportProgress(double position);
};

// Slope scatter of the window start .. start + count - 1 (returned) and the
// scatter of its y; both 0 for fewer than 3 points.
double WindowRoughness(const SpectrumAnalysis& s, int start, int count, double& yScatter);
// Whether the window is smooth: its slope scatter below slopeLimit and, unless
// slopeOnly, the y scatter of its first count - 1 points below yLimit.
bool IsQuietWindow(const SpectrumAnalysis& s, int start, int count, bool slopeOnly, double yLimit, double slopeLimit);

// The background from a mask of n bytes (straight lines across peak
// stretches, extrapolated at the ends), floored at 0.2 * noise; copies the mask.
void BuildBackground(SpectrumAnalysis& s, const std::vector<std::uint8_t>& mask);
// Sets backgroundFound and, when it is true, the peak width, noise, largest
// height, mask, background and net. x, y and n end as they came in.
bool EstimateBackground(SpectrumAnalysis& s);
// Marks stretches where the background bulges above its chord as peak points.
void MarkBackgroundBumps(SpectrumAnalysis& s, std::vector<std::uint8_t>& mask);
// Typical peak width in points from the slopes and a level slicing of y; -1
// when none could be measured.
int EstimatePeakWidth(SpectrumAnalysis& s, const std::vector<double>& slopes, int first, int last);

struct LevelRegion {
    int peak = 0, start = 0, end = 0;
    std::uint8_t hump = 0; // 1: a broad hump of the background
};
// Peak regions of the level slicing, sorted by peak point; raises y values
// below 0.1 * noise to that value and sets spectrumMax.
std::vector<LevelRegion> FindLevelRegions(SpectrumAnalysis& s);

// ln y = C0 + C1 x + C2 x^2 through the first fitPairCount pairs (y floored at
// 0.05 * noise in the pairs); the F ratio, or -1 when the fit fails (the
// coefficients then keep their values).
double FitLogParabola(SpectrumAnalysis& s);
// Best F ratio (0 or -1 when none) with the position and width parameter of
// the main peak of data (the points start .. start + count - 1).
double EstimatePeakShape(SpectrumAnalysis& s, int start, int count, double& position, double& w,
                         const double* data);
double GaussianArea(double w, double h);

struct RunPeaks {
    std::vector<int> index, left, right;
    std::vector<double> height;
    bool nearMain = false;
    int size() const { return static_cast<int>(index.size()); }
};
RunPeaks FindRunPeaks(const SpectrumAnalysis& s, int start, int count, int minWidth, const double* data);
RunPeaks FindResidualPeaks(const SpectrumAnalysis& s, int start, int count, int mainIndex, int minWidth,
                           int expectedWidth, double threshold, const double* data);

// The peak lists of one peak search (position, height, width parameter).
struct PeakList {
    std::vector<double> position, height, width;
    std::size_t capacity = 0;
    bool full() const { return position.size() >= capacity; }
    void add(double p, double h, double w);
};
// One separation step on a run's data: may store one peak and leaves the
// residual; 1 when a peak was stored.
int FitNextPeak(SpectrumAnalysis& s, int start, int count, bool& done, PeakList& peaks, std::vector<double>& residual,
                double threshold, double x0, double w0, const double* data);

struct FoundPeak {
    double position = 0, height = 0, w = 0, area = 0;
    bool showPercent = true;                        // the half width's share of the position is shown
    std::vector<std::array<double, 2>> curve;       // dotted curve of a peak sharing its run, else empty
};
struct PeakSearch {
    std::vector<FoundPeak> peaks;
    double netArea = 0, backgroundArea = 0, totalArea = 0;
};
// Largest peak curves a search draws and largest peak index list.
inline constexpr int MaxPeakCurves = 500;
inline constexpr int MaxPeakIndices = 3000;
// The peak search on x, y, background and net; sets noise and the mask anew
// and leaves n, the peak width and the arrays as they came in.
PeakSearch FindSpectrumPeaks(SpectrumAnalysis& s);
// Total and background areas by the points' weights.
void SpectrumAreas(const SpectrumAnalysis& s, double& total, double& background);
// Points of the dotted curve of a peak, centring the position on the net values.
std::vector<std::array<double, 2>> PeakCurvePoints(const SpectrumAnalysis& s, double& position, double w, double h);
// The point index of each position (the nearer of the two points around it,
// the left one on a tie). A position beyond either end (a peak fitted at the
// edge of the spectrum) takes that end's point, so that the k-th index still
// labels the k-th peak of the table.
std::vector<int> PeakIndicesOf(const SpectrumAnalysis& s, const std::vector<double>& positions);

// Two clicks on the background curve at points a < b: after two left clicks
// the points between become peak points (the ends too at the spectrum's ends),
// after two right clicks a .. b become background; the background is rebuilt
// and net = y - background, at least 0.
void EditBackground(SpectrumAnalysis& s, int a, int b, bool peak);

} // namespace numexa
