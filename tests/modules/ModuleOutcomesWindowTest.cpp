// The special modules on the real window, entered from the main menu, at
// the outcomes the user meets at their edges: Clear in the polynomial
// equation, F(x)=0 without a solution, the loan table's last capital rest
// at a rate of 100 %, and a spectrum whose values reach the largest numbers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "fitting/FitSheetFixture.h"
#include "sheets/MonthFile.h"
#include "sheets/SheetPaths.h"
#include "sheets/SheetStore.h"
#include "support/KeyRoad.h"
#include "support/ModuleMenuRoad.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"
#include "table/GridModel.h"

namespace numexa::test {
namespace {

// Enters the special modules from the main menu on the tried screens and checks what the user sees
// and what is stored at extreme or empty outcomes. Input goes in as keys and clicks, and HowHidden
// is asked about many of the widgets first, an empty answer meaning that nothing hides them. Where
// Clear is pressed, the sheet left behind is then read back from the store, so these tests cover
// both the window and the records. The tests end with Inside() as a check on the window's layout.
class ModuleOutcomesWindowTest : public SheetNoticeTest<ScreenWindowTest> {
protected:
    std::string Cell(int col, int row) const { return form->Grid().cell(col, row); }
    void Next()
    {
        // QTest delivers a key straight to the widget, so without this check a box the user cannot
        // see would pass as usable.
        EXPECT_EQ(HowHidden(form->FormulaAEdit), "");
        QTest::keyClick(form->FormulaAEdit, Qt::Key_Return);
    }
    // Gives the header IDs of the sheets of one kind stored under today's year and month, the
    // month as two digits ("03").
    static std::vector<std::string> StoredThisMonth(SheetKind kind)
    {
        const QDate today = QDate::currentDate();
        return StoredHeaderIDs(kind, today.toString(QStringLiteral("yyyy")).toStdString(),
                               today.toString(QStringLiteral("MM")).toStdString());
    }
};

TEST_P(ModuleOutcomesWindowTest, ClearInThePolynomialEquationStartsAFreshSheetWithTheFirstFunction)
{
    EnterModuleByMenu(form.get(), form->PolyEquationBtn);
    ASSERT_EQ(form->CalcMode, 9);
    ASSERT_EQ(form->SubMode, 0);
    // (U-1)(U-2) = U^2 - 3U + 2, with U = chx.
    for (const char* c : {"2", "-3", "1"}) {
        Type(QString::fromLatin1(c));
        Next();
    }
    QComboBox* functions = form->FunctionSelectCombo;
    ASSERT_NE(functions, nullptr);
    EXPECT_EQ(HowHidden(functions), "");
    KeyDownTo(functions, QStringLiteral("U = chx"));
    ASSERT_EQ(functions->currentText().toStdString(), "U = chx");
    // The count is that of the roots in U, 1 and 2. In x there would be three: chx = 1 gives 0,
    // and chx = 2 gives -1.317 and 1.317.
    ASSERT_EQ(form->RootCount, 2);
    // The cell must hold something now, or finding it empty after Clear would prove nothing.
    EXPECT_EQ(Cell(0, 2), "1");

    EXPECT_EQ(HowHidden(form->ClearBtn), "");
    QTest::mouseClick(form->ClearBtn, Qt::LeftButton);
    EXPECT_EQ(form->CalcMode, 9);
    // Clear sets the list back to its first entry, not just the coefficients.
    EXPECT_EQ(functions->currentIndex(), 0);
    EXPECT_EQ(functions->currentText().toStdString(), "U = x");
    EXPECT_TRUE(form->FileIDEdit->text().isEmpty()) << form->FileIDEdit->text().toStdString();
    for (int f = 0; f <= 11; ++f)
        EXPECT_TRUE(form->FormulaTexts[static_cast<std::size_t>(f)].empty()) << f;
    EXPECT_TRUE(Cell(0, 2).empty());
    // The work left was kept with its own function.
    const std::vector<std::string> stored = StoredThisMonth(SheetKind::Calc);
    ASSERT_EQ(stored.size(), 1u);
    const StoredCalcSheet sheet = ReadCalcSheetRecords(stored[0]);
    ASSERT_TRUE(sheet.status.ok());
    // 8 is the index of chx. Had the sheet been stored after the list was reset, the index would
    // be 0 here.
    EXPECT_EQ(sheet.header.FunctionIndex, 8);
    EXPECT_TRUE(Inside());
}

TEST_P(ModuleOutcomesWindowTest, AnEquationWithoutSolutionMarksItsSolutionCell)
{
    EnterModuleByMenu(form.get(), form->GeneralEquationBtn);
    ASSERT_EQ(form->CalcMode, 9);
    ASSERT_EQ(form->SubMode, 1);
    QTableView* solutions = form->dbTableGrid;
    struct Case {
        const char* equation;
        const char* mark; // cell (column 0, row 1) of the solution cells after the solve
    };
    // A solve clears the cells of the one before.
    const Case cases[] = {{"x<2>+1", "?"}, {"x-3", ""}, {"x<4>+2", "?"}};
    // The solvable equation stands between two without a real solution, so the mark has to vanish
    // once and then come back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equation);
        // The box still holds the previous equation; without select and delete, the new text would
        // be added to it.
        form->FormulaAEdit->setFocus();
        form->FormulaAEdit->selectAll();
        QTest::keyClick(form->FormulaAEdit, Qt::Key_Backspace);
        Type(QString::fromLatin1(c.equation));
        EXPECT_EQ(HowHidden(form->LetterButtons[2]), ""); // "S"
        QTest::mouseClick(form->LetterButtons[2], Qt::LeftButton);
        if (*c.mark)
            EXPECT_TRUE(form->SolutionLabel(0)->isHidden());
        else
            EXPECT_EQ(HowHidden(form->SolutionLabel(0)), "");
        ASSERT_NE(solutions->model(), nullptr);
        // QModelIndex takes the row first, so (1, 0) is row 1 of column 0, the reverse of the
        // order in Cell(col, row).
        EXPECT_EQ(solutions->model()->index(1, 0).data().toString().toStdString(), c.mark);
        EXPECT_EQ(form->FormulaTexts[2], *c.mark ? "No solution" : "1 solution:");
    }
    EXPECT_TRUE(Inside());
}

// Rounding errors may leave the last capital rest slightly below zero, such as -1e-11, and two
// decimals would print that as "-0.00".
TEST_P(ModuleOutcomesWindowTest, TheLoanTableNeverShowsMinusZero)
{
    EnterModuleByMenu(form.get(), form->BankLoanBtn);
    ASSERT_EQ(form->CalcMode, 11);
    for (const char* input : {"100000", "12", "1"}) {
        Type(QString::fromLatin1(input));
        Next();
    }
    // Rows 2 .. 14: months 0 to 12 with the capital rest in column 6.
    ASSERT_EQ(Cell(1, 14), "12");
    EXPECT_EQ(Cell(6, 14), "0.00");
    // The number behind the text may be a tiny bit off zero; just the text has to read "0.00".
    EXPECT_NEAR(form->Grid().value(6, 14), 0.0, 1e-6);
    // rfind with position 0 can match only at the start of the text, so a result of 0 means that
    // the cell begins with "-0.00".
    for (int r = 2; r <= 14; ++r)
        for (int c : {3, 4, 5, 6})
            EXPECT_NE(Cell(c, r).rfind("-0.00", 0), 0u) << c << "," << r;
    for (int f = 3; f <= 4; ++f) {
        EXPECT_EQ(HowHidden(form->ResultLabels[f]), "");
        EXPECT_NE(form->ResultLabels[f]->text().toStdString(), "-0.00");
    }
    EXPECT_TRUE(Inside());
}

TEST_P(ModuleOutcomesWindowTest, ASpectrumBeyondTheRangeOfNumbersIsRefusedAndStoredWithoutInf)
{
    EnterModuleByMenu(form.get(), form->SpectrumBtn);
    ASSERT_EQ(form->CalcMode, 10);
    ASSERT_EQ(form->SubMode, 1);
    struct Case {
        const char* name;
        double top; // the largest Y of a peak over a flat floor
    };
    // The points themselves are finite, but not what is computed from them. With the first peak,
    // the points at 29 and 30 add up to about 1.86E308, above the largest double of about
    // 1.80E308. With the second, the square of 1E200 would be 1E400.
    const Case cases[] = {{"a peak of 0.95E308", 0.95e308}, {"a peak of 1E200, its squares too large", 1e200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Notices pile up over the cases, and exactly one is expected from each.
        notices.clear();
        QString text;
        for (int i = 0; i < 60; ++i) {
            // The unary minus binds before the product, so the exponent is -(i - 30)^2 / 20 and
            // the peak stands at i = 30 with a height of 1.001 * top.
            const double y = c.top * std::exp(-(i - 30) * (i - 30) / 20.0) + c.top * 1e-3;
            char line[64];
            std::snprintf(line, sizeof line, "%d\t%.6E\n", i, y);
            text += QString::fromLatin1(line);
        }
        QApplication::clipboard()->setText(text);
        EXPECT_EQ(HowHidden(form->TableGrid), "");
        // The paste starts at the current cell, here column 1 of row 2, right below the headings.
        ClickGridCell(1, 2);
        // When the click has opened a cell editor, that editor has the keyboard and must get
        // Ctrl+V; otherwise the grid takes it.
        QTest::keyClick(form->CellEditor ? form->CellEditor : form->TableGrid, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(form->AnalysisBtn->isEnabled());
        EXPECT_EQ(HowHidden(form->AnalysisBtn), "");
        QTest::mouseClick(form->AnalysisBtn, Qt::LeftButton);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("range of numbers"), std::string::npos) << notices[0];
        // The 60 points fill rows 2 to 61; the search goes on below them and through the result
        // columns as well.
        for (int r = 2; r < 70; ++r)
            for (int col = 0; col < GridModel::ColumnCount; ++col) {
                // In lower case, one search finds "INF", "inf" and "NaN" alike.
                const QString cell = QString::fromLatin1(Cell(col, r).c_str()).toLower();
                EXPECT_FALSE(cell.contains(QStringLiteral("inf")) || cell.contains(QStringLiteral("nan")))
                    << col << "," << r << ": " << cell.toStdString();
            }

        // Clear keeps the spectrum, with no figure that is no number.
        EXPECT_EQ(HowHidden(form->ClearBtn), "");
        QTest::mouseClick(form->ClearBtn, Qt::LeftButton);
    }
    const std::vector<std::string> stored = StoredThisMonth(SheetKind::Spectrum);
    // One sheet from each case, since Clear stores the spectrum even though its analysis was
    // refused.
    ASSERT_EQ(stored.size(), 2u);
    for (const std::string& id : stored) {
        SCOPED_TRACE(id);
        const StoredSpectrumSheet s = ReadSpectrumSheetRecords(id);
        ASSERT_TRUE(s.status.ok());
        EXPECT_TRUE(std::isfinite(s.header.NoiseLevel));
        EXPECT_TRUE(std::isfinite(s.header.ResultYMax));
        // The refusal must not cost any of the 60 pasted points.
        ASSERT_EQ(s.rows.size(), 60u);
        for (const auto& r : s.rows)
            EXPECT_TRUE(std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Background) && std::isfinite(r.Net));
    }
    EXPECT_TRUE(Inside());
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, ModuleOutcomesWindowTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

} // namespace
} // namespace numexa::test
