#include "support/FakeAgentReader.h"
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "agents/AgentsModel.h"
#include "agents/AgentsPreferences.h"
#include "calendar/CalendarModel.h"
#include "focus/WaterTracker.h"
#include "notices/ContextPeeker.h"
#include "dock/AppSettings.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace quorvelle;
using namespace testing_support;
using pellandrine::AgentKind;
using pellandrine::AgentSession;
using pellandrine::AgentStatus;

namespace {

// The real models on fakes, a peeker over them that counts its peeks, and a clock the test sets.
class ContextPeekerFixture {
public:
    ContextPeekerFixture()
    {
        // Reminders off unless a case turns them on, so only what a case sets makes keys.
        fakes.defaults().setBool(QStringLiteral("waterReminders"), false);
        settings = std::make_unique<AppSettings>(fakes.defaults());
        agents = std::make_unique<AgentsModel>(
            agentsSettings,
            AgentsModel::Services{*fakes.platform.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(), fakes.workspace()},
            pellandrine::AgentReaderList{reader});
        calendar = std::make_unique<CalendarModel>(fakes.calendars(), fakes.clock(), fakes.scheduler());
        water = std::make_unique<WaterTracker>(
            WaterTracker::Services{fakes.defaults(), fakes.clock(), fakes.notifications(), QTimeZone::utc()});
        peeker = std::make_unique<ContextPeeker>(*agents, *calendar, *water, *settings, [this] { ++peeks; });
        peeker->onCheck = [this](const QDateTime& now) { checks.append(now); };
    }

    [[nodiscard]] QDateTime now() { return fakes.clock().now(); }

    void sessions(const QList<std::pair<QString, AgentStatus>>& list)
    {
        reader->answer.clear();
        for (const auto& [id, status] : list) {
            AgentSession session;
            session.id = id;
            session.kind = AgentKind::cursor;
            session.status = status;
            session.updatedAt = now();
            reader->answer.append(session);
        }
        agents->refresh();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !agents->isRefreshing(); }, 5000));
    }

    void eventStartingIn(qint64 milliseconds, bool isAllDay = false)
    {
        CalendarStoreEvent event;
        event.identifier = QStringLiteral("standup");
        event.title = QStringLiteral("Stand-up");
        event.start = now().addMSecs(milliseconds);
        event.end = event.start.addSecs(900);
        event.isAllDay = isAllDay;
        fakes.calendars().events = {event};
        calendar->reload();
    }

    // A glass drunk so that the next is due `ago` milliseconds before now (30-minute interval).
    void glassDueAgo(qint64 ago)
    {
        const QDateTime current = now();
        fakes.clock().current = current.addMSecs(-ago - 30 * 60'000);
        water->setIntervalMinutes(30);
        water->add(1);
        fakes.clock().current = current;
        water->setRemindersOn(true);
    }

    void check() { peeker->check(now()); }

    TempHome home;
    FakePlatform fakes{home};
    std::shared_ptr<FakeAgentReader> reader = std::make_shared<FakeAgentReader>();
    AgentsPreferences agentsSettings{fakes.defaults()};
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<AgentsModel> agents;
    std::unique_ptr<CalendarModel> calendar;
    std::unique_ptr<WaterTracker> water;
    std::unique_ptr<ContextPeeker> peeker;
    int peeks = 0;
    QList<QDateTime> checks;
};

TEST(ContextPeeker, EventsAndGlassesPeekInsideTheirWindowsOnly)
{
    const struct {
        const char* what;
        std::optional<qint64> eventStartsInMs;
        bool isAllDay;
        std::optional<qint64> glassDueAgoMs;
        bool peeks;
    } cases[] = {
        {"event 120 s ahead", 120'000, false, std::nullopt, true},
        {"event 121 s ahead", 121'000, false, std::nullopt, false},
        {"event starting now", 0, false, std::nullopt, true},
        {"all-day event", 60'000, true, std::nullopt, false},
        {"glass due now", std::nullopt, false, 0, true},
        {"glass due 59 s ago", std::nullopt, false, 59'000, true},
        {"glass due 60 s ago", std::nullopt, false, 60'000, false},
        {"glass due in 10 s", std::nullopt, false, -10'000, false},
        {"nothing at all", std::nullopt, false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        ContextPeekerFixture f;
        if (c.eventStartsInMs)
            f.eventStartingIn(*c.eventStartsInMs, c.isAllDay);
        if (c.glassDueAgoMs)
            f.glassDueAgo(*c.glassDueAgoMs);
        f.check();
        EXPECT_EQ(f.peeks, c.peeks ? 1 : 0) << c.what;
        EXPECT_EQ(f.checks, QList<QDateTime>{f.now()}) << c.what;
    }
}

TEST(ContextPeeker, AnEventOutOfItsWindowPeeksOnceItComesIn)
{
    ContextPeekerFixture f;
    f.eventStartingIn(121'000);
    f.check();
    EXPECT_EQ(f.peeks, 0);
    // Ten seconds on it is 111 s ahead: one peek, and none on the eleven checks after.
    for (int i = 0; i < 12; ++i) {
        f.fakes.clock().advance(10);
        f.check();
    }
    EXPECT_EQ(f.peeks, 1);
    EXPECT_EQ(f.checks.size(), 13);
}

TEST(ContextPeeker, EachThingPeeksOnceInTheLifeOfTheProcess)
{
    ContextPeekerFixture f;
    // Waiting for an hour already: the first check after launch still peeks.
    f.sessions({{"cursor:a", AgentStatus::needsInput}});
    f.check();
    EXPECT_EQ(f.peeks, 1);
    f.check();
    EXPECT_EQ(f.peeks, 1);

    // Back to work and waiting again: the same key, no second peek.
    f.sessions({{"cursor:a", AgentStatus::working}});
    f.check();
    f.sessions({{"cursor:a", AgentStatus::needsInput}});
    f.check();
    EXPECT_EQ(f.peeks, 1);

    // Two new sessions in one check: one peek.
    f.sessions({{"cursor:a", AgentStatus::needsInput}, {"codex:b", AgentStatus::needsInput},
                {"codex:c", AgentStatus::needsInput}});
    f.check();
    EXPECT_EQ(f.peeks, 2);

    // A new glass moves the due time, so the next due reminder peeks again.
    f.glassDueAgo(5'000);
    f.check();
    EXPECT_EQ(f.peeks, 3);
    f.fakes.clock().advance(10);
    f.check();
    EXPECT_EQ(f.peeks, 3);
    f.glassDueAgo(0);
    f.check();
    EXPECT_EQ(f.peeks, 4);
    EXPECT_EQ(f.checks.size(), 8);
}

TEST(ContextPeeker, KeysSeenWhileTheSettingWasOffNeverPeekLater)
{
    ContextPeekerFixture f;
    f.settings->setBarPeeksForContext(false);
    f.sessions({{"cursor:a", AgentStatus::needsInput}});
    f.eventStartingIn(90'000);
    f.check();
    EXPECT_EQ(f.peeks, 0);
    EXPECT_TRUE(f.peeker->seen().contains(QStringLiteral("agent:cursor:a")));
    EXPECT_EQ(f.peeker->seen().size(), 2);

    f.settings->setBarPeeksForContext(true);
    f.check();
    EXPECT_EQ(f.peeks, 0);
    f.sessions({{"cursor:a", AgentStatus::needsInput}, {"cursor:b", AgentStatus::needsInput}});
    f.check();
    EXPECT_EQ(f.peeks, 1);
    EXPECT_EQ(f.checks.size(), 3);
}

TEST(ContextPeeker, ChecksEveryTenSecondsOnceStarted)
{
    ContextPeekerFixture f;
    // Not started: no check however long.
    f.fakes.scheduler().advance(std::chrono::seconds(60));
    EXPECT_TRUE(f.checks.isEmpty());
    f.peeker->start(f.fakes.clock(), f.fakes.scheduler());
    // Nothing runs at start: the first check is the timer's.
    EXPECT_TRUE(f.checks.isEmpty());
    // Started again: still one check every ten seconds, at the clock's time.
    f.peeker->start(f.fakes.clock(), f.fakes.scheduler());
    f.fakes.scheduler().advance(std::chrono::milliseconds(9999));
    EXPECT_TRUE(f.checks.isEmpty());
    f.fakes.scheduler().advance(std::chrono::milliseconds(1));
    ASSERT_EQ(f.checks.size(), 1);
    EXPECT_EQ(f.checks.last(), f.now());
    f.fakes.scheduler().advance(std::chrono::seconds(20));
    EXPECT_EQ(f.checks.size(), 3);
}

} // namespace
