/*
 * Checks how stored conversation rows turn into agent sessions. Two tests build
 * AntigravityReader::Row values in memory and pass them to sessionFromRow(), so status, title and
 * project rules are tested without a database. The last test writes real SQLite files into a
 * temporary home and reads them through sessions(), which adds filtering, ordering and a limit per
 * database. Times are written as an age before testNow(), and the same testNow() is passed to the
 * reader, so boundary ages such as 7200 s stay exact.
 */
#include <PellandrineCore/agents/AntigravityReader.h>

#include "AgentFixtures.h"
#include "support/TempHome.h"

#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

using namespace pellandrine;
using agents_test::ids;
using agents_test::makeDatabase;
using agents_test::sqlText;
using agents_test::testNow;

namespace {

// insert() and the hand-written rows below supply their eight values by position, so the column
// order here has to change together with them.
const QString kSchema = QStringLiteral(
    "CREATE TABLE conversation_summaries (conversation_id TEXT, title TEXT, status TEXT, not_fully_idle INTEGER, "
    "killed INTEGER, step_count INTEGER, workspace_uris TEXT, last_modified_time TEXT)");

// SQLite's own date-time text for a moment `seconds` before the test's now.
QString modifiedAgo(qint64 seconds)
{
    // The text names no zone, so the reader has to take it in the same zone as testNow() for the
    // ages to come out right.
    return testNow().addSecs(-seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A null QString becomes SQL NULL for the id and the URIs, while an empty but non-null one stays
// an empty string. The title has no such branch, so a NULL title needs a hand-written INSERT.
QString insert(const QString& id, qint64 secondsAgo, const QString& title = "T", const QString& uris = {})
{
    // One arg() call with four texts replaces all the markers in a single pass, so a percent sign
    // inside a title or URI is not taken for another marker.
    return QStringLiteral("INSERT INTO conversation_summaries VALUES (%1, %2, 'DONE', 0, 0, 3, %3, %4)")
        .arg(id.isNull() ? QStringLiteral("NULL") : sqlText(id), sqlText(title),
             uris.isNull() ? QStringLiteral("NULL") : sqlText(uris), sqlText(modifiedAgo(secondsAgo)));
}

// Baseline row that each case then overrides. Unlike the SQL rows, it holds the modification time
// as whole seconds since the epoch.
AntigravityReader::Row row(qint64 secondsAgo)
{
    AntigravityReader::Row values;
    values.conversationID = QStringLiteral("conv-1");
    values.modified = testNow().toSecsSinceEpoch() - secondsAgo;
    return values;
}


} // namespace

TEST(AntigravityReaderTest, StatusRules)
{
    // The rules apply in order: killed beats the busy flag, and the busy flag beats a status of
    // DONE. A status ending in RUNNING counts only in upper case and only while recent: working at
    // 5 s, idle at 601 s. Other rows are finished up to and including 7200 s and idle from 7201 s.
    const struct {
        const char* name;
        qint64 killed, notFullyIdle;
        std::optional<QString> status;
        qint64 secondsAgo;
        AgentStatus expected;
    } cases[] = {
        {"killed wins over busy", 1, 1, QStringLiteral("X_RUNNING"), 5, AgentStatus::idle},
        {"busy flag", 0, 1, QStringLiteral("DONE"), 5, AgentStatus::working},
        {"running status", 0, 0, QStringLiteral("CASCADE_RUN_STATUS_RUNNING"), 5, AgentStatus::working},
        {"running status ages", 0, 0, QStringLiteral("CASCADE_RUN_STATUS_RUNNING"), 601, AgentStatus::idle},
        {"lower-case running is finished", 0, 0, QStringLiteral("x_running"), 5, AgentStatus::finished},
        {"no status is finished", 0, 0, std::nullopt, 5, AgentStatus::finished},
        {"finished at 7200 s", 0, 0, QStringLiteral("IDLE"), 7200, AgentStatus::finished},
        {"finished at 7201 s is idle", 0, 0, QStringLiteral("IDLE"), 7201, AgentStatus::idle},
    };
    for (const auto& c : cases) {
        AntigravityReader::Row values = row(c.secondsAgo);
        values.killed = c.killed;
        values.notFullyIdle = c.notFullyIdle;
        values.status = c.status;
        const AgentSession session = AntigravityReader::sessionFromRow(values, testNow());
        EXPECT_EQ(session.status.rawValue(), c.expected.rawValue()) << c.name;
        EXPECT_EQ(session.id, QStringLiteral("antigravity:conv-1")) << c.name;
    }
}

TEST(AntigravityReaderTest, TitleProjectAndSteps)
{
    const struct {
        const char* name;
        std::optional<QString> title;
        std::optional<QByteArray> uris;
        qint64 steps;
        QString expectedTitle;
        std::optional<QString> project;
        QString detail;
    } cases[] = {
        {"title and file URL", QStringLiteral("Plan"), QByteArray(R"(["file:///home/me/app%20x","/b"])"), 0, "Plan",
         "app x", "0 steps"},
        {"path and no title", std::nullopt, QByteArray(R"(["/home/me/app"])"), 1, "app", "app", "1 step"},
        {"empty title", QStringLiteral(""), QByteArray(R"(["/home/me/app/"])"), 12, "app", "app", "12 steps"},
        {"empty array", QStringLiteral(""), QByteArray("[]"), 2, "Antigravity", std::nullopt, "2 steps"},
        {"empty first element", std::nullopt, QByteArray(R"(["","/b"])"), 2, "Antigravity", std::nullopt, "2 steps"},
        {"not strings", std::nullopt, QByteArray(R"(["/a",3])"), 2, "Antigravity", std::nullopt, "2 steps"},
        {"not an array", std::nullopt, QByteArray(R"({"0":"/a"})"), 2, "Antigravity", std::nullopt, "2 steps"},
        {"not JSON", std::nullopt, QByteArray("/home/me/app"), 2, "Antigravity", std::nullopt, "2 steps"},
        {"null", std::nullopt, std::nullopt, -1, "Antigravity", std::nullopt, "-1 steps"},
    };
    for (const auto& c : cases) {
        AntigravityReader::Row values = row(5);
        values.title = c.title;
        values.workspaceURIs = c.uris;
        values.stepCount = c.steps;
        const AgentSession session = AntigravityReader::sessionFromRow(values, testNow());
        EXPECT_EQ(session.title, c.expectedTitle) << c.name;
        EXPECT_EQ(session.project, c.project) << c.name;
        EXPECT_EQ(session.detail, c.detail) << c.name;
        EXPECT_EQ(session.updatedAt, testNow().addSecs(-5)) << c.name;
    }
}

TEST(AntigravityReaderTest, ReadsBothDatabasesInOrder)
{
    testing_support::TempHome home;
    const AgentHome agentHome(home.home());
    // Index 0 is the desktop application's database and index 1 the command-line tool's; the
    // expected order below rests on this.
    const QStringList databases = agentHome.antigravityDatabases();

    // Neither exists: nothing, and nothing is created.
    EXPECT_TRUE(AntigravityReader().sessions(agentHome, testNow()).isEmpty());
    // SQLite can create a missing file when it opens one, so reading has to leave the disk as it
    // was. For the second database even the parent folder must still be missing.
    EXPECT_FALSE(QFileInfo::exists(databases[0]));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(databases[1]).path()));

    // Only the command-line tool's.
    QStringList cli{kSchema, insert("cli-old", 500), insert("cli-new", 100, "", R"(["/w/cli"])"),
                    insert("cli-stale", 21601), insert(QString(), 10),
                    "INSERT INTO conversation_summaries VALUES ('bad-date', 'T', 'DONE', 0, 0, 0, NULL, 'yesterday')",
                    "INSERT INTO conversation_summaries VALUES ('nulls', NULL, NULL, NULL, NULL, NULL, NULL, '"
                        + modifiedAgo(50) + "')"};
    makeDatabase(databases[1], cli);
    auto sessions = AntigravityReader().sessions(agentHome, testNow());
    // Three of the six rows survive, newest first at 50, 100 and 500 s. The row aged 21601 s, the
    // one without an id and the one with an unreadable date are dropped, but NULL in the other
    // columns is accepted.
    EXPECT_EQ(ids(sessions), QStringList({"antigravity:nulls", "antigravity:cli-new", "antigravity:cli-old"}));
    EXPECT_EQ(sessions[0].detail, QStringLiteral("0 steps"));
    EXPECT_EQ(sessions[0].status.rawValue(), AgentStatus::finished);
    EXPECT_EQ(sessions[1].title, QStringLiteral("cli"));

    // Both: the desktop application's first; a broken first database does not hide the second.
    QStringList desktop{kSchema};
    for (int i = 0; i < 55; ++i)
        desktop << insert(QStringLiteral("app-%1").arg(i), 1000 + i);
    makeDatabase(databases[0], desktop);
    sessions = AntigravityReader().sessions(agentHome, testNow());
    // 50 + 3: the 55 desktop rows are cut to the 50 newest, app-0 to app-49, and the limit applies
    // to each database separately.
    ASSERT_EQ(sessions.size(), 53);
    EXPECT_EQ(sessions.first().id, QStringLiteral("antigravity:app-0"));
    EXPECT_EQ(sessions[49].id, QStringLiteral("antigravity:app-49"));
    // This row is only 50 s old, yet it follows desktop rows of 1000 s and more: the lists are
    // joined, not merged by time.
    EXPECT_EQ(sessions[50].id, QStringLiteral("antigravity:nulls"));

    QFile::remove(databases[0]);
    // A valid database whose table lacks the other columns, so the failure comes from the query
    // and not from opening the file.
    makeDatabase(databases[0], {"CREATE TABLE conversation_summaries (conversation_id TEXT)"});
    EXPECT_EQ(AntigravityReader().sessions(agentHome, testNow()).size(), 3);
    QFile::remove(databases[0]);
    // mid() cuts off the home folder and its slash, leaving a path relative to home for write().
    home.write(databases[0].mid(home.home().size() + 1), "SQLite format 3\0 but then nothing sensible");
    EXPECT_EQ(AntigravityReader().sessions(agentHome, testNow()).size(), 3);
}
