#include "X11FloatingWindows.h"

#include "X11Display.h"
#include "X11EdgeStrip.h"
#include "X11SelectionOwner.h"
#include "XcbReply.h"
#include "platform/InertEdgeStrip.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QVariant>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace quorvelle {

namespace {

// What a window draws, kept on the window so that a compositing manager's coming or going can
// shape every window of ours again, and a window made again takes it as well.
constexpr char kDrawnRegion[] = "quorvelleDrawnRegion";
// The native window the region was last given to: one made anew has no shape yet.
constexpr char kDrawnWindow[] = "quorvelleDrawnWindow";

std::vector<xcb_rectangle_t> deviceRectangles(const QWindow& window, const QRegion& region)
{
    const qreal ratio = window.devicePixelRatio();
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& rect : region) {
        const QRect device = QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect();
        rectangles.push_back(
            { qint16(device.x()), qint16(device.y()), quint16(device.width()), quint16(device.height()) });
    }
    return rectangles;
}

bool hasShapes(xcb_connection_t* c)
{
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    return shape && shape->present;
}

std::vector<xcb_atom_t> atomList(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr));
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms.assign(values, values + xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t)));
    }
    return atoms;
}

void writeAtoms(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, const std::vector<xcb_atom_t>& atoms)
{
    xcb_change_property(
        c, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32, std::uint32_t(atoms.size()), atoms.data());
}

void writeCardinal(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, std::uint32_t value)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32, 1, &value);
}

QByteArray windowType(FloatingWindows::Role role)
{
    // A notification is never focused and needs no parent; the others are utility windows, which
    // every window manager, tiling ones included, lets float where they are put.
    return role == FloatingWindows::Role::Toast ? QByteArrayLiteral("_NET_WM_WINDOW_TYPE_NOTIFICATION")
                                                : QByteArrayLiteral("_NET_WM_WINDOW_TYPE_UTILITY");
}

} // namespace

X11FloatingWindows::X11FloatingWindows()
{
    if (!X11Display::connection() || !X11Display::rootWindow())
        return;
    // The default screen's manager: the one our windows are on.
    m_compositor = std::make_unique<X11SelectionOwner>(QByteArrayLiteral("_NET_WM_CM_S0"));
    QObject::connect(m_compositor.get(), &X11SelectionOwner::changed, m_compositor.get(), [this] {
        const QList<QWindow*> windows = QGuiApplication::allWindows();
        for (QWindow* window : windows)
            if (window->handle() && window->property(kDrawnRegion).isValid())
                applyDrawnRegion(*window);
        if (xcb_connection_t* c = X11Display::connection())
            xcb_flush(c);
        onCompositedChanged();
    });
}

X11FloatingWindows::~X11FloatingWindows() = default;

bool X11FloatingWindows::composited() const
{
    // Without an X display (offscreen, a Wayland session's own windows) the server composites.
    if (!m_compositor)
        return true;
    return m_compositor->present();
}

bool X11FloatingWindows::isAvailable() const
{
    return X11Display::connection() != nullptr;
}

void X11FloatingWindows::prepareToShow(QWindow& window, Role role, bool activate)
{
    xcb_connection_t* c = X11Display::connection();
    if (!c)
        return;
    // Qt reads this when it maps the window: a user time of 0 asks the window manager not to move
    // focus to it.
    window.setProperty("_q_showWithoutActivating", !activate);
    // On a mapped window these states belong to the window manager; it is shown already.
    if (window.isVisible())
        return;
    const auto id = xcb_window_t(window.winId());

    X11Display::internAtoms({"_NET_WM_STATE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                             "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE", "_NET_WM_DESKTOP",
                             "_NET_WM_WINDOW_TYPE", windowType(role), "_KDE_NET_WM_SKIP_CLOSE_ANIMATION"});
    const xcb_atom_t stateProperty = X11Display::atom("_NET_WM_STATE");
    // Qt adds its own states to these when it maps the window (and keeps what it finds).
    std::vector<xcb_atom_t> states = atomList(c, id, stateProperty);
    for (const char* name :
        { "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE" }) {
        const xcb_atom_t state = X11Display::atom(name);
        if (state && std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    writeAtoms(c, id, stateProperty, states);
    // Every desktop.
    writeCardinal(c, id, X11Display::atom("_NET_WM_DESKTOP"), 0xFFFFFFFFu);
    writeAtoms(c, id, X11Display::atom("_NET_WM_WINDOW_TYPE"), { X11Display::atom(windowType(role)) });
    // Our views animate themselves; a compositor's own fade on top of that would play twice.
    writeCardinal(c, id, X11Display::atom("_KDE_NET_WM_SKIP_CLOSE_ANIMATION"), 1);
    xcb_flush(c);
}

void X11FloatingWindows::setInputRegion(QWindow& window, const QRegion& region)
{
    xcb_connection_t* c = X11Display::connection();
    if (!c || !hasShapes(c))
        return;
    const std::vector<xcb_rectangle_t> rectangles = deviceRectangles(window, region);
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
        xcb_window_t(window.winId()), 0, 0, std::uint32_t(rectangles.size()), rectangles.data());
    xcb_flush(c);
}

void X11FloatingWindows::setDrawnRegion(QWindow& window, const QRegion& region)
{
    xcb_connection_t* c = X11Display::connection();
    if (!c || !hasShapes(c))
        return;
    const QVariant previous = window.property(kDrawnRegion);
    const quint64 native = window.winId();
    const bool unchanged = previous.isValid() && previous.value<QRegion>() == region
        && window.property(kDrawnWindow).toULongLong() == native;
    window.setProperty(kDrawnRegion, QVariant::fromValue(region));
    window.setProperty(kDrawnWindow, native);
    // A compositor shows the window whole whatever it draws, and the region a window already has
    // (asked again at every frame of a part fading in or out) needs no request: nothing to tell
    // the server.
    if (unchanged || (composited() && previous.isValid()))
        return;
    applyDrawnRegion(window);
    xcb_flush(c);
}

void X11FloatingWindows::applyDrawnRegion(QWindow& window) const
{
    xcb_connection_t* c = X11Display::connection();
    const auto id = xcb_window_t(window.winId());
    const QRegion region = window.property(kDrawnRegion).value<QRegion>();
    if (composited() || region.isEmpty()) {
        // No bounding shape: the window is its whole rectangle again.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_NONE);
        return;
    }
    const std::vector<xcb_rectangle_t> rectangles = deviceRectangles(window, region);
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
        std::uint32_t(rectangles.size()), rectangles.data());
}

std::uint64_t X11FloatingWindows::keyboardWindow() const
{
    xcb_connection_t* c = X11Display::connection();
    if (!c)
        return 0;
    const XcbReply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // None and PointerRoot (0 and 1) are no window, nor is the root itself.
    if (!focus || focus->focus <= XCB_INPUT_FOCUS_POINTER_ROOT || focus->focus == X11Display::rootWindow())
        return 0;
    return focus->focus;
}

void X11FloatingWindows::giveKeyboardTo(std::uint64_t window)
{
    xcb_connection_t* c = X11Display::connection();
    if (!c || window == 0)
        return;
    const auto id = xcb_window_t(window);
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return;
    // A window manager keeps its own idea of the active window, so it is asked; the focus is set
    // as well, which is all there is where no manager runs.
    X11Display::requestActive(id);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, id, XCB_CURRENT_TIME);
    xcb_flush(c);
}

std::unique_ptr<EdgeStrip> X11FloatingWindows::createEdgeStrip()
{
    if (!isAvailable())
        return std::make_unique<InertEdgeStrip>();
    return std::make_unique<X11EdgeStrip>();
}

} // namespace quorvelle
