// The spectrum's input check against the range of numbers: the analysis sums
// Y times the X steps and squares Y's second differences; points for which
// either would overflow, or that hold a value that is no finite number, are
// refused before anything is worked out.

#include "modules/SpectrumInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace numexa {
namespace {

TEST(SpectrumRangeTest, PointsWhoseSumsWouldOverflowAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double peak;  // the Y of point 30 over a floor of 1
        double dx;    // the X step
        bool refused;
    };
    const Case cases[] = {
        {"an ordinary spectrum", 1e4, 0.5, false},
        {"a peak of 1E150: its squares still fit", 1e150, 1, false},
        {"a peak of 1E155: its squares do not", 1e155, 1, true},
        {"a peak of 1E307 over steps of 100: its area does not fit", 1e307, 100, true},
        {"a peak of 0.95E308", 0.95e308, 1, true},
        {"a peak of 1E300 over tiny steps", 1e300, 1e-10, true}, // squares
        {"a peak that is no finite number", inf, 1, true},
        {"a step that is no finite number", 10, inf, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> x, y;
        for (int i = 0; i < 60; ++i) {
            x.push_back(i * c.dx);
            y.push_back(i == 30 ? c.peak : 1.0);
        }
        const std::string problem = SpectrumRangeProblem(x, y);
        EXPECT_EQ(!problem.empty(), c.refused) << problem;
        if (c.refused)
            EXPECT_NE(problem.find("range of numbers"), std::string::npos) << problem;
    }
}

} // namespace
} // namespace numexa
