#include "support/FakeIdleInhibitor.h"
#include "support/PrivateSessionBus.h"

#include "platform/linux/DesktopIdleInhibitor.h"
#include "utilities/KeepAwake.h"

#include <QtCore/QElapsedTimer>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusUnixFileDescriptor>
#include <QtDBus/QDBusVirtualObject>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace keep_awake_test {

TEST(KeepAwakeTest, OnOnlyOnceGrantedOffAtOnceAndARefusalIsTriedAgainOnTheNextClick)
{
    FakeIdleInhibitor inhibitor;
    QStringList toasts;
    KeepAwake keepAwake(inhibitor, [&](const QString& title, const QString& detail, const QString&) {
        toasts << title + " | " + detail;
    });
    QSignalSpy changes(&keepAwake, &KeepAwake::isOnChanged);

    keepAwake.toggle();
    EXPECT_FALSE(keepAwake.isOn()) << "on only once the desktop grants it";
    // A click while the desktop is being asked is not taken.
    keepAwake.toggle();
    EXPECT_EQ(inhibitor.asked, QStringList{"Quorvelle / Quorvelle Keep Awake"});
    inhibitor.answer(true);
    EXPECT_TRUE(keepAwake.isOn());

    keepAwake.toggle();
    EXPECT_FALSE(keepAwake.isOn());
    EXPECT_EQ(inhibitor.releases, 1);
    EXPECT_FALSE(inhibitor.held);
    EXPECT_EQ(changes.count(), 2);

    EXPECT_TRUE(toasts.isEmpty());

    // Refused (or no service): stays off, says so and what to do, and the next click asks again.
    keepAwake.toggle();
    inhibitor.answer(false);
    EXPECT_FALSE(keepAwake.isOn());
    EXPECT_EQ(changes.count(), 2);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].startsWith("Cannot keep the screen awake | No screen saver service")) << toasts[0].toStdString();
    EXPECT_TRUE(toasts[0].contains("power settings"));
    keepAwake.toggle();
    EXPECT_EQ(inhibitor.asked.size(), 3);
    inhibitor.answer(true);
    EXPECT_TRUE(keepAwake.isOn());
}

// Stand-ins for the screen saver (session bus) and logind (system bus), on two private buses.
class FakeInhibitServices final : public QDBusVirtualObject {
public:
    QStringList calls;
    // Silent: calls are never answered.
    bool silent = false;
    quint32 nextCookie = 41;
    // The write end of a pipe whose read end logind hands out; the test sees it close.
    int pipeWrite = -1;
    int pipeRead = -1;

    [[nodiscard]] QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QStringList arguments;
        for (const QVariant& argument : message.arguments())
            arguments << argument.toString();
        calls << message.member() + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (silent) {
            message.setDelayedReply(true);
            return true;
        }
        if (message.member() == QStringLiteral("Inhibit") && message.interface() == QStringLiteral("org.freedesktop.ScreenSaver"))
            return connection.send(message.createReply(QVariant::fromValue(++nextCookie)));
        if (message.member() == QStringLiteral("Inhibit")) {
            int ends[2];
            if (pipe2(ends, O_CLOEXEC) != 0)
                return false;
            pipeRead = ends[0];
            pipeWrite = ends[1];
            // The write end goes to the caller, as logind hands out its end of a FIFO.
            const QDBusUnixFileDescriptor handed(pipeWrite);
            ::close(pipeWrite);
            return connection.send(message.createReply(QVariant::fromValue(handed)));
        }
        return connection.send(message.createReply());
    }
};

class DesktopIdleInhibitorTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!PrivateSessionBus::available())
            GTEST_SKIP() << "dbus-daemon is not installed";
        QString error;
        ASSERT_TRUE(sessionBus.start(&error)) << error.toStdString();
        ASSERT_TRUE(systemBus.start(&error)) << error.toStdString();
    }
    void TearDown() override
    {
        sessionBus.stop();
        systemBus.stop();
        if (services.pipeRead >= 0)
            ::close(services.pipeRead);
    }
    // The screen saver and logind answer on their buses, as the services do.
    void serve(bool screenSaver, bool logind)
    {
        if (screenSaver) {
            QDBusConnection bus = sessionBus.connect(QStringLiteral("screensaver"));
            ASSERT_TRUE(bus.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &services));
            ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        }
        if (logind) {
            QDBusConnection bus = systemBus.connect(QStringLiteral("logind"));
            ASSERT_TRUE(bus.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &services));
            ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.login1")));
        }
    }
    std::unique_ptr<DesktopIdleInhibitor> inhibitor(std::chrono::milliseconds limit = 3000ms)
    {
        return std::make_unique<DesktopIdleInhibitor>(
            sessionBus.connect(QStringLiteral("app-session")), systemBus.connect(QStringLiteral("app-system")), limit);
    }
    // Whether the far end of logind's pipe was closed by everyone who held it.
    [[nodiscard]] bool blockClosed() const
    {
        pollfd polled{services.pipeRead, POLLIN, 0};
        return ::poll(&polled, 1, 0) == 1 && (polled.revents & POLLHUP) != 0;
    }

    // logind's bus stands beside the session's: both are private buses of this test.
    PrivateSessionBus sessionBus;
    PrivateSessionBus systemBus;
    FakeInhibitServices services;
};

TEST_F(DesktopIdleInhibitorTest, TheFirstClickInhibitsBothAndTheSecondLetsBothGo)
{
    serve(true, true);
    const auto desktop = inhibitor();
    KeepAwake keepAwake(*desktop);
    keepAwake.toggle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return keepAwake.isOn() && desktop->holdsLogindBlock(); }, 5000));
    EXPECT_TRUE(services.calls.contains("Inhibit(Quorvelle, Quorvelle Keep Awake)")) << services.calls.join(' ').toStdString();
    EXPECT_TRUE(services.calls.contains("Inhibit(idle, Quorvelle, Quorvelle Keep Awake, block)"))
        << services.calls.join(' ').toStdString();
    EXPECT_FALSE(blockClosed());

    keepAwake.toggle();
    EXPECT_FALSE(keepAwake.isOn());
    // The cookie the screen saver gave is the one handed back; logind's descriptor is closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return services.calls.contains("UnInhibit(42)"); }, 5000))
        << services.calls.join(' ').toStdString();
    EXPECT_FALSE(desktop->holdsLogindBlock());
    EXPECT_TRUE(blockClosed());
}

TEST_F(DesktopIdleInhibitorTest, WithoutAScreenSaverItStaysOffAndLetsLogindGo)
{
    serve(false, true);
    const auto desktop = inhibitor();
    KeepAwake keepAwake(*desktop);
    keepAwake.toggle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return services.pipeRead >= 0; }, 5000));
    // The refusal comes back: the next click is taken and asks again.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        keepAwake.toggle();
        return services.calls.count("Inhibit(idle, Quorvelle, Quorvelle Keep Awake, block)") >= 2;
    }, 5000));
    EXPECT_FALSE(keepAwake.isOn());
    // Whichever answered first, no block is kept without the screen saver's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop->holdsLogindBlock(); }, 5000));
}

TEST_F(DesktopIdleInhibitorTest, AScreenSaverThatNeverAnswersBlocksNothingAndStaysOff)
{
    serve(true, false);
    services.silent = true;
    const auto desktop = inhibitor(300ms);
    KeepAwake keepAwake(*desktop);
    QElapsedTimer timer;
    timer.start();
    keepAwake.toggle();
    EXPECT_LT(timer.elapsed(), 100) << "the click waits for nothing";
    bool answered = false;
    desktop->inhibit(QStringLiteral("Quorvelle"), QStringLiteral("again"), [&](bool granted) {
        answered = true;
        EXPECT_FALSE(granted);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
    EXPECT_FALSE(keepAwake.isOn());
    EXPECT_FALSE(desktop->holdsLogindBlock());
}

} // namespace keep_awake_test
