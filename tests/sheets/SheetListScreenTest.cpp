// The sheet list window as the user sees it on both tried screens, opened
// with Read in the calculator and after a digital integration: its frame
// inside the available area, every filter, caption, the list and the delete
// button whole and uncovered with its text inside it, and, where the screen
// leaves room for both windows side by side, the list off the integration's
// result chart.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <vector>

#include "app/MainForm.h"
#include "fitting/FitSheetFixture.h"
#include "platform/Chart.h"
#include "sheets/DBlistForm.h"
#include "support/ModuleMenuRoad.h"
#include "support/ScreenWindowTest.h"
#include "support/SeenWhole.h"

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
    void ExpectListSeen(TDBlistForm& list)
    {
        EXPECT_TRUE(test::InsideAvailableArea(&list, GetParam().available));
        EXPECT_TRUE(test::InsideAvailableArea(form.get(), GetParam().available));
        const std::vector<QWidget*> controls{
            list.YearLabel,       list.YearCombo,     list.MonLabel,      list.MonCombo,
            list.EndMonLabel,     list.EndMonCombo,   list.EntryLabel,    list.FilterDataNEdit,
            list.FilterDataNCombo, list.OperatorLabel, list.FilterUserCombo, list.NumFilesLabel,
            list.Label1,          list.dbGrid,        list.DeleteSheetBtn};
        for (QWidget* w : controls)
            EXPECT_EQ(test::HowHiddenOrCut(w), "");
    }
};

TEST_P(SheetListScreenTest, TheListOfTheCalculatorShowsEveryControl)
{
    QTest::mouseClick(form->CalculationImage, Qt::LeftButton, {}, form->CalculationImage->rect().center());
    ASSERT_EQ(form->CalcMode, 0);
    TypeField(QStringLiteral("2*3"));
    ExpectListSeen(OpenList());
}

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
    ExpectListSeen(list);
    const QRect chart(form->XYChart->mapToGlobal(QPoint(0, 0)), form->XYChart->size());
    const bool room = form->frameGeometry().width() + list.frameGeometry().width() <= GetParam().available.width();
    if (room) {
        EXPECT_FALSE(list.frameGeometry().intersects(chart));
    }
    EXPECT_EQ(room, GetParam().available.width() >= 1920) << "the tried screens: room on the large one only";
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, SheetListScreenTest, ::testing::ValuesIn(test::kTriedScreens),
                         test::TriedScreenName);

} // namespace
