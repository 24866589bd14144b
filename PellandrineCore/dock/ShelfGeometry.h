#pragma once

#include "ScreenArea.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <optional>

namespace pellandrine {

// Where the clipboard shelf goes: a panel hanging from the top edge of the pointer's screen, with
// the visible shelf (open or collapsed) centred in it, and the hover strip at the top centre of the
// first screen. Desktop coordinates, y down, like ScreenGeometry.
class ShelfGeometry {
public:
    static constexpr double panelWidth = 850;
    // Room below the open shelf for its shadow.
    static constexpr double panelBelowShelf = 50;
    static inline constexpr QSizeF openSize { 780, 318 };
    static inline constexpr QSizeF collapsedSize { 230, 34 };
    static constexpr double minTopInset = 24;
    static inline constexpr QSizeF sensorSize { 260, 2 };
    // How far around the collapsed shelf and the strip the pointer may be when the dwell ends.
    static constexpr double dwellGrowthX = 20;
    static constexpr double dwellGrowthY = 8;
    // How far around the shelf and the strip the pointer may wander before it counts as gone.
    static constexpr double leaveGrowth = 16;
    // Gap between the shelf's bottom edge and the top of the pick confirmation.
    static constexpr double toastGap = 8;

    // The screen the shelf opens on: the first whose frame holds the pointer, else the first one;
    // nothing without screens.
    [[nodiscard]] static std::optional<ScreenArea> screenFor(const QList<ScreenArea>& screens, QPointF pointer);
    // The band at the top of the screen the shelf's outline covers before its content: the panel
    // reserved at the top (the visible frame's top less the frame's), at least 24 points.
    [[nodiscard]] static double topInset(const ScreenArea& screen);
    // The panel: 850 wide, inset + 318 + 50 high, centred at the top of the screen.
    [[nodiscard]] static QRectF panelFrame(const ScreenArea& screen, double topInset);
    // The visible shelf inside a panel, hanging from its top edge: 780 x (318 + inset) open,
    // 230 x (34 + inset) collapsed.
    [[nodiscard]] static QRectF shelfRect(const QRectF& panel, double topInset, bool open);
    // The hover strip, 260 x 2 at the very top centre of the screen.
    [[nodiscard]] static QRect sensorFrame(const ScreenArea& screen);
    // Where the pointer must be when the dwell ends for the shelf to open.
    [[nodiscard]] static QRectF dwellZone(const QRectF& collapsedShelf, const QRectF& sensor);
    // Where the pointer keeps a shelf that hover opened.
    [[nodiscard]] static QRectF leaveZone(const QRectF& shelf, const QRectF& sensor);
    // Where the pick confirmation's top edge is centred: 8 points below the shelf's bottom centre.
    [[nodiscard]] static QPointF toastAnchor(const QRectF& shelf);
};

} // namespace pellandrine
