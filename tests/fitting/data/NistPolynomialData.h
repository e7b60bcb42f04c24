/*
 * Builds polynomial fitting problems with known answers, so that a fit can be checked against
 * expected coefficients, residual deviation, R squared and F. Small generator functions produce
 * the x and y values, and Sets() pairs them with the expected figures. Nothing is shared between
 * calls: Sets() returns new vectors each time.
 */
#pragma once
// Reference data sets for linear least squares: Wampler1 to Wampler5 and
// Pontius, with their certified values, from the NIST Statistical Reference
// Datasets (StRD), https://www.itl.nist.gov/div898/strd/ (public reference data).

#include <vector>

namespace nist {

// Filled by position in Sets(), so the member order matters. x and y pair up by index, and
// certified needs order + 1 entries.
struct PolynomialSet {
    const char* name;
    int order;
    std::vector<double> x, y;
    std::vector<double> certified; // B0, B1, ... (ascending powers)
    double residualSD;
    double rSquared;
    double fRatio; // 0 where the certified F lies above the fit's clamp of 999999
    double coefficientTolerance; // relative, every coefficient
};

inline std::vector<double> WamplerX()
{
    std::vector<double> x;
    for (int i = 0; i <= 20; ++i) x.push_back(i);
    return x;
}

// The plain polynomial plus k times a fixed error pattern: at x = 2 it gives 63 for k = 0 and 63 +
// 2048 = 2111 for k = 1.
inline std::vector<double> WamplerY(double k)
{
    static const double e[21] = {759,  -2048, 2048,  -2048, 2523, -2048, 2048,  -2048, 1838, -2048, 2048,
                                 -2048, 1838, -2048, 2048,  -2048, 2523, -2048, 2048, -2048, 759};
    std::vector<double> y;
    for (int i = 0; i <= 20; ++i) {
        const double x = i;
        y.push_back(1 + x + x * x + x * x * x + x * x * x * x + x * x * x * x * x + k * e[i]);
    }
    return y;
}

inline std::vector<double> Wampler2Y()
{
    std::vector<double> y;
    for (int i = 0; i <= 20; ++i) {
        // Integer arithmetic leaves the final division as the only rounding: x = 10 gives 600000,
        // hence 6.
        const long long x = i;
        // 1 + 0.1x + ... + 0.00001x^5 is exact with five decimals.
        const long long scaled = 100000 + 10000 * x + 1000 * x * x + 100 * x * x * x + 10 * x * x * x * x
                                 + x * x * x * x * x;
        y.push_back(static_cast<double>(scaled) / 100000.0);
    }
    return y;
}

inline std::vector<double> PontiusX()
{
    std::vector<double> x;
    // The same 20 loads run twice, 150000 to 3000000, so i = 0 and i = 20 share an x; the y
    // literals in Sets() follow this order.
    for (int i = 0; i < 40; ++i) x.push_back(150000.0 * (i % 20 + 1));
    return x;
}

inline std::vector<PolynomialSet> Sets()
{
    const std::vector<double> ones(6, 1.0);
    return {
        {"Wampler1", 5, WamplerX(), WamplerY(0), ones, 0.0, 1.0, 0.0, 1e-9},
        {"Wampler2", 5, WamplerX(), Wampler2Y(), {1.0, 0.1, 0.01, 0.001, 0.0001, 0.00001}, 0.0, 1.0, 0.0, 1e-9},
        {"Wampler3", 5, WamplerX(), WamplerY(1), ones, 2360.14502379268, 0.999995559025820, 675524.458240122, 1e-9},
        {"Wampler4", 5, WamplerX(), WamplerY(100), ones, 236014.502379268, 0.957478440825662, 67.5524458240122,
         1e-9},
        {"Wampler5", 5, WamplerX(), WamplerY(10000), ones, 23601450.2379268, 0.224668921574940E-02,
         6.7552445824012241E-03, 3.16e-8},
        {"Pontius", 2, PontiusX(),
         {.11019, .21956, .32949, .43899, .54803, .65694, .76562, .87487, .98292, 1.09146,
          1.20001, 1.30822, 1.41599, 1.52399, 1.63194, 1.73947, 1.84646, 1.95392, 2.06128, 2.16844,
          .11052, .22018, .32939, .43886, .54798, .65739, .76596, .87474, .98300, 1.09150,
          1.20004, 1.30818, 1.41613, 1.52408, 1.63159, 1.73965, 1.84696, 1.95445, 2.06177, 2.16829},
         {0.673565789473684E-03, 0.732059160401003E-06, -0.316081871345029E-14}, 0.205177424076185E-03,
         0.999999900178537, 0.0, 1e-12},
    };
}

} // namespace nist
