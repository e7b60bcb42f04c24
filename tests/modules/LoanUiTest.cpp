// The bank loan on the real window: the road through Next, edits that
// recompute at once, and the switch to two partial terms.

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <string>
#include <vector>

#include "sheets/WorkingSheet.h"
#include "support/MainWindowTest.h"
#include "table/GridModel.h"

namespace numexa::test {
namespace {

// Drives the bank loan through the real window and checks its figures, its month table and its
// error message. SetUp enters the loan mode; the tests then type into one formula box and press
// Return to walk from field to field. Amount, term and rate are fields 0 to 2, and the two
// computed figures follow as fields 3 and 4 without typing. Cell takes the column first; headings
// stand in row 1 and month m in row m + 2. The two-term test starts from a finished single term,
// because the switch does nothing before that.
class LoanWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base returns only from the base's own SetUp, so it has to be
        // asked for here before form is used.
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        form->BankLoanBtnClick();
        ASSERT_EQ(form->CalcMode, 11);
    }
    std::string Result(int field) const { return form->ResultLabels[field]->text().toStdString(); }
    std::string Cell(int col, int row) const { return form->Grid().cell(col, row); }
    void Next() { QTest::keyClick(form->FormulaAEdit, Qt::Key_Return); }
    // Types the amount, term and rate, and goes on to D and E.
    void EnterSingleTerm(const char* rate = "0.12")
    {
        Type(QStringLiteral("10000"));
        Next();
        Type(QStringLiteral("12"));
        Next();
        Type(QString::fromLatin1(rate));
        Next(); // D, then E by itself
    }
};

TEST_F(LoanWindowTest, SetUpShowsTheCaptionsAndAFreshSheet)
{
    EXPECT_EQ(form->windowTitle().toStdString(), "Bank loan");
    EXPECT_EQ(form->GuideId, 11);
    EXPECT_EQ(CalcSheetHeader.SavedMode, 11);
    EXPECT_TRUE(form->FileIDEdit->text().startsWith(QStringLiteral("CL")));
    const char* captions[] = {"Amount", "Term (in month)", "Annual interest rate"};
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        EXPECT_FALSE(form->LoanLabels[f]->isHidden());
        EXPECT_EQ(form->LoanLabels[f]->text().toStdString(), captions[f]);
        // The right edge of a caption must meet the left edge of the result panel to the pixel.
        EXPECT_EQ(form->LoanLabels[f]->x() + form->LoanLabels[f]->width(), form->ResultPanels[0]->x());
    }
    EXPECT_EQ(form->LoanLabels[4]->text().toStdString(), "Gross interests");
    EXPECT_TRUE(form->TwiDebitBtn->isHidden());
    EXPECT_FALSE(form->ClearBtn->isHidden());
}

TEST_F(LoanWindowTest, SingleTermThroughNext)
{
    EnterSingleTerm();
    EXPECT_EQ(form->CurrentField, 4);
    // A yearly rate of 0.12 makes 1 % a month, so D = 10000 * 0.01 / (1 - 1.01^-12) = 888.49.
    EXPECT_EQ(Result(3), "888.49");
    EXPECT_EQ(form->FormulaTexts[4], "BD-A");
    // 12 * 888.4879 - 10000 = 661.85. The rounded debit would give 661.88, so E has to be worked
    // out from the unrounded D.
    EXPECT_EQ(Result(4), "661.85");
    EXPECT_FALSE(form->TwiDebitBtn->isHidden());

    const char* headings[] = {"Month", "Debit", "Interests", "Amortization", "Capital rest"};
    // The table skips column 2, so the headings need their own list of columns.
    const int columns[] = {1, 3, 4, 5, 6};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Cell(columns[k], 1), headings[k]);
    EXPECT_EQ(Cell(1, 2), "0");
    EXPECT_EQ(Cell(6, 2), "10000.00");
    EXPECT_EQ(Cell(3, 3), "888.49");
    // Month 1: the interest is 10000 * 0.01 = 100.00, the amortization 888.49 - 100.00 = 788.49,
    // and the rest 10000 - 788.49 = 9211.51.
    EXPECT_EQ(Cell(4, 3), "100.00");
    EXPECT_EQ(Cell(5, 3), "788.49");
    EXPECT_EQ(Cell(6, 3), "9211.51");
    EXPECT_EQ(Cell(6, 4), "8415.14");
    EXPECT_EQ(Cell(1, 14), "12");
    // The table must end right after month 12, with no further row begun.
    EXPECT_TRUE(Cell(1, 15).empty());
    EXPECT_DOUBLE_EQ(form->Grid().value(4, 3), 100.0);
    for (int col = 3; col <= 6; ++col)
        EXPECT_EQ(CalcSheetHeader.ColumnKinds[col], 2);

    // Whatever is typed into E is drawn, but E keeps its formula.
    form->FormulaAEdit->setReadOnly(false);
    Type(QStringLiteral("7"));
    EXPECT_EQ(form->FormulaTexts[4], "BD-A");
    EXPECT_EQ(Result(4), "661.85");
}

// Next or Return at E, the last field of a single term, stops: the month
// table, the box and the window stay as the user left them (the window
// dragged aside by its frame).
TEST_F(LoanWindowTest, NextAtTheLastFieldOfASingleTermChangesNothing)
{
    struct Press {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, which is why the window
        // comes in as an argument.
        void (*press)(TMainForm&);
    };
    const Press presses[] = {
        {"the Next button", [](TMainForm& f) { QTest::mouseClick(f.NextBtn, Qt::LeftButton); }},
        {"Return in the box", [](TMainForm& f) { QTest::keyClick(f.FormulaAEdit, Qt::Key_Return); }},
    };
    EnterSingleTerm();
    ASSERT_EQ(form->CurrentField, 4);
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        // Away from its starting place, the window shows up a press that would lay it out or
        // position it again.
        form->move(form->x() + 37, form->y() + 11); // dragged aside by its frame
        QApplication::processEvents();
        std::vector<std::string> table;
        // The snapshot reaches beyond month 12 in row 14 and beyond column 6, so stray text below
        // or beside the table is noticed too.
        for (int col = 0; col <= 16; ++col)
            for (int row = 1; row <= 22; ++row)
                table.push_back(Cell(col, row));
        const QRect geometry = form->geometry();
        const QString box = form->FormulaAEdit->text();
        const int debitWidth = form->TableGrid->columnWidth(3);

        p.press(*form);
        // Work the press has posted to the event loop must run before the comparison, or a late
        // change would go unseen.
        QApplication::processEvents();
        EXPECT_EQ(form->CurrentField, 4);
        std::vector<std::string> after;
        for (int col = 0; col <= 16; ++col)
            for (int row = 1; row <= 22; ++row)
                after.push_back(Cell(col, row));
        EXPECT_EQ(after, table);
        EXPECT_EQ(form->FormulaAEdit->text(), box);
        EXPECT_EQ(form->geometry(), geometry);
        EXPECT_EQ(form->TableGrid->columnWidth(3), debitWidth);
        EXPECT_EQ(Result(4), "661.85");
    }
}

TEST_F(LoanWindowTest, AnEditOfTheAmountRecomputesAtOnce)
{
    EnterSingleTerm();
    form->PriorBtnClick();
    form->PriorBtnClick();
    form->PriorBtnClick();
    form->PriorBtnClick();
    ASSERT_EQ(form->CurrentField, 0);
    // setText sends no Return, so new results can only come from the change of the text itself.
    // Twice the amount gives twice the debit: 2 * 888.4879 = 1776.98.
    form->FormulaAEdit->setText(QStringLiteral("20000"));
    EXPECT_EQ(Result(3), "1776.98");
    EXPECT_EQ(Cell(3, 3), "1776.98");
    EXPECT_EQ(Cell(6, 2), "20000.00");
    EXPECT_EQ(Cell(1, 14), "12");

    // The compound rate "(0.12)" from field C.
    form->NextBtnClick();
    form->NextBtnClick();
    ASSERT_EQ(form->CurrentField, 2);
    // Brackets make the rate compound: a month costs 1.12^(1/12) - 1 = 0.949 % instead of 1 %, and
    // the debit on 20000 falls from 1776.98 to 1771.24.
    form->FormulaAEdit->setText(QStringLiteral("(0.12)"));
    EXPECT_EQ(Result(3), "1771.24");
}

TEST_F(LoanWindowTest, TwoPartialTerms)
{
    EnterSingleTerm();
    QTest::mouseClick(form->TwiDebitBtn, Qt::LeftButton);
    EXPECT_EQ(form->TwoTermLoan, 1);
    EXPECT_EQ(form->LoanLabels[4]->text().toStdString(), "Interest of the first month");
    // The switch gives E another formula: 10000 * 0.12 / 12 = 100.00, the interest of month 1.
    EXPECT_EQ(form->FormulaTexts[4], "AC/12");
    EXPECT_EQ(Result(4), "100.00");
    EXPECT_EQ(form->CurrentField, 5);
    // The single term's table is gone at once, before the first partial debit and its term are
    // typed.
    EXPECT_TRUE(Cell(3, 3).empty());

    Type(QStringLiteral("500"));
    Next();
    Type(QStringLiteral("6"));
    Next(); // H, then I by itself
    EXPECT_EQ(form->CurrentField, 8);
    // Six months at 500 leave 10000 * 1.01^6 - 500 * (1.01^6 - 1) / 0.01 = 7539.19, which the
    // other six months pay off at 1300.88 each.
    EXPECT_EQ(Result(7), "1300.88");
    // 6 * 500 + 6 * 1300.8756 - 10000 = 805.25, once more from the unrounded debit.
    EXPECT_EQ(Result(8), "805.25");
    const char* headings[] = {"Month", "Debit", "Interests", "Amortization", "Rest loan"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Cell(6 + k, 1), headings[k]);
    // The two-term table starts at column 6, so the headings of the single term must not stay
    // behind in the columns to its left.
    for (int col : {1, 3, 4, 5})
        EXPECT_TRUE(Cell(col, 1).empty());
    // Row 8 is month 6, the last one at 500; row 9 is month 7, the first one at the second debit.
    EXPECT_EQ(Cell(7, 8), "500.00");
    EXPECT_EQ(Cell(7, 9), "1300.88");
    EXPECT_EQ(Cell(6, 14), "12");

    // A first term that leaves less than two months: message 22.
    form->PriorBtnClick();
    form->PriorBtnClick();
    ASSERT_EQ(form->CurrentField, 6);
    // 11 of 12 months would leave a second term of one month.
    form->FormulaAEdit->setText(QStringLiteral("11"));
    EXPECT_FALSE(form->MessControlPanel->isHidden());
    EXPECT_EQ(form->ErrorMemo->toPlainText().toStdString(), "The first term must be 2 months less than the whole term");
}

TEST_F(LoanWindowTest, TheSwitchWaitsForTheSingleTerm)
{
    // No Return follows, so term and rate are still missing and there is no single term to split.
    Type(QStringLiteral("10000"));
    form->TwiDebitBtnClick();
    EXPECT_EQ(form->TwoTermLoan, 0);
    EXPECT_EQ(form->CurrentField, 0);
}

} // namespace
} // namespace numexa::test
