#include "PopupWindow.h"

#include "FloatingPanel.h"
#include "PanelStack.h"
#include "platform/FloatingWindows.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QSurfaceFormat>
#include <QtQuick/QQuickItem>

namespace quorvelle {

namespace {

// Only an X server lets a client restack its windows and take the pointer. Elsewhere raising is
// refused with a warning (the offscreen platform) or left to the compositor, which keeps a popup
// over the window it belongs to (Wayland).
bool popupOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

FloatingWindows* g_popupFloatingWindows = nullptr;

} // namespace

PopupWindow::PopupWindow(QWindow* parent)
    : QQuickWindow(parent)
{
    // A popup is not managed by the window manager: no frame, no focus taken from the panel it
    // belongs to (which closes when it loses focus), no taskbar entry.
    setFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
    PanelStack::shared().add(*this);
    connect(this, &QWindow::widthChanged, this, &PopupWindow::updateDrawnRegion);
    connect(this, &QWindow::heightChanged, this, &PopupWindow::updateDrawnRegion);
}

PopupWindow::~PopupWindow()
{
    PanelStack::shared().remove(*this);
    disconnect(m_originConnection);
}

void PopupWindow::setFloatingWindows(FloatingWindows* platform)
{
    g_popupFloatingWindows = platform;
}

void PopupWindow::setShapeRadius(qreal radius)
{
    if (qFuzzyCompare(m_shapeRadius + 1, radius + 1))
        return;
    m_shapeRadius = radius;
    emit shapeRadiusChanged();
    updateDrawnRegion();
}

void PopupWindow::updateDrawnRegion()
{
    // A window not yet made takes its shape when it opens.
    if (!g_popupFloatingWindows || !handle())
        return;
    const qreal r = m_shapeRadius;
    g_popupFloatingWindows->setDrawnRegion(*this, FloatingPanel::roundedRegion(QRect(QPoint(0, 0), size()), { r, r, r, r }));
}

QPoint PopupWindow::placed(QPoint wanted, QSize size, const QRect& area)
{
    if (!area.isValid())
        return wanted;
    const int x = qMax(area.left(), qMin(wanted.x(), area.right() + 1 - size.width()));
    const int y = qMax(area.top(), qMin(wanted.y(), area.bottom() + 1 - size.height()));
    return {x, y};
}

void PopupWindow::popup(QQuickItem* anchor, QPointF offset)
{
    if (!anchor || !anchor->window())
        return;
    QWindow* origin = anchor->window();
    const QPoint wanted = anchor->mapToGlobal(offset).toPoint();
    QScreen* screen = origin->screen();
    setScreen(screen);
    setPosition(placed(wanted, size(), screen ? screen->availableGeometry() : QRect()));
    setTransientParent(origin);
    m_anchor = anchor;
    m_originHadKeyboard = QGuiApplication::focusWindow() == origin;

    disconnect(m_originConnection);
    m_originConnection = connect(origin, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            dismiss();
    });
    setOpen(true);
    // Shaped before it is first mapped, so no frame of black corners shows.
    create();
    updateDrawnRegion();
    show();
}

void PopupWindow::dismiss()
{
    if (m_open)
        hide();
}

void PopupWindow::hideEvent(QHideEvent* event)
{
    if (m_grabbed) {
        setMouseGrabEnabled(false);
        setKeyboardGrabEnabled(false);
        m_grabbed = false;
    }
    disconnect(m_originConnection);
    QQuickWindow::hideEvent(event);
    setOpen(false);
    // The keyboard goes back to the window the list opened from: the list had taken it, and left
    // without it that window heard no more keys (its Escape no longer closed it) until clicked.
    QWindow* origin = transientParent();
    if (origin && origin->isVisible() && !origin->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
        origin->requestActivate();
}

void PopupWindow::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    emit isOpenChanged();
}

void PopupWindow::raise()
{
    if (popupOnX11())
        QQuickWindow::raise();
}

void PopupWindow::exposeEvent(QExposeEvent* event)
{
    QQuickWindow::exposeEvent(event);
    // Mapped after the panel it belongs to, yet a panel raised in between (or a window manager
    // that restacks its own windows) would cover it: it goes on top each time it is shown.
    if (m_open && isExposed())
        raise();
    // The pointer can be taken only once the window is on screen, and only from an X server
    // (Wayland sessions run us through XWayland). The keyboard is taken only from a window that
    // does not have it (a panel that never takes it): a grab makes the list the application's
    // active window, and its release leaves none active where the display never moved the
    // keyboard, so the window's controls lost it and its keys reached nothing until a click.
    if (m_open && !m_grabbed && isExposed() && popupOnX11()) {
        m_grabbed = setMouseGrabEnabled(true);
        if (!m_originHadKeyboard)
            setKeyboardGrabEnabled(true);
    }
}

bool PopupWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!QRectF(QPointF(0, 0), size()).contains(press->position())) {
            dismiss();
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            if (event->type() == QEvent::KeyPress)
                dismiss();
            return true;
        }
        // While the list holds the keyboard, its keys would reach nothing in it: the item it opened
        // from moves through the list and chooses, as it does where no keyboard is taken.
        if (m_anchor) {
            QCoreApplication::sendEvent(m_anchor, event);
            return true;
        }
        break;
    default:
        break;
    }
    return QQuickWindow::event(event);
}

} // namespace quorvelle
