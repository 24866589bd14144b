#pragma once

#include "platform/FloatingWindows.h"

#include <cstdint>
#include <memory>

namespace quorvelle {

// Floating windows on X11: EWMH states and window types written before each map, input shapes
// through the SHAPE extension, and input-only windows for edge strips. It watches the owner of the
// compositing manager's selection (XFIXES) and cuts each window to what it draws while there is none.
class X11SelectionOwner;

class X11FloatingWindows final : public FloatingWindows {
public:
    X11FloatingWindows();
    ~X11FloatingWindows() override;
    X11FloatingWindows(const X11FloatingWindows&) = delete;
    X11FloatingWindows& operator=(const X11FloatingWindows&) = delete;

    [[nodiscard]] bool isAvailable() const override;
    void prepareToShow(QWindow& window, Role role, bool activate) override;
    void setInputRegion(QWindow& window, const QRegion& region) override;
    void setDrawnRegion(QWindow& window, const QRegion& region) override;
    [[nodiscard]] std::unique_ptr<EdgeStrip> createEdgeStrip() override;
    [[nodiscard]] std::uint64_t keyboardWindow() const override;
    void giveKeyboardTo(std::uint64_t window) override;

private:
    void applyDrawnRegion(QWindow& window) const;
    [[nodiscard]] bool composited() const override;

    // The compositing manager's selection; null off X11.
    std::unique_ptr<X11SelectionOwner> m_compositor;
};

} // namespace quorvelle
