#include "ReadOnlyQuery.h"

#include <PellandrineCore/utilities/SystemLibrary.h>

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <sqlite3.h>

// Only the agents' usage of some tools is read from a database: SQLite is opened when the first
// one is there to read.
#define PELLANDRINE_SQLITE_CALLS(call)                                                                                 \
    call(sqlite3_open_v2) call(sqlite3_close) call(sqlite3_busy_timeout) call(sqlite3_prepare_v2)                      \
        call(sqlite3_bind_int64) call(sqlite3_step) call(sqlite3_finalize) call(sqlite3_column_type)                   \
            call(sqlite3_column_int64) call(sqlite3_column_text) call(sqlite3_column_bytes)

namespace pellandrine {

namespace {

PELLANDRINE_SYSTEM_LIBRARY(SQLite, PELLANDRINE_SQLITE_SONAME, "other tools' usage databases", PELLANDRINE_SQLITE_CALLS)

} // namespace

// A row exists only while run() steps through a statement, so the library is open by then.

bool ReadOnlyQuery::Row::isNull(int column) const
{
    return SQLite::opened().sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 ReadOnlyQuery::Row::integer(int column) const
{
    return SQLite::opened().sqlite3_column_int64(m_statement, column);
}

std::optional<QByteArray> ReadOnlyQuery::Row::text(int column, qsizetype maxBytes) const
{
    const SQLite& sqlite = SQLite::opened();
    // Text first, then its length: the order that keeps the length valid.
    const auto* bytes = sqlite.sqlite3_column_text(m_statement, column);
    if (!bytes)
        return std::nullopt;
    const int length = sqlite.sqlite3_column_bytes(m_statement, column);
    if (length > maxBytes)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(bytes), length);
}

QByteArray ReadOnlyQuery::uri(const QString& path)
{
    // Everything but unreserved characters and "/" is escaped, so "?", "#" and "%" in a folder
    // name cannot turn into URI parameters.
    return QByteArrayLiteral("file:") + QUrl::toPercentEncoding(path, QByteArrayLiteral("/"))
        + QByteArrayLiteral("?mode=ro");
}

bool ReadOnlyQuery::run(const QString& path, const char* sql, qint64 parameter,
                        const std::function<void(const Row&)>& onRow)
{
    if (!QFileInfo::exists(path))
        return false;
    const SQLite* sqlite = SQLite::get();
    if (!sqlite)
        return false;
    sqlite3* db = nullptr;
    if (sqlite->sqlite3_open_v2(uri(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
        != SQLITE_OK) {
        sqlite->sqlite3_close(db);
        return false;
    }
    sqlite->sqlite3_busy_timeout(db, busyTimeoutMilliseconds);
    sqlite3_stmt* statement = nullptr;
    if (sqlite->sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK || !statement) {
        sqlite->sqlite3_finalize(statement);
        sqlite->sqlite3_close(db);
        return false;
    }
    sqlite->sqlite3_bind_int64(statement, 1, parameter);
    const Row row(statement);
    while (sqlite->sqlite3_step(statement) == SQLITE_ROW)
        onRow(row);
    sqlite->sqlite3_finalize(statement);
    sqlite->sqlite3_close(db);
    return true;
}

} // namespace pellandrine
