// The main window on a large and on a low screen: where the main menu and the
// calculator stand, and the main menu's guide panel beside the drop-down of
// module buttons, which stay clickable while their guides show.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "app/MainForm.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"

namespace {

using numexa::BottomOf;
using numexa::RightOf;
using numexa::test::HowHidden;

class ScreenPlacementTest : public numexa::test::ScreenWindowTest {
protected:
    // The main window's frame as the window system draws it.
    QRect Frame()
    {
        numexa::test::AwaitFrames();
        return numexa::test::DrawnFrame(form.get());
    }
    // The point of a widget's middle in the window.
    QPoint MiddleOf(const QWidget* w) const { return w->mapTo(form.get(), w->rect().center()); }

    // The pointer comes to `at` (window pixels) after resting long enough for
    // any guide or drop-down: the move goes to whatever lies on top there.
    void RestAt(QPoint at)
    {
        form->HoverClock = numexa::RunClockMs() - 1000;
        QWidget* target = form->childAt(at);
        ASSERT_NE(target, nullptr);
        const QPoint local = target->mapFrom(form.get(), at);
        QMouseEvent move(QEvent::MouseMove, QPointF(local), target->mapToGlobal(QPointF(local)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }

    // A click at `at` lands on whatever lies on top there.
    void ClickAt(QPoint at)
    {
        QWidget* target = form->childAt(at);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(form.get(), at));
    }

    bool RequestClose()
    {
        QCloseEvent event;
        QApplication::sendEvent(form.get(), &event);
        return event.isAccepted();
    }

    // The guide panel's place: under the menu bar, beside the drop-down.
    void ExpectGuidePanelBesideTheDropDown()
    {
        const QRect panel = form->MainMenuMessPanel->geometry();
        EXPECT_FALSE(form->MainMenuMessPanel->isHidden());
        EXPECT_EQ(panel.left(), 0);
        EXPECT_EQ(panel.top(), BottomOf(form->MainMenuPanel) + 1);
        EXPECT_EQ(panel.width(), RightOf(form->SpecialCalPanel) - form->SubMenuPanel->width());
    }
};

TEST_P(ScreenPlacementTest, TheMainMenuOpensInsideTheScreenAndComesBackThere)
{
    EXPECT_EQ(Frame().x(), Tried().mainMenu.x());
    EXPECT_EQ(Frame().y(), Tried().mainMenu.y());
    EXPECT_TRUE(Inside());
    EXPECT_EQ(form->MainMenuBounds[2], Frame().x());
    EXPECT_EQ(form->MainMenuBounds[3], Frame().y());

    EnterCalculator();
    EXPECT_TRUE(Inside());

    // A close request in the calculator brings the main menu back, whole,
    // title and logo included.
    EXPECT_FALSE(RequestClose());
    EXPECT_EQ(form->CalcMode, -1);
    EXPECT_EQ(Frame().x(), Tried().mainMenu.x());
    EXPECT_EQ(Frame().y(), Tried().mainMenu.y());
    EXPECT_TRUE(Inside());
    for (const QWidget* w : {static_cast<const QWidget*>(form->LogoPictureImage),
                             static_cast<const QWidget*>(form->Label2), static_cast<const QWidget*>(form->Label3),
                             static_cast<const QWidget*>(form->CalculationImage)})
        EXPECT_EQ(HowHidden(w), "");
}

TEST_P(ScreenPlacementTest, EveryLayoutOfTheCalculatorStaysInsideTheScreen)
{
    EnterCalculator();
    {
        SCOPED_TRACE("calculator opened");
        EXPECT_TRUE(Inside());
    }
    QTest::mouseClick(form->TableControlBtn, Qt::LeftButton);
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    {
        SCOPED_TRACE("column A activated");
        EXPECT_TRUE(Inside());
    }
    for (int f = 1; f < 16; ++f) {
        SCOPED_TRACE(std::string("field opened: ") + char('A' + f));
        if (f > 1)
            Type(QStringLiteral("1"));
        QTest::mouseClick(form->NextBtn, Qt::LeftButton);
        ASSERT_EQ(form->CurrentField, f);
        EXPECT_TRUE(Inside());
    }
    QTest::mouseClick(form->DrawBtn, Qt::LeftButton);
    {
        SCOPED_TRACE("a shape drawn");
        EXPECT_EQ(CalcSheetHeader.ShapeCount, 1);
        EXPECT_TRUE(Inside());
    }
    QTest::mouseClick(form->ResetBtn, Qt::LeftButton);
    {
        SCOPED_TRACE("reset");
        EXPECT_TRUE(Inside());
    }
}

TEST_P(ScreenPlacementTest, TheModuleButtonsStayClickableUnderTheirGuides)
{
    struct Case {
        QPushButton* button;
        int page;
    };
    const Case cases[] = {
        {form->FitRoutineBtn, 1}, {form->PolyEquationBtn, 2}, {form->GeneralEquationBtn, 3},
        {form->SpectrumBtn, 5},   {form->IntegrationBtn, 4},  {form->MinSurfaceBtn, 10},
        {form->BankLoanBtn, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        RestAt(MiddleOf(form->SpecialCalImage));
        ASSERT_FALSE(form->SubMenuPanel->isHidden());
        RestAt(MiddleOf(c.button));
        EXPECT_EQ(form->MainMenuGuideId, c.page);
        ExpectGuidePanelBesideTheDropDown();
        EXPECT_EQ(HowHidden(c.button), "");
        EXPECT_EQ(form->childAt(MiddleOf(c.button)), c.button);
        EXPECT_TRUE(Inside());
    }

    // "?" shows the about page; the drop-down still comes down over it and
    // its buttons take the click.
    RestAt(MiddleOf(form->CalculationImage) + QPoint(0, form->CalculationImage->height() / 2 - 2));
    QTest::mouseClick(form->InfoBtn, Qt::LeftButton);
    EXPECT_EQ(form->MainMenuGuideId, 7);
    ExpectGuidePanelBesideTheDropDown();
    RestAt(MiddleOf(form->SpecialCalImage));
    ASSERT_FALSE(form->SubMenuPanel->isHidden());
    RestAt(MiddleOf(form->PolyEquationBtn));
    EXPECT_EQ(HowHidden(form->PolyEquationBtn), "");
    ClickAt(MiddleOf(form->PolyEquationBtn));
    EXPECT_EQ(form->CalcMode, 9); // the polynomial equation module
    EXPECT_TRUE(Inside());
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, ScreenPlacementTest, ::testing::ValuesIn(numexa::test::kTriedScreens),
                         numexa::test::TriedScreenName);

} // namespace
