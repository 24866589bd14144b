/*
 * Works out where the bar's panel, popovers, the toast and other windows go, and whether the
 * pointer is near enough to the bar or its edge. Nothing is stored: each result comes from the
 * arguments and the class's constants. Popovers and the toast look up their screen in the list,
 * while the bar's functions are handed theirs. The bar's margins tie panel and visible bar
 * together: barFrame takes them off, and barOrigin allows for them so that the gap is measured
 * from the visible bar.
 */
#include "ScreenGeometry.h"

#include <algorithm>
#include <cmath>

namespace pellandrine {

std::optional<qsizetype> ScreenGeometry::firstIntersecting(const QList<ScreenArea>& screens, const QRectF& rect)
{
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRectF overlap = screens[i].frame.intersected(rect);
        if (overlap.width() > 0 && overlap.height() > 0)
            return i;
    }
    return std::nullopt;
}

std::optional<qsizetype> ScreenGeometry::firstContaining(const QList<ScreenArea>& screens, QPointF point)
{
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRectF& f = screens[i].frame;
        // Compared by hand because QRectF::contains also accepts the far edges. With screens
        // spanning 0 to 1920 and 1920 to 3840, x = 1920 belongs to the second only.
        if (point.x() >= f.left() && point.x() < f.left() + f.width() && point.y() >= f.top()
            && point.y() < f.top() + f.height())
            return i;
    }
    return std::nullopt;
}

QPointF ScreenGeometry::popoverOrigin(
    const QRectF& anchor, DockEdge edge, QSizeF size, std::optional<double> centreX, const QList<ScreenArea>& screens)
{
    const double w = size.width();
    const double h = size.height();
    double x = 0;
    double y = 0;
    switch (edge) {
    case DockEdge::bottom:
        // Only a bottom bar uses centreX; side bars centre on the anchor alone.
        x = centreX.value_or(anchor.center().x()) - w / 2;
        y = anchor.top() - popoverGap - h;
        break;
    case DockEdge::left:
        x = anchor.right() + popoverGap;
        y = anchor.center().y() - h / 2;
        break;
    case DockEdge::right:
        x = anchor.left() - w - popoverGap;
        y = anchor.center().y() - h / 2;
        break;
    }

    const auto screen = firstIntersecting(screens, anchor);
    if (!screen)
        return { x, y };
    const QRectF& visible = screens[*screen].visibleFrame;
    // Left before right, bottom before top: the right and top margins win when the popover is too big.
    x = std::max(x, visible.left() + popoverMargin);
    x = std::min(x, visible.right() - w - popoverMargin);
    // With a visible frame from 0 to 500 and a popover 600 high, this gives -108 and the next step
    // raises it to 8, so the overflow goes off the bottom.
    y = std::min(y, visible.bottom() - h - popoverMargin);
    y = std::max(y, visible.top() + popoverMargin);
    return { x, y };
}

std::optional<QPointF> ScreenGeometry::toastOrigin(
    std::optional<QPointF> at, QPointF pointer, const QList<ScreenArea>& screens)
{
    if (at)
        return QPointF(at->x() - toastSize.width() / 2, at->y());
    if (screens.isEmpty())
        return std::nullopt;
    // The list is not empty here, so falling back to index 0 is valid.
    const ScreenArea& screen = screens[firstContaining(screens, pointer).value_or(0)];
    // Centred on the whole frame, so a panel reserving space at one side does not shift the toast;
    // only its top follows the visible frame.
    return QPointF(screen.frame.center().x() - toastSize.width() / 2, screen.visibleFrame.top() + toastTopInset);
}

QRectF ScreenGeometry::resizedKeepingTopCentre(const QRectF& frame, QSizeF size)
{
    // A frame at x = 100, 400 wide, resized to 500 moves to x = 50 and so gains 50 on each side.
    return { frame.x() + (frame.width() - size.width()) * 0.5, frame.y(), size.width(), size.height() };
}

QRectF ScreenGeometry::fittedWithin(const QRectF& frame, const QRectF& area)
{
    // An empty area would shrink the window to nothing, so the frame is kept as it is.
    if (area.isEmpty())
        return frame;
    const QSizeF size(std::min(frame.width(), area.width()), std::min(frame.height(), area.height()));
    // The size is already cut to the area, so both edges can be met: a 300-wide window at x = 900
    // in an area from 0 to 1000 moves to 700.
    const double x = std::max(std::min(frame.x(), area.right() - size.width()), area.left());
    const double y = std::max(std::min(frame.y(), area.bottom() - size.height()), area.top());
    return { x, y, size.width(), size.height() };
}

QRectF ScreenGeometry::inWholePixels(const QRectF& area, double ratio)
{
    // Written as a negation so that a NaN ratio is turned away along with zero and negative ones.
    if (!(ratio > 0))
        return area;
    // The small addition keeps a product that rounding leaves just under a whole number from
    // losing a pixel. 911 units at 1.5 give 1366.5, floored to 1366 pixels, or about 910.67 units.
    return { area.topLeft(), QSizeF(std::floor(area.width() * ratio + 1e-6) / ratio,
                                 std::floor(area.height() * ratio + 1e-6) / ratio) };
}

std::optional<double> ScreenGeometry::heightAboveBottom(QPointF pointer, const QList<ScreenArea>& screens)
{
    const auto screen = firstContaining(screens, pointer);
    if (!screen)
        return std::nullopt;
    const QRectF& f = screens[*screen].frame;
    return f.top() + f.height() - 1 - pointer.y();
}

QMarginsF ScreenGeometry::barMargins(DockEdge edge)
{
    // QMarginsF(left, top, right, bottom).
    switch (edge) {
    // 16 lies at the screen's edge, 96 towards the interior and 48 at each end of the bar.
    case DockEdge::bottom: return { 48, 96, 48, 16 };
    case DockEdge::left: return { 16, 48, 96, 48 };
    case DockEdge::right: return { 96, 48, 16, 48 };
    }
    return {};
}

QRectF ScreenGeometry::barFrame(const QRectF& panel, DockEdge edge)
{
    return panel.marginsRemoved(barMargins(edge));
}

QRectF ScreenGeometry::barFrame(const QRectF& panel, DockEdge edge, double length)
{
    QRectF bar = barFrame(panel, edge);
    if (edge == DockEdge::bottom)
        return { panel.center().x() - length / 2, bar.y(), length, bar.height() };
    return { bar.x(), panel.center().y() - length / 2, bar.width(), length };
}

double ScreenGeometry::maxBarLength(const ScreenArea& screen, DockEdge edge)
{
    const QRectF& v = screen.visibleFrame;
    return (edge == DockEdge::bottom ? v.width() : v.height()) - barLengthReserve;
}

bool ScreenGeometry::systemDockTakesSpace(const ScreenArea& screen)
{
    return screen.frame.bottom() - screen.visibleFrame.bottom() > 4;
}

QPointF ScreenGeometry::barOrigin(QSizeF size, DockEdge edge, const ScreenArea& screen, bool systemDockShowing)
{
    const QRectF& v = screen.visibleFrame;
    const QMarginsF m = barMargins(edge);
    switch (edge) {
    case DockEdge::bottom: {
        // The line the bar's bottom keeps 8 points above; a y-up "plus" is a y-down "minus".
        double base = v.bottom();
        // The visible bottom may still differ from the screen's by up to 4 points here, so the
        // screen's own is used. When space is reserved, systemDockShowing has no effect.
        if (!systemDockTakesSpace(screen))
            base = screen.frame.bottom() - (systemDockShowing ? systemDockLift : 0);
        // For a base of 1080 and a panel 200 high, the top is 1080 - 8 + 16 - 200 = 888. The panel
        // then ends at 1088, past the base, and the visible bar at 1072.
        return { v.center().x() - size.width() / 2, base - barEdgeGap + m.bottom() - size.height() };
    }
    case DockEdge::left: return { v.left() + barEdgeGap - m.left(), v.center().y() - size.height() / 2 };
    case DockEdge::right:
        return { v.right() - size.width() - barEdgeGap + m.right(), v.center().y() - size.height() / 2 };
    }
    return {};
}

double ScreenGeometry::edgeDistance(QPointF pointer, const QRectF& screenFrame, DockEdge edge)
{
    switch (edge) {
    // Signed and not clamped: a pointer beyond the edge gives a negative distance, and its
    // position along the edge is not checked.
    case DockEdge::bottom: return screenFrame.bottom() - 1 - pointer.y();
    case DockEdge::left: return pointer.x() - screenFrame.left();
    case DockEdge::right: return screenFrame.right() - 1 - pointer.x();
    }
    return 0;
}

QRect ScreenGeometry::revealStrip(const QRectF& screenFrame, DockEdge edge)
{
    // Rounds outwards, so a fractional frame loses no row or column at its edges.
    const QRect f = screenFrame.toAlignedRect();
    // Pixel rows (or columns) at distance 0, 1 and 2.
    const int depth = int(barRevealDistance) + 1;
    switch (edge) {
    // Uses top plus height because QRect::bottom() is one less than that. A screen 1080 high from
    // 0 gives rows 1077 to 1079.
    case DockEdge::bottom: return { f.left(), f.top() + f.height() - depth, f.width(), depth };
    case DockEdge::left: return { f.left(), f.top(), depth, f.height() };
    case DockEdge::right: return { f.left() + f.width() - depth, f.top(), depth, f.height() };
    }
    return {};
}

bool ScreenGeometry::hotZoneContains(const QRectF& barFrame, const QRectF& screenFrame, DockEdge edge, QPointF p)
{
    const double g = barHotZoneGrowth;
    const QRectF zone = barFrame.adjusted(-g, -g, g, g);
    QRectF strip;
    switch (edge) {
    // The strip matters when the bar stands well off the edge: lifted by 76 on a screen ending at
    // 1080, the bar ends at 996 and the grown zone at 1012, yet the row from 1079 still counts.
    case DockEdge::bottom: strip = { zone.left(), screenFrame.bottom() - 1, zone.width(), 1 }; break;
    case DockEdge::left: strip = { screenFrame.left(), zone.top(), 1, zone.height() }; break;
    case DockEdge::right: strip = { screenFrame.right() - 1, zone.top(), 1, zone.height() }; break;
    }
    // Half-open, as screen frames are: a point on the far edge is outside.
    const auto holds = [&p](const QRectF& r) {
        return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
    };
    return holds(zone) || holds(strip);
}

} // namespace pellandrine
