/*
 * Checks ContextKeys::make, which turns agent sessions, the next event and the water reminder into
 * a list of string keys for a given moment. Each kind is first tested alone, with the other inputs
 * empty, at the edges of its time window; the last test combines them and fixes the order agents,
 * event, water. Times are offsets from one fixed moment, so the machine's clock plays no part.
 */
#include <PellandrineCore/notices/ContextKeys.h>

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <limits>

using namespace pellandrine;
using ContextKeys::NextEvent;
using ContextKeys::WaterReminder;

namespace {

// 1797067800 in epoch seconds, the number that the water keys below are built from.
const QDateTime kContextNow(QDate(2026, 12, 12), QTime(9, 30), QTimeZone::utc());

AgentSession contextSession(const QString& id, AgentStatus status)
{
    AgentSession session;
    session.id = id;
    session.kind = AgentKind::cursor;
    session.status = status;
    // An update an hour old does not keep a session that needs input from getting its key.
    session.updatedAt = kContextNow.addSecs(-3600);
    return session;
}

TEST(ContextKeys, AgentsThatNeedInputInListOrder)
{
    // The ids are out of alphabetical order on purpose: b before a shows that the list is
    // filtered, not sorted.
    const QList<AgentSession> sessions = {
        contextSession("cursor:b", AgentStatus::needsInput), contextSession("codex:w", AgentStatus::working),
        contextSession("claudeCode:f", AgentStatus::finished), contextSession("cursor:a", AgentStatus::needsInput),
        contextSession("codex:i", AgentStatus::idle)};
    EXPECT_EQ(ContextKeys::make(sessions, std::nullopt, {}, kContextNow),
              (QStringList{"agent:cursor:b", "agent:cursor:a"}));
}

TEST(ContextKeys, AnEventFromTwoMinutesBeforeItsStartToItsStart)
{
    // Both ends count: a start exactly 120,000 ms ahead or right now has a key, while one more
    // millisecond ahead has none. An all-day event gets none even inside the window.
    const struct {
        qint64 startsInMs;
        bool isAllDay;
        bool hasKey;
    } cases[] = {
        {120'000, false, true},  {121'000, false, false}, {120'001, false, false}, {60'000, false, true},
        {0, false, true},        {-1'000, false, false},  {30'000, true, false},
    };
    for (const auto& c : cases) {
        const NextEvent next{"review@1765531800.0", kContextNow.addMSecs(c.startsInMs), c.isAllDay};
        const QStringList keys = ContextKeys::make({}, next, {}, kContextNow);
        EXPECT_EQ(keys, c.hasKey ? QStringList{"event:review@1765531800.0"} : QStringList{})
            << c.startsInMs << (c.isAllDay ? " all day" : "");
    }
    // An invalid start time gives no key.
    EXPECT_TRUE(ContextKeys::make({}, NextEvent{"x", QDateTime(), false}, {}, kContextNow).isEmpty());
}

TEST(ContextKeys, AGlassDueLessThanAMinuteAgo)
{
    // Here the window is open at its far end: due now counts, 59,999 ms ago still counts, 60,000
    // ms does not, nor does a glass due a second from now.
    const struct {
        qint64 dueAgoMs;
        bool remindersOn;
        bool hasKey;
    } cases[] = {
        {0, true, true},          {59'000, true, true},     {59'999, true, true}, {60'000, true, false},
        {3'600'000, true, false}, {-1'000, true, false},    {0, false, false},
    };
    for (const auto& c : cases) {
        // Drunk 45 minutes before the due time.
        const QDateTime due = kContextNow.addMSecs(-c.dueAgoMs);
        // The due time is the last glass plus the interval in minutes, so this puts it back at
        // `due`.
        const WaterReminder water{c.remindersOn, due.addSecs(-45 * 60), 45};
        const QStringList keys = ContextKeys::make({}, std::nullopt, water, kContextNow);
        EXPECT_EQ(keys.size(), c.hasKey ? 1 : 0) << c.dueAgoMs;
    }
}

TEST(ContextKeys, TheWaterKeyNamesItsDueTime)
{
    const QDateTime drunk = kContextNow.addSecs(-45 * 60);
    EXPECT_EQ(ContextKeys::make({}, std::nullopt, {true, drunk, 45}, kContextNow),
              QStringList{"water:1797067800.0"});
    // A fraction of a second stays in the key; a later glass gives another key.
    EXPECT_EQ(ContextKeys::make({}, std::nullopt, {true, drunk.addMSecs(-250), 45}, kContextNow),
              QStringList{"water:1797067799.75"});
    // An interval too long for any date is never due, and no overflow on the way.
    EXPECT_TRUE(
        ContextKeys::make({}, std::nullopt, {true, drunk, std::numeric_limits<qint64>::max()}, kContextNow).isEmpty());
    // The lowest value is checked too, as turning minutes into seconds would overflow at either
    // limit.
    EXPECT_TRUE(
        ContextKeys::make({}, std::nullopt, {true, drunk, std::numeric_limits<qint64>::min()}, kContextNow).isEmpty());
}

TEST(ContextKeys, AllThreeKindsInOrder)
{
    const QList<AgentSession> sessions = {contextSession("cursor:a", AgentStatus::needsInput)};
    const NextEvent next{"standup", kContextNow.addSecs(90), false};
    // Drunk at 09:09:55 with a 20-minute interval, so due at 09:29:55, five seconds ago:
    // 1797067800 - 5 = 1797067795.
    const WaterReminder water{true, kContextNow.addSecs(-20 * 60 - 5), 20};
    EXPECT_EQ(ContextKeys::make(sessions, next, water, kContextNow),
              (QStringList{"agent:cursor:a", "event:standup", "water:1797067795.0"}));
}

} // namespace
