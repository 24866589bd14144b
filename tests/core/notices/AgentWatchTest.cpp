/*
 * Feeds an AgentWatch hand-made session lists at chosen seconds and checks what it remembers.
 * Successive observe calls build up its last statuses, run starts and log of changes, so the order
 * and times of the calls in a test matter. The digest reads that log back, grouped by session and
 * filtered by time and agent kind. Separately, setFront tracks which agent's app is in front, and
 * focusedAgents answers from that.
 */
#include "NoticeFixtures.h"

#include <PellandrineCore/notices/AgentWatch.h>

#include <gtest/gtest.h>

using namespace pellandrine;
using namespace notice_fixtures;

namespace {

using S = AgentStatus;

// Seconds count from the fixture's at(10), and a negative value gives a moment before a script
// starts.
QDateTime t(int seconds)
{
    return at(10).addSecs(seconds);
}

// Flattens the digest into "session: line" strings, so one comparison checks grouping, order and
// wording together. The default `since` lies a second before t(0), because a change exactly at
// `since` is left out.
QStringList lines(const AgentWatch& watch, const QDateTime& since = t(-1), const QSet<AgentKind>& leaveOut = {})
{
    QStringList out;
    for (const auto& entry : watch.digest(since, leaveOut))
        for (const QString& line : entry.lines)
            out.append(entry.sessionID + ": " + line);
    return out;
}

TEST(AgentWatchTest, RunsCountFromTheFirstWorkingSighting)
{
    // Run lengths are cut to whole minutes, not rounded: 754 s reads as 12 min, 630 s as 10 and
    // 250 - 100 = 150 s as 2. Anything under a minute is raised to 1.
    const struct {
        const char* name;
        QList<std::pair<int, S>> script;
        QStringList expected;
    } table[] = {
        { "first sighting logs nothing, the finish counts from it", { { 0, S::working }, { 754, S::finished } },
            { "s: Finished after 12 min \u00B7 Editing" } },
        { "needing input stays in the run",
            { { 0, S::working }, { 100, S::needsInput }, { 200, S::working }, { 630, S::finished } },
            { "s: Waiting for you \u00B7 Editing", "s: Started working \u00B7 Editing",
                "s: Finished after 10 min \u00B7 Editing" } },
        { "a new run starts at the next working sighting",
            { { 0, S::finished }, { 100, S::working }, { 250, S::finished } },
            { "s: Started working \u00B7 Editing", "s: Finished after 2 min \u00B7 Editing" } },
        { "a short run is a minute", { { 0, S::working }, { 30, S::idle } },
            { "s: Stopped after 1 min: no activity for 10 min" } },
        { "finished to idle is no line", { { 0, S::working }, { 400, S::finished }, { 900, S::idle } },
            { "s: Finished after 6 min \u00B7 Editing" } },
        { "first seen idle: a finish without a run start has no after part", { { 0, S::idle }, { 10, S::finished } },
            { "s: Finished \u00B7 Editing" } },
    };
    for (const auto& row : table) {
        AgentWatch watch(t(-1));
        for (const auto& [seconds, status] : row.script)
            watch.observe({ session("s", status, QString("site"), QString("Editing")) }, t(seconds));
        EXPECT_EQ(lines(watch), row.expected) << row.name;
    }
}

TEST(AgentWatchTest, ChangeRecordsTheSessionAsSeen)
{
    AgentWatch watch(t(0));
    watch.observe({ session("s", S::working, QString("site"), QString("Editing")) }, t(0));
    watch.observe({ session("s", S::finished, QString("other"), std::nullopt) }, t(400));
    ASSERT_EQ(watch.log.size(), 1);
    const AgentWatch::Change& change = watch.log.first();
    EXPECT_EQ(change.project, "other");
    EXPECT_EQ(change.detail, "Editing"); // the old detail when the new session has none
    // The run is measured from the sighting at 0 s to the one at 400 s.
    EXPECT_EQ(change.ranFor, 400.0);
    EXPECT_EQ(change.at, t(400));
    EXPECT_EQ(change.from, S::working);
    // A finish also ends the run, so a later one cannot count from the old start.
    EXPECT_FALSE(watch.runStart.contains("s"));

    // A session that vanishes logs nothing and keeps its last state.
    watch.observe({}, t(410));
    EXPECT_EQ(watch.log.size(), 1);
    EXPECT_TRUE(watch.last.contains("s"));

    // Its run does not outlast the absence, as for the notices: back finished, no run length.
    watch.observe({ session("r", S::working, QString("site"), QString("Editing")) }, t(420));
    watch.observe({}, t(430));
    EXPECT_FALSE(watch.runStart.contains("r"));
    watch.observe({ session("r", S::finished, QString("site"), QString("Editing")) }, t(900));
    ASSERT_EQ(watch.log.size(), 2);
    // The last status outlives the absence, so working to finished is still logged. Had the run
    // start survived as well, the length would be 900 - 420 = 480 s.
    EXPECT_EQ(watch.log.last().ranFor, std::nullopt);
}

TEST(AgentWatchTest, DigestGroupsBySessionAfterSince)
{
    AgentWatch watch(t(0));
    // Each call lists a single session, so the others are absent from it. Their last status is
    // kept, which is why "a" at 20 s still logs a change from working.
    const auto see = [&](int seconds, const QString& id, S status, AgentKind kind, std::optional<QString> project) {
        watch.observe({ session(id, status, std::move(project), std::nullopt, kind) }, t(seconds));
    };
    see(0, "a", S::working, AgentKind::codex, QString("one"));
    see(0, "b", S::working, AgentKind::cursor, std::nullopt);
    see(10, "b", S::needsInput, AgentKind::cursor, std::nullopt);
    see(20, "a", S::needsInput, AgentKind::codex, QString("renamed"));
    see(30, "b", S::working, AgentKind::cursor, std::nullopt);
    see(40, "c", S::working, AgentKind::claudeCode, std::nullopt);
    see(50, "c", S::needsInput, AgentKind::claudeCode, std::nullopt);

    // First sightings log nothing, which leaves four changes: b at 10 s, a at 20, b at 30 and c at
    // 50. Entries follow the earliest change of each session after `since`, hence b, a, c. With
    // `since` at 10 s the first change of b drops out and a comes before it.
    const QList<AgentWatch::DigestEntry> all = watch.digest(t(0), {});
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].sessionID, "b");
    EXPECT_EQ(all[0].lines, QStringList({ "Waiting for you", "Started working" }));
    // Without a project the heading is the agent's name alone; with one it uses the project seen
    // at the change, "renamed" rather than "one".
    EXPECT_EQ(all[0].heading(), "Cursor");
    EXPECT_EQ(all[1].sessionID, "a");
    EXPECT_EQ(all[1].heading(), "Codex \u00B7 renamed");
    EXPECT_EQ(all[1].id(), "a");

    // A change exactly at `since` is out; a left-out kind never counts.
    EXPECT_EQ(lines(watch, t(10)), QStringList({ "a: Waiting for you", "b: Started working", "c: Waiting for you" }));
    EXPECT_EQ(lines(watch, t(10), { AgentKind::cursor, AgentKind::claudeCode }), QStringList({ "a: Waiting for you" }));

    // Six hours later and one more observe, the log is empty.
    watch.observe({}, t(50 + 21600));
    // The change at 50 s is now exactly 21600 s old and stays, while those at 10, 20 and 30 s are
    // gone. One second more drops it too.
    EXPECT_EQ(watch.log.size(), 1);
    watch.observe({}, t(51 + 21600));
    EXPECT_TRUE(watch.log.isEmpty());
    EXPECT_TRUE(watch.digest(t(0), {}).isEmpty());
}

TEST(AgentWatchTest, FrontAndFocus)
{
    AgentWatch watch(t(0));
    EXPECT_FALSE(watch.setFront(AgentKind::codex, t(0)));
    EXPECT_FALSE(watch.setFront(AgentKind::codex, t(5))); // already in front: no time away
    EXPECT_EQ(watch.focusedAgents(t(5)), QSet<AgentKind>({ AgentKind::codex }));
    EXPECT_FALSE(watch.setFront(std::nullopt, t(10)));
    // An agent stays focused for 20 s after it leaves the front: codex left at 10 s, so 30 s still
    // counts and 31 s does not.
    EXPECT_EQ(watch.focusedAgents(t(30)), QSet<AgentKind>({ AgentKind::codex }));
    EXPECT_TRUE(watch.focusedAgents(t(31)).isEmpty());
    // setFront reports a return after at least 120 s away. Codex left at 10 s, so 129 s is one
    // second short; it leaves again at 130 s, and 250 s is just enough. Cursor has never been in
    // front before, so its first arrival is no return.
    EXPECT_FALSE(watch.setFront(AgentKind::codex, t(129)));
    EXPECT_FALSE(watch.setFront(AgentKind::cursor, t(130)));
    EXPECT_TRUE(watch.setFront(AgentKind::codex, t(250)));
    EXPECT_EQ(watch.focusedAgents(t(250)), QSet<AgentKind>({ AgentKind::codex, AgentKind::cursor }));
}

} // namespace
