#include "X11PointerMotion.h"

#include "X11Display.h"
#include "XcbReply.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstring>
#include <vector>

namespace quorvelle {

namespace {

bool hasExtension(xcb_connection_t* c, const char* name)
{
    const XcbReply<xcb_query_extension_reply_t> reply(xcb_query_extension_reply(
        c, xcb_query_extension(c, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply && reply->present;
}

// The masks this client selected on the window for the device, as words.
std::vector<std::uint32_t> selectedMask(xcb_connection_t* c, std::uint32_t window, xcb_input_device_id_t device)
{
    const XcbReply<xcb_input_xi_get_selected_events_reply_t> reply(xcb_input_xi_get_selected_events_reply(
        c, xcb_input_xi_get_selected_events(c, window), nullptr));
    if (!reply)
        return {};
    for (auto it = xcb_input_xi_get_selected_events_masks_iterator(reply.get()); it.rem; xcb_input_event_mask_next(&it)) {
        if (it.data->deviceid != device)
            continue;
        const std::uint32_t* words = xcb_input_event_mask_mask(it.data);
        return { words, words + it.data->mask_len };
    }
    return {};
}

} // namespace

std::unique_ptr<X11PointerMotion> X11PointerMotion::create()
{
    xcb_connection_t* c = X11Display::connection();
    if (!c || !X11Display::rootWindow())
        return nullptr;
    std::uint8_t opcode = 0;
    bool raw = false;
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(c, &xcb_input_id);
    if (input && input->present) {
        opcode = input->major_opcode;
        // Asking for the newest version this library knows: the server answers with the version
        // the connection agreed on already (Qt's own request comes first), or its newest.
        const XcbReply<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
            c, xcb_input_xi_query_version(c, XCB_INPUT_MAJOR_VERSION, XCB_INPUT_MINOR_VERSION), nullptr));
        // Under XWayland the server sees the pointer only over X windows: moves elsewhere never
        // come, so only the reports over our own windows count.
        raw = version && version->major_version >= 2 && !hasExtension(c, "XWAYLAND");
    }
    return std::unique_ptr<X11PointerMotion>(new X11PointerMotion(opcode, raw));
}

X11PointerMotion::X11PointerMotion(std::uint8_t inputOpcode, bool rawMotion)
    : m_inputOpcode(inputOpcode)
    , m_rawMotion(rawMotion)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11PointerMotion::~X11PointerMotion()
{
    if (isWatched())
        setWatchingAnywhere(false);
    if (auto* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

void X11PointerMotion::setWatchingAnywhere(bool watching)
{
    xcb_connection_t* c = X11Display::connection();
    const std::uint32_t root = X11Display::rootWindow();
    if (!m_rawMotion || !c || !root)
        return;
    // A selection replaces this client's earlier one for the same window and device, so whatever
    // else is selected there for the master pointers is kept.
    std::vector<std::uint32_t> mask = selectedMask(c, root, XCB_INPUT_DEVICE_ALL_MASTER);
    if (mask.empty())
        mask.push_back(0);
    if (watching)
        mask[0] |= XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
    else
        mask[0] &= ~std::uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION);
    std::vector<std::uint8_t> selection(sizeof(xcb_input_event_mask_t) + mask.size() * sizeof(std::uint32_t));
    xcb_input_event_mask_t head { XCB_INPUT_DEVICE_ALL_MASTER, std::uint16_t(mask.size()) };
    std::memcpy(selection.data(), &head, sizeof head);
    std::memcpy(selection.data() + sizeof head, mask.data(), mask.size() * sizeof(std::uint32_t));
    xcb_input_xi_select_events(c, root, 1, reinterpret_cast<const xcb_input_event_mask_t*>(selection.data()));
    xcb_flush(c);
}

bool X11PointerMotion::isOverOwnWindow() const
{
    if (m_inside.isEmpty())
        return false;
    // A window hidden or gone without a crossing reported (an unmapped window that took no
    // leave) does not count.
    const QList<QWindow*> windows = QGuiApplication::allWindows();
    for (const QWindow* window : windows) {
        if (window->handle() && window->isVisible() && m_inside.contains(std::uint32_t(window->winId())))
            return true;
    }
    return false;
}

void X11PointerMotion::crossed(std::uint32_t window, bool entered, std::uint8_t detail)
{
    // Into one of its own children the pointer is still over the window.
    if (!entered && detail == XCB_NOTIFY_DETAIL_INFERIOR)
        return;
    if (entered)
        m_inside.insert(window);
    else
        m_inside.remove(window);
    emit moved();
}

bool X11PointerMotion::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_MOTION_NOTIFY:
        emit moved();
        break;
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: {
        const auto* crossing = reinterpret_cast<const xcb_enter_notify_event_t*>(event);
        crossed(crossing->event, (event->response_type & 0x7f) == XCB_ENTER_NOTIFY, crossing->detail);
        break;
    }
    case XCB_GE_GENERIC: {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (!m_inputOpcode || generic->extension != m_inputOpcode)
            break;
        switch (generic->event_type) {
        case XCB_INPUT_MOTION:
            emit moved();
            break;
        case XCB_INPUT_RAW_MOTION:
            if (isWatched())
                emit moved();
            break;
        case XCB_INPUT_ENTER:
        case XCB_INPUT_LEAVE: {
            // The fields read here lie in the event's first 32 bytes, where XCB leaves them.
            const auto* crossing = reinterpret_cast<const xcb_input_enter_event_t*>(event);
            crossed(crossing->event, generic->event_type == XCB_INPUT_ENTER, crossing->detail);
            break;
        }
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    // Left for Qt, which handles them as it always does.
    return false;
}

} // namespace quorvelle
