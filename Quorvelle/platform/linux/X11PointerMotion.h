#pragma once

#include "platform/PointerMotion.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QSet>

#include <cstdint>
#include <memory>

namespace quorvelle {

// The pointer's moves as the X server reports them: it reads the motion and crossing events the
// server sends for the application's own windows (core or XInput 2, whichever Qt asked for) as they
// pass to Qt, and, while watched, asks XInput 2 for the raw motion of every master pointer on the
// root window, which comes wherever the pointer is and whoever holds a grab.
class X11PointerMotion final : public PointerMotion, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Null without an X connection.
    [[nodiscard]] static std::unique_ptr<X11PointerMotion> create();
    ~X11PointerMotion() override;

    [[nodiscard]] bool isOverOwnWindow() const override;
    [[nodiscard]] bool reportsMovesAnywhere() const override { return m_rawMotion && isWatched(); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    void setWatchingAnywhere(bool watching) override;

private:
    // `inputOpcode` is 0 without XInput 2; `rawMotion` whether the server has XInput 2 at all.
    X11PointerMotion(std::uint8_t inputOpcode, bool rawMotion);
    void crossed(std::uint32_t window, bool entered, std::uint8_t detail);

    std::uint8_t m_inputOpcode;
    bool m_rawMotion;
    // Our windows the pointer is in, by the last crossing reported for each.
    QSet<std::uint32_t> m_inside;
};

} // namespace quorvelle
