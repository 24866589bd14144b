#include "X11Display.h"

#include "XcbReply.h"

#include <QtCore/QHash>
#include <QtGui/QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace quorvelle {

xcb_connection_t* X11Display::connection()
{
    auto* app = qGuiApp;
    if (!app)
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return nullptr;
    xcb_connection_t* c = x11->connection();
    return c && !xcb_connection_has_error(c) ? c : nullptr;
}

std::uint32_t X11Display::rootWindow()
{
    xcb_connection_t* c = connection();
    if (!c)
        return 0;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem > 0 ? screens.data->root : 0;
}

std::uint32_t X11Display::atom(const QByteArray& name)
{
    static QHash<QByteArray, std::uint32_t> cache;
    if (const auto found = cache.constFind(name); found != cache.constEnd())
        return *found;
    xcb_connection_t* c = connection();
    if (!c)
        return 0;
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, quint16(name.size()), name.constData());
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, cookie, nullptr));
    if (!reply)
        return 0;
    cache.insert(name, reply->atom);
    return reply->atom;
}

} // namespace quorvelle
