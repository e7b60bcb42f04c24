// The display text written into a buffer against the formatter it replaced
// (kept here, as it was, as the reference): identical texts for random
// doubles of every magnitude, every count of decimals, the limits of the
// exponent form and their neighbours, the smallest subnormal, signed zeros,
// the values whose rounding carries into a new digit, and both separators.

#include "formula/NumberText.h"

#include <gtest/gtest.h>

#include "support/SanitizedBuild.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace numexa;

namespace {

constexpr int kRandomValues = test::kSanitizedBuild ? 150000 : 1000000;

// The former formatter, through std::string temporaries.
std::string OldPrintFixed(double x, int decimals)
{
    decimals = std::clamp(decimals, 0, 1100);
    std::string out(340 + static_cast<std::size_t>(decimals), '\0');
    auto res = std::to_chars(out.data(), out.data() + out.size(), x, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) return std::string();
    out.resize(static_cast<std::size_t>(res.ptr - out.data()));
    return out;
}

std::string OldPrintExponent12(double x)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 12);
    if (res.ec != std::errc()) return std::string();
    std::string out(buf, res.ptr);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

void OldCutTrailingZeros(std::string& s)
{
    if (s.find('.') == std::string::npos) return;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
}

std::string OldFormatNumber(double x, const NumberDisplay& display)
{
    if (!std::isfinite(x)) return "?";
    const double ax = std::fabs(x);
    const bool exponentForm =
        x != 0.0 &&
        (ax >= display.largeLimit ||
         (ax <= display.smallLimit && display.forceExponent && display.calcMode <= 7));
    std::string out;
    if (exponentForm) {
        std::string full = OldPrintExponent12(x);
        std::size_t ePos = full.find('E');
        std::string mantissa = full.substr(0, ePos);
        while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.') mantissa.push_back('0');
        out = mantissa + full.substr(ePos);
    } else {
        int d = 0;
        if (ax >= 1.0) {
            const double whole = std::trunc(ax);
            if (whole < 1e15) {
                d = 1;
                for (double p = 10.0; whole >= p; p *= 10.0)
                    ++d;
            } else {
                d = static_cast<int>(OldPrintFixed(whole, 0).size());
            }
        }
        out = OldPrintFixed(x, 12 - d);
        OldCutTrailingZeros(out);
        if (out == "-0") out = "0";
    }
    if (DecimalCommaCount > 4) {
        std::size_t p = out.find('.');
        if (p != std::string::npos) out[p] = ',';
    }
    return out;
}

// The displays the window uses: default limits, raised and lowered ones,
// the exponent forced (in a calculator mode and in a module), and no limit.
std::vector<NumberDisplay> Displays()
{
    std::vector<NumberDisplay> out;
    for (double large : {1e10, 1e15, 1e3, 1e300})
        for (bool force : {false, true})
            for (int mode : {0, 8}) {
                NumberDisplay d;
                d.largeLimit = large;
                d.smallLimit = large == 1e3 ? 1e-3 : 1e-10;
                d.forceExponent = force;
                d.calcMode = mode;
                out.push_back(d);
            }
    return out;
}

class NumberTextFormatterTest : public ::testing::Test {
protected:
    void TearDown() override { DecimalCommaCount = 0; }

    // Both separators, every display (or the one given); false at the first difference.
    bool Same(double x, int only = -1)
    {
        for (int comma : {0, 5}) {
            if (only >= 0 && comma != (only % 2) * 5)
                continue;
            DecimalCommaCount = comma;
            for (std::size_t k = 0; k < displays.size(); ++k) {
                if (only >= 0 && k != static_cast<std::size_t>(only / 2) % displays.size())
                    continue;
                const NumberDisplay& d = displays[k];
                char buf[NumberTextCapacity];
                const std::string fast(buf, FormatNumberInto(buf, x, d));
                const std::string old = OldFormatNumber(x, d);
                if (fast != old || FormatNumber(x, d) != old) {
                    ADD_FAILURE() << "x=" << x << " (" << std::hexfloat << x << std::defaultfloat
                                  << ") large=" << d.largeLimit << " force=" << d.forceExponent
                                  << " mode=" << d.calcMode << " comma=" << comma << ": '" << fast << "' vs '"
                                  << old << "'";
                    return false;
                }
            }
        }
        return true;
    }

    std::vector<NumberDisplay> displays = Displays();
};

} // namespace

TEST_F(NumberTextFormatterTest, EdgeValuesGiveTheFormerTexts)
{
    std::vector<double> values = {0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308, 1e-320,
                                  std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                                  1e-13, -1e-13, 4e-13, 5e-13, 6e-13, -5e-13, 0.1, 1.0 / 3.0, 2.0 / 3.0};
    // Every count of integer digits, so every count of decimals, with the
    // values whose 12 places carry into a new leading digit on either side.
    double p = 1e-16;
    for (int k = -16; k <= 22; ++k, p *= 10.0) {
        for (double m : {1.0, 9.999999999995, 9.9999999999995, 9.99999999999949, 9.99999999999951, 5.0, 1.5, 2.5,
                         1.0000000000005, 1.00000000000049, 1.23456789012345678}) {
            const double v = m * p;
            for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, 1e308), -v})
                values.push_back(w);
        }
    }
    // The limits of the exponent form and their neighbours.
    for (double limit : {1e10, 1e15, 1e3, 1e300, 1e-10, 1e-3, 1e16, 1e17})
        for (double w : {limit, std::nextafter(limit, 0.0), std::nextafter(limit, 1e308)}) {
            values.push_back(w);
            values.push_back(-w);
        }
    // Halves at the last place kept, which round to even in the exact binary value.
    for (double h : {0.0000000000005, 0.0000000000015, 0.0000000000025, 1234567.8900005, 99999999999.95,
                     999999999999.5, 0.5, 1.5, 2.5, 1e15 - 0.5, 1e15 + 1})
        values.push_back(h);
    // Nines that carry through every kept place, and cut digits just below,
    // at and just above a half, in every magnitude from 1e-6 to 1e11.
    for (double scale = 1e-6; scale < 1e11; scale *= 10.0)
        for (int nines = 9; nines <= 17; ++nines) {
            const double below = 1.0 - std::pow(10.0, -nines);
            for (double m : {below, 10.0 * below, -below, 0.5 + 0.498e-12, 0.5 + 0.4995e-12, 0.5 + 0.5e-12,
                             0.5 + 0.5005e-12, 0.5 + 0.501e-12, 1.0 + 4.99e-12, 1.0 + 5.01e-12})
                values.push_back(m * scale);
        }
    for (double v : values)
        if (!Same(v))
            return;
}

TEST_F(NumberTextFormatterTest, RandomDoublesGiveTheFormerTexts)
{
    // Fewer under the sanitizers, which run the same code many times slower.
    std::mt19937_64 gen(20261226);
    std::uniform_int_distribution<int> digits(-15, 25);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < kRandomValues; ++i) {
        double x;
        if (i % 2 == 0) {
            // Any bit pattern: every exponent, subnormals, infinities, not-a-numbers.
            const std::uint64_t bits = gen();
            std::memcpy(&x, &bits, sizeof x);
        } else {
            // The magnitudes a table holds, where the decimals count.
            x = mantissa(gen) * std::pow(10.0, digits(gen));
            if (gen() & 1) x = -x;
        }
        // One display and separator per value, in turn.
        if (!Same(x, i))
            return;
    }
}
