#pragma once

#include "platform/ScreenCapture.h"

#include <chrono>

namespace quorvelle {

class PortalScreenTools;

// A screen's picture: on X11 a grab of the screen's area of the root window (X grabs carry no
// pointer); on a Wayland session, where an X client sees only X windows, the desktop portal's
// screenshot, taken without asking the user to frame it, cut to the screen.
class LinuxScreenCapture final : public ScreenCapture {
public:
    // Long enough for a compositor to draw a frame or two, and for the windows below ours to paint
    // what our hidden windows uncovered.
    static constexpr std::chrono::milliseconds settleTime { 150 };

    LinuxScreenCapture(PortalScreenTools& portal, bool viaPortal);

    void capture(const QRectF& frame, QObject* context, std::function<void(Result)> done) override;

    // The part of a picture of the whole desktop, whose area in desktop coordinates is `desktop`,
    // that shows `frame`, at the picture's own scale; a null picture when they do not meet.
    [[nodiscard]] static QImage cropToScreen(const QImage& whole, const QRectF& desktop, const QRectF& frame);

private:
    PortalScreenTools& m_portal;
    bool m_viaPortal;
};

} // namespace quorvelle
