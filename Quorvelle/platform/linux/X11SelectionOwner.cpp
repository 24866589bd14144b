#include "X11SelectionOwner.h"

#include "X11Display.h"
#include "XcbReply.h"

#include <QtCore/QCoreApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace quorvelle {

X11SelectionOwner::X11SelectionOwner(const QByteArray& selection, QObject* parent)
    : QObject(parent)
{
    xcb_connection_t* c = X11Display::connection();
    m_selection = X11Display::atom(selection);
    if (!c || !m_selection)
        return;
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (fixes && fixes->present) {
        // The server answers a client's XFixes requests only after it has said which version it speaks.
        const XcbReply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
            c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
        if (version) {
            m_selectionNotify = std::uint8_t(fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
            xcb_xfixes_select_selection_input(c, X11Display::rootWindow(), m_selection,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
    }
    // Asked after the watch began, so an owner that comes meanwhile is told of too.
    m_owner = askOwner();
}

X11SelectionOwner::~X11SelectionOwner()
{
    if (m_selectionNotify && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::uint32_t X11SelectionOwner::askOwner() const
{
    xcb_connection_t* c = X11Display::connection();
    if (!c)
        return 0;
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr));
    return owner ? owner->owner : 0;
}

bool X11SelectionOwner::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != m_selectionNotify)
        return false;
    const auto* notice = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notice->selection != m_selection)
        return false;
    // Asked again rather than read from the notice: an owner that goes away and another that takes
    // its place can both be told of before we look.
    const std::uint32_t owner = askOwner();
    if (owner != m_owner) {
        m_owner = owner;
        emit changed();
    }
    // Qt watches selections for its own reasons too.
    return false;
}

} // namespace quorvelle
