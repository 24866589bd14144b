#pragma once

#include "AgentSessionReader.h"

#include <QtCore/QByteArray>

#include <optional>

namespace pellandrine {

// Sessions of the Antigravity agent, from the conversation summaries its desktop application and
// its command-line tool keep, one database each. Never reports needs-input.
class AntigravityReader final : public AgentSessionReader {
public:
    // The whole statement; the cutoff in seconds is its only parameter.
    static constexpr const char* query =
        "SELECT conversation_id, title, status, not_fully_idle, killed, step_count, workspace_uris,\n"
        "       CAST(strftime('%s', last_modified_time) AS INTEGER) AS modified\n"
        "FROM conversation_summaries\n"
        "WHERE modified > ?\n"
        "ORDER BY modified DESC\n"
        "LIMIT 50";
    // A list of workspace paths; anything longer is not one and only loses the project.
    static constexpr qsizetype maxWorkspaceBytes = 4 * 1024 * 1024;

    // One row of the query, as plain values.
    struct Row {
        QString conversationID;
        std::optional<QString> title;
        std::optional<QString> status;
        qint64 notFullyIdle = 0;
        qint64 killed = 0;
        qint64 stepCount = 0;
        std::optional<QByteArray> workspaceURIs;
        qint64 modified = 0;
    };

    [[nodiscard]] QList<AgentSession> sessions(const AgentHome& home, const QDateTime& now) const override;

    [[nodiscard]] static AgentSession sessionFromRow(const Row& row, const QDateTime& now);
};

} // namespace pellandrine
