/*
 * Keeps an image matched to the widget's size through Fit, which both drawing and painting call
 * first.
 */
#include "platform/PaintBox.h"

#include <QPaintEvent>
#include <QPainter>

namespace numexa {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::Fit()
{
    // At least 1 by 1, because a QImage with no area is null and cannot be painted on.
    const QSize s(std::max(1, width()), std::max(1, height()));
    if (image_.size() == s)
        return;
    image_ = QImage(s, QImage::Format_RGB32);
    image_.fill(colour_);
}

QImage& PaintBox::Canvas()
{
    Fit();
    return image_;
}

void PaintBox::paintEvent(QPaintEvent* event)
{
    Fit();
    QPainter p(this);
    p.drawImage(event->rect(), image_, event->rect());
}

void PaintBox::resizeEvent(QResizeEvent*)
{
    const QSize before = image_.size();
    Fit();
    if (image_.size() != before && onResized)
        onResized();
}

} // namespace numexa
