/*
 * Runs a dbus-daemon of the test's own on a socket in a temporary folder. start() writes the
 * configuration, launches the daemon, reads the address from its standard output and probes that
 * address until a connection succeeds. connect() uses the address kept in m_address, so start()
 * has to come first. The names it opens are recorded in m_connections, from which stop() drops
 * them before it ends the daemon.
 */
#include "PrivateSessionBus.h"

#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtTest/QTest>

namespace testing_support {

namespace {

// Everything may own and call anything, as on a user's own session bus; no service directories,
// so a name nobody registered is unknown at once instead of started from the machine's desktop.
const char* const privateSessionBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// A loaded machine running every test at once may take a while to start a process.
constexpr int privateSessionBusPatience = 20000;

} // namespace

PrivateSessionBus::PrivateSessionBus() = default;

PrivateSessionBus::~PrivateSessionBus()
{
    stop();
}

bool PrivateSessionBus::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty();
}

bool PrivateSessionBus::start(QString* error)
{
    // The reason is built before stop() runs, so it can still quote the daemon's error output;
    // stop() then ends a half-started daemon and leaves address() empty.
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        stop();
        return false;
    };
    if (!m_folder.isValid())
        return fail(QStringLiteral("no temporary folder: ") + m_folder.errorString());
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return fail(QStringLiteral("dbus-daemon is not installed"));
    const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    const QString listen = QStringLiteral("unix:path=") + m_folder.filePath(QStringLiteral("bus"));
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QString::fromLatin1(privateSessionBusConfig).arg(listen).toUtf8()) < 0)
        return fail(QStringLiteral("cannot write the bus configuration: ") + file.errorString());
    // Closing flushes QFile's buffer, so the daemon finds the whole configuration when it reads
    // the file.
    file.close();

    // The daemon prints its address once it listens.
    m_daemon.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(privateSessionBusPatience))
        return fail(QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString());
    // qWaitFor() keeps the event loop running, which lets QProcess take in output. A daemon that
    // exits ends the wait early; the second canReadLine() tells that case from an address that
    // arrived.
    if (!QTest::qWaitFor([&] { return m_daemon.canReadLine() || m_daemon.state() == QProcess::NotRunning; },
                         privateSessionBusPatience)
        || !m_daemon.canReadLine())
        return fail(QStringLiteral("dbus-daemon gave no address: ")
                    + QString::fromLocal8Bit(m_daemon.readAllStandardError()));
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();

    // Listening is not yet answering: wait until a connection is taken.
    const QString probe = connectionName(QStringLiteral("probe"));
    const bool answers = QTest::qWaitFor(
        [&] {
            const bool connected = QDBusConnection::connectToBus(m_address, probe).isConnected();
            // QtDBus keeps connections by name, so a failed try has to be dropped here or the next
            // one would be handed the same dead connection.
            QDBusConnection::disconnectFromBus(probe);
            return connected;
        },
        privateSessionBusPatience);
    if (!answers)
        return fail(QStringLiteral("dbus-daemon takes no connections at ") + m_address);
    return true;
}

QString PrivateSessionBus::connectionName(const QString& name) const
{
    // QtDBus names hold for the whole process, and the folder part keeps two buses apart: in a
    // folder /tmp/t-a1, "app" becomes "private-session-bus /tmp/t-a1 app".
    return QStringLiteral("private-session-bus ") + m_folder.path() + QLatin1Char(' ') + name;
}

QDBusConnection PrivateSessionBus::connect(const QString& name)
{
    const QString full = connectionName(name);
    // Recorded once per name and before connecting, so stop() drops a connection that failed to
    // open too.
    if (!m_connections.contains(full))
        m_connections.append(full);
    return QDBusConnection::connectToBus(m_address, full);
}

void PrivateSessionBus::stop()
{
    for (const QString& name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    m_connections.clear();
    // Asks first and kills after 5 seconds, so this waits about 10 at most. With no daemon running
    // it is skipped, which lets the destructor call stop() again.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
    m_address.clear();
}

} // namespace testing_support
