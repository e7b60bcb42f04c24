#include "modules/Loan.h"

#include <cmath>

#include "formula/NumberText.h"

namespace numexa {

double LoanMonthlyRate(double yearlyRate, bool compound)
{
    if (compound)
        return std::pow(yearlyRate + 1.0, 1.0 / 12.0) - 1.0;
    return yearlyRate * (1.0 / 12.0);
}

double LoanGeometricSum(double q, int months)
{
    // s = q + 1, then s = q s + 1 while the counter is below m - 1: the sum
    // of m terms. A single month is the single term 1 (the two-term start
    // would count it twice).
    if (months <= 1)
        return 1.0;
    double s = q + 1.0;
    for (int k = 1; k < months - 1; ++k)
        s = q * s + 1.0;
    return s;
}

namespace {

int WholeMonths(double term)
{
    if (!(term > 0))
        return 0;
    return term > 1e6 ? 1000000 : static_cast<int>(term);
}

// Month first..last of a term paying `debit`, starting from `rest` with the
// first month's amortization `firstAmortization` and interest `firstInterest`;
// later amortizations grow by q.
void AppendTerm(std::vector<LoanMonth>& rows, int first, int last, double debit, double rest,
                double firstInterest, double firstAmortization, double q)
{
    double amortization = firstAmortization;
    for (int k = first; k <= last; ++k) {
        LoanMonth m;
        m.month = k;
        m.debit = debit;
        if (k == first) {
            m.interest = firstInterest;
        } else {
            amortization = amortization * q;
            m.interest = debit - amortization;
        }
        m.amortization = amortization;
        rest = rest - amortization;
        m.rest = rest;
        rows.push_back(m);
    }
}

LoanMonth MonthZero(double amount)
{
    LoanMonth m;
    m.rest = amount;
    return m;
}

} // namespace

SingleTermLoanResult ComputeSingleTermLoan(double amount, double term, double monthlyRate, bool withTable)
{
    SingleTermLoanResult r;
    const int n = WholeMonths(term);
    const double q = 1.0 + monthlyRate;
    const double firstInterest = amount * monthlyRate;
    const double sum = LoanGeometricSum(q, n);
    // The first amortization is L / S(n): D - L i is the same amount, but it
    // cancels when the debit is nearly all interest.
    const double firstAmortization = amount / sum;
    r.debit = firstAmortization + firstInterest;
    if (!withTable)
        return r;
    r.rows.reserve(static_cast<std::size_t>(n) + 1);
    r.rows.push_back(MonthZero(amount));
    AppendTerm(r.rows, 1, n, r.debit, amount, firstInterest, firstAmortization, q);
    return r;
}

TwoTermLoanResult ComputeTwoTermLoan(double amount, double term, double monthlyRate, double firstDebit,
                                     double firstTerm, bool withTable)
{
    TwoTermLoanResult r;
    const int n = WholeMonths(term); // the table stops at the whole months of the term
    const int t = WholeMonths(firstTerm);
    const double q = 1.0 + monthlyRate;
    const double firstInterest = amount * monthlyRate;
    const double repaid = (firstDebit - firstInterest) * LoanGeometricSum(q, t);
    r.firstTermInterest = t * firstDebit - repaid;
    const double capital = amount - repaid;
    r.secondTermCapital = capital;
    // The second debit repays L2 over the months the table gives the second
    // term, t + 1 to the whole months of N. Summed over N - t with its
    // fraction (12.5 - 6 counts as 7 months) it would be the annuity of one
    // month more than the table pays, and the rest would never reach 0.
    const int secondMonths = n - t;
    const double secondSum = LoanGeometricSum(q, secondMonths);
    const double secondInterest = capital * monthlyRate;
    const double secondAmortization = capital / secondSum;
    r.secondDebit = secondAmortization + secondInterest;
    r.totalInterest = (r.secondDebit * secondMonths - capital) + r.firstTermInterest;
    if (!withTable)
        return r;
    r.rows.reserve(static_cast<std::size_t>(n) + 1);
    r.rows.push_back(MonthZero(amount));
    AppendTerm(r.rows, 1, t, firstDebit, amount, firstInterest, firstDebit - firstInterest, q);
    AppendTerm(r.rows, t + 1, n, r.secondDebit, capital, secondInterest, secondAmortization, q);
    return r;
}

std::string LoanMoneyText(double x)
{
    std::string text = FormatFixed(x, 2);
    if (text == "-0.00")
        text.erase(0, 1);
    return text;
}

LoanRowTexts LoanMonthTexts(const LoanMonth& m)
{
    LoanRowTexts t;
    t.month = std::to_string(m.month);
    t.debit = LoanMoneyText(m.debit);
    t.interest = LoanMoneyText(m.interest);
    t.amortization = LoanMoneyText(m.amortization);
    t.rest = LoanMoneyText(m.rest);
    return t;
}

const char* LoanEditCaption(int field)
{
    switch (field) {
    case 3: return "Monthly debit (single term amortization)";
    case 7: return "Monthly debit in the second partial term";
    case 8: return "Gross interests";
    default: return "";
    }
}

} // namespace numexa
