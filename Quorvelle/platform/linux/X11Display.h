#pragma once

#include <QtCore/QByteArray>

#include <cstdint>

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
};

} // namespace quorvelle
