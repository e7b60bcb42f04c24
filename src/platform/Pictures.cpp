/*
 * Draws small pictures entirely in code, with no image files. Positions are fractions of the
 * requested width and height, so the pictures scale, while font sizes have a lower bound to stay
 * readable. Later shapes cover earlier ones, so each function paints its background first and its
 * text after the shape beneath it.
 */
#include "platform/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/Widgets.h"

namespace numexa {

namespace {

// Covers the whole picture, which matters because a new QPixmap starts with undefined content; it
// must therefore run before anything else is drawn.
void Frame(QPainter& p, int w, int h, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(0, 0, w, h, g);
    p.setPen(QPen(colors::Gray, 1));
    // A one-pixel outline extends one past the rectangle's size, hence w - 1 and h - 1 to keep the
    // right and bottom edges inside.
    p.drawRect(0, 0, w - 1, h - 1);
}

} // namespace

QPixmap DrawCalculationPicture(int w, int h)
{
    QPixmap pm(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    Frame(p, w, h, QColor(0xE8, 0xF0, 0xFF), QColor(0xB8, 0xC8, 0xE8));

    // A pocket calculator: display above a 4 x 4 keypad.
    const QRectF body(w * 0.28, h * 0.08, w * 0.44, h * 0.72);
    p.setPen(QPen(colors::Navy, 2));
    p.setBrush(QColor(0x40, 0x48, 0x60));
    p.drawRoundedRect(body, 8, 8);
    const QRectF display(body.left() + body.width() * 0.08, body.top() + body.height() * 0.07,
                         body.width() * 0.84, body.height() * 0.2);
    p.setBrush(QColor(0xC8, 0xE0, 0xC0));
    p.setPen(Qt::NoPen);
    p.drawRect(display);
    p.setPen(colors::Black);
    p.setFont(DesignFont(std::max(8, int(display.height() * 0.55)), true));
    p.drawText(display.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("3.14159"));
    const char* keys = "789/456*123-0.=+";
    // The keypad starts at 0.33 of the body's height and takes 0.62 of it, below the display,
    // which ends at 0.27. For a 200 by 100 picture the body is 88 by 72, so a cell is about 18.5
    // by 11.2, and the key inside it is 4 smaller each way.
    const double kw = body.width() * 0.84 / 4, kh = body.height() * 0.62 / 4;
    p.setFont(DesignFont(std::max(7, int(kh * 0.5)), true));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const QRectF key(display.left() + c * kw + 2, body.top() + body.height() * 0.33 + r * kh + 2,
                             kw - 4, kh - 4);
            p.setPen(Qt::NoPen);
            // Column 3 holds the operators in the keys string, so it gets its own colour; row 1,
            // column 3 is index 7, the '*'.
            p.setBrush(c == 3 ? QColor(0xF0, 0xA0, 0x40) : QColor(0xE8, 0xE8, 0xE8));
            p.drawRoundedRect(key, 3, 3);
            p.setPen(colors::Black);
            p.drawText(key, Qt::AlignCenter, QString(QChar::fromLatin1(keys[r * 4 + c])));
        }
    p.setPen(colors::Navy);
    p.setFont(DesignFont(std::max(9, h / 10), true));
    p.drawText(QRectF(0, h * 0.82, w, h * 0.16), Qt::AlignCenter, QStringLiteral("Calculation"));
    return pm;
}

QPixmap DrawSpecialCalPicture(int w, int h)
{
    QPixmap pm(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    Frame(p, w, h, QColor(0xFF, 0xF4, 0xE0), QColor(0xF0, 0xD0, 0xA0));

    // Axes, a fitted curve over measured points, and the area under it.
    const QRectF plot(w * 0.12, h * 0.1, w * 0.76, h * 0.66);
    QPainterPath curve;
    QPainterPath area;
    const int n = 60;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        // A damped sine on a slight slope, as a fraction of the plot's height. It starts at 0.5,
        // peaks near 0.81 and ends near 0.49, so it stays inside the plot. It is subtracted from
        // the bottom below because y grows downwards on screen.
        const double y = 0.5 + 0.35 * std::sin(t * 5.5) * std::exp(-t * 0.8) + 0.1 * t;
        const QPointF pt(plot.left() + t * plot.width(), plot.bottom() - y * plot.height());
        if (i == 0) {
            curve.moveTo(pt);
            area.moveTo(plot.left(), plot.bottom());
        }
        curve.lineTo(pt);
        area.lineTo(pt);
    }
    // The area path began at the bottom left corner, so going down to the bottom right and closing
    // it fills everything between curve and axis.
    area.lineTo(plot.right(), plot.bottom());
    area.closeSubpath();
    p.fillPath(area, QColor(0x80, 0xB0, 0xF0, 110));
    p.setPen(QPen(colors::Maroon, 2));
    p.drawPath(curve);
    p.setPen(Qt::NoPen);
    p.setBrush(colors::Navy);
    for (int i = 0; i <= 10; ++i) {
        const double t = i / 10.0;
        // The same curve, shifted by -0.03, 0 and 0.03 in turn, so the points scatter around the
        // line identically on every drawing.
        const double y = 0.5 + 0.35 * std::sin(t * 5.5) * std::exp(-t * 0.8) + 0.1 * t + ((i % 3) - 1) * 0.03;
        p.drawEllipse(QPointF(plot.left() + t * plot.width(), plot.bottom() - y * plot.height()), 2.5, 2.5);
    }
    p.setPen(QPen(colors::Black, 1.5));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    p.setPen(colors::Maroon);
    p.setFont(DesignFont(std::max(9, h / 10), true));
    p.drawText(QRectF(0, h * 0.82, w, h * 0.16), Qt::AlignCenter, QStringLiteral("Special calculus"));
    return pm;
}

QPixmap DrawLogoPicture(int w, int h)
{
    QPixmap pm(w, h);
    // No Frame here: the corners outside the circle stay transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves a margin of one pixel on each side: at 32 by 32 the circle is 30 across and starts at
    // 1, 1.
    const double d = std::min(w, h) - 2;
    QRectF circle((w - d) / 2, (h - d) / 2, d, d);
    QRadialGradient g(circle.center(), d / 2);
    g.setColorAt(0, QColor(0x50, 0x80, 0xE0));
    g.setColorAt(1, colors::Navy);
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(circle);
    p.setPen(colors::White);
    p.setFont(DesignFont(std::max(8, int(d * 0.6)), true));
    p.drawText(circle, Qt::AlignCenter, QStringLiteral("N"));
    return pm;
}

QPixmap DrawAppIcon(int size)
{
    return DrawLogoPicture(size, size);
}

} // namespace numexa
