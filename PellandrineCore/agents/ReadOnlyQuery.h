#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <optional>

struct sqlite3_stmt;

namespace pellandrine {

// One fixed query against another tool's SQLite database, which is never written: opened by URI
// with mode=ro and the read-only flag, a 200 ms busy time-out, the statement's one parameter
// bound, never built from outside text. Every handle is closed on every path.
class ReadOnlyQuery {
public:
    // One result row, valid only inside the row callback.
    class Row {
    public:
        [[nodiscard]] bool isNull(int column) const;
        // Null reads as 0.
        [[nodiscard]] qint64 integer(int column) const;
        // The column's text as UTF-8 bytes; nothing when it is null or longer than `maxBytes`.
        [[nodiscard]] std::optional<QByteArray> text(int column, qsizetype maxBytes) const;

    private:
        friend class ReadOnlyQuery;
        explicit Row(sqlite3_stmt* statement) : m_statement(statement) {}
        sqlite3_stmt* m_statement;
    };

    static constexpr int busyTimeoutMilliseconds = 200;

    // Runs `sql` on the database at `path` with `parameter` bound to ?1 as a 64-bit integer and
    // hands each row to `onRow`; the first step that gives no row (done, busy beyond the time-out,
    // an error) ends it, keeping what was read. A missing file is not opened (and not created).
    // False when the file is missing, does not open, or the statement does not prepare.
    static bool run(const QString& path, const char* sql, qint64 parameter, const std::function<void(const Row&)>& onRow);

    // "file:" + the percent-encoded path + "?mode=ro".
    [[nodiscard]] static QByteArray uri(const QString& path);
};

} // namespace pellandrine
