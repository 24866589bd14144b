/*
 * Checks how the sessions of several readers are merged into one list, ordered and freed of
 * repeated ids. The first two tests use readers with fixed answers, so that only the merging is
 * under test. The last one runs the real readers over an empty home.
 */
#include <PellandrineCore/agents/AntigravityReader.h>
#include <PellandrineCore/agents/ClaudeCodeReader.h>
#include <PellandrineCore/agents/CodexReader.h>
#include <PellandrineCore/agents/CursorReader.h>
#include <PellandrineCore/agents/SessionCollection.h>

#include "AgentFixtures.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace pellandrine;
using agents_test::testNow;

namespace {

// Gives the same sessions whatever home and time it is asked for, so the tests can pass a path
// that need not exist.
class FixedReader final : public AgentSessionReader {
public:
    explicit FixedReader(QList<AgentSession> sessions) : m_sessions(std::move(sessions)) {}
    QList<AgentSession> sessions(const AgentHome&, const QDateTime&) const override { return m_sessions; }

private:
    QList<AgentSession> m_sessions;
};

// The time is given as an age, so a larger number means an older session: 300 is older than 10.
AgentSession collectedSession(const char* id, AgentStatus status, qint64 secondsAgo, const char* title = "")
{
    return AgentSession{id, AgentKind::codex, title, std::nullopt, std::nullopt, status, testNow().addSecs(-secondsAgo)};
}

} // namespace

// Status outranks age: "needs" comes first though it is 9000 s old, and "idle" comes last though
// it is 1 s old. Within a status the newer goes first, so work-new at 10 s precedes work-old at
// 300 s. The ties at 100 s keep the order of their readers, which needs a stable sort or an equal
// rule. The null reader must be skipped.
TEST(SessionCollectionTest, OrdersByStatusThenNewestThenReaderOrder)
{
    const AgentReaderList readers{
        std::make_shared<FixedReader>(QList<AgentSession>{collectedSession("idle", AgentStatus::idle, 1),
                                                          collectedSession("work-old", AgentStatus::working, 300),
                                                          collectedSession("tie-a", AgentStatus::finished, 100)}),
        std::make_shared<FixedReader>(QList<AgentSession>{collectedSession("tie-b", AgentStatus::finished, 100),
                                                          collectedSession("work-new", AgentStatus::working, 10),
                                                          collectedSession("needs", AgentStatus::needsInput, 9000),
                                                          collectedSession("done-new", AgentStatus::finished, 50)}),
        nullptr,
    };
    QStringList ids;
    for (const AgentSession& s : collectSessions(readers, AgentHome(QStringLiteral("/nowhere")), testNow()))
        ids.append(s.id);
    EXPECT_EQ(ids, QStringList({"needs", "work-new", "work-old", "done-new", "tie-a", "tie-b", "idle"}));
}

TEST(SessionCollectionTest, KeepsTheFirstOfRepeatedIDs)
{
    // Two stores can hold the same conversation; consumers key by id.
    const AgentReaderList readers{
        std::make_shared<FixedReader>(QList<AgentSession>{collectedSession("antigravity:c", AgentStatus::finished, 100, "app")}),
        std::make_shared<FixedReader>(QList<AgentSession>{collectedSession("antigravity:c", AgentStatus::finished, 100, "cli"),
                                                          collectedSession("antigravity:c", AgentStatus::working, 500, "run"),
                                                          collectedSession("other", AgentStatus::idle, 1)}),
    };
    const auto sessions = collectSessions(readers, AgentHome(QStringLiteral("/nowhere")), testNow());
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_EQ(sessions[0].id, QStringLiteral("antigravity:c"));
    // The first is meant in the sorted order, not in the readers' order. "run" comes from the
    // second reader and is 400 s older than "app", but working sorts before finished, so it is the
    // one kept. Removing repeats before sorting would keep "app" instead.
    EXPECT_EQ(sessions[0].title, QStringLiteral("run"));
    EXPECT_EQ(sessions[1].id, QStringLiteral("other"));
}

TEST(SessionCollectionTest, AnEmptyHomeGivesNothing)
{
    testing_support::TempHome home;
    // The two readers that take a cache each get their own, so neither can see entries of the
    // other.
    const AgentReaderList readers{std::make_shared<ClaudeCodeReader>(std::make_shared<SessionCache>()),
                                  std::make_shared<CodexReader>(std::make_shared<SessionCache>()),
                                  std::make_shared<CursorReader>(), std::make_shared<AntigravityReader>()};
    // Folders and stores that do not exist must count as having no sessions, not as an error.
    EXPECT_TRUE(collectSessions(readers, AgentHome(home.home()), testNow()).isEmpty());
}
