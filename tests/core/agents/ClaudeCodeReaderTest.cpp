/*
 * Checks how Claude Code's JSON-lines logs turn into agent sessions. Two tables of log lines,
 * oldest first, go straight to sessionFromLines() and pin down status, detail, title and project;
 * each case runs under both LineScan modes, which have to agree. The remaining tests write logs
 * with chosen modification times into a temporary home and read them through sessions(), covering
 * which files count, how a session ages, how the cache takes part and what damaged logs do. A
 * session's age comes from the time of its file, not from timestamps inside the lines.
 */
#include <PellandrineCore/agents/ClaudeCodeReader.h>

#include "AgentFixtures.h"
#include "support/TempHome.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcessEnvironment>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace pellandrine;
using agents_test::jsonl;
using agents_test::testNow;
using agents_test::writeFile;

namespace {

// What a session has to show when the lines yield one.
struct Expected {
    AgentStatus status;
    QString detail;
    QString title;
    // Empty when no line names a usable folder; without a custom title, the title then falls back
    // to "Claude Code".
    std::optional<QString> project;
};

// One tail of a log and its outcome. An empty expected value means the lines must give no session
// at all, which differs from a session with default texts.
struct Case {
    const char* name;
    QList<QByteArray> lines; // oldest first
    std::optional<Expected> expected;
};

// Carries no custom title, so its folder supplies both the project and the title: "/home/me/proj"
// gives "proj" twice.
const QByteArray kUser = R"({"type":"user","cwd":"/home/me/proj","message":{"role":"user","content":"hi"}})";
// The text block stands before the tool call, so the detail "Bash" shows that blocks of other
// types are passed over.
const QByteArray kToolUse =
    R"({"type":"assistant","cwd":"/home/me/proj","message":{"stop_reason":"tool_use","content":[{"type":"text","text":"x"},{"type":"tool_use","name":"Bash"}]}})";
const QByteArray kEndTurn =
    R"({"type":"assistant","cwd":"/home/me/proj","message":{"stop_reason":"end_turn","content":[{"type":"text","text":"ok"}]}})";

// Status, title and project are each taken from the newest line that can supply them, and these
// may be three different lines. With kUser followed by a progress line in "/a/two/", the status
// still comes from kUser while the project becomes "two". A value of the wrong type counts as
// missing, so the search goes on to older lines: a custom title of {} is passed over and "Valid"
// is found. An empty string is a value, though, and ends the search.
const std::vector<Case>& cases()
{
    static const std::vector<Case> table{
        {"user line is thinking", {kToolUse, kUser}, Expected{AgentStatus::working, "Thinking", "proj", "proj"}},
        {"tool call names the detail", {kUser, kToolUse}, Expected{AgentStatus::working, "Bash", "proj", "proj"}},
        {"end turn is done", {kUser, kEndTurn}, Expected{AgentStatus::finished, "Done", "proj", "proj"}},
        {"stop sequence is done",
         {R"({"type":"assistant","message":{"stop_reason":"stop_sequence"}})"},
         Expected{AgentStatus::finished, "Done", "Claude Code", std::nullopt}},
        {"null stop reason without tool is working",
         {R"({"type":"assistant","message":{"stop_reason":null,"content":[{"type":"text"}]}})"},
         Expected{AgentStatus::working, "Working", "Claude Code", std::nullopt}},
        {"other stop reason, tool without name",
         {R"({"type":"assistant","message":{"stop_reason":"max_tokens","content":[{"type":"tool_use","name":3}]}})"},
         Expected{AgentStatus::working, "Working", "Claude Code", std::nullopt}},
        {"newest tool call in content wins",
         {R"({"type":"assistant","message":{"content":[{"type":"tool_use","name":"A"},{"type":"tool_use","name":"B"},{"type":"text"}]}})"},
         Expected{AgentStatus::working, "B", "Claude Code", std::nullopt}},
        {"content holding a non-object counts as absent",
         {R"({"type":"assistant","message":{"content":[{"type":"tool_use","name":"A"},"text"]}})"},
         Expected{AgentStatus::working, "Working", "Claude Code", std::nullopt}},
        {"message of the wrong type", {R"({"type":"assistant","message":"end_turn"})"},
         Expected{AgentStatus::working, "Working", "Claude Code", std::nullopt}},
        {"stop reason of the wrong type",
         {R"({"type":"assistant","message":{"stop_reason":["end_turn"],"content":{"type":"tool_use"}}})"},
         Expected{AgentStatus::working, "Working", "Claude Code", std::nullopt}},
        {"newer custom title wins",
         {R"({"type":"custom-title","customTitle":"Old"})", R"({"type":"custom-title","customTitle":"New"})", kUser},
         Expected{AgentStatus::working, "Thinking", "New", "proj"}},
        {"custom title that is not a string does not end the search",
         {R"({"type":"custom-title","customTitle":"Valid"})", R"({"type":"custom-title","customTitle":{}})", kUser},
         Expected{AgentStatus::working, "Thinking", "Valid", "proj"}},
        {"an empty custom title is still the title",
         {R"({"type":"custom-title","customTitle":""})", kUser}, Expected{AgentStatus::working, "Thinking", "", "proj"}},
        {"no title and no folder", {R"({"type":"user"})"},
         Expected{AgentStatus::working, "Thinking", "Claude Code", std::nullopt}},
        {"folder from an older line", {R"({"type":"progress","cwd":"/a/older"})", R"({"type":"user","cwd":5})"},
         Expected{AgentStatus::working, "Thinking", "older", "older"}},
        {"folder from the newest line that has one", {kUser, R"({"type":"progress","cwd":"/a/two/"})"},
         Expected{AgentStatus::working, "Thinking", "two", "two"}},
        {"escaped texts are read like plain ones",
         {R"({"type":"custom\u002dtitle","customTitle":"Esc"})", R"({"type":"\u0075ser","\u0063wd":"/x/pr\u006Fj"})"},
         Expected{AgentStatus::working, "Thinking", "Esc", "proj"}},
        // Found by fuzzing: the parser reads an unknown escape as the letter itself.
        {"leniently escaped type",
         {R"({"type":"custom'title","customTitle":"T"})", R"({"type":"assist\ant","missage":{"stop_reason":"end_turn"}})"},
         Expected{AgentStatus::working, "Working", "Claude Code", std::nullopt}},
        {"leniently escaped custom title", {R"({"type":"custom\-title","customTitle":"L"})", kEndTurn},
         Expected{AgentStatus::finished, "Done", "L", "proj"}},
        {"only other line types give no session",
         {R"({"type":"summary","summary":"s","cwd":"/a/b"})", R"({"type":"custom-title","customTitle":"T"})"},
         std::nullopt},
        {"a type of the wrong kind is no conversation line", {R"({"type":["user"]})", R"({"type":null})"}, std::nullopt},
        {"lines that are not objects", {"[1]", "42", "\"user\"", "{\"type\":\"user\"", "null"}, std::nullopt},
    };
    return table;
}

// A turn as current versions of Claude Code write it: every assistant line carries a null stop
// reason, the Stop hook reports through a progress line, and system lines close the turn.
const QList<QByteArray> kCurrentTurn{
    R"({"type":"user","cwd":"/home/me/shop","sessionId":"s-1","message":{"role":"user","content":"run the tests"},"timestamp":"2026-06-01T10:00:00.000Z"})",
    R"({"type":"assistant","cwd":"/home/me/shop","requestId":"req_1","message":{"id":"msg_1","role":"assistant","stop_reason":null,"content":[{"type":"tool_use","id":"toolu_1","name":"Bash","input":{"command":"make test"}}],"usage":{"input_tokens":4,"output_tokens":30}},"timestamp":"2026-06-01T10:00:02.000Z"})",
    R"({"type":"user","cwd":"/home/me/shop","message":{"role":"user","content":[{"type":"tool_result","tool_use_id":"toolu_1","content":"42 passed"}]},"timestamp":"2026-06-01T10:00:09.000Z"})",
    R"({"type":"assistant","cwd":"/home/me/shop","requestId":"req_2","message":{"id":"msg_2","role":"assistant","stop_reason":null,"content":[{"type":"text","text":"All 42 pass."}],"usage":{"input_tokens":6,"output_tokens":12}},"timestamp":"2026-06-01T10:00:11.000Z"})",
    R"({"type":"progress","cwd":"/home/me/shop","data":{"type":"hook_progress","hookEvent":"Stop","hookName":"Stop"},"timestamp":"2026-06-01T10:00:11.100Z"})",
    R"({"type":"system","subtype":"stop_hook_summary","cwd":"/home/me/shop","hookCount":1,"preventedContinuation":false,"timestamp":"2026-06-01T10:00:11.200Z"})",
    R"({"type":"system","subtype":"turn_duration","cwd":"/home/me/shop","durationMs":11200,"timestamp":"2026-06-01T10:00:11.300Z"})",
};
// The same turn as older versions wrote it: the last assistant line carries the stop reason.
const QList<QByteArray> kOlderTurn{
    R"({"type":"user","cwd":"/home/me/shop","message":{"role":"user","content":"run the tests"}})",
    R"({"type":"assistant","cwd":"/home/me/shop","message":{"stop_reason":"tool_use","content":[{"type":"tool_use","name":"Bash","input":{}}]}})",
    R"({"type":"user","cwd":"/home/me/shop","message":{"role":"user","content":[{"type":"tool_result","tool_use_id":"toolu_1","content":"42 passed"}]}})",
    R"({"type":"assistant","cwd":"/home/me/shop","message":{"stop_reason":"end_turn","content":[{"type":"text","text":"All 42 pass."}]}})",
};

// Takes the first list by value, so appending leaves shared constants such as kCurrentTurn
// untouched.
QList<QByteArray> plus(QList<QByteArray> lines, const QList<QByteArray>& more)
{
    lines.append(more);
    return lines;
}

// Unlike Case, this has no way to expect a missing session: every entry must yield one. Title and
// project are left to the other table.
struct TurnEnding {
    const char* name;
    QList<QByteArray> lines; // oldest first
    AgentStatus status;
    const char* detail;
};

// With nothing after it, this line means the answer is still being written; it takes a later line
// to end the turn.
const QByteArray kNullStopText =
    R"({"type":"assistant","cwd":"/home/me/shop","message":{"stop_reason":null,"content":[{"type":"text","text":"Looking."}]}})";
// Names Edit where the recorded turns use Bash, so a detail of "Edit" proves that it came from
// this line.
const QByteArray kNullStopTool =
    R"({"type":"assistant","cwd":"/home/me/shop","message":{"stop_reason":null,"content":[{"type":"tool_use","name":"Edit","input":{}}]}})";
// This line and kTurnDuration each close a turn without the other, and neither names a folder.
const QByteArray kStopHookSummary = R"({"type":"system","subtype":"stop_hook_summary","hookCount":1})";
const QByteArray kTurnDuration = R"({"type":"system","subtype":"turn_duration","durationMs":5000})";
// Opens a new turn. Placed after a closed one, it has to bring the session back to working.
const QByteArray kPrompt = R"({"type":"user","cwd":"/home/me/shop","message":{"role":"user","content":"now the docs"}})";

// The newest line that says something about the turn decides. In "a tool call still open",
// turn_duration closes the first turn, but the prompt and tool call after it open a second, so the
// result is "Edit" and not "Done". System lines of other subtypes, or without one, are passed over
// and the tool call before them still counts. An interruption is recognised as plain text or as a
// text block, but not when the marker is merely quoted later in a prompt.
const std::vector<TurnEnding>& turnEndings()
{
    // Index 4 of kCurrentTurn is the Stop hook's progress line; adding or removing lines before it
    // in that list would silently change the case that uses it.
    static const std::vector<TurnEnding> table{
        {"current log: the turn closed by system lines", kCurrentTurn, AgentStatus::finished, "Done"},
        {"older log: end_turn stop reason", kOlderTurn, AgentStatus::finished, "Done"},
        {"stop_sequence stop reason",
         {kPrompt, R"({"type":"assistant","message":{"stop_reason":"stop_sequence","content":[]}})"},
         AgentStatus::finished, "Done"},
        {"stop_hook_summary after a null stop reason", {kPrompt, kNullStopText, kStopHookSummary},
         AgentStatus::finished, "Done"},
        {"turn_duration after a null stop reason", {kPrompt, kNullStopText, kTurnDuration}, AgentStatus::finished,
         "Done"},
        {"the Stop hook's progress line between", plus({kPrompt, kNullStopText}, {kCurrentTurn.at(4), kStopHookSummary}),
         AgentStatus::finished, "Done"},
        {"interrupted by the user",
         {kPrompt, kNullStopTool,
          R"({"type":"user","message":{"role":"user","content":[{"type":"text","text":"[Request interrupted by user]"}]}})"},
         AgentStatus::finished, "Done"},
        {"interrupted during a tool call",
         {kPrompt, kNullStopTool, R"({"type":"user","message":{"role":"user","content":"[Request interrupted by user for tool use]"}})"},
         AgentStatus::finished, "Done"},
        {"a null stop reason and nothing after: still answering", {kPrompt, kNullStopText}, AgentStatus::working,
         "Working"},
        {"a tool call still open", {kPrompt, kNullStopText, kTurnDuration, kPrompt, kNullStopTool},
         AgentStatus::working, "Edit"},
        {"a new prompt after an ended turn", plus(kCurrentTurn, {kPrompt}), AgentStatus::working, "Thinking"},
        {"a new prompt after an older ended turn", plus(kOlderTurn, {kPrompt}), AgentStatus::working, "Thinking"},
        {"a prompt that only quotes the interruption",
         {kTurnDuration, R"({"type":"user","message":{"role":"user","content":"why [Request interrupted by user]?"}})"},
         AgentStatus::working, "Thinking"},
        {"other system lines do not end a turn",
         {kPrompt, kNullStopTool, R"({"type":"system","subtype":"compact_boundary"})",
          R"({"type":"system","subtype":"api_error"})", R"({"type":"system"})"},
         AgentStatus::working, "Edit"},
    };
    return table;
}

// Compares one result with its case. ASSERT_EQ returns from this helper only, so after a failure
// the caller's loop goes on with the next case.
void expectSession(const std::optional<AgentSession>& session, const Case& c)
{
    ASSERT_EQ(session.has_value(), c.expected.has_value()) << c.name;
    // Reached without a session only when none was expected, and the checks below would then
    // dereference an empty optional.
    if (!session)
        return;
    EXPECT_EQ(session->id, QStringLiteral("claude:s-1")) << c.name;
    EXPECT_EQ(session->kind, AgentKind::claudeCode) << c.name;
    EXPECT_EQ(session->status.rawValue(), c.expected->status.rawValue()) << c.name;
    EXPECT_EQ(session->detail, c.expected->detail) << c.name;
    EXPECT_EQ(session->title, c.expected->title) << c.name;
    EXPECT_EQ(session->project, c.expected->project) << c.name;
    // The time is the one handed in by the caller, unchanged.
    EXPECT_EQ(session->updatedAt, testNow()) << c.name;
}

} // namespace

TEST(ClaudeCodeReaderTest, StatusDetailAndTitleFromTheTail)
{
    // The case name appears in a failure but the scan mode does not, so a case failing once
    // instead of twice points to a difference between the modes.
    for (const Case& c : cases()) {
        for (const LineScan scan : {LineScan::byteFilter, LineScan::parseEvery})
            expectSession(ClaudeCodeReader::sessionFromLines(c.lines, "s-1", testNow(), scan), c);
    }
}

TEST(ClaudeCodeReaderTest, TurnEndings)
{
    for (const TurnEnding& c : turnEndings()) {
        for (const LineScan scan : {LineScan::byteFilter, LineScan::parseEvery}) {
            const auto session = ClaudeCodeReader::sessionFromLines(c.lines, "s-1", testNow(), scan);
            // Being in the test body, this ends the whole test on failure, which keeps the
            // dereferences below from touching an empty optional.
            ASSERT_TRUE(session.has_value()) << c.name;
            EXPECT_EQ(session->status.rawValue(), c.status.rawValue()) << c.name;
            EXPECT_EQ(session->detail, QString::fromLatin1(c.detail)) << c.name;
        }
    }
}

TEST(ClaudeCodeReaderTest, LogsOfBothShapesFinishAndAge)
{
    testing_support::TempHome home;
    // The fixed point for the ages below. The same two files are seen at 60 s, 7200 s and 7201 s
    // just by passing a different now.
    const QDateTime changed = testNow().addSecs(-60);
    writeFile(home.path(".claude/projects/-home-me-shop/current.jsonl"), jsonl(kCurrentTurn), changed);
    writeFile(home.path(".claude/projects/-home-me-shop/older.jsonl"), jsonl(kOlderTurn), changed);
    const ClaudeCodeReader reader(std::make_shared<SessionCache>());
    const AgentHome agentHome(home.home());
    // 7200 s is the last age at which an ended turn still shows as finished, so both times expect
    // the same result.
    for (const QDateTime& now : {testNow(), changed.addSecs(7200)}) {
        const auto sessions = reader.sessions(agentHome, now);
        ASSERT_EQ(sessions.size(), 2);
        for (const AgentSession& session : sessions) {
            EXPECT_EQ(session.status.rawValue(), AgentStatus::finished) << session.id.toStdString();
            EXPECT_EQ(session.detail, QStringLiteral("Done"));
            EXPECT_EQ(session.project, QStringLiteral("shop"));
        }
    }
    for (const AgentSession& session : reader.sessions(agentHome, changed.addSecs(7201)))
        EXPECT_EQ(session.status.rawValue(), AgentStatus::idle) << session.id.toStdString();
}

TEST(ClaudeCodeReaderTest, ReadsOnlyLogsDirectlyInProjectFolders)
{
    testing_support::TempHome home;
    const QDateTime recent = testNow().addSecs(-60);
    const QString projects = home.path(".claude/projects");
    // Of the five logs only this one qualifies. direct.jsonl lies above the project folders,
    // agent-1.jsonl lies too deep, old.jsonl is one second past six hours (21600 s), and
    // summary.jsonl holds no conversation line.
    writeFile(projects + "/-home-me-proj/s-1.jsonl", jsonl({kUser}), recent);
    writeFile(projects + "/direct.jsonl", jsonl({kUser}), recent);
    writeFile(projects + "/-home-me-proj/s-1/subagents/agent-1.jsonl", jsonl({kUser}), recent);
    writeFile(projects + "/-home-me-proj/old.jsonl", jsonl({kUser}), testNow().addSecs(-21601));
    writeFile(projects + "/-home-me-other/summary.jsonl", jsonl({R"({"type":"summary"})"}), recent);

    const ClaudeCodeReader reader(std::make_shared<SessionCache>());
    const auto sessions = reader.sessions(AgentHome(home.home()), testNow());
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions.first().id, QStringLiteral("claude:s-1"));
    // The session carries the file's modification time, not the time of the read.
    EXPECT_EQ(sessions.first().updatedAt, recent);
}

// The file does not change between the reads and one reader with one cache serves them all. A
// status stored in its aged form would be wrong on a later read, so ageing has to be worked out
// from the now of each call.
TEST(ClaudeCodeReaderTest, AgesThroughTheCache)
{
    testing_support::TempHome home;
    const QDateTime changed = testNow().addSecs(-3600);
    writeFile(home.path(".claude/projects/p/s.jsonl"), jsonl({kUser, kEndTurn}), changed);
    const ClaudeCodeReader reader(std::make_shared<SessionCache>());
    const AgentHome agentHome(home.home());
    EXPECT_EQ(reader.sessions(agentHome, changed.addSecs(7200)).first().status.rawValue(), AgentStatus::finished);
    EXPECT_EQ(reader.sessions(agentHome, changed.addSecs(7201)).first().status.rawValue(), AgentStatus::idle);
    // Ageing replaces the status alone; the detail still tells how the turn ended.
    EXPECT_EQ(reader.sessions(agentHome, changed.addSecs(7201)).first().detail, QStringLiteral("Done"));
}

TEST(ClaudeCodeReaderTest, ReadsEveryLinuxLocationOnce)
{
    testing_support::TempHome home;
    const QDateTime recent = testNow().addSecs(-60);
    writeFile(home.path(".claude/projects/p/home.jsonl"), jsonl({kUser}), recent);
    writeFile(home.configHome() + "/claude/projects/p/xdg.jsonl", jsonl({kUser}), recent);
    writeFile(home.root() + "/elsewhere/projects/p/env.jsonl", jsonl({kUser}), recent);

    // Starts out empty, so a CLAUDE_CONFIG_DIR set on the machine running the tests cannot leak
    // in.
    QProcessEnvironment environment;
    environment.insert("CLAUDE_CONFIG_DIR", home.root() + "/elsewhere");
    const AgentHome agentHome = AgentHome::fromEnvironment(home.home(), home.configHome(), environment);
    const ClaudeCodeReader reader(std::make_shared<SessionCache>());
    QStringList ids;
    for (const AgentSession& session : reader.sessions(agentHome, testNow()))
        ids.append(session.id);
    // All three logs have the same modification time, so this order reflects the locations: the
    // home folder, the XDG configuration folder, then the one named by the variable.
    EXPECT_EQ(ids, QStringList({"claude:home", "claude:xdg", "claude:env"}));

    // The same folder reached through a link is read once.
    QProcessEnvironment linked;
    // Without the link the folder would simply be missing and the count below would still be 2, so
    // a failed symlink() has to stop the test.
    ASSERT_EQ(::symlink(QFile::encodeName(home.path(".claude")).constData(),
                        QFile::encodeName(home.root() + "/link").constData()),
              0);
    linked.insert("CLAUDE_CONFIG_DIR", home.root() + "/link");
    // The two are home.jsonl and xdg.jsonl. This environment names the link instead of
    // "elsewhere", so env.jsonl is out of reach, and a second visit to .claude through the link
    // would have made it three.
    EXPECT_EQ(reader.sessions(AgentHome::fromEnvironment(home.home(), home.configHome(), linked), testNow()).size(), 2);
}

TEST(ClaudeCodeReaderTest, BadLogsGiveFewerSessionsNeverACrash)
{
    testing_support::TempHome home;
    const QDateTime recent = testNow().addSecs(-60);
    const QString project = home.path(".claude/projects/p");

    // One line of 50 MB: the tail window lies inside it, so nothing is parsed.
    QByteArray huge(50 * 1024 * 1024, 'x');
    // Together with the closing part below, this makes the line a valid user line. Were it parsed
    // whole, it would give a session, so its absence from the result is a real check.
    huge.prepend(R"({"type":"user","pad":")");
    huge.append("\"}\n");
    writeFile(project + "/huge.jsonl", huge, recent);
    // chopped(1) drops the final newline, as in a log whose last line is still being written.
    writeFile(project + "/huge-no-newline.jsonl", huge.chopped(1), recent);
    // Garbage of every sort, and nesting beyond any parser's depth.
    writeFile(project + "/garbage.jsonl",
              QByteArray(1, '\0') + "\xff\xfe{\"type\":\"user\"\n" + QByteArray(200000, '[') + "\n\x80\x81\n{{{{\n",
              recent);
    writeFile(project + "/empty.jsonl", "", recent);
    // The one sound log among the damaged ones: it shows that they are skipped one by one and do
    // not end the listing.
    writeFile(project + "/good.jsonl", jsonl({kUser}), recent);

    const ClaudeCodeReader reader(std::make_shared<SessionCache>());
    const auto sessions = reader.sessions(AgentHome(home.home()), testNow());
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions.first().id, QStringLiteral("claude:good"));

    // A log deleted between listing and reading gives nothing.
    EXPECT_FALSE(ClaudeCodeReader::parseLog(project + "/deleted.jsonl", recent).has_value());
}
