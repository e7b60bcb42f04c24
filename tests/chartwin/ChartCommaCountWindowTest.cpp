// The Chart button on the real window works out the columns' number formats
// on several threads; the decimal-comma count it leaves is the same press
// after press, so the number format the program writes in never flips.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <vector>

#include "app/MainForm.h"
#include "chartwin/X_YChartForm.h"
#include "formula/NumberText.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"
#include "table/GridModel.h"

using ::ChartWindow;

namespace numexa::test {
namespace {

class ChartCommaCountWindowTest : public ScreenWindowTest {
protected:
    QWidget* KeyTarget() const { return form->CellEditor ? form->CellEditor : form->TableGrid; }
    void Click(QPushButton* b)
    {
        EXPECT_EQ(HowHidden(b), "");
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Activates the current field's column and types its cells from row 2 down.
    void TypeColumn(int col, const std::vector<const char*>& texts)
    {
        Click(form->TableControlBtn);
        ClickGridCell(col, 2);
        for (const char* t : texts) {
            for (const char* p = t; *p; ++p)
                QTest::keyClick(KeyTarget(), *p);
            QTest::keyClick(KeyTarget(), Qt::Key_Return);
        }
    }
};

TEST_P(ChartCommaCountWindowTest, EveryPressLeavesTheSameCommaCount)
{
    EnterCalculator();
    TypeColumn(0, {"2,5", "3"}); // an integer moves no count
    Click(form->NextBtn);
    ASSERT_EQ(form->CurrentField, 1);
    TypeColumn(1, {"1.5", "1.5", "1.5"});
    ASSERT_EQ(form->Grid().cell(1, 4), "1.5");

    // The first press leaves some count; each later one starts from it and
    // must leave it again, however the threads met the columns.
    int first = -1, firstComma = -1;
    for (int press = 0; press < 40; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(form->ChartBtn->isEnabled());
        Click(form->ChartBtn);
        ASSERT_NE(ChartWindow, nullptr);
        if (press == 0) {
            first = DecimalCommaCount;
            firstComma = ChartWindow->CommaOutput;
        }
        EXPECT_EQ(DecimalCommaCount, first);
        EXPECT_EQ(ChartWindow->CommaOutput, firstComma);
        form->activateWindow();
    }
    EXPECT_TRUE(Inside());
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, ChartCommaCountWindowTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

} // namespace
} // namespace numexa::test
