#pragma once

#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QSize>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class QWindow;

namespace quorvelle {

// An ordinary window of ours (Disk Doctor, Screen Notes) within its screen's available area,
// however small the screen or large its scale: sized and placed no larger than the area, with its
// view laid out at a least size that scrolls where the window is smaller.
class ScreenFit {
public:
    // Puts `view` in `window` inside a scroller (WindowScroller) that lays it out at the window's
    // size, or at `leastSize` where the window is smaller. Returns the scroller, which the window's
    // content owns, or null when it cannot be made (the view is then put in the window as it is).
    static QQuickItem* host(QQmlEngine& engine, QQuickWindow& window, QQuickItem& view, QSize leastSize);
    // Puts another view in a scroller that host() made, in place of the one it held.
    static void replaceView(QQuickItem& scroller, QQuickItem& view);
    // A new least size for a view hosted so.
    static void setLeastSize(QQuickItem* scroller, QSize leastSize);
    // The available area of the screen at `point` (the window's own screen where none is there),
    // as far as its whole pixels reach; empty without any screen.
    [[nodiscard]] static QRectF availableAreaAt(const QWindow& window, QPoint point);
    // Gives `window` the frame `frame` and the minimum `minimum`, each kept within `area` (an empty
    // area keeps them as they are). Sizes are whole units that the area's pixels hold.
    static void place(QWindow& window, const QRect& frame, QSize minimum, const QRectF& area);
};

} // namespace quorvelle
