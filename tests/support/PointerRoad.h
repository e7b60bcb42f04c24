#pragma once
// The pointer's road to a control: a click at the middle of a control goes
// to whatever lies on top there in its window, as a real pointer's would, so
// that a panel or a layer over the control takes it instead and the test
// sees that.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QTest>
#include <QWidget>

namespace numexa::test {

// The widget the pointer hits at the middle of `w` (null outside its window).
inline QWidget* WidgetOver(const QWidget* w)
{
    QWidget* window = w->window();
    const QPoint at = w->mapTo(window, w->rect().center());
    return window->childAt(at);
}

// Whether a click at the middle of `w` reaches `w` (or one of its children).
inline ::testing::AssertionResult TakesThePointer(const QWidget* w)
{
    const QWidget* over = WidgetOver(w);
    if (over == w || (over && w->isAncestorOf(over)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << w->objectName().toStdString() << " lies under "
                                         << (over ? over->objectName().toStdString() + " (" +
                                                        over->metaObject()->className() + ")"
                                                  : std::string("nothing of its window"));
}

// The pointer moves to `at` (pixels of `window`): the move goes to whatever
// lies on top there.
inline void MovePointer(QWidget* window, QPoint at)
{
    QWidget* target = window->childAt(at);
    ASSERT_NE(target, nullptr);
    const QPointF local(target->mapFrom(window, at));
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

// A left click at the middle of `w`, given to whatever lies on top there.
inline void ClickOver(const QWidget* w)
{
    QWidget* window = w->window();
    const QPoint at = w->mapTo(window, w->rect().center());
    QWidget* target = window->childAt(at);
    ASSERT_NE(target, nullptr) << w->objectName().toStdString() << " lies outside its window";
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, at));
}

} // namespace numexa::test
