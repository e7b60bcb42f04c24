#pragma once
// A pair of arrow halves (left/right or up/down) that a handler holds down:
// it only draws itself; the presses and releases go to whoever filters its
// mouse events, which reads the half from the pointer's position.

#include <QWidget>

namespace numexa {

class HoldArrows : public QWidget {
public:
    HoldArrows(Qt::Orientation orientation, QWidget* parent = nullptr);
    Qt::Orientation orientation() const { return orientation_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation orientation_;
};

} // namespace numexa
