#include "support/PrivateSessionBus.h"

#include "platform/linux/FreedesktopNotifications.h"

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
    if (!testing_support::PrivateSessionBus::available())
        GTEST_SKIP() << "dbus-daemon is not installed";
    testing_support::PrivateSessionBus bus;
    QString error;
    ASSERT_TRUE(bus.start(&error)) << error.toStdString();
    {
        const QDBusConnection ours = bus.connect(QStringLiteral("notifications-ours"));
        QDBusConnection service = bus.connect(QStringLiteral("notifications-service"));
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
    bus.stop();
}

} // namespace
