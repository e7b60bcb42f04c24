#include "platform/WindowFrame.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLibrary>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#if NUMEXA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include "platform/Widgets.h"

namespace numexa {

namespace {

// Properties of a window waiting for its frame: the frame top-left and the
// client size it was given, and how often it was placed again.
const char* const kAskedFrame = "numexaAskedFrame";
const char* const kPlaceTries = "numexaFramePlaceTries";
const char* const kWatch = "numexaFrameWatch";
// A manager that keeps moving a window is given up on after this many tries.
constexpr int kMaxPlaceTries = 4;

QMargins& SeenMargins()
{
    static QMargins margins;
    return margins;
}

// Platforms without a window manager never frame a window.
bool FramesAreDrawn()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

#if NUMEXA_HAVE_XCB
// The few X client calls the frame reading needs, taken from the X client
// library that Qt's X platform has loaded, so that the program and whatever
// links this library need no link to it; none where it is not loaded.
struct XcbCalls {
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_get_property) getProperty = nullptr;
    decltype(&xcb_get_property_reply) getPropertyReply = nullptr;
    decltype(&xcb_get_property_value) propertyValue = nullptr;
    decltype(&xcb_get_property_value_length) propertyValueLength = nullptr;
    bool ok() const
    {
        return internAtom && internAtomReply && getProperty && getPropertyReply && propertyValue && propertyValueLength;
    }
};

const XcbCalls& Xcb()
{
    static const XcbCalls calls = [] {
        XcbCalls k;
        QLibrary lib(QStringLiteral("xcb"), 1);
        if (!lib.load())
            return k;
        k.internAtom = reinterpret_cast<decltype(k.internAtom)>(lib.resolve("xcb_intern_atom"));
        k.internAtomReply = reinterpret_cast<decltype(k.internAtomReply)>(lib.resolve("xcb_intern_atom_reply"));
        k.getProperty = reinterpret_cast<decltype(k.getProperty)>(lib.resolve("xcb_get_property"));
        k.getPropertyReply = reinterpret_cast<decltype(k.getPropertyReply)>(lib.resolve("xcb_get_property_reply"));
        k.propertyValue = reinterpret_cast<decltype(k.propertyValue)>(lib.resolve("xcb_get_property_value"));
        k.propertyValueLength =
            reinterpret_cast<decltype(k.propertyValueLength)>(lib.resolve("xcb_get_property_value_length"));
        return k;
    }();
    return calls;
}

// The frame's extents as the X window manager sets them on the window (left,
// right, top, bottom); none before it frames the window. Qt keeps its own
// reading of the frame until the window is next configured, which may be a
// reading taken while the manager was still building the frame.
std::optional<QMargins> XFrameExtents(const QWidget* w)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    const XcbCalls& x = Xcb();
    if (!c || !w->internalWinId() || !x.ok())
        return std::nullopt;
    static const xcb_atom_t extents = [c, &x] {
        static const char name[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* r = x.internAtomReply(c, x.internAtom(c, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return atom;
    }();
    if (extents == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_get_property_reply_t* r = x.getPropertyReply(
        c, x.getProperty(c, 0, static_cast<xcb_window_t>(w->internalWinId()), extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    QMargins m;
    if (r && r->type == XCB_ATOM_CARDINAL && r->format == 32 && x.propertyValueLength(r) == 16) {
        const auto* v = static_cast<const std::uint32_t*>(x.propertyValue(r));
        m = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
    }
    std::free(r);
    return m;
}
#endif

// The frame as the window system reads it; none while it is not framed.
// (The widget's own frame geometry follows only once the system moves or
// sizes the window, which a manager that keeps the client in place never
// does.)
QMargins DrawnMargins(const QWidget* w)
{
    if (!w || !w->isVisible())
        return {};
    const QWindow* handle = w->windowHandle();
    if (!handle)
        return {};
#if NUMEXA_HAVE_XCB
    const std::optional<QMargins> read = XFrameExtents(w);
    const QMargins m = read ? *read : handle->frameMargins();
#else
    const QMargins m = handle->frameMargins();
#endif
    // While the manager is still building the frame the system may read a
    // frame of its passing state (a border of minus the window's size): only
    // a border and a title bar count.
    constexpr int kLargestBorder = 100;
    for (const int side : {m.left(), m.top(), m.right(), m.bottom()})
        if (side < 0 || side > kLargestBorder)
            return {};
    if (!m.isNull())
        SeenMargins() = m;
    return m;
}

// The client rectangle that puts the frame at `topLeft` with `client` inside,
// both kept on the available area.
QRect ClientRect(const QWidget* w, const QMargins& m, const QPoint& topLeft, const QSize& client)
{
    const QRect area = AvailableScreenRectOf(w);
    QSize size = client;
    if (!area.isEmpty())
        size = size.boundedTo(QSize(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom()));
    size = size.expandedTo(QSize(1, 1));
    const QRect frame(topLeft, size.grownBy(m));
    const QPoint inside = area.isEmpty() ? topLeft : KeptInside(frame, area);
    return QRect(inside + QPoint(m.left(), m.top()), size);
}

void Settle(QWidget* w);

// Looks at a waiting window whenever the system shows, exposes, moves, sizes,
// paints or activates it: the manager's frame is known by the time the window
// is exposed. One watch per window, its child.
class FrameWatch : public QObject {
public:
    static void Watch(QWidget* w)
    {
        auto* watch = static_cast<FrameWatch*>(w->property(kWatch).value<QObject*>());
        if (!watch) {
            watch = new FrameWatch(w);
            w->setProperty(kWatch, QVariant::fromValue(static_cast<QObject*>(watch)));
            w->installEventFilter(watch);
        }
        watch->WatchHandle();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            WatchHandle();
            [[fallthrough]];
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::WindowActivate:
        case QEvent::ActivationChange:
            if (FramePending(window_)) {
                // Placed again after the event, never inside its handling.
                QPointer<QWidget> target(window_);
                QMetaObject::invokeMethod(
                    this, [target] { if (target) Settle(target); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit FrameWatch(QWidget* w) : QObject(w), window_(w) {}
    void WatchHandle()
    {
        if (QWindow* handle = window_->windowHandle(); handle && handle != handle_) {
            handle->installEventFilter(this);
            handle_ = handle;
        }
    }
    QWidget* window_;
    QPointer<QWindow> handle_;
};

// The X server tells the program when a window manager frames one of its
// windows (the window is reparented, the frame's extents are set on it, it is
// mapped and configured); Qt raises no widget event for the extents alone, so
// a window waiting for its frame is looked at again after each of these.
class XFrameEvents : public QAbstractNativeEventFilter {
public:
    static void Install()
    {
        static XFrameEvents* filter = [] {
            auto* f = new XFrameEvents;
            QCoreApplication::instance()->installNativeEventFilter(f);
            return f;
        }();
        (void)filter;
    }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || !message)
            return false;
        // The first bytes of an X event: its type, then (for the events
        // below) the window it is about after the sequence number; for
        // ReparentNotify, MapNotify and ConfigureNotify the event window comes
        // first and the window itself second.
        const auto* bytes = static_cast<const unsigned char*>(message);
        const int type = bytes[0] & 0x7f;
        enum { kMapNotify = 19, kReparentNotify = 21, kConfigureNotify = 22, kPropertyNotify = 28 };
        std::uint32_t window = 0;
        if (type == kPropertyNotify)
            std::memcpy(&window, bytes + 4, sizeof window);
        else if (type == kMapNotify || type == kReparentNotify || type == kConfigureNotify)
            std::memcpy(&window, bytes + 8, sizeof window);
        else
            return false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (FramePending(w) && w->internalWinId() == window) {
                QPointer<QWidget> target(w);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [target] { if (target) Settle(target); }, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

void Settle(QWidget* w)
{
    const QVariant asked = w->property(kAskedFrame);
    if (!asked.isValid())
        return;
    const QMargins m = DrawnMargins(w);
    if (m.isNull())
        return; // not framed yet
    const QRect place = asked.toRect();
    const QRect wanted = ClientRect(w, m, place.topLeft(), place.size());
    const int tries = w->property(kPlaceTries).toInt();
    if (w->geometry() == wanted || tries >= kMaxPlaceTries) {
        w->setProperty(kAskedFrame, QVariant());
        w->setProperty(kPlaceTries, QVariant());
        return;
    }
    w->setProperty(kPlaceTries, tries + 1);
    w->setGeometry(wanted);
}

} // namespace

QMargins FrameMarginsOf(const QWidget* window)
{
    const QMargins drawn = DrawnMargins(window);
    if (!drawn.isNull() || !FramesAreDrawn())
        return drawn;
    return SeenMargins();
}

QRect FrameGeometryOf(const QWidget* window)
{
    if (!window)
        return {};
    return window->geometry().marginsAdded(FrameMarginsOf(window));
}

void PlaceWindow(QWidget* window, const QPoint& frameTopLeft, const QSize& clientSize)
{
    if (!window)
        return;
    const bool framed = !DrawnMargins(window).isNull();
    const QMargins m = FrameMarginsOf(window);
    window->setGeometry(ClientRect(window, m, frameTopLeft, clientSize));
    if (framed || !FramesAreDrawn()) {
        window->setProperty(kAskedFrame, QVariant());
        return;
    }
    window->setProperty(kAskedFrame, QRect(frameTopLeft, clientSize));
    window->setProperty(kPlaceTries, 0);
    FrameWatch::Watch(window);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        XFrameEvents::Install();
}

bool FramePending(const QWidget* window)
{
    return window && window->property(kAskedFrame).isValid();
}

} // namespace numexa
