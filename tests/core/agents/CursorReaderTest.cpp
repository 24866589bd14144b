/*
 * Checks how CursorReader turns rows of a composerHeaders table into sessions. The first tests
 * pass a row's JSON to sessionFromRow to settle status, title, project and detail. The rest build
 * SQLite databases at the path AgentHome gives and read them through sessions(), covering row
 * selection and order, missing or damaged databases, a locked one and a path full of URI
 * characters. When a database cannot be read, the expected result is an empty list.
 */
#include <PellandrineCore/agents/CursorReader.h>

#include "AgentFixtures.h"
#include "support/TempHome.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace pellandrine;
using agents_test::ids;
using agents_test::makeDatabase;
using agents_test::sqlText;
using agents_test::testNow;

namespace {

// The update time is stored twice, as a column and inside the JSON of value. The column selects
// and orders the rows, while the JSON sets the status, so tests can make the two disagree.
const QString kCursorSchema = QStringLiteral(
    "CREATE TABLE composerHeaders (composerId TEXT, value TEXT, isArchived INTEGER, isSubagent INTEGER, "
    "lastUpdatedAt INTEGER)");

qint64 msAgo(double seconds)
{
    return testNow().toMSecsSinceEpoch() - qint64(seconds * 1000);
}

// A null QString becomes SQL NULL, while an empty one is still written as text. The id and value
// are filled in before the numbers, so neither may contain a marker such as %1, which a later
// arg() call would replace.
QString insert(const QString& id, const QString& value, qint64 lastUpdatedAt, int archived = 0, int subagent = 0)
{
    return QStringLiteral("INSERT INTO composerHeaders (composerId, value, lastUpdatedAt, isArchived, isSubagent) "
                          "VALUES (%1, %2, %3, %4, %5)")
        .arg(id.isNull() ? QStringLiteral("NULL") : sqlText(id), value.isNull() ? QStringLiteral("NULL") : sqlText(value))
        .arg(lastUpdatedAt)
        .arg(archived)
        .arg(subagent);
}

// The extra text follows the number directly, so it must be empty or start with a comma to keep
// the object valid.
QString header(qint64 lastUpdatedAt, const QString& extra = {})
{
    return QStringLiteral(R"({"lastUpdatedAt":%1%2})").arg(lastUpdatedAt).arg(extra);
}


} // namespace

// Under 30 seconds is working, 30 to 7200 seconds is finished and anything older is idle. A
// pending action overrides age, but only as a real JSON true: the string "true" is ignored and the
// row, 10 seconds old, stays working. An update time that is unusable gives idle.
TEST(CursorReaderTest, StatusFromAgeAndPendingActions)
{
    const struct {
        const char* name;
        QString value;
        AgentStatus expected;
    } cases[] = {
        {"29 s", header(msAgo(29)), AgentStatus::working},
        {"30 s", header(msAgo(30)), AgentStatus::finished},
        {"7200 s", header(msAgo(7200)), AgentStatus::finished},
        {"7201 s", header(msAgo(7201)), AgentStatus::idle},
        {"blocked three hours ago", header(msAgo(3 * 3600), R"(,"hasBlockingPendingActions":true)"),
         AgentStatus::needsInput},
        {"blocked flag of the wrong type", header(msAgo(10), R"(,"hasBlockingPendingActions":"true")"),
         AgentStatus::working},
        {"checkpoint later than the update",
         header(msAgo(7201), QStringLiteral(R"(,"conversationCheckpointLastUpdatedAt":%1)").arg(msAgo(10))),
         AgentStatus::working},
        {"update time of the wrong type", R"({"lastUpdatedAt":"1700000000000"})", AgentStatus::idle},
        {"update time far out of range", R"({"lastUpdatedAt":1e300})", AgentStatus::idle},
    };
    for (const auto& c : cases) {
        const auto session = CursorReader::sessionFromRow("c-1", c.value.toUtf8(), testNow());
        ASSERT_TRUE(session.has_value()) << c.name;
        EXPECT_EQ(session->status.rawValue(), c.expected.rawValue()) << c.name;
        EXPECT_EQ(session->id, QStringLiteral("cursor:c-1")) << c.name;
    }
    // The later of the two times must also be the one reported: the update is 7201 seconds old and
    // the checkpoint 10 seconds, so updatedAt is the checkpoint.
    const auto later =
        CursorReader::sessionFromRow("c", header(msAgo(7201), QStringLiteral(R"(,"conversationCheckpointLastUpdatedAt":%1)").arg(msAgo(10))).toUtf8(), testNow());
    EXPECT_EQ(later->updatedAt, QDateTime::fromMSecsSinceEpoch(msAgo(10), Qt::UTC));
}

TEST(CursorReaderTest, TitleProjectAndDetail)
{
    // The project is the last component of fsPath, with a trailing slash ignored, and it stands in
    // for an empty name. The detail depends on filesChangedCount: 0, an absent count or a string
    // gives none, while missing line counts show as 0. The expected text uses the minus sign
    // U+2212, not a hyphen, and "file" turns plural above one.
    const struct {
        const char* name;
        QString extra;
        QString title;
        std::optional<QString> project;
        std::optional<QString> detail;
    } cases[] = {
        {"nothing", "", "Cursor", std::nullopt, std::nullopt},
        {"name and workspace",
         R"(,"name":"Fix it","workspaceIdentifier":{"uri":{"fsPath":"/home/me/site"}},"filesChangedCount":0)", "Fix it",
         "site", std::nullopt},
        {"empty name falls back to the project", R"(,"name":"","workspaceIdentifier":{"uri":{"fsPath":"/home/me/site/"}})",
         "site", "site", std::nullopt},
        {"one file changed",
         R"(,"totalLinesAdded":12,"totalLinesRemoved":3,"filesChangedCount":1)", "Cursor", std::nullopt,
         QStringLiteral("+12 \u22123 \u00B7 1 file")},
        {"missing line counts are 0", R"(,"filesChangedCount":4)", "Cursor", std::nullopt,
         QStringLiteral("+0 \u22120 \u00B7 4 files")},
        {"wrong types count as absent",
         R"(,"name":7,"workspaceIdentifier":{"uri":"/x"},"filesChangedCount":"3","totalLinesAdded":1.5)", "Cursor",
         std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto session = CursorReader::sessionFromRow("c", header(msAgo(60), c.extra).toUtf8(), testNow());
        ASSERT_TRUE(session.has_value()) << c.name;
        EXPECT_EQ(session->title, c.title) << c.name;
        EXPECT_EQ(session->project, c.project) << c.name;
        EXPECT_EQ(session->detail, c.detail) << c.name;
    }
    // The texts are empty, an array, null, a cut-off object and a bare string. A row needs a JSON
    // object to become a session, whereas an object with bad fields still becomes one, as the
    // cases above show.
    for (const char* notObject : {"", "[]", "null", "{", "\"x\""})
        EXPECT_FALSE(CursorReader::sessionFromRow("c", notObject, testNow()).has_value()) << notObject;
}

TEST(CursorReaderTest, QueriesRecentLiveComposersNewestFirst)
{
    testing_support::TempHome home;
    const AgentHome agentHome(home.home());
    const QString db = agentHome.cursorStateDatabase();
    // Makes sure the database path lies inside the temporary home before anything is written
    // there.
    ASSERT_TRUE(db.startsWith(home.configHome()));
    QStringList statements{kCursorSchema};
    // The archived, subagent and stale rows must be dropped by the query. The stale one is 21601
    // seconds old by its column, a second past six hours, though its JSON says 10 seconds. The
    // rows with a NULL id, a NULL value or broken JSON are recent enough to be selected and are
    // skipped afterwards.
    statements << insert("older", header(msAgo(100)), msAgo(100)) << insert("newer", header(msAgo(50)), msAgo(50))
               << insert("archived", header(msAgo(10)), msAgo(10), 1)
               << insert("subagent", header(msAgo(10)), msAgo(10), 0, 1)
               // The column decides, whatever the JSON says.
               << insert("stale", header(msAgo(10)), msAgo(21601)) << insert(QString(), header(msAgo(10)), msAgo(10))
               << insert("null-value", QString(), msAgo(10)) << insert("not-json", "{oops", msAgo(10));
    // Ages run from 1000 to 1059 seconds, so these rows sort behind the named ones and fill the
    // query up to its limit.
    for (int i = 0; i < 60; ++i)
        statements << insert(QStringLiteral("bulk-%1").arg(i), header(msAgo(1000 + i)), msAgo(1000 + i));
    makeDatabase(db, statements);

    const auto sessions = CursorReader().sessions(agentHome, testNow());
    // Fifty rows at most; the three skipped rows are among them.
    ASSERT_EQ(sessions.size(), 47);
    // By age the fifty rows are the three unusable ones at 10 seconds, newer at 50, older at 100
    // and then 45 bulk rows. Skipped rows are not made up for, hence 2 + 45 = 47 sessions, led by
    // newer, older and bulk-0.
    EXPECT_EQ(ids(sessions).mid(0, 3), QStringList({"cursor:newer", "cursor:older", "cursor:bulk-0"}));
    EXPECT_FALSE(ids(sessions).contains("cursor:archived"));
    EXPECT_FALSE(ids(sessions).contains("cursor:stale"));
}

TEST(CursorReaderTest, BrokenOrMissingDatabasesGiveNothing)
{
    testing_support::TempHome home;
    const AgentHome agentHome(home.home());
    const QString db = agentHome.cursorStateDatabase();

    // Not installed: nothing, and nothing created.
    EXPECT_TRUE(CursorReader().sessions(agentHome, testNow()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(db));
    // The parent folder must stay absent too, so a read leaves no trace where the application is
    // not installed.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(db).path()));

    // SQLite treats an empty file as an empty database, so real garbage is needed: 29 bytes
    // repeated 200 times, well beyond its 100-byte header. The path is cut to its part below the
    // home, which is what write() is given.
    home.write(db.mid(home.home().size() + 1), QByteArray("this is not a database at all").repeated(200));
    EXPECT_TRUE(CursorReader().sessions(agentHome, testNow()).isEmpty());

    // The garbage has to go first, as makeDatabase would otherwise meet a file that SQLite refuses
    // to use.
    QFile::remove(db);
    makeDatabase(db, {"CREATE TABLE other (x)"});
    EXPECT_TRUE(CursorReader().sessions(agentHome, testNow()).isEmpty());

    QFile::remove(db);
    // Here the table exists but lacks the columns for time, archived and subagent, so the query
    // itself cannot be prepared.
    makeDatabase(db, {"CREATE TABLE composerHeaders (composerId TEXT, value TEXT)"});
    EXPECT_TRUE(CursorReader().sessions(agentHome, testNow()).isEmpty());
}

TEST(CursorReaderTest, LockedDatabaseEndsWithinTheBusyTimeout)
{
    testing_support::TempHome home;
    const AgentHome agentHome(home.home());
    const QString db = agentHome.cursorStateDatabase();
    makeDatabase(db, {kCursorSchema, insert("c", header(msAgo(10)), msAgo(10))});
    // Shows that the row is readable without a lock, so the empty list further down must come from
    // the lock.
    ASSERT_EQ(CursorReader().sessions(agentHome, testNow()).size(), 1);

    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(db).constData(), &writer), SQLITE_OK);
    // In SQLite's rollback-journal mode an exclusive transaction keeps other connections from
    // reading. In WAL mode they could still read, and this test would no longer block the reader.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(CursorReader().sessions(agentHome, testNow()).isEmpty());
    // An empty list alone would also fit a reader that gives up at once. At least 150 ms shows
    // that it waited for the lock, and the upper bound that the wait ends while the lock is still
    // held.
    EXPECT_GE(timer.elapsed(), 150);
    EXPECT_LT(timer.elapsed(), 5000);
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
}

// In a SQLite URI, ? starts the parameters, # starts a fragment and %41 decodes to A. Left
// unescaped, this path would end at "/we" and the row would not be found, so one session shows
// that the reader opened the same file that was written.
TEST(CursorReaderTest, PathCharactersCannotBecomeURIParameters)
{
    testing_support::TempHome home;
    // A home whose name carries URI syntax must still open exactly that file, read-only.
    const QString odd = home.root() + QStringLiteral("/we?ird#home %41&mode=rwc");
    const AgentHome agentHome(odd);
    makeDatabase(agentHome.cursorStateDatabase(), {kCursorSchema, insert("c", header(msAgo(10)), msAgo(10))});
    EXPECT_EQ(CursorReader().sessions(agentHome, testNow()).size(), 1);
}
