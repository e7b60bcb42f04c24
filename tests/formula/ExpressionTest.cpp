// The preparation and the two reduction passes, case by case.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formula/Expression.h"
#include "formula/NumberText.h"
#include "formula/EngineTestWorld.h"

using namespace numexa;
using numexa::test::EngineWorld;

namespace {

// Checks how a formula is turned into a working text and then worked down to single values.
// Preparation rewrites the notation and moves constants, field values and cell contents into
// numbered temporaries, written &k# in the text. ReduceOperators and ReduceFunctions then replace
// operations and calls by new temporaries, and UnwrapTemporaries drops brackets that hold nothing
// but a temporary. The pass tests load the working text by hand, so they do not depend on
// preparation. Text, slot values, slot count and reported message codes live in an EngineWorld,
// and the cases in a table each get a fresh one.
const std::string kDegree(1, static_cast<char>(0xB0));

struct PrepCase {
    std::string formula;
    std::string expected; // the working text after preparation
};

TEST(PrepareExpression, RewritesNotationIntoTheWorkingText)
{
    // A leading or bracketed minus becomes a product with a temporary, so -5+3 turns into
    // (&0#*1)*5+3, while the minus in 2*-3 stays as a sign. A power on a function name moves
    // behind the call, as in sin<2>30. Powers that cover the whole argument of a logarithm come
    // out as factors: log(2<3><4>) gives 3*4*log(2). A factorial that makes up the whole formula
    // is written as its value plus one, then minus 1: 5! is 120 and becomes 121.000000-1, whereas
    // 3!+1 becomes plain 6+1.
    const PrepCase cases[] = {
        {"x=5", "5"},
        {"[2+3]*{4}", "(2+3)*4"},
        {"(2)(3)", "2*3"},
        {"2(3)", "2*3"},
        {"2pi", "2*(&0#)"},
        {"50%", "50*&0#"},
        {"-5+3", "(&0#*1)*5+3"},
        {"2<-3>", "2<&0#*3>"},
        {"2*-3", "2*-3"},
        {"2*(-3)", "2*(&0#*3)"},
        {"A<2>3", "(A)<2>*3"},
        {"sin30", "sin(30)"},
        {"log2.5", "log(2.5)"},
        {"sin30" + kDegree, "sin(30*&0#)"},
        {"sin<2>(A)", "sin((A))<2>"},
        {"sin<2>30", "sin(30)<2>"},
        {"log(100<10>)", "10*log(100)"},
        {"log(2<3><4>)", "3*4*log(2)"},
        {"ln(e<2>)", "2*ln((&0#))"},
        {"log((1+2)<3>)", "3*log((1+2))"},
        // The powers stay where they are unless they apply to the whole argument.
        {"log(1+2<2>)", "log(1+2<2>)"},
        {"log(2pi<2>)", "log(2*(&0#)<2>)"},
        {"log((1)+(2)<2>)", "log(1+2<2>)"},
        {"fmod(A,2)", "fmod((A),2)"},
        {"fmod(2pi,3)", "fmod((2*(&0#)),3)"},
        {"fmod(7,1+2)", "fmod(7,(1+2))"},
        {"3!+1", "6+1"},
        {"5!", "121.000000-1"},
        {"0!", "2.000000-1"},
        {"((5))+1", "5+1"},
        {"sin((5))", "sin(5)"},
        {"1 + 2", "1+2"},
    };
    for (const PrepCase& c : cases) {
        SCOPED_TRACE(c.formula);
        EngineWorld w;
        EXPECT_EQ(w.prepared(c.formula), c.expected);
        EXPECT_TRUE(w.preparedOk);
    }
}

TEST(PrepareExpression, TemporariesHoldTheConstants)
{
    // The minus sign is stored as the factor -1 in slot 0, which is the &0# of (&0#*1)*5+3.
    EngineWorld w;
    w.prepared("-5+3");
    EXPECT_EQ(w.ctx.TempCount, 1);
    EXPECT_EQ(w.temp(0), -1.0);

    // Slots are numbered afresh in each preparation, and they follow the order of the rewriting
    // steps, not the order in the formula: percent comes first here although the degree sign
    // stands before it. The degree sign is the single byte 0xB0, so a two-byte UTF-8 form would be
    // a different input.
    w.prepared("30" + kDegree + "+50%+pi+e");
    ASSERT_EQ(w.ctx.TempCount, 4);
    EXPECT_EQ(w.temp(0), 0.01);
    EXPECT_EQ(w.temp(1), PiConstant() / 180.0);
    EXPECT_EQ(w.temp(2), PiConstant());
    EXPECT_EQ(w.temp(3), EConstant());
}

TEST(PrepareExpression, DecimalCommaRisesOncePerPreparation)
{
    // The steps share one world and a counter that outlives each preparation, so their order
    // matters. The counter rises by one per formula with a decimal comma, however many commas it
    // has: 3,5+2,5 takes it from 1 to 2. A comma that separates the arguments of fmod does not
    // count.
    EngineWorld w;
    EXPECT_EQ(w.prepared("3,5+1"), "3.5+1");
    EXPECT_EQ(DecimalCommaCount, 1);
    EXPECT_EQ(w.prepared("3,5+2,5"), "3.5+2.5");
    EXPECT_EQ(DecimalCommaCount, 2);
    EXPECT_EQ(w.prepared("fmod(A,2)"), "fmod((A),2)"); // no digit before this comma
    EXPECT_EQ(w.prepared("fmod(3,5,2,8)"), "fmod(3,5.2.8)"); // fmod's separator stays a comma
    EXPECT_EQ(DecimalCommaCount, 3);
    // At 100 the counter stops rising, even though 1,5 holds a decimal comma.
    DecimalCommaCount = 100;
    w.prepared("1,5");
    EXPECT_EQ(DecimalCommaCount, 100);
}

TEST(PrepareExpression, FactorialFailures)
{
    // Each of these fails, but message 1 is reported just for the factorial that is too large. The
    // malformed ones fail without a message, so a caller has to look at the result and not at the
    // messages.
    struct Case {
        std::string formula;
        bool message1;
    } cases[] = {
        {"35!", true}, {"2.5!", false}, {"(3)!", false}, {"!3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        EngineWorld w;
        w.prepared(c.formula);
        EXPECT_FALSE(w.preparedOk);
        EXPECT_EQ(w.messages, c.message1 ? std::vector<unsigned>{1} : std::vector<unsigned>{});
    }
}

TEST(PrepareExpression, FactorialOfAFieldValue)
{
    struct Case {
        double value;
        bool ok;
        std::string text;
    } cases[] = {
        {4.0, true, "25.000000-1"}, // 24, then the digits-only rule
        {0.0, true, "2.000000-1"},  // 0! is 1
        {-3.0, false, ""},          // no factorial of a negative number
        {2.5, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EngineWorld w;
        // Field 0 is the one the letter A reads, so A! takes the factorial of this value.
        w.ctx.FieldValues[0] = c.value;
        const std::string text = w.prepared("A!", 1);
        EXPECT_EQ(w.preparedOk, c.ok);
        if (c.ok) {
            EXPECT_EQ(text, c.text);
        }
    }
}

TEST(PrepareExpression, TargetPrefixNamesADataRowOnly)
{
    // The stored row is the written number plus one, so aR3 gives row 4, and the lower-case
    // letters a to p give columns 0 to 15. -1 means that nothing is named. Row numbers 0 and 9000
    // make the preparation fail, and so does a number too long for an integer, which must not wrap
    // round into a valid row. In every failing case both target entries stay at -1.
    struct Case {
        std::string formula;
        bool ok;
        int column;
        int row;
    } cases[] = {
        {"aR3=B*2", true, 0, 4},
        {"pR2=1", true, 15, 3},
        {"bR12=A*2", true, 1, 13},
        {"aR8000=1", true, 0, 8001},
        {"aRx=1", true, 0, -1},  // the column alone
        {"aR=1", true, -1, -1},   // a prefix of two characters names nothing
        {"x=5", true, -1, -1},
        {"AR3=5", true, -1, -1}, // a capital letter names no column
        {"aR0=5", false, -1, -1},
        {"aR9000=5", false, -1, -1},
        {"aR99999999999999999999=5", false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        EngineWorld w;
        w.prepared(c.formula, 3);
        EXPECT_EQ(w.preparedOk, c.ok);
        EXPECT_EQ(w.ctx.TargetColumns[3], c.column);
        EXPECT_EQ(w.ctx.TargetRows[3], c.row);
    }
}

TEST(PrepareExpression, OldTargetCellIsEmptiedInAnInputColumn)
{
    // The target entries of slot 3 stand for what an earlier formula in that slot wrote to. The
    // new formula 7 has no prefix, so the old cell is given up, and it is emptied because column 0
    // has kind 1.
    EngineWorld w;
    w.ctx.ColumnKinds[0] = 1;
    w.ctx.TargetColumns[3] = 0;
    w.ctx.TargetRows[3] = 4;
    w.setCell(0, 4, "12");
    w.prepared("7", 3);
    EXPECT_EQ(w.cell(0, 4), "");

    // A calculated column's cell is not touched.
    w.ctx.ColumnKinds[0] = 2;
    // The preparation above has already reset the target to -1, so it must be set again before the
    // second half can show anything.
    w.ctx.TargetColumns[3] = 0;
    w.ctx.TargetRows[3] = 4;
    w.setCell(0, 4, "12");
    w.prepared("7", 3);
    EXPECT_EQ(w.cell(0, 4), "12");
    EXPECT_EQ(w.ctx.TargetColumns[3], -1);
}

TEST(PrepareExpression, CellReferences)
{
    // References use the same shift as targets: aR12 reads the cell in row 13 and cR1 the one in
    // row 2. The cell text may use a decimal comma, as 2,5 does.
    EngineWorld w;
    w.setCell(0, 13, "1.5E+12");
    w.setCell(2, 2, "2,5");
    w.prepared("aR12+cR1+bR7");
    EXPECT_TRUE(w.preparedOk);
    EXPECT_EQ(w.ctx.WorkText, "(&0#)+(&1#)+(&2#)");
    EXPECT_EQ(w.temp(0), 1.5e12); // the number text is read in full
    EXPECT_EQ(w.temp(1), 2.5);
    EXPECT_EQ(w.temp(2), 0.0);   // an empty cell

    EXPECT_EQ(w.prepared("aR12345+1"), "aR12345+1"); // five digits: no reference
    EXPECT_EQ(w.prepared("aR+1"), "aR+1");
}

TEST(PrepareExpression, TargetColumnBeforeAReferencedColumnStopsTheReferences)
{
    // References are replaced as long as their column does not lie after the target column. With
    // target c, both a and c itself are accepted.
    EngineWorld w;
    w.setCell(0, 13, "4");
    EXPECT_EQ(w.prepared("cR5=aR12+cR1", 4), "(&0#)+(&1#)");
    EXPECT_TRUE(w.panelLines.empty());

    // Column d lies after target c, so dR1 ends the replacement and the valid aR12 behind it also
    // stays as text. Preparation still succeeds; the panel line is the sign that something was
    // left out.
    EXPECT_EQ(w.prepared("cR5=dR1+aR12", 4), "dR1+aR12");
    EXPECT_TRUE(w.preparedOk);
    EXPECT_EQ(w.panelLines,
              std::vector<std::string>{"A table cell can not receive the data relevant to the following table columns."});
}

TEST(PrepareExpression, BoundsOfTheWorkingText)
{
    // The longest text that passes has 999 characters.
    EngineWorld w;
    w.prepared(std::string(1000, '1'));
    EXPECT_FALSE(w.preparedOk);
    w.prepared(std::string(999, '1'));
    EXPECT_TRUE(w.preparedOk);

    // Each "e" becomes "(&k#)": the text would outgrow the buffer.
    std::string many;
    // The input itself fits, with 300 letters and 299 plus signs making 599 characters. At five or
    // more characters for each replaced letter the result would need at least 1799, so the limit
    // has to hold during rewriting and not just on entry.
    for (int i = 0; i < 300; ++i) many += i ? "+e" : "e";
    w.prepared(many);
    EXPECT_FALSE(w.preparedOk);

    // A formula index outside the table is refused instead of being used to reach into the arrays.
    EXPECT_FALSE(PrepareExpression(w.ctx, 16));
    EXPECT_FALSE(PrepareExpression(w.ctx, -3));
}

TEST(FieldLetterIndex, CapitalsAToP)
{
    // Capitals name fields. Lower-case letters belong to cell references and must not be taken for
    // fields.
    EXPECT_EQ(FieldLetterIndex('A'), 0);
    EXPECT_EQ(FieldLetterIndex('P'), 15);
    EXPECT_EQ(FieldLetterIndex('Q'), -1);
    EXPECT_EQ(FieldLetterIndex('a'), -1);
}

// ---------------------------------------------------------------------------
// The passes on hand-made working texts.

struct PassCase {
    std::string text;
    std::vector<double> temps; // slots 0.. filled before the pass
    std::string expected;      // the text after one pass
    std::vector<double> values; // the values of the new temporaries, in order
};

// Puts a text and its temporaries straight into the context. TempCount has to match the filled
// slots, because the next result goes into the slot with that number and a reference beyond it is
// left unreduced.
void LoadTemps(EngineWorld& w, const std::string& text, const std::vector<double>& temps)
{
    w.ctx.WorkText = text;
    w.ctx.TempCount = static_cast<int>(temps.size());
    for (std::size_t i = 0; i < temps.size(); ++i) w.ctx.TempValues[i] = temps[i];
}

TEST(ReduceOperators, OneCycle)
{
    // A cycle works powers first, then products, then quotients, then one sum or difference. In
    // 6/2*3 the product 2*3 = 6 is stored first and 6/6 = 1 follows. In 2-3*4+1 the cycle stores
    // 12, then 2-12 = -10, and leaves +1 for the next cycle. A nested exponent must become a value
    // before its outer power can be worked, so 2<3<2>> stops at 2<&0#>. Text that cannot be
    // reduced stays unchanged, and the pass still returns true.
    const PassCase cases[] = {
        {"6/2*3", {}, "&1#", {6.0, 1.0}},
        {"8/4/2", {}, "&1#", {2.0, 1.0}},
        {"10-2+3-1", {}, "&0#+3-1", {8.0}},   // worked from the left over cycles
        {"2-3*4+1", {}, "&1#+1", {12.0, -10.0}},
        {"2<3><2>", {}, "&1#", {8.0, 64.0}},
        {"2<3<2>>", {}, "2<&0#>", {9.0}},
        {"(6/2)*3", {}, "(&0#)*3", {3.0}},
        {"&0#*&1#", {2.5, 4.0}, "&2#", {10.0}},
        {"2*-3", {}, "2*-3", {}},
        {"2*(3)", {}, "2*(3)", {}},
        {"&7#*2", {}, "&7#*2", {}}, // no such temporary
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.text);
        EngineWorld w;
        LoadTemps(w, c.text, c.temps);
        EXPECT_TRUE(ReduceOperators(w.ctx, true));
        EXPECT_EQ(w.ctx.WorkText, c.expected);
        ASSERT_EQ(w.ctx.TempCount, static_cast<int>(c.temps.size() + c.values.size()));
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(w.temp(static_cast<int>(c.temps.size() + i)), c.values[i]);
    }
}

TEST(ReduceOperators, ForceExponentFromPowerResults)
{
    // The flag is raised by a power whose result is negative, very small or large: 0.1<20> is
    // 1e-20 and 10<10> sits exactly on the limit. A result of zero does not raise it, although
    // zero is smaller than any small limit.
    struct Case {
        std::string text;
        bool force;
    } cases[] = {
        {"(&0#)<3>", true}, // (-2) cubed is negative
        {"0.1<20>", true},
        {"10<11>", true},
        {"10<10>", true},   // at least LargeLimit
        {"2<3>", false},
        {"0<2>", false},
        {"2*0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EngineWorld w;
        LoadTemps(w, c.text, {-2.0});
        // Turns (&0#)<3> into &0#<3>, because the operator pass needs a bare operand in front of
        // the power.
        UnwrapTemporaries(w.ctx.WorkText);
        EXPECT_TRUE(ReduceOperators(w.ctx, true));
        EXPECT_EQ(*w.ctx.ForceExponent != 0, c.force);
    }
}

TEST(ReduceOperators, ArithmeticErrors)
{
    // Code 5 is a zero divisor, 6 is zero raised to zero or to a negative power, 0 is an even root
    // of a negative value and 1 is a result out of range. 10<301> is refused although a double
    // could hold 1e301, so the limit on powers is tighter than the type. The last four overflow
    // the double itself, for example 1e200*1e200 = 1e400.
    struct Case {
        std::string text;
        std::vector<double> temps;
        unsigned code;
    } cases[] = {
        {"5/0", {}, 5},
        {"(1)*3/0", {}, 5},          // the divisor is read even though the division waits
        {"5/&0#", {0.0}, 5},
        {"&0#<0.5>", {-8.0}, 0},     // an even root of a negative value
        {"0<0>", {}, 6},
        {"0<&0#>", {-1.0}, 6},
        {"10<301>", {}, 1},
        {"2<1000>", {}, 1},
        {"0.001<&0#>", {-400.0}, 1}, // pow overflows without the logarithm test
        {"&0#*&0#", {1e200}, 1},
        {"&0#+&0#", {1e308}, 1},
        {"&0#-&1#", {-1e308, 1e308}, 1},
        {"&0#/&1#", {1e300, 1e-300}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EngineWorld w;
        LoadTemps(w, c.text, c.temps);
        EXPECT_FALSE(ReduceOperators(w.ctx, true));
        EXPECT_EQ(w.messages, std::vector<unsigned>{c.code});

        // With the second argument false the pass must still fail, but report nothing. It needs
        // its own world, since the first one already holds a message.
        EngineWorld silent;
        LoadTemps(silent, c.text, c.temps);
        EXPECT_FALSE(ReduceOperators(silent.ctx, false));
        EXPECT_TRUE(silent.messages.empty());
    }
}

TEST(ReduceOperators, NegativeBases)
{
    // std::pow gives NaN for a negative base with a fractional exponent, so the exponent 1/3 has
    // to be recognised as an odd root and the sign put back: -8 gives -2.
    struct Case {
        double base;
        std::string exponent;
        double expected;
    } cases[] = {
        {-8.0, "&1#", -2.0}, // 1/3 as a temporary: an odd root
        {-8.0, "2", 64.0},
        {-2.0, "3", -8.0},
    };
    for (const auto& c : cases) {
        EngineWorld w;
        LoadTemps(w, "&0#<" + c.exponent + ">", {c.base, 1.0 / 3.0});
        ASSERT_TRUE(ReduceOperators(w.ctx, true));
        // Base and 1/3 always fill slots 0 and 1, even where the exponent is a plain number, so
        // the result is in slot 2. The comparison allows a few units of rounding because the root
        // is not computed exactly.
        EXPECT_DOUBLE_EQ(w.temp(2), c.expected);
    }
}

TEST(ReduceFunctions, OneCall)
{
    const double pi = PiConstant();
    // Functions are tried in a fixed order, with sin before cos. So cos(sin(&0#)) with 0 is
    // finished in one pass, storing 0 and then 1, while sin(cos(&0#)) gets its cos worked and
    // waits for another pass. std::tan of the double nearest to pi is a tiny non-zero number, so
    // the exact 0 shows that it is set to zero. fmod keeps the sign of the dividend: -7 and 3 give
    // -1.
    const PassCase cases[] = {
        {"log(&0#)", {100.0}, "&1#", {2.0}},
        {"ln(1)", {}, "&0#", {0.0}},
        {"asin(1)", {}, "&0#", {std::asin(1.0)}},
        {"tan(&0#)", {pi}, "&1#", {0.0}},         // exactly 0 for a temporary
        {"tan(0)", {}, "&0#", {0.0}},
        {"sinh(&0#)", {599.0}, "&1#", {std::sinh(599.0)}},
        {"asin(&0#)", {0.5}, "&1#", {std::asin(0.5)}},
        {"tanh(&0#)", {0.5}, "&1#", {std::tanh(0.5)}},
        {"cos(sin(&0#))", {0.0}, "&2#", {0.0, 1.0}}, // the inner call comes later in the order
        {"sin(cos(&0#))", {0.0}, "sin(&1#)", {1.0}},
        {"fmod(7,&0#)", {3.0}, "&1#", {1.0}},
        {"fmod(&0#,2.5)", {6.0}, "&1#", {1.0}},
        {"fmod(&0#,&1#)", {-7.0, 3.0}, "&2#", {-1.0}},
        {"fmod(.5,2)", {}, "fmod(.5,2)", {}},
        {"sin(-1)", {}, "sin(-1)", {}},
        {"sin()+1", {}, "&0#+1", {0.0}},
        {"sin()", {}, "sin()", {}},
        {"fabs(&0#)", {-2.5}, "&1#", {2.5}},
        {"asinh(&0#)", {1.0}, "a&1#", {std::sinh(1.0)}},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.text);
        EngineWorld w;
        LoadTemps(w, c.text, c.temps);
        EXPECT_TRUE(ReduceFunctions(w.ctx, true));
        EXPECT_EQ(w.ctx.WorkText, c.expected);
        ASSERT_EQ(w.ctx.TempCount, static_cast<int>(c.temps.size() + c.values.size()));
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(w.temp(static_cast<int>(c.temps.size() + i)), c.values[i]);
        EXPECT_TRUE(w.messages.empty());
    }
}

TEST(ReduceFunctions, DomainErrors)
{
    const double pi = PiConstant();
    // The bounds are taken closely: sinh accepts 599 in the table above but refuses 600, and asin
    // refuses 1.0000001. The calculation mode matters too, as mode 9 already refuses sinh(100). x
    // is loaded into slot 0 even for texts that do not refer to it.
    struct Case {
        std::string text;
        double x;
        int mode;
        unsigned code;
    } cases[] = {
        {"log(0)", 0, 0, 2},
        {"ln(&0#)", -1.0, 0, 2},
        {"asin(&0#)", 1.0000001, 0, 3},
        {"acos(&0#)", -1.5, 0, 3},
        {"tan(&0#)", pi / 2, 0, 16},
        {"tan(&0#)", -pi / 2, 0, 16},
        {"sinh(&0#)", 600.0, 0, 1},
        {"cosh(&0#)", -600.0, 0, 1},
        {"sinh(&0#)", 100.0, 9, 1},
        {"fmod(7,0)", 0, 0, 5},
        {"fmod(&0#,&0#)", 0.0, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.x));
        EngineWorld w;
        *w.ctx.CalcMode = c.mode;
        LoadTemps(w, c.text, {c.x});
        EXPECT_FALSE(ReduceFunctions(w.ctx, true));
        EXPECT_EQ(w.messages, std::vector<unsigned>{c.code});
    }
}

TEST(UnwrapTemporaries, KeepsFunctionBrackets)
{
    // Nested pairs are removed down to the bare temporary. The brackets of a call must stay,
    // because ReduceFunctions finds the argument by them, and a pair around an unfinished
    // operation such as (&0#*2) still groups it.
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"(&0#)+(&1#)", "&0#+&1#"},
        {"((&12#))", "&12#"},
        {"sin(&0#)", "sin(&0#)"},
        {"(&0#*2)", "(&0#*2)"},
        {"2*(&0#)", "2*&0#"},
    };
    for (const auto& c : cases) {
        std::string t = c.text;
        UnwrapTemporaries(t);
        EXPECT_EQ(t, c.expected) << c.text;
    }
}

} // namespace
