// A sheet of each kind, saved by leaving its mode and read back through the
// Read button, comes back on the screen as it stood before the save: the
// same widgets shown, reading the same texts, and the same table columns
// shown and hidden.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "support/ModuleRoadTest.h"
#include "support/ShownWidgets.h"

namespace numexa::test {
namespace {

class SheetReadBackScreenTest : public ModuleRoadTest {
public:
    // The table columns the user sees (a column two pixels wide is put aside).
    std::vector<bool> ShownColumns() const
    {
        std::vector<bool> shown;
        for (int c = 0; c < form->TableGrid->model()->columnCount(); ++c)
            shown.push_back(!form->TableGrid->isColumnHidden(c) && form->TableGrid->columnWidth(c) > 2);
        return shown;
    }
    void TypeEntry(const QString& text)
    {
        form->CalDataNEdit->setFocus();
        QTest::keyClicks(form->CalDataNEdit, text);
    }
    void PasteAt(int col, int row, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTableView* grid = form->TableGrid;
        grid->scrollTo(grid->model()->index(row, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, col)).center());
        QTest::keyClick(form->CellEditor ? form->CellEditor : grid, Qt::Key_V, Qt::ControlModifier);
    }
    void CalculationWork()
    {
        QTest::mouseClick(form->TableControlBtn, Qt::LeftButton);
        for (int r = 0; r < 3; ++r)
            TypeGridCell(0, r + 2, QString::number(r + 1));
        QTest::keyClick(form->TableGrid, Qt::Key_Return);
        Next();
        Type(QStringLiteral("A*2"));
        Next();
        Type(QStringLiteral("5+7"));
    }
    void PolynomialWork()
    {
        const char* coefficients[] = {"-6", "11", "-6", "1"};
        for (int k = 0; k < 4; ++k) {
            if (k > 0)
                Next();
            Type(QString::fromLatin1(coefficients[k]));
        }
    }
    void TwoTermLoanWork()
    {
        LoanToFieldE();
        ASSERT_FALSE(form->TwiDebitBtn->isHidden());
        QTest::mouseClick(form->TwiDebitBtn, Qt::LeftButton);
        ASSERT_EQ(form->CurrentField, 5);
        Type(QStringLiteral("200"));
        Next();
        Type(QStringLiteral("60"));
        Next();
        if (form->CurrentField < 8)
            Next();
        ASSERT_EQ(form->CurrentField, 8);
        ASSERT_EQ(form->TwoTermLoan, 1);
    }
    void ApplicationWork()
    {
        FitTenPairs();
        QTest::mouseClick(form->SelectUseFitRadio, Qt::LeftButton);
        ASSERT_EQ(form->ApplicationMode, 1);
        PasteAt(10, 2, QStringLiteral("2.5\n4.5\n7\n"));
    }
    void SpectrumWork()
    {
        QString text;
        for (int i = 0; i < 120; ++i) {
            const double x = 0.5 * i;
            const double y = 5 + 40 * std::exp(-(x - 15) * (x - 15) / 4) + 20 * std::exp(-(x - 40) * (x - 40) / 4);
            text += QString::fromStdString(FormatFixed(x, 1) + "\t" + FormatFixed(y, 2) + "\n");
        }
        PasteAt(1, 2, text);
        ASSERT_TRUE(form->AnalysisBtn->isEnabled());
        QTest::mouseClick(form->AnalysisBtn, Qt::LeftButton);
    }
    // The application view is left for the fitting view, which saves it,
    // and comes back to read it.
    void ApplicationSaveAndRead()
    {
        QTest::mouseClick(form->SelectFitRadio, Qt::LeftButton);
        ASSERT_EQ(form->ApplicationMode, 0);
        QTest::mouseClick(form->SelectUseFitRadio, Qt::LeftButton);
        ASSERT_EQ(form->ApplicationMode, 1);
        ReadAndOk();
    }
};

struct SheetKindCase {
    const char* name;
    QPushButton* TMainForm::*button; // none: the Calculation picture
    std::function<void(SheetReadBackScreenTest&)> work;
    // Saves the sheet and reads it back; none: leave the mode, enter it
    // again and press Read (in the panel modes, Ok after the read).
    std::function<void(SheetReadBackScreenTest&)> saveAndRead;
    bool panelRead = false;
};

TEST_P(SheetReadBackScreenTest, ASheetReadBackLooksAsItDidBeforeTheSave)
{
    const SheetKindCase cases[] = {
        {"calculation", nullptr, [](SheetReadBackScreenTest& t) { t.CalculationWork(); }, nullptr},
        {"fit curve", &TMainForm::FitRoutineBtn, [](SheetReadBackScreenTest& t) { t.FitTenPairs(); }, nullptr, true},
        {"application", &TMainForm::FitRoutineBtn, [](SheetReadBackScreenTest& t) { t.ApplicationWork(); },
         [](SheetReadBackScreenTest& t) { t.ApplicationSaveAndRead(); }},
        {"polynomial equation", &TMainForm::PolyEquationBtn, [](SheetReadBackScreenTest& t) { t.PolynomialWork(); },
         nullptr},
        {"integration", &TMainForm::IntegrationBtn, [](SheetReadBackScreenTest& t) { t.IntegrateSquare(); }, nullptr},
        {"bank loan", &TMainForm::BankLoanBtn, [](SheetReadBackScreenTest& t) { t.LoanToFieldE(); }, nullptr},
        {"bank loan of two terms", &TMainForm::BankLoanBtn, [](SheetReadBackScreenTest& t) { t.TwoTermLoanWork(); },
         nullptr},
        {"spectrum", &TMainForm::SpectrumBtn, [](SheetReadBackScreenTest& t) { t.SpectrumWork(); }, nullptr, true},
    };
    for (const SheetKindCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Enter(c.button);
        c.work(*this);
        TypeEntry(QStringLiteral("Run 7"));
        if (HasFatalFailure())
            return;
        // The guide panel's page follows the pointer; a changed sheet takes a
        // new ID as it is saved.
        const ShownWidgets before = ShownWidgetsOf(form.get(), {form->MessagePanel});
        const std::vector<bool> columnsBefore = ShownColumns();

        if (c.saveAndRead) {
            c.saveAndRead(*this);
        } else {
            Leave();
            Enter(c.button);
            if (c.panelRead)
                ReadAndOk();
            else
                QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
        }
        if (HasFatalFailure())
            return;
        EXPECT_EQ(form->CalDataNEdit->text(), QStringLiteral("Run 7"));
        for (const std::string& line :
             ShownWidgetDifferences(before, ShownWidgetsOf(form.get(), {form->MessagePanel}),
                                    {.places = false, .texts = true, .ignoredTexts = {"FileIDEdit"}}))
            ADD_FAILURE() << line;
        EXPECT_EQ(ShownColumns(), columnsBefore);
        // No display text of a field lies over its result or its "=" button.
        const auto inWindow = [&](const QWidget* w) { return QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()); };
        for (int f = 0; f < 16; ++f)
            for (int i = 0; i < form->LabelsPerField; ++i) {
                const QLabel* text = form->FormulaLabels[f * form->LabelsPerField + i];
                if (!text->isVisible() || text->text().isEmpty())
                    continue;
                for (const QWidget* w : {static_cast<const QWidget*>(form->ResultLabels[f]),
                                         static_cast<const QWidget*>(form->EqualButtons[f])})
                    EXPECT_FALSE(w->isVisible() && inWindow(text).intersects(inWindow(w)))
                        << text->objectName().toStdString() << " lies over " << w->objectName().toStdString();
            }
    }
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, SheetReadBackScreenTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

} // namespace
} // namespace numexa::test
