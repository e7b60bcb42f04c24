// The bank loan's computations, checked against the closed annuity formula.

#include <gtest/gtest.h>

#include <cmath>

#include "formula/NumberText.h"
#include "modules/Loan.h"

namespace numexa {
namespace {

// D = L i / (1 - (1 + i)^-n), and L / n without interest.
double Annuity(double amount, int months, double i)
{
    // Without interest the formula below would divide 0 by 0.
    if (i == 0)
        return amount / months;
    // For 10000 over 12 months at 0.01 this is 100 / (1 - 0.887449) = 888.49.
    return amount * i / (1.0 - std::pow(1.0 + i, -months));
}

double SumOfInterests(const std::vector<LoanMonth>& rows)
{
    double s = 0;
    for (const LoanMonth& m : rows)
        s += m.interest;
    return s;
}

TEST(Loan, GeometricSum)
{
    // The sum is 1 + q + ... with one term a month, so 1.01 over three months gives 3.0301. With q
    // = 1 the closed form (q^n - 1) / (q - 1) would be 0 / 0, yet the result must be the number of
    // months. No months gives 1, the same as one month.
    const struct {
        const char* name;
        double q;
        int months;
        double expected;
    } cases[] = {
        {"one month is one term", 1.01, 1, 1.0},
        {"no months", 1.01, 0, 1.0},
        {"two months", 1.01, 2, 2.01},
        {"three months", 1.01, 3, 1.0 + 1.01 + 1.01 * 1.01},
        {"no interest", 1.0, 12, 12.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(LoanGeometricSum(c.q, c.months), c.expected, 1e-12);
    }
}

TEST(Loan, TheRateTextChoosesSimpleOrCompound)
{
    // The simple rate is a twelfth of the yearly one. The compound rate is the one that grows to
    // 1.12 over twelve months, about 0.00949, and so a little lower.
    EXPECT_DOUBLE_EQ(LoanMonthlyRate(0.12, false), 0.01);
    EXPECT_NEAR(LoanMonthlyRate(0.12, true), std::pow(1.12, 1.0 / 12) - 1, 1e-15);
}

TEST(Loan, SingleTermOfTheWorkedExample)
{
    const SingleTermLoanResult r = ComputeSingleTermLoan(10000, 12, 0.01, true);
    // Row 0 holds the loan before any payment, so twelve months make thirteen rows and rows[m] is
    // month m.
    ASSERT_EQ(r.rows.size(), 13u);
    EXPECT_EQ(FormatFixed(r.debit, 2), "888.49");
    // Month 1 traced: the interest is 10000 * 0.01 = 100.00, the debit leaves 888.49 - 100.00 =
    // 788.49 for the capital, and 9211.51 remains. That rest bears the interest of month 2.
    const struct {
        int month;
        const char *debit, *interest, *amortization, *rest;
    } rows[] = {
        {0, "0.00", "0.00", "0.00", "10000.00"},
        {1, "888.49", "100.00", "788.49", "9211.51"},
        {2, "888.49", "92.12", "796.37", "8415.14"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.month);
        const LoanRowTexts t = LoanMonthTexts(r.rows[row.month]);
        EXPECT_EQ(t.month, std::to_string(row.month));
        EXPECT_EQ(t.debit, row.debit);
        EXPECT_EQ(t.interest, row.interest);
        EXPECT_EQ(t.amortization, row.amortization);
        EXPECT_EQ(t.rest, row.rest);
    }
    // E = B D - A.
    EXPECT_NEAR(12 * r.debit - 10000, 661.85, 0.005);
    // Less than half a cent, so the last rest is nothing once rounded to money.
    EXPECT_LT(std::fabs(r.rows.back().rest), 0.005);

    // The last argument asks for the month table; with false only the debit is computed and the
    // rows stay empty.
    const SingleTermLoanResult compound = ComputeSingleTermLoan(10000, 12, LoanMonthlyRate(0.12, true), false);
    EXPECT_EQ(FormatFixed(compound.debit, 2), "885.62");
    EXPECT_TRUE(compound.rows.empty());
}

TEST(Loan, SingleTermAgreesWithTheAnnuityOverAGridOfLoans)
{
    for (double amount : {1.0, 2500.0, 10000.0, 1e6}) {
        for (int months : {3, 12, 37, 360, 1200}) {
            for (double rate : {0.0, 0.005, 0.05, 0.12, 0.5, 1.0}) {
                for (bool compound : {false, true}) {
                    SCOPED_TRACE(testing::Message() << amount << " over " << months << " at " << rate
                                                    << (compound ? " compound" : ""));
                    const double i = LoanMonthlyRate(rate, compound);
                    const SingleTermLoanResult r = ComputeSingleTermLoan(amount, months, i, true);
                    const double d = Annuity(amount, months, i);
                    // Relative, because the amounts run from 1 to a million; a fixed tolerance
                    // would be too loose for one or too strict for the other.
                    EXPECT_NEAR(r.debit, d, 1e-9 * d);
                    ASSERT_EQ(r.rows.size(), static_cast<std::size_t>(months) + 1);
                    EXPECT_LT(std::fabs(r.rows.back().rest), 0.005);
                    // All that is paid beyond the capital is interest, so the table's sum must
                    // match the debits less the amount. This ties the rows to the debit, which the
                    // check of the debit alone would not.
                    EXPECT_NEAR(SumOfInterests(r.rows), months * r.debit - amount, 1e-6 * amount);
                }
            }
        }
    }
}

TEST(Loan, DebitNearlyAllInterestStillRepaysTheCapital)
{
    // 1200 months at 100 %: the first amortization is about 1e-40 of the debit.
    const SingleTermLoanResult r = ComputeSingleTermLoan(10000, 1200, LoanMonthlyRate(1.0, false), true);
    // D - L i would leave it 0 and the capital rest at 10000.00 to the end.
    EXPECT_GT(r.rows[1].amortization, 0.0);
    // Before the last payment one debit is still owed, less its interest: about 833.33 / 1.08333 =
    // 769.23.
    EXPECT_LT(r.rows[1199].rest, 10000.0);
    EXPECT_LT(std::fabs(r.rows.back().rest), 0.005);
}

TEST(Loan, FractionalTermIsTruncated)
{
    const SingleTermLoanResult r = ComputeSingleTermLoan(10000, 12.7, 0.01, true);
    // 12.7 months count as 12, plus row 0. The debit must use the truncated term too, or the
    // smaller debit of a longer term would leave a rest in month 12.
    EXPECT_EQ(r.rows.size(), 13u);
    EXPECT_LT(std::fabs(r.rows.back().rest), 0.005);
}

TEST(Loan, TwoTermsOfTheWorkedExample)
{
    // A term of 12.5 months pays the second debit in months 7 to 12, as 12
    // does: the debit repays the rest over those six months, so it is the
    // same, and the rest of month 12 is 0.
    for (double term : {12.0, 12.5}) {
        SCOPED_TRACE(term);
        // After six debits of 500 the rest is 7539.19, and repaying it in six months takes
        // 1300.8756 a month. The interest is then 3000 + 6 * 1300.8756 - 10000 = 805.25.
        const TwoTermLoanResult r = ComputeTwoTermLoan(10000, term, 0.01, 500, 6, true);
        EXPECT_EQ(FormatFixed(r.secondDebit, 2), "1300.88");
        EXPECT_EQ(FormatFixed(r.totalInterest, 2), "805.25");
        ASSERT_EQ(r.rows.size(), 13u);
        // Month 6 is the last with the first debit and month 7 the first with the second.
        EXPECT_EQ(LoanMonthTexts(r.rows[6]).debit, "500.00");
        EXPECT_EQ(LoanMonthTexts(r.rows[7]).debit, "1300.88");
        EXPECT_EQ(r.rows.back().month, 12);
        EXPECT_LT(std::fabs(r.rows.back().rest), 0.005);
    }
}

TEST(Loan, TwoTermsRepayTheLoanAndAgreeWithTheirTable)
{
    const struct {
        const char* name;
        double amount, term, rate, firstDebit, firstTerm;
    } cases[] = {
        {"the worked example", 10000, 12, 0.12, 500, 6},
        {"a first term of one month", 10000, 12, 0.12, 500, 1},
        {"a fractional term", 10000, 12.5, 0.12, 500, 6},
        {"the first term two months short", 10000, 12, 0.12, 500, 10},
        {"a long loan", 250000, 360, 0.04, 900, 60},
        {"no interest", 1200, 12, 0.0, 50, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double i = LoanMonthlyRate(c.rate, false);
        const TwoTermLoanResult r = ComputeTwoTermLoan(c.amount, c.term, i, c.firstDebit, c.firstTerm, true);
        // The casts cut the terms as the table must: 12.5 gives n = 12, so with a first term of 6
        // the second debit is paid n - t = 6 times.
        const int n = static_cast<int>(c.term);
        const int t = static_cast<int>(c.firstTerm);
        ASSERT_EQ(r.rows.size(), static_cast<std::size_t>(n) + 1);
        EXPECT_LT(std::fabs(r.rows.back().rest), 0.005);
        // The second debit is the annuity of what the first term left.
        EXPECT_NEAR(r.rows[t].rest, r.secondTermCapital, 1e-6 * c.amount);
        const double d2 = Annuity(r.secondTermCapital, n - t, i);
        // In the loan without interest, four debits of 50 leave 1000 for eight months, so the
        // second debit is 125.
        EXPECT_NEAR(r.secondDebit, d2, 1e-9 * d2);
        EXPECT_NEAR(r.totalInterest, SumOfInterests(r.rows), 1e-6 * c.amount);
    }
}


TEST(Loan, AMoneyTextThatRoundsToZeroHasNoSign)
{
    struct Case {
        double x;
        const char* text;
    };
    // The sign goes only when the rounded digits are all zero: -0.004999 loses it, -0.0051 keeps
    // it. A value that is no number becomes a question mark.
    const Case cases[] = {
        {-1.4e-13, "0.00"},  {-0.0, "0.00"},    {-0.004999, "0.00"}, {0.004999, "0.00"},
        {-0.0051, "-0.01"},  {-12.5, "-12.50"}, {888.485, "888.49"}, {std::nan(""), "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(LoanMoneyText(c.x), c.text);
    }
    // The last rest of 100000 over 12 months at 100 % a year is a hair below 0.
    const SingleTermLoanResult r = ComputeSingleTermLoan(100000, 12, LoanMonthlyRate(1.0, false), true);
    ASSERT_EQ(r.rows.size(), 13u);
    // The loan is chosen because rounding leaves its last rest negative. If a change in the
    // arithmetic makes it 0 or more, this line stops the test, as the text check below would no
    // longer prove anything about the sign.
    ASSERT_LT(r.rows.back().rest, 0.0);
    EXPECT_EQ(LoanMonthTexts(r.rows.back()).rest, "0.00");
}

} // namespace
} // namespace numexa
