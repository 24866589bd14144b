#pragma once

#include "PresentedWindow.h"
#include "StackedWindow.h"
#include "platform/FloatingWindows.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QTimer>
#include <QtQuick/QQuickItem>

#include <array>
#include <memory>
#include <optional>

class QQuickWindow;

namespace quorvelle {

// A borderless floating window of ours hosting one Qt Quick item: transparent, without a taskbar
// entry, on every desktop, above normal windows, with no window-manager animation (the content
// animates itself). It takes pointer input only over its input item, so transparent margins pass
// clicks to the windows below; a click-through panel takes none at all. Where no compositing manager
// runs it shows only what its content draws: the content's `shapeItem` (the input item when it
// names none) with its corners rounded by `shapeRadius` (one radius, or four from the top left
// clockwise), the `shapeParts` that draw beyond it (a tail, a hint) while they show, each with its
// own `radius`, and the pop-ups open in it. An item that is neither a rectangle nor rounded (a
// notch, a tail) declares its `drawnOutline`: its points in its own coordinates.
class FloatingPanel : public QObject, public PresentedWindow, public StackedWindow {
    Q_OBJECT
public:
    struct Options {
        FloatingWindows::Role role = FloatingWindows::Role::Popover;
        int level = floatingLevel;
        QSize size;
        // Only the shelf and the popovers take keyboard focus.
        bool acceptsFocus = false;
        bool clickThrough = false;
        // A closed panel gives its window back to the display (its image there and the memory
        // drawing it holds) and makes a new one when it opens again. A panel that comes and goes
        // with the pointer (the bar) keeps its window, so its coming is not slowed.
        bool keepsWindow = false;
    };

    FloatingPanel(FloatingWindows& platform, const Options& options, QObject* parent = nullptr);
    ~FloatingPanel() override;

    // The panel's window, made now if the panel has none (a closed panel has none).
    [[nodiscard]] QQuickWindow& window();
    // The panel's window if it has one now; none while closed.
    [[nodiscard]] QQuickWindow* madeWindow() const { return m_window.get(); }
    // The name of every window the panel makes (the desktop's window lists and screen readers
    // read it).
    void setTitle(const QString& title);
    [[nodiscard]] QRect frame() const;
    void setPosition(QPointF topLeft);
    void resize(QSize size);

    // The region of `rect` inside corners of these radii (top left, top right, bottom right, bottom
    // left), as whole pixels.
    [[nodiscard]] static QRegion roundedRegion(const QRect& rect, const std::array<qreal, 4>& radii);

    // The item drawn in the panel, resized with it; the panel owns it.
    void setContent(QQuickItem* item);
    [[nodiscard]] QQuickItem* content() const;
    // Where the panel takes pointer input: this item's rectangle (the item, not its transform, so an
    // entrance scale does not shrink it); null for the whole panel.
    void setInputItem(QQuickItem* item);
    // The item that declares the shape (`shapeItem`, `shapeRadius`, `shapeParts`) where it is not
    // the content itself (a view made inside a host); null for the content.
    void setShapeSource(QQuickItem* item);

    // A panel that takes no focus takes the keyboard while this holds (the bar brought out by its
    // hot key): ordered front as key, it is then activated. The desktop is told at once.
    void setTakesKeyboard(bool takes);
    [[nodiscard]] bool takesKeyboard() const { return m_options.acceptsFocus || m_takesKeyboard; }

    [[nodiscard]] bool isVisible() const override;
    void orderFront(bool makeKey) override;
    void orderOut() override;
    [[nodiscard]] bool fades() const override { return m_platform.composited(); }

    [[nodiscard]] int level() const override { return m_options.level; }

    // Whether a panel so made passes clicks through its see-through parts (or everywhere) to the
    // windows below, so no window manager may frame it.
    [[nodiscard]] static bool passesClicks(const Options& options);
    // The role of a window that is a floating panel's; nothing for any other window.
    [[nodiscard]] static std::optional<FloatingWindows::Role> roleOf(const QWindow& window);
    // Whether the panel owning `window` last ordered it in; true for a window that is no panel's.
    [[nodiscard]] static bool wantsOnScreen(const QWindow& window);
    [[nodiscard]] bool isOrderedIn() const override { return isVisible(); }
    void raise() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A new window was made for the panel: what others set on the window (event filters, window
    // properties) is set on this one too.
    void windowMade(QQuickWindow& window);
    // The panel had keyboard focus and lost it to another window, of ours or of another application,
    // and did not get it back within a moment.
    void resignedKey();

private:
    void makeWindow();
    void releaseWindow();
    [[nodiscard]] Qt::WindowFlags windowFlags() const;
    void layoutContent();
    void watchOverlay();
    struct OpenPopup {
        QRect rect;
        qreal radius = 0;
        bool takesClicks = true;
    };
    [[nodiscard]] QList<OpenPopup> openPopups() const;
    void updateInputRegion();
    Q_SLOT void updateDrawnRegion();
    Q_SLOT void watchShape();

    FloatingWindows& m_platform;
    Options m_options;
    std::unique_ptr<QQuickWindow> m_window;
    // Where the panel stands, its size and its name, kept across its windows; a panel never placed
    // leaves its place to the desktop.
    std::optional<QPoint> m_position;
    QSize m_size;
    QString m_title;
    QPointer<QQuickItem> m_content;
    QPointer<QQuickItem> m_inputItem;
    QList<QMetaObject::Connection> m_inputItemConnections;
    QList<QMetaObject::Connection> m_overlayConnections;
    void watchDeclarations(QQuickItem* item);

    QPointer<QQuickItem> m_shapeSource;
    QPointer<QQuickItem> m_shapeItem;
    std::array<qreal, 4> m_shapeRadii {};
    QList<QPointer<QQuickItem>> m_shapeParts;
    QList<QMetaObject::Connection> m_shapeConnections;
    bool m_wasActive = false;
    bool m_takesKeyboard = false;
    QTimer m_resignCheck;
};

} // namespace quorvelle
