#pragma once

#include "platform/PointerMotion.h"

#include <QtCore/QAbstractNativeEventFilter>

#include <cstdint>
#include <memory>

namespace quorvelle {

// The pointer's moves as the X server's input extension (XInput 2) reports them on the root
// window: raw motion of every master pointer, wherever the pointer is and whoever holds a grab.
class X11PointerMotion final : public PointerMotion, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Null where the server cannot report every move: no XInput 2, or XWayland, whose server sees
    // the pointer only while it is over an X window.
    [[nodiscard]] static std::unique_ptr<X11PointerMotion> create();
    ~X11PointerMotion() override;

    void setWatching(bool watching) override;
    [[nodiscard]] bool isWatching() const override { return m_watching; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    explicit X11PointerMotion(std::uint8_t opcode);

    std::uint8_t m_opcode;
    bool m_watching = false;
};

} // namespace quorvelle
