// The polynomial equation's choice of U = f(x) kept in every calculation
// sheet, on both tried screens: an equation sheet and a calculator sheet
// both hold the choice the module's box shows, whatever the sheet read
// before held.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "sheets/MonthFile.h"
#include "sheets/SheetStore.h"
#include "sheets/WorkingSheet.h"
#include "support/KeyRoad.h"
#include "support/ModuleRoadTest.h"
#include "support/WidgetSight.h"

namespace numexa::test {
namespace {

class CalcSheetFunctionChoiceTest : public ModuleRoadTest {
protected:
    static std::vector<std::string> StoredThisMonth()
    {
        const QDate today = QDate::currentDate();
        return StoredHeaderIDs(SheetKind::Calc, today.toString(QStringLiteral("yyyy")).toStdString(),
                               today.toString(QStringLiteral("MM")).toStdString());
    }
    static int StoredFunction(const std::string& id)
    {
        const StoredCalcSheet sheet = ReadCalcSheetRecords(id);
        EXPECT_TRUE(sheet.status.ok()) << id;
        return sheet.header.FunctionIndex;
    }
};

TEST_P(CalcSheetFunctionChoiceTest, TheEquationAndTheCalculatorSheetsHoldTheChoiceTheBoxShows)
{
    // The polynomial equation with U = chx, stored when the user leaves it.
    Enter(&TMainForm::PolyEquationBtn);
    ASSERT_EQ(form->CalcMode, 9);
    for (const char* c : {"2", "-3", "1"}) {
        Type(QString::fromLatin1(c));
        QTest::keyClick(form->FormulaAEdit, Qt::Key_Return);
    }
    QComboBox* functions = form->FunctionSelectCombo;
    ASSERT_NE(functions, nullptr);
    ASSERT_EQ(HowHidden(functions), "");
    KeyDownTo(functions, QStringLiteral("U = chx"));
    ASSERT_EQ(functions->currentIndex(), 8);
    Leave();
    const std::vector<std::string> equation = StoredThisMonth();
    ASSERT_EQ(equation.size(), 1u);
    EXPECT_EQ(StoredFunction(equation[0]), 8);
    // Leaving the module brings its box back to the first function (a window
    // as wide as the screen ends the program instead: the box is made anew
    // at the first function).
    if (form->FunctionSelectCombo)
        ASSERT_EQ(form->FunctionSelectCombo->currentIndex(), 0);

    // A calculator sheet stored with another choice in that byte (as a sheet
    // written elsewhere may hold), read back with Read.
    Enter(nullptr);
    Type(QStringLiteral("2+3"));
    Leave();
    std::vector<std::string> stored = StoredThisMonth();
    ASSERT_EQ(stored.size(), 2u);
    const std::string calculator = stored[1];
    StoredCalcSheet sheet = ReadCalcSheetRecords(calculator);
    ASSERT_TRUE(sheet.status.ok());
    ASSERT_EQ(sheet.header.SavedMode, 0);
    sheet.header.FunctionIndex = 5;
    ASSERT_TRUE(WriteCalcSheet(sheet.header, sheet.rows).ok());
    ASSERT_EQ(StoredFunction(calculator), 5);
    Enter(nullptr);
    EXPECT_EQ(HowHidden(form->AccessDBBtn), "");
    QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
    ASSERT_EQ(form->FileIDEdit->text().toStdString(), calculator);
    ASSERT_EQ(form->FormulaTexts[0], "2+3");

    // Changed and reset, it is stored anew with the choice the box shows,
    // the first function.
    form->FormulaAEdit->setFocus();
    form->FormulaAEdit->selectAll();
    QTest::keyClicks(form->FormulaAEdit, QStringLiteral("2+4"));
    EXPECT_EQ(HowHidden(form->ResetBtn), "");
    QTest::mouseClick(form->ResetBtn, Qt::LeftButton);
    stored = StoredThisMonth();
    ASSERT_EQ(stored.size(), 3u);
    const StoredCalcSheet again = ReadCalcSheetRecords(stored[2]);
    ASSERT_TRUE(again.status.ok());
    EXPECT_EQ(again.header.SavedMode, 0);
    EXPECT_EQ(again.header.PackedFormulas.unpack()[0], "2+4");
    EXPECT_EQ(again.header.FunctionIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, CalcSheetFunctionChoiceTest, ::testing::ValuesIn(kTriedScreens),
                         TriedScreenName);

} // namespace
} // namespace numexa::test
