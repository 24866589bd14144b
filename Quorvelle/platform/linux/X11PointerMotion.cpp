#include "X11PointerMotion.h"

#include "X11Display.h"
#include "XcbReply.h"

#include <QtCore/QCoreApplication>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstring>

namespace quorvelle {

namespace {

bool hasExtension(xcb_connection_t* c, const char* name)
{
    const XcbReply<xcb_query_extension_reply_t> reply(xcb_query_extension_reply(
        c, xcb_query_extension(c, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply && reply->present;
}

} // namespace

std::unique_ptr<X11PointerMotion> X11PointerMotion::create()
{
    xcb_connection_t* c = X11Display::connection();
    if (!c || !X11Display::rootWindow() || hasExtension(c, "XWAYLAND"))
        return nullptr;
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(c, &xcb_input_id);
    if (!input || !input->present)
        return nullptr;
    // Asking for the newest version this library knows: the server answers with the version the
    // connection agreed on already (Qt's own request comes first), or with the newest it has.
    const XcbReply<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
        c, xcb_input_xi_query_version(c, XCB_INPUT_MAJOR_VERSION, XCB_INPUT_MINOR_VERSION), nullptr));
    if (!version || version->major_version < 2)
        return nullptr;
    return std::unique_ptr<X11PointerMotion>(new X11PointerMotion(input->major_opcode));
}

X11PointerMotion::X11PointerMotion(std::uint8_t opcode)
    : m_opcode(opcode)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11PointerMotion::~X11PointerMotion()
{
    setWatching(false);
    if (auto* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

void X11PointerMotion::setWatching(bool watching)
{
    if (watching == m_watching)
        return;
    xcb_connection_t* c = X11Display::connection();
    const std::uint32_t root = X11Display::rootWindow();
    if (!c || !root)
        return;
    m_watching = watching;
    // One mask, for the master pointers together; an empty mask ends the selection. Qt's own
    // selections on the root window are for other devices and stay as they are.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection { { XCB_INPUT_DEVICE_ALL_MASTER, 1 }, watching ? std::uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0 };
    xcb_input_xi_select_events(c, root, 1, &selection.head);
    xcb_flush(c);
}

bool X11PointerMotion::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!m_watching || eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (generic->extension == m_opcode && generic->event_type == XCB_INPUT_RAW_MOTION)
        emit moved();
    // Left for Qt as well, which has no use for it.
    return false;
}

} // namespace quorvelle
