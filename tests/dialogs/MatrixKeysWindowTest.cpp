// The matrix panel takes the keyboard, on both tried screens: right after
// MTX the first cell has the focus, typed digits and Tab fill the cells one
// after another, and nothing typed while the panel is open reaches the
// field's formula or the sheet-mark boxes behind it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "sheets/WorkingSheet.h"
#include "support/PointerRoad.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"

namespace {

using numexa::test::ClickOver;
using numexa::test::HowHidden;

class MatrixKeysWindowTest : public numexa::test::ScreenWindowTest {
protected:
    void SetUp() override
    {
        ScreenWindowTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        EnterCalculator();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // A key as the keyboard sends it: to whatever has the focus.
    void Key(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    }
    void Keys(const QString& text)
    {
        for (QChar ch : text) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, ch.toLatin1());
        }
    }
    bool FocusInPanel() const
    {
        const QWidget* focus = QApplication::focusWidget();
        return focus && form->MatrixPanel->isAncestorOf(focus);
    }
    std::string Cell(int r, int c) const
    {
        const QTableWidgetItem* item = form->MtxGrid->item(r, c);
        return item ? item->text().toStdString() : std::string();
    }
    // The texts of the boxes behind the panel that keys must leave alone.
    std::vector<std::string> BoxesBehind() const
    {
        std::vector<std::string> texts;
        for (const QLineEdit* e : {form->FormulaAEdit, form->FileIDEdit, form->CalDataNEdit, form->UserNameEdit,
                                   form->NoteEdit})
            texts.push_back(e->text().toStdString());
        return texts;
    }

    // Field A holds 2+3; Enter makes the empty field B current, where MTX
    // opens the panel.
    void OpenOnFieldB()
    {
        form->FormulaAEdit->setFocus();
        QTest::keyClicks(form->FormulaAEdit, QStringLiteral("2+3"));
        QTest::keyClick(form->FormulaAEdit, Qt::Key_Return);
        ASSERT_EQ(form->CurrentField, 1);
        ASSERT_EQ(HowHidden(form->MatrixBtn), "");
        ClickOver(form->MatrixBtn);
        ASSERT_FALSE(form->MatrixPanel->isHidden());
    }
};

TEST_P(MatrixKeysWindowTest, KeysTypedRightAfterMtxFillTheCells)
{
    OpenOnFieldB();
    for (const QWidget* w : std::initializer_list<const QWidget*>{form->DimensionLabel, form->DimensionCombo,
                                                                  form->MtxGrid, form->MtxOkBtn, form->MtxCancelBtn})
        EXPECT_EQ(HowHidden(w), "");
    EXPECT_TRUE(Inside());
    ASSERT_TRUE(FocusInPanel()) << "the first cell takes the keys";
    EXPECT_EQ(form->MtxGrid->currentRow(), 1);
    EXPECT_EQ(form->MtxGrid->currentColumn(), 1);
    const std::vector<std::string> behind = BoxesBehind();

    // Digits and Tab only, as one types a matrix without the mouse.
    const std::vector<std::string> cells = {"2", "0", "3", "0", "1", "0", "1", "0", "1"};
    for (std::size_t k = 0; k < cells.size(); ++k) {
        Keys(QString::fromStdString(cells[k]));
        Key(Qt::Key_Tab);
        ASSERT_TRUE(FocusInPanel()) << "after cell " << k;
    }
    for (std::size_t k = 0; k < cells.size(); ++k)
        EXPECT_EQ(Cell(1 + static_cast<int>(k) / 3, 1 + static_cast<int>(k) % 3), cells[k]) << "cell " << k;
    EXPECT_EQ(BoxesBehind(), behind);
    EXPECT_TRUE(form->FormulaTexts[1].empty());

    ClickOver(form->MtxOkBtn);
    EXPECT_TRUE(form->MatrixPanel->isHidden());
    EXPECT_EQ(form->FieldValues[1], 2.0 * 1.0 + 3.0 * (0.0 - 1.0));
    EXPECT_EQ(form->FormulaTexts[1], "3X3 Matrix");
    EXPECT_EQ(CalcSheetHeader.DataKinds[1], 13);
    // The sheet-mark boxes stay as they were, and so does field A.
    EXPECT_EQ(form->FormulaTexts[0], "2+3");
    for (const QLineEdit* e : {form->CalDataNEdit, form->UserNameEdit, form->NoteEdit})
        EXPECT_EQ(e->text().toStdString(), "") << e->objectName().toStdString();
}

TEST_P(MatrixKeysWindowTest, TabFromThePanelsButtonsGoesRoundThePanel)
{
    OpenOnFieldB();
    const std::vector<std::string> behind = BoxesBehind();
    // The size chooser is opened and left with Escape; from there Tab and
    // Backtab visit the panel's controls only and come back to the grid.
    ClickOver(form->DimensionCombo);
    if (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), form->DimensionCombo);
    std::vector<const QWidget*> visited;
    for (int i = 0; i < 6; ++i) {
        Key(Qt::Key_Tab);
        ASSERT_TRUE(FocusInPanel()) << "Tab " << i;
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_NE(std::find(visited.begin(), visited.end(), form->MtxOkBtn), visited.end());
    EXPECT_NE(std::find(visited.begin(), visited.end(), form->MtxCancelBtn), visited.end());
    ClickOver(form->DimensionCombo);
    if (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    Key(Qt::Key_Backtab);
    ASSERT_TRUE(FocusInPanel());
    EXPECT_TRUE(QApplication::focusWidget() == form->MtxGrid || form->MtxGrid->isAncestorOf(QApplication::focusWidget()));
    Keys(QStringLiteral("7"));
    EXPECT_EQ(BoxesBehind(), behind);
    EXPECT_TRUE(form->FormulaTexts[1].empty());
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, MatrixKeysWindowTest, ::testing::ValuesIn(numexa::test::kTriedScreens),
                         numexa::test::TriedScreenName);

} // namespace
