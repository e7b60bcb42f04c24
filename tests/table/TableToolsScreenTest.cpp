// The table's tools on the real window, on a large and on a low screen: one
// dialog per click of Series and Format, the tool strip shown whole once a
// column is active, no sliver of the table beside the calculator, and a
// sheet read back unchanged after shapes came and went kept under its ID.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <filesystem>

#include "app/MainForm.h"
#include "dialogs/YesNoOkMessForm.h"
#include "platform/Widgets.h"
#include "sheets/SheetList.h"
#include "sheets/SheetPaths.h"
#include "sheets/WorkingSheet.h"
#include "support/CalculatorFixture.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"
#include "table/GridModel.h"

namespace {

using numexa::test::HowHidden;

class TableToolsScreenTest : public numexa::test::InCalculator<numexa::test::OverEmptySheetRoot<numexa::test::ScreenWindowTest>> {
protected:
    void TearDown() override
    {
        TYesNoOkMessForm::SetResponder({});
        ScreenWindowTest::TearDown();
    }

    void Activate() { QTest::mouseClick(form->TableControlBtn, Qt::LeftButton); }

    // The IDs of the calculation sheets the list window offers for this year.
    std::vector<std::string> ListedIds() const
    {
        numexa::SheetListRequest request;
        request.yearText = std::to_string(QDate::currentDate().year());
        std::vector<std::string> ids;
        for (const numexa::SheetListRow& row : numexa::ListSheets(request).rows)
            ids.push_back(row.sheetId);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Reads the newest stored sheet through the Read button, as the user does.
    void ReadNewest()
    {
        Click(form->AccessDBBtn);
        ASSERT_EQ(form->ListFormShown, 1);
        form->CloseSheetList();
    }
};

TEST_P(TableToolsScreenTest, OneClickOpensOneDialog)
{
    Activate();
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    ASSERT_FALSE(form->ColManagePanel->isHidden());
    int shown = 0;
    auto cancel = [&shown](TYesNoOkMessForm& d) {
        ++shown;
        d.CancelBtnClick();
    };

    // Cancel ends the Series: no second dialog follows.
    TYesNoOkMessForm::SetResponder(cancel);
    Click(form->IASBtn);
    EXPECT_EQ(shown, 1);

    // Series 1, 2, 3: one dialog, written once.
    shown = 0;
    TYesNoOkMessForm::SetResponder([&shown](TYesNoOkMessForm& d) {
        ++shown;
        d.EqdEdit->setText(QStringLiteral("1"));
        d.FirstItemEdit->setText(QStringLiteral("1"));
        d.LastItemEdit->setText(QStringLiteral("3"));
        d.EqdEditKeyUp(d.LastItemEdit, Qt::Key_3);
        d.OkBtnClick();
    });
    Click(form->IASBtn);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Cell(0, 2), "1");
    EXPECT_EQ(Cell(0, 4), "3");
    EXPECT_EQ(Cell(0, 5), "") << "the series went in once";

    // With numbers in the column, Format: one dialog for Cancel, one for Ok.
    ASSERT_TRUE(form->FormatBtn->isEnabled());
    shown = 0;
    TYesNoOkMessForm::SetResponder(cancel);
    Click(form->FormatBtn);
    EXPECT_EQ(shown, 1);
    shown = 0;
    TYesNoOkMessForm::SetResponder([&shown](TYesNoOkMessForm& d) {
        ++shown;
        d.FixedDecimalsRadio->setChecked(true);
        d.NumDigitsCombo->setCurrentIndex(d.NumDigitsCombo->findText(QStringLiteral("2")));
        d.OkBtnClick();
    });
    Click(form->FormatBtn);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Cell(0, 3), "2.00");
}

TEST_P(TableToolsScreenTest, TheToolStripShowsWholeOnceAColumnIsActive)
{
    // Beside the freshly opened calculator the table has no room: it stands
    // aside rather than show clipped pieces of its tools.
    EXPECT_TRUE(form->TablePanel->isHidden());

    Activate();
    Click(form->DrawBtn);
    ASSERT_EQ(CalcSheetHeader.ShapeCount, 1);
    EXPECT_FALSE(form->TablePanel->isHidden());
    EXPECT_TRUE(Inside());

    // The window widens to show the strip: both screens allow it whole.
    const QWidget* tools[] = {form->GboldCheck, form->SearchEdit, form->FindBtn,   form->ReplaceEdit,
                              form->ReplaceBtn, form->DrawBtn,    form->ClearGBtn, form->GpenCombo,
                              form->Gleft,      form->Gtop,       form->Gright,    form->Gbottom};
    for (const QWidget* tool : tools)
        EXPECT_EQ(HowHidden(tool), "");
}

TEST_P(TableToolsScreenTest, ASheetReadBackUnchangedKeepsItsId)
{
    // Column A with 1 to 5, B = A*2, and a shape drawn and cleared again.
    Activate();
    for (int r = 2; r <= 6; ++r) {
        form->Grid().setCell(0, r, std::to_string(r - 1));
        double v = 0;
        form->ParseCellValue(0, r, v);
    }
    Click(form->NextBtn);
    Type(QStringLiteral("A*2"));
    ASSERT_EQ(Cell(1, 6), "10");
    Click(form->DrawBtn);
    Click(form->ClearGBtn);
    ASSERT_EQ(CalcSheetHeader.ShapeCount, 0);
    Click(form->ResetBtn);
    const std::vector<std::string> stored = ListedIds();
    ASSERT_EQ(stored.size(), 1u);

    // Reopened and left unchanged: it stays the one sheet, under its ID.
    ReadNewest();
    EXPECT_EQ(form->FileIDEdit->text().toStdString(), stored[0]);
    Click(form->ResetBtn);
    EXPECT_EQ(ListedIds(), stored);

    // Shapes drawn and cleared on an empty sheet, which leaves nothing to
    // save; then the sheet is read again: the read starts the shapes afresh.
    form->resize(Tried().available.width() - 20, form->height()); // the user widens the window
    ASSERT_FALSE(form->TablePanel->isHidden());
    Click(form->DrawBtn);
    Click(form->ClearGBtn);
    Click(form->ResetBtn);
    ASSERT_EQ(ListedIds(), stored);
    ReadNewest();
    Click(form->ResetBtn);
    EXPECT_EQ(ListedIds(), stored);
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, TableToolsScreenTest, ::testing::ValuesIn(numexa::test::kTriedScreens),
                         numexa::test::TriedScreenName);

class ColumnLabelTest : public numexa::test::CalculatorWindowTest {};

TEST_F(ColumnLabelTest, ColumnLabelsCarryTheirCaptionsWhole)
{
    // Each label shows in its field's panel once the field is left (the
    // current field's panel holds the column tools at its right).
    QTest::mouseClick(form->TableControlBtn, Qt::LeftButton);
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    QTest::mouseClick(form->NextBtn, Qt::LeftButton);
    EXPECT_EQ(form->InputColumnLabels[0]->text().toStdString(), "Inputted data column A");
    EXPECT_EQ(HowHidden(form->InputColumnLabels[0]), "");

    Type(QStringLiteral("A*2"));
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[1], 2);
    QTest::mouseClick(form->NextBtn, Qt::LeftButton);
    EXPECT_EQ(form->CalcColumnLabels[1]->text().toStdString(), "Calculated data comumn B");
    EXPECT_EQ(HowHidden(form->CalcColumnLabels[1]), "");
}

} // namespace
