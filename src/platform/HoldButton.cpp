/*
 * Keeps the button drawn down from press to release and passes both on to callbacks, with held_ as
 * the state they share. onPress may process events itself, so the release can clear held_ and call
 * onRelease before mousePressEvent has returned.
 */
#include "platform/HoldButton.h"

#include <QMouseEvent>
#include <QPointer>

namespace numexa {

HoldButton::HoldButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void HoldButton::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) {
        QPushButton::mousePressEvent(event);
        return;
    }
    held_ = button;
    setDown(true);
    event->accept();
    QPointer<HoldButton> alive(this);
    if (onPress)
        onPress(button); // a hold loop runs here until the release
    // onPress can end with the button destroyed, so alive is tested before any member is read.
    if (alive && held_ == Qt::NoButton)
        setDown(false);
}

void HoldButton::mouseReleaseEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    if (held_ == Qt::NoButton || button != held_) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    held_ = Qt::NoButton;
    setDown(false);
    event->accept();
    if (onRelease)
        onRelease(button);
}

void HoldButton::hideEvent(QHideEvent* event)
{
    held_ = Qt::NoButton;
    setDown(false);
    QPushButton::hideEvent(event);
}

} // namespace numexa
