// Reset and Read answer the pointer with the table, its statistics and its
// shapes shown, on both tried screens: the pointer comes to the button and
// rests there (its hint opens), and the click at the button's middle goes to
// whatever lies on top, as a real click would.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "platform/RunClock.h"
#include "sheets/SheetList.h"
#include "sheets/SheetPaths.h"
#include "sheets/SheetStore.h"
#include "sheets/WorkingSheet.h"
#include "support/PointerRoad.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"
#include "table/GridModel.h"

namespace {

using numexa::test::ClickOver;
using numexa::test::HowHidden;
using numexa::test::TakesThePointer;

class TableResetClickTest : public numexa::test::ScreenWindowTest {
protected:
    void SetUp() override
    {
        std::error_code ec;
        std::filesystem::remove_all(numexa::SheetDataRoot(), ec);
        ASSERT_TRUE(numexa::CreateSheetDataRoot().ok);
        numexa::SetRunClockForTests(now);
        ScreenWindowTest::SetUp();
        if (!HasFatalFailure() && !IsSkipped())
            EnterCalculator();
    }
    void TearDown() override
    {
        ScreenWindowTest::TearDown();
        numexa::SetRunClockForTests(std::nullopt);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // The pointer moves to `at` (window pixels) `ms` after its last move.
    void MoveTo(QPoint at, std::int64_t ms)
    {
        now += ms;
        numexa::SetRunClockForTests(now);
        numexa::test::MovePointer(form.get(), at);
    }
    // Comes onto the button's middle and rests there longer than any hint waits.
    void RestOn(const QWidget* w)
    {
        const QPoint middle = w->mapTo(form.get(), w->rect().center());
        MoveTo(middle - QPoint(w->width() / 2 - 2, 0), 0);
        MoveTo(middle, 0);
        MoveTo(middle + QPoint(1, 0), 800);
    }
    void RestAndClick(const QWidget* w)
    {
        RestOn(w);
        ClickOver(w);
    }

    // Field A = 2+3, B = A*2; column C takes 1.5, 2.5, 4 and 8 typed into
    // its cells with Enter; Sum is ticked and a rectangle drawn.
    void TableSumAndDraw()
    {
        form->FormulaAEdit->setFocus();
        QTest::keyClicks(form->FormulaAEdit, QStringLiteral("2+3"));
        QTest::keyClick(form->FormulaAEdit, Qt::Key_Return);
        QTest::keyClicks(form->FormulaAEdit, QStringLiteral("A*2"));
        QTest::keyClick(form->FormulaAEdit, Qt::Key_Return);
        ASSERT_EQ(form->CurrentField, 2);
        ASSERT_EQ(form->TableControlBtn->text().toStdString(), "Activate table column C");
        ClickOver(form->TableControlBtn);
        ASSERT_EQ(CalcSheetHeader.ColumnKinds[2], 1);
        ClickGridCell(2, 2);
        for (const char* value : {"1.5", "2.5", "4", "8"}) {
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(value));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        ASSERT_EQ(form->Grid().cell(2, 5), "8");
        ASSERT_FALSE(form->ColManagePanel->isHidden());
        ClickOver(form->SumCheckBox);
        ASSERT_TRUE(form->SumCheckBox->isChecked());
        ClickOver(form->DrawBtn);
        ASSERT_EQ(CalcSheetHeader.ShapeCount, 1);
    }

    // Every shown button of the window, the table's tools among them, takes
    // a click at its middle.
    void ExpectEveryButtonTakesThePointer(const char* when)
    {
        for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
            if (b->window() != form.get() || !b->isVisible())
                continue;
            EXPECT_TRUE(TakesThePointer(b)) << when;
        }
        // The edge buttons of the shapes are press-and-hold arrows.
        for (const QWidget* w : {form->Gleft, form->Gright, form->Gtop, form->Gbottom})
            if (w->isVisible())
                EXPECT_TRUE(TakesThePointer(w)) << when;
    }

    void ExpectResetDone()
    {
        EXPECT_EQ(form->CurrentField, 0);
        EXPECT_TRUE(form->FormulaTexts[0].empty());
        EXPECT_TRUE(form->FormulaTexts[2].empty());
        EXPECT_EQ(form->Grid().cell(2, 2), "");
        EXPECT_EQ(CalcSheetHeader.ShapeCount, 0);
        EXPECT_EQ(form->TableControlBtn->text().toStdString(), "Activate table column A");
    }

    std::int64_t now = 5'000'000;
};

TEST_P(TableResetClickTest, ResetTakesTheClickAfterTheTableSumAndDraw)
{
    TableSumAndDraw();
    ExpectEveryButtonTakesThePointer("after Draw");
    RestOn(form->ResetBtn);
    EXPECT_EQ(HowHidden(form->ResetBtn), "");
    EXPECT_EQ(HowHidden(form->AccessDBBtn), "");
    ExpectEveryButtonTakesThePointer("with the hint of Reset open");
    EXPECT_TRUE(Inside());

    ClickOver(form->ResetBtn);
    ExpectResetDone();
    // The work was kept as a sheet, shape and all.
    numexa::SheetListRequest request;
    request.yearText = std::to_string(QDate::currentDate().year());
    const std::vector<numexa::SheetListRow> rows = numexa::ListSheets(request).rows;
    ASSERT_EQ(rows.size(), 1u);
    const numexa::StoredCalcSheet stored = numexa::ReadCalcSheetRecords(rows[0].sheetId);
    ASSERT_TRUE(stored.status.ok());
    EXPECT_EQ(stored.header.ShapeCount, 1);
    EXPECT_EQ(stored.header.PackedFormulas.unpack()[1], "A*2");
}

TEST_P(TableResetClickTest, ReadAndResetTakeTheClickWithASheetReadBack)
{
    TableSumAndDraw();
    RestAndClick(form->ResetBtn);
    ExpectResetDone();

    // Read lists the sheets and shows the newest again, its table and shape.
    RestAndClick(form->AccessDBBtn);
    ASSERT_EQ(form->ListFormShown, 1);
    EXPECT_EQ(form->Grid().cell(2, 5), "8");
    EXPECT_EQ(CalcSheetHeader.ShapeCount, 1);
    form->CloseSheetList();
    QApplication::setActiveWindow(form.get());
    ExpectEveryButtonTakesThePointer("with the sheet read back");
    // The tool strip above the read-back table shows whole, its drawing
    // tools included, and the window stays on the screen.
    EXPECT_FALSE(form->ClearGBtn->isHidden());
    for (const QObject* o : form->TableBtnPanel->children())
        if (const auto* w = qobject_cast<const QWidget*>(o); w && !w->isHidden())
            EXPECT_EQ(HowHidden(w), "");
    EXPECT_TRUE(Inside());

    RestAndClick(form->ResetBtn);
    ExpectResetDone();
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, TableResetClickTest, ::testing::ValuesIn(numexa::test::kTriedScreens),
                         numexa::test::TriedScreenName);

} // namespace
