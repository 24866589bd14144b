#include "ScreenGeometry.h"

#include <algorithm>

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
    const ScreenArea& screen = screens[firstContaining(screens, pointer).value_or(0)];
    return QPointF(screen.frame.center().x() - toastSize.width() / 2, screen.visibleFrame.top() + toastTopInset);
}

std::optional<double> ScreenGeometry::heightAboveBottom(QPointF pointer, const QList<ScreenArea>& screens)
{
    const auto screen = firstContaining(screens, pointer);
    if (!screen)
        return std::nullopt;
    const QRectF& f = screens[*screen].frame;
    return f.top() + f.height() - 1 - pointer.y();
}

} // namespace pellandrine
