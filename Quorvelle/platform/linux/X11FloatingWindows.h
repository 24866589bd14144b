#pragma once

#include "platform/FloatingWindows.h"

#include <QtCore/QAbstractNativeEventFilter>

#include <cstdint>

namespace quorvelle {

// Floating windows on X11: EWMH states and window types written before each map, input shapes
// through the SHAPE extension, and input-only windows for edge strips. It watches the owner of the
// compositing manager's selection (XFIXES) and cuts each window to what it draws while there is none.
class X11FloatingWindows final : public FloatingWindows, private QAbstractNativeEventFilter {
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
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void applyDrawnRegion(QWindow& window) const;

    std::uint32_t m_compositorSelection = 0;
    std::uint8_t m_selectionEvent = 0;
    bool m_watching = false;
    bool m_composited = false;
};

} // namespace quorvelle
