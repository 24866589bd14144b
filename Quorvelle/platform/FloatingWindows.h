#pragma once

#include "EdgeStrip.h"

#include <QtGui/QRegion>

#include <cstdint>
#include <functional>
#include <memory>

class QWindow;

namespace quorvelle {

// What the desktop must be told about our floating windows (the bar, the shelf, popovers, the toast)
// beyond what Qt's window flags say: that they belong on every desktop, stay out of the taskbar and
// pager, sit above normal windows, and take pointer input only where they draw. Where the display
// server offers none of this (offscreen, a Wayland session without XWayland) every call does nothing.
// Where no compositing manager runs, the see-through parts of a window are cut away, since the
// display would paint them black over whatever lies below.
class FloatingWindows {
public:
    enum class Role { Bar, Popover, Shelf, Toast };

    virtual ~FloatingWindows() = default;

    [[nodiscard]] virtual bool isAvailable() const = 0;
    // Before every show: the window manager forgets a window's states when it is hidden. With
    // `activate` false the window is shown without taking focus from the application in front.
    virtual void prepareToShow(QWindow& window, Role role, bool activate) = 0;
    // The window takes pointer input only inside `region` (window coordinates); clicks elsewhere go
    // to whatever lies below. An empty region makes the window wholly click-through.
    virtual void setInputRegion(QWindow& window, const QRegion& region) = 0;
    // What the window draws (window coordinates). While no compositing manager runs, the window
    // shows only inside `region`; it shows whole while one runs, and the change follows a manager
    // that starts or stops later. An empty region keeps the window whole.
    virtual void setDrawnRegion(QWindow& window, const QRegion& region) = 0;
    // Whether a compositing manager blends what our windows draw half see-through with what lies
    // below. Where none runs, a window fading in or out would show black over the desktop, so
    // windows then come and go at once. True where the display server composites by itself.
    [[nodiscard]] virtual bool composited() const = 0;
    // Called whenever composited() turns (a compositing manager started or stopped).
    std::function<void()> onCompositedChanged = [] {};
    // A new strip, not ordered in. Never null: without a display server it never reports an entry.
    [[nodiscard]] virtual std::unique_ptr<EdgeStrip> createEdgeStrip() = 0;
    // The window, of any program, that has the keyboard now, so that a floating window that takes
    // it for a while can hand it back; 0 when none has it or it cannot be told.
    [[nodiscard]] virtual std::uint64_t keyboardWindow() const = 0;
    // Hands the keyboard back to a window keyboardWindow() named; nothing when it is gone.
    virtual void giveKeyboardTo(std::uint64_t window) = 0;
};

} // namespace quorvelle
