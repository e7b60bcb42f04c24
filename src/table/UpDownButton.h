#pragma once
// A horizontal up-down button: two arrow halves side by side, the left one
// stepping down (prior), the right one up (next), repeating while held. It
// keeps a position within a range and reports a step only when the position
// changes, so the range bounds how far the user can step.

#include <QWidget>

#include <functional>

class QToolButton;

namespace numexa {

class UpDownButton : public QWidget {
public:
    explicit UpDownButton(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    void setPosition(int position); // clamped to the range; reports nothing
    int position() const { return position_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    // Told of each step that moved the position: true for up, false for down.
    void setStepHandler(std::function<void(bool up)> handler) { handler_ = std::move(handler); }

    // One press of a half, as a click does.
    void step(bool up);

    QToolButton* downHalf() const { return down_; }
    QToolButton* upHalf() const { return up_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* down_;
    QToolButton* up_;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    std::function<void(bool)> handler_;
};

} // namespace numexa
