#pragma once
// The user's road into a special module: the pointer rests on the Special
// calculus picture until the drop-down of module buttons comes down, then
// rests on the module's button and clicks it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "app/MainForm.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "support/WidgetSight.h"

namespace numexa::test {

// The point of a widget's middle in its window.
inline QPoint MiddleIn(const QWidget* window, const QWidget* w)
{
    return w->mapTo(window, w->rect().center());
}

// The pointer comes to the middle of `w` after resting long enough for a
// guide or the drop-down; the move goes to whatever lies on top there.
inline void RestOn(TMainForm* form, const QWidget* w)
{
    form->HoverClock = RunClockMs() - 1000;
    const QPoint at = MiddleIn(form, w);
    QWidget* target = form->childAt(at);
    ASSERT_NE(target, nullptr);
    const QPoint local = target->mapFrom(form, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(local), target->mapToGlobal(QPointF(local)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

// Opens the module of `button` from the main menu as the user does.
inline void EnterModuleByMenu(TMainForm* form, QPushButton* button)
{
    RestOn(form, form->SpecialCalImage);
    ASSERT_FALSE(form->SubMenuPanel->isHidden());
    RestOn(form, button);
    ASSERT_EQ(HowHidden(button), "");
    QWidget* target = form->childAt(MiddleIn(form, button));
    ASSERT_EQ(target, button);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace numexa::test
