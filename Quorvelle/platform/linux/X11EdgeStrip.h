#pragma once

#include "platform/EdgeStrip.h"

#include <QtCore/QAbstractNativeEventFilter>

#include <cstdint>

namespace quorvelle {

// An input-only X window: invisible by nature, unmanaged (so on every desktop, out of the taskbar
// and never focused), and told by the server when the pointer crosses into it.
class X11EdgeStrip final : public EdgeStrip, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11EdgeStrip(QObject* parent = nullptr);
    ~X11EdgeStrip() override;

    void setFrame(const QRect& frame) override;
    void orderIn() override;
    void orderOut() override;
    [[nodiscard]] bool isOrderedIn() const override { return m_orderedIn; }
    void raise() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::uint32_t m_window = 0;
    bool m_orderedIn = false;
};

} // namespace quorvelle
