/*
 * Checks desktop notices over D-Bus: whether they can be shown follows from who owns the service's
 * name, and the form of a body follows from the capabilities the service reports. The first two
 * tests put the question through a helper that runs the event loop, on a dead connection and on a
 * private bus where the name comes and goes. The last follows a session from a fake reader through
 * AgentsModel and the notifications object to a recording service. There the capabilities must
 * have arrived before the session finishes, and whatever uses a bus lives in an inner block that
 * ends before the bus stops.
 */
#include "support/FakeAgentReader.h"
#include "support/FakePlatform.h"
#include "support/PrivateSessionBus.h"
#include "support/TempHome.h"

#include "agents/AgentsModel.h"
#include "platform/linux/FreedesktopNotifications.h"
#include "agents/AgentsPreferences.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVirtualObject>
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
    // An empty result stands for a failure, either an answer inside the call or none within 20
    // seconds. It differs from a real false, so a test that expects "no" cannot pass on silence.
    if (answer.has_value())
        return std::nullopt;
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, 20'000))
        return std::nullopt;
    return answer;
}

TEST(FreedesktopNotificationsTest, WithoutABusNoticesCannotBeShown)
{
    {
        // No socket exists at this path, so the connection fails but still gives a handle that can
        // be passed on.
        const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                   QStringLiteral("notifications-no-bus"));
        ASSERT_FALSE(none.isConnected());
        FreedesktopNotifications notifications(none);
        EXPECT_EQ(freedesktopNotificationsAnswer(notifications), std::optional<bool>(false));
    }
    // Done after the block, once the notifications object and the handle are gone; it frees the
    // connection's name in Qt's registry.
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
        // A second connection, so the name belongs to another peer on the bus and not to the one
        // that asks.
        QDBusConnection service = bus.connect(QStringLiteral("notifications-service"));
        ASSERT_TRUE(ours.isConnected());
        ASSERT_TRUE(service.isConnected());
        FreedesktopNotifications notifications(ours);
        const QString name = QStringLiteral("org.freedesktop.Notifications");

        EXPECT_EQ(freedesktopNotificationsAnswer(notifications), std::optional<bool>(false)) << "nobody owns it";
        // registerService waits for the bus to answer, so ownership is settled before the next
        // question. The same notifications object is asked three times and must say false, true,
        // false; a remembered first answer would fail.
        ASSERT_TRUE(service.registerService(name));
        EXPECT_EQ(freedesktopNotificationsAnswer(notifications), std::optional<bool>(true)) << "a service came";
        ASSERT_TRUE(service.unregisterService(name));
        EXPECT_EQ(freedesktopNotificationsAnswer(notifications), std::optional<bool>(false)) << "the service went";
    }
    bus.stop();
}

// A stand-in notification service that tells its capabilities and keeps the body of every notice.
class RecordingNotificationService final : public QDBusVirtualObject {
public:
    explicit RecordingNotificationService(QStringList capabilities)
        : m_capabilities(std::move(capabilities))
    {
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QLatin1String("GetCapabilities")) {
            // Counted before the reply is sent, so a count above zero proves that the question
            // arrived, not that its answer was received.
            ++capabilityQuestions;
            // Wrapped in one QVariant, the list travels as a single string array argument.
            return connection.send(message.createReply(QVariant(m_capabilities)));
        }
        if (message.member() == QLatin1String("Notify")) {
            // In Notify the body is the fifth argument, after the application name, replaced id,
            // icon and summary. value(4) gives an empty string for a shorter call instead of
            // reading past the end.
            bodies.append(message.arguments().value(4).toString());
            // The id is the count after the append, so the first notice gets 1; the protocol does
            // not allow 0. It must be a uint, as the reply's type is part of the message.
            return connection.send(message.createReply(QVariant::fromValue(uint(bodies.size()))));
        }
        // Leaves other methods to QtDBus, which answers them with an error.
        return false;
    }

    int capabilityQuestions = 0;
    QStringList bodies;

private:
    QStringList m_capabilities;
};

// A coding agent's project name, as another tool wrote it in its log, goes out as a finished
// session's notice: a service that reads markup in bodies gets it escaped and shows it as written,
// one that does not gets it as it stands.
TEST(FreedesktopNotificationsTest, AnAgentsProjectNameReachesTheBodyAsWritten)
{
    if (!testing_support::PrivateSessionBus::available())
        GTEST_SKIP() << "dbus-daemon is not installed";
    // Holds tags, quotes and an ampersand that already looks escaped. With markup, &amp; must go
    // out as &amp;amp; to be shown as written, and < as &lt;, whose own ampersand must not be
    // escaped a second time.
    const QString hostile = QStringLiteral("<b>x</b><img src=\"http://127.0.0.1:1/x.png\">&amp;");
    const struct {
        QStringList capabilities;
        QString body;
    } cases[] = {
        {{QStringLiteral("body"), QStringLiteral("body-markup")},
         QStringLiteral("&lt;b&gt;x&lt;/b&gt;&lt;img src=&quot;http://127.0.0.1:1/x.png&quot;&gt;&amp;amp;")},
        {{QStringLiteral("body")}, hostile},
    };
    for (const auto& [capabilities, body] : cases) {
        SCOPED_TRACE(capabilities.join(u' ').toStdString());
        testing_support::PrivateSessionBus bus;
        QString error;
        ASSERT_TRUE(bus.start(&error)) << error.toStdString();
        {
            QDBusConnection ours = bus.connect(QStringLiteral("notifications-agents"));
            QDBusConnection service = bus.connect(QStringLiteral("notifications-recorder"));
            RecordingNotificationService recorder(capabilities);
            ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &recorder));
            ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

            FreedesktopNotifications notifications(ours);
            // Leads to the GetCapabilities question awaited on the next line. The body's form
            // depends on that answer, so no session is published before it is in.
            notifications.requestAuthorization();
            ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.capabilityQuestions > 0; }, 5000));
            QTest::qWait(100); // the answer travels back

            // The order of these declarations matters: each object is built from earlier ones, and
            // they are destroyed in reverse, the model first.
            testing_support::TempHome home;
            testing_support::FakePlatform fakes{home};
            quorvelle::AgentsPreferences settings{fakes.defaults()};
            // Shared with the model, so the test can change the reader's answer between refreshes.
            auto reader = std::make_shared<testing_support::FakeAgentReader>();
            quorvelle::AgentsModel agents{settings,
                quorvelle::AgentsModel::Services{*fakes.platform.paths, fakes.clock(), fakes.scheduler(), notifications, fakes.workspace()},
                pellandrine::AgentReaderList{reader}};
            // Replaces the reader's whole answer with one session, then refreshes and waits up to
            // 5 seconds for the model to settle. The id stays s1, so a second call changes the
            // status of the same session rather than adding another.
            const auto publish = [&](pellandrine::AgentStatus status) {
                reader->answer = {pellandrine::AgentSession{QStringLiteral("s1"), pellandrine::AgentKind::codex,
                    QStringLiteral("Fix the login"), hostile, std::nullopt, status, fakes.clock().now()}};
                agents.refresh();
                return QTest::qWaitFor([&] { return !agents.isRefreshing(); }, 5000);
            };
            ASSERT_TRUE(publish(pellandrine::AgentStatus::working));
            // The notice belongs to the step from working to finished. The recorded list must
            // equal a single body, so the working state may not have sent one.
            ASSERT_TRUE(publish(pellandrine::AgentStatus::finished));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.bodies.isEmpty(); }, 5000));
            EXPECT_EQ(recorder.bodies, QStringList{body});
            // The connection does not own the recorder, which ends with this block, so the path is
            // released while the recorder still exists.
            service.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        }
        bus.stop();
    }
}

} // namespace

