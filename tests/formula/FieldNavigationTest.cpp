#include <gtest/gtest.h>

#include "formula/FieldNavigation.h"
#include "formula/NumberText.h"

using namespace numexa;

namespace {

// Presses Next from field A as often as it moves, with every field showing a
// result, and returns the field where it stops.
int LastReachable(int mode, int subMode, bool twoTerms)
{
    NavigationState s;
    s.calcMode = mode;
    s.subMode = subMode;
    s.twoTermLoan = twoTerms;
    s.currentHasResult = true;
    for (int presses = 0; presses < 40; ++presses) {
        const NextPlan p = PlanNext(s);
        if (!p.move)
            break;
        s.currentField = p.newField;
        s.lastFieldIndex = p.lastFieldIndex;
    }
    return s.currentField;
}

} // namespace

TEST(FieldNavigation, EachModeStopsAtItsLastField)
{
    struct Case {
        int mode;
        int subMode;
        bool twoTerms;
        int last;
    };
    const Case cases[] = {
        {0, 0, false, 15},  // P: there is no field after it
        {3, 0, false, 15},  // the demonstrations are the calculator
        {8, 0, false, 5},   // fitting stops at F
        {9, 0, false, 8},   // polynomial coefficients in A to I
        {9, 1, false, 1},   // the F(x)=0 text in A and B
        {10, 0, false, 3},  // integration among A to D
        {10, 1, false, 0},  // spectrum analysis: Next moves nowhere
        {11, 0, false, 4},  // one-term loan at E
        {11, 0, true, 8},   // two terms at I
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.subMode + (c.twoTerms ? 100 : 0));
        EXPECT_EQ(LastReachable(c.mode, c.subMode, c.twoTerms), c.last);
    }
}

// At the last field of the fitting and of the loan the handler ends: no
// step of the field runs again.
TEST(FieldNavigation, TheLastFieldOfAModuleEndsNext)
{
    struct Case {
        const char* name;
        int mode, field;
        bool twoTerms;
    } cases[] = {
        {"fitting at F", 8, 5, false},
        {"single-term loan at E", 11, 4, false},
        {"two-term loan at I", 11, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavigationState s;
        s.calcMode = c.mode;
        s.currentField = c.field;
        s.lastFieldIndex = c.field;
        s.twoTermLoan = c.twoTerms;
        s.currentHasResult = true;
        const NextPlan p = PlanNext(s);
        EXPECT_EQ(p.branch, NextBranch::Stop);
        EXPECT_FALSE(p.move);
    }
    // The two-term loan goes on from E.
    NavigationState e;
    e.calcMode = 11;
    e.currentField = 4;
    e.lastFieldIndex = 4;
    e.twoTermLoan = true;
    e.currentHasResult = true;
    EXPECT_EQ(PlanNext(e).branch, NextBranch::Fields);
    EXPECT_TRUE(PlanNext(e).move);
}

TEST(FieldNavigation, AFieldIsLeftOnlyWithAResultOrAsATableColumn)
{
    NavigationState s;
    s.currentField = 2;
    s.lastFieldIndex = 2;
    EXPECT_FALSE(PlanNext(s).move);
    EXPECT_EQ(PlanNext(s).branch, NextBranch::Fields);

    s.currentColumnKind = 1; // an input column needs no result
    NextPlan p = PlanNext(s);
    EXPECT_TRUE(p.move);
    EXPECT_TRUE(p.opensNewField);
    EXPECT_EQ(p.newField, 3);
    EXPECT_EQ(p.lastFieldIndex, 3);

    // A field opened before is not opened again.
    s.lastFieldIndex = 6;
    p = PlanNext(s);
    EXPECT_FALSE(p.opensNewField);
    EXPECT_EQ(p.lastFieldIndex, 6);

    // The equations need no result, and raise the last field even at their stop.
    NavigationState eq;
    eq.calcMode = 9;
    eq.currentField = 8;
    eq.lastFieldIndex = 4;
    p = PlanNext(eq);
    EXPECT_FALSE(p.move);
    EXPECT_EQ(p.lastFieldIndex, 8);
    eq.currentField = 3;
    EXPECT_FALSE(PlanNext(eq).storeEditText);
    eq.currentField = 4;
    EXPECT_TRUE(PlanNext(eq).storeEditText);
}

TEST(FieldNavigation, PriorStepsBackAndStopsAtA)
{
    NavigationState s;
    EXPECT_EQ(PlanPrior(s).branch, PriorBranch::Stop);
    s.currentField = 5;
    EXPECT_EQ(PlanPrior(s).newField, 4);
    EXPECT_TRUE(PlanPrior(s).storeEditText);

    s.calcMode = 9;
    s.subMode = 1;
    s.currentField = 3;
    EXPECT_FALSE(PlanPrior(s).editable);
    s.currentField = 2;
    EXPECT_TRUE(PlanPrior(s).editable);

    s.calcMode = 10;
    s.subMode = 0;
    s.currentField = 5;
    EXPECT_FALSE(PlanPrior(s).editable);
    EXPECT_FALSE(PlanPrior(s).storeEditText);
}

TEST(FieldNavigation, LoanInputs)
{
    LoanInputs in;
    in.amountFormula = "100000";
    in.term = 120;
    in.rate = 0.05;
    in.rateHasResult = true;
    EXPECT_TRUE(LoanInputsValid(in));

    struct Change {
        const char* what;
        void (*apply)(LoanInputs&);
    };
    const Change invalid[] = {
        {"amount is a formula", [](LoanInputs& i) { i.amountFormula = "1000*2"; }},
        {"term below 3", [](LoanInputs& i) { i.term = 2; }},
        {"term above 1200", [](LoanInputs& i) { i.term = 1201; }},
        {"negative rate", [](LoanInputs& i) { i.rate = -0.01; }},
        {"rate above 1", [](LoanInputs& i) { i.rate = 1.5; }},
        {"rate without result", [](LoanInputs& i) { i.rateHasResult = false; }},
    };
    for (const Change& c : invalid) {
        SCOPED_TRACE(c.what);
        LoanInputs copy = in;
        c.apply(copy);
        EXPECT_FALSE(LoanInputsValid(copy));
    }

    in.singleDebit = 1060;
    in.firstInterest = 416;
    in.firstDebitFormula = "800";
    in.firstDebit = 800;
    in.firstTerm = 60;
    EXPECT_TRUE(TwoTermInputsValid(in));
    LoanInputs tooLong = in;
    tooLong.firstTerm = 119; // must be 2 months less than the whole term
    EXPECT_FALSE(TwoTermInputsValid(tooLong));
    LoanInputs tooLow = in;
    tooLow.firstDebit = 400; // below the first month's interest
    EXPECT_FALSE(TwoTermInputsValid(tooLow));
    LoanInputs tooHigh = in;
    tooHigh.firstDebit = 1060;
    EXPECT_FALSE(TwoTermInputsValid(tooHigh));
    DecimalCommaCount = 0;
}
