/*
 * Draws a two-arrow control and runs the repeat loop behind a held button. PressedHalf splits the
 * length at the same midpoint as paintEvent, so a press matches the half it was drawn in.
 * RunHoldLoop alternates between the caller's pass and event processing; the one thing that ends
 * it from outside is the shared flag, which handlers and HoldWatcher clear while those events run.
 */
#include "platform/HoldArrows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QPolygon>
#include <QStyleOptionButton>

#include "platform/Colors.h"
#include "platform/RunClock.h"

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
    // The second half takes whatever the integer division leaves, so the two always cover the
    // widget: a width of 41 gives 20 and 21.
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
        // A quarter of the shorter side, and at least 2 so that a tiny control still shows an
        // arrow; a half of 20 by 24 gives 5.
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

int HoldArrows::PressedHalf(int at, int length)
{
    // A length of 40 gives a half of 20: positions 2 to 18 return 0, 22 to 39 return 1, and 19 to
    // 21 return -1.
    const int half = length / 2;
    if (at > 1 && at < half - 1)
        return 0;
    if (at > half + 1 && at < 2 * half)
        return 1;
    return -1;
}

namespace {

// Watches the whole program while a button is held, and clears the hold's
// flag on the events after which no release of that button can be counted on.
class HoldWatcher : public QObject {
public:
    HoldWatcher(QWidget* button, std::uint8_t& flag) : button_(button), window_(button->window()), flag_(flag)
    {
        // Filtering on the application object shows events bound for other widgets too, so a
        // release delivered elsewhere still ends the hold.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~HoldWatcher() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::ApplicationDeactivate:
            flag_ = 0;
            break;
        case QEvent::WindowDeactivate:
            if (watched == window_) flag_ = 0;
            break;
        case QEvent::Hide:
            if (watched == button_ || watched == window_) flag_ = 0;
            break;
        default:
            break;
        }
        // The event is only observed; returning false lets it go on to its own target.
        return false;
    }

private:
    QPointer<QWidget> button_;
    QPointer<QWidget> window_;
    std::uint8_t& flag_;
};

} // namespace

int RunHoldLoop(QWidget* button, std::uint8_t& flag, const std::function<bool(int)>& pass,
                const std::function<int(int)>& paceMs)
{
    if (!button || !QCoreApplication::instance()) {
        flag = 0;
        return 0;
    }
    QPointer<QWidget> alive(button);
    HoldWatcher watcher(button, flag);
    int n = 0;
    while (flag == 1 && alive && alive->isVisible()) {
        const std::int64_t start = RunClockMs();
        // A pass that returns false is still counted in n, and it leaves the flag as it was.
        if (!pass(++n))
            break;
        ProcessAllMessages();
        // The pace counts from the start of the pass, so with a pace of 100 a pass that took 30 ms
        // is followed by about 70 ms of waiting.
        const std::int64_t until = start + paceMs(n);
        for (std::int64_t now = RunClockMs(); flag == 1 && alive && now < until; now = RunClockMs()) {
            // Sleeping at most 5 ms at a time keeps the release from waiting out a long pace.
            SleepMs(static_cast<int>(std::min<std::int64_t>(until - now, 5)));
            ProcessAllMessages();
        }
    }
    if (!alive)
        flag = 0;
    return n;
}

} // namespace numexa
