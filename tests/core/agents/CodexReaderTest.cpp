/*
 * Checks that CodexReader turns session log lines into an AgentSession. The first tests hand lines
 * and a parsed first line straight to the static functions, so the rules for status, detail and
 * project are tested without files. The later ones write logs with chosen modification times into
 * a temporary home and read them through a reader built on a SessionCache. Status and detail come
 * from the end of a log, while title and project come from its first line, so one can be missing
 * while the other is found.
 */
#include <PellandrineCore/agents/CodexReader.h>

#include "AgentFixtures.h"
#include "support/TempHome.h"

#include <QtCore/QProcessEnvironment>

#include <gtest/gtest.h>

using namespace pellandrine;
using agents_test::jsonl;
using agents_test::testNow;
using agents_test::writeFile;

namespace {

// The last component of cwd is what the tests expect as project and title: "/home/me/cx" gives
// "cx".
const QByteArray kMeta = R"({"type":"session_meta","payload":{"id":"x","cwd":"/home/me/cx"}})";
const QByteArray kComplete = R"({"type":"event_msg","payload":{"type":"task_complete"}})";
const QByteArray kStarted = R"({"type":"event_msg","payload":{"type":"task_started"}})";

// The first literal is wrapped in QByteArray so that + joins text instead of adding pointers. The
// name goes in unescaped and so must hold no quotes or backslashes.
QByteArray call(const char* name, const char* kind = "function_call")
{
    return QByteArray(R"({"type":"response_item","payload":{"type":")") + kind + R"(","name":")" + name
        + R"(","arguments":"{}"}})";
}

struct CodexCase {
    const char* name;
    QList<QByteArray> lines; // oldest first
    AgentStatus status;
    QString detail;
};

} // namespace

// The newest task event decides the status wherever it stands among the calls: complete then
// call("shell") stays finished with "Done". Without a completed task the detail is the name of the
// newest usable call, even one from before the current task_started, and "Working" if there is
// none.
TEST(CodexReaderTest, StatusAndDetailFromTheTail)
{
    const CodexCase cases[] = {
        {"completed turn before a newer call", {kMeta, kComplete, call("shell")}, AgentStatus::finished, "Done"},
        {"started task with a newer call", {kMeta, kStarted, call("shell")}, AgentStatus::working, "shell"},
        {"tool of an earlier task", {kMeta, call("apply_patch"), kComplete, kStarted}, AgentStatus::working,
         "apply_patch"},
        {"no task event: newest call", {kMeta, call("a"), call("b", "custom_tool_call")}, AgentStatus::working, "b"},
        {"no lines at all", {}, AgentStatus::working, "Working"},
        {"other events decide nothing", {R"({"type":"event_msg","payload":{"type":"agent_message"}})"},
         AgentStatus::working, "Working"},
        {"a call without a string name keeps the search going",
         {call("old"), R"({"type":"response_item","payload":{"type":"function_call","name":5}})", kStarted},
         AgentStatus::working, "old"},
        {"payload that is not an object", {R"({"type":"event_msg","payload":"task_complete"})"}, AgentStatus::working,
         "Working"},
        {"call outputs are not calls", {R"({"type":"response_item","payload":{"type":"function_call_output","name":"x"}})"},
         AgentStatus::working, "Working"},
        {"task event on a response line", {R"({"type":"response_item","payload":{"type":"task_complete"}})"},
         AgentStatus::working, "Working"},
        {"escaped event", {R"({"type":"event_msg","payload":{"type":"task\u005fcomplete"}})"}, AgentStatus::finished,
         "Done"},
        {"leniently escaped event", {R"({"type":"event_msg","payload":{"type":"task\_complete"}})"},
         AgentStatus::finished, "Done"},
        {"garbage lines", {"[", "{}", "null", R"({"type":7,"payload":[]})"}, AgentStatus::working, "Working"},
    };
    for (const CodexCase& c : cases) {
        // Every case runs with both scans, since filtering lines by their bytes before parsing may
        // save work but must not change a result.
        for (const LineScan scan : {LineScan::byteFilter, LineScan::parseEvery}) {
            const AgentSession session =
                CodexReader::sessionFromLines(headObject(jsonl({kMeta})), c.lines, "rollout-1", testNow(), scan);
            EXPECT_EQ(session.status.rawValue(), c.status.rawValue()) << c.name;
            EXPECT_EQ(session.detail, c.detail) << c.name;
            EXPECT_EQ(session.id, QStringLiteral("codex:rollout-1")) << c.name;
            EXPECT_EQ(session.title, QStringLiteral("cx")) << c.name;
            EXPECT_EQ(session.project, QStringLiteral("cx")) << c.name;
        }
    }
}

TEST(CodexReaderTest, ProjectFromTheFirstLineOnly)
{
    // In the first case the second line is kMeta with a usable cwd, yet no project is expected:
    // the search does not move on when the first line fails. The other heads lack a non-empty
    // string at payload.cwd. In each case the title falls back to "Codex".
    const struct {
        const char* name;
        QByteArray head;
    } noProject[] = {
        {"first line not an object", "[1]\n" + kMeta + "\n"},
        {"payload not an object", R"({"payload":"cwd"})"},
        {"cwd not a string", R"({"payload":{"cwd":["/a"]}})"},
        {"empty cwd", R"({"payload":{"cwd":""}})"},
        {"no head", ""},
    };
    for (const auto& c : noProject) {
        const AgentSession session = CodexReader::sessionFromLines(headObject(c.head), {}, "r", testNow());
        EXPECT_EQ(session.title, QStringLiteral("Codex")) << c.name;
        EXPECT_FALSE(session.project.has_value()) << c.name;
    }
}

TEST(CodexReaderTest, ReadsNestedLogsAndAgesThem)
{
    testing_support::TempHome home;
    const QString sessions = home.path(".codex/sessions");
    const QDateTime minuteAgo = testNow().addSecs(-60);
    writeFile(sessions + "/2026/03/01/rollout-a.jsonl", jsonl({kMeta, kStarted, call("shell")}), minuteAgo);
    writeFile(sessions + "/.hidden/rollout-b.jsonl", "", minuteAgo);
    // One second past six hours (6 * 3600 = 21600), so this log must be left out. That leaves
    // rollout-a, rollout-b in the hidden folder and rollout-long, the three sessions counted
    // below.
    writeFile(sessions + "/2026/02/28/rollout-old.jsonl", jsonl({kMeta}), testNow().addSecs(-21601));
    // A first line longer than the head window gives no project.
    writeFile(sessions + "/rollout-long.jsonl",
              R"({"payload":{"cwd":"/a/b","pad":")" + QByteArray(70000, 'x') + "\"}}\n" + kComplete + "\n", minuteAgo);

    // One reader serves both listings below. Its files do not change in between, so a result kept
    // from the first read must still be aged against the time passed to the second.
    const CodexReader reader(std::make_shared<SessionCache>());
    const AgentHome agentHome(home.home());
    QHash<QString, AgentSession> byID;
    for (const AgentSession& session : reader.sessions(agentHome, testNow()))
        byID.insert(session.id, session);
    ASSERT_EQ(byID.size(), 3);
    EXPECT_EQ(byID["codex:rollout-a"].detail, QStringLiteral("shell"));
    EXPECT_EQ(byID["codex:rollout-a"].project, QStringLiteral("cx"));
    EXPECT_EQ(byID["codex:rollout-b"].status.rawValue(), AgentStatus::working);
    EXPECT_EQ(byID["codex:rollout-b"].detail, QStringLiteral("Working"));
    EXPECT_EQ(byID["codex:rollout-b"].title, QStringLiteral("Codex"));
    // The tail is read apart from the head: the task_complete on the second line still finishes
    // the session, though its oversized first line yields no project and leaves the title at
    // "Codex".
    EXPECT_EQ(byID["codex:rollout-long"].status.rawValue(), AgentStatus::finished);
    EXPECT_EQ(byID["codex:rollout-long"].title, QStringLiteral("Codex"));

    // Eleven minutes after its change the empty log is idle.
    byID.clear();
    // This is 660 seconds after the change, ten minutes later than the first read, and turns
    // rollout-b from working to idle with no write to the file.
    for (const AgentSession& session : reader.sessions(agentHome, minuteAgo.addSecs(660)))
        byID.insert(session.id, session);
    // Checked first because operator[] on a non-const QHash inserts a default session for a
    // missing key.
    ASSERT_TRUE(byID.contains("codex:rollout-b"));
    EXPECT_EQ(byID["codex:rollout-b"].status.rawValue(), AgentStatus::idle);

    // A log that vanished after the listing still gives a working session, as an unreadable one does.
    const auto vanished = CodexReader::parseLog(sessions + "/gone.jsonl", minuteAgo);
    ASSERT_TRUE(vanished.has_value());
    EXPECT_EQ(vanished->detail, QStringLiteral("Working"));
}

TEST(CodexReaderTest, CodexHomeReplacesTheDefaultFolder)
{
    testing_support::TempHome home;
    const QDateTime recent = testNow().addSecs(-60);
    // As recent as the custom log, so it would appear as a second session if the default folder
    // were still read.
    writeFile(home.path(".codex/sessions/default.jsonl"), jsonl({kMeta}), recent);
    writeFile(home.root() + "/codex-home/sessions/x/custom.jsonl", jsonl({kMeta}), recent);
    // A default-constructed QProcessEnvironment is empty, so variables of the process running the
    // tests cannot affect the result.
    QProcessEnvironment environment;
    environment.insert("CODEX_HOME", home.root() + "/codex-home");
    const CodexReader reader(std::make_shared<SessionCache>());
    const auto sessions =
        reader.sessions(AgentHome::fromEnvironment(home.home(), home.configHome(), environment), testNow());
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions.first().id, QStringLiteral("codex:custom"));
}
