#include <PellandrineCore/assistant/AgentsStatusText.h>

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

AgentSession agentsStatusSession(AgentKind kind, AgentStatus status, const QDateTime& updatedAt,
                                 std::optional<QString> project = {}, std::optional<QString> detail = {})
{
    AgentSession session;
    session.id = QStringLiteral("s") + QString::number(updatedAt.toSecsSinceEpoch());
    session.kind = kind;
    session.status = status;
    session.updatedAt = updatedAt;
    session.project = std::move(project);
    session.detail = std::move(detail);
    return session;
}

TEST(AgentsStatusTextTest, OneLinePerSessionThatIsNotIdle)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
    const QList<AgentSession> sessions{
        agentsStatusSession(AgentKind::codex, AgentStatus::working, now.addSecs(-90)),
        agentsStatusSession(AgentKind::claudeCode, AgentStatus::idle, now.addSecs(-30), "quiet"),
        agentsStatusSession(AgentKind::claudeCode, AgentStatus::needsInput, now.addSecs(-3599), "shop", "Allow Bash?"),
        agentsStatusSession(AgentKind::antigravity, AgentStatus::finished, now.addSecs(30), "site"),
    };
    EXPECT_EQ(AgentsStatusText::text(sessions, now),
              QString::fromUtf8("Codex · - · working ·  · 1 min ago\n"
                                "Claude Code · shop · needsInput · Allow Bash? · 59 min ago\n"
                                "Antigravity · site · finished ·  · 0 min ago"));
}

TEST(AgentsStatusTextTest, SaysSoWhenNoneIsActive)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
    EXPECT_EQ(AgentsStatusText::text({}, now), QStringLiteral("No agent sessions are active."));
    EXPECT_EQ(AgentsStatusText::text({agentsStatusSession(AgentKind::cursor, AgentStatus::idle, now)}, now),
              QStringLiteral("No agent sessions are active."));
}

} // namespace
