#pragma once

#include "platform/FloatingWindows.h"

namespace quorvelle {

// Floating windows on X11: EWMH states and window types written before each map, input shapes
// through the SHAPE extension, and input-only windows for edge strips.
class X11FloatingWindows final : public FloatingWindows {
public:
    [[nodiscard]] bool isAvailable() const override;
    void prepareToShow(QWindow& window, Role role, bool activate) override;
    void setInputRegion(QWindow& window, const QRegion& region) override;
    [[nodiscard]] std::unique_ptr<EdgeStrip> createEdgeStrip() override;
    [[nodiscard]] std::uint64_t keyboardWindow() const override;
    void giveKeyboardTo(std::uint64_t window) override;
};

} // namespace quorvelle
