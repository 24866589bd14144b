#pragma once

#include <PellandrineCore/profiles/DockEdge.h>

#include <QtCore/QRectF>

#include <optional>

namespace quorvelle {

// A popover at the bar as the notice center drives it: Buddy's speech bubble or its inbox.
class NoticePopover {
public:
    virtual ~NoticePopover() = default;

    // Open, in its entered state.
    [[nodiscard]] virtual bool isShown() const = 0;
    // Its window is on screen, also while it animates out.
    [[nodiscard]] virtual bool isOnScreen() const = 0;
    // Opens it beside `anchor` (screen coordinates) on the side of a bar at `edge`, centred on
    // `centreX` along a bottom bar when given; an open one moves there. Returns the frame it is
    // placed at (where a moving one ends up).
    virtual QRectF show(const QRectF& anchor, pellandrine::DockEdge edge, bool makeKey,
                        std::optional<double> centreX) = 0;
    // Closes an open popover and reports it closed; nothing for one that is not open.
    virtual void dismiss() = 0;
};

} // namespace quorvelle
