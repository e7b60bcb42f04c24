// The calculator's fields and keypad as the user sees them, on a large and
// on a low screen: the edit box of each newly opened field, the Font label
// and button, and the matrix grid's number column.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include "app/MainForm.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"

namespace {

using numexa::test::HowHidden;

class FieldLayoutTest : public numexa::test::ScreenWindowTest {
protected:
    // A failed fatal assertion or a skip in the base SetUp only returns from that function, so
    // control comes back here. Both are asked for before EnterCalculator, which would otherwise
    // run after a setup that broke off.
    void SetUp() override
    {
        ScreenWindowTest::SetUp();
        if (!HasFatalFailure() && !IsSkipped())
            EnterCalculator();
    }
};

TEST_P(FieldLayoutTest, EachNewFieldsEditBoxFillsItsPanel)
{
    // Field A is open from the start, so the loop begins at 1 (B) and ends at 15 (P). The "1"
    // typed in each pass gives the current field a result, without which Next would not move on.
    for (int f = 1; f < 16; ++f) {
        SCOPED_TRACE(std::string(1, char('A' + f)));
        Type(QStringLiteral("1"));
        QTest::mouseClick(form->NextBtn, Qt::LeftButton);
        ASSERT_EQ(form->CurrentField, f);
        const QWidget* panel = form->FieldPanels[f];
        ASSERT_EQ(form->FormulaAEdit->parentWidget(), panel);
        // There is one edit box, which moves from panel to panel. Its left edge and width together
        // make it end at the panel's right edge: with a panel of 300 and a letter button of 40 it
        // starts at 43 and is 257 wide.
        EXPECT_EQ(form->FormulaAEdit->width(), panel->width() - form->LetterButtons[f]->width() - 3);
        EXPECT_EQ(form->FormulaAEdit->x(), form->LetterButtons[f]->width() + 3);
        EXPECT_EQ(HowHidden(form->FormulaAEdit), "");
    }
}

TEST_P(FieldLayoutTest, TheFontLabelAndButtonShowWhole)
{
    // The null entry is the pass without a click, so the captions are checked before and after the
    // switch. The cast gives both entries one type, which the braced list needs.
    for (QPushButton* press : {static_cast<QPushButton*>(nullptr), form->FontBtn}) {
        if (press)
            QTest::mouseClick(press, Qt::LeftButton); // "Standard" becomes "Bold"
        SCOPED_TRACE(form->FontBtn->text().toStdString());
        EXPECT_EQ(HowHidden(form->Label13), "");
        EXPECT_EQ(HowHidden(form->FontBtn), "");
        const QFontMetrics label(form->Label13->font());
        EXPECT_GE(form->Label13->width(), label.horizontalAdvance(form->Label13->text()));
        const QFontMetrics button(form->FontBtn->font());
        EXPECT_GE(form->FontBtn->height(), form->FontBtn->minimumSizeHint().height())
            << "the style's room for the caption inside the bevel";
        // Measured against "Standard" in both passes, so the room for it is required even while
        // the button reads "Bold".
        EXPECT_GE(form->FontBtn->width(), button.horizontalAdvance(QStringLiteral("Standard")) + 4);
    }
}

TEST_P(FieldLayoutTest, TheMatrixNumberColumnShowsItsTextsWhole)
{
    QTest::mouseClick(form->MatrixBtn, Qt::LeftButton);
    ASSERT_FALSE(form->MatrixPanel->isHidden());
    form->DimensionCombo->setCurrentIndex(form->DimensionCombo->findText(QStringLiteral("12")));
    form->DimensionComboSelect();
    // Twelve numbered rows and the heading row 0 make 13. The loop below relies on this count.
    ASSERT_EQ(form->MtxGrid->rowCount(), 13);

    // A cell's text stands inside the style's margins; what does not fit
    // there is cut short with an ellipsis.
    const int margin = form->MtxGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, form->MtxGrid) + 1;
    // One pixel goes to the grid line and the margin counts on both sides: with a style metric of
    // 2 the margin is 3, and a column of 20 leaves 20 - 1 - 6 = 13 pixels for the text.
    const int room = form->MtxGrid->columnWidth(0) - 1 - 2 * margin;
    EXPECT_EQ(form->MtxGrid->columnWidth(0), 20);
    for (int row = 0; row <= 12; ++row) {
        const QTableWidgetItem* item = form->MtxGrid->item(row, 0);
        // item() returns null for a cell that was never filled, so the test must stop here before
        // the pointer is used.
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(item->text().toStdString());
        EXPECT_LE(QFontMetrics(item->font()).horizontalAdvance(item->text()), room);
    }
    EXPECT_EQ(form->MtxGrid->item(0, 0)->text(), QString::fromLatin1("N\xB0"));
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, FieldLayoutTest, ::testing::ValuesIn(numexa::test::kTriedScreens),
                         numexa::test::TriedScreenName);

} // namespace
