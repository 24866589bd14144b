/*
 * Works out the active application by asking the X server in steps: a root window property gives
 * the window, then that window's own properties give the GTK id, the two class strings and the
 * process id. The resolver then picks the application from whatever was found. An absent property
 * reads as empty bytes, so a missing hint leaves its field empty and does not end the lookup.
 */
#include "X11ActiveWindow.h"

#include "X11Display.h"
#include "XcbReply.h"

#include <QtCore/QByteArrayList>
#include <QtCore/QFile>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstring>

namespace quorvelle {

namespace {

// One property of a window, as bytes; empty when absent.
QByteArray x11ActiveWindowProperty(xcb_connection_t* c, std::uint32_t window, std::uint32_t property,
                                   std::uint32_t type)
{
    if (property == XCB_ATOM_NONE)
        return {};
    // The length counts 32-bit units, so at most 4096 bytes come back. A property stored under
    // another type yields no value.
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, property, type, 0, 1024);
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply)
        return {};
    // The bytes are copied, so the result does not depend on the reply staying alive.
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

std::uint32_t x11ActiveWindowCardinal(const QByteArray& bytes)
{
    // Too few bytes, as from an absent property, become 0, which the callers take as no window or
    // no process id.
    if (bytes.size() < 4)
        return 0;
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.constData(), 4);
    return value;
}

} // namespace

std::optional<QString> X11ActiveWindow::application(const DesktopApplicationIDs& applications)
{
    xcb_connection_t* c = X11Display::connection();
    if (!c)
        return std::nullopt;
    const std::uint32_t window = x11ActiveWindowCardinal(x11ActiveWindowProperty(
        c, X11Display::rootWindow(), X11Display::atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW));
    if (window == 0)
        return std::nullopt;
    DesktopApplicationIDs::Window about;
    about.gtkApplicationID = QString::fromUtf8(x11ActiveWindowProperty(
        c, window, X11Display::atom("_GTK_APPLICATION_ID"), X11Display::atom("UTF8_STRING")));
    // The property holds two strings, each ended by a null byte: "foot\0Foot\0" splits into
    // "foot", "Foot" and an empty tail. value() gives an empty string where a part is missing.
    const QByteArrayList wmClass = x11ActiveWindowProperty(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
    about.wmInstance = QString::fromLocal8Bit(wmClass.value(0));
    about.wmClass = QString::fromLocal8Bit(wmClass.value(1));
    if (const std::uint32_t pid = x11ActiveWindowCardinal(
            x11ActiveWindowProperty(c, window, X11Display::atom("_NET_WM_PID"), XCB_ATOM_CARDINAL)))
        about.executable = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    return applications.resolve(about);
}

} // namespace quorvelle
