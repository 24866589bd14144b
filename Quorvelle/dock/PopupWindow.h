#pragma once

#include "StackedWindow.h"

#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickWindow>

class QQuickItem;

namespace quorvelle {

class FloatingWindows;

// A window of its own for a drop-down list or picker, so that it is never cut by the small panel
// it opens from and every click on it lands in it. It sits above everything, takes the pointer
// while it is open, and closes on a press outside it (the press goes no further), on Escape, and
// when the window it was opened from goes away. While open it is the top of our windows' stack:
// the panel it opens from (or any other window of ours) ordered front afterwards does not cover it.
// Keys that reach it (on X11 it holds the keyboard while open) go on to the item it opened from,
// which moves through the list and chooses. Where no compositing manager runs it shows only its
// rectangle with corners of `shapeRadius`, as the floating panels do.
//     PopupWindow { id: list; width: 170; height: 250; shapeRadius: 8; ListView { ... } }
//     list.popup(button, Qt.point(0, button.height + 4))
class PopupWindow : public QQuickWindow, public StackedWindow {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(qreal shapeRadius READ shapeRadius WRITE setShapeRadius NOTIFY shapeRadiusChanged)
public:
    explicit PopupWindow(QWindow* parent = nullptr);
    ~PopupWindow() override;

    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] qreal shapeRadius() const { return m_shapeRadius; }
    void setShapeRadius(qreal radius);

    // Where popups tell the desktop what they draw; the composition root sets it once (nothing:
    // they are never shaped).
    static void setFloatingWindows(FloatingWindows* platform);

    [[nodiscard]] int level() const override { return popupLevel; }
    [[nodiscard]] bool isOrderedIn() const override { return m_open && isVisible(); }
    // Goes on top where the platform keeps a stacking order for us (X11).
    void raise() override;

    // Opens at `offset` from `anchor`'s top-left corner, moved as little as needed to lie wholly
    // on the anchor's screen.
    Q_INVOKABLE void popup(QQuickItem* anchor, QPointF offset);
    // Closes an open popup.
    Q_INVOKABLE void dismiss();

    // Where a popup of `size` opening at `wanted` goes on a screen whose usable area is `area`.
    [[nodiscard]] static QPoint placed(QPoint wanted, QSize size, const QRect& area);

signals:
    void isOpenChanged();
    void shapeRadiusChanged();

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setOpen(bool open);
    void updateDrawnRegion();

    QMetaObject::Connection m_originConnection;
    // The item it was opened from, which takes the keys.
    QPointer<QQuickItem> m_anchor;
    bool m_open = false;
    bool m_grabbed = false;
    // Whether the window it opened from had the keyboard then: its keys come to the item as they are.
    bool m_originHadKeyboard = false;
    qreal m_shapeRadius = 0;
};

} // namespace quorvelle
