#pragma once

#include <PellandrineCore/profiles/DockEdge.h>
#include "ScreenArea.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <optional>

namespace pellandrine {

// Where floating windows go. The placement rules were first written for a desktop whose origin is
// at the bottom-left with y growing upwards; this is the one place that turns them into Qt's
// top-left, y-down coordinates. Everything in and out is y-down: a window's position is its top-left
// corner, a screen list is in the system's order (primary first). Nothing else flips y.
//
// The translation, once: "above" (larger y-up) is a smaller y-down; a rectangle's y-up max y is its
// y-down top(); and where a y-up rule clamps the bottom first and the top last (so the top margin
// wins for a window taller than the screen), the y-down rule clamps to the bottom first as well.
class ScreenGeometry {
public:
    static constexpr double popoverGap = 8;
    static constexpr double popoverMargin = 8;
    static inline constexpr QSizeF toastSize { 420, 90 };
    // Gap between the visible top of the screen and the toast's top edge.
    static constexpr double toastTopInset = 6;

    // The first screen whose frame overlaps `rect` with some area (touching edges do not count).
    [[nodiscard]] static std::optional<qsizetype> firstIntersecting(
        const QList<ScreenArea>& screens, const QRectF& rect);
    // The first screen whose frame holds `point`; frames are half-open, so a point on the shared edge
    // of two screens belongs to the one that starts there.
    [[nodiscard]] static std::optional<qsizetype> firstContaining(const QList<ScreenArea>& screens, QPointF point);

    // The top-left corner of a popover of `size` next to `anchor` (the bar or a tile): 8 points above
    // it on a bottom bar, centred on `centreX` or the anchor's middle; 8 points beside it on a side
    // bar, centred vertically. Kept 8 points inside the visible frame of the first screen the anchor
    // overlaps; a popover larger than that frame keeps its right and top margins. Unclamped when the
    // anchor is on no screen.
    [[nodiscard]] static QPointF popoverOrigin(const QRectF& anchor, DockEdge edge, QSizeF size,
        std::optional<double> centreX, const QList<ScreenArea>& screens);

    // The top-left corner of the toast: with a point, the toast's top edge is centred on it (the point
    // is used as it is, even off every screen); without one, centred at the top of the pointer's
    // screen (or the first screen when the pointer is on none), 6 points below its visible top.
    // Nothing when there is neither a point nor a screen: the toast stays where it was.
    [[nodiscard]] static std::optional<QPointF> toastOrigin(
        std::optional<QPointF> at, QPointF pointer, const QList<ScreenArea>& screens);

    // How far the pointer is above the bottom of the screen it is on, in points; the bottom row of
    // pixels is height 0. Nothing when the pointer is on no screen.
    [[nodiscard]] static std::optional<double> heightAboveBottom(QPointF pointer, const QList<ScreenArea>& screens);
};

} // namespace pellandrine
