// Keystrokes with Ctrl held in the fitting mode's table, on both tried
// screens, entered through the main menu: each one brings the Fitting button
// back, the change it made is taken in, and the key after it is typing again;
// the application view keeps its Fitting button off.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>

#include "app/MainForm.h"
#include "support/ModuleRoadTest.h"
#include "support/WidgetSight.h"
#include "table/GridModel.h"

namespace numexa::test {
namespace {

class FittingCtrlKeysTest : public ModuleRoadTest {
protected:
    std::string Cell(int col, int row) { return form->Grid().cell(col, row); }
    QWidget* KeyTarget() const { return form->CellEditor ? form->CellEditor : form->TableGrid; }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(KeyTarget(), key, modifiers); }
};

// The fitting table's time column: stamped while the row holds X and Y.
constexpr int kTimeColumn = 6;

TEST_P(FittingCtrlKeysTest, ACtrlKeystrokeInTheXYColumnsBringsTheFittingButtonBack)
{
    struct Case {
        const char* name;
        Qt::Key ctrlKey;
        const char* yAfterCtrl; // the Y cell after the keystroke
        Qt::Key then;           // the key typed next
        const char* yAfterThen;
    };
    const Case cases[] = {
        {"Ctrl+A, then Delete", Qt::Key_A, "7", Qt::Key_Delete, ""},
        {"Ctrl+C, then Backspace", Qt::Key_C, "7", Qt::Key_Backspace, ""},
        {"Ctrl+Z, then 9", Qt::Key_Z, "", Qt::Key_9, "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Enter(&TMainForm::FitRoutineBtn);
        ASSERT_EQ(form->CalcMode, 8);
        // One row of X and Y: too few for a fit, so the button is off.
        TypeGridCell(1, 2, QStringLiteral("5"));
        TypeGridCell(2, 2, QStringLiteral("7"));
        ASSERT_EQ(Cell(kTimeColumn, 2).size(), 17u);
        ASSERT_FALSE(form->FitBtn->isEnabled());

        Key(c.ctrlKey, Qt::ControlModifier);
        EXPECT_TRUE(form->FitBtn->isEnabled());
        EXPECT_EQ(HowHidden(form->FitBtn), "");
        EXPECT_EQ(form->ClipboardKey, 0);
        // What the keystroke changed is taken in: an emptied Y loses the row's stamp.
        EXPECT_EQ(Cell(2, 2), c.yAfterCtrl);
        EXPECT_EQ(Cell(kTimeColumn, 2).empty(), std::string(c.yAfterCtrl).empty());

        // The next key is typing again.
        Key(c.then);
        EXPECT_EQ(Cell(2, 2), c.yAfterThen);
        EXPECT_EQ(Cell(kTimeColumn, 2).empty(), std::string(c.yAfterThen).empty());
        EXPECT_EQ(form->ClipboardKey, 0);
        if (HasFatalFailure())
            return;
    }
}

TEST_P(FittingCtrlKeysTest, TheApplicationViewKeepsItsFittingButtonOff)
{
    Enter(&TMainForm::FitRoutineBtn);
    FitTenPairs();
    ASSERT_FALSE(form->FormulaTexts[0].empty());
    QTest::mouseClick(form->SelectUseFitRadio, Qt::LeftButton);
    ASSERT_EQ(form->ApplicationMode, 1);
    ASSERT_FALSE(form->FitBtn->isEnabled());

    TypeGridCell(10, 2, QStringLiteral("3"));
    ASSERT_FALSE(Cell(11, 2).empty());
    for (Qt::Key key : {Qt::Key_A, Qt::Key_C}) {
        Key(key, Qt::ControlModifier);
        EXPECT_FALSE(form->FitBtn->isEnabled()) << int(key);
        EXPECT_EQ(form->ClipboardKey, 0);
    }
    // Typing goes on in the Xm column.
    Key(Qt::Key_Delete);
    EXPECT_EQ(Cell(10, 2), "");
    EXPECT_EQ(Cell(11, 2), "");
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, FittingCtrlKeysTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

} // namespace
} // namespace numexa::test
