/*
 * Holds an input-only X window and reports when the pointer enters it. The constructor creates it
 * unmapped, 1 by 1, and installs the object as a native event filter; setFrame() places it,
 * orderIn() maps and raises it, and the filter turns its enter events into entered(). A window id
 * of 0 means there was no X display at construction, and later calls then do nothing. Requests are
 * flushed at once, so they do not wait for Qt's next flush.
 */
#include "X11EdgeStrip.h"

#include "X11Display.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <xcb/xcb.h>

#include <algorithm>

namespace quorvelle {

X11EdgeStrip::X11EdgeStrip(QObject* parent)
    : EdgeStrip(parent)
{
    xcb_connection_t* c = X11Display::connection();
    const std::uint32_t root = X11Display::rootWindow();
    if (!c || !root)
        return;
    m_window = xcb_generate_id(c);
    // Override-redirect: the window manager leaves it alone, so it is on every desktop, has no
    // taskbar entry and is never given focus.
    const std::uint32_t values[] = { 1, XCB_EVENT_MASK_ENTER_WINDOW };
    // X requires depth 0 and border width 0 for an input-only window. The server reads the values
    // in the order of the mask bits, so override-redirect must come before the event mask.
    xcb_create_window(c, 0, m_window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
        XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11EdgeStrip::~X11EdgeStrip()
{
    // Without a window the event filter was not installed either.
    if (!m_window)
        return;
    // The application object may already be gone when this runs.
    if (auto* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    if (xcb_connection_t* c = X11Display::connection()) {
        xcb_destroy_window(c, m_window);
        xcb_flush(c);
    }
}

void X11EdgeStrip::setFrame(const QRect& frame)
{
    xcb_connection_t* c = X11Display::connection();
    if (!c || !m_window)
        return;
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    // Scales to device pixels and rounds outward, so no part of the frame is lost. At ratio 1.5, a
    // frame at 0,0 of 1 by 801 becomes 1.5 by 1201.5, then 2 by 1202.
    const QRect device = QRectF(QPointF(frame.topLeft()) * ratio, QSizeF(frame.size()) * ratio).toAlignedRect();
    // X has no empty windows.
    const std::uint32_t values[] = { std::uint32_t(device.x()), std::uint32_t(device.y()),
        std::uint32_t(std::max(1, device.width())), std::uint32_t(std::max(1, device.height())) };
    xcb_configure_window(c, m_window,
        XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(c);
}

void X11EdgeStrip::orderIn()
{
    xcb_connection_t* c = X11Display::connection();
    if (!c || !m_window)
        return;
    xcb_map_window(c, m_window);
    m_orderedIn = true;
    // Mapping does not change the stacking order. This call also flushes the map request.
    raise();
}

void X11EdgeStrip::orderOut()
{
    xcb_connection_t* c = X11Display::connection();
    if (!c || !m_window)
        return;
    xcb_unmap_window(c, m_window);
    xcb_flush(c);
    m_orderedIn = false;
}

void X11EdgeStrip::raise()
{
    xcb_connection_t* c = X11Display::connection();
    if (!c || !m_window)
        return;
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, m_window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(c);
}

bool X11EdgeStrip::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, so it is masked off: 0x87 and 0x07 both
    // count as an enter event.
    if ((event->response_type & 0x7f) != XCB_ENTER_NOTIFY)
        return false;
    const auto* enter = reinterpret_cast<const xcb_enter_notify_event_t*>(event);
    if (enter->event != m_window)
        return false;
    // Crossings caused by a grab starting or ending are not the pointer arriving.
    if (enter->mode == XCB_NOTIFY_MODE_NORMAL)
        emit entered();
    // Stops Qt from processing the event, including the grab crossings ignored above.
    return true;
}

} // namespace quorvelle
