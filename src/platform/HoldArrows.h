#pragma once
// A pair of arrow halves (left/right or up/down) that a handler holds down:
// it only draws itself; the presses and releases go to whoever filters its
// mouse events, which reads the half from the pointer's position
// (PressedHalf) and repeats its action with RunHoldLoop while the button is
// held.

#include <QWidget>

#include <cstdint>
#include <functional>

namespace numexa {

class HoldArrows : public QWidget {
public:
    HoldArrows(Qt::Orientation orientation, QWidget* parent = nullptr);
    Qt::Orientation orientation() const { return orientation_; }

    // The half a press falls in, from its position along the control (x for a
    // horizontal one, y for a vertical one) and the control's length: with
    // half = length / 2, 0 (the first: left or upper) for a position above 1
    // and below half - 1, 1 (the second) for one above half + 1 and below
    // 2 * half, -1 elsewhere (the first two pixels, the three middle ones and
    // anything beyond twice the half).
    static int PressedHalf(int at, int length);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation orientation_;
};

// Repeats the action of a held button. The caller has set flag to 1; pass(n)
// then runs for n = 1, 2, ... as long as the flag stays 1 and pass returns
// true (false: its stop rule). After each pass every pending event runs
// (the button's release handler clears the flag), and the next pass starts
// no sooner than paceMs(n) milliseconds after pass n started, events running
// meanwhile. So that no loop outlives its button, the flag is also cleared by
// any mouse release in the program, by the button's window or the program
// losing the focus, and by the button being hidden or destroyed. Returns the
// number of passes run.
int RunHoldLoop(QWidget* button, std::uint8_t& flag, const std::function<bool(int pass)>& pass,
                const std::function<int(int pass)>& paceMs);

} // namespace numexa
