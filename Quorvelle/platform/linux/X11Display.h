#pragma once

#include <QtCore/QByteArray>

#include <cstdint>
#include <initializer_list>

struct xcb_connection_t;

namespace quorvelle {

// The X connection Qt opened for the application, and the atoms we ask it for. Offscreen and on a
// Wayland display there is none, and every caller degrades to doing nothing.
class X11Display {
public:
    // Null when the application does not run on X11.
    [[nodiscard]] static xcb_connection_t* connection();
    // The root window of the default screen; 0 without a connection.
    [[nodiscard]] static std::uint32_t rootWindow();
    // Interned once per name; 0 when it cannot be had.
    [[nodiscard]] static std::uint32_t atom(const QByteArray& name);
    // Interns every name not yet known with one round trip to the server for all of them, where
    // `atom` for each would wait for one reply after another; `atom` then finds them.
    static void internAtoms(std::initializer_list<QByteArray> names);
    // Asks the window manager to make the window the active one, as a pager asks on the user's
    // behalf (source 2), which managers honour without their focus-stealing rules. Not flushed.
    static void requestActive(std::uint32_t window);
};

} // namespace quorvelle
