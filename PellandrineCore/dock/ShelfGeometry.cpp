/*
 * Works out where the shelf, its panel and its pointer zones lie, from a screen's frames and fixed
 * sizes, and keeps no state. The screen's top inset sizes the panel, and the shelf is then placed
 * inside that panel. Both steps need the same inset, or the open shelf no longer leaves 50 points
 * beneath it.
 */
#include "ShelfGeometry.h"

#include "ScreenGeometry.h"

#include <algorithm>

namespace pellandrine {

std::optional<ScreenArea> ShelfGeometry::screenFor(const QList<ScreenArea>& screens, QPointF pointer)
{
    if (screens.isEmpty())
        return std::nullopt;
    // A pointer outside every frame falls back to index 0, which exists because an empty list has
    // already returned.
    const auto index = ScreenGeometry::firstContaining(screens, pointer);
    return screens[index.value_or(0)];
}

double ShelfGeometry::topInset(const ScreenArea& screen)
{
    // Without a reserved band (or a visible frame that starts above the frame) the minimum holds.
    return std::max(screen.visibleFrame.top() - screen.frame.top(), minTopInset);
}

QRectF ShelfGeometry::panelFrame(const ScreenArea& screen, double topInset)
{
    const double height = topInset + openSize.height() + panelBelowShelf;
    return { screen.frame.center().x() - panelWidth / 2, screen.frame.top(), panelWidth, height };
}

QRectF ShelfGeometry::shelfRect(const QRectF& panel, double topInset, bool open)
{
    const QSizeF size = open ? openSize : collapsedSize;
    const double height = size.height() + topInset;
    return { panel.center().x() - size.width() / 2, panel.top(), size.width(), height };
}

QRect ShelfGeometry::sensorFrame(const ScreenArea& screen)
{
    const QRectF strip(screen.frame.center().x() - sensorSize.width() / 2, screen.frame.top(), sensorSize.width(),
        sensorSize.height());
    return strip.toRect();
}

QRectF ShelfGeometry::dwellZone(const QRectF& collapsedShelf, const QRectF& sensor)
{
    // With an inset of 24, the 230 x 58 shelf and the 260 x 2 strip unite to 260 x 58, which grows
    // to 300 x 74.
    return collapsedShelf.united(sensor).adjusted(-dwellGrowthX, -dwellGrowthY, dwellGrowthX, dwellGrowthY);
}

QRectF ShelfGeometry::leaveZone(const QRectF& shelf, const QRectF& sensor)
{
    return shelf.united(sensor).adjusted(-leaveGrowth, -leaveGrowth, leaveGrowth, leaveGrowth);
}

QPointF ShelfGeometry::toastAnchor(const QRectF& shelf)
{
    return { shelf.center().x(), shelf.bottom() + toastGap };
}

} // namespace pellandrine
