#pragma once

#include <QtCore/QVariant>
#include <QtGui/QWindow>

namespace quorvelle {

// A window held off the screen for a moment (a screen capture) without its owner being told: its
// hiding is no close. A floating panel still counts it as shown, and what the panel orders
// meanwhile takes effect when the window is let go.
namespace WindowHold {

inline constexpr char property[] = "quorvelleHeld";

inline void set(QWindow& window, bool held)
{
    window.setProperty(property, held ? QVariant(true) : QVariant());
}

[[nodiscard]] inline bool isHeld(const QWindow& window)
{
    return window.property(property).toBool();
}

} // namespace WindowHold

} // namespace quorvelle
