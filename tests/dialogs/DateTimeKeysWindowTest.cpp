// The "time" key and its dialog as the user drives them, on a large and on
// a low screen: the dialog answered from the keyboard leaves the work where
// a click on its buttons leaves it, and a time column shows its date-times
// whole, at any size of the grid's font, beside a column of data.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <string>

#include "app/MainForm.h"
#include "sheets/WorkingSheet.h"
#include "dialogs/DateTimeValue.h"
#include "dialogs/InputDateTimeForm.h"
#include "support/GridCellSight.h"
#include "support/CalculatorFixture.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"
#include "table/GridModel.h"

namespace {

using numexa::DateTimeParts;
using numexa::test::HowCellTextCut;
using numexa::test::HowHidden;

// How the user closes the dialog: with the mouse on a button, or from the
// keyboard with Tab to a button (none: the date picker keeps the focus) and
// a key.
struct Answer {
    const char* name;
    bool byMouse;
    bool cancel;  // the button is Cancel, else Ok
    bool tabs;    // Tab to the button first
    Qt::Key key;  // the key pressed on it
};

class DateTimeKeysWindowTest : public numexa::test::InCalculator<numexa::test::ScreenWindowTest> {
protected:
    void TearDown() override
    {
        TInputDateTimeForm::SetResponder({});
        ScreenWindowTest::TearDown();
    }

    // The time key, the dialog set to the moment and closed as told. A key
    // released after the dialog has closed goes, as a real key's release
    // does, to where the keyboard is once the time key's work is done.
    void TimeKey(const DateTimeParts& moment, const Answer& answer)
    {
        bool releaseLeft = false;
        dialogSight.clear();
        TInputDateTimeForm::SetResponder([&](TInputDateTimeForm& d) {
            QApplication::setActiveWindow(&d);
            d.SetPickers(moment);
            for (const QWidget* w : {static_cast<const QWidget*>(d.InputTimeOkBtn),
                                     static_cast<const QWidget*>(d.CancelInputTimeBtn),
                                     static_cast<const QWidget*>(d.DateTimePicker2)})
                dialogSight += HowHidden(w);
            QPushButton* button = answer.cancel ? d.CancelInputTimeBtn : d.InputTimeOkBtn;
            if (answer.byMouse) {
                Click(button);
                return;
            }
            for (int i = 0; answer.tabs && d.focusWidget() != button && i < 20; ++i)
                QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
            if (answer.tabs)
                ASSERT_EQ(d.focusWidget(), button) << "Tab does not reach the button";
            QTest::keyPress(d.focusWidget(), answer.key);
            if (d.isVisible())
                QTest::keyRelease(d.focusWidget(), answer.key);
            else
                releaseLeft = true;
        });
        Click(form->ConstantTimeBtn);
        if (releaseLeft) {
            QApplication::setActiveWindow(form.get());
            QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : form->focusWidget();
            ASSERT_NE(keys, nullptr);
            QTest::keyRelease(keys, answer.key);
        }
    }

    std::string dialogSight;
};

const Answer kAnswers[] = {
    {"a click on Ok", true, false, false, Qt::Key_Return},
    {"Tab to Ok, Return", false, false, true, Qt::Key_Return},
    {"Tab to Ok, Enter", false, false, true, Qt::Key_Enter},
    {"Return in the date picker", false, false, false, Qt::Key_Return},
    {"Tab to Ok, Space", false, false, true, Qt::Key_Space},
};

TEST_P(DateTimeKeysWindowTest, OkFromTheKeyboardKeepsTheField)
{
    int day = 1;
    for (const Answer& a : kAnswers) {
        SCOPED_TRACE(a.name);
        const DateTimeParts moment{2016, 5, day++, 12, 20, 0};
        TimeKey(moment, a);
        EXPECT_EQ(dialogSight, "");
        EXPECT_EQ(form->CurrentField, 0);
        EXPECT_EQ(form->FormulaAEdit->text().toStdString(), numexa::MomentText(moment));
        EXPECT_EQ(form->FieldValues[0], numexa::DateTimeToDays(moment));
        EXPECT_EQ(form->FormulaAEdit->parentWidget(), form->FieldPanels[0]);
        EXPECT_EQ(HowHidden(form->FormulaAEdit), "");
    }
    // Cancel from the keyboard takes nothing and moves nothing either.
    TimeKey({2020, 1, 1, 0, 0, 0}, {"Tab to Cancel, Return", false, true, true, Qt::Key_Return});
    EXPECT_EQ(form->CurrentField, 0);
    EXPECT_EQ(form->FormulaAEdit->text().toStdString(), numexa::MomentText({2016, 5, day - 1, 12, 20, 0}));
}

TEST_P(DateTimeKeysWindowTest, OkFromTheKeyboardMovesATimeColumnOneRow)
{
    Click(form->TableControlBtn);
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    int day = 1;
    int row = 2;
    for (const Answer& a : kAnswers) {
        SCOPED_TRACE(a.name);
        const DateTimeParts moment{2016, 5, day++, 12, 20, 0};
        TimeKey(moment, a);
        EXPECT_EQ(Cell(0, row), numexa::MomentText(moment) + " " + form->FormatNumber(numexa::DateTimeToDays(moment)));
        ++row;
        EXPECT_EQ(form->GridCurrentRow(), row);
        EXPECT_EQ(Cell(0, row), "");
        EXPECT_EQ(form->CurrentField, 0);
    }
}

TEST_P(DateTimeKeysWindowTest, ATimeColumnShowsItsDateTimesWhole)
{
    // Column A takes date-times; column B, the next one, holds numbers.
    Click(form->TableControlBtn);
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    const DateTimeParts moments[] = {
        {2016, 5, 21, 12, 20, 0}, {2016, 5, 22, 8, 0, 1}, {2016, 12, 31, 23, 59, 59}, {1999, 1, 1, 0, 0, 0}};
    for (const DateTimeParts& m : moments)
        TimeKey(m, kAnswers[0]);
    ASSERT_EQ(form->FormulaAEdit->text().toStdString(), "A(time)");
    Click(form->NextBtn);
    ASSERT_EQ(form->CurrentField, 1);
    Click(form->TableControlBtn);
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[1], 1);
    for (int row = 2; row < 6; ++row)
        TypeGridCell(1, row, QStringLiteral("1"));
    ASSERT_FALSE(form->TablePanel->isHidden());
    for (int row = 2; row < 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(HowCellTextCut(form->TableGrid, 0, row), "");
        EXPECT_EQ(HowCellTextCut(form->TableGrid, 1, row), "");
    }
}

TEST_P(DateTimeKeysWindowTest, ATimeColumnTakesTheWidestDateTimeAtTheFontSizeEight)
{
    // A time column, which the user then narrows by its heading's border.
    Click(form->TableControlBtn);
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    TimeKey({2016, 5, 1, 12, 20, 0}, kAnswers[0]);
    ASSERT_EQ(form->FormulaAEdit->text().toStdString(), "A(time)");
    form->TableGrid->horizontalHeader()->resizeSection(0, 40);

    // The time key, cancelled: the column is made as wide as the widest
    // date-time cell in the grid's font at the size 8.
    QFont eight = form->TableGrid->font();
    eight.setPointSize(8);
    const int widest = QFontMetrics(eight).horizontalAdvance(QStringLiteral("2013/08/22 12:32:25  1456665"));
    TimeKey({2016, 5, 2, 12, 20, 0}, {"a click on Cancel", true, true, false, Qt::Key_Return});
    EXPECT_EQ(Cell(0, 3), "");
    EXPECT_EQ(form->TableGrid->columnWidth(0), widest);
    EXPECT_EQ(HowHidden(form->TableGrid->horizontalHeader()), "");
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, DateTimeKeysWindowTest, ::testing::ValuesIn(numexa::test::kTriedScreens),
                         numexa::test::TriedScreenName);

} // namespace
