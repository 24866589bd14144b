/*
 * Pins the fixed vocabulary of the notices: the properties of each rule, the raw values of
 * priorities and triggers, and the labels of actions. It then checks how BuddyNotice values are
 * built, compared, merged and sorted by priority, and the sentence an AgentWatch::Change gives for
 * a status change. Most expectations sit in tables or literal strings, so a change to a rule or a
 * wording has to be made here too.
 */
#include "NoticeFixtures.h"

#include <PellandrineCore/notices/AgentWatch.h>
#include <PellandrineCore/notices/BuddyNotice.h>
#include <PellandrineCore/notices/BuddyRule.h>
#include <PellandrineCore/notices/BuddyTrigger.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pellandrine;
using namespace notice_fixtures;

namespace {

TEST(BuddyRuleTest, EveryRuleHasItsFixedProperties)
{
    using P = BuddyPriority;
    using C = BuddyCategory;
    using T = BuddyTrigger;
    // Rows stand in the order of allBuddyRules, since the loop pairs them by index; a new rule
    // needs its row at the same position.
    const struct {
        const char* raw;
        P priority;
        C category;
        T trigger;
        // Compared exactly, which is sound because whole numbers of this size have an exact double
        // form.
        double cooldown;
        bool animates;
        bool oneShot;
    } table[] = {
        { "agentNeedsInput", P::urgent, C::agents, T::startle, 120, true, false },
        { "agentFinished", P::important, C::agents, T::highFive, 0, true, true },
        { "agentStopped", P::important, C::agents, T::shake, 0, true, true },
        { "agentStillWorking", P::info, C::agents, T::typing, 0, false, false },
        { "awayDigest", P::important, C::agents, T::wave, 0, true, true },
        { "meetingSoon", P::important, C::meetings, T::lookAround, 0, true, false },
        { "meetingStart", P::urgent, C::meetings, T::jump, 0, true, false },
        { "claudeLimit", P::important, C::limits, T::peek, 0, true, false },
        { "codexSession", P::important, C::limits, T::peek, 0, true, false },
        { "codexWeek", P::important, C::limits, T::peek, 0, true, false },
        { "batteryLow", P::important, C::system, T::stretch, 1800, true, false },
        { "batteryCritical", P::urgent, C::system, T::sneeze, 1800, true, false },
        { "diskLow", P::important, C::system, T::lookAround, 21600, true, false },
        { "cpuHigh", P::info, C::system, T::typing, 1800, true, false },
        { "water", P::info, C::health, T::drink, 0, true, false },
        { "focusEnded", P::info, C::health, T::dance, 0, true, true },
        { "breakOver", P::info, C::health, T::sip, 0, true, true },
        { "daySummary", P::info, C::health, T::love, 0, true, true },
    };
    // ASSERT rather than EXPECT: with unequal sizes the loop would read past the table or leave
    // rows untested, so the test stops here.
    ASSERT_EQ(std::size(table), allBuddyRules.size());
    for (std::size_t i = 0; i < allBuddyRules.size(); ++i) {
        const auto& row = table[i];
        const BuddyRule rule = allBuddyRules.at(i);
        // Names the row in each failure below, which would otherwise show only the compared
        // values.
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(rawValue(rule), QLatin1String(row.raw));
        // Together with the line above this checks both directions, so no two rules can share a
        // raw value.
        EXPECT_EQ(buddyRuleFromRawValue(QLatin1String(row.raw)), rule);
        EXPECT_EQ(priority(rule), row.priority);
        EXPECT_EQ(category(rule), row.category);
        EXPECT_EQ(trigger(rule), row.trigger);
        EXPECT_EQ(cooldown(rule), row.cooldown);
        EXPECT_EQ(animatesBuddy(rule), row.animates);
        EXPECT_EQ(isOneShot(rule), row.oneShot);
    }
}

TEST(BuddyRawValuesTest, MatchExactlyAndCaseSensitively)
{
    EXPECT_EQ(buddyPriorityFromRawValue(0), BuddyPriority::info);
    EXPECT_EQ(buddyPriorityFromRawValue(2), BuddyPriority::urgent);
    // 3 is one past urgent and -1 one below info; numbers out of range are refused, not clamped to
    // the nearest priority.
    for (const qint64 raw : { qint64(3), qint64(-1), std::numeric_limits<qint64>::max() })
        EXPECT_FALSE(buddyPriorityFromRawValue(raw)) << raw;
    // Merging and queue order rely on this ranking, in which the more urgent priority is the
    // greater value.
    EXPECT_LT(BuddyPriority::info, BuddyPriority::important);
    EXPECT_LT(BuddyPriority::important, BuddyPriority::urgent);

    // Different case, a trailing space, empty text and the mere beginning of "batteryLow" are all
    // refused.
    for (const char* raw : { "AgentNeedsInput", "agentneedsinput", "agentNeedsInput ", "", "battery" })
        EXPECT_FALSE(buddyRuleFromRawValue(QLatin1String(raw))) << raw;

    QStringList triggers;
    for (const auto trigger : allBuddyTriggers) {
        triggers.append(rawValue(trigger));
        EXPECT_EQ(buddyTriggerFromRawValue(rawValue(trigger)), trigger);
    }
    // The list fixes the order of allBuddyTriggers as well as the spelling.
    EXPECT_EQ(triggers,
        QStringList({ "celebrate", "wave", "jump", "spin", "dance", "nod", "shake", "stretch", "wink", "love",
            "startle", "peek", "sip", "typing", "highFive", "drink", "sneeze", "lookAround" }));
    EXPECT_FALSE(buddyTriggerFromRawValue("HighFive"));
}

TEST(BuddyActionTest, LabelsAndEquality)
{
    EXPECT_EQ(BuddyAction::join(QUrl("https://meet.example/a")).label(), "Join");
    EXPECT_EQ(BuddyAction::openAgent(AgentKind::codex).label(), "Open");
    EXPECT_EQ(BuddyAction::openAgent(AgentKind::cursor).label(), "Open");
    EXPECT_EQ(BuddyAction::snooze(60).label(), "Snooze 60 min");
    EXPECT_EQ(BuddyAction::snooze(15).label(), "Snooze 15 min");
    EXPECT_EQ(BuddyAction::openDiskCleanup().label(), "Clean Up");
    EXPECT_EQ(BuddyAction::openInbox().label(), "Show");

    // Equality looks at the kind of action and at what it carries: the URL, the minutes or the
    // agent.
    EXPECT_EQ(BuddyAction::join(QUrl("https://a")), BuddyAction::join(QUrl("https://a")));
    EXPECT_NE(BuddyAction::join(QUrl("https://a")), BuddyAction::join(QUrl("https://b")));
    EXPECT_NE(BuddyAction::snooze(15), BuddyAction::snooze(60));
    EXPECT_NE(BuddyAction::openAgent(AgentKind::codex), BuddyAction::openAgent(AgentKind::cursor));
    EXPECT_NE(BuddyAction::openInbox(), BuddyAction::openDiskCleanup());
    // Equal actions must hash alike, or lookups in a QSet or QHash would miss them.
    EXPECT_EQ(qHash(BuddyAction::snooze(15)), qHash(BuddyAction::snooze(15)));
}

TEST(BuddyNoticeTest, KeepsAtMostTwoActions)
{
    const QList<BuddyAction> three { BuddyAction::openDiskCleanup(), BuddyAction::snooze(60),
        BuddyAction::openInbox() };
    // Counts 0 to 2 come back unchanged; with 3 the first two stay in order and the last,
    // openInbox, is dropped.
    for (qsizetype count = 0; count <= 3; ++count) {
        const BuddyNotice n("id", BuddyRule::diskLow, "t", "d", three.first(count), std::nullopt, at(9), std::nullopt);
        EXPECT_EQ(n.actions(), three.first(std::min<qsizetype>(count, 2))) << count;
    }
}

TEST(BuddyNoticeTest, EqualityTakesEveryField)
{
    // Each unequal case below changes one argument: expiry, session, rule or date, the last by a
    // single second.
    const BuddyNotice base = notice("a", BuddyRule::meetingSoon, at(9), QString("s"), at(10));
    EXPECT_EQ(base, notice("a", BuddyRule::meetingSoon, at(9), QString("s"), at(10)));
    EXPECT_NE(base, notice("a", BuddyRule::meetingSoon, at(9), QString("s"), std::nullopt));
    EXPECT_NE(base, notice("a", BuddyRule::meetingSoon, at(9), std::nullopt, at(10)));
    EXPECT_NE(base, notice("a", BuddyRule::meetingStart, at(9), QString("s"), at(10)));
    EXPECT_NE(base, notice("a", BuddyRule::meetingSoon, at(9, 0, 1), QString("s"), at(10)));
    // The notice was given only a rule; priority, category and trigger follow from it.
    EXPECT_EQ(base.priority(), BuddyPriority::important);
    EXPECT_EQ(base.category(), BuddyCategory::meetings);
    EXPECT_EQ(base.trigger(), BuddyTrigger::lookAround);
}

TEST(BuddyNoticeTest, MergeKeepsTheMoreUrgentOrTheArgument)
{
    // The urgent notice is 20 seconds later and has no expiry, while the important one expires at
    // 11:00, so the results show which notice each field came from.
    const BuddyNotice urgent("needsInput:s", BuddyRule::agentNeedsInput, "Codex needs you", "Waiting.",
        { BuddyAction::openAgent(AgentKind::codex) }, QString("s"), at(9, 0, 20), std::nullopt);
    const BuddyNotice important("finished:s", BuddyRule::agentFinished, "Codex finished", "A run.",
        { BuddyAction::openInbox() }, QString("s"), at(9), at(11));

    // Urgent receiver: its own fields, the other's title summed up, the later date.
    const BuddyNotice a = urgent.merged(important);
    EXPECT_EQ(a.id(), "needsInput:s");
    EXPECT_EQ(a.detail(), "Waiting. Also: Codex finished.");
    EXPECT_EQ(a.date(), at(9, 0, 20));
    // The expiry comes from the base alone: the other notice's 11:00 is not taken over, so the
    // merged notice does not expire.
    EXPECT_EQ(a.expiresAt(), std::nullopt);

    // Urgent argument wins, and the date is the later one though the base is the earlier notice.
    const BuddyNotice b = important.merged(urgent);
    EXPECT_EQ(b.id(), "needsInput:s");
    EXPECT_EQ(b.rule(), BuddyRule::agentNeedsInput);
    EXPECT_EQ(b.actions(), urgent.actions());
    EXPECT_EQ(b.detail(), "Waiting. Also: Codex finished.");

    // Equal priority: the argument is the base.
    const BuddyNotice stopped("stopped:s", BuddyRule::agentStopped, "Codex stopped", "", { BuddyAction::snooze(15) },
        QString("s"), at(8, 59), std::nullopt);
    const BuddyNotice c = important.merged(stopped);
    EXPECT_EQ(c.id(), "stopped:s");
    EXPECT_EQ(c.title(), "Codex stopped");
    EXPECT_EQ(c.actions(), stopped.actions());
    // The stopped notice has an empty detail, and the addition brings its own leading space, so
    // the text starts with a blank.
    EXPECT_EQ(c.detail(), " Also: Codex finished.");
    // The base dates from 08:59, but the later of the two dates is kept.
    EXPECT_EQ(c.date(), at(9));
    EXPECT_EQ(c.expiresAt(), std::nullopt);

    // A base that stays the base sums up every later notice.
    const BuddyNotice third(
        "finished:t", BuddyRule::agentFinished, "Cursor finished", "", {}, QString("s"), at(9), std::nullopt);
    // The urgent notice outranks the third one and stays the base, so its detail grows by one more
    // sentence and the earlier addition is kept.
    EXPECT_EQ(a.merged(third).detail(), "Waiting. Also: Codex finished. Also: Cursor finished.");
}

TEST(BuddyNoticeTest, QueueOrderIsAStableSortByPriority)
{
    // B is urgent, D and E are important, A and C are info; within a priority the order of arrival
    // must remain.
    QList<BuddyNotice> pending { notice("A", BuddyRule::water, at(9)), notice("B", BuddyRule::meetingStart, at(9)),
        notice("C", BuddyRule::cpuHigh, at(9)), notice("D", BuddyRule::diskLow, at(9)),
        notice("E", BuddyRule::batteryLow, at(9)) };
    BuddyNotice::sortInQueueOrder(pending);
    EXPECT_EQ(ids(pending), QStringList({ "B", "D", "E", "A", "C" }));
    // After sorting, indexes 3 and 4 hold A and C, both info. With equal priority the position
    // passed beside each notice decides, and the lower one goes first.
    EXPECT_TRUE(BuddyNotice::queueOrder(pending[3], 0, pending[4], 1));
    EXPECT_FALSE(BuddyNotice::queueOrder(pending[3], 1, pending[4], 0));
    // B is urgent and D important, so B goes first even from position 9 against 0: position only
    // breaks ties.
    EXPECT_TRUE(BuddyNotice::queueOrder(pending[0], 9, pending[1], 0));
}

TEST(AgentWatchChangeTest, LineFollowsTheNewStatus)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using S = AgentStatus;
    // Minutes are rounded down with a floor of one: 754 s gives 12, 150 s gives 2 and 30 s gives
    // 1. The run length shows only in the finished and stopped lines, and a stopped line leaves
    // the detail out. Going idle from finished gives no line, as the run had already ended. The 10
    // min in the stopped lines is the same whatever the run length.
    const struct {
        S from;
        S to;
        std::optional<QString> detail;
        std::optional<double> ranFor;
        std::optional<QString> line;
    } table[] = {
        { S::working, S::needsInput, QString("Approve edit"), 700, QString("Waiting for you \u00B7 Approve edit") },
        { S::idle, S::working, std::nullopt, 700, QString("Started working") },
        { S::working, S::finished, QString("Done"), 754, QString("Finished after 12 min \u00B7 Done") },
        { S::working, S::finished, std::nullopt, 0, QString("Finished after 1 min") },
        { S::working, S::finished, std::nullopt, std::nullopt, QString("Finished") },
        { S::working, S::idle, QString("Editing"), 30, QString("Stopped after 1 min: no activity for 10 min") },
        { S::needsInput, S::idle, std::nullopt, 150, QString("Stopped after 2 min: no activity for 10 min") },
        { S::working, S::idle, std::nullopt, std::nullopt, QString("Stopped: no activity for 10 min") },
        { S::finished, S::idle, QString("x"), 100, std::nullopt },
        // Run lengths from other tools' clocks: a minute at least, held at the integer limit.
        { S::working, S::finished, std::nullopt, -500, QString("Finished after 1 min") },
        { S::working, S::finished, std::nullopt, nan, QString("Finished after 1 min") },
        { S::working, S::finished, std::nullopt, -inf, QString("Finished after 1 min") },
        // Not a number of minutes at all: held like the least, not the largest.
        { S::working, S::finished, std::nullopt, inf, QString("Finished after 1 min") },
        { S::working, S::finished, std::nullopt, 1e300, QString("Finished after 9223372036854775807 min") },
    };
    for (const auto& row : table) {
        AgentWatch::Change change;
        change.sessionID = "s";
        change.from = row.from;
        change.to = row.to;
        change.detail = row.detail;
        change.ranFor = row.ranFor;
        change.at = at(9);
        // The message handles an absent line first, since dereferencing an empty optional is
        // undefined.
        EXPECT_EQ(change.line(), row.line) << (row.line ? qPrintable(*row.line) : "no line");
    }
}

} // namespace
