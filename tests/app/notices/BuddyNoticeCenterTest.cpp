/*
 * Runs a BuddyNoticeCenter over real models whose platform services are fakes, and checks which
 * notices it keeps, shows, holds back and acts on. Notices come in two ways: tick() takes a
 * snapshot of the models and lets the engine judge it, while post() hands one in directly. An
 * accepted notice is kept in the recent list and queued, and the current one appears through a
 * fake popover that records how it was shown. Time is a fake clock moved by the test; moving it
 * through the scheduler also runs the timers behind auto-hide and the pause between bubbles.
 */
#include "support/FakeAgentReader.h"
#include "support/FakeFrontApplication.h"
#include "support/FakeNoticeBar.h"
#include "support/FakeNoticePopover.h"
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "agents/AgentsModel.h"
#include "agents/AgentsPreferences.h"
#include "dock/kit/AnimationPlayer.h"
#include "buddy/Buddy.h"
#include "buddy/BuddyPreferences.h"
#include "diskdoctor/DiskCleaner.h"
#include "calendar/CalendarModel.h"
#include "time/TimeOfDay.h"
#include "shell/WidgetContext.h"
#include "focus/PomodoroTimer.h"
#include "focus/WaterTracker.h"
#include "notices/BuddyNoticeCenter.h"
#include "notices/DiskFoundNote.h"
#include "dock/AppModel.h"
#include "dock/AppSettings.h"

#include <PellandrineCore/disk/DiskFoundNotice.h>
#include <PellandrineCore/system/ByteCount.h>
#include <PellandrineCore/time/EpochSecondsText.h>
#include <PellandrineCore/notices/BuddyCategory.h>
#include <PellandrineCore/notices/BuddyTrigger.h>

#include <QtCore/QLocale>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <limits>

#include <optional>
#include <utility>
#include <tuple>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;
using pellandrine::AgentKind;
using pellandrine::AgentSession;
using pellandrine::AgentStatus;
using pellandrine::BuddyAction;
using pellandrine::BuddyNotice;
using pellandrine::BuddyRule;
using pellandrine::DockEdge;
using pellandrine::DockItem;

namespace {

// The real models on fakes, a center over them with a fake bar and bubble popover, and a clock
// the test moves (the scheduler moves it along).
class NoticeCenterFixture {
public:
    // Builds from the bottom up, since each object holds on to earlier ones: preferences, then the
    // models, then the context that adopts them, then the center. The center takes its sources
    // from context->noticeSources(), so whatever it should watch is adopted before that call. The
    // bubble popover is attached last; the inbox is left out until a test calls addInbox().
    explicit NoticeCenterFixture(bool withBuddyTile = true)
    {
        // Stored before WaterTracker is built from the same defaults. Tests about a due glass turn
        // reminders on themselves.
        fakes.defaults().setBool(QStringLiteral("waterReminders"), false);
        const Platform& p = fakes.platform;
        settings = std::make_unique<AppSettings>(fakes.defaults());
        agentsSettings = std::make_unique<AgentsPreferences>(fakes.defaults());
        buddySettings = std::make_unique<BuddyPreferences>(fakes.defaults());
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        agents = std::make_unique<AgentsModel>(
            *agentsSettings,
            AgentsModel::Services{*p.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(), fakes.workspace()},
            pellandrine::AgentReaderList{reader});
        context = std::make_unique<WidgetContext>(*model);
        context->setAgents(agents.get());
        context->adoptCalendar(std::make_unique<CalendarModel>(fakes.calendars(), fakes.clock(), fakes.scheduler()));
        context->adoptWater(std::make_unique<WaterTracker>(
            WaterTracker::Services{fakes.defaults(), fakes.clock(), fakes.notifications(), QTimeZone::utc()}));
        context->adoptPomodoro(std::make_unique<PomodoroTimer>(PomodoroTimer::Services{
            fakes.defaults(), fakes.clock(), fakes.wakeTimers(), fakes.notifications(), fakes.sounds(),
            QTimeZone::utc()}));
        context->adoptBuddy(
            std::make_unique<Buddy>(*agents, Buddy::Services{fakes.clock(), fakes.scheduler(), fakes.screens()}));

        pellandrine::Profile profile;
        profile.id = QUuid::createUuid();
        profile.name = QStringLiteral("Test");
        profile.items = {DockItem::makeWidget(QStringLiteral("clock"))};
        if (withBuddyTile) {
            // The tile's id links the profile item to its frame below. Without this tile the
            // popover gets no centre to aim at, which the tail test relies on.
            const DockItem buddyTile = DockItem::makeWidget(QStringLiteral("buddy"));
            profile.items.append(buddyTile);
            // Laid out 100 to 160 along the bar's row: its centre is 400 + 8 + 130 on screen.
            context->setTileFrames({{buddyTile.id, QRectF(100, 4, 60, 56)}});
        }
        model->setProfiles({profile});

        context->adoptDisk(std::make_unique<DiskCleaner>(DiskCleaner::Services{home.home(), {}}));
        auto barFake = std::make_unique<FakeNoticeBar>();
        // Keeps a plain pointer for the checks before ownership moves into the center.
        bar = barFake.get();
        center = std::make_unique<BuddyNoticeCenter>(
            context->noticeSources(), *settings, *buddySettings, std::move(barFake),
            BuddyNoticeCenter::Services{fakes.clock(), fakes.scheduler(), fakes.defaults(), fakes.workspace(),
                                        [this](const QUrl& url) {
                                            // Stands in for opening a link: it records the address
                                            // and reports success, so a test can compare exactly
                                            // what was let through. The lambda captures this, so
                                            // the fixture has to stay where it was built.
                                            opened.append(url);
                                            return true;
                                        },
                                        &front, QTimeZone::utc()});
        auto popover = std::make_unique<FakeNoticePopover>();
        bubble = popover.get();
        center->setBubblePanel(std::move(popover));
    }

    [[nodiscard]] QDateTime now() { return fakes.clock().now(); }

    // Gives the center its inbox popover, as the application does at launch.
    FakeNoticePopover& addInbox()
    {
        auto popover = std::make_unique<FakeNoticePopover>(QSizeF(380, 430));
        inbox = popover.get();
        center->setInboxPanel(std::move(popover));
        return *inbox;
    }

    // Replaces the reader's whole answer, so a session left out of the list is gone from the next
    // reading. The refresh ends through the event loop, hence the wait of up to 20 s of real time.
    // Each session is stamped with the fake time, so move the clock before calling this. The
    // center learns of the change only at its next tick. A failed ASSERT here leaves this helper,
    // not the calling test.
    void sessions(const QList<std::tuple<QString, AgentKind, AgentStatus>>& list)
    {
        reader->answer.clear();
        for (const auto& [id, kind, status] : list) {
            AgentSession session;
            session.id = id;
            session.kind = kind;
            session.title = id;
            session.project = id;
            session.status = status;
            session.updatedAt = now();
            reader->answer.append(session);
        }
        agents->refresh();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !agents->isRefreshing(); }, 20000));
    }

    // Runs one round of the center at the current fake time, without moving the clock or running
    // timers.
    void tick() { center->tick(now()); }
    // Moves the fake time through the scheduler, so timers that fall due on the way run inside
    // this call. Tests that move fakes.clock() directly call tick() themselves where the engine
    // has to run.
    void advance(std::chrono::milliseconds by) { fakes.scheduler().advance(by); }

    // The id doubles as the title, and the notice is dated at the current fake time. It is only
    // built here; it reaches the center when a test passes it to post().
    [[nodiscard]] BuddyNotice notice(const QString& id, BuddyRule rule, QList<BuddyAction> actions = {},
                                     std::optional<QString> session = std::nullopt)
    {
        return BuddyNotice(id, rule, id, QStringLiteral("detail of ") + id, std::move(actions), std::move(session),
                           now(), std::nullopt);
    }

    // Gives an empty string when there is no bubble, so a comparison fails cleanly instead of
    // reading an empty optional.
    [[nodiscard]] QString bubbleID() const { return center->bubble() ? center->bubble()->id() : QString(); }

    // The order of these members matters. home comes before the fakes that are built on it, and
    // the center comes after the models and the context it refers to, so it is destroyed before
    // them.
    TempHome home;
    FakePlatform fakes{home};
    // Shared with the AgentsModel, so a test can change the answer after the model has been built.
    std::shared_ptr<FakeAgentReader> reader = std::make_shared<FakeAgentReader>();
    FakeFrontApplication front;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<AgentsPreferences> agentsSettings;
    std::unique_ptr<BuddyPreferences> buddySettings;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AgentsModel> agents;
    std::unique_ptr<WidgetContext> context;
    std::unique_ptr<BuddyNoticeCenter> center;
    // These three are not owned: the fakes were handed to the center. They are valid only as long
    // as that center lives, so a test that replaces center, as the summary-day test does, must not
    // use them afterwards.
    FakeNoticeBar* bar = nullptr;
    FakeNoticePopover* bubble = nullptr;
    FakeNoticePopover* inbox = nullptr;
    QList<QUrl> opened;
};

TEST(BuddyNoticeCenter, ASessionNeedingInputPeeksAndShowsAboveBuddyWithoutFocusAndStays)
{
    NoticeCenterFixture f;
    // Listens before the tick, because the animation is fired while the tick runs.
    QSignalSpy fired(f.context->buddy()->player(), &AnimationPlayer::fired);
    f.sessions({{QStringLiteral("cursor:a"), AgentKind::cursor, AgentStatus::needsInput}});
    f.tick();

    ASSERT_EQ(f.center->recent().size(), 1);
    EXPECT_EQ(f.center->recent().first().rule(), BuddyRule::agentNeedsInput);
    ASSERT_TRUE(f.center->bubble());
    EXPECT_EQ(f.center->bubble()->rule(), BuddyRule::agentNeedsInput);
    EXPECT_EQ(f.bar->peeks, QList<double>{8});
    ASSERT_EQ(f.bubble->shows.size(), 1);
    // The bubble must not take the keyboard from the application the user is working in. The
    // inbox, by contrast, is shown with makeKey true.
    EXPECT_FALSE(f.bubble->shows.first().makeKey);
    EXPECT_EQ(f.bubble->shows.first().anchor, QRectF(400, 1000, 600, 64));
    EXPECT_EQ(f.bubble->shows.first().centreX, std::optional<double>(538));
    // The popover is centred on the tile, so the tail points at its middle.
    EXPECT_EQ(f.center->tailX(), std::optional<double>(170));
    // Buddy reacts with the notice's own one-shot.
    QStringList names;
    // More than one animation may have fired by now, so the names are collected and searched
    // rather than compared as a whole.
    for (const auto& args : fired)
        names.append(args.first().toString());
    EXPECT_TRUE(names.contains(pellandrine::rawValue(f.center->bubble()->trigger()))) << names.join(' ').toStdString();
    EXPECT_TRUE(f.context->buddy()->lastNoticeAt().has_value());

    // Urgent: no auto-hide.
    EXPECT_FALSE(f.center->isHideScheduled());
    // Well past the eight seconds after which an ordinary bubble goes by itself.
    f.advance(30s);
    EXPECT_TRUE(f.bubble->shown);
}

TEST(BuddyNoticeCenter, AnOrdinaryBubbleHidesAfterEightSecondsUnlessThePointerRestsOnIt)
{
    for (const bool hovered : {false, true}) {
        SCOPED_TRACE(hovered ? "hovered" : "not hovered");
        NoticeCenterFixture f;
        f.center->post(f.notice(QStringLiteral("done"), BuddyRule::agentFinished));
        ASSERT_TRUE(f.bubble->shown);
        f.center->setPointerOnBubble(hovered);
        // One millisecond short of eight seconds; the next step reaches 8000 ms exactly, and only
        // there do the two rows part.
        f.advance(7999ms);
        EXPECT_TRUE(f.bubble->shown);
        f.advance(1ms);
        EXPECT_EQ(f.bubble->shown, hovered);
        if (!hovered)
            continue;
        // Eighteen seconds in all, so only the resting pointer still holds the bubble. Once it
        // leaves, the bubble goes within two seconds rather than getting a fresh eight.
        f.advance(10s);
        EXPECT_TRUE(f.bubble->shown);
        f.center->setPointerOnBubble(false);
        f.advance(2s);
        EXPECT_FALSE(f.bubble->shown);
    }
}

// Two limits act on the same burst. Of 25 notices the recent list keeps 20, while the queue holds
// six: one current and five pending. The count of further notices on the bubble follows the queue,
// so it reads 5 and not 19 or 24.
TEST(BuddyNoticeCenter, TwentyFiveNoticesInOneTickKeepTheFirstTwentyAndFiveWaiting)
{
    NoticeCenterFixture f;
    QList<std::tuple<QString, AgentKind, AgentStatus>> list;
    // Ids are padded to two digits, "cursor:00" to "cursor:24", so that order by text and order by
    // number agree.
    for (int i = 0; i < 25; ++i)
        list.append({QStringLiteral("cursor:%1").arg(i, 2, 10, QLatin1Char('0')), AgentKind::cursor,
                     AgentStatus::needsInput});
    f.sessions(list);
    f.tick();
    ASSERT_EQ(f.center->recent().size(), BuddyNoticeCenter::recentLimit);
    ASSERT_TRUE(f.center->bubble());
    // Only the first notice became current; five wait behind it, the rest are only in the inbox.
    EXPECT_EQ(f.center->bubble()->id(), f.center->recent().first().id());
    EXPECT_EQ(f.center->queue().pending().size(), 5);
    EXPECT_EQ(f.center->bubbleMore(), 5);
    // The whole burst leads to a single show; the waiting notices do not each flash up.
    EXPECT_EQ(f.bubble->shows.size(), 1);
}

TEST(BuddyNoticeCenter, WaterSignalsCountTodaysGlassesAndKeepAHandEditedIntervalInRange)
{
    NoticeCenterFixture f;
    // The tile is needed as well as the reminders: without a water tile in the profile there is no
    // due time to check below.
    pellandrine::Profile profile = f.model->profiles().first();
    profile.items.append(DockItem::makeWidget(QStringLiteral("water")));
    f.model->setProfiles({profile});
    WaterTracker& water = *f.context->water();
    water.setRemindersOn(true);
    water.add(5);
    EXPECT_EQ(f.center->makeSignals(f.now()).waterGlassesToday, 5);

    // The next day the tile reads 0 of 8 until a glass is added; so does Buddy.
    f.fakes.clock().advance(86400);
    // count() returns what was stored, whatever the day, while countOn() takes the day into
    // account. The signals have to follow countOn(), or yesterday's five glasses would count for
    // today.
    ASSERT_EQ(water.count(), 5) << "the stored count belongs to yesterday";
    EXPECT_EQ(water.countOn(f.now()), 0);
    EXPECT_EQ(f.center->makeSignals(f.now()).waterGlassesToday, 0);

    // Minutes no picker offers, as a hand-edited settings file may hold: the due time is far off,
    // never wrapped round into the past.
    for (const qint64 minutes : {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max() / 60 + 1}) {
        // The second value, max / 60 + 1, is the smallest number of minutes whose product with 60
        // no longer fits into a qint64. A plain conversion to seconds would overflow for both, so
        // the due time has to be limited and still be a valid date more than 1000 years ahead.
        water.setIntervalMinutes(minutes);
        const auto due = f.center->makeSignals(f.now()).waterDueAt;
        ASSERT_TRUE(due && due->isValid()) << minutes;
        EXPECT_GT(*due, f.now().addYears(1000)) << minutes;
    }
}

TEST(BuddyNoticeCenter, SignalsTakeOnlyWhatTheEngineShouldJudge)
{
    NoticeCenterFixture f;
    // Budget: absent at 0, present from 1.
    for (const auto& [budget, expected] : {std::pair<qint64, std::optional<qint64>>{0, std::nullopt},
                                           {-5, std::nullopt}, {1, 1}, {50000, 50000}}) {
        // Zero and negative budgets both mean that there is none, so the engine gets an empty
        // optional and not a limit of 0 that any use would exceed.
        f.buddySettings->setClaudeBudgetTokens(budget);
        EXPECT_EQ(f.center->makeSignals(f.now()).claudeBudgetTokens, expected) << budget;
    }

    // Water due only with a water tile in the profile and reminders on.
    WaterTracker& water = *f.context->water();
    water.setIntervalMinutes(30);
    water.setRemindersOn(true);
    // Reminders are on but the profile has no water tile yet; each of the two conditions is
    // missing once in this test.
    EXPECT_FALSE(f.center->makeSignals(f.now()).waterDueAt) << "no water tile";
    pellandrine::Profile profile = f.model->profiles().first();
    profile.items.append(DockItem::makeWidget(QStringLiteral("water")));
    f.model->setProfiles({profile});
    // Counted from the last drink, not from now: 30 minutes are 1800 seconds.
    EXPECT_EQ(f.center->makeSignals(f.now()).waterDueAt, water.lastDrinkAt().addSecs(1800));
    water.setRemindersOn(false);
    EXPECT_FALSE(f.center->makeSignals(f.now()).waterDueAt) << "reminders off";

    // Meetings: no all-day events, one per event even when the next event is also today's.
    CalendarStoreEvent standup;
    standup.identifier = QStringLiteral("standup");
    standup.title = QStringLiteral("Stand-up");
    standup.start = f.now().addSecs(600);
    standup.end = standup.start.addSecs(900);
    standup.url = QStringLiteral("https://meet.google.com/abc-defg-hij");
    // A copy of the stand-up, link included, so being an all-day event is what should keep it out
    // of the signals.
    CalendarStoreEvent holiday = standup;
    holiday.identifier = QStringLiteral("holiday");
    holiday.title = QStringLiteral("Holiday");
    holiday.isAllDay = true;
    holiday.start = QDateTime(f.now().date(), QTime(0, 0), QTimeZone::utc());
    holiday.end = holiday.start.addDays(1);
    f.fakes.calendars().events = {holiday, standup};
    f.context->calendar()->reload();
    // The reload ends through the event loop. Waiting until both events are in today's list
    // ensures that the all-day one was really there to be left out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.context->calendar()->today().size() == 2; }, 20000));
    // With a next event present, the stand-up can be reached both through today() and through
    // next(). The single meeting expected below shows that it is not taken twice.
    ASSERT_TRUE(f.context->calendar()->next());
    const auto meetings = f.center->makeSignals(f.now()).meetings;
    ASSERT_EQ(meetings.size(), 1);
    EXPECT_EQ(meetings.first().title, QStringLiteral("Stand-up"));
    EXPECT_EQ(meetings.first().url, std::optional<QUrl>(QUrl(QStringLiteral("https://meet.google.com/abc-defg-hij"))));

    EXPECT_FALSE(f.center->makeSignals(f.now()).topProcess);
}

// The end of a phase is an event and not a state: it must be in the snapshot of one tick and gone
// from the one after. If it stayed, each later tick would report the same end again.
TEST(BuddyNoticeCenter, APhaseEndReachesTheEngineOnceInTheTickItRuns)
{
    NoticeCenterFixture f;
    f.buddySettings->setBuddyLevel(pellandrine::BuddyLevel::all);
    PomodoroTimer& pomodoro = *f.context->pomodoro();
    pomodoro.toggle();
    ASSERT_TRUE(pomodoro.isRunning());
    EXPECT_TRUE(f.center->makeSignals(f.now()).isFocusRunning);
    // Goes one second beyond the focus length, through the scheduler. The timer's end and the tick
    // it causes both run inside this call, which is why the test never calls tick() itself.
    f.advance(std::chrono::minutes(pomodoro.focusMinutes()) + 1s);
    // The extra tick consumed it: the next snapshot has none.
    EXPECT_FALSE(f.center->makeSignals(f.now()).phaseEnded);
    ASSERT_FALSE(f.center->recent().isEmpty());
    EXPECT_EQ(f.center->recent().first().rule(), BuddyRule::focusEnded);
}

TEST(BuddyNoticeCenter, TheSummaryDayIsRestoredFollowedAndWrittenOnlyWhenItChanges)
{
    NoticeCenterFixture f;
    f.fakes.defaults().setString(QStringLiteral("buddySummaryDay"), QStringLiteral("2026-12-12"));
    // A new center is needed because the fixture built its own before the day was stored. This one
    // has no link opener, no front application and no bubble popover, so the test looks only at
    // the engine and the stored key. The old center's fakes go with it.
    f.center = std::make_unique<BuddyNoticeCenter>(
        f.context->noticeSources(), *f.settings, *f.buddySettings, std::make_unique<FakeNoticeBar>(),
        BuddyNoticeCenter::Services{f.fakes.clock(), f.fakes.scheduler(), f.fakes.defaults(), f.fakes.workspace(),
                                    {}, nullptr, QTimeZone::utc()});
    EXPECT_EQ(f.center->engine().lastSummaryDay(), std::optional<QString>(QStringLiteral("2026-12-12")));

    // The engine keeps the same day: the key is left alone, not written again.
    QStringList written;
    QObject::connect(&f.fakes.defaults(), &UserDefaults::changed, [&](const QString& key) { written.append(key); });
    f.tick();
    // An hour later on the same day, so the second tick runs at a different time but has no new
    // day to store.
    f.fakes.clock().advance(3600);
    f.tick();
    EXPECT_FALSE(written.contains(QStringLiteral("buddySummaryDay")));
    EXPECT_EQ(f.fakes.defaults().string(QStringLiteral("buddySummaryDay")), QStringLiteral("2026-12-12"));

    // Another writer's day reaches the engine: with yesterday stored, today's summary is due at six,
    // offered once, and its day stored as text.
    f.fakes.defaults().setString(QStringLiteral("buddySummaryDay"), QStringLiteral("2026-12-11"));
    // Checked without a tick in between: the center follows the change of the key as it happens.
    EXPECT_EQ(f.center->engine().lastSummaryDay(), std::optional<QString>(QStringLiteral("2026-12-11")));
    f.fakes.clock().current = QDateTime(QDate(2026, 12, 12), QTime(18, 0), QTimeZone::utc());
    // Empties the list so that the count below covers the center's own writes alone.
    written.clear();
    f.tick();
    // The second tick finds today's summary already given, so the day is still written just once.
    f.tick();
    EXPECT_EQ(f.center->engine().lastSummaryDay(), std::optional<QString>(QStringLiteral("2026-12-12")));
    EXPECT_EQ(written.count(QStringLiteral("buddySummaryDay")), 1);
    EXPECT_EQ(f.fakes.defaults().kind(QStringLiteral("buddySummaryDay")), UserDefaults::Kind::String);
    EXPECT_EQ(f.fakes.defaults().string(QStringLiteral("buddySummaryDay")), QStringLiteral("2026-12-12"));
}

// Coming back to an agent's window shows one bubble that sums up the other agents. The limit is
// inclusive: 119 seconds away give nothing, 120 give a digest.
TEST(BuddyNoticeCenter, ComingBackToAnAgentSumsUpTheOthersOnlyAfterTwoMinutesAway)
{
    const QString cursorApp = AgentKind(AgentKind::cursor).bundleID();
    const struct {
        const char* what;
        qint64 awaySeconds;
        bool digest;
    } cases[] = {{"119 s away", 119, false}, {"120 s away", 120, true}, {"an hour away", 3600, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NoticeCenterFixture f;
        // With the level off, the status changes made below raise no bubbles of their own. It is
        // set back to all only just before the return, so that the digest bubble can appear.
        f.buddySettings->setBuddyLevel(pellandrine::BuddyLevel::off);
        f.sessions({{QStringLiteral("claude:a"), AgentKind::claudeCode, AgentStatus::working},
                    {QStringLiteral("claude:b"), AgentKind::claudeCode, AgentStatus::working},
                    {QStringLiteral("codex:c"), AgentKind::codex, AgentStatus::working},
                    {QStringLiteral("cursor:d"), AgentKind::cursor, AgentStatus::working}});
        f.tick();
        // Cursor has to be in front first and then lose its place; the time away runs from there,
        // and the Terminal is not an agent.
        f.front.bringToFront(cursorApp);
        f.front.bringToFront(QStringLiteral("org.gnome.Terminal"));
        f.fakes.clock().advance(c.awaySeconds);
        // All four sessions change, Cursor's too, so its absence from the digest must come from
        // the filter and not from a lack of news.
        f.sessions({{QStringLiteral("claude:a"), AgentKind::claudeCode, AgentStatus::finished},
                    {QStringLiteral("claude:b"), AgentKind::claudeCode, AgentStatus::needsInput},
                    {QStringLiteral("codex:c"), AgentKind::codex, AgentStatus::finished},
                    {QStringLiteral("cursor:d"), AgentKind::cursor, AgentStatus::finished}});
        f.tick();
        f.buddySettings->setBuddyLevel(pellandrine::BuddyLevel::all);
        // Taken just before the return, so the comparison covers only what the return itself
        // shows.
        const int showsBefore = int(f.bubble->shows.size());
        f.front.bringToFront(cursorApp);
        if (!c.digest) {
            EXPECT_EQ(f.bubble->shows.size(), showsBefore);
            EXPECT_TRUE(f.center->digest().isEmpty());
            continue;
        }
        ASSERT_TRUE(f.center->bubble());
        EXPECT_EQ(f.center->bubble()->rule(), BuddyRule::awayDigest);
        EXPECT_EQ(f.center->bubble()->title(), QStringLiteral("While you were away"));
        // Three other sessions changed; the Cursor session just brought back is left out.
        ASSERT_EQ(f.center->digest().size(), 3);
        // Three changes become three parts: the first two are written out and the third is folded
        // into "+1 more". With Cursor counted it would have been "+2 more".
        const QStringList parts = f.center->bubble()->detail().split(QStringLiteral(" \u00B7 "));
        ASSERT_EQ(parts.size(), 3) << f.center->bubble()->detail().toStdString();
        EXPECT_TRUE(parts.at(0).startsWith(QStringLiteral("Claude Code: ")));
        EXPECT_EQ(parts.at(2), QStringLiteral("+1 more"));
        EXPECT_FALSE(f.center->bubble()->detail().contains(QStringLiteral("Cursor")));
        EXPECT_EQ(f.center->bubble()->actions(), QList<BuddyAction>{BuddyAction::openInbox()});
        // The digest is a passing bubble: unlike other notices it is not kept in the recent list.
        EXPECT_FALSE(f.center->recent().contains(*f.center->bubble()));
    }
}

TEST(BuddyNoticeCenter, WithoutAFrontApplicationNoDigestComes)
{
    NoticeCenterFixture f;
    f.sessions({{QStringLiteral("claude:a"), AgentKind::claudeCode, AgentStatus::working}});
    f.tick();
    f.fakes.clock().advance(600);
    f.sessions({{QStringLiteral("claude:a"), AgentKind::claudeCode, AgentStatus::finished}});
    // No application is named, so no agent has come back, and the digest stays empty although 600
    // seconds have passed and a session has finished.
    f.center->appDidActivate(std::nullopt);
    EXPECT_TRUE(f.center->digest().isEmpty());
    EXPECT_EQ(BuddyNoticeCenter::agentKind(std::nullopt), std::nullopt);
    // Only the bundle ids of agents map to a kind; another application's id gives nothing, just
    // like no id at all.
    EXPECT_EQ(BuddyNoticeCenter::agentKind(QStringLiteral("org.gnome.Terminal")), std::nullopt);
    EXPECT_EQ(BuddyNoticeCenter::agentKind(AgentKind(AgentKind::codex).bundleID()),
              std::optional<AgentKind>(AgentKind::codex));
}

// Each row posts a notice with one action and runs it. The columns list the effects expected, and
// an empty column is a check too: that effect must not happen.
TEST(BuddyNoticeCenter, ActionsDoTheirWorkAndHideTheBubble)
{
    const QString cursorApp = AgentKind(AgentKind::cursor).bundleID();
    const struct {
        const char* what;
        BuddyAction action;
        QStringList running;
        QStringList installed;
        QList<QUrl> opened;
        QStringList activated;
        QStringList launched;
        int cleanups;
    } cases[] = {
        {"join a web link", BuddyAction::join(QUrl(QStringLiteral("https://meet.example.com/x"))), {}, {},
         {QUrl(QStringLiteral("https://meet.example.com/x"))}, {}, {}, 0},
        {"join a file link", BuddyAction::join(QUrl(QStringLiteral("file:///etc/passwd"))), {}, {}, {}, {}, {}, 0},
        {"join a script", BuddyAction::join(QUrl(QStringLiteral("javascript:alert(1)"))), {}, {}, {}, {}, {}, 0},
        {"open a running agent", BuddyAction::openAgent(AgentKind::cursor), {cursorApp}, {cursorApp}, {},
         {cursorApp}, {}, 0},
        {"open an installed agent", BuddyAction::openAgent(AgentKind::cursor), {}, {cursorApp}, {}, {},
         {cursorApp}, 0},
        {"open an agent not installed", BuddyAction::openAgent(AgentKind::cursor), {}, {}, {}, {}, {}, 0},
        {"clean up", BuddyAction::openDiskCleanup(), {}, {}, {}, {}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NoticeCenterFixture f;
        int cleanups = 0;
        f.center->openDiskCleanup = [&] { ++cleanups; };
        // Being installed and being running are set separately, because opening an agent depends
        // on both: a running one is activated, one that is only installed is launched, and one
        // that is neither is left alone.
        f.fakes.workspace().running = QSet<QString>(c.running.begin(), c.running.end());
        f.fakes.workspace().installed = QSet<QString>(c.installed.begin(), c.installed.end());
        f.center->post(f.notice(QStringLiteral("n"), BuddyRule::agentStopped, {c.action}));
        ASSERT_TRUE(f.bubble->shown);
        // The action is found by the notice's id and its position in that notice's list; each row
        // has a single action, at 0.
        f.center->performAction(QStringLiteral("n"), 0);
        // Of the three links only the https one reaches the opener; the file and javascript links
        // are dropped.
        EXPECT_EQ(f.opened, c.opened);
        EXPECT_EQ(f.fakes.workspace().activated, c.activated);
        EXPECT_EQ(f.fakes.workspace().launched, c.launched);
        EXPECT_EQ(cleanups, c.cleanups);
        // The bubble goes even when the action had no effect, as with a refused link or an agent
        // that is not installed.
        EXPECT_FALSE(f.bubble->shown);
    }
}

TEST(BuddyNoticeCenter, SnoozeNodsHidesAndTheNextBubbleFollowsAfterAPause)
{
    NoticeCenterFixture f;
    QSignalSpy fired(f.context->buddy()->player(), &AnimationPlayer::fired);
    f.center->post(f.notice(QStringLiteral("first"), BuddyRule::agentStopped, {BuddyAction::snooze(15)}));
    f.center->post(f.notice(QStringLiteral("second"), BuddyRule::agentFinished));
    EXPECT_EQ(f.bubbleID(), QStringLiteral("first"));
    EXPECT_EQ(f.center->bubbleMore(), 1);
    // Forgets the animations fired when the notices were posted, so that the first one below
    // belongs to the snooze.
    fired.clear();

    f.center->performAction(QStringLiteral("first"), 0);
    EXPECT_FALSE(f.bubble->shown);
    ASSERT_EQ(f.center->engine().snoozed().size(), 1u);
    // Fifteen minutes are 900 seconds, counted from the moment of the snooze.
    EXPECT_EQ(f.center->engine().snoozed().begin()->second.until, f.now().addSecs(900));
    ASSERT_FALSE(fired.isEmpty());
    EXPECT_EQ(fired.first().first().toString(), QStringLiteral("nod"));

    // The pause before the next bubble is 600 ms: nothing at 599, the second notice one
    // millisecond later.
    f.advance(599ms);
    EXPECT_FALSE(f.bubble->shown);
    f.advance(1ms);
    EXPECT_TRUE(f.bubble->shown);
    EXPECT_EQ(f.bubbleID(), QStringLiteral("second"));
    // An action of a notice no longer shown or kept does nothing.
    f.center->performAction(QStringLiteral("gone"), 0);
    // "second" was posted without actions, so position 3 lies past the end of its list. The call
    // is ignored and the bubble stays up.
    f.center->performAction(QStringLiteral("second"), 3);
    EXPECT_TRUE(f.bubble->shown);
}

TEST(BuddyNoticeCenter, APushThatTakesTheBubbleDuringThePauseIsShownOnce)
{
    NoticeCenterFixture f;
    f.center->post(f.notice(QStringLiteral("a"), BuddyRule::agentFinished));
    f.center->post(f.notice(QStringLiteral("b"), BuddyRule::agentFinished));
    f.center->dismissBubble();
    // "b" is current, waiting 0.6 s; an urgent notice takes the bubble meanwhile.
    f.advance(300ms);
    f.center->post(f.notice(QStringLiteral("c"), BuddyRule::agentNeedsInput));
    EXPECT_EQ(f.bubbleID(), QStringLiteral("c"));
    // Counted after "c" is on screen, so any further show during the next second would be seen.
    const qsizetype shows = f.bubble->shows.size();
    // The remaining 300 ms of "b"'s pause run out within this second. The timer set for "b" must
    // then neither show "c" again nor put "b" over it.
    f.advance(1s);
    EXPECT_EQ(f.bubble->shows.size(), shows);
    EXPECT_EQ(f.bubbleID(), QStringLiteral("c"));
    // Urgent: it stays until closed; then "b" follows.
    f.advance(60s);
    EXPECT_TRUE(f.bubble->shown);
    // Closing "c" starts a new pause of 600 ms for "b", which was pushed back but not lost.
    f.center->dismissBubble();
    f.advance(600ms);
    EXPECT_EQ(f.bubbleID(), QStringLiteral("b"));
    // And "b" is ordinary: it goes by itself; nothing is left on screen.
    f.advance(8s);
    EXPECT_FALSE(f.bubble->shown);
}

TEST(BuddyNoticeCenter, ANoticeWaitsWhileAnotherPopoverShowsAndComesOnTheNextTick)
{
    NoticeCenterFixture f;
    bool otherOpen = true;
    // Asked anew each time the center wants to show something, so changing the variable is enough
    // to open or close the other popover.
    f.center->isOtherPanelOpen = [&] { return otherOpen; };
    f.center->post(f.notice(QStringLiteral("a"), BuddyRule::agentFinished));
    EXPECT_FALSE(f.bubble->shown);
    // The bar does not peek either: a notice that has to wait leaves no trace on screen.
    EXPECT_TRUE(f.bar->peeks.isEmpty());
    f.tick();
    EXPECT_FALSE(f.bubble->shown);
    otherOpen = false;
    // Nothing happens at the moment the other popover closes; the waiting notice is picked up by
    // this tick.
    f.tick();
    EXPECT_TRUE(f.bubble->shown);
    EXPECT_EQ(f.bubbleID(), QStringLiteral("a"));

    // Gone and off screen: the next tick moves the queue on rather than showing it again.
    f.advance(8s);
    f.bubble->orderOut();
    const qsizetype shows = f.bubble->shows.size();
    f.tick();
    EXPECT_EQ(f.bubble->shows.size(), shows);
    // The queue is empty after its only notice has had its turn, so later ticks have nothing to
    // bring back.
    EXPECT_FALSE(f.center->queue().current());
}

// Two values are checked apart. centreX depends only on Buddy having a tile and is 538 at every
// edge tested, while the tail also needs the bottom edge.
TEST(BuddyNoticeCenter, TheTailFollowsBuddyOnlyAtTheBottomEdge)
{
    const struct {
        const char* what;
        bool buddyTile;
        DockEdge edge;
        std::optional<double> centreX;
        std::optional<double> tailX;
    } cases[] = {
        {"bottom, Buddy in the bar", true, DockEdge::bottom, 538, 170},
        {"left edge", true, DockEdge::left, 538, std::nullopt},
        {"right edge", true, DockEdge::right, 538, std::nullopt},
        {"no Buddy tile", false, DockEdge::bottom, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NoticeCenterFixture f(c.buddyTile);
        // Set before the notice is posted, because posting shows the bubble at once.
        f.settings->setDockEdge(c.edge);
        f.center->post(f.notice(QStringLiteral("a"), BuddyRule::agentFinished));
        ASSERT_EQ(f.bubble->shows.size(), 1);
        EXPECT_EQ(f.bubble->shows.first().edge, c.edge);
        EXPECT_EQ(f.bubble->shows.first().centreX, c.centreX);
        EXPECT_EQ(f.center->tailX(), c.tailX);
    }
}

TEST(BuddyNoticeCenter, NothingShowsWithoutABarOrABubble)
{
    NoticeCenterFixture f;
    // Without a frame there is nothing to anchor the bubble to. The notice is still taken into the
    // queue, but the center notes that it has not been shown.
    f.bar->frame.reset();
    f.center->post(f.notice(QStringLiteral("a"), BuddyRule::agentFinished));
    EXPECT_FALSE(f.bubble->shown);
    EXPECT_FALSE(f.center->currentWasShown());
    // The inbox is not there yet: toggling it does nothing.
    f.bar->frame = QRectF(400, 1000, 600, 64);
    f.center->toggleInbox();
    // With a real inbox, opening it would have emptied the queue. Here there is nothing to open,
    // so the waiting notice must survive the call.
    EXPECT_TRUE(f.center->queue().current());
    f.center->post(f.notice(QStringLiteral("b"), BuddyRule::agentNeedsInput, {BuddyAction::openInbox()}));
    // The action asks for an inbox that does not exist; even so, no bubble is left up afterwards.
    f.center->performAction(QStringLiteral("b"), 0);
    EXPECT_FALSE(f.bubble->shown);
}

// A posted notice passes through the user's choice of categories but not through quiet hours: the
// disk notice is stopped by its category, and the finished one comes through although quiet hours
// are on.
TEST(BuddyNoticeCenter, PostingFollowsThePolicyButNotQuietHours)
{
    NoticeCenterFixture f;
    f.buddySettings->setQuietHoursOn(true);
    f.buddySettings->setQuietStartHour(0);
    f.buddySettings->setQuietEndHour(23);
    QSet<pellandrine::BuddyCategory> categories = f.buddySettings->buddyCategories();
    // Looks up the category of the rule instead of naming it, so the test still removes the right
    // one if the rule is moved to another category.
    categories.remove(pellandrine::category(BuddyRule::diskLow));
    f.buddySettings->setBuddyCategories(categories);

    f.center->post(f.notice(QStringLiteral("disk"), BuddyRule::diskLow));
    // A notice of a category that is switched off is dropped entirely; it does not wait in the
    // inbox.
    EXPECT_TRUE(f.center->recent().isEmpty());
    EXPECT_FALSE(f.bubble->shown);

    f.center->post(f.notice(QStringLiteral("done"), BuddyRule::agentFinished));
    EXPECT_EQ(f.center->recent().size(), 1);
    EXPECT_TRUE(f.bubble->shown);
    // Posting leaves Buddy's time of the last notice unset, whereas a notice raised by a tick sets
    // it.
    EXPECT_FALSE(f.context->buddy()->lastNoticeAt());
}

TEST(BuddyNoticeCenter, TheInboxOpensOverBuddyWithTheKeyboardAndDropsTheWaitingBubbles)
{
    NoticeCenterFixture f;
    f.addInbox();
    for (const char* id : {"a", "b", "c"})
        f.center->post(f.notice(QString::fromLatin1(id), BuddyRule::agentFinished));
    ASSERT_TRUE(f.bubble->shown);
    // "a" is on screen as the current notice; "b" and "c" wait behind it.
    ASSERT_EQ(f.center->queue().pending().size(), 2);

    f.center->toggleInbox();
    ASSERT_TRUE(f.inbox->shown);
    ASSERT_EQ(f.inbox->shows.size(), 1);
    EXPECT_TRUE(f.inbox->shows.first().makeKey);
    // Over Buddy's tile, like the bubble.
    EXPECT_EQ(f.inbox->shows.first().centreX, std::optional<double>(538));
    EXPECT_EQ(f.inbox->shows.first().anchor, f.bar->frame);
    EXPECT_FALSE(f.bubble->shown);
    // The hide timer has to go with the bubble, or it would fire later for a notice that is no
    // longer current.
    EXPECT_FALSE(f.center->isHideScheduled());
    EXPECT_FALSE(f.center->queue().current());
    EXPECT_TRUE(f.center->queue().pending().isEmpty());
    // Opening the inbox empties the queue, not the list: all three notices can be read there, so
    // none needs a bubble any more.
    EXPECT_EQ(f.center->recent().size(), 3);

    // While the inbox is up no bubble comes, not even on the next ticks.
    f.bubble->orderOut();
    f.center->post(f.notice(QStringLiteral("d"), BuddyRule::agentFinished));
    f.tick();
    f.advance(1s);
    f.tick();
    EXPECT_FALSE(f.bubble->shown);
    // Still only the show of "a" from the start, although a notice was posted and two ticks went
    // by.
    EXPECT_EQ(f.bubble->shows.size(), 1);

    // The second toggle closes it; the waiting notice then comes on the next tick.
    f.center->toggleInbox();
    EXPECT_FALSE(f.inbox->shown);
    EXPECT_EQ(f.inbox->shows.size(), 1);
    // Closing the inbox does not bring "d" up by itself; this tick does.
    f.tick();
    EXPECT_TRUE(f.bubble->shown);
    EXPECT_EQ(f.bubbleID(), QStringLiteral("d"));
}

TEST(BuddyNoticeCenter, ShowOnTheAwayBubbleOpensTheInboxWithADigestOfTheAgentsNotInFront)
{
    const QString cursorApp = AgentKind(AgentKind::cursor).bundleID();
    NoticeCenterFixture f;
    f.addInbox();
    f.buddySettings->setBuddyLevel(pellandrine::BuddyLevel::off);
    // Sets all three agents at once and ticks, so that the center records the new statuses at the
    // present fake time. The digest depends on when a change was seen, so the clock has to be
    // moved before each call.
    const auto statuses = [&f](AgentStatus claude, AgentStatus codex, AgentStatus cursor) {
        f.sessions({{QStringLiteral("claude:a"), AgentKind::claudeCode, claude},
                    {QStringLiteral("codex:c"), AgentKind::codex, codex},
                    {QStringLiteral("cursor:d"), AgentKind::cursor, cursor}});
        f.tick();
    };
    // The clock does not move again until Cursor has been in front and lost its place, so this is
    // also the start of the digest's period.
    const QDateTime start = f.now();
    statuses(AgentStatus::working, AgentStatus::working, AgentStatus::working);
    f.front.bringToFront(cursorApp);
    f.front.bringToFront(QStringLiteral("org.gnome.Terminal"));
    f.fakes.clock().advance(600);
    // Claude finishes and Codex goes on working, which leaves one entry; Cursor finishes too but
    // is the agent being returned to.
    statuses(AgentStatus::finished, AgentStatus::working, AgentStatus::finished);
    f.buddySettings->setBuddyLevel(pellandrine::BuddyLevel::all);
    f.front.bringToFront(cursorApp);
    // The later digest starts here. Claude's change lies before this moment and must not be told a
    // second time.
    const QDateTime cameBack = f.now();
    ASSERT_TRUE(f.center->bubble());
    ASSERT_EQ(f.center->bubble()->rule(), BuddyRule::awayDigest);
    const QString awayID = f.bubbleID();
    ASSERT_EQ(f.center->digest().size(), 1);
    EXPECT_EQ(f.center->digest().first().kind, AgentKind(AgentKind::claudeCode));
    EXPECT_EQ(f.center->digestSince(), std::optional<QDateTime>(start));

    // Codex finishes while the user looks at Cursor; "Show" sums up what came since, Cursor's own
    // change left out.
    f.buddySettings->setBuddyLevel(pellandrine::BuddyLevel::off);
    f.fakes.clock().advance(15);
    statuses(AgentStatus::finished, AgentStatus::finished, AgentStatus::working);
    // Position 0 is the away bubble's single action, which opens the inbox. The digest is worked
    // out afresh at this point, for the 15 seconds since the return.
    f.center->performAction(awayID, 0);
    EXPECT_FALSE(f.bubble->shown);
    ASSERT_TRUE(f.inbox->shown);
    ASSERT_EQ(f.center->digest().size(), 1);
    EXPECT_EQ(f.center->digest().first().kind, AgentKind(AgentKind::codex));
    EXPECT_EQ(f.center->digestSince(), std::optional<QDateTime>(cameBack));
}

TEST(BuddyNoticeCenter, AnActionInTheInboxClosesItUnlessItOpensTheInbox)
{
    const struct {
        const char* what;
        BuddyAction action;
        bool inboxStays;
    } cases[] = {
        {"snooze", BuddyAction::snooze(15), false},
        {"open the agent", BuddyAction::openAgent(AgentKind::codex), false},
        {"clean up", BuddyAction::openDiskCleanup(), false},
        {"show", BuddyAction::openInbox(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NoticeCenterFixture f;
        f.addInbox();
        f.center->post(f.notice(QStringLiteral("n"), BuddyRule::agentStopped, {c.action}));
        // Opening the inbox takes the notice out of the queue, so the action below has to find it
        // among the recent ones.
        f.center->toggleInbox();
        ASSERT_TRUE(f.inbox->shown);
        f.center->performAction(QStringLiteral("n"), 0);
        // Only "show" leaves the inbox up, since its purpose is to have it open; it must not be
        // toggled shut or shown a second time.
        EXPECT_EQ(f.inbox->shown, c.inboxStays);
        // Never opened a second time.
        EXPECT_EQ(f.inbox->shows.size(), 1);
        EXPECT_FALSE(f.bubble->shown);
    }
}

TEST(BuddyNoticeCenter, AskingClosesTheInboxBeforeTheQuestionReachesAskBuddy)
{
    NoticeCenterFixture f;
    f.addInbox();
    QList<std::pair<QString, bool>> asked;
    f.context->registerAction("buddy.ask", [&](const QVariantList& arguments) {
        // Records whether the inbox was up at the very moment the question arrived. The false
        // expected below is what proves the order; looking only afterwards could not.
        asked.append({arguments.value(0).toString(), f.inbox->shown});
    });
    f.center->toggleInbox();
    f.center->ask(QStringLiteral("what is running?"));
    EXPECT_FALSE(f.inbox->shown);
    EXPECT_EQ(asked, (QList<std::pair<QString, bool>>{{QStringLiteral("what is running?"), false}}));
    // Without the inbox up the question still goes on, and nothing opens.
    f.center->ask(QStringLiteral("again"));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(f.inbox->shows.size(), 1);
}

TEST(BuddyNoticeCenter, TheInboxReadsTimesOfDayAndTheLastThreeLinesAndClearingKeepsTheStart)
{
    NoticeCenterFixture f;
    f.addInbox();
    f.buddySettings->setBuddyLevel(pellandrine::BuddyLevel::off);
    // Taken before the clock moves. No agent has come to the front, so the digest reaches back to
    // this time.
    const QDateTime start = f.now();
    // Five changes of one Codex session while the user is elsewhere.
    const AgentStatus steps[] = {AgentStatus::working, AgentStatus::needsInput, AgentStatus::working,
                                 AgentStatus::needsInput, AgentStatus::working, AgentStatus::finished};
    for (const AgentStatus status : steps) {
        // Each step gets its own time, 30 seconds after the one before. Six statuses make five
        // changes, because the first only sets the starting point.
        f.fakes.clock().advance(30);
        f.sessions({{QStringLiteral("codex:x"), AgentKind::codex, status}});
        f.tick();
    }
    // A note from the day before.
    const QDateTime yesterday = f.now().addDays(-1);
    // Goes straight into the list, past the queue, so no bubble appears. The title holds tags on
    // purpose: it has to come out below exactly as it went in.
    f.center->addToRecent({BuddyNotice(QStringLiteral("old"), BuddyRule::agentFinished, QStringLiteral("<b>t</b>"),
                                       QStringLiteral("d"), {BuddyAction::snooze(15)}, std::nullopt, yesterday,
                                       std::nullopt)});
    f.center->toggleInbox();

    ASSERT_EQ(f.center->digest().size(), 1);
    ASSERT_EQ(f.center->digest().first().lines.size(), 5);
    // Read through the property system, so this is the form the interface gets: a list of maps and
    // not the C++ type checked just above.
    const QVariantList digest = f.center->property("digest").toList();
    ASSERT_EQ(digest.size(), 1);
    const QVariantMap entry = digest.first().toMap();
    // The C++ digest keeps all five lines while the property gives the last three: mid(2) skips
    // positions 0 and 1 and leaves 2, 3 and 4.
    EXPECT_EQ(entry.value("lines").toStringList(), f.center->digest().first().lines.mid(2));
    EXPECT_EQ(entry.value("desktopID").toString(), AgentKind(AgentKind::codex).bundleID());
    EXPECT_EQ(entry.value("kind").toString(), "codex");
    EXPECT_EQ(entry.value("heading").toString(), f.center->digest().first().heading());
    const QString since = f.center->property("digestSince").toString();
    EXPECT_EQ(since, TimeOfDay::shortTime(start, QLocale(), QTimeZone::utc()));

    const QVariantList recent = f.center->property("recent").toList();
    ASSERT_FALSE(recent.isEmpty());
    const QVariantMap note = recent.first().toMap();
    EXPECT_EQ(note.value("title").toString(), QStringLiteral("<b>t</b>"));
    // Hours and minutes only: no date, no seconds.
    EXPECT_EQ(note.value("time").toString(), TimeOfDay::shortTime(yesterday, QLocale(), QTimeZone::utc()));
    // One colon separates hours from minutes; a second would mean that seconds were shown.
    EXPECT_EQ(note.value("time").toString().count(QLatin1Char(':')), 1);
    EXPECT_EQ(note.value("actions").toList().size(), 1);

    // Created after the inbox was opened, so the signals sent for that are not counted.
    QSignalSpy recentSpy(f.center.get(), &BuddyNoticeCenter::recentChanged);
    QSignalSpy digestSpy(f.center.get(), &BuddyNoticeCenter::digestChanged);
    f.center->clearAll();
    EXPECT_TRUE(f.center->property("recent").toList().isEmpty());
    EXPECT_TRUE(f.center->property("digest").toList().isEmpty());
    EXPECT_EQ(recentSpy.count(), 1);
    EXPECT_EQ(digestSpy.count(), 1);
    // Clearing empties the digest but does not restart its period: the start shown is the same
    // text as before.
    EXPECT_EQ(f.center->property("digestSince").toString(), since);
}

} // namespace

TEST(BuddyNoticeCenter, BuddyAnswersEachMoveToTheTrashAndAScanFindingIsANotice)
{
    NoticeCenterFixture f;
    QSignalSpy fired(f.context->buddy()->player(), &AnimationPlayer::fired);
    // Calls the cleaner's outcome callback directly, so no file has to be moved. Success makes
    // Buddy spin; failure makes it shake and sets the time until which it shows an error.
    f.context->disk()->onOutcome(true);
    f.context->disk()->onOutcome(false);
    QStringList names;
    for (const QList<QVariant>& call : fired)
        names << call.at(0).toString();
    EXPECT_EQ(names, (QStringList{"spin", "shake"}));
    EXPECT_TRUE(f.context->buddy()->errorUntil().has_value());

    // With 0 bytes to free there is no notice at all, so the result has to be tested before it is
    // used.
    EXPECT_FALSE(pellandrine::diskFoundNotice(0, f.now()));
    const auto found = pellandrine::diskFoundNotice(45'000'000, f.now());
    ASSERT_TRUE(found);
    f.center->post(*found);
    ASSERT_EQ(f.center->recent().size(), 1);
    const BuddyNotice& notice = f.center->recent()[0];
    // The id carries the time of the scan in whole seconds, so notices from scans at different
    // seconds have different ids.
    EXPECT_EQ(notice.id(), "disk.found:" + pellandrine::epochSecondsText(f.now()));
    EXPECT_EQ(notice.rule(), BuddyRule::diskLow);
    EXPECT_EQ(notice.title(), "I found " + pellandrine::ByteCount::format(45'000'000) + " you can free");
    EXPECT_EQ(notice.detail(), "Disk Doctor has my suggestions. Nothing goes without your OK.");
    EXPECT_EQ(notice.actions(), QList<BuddyAction>{BuddyAction::openDiskCleanup()});
    EXPECT_FALSE(notice.expiresAt());
}

namespace {

// Follows one disk note through its life: posted after a scan, reworded as space is freed,
// withdrawn at zero, and replaced by the note of a later scan.
TEST(BuddyNoticeCenter, TheDiskNoteFollowsWhatIsLeftToFree)
{
    NoticeCenterFixture f;
    f.addInbox();
    quorvelle::DiskFoundNote note(*f.center);
    const auto titles = [&] {
        QStringList shown;
        for (const BuddyNotice& kept : f.center->recent())
            shown << kept.title();
        return shown;
    };
    const QString found = "I found " + pellandrine::ByteCount::format(470'000'000) + " you can free";
    const QString left = "I found " + pellandrine::ByteCount::format(200'000'000) + " you can free";

    const QDateTime postedAt = f.now();
    note.scanFinished(470'000'000, postedAt);
    // Less than the eight seconds of an ordinary bubble, so the note is still on screen when the
    // amount changes.
    f.advance(5s);
    ASSERT_TRUE(f.center->bubble());
    const QString id = f.center->bubble()->id();
    EXPECT_EQ(f.center->bubble()->title(), found);
    EXPECT_EQ(titles(), QStringList{found});

    // Part went to the Trash: the note in the bubble and in the inbox says what is left, and stays
    // the one note, with its id, its time and its "Clean Up".
    note.freeableLeft(200'000'000);
    EXPECT_EQ(f.center->bubble()->id(), id);
    EXPECT_EQ(f.center->bubble()->title(), left);
    // The interface reads this property, so the new title has to arrive here as well as in the C++
    // notice.
    EXPECT_EQ(f.center->property("bubble").toMap().value("title").toString(), left);
    ASSERT_EQ(titles(), QStringList{left});
    // Rewording is not a new notice: the date stays that of the scan, so its time in the inbox
    // does not jump.
    EXPECT_EQ(f.center->recent()[0].date(), postedAt);
    EXPECT_EQ(f.center->recent()[0].actions(), QList<BuddyAction>{BuddyAction::openDiskCleanup()});
    EXPECT_TRUE(f.bubble->isShown());

    // The rest went too: the note is withdrawn from the bubble and the inbox.
    note.freeableLeft(0);
    EXPECT_TRUE(titles().isEmpty());
    EXPECT_FALSE(f.bubble->isShown());
    // It leaves the queue too; otherwise a later tick could bring a withdrawn note back.
    EXPECT_FALSE(f.center->queue().current());

    // A later scan's note takes the place of an earlier one's.
    note.scanFinished(470'000'000, f.now());
    // Ten seconds let the first bubble run out and give the second note a different time, and with
    // it a different id. The older one must still be found and removed, which leaves a single
    // title.
    f.advance(10s);
    note.scanFinished(90'000'000, f.now());
    EXPECT_EQ(titles(), QStringList{"I found " + pellandrine::ByteCount::format(90'000'000) + " you can free"});
    // A scan that found nothing leaves no note at all.
    note.scanFinished(0, f.now());
    EXPECT_TRUE(titles().isEmpty());
}

} // namespace
