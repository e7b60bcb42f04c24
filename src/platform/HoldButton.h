#pragma once
// A push button for press-and-hold actions: it reports the press and the
// release of any mouse button (left, right or middle), with the button. The
// press handler usually runs a hold loop (RunHoldLoop) until the release.

#include <QPushButton>

#include <functional>

namespace numexa {

class HoldButton : public QPushButton {
public:
    explicit HoldButton(const QString& text, QWidget* parent = nullptr);
    std::function<void(Qt::MouseButton)> onPress;
    std::function<void(Qt::MouseButton)> onRelease;
    // Whether a mouse button pressed on this button is still down.
    bool held() const { return held_ != Qt::NoButton; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override; // a hidden button is held no more

private:
    Qt::MouseButton held_ = Qt::NoButton;
};

} // namespace numexa
