#include "ReadOnlyQuery.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <sqlite3.h>

namespace pellandrine {

bool ReadOnlyQuery::Row::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 ReadOnlyQuery::Row::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::optional<QByteArray> ReadOnlyQuery::Row::text(int column, qsizetype maxBytes) const
{
    // Text first, then its length: the order that keeps the length valid.
    const auto* bytes = sqlite3_column_text(m_statement, column);
    if (!bytes)
        return std::nullopt;
    const int length = sqlite3_column_bytes(m_statement, column);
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
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, busyTimeoutMilliseconds);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK || !statement) {
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return false;
    }
    sqlite3_bind_int64(statement, 1, parameter);
    const Row row(statement);
    while (sqlite3_step(statement) == SQLITE_ROW)
        onRow(row);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return true;
}

} // namespace pellandrine
