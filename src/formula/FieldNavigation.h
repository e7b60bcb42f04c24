#pragma once
// Where Next and Prior take the current field, decided apart from the
// widgets: each mode's stops, whether a field may be left, whether a new
// field is opened, and the inputs the bank loan needs before it computes.

#include <string>

namespace numexa {

struct NavigationState {
    int calcMode = 0;
    int subMode = 0;
    int currentField = 0;
    int lastFieldIndex = 0;
    bool twoTermLoan = false;
    // The current field shows a result (its label is neither empty nor "?").
    bool currentHasResult = false;
    // ColumnKinds of the current field.
    int currentColumnKind = 0;
};

enum class NextBranch {
    Stop,        // nothing after the column classification and the comma conversion
    Equations,   // mode 9: moves without needing a result
    Integration, // mode 10
    Fields,      // every other mode
};

struct NextPlan {
    NextBranch branch = NextBranch::Stop;
    bool move = false;          // the current field moves on by one
    int newField = 0;           // the current field afterwards
    bool opensNewField = false; // the new field lies past the last field in use
    bool storeEditText = false; // the edit text becomes the left field's formula
    int lastFieldIndex = 0;     // LastFieldIndex afterwards
};

NextPlan PlanNext(const NavigationState& s);

enum class PriorBranch { Stop, Equations, Integration, Fields };

struct PriorPlan {
    PriorBranch branch = PriorBranch::Stop;
    int newField = 0;
    bool storeEditText = false;
    // Modes 9 and 10: whether the field entered takes its formula and is
    // editable (else the edit box is emptied and read-only).
    bool editable = true;
};

PriorPlan PlanPrior(const NavigationState& s);

// The bank loan's inputs: A amount (its formula must be a number text),
// B term in months, C annual rate; for two terms also D, E, F (its formula a
// number text) and G.
struct LoanInputs {
    std::string amountFormula;  // FormulaTexts of A
    double term = 0;            // B
    double rate = 0;            // C
    bool rateHasResult = false; // C's result label holds no "?"
    std::string firstDebitFormula; // FormulaTexts of F
    double singleDebit = 0;     // D
    double firstInterest = 0;   // E
    double firstDebit = 0;      // F
    double firstTerm = 0;       // G
};

// 3 <= B <= 1200, 0 <= C <= 1, A a number text and C with a result.
bool LoanInputsValid(const LoanInputs& in);
// The single-term inputs, F a number text, E <= F < D and 1 <= G < B - 1.
bool TwoTermInputsValid(const LoanInputs& in);

} // namespace numexa
