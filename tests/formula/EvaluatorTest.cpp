// Whole formulas through EvaluateField, the display rules, targets, the "?"
// spread, the per-row evaluation of a calculated column and the dependants.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formula/ColumnProgram.h"
#include "formula/Evaluator.h"
#include "formula/NumberText.h"
#include "formula/EngineTestWorld.h"

using namespace numexa;
using numexa::test::EngineWorld;

namespace {

// Checks formulas from typed text to what the user sees: result label, raised exponent, message
// codes and table cells. Most tests build an EngineWorld, put the formula in a field and let
// EvaluateField reduce it. The column tests call EvaluateFieldFormula row by row or
// RecalculateColumnRows, and the last tests ask which fields must follow a change. Results hang on
// state that outlives one evaluation: field values, labels, ForceExponent and the global
// DecimalCommaCount, so the order of calls inside a test matters. The degree sign is the single
// byte 0xB0, not its two-byte UTF-8 form.
const std::string kDegree(1, static_cast<char>(0xB0));

// One formula and what it must leave behind. A result in exponent form is split in two: 1.5*10<12>
// gives the label "1.5*10" and the exponent "12". The result "?" stands for a failure, and an
// empty message list means that it fails silently.
struct FormulaCase {
    std::string formula;
    std::string result;              // the result label
    std::string exponent;            // the raised exponent
    std::vector<unsigned> messages;
};

// Evaluates the formulas in field B, with a new world for each so that no label, message or flag
// reaches the next case. Success and display kind are derived from the expected text, so a formula
// that is just a number does not fit here: it displays as PlainNumber, not Value.
void CheckFormulas(const std::vector<FormulaCase>& cases)
{
    for (const FormulaCase& c : cases) {
        SCOPED_TRACE(c.formula);
        EngineWorld w;
        const FieldEvaluation r = w.evaluate(1, c.formula);
        EXPECT_EQ(r.resultText, c.result);
        EXPECT_EQ(r.exponentText, c.exponent);
        EXPECT_EQ(w.messages, c.messages);
        EXPECT_EQ(r.ok, c.result != "?");
        EXPECT_EQ(r.display, c.result == "?" ? FieldDisplay::Failed : FieldDisplay::Value);
    }
}

// Products bind tighter than quotients: 6/2*3 is 6/(2*3) = 1, and 2/3*3 is 2/9. Quotients in a row
// go from the left, so 8/4/2 is 1. A negative factor needs brackets. Malformed text fails without
// a message, while a zero divisor reports 5 and an overflow reports 1.
TEST(EvaluateField, Arithmetic)
{
    CheckFormulas({
        {"6/2*3", "1", "", {}},
        {"(6/2)*3", "9", "", {}},
        {"8/4/2", "1", "", {}},
        {"2-3*4+1", "-9", "", {}},
        {"10-2+3-1", "10", "", {}},
        {"2+3", "5", "", {}},
        {"1/3", "0.333333333333", "", {}},
        {"-1/3", "-0.333333333333", "", {}},
        {"2/3*3", "0.222222222222", "", {}},
        {"[2+3]*{4}", "20", "", {}},
        {"2*(-3)", "-6", "", {}},
        {"2*-3", "?", "", {}},
        {"3+", "?", "", {}},
        {"", "?", "", {}},
        {"5/0", "?", "", {5}},
        {"5/(1-1)", "?", "", {5}},
        {"10<300>*10<8>+10<300>*10<8>", "?", "", {1}}, // a sum beyond the doubles
        {"10<300>*10<300>", "?", "", {1}},
    });
}

// Powers in a row apply from the left, (2^3)^2 = 64, while a nested one is worked out first,
// 2^(3^2) = 512. A power has a tighter bound than a double: 10<300> passes, but 10<301> and
// 2<1000>, about 1.07E+301, report 1. A negative base takes the root 1/3 but not 1/2.
TEST(EvaluateField, PowersAndRoots)
{
    CheckFormulas({
        {"2<3><2>", "64", "", {}},
        {"2<3<2>>", "512", "", {}},
        {"2<0.5>", "1.41421356237", "", {}},
        {"(-8)<2>", "64", "", {}},
        {"(-8)<1/3>", "-2", "", {}},
        {"(-8)<1/2>", "?", "", {0}},
        {"0<2>", "0", "", {}},
        {"0<0>", "?", "", {6}},
        {"0<-1>", "?", "", {6}},
        {"10<300>", "1.0*10", "300", {}},
        {"10<301>", "?", "", {1}},
        {"2<1000>", "?", "", {1}},
        {"10<10>", "1.0*10", "10", {}},
        {"1.5*10<12>", "1.5*10", "12", {}},
        {"10<-11>", "1.0*10", "-11", {}},
        {"e<2>", "7.38905609893", "", {}},
    });
}

// A percent sign scales just the number before it, so 1+2% is 1.02. An empty call adds nothing to
// a sum but is no value by itself. sinh(600) is about 1.9E+260, which a double could hold, and is
// still refused with 1. tan(pi) must show 0 although pi is rounded.
TEST(EvaluateField, FunctionsConstantsAndSigns)
{
    CheckFormulas({
        {"log(100)", "2", "", {}},
        {"ln(1)", "0", "", {}},
        {"log(0)", "?", "", {2}},
        {"ln(0-1)", "?", "", {2}},
        {"asin(1)", "1.57079632679", "", {}},
        {"asin(1.0000001)", "?", "", {3}},
        {"tan(pi)", "0", "", {}},
        {"tan(pi/2)", "?", "", {16}},
        {"sinh(600)", "?", "", {1}},
        {"cosh(-600)", "?", "", {1}},
        {"fmod(7,3)", "1", "", {}},
        {"fmod(7,0)", "?", "", {5}},
        {"fmod(7.5,2)", "1.5", "", {}},  // the comma is fmod's separator, not a decimal comma
        {"fmod(7,5,2)", "1.8", "", {}},  // the second one is a decimal comma
        {"3,5+fmod(7,3)", "4.5", "", {}},
        {"cos(sin(0))", "1", "", {}},
        {"sin()+1", "1", "", {}},
        {"sin()", "?", "", {}},
        {"sin(30" + kDegree + ")", "0.5", "", {}},
        {"sin30" + kDegree, "0.5", "", {}},
        {"30" + kDegree, "0.523598775598", "", {}},
        {"50%", "0.5", "", {}},
        {"1+2%", "1.02", "", {}},
        {"2pi", "6.28318530718", "", {}},
        {"e", "2.71828182846", "", {}},
        {"-5+3", "-2", "", {}},
        {"fabs(0-2.5)", "2.5", "", {}},
        {"log(100<10>)", "20", "", {}},
        {"ln(e<3>)", "3", "", {}},
    });
}

// A power inside a logarithm belongs to the factor it follows: in 2pi<2> only pi is squared.
// Chained powers multiply, so 2<3><4> is 2^12 and its logarithm is 12*log10(2). The field value is
// compared rather than the label, which is rounded.
TEST(EvaluateField, LogarithmOfAPowerOfPartOfItsArgument)
{
    EngineWorld w;
    const double pi = PiConstant();
    ASSERT_TRUE(w.evaluate(1, "log(2pi<2>)").ok);
    EXPECT_DOUBLE_EQ(w.ctx.FieldValues[1], std::log10(2.0 * pi * pi));
    ASSERT_TRUE(w.evaluate(1, "log(2<3><4>)").ok);
    EXPECT_DOUBLE_EQ(w.ctx.FieldValues[1], 12.0 * std::log10(2.0));
}

// The operand must be a whole number written directly before the sign; even the bracketed (3)!
// fails. 35!, about 1.03E+40, is refused with 1 long before a double overflows.
TEST(EvaluateField, Factorials)
{
    CheckFormulas({
        {"5!", "120", "", {}},
        {"3!+1", "7", "", {}},
        {"0!", "1", "", {}},
        {"35!", "?", "", {1}},
        {"2.5!", "?", "", {}},
        {"(3)!", "?", "", {}},
    });
    EngineWorld w;
    // Gives field A the value -3, so that the factorial meets a negative operand through a letter
    // and not through typed text.
    w.evaluate(0, "(0-3)");
    EXPECT_EQ(w.labels[0], "-3");
    EXPECT_EQ(w.evaluate(1, "A!").resultText, "?");
}

// A formula that is just a number keeps its typed form: 3.50 keeps its last zero and 1E5 is not
// written out as 100000. Enclosing brackets are dropped, and the field value is still the parsed
// number.
TEST(EvaluateField, PlainNumbersShowAsTyped)
{
    struct Case {
        std::string formula;
        std::string shown;
        double value;
    } cases[] = {{"12", "12", 12}, {"(3.50)", "3.50", 3.5}, {"-2.5", "-2.5", -2.5}, {"1E5", "1E5", 1e5}};
    for (const Case& c : cases) {
        EngineWorld w;
        const FieldEvaluation r = w.evaluate(1, c.formula);
        EXPECT_EQ(r.display, FieldDisplay::PlainNumber) << c.formula;
        EXPECT_EQ(r.resultText, c.shown);
        EXPECT_EQ(w.ctx.FieldValues[1], c.value);
    }
    EngineWorld w;
    // The typed form is not kept when the number is beyond the range of a double: the field fails
    // and reports 1, like an overflowing calculation.
    const FieldEvaluation r = w.evaluate(1, "1E999");
    EXPECT_EQ(r.display, FieldDisplay::Failed);
    EXPECT_EQ(w.messages, std::vector<unsigned>{1});
}

TEST(EvaluateField, TheBoundsOfTheEvaluator)
{
    EngineWorld w;
    // The loop adds two characters at a time and stops at 1001, which is too long. Cut to 999
    // characters the text still ends in a digit and holds 500 ones, hence the result 500. A cut to
    // an even length would end in "+" and fail for its syntax instead.
    std::string sum = "1";
    while (sum.size() < 1001) sum += "+1";
    EXPECT_EQ(w.evaluate(1, sum).resultText, "?");
    sum.resize(999);
    EXPECT_EQ(w.evaluate(1, sum).resultText, "500");

    // The modules start from a prepared text with its temporaries in use.
    *w.ctx.CalcMode = 9;
    *w.ctx.PreparedEquation = "1+1";
    *w.ctx.PreparedTempCount = 1000;
    // With 1000 temporaries already in use even 1+1 must fail; with 999 it still works.
    EXPECT_FALSE(EvaluateField(w.ctx, -2).ok);
    *w.ctx.PreparedTempCount = 999;
    EXPECT_TRUE(EvaluateField(w.ctx, -2).ok);
    EXPECT_EQ(*w.ctx.EquationValue, 2.0);
}

TEST(EvaluateField, QuestionMarkSpreadsDownTheFields)
{
    EngineWorld w;
    EXPECT_FALSE(w.evaluate(0, "1/0").ok);
    // Drops the message of 1/0, so that the check below proves that a missing input is reported by
    // its display kind alone, without a message of its own.
    w.messages.clear();
    const FieldEvaluation b = w.evaluate(1, "A*2");
    EXPECT_EQ(b.display, FieldDisplay::MissingInput);
    EXPECT_EQ(w.labels[1], "?");
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(w.evaluate(2, "B+1").display, FieldDisplay::MissingInput);
    EXPECT_EQ(w.evaluate(3, "5").resultText, "5");

    // Once A has a value every later field follows.
    w.evaluate(0, "4");
    // Giving A a value does not recalculate the others by itself. B has to be evaluated again
    // before C, because C reads the value and the label that B has at that moment.
    EXPECT_EQ(w.evaluate(1, "A*2").resultText, "8");
    EXPECT_EQ(w.evaluate(2, "B+1").resultText, "9");
    EXPECT_EQ(w.evaluate(4, "AB+CD").resultText, "77"); // implied products: 4*8 + 9*5
    // A field names only earlier fields: its own letter and later ones stay.
    EXPECT_EQ(w.evaluate(5, "F+1").resultText, "?");
}

// Plain texts have at most 12 decimals, so 1e-13 shows as 0 unless the exponent form is forced,
// and calcMode 8 overrides that force. Forcing leaves 3e-5 plain, since its digits fit. From 1e10
// on the exponent form is used without any flag. A comma count of 5 turns the decimal point into a
// comma.
TEST(EvaluateField, DisplayRules)
{
    struct Case {
        double value;
        bool force;
        int mode;
        int comma;
        std::string text;
        std::string exponent;
    } cases[] = {
        {0.0, false, 0, 0, "0", ""},
        {-0.0, false, 0, 0, "0", ""},
        {-1.5, false, 0, 0, "-1.5", ""},
        {2.0 / 3.0, false, 0, 0, "0.666666666667", ""},
        {-2.0 / 3.0, false, 0, 0, "-0.666666666667", ""},
        {-12.0 / 7.0, false, 0, 0, "-1.7142857143", ""}, // 10 decimals: the sign counts
        {123456.789, false, 0, 0, "123456.789", ""},
        {1e10, false, 0, 0, "1.0*10", "10"},
        {-2.5e12, false, 8, 0, "-2.5*10", "12"},
        {1.2345e15, false, 0, 0, "1.2345*10", "15"},
        {1e-11, false, 0, 0, "0.00000000001", ""},
        {1e-13, false, 0, 0, "0", ""},
        {1e-13, true, 0, 0, "1.0*10", "-13"},
        {1e-13, true, 8, 0, "0", ""},
        {3e-5, true, 0, 0, "0.00003", ""},
        {0.25, false, 0, 5, "0,25", ""},
        {1.25e20, false, 0, 5, "1,25*10", "20"},
        {1e100, false, 0, 0, "1.0*10", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The formatter takes the comma count from this global and not from the NumberDisplay, so
        // it has to be set before each call.
        DecimalCommaCount = c.comma;
        NumberDisplay d;
        d.forceExponent = c.force;
        d.calcMode = c.mode;
        std::string exponent;
        EXPECT_EQ(FormatFieldResult(c.value, d, exponent), c.text);
        EXPECT_EQ(exponent, c.exponent);
    }
    // The count is shared by the whole process. Left at 5, it would put decimal commas into the
    // texts of a later test that builds no EngineWorld.
    DecimalCommaCount = 0;
}

// 1/10000000000000 is 1e-13 and shows as 0 at first. The power 2<3> is too ordinary to set the
// flag, but 0.1<20>, which is 1e-20, sets it, and the same quotient in another field then shows
// its exponent. The flag lives in the context, so all steps must share one world.
TEST(EvaluateField, ForceExponentComesFromAPowerOfTheSameRecalculation)
{
    EngineWorld w;
    EXPECT_EQ(w.evaluate(1, "1/10000000000000").resultText, "0");
    w.evaluate(2, "2<3>");
    EXPECT_EQ(*w.ctx.ForceExponent, 0);
    w.evaluate(2, "0.1<20>");
    EXPECT_EQ(*w.ctx.ForceExponent, 1);
    const FieldEvaluation r = w.evaluate(1, "1/10000000000000");
    EXPECT_EQ(r.resultText, "1.0*10");
    EXPECT_EQ(r.exponentText, "-13");
}

TEST(EvaluateField, TargetCells)
{
    {
        EngineWorld w;
        w.ctx.ColumnKinds[2] = 1;
        w.evaluate(0, "5");
        // A reference counts data rows from 1 while the grid's data starts at row 2, so R2 is grid
        // row 3. Column C must be of kind 1, an inputted column, to take the value.
        const FieldEvaluation r = w.evaluate(1, "cR2=A+1");
        EXPECT_TRUE(r.targetWritten);
        EXPECT_EQ(w.cell(2, 3), "6");
        EXPECT_EQ(w.grid->value(2, 3), 6.0);
        EXPECT_EQ(w.ctx.TargetColumns[1], 2);
        EXPECT_EQ(w.ctx.TargetRows[1], 3);

        // The exponent form goes into the cell by the number rules.
        w.evaluate(1, "cR2=10<15>");
        // The label would be split into "1.0*10" and "15"; a cell has no raised exponent, so its
        // text uses the E form.
        EXPECT_EQ(w.cell(2, 3), "1.0E+15");

        // A failure empties the target cell and forgets it.
        w.evaluate(1, "cR2=1/0");
        EXPECT_EQ(w.cell(2, 3), "");
        EXPECT_EQ(w.ctx.TargetRows[1], -1);
    }
    // A column that is calculated (kind 2) or not in use (kind 0) refuses the value. The source is
    // the field number itself, or -1 for the field in CurrentField, and the wording of the refusal
    // differs between the two.
    struct Case {
        int kind;
        int source;
        std::vector<std::string> lines;
    } cases[] = {
        {2, 1, {"Calculated data column C can not accept single data!",
                "Please use an inputted data column to receive single data."}},
        {0, 1, {"Column C has not been activated to be an inputted data column!"}},
        {2, -1, {"Calculated data column C can not Accept single data!",
                 "Please use an inputted data column to receive single data."}},
        {0, -1, {"Column C not activated to be an inputted data column!"}},
    };
    for (const Case& c : cases) {
        EngineWorld w;
        w.ctx.ColumnKinds[2] = static_cast<std::uint8_t>(c.kind);
        *w.ctx.CurrentField = 1;
        // The formula is put both into the field and into the edit text, so either source finds
        // the same one.
        w.ctx.FormulaTexts[1] = w.editText = "cR3=7*2";
        const FieldEvaluation r = EvaluateField(w.ctx, c.source);
        // A refused target is no failure of the formula: 14 is still computed and shown. Only the
        // target is forgotten, with its column and row back at -1.
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.field, 1);
        EXPECT_EQ(r.resultText, "14");
        EXPECT_FALSE(r.targetWritten);
        EXPECT_EQ(r.targetLines, c.lines);
        EXPECT_EQ(r.reductionRan, c.source == -1);
        EXPECT_EQ(w.ctx.TargetColumns[1], -1);
        EXPECT_EQ(w.ctx.TargetRows[1], -1);
        EXPECT_EQ(w.cell(2, 4), "");
    }
}

// The accepted rows run from R1 to R8000, the table's MaxRows. R0 would be grid row 1, the notes
// row, which must stay empty. R8000 lands in grid row 8001 and still works.
TEST(EvaluateField, TargetOutsideTheDataRowsFails)
{
    for (const std::string formula : {"aR0=5+1", "aR9000=5+1"}) {
        EngineWorld w;
        w.ctx.ColumnKinds[0] = 1;
        const FieldEvaluation r = w.evaluate(1, formula);
        EXPECT_EQ(r.resultText, "?") << formula;
        EXPECT_EQ(w.cell(0, 1), "");
        EXPECT_EQ(w.ctx.TargetRows[1], -1);
    }
    EngineWorld w;
    w.ctx.ColumnKinds[0] = 1;
    EXPECT_TRUE(w.evaluate(1, "aR8000=5+1").targetWritten);
    EXPECT_EQ(w.cell(0, 8001), "6");
}

TEST(EvaluateField, CellReferences)
{
    EngineWorld w;
    w.setCell(0, 4, "1.5E+12");
    w.setCell(1, 2, "2,5");
    FieldEvaluation r = w.evaluate(2, "aR3*2");
    EXPECT_EQ(r.resultText, "3.0*10");
    EXPECT_EQ(r.exponentText, "12");
    // An empty cell named by a reference counts as 0, unlike an empty input of a calculated
    // column, which fails its row. The comma in "2,5" is read as a decimal comma, yet one such
    // number is too few to switch the result to commas.
    EXPECT_EQ(w.evaluate(2, "bR1+aR5").resultText, "2.5");
    EXPECT_EQ(w.evaluate(2, "aR12345+1").resultText, "?");
}

TEST(EvaluateField, FieldsThatAreNotComputed)
{
    EngineWorld w;
    // Starts at -2 because -1 is a real argument here: the call passes row -1, and a start of -1
    // could not be told from no call at all.
    int fitCol = -2, fitRow = -2;
    w.ctx.ApplyFitCurve = [&](int col, int row) { fitCol = col; fitRow = row; };
    const std::string fit = "FT2024/01/15-123456--Fitting-curve:C = A + B*B";
    FieldEvaluation r = w.evaluate(2, fit);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.display, FieldDisplay::None);
    // The curve is applied to column 1, the one before field C, although its text also names A.
    EXPECT_EQ(fitCol, 1);
    EXPECT_EQ(fitRow, -1);
    // In field A the same text is an ordinary (failing) expression.
    fitCol = -2;
    EXPECT_EQ(w.evaluate(0, fit).resultText, "?");
    EXPECT_EQ(fitCol, -2);

    w.ctx.DataKinds[3] = 14; // a matrix
    // 1/0 would report 5 if it were computed, so success without a message shows that matrix and
    // date-time fields are skipped.
    EXPECT_TRUE(w.evaluate(3, "1/0").ok);
    w.ctx.DataKinds[3] = 2; // a date-time
    EXPECT_TRUE(w.evaluate(3, "1/0").ok);
    EXPECT_TRUE(w.messages.empty());
}

// Source -2 evaluates an expression that was prepared once and is then used for many values. Both
// the prepared text and its count of temporaries must be carried over, since the text can refer to
// those slots. The result goes to EquationValue and nothing is displayed.
TEST(EvaluateField, ModuleExpressions)
{
    EngineWorld w;
    *w.ctx.EquationSource = "A<2>-2";
    ASSERT_TRUE(PrepareExpression(w.ctx, -2));
    *w.ctx.PreparedEquation = w.ctx.WorkText;
    *w.ctx.PreparedTempCount = w.ctx.TempCount;
    *w.ctx.CalcMode = 9;
    w.labels[0] = "?"; // not looked at in the equation modules
    for (double x : {1.0, 3.0}) {
        // The prepared text still reads A at evaluation time, so changing the field value is
        // enough: 1 gives -1 and 3 gives 7.
        w.ctx.FieldValues[0] = x;
        const FieldEvaluation r = EvaluateField(w.ctx, -2);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.display, FieldDisplay::None);
        EXPECT_EQ(*w.ctx.EquationValue, x * x - 2);
    }
    *w.ctx.PreparedEquation = "asin(&0#)";
    *w.ctx.PreparedTempCount = 1;
    // &0# names temporary slot 0. The count of 1 marks that slot as in use, and its value 2 lies
    // outside the domain of asin, hence message 3.
    w.ctx.TempValues[0] = 2.0;
    EXPECT_FALSE(EvaluateField(w.ctx, -2).ok);
    EXPECT_EQ(w.messages, std::vector<unsigned>{3});
}

// ---------------------------------------------------------------------------
// Calculated columns

struct ColumnWorld : EngineWorld {
    // A table of 200 rows whose column A is an inputted column of plain numbers, the usual source
    // for a calculated column B.
    ColumnWorld() : EngineWorld(200)
    {
        ctx.ColumnKinds[0] = 1;
        ctx.DataKinds[0] = 0;
    }
    std::vector<std::string> column(int col, int from, int to)
    {
        std::vector<std::string> out;
        for (int r = from; r <= to; ++r) out.push_back(cell(col, r));
        return out;
    }
};

// An empty, non-numeric or summary cell in the input gives an empty result with the value 0, and
// the rows after it go on. After the loop the field values are those of the last row, 4 and 8.
TEST(CalculatedColumn, RowByRow)
{
    ColumnWorld w;
    const char* a[] = {"1", "2.5", "", "abc", "Sum 3", "4"};
    for (int i = 0; i < 6; ++i) w.setCell(0, 2 + i, a[i]);
    w.ctx.FormulaTexts[1] = "A*2";
    for (int r = 2; r <= 7; ++r) EvaluateFieldFormula(w.ctx, 1, r);
    EXPECT_EQ(w.column(1, 2, 7), (std::vector<std::string>{"2", "5", "", "", "", "8"}));
    EXPECT_EQ(w.grid->value(1, 4), 0.0);
    EXPECT_EQ(w.ctx.FieldValues[0], 4.0);
    EXPECT_EQ(w.ctx.FieldValues[1], 8.0);

    // A row whose input fails keeps the field's value; a failed reduction sets it to 0.
    w.ctx.FieldValues[1] = 7.0;
    EXPECT_EQ(EvaluateFieldFormula(w.ctx, 1, 4), "");
    EXPECT_EQ(w.ctx.FieldValues[1], 7.0);
    w.ctx.FormulaTexts[1] = "A/0";
    EXPECT_EQ(EvaluateFieldFormula(w.ctx, 1, 2), "");
    EXPECT_EQ(w.ctx.FieldValues[1], 0.0);
    // In a column a failing row is silent: A/0 leaves an empty cell, where the same error in a
    // single field reports 5.
    EXPECT_TRUE(w.messages.empty());

    EXPECT_EQ(EvaluateFieldFormula(w.ctx, 16, 2), "");
    EXPECT_EQ(EvaluateFieldFormula(w.ctx, 1, 1), ""); // the notes row is no data row
}

TEST(CalculatedColumn, ReferencesBetweenColumns)
{
    ColumnWorld w;
    w.setCell(0, 2, "3");
    w.ctx.ColumnKinds[1] = 2;
    w.ctx.FormulaTexts[1] = "A*2";
    EvaluateFieldFormula(w.ctx, 1, 2);
    w.ctx.FormulaTexts[2] = "B+1";
    // B is a column here, so its letter stands for the cell of the same row: 3*2 = 6 is read back
    // and gives 7. Row 2 of B must therefore be computed before C.
    EXPECT_EQ(EvaluateFieldFormula(w.ctx, 2, 2), "7");
    w.ctx.FormulaTexts[2] = "A+D"; // D is later: never replaced
    EXPECT_EQ(EvaluateFieldFormula(w.ctx, 2, 2), "");
    w.ctx.FormulaTexts[2] = "aR2=A*2"; // no target in a column
    EXPECT_EQ(EvaluateFieldFormula(w.ctx, 2, 2), "");
    // A single field without a value fails every row.
    w.ctx.ColumnKinds[3] = 0;
    w.labels[3] = "?";
    w.ctx.FormulaTexts[4] = "A+D";
    EXPECT_EQ(EvaluateFieldFormula(w.ctx, 4, 2), "");
    // A single field needs both: the label decides whether it has a result, and the number itself
    // comes from FieldValues. With 3 in A the row gives 13.
    w.labels[3] = "10";
    w.ctx.FieldValues[3] = 10;
    EXPECT_EQ(EvaluateFieldFormula(w.ctx, 4, 2), "13");
}

TEST(CalculatedColumn, PerRowEffects)
{
    ColumnWorld w;
    for (int r = 2; r <= 5; ++r) w.setCell(0, r, "2");
    w.ctx.FormulaTexts[1] = "A*2,5";
    for (int r = 2; r <= 5; ++r) EvaluateFieldFormula(w.ctx, 1, r);
    EXPECT_EQ(DecimalCommaCount, 4); // once per row
    EXPECT_EQ(w.cell(1, 2), "5");

    w.setCell(0, 2, "1,5"); // each reading of a number with a comma
    w.ctx.FormulaTexts[1] = "A+A";
    EvaluateFieldFormula(w.ctx, 1, 2);
    // The count rises by three, from 4 to 7, although the cell has a single comma, because the
    // formula reads it more than once. Any faster path must reach the same count, since it decides
    // how later results are written.
    EXPECT_EQ(DecimalCommaCount, 7);
    EXPECT_EQ(w.cell(1, 2), "3");

    // The count of 7 would put a decimal comma into the next result, which is expected with a
    // point.
    DecimalCommaCount = 0;
    w.ctx.FormulaTexts[1] = "A<40>";
    EXPECT_EQ(*w.ctx.ForceExponent, 0);
    EvaluateFieldFormula(w.ctx, 1, 3);
    // Large powers set the flag as well as tiny ones: 2<40> is 1099511627776.
    EXPECT_EQ(*w.ctx.ForceExponent, 1);
    EXPECT_EQ(w.cell(1, 3), "1.099511627776E+12");
}

// The search for the last data row bridges up to 20 empty cells: rows 3 to 22 are bridged, rows 24
// to 44 are one too many. A summary text such as "Sum 15" ends the data at once, here back at row
// 2 after a gap of only seven cells.
TEST(CalculatedColumn, LastDataRowAndTheCellsBelow)
{
    ColumnWorld w;
    w.setCell(0, 2, "1");
    w.setCell(0, 23, "2"); // after a run of 20 empty cells
    EXPECT_EQ(LastDataRow(*w.grid, 0), 23);
    w.setCell(0, 45, "3"); // after a run of 21
    EXPECT_EQ(LastDataRow(*w.grid, 0), 23);
    w.setCell(0, 10, "Sum 15");
    EXPECT_EQ(LastDataRow(*w.grid, 0), 2);

    for (int r = 2; r <= 40; ++r) w.setCell(1, r, "x");
    w.setCell(1, 41, "Mean 2");
    // Clears from row 6 on but stops at the summary text, so statistics written below the data
    // survive a shorter recalculation.
    ClearColumnBelow(*w.grid, 1, 5);
    EXPECT_EQ(w.cell(1, 5), "x");
    EXPECT_EQ(w.cell(1, 6), "");
    EXPECT_EQ(w.cell(1, 40), "");
    EXPECT_EQ(w.cell(1, 41), "Mean 2");
}

TEST(CalculatedColumn, RecalculateColumnRowsStampsTheRows)
{
    ColumnWorld w;
    w.setCell(0, 2, "1");
    w.setCell(0, 3, "");
    w.setCell(0, 4, "3");
    w.ctx.FormulaTexts[1] = "A*2";
    // Both paths run over the same world, and the second must leave the same cells over the
    // results of the first. Row 3 has no input, so it gets neither a result nor a stamp.
    for (bool literal : {true, false}) {
        ColumnRunOptions opt;
        opt.literal = literal;
        opt.stampText = []() -> const std::string& {
            // The callback returns a reference, so the string has to outlive the call.
            static const std::string stamp = "2024/01/15-120000";
            return stamp;
        };
        // Seven units per character: the widest result is one digit, which makes the expected
        // maximum 7.
        opt.textWidth = [](const std::string& t) { return static_cast<int>(t.size()) * 7; };
        const ColumnRunResult r = RecalculateColumnRows(w.ctx, 1, 0, -1, opt);
        EXPECT_EQ(r.lastDataRow, 4);
        EXPECT_EQ(r.replayed, !literal);
        EXPECT_EQ(r.maxTextWidth, 7);
        EXPECT_EQ(w.ctx.ColumnKinds[1], 2);
        EXPECT_EQ(w.column(1, 2, 4), (std::vector<std::string>{"2", "", "6"}));
        EXPECT_EQ(w.column(GridModel::StampColumn, 2, 4),
                  (std::vector<std::string>{"2024/01/15-120000", "", "2024/01/15-120000"}));
    }
}

// The list starts with the changed field itself and follows references through other fields: C
// names only B, but depends on A through it. When C becomes a constant it drops out, and D comes
// in through B.
TEST(DependentFields, ByCapitalLetters)
{
    EngineWorld w;
    *w.ctx.LastFieldIndex = 5;
    int list[16];
    w.ctx.FormulaTexts[1] = "A*2";
    w.ctx.FormulaTexts[2] = "B+1";
    w.ctx.FormulaTexts[3] = "5";
    ASSERT_EQ(CollectDependentFields(w.ctx, 0, list), 3);
    EXPECT_EQ((std::vector<int>(list, list + 3)), (std::vector<int>{0, 1, 2}));

    w.ctx.FormulaTexts[2] = "7";
    w.ctx.FormulaTexts[3] = "B+C";
    ASSERT_EQ(CollectDependentFields(w.ctx, 0, list), 3);
    EXPECT_EQ((std::vector<int>(list, list + 3)), (std::vector<int>{0, 1, 3}));

    // Fields past LastFieldIndex are not looked at.
    w.ctx.FormulaTexts[6] = "A";
    EXPECT_EQ(CollectDependentFields(w.ctx, 0, list), 3);
    // Fields run from 0 to 15; a start outside them gives an empty list.
    EXPECT_EQ(CollectDependentFields(w.ctx, 16, list), 0);
}

// The letters inside a fit reference are no dependencies. G names A and B in its curve, yet a
// change of A reaches just B, while a change of F reaches G and, through it, H.
TEST(DependentFields, AFitCurveReferenceDependsOnTheFieldBeforeIt)
{
    EngineWorld w;
    *w.ctx.LastFieldIndex = 7;
    int list[16];
    const std::string fit = "FT2024/01/15-123456--Fitting-curve:G = A + B*F";
    w.ctx.FormulaTexts[1] = "A*2";
    w.ctx.FormulaTexts[5] = "3";
    w.ctx.FormulaTexts[6] = fit; // names F (from "FT") and A, B in its curve
    w.ctx.FormulaTexts[7] = "G+1";
    EXPECT_EQ(CollectDependentFields(w.ctx, 0, list), 2); // A, B only
    EXPECT_EQ(CollectDependentFields(w.ctx, 5, list), 3); // F, G, H
    EXPECT_EQ(list[1], 6);

    w.ctx.ColumnKinds[0] = 1;
    // Column A is in use and named in the curve, but the fit in G looks only at F, which is not a
    // column yet.
    EXPECT_EQ(FindReferencedTableColumn(w.ctx, 6), -1);
    w.ctx.ColumnKinds[5] = 1;
    EXPECT_EQ(FindReferencedTableColumn(w.ctx, 6), 5);
    w.ctx.FormulaTexts[3] = "2*B+A";
    w.ctx.ColumnKinds[1] = 2;
    EXPECT_EQ(FindReferencedTableColumn(w.ctx, 3), 1); // the leftmost, not the lowest
}

} // namespace
