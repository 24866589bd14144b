#pragma once

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtDBus/QDBusConnection>

namespace testing_support {

// A session bus of one test's own: a dbus-daemon listening in a temporary folder, with no services
// it could start on demand, so only what the test registers answers and nothing of the machine's
// desktop is reached. Stopped, with every connection made through it, when it goes.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Whether dbus-daemon is installed; a test without it is skipped, not failed.
    [[nodiscard]] static bool available();

    // Starts the daemon and returns once it takes connections; false, with the reason in `error`,
    // when it does not.
    [[nodiscard]] bool start(QString* error = nullptr);
    // The address to connect to; empty until started.
    [[nodiscard]] QString address() const { return m_address; }
    // A connection to this bus under `name`, made unique to this bus so a connection of an earlier
    // test of the same name is never handed back; disconnected by stop().
    [[nodiscard]] QDBusConnection connect(const QString& name);
    // The full connection name connect() uses for `name`.
    [[nodiscard]] QString connectionName(const QString& name) const;
    // Disconnects every connection made through connect() and ends the daemon.
    void stop();

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

} // namespace testing_support
