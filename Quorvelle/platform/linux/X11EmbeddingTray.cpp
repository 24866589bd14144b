/*
 * Tracks whether some client owns the tray selection. The constructor asks XFixes for ownership
 * notices, installs the event filter and then reads the current owner; after that the filter
 * updates m_present and emits changed() only when the answer flips. Without XFixes the state read
 * at construction stays as it is, and without an X display it stays false.
 */
#include "X11EmbeddingTray.h"

#include "X11Display.h"
#include "XcbReply.h"

#include <QtCore/QCoreApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace quorvelle {

X11EmbeddingTray::X11EmbeddingTray(QObject* parent)
    : QObject(parent)
{
    xcb_connection_t* c = X11Display::connection();
    m_selection = X11Display::atom(QByteArrayLiteral("_NET_SYSTEM_TRAY_S0"));
    if (!c || !m_selection)
        return;
    // Questions to the X server only, which answers for the tray: no other client is waited on.
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (fixes && fixes->present) {
        // XFixes requires a client to negotiate the version before its other requests, so this
        // reply is awaited before the watch is set up.
        const XcbReply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
            c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
        if (version) {
            // The server assigns extension event numbers at run time, so the notice is an offset
            // from that base. A nonzero value also tells the destructor that the filter was
            // installed.
            m_selectionNotify = std::uint8_t(fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
            xcb_xfixes_select_selection_input(c, X11Display::rootWindow(), m_selection,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
    }
    // Asked after the watch began, so an owner that comes meanwhile is told of too.
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr));
    // A missing reply counts as no tray.
    m_present = owner && owner->owner != XCB_NONE;
}

X11EmbeddingTray::~X11EmbeddingTray()
{
    if (m_selectionNotify && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11EmbeddingTray::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masks off the bit that marks an event sent by another client before comparing.
    if ((event->response_type & 0x7f) != m_selectionNotify)
        return false;
    const auto* notice = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notice->selection != m_selection)
        return false;
    // A destroyed owner window or a closed client means absent, whatever else the notice holds.
    // When one tray takes over directly from another, the value stays true and no signal goes out.
    const bool present = notice->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notice->owner != XCB_NONE;
    if (present != m_present) {
        m_present = present;
        emit changed();
    }
    // Qt's own handling of selection notices looks at its clipboard's selections only.
    return false;
}

} // namespace quorvelle
