// The calculator as a user drives it: from the main menu into mode 0, typing
// into the formula box, and calculated columns over the table.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/SheetId.h"
#include "sheets/WorkingSheet.h"
#include "support/MainWindowTest.h"
#include "table/GridModel.h"

namespace {

// Besides reading results, the helpers put the form's fields and table directly into the state a
// test needs, so that only the step under test is typed.
class CalculatorTest : public numexa::test::MainWindowTest {
protected:
    // Makes field `field` current with the edit box in its panel, as Next would.
    void MoveTo(int field)
    {
        // The guard is up while code, not typing, changes the edit box, and must be down again
        // before a test types.
        form->ChangeGuard = 1;
        form->CurrentField = field;
        // Only ever raised: going back from field 2 to field 1 leaves it at 2, so the later field
        // still counts as in use.
        form->LastFieldIndex = std::max(form->LastFieldIndex, field);
        form->FormulaAEdit->setText(QString::fromLatin1(form->FormulaTexts[field].c_str()));
        form->ChangeGuard = 0;
    }

    // Turns a field into an input column (kind 1) and fills it from grid row 2 down, so cells[0]
    // lands in row 2 and cells[4] in row 6.
    void MakeInputColumn(int col, const std::vector<std::string>& cells)
    {
        CalcSheetHeader.ColumnKinds[col] = 1;
        CalcSheetHeader.DataKinds[col] = 0;
        form->FormulaTexts[col] = "Column-" + std::string(1, char('A' + col)) + "-Control";
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const int row = 2 + static_cast<int>(i);
            form->Grid().setCell(col, row, cells[i]);
            double v = 0;
            // Each cell is parsed as well as set; the number handed back in v is not needed here.
            form->ParseCellValue(col, row, v);
        }
    }

    std::string Result(int field) const { return form->ResultLabels[field]->text().toStdString(); }
    std::string Cell(int col, int row) const { return form->Grid().cell(col, row); }
};

TEST_F(CalculatorTest, TheCalculationPictureOpensTheCalculator)
{
    // Resting on the picture's middle shows its guide page after 0.2 s.
    const QPoint middle = form->CalculationImage->rect().center();
    // Setting the clock back 500 ms makes the 0.2 s wait count as over, so the test need not
    // sleep.
    form->HoverClock = numexa::RunClockMs() - 500;
    QTest::mouseMove(form->CalculationImage, middle);
    form->CalculationImageMouseMove(middle.x(), middle.y());
    EXPECT_EQ(form->MainMenuGuideId, 0);
    EXPECT_FALSE(form->MainMenuMessPanel->isHidden());
    // The outer sixth hides it again and restarts the wait.
    form->CalculationImageMouseMove(2, 2);
    EXPECT_EQ(form->MainMenuGuideId, -1);
    EXPECT_TRUE(form->MainMenuMessPanel->isHidden());

    EnterCalculator();
    EXPECT_EQ(form->windowTitle().toStdString(), "Zorvo calculator");
    EXPECT_EQ(form->CurrentField, 0);
    // There is one edit box for the fields, and it sits in the panel of the current one.
    EXPECT_EQ(form->FormulaAEdit->parentWidget(), static_cast<QWidget*>(form->FieldPanels[0]));
    EXPECT_TRUE(numexa::IsValidSheetID("CL", form->FileIDEdit->text().toStdString(), 0));
    for (int f = 0; f < 16; ++f)
        EXPECT_EQ(Result(f), "?");
    EXPECT_TRUE(form->MainMenuPanel->isHidden());
    EXPECT_FALSE(form->LeftControlPanel->isHidden());
}

TEST_F(CalculatorTest, SpecialCalculusDropsItsButtonsDown)
{
    form->HoverClock = numexa::RunClockMs() - 500;
    const int w = form->CalculationImage->width();
    form->SpecialCalImageMouseMove(w / 2, 10);
    EXPECT_FALSE(form->SubMenuPanel->isHidden());
    EXPECT_EQ(form->SubMenuPanel->y(), numexa::BottomOf(form->MainMenuPanel));

    // Each button explains itself after 0.16 s in its middle.
    form->HoverClock = numexa::RunClockMs() - 500;
    const QRect r = form->BankLoanBtn->rect();
    form->FitRoutineBtnMouseMove(form->BankLoanBtn, r.center().x(), r.center().y());
    EXPECT_EQ(form->MainMenuGuideId, 6);

    // An eighth of the width is close to the edge again, which folds the buttons away.
    form->SpecialCalImageMouseMove(w / 8, 10);
    EXPECT_TRUE(form->SubMenuPanel->isHidden());
}

TEST_F(CalculatorTest, TypingAFormulaEvaluatesIt)
{
    EnterCalculator();
    struct Case {
        const char* typed;
        const char* result;
    };
    // Multiplication binds tighter than division here: 6/2*3 is 6/(2*3) = 1, and 9 needs the
    // parentheses. A lone number keeps its typed form, as 3.50 does, and an unclosed parenthesis
    // leaves the result at "?".
    const Case cases[] = {
        {"6/2*3", "1"},   {"(6/2)*3", "9"}, {"2+3", "5"}, {"12", "12"}, {"(3.50)", "3.50"},
        {"1/3", "0.333333333333"}, {"2*(3+4", "?"}, {"2*(3+4)", "14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Typing adds to what the box holds, so each case starts from an empty one.
        form->FormulaAEdit->clear();
        Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(Result(0), c.result);
        EXPECT_EQ(form->FormulaTexts[0], c.typed);
    }
}

TEST_F(CalculatorTest, ExponentsAreDrawnRaised)
{
    EnterCalculator();
    // "<" opens an exponent and ">" closes it. They nest from the inside out: 3<2> is 9 and 2<9>
    // is 512, where grouping from the left would give 64.
    Type(QStringLiteral("2<3<2>>"));
    EXPECT_EQ(Result(0), "512");
    EXPECT_FALSE(form->FormulaLabels[0]->isHidden());
    EXPECT_EQ(form->FormulaLabels[0]->text().trimmed().toStdString(), "2");
    EXPECT_EQ(form->FormulaLabels[1]->text().trimmed().toStdString(), "3");
    EXPECT_EQ(form->FormulaLabels[2]->text().trimmed().toStdString(), "2");
    EXPECT_LT(form->FormulaLabels[1]->font().pixelSize(), form->FormulaLabels[0]->font().pixelSize());
    EXPECT_LT(form->FormulaLabels[1]->y(), form->FormulaLabels[0]->y());

    form->FormulaAEdit->clear();
    Type(QStringLiteral("10<10>"));
    // A large result is split: the main label ends in "*10" and the power goes into its own label.
    EXPECT_EQ(Result(0), "1.0*10");
    EXPECT_EQ(form->SubResultLabels[0]->text().toStdString(), "10");
    EXPECT_FALSE(form->SubResultLabels[0]->isHidden());
}

TEST_F(CalculatorTest, KeyUpTakesOutLettersOfLaterFields)
{
    EnterCalculator();
    // Field A is filled by hand, with formula, label and value, so that field B has something to
    // refer to.
    form->FormulaTexts[0] = "5";
    form->ResultLabels[0]->setText(QStringLiteral("5"));
    form->FieldValues[0] = 5;
    MoveTo(1);
    // The current field is B, so its own letter is refused as well; what remains computes 5 * 2.
    Type(QStringLiteral("A*2B"));
    EXPECT_EQ(form->FormulaAEdit->text().toStdString(), "A*2");
    EXPECT_EQ(Result(1), "10");
    // Of the two points typed only one survives, and the 5 then joins the 2 already there.
    Type(QStringLiteral("..5"));
    EXPECT_EQ(form->FormulaAEdit->text().toStdString(), "A*2.5");
}

TEST_F(CalculatorTest, CalculatedColumnFollowsItsInputColumn)
{
    EnterCalculator();
    MakeInputColumn(0, {"1", "2", "3", "4", "5"});
    // Leftovers to be cleared: row 7 lies just below the five data rows, row 400 far beyond an
    // empty stretch.
    form->Grid().setCell(1, 7, "stale");
    form->Grid().setCell(1, 400, "old");
    MoveTo(1);
    Type(QStringLiteral("A*2"));
    EXPECT_EQ(CalcSheetHeader.ColumnKinds[1], 2);
    for (int row = 2; row <= 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(1, row), numexa::FormatFixed(2.0 * (row - 1), 0));
        EXPECT_EQ(form->Grid().value(1, row), 2.0 * (row - 1));
        EXPECT_FALSE(Cell(16, row).empty());
    }
    EXPECT_EQ(Cell(1, 7), "");
    EXPECT_EQ(Cell(1, 400), ""); // old data below a gap goes too
    // After a column run the fields' single values are those of the last data row, 5 and 5 * 2.
    EXPECT_EQ(form->FieldValues[0], 5);
    EXPECT_EQ(form->FieldValues[1], 10);
    EXPECT_TRUE(form->ResultPanels[1]->isHidden());

    // A field using the calculated column reads its value row by row.
    MoveTo(2);
    Type(QStringLiteral("B+1"));
    // Grid row 4 is the third data row: A is 3, B is 6, so C is 7.
    EXPECT_EQ(Cell(2, 4), "7");

    // Back to a single value: the columns empty and D-like dependants follow.
    MoveTo(1);
    // Selecting everything first makes the 7 replace the formula instead of extending it.
    form->FormulaAEdit->selectAll();
    Type(QStringLiteral("7"));
    EXPECT_EQ(CalcSheetHeader.ColumnKinds[1], 0);
    EXPECT_EQ(Cell(1, 2), "");
    EXPECT_EQ(Result(1), "7");
    // C was a column only through B, so its cells must empty along with B's.
    EXPECT_EQ(Cell(2, 2), "");
}

TEST_F(CalculatorTest, TargetCellTakesASingleValue)
{
    EnterCalculator();
    MakeInputColumn(0, {"1"});
    MoveTo(1);
    // R counts data rows from 1 and the grid starts them at row 2, so R3 is grid row 4. The column
    // letter may be lower case.
    Type(QStringLiteral("aR3=5"));
    EXPECT_EQ(Result(1), "5");
    EXPECT_EQ(Cell(0, 4), "5");
    EXPECT_EQ(form->Grid().value(0, 4), 5.0);

    // A target outside the data rows writes nothing.
    MoveTo(2);
    // R0 would fall on grid row 1, above the data, which must stay untouched.
    Type(QStringLiteral("aR0=6"));
    EXPECT_EQ(Cell(0, 1), "");
}

TEST_F(CalculatorTest, ResetEmptiesTheWorkspace)
{
    EnterCalculator();
    MakeInputColumn(0, {"1", "2"});
    // Far below the two data rows, so a reset that stopped at the first empty row would miss it.
    form->Grid().setCell(0, 500, "far");
    MoveTo(1);
    Type(QStringLiteral("A*2"));
    form->UserNameEdit->setText(QStringLiteral("Ada"));
    form->ResetWorkspace();
    EXPECT_EQ(form->CalcMode, 0);
    EXPECT_EQ(form->CurrentField, 0);
    EXPECT_EQ(form->LastFieldIndex, 0);
    EXPECT_EQ(Cell(0, 2), "");
    EXPECT_EQ(Cell(0, 500), "");
    EXPECT_EQ(Cell(1, 3), "");
    EXPECT_EQ(CalcSheetHeader.ColumnKinds[0], 0);
    // 255 is the value after a reset; MakeInputColumn had set 0, so this shows the kind was really
    // put back.
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 255);
    EXPECT_TRUE(form->FormulaTexts[1].empty());
    // The user name is the one entry here that outlives the reset.
    EXPECT_EQ(form->UserNameEdit->text().toStdString(), "Ada");
    EXPECT_EQ(form->FormulaAEdit->parentWidget(), static_cast<QWidget*>(form->FieldPanels[0]));
}

} // namespace
