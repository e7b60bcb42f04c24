// The equation modules and the digital integration on the real window: the
// three roads, and a sheet of each saved and read back.

#include <QComboBox>
#include <cmath>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "platform/Chart.h"
#include "platform/Colors.h"
#include "sheets/WorkingSheet.h"
#include "support/MainWindowTest.h"
#include "table/GridModel.h"

namespace numexa::test {
namespace {

class EquationWindowTest : public MainWindowTest {
protected:
    std::string Cell(int col, int row) const { return form->Grid().cell(col, row); }
    std::string Formula(int field) const { return form->FormulaTexts[static_cast<std::size_t>(field)]; }
    void GoTo(int field)
    {
        while (form->CurrentField < field) {
            const int before = form->CurrentField;
            form->NextBtnClick();
            ASSERT_NE(form->CurrentField, before);
        }
    }
    // Saves the working sheet and reads it back as the list window would.
    void SaveAndReadBack()
    {
        const std::string id = form->FileIDEdit->text().toStdString();
        ASSERT_EQ(form->SaveCalcSheet(), 1);
        form->ReadCalcSheet(id);
    }
};

TEST_F(EquationWindowTest, PolynomialRootsInTheTableAndChart)
{
    form->PolyEquationBtnClick();
    ASSERT_EQ(form->CalcMode, 9);
    ASSERT_EQ(form->SubMode, 0);
    EXPECT_EQ(form->windowTitle().toStdString(), "Arithmetical solution of the polynomial equation");
    EXPECT_EQ(form->LetterButtons[0]->text().toStdString(), "C0");
    // (U-1)(U-2)(U-3) = U^3 - 6U^2 + 11U - 6
    const char* coefficients[] = {"-6", "11", "-6", "1"};
    for (int k = 0; k < 4; ++k) {
        GoTo(k);
        Type(QString::fromLatin1(coefficients[k]));
    }
    EXPECT_EQ(Formula(9), "C3 U<3>+C2 U<2>+C1 U+C0");
    EXPECT_EQ(Formula(10), "C3 x<3>+C2 x<2>+C1 x+C0 = 0");
    EXPECT_EQ(form->RootCount, 3);
    EXPECT_EQ(Cell(0, 2), "1");
    EXPECT_EQ(Cell(0, 3), "2");
    EXPECT_EQ(Cell(0, 4), "3");
    EXPECT_EQ(Cell(1, 3), "2"); // U = x
    EXPECT_TRUE(Cell(0, 5).empty());
    EXPECT_EQ(form->XYChart->series(1)->count(), 1000);
    EXPECT_EQ(form->XYChart->series(2)->count(), 3);
    EXPECT_EQ(form->XYChart->series(4)->count(), 3);
    EXPECT_EQ(form->XYChart->series(5)->count(), 0);

    // Another function rewrites the x column only.
    form->FunctionSelectCombo->setCurrentIndex(2); // U = logx
    form->FunctionSelectComboSelect();
    EXPECT_EQ(Cell(0, 3), "2");
    EXPECT_EQ(Cell(1, 3), "100");
    EXPECT_EQ(CalcSheetHeader.FunctionIndex, 2);

    // A coefficient that is no number clears the solution.
    GoTo(4);
    Type(QStringLiteral("2+3"));
    EXPECT_TRUE(Cell(0, 2).empty());

    // The sheet comes back solved again, with its function.
    form->FormulaAEdit->clear();
    SaveAndReadBack();
    EXPECT_EQ(form->CalcMode, 9);
    EXPECT_EQ(form->FunctionSelectCombo->currentIndex(), 2);
    EXPECT_EQ(Cell(0, 4), "3");
    EXPECT_EQ(Cell(1, 3), "100");
    EXPECT_EQ(Cell(0, 1), "U solution");

    // Unchanged, it is kept under its ID; another function makes a new sheet.
    const QString id = form->FileIDEdit->text();
    form->SaveSheetIfChanged();
    EXPECT_EQ(form->FileIDEdit->text(), id);
    form->FunctionSelectCombo->setCurrentIndex(0);
    form->FunctionSelectComboSelect();
    form->SaveSheetIfChanged();
    EXPECT_NE(form->FileIDEdit->text(), id);
}

TEST_F(EquationWindowTest, GeneralEquationSolvedAndReadBack)
{
    form->GeneralEquationBtnClick();
    ASSERT_EQ(form->CalcMode, 9);
    ASSERT_EQ(form->SubMode, 1);
    form->FormulaAEdit->setText(QStringLiteral("x<2>-4=0"));
    EXPECT_EQ(Formula(0), "x<2>-4"); // a pasted "=" and what follows go at once
    EXPECT_EQ(FontColorOf(form->LetterButtons[2]), colors::Green);
    QTest::mouseClick(form->LetterButtons[2], Qt::LeftButton);
    EXPECT_EQ(Formula(2), "2 solutions:");
    ASSERT_EQ(form->RootCount, 2);
    EXPECT_EQ(form->SolutionLabel(0)->text().toStdString(), "-2");
    EXPECT_EQ(form->SolutionLabel(1)->text().toStdString(), "2");
    EXPECT_TRUE(form->SolutionLabel(2)->isHidden());
    EXPECT_GT(form->XYChart->series(10)->count(), 100);
    EXPECT_EQ(form->XYChart->series(0)->count(), 2);
    EXPECT_EQ(form->XYChart->series(2)->count(), 3);
    EXPECT_TRUE(form->ProgressBar1->isHidden());

    SaveAndReadBack();
    EXPECT_EQ(form->CalcMode, 9);
    EXPECT_EQ(form->SubMode, 1);
    ASSERT_EQ(form->RootCount, 2);
    EXPECT_NEAR(form->Roots[1], 2, 1e-9);
    EXPECT_EQ(form->SolutionLabel(0)->text().toStdString(), "-2");
    EXPECT_GT(form->XYChart->series(10)->count(), 100);
    EXPECT_EQ(form->XYChart->series(3)->count(), 3);

    // An invalid text: the solve button turns red.
    Type(QStringLiteral("+A"));
    EXPECT_EQ(FontColorOf(form->LetterButtons[2]), colors::Red);
}

TEST_F(EquationWindowTest, StoredSolutionsAreBoundedWhenRestored)
{
    form->GeneralEquationBtnClick();
    form->FormulaAEdit->setText(QStringLiteral("x<2>-4"));
    // A damaged header: a count far beyond the nine solutions, a root that is no number.
    CalcSheetHeader.ColumnRowCounts[2] = 200;
    CalcSheetHeader.StoredValues[0] = -2;
    CalcSheetHeader.StoredValues[1] = std::nan("");
    for (int i = 2; i < 14; ++i)
        CalcSheetHeader.StoredValues[i] = i;
    CalcSheetHeader.StoredValues[14] = -4;
    CalcSheetHeader.StoredValues[15] = 8;
    form->RestoreEquationSheet();
    EXPECT_EQ(form->RootCount, 8); // nine stored places, the one that is no number skipped
    for (int i = 0; i < form->RootCount; ++i)
        EXPECT_TRUE(std::isfinite(form->Roots[static_cast<std::size_t>(i)]));
    EXPECT_FALSE(form->SolutionLabel(7)->isHidden());
    EXPECT_TRUE(form->SolutionLabel(8)->isHidden());
}

TEST_F(EquationWindowTest, NoSolution)
{
    form->GeneralEquationBtnClick();
    Type(QStringLiteral("x<2>+1"));
    QTest::mouseClick(form->LetterButtons[2], Qt::LeftButton);
    EXPECT_EQ(Formula(2), "No solution");
    EXPECT_EQ(form->RootCount, 0);
    EXPECT_DOUBLE_EQ(form->XYChart->bottomAxis().minimum(), -10);
    EXPECT_DOUBLE_EQ(form->XYChart->bottomAxis().maximum(), 10);
}

TEST_F(EquationWindowTest, IntegrationOfASquare)
{
    form->IntegrationBtnClick();
    ASSERT_EQ(form->CalcMode, 10);
    EXPECT_EQ(form->LetterButtons[2]->text().toStdString(), "x0");
    Type(QStringLiteral("x<2>"));
    GoTo(2);
    // A limit written as a formula is evaluated.
    Type(QStringLiteral("pi/2"));
    EXPECT_NEAR(form->FieldValues[2], M_PI / 2, 1e-12);
    form->FormulaAEdit->clear();
    Type(QStringLiteral("0"));
    EXPECT_EQ(FontColorOf(form->LetterButtons[4]), colors::Red);
    GoTo(3);
    Type(QStringLiteral("3"));
    EXPECT_EQ(FontColorOf(form->LetterButtons[4]), colors::Green);
    QTest::mouseClick(form->LetterButtons[4], Qt::LeftButton);
    EXPECT_NEAR(TextToNumber(Formula(4)), 9.0, 1e-9);
    EXPECT_GT(form->XYChart->series(10)->count(), 100);
    EXPECT_DOUBLE_EQ(form->XYChart->series(2)->point(0).x, 0);
    EXPECT_DOUBLE_EQ(form->XYChart->series(3)->point(0).x, 3);
    EXPECT_DOUBLE_EQ(form->XYChart->bottomAxis().minimum(), -0.3);

    SaveAndReadBack();
    EXPECT_EQ(form->CalcMode, 10);
    EXPECT_DOUBLE_EQ(form->FieldValues[3], 3);
    EXPECT_EQ(FontColorOf(form->LetterButtons[4]), colors::Green);
    EXPECT_DOUBLE_EQ(form->XYChart->series(3)->point(0).x, 3);
    EXPECT_GT(form->XYChart->series(10)->count(), 100);
}

} // namespace
} // namespace numexa::test
