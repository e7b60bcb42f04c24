#pragma once
// The data the main-menu guide pictures are drawn from: a calibration with
// its fitted curve, a cubic F(U) with three roots, an oscillating F(x) with
// eight zero crossings, and a measured spectrum made of a falling background
// and nine Gaussian peaks. Generated, not measured; pure functions.

#include <vector>

namespace numexa {

struct CurveData {
    std::vector<double> x;
    std::vector<double> y;
};

struct FitPictureData {
    CurveData points; // measured Xi, Yi
    CurveData curve;  // the fitted polynomial through them
};

struct EquationPictureData {
    CurveData curve;
    std::vector<double> roots; // where the curve crosses zero, ascending
};

struct SpectrumPictureData {
    CurveData measured;
    CurveData background;
    CurveData net;                 // measured - background
    std::vector<double> peakCentres; // P1 to P9, by channel
};

FitPictureData FitPictureSample();
// F(U) = (U + 2)(U - 0.5)(U - 3) over -3 to 4.
EquationPictureData PolynomialPictureSample();
// F(x) = sin(x)(1 + 0.3 cos(x / 2)) over 0.5 to 26, zero at pi to 8 pi.
EquationPictureData GeneralEquationPictureSample();
SpectrumPictureData SpectrumPictureSample();

} // namespace numexa
