/*
 * Computes the curves and points of the guide pictures from fixed formulas and constants, so each
 * call gives the same numbers. Sampled turns a function into evenly spaced points for the fit and
 * equation pictures, while the spectrum fills its lists channel by channel. The x and y lists of a
 * curve grow together and keep the same length.
 */
#include "guide/GuidePictureData.h"

#include <array>
#include <cmath>
#include <numbers>

namespace numexa {

namespace {

double FitPolynomial(double x)
{
    return 0.4 + 1.35 * x - 0.045 * x * x;
}

template <typename F>
CurveData Sampled(double from, double to, int count, F f)
{
    CurveData d;
    d.x.reserve(static_cast<std::size_t>(count));
    d.y.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Both ends are included, so there are count - 1 steps and count must be at least 2. From
        // 0.5 to 10.5 with 101 samples the step is 0.1.
        const double x = from + (to - from) * i / (count - 1);
        d.x.push_back(x);
        d.y.push_back(f(x));
    }
    return d;
}

} // namespace

FitPictureData FitPictureSample()
{
    // Readings scattered a little about the curve, as a calibration's are.
    constexpr std::array<double, 10> kScatter{0.12, -0.18, 0.09, 0.21, -0.14, -0.06, 0.17, -0.2, 0.08, -0.1};
    FitPictureData d;
    for (std::size_t i = 0; i < kScatter.size(); ++i) {
        const double x = 1.0 + static_cast<double>(i);
        d.points.x.push_back(x);
        // At x = 1 the polynomial gives 1.705, and the first scatter value lifts the point to
        // 1.825.
        d.points.y.push_back(FitPolynomial(x) + kScatter[i]);
    }
    d.curve = Sampled(0.5, 10.5, 101, FitPolynomial);
    return d;
}

EquationPictureData PolynomialPictureSample()
{
    EquationPictureData d;
    d.curve = Sampled(-3.0, 4.0, 141, [](double u) { return (u + 2.0) * (u - 0.5) * (u - 3.0); });
    d.roots = {-2.0, 0.5, 3.0};
    return d;
}

EquationPictureData GeneralEquationPictureSample()
{
    EquationPictureData d;
    d.curve = Sampled(0.5, 26.0, 511, [](double x) { return std::sin(x) * (1.0 + 0.3 * std::cos(x / 2.0)); });
    // The second factor of F(x) stays between 0.7 and 1.3, so only sin(x) makes zeros. 8 pi is
    // about 25.1 and still in range; 9 pi would lie beyond 26.
    for (int k = 1; k <= 8; ++k)
        d.roots.push_back(k * std::numbers::pi);
    return d;
}

SpectrumPictureData SpectrumPictureSample()
{
    struct Peak {
        double centre, height, width;
    };
    // Centre and width are in channels. Overlapping peaks add up: at channel 250 the peak at 230
    // still adds about 0.8 to the height of 35.
    constexpr std::array<Peak, 9> kPeaks{{{40, 55, 4},
                                          {75, 30, 5},
                                          {92, 42, 4},
                                          {140, 70, 6},
                                          {190, 25, 5},
                                          {230, 48, 7},
                                          {250, 35, 5},
                                          {320, 60, 8},
                                          {420, 28, 9}}};
    SpectrumPictureData d;
    for (int i = 0; i < 512; ++i) {
        // The channel number is also the index into each list, which DrawSpectrumPicture relies on
        // to find a peak by its centre.
        const double x = i;
        const double background = 10.0 + 45.0 * std::exp(-x / 150.0);
        double net = 0;
        for (const Peak& p : kPeaks)
            net += p.height * std::exp(-0.5 * std::pow((x - p.centre) / p.width, 2));
        d.background.x.push_back(x);
        d.background.y.push_back(background);
        d.net.x.push_back(x);
        d.net.y.push_back(net);
        d.measured.x.push_back(x);
        d.measured.y.push_back(background + net);
    }
    for (const Peak& p : kPeaks)
        d.peakCentres.push_back(p.centre);
    return d;
}

} // namespace numexa
