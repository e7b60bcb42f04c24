#pragma once
// Synthetic spectra for the peak analysis, shared by the tests and the
// benchmarks: Gaussian peaks h * exp(-(x - x0)^2 / w) on a sloping background
// with a small deterministic scatter (the same points on every run).

#include <cmath>
#include <cstdint>
#include <vector>

namespace numexa::test {

struct SyntheticPeak {
    double position, height, w;
};

struct SyntheticSpectrum {
    std::vector<double> x, y;
};

// A scatter in [-amplitude, amplitude] from the point's index alone.
inline double ScatterAt(int i, double amplitude)
{
    std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u + 12345u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return amplitude * (static_cast<double>(h % 20001u) / 10000.0 - 1.0);
}

inline SyntheticSpectrum MakeSyntheticSpectrum(int count, double x0, double spacing, double base, double slope,
                                               double scatter, const std::vector<SyntheticPeak>& peaks)
{
    SyntheticSpectrum s;
    for (int i = 0; i < count; ++i) {
        const double x = x0 + spacing * i;
        double y = base + slope * x + ScatterAt(i, scatter);
        for (const SyntheticPeak& p : peaks)
            y += p.height * std::exp(-(x - p.position) * (x - p.position) / p.w);
        s.x.push_back(x);
        s.y.push_back(y);
    }
    return s;
}

// 8000 points 0.05 apart with ten separate Gaussians of 30 to 60 points'
// half width and heights from 40 to 400.
inline SyntheticSpectrum TenGaussians8000()
{
    std::vector<SyntheticPeak> peaks;
    for (int k = 0; k < 10; ++k)
        peaks.push_back({20.0 + 38.0 * k, 40.0 + 40.0 * ((k * 7) % 10), 1.2 + 0.25 * (k % 4)});
    return MakeSyntheticSpectrum(8000, 0.0, 0.05, 50.0, 0.02, 0.8, peaks);
}

// 2000 points 0.1 apart: a lone peak, two pairs closer than their half
// widths, a shoulder and a triplet, so that the overlap separation searches
// trial widths and heights.
inline SyntheticSpectrum OverlappingPeaks2000()
{
    const std::vector<SyntheticPeak> peaks{
        {20.0, 120.0, 3.0},   {50.0, 200.0, 3.2},  {52.6, 110.0, 3.0},  {90.0, 80.0, 4.0},
        {92.2, 150.0, 3.6},   {130.0, 260.0, 3.4}, {133.5, 60.0, 3.0},  {165.0, 100.0, 3.0},
        {168.0, 140.0, 3.2}, {171.2, 90.0, 3.0},
    };
    return MakeSyntheticSpectrum(2000, 0.0, 0.1, 20.0, 0.05, 0.5, peaks);
}

} // namespace numexa::test
