// The sheet list window opened with Read after a digital integration, on
// both tried screens: both frames inside the available area and, where the
// screen leaves room for the two windows side by side, the list off the
// integration's result chart. (Its controls are looked at in the table of
// mode screens.)

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/MainForm.h"
#include "fitting/FitSheetFixture.h"
#include "platform/Chart.h"
#include "sheets/DBlistForm.h"
#include "support/ModuleMenuRoad.h"
#include "support/ScreenWindowTest.h"

using namespace numexa;

namespace {

class SheetListScreenTest : public test::SheetNoticeTest<test::ScreenWindowTest> {
protected:
    void TypeField(const QString& text)
    {
        form->FormulaAEdit->setFocus();
        QTest::keyClicks(form->FormulaAEdit, text);
    }
    // Next, clicked until the field is current.
    void NextTo(int field)
    {
        for (int i = 0; i < 4 && form->CurrentField < field; ++i)
            QTest::mouseClick(form->NextBtn, Qt::LeftButton);
        ASSERT_EQ(form->CurrentField, field);
    }
    TDBlistForm& OpenList()
    {
        QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
        EXPECT_EQ(form->ListFormShown, 1);
        EXPECT_NE(SheetListWindow, nullptr);
        return *SheetListWindow;
    }
};

TEST_P(SheetListScreenTest, TheListStaysOffTheIntegrationsChart)
{
    test::EnterModuleByMenu(form.get(), form->IntegrationBtn);
    ASSERT_EQ(form->CalcMode, 10);
    ASSERT_EQ(form->SubMode, 0);
    TypeField(QStringLiteral("x<2>"));
    NextTo(2);
    TypeField(QStringLiteral("0"));
    NextTo(3);
    TypeField(QStringLiteral("3"));
    QTest::mouseClick(form->LetterButtons[4], Qt::LeftButton);
    ASSERT_GT(form->XYChart->series(3)->count(), 0); // the x1 mark

    TDBlistForm& list = OpenList();
    EXPECT_TRUE(test::InsideAvailableArea(&list, Tried().available));
    EXPECT_TRUE(test::InsideAvailableArea(form.get(), Tried().available));
    // "sheeets" follows the count's digits, not the width of a longer caption.
    const QLabel* count = list.NumFilesLabel;
    EXPECT_EQ(count->text(), QStringLiteral("1"));
    const int digitsEnd = count->x() + QFontMetrics(count->font()).horizontalAdvance(count->text());
    EXPECT_GE(list.Label1->x(), digitsEnd + 4);
    EXPECT_LE(list.Label1->x(), digitsEnd + 8);
    const QRect chart(form->XYChart->mapToGlobal(QPoint(0, 0)), form->XYChart->size());
    const bool room =
        test::DrawnFrame(form.get()).width() + test::DrawnFrame(&list).width() <= Tried().available.width();
    if (room) {
        EXPECT_FALSE(test::DrawnFrame(&list).intersects(chart));
    }
    EXPECT_EQ(room, Tried().available.width() >= 1920) << "the tried screens: room on the large one only";
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, SheetListScreenTest, ::testing::ValuesIn(test::kTriedScreens),
                         test::TriedScreenName);

} // namespace
