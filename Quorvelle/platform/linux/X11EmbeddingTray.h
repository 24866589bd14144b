#pragma once

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QObject>

#include <cstdint>

namespace quorvelle {

// The older kind of panel tray, which embeds the items' windows (XEmbed): it is there while some
// client owns the X selection _NET_SYSTEM_TRAY_S0. The owner is watched (XFixes tells of every
// change of owner, and of an owner that quits), so a tray that starts later is seen when it starts.
class X11EmbeddingTray : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11EmbeddingTray(QObject* parent = nullptr);
    ~X11EmbeddingTray() override;

    // False off X11, and while no such tray runs.
    [[nodiscard]] bool present() const { return m_present; }

signals:
    void changed();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    std::uint32_t m_selection = 0;
    // The event number of XFixes' selection notices; 0 while the owner is not watched.
    std::uint8_t m_selectionNotify = 0;
    bool m_present = false;
};

} // namespace quorvelle
