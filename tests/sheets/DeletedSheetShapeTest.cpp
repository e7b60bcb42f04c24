// Deleting the shown sheet from the sheet list window, on both tried screens:
// the working sheet is cleared, and what the screen shows of the grid holds
// no shape of it any more; with field A current again, the table button
// names field A's column, not the column of the field the sheet was kept on.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <filesystem>
#include <string>

#include "app/MainForm.h"
#include "platform/Colors.h"
#include "sheets/DBlistForm.h"
#include "sheets/SheetList.h"
#include "sheets/SheetPaths.h"
#include "sheets/WorkingSheet.h"
#include "support/PointerRoad.h"
#include "support/CalculatorFixture.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"
#include "table/GridModel.h"

namespace {

using numexa::test::ClickOver;
using numexa::test::HowHidden;

class DeletedSheetShapeTest : public numexa::test::InCalculator<numexa::test::OverEmptySheetRoot<numexa::test::ScreenWindowTest>> {
protected:
    void TearDown() override
    {
        if (form && form->ListFormShown == 1)
            form->CloseSheetList();
        ScreenWindowTest::TearDown();
    }

    void TypeEntry(const QString& entry)
    {
        ClickOver(form->CalDataNEdit);
        QTest::keyClicks(form->CalDataNEdit, entry);
    }

    // The grid's cells as the screen shows them now: what was last painted
    // into the window, not a fresh rendering of the widgets.
    QImage GridOnScreen() const
    {
        QCoreApplication::processEvents();
        QWidget* cells = form->TableGrid->viewport();
        const QPoint at = cells->mapTo(form.get(), QPoint(0, 0));
        return form->windowHandle()
            ->screen()
            ->grabWindow(form->winId(), at.x(), at.y(), cells->width(), cells->height())
            .toImage();
    }
    static int RedPixels(const QImage& image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)) == numexa::colors::Red)
                    ++n;
        return n;
    }
};

TEST_P(DeletedSheetShapeTest, TheDeletedSheetsShapeLeavesTheGrid)
{
    // A sheet with a column, one number and a red rectangle, entry "boxed".
    ClickOver(form->TableControlBtn);
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    TypeGridCell(0, 2, QStringLiteral("4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The sheet is kept with the empty field B current.
    ClickOver(form->NextBtn);
    ASSERT_EQ(form->CurrentField, 1);
    ClickOver(form->DrawBtn);
    ASSERT_EQ(CalcSheetHeader.ShapeCount, 1);
    TypeEntry(QStringLiteral("boxed"));
    ClickOver(form->ResetBtn);
    ASSERT_EQ(CalcSheetHeader.ShapeCount, 0);
    // A sheet without a shape, entry "plain".
    form->FormulaAEdit->setFocus();
    QTest::keyClicks(form->FormulaAEdit, QStringLiteral("2+3"));
    TypeEntry(QStringLiteral("plain"));
    ClickOver(form->ResetBtn);

    ClickOver(form->AccessDBBtn);
    ASSERT_EQ(form->ListFormShown, 1);
    ASSERT_NE(SheetListWindow, nullptr);
    TDBlistForm& list = *SheetListWindow;
    // Filtered to the entry "boxed", the list holds the one sheet with the
    // rectangle, which stands on screen.
    ClickOver(list.FilterDataNEdit);
    QTest::keyClicks(list.FilterDataNEdit, QStringLiteral("boxed"));
    ASSERT_EQ(list.NumFilesLabel->text().toStdString(), "1");
    ASSERT_EQ(CalcSheetHeader.ShapeCount, 1);
    ASSERT_EQ(form->CalDataNEdit->text().toStdString(), "boxed");
    ASSERT_EQ(form->CurrentField, 1);
    EXPECT_EQ(form->TableControlBtn->text().toStdString(), "Activate table column B");
    ASSERT_EQ(HowHidden(list.DeleteSheetBtn), "");
    EXPECT_GT(RedPixels(GridOnScreen()), 0) << "the rectangle is drawn before the delete";

    ClickOver(list.DeleteSheetBtn);
    ASSERT_EQ(form->ListDeleteResult, 1);
    EXPECT_EQ(list.NumFilesLabel->text().toStdString(), "0");
    EXPECT_EQ(form->FileIDEdit->text().toStdString(), "");
    EXPECT_EQ(form->CalDataNEdit->text().toStdString(), "");
    EXPECT_EQ(form->Grid().cell(0, 2), "");
    EXPECT_EQ(CalcSheetHeader.ShapeCount, 0);
    EXPECT_EQ(RedPixels(GridOnScreen()), 0) << "no shape of the deleted sheet stays on screen";
    EXPECT_EQ(form->CurrentField, 0);
    EXPECT_EQ(form->TableControlBtn->text().toStdString(), "Activate table column A");
    EXPECT_EQ(HowHidden(form->TableControlBtn), "");
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, DeletedSheetShapeTest, ::testing::ValuesIn(numexa::test::kTriedScreens),
                         numexa::test::TriedScreenName);

} // namespace
