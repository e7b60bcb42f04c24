// The keypad, Next and Prior, Reset, Clear and the demonstration radios on
// the real window.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "support/MainWindowTest.h"

namespace {

class KeypadNavigationTest : public numexa::test::CalculatorWindowTest {
protected:
    void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // toStdString gives UTF-8, where the degree sign takes two bytes. Texts with that sign are
    // therefore compared as QString below, not through this helper.
    std::string Edit() const { return form->FormulaAEdit->text().toStdString(); }
    std::string Result(int f) const { return form->ResultLabels[f]->text().toStdString(); }
};

TEST_F(KeypadNavigationTest, KeypadComposesAnExpression)
{
    Click(form->DigitButtons[2]);
    Click(form->PowerBtn);
    // The first press makes "2<2>", the second raises it to "2<3>", whose result is 2 * 2 * 2 = 8.
    Click(form->PowerBtn); // counts the exponent up
    EXPECT_EQ(Edit(), "2<3>");
    EXPECT_EQ(Result(0), "8");
    Click(form->PlusBtn);
    Click(form->SinBtn);
    Click(form->CosBtn); // refused right after a small letter
    EXPECT_EQ(Edit(), "2<3>+sin");
    Click(form->LeftP0Btn);
    Click(form->DigitButtons[3]);
    Click(form->DigitButtons[0]);
    Click(form->DegreeBtn);
    Click(form->RightP0Btn);
    EXPECT_EQ(form->FormulaAEdit->text(), QString::fromLatin1("2<3>+sin(30\xB0)"));
    // The sine of 30 degrees is 0.5, added to the 8 from before.
    EXPECT_EQ(Result(0), "8.5");

    // In field A no letter button inserts anything.
    Click(form->LetterButtons[0]);
    EXPECT_EQ(form->FormulaAEdit->text(), QString::fromLatin1("2<3>+sin(30\xB0)"));

    // The decimal point is taken out again after an operator.
    Click(form->MinusBtn);
    Click(form->DecimalBtn);
    EXPECT_EQ(form->FormulaAEdit->text(), QString::fromLatin1("2<3>+sin(30\xB0)-"));

    // The cursor buttons move the caret; a digit goes in at the caret.
    form->FormulaAEdit->setText(QStringLiteral("12"));
    // setText leaves the caret at the end, so one step left puts it between "1" and "2", and the 5
    // turns "12" into "152".
    Click(form->CursorLeftBtn);
    Click(form->DigitButtons[5]);
    EXPECT_EQ(Edit(), "152");
}

TEST_F(KeypadNavigationTest, NextMovesOnOnlyFromAFieldWithAResult)
{
    // "2*" is incomplete and has no result, so Next must leave the field alone. The "3" typed next
    // continues this text, which makes "2*3" and the result 6.
    Type(QStringLiteral("2*"));
    Click(form->NextBtn);
    EXPECT_EQ(form->CurrentField, 0);

    Type(QStringLiteral("3"));
    Click(form->NextBtn);
    EXPECT_EQ(form->CurrentField, 1);
    EXPECT_EQ(form->LastFieldIndex, 1);
    EXPECT_EQ(form->FormulaTexts[0], "2*3");
    // The same edit box serves all fields: moving on stores A's text in FormulaTexts and hangs the
    // box, now empty, into B's panel.
    EXPECT_EQ(form->FormulaAEdit->parentWidget(), static_cast<QWidget*>(form->FieldPanels[1]));
    EXPECT_FALSE(form->FieldPanels[1]->isHidden());
    EXPECT_TRUE(Edit().empty());

    // B may name A; its letter button inserts it.
    Click(form->LetterButtons[0]);
    Click(form->MultiBtn);
    Click(form->DigitButtons[2]);
    EXPECT_EQ(Edit(), "A*2");
    EXPECT_EQ(Result(1), "12");

    // Enter is Next; Prior comes back with A's formula in the box.
    QTest::keyClick(form->FormulaAEdit, Qt::Key_Return);
    // Enter in B opens C, so two steps back are needed to reach A.
    EXPECT_EQ(form->CurrentField, 2);
    Click(form->PriorBtn);
    Click(form->PriorBtn);
    EXPECT_EQ(form->CurrentField, 0);
    EXPECT_EQ(Edit(), "2*3");
    Click(form->PriorBtn); // nothing before A
    EXPECT_EQ(form->CurrentField, 0);

    // A click on C's panel calls Next twice.
    form->CalAPanelClick(form->FieldPanels[2]);
    EXPECT_EQ(form->CurrentField, 2);
}

TEST_F(KeypadNavigationTest, ResetInADemonstrationReturnsToNormalUse)
{
    // Checking the radio by code is enough to start the demonstration. Its mode is the radio's
    // index plus one, and the sheet header and the guide must follow it.
    form->ExampleRadios[2]->setChecked(true);
    EXPECT_EQ(form->CalcMode, 3);
    EXPECT_EQ(CalcSheetHeader.SavedMode, 3);
    EXPECT_EQ(form->GuideId, 3);
    Type(QStringLiteral("1+1"));
    // Reset has to undo all of it: mode, radio and guide return to normal use, and both the edit
    // box and the stored text of A are emptied.
    Click(form->ResetBtn);
    EXPECT_EQ(form->CalcMode, 0);
    EXPECT_TRUE(form->NormalUseRadio->isChecked());
    EXPECT_EQ(form->GuideId, 0);
    EXPECT_TRUE(Edit().empty());
    EXPECT_TRUE(form->FormulaTexts[0].empty());

    // The "Demostration" label starts demonstration 1 from normal use only.
    form->DemostrationLabelClick();
    EXPECT_EQ(form->CalcMode, 1);
    form->DemostrationLabelClick();
    EXPECT_EQ(form->CalcMode, 1);
}

TEST_F(KeypadNavigationTest, ClearInTheBankLoanKeepsItsMode)
{
    // The mode is assigned directly and the handler called without a click, so the loan is never
    // opened by its own controls; the checks look at the window as Clear leaves it.
    form->CalcMode = 11;
    form->ClearBtnClick();
    EXPECT_EQ(form->CalcMode, 11);
    EXPECT_EQ(form->GuideId, 11);
    EXPECT_TRUE(form->Example1Panel->isHidden());
    EXPECT_TRUE(form->TableControlBtn->isHidden());
    EXPECT_FALSE(form->LoanLabels[4]->isHidden());
    EXPECT_EQ(form->LoanLabels[4]->text().toStdString(), "Gross interests");
    EXPECT_FALSE(form->FileIDEdit->text().isEmpty());
}

TEST_F(KeypadNavigationTest, LoanStopsAtTheFirstTermWithMessage22)
{
    form->CalcMode = 11;
    form->TwoTermLoan = 1;
    // Field 8 is I, the last one of a two-term loan. Setting the index does not bring the edit box
    // along, so MoveEditInto puts it in the same field before the step runs.
    form->CurrentField = 8;
    form->MoveEditInto(8);
    form->LoanStep();
    EXPECT_FALSE(form->MessControlPanel->isHidden());
    EXPECT_EQ(form->ErrorMemo->toPlainText().toStdString(), "The first term must be 2 months less than the whole term");
}

TEST_F(KeypadNavigationTest, FontButtonSwitchesTheDisplayStyle)
{
    Type(QStringLiteral("1+2"));
    // The caption names the style that a press would bring, not the current one: it reads
    // "Standard" while the labels are bold and "Bold" while they are not.
    EXPECT_EQ(form->FontBtn->text().toStdString(), "Standard");
    Click(form->FontBtn);
    EXPECT_EQ(form->FontBtn->text().toStdString(), "Bold");
    EXPECT_FALSE(form->FormulaLabels[0]->font().bold());
    Click(form->FontBtn);
    EXPECT_EQ(form->FontBtn->text().toStdString(), "Standard");
    EXPECT_TRUE(form->FormulaLabels[0]->font().bold());
    EXPECT_EQ(form->FormulaLabels[0]->text().toStdString(), "1+2");
}

} // namespace

namespace {

TEST_F(KeypadNavigationTest, DemonstrationOneWorksThroughItsSevenSteps)
{
    form->ExampleRadios[0]->setChecked(true);
    ASSERT_EQ(form->CalcMode, 1);
    struct Step {
        const char* expression;
        const char* result;
    };
    // "6.6/3*1.1" gives 2 because the product after the slash is worked out first: 6.6 / 3.3. The
    // last step adds the five results: 4.86 + 2.675 - 0.55 + 2.42 + 2 = 11.405.
    const Step steps[] = {
        {"1.32+1.43+2.11", "4.86"}, {"4.3-6.5/4", "2.675"}, {"(4.3-6.5)/4", "-0.55"},
        {"(6.6/3)*1.1", "2.42"},    {"6.6/3*1.1", "2"},     {"A+B+C+D+E", "11.405"},
    };
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(steps[f].expression);
        ASSERT_EQ(form->CurrentField, f);
        Type(QString::fromLatin1(steps[f].expression));
        EXPECT_EQ(Result(f), steps[f].result);
        // After the sixth expression no Enter follows, so the box stays in F and no further field
        // is opened.
        if (f < 5)
            QTest::keyClick(form->FormulaAEdit, Qt::Key_Return);
    }
    // Step 7: back to field A, 1.32 becomes 2.32, and A and F follow.
    form->CalAPanelClick(form->FieldPanels[0]);
    ASSERT_EQ(form->CurrentField, 0);
    // Raising one summand by 1 lifts A from 4.86 to 5.86, and F must rise from 11.405 to 12.405
    // although the box never returns to it.
    form->FormulaAEdit->setText(QStringLiteral("2.32+1.43+2.11"));
    EXPECT_EQ(Result(0), "5.86");
    EXPECT_EQ(Result(5), "12.405");
    EXPECT_EQ(form->CalcMode, 1);
}

} // namespace
