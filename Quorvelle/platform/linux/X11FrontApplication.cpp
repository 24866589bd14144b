#include "X11FrontApplication.h"

#include "X11ActiveWindow.h"
#include "X11Display.h"
#include "XcbReply.h"

#include <QtCore/QCoreApplication>

#include <xcb/xcb.h>

namespace quorvelle {

X11FrontApplication::X11FrontApplication(QStringList dataDirs)
    : m_applications(std::move(dataDirs))
{
    xcb_connection_t* c = X11Display::connection();
    const std::uint32_t root = X11Display::rootWindow();
    m_activeWindowAtom = X11Display::atom("_NET_ACTIVE_WINDOW");
    if (!c || !root || !m_activeWindowAtom)
        return;
    // Our connection's mask on the root window is shared with Qt, which listens there too: add
    // property changes to it rather than replace it.
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr));
    const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_watching = true;
    m_current = X11ActiveWindow::application(m_applications);
}

X11FrontApplication::~X11FrontApplication()
{
    if (m_watching)
        if (auto* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
}

bool X11FrontApplication::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (change->window != X11Display::rootWindow() || change->atom != m_activeWindowAtom)
        return false;
    // The window manager rewrites the property on every focus change, also between windows of one
    // application; only a change of application counts.
    std::optional<QString> front = X11ActiveWindow::application(m_applications);
    if (front != m_current) {
        m_current = std::move(front);
        m_onChange(m_current);
    }
    // Qt watches root properties of its own (the work area); leave the event to it too.
    return false;
}

} // namespace quorvelle
