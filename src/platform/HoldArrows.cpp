#include "platform/HoldArrows.h"

#include <QPainter>
#include <QPolygon>
#include <QStyleOptionButton>

#include "platform/Colors.h"

namespace numexa {

HoldArrows::HoldArrows(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation)
{
    setAttribute(Qt::WA_Hover);
}

void HoldArrows::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool horizontal = orientation_ == Qt::Horizontal;
    const QRect first = horizontal ? QRect(0, 0, width() / 2, height()) : QRect(0, 0, width(), height() / 2);
    const QRect second =
        horizontal ? QRect(width() / 2, 0, width() - width() / 2, height()) : QRect(0, height() / 2, width(), height() - height() / 2);
    for (const QRect& r : {first, second}) {
        p.fillRect(r.adjusted(0, 0, -1, -1), colors::BtnFace);
        p.setPen(colors::Gray);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colors::Black);
    auto arrow = [&](const QRect& r, int direction) { // 0 left, 1 right, 2 up, 3 down
        const QPoint c = r.center();
        const int s = std::max(2, std::min(r.width(), r.height()) / 4);
        QPolygon poly;
        switch (direction) {
        case 0: poly << QPoint(c.x() - s, c.y()) << QPoint(c.x() + s, c.y() - s) << QPoint(c.x() + s, c.y() + s); break;
        case 1: poly << QPoint(c.x() + s, c.y()) << QPoint(c.x() - s, c.y() - s) << QPoint(c.x() - s, c.y() + s); break;
        case 2: poly << QPoint(c.x(), c.y() - s) << QPoint(c.x() - s, c.y() + s) << QPoint(c.x() + s, c.y() + s); break;
        default: poly << QPoint(c.x(), c.y() + s) << QPoint(c.x() - s, c.y() - s) << QPoint(c.x() + s, c.y() - s); break;
        }
        p.drawPolygon(poly);
    };
    arrow(first, horizontal ? 0 : 2);
    arrow(second, horizontal ? 1 : 3);
}

} // namespace numexa
