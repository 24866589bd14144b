/*
 * Builds the files and SQLite databases that the agents tests read, along with small helpers for
 * times, ids and SQL texts. Times are in UTC, so results do not depend on the machine's zone. The
 * ASSERT checks end just the helper they stand in: the test is marked failed but its body runs on.
 */
#include "AgentFixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace agents_test {

QDateTime testNow()
{
    return QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());
}

void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
    // Closed before the time is set, since a buffered write flushed later would move the
    // modification time again.
    file.close();
    setModified(path, modified);
}

QByteArray jsonl(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + '\n';
    return bytes;
}

void setModified(const QString& path, const QDateTime& modified)
{
    QFile file(path);
    // setFileTime needs an open file, and Append opens it without cutting its contents.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Append)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

void makeDatabase(const QString& path, const QStringList& statements)
{
    QDir().mkpath(QFileInfo(path).path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr),
              SQLITE_OK);
    for (const QString& statement : statements) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, &message);
        // Copied first, because the message belongs to SQLite and is freed on the next line. It
        // stays null when the statement succeeds.
        const std::string why = message ? message : "";
        sqlite3_free(message);
        // EXPECT instead of ASSERT, so that a failing statement does not skip closing the
        // database.
        EXPECT_EQ(rc, SQLITE_OK) << statement.toStdString() << ": " << why;
    }
    sqlite3_close(db);
}

QDateTime epoch(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
}

QStringList ids(const QList<pellandrine::AgentSession>& sessions)
{
    QStringList result;
    for (const pellandrine::AgentSession& session : sessions)
        result.append(session.id);
    return result;
}

QString sqlText(const QString& text)
{
    QString quoted = text;
    // SQL escapes a quote by doubling it: it's becomes 'it''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace agents_test
