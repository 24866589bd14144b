#include "NoticeFixtures.h"

#include <PellandrineCore/notices/BuddyNoticeEngine.h>
#include <PellandrineCore/time/EpochSecondsText.h>

#include <gtest/gtest.h>

using namespace pellandrine;
using namespace notice_fixtures;

namespace {

using S = AgentStatus;

// One day as the notice center would see it, every 10 s.
BuddySignals dayAt(const QDateTime& now)
{
    const auto between = [&](const QDateTime& from, const QDateTime& to) { return from <= now && now < to; };
    const auto agent = [](const QString& id, S status, AgentKind kind, const QDateTime& updated) {
        AgentSession s = session(
            id, status, id == "a" ? std::optional<QString>("site") : std::nullopt, QString("Editing files"), kind);
        s.updatedAt = updated;
        return s;
    };
    BuddySignals s;

    // Claude Code works on "site" from 09:00 and finishes at 09:40.
    if (between(at(9), at(9, 40)))
        s.agents.append(agent("a", S::working, AgentKind::claudeCode, now));
    else if (now >= at(9, 40))
        s.agents.append(agent("a", S::finished, AgentKind::claudeCode, at(9, 40)));
    // Codex works from 09:50, asks something at 10:10 during the focus session, and finishes at 10:20.
    if (between(at(9, 50), at(10, 10)) || between(at(10, 11), at(10, 20)))
        s.agents.append(agent("b", S::working, AgentKind::codex, now));
    else if (between(at(10, 10), at(10, 11)))
        s.agents.append(agent("b", S::needsInput, AgentKind::codex, now));
    else if (now >= at(10, 20))
        s.agents.append(agent("b", S::finished, AgentKind::codex, at(10, 20)));
    // Cursor works late and needs an answer in the quiet hours.
    if (between(at(22), at(22, 40)))
        s.agents.append(agent("c", S::working, AgentKind::cursor, now));
    else if (now >= at(22, 40))
        s.agents.append(agent("c", S::needsInput, AgentKind::cursor, now));

    s.meetings.append({ "m", "Design review", at(14), QUrl("https://meet.example/review") });

    // A focus session from 10:00 to 10:25.
    s.isFocusRunning = between(at(10), at(10, 25));
    if (now == at(10, 25))
        s.phaseEnded = BuddySignals::PhaseEnd::focus;
    s.focusSessionsToday = now >= at(10, 25) ? 1 : 0;

    // Water: due 10:15 (a glass at 10:30), due 11:30 (a glass at 11:40), due 12:40 (a glass at
    // 12:45), then due at 22:30, in the quiet hours.
    const auto water = [&](const QDateTime& due, qint64 glasses) {
        s.waterDueAt = due;
        s.waterGlassesToday = glasses;
    };
    if (now < at(10, 30))
        water(at(10, 15), 0);
    else if (now < at(11, 40))
        water(at(11, 30), 1);
    else if (now < at(12, 45))
        water(at(12, 40), 2);
    else
        water(at(22, 30), 3);

    // The battery falls one percent every two minutes from 40 % at 13:00 until it is plugged in
    // at 14:30.
    if (now < at(13))
        s.battery = BuddySignals::Battery { 80, false };
    else if (now < at(14, 30))
        s.battery = BuddySignals::Battery { 40 - static_cast<int>(at(13).secsTo(now) / 120), false };
    else
        s.battery = BuddySignals::Battery { 60, true };

    s.diskFreeBytes = 50'000'000'000;
    s.cpuUsage = between(at(16), at(16, 5)) ? 0.95 : 0.3;
    return s;
}

TEST(BuddyScriptedDayTest, EveryNoticeComesOnceOrIsDroppedOrHeld)
{
    BuddyPolicy policy = openPolicy();
    policy.quietHours = QuietHours { 22, 8 };
    BuddyNoticeEngine engine;

    QStringList said;
    QList<BuddyNotice> all;
    for (QDateTime now = at(7); now <= at(23, 30); now = now.addSecs(10)) {
        for (const BuddyNotice& n : engine.step(dayAt(now), policy, now, calendar())) {
            said.append(now.toTimeZone(zone).toString("HH:mm:ss ") + n.id());
            all.append(n);
        }
    }

    EXPECT_EQ(said,
        QStringList({
            "09:15:00 stillWorking:a:" + epochSecondsText(at(9)) + ":1",
            "09:30:00 stillWorking:a:" + epochSecondsText(at(9)) + ":2",
            "09:40:00 finished:a:" + epochSecondsText(at(9)),
            // Urgent: through the focus session.
            "10:10:00 needsInput:b",
            // The focus session's end releases what it held, after the phase end's
            // own notice; Codex's still-working notice ended with its run.
            "10:25:00 finished:b:" + epochSecondsText(at(9, 50)),
            "10:25:00 focusEnded:" + epochSecondsText(at(10, 25)),
            "10:25:00 water:" + epochSecondsText(at(10, 15)),
            "11:30:00 water:" + epochSecondsText(at(11, 30)),
            "12:40:00 water:" + epochSecondsText(at(12, 40)),
            "13:42:00 battery.low",
            "13:55:00 meeting:m:soon",
            "14:00:00 meeting:m:start",
            "14:02:00 battery.critical",
            "16:02:00 cpu.high",
            "18:00:00 summary:2026-03-10",
            // Quiet hours: the 22:15 still-working and 22:30 water notices are dropped.
            "22:40:00 needsInput:c",
        }));

    const auto text = [&](const QString& id) {
        for (const BuddyNotice& n : all)
            if (n.id() == id)
                return n.title() + " | " + n.detail();
        return QString();
    };
    EXPECT_EQ(text("finished:a:" + epochSecondsText(at(9))), "Claude Code finished | A 40-minute run in site.");
    EXPECT_EQ(text("finished:b:" + epochSecondsText(at(9, 50))), "Codex finished | A 30-minute run.");
    EXPECT_EQ(text("water:" + epochSecondsText(at(10, 15))), "Time for some water | 0 glasses today.");
    EXPECT_EQ(text("meeting:m:soon"), "Design review | Starts in 5 min, at 14:00.");
    EXPECT_EQ(text("battery.critical"), "Battery at 9% | Plug in now to keep your work.");
    EXPECT_EQ(text("summary:2026-03-10"),
        "Your day so far | 2 agent runs finished \u00B7 1 focus \u00B7 3 glasses of water.");

    EXPECT_TRUE(engine.held().isEmpty());
    EXPECT_EQ(engine.lastSummaryDay(), "2026-03-10");
    EXPECT_TRUE(engine.lastFired().contains("water:" + epochSecondsText(at(22, 30))));
    EXPECT_TRUE(engine.lastFired().contains("stillWorking:c:" + epochSecondsText(at(22)) + ":1"));
}

} // namespace
