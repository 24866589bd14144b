#pragma once

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QByteArray>
#include <QtCore/QObject>

#include <cstdint>

namespace quorvelle {

// Whether some client owns an X selection that stands for a desktop service: the embedding tray's
// _NET_SYSTEM_TRAY_S0, the compositing manager's _NET_WM_CM_S0. The owner is watched (XFixes tells of
// every change of owner, and of an owner that quits), so a service that starts or stops later is
// seen when it does. Only the X server is asked, never the owner itself.
class X11SelectionOwner : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11SelectionOwner(const QByteArray& selection, QObject* parent = nullptr);
    ~X11SelectionOwner() override;

    // False off X11, and while no client owns the selection.
    [[nodiscard]] bool present() const { return m_owner != 0; }
    // The owner's window; 0 while there is none.
    [[nodiscard]] std::uint32_t owner() const { return m_owner; }

signals:
    void changed();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    [[nodiscard]] std::uint32_t askOwner() const;

    std::uint32_t m_selection = 0;
    // The event number of XFixes' selection notices; 0 while the owner is not watched.
    std::uint8_t m_selectionNotify = 0;
    std::uint32_t m_owner = 0;
};

} // namespace quorvelle
