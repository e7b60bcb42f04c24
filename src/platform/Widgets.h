#pragma once
// Small helpers that give Qt widgets the few properties the windows expect:
// a background colour, a font colour and size, a caption, and child panels
// aligned to an edge of their parent.

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include "platform/Colors.h"

namespace numexa {

// The system sans font at a pixel size (the windows' design font).
QFont DesignFont(int pixelSize = 11, bool bold = false);

void SetColor(QWidget* w, const QColor& c);         // background
QColor ColorOf(const QWidget* w);
void SetFontColor(QWidget* w, const QColor& c);     // text
QColor FontColorOf(const QWidget* w);
void SetFontSize(QWidget* w, int pointSize);
void SetFontBold(QWidget* w, bool bold);

// Alignment of a child inside its parent, kept up to date on every resize of
// the parent and every size or visibility change of an aligned child.
// Order of placement: top, bottom, left, right, then the client child fills
// what remains. Hidden children take no room.
enum class Align { None, Top, Bottom, Left, Right, Client };
void SetAlign(QWidget* child, Align align);
Align AlignOf(const QWidget* child);
// Places the aligned children of a parent now.
void RealignChildren(QWidget* parent);

// Moves a widget to another parent, keeping its geometry and visibility flag.
void Reparent(QWidget* w, QWidget* newParent);

// Right edge and bottom edge as the windows count them (left + width, top + height).
inline int RightOf(const QWidget* w) { return w->x() + w->width(); }
inline int BottomOf(const QWidget* w) { return w->y() + w->height(); }

// The screen a window lies on, as the windows read it: its whole rectangle,
// and the part of it left to windows (without the desktop's panels). Tests
// set both through SetScreenRectOverride; an empty rectangle goes back to the
// real screen. The available part defaults to the whole screen.
QRect ScreenRectOf(const QWidget* w);
QRect AvailableScreenRectOf(const QWidget* w);
void SetScreenRectOverride(const QRect& screen, const QRect& available = QRect());

// The top-left at which a window frame of the given rectangle lies inside the
// area: moved in where it sticks out; when it is larger than the area its top
// and left stay on the area's top and left.
QPoint KeptInside(const QRect& frame, const QRect& area);

// A plain panel: a raised frame with a background colour and an optional
// centred caption.
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr, const QString& objectName = QString());
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
signals:
    void clicked();
protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
private:
    QString caption_;
};

// A label that reports clicks.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

} // namespace numexa
