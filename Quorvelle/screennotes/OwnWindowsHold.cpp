#include "OwnWindowsHold.h"

#include "dock/FloatingPanel.h"
#include "dock/kit/WindowHold.h"
#include "platform/FloatingWindows.h"

#include <QtGui/QGuiApplication>

#include <optional>
#include <utility>

namespace quorvelle {

OwnWindowsHold::OwnWindowsHold(FloatingWindows& floating)
    : m_floating(floating)
{
}

OwnWindowsHold::~OwnWindowsHold()
{
    restore();
}

void OwnWindowsHold::hide()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || (window->windowStates() & Qt::WindowMinimized))
            continue;
        // Widgets' windows (the tray's menu) follow their widget's state, which a hidden window
        // would leave behind; they close by themselves when anything else is clicked.
        if (window->inherits("QWidgetWindow"))
            continue;
        m_held.append(window);
        WindowHold::set(*window, true);
        window->hide();
    }
}

bool OwnWindowsHold::holds(const QWindow& window) const
{
    for (const QPointer<QWindow>& each : m_held) {
        if (each == &window)
            return true;
    }
    return false;
}

void OwnWindowsHold::forget(const QWindow& window)
{
    m_held.removeIf([&](const QPointer<QWindow>& each) { return each == &window; });
}

void OwnWindowsHold::restore()
{
    const QList<QPointer<QWindow>> held = std::exchange(m_held, {});
    for (const QPointer<QWindow>& window : held) {
        if (!window)
            continue;
        WindowHold::set(*window, false);
        if (window->isVisible() || !FloatingPanel::wantsOnScreen(*window))
            continue;
        // The window manager forgot a floating panel's states when it went.
        if (const std::optional<FloatingWindows::Role> role = FloatingPanel::roleOf(*window))
            m_floating.prepareToShow(*window, *role, false);
        window->show();
    }
}

} // namespace quorvelle
