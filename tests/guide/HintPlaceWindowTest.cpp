// Where a keypad hint stands on the real window, on both tried screens: the
// red memo takes the sheet-mark boxes' place only, so Reset, Clear and Read
// stay whole under the pointer that rests on them, and a click there still
// does its work.

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "app/MainForm.h"
#include "platform/RunClock.h"
#include "support/ModuleMenuRoad.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"

namespace {

using numexa::test::HowHidden;

class HintPlaceTest : public numexa::test::ScreenWindowTest {
protected:
    void SetUp() override
    {
        numexa::SetRunClockForTests(now);
        ScreenWindowTest::SetUp();
    }
    void TearDown() override
    {
        ScreenWindowTest::TearDown();
        numexa::SetRunClockForTests(std::nullopt);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    QPoint MiddleOf(const QWidget* w) const { return w->mapTo(form.get(), w->rect().center()); }
    // The pointer moves to `at` (window pixels) `ms` after the last move: the
    // event goes to whatever lies on top there.
    void MoveTo(QPoint at, std::int64_t ms)
    {
        now += ms;
        numexa::SetRunClockForTests(now);
        QWidget* target = form->childAt(at);
        ASSERT_NE(target, nullptr);
        const QPoint local = target->mapFrom(form.get(), at);
        QMouseEvent move(QEvent::MouseMove, QPointF(local), target->mapToGlobal(QPointF(local)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    // Comes from outside the button onto its middle and rests there.
    void RestOn(const QWidget* w, std::int64_t ms)
    {
        MoveTo(MiddleOf(w) - QPoint(w->width() / 2 - 1, 0), 0);
        MoveTo(MiddleOf(w), 0);
        MoveTo(MiddleOf(w) + QPoint(1, 0), ms);
    }
    void ClickAt(QPoint at)
    {
        QWidget* target = form->childAt(at);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(form.get(), at));
    }
    void EnterPolynomialEquation()
    {
        numexa::test::EnterModuleByMenu(form.get(), form->PolyEquationBtn);
        ASSERT_EQ(form->CalcMode, 9);
        ASSERT_EQ(form->SubMode, 0);
    }
    bool HintOpen() const { return !form->MessControlPanel->isHidden(); }
    // A rest of 0.5 s on the button opens its hint beside the sheet buttons,
    // which stay whole and take the pointer; the button's rim closes it.
    void ExpectHintBesideTheButtons(const QWidget* rested)
    {
        ASSERT_EQ(HowHidden(rested), "");
        RestOn(rested, 501);
        ASSERT_TRUE(HintOpen());
        EXPECT_FALSE(form->ErrorMemo->toPlainText().isEmpty());
        EXPECT_TRUE(form->FileMarkPanel->isHidden());
        for (const QWidget* w : std::initializer_list<const QWidget*>{rested, form->AccessDBBtn, form->ErrorMemo})
            EXPECT_EQ(HowHidden(w), "");
        EXPECT_EQ(form->childAt(MiddleOf(rested)), rested);
        EXPECT_EQ(form->childAt(MiddleOf(form->AccessDBBtn)), form->AccessDBBtn);
        EXPECT_TRUE(Inside());
        MoveTo(rested->mapTo(form.get(), QPoint(1, 1)), 0);
        EXPECT_FALSE(HintOpen());
        EXPECT_EQ(HowHidden(form->FileIDEdit), "");
    }

    std::int64_t now = 5'000'000;
};

TEST_P(HintPlaceTest, TheHintOfResetLeavesTheSheetButtonsUncovered)
{
    ClickAt(MiddleOf(form->CalculationImage));
    ASSERT_EQ(form->CalcMode, 0);
    ExpectHintBesideTheButtons(form->ResetBtn);
}

TEST_P(HintPlaceTest, TheHintOfClearLeavesTheSheetButtonsUncovered)
{
    EnterPolynomialEquation();
    ExpectHintBesideTheButtons(form->ClearBtn);
}

TEST_P(HintPlaceTest, AClickOnClearUnderItsHintClearsTheCoefficient)
{
    EnterPolynomialEquation();
    form->FormulaAEdit->setFocus();
    QTest::keyClicks(form->FormulaAEdit, QStringLiteral("5"));
    ASSERT_EQ(form->FormulaTexts[0], "5");
    RestOn(form->ClearBtn, 501);
    ASSERT_TRUE(HintOpen());
    ClickAt(MiddleOf(form->ClearBtn));
    EXPECT_EQ(form->FormulaTexts[0], "");
    EXPECT_EQ(form->FormulaAEdit->text().toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, HintPlaceTest, ::testing::ValuesIn(numexa::test::kTriedScreens),
                         numexa::test::TriedScreenName);

} // namespace
