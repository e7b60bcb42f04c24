/*
 * Turns clicks on two auto-repeating arrow halves into single steps of a bounded position. Both
 * halves and outside callers go through step(), which clamps, stores the position and then calls
 * the handler.
 */
#include "table/UpDownButton.h"

#include <QToolButton>

#include <algorithm>

namespace numexa {

UpDownButton::UpDownButton(QWidget* parent)
    : QWidget(parent), down_(new QToolButton(this)), up_(new QToolButton(this))
{
    down_->setArrowType(Qt::LeftArrow);
    up_->setArrowType(Qt::RightArrow);
    for (QToolButton* b : {down_, up_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(down_, &QToolButton::clicked, this, [this] { step(false); });
    connect(up_, &QToolButton::clicked, this, [this] { step(true); });
    resize(34, 17);
}

void UpDownButton::setRange(int minimum, int maximum)
{
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
    // A narrower range can move the position without telling the handler.
    position_ = std::clamp(position_, minimum_, maximum_);
}

void UpDownButton::setPosition(int position)
{
    position_ = std::clamp(position, minimum_, maximum_);
}

void UpDownButton::step(bool up)
{
    const int next = std::clamp(position_ + (up ? 1 : -1), minimum_, maximum_);
    if (next == position_)
        return;
    // Stored before the handler runs, so position() already returns the new value inside it.
    position_ = next;
    if (handler_)
        handler_(up);
}

void UpDownButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = width() / 2;
    down_->setGeometry(0, 0, half, height());
    // The right half takes the odd pixel: a width of 35 splits into 17 and 18.
    up_->setGeometry(half, 0, width() - half, height());
}

} // namespace numexa
