#pragma once
// The user's road through the real main window with the pointer: a move
// lands on whatever lies on top at a point of the window, after a rest long
// enough for any guide or drop-down; a click lands there too. Entering a
// module rests on the "Special calculus" picture and clicks the module's
// button in the drop-down.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "app/MainForm.h"
#include "platform/RunClock.h"

namespace numexa::test {

inline QPoint MiddleIn(const QWidget* window, const QWidget* w)
{
    return w->mapTo(window, w->rect().center());
}

// The pointer comes to `at` (window pixels), the last move `restMs` before.
inline void MoveInWindow(TMainForm& form, QPoint at, std::int64_t restMs = 1000)
{
    form.HoverClock = RunClockMs() - restMs;
    QWidget* target = form.childAt(at);
    ASSERT_NE(target, nullptr);
    const QPoint local = target->mapFrom(&form, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(local), target->mapToGlobal(QPointF(local)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

inline void ClickInWindow(TMainForm& form, QPoint at)
{
    QWidget* target = form.childAt(at);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&form, at));
}

// From the main menu into the module of a drop-down button.
inline void EnterModuleFromMenu(TMainForm& form, QPushButton* button)
{
    MoveInWindow(form, MiddleIn(&form, form.SpecialCalImage));
    ASSERT_FALSE(form.SubMenuPanel->isHidden());
    MoveInWindow(form, MiddleIn(&form, button));
    ClickInWindow(form, MiddleIn(&form, button));
}

} // namespace numexa::test
