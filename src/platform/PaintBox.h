#pragma once
// A paint box with an image of its own: whoever draws paints into the image
// (Canvas) when it chooses, and the widget's paint only copies the image to
// the screen, so covering and uncovering the window keeps the picture and no
// drawing code runs inside a paint event. The image follows the widget's
// size; a resize starts a new image in the box's colour and calls onResized,
// so its owner can paint the picture again.

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

namespace numexa {

class PaintBox : public QWidget {
public:
    explicit PaintBox(QWidget* parent = nullptr);
    // The image the painters draw on, as large as the widget.
    QImage& Canvas();
    const QImage& Canvas() const { return image_; }
    // Shows what was painted into the canvas.
    void Publish() { update(); }
    void setBoxColor(const QColor& c) { colour_ = c; }
    const QColor& boxColor() const { return colour_; }
    std::function<void()> onResized;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fit();
    QImage image_;
    QColor colour_{0xC0, 0xC0, 0xC0};
};

} // namespace numexa
