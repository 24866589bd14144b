#include "platform/linux/FreedesktopNotifications.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtDBus/QDBusConnection>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <optional>

using quorvelle::FreedesktopNotifications;

namespace {

// The answer to "can notices be shown?", waited for; it never comes before the call returns.
std::optional<bool> freedesktopNotificationsAnswer(FreedesktopNotifications& notifications)
{
    std::optional<bool> answer;
    notifications.checkAuthorization([&](bool allowed) { answer = allowed; });
    if (answer.has_value())
        return std::nullopt;
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, 20'000))
        return std::nullopt;
    return answer;
}

TEST(FreedesktopNotificationsTest, WithoutABusNoticesCannotBeShown)
{
    {
        const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                   QStringLiteral("notifications-no-bus"));
        ASSERT_FALSE(none.isConnected());
        FreedesktopNotifications notifications(none);
        EXPECT_EQ(freedesktopNotificationsAnswer(notifications), std::optional<bool>(false));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("notifications-no-bus"));
}

// On a bus of the test's own: notices can be shown exactly while something owns the service's name,
// asked afresh each time.
TEST(FreedesktopNotificationsTest, NoticesCanBeShownWhileTheServiceNameIsOwned)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    QTemporaryDir dir;
    const QString address = QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("bus"));
    QProcess bus;
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                       QStringLiteral("--address=") + address});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("bus"))); }, 5000));
    {
        const QDBusConnection ours = QDBusConnection::connectToBus(address, QStringLiteral("notifications-ours"));
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("notifications-service"));
        ASSERT_TRUE(ours.isConnected());
        ASSERT_TRUE(service.isConnected());
        FreedesktopNotifications notifications(ours);
        const QString name = QStringLiteral("org.freedesktop.Notifications");

        EXPECT_EQ(freedesktopNotificationsAnswer(notifications), std::optional<bool>(false)) << "nobody owns it";
        ASSERT_TRUE(service.registerService(name));
        EXPECT_EQ(freedesktopNotificationsAnswer(notifications), std::optional<bool>(true)) << "a service came";
        ASSERT_TRUE(service.unregisterService(name));
        EXPECT_EQ(freedesktopNotificationsAnswer(notifications), std::optional<bool>(false)) << "the service went";
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("notifications-ours"));
    QDBusConnection::disconnectFromBus(QStringLiteral("notifications-service"));
    bus.terminate();
    bus.waitForFinished(2000);
}

} // namespace
