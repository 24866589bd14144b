#pragma once

namespace quorvelle {

// The older kind of panel tray, which embeds the items' windows (XEmbed): it is there while some
// client owns the X selection _NET_SYSTEM_TRAY_S0.
class X11EmbeddingTray {
public:
    // False off X11, and while no such tray runs.
    [[nodiscard]] static bool present();
};

} // namespace quorvelle
