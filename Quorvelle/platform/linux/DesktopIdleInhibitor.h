#pragma once

#include "platform/IdleInhibitor.h"

#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusUnixFileDescriptor>

#include <chrono>
#include <optional>

namespace quorvelle {

// The screen saver's inhibit (org.freedesktop.ScreenSaver on the session bus) that keeps the
// display on, and beside it logind's "idle" block on the system bus, held as the file descriptor
// logind hands out. Granted means the screen saver granted its part; logind's is held when it
// answers and is not needed for that. Every call is asynchronous with a time limit.
class DesktopIdleInhibitor final : public QObject, public IdleInhibitor {
    Q_OBJECT
public:
    DesktopIdleInhibitor(const QDBusConnection& session, const QDBusConnection& system,
                         std::chrono::milliseconds limit = std::chrono::milliseconds(3000), QObject* parent = nullptr);

    void inhibit(const QString& application, const QString& reason, std::function<void(bool granted)> done) override;
    void release() override;

    // Whether logind's block is held now.
    [[nodiscard]] bool holdsLogindBlock() const { return m_logind.isValid(); }

private:
    void unInhibit(quint32 cookie);

    QDBusConnection m_session;
    QDBusConnection m_system;
    std::chrono::milliseconds m_limit;
    // Moves on every inhibit and release: an answer to an older one is let go at once.
    quint64 m_generation = 0;
    std::optional<quint32> m_cookie;
    QDBusUnixFileDescriptor m_logind;
};

} // namespace quorvelle
