#pragma once

#include <PellandrineCore/profiles/DockEdge.h>
#include "ScreenArea.h"

#include <QtCore/QList>
#include <QtCore/QMarginsF>
#include <QtCore/QPointF>
#include <QtCore/QRect>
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

    // A window's frame resized to `size` about its top edge and its horizontal centre, as a window
    // that grows for more content does: the top stays where the user put it and the window widens
    // equally to both sides. (The same rule written y-up moves the bottom by the height change.)
    [[nodiscard]] static QRectF resizedKeepingTopCentre(const QRectF& frame, QSizeF size);
    // A window's frame kept within a screen's available area: no larger than the area along either
    // side, and moved in where it reaches past an edge (the left and top edges win).
    [[nodiscard]] static QRectF fittedWithin(const QRectF& frame, const QRectF& area);
    // The part of a screen's area (in the desktop's units) that the screen's whole pixels cover, at
    // `ratio` pixels a unit: at a fractional scale the units are rounded, and the 911 units of a
    // 1366-pixel screen at 1.5 would be 1366.5 pixels, half a pixel more than it has.
    [[nodiscard]] static QRectF inWholePixels(const QRectF& area, double ratio);

    // The bar. Its panel is larger than the visible bar by these margins, larger on the side that
    // faces the screen's interior (room for the entrance offset, a lifted entry and the remove hint).
    static constexpr double barEdgeGap = 8;
    // How close to the screen edge the pointer must come to reveal the bar, in points.
    static constexpr double barRevealDistance = 2;
    // How far around the visible bar the pointer may wander before the bar counts as left.
    static constexpr double barHotZoneGrowth = 16;
    // What the bar keeps free along its edge's length.
    static constexpr double barLengthReserve = 40;
    // How far the bar lifts while an auto-hiding system dock shows over the bottom of the screen.
    static constexpr double systemDockLift = 76;

    [[nodiscard]] static QMarginsF barMargins(DockEdge edge);
    // The visible bar inside a panel of frame `panel`.
    [[nodiscard]] static QRectF barFrame(const QRectF& panel, DockEdge edge);
    // The same for a bar `length` long along its edge, in the middle of the panel along it: the
    // panel's margins along the bar end at the screen's sides, so they are not always the edge's.
    [[nodiscard]] static QRectF barFrame(const QRectF& panel, DockEdge edge, double length);
    // The longest bar the screen allows: its visible width (bottom) or height (sides) less 40.
    [[nodiscard]] static double maxBarLength(const ScreenArea& screen, DockEdge edge);
    // A panel at the bottom that reserves space: the visible frame ends more than 4 points above the
    // screen's bottom.
    [[nodiscard]] static bool systemDockTakesSpace(const ScreenArea& screen);
    // The top-left corner of a bar panel of `size`: at the bottom, centred on the visible frame with
    // the bar 8 points above the visible bottom (or above the screen's bottom when nothing reserves
    // space there, lifted by 76 while an auto-hiding system dock shows); at a side, 8 points inside
    // the visible frame, centred vertically.
    [[nodiscard]] static QPointF barOrigin(
        QSizeF size, DockEdge edge, const ScreenArea& screen, bool systemDockShowing);
    // How far `pointer` is from the screen's `edge`, in points: the outermost row or column of
    // pixels is distance 0.
    [[nodiscard]] static double edgeDistance(QPointF pointer, const QRectF& screenFrame, DockEdge edge);
    // Where the pointer reveals the bar: every point of the screen within 2 points of `edge`.
    [[nodiscard]] static QRect revealStrip(const QRectF& screenFrame, DockEdge edge);
    // The hot zone of a revealed bar: the visible bar grown by 16 points on every side, joined with
    // a 1-point strip along the screen edge as long as that grown rectangle, so the pointer can
    // slide down from the bar to the edge without the bar leaving.
    [[nodiscard]] static bool hotZoneContains(
        const QRectF& barFrame, const QRectF& screenFrame, DockEdge edge, QPointF pointer);
};

} // namespace pellandrine
