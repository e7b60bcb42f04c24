/*
 * Turns a snapshot of the navigation state into a plan for stepping one field on or back, and
 * checks loan inputs by range and order. The planners change nothing themselves: they start from a
 * plan that stays put and fill in the branch, the new field and whether the edit text is stored.
 * The caller has to carry the plan out. The two-term loan check builds on the single-term one.
 */
#include "formula/FieldNavigation.h"

#include <algorithm>

#include "formula/NumberText.h"

namespace numexa {

NextPlan PlanNext(const NavigationState& s)
{
    NextPlan p;
    p.newField = s.currentField;
    p.lastFieldIndex = s.lastFieldIndex;
    if (s.currentField >= 15 || (s.calcMode == 11 && s.currentField >= 8))
        return p;

    if (s.calcMode == 9) {
        p.branch = NextBranch::Equations;
        // Submode 0 steps from fields 0 to 7, so it ends on field 8; submode 1 only steps from 0
        // to 1. At the end the branch is still Equations, with move false.
        p.move = (s.subMode == 0 && s.currentField < 8) || (s.subMode == 1 && s.currentField == 0);
        if (p.move) {
            p.storeEditText = s.currentField >= 4;
            p.newField = s.currentField + 1;
        }
        // Takes the larger value so that stepping through earlier fields never shrinks the range
        // in use.
        p.lastFieldIndex = std::max(s.lastFieldIndex, p.newField);
        return p;
    }
    if (s.calcMode == 10) {
        if (s.subMode != 0 || s.currentField > 2)
            return p; // stops after closing the panels
        p.branch = NextBranch::Integration;
        p.move = true;
        p.storeEditText = s.currentField <= 3;
        p.newField = s.currentField + 1;
        return p;
    }

    // The last field of the fitting and of the loan ends the handler: its
    // step ran when the field was reached, and running it again at each
    // press would rewrite what it wrote.
    const bool modeStop = (s.calcMode == 8 && s.currentField == 5) ||
                          (s.calcMode == 11 && !s.twoTermLoan && s.currentField == 4) ||
                          (s.calcMode == 11 && s.twoTermLoan && s.currentField == 8);
    if (modeStop)
        return p;
    p.branch = NextBranch::Fields;
    const bool mayLeave = (s.currentField <= 14 && s.currentHasResult) || s.currentColumnKind >= 1;
    if (!mayLeave)
        return p;
    p.move = true;
    p.storeEditText = true;
    p.newField = s.currentField + 1;
    // With last field 5, leaving field 2 only moves to 3; leaving field 5 opens 6 and raises the
    // last field to 6.
    if (p.newField > s.lastFieldIndex) {
        p.lastFieldIndex = p.newField;
        p.opensNewField = true;
    }
    return p;
}

PriorPlan PlanPrior(const NavigationState& s)
{
    PriorPlan p;
    p.newField = s.currentField;
    if (s.currentField < 1)
        return p;
    p.newField = s.currentField - 1;
    if (s.calcMode == 9) {
        p.branch = PriorBranch::Equations;
        p.storeEditText = s.currentField >= 4;
        // Judged on the field being entered, not the one left: in submode 0, going back from 9 to
        // 8 gives an editable field.
        p.editable = (s.subMode == 0 && p.newField <= 8) || (s.subMode == 1 && p.newField <= 1);
        return p;
    }
    if (s.calcMode == 10) {
        p.branch = PriorBranch::Integration;
        p.storeEditText = s.currentField <= 3;
        p.editable = p.newField <= 3;
        return p;
    }
    p.branch = PriorBranch::Fields;
    p.storeEditText = true;
    return p;
}

bool LoanInputsValid(const LoanInputs& in)
{
    return IsNumberText(in.amountFormula) && in.term >= 3 && in.term <= 1200 && in.rate >= 0 && in.rate <= 1 &&
           in.rateHasResult;
}

bool TwoTermInputsValid(const LoanInputs& in)
{
    // With a term of 360, a first term of 358 passes and 359 does not.
    return LoanInputsValid(in) && IsNumberText(in.firstDebitFormula) && in.firstInterest <= in.firstDebit &&
           in.firstDebit < in.singleDebit && in.firstTerm >= 1 && in.firstTerm < in.term - 1;
}

} // namespace numexa
