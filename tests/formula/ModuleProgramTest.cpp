// The replayed module expression against the literal evaluation: the same
// value, bit for bit, and the same message code on failure.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "formula/ColumnProgram.h"
#include "formula/EngineTestWorld.h"
#include "formula/Expression.h"
#include "modules/GeneralEquation.h"

namespace numexa::test {
namespace {

// Brings the engine into calculation mode 9 and offers the two steps the tests need: prepare once
// per equation, then literal for each x. ModuleProgram::build also relies on a prepared context,
// so prepare has to succeed first.
struct ModuleWorld : EngineWorld {
    ModuleWorld() { *ctx.CalcMode = 9; }

    // Prepares the equation in x as the modules do.
    bool prepare(const std::string& equation)
    {
        std::string source;
        if (!CheckEquationText(equation, source))
            return false;
        *ctx.EquationSource = source;
        // The count starts again from 0 so that what is stored below belongs to this equation
        // alone. Both results are copied only after PrepareExpression succeeds; after a failure
        // there the source text has already changed, but the prepared equation has not.
        ctx.TempCount = 0;
        if (!PrepareExpression(ctx, -2))
            return false;
        *ctx.PreparedTempCount = ctx.TempCount;
        *ctx.PreparedEquation = ctx.WorkText;
        return true;
    }

    bool literal(double x, double& value, int& code)
    {
        // Old messages are cleared so that back() can only be one from this evaluation. With no
        // message the code is 0, so the returned flag, not the code, tells success. The value is
        // copied out even on failure.
        ctx.FieldValues[0] = x;
        messages.clear();
        const FieldEvaluation r = EvaluateField(ctx, -2);
        code = messages.empty() ? 0 : static_cast<int>(messages.back());
        value = *ctx.EquationValue;
        return r.ok;
    }
};

bool SameBits(double a, double b)
{
    // Comparing with == would accept 0 for -0 and reject a not-a-number against itself; comparing
    // the bytes does neither.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ModuleProgram, ReplayEqualsTheTextReduction)
{
    const char* equations[] = {
        "x<2>-4",          "ln(x)",           "acos(x)",        "asin(x/3)+x",    "1/x",
        "tan(x)",          "e<x>",            "x<3>-2x+1",      "sin(x)*cos(2x)", "log(x+1)-2",
        "(x-1)/(x+2)",     "fabs(x)-0.5",     "x<0.5>",         "2<x>-10",        "sinh(x)/cosh(x)-tanh(x)",
        "pi*x-e",          "10/(x-3)+1",      "ln(x)*x",        "x*x*x*x*x*x",    "atan(x)+1/x<2>",
    };
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> wide(-800, 800), narrow(-3, 3);
    int failures = 0;
    for (const char* eq : equations) {
        SCOPED_TRACE(eq);
        ModuleWorld w;
        ASSERT_TRUE(w.prepare(eq));
        w.ctx.FieldValues[0] = 0.5;
        ModuleProgram program;
        ASSERT_TRUE(program.build(w.ctx));
        // The fixed points sit on the edges of the equations: 0 for 1/x and ln(x), 3 for 10/(x-3),
        // -2 for (x-1)/(x+2), pi/2 for tan(x), and 710, just past 709.78, where e<x> leaves the
        // double range.
        std::vector<double> xs = {0, 1, -1, 2, 3, -2, 1e-300, 710, -710, M_PI / 2, 1e308};
        for (int k = 0; k < 400; ++k)
            xs.push_back(k % 2 ? wide(gen) : narrow(gen));
        for (double x : xs) {
            double lv = 0, rv = 0;
            int lc = 0, rc = 0;
            const bool lok = w.literal(x, lv, lc);
            const bool rok = program.compute(w.ctx, x, rv, rc);
            ASSERT_EQ(lok, rok) << "x = " << x;
            failures += lok ? 0 : 1;
            if (lok)
                EXPECT_TRUE(SameBits(lv, rv)) << "x = " << x << ": " << lv << " and " << rv;
            else
                EXPECT_EQ(lc, rc) << "x = " << x;
        }
    }
    // 20 equations at 411 points make 8220 evaluations. Without this floor the comparison of
    // message codes could go unused and the test would still pass.
    EXPECT_GT(failures, 500); // the domains' edges were met
}

TEST(ModuleProgram, RecordedWhereTheExpressionFails)
{
    // Recorded at x = -1, where ln fails: the program still serves x > 0.
    ModuleWorld w;
    ASSERT_TRUE(w.prepare("ln(x)+1"));
    w.ctx.FieldValues[0] = -1;
    ModuleProgram program;
    ASSERT_TRUE(program.build(w.ctx));
    double v = 0;
    int code = 0;
    // ln(e) + 1 = 2, so a program built from a failing x must still hold the steps after the ln.
    ASSERT_TRUE(program.compute(w.ctx, std::exp(1.0), v, code));
    EXPECT_DOUBLE_EQ(v, 2.0);
    EXPECT_FALSE(program.compute(w.ctx, -1, v, code));
    double lv = 0;
    int lc = 0;
    EXPECT_FALSE(w.literal(-1, lv, lc));
    EXPECT_EQ(code, lc);
}

} // namespace
} // namespace numexa::test
