// The windows on both tried screens as a user meets them on a desktop whose
// window manager frames every window: the pointer and the clicks go to the
// screen point where the user aims, to whatever window lies on top there.
// Resting the pointer on the main menu's drop-down never moves the window
// under it, and the sheet list window goes away as soon as the user moves
// between fields. The time dialog opens whole at the screen's corner.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "app/MainForm.h"
#include "chartwin/X_YChartForm.h"
#include "dialogs/InputDateTimeForm.h"
#include "platform/MessageBox.h"
#include "platform/RunClock.h"
#include "sheets/DBlistForm.h"
#include "sheets/SheetPaths.h"
#include "sheets/WorkingSheet.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"

namespace numexa::test {
namespace {

class DesktopWindowsTest : public ScreenWindowTest {
protected:
    void SetUp() override
    {
        std::error_code ec;
        std::filesystem::remove_all(SheetDataRoot(), ec);
        ASSERT_TRUE(CreateSheetDataRoot().ok);
        previous_ = SetMessageResponder([](const MessageRequest&) { return MessageAnswer::Ok; });
        ScreenWindowTest::SetUp();
    }
    void TearDown() override
    {
        TInputDateTimeForm::SetResponder({});
        ScreenWindowTest::TearDown();
        SetMessageResponder(previous_);
    }

    // The screen point at the middle of a control.
    static QPoint AimAt(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

    // What lies on top at a screen point, over every window of the program.
    // (A window just closed may still lie there for a moment on a desktop,
    // where the X server takes it away: what lies on top is what remains.)
    static QWidget* OnTopAt(QPoint global)
    {
        AwaitFrames();
        (void)QTest::qWaitFor([global] { return QApplication::widgetAt(global) != nullptr; });
        return QApplication::widgetAt(global);
    }

    // The pointer rests at a screen point long enough for any guide or
    // drop-down; the move goes to whatever lies on top there.
    void RestAt(QPoint global)
    {
        form->HoverClock = RunClockMs() - 1000;
        QWidget* target = OnTopAt(global);
        ASSERT_NE(target, nullptr);
        const QPointF local(target->mapFromGlobal(global));
        QMouseEvent move(QEvent::MouseMove, local, QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QApplication::processEvents();
    }

    // A click at a screen point lands on whatever lies on top there.
    void ClickAt(QPoint global)
    {
        QWidget* target = OnTopAt(global);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFromGlobal(global));
        QApplication::processEvents();
    }
    void Click(const QWidget* w)
    {
        ASSERT_EQ(HowHidden(w), "") << w->objectName().toStdString();
        ClickAt(AimAt(w));
    }

    MessageResponder previous_;
};

TEST_P(DesktopWindowsTest, RestingOnTheDropDownNeverMovesTheMainMenu)
{
    const QRect opened = DrawnFrame(form.get());
    QPushButton* const buttons[] = {form->FitRoutineBtn, form->PolyEquationBtn, form->GeneralEquationBtn,
                                    form->SpectrumBtn,   form->IntegrationBtn,  form->MinSurfaceBtn,
                                    form->BankLoanBtn};
    for (QPushButton* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        RestAt(AimAt(form->SpecialCalImage));
        ASSERT_FALSE(form->SubMenuPanel->isHidden());
        // The user aims at the button and rests there: its guide opens, and
        // the window stays where it stood, so the click that follows takes
        // the button aimed at.
        const QPoint aim = AimAt(button);
        RestAt(aim);
        EXPECT_NE(form->MainMenuGuideId, -1);
        EXPECT_EQ(DrawnFrame(form.get()).topLeft(), opened.topLeft());
        EXPECT_EQ(OnTopAt(aim), button);
        EXPECT_EQ(HowHidden(button), "");
        EXPECT_TRUE(Inside());
    }
}

TEST_P(DesktopWindowsTest, MovingBetweenFieldsClosesTheSheetList)
{
    EnterCalculator();
    Click(form->TableControlBtn);
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    for (int row = 2; row <= 4; ++row) {
        TypeGridCell(0, row, QString::number((row - 1) * (row - 1)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    Click(form->NextBtn);
    ASSERT_EQ(form->CurrentField, 1);
    Type(QStringLiteral("A*2"));
    Click(form->ChartBtn);
    ASSERT_NE(ChartWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ChartWindow));
    ChartWindow->close();
    Click(form->AccessDBBtn);
    ASSERT_EQ(form->ListFormShown, 1);
    ASSERT_NE(SheetListWindow, nullptr);
    TDBlistForm& list = *SheetListWindow;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_TRUE(InsideAvailableArea(&list, Tried().available));
    EXPECT_TRUE(Inside());
    // The sheet read back stands in the main window, the list beside it,
    // shown and drawn.
    EXPECT_FALSE(list.isHidden()) << "the list window closed as it opened";
    EXPECT_EQ(form->FormulaTexts[1], "A*2");
    EXPECT_EQ(HowHidden(list.dbGrid), "");

    // The sheet opens at field B: Prior moves to A and closes the list.
    ASSERT_EQ(form->CurrentField, 1);
    Click(form->PriorBtn);
    EXPECT_TRUE(list.isHidden()) << "the list window stays open";
    EXPECT_EQ(form->ListFormShown, 0);
}

TEST_P(DesktopWindowsTest, TheTimeDialogOpensWholeAtTheScreensCorner)
{
    CreateInputDateTimeForm();
    EnterCalculator();
    int shown = 0;
    TInputDateTimeForm::SetResponder([&](TInputDateTimeForm& d) {
        ++shown;
        EXPECT_TRUE(InsideAvailableArea(&d, Tried().available));
        // Left 5, top 5 of the screen, unless the desktop's panel lies there.
        const QRect area = Tried().available;
        EXPECT_EQ(DrawnFrame(&d).topLeft(),
                  QPoint(std::max(area.left(), Tried().screen.left() + 5), std::max(area.top(), Tried().screen.top() + 5)));
        for (const QWidget* w : {static_cast<const QWidget*>(d.DateTimePicker2),
                                 static_cast<const QWidget*>(d.DateTimePicker1),
                                 static_cast<const QWidget*>(d.CTMBtn), static_cast<const QWidget*>(d.InputTimeOkBtn),
                                 static_cast<const QWidget*>(d.CancelInputTimeBtn)})
            EXPECT_EQ(HowHidden(w), "") << w->objectName().toStdString();
        QTest::mouseClick(d.CancelInputTimeBtn, Qt::LeftButton);
    });
    Click(form->ConstantTimeBtn);
    EXPECT_EQ(shown, 1);
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, DesktopWindowsTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

} // namespace
} // namespace numexa::test
