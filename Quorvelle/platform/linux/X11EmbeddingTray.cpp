#include "X11EmbeddingTray.h"

#include "X11Display.h"
#include "XcbReply.h"

#include <xcb/xcb.h>

namespace quorvelle {

bool X11EmbeddingTray::present()
{
    xcb_connection_t* c = X11Display::connection();
    const std::uint32_t selection = X11Display::atom(QByteArrayLiteral("_NET_SYSTEM_TRAY_S0"));
    if (!c || !selection)
        return false;
    const XcbReply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return reply && reply->owner != XCB_NONE;
}

} // namespace quorvelle
