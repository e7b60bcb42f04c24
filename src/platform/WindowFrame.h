#pragma once
// Windows are sized and placed by their frame: where a window manager draws a
// border and a title bar round each window, a window stands where its frame
// does, and frame and client both stay on the part of the screen left to
// windows. The frame is read from the window once the manager has drawn it;
// until then the frame last seen round one of the program's windows stands for
// it (a manager draws the same frame round each), and the window is placed
// once more by its real frame as soon as that is known. Without a window
// manager (Qt's offscreen platform) a window's frame is the window itself.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace numexa {

// The frame's border and title bar round a top-level window: read from the
// window once it is framed, else the frame last seen, else none.
QMargins FrameMarginsOf(const QWidget* window);

// The window's frame: as drawn, or, while the manager has not framed the
// window yet, where its frame is going to be.
QRect FrameGeometryOf(const QWidget* window);

// Gives the window a client of the given size and its frame the given
// top-left, both kept on the window's available screen area: a frame that
// sticks out is moved in, and a client too large for the area shrinks to what
// the area leaves inside the frame.
void PlaceWindow(QWidget* window, const QPoint& frameTopLeft, const QSize& clientSize);

// True while a window placed by PlaceWindow waits for the manager's frame (it
// is placed again once the frame is known).
bool FramePending(const QWidget* window);

} // namespace numexa
