/*
 * Checks three pure steps from agent sessions to what the user reads: which status changes between
 * two lists are worth announcing, the notification made from a session, and the subtitle and age
 * of its row. Changes are found by matching session ids across the previous and current lists.
 * Absent and empty texts are kept apart throughout: an absent project or detail is replaced or
 * left out, an empty one is used as it is.
 */
#include <PellandrineCore/agents/AgentChanges.h>
#include <PellandrineCore/agents/AgentNotification.h>
#include <PellandrineCore/agents/AgentRowText.h>

#include "AgentFixtures.h"

#include <gtest/gtest.h>

using namespace pellandrine;
using agents_test::testNow;

namespace {

// Title and time are the same for every session, so a comparison turns on the id and status the
// test passes. Project and detail are absent unless given.
AgentSession changedSession(const QString& id, AgentStatus status, AgentKind kind = AgentKind::cursor,
                     std::optional<QString> project = std::nullopt, std::optional<QString> detail = std::nullopt)
{
    return AgentSession{id, kind, QStringLiteral("Title"), std::move(project), std::move(detail), status, testNow()};
}

// Flattens the changes to one string such as "b:needs a:finished", so a single comparison covers
// which sessions changed, how and in what order. No changes give an empty string.
QString describe(const QList<AgentChange>& changes)
{
    QStringList out;
    for (const AgentChange& change : changes)
        out << change.session.id + (change.finished ? QStringLiteral(":finished") : QStringLiteral(":needs"));
    return out.join(QLatin1Char(' '));
}

} // namespace

TEST(AgentChangesTest, OnlyWorkingToNeedsInputOrFinishedCounts)
{
    using S = AgentStatus;
    struct Case {
        const char* name;
        QList<AgentSession> previous;
        QList<AgentSession> current;
        const char* expected;
    };
    // A change needs the session in both lists and working in the previous one, so new and
    // vanished sessions give nothing. In the repeated id case the previous list holds a as working
    // and then idle; if the later entry won, the step from idle to finished would be dropped.
    const Case cases[] = {
        {"to needs input", {changedSession("a", S::working)}, {changedSession("a", S::needsInput)}, "a:needs"},
        {"to finished", {changedSession("a", S::working)}, {changedSession("a", S::finished)}, "a:finished"},
        {"ages to idle", {changedSession("a", S::working)}, {changedSession("a", S::idle)}, ""},
        {"stays working", {changedSession("a", S::working)}, {changedSession("a", S::working)}, ""},
        {"new session", {}, {changedSession("a", S::needsInput)}, ""},
        {"vanished", {changedSession("a", S::working)}, {}, ""},
        {"out of needs input", {changedSession("a", S::needsInput)}, {changedSession("a", S::finished)}, ""},
        {"out of idle", {changedSession("a", S::idle)}, {changedSession("a", S::finished)}, ""},
        {"out of finished", {changedSession("a", S::finished)}, {changedSession("a", S::needsInput)}, ""},
        {"in the new list's order",
         {changedSession("a", S::working), changedSession("b", S::working)},
         {changedSession("b", S::needsInput), changedSession("a", S::finished)},
         "b:needs a:finished"},
        // Two stores can repeat an id; the first status stands and nothing fails.
        {"repeated id", {changedSession("a", S::working), changedSession("a", S::idle)}, {changedSession("a", S::finished)}, "a:finished"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(AgentChange::between(c.previous, c.current)), QString::fromLatin1(c.expected)) << c.name;
}

TEST(AgentNotificationTest, TitleBodyAndIdentifier)
{
    // The identifier is the session id unchanged. The title joins the agent's display name with
    // the status, and the body is the project.
    const auto needs = AgentNotification::forSession(changedSession("cursor:1", AgentStatus::needsInput, AgentKind::cursor,
                                                             QStringLiteral("pellandrine")));
    EXPECT_EQ(needs.identifier, "cursor:1");
    EXPECT_EQ(needs.title, "Cursor needs you");
    EXPECT_EQ(needs.body, "pellandrine");
    // Without a project the body falls back to the agent's display name, so it is not left blank.
    const auto done = AgentNotification::forSession(changedSession("claude:x", AgentStatus::finished, AgentKind::claudeCode));
    EXPECT_EQ(done.title, "Claude Code finished");
    EXPECT_EQ(done.body, "Claude Code");
    // An empty project is still the project.
    EXPECT_EQ(AgentNotification::forSession(changedSession("c", AgentStatus::finished, AgentKind::codex, QString())).body, "");
}

TEST(AgentRowTextTest, SubtitleLeavesOutWhatIsAbsent)
{
    EXPECT_EQ(AgentRowText::subtitle(changedSession("a", AgentStatus::idle, AgentKind::codex)), "Codex");
    EXPECT_EQ(AgentRowText::subtitle(changedSession("a", AgentStatus::idle, AgentKind::codex, QStringLiteral("web"),
                                             QStringLiteral("Done"))),
              "Codex · web · Done");
    // The project here is present but empty, so it keeps its place and two separators stand side
    // by side. An absent project, as in the next check, takes its separator away with it.
    EXPECT_EQ(AgentRowText::subtitle(changedSession("a", AgentStatus::idle, AgentKind::antigravity, QString(),
                                             QStringLiteral("Running tests"))),
              "Antigravity ·  · Running tests");
    EXPECT_EQ(AgentRowText::subtitle(changedSession("a", AgentStatus::idle, AgentKind::cursor, std::nullopt,
                                             QStringLiteral("2 files"))),
              "Cursor · 2 files");
}

TEST(AgentRowTextTest, AgeTakesTheLargestWholeUnit)
{
    // Units are cut, not rounded: 3599 s is 59 whole minutes and 21599 s is 5 whole hours. A
    // negative age, from a time ahead of the clock, is held at 0s. A year is the mean Gregorian
    // 31556952 s, or 365.2425 days, and a month is a twelfth of it, 2629746 s, so both begin at
    // uneven second counts.
    const std::pair<qint64, const char*> cases[] = {
        {-30, "0s ago"},    {0, "0s ago"},       {59, "59s ago"},    {60, "1m ago"},    {3599, "59m ago"},
        {3600, "1h ago"},   {21599, "5h ago"},   {86400, "1d ago"},  {604800, "1w ago"}, {2629746, "1mo ago"},
        {31556952, "1y ago"}, {3 * 31556952LL, "3y ago"},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(AgentRowText::age(seconds), QString::fromLatin1(expected)) << seconds;
}
