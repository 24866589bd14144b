/*
 * Pins down the small value types under the agents code: kinds and statuses with their raw values
 * and JSON forms, session equality and hashing, the ageing of a status, and the folders where each
 * agent keeps its data. Decoding is strict, giving nothing for input that does not match exactly.
 * Ageing and locations are worked out from arguments alone, so no clock or real home folder is
 * involved.
 */
#include <PellandrineCore/agents/AgentHome.h>
#include <PellandrineCore/agents/AgentKind.h>
#include <PellandrineCore/agents/AgentSession.h>
#include <PellandrineCore/agents/AgentStatus.h>
#include <PellandrineCore/agents/AgentTiming.h>

#include "AgentFixtures.h"

#include <QtCore/QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pellandrine;

TEST(AgentKindTest, RawValuesMatchExactly)
{
    // Case and spaces count: a capital first letter, all lower case or a trailing space each give
    // no kind.
    const struct {
        const char* raw;
        std::optional<AgentKind> kind;
    } cases[] = {
        {"claudeCode", AgentKind::claudeCode}, {"codex", AgentKind::codex},
        {"cursor", AgentKind::cursor},         {"antigravity", AgentKind::antigravity},
        {"ClaudeCode", std::nullopt},          {"claudecode", std::nullopt},
        {"Cursor", std::nullopt},              {"", std::nullopt},
        {"cursor ", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto kind = AgentKind::fromRawValue(QString::fromLatin1(c.raw));
        EXPECT_EQ(kind.has_value(), c.kind.has_value()) << c.raw;
        // A mismatch in presence has already failed above; this guard keeps the test from reading
        // an empty optional.
        if (kind && c.kind) {
            EXPECT_EQ(AgentKind::Value(*kind), AgentKind::Value(*c.kind)) << c.raw;
        }
    }
}

TEST(AgentKindTest, TextsAndOrderOfAllCases)
{
    // The rows stand in the order allCases must return, as the loop compares both by index. The
    // app id is not the raw value for Claude Code: "claude-desktop" against "claudeCode".
    const struct {
        AgentKind kind;
        const char *raw, *name, *app, *prefix;
    } table[] = {
        {AgentKind::claudeCode, "claudeCode", "Claude Code", "claude-desktop", "claude:"},
        {AgentKind::codex, "codex", "Codex", "codex", "codex:"},
        {AgentKind::cursor, "cursor", "Cursor", "cursor", "cursor:"},
        {AgentKind::antigravity, "antigravity", "Antigravity", "antigravity", "antigravity:"},
    };
    // Stops the test if the count differs, since the loop below reads four entries by index.
    ASSERT_EQ(AgentKind::allCases().size(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto& row = table[i];
        EXPECT_EQ(AgentKind::Value(AgentKind::allCases().at(i)), AgentKind::Value(row.kind));
        EXPECT_EQ(row.kind.rawValue(), QLatin1String(row.raw));
        EXPECT_EQ(row.kind.displayName(), QLatin1String(row.name));
        EXPECT_EQ(row.kind.bundleID(), QLatin1String(row.app));
        EXPECT_EQ(row.kind.idPrefix(), QLatin1String(row.prefix));
        // The error pointer may be null, both when decoding succeeds and when it fails.
        const auto decoded = AgentKind::fromJson(row.kind.toJson(), nullptr);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(AgentKind::Value(*decoded), AgentKind::Value(row.kind));
    }
    QString error;
    // "Codex" is the display name, not the raw value "codex", so it is refused and the reason is
    // written to error.
    EXPECT_FALSE(AgentKind::fromJson(QJsonValue(QStringLiteral("Codex")), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(AgentKind::fromJson(QJsonValue(1), nullptr).has_value());
}

TEST(AgentStatusTest, OrderAndRawValues)
{
    // Starts out of order, so the sort has to do real work. Order and raw value are the same
    // thing: needsInput is 0, working 1, finished 2 and idle 3, which is why each sorted status
    // must equal its index.
    std::vector<AgentStatus> statuses{AgentStatus::idle, AgentStatus::finished, AgentStatus::needsInput,
                                      AgentStatus::working};
    std::sort(statuses.begin(), statuses.end());
    const std::vector<AgentStatus> expected{AgentStatus::needsInput, AgentStatus::working, AgentStatus::finished,
                                            AgentStatus::idle};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(statuses[i].rawValue(), expected[i].rawValue());
        EXPECT_EQ(statuses[i].rawValue(), int(i));
    }
    EXPECT_TRUE(AgentStatus(AgentStatus::needsInput) < AgentStatus::working);
    EXPECT_TRUE(AgentStatus(AgentStatus::idle) >= AgentStatus::finished);

    // Covers numbers just outside 0 to 3, a fraction, a number too large for an int, a digit given
    // as text, and null. None may be rounded, clamped or converted into a status.
    for (const QJsonValue& bad : {QJsonValue(4), QJsonValue(-1), QJsonValue(1.5), QJsonValue(1e300),
                                 QJsonValue(QStringLiteral("1")), QJsonValue()}) {
        EXPECT_FALSE(AgentStatus::fromJson(bad, nullptr).has_value());
    }
    EXPECT_EQ(AgentStatus::fromJson(QJsonValue(2), nullptr)->rawValue(), AgentStatus::finished);
    EXPECT_FALSE(AgentStatus::fromRawValue(4).has_value());
}

TEST(AgentSessionTest, EveryFieldTakesPartInEquality)
{
    const AgentSession base{"claude:a", AgentKind::claudeCode, "t", QStringLiteral("p"), std::nullopt,
                            AgentStatus::working, agents_test::testNow()};
    AgentSession same = base;
    EXPECT_EQ(base, same);
    // Equal sessions must have equal hashes, or a QHash or QSet would fail to find them.
    EXPECT_EQ(qHash(base), qHash(same));

    AgentSession withDetail = base;
    withDetail.detail = QStringLiteral("Done");
    AgentSession emptyDetail = base;
    // The optional holds an empty string here, while base holds nothing. Equality must tell the
    // two apart.
    emptyDetail.detail = QString();
    AgentSession later = base;
    // One millisecond is enough to make sessions differ, so equality does not round to seconds.
    later.updatedAt = base.updatedAt.addMSecs(1);
    AgentSession noProject = base;
    noProject.project.reset();
    AgentSession otherKind = base;
    otherKind.kind = AgentKind::codex;
    for (const AgentSession& other : {withDetail, emptyDetail, later, noProject, otherKind})
        EXPECT_NE(base, other);
    // Absent and empty texts must not collide either.
    EXPECT_NE(qHash(base), qHash(emptyDetail));
}

TEST(AgentTimingTest, AgeingThresholds)
{
    // The limits are inclusive: working lasts through 600 s and finished through 7200 s, and a
    // fraction of a second more turns either into idle. A finished session at 600.5 s shows that
    // the shorter limit is for working alone. needsInput never ages, however old, and a negative
    // age counts as fresh.
    const struct {
        AgentStatus status;
        double age;
        AgentStatus expected;
    } cases[] = {
        {AgentStatus::working, 0, AgentStatus::working},
        {AgentStatus::working, 600, AgentStatus::working},
        {AgentStatus::working, 600.5, AgentStatus::idle},
        {AgentStatus::finished, 600.5, AgentStatus::finished},
        {AgentStatus::finished, 7200, AgentStatus::finished},
        {AgentStatus::finished, 7200.001, AgentStatus::idle},
        {AgentStatus::needsInput, 1e9, AgentStatus::needsInput},
        {AgentStatus::idle, 0, AgentStatus::idle},
        {AgentStatus::working, -30, AgentStatus::working},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AgentTiming::aged(c.status, c.age).rawValue(), c.expected.rawValue())
            << c.status.rawValue() << " at " << c.age;
}

TEST(AgentHomeTest, LinuxLocations)
{
    // Given just the home folder, the config folder defaults to .config inside it. Claude has two
    // project folders, both listed whether or not they exist.
    const AgentHome plain(QStringLiteral("/home/u"));
    EXPECT_EQ(plain.claudeProjectFolders(),
              QStringList({"/home/u/.claude/projects", "/home/u/.config/claude/projects"}));
    EXPECT_EQ(plain.codexSessionsFolder(), QStringLiteral("/home/u/.codex/sessions"));
    EXPECT_EQ(plain.cursorStateDatabase(), QStringLiteral("/home/u/.config/Cursor/User/globalStorage/state.vscdb"));
    EXPECT_EQ(plain.antigravityDatabases(),
              QStringList({"/home/u/.gemini/antigravity/conversation_summaries.db",
                           "/home/u/.gemini/antigravity-cli/conversation_summaries.db"}));

    QProcessEnvironment environment;
    // The trailing slash must not survive as a double slash in the joined path.
    environment.insert(QStringLiteral("CLAUDE_CONFIG_DIR"), QStringLiteral("/srv/claude/"));
    environment.insert(QStringLiteral("CODEX_HOME"), QStringLiteral("/srv/codex"));
    // The two variables act differently: CLAUDE_CONFIG_DIR adds a third folder after the usual
    // two, while CODEX_HOME replaces the default. The config folder argument moves the second
    // Claude folder and the Cursor database.
    const AgentHome custom = AgentHome::fromEnvironment("/home/u", "/xdg/config", environment);
    EXPECT_EQ(custom.claudeProjectFolders(), QStringList({"/home/u/.claude/projects", "/xdg/config/claude/projects",
                                                          "/srv/claude/projects"}));
    EXPECT_EQ(custom.codexSessionsFolder(), QStringLiteral("/srv/codex/sessions"));
    EXPECT_EQ(custom.cursorStateDatabase(), QStringLiteral("/xdg/config/Cursor/User/globalStorage/state.vscdb"));

    // Relative values would resolve against our own working folder: ignored, like XDG does.
    QProcessEnvironment relative;
    relative.insert(QStringLiteral("CLAUDE_CONFIG_DIR"), QStringLiteral("claude"));
    relative.insert(QStringLiteral("CODEX_HOME"), QStringLiteral("codex"));
    // The config folder is relative here too, so all three values are dropped and the locations
    // equal those of the plain home.
    const AgentHome ignored = AgentHome::fromEnvironment("/home/u", "config", relative);
    EXPECT_EQ(ignored.claudeProjectFolders(), plain.claudeProjectFolders());
    EXPECT_EQ(ignored.codexSessionsFolder(), plain.codexSessionsFolder());
    EXPECT_EQ(ignored.cursorStateDatabase(), plain.cursorStateDatabase());
}
