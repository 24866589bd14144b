/*
 * Pushes notices into a BuddyBubbleQueue and checks which one holds the bubble and which wait, in
 * what order. A push merges with a notice of the same session, takes the bubble from a less urgent
 * one, or joins the waiters; pop moves on to the next waiter that is still fresh, and revise
 * rewrites or withdraws a notice by id. Times are passed in with the notices and with pop, so the
 * age limits are tested without a clock.
 */
#include "NoticeFixtures.h"

#include <PellandrineCore/notices/BuddyBubbleQueue.h>

#include <gtest/gtest.h>

using namespace pellandrine;
using namespace notice_fixtures;

namespace {

using R = BuddyRule;

// Builds a notice dated `seconds` after at(12). The title is made from the id, so the tests can
// recognise a notice by its title after a merge or a revision.
BuddyNotice about(const QString& id, R rule, int seconds, std::optional<QString> sessionID = std::nullopt,
    std::optional<QDateTime> expiresAt = std::nullopt)
{
    return notice(
        id, rule, at(12).addSecs(seconds), std::move(sessionID), std::move(expiresAt), QStringLiteral("Title ") + id);
}

struct Push {
    BuddyNotice notice;
    // What push must return: true when the pushed notice ends up in the bubble, by merging into it
    // or by taking it.
    bool shows;
};

TEST(BuddyBubbleQueueTest, PushMergesTakesOrWaits)
{
    // Waiters are grouped by urgency, as the fourth-last rows show step by step: "i" is current,
    // "m" takes the bubble and "i" waits, "u" takes it and "m" goes ahead of "i". "u2" is only
    // equal to "u", so it waits, but ahead of both. At most five wait, and the one at the end is
    // dropped.
    const struct {
        const char* name;
        QList<Push> pushes;
        QString current;
        QStringList pending;
    } table[] = {
        { "one session within 30 s merges into the bubble",
            { { about("a", R::agentFinished, 0, QString("s")), true },
                { about("b", R::agentStopped, 20, QString("s")), true } },
            "b", {} },
        { "30 s either way still merges",
            { { about("a", R::agentFinished, 30, QString("s")), true },
                { about("b", R::agentStopped, 0, QString("s")), true } },
            "b", {} },
        { "31 s apart waits",
            { { about("a", R::agentFinished, 0, QString("s")), true },
                { about("b", R::agentStopped, 31, QString("s")), false } },
            "a", { "b" } },
        { "31 s apart but more urgent takes the bubble",
            { { about("a", R::agentFinished, 0, QString("s")), true },
                { about("b", R::agentNeedsInput, 31, QString("s")), true } },
            "b", { "a" } },
        { "no session never merges", { { about("a", R::water, 0), true }, { about("b", R::cpuHigh, 1), false } }, "a",
            { "b" } },
        { "urgent takes from important, important from info, equal waits",
            { { about("i", R::water, 0), true }, { about("m", R::diskLow, 1), true },
                { about("u", R::meetingStart, 2), true }, { about("u2", R::batteryCritical, 3), false } },
            "u", { "u2", "m", "i" } },
        { "the loser rejoins at the front of its group",
            { { about("m1", R::diskLow, 0), true }, { about("m2", R::meetingSoon, 1), false },
                { about("u", R::meetingStart, 2), true } },
            "u", { "m1", "m2" } },
        { "a sixth info waiter behind five important ones is dropped",
            { { about("u", R::meetingStart, 0), true }, { about("m1", R::diskLow, 1), false },
                { about("m2", R::diskLow, 2), false }, { about("m3", R::diskLow, 3), false },
                { about("m4", R::diskLow, 4), false }, { about("m5", R::diskLow, 5), false },
                { about("i", R::water, 6), false } },
            "u", { "m1", "m2", "m3", "m4", "m5" } },
        { "merging into a waiter re-sorts it",
            { { about("u", R::meetingStart, 0), true }, { about("m", R::diskLow, 1), false },
                { about("still", R::agentStillWorking, 2, QString("s")), false },
                { about("ask", R::agentNeedsInput, 10, QString("s")), false } },
            "u", { "ask", "m" } },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        BuddyBubbleQueue queue;
        // The result is checked after each push, because a later push may take the bubble again
        // and hide a wrong answer.
        for (const Push& push : row.pushes)
            EXPECT_EQ(queue.push(push.notice), push.shows) << push.notice.id().toStdString();
        // The bubble must be filled before the next line reads through the optional.
        ASSERT_TRUE(queue.current());
        EXPECT_EQ(queue.current()->id(), row.current);
        EXPECT_EQ(ids(queue.pending()), row.pending);
    }
}

TEST(BuddyBubbleQueueTest, MergedBubbleSumsUpTheOlderEqual)
{
    BuddyBubbleQueue queue;
    (void)queue.push(about("a", R::agentFinished, 0, QString("s")));
    ASSERT_TRUE(queue.push(about("b", R::agentStopped, 20, QString("s"))));
    // The pushed notice keeps its own detail, and the title of the one it absorbed is added behind
    // it.
    EXPECT_EQ(queue.current()->detail(), "detail Also: Title a.");
    EXPECT_EQ(queue.current()->date(), at(12, 0, 20));

    // The waiting still-working notice merged with a needs-input one takes its rule and priority.
    (void)queue.push(about("still", R::agentStillWorking, 100, QString("t")));
    (void)queue.push(about("ask", R::agentNeedsInput, 110, QString("t")));
    // Session "t" differs from the bubble's "s", so these two can only merge with each other,
    // among the waiters.
    ASSERT_EQ(queue.pending().size(), 1);
    EXPECT_EQ(queue.pending().first().rule(), R::agentNeedsInput);
    EXPECT_EQ(queue.pending().first().detail(), "detail Also: Title still.");
}

TEST(BuddyBubbleQueueTest, PopSkipsStaleAndExpired)
{
    // "u" is the most urgent, so it holds the bubble while the other four wait to be popped.
    BuddyBubbleQueue queue;
    (void)queue.push(about("u", R::meetingStart, 0));
    (void)queue.push(about("old", R::diskLow, 0));
    (void)queue.push(about("expired", R::diskLow, 100, std::nullopt, at(12, 6, 1)));
    (void)queue.push(about("fresh", R::diskLow, 2));
    (void)queue.push(about("kept", R::water, 60, std::nullopt, at(12, 7)));

    // Waiting in queue order: old (12:00:00), expired (12:01:40, expires 12:06:01), fresh (12:00:02),
    // kept (12:01:00, expires 12:07).
    const struct {
        QDateTime now;
        std::optional<QString> next;
    } pops[] = {
        { at(12, 5, 0), QString("old") }, // exactly 300 s old: kept
        { at(12, 5, 3), QString("expired") }, // "fresh" is 301 s old now
        { at(12, 6, 0), QString("kept") },
        { at(12, 6, 1), std::nullopt },
    };
    // Each pop ends the notice shown before it, so the rows build on one another. At 12:06:00
    // "fresh" is 358 s old and is skipped, while "kept" is exactly 300 s old and still shows. The
    // last pop finds nothing waiting and must leave the bubble empty.
    for (const auto& pop : pops) {
        const auto next = queue.pop(pop.now);
        EXPECT_EQ(next ? std::optional<QString>(next->id()) : std::nullopt, pop.next)
            << pop.now.toString().toStdString();
        EXPECT_EQ(queue.current() ? std::optional<QString>(queue.current()->id()) : std::nullopt, pop.next);
    }

    BuddyBubbleQueue expiring;
    (void)expiring.push(about("u", R::meetingStart, 0));
    (void)expiring.push(about("x", R::diskLow, 0, std::nullopt, at(12, 1)));
    // A notice is already out at the very moment it expires, even though "x" is only 60 s old
    // here. The age limit is the other way round: exactly 300 s still passes.
    EXPECT_FALSE(expiring.pop(at(12, 1)));

    // An empty queue: the next push is current at once.
    EXPECT_TRUE(expiring.push(about("n", R::water, 70)));
    EXPECT_EQ(expiring.current()->id(), "n");
    expiring.clear();
    EXPECT_FALSE(expiring.current());
    EXPECT_TRUE(expiring.pending().isEmpty());
}

TEST(BuddyBubbleQueueTest, ReviseReplacesOrWithdrawsWhereverTheNoticeIs)
{
    // Lists the bubble's title first and then the waiters in order; "-" marks an empty bubble.
    const auto titles = [](const BuddyBubbleQueue& queue) {
        QStringList shown{queue.current() ? queue.current()->title() : QStringLiteral("-")};
        for (const BuddyNotice& waiting : queue.pending())
            shown << waiting.title();
        return shown;
    };
    // All three are equally urgent, so "a" keeps the bubble and "b" and "c" wait in the order they
    // came.
    const auto queueOf = [] {
        BuddyBubbleQueue queue;
        (void)queue.push(about("a", R::diskLow, 0));
        (void)queue.push(about("b", R::diskLow, 1));
        (void)queue.push(about("c", R::diskLow, 2));
        return queue;
    };
    const struct {
        const char* name;
        const char* id;
        bool replaced;
        // The result revise must return: whether the id belonged to the notice in the bubble. It
        // is false for a waiter and for an unknown id alike.
        bool wasCurrent;
        QStringList after;
    } table[] = {
        {"the bubble's notice with new words", "a", true, true, {"New", "Title b", "Title c"}},
        {"a waiting one with new words", "b", true, false, {"Title a", "New", "Title c"}},
        {"the bubble's notice withdrawn", "a", false, true, {"-", "Title b", "Title c"}},
        {"a waiting one withdrawn", "c", false, false, {"Title a", "Title b"}},
        {"an id the queue does not hold", "z", false, false, {"Title a", "Title b", "Title c"}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // revise changes the queue, so each row starts from a new one.
        BuddyBubbleQueue queue = queueOf();
        const QString id = QString::fromLatin1(row.id);
        // An empty replacement withdraws the notice; a filled one keeps the same id and changes
        // the title.
        const std::optional<BuddyNotice> replacement
            = row.replaced ? std::optional(notice(id, R::diskLow, at(12), std::nullopt, std::nullopt, "New"))
                           : std::nullopt;
        EXPECT_EQ(queue.revise(id, replacement), row.wasCurrent);
        // Withdrawing the bubble's notice moves no waiter up. The bubble stays empty until the
        // next pop.
        EXPECT_EQ(titles(queue), row.after);
    }
    // After the bubble's notice was withdrawn, the next pop shows the next one.
    BuddyBubbleQueue queue = queueOf();
    (void)queue.revise("a", std::nullopt);
    EXPECT_EQ(queue.pop(at(12, 1))->id(), "b");
}

} // namespace
