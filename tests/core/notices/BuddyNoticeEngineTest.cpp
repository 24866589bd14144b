#include "NoticeFixtures.h"

#include <PellandrineCore/notices/BuddyNoticeEngine.h>
#include <PellandrineCore/time/EpochSecondsText.h>

#include <gtest/gtest.h>

using namespace pellandrine;
using namespace notice_fixtures;

namespace {

using Phase = BuddySignals::PhaseEnd;

BuddyPolicy quietNights()
{
    BuddyPolicy policy = openPolicy();
    policy.quietHours = QuietHours { 22, 8 };
    return policy;
}

BuddyPolicy levelOff()
{
    BuddyPolicy policy = openPolicy();
    policy.level = BuddyLevel::off;
    return policy;
}

QString waterID(const QDateTime& due)
{
    return QStringLiteral("water:") + epochSecondsText(due);
}

struct Step {
    QDateTime now;
    BuddySignals signals_;
    QStringList expected;
    BuddyPolicy policy = openPolicy();
    // Snoozes the step's first returned notice for this many minutes.
    int snoozeFirst = 0;
};

struct Sequence {
    const char* name;
    QList<Step> steps;
};

// Each sequence runs on a fresh engine; every step's returned ids are compared in order.
TEST(BuddyNoticeEngineTest, GateSequences)
{
    const QDateTime t0 = at(12);
    const auto later = [&](int seconds) { return t0.addSecs(seconds); };
    const QString focusEnded = QStringLiteral("focusEnded:") + epochSecondsText(t0);
    const QString breakOver = QStringLiteral("breakOver:") + epochSecondsText(t0);

    const QList<Sequence> sequences {
        { "a lasting condition is raised at its first step only",
            { { t0, Signals().battery(15), { "battery.low" } }, { later(10), Signals().battery(15), {} },
                { later(20), Signals().battery(14), {} } } },
        { "back after a gap inside the cool-down: dropped, then held off by active",
            { { t0, Signals().battery(15), { "battery.low" } }, { later(30), Signals(), {} },
                { later(60), Signals().battery(15), {} }, { later(1900), Signals().battery(15), {} } } },
        { "back after a gap past the cool-down",
            { { t0, Signals().battery(15), { "battery.low" } }, { later(10), Signals(), {} },
                { later(1800), Signals().battery(15), { "battery.low" } } } },
        { "cool-down 0: back after a gap is raised again",
            { { t0, Signals().meeting("m", later(240)), { "meeting:m:soon" } }, { later(30), Signals(), {} },
                { later(60), Signals().meeting("m", later(240)), { "meeting:m:soon" } } } },
        { "an urgent notice needing input again within 120 s is not raised",
            { { t0, Signals().agent(session("s", AgentStatus::needsInput)), { "needsInput:s" } },
                { later(10), Signals().agent(session("s", AgentStatus::working)), {} },
                { later(100), Signals().agent(session("s", AgentStatus::needsInput)), {} },
                { later(110), Signals().agent(session("s", AgentStatus::working)), {} },
                { later(130), Signals().agent(session("s", AgentStatus::needsInput)), { "needsInput:s" } } } },
        { "quiet hours drop, they do not postpone",
            { { at(7, 59, 50), Signals().water(at(7, 30)), {}, quietNights() },
                { at(8), Signals().water(at(7, 30)), {}, quietNights() },
                { at(8, 0, 10), Signals().water(at(7, 30)), {}, quietNights() } } },
        { "urgent notices pass quiet hours and focus",
            { { at(23), Signals().agent(session("s", AgentStatus::needsInput)).focusing(), { "needsInput:s" },
                  quietNights() },
                { at(23, 0, 10), Signals().battery(5).focusing(), { "battery.critical" }, quietNights() } } },
        { "a focus session holds, its end releases what still stands",
            { { t0, Signals().water(t0).battery(15).focusing(), {} }, { later(10), Signals().water(t0).focusing(), {} },
                { later(20), Signals().water(t0), { waterID(t0) } }, { later(30), Signals().water(t0), {} } } },
        { "a held one-shot notice comes out without its condition",
            { { t0, Signals().phaseEnded(Phase::breakTime).focusing(), {} },
                { later(10), Signals(), { breakOver } } } },
        { "a held notice past its expiry is discarded",
            { { t0, Signals().meeting("m", later(60)).focusing(), {} },
                { later(60), Signals().meeting("m", later(60)), { "meeting:m:start" } } } },
        { "two held notices never share an id",
            { { t0, Signals().water(t0).focusing(), {} }, { later(10), Signals().focusing(), {} },
                { later(20), Signals().water(t0).focusing(), {} },
                { later(30), Signals().water(t0), { waterID(t0) } } } },
        { "level off: dropped, yet fired and active",
            { { t0, Signals().battery(15), {}, levelOff() }, { later(10), Signals().battery(15), {} },
                { later(20), Signals(), {} }, { later(30), Signals().battery(15), {} } } },
        { "level off still releases the hold",
            { { t0, Signals().water(t0).focusing(), {} },
                { later(10), Signals().water(t0), { waterID(t0) }, levelOff() } } },
        { "output sorted by priority, stable among equals",
            { { t0, Signals().meeting("soon", later(120)).meeting("now", t0).disk(1'000'000).water(t0),
                { "meeting:now:start", "meeting:soon:soon", "disk.low", waterID(t0) } } } },
        { "a snoozed condition comes back while it stands",
            { { t0, Signals().battery(15), { "battery.low" }, openPolicy(), 15 },
                { later(890), Signals().battery(15), {} }, { later(900), Signals().battery(15), { "battery.low" } },
                { later(910), Signals().battery(15), {} } } },
        { "a snoozed condition that ended is gone",
            { { t0, Signals().battery(15), { "battery.low" }, openPolicy(), 15 },
                { later(900), Signals().battery(50), {} }, { later(910), Signals().battery(15), {} } } },
        { "a snoozed one-shot notice comes back whatever the signals",
            { { t0, Signals().phaseEnded(Phase::focus, 2), { focusEnded }, openPolicy(), 1 },
                { later(60), Signals(), { focusEnded } } } },
        { "unless the policy now refuses it",
            { { t0, Signals().phaseEnded(Phase::focus, 2), { focusEnded }, openPolicy(), 1 },
                { later(60), Signals(), {}, levelOff() }, { later(120), Signals(), {} } } },
        { "a snoozed meeting past its expiry is discarded",
            { { t0, Signals().meeting("m", later(300)), { "meeting:m:soon" }, openPolicy(), 5 },
                { later(300), Signals().meeting("m", later(300)), { "meeting:m:start" } } } },
        { "a snoozed notice returning in a focus session is held",
            { { t0, Signals().battery(15), { "battery.low" }, openPolicy(), 15 },
                { later(900), Signals().battery(15).focusing(), {} },
                { later(910), Signals().battery(15), { "battery.low" } } } },
        { "the clock set back: a firing that now lies ahead blocks its id until the clock passes it",
            { { t0, Signals().battery(15).meeting("m", later(200)), { "meeting:m:soon", "battery.low" } },
                { later(10), Signals(), {} }, { later(-60), Signals().battery(15).meeting("m", later(200)), {} },
                { later(-50), Signals(), {} },
                { later(20), Signals().meeting("m", later(200)), { "meeting:m:soon" } } } },
    };

    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        BuddyNoticeEngine engine;
        for (qsizetype i = 0; i < sequence.steps.size(); ++i) {
            const Step& step = sequence.steps.at(i);
            const QList<BuddyNotice> out = engine.step(step.signals_, step.policy, step.now, calendar());
            EXPECT_EQ(ids(out), step.expected) << "step " << i;
            if (step.snoozeFirst > 0 && !out.isEmpty())
                engine.snooze(out.first(), step.snoozeFirst, step.now);
        }
    }
}

TEST(BuddyNoticeEngineTest, QuietDropStillCountsAsFiredAndActive)
{
    BuddyNoticeEngine engine;
    EXPECT_TRUE(engine.step(Signals().battery(15), quietNights(), at(23), calendar()).isEmpty());
    EXPECT_EQ(engine.lastFired().value("battery.low"), at(23));
    EXPECT_TRUE(engine.active().contains("battery.low"));
    EXPECT_TRUE(engine.held().isEmpty());
}

TEST(BuddyNoticeEngineTest, SnoozedNoticeReturnsAsItWasRaised)
{
    BuddyNoticeEngine engine;
    const QList<BuddyNotice> first = engine.step(Signals().battery(15), openPolicy(), at(12), calendar());
    ASSERT_EQ(first.size(), 1);
    engine.snooze(first.first(), 5, at(12, 1));
    engine.snooze(first.first(), 15, at(12, 1));
    EXPECT_EQ(engine.snoozed().at("battery.low").until, at(12, 16));
    EXPECT_TRUE(engine.step(Signals().battery(12), openPolicy(), at(12, 10), calendar()).isEmpty());
    const QList<BuddyNotice> back = engine.step(Signals().battery(11), openPolicy(), at(12, 16), calendar());
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back.first(), first.first());
    EXPECT_TRUE(engine.snoozed().empty());
}

TEST(BuddyNoticeEngineTest, LastFiredForgottenAfterADay)
{
    BuddyNoticeEngine engine;
    (void)engine.step(Signals().battery(15), openPolicy(), at(12), calendar());
    (void)engine.step(Signals(), openPolicy(), at(12).addSecs(86399), calendar());
    EXPECT_TRUE(engine.lastFired().contains("battery.low"));
    (void)engine.step(Signals(), openPolicy(), at(12).addSecs(86400), calendar());
    EXPECT_FALSE(engine.lastFired().contains("battery.low"));
}

TEST(BuddyNoticeEngineTest, DuplicateSessionsRaiseOneNotice)
{
    // A reader that lists one session twice must not make Buddy say the same thing twice.
    BuddyNoticeEngine engine;
    const auto twice = [](AgentStatus status) {
        return Signals().agent(session("s", status, QString("site"))).agent(session("s", status, QString("site")));
    };
    EXPECT_EQ(ids(engine.step(twice(AgentStatus::needsInput), openPolicy(), at(10), calendar())),
        QStringList({ "needsInput:s" }));
    EXPECT_TRUE(engine.step(twice(AgentStatus::working), openPolicy(), at(10, 0, 10), calendar()).isEmpty());
    const QList<BuddyNotice> still = engine.step(twice(AgentStatus::working), openPolicy(), at(10, 15), calendar());
    ASSERT_EQ(still.size(), 1);
    EXPECT_EQ(still.first().rule(), BuddyRule::agentStillWorking);
}

} // namespace
