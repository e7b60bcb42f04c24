#pragma once
// The bank loan: repayment by equal monthly debits. The single term gives the
// monthly debit of an annuity and its month table; the two partial terms pay a
// chosen smaller debit during a first term and give the debit of the second
// term and the interest of both. Values in, a result struct out; the window
// writes the fields and the table from it. The month tables hold month 0 (the
// whole loan still owed) and then one row per month.

#include <string>
#include <vector>

namespace numexa {

// The monthly rate of a yearly rate r: r / 12, or the compound rate
// (1 + r)^(1/12) - 1 when the rate's formula text begins with "(".
double LoanMonthlyRate(double yearlyRate, bool compound);

// 1 + q + ... + q^(m-1), summed in that order; 1 for m <= 1.
double LoanGeometricSum(double q, int months);

// One month of a loan table.
struct LoanMonth {
    int month = 0;
    double debit = 0;
    double interest = 0;
    double amortization = 0;
    double rest = 0; // the capital still owed after this month
};

struct SingleTermLoanResult {
    double debit = 0;            // D
    std::vector<LoanMonth> rows; // months 0 to n, n the term truncated
};

// The single term of amount L over N months (truncated) at monthly rate i.
// Rows are filled only when withTable is set.
SingleTermLoanResult ComputeSingleTermLoan(double amount, double term, double monthlyRate, bool withTable);

struct TwoTermLoanResult {
    double secondDebit = 0;      // D2
    double totalInterest = 0;    // the interest of both terms
    double firstTermInterest = 0;
    double secondTermCapital = 0; // L2, the capital left after the first term
    std::vector<LoanMonth> rows; // months 0 to N (truncated)
};

// Two partial terms: debit firstDebit (D1) during firstTerm months (truncated),
// then the debit that repays the rest over the remaining months of the term
// (truncated). Rows are filled only when withTable is set.
TwoTermLoanResult ComputeTwoTermLoan(double amount, double term, double monthlyRate, double firstDebit,
                                     double firstTerm, bool withTable);

// A sum of money with two decimals; a value that rounds to zero is "0.00",
// never "-0.00", and a figure that is not finite is "?".
std::string LoanMoneyText(double x);

// The texts of a table row: the month whole, every other figure as LoanMoneyText.
struct LoanRowTexts {
    std::string month, debit, interest, amortization, rest;
};
LoanRowTexts LoanMonthTexts(const LoanMonth& m);

// What the formula box shows while a result field of the loan is current:
// its caption for D, H and I (fields 3, 7 and 8); empty for every other field.
const char* LoanEditCaption(int field);

} // namespace numexa
