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
    const QSize s(std::max(1, width()), std::max(1, height()));
    if (image_.size() == s)
        return;
    QImage next(s, QImage::Format_RGB32);
    next.fill(colour_);
    if (!image_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(next);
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
    Fit();
}

} // namespace numexa
