#include "support/PrivateSessionBus.h"

#include "platform/linux/DBusStatusTrays.h"

#include <QtCore/QElapsedTimer>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>
#include <QtDBus/QDBusVirtualObject>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dbus_status_trays_test {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPath = QStringLiteral("/StatusNotifierWatcher");

// A watcher on the bus as a panel (or a program that took its name) runs it: it answers whether a
// panel shows its items, or answers nothing at all, and counts what it was asked.
class StandInWatcher : public QDBusVirtualObject {
public:
    enum class Answers { withPanel, withoutPanel, never };
    explicit StandInWatcher(Answers answers)
        : answers(answers)
    {
    }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        ++asked;
        if (answers == Answers::never)
            return true;
        return connection.send(
            message.createReply(QVariant::fromValue(QDBusVariant(answers == Answers::withPanel))));
    }

    Answers answers;
    int asked = 0;
};

// Takes the watcher's name on a connection of its own, as another program would.
struct WatcherProgram {
    WatcherProgram(testing_support::PrivateSessionBus& bus, const QString& name, StandInWatcher::Answers answers)
        : connection(bus.connect(name))
        , watcher(answers)
    {
        EXPECT_TRUE(connection.registerVirtualObject(kPath, &watcher));
        EXPECT_TRUE(connection.registerService(kWatcher));
    }
    ~WatcherProgram() { leave(); }
    void leave()
    {
        connection.unregisterService(kWatcher);
        connection.unregisterObject(kPath);
    }
    void signalPanel()
    {
        connection.send(QDBusMessage::createSignal(kPath, kWatcher, QStringLiteral("StatusNotifierHostRegistered")));
    }

    QDBusConnection connection;
    StandInWatcher watcher;
};

TEST(DBusStatusTraysTest, AWatcherCountsWithAPanelOnlyOnceItAnswersSo)
{
    if (!testing_support::PrivateSessionBus::available())
        GTEST_SKIP() << "dbus-daemon is not installed";
    using Answers = StandInWatcher::Answers;
    struct Case {
        const char* name;
        Answers answers;
        bool hasHost;
    };
    const Case cases[] = {
        {"a watcher with its panel", Answers::withPanel, true},
        {"a watcher whose panel has not started", Answers::withoutPanel, false},
        {"a program that took the name and answers nothing", Answers::never, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::PrivateSessionBus bus;
        QString error;
        ASSERT_TRUE(bus.start(&error)) << error.toStdString();
        quorvelle::DBusStatusTrays trays(bus.connect(QStringLiteral("app")));
        EXPECT_FALSE(trays.watcherOnBus());
        WatcherProgram program(bus, QStringLiteral("watcher"), c.answers);
        ASSERT_TRUE(QTest::qWaitFor([&] { return trays.watcherOnBus(); }, 10'000));

        // A signal every few milliseconds: each is taken at once, and together they make a few
        // questions, one at a time, however long the watcher takes to answer.
        QElapsedTimer walk;
        walk.start();
        QElapsedTimer held;
        qint64 longest = 0;
        for (int i = 0; i < 100; ++i) {
            program.signalPanel();
            held.start();
            // Signals a few milliseconds apart, as a panel's restarts send them.
            QTest::qWait(5);
            longest = std::max(longest, held.elapsed());
        }
        EXPECT_LT(longest, 1000);
        // Past the time the watcher is given to answer, whatever it answers.
        QTest::qWait(quorvelle::DBusStatusTrays::kAnswerWithinMs + 500);
        EXPECT_EQ(trays.watcherHasHost(), c.hasHost);
        // One question at a time, each after a pause that gathers the signals meanwhile.
        const qint64 spacing = c.answers == Answers::never ? quorvelle::DBusStatusTrays::kAnswerWithinMs
                                                           : quorvelle::DBusStatusTrays::kCoalesceMs;
        EXPECT_GE(program.watcher.asked, 1);
        EXPECT_LE(program.watcher.asked, walk.elapsed() / spacing + 1);

        // The panel's program quits: no watcher, no panel.
        program.leave();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !trays.watcherOnBus(); }, 10'000));
        EXPECT_FALSE(trays.watcherHasHost());
    }
}

TEST(DBusStatusTraysTest, AWatcherRestartedBeforeItsPanelCountsWithoutOne)
{
    if (!testing_support::PrivateSessionBus::available())
        GTEST_SKIP() << "dbus-daemon is not installed";
    testing_support::PrivateSessionBus bus;
    QString error;
    ASSERT_TRUE(bus.start(&error)) << error.toStdString();
    auto first = std::make_unique<WatcherProgram>(bus, QStringLiteral("first"), StandInWatcher::Answers::withPanel);
    quorvelle::DBusStatusTrays trays(bus.connect(QStringLiteral("app")));
    QSignalSpy changes(&trays, &quorvelle::StatusTrays::changed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return trays.watcherHasHost(); }, 10'000));

    // Taken over by a new watcher at once, as a panel restarting its watcher does.
    first->leave();
    WatcherProgram second(bus, QStringLiteral("second"), StandInWatcher::Answers::withoutPanel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.watcher.asked > 0; }, 10'000));
    (void)QTest::qWaitFor([&] { return !trays.watcherHasHost(); }, 10'000);
    EXPECT_TRUE(trays.watcherOnBus());
    EXPECT_FALSE(trays.watcherHasHost());

    // Its panel starts and says so.
    second.watcher.answers = StandInWatcher::Answers::withPanel;
    const qsizetype before = changes.count();
    second.signalPanel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return trays.watcherHasHost(); }, 10'000));
    EXPECT_GT(changes.count(), before);
}

} // namespace dbus_status_trays_test
