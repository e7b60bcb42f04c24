#pragma once
// What the user sees of a widget in the real window: whether it lies whole
// inside each of its parents and under no other widget stacked above it (a
// child paints over its parent's frame, so the frame does not cut it). Tests
// use it to catch controls that are cut or covered.

#include <QRect>
#include <QWidget>
#include <string>

namespace numexa::test {

// Empty when the widget shows whole; otherwise says what cuts or covers it.
inline std::string HowHidden(const QWidget* w)
{
    const std::string name = w->objectName().toStdString();
    if (!w->isVisible())
        return name + " is not visible";
    QRect r = w->rect();
    const QWidget* child = w;
    for (const QWidget* parent = w->parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
        r.translate(child->pos());
        if (!parent->rect().contains(r))
            return name + " is cut by " + parent->objectName().toStdString();
        // Siblings after `child` are stacked above it.
        bool above = false;
        for (const QObject* o : parent->children()) {
            if (o == child) {
                above = true;
                continue;
            }
            const auto* sibling = qobject_cast<const QWidget*>(o);
            if (above && sibling && !sibling->isWindow() && sibling->isVisible() && sibling->geometry().intersects(r))
                return name + " is covered by " + sibling->objectName().toStdString();
        }
        if (parent->isWindow())
            break;
    }
    return std::string();
}

} // namespace numexa::test
