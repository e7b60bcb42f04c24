/*
 * Sets colours and fonts through a widget's own palette and font, works out screen areas, and lays
 * children out along their parent's edges. An alignment is a dynamic property on the child, with a
 * mark on the parent; one shared event filter watches both and calls RealignChildren when a size,
 * visibility or parent changes. That layout resizes children and so can raise further resize
 * events, which a depth counter bounds.
 */
#include "platform/Widgets.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <vector>

namespace numexa {

QFont DesignFont(int pixelSize, bool bold)
{
    // Looked up once, at the first call, so the QGuiApplication must exist by then; the first
    // listed family that is installed wins.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* name : {"DejaVu Sans", "Liberation Sans"})
            if (families.contains(QString::fromLatin1(name)))
                return QString::fromLatin1(name);
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void SetColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    // Widgets paint their background from different palette roles, so all three are set; ColorOf
    // reads back only Window.
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QColor ColorOf(const QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

void SetFontColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

QColor FontColorOf(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

void SetFontSize(QWidget* w, int pointSize)
{
    // Changing a copy of the font keeps family and weight. The whole-number division below rounds
    // down: 8 points give 32 / 3 = 10 pixels.
    QFont f = w->font();
    // Design sizes are points at 96 dpi; keep them as pixel sizes so the
    // layout arithmetic matches on every screen.
    f.setPixelSize(std::max(1, pointSize * 4 / 3));
    w->setFont(f);
}

void SetFontBold(QWidget* w, bool bold)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

namespace {

QRect& ScreenOverride()
{
    static QRect rect;
    return rect;
}

QRect& AvailableOverride()
{
    static QRect rect;
    return rect;
}

const QScreen* ScreenOf(const QWidget* w)
{
    const QScreen* s = w ? w->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

} // namespace

QRect ScreenRectOf(const QWidget* w)
{
    if (!ScreenOverride().isEmpty())
        return ScreenOverride();
    const QScreen* s = ScreenOf(w);
    return s ? s->geometry() : QRect(0, 0, 1920, 1080);
}

QRect AvailableScreenRectOf(const QWidget* w)
{
    // An available rectangle set without a screen rectangle has no effect.
    if (!ScreenOverride().isEmpty())
        return AvailableOverride().isEmpty() ? ScreenOverride() : AvailableOverride();
    const QScreen* s = ScreenOf(w);
    return s ? s->availableGeometry() : QRect(0, 0, 1920, 1080);
}

void SetScreenRectOverride(const QRect& screen, const QRect& available)
{
    ScreenOverride() = screen;
    AvailableOverride() = available;
}

QPoint KeptInside(const QRect& frame, const QRect& area)
{
    // The min pulls the far edge in, then the max wins for an oversized frame. In an area from 0,
    // 1920 wide, a frame at 1800 and 300 wide moves to 1620; one at 0 and 2000 wide gives -80,
    // raised to 0.
    const int left = std::max(area.left(), std::min(frame.left(), area.left() + area.width() - frame.width()));
    const int top = std::max(area.top(), std::min(frame.top(), area.top() + area.height() - frame.height()));
    return QPoint(left, top);
}

namespace {

const char* const kAlignProperty = "numexaAlign";

// One instance serves all aligned children and marked parents, so it keeps no state; a widget can
// be both at once. Returning false lets the widget still handle the event.
class AlignFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
            if (w->property("numexaAlignParent").toBool())
                RealignChildren(w);
            if (AlignOf(w) != Align::None && w->parentWidget())
                RealignChildren(w->parentWidget());
            break;
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            if (AlignOf(w) != Align::None && w->parentWidget())
                RealignChildren(w->parentWidget());
            break;
        case QEvent::ParentChange:
            // By now parentWidget() is the new parent, which may never have held aligned children,
            // so it needs the mark and the filter for its later resizes to count.
            if (AlignOf(w) != Align::None && w->parentWidget()) {
                w->parentWidget()->setProperty("numexaAlignParent", true);
                w->parentWidget()->installEventFilter(this);
                RealignChildren(w->parentWidget());
            }
            break;
        default:
            break;
        }
        return false;
    }
};

AlignFilter* Filter()
{
    static AlignFilter* filter = new AlignFilter();
    return filter;
}

thread_local int realignDepth = 0;

} // namespace

void SetAlign(QWidget* child, Align align)
{
    if (!child)
        return;
    // Read before the property is overwritten, so that setting the same alignment again triggers
    // no layout.
    const Align before = AlignOf(child);
    child->setProperty(kAlignProperty, static_cast<int>(align));
    child->installEventFilter(Filter());
    if (QWidget* parent = child->parentWidget()) {
        parent->setProperty("numexaAlignParent", true);
        parent->installEventFilter(Filter());
        if (before != align)
            RealignChildren(parent);
    }
}

Align AlignOf(const QWidget* child)
{
    if (!child)
        return Align::None;
    const QVariant v = child->property(kAlignProperty);
    return v.isValid() ? static_cast<Align>(v.toInt()) : Align::None;
}

void RealignChildren(QWidget* parent)
{
    // setGeometry on a visible child sends its resize at once, and AlignFilter then calls back in
    // here; the depth limit stops children that keep resizing each other from recursing without
    // end.
    if (!parent || realignDepth > 8)
        return;
    ++realignDepth;
    QRect area = parent->contentsRect();
    // Indexed by the Align values, so the enum and this array's size must change together; slot 0
    // (None) stays empty.
    std::vector<QWidget*> byKind[6];
    for (QObject* o : parent->children()) {
        QWidget* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w->isHidden())
            continue;
        const Align a = AlignOf(w);
        if (a != Align::None)
            byKind[static_cast<int>(a)].push_back(w);
    }
    // Children on one edge keep their present order from the edge inward, so their positions
    // before the layout matter; the stable sort leaves ties in child order.
    auto byTop = [](QWidget* a, QWidget* b) { return a->y() < b->y(); };
    auto byBottom = [](QWidget* a, QWidget* b) { return BottomOf(a) > BottomOf(b); };
    auto byLeft = [](QWidget* a, QWidget* b) { return a->x() < b->x(); };
    auto byRight = [](QWidget* a, QWidget* b) { return RightOf(a) > RightOf(b); };
    std::stable_sort(byKind[1].begin(), byKind[1].end(), byTop);
    std::stable_sort(byKind[2].begin(), byKind[2].end(), byBottom);
    std::stable_sort(byKind[3].begin(), byKind[3].end(), byLeft);
    std::stable_sort(byKind[4].begin(), byKind[4].end(), byRight);
    for (QWidget* w : byKind[1]) {
        const int h = w->height();
        w->setGeometry(area.left(), area.top(), area.width(), h);
        area.setTop(area.top() + h);
    }
    // QRect::bottom() is top + height - 1, hence the + 1. In an area from 0, 100 high, a child 20
    // high goes to 99 + 1 - 20 = 80, and the new bottom is 79.
    for (QWidget* w : byKind[2]) {
        const int h = w->height();
        w->setGeometry(area.left(), area.bottom() + 1 - h, area.width(), h);
        area.setBottom(area.bottom() - h);
    }
    for (QWidget* w : byKind[3]) {
        const int wd = w->width();
        w->setGeometry(area.left(), area.top(), wd, std::max(0, area.height()));
        area.setLeft(area.left() + wd);
    }
    for (QWidget* w : byKind[4]) {
        const int wd = w->width();
        w->setGeometry(area.right() + 1 - wd, area.top(), wd, std::max(0, area.height()));
        area.setRight(area.right() - wd);
    }
    for (QWidget* w : byKind[5])
        w->setGeometry(area.left(), area.top(), std::max(0, area.width()), std::max(0, area.height()));
    --realignDepth;
}

void Reparent(QWidget* w, QWidget* newParent)
{
    if (!w || w->parentWidget() == newParent)
        return;
    // setParent hides the widget, so its state is saved first. isHidden is the widget's own flag;
    // isVisible would also be false inside a parent not yet shown.
    const bool hidden = w->isHidden();
    const QRect g = w->geometry();
    QWidget* old = w->parentWidget();
    w->setParent(newParent);
    w->setGeometry(g);
    w->setVisible(!hidden);
    // The filter sees only the new parent, so the gap left in the old one is closed here.
    if (old && old->property("numexaAlignParent").toBool())
        RealignChildren(old);
}

Panel::Panel(QWidget* parent, const QString& objectName) : QFrame(parent)
{
    setObjectName(objectName);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    SetColor(this, colors::BtnFace);
}

void Panel::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void Panel::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    if (caption_.isEmpty())
        return;
    QPainter p(this);
    p.setPen(FontColorOf(this));
    p.setFont(font());
    p.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

void Panel::mouseReleaseEvent(QMouseEvent* e)
{
    QFrame::mouseReleaseEvent(e);
    // Qt sends the release to the widget that was pressed, so dragging off it before letting go
    // cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

} // namespace numexa
