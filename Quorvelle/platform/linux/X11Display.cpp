/*
 * Reaches the X server through Qt's connection and keeps one table of atoms for the whole process.
 * A known atom is answered from the table without touching the connection; an unknown one goes
 * through internAtoms(), which fills the table. A name that could not be interned is not stored,
 * so the next lookup asks again. The table has no lock, so its callers must share a thread.
 */
#include "X11Display.h"

#include "XcbReply.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtGui/QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace quorvelle {

namespace {

// The atoms interned so far: they keep their values for the life of the connection.
QHash<QByteArray, std::uint32_t>& x11DisplayAtoms()
{
    static QHash<QByteArray, std::uint32_t> atoms;
    return atoms;
}

} // namespace

xcb_connection_t* X11Display::connection()
{
    auto* app = qGuiApp;
    if (!app)
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return nullptr;
    xcb_connection_t* c = x11->connection();
    // A connection in error does not recover, so it is reported as none.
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
    // Asked again at every change of the active window: a known atom costs one lookup, no more.
    const QHash<QByteArray, std::uint32_t>& known = x11DisplayAtoms();
    if (const auto found = known.constFind(name); found != known.constEnd())
        return *found;
    // The reference above is to the same table this call fills, so the lookup after it sees the
    // new entry.
    internAtoms({ name });
    return known.value(name, 0);
}

void X11Display::internAtoms(std::initializer_list<QByteArray> names)
{
    QHash<QByteArray, std::uint32_t>& known = x11DisplayAtoms();
    QList<QByteArray> missing;
    for (const QByteArray& name : names) {
        // The second test drops repeats within one call: A, A, B sends two requests, not three.
        if (!known.contains(name) && !missing.contains(name))
            missing.append(name);
    }
    xcb_connection_t* c = missing.isEmpty() ? nullptr : connection();
    if (!c)
        return;
    // All asked before any reply is read: the replies come back together.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    // The 0 lets the server create an atom that does not exist yet, instead of answering with
    // none.
    for (const QByteArray& name : std::as_const(missing))
        cookies.push_back(xcb_intern_atom(c, 0, quint16(name.size()), name.constData()));
    // Replies are matched to names by index, so cookies and missing must keep the same order. A
    // failed reply leaves only its own name out of the table.
    for (qsizetype i = 0; i < missing.size(); ++i) {
        const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[size_t(i)], nullptr));
        if (reply)
            known.insert(missing[i], reply->atom);
    }
}

void X11Display::requestActive(std::uint32_t window)
{
    xcb_connection_t* c = connection();
    const xcb_atom_t active = atom("_NET_ACTIVE_WINDOW");
    if (!c || !active || window == 0)
        return;
    // Zeroed first, so the data words not set below go out as 0.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = active;
    event.data.data32[0] = 2;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Sent to the root window with the substructure masks because the window manager listens
    // there, not on the target window.
    xcb_send_event(c, 0, rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}

} // namespace quorvelle
